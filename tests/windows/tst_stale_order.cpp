#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "suite.h"

#include "approvals/bonus_flows.h"
#include "approvals/signoff_flows.h"
#include "budget/budget_window.h"
#include "budget_fixtures.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "seals/urgency_levels.h"
#include "signoff_fixtures.h"
#include "window_test.h"

using testsupport::as;
using testsupport::click;
using testsupport::clickRow;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

// A window lists an order of rows; another console then changes that order (a move of its
// own, a conversion). What the window then writes of the order it listed (a move, "OK",
// 保存序号, a new subject put in its place, the order left by a delete) is refused as a whole:
// the window says so, the other console's order stands and the window lists it afresh.
namespace {

struct StaleOrder {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window on the list, as the user does.
    std::function<QWidget*()> open;
    // The other console's change, once the window has read its list; made while the question,
    // when there is one, is up.
    QStringList meanwhile;
    // What the user does that writes the order.
    std::function<void(QWidget*)> act;
    // The question the act asks, answered 是.
    QString question = {};
    // What the window says of the changed list.
    QString message;
    // "ID:number" of the list's rows by ID: as the other console left them.
    QString steps;
    QString stepsAfter;
    // The list as the window shows it in the end.
    std::function<QString(QWidget*)> shown;
    QString shownAfter;
};

QString gridColumn(const platform::FlexGrid* grid, int col) {
    return testsupport::column(grid, col).join(QLatin1Char(' '));
}

// ---- 奖金类审批流程设置: steps 10, 11 and 12 of flow JL-000001; 12 moved above 11 ----

StaleOrder bonusMove() {
    using W = frm奖金类审批流程设置;
    return {
        .name = QStringLiteral("奖金类审批流程设置 下移"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, "
                                       "流水号) VALUES (1, ?, NULL, 1)"),
                        {W::FlowNumber(1)});
                db.exec(QStringLiteral("INSERT INTO 奖金类审批流程详细 (ID, 编号, 序, 部门, 岗位) "
                                       "VALUES (10, ?, 1, '01', 'P01'), (11, ?, 2, '0101', "
                                       "'P02'), (12, ?, 3, '0101', 'P03')"),
                        {W::FlowNumber(1), W::FlowNumber(1), W::FlowNumber(1)});
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("奖金类审批流程设置"),
                                                       {1400, 1000});
                clickRow(w->MSFlexGrid1, 1);
                clickRow(w->MSFlexGrid2, 1);
                return w;
            },
        .meanwhile = {QStringLiteral(
            "UPDATE 奖金类审批流程详细 SET 序 = 5 - 序 WHERE ID IN (11, 12)")},
        .act = [](QWidget* w) { click(as<W>(w)->Command8[0]); },
        .message = QStringLiteral("审批环节已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 序 FROM 奖金类审批流程详细 ORDER BY ID"),
        .stepsAfter = QStringLiteral("10:1 11:3 12:2"),
        .shown = [](QWidget* w) { return gridColumn(as<W>(w)->MSFlexGrid2, 4); },
        .shownAfter = QStringLiteral("10 12 11"),
    };
}

// ---- 签报流程设置: nodes 1, 2 and 3 of flow F; 3 moved above 2 ----

StaleOrder signoffOk() {
    using W = frm签报流程设置;
    return {
        .name = QStringLiteral("签报流程设置 ↓ OK"),
        .fixture =
            [](FixtureDb& db) {
                testsupport::signoffFlowF(db, {"P01", "P02", "P03"});
            },
        .open = testsupport::openSignoffFlowF,
        .meanwhile = {QStringLiteral("UPDATE 签报流程设置 SET 顺序 = 5 - 顺序 WHERE ID IN (2, 3)")},
        .act =
            [](QWidget* w) {
                as<W>(w)->List2->setCurrentRow(0);
                click(as<W>(w)->Command4);
                click(as<W>(w)->Command10);
            },
        .message = QStringLiteral("流转节点已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 顺序 FROM 签报流程设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2"),
        .shown =
            [](QWidget* w) {
                QStringList ids;
                for (int i = 0; i < as<W>(w)->List2->count(); ++i) {
                    ids << QString::number(platform::ItemData(as<W>(w)->List2, i));
                }
                return ids.join(QLatin1Char(' '));
            },
        .shownAfter = QStringLiteral("1 3 2"),
    };
}

// ---- 预算计划体系设置: subjects 6001, 600101 and 660201 of S1; 660201 moved above 600101 ----

using Budget = Frm预算计划体系设置;

StaleOrder budgetSubjects(const QString& name, std::function<void(QWidget*)> act) {
    return {
        .name = QStringLiteral("预算计划体系设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                testsupport::budgetSystemS1(db);
                db.exec(QStringLiteral(
                    "INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, 科目名称, "
                    "是否有公式) VALUES (1, 1, 1, '6001', '收入', 0), (2, 1, 2, '600101', "
                    "'物业费', 0), (3, 1, 3, '660201', '其他', 0)"));
            },
        .open =
            [] {
                QWidget* w = testsupport::openBudgetTab(1)();
                clickRow(as<Budget>(w)->MSFlexGrid2, 1);
                return w;
            },
        .meanwhile = {QStringLiteral("UPDATE 预算体系明细表 SET 序 = 5 - 序 WHERE ID IN (2, 3)")},
        .act = std::move(act),
        .message = QStringLiteral("预算科目已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 序 FROM 预算体系明细表 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2"),
        .shown = [](QWidget* w) { return gridColumn(as<Budget>(w)->MSFlexGrid2, 1); },
        .shownAfter = QStringLiteral("6001 660201 600101"),
    };
}

StaleOrder budgetSaveOrder() {
    return budgetSubjects(QStringLiteral("↓ 保存序号"), [](QWidget* w) {
        click(as<Budget>(w)->Command27[1]);
        click(as<Budget>(w)->Command28);
    });
}

// The new subject is stored with the order or not at all.
StaleOrder budgetNewSubject() {
    return budgetSubjects(QStringLiteral("新增 确定"), [](QWidget* w) {
        auto* b = as<Budget>(w);
        click(b->Command12);
        b->Combo3->setEditText(QStringLiteral("6602"));
        b->Combo4->setEditText(QStringLiteral("管理费用"));
        click(b->Command10);
    });
}

// ---- 文件紧急程度及处理时限设置: levels 1 to 3 ----

void addThreeLevels(FixtureDb& db) {
    db.exec(
        QStringLiteral("INSERT INTO XZ紧急程度 (ID, 序, 紧急程度, 时限) VALUES "
                       "(1, 1, '特急', 8), (2, 2, '加急', 8), (3, 3, '普通', 8)"));
}

QWidget* openLevelsOn(int row) {
    auto* w = testsupport::openFromMenu<frm文件紧急程度及处理时限设置>(
        QStringLiteral("文件紧急程度及处理时限设置"));
    testsupport::clickCell(w->MSFlexGrid1, row, 2);
    return w;
}

// ---- 文件紧急程度及处理时限设置: levels 1 to 3; 普通 moved above 加急 ----

StaleOrder urgencyDelete() {
    using W = frm文件紧急程度及处理时限设置;
    return {
        .name = QStringLiteral("文件紧急程度及处理时限设置 删除"),
        .fixture = addThreeLevels,
        .open = [] { return openLevelsOn(1); },
        .meanwhile = {QStringLiteral("UPDATE XZ紧急程度 SET 序 = 5 - 序 WHERE ID IN (2, 3)")},
        .act = [](QWidget* w) { click(as<W>(w)->Command5); },
        .question = QStringLiteral("是否要删除特急?"),
        .message = QStringLiteral("该紧急程度已不存在或已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 序 FROM XZ紧急程度 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2"),
        .shown = [](QWidget* w) { return gridColumn(as<W>(w)->MSFlexGrid1, 1); },
        .shownAfter = QStringLiteral("特急 普通 加急"),
    };
}

// ---- 文件紧急程度及处理时限设置: 加急 moved above 特急 meanwhile; 普通 moved up ----

StaleOrder urgencyMove() {
    using W = frm文件紧急程度及处理时限设置;
    return {
        .name = QStringLiteral("文件紧急程度及处理时限设置 上移"),
        .fixture = addThreeLevels,
        .open = [] { return openLevelsOn(3); },
        .meanwhile = {QStringLiteral("UPDATE XZ紧急程度 SET 序 = 3 - 序 WHERE ID IN (1, 2)")},
        .act = [](QWidget* w) { click(as<W>(w)->Command8[0]); },
        .message = QStringLiteral("该紧急程度已不存在或已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 序 FROM XZ紧急程度 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:2 2:1 3:3"),
        .shown = [](QWidget* w) { return gridColumn(as<W>(w)->MSFlexGrid1, 1); },
        .shownAfter = QStringLiteral("加急 特急 普通"),
    };
}

// ---- 文件类型及名称设置: the single-level route of A2, converted and reordered meanwhile ----

StaleOrder catalogueToMultiLevel() {
    using W = FrmXZ文件类型及名称设置;
    return {
        .name = QStringLiteral("文件类型及名称设置 流程类型 改多级"),
        .fixture =
            [](FixtureDb& db) {
                testsupport::documentCatalogueFixture(db);
                db.exec(QStringLiteral(
                    "UPDATE XZ文件名称 SET 流程类型 = '单级' WHERE 文件编号 = 'A2'"));
                db.exec(QStringLiteral(
                    "INSERT INTO XZ文件默认流转路径设置 (ID, 文件编号, 部门编号, 岗位编号, "
                    "环节序号, 单级流转, 需要回复) VALUES (1, 'A2', '01', 'P01', 0, 0, 0), "
                    "(2, 'A2', '0101', 'P02', 0, 0, 0), (3, 'A2', '0101', 'P03', 0, 0, 0)"));
            },
        .open = testsupport::openCatalogueOnA2,
        .meanwhile = {QStringLiteral(
                          "UPDATE XZ文件名称 SET 流程类型 = '多级' WHERE 文件编号 = 'A2'"),
                      QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = CASE ID "
                                     "WHEN 1 THEN 2 WHEN 2 THEN 1 ELSE 3 END")},
        .act = [](QWidget* w) { as<W>(w)->Option1[0]->click(); },
        .question = QStringLiteral("已经设置了单级流转的流转环节，是否要改成多级流转？"),
        .message = QStringLiteral("流转环节已被他人修改，请重新选择流程类型"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:2 2:1 3:3"),
        // The level goes back to the one shown, and the route window does not open.
        .shown =
            [](QWidget* w) {
                return QStringLiteral("%1 %2").arg(
                    as<W>(w)->Option1[1]->isChecked() ? QStringLiteral("单级")
                                                      : QStringLiteral("多级"),
                    platform::forms::existing<frmXZ文件默认流转路径设置>() == nullptr
                        ? QStringLiteral("no route window")
                        : QStringLiteral("route window"));
            },
        .shownAfter = QStringLiteral("单级 no route window"),
    };
}

const QList<StaleOrder>& staleOrders() {
    static const QList<StaleOrder> all{
        bonusMove(),     signoffOk(),   budgetSaveOrder(),       budgetNewSubject(),
        urgencyDelete(), urgencyMove(), catalogueToMultiLevel(),
    };
    return all;
}

}  // namespace

class TestStaleOrder : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void theOtherConsolesOrderStands_data() { testsupport::addCaseRows(staleOrders()); }
    void theOtherConsolesOrderStands() {
        QFETCH(int, index);
        const StaleOrder& row = staleOrders()[index];
        row.fixture(*db_);
        InteractionScript script;
        QWidget* w = row.open();
        QVERIFY(w != nullptr);
        QVERIFY(script.messages().isEmpty());
        const auto otherConsole = [this, &row] {
            for (const QString& sql : row.meanwhile) {
                db_->exec(sql);
            }
        };
        if (row.question.isEmpty()) {
            otherConsole();
        } else {
            script.expectMessage(row.question, ui::Answer::Yes, otherConsole);
        }
        script.expectMessage(row.message);
        row.act(w);
        QCOMPARE(script.pending(), 0);
        QVERIFY(script.unexpected().isEmpty());
        QCOMPARE(testsupport::numberPairs(gConn, row.steps), row.stepsAfter);
        QCOMPARE(row.shown(w), row.shownAfter);
    }
};

QELMORA_TEST_SUITE(TestStaleOrder)
#include "tst_stale_order.moc"
