#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "approvals/bonus_flows.h"
#include "approvals/signoff_flows.h"
#include "budget/budget_window.h"
#include "budget_fixtures.h"
#include "contract_fixtures.h"
#include "contracts/contract_types.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "platform/flex_grid.h"
#include "seals/urgency_levels.h"
#include "signoff_fixtures.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::click;
using testsupport::clickRow;
using testsupport::columnText;
using testsupport::FixtureDb;

// A window lists an order of rows; another console then changes that order (a move of its
// own, a new row, a conversion). What the window then writes of the order it listed (a move,
// "OK", 保存序号, a new row put in its place or after the others, a row saved with the number of
// its place, the numbers a delete lowers) is refused as a whole: the window says so, the other
// console's order stands and the window lists it afresh.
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

// ---- 奖金类审批流程设置: steps 10, 11 and 12 of flow JL-000001; 12 moved above 11 ----

StaleOrder bonusSteps(const QString& name, int row, std::function<void(QWidget*)> act,
                      const QString& question = {}) {
    using W = frm奖金类审批流程设置;
    return {
        .name = QStringLiteral("奖金类审批流程设置 ") + name,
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
            [row] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("奖金类审批流程设置"),
                                                       {1400, 1000});
                clickRow(w->MSFlexGrid1, 1);
                clickRow(w->MSFlexGrid2, row);
                return w;
            },
        .meanwhile = {QStringLiteral(
            "UPDATE 奖金类审批流程详细 SET 序 = 5 - 序 WHERE ID IN (11, 12)")},
        .act = std::move(act),
        .question = question,
        .message = QStringLiteral("审批环节已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 序 FROM 奖金类审批流程详细 ORDER BY ID"),
        .stepsAfter = QStringLiteral("10:1 11:3 12:2"),
        .shown = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 4); },
        .shownAfter = QStringLiteral("10 12 11"),
    };
}

StaleOrder bonusMove() {
    return bonusSteps(QStringLiteral("下移"), 1,
                      [](QWidget* w) { click(as<frm奖金类审批流程设置>(w)->Command8[0]); });
}

// The step is deleted only while it holds the number it was listed with: the numbers after it
// are lowered from that one.
StaleOrder bonusDelete() {
    return bonusSteps(
        QStringLiteral("删除"), 2,
        [](QWidget* w) { click(as<frm奖金类审批流程设置>(w)->Command3); },
        QStringLiteral("确认要删除第 2 个审批环节？"));
}

// ---- 签报流程设置: nodes 1, 2 and 3 of flow F; 3 moved above 2 ----

StaleOrder signoffNodes(const QString& name, std::function<void(QWidget*)> act) {
    return {
        .name = QStringLiteral("签报流程设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                testsupport::signoffFlowF(db, {"P01", "P02", "P03"});
            },
        .open = testsupport::openSignoffFlowF,
        .meanwhile = {QStringLiteral("UPDATE 签报流程设置 SET 顺序 = 5 - 顺序 WHERE ID IN (2, 3)")},
        .act = std::move(act),
        .message = QStringLiteral("流转节点已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 顺序 FROM 签报流程设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2"),
        .shown = testsupport::listedNodes,
        .shownAfter = QStringLiteral("1 3 2"),
    };
}

StaleOrder signoffOk() {
    return signoffNodes(QStringLiteral("↓ OK"), [](QWidget* w) {
        auto* f = as<frm签报流程设置>(w);
        f->List2->setCurrentRow(0);
        click(f->Command4);
        click(f->Command10);
    });
}

// Node 2, picked as the user does, is deleted only while it holds the number it was listed with.
StaleOrder signoffDelete() {
    return signoffNodes(QStringLiteral("删除"), [](QWidget* w) {
        testsupport::clickListItem(as<frm签报流程设置>(w)->List2, 1);
        click(as<frm签报流程设置>(w)->Command2);
    });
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
        .shown = [](QWidget* w) { return columnText(as<Budget>(w)->MSFlexGrid2, 1); },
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

// ---- 文件紧急程度及处理时限设置: levels 1 to 3, listed with the level of `row` shown ----

StaleOrder urgencyLevels(const QString& name, int row) {
    StaleOrder levels;
    levels.name = QStringLiteral("文件紧急程度及处理时限设置 ") + name;
    levels.fixture = addThreeLevels;
    levels.open = [row] { return openLevelsOn(row); };
    levels.message = QStringLiteral("该紧急程度已不存在或已被修改，列表将重新读取");
    levels.steps = QStringLiteral("SELECT ID, 序 FROM XZ紧急程度 ORDER BY ID");
    levels.shown = [](QWidget* w) {
        return columnText(as<frm文件紧急程度及处理时限设置>(w)->MSFlexGrid1, 1);
    };
    return levels;
}

// 普通 moved above 加急 meanwhile.
constexpr auto kNormalAboveUrgent = "UPDATE XZ紧急程度 SET 序 = 5 - 序 WHERE ID IN (2, 3)";

StaleOrder urgencyDelete() {
    StaleOrder row = urgencyLevels(QStringLiteral("删除"), 1);
    row.meanwhile = {QString::fromUtf8(kNormalAboveUrgent)};
    row.act = [](QWidget* w) { click(as<frm文件紧急程度及处理时限设置>(w)->Command5); };
    row.question = QStringLiteral("是否要删除特急?");
    row.stepsAfter = QStringLiteral("1:1 2:3 3:2");
    row.shownAfter = QStringLiteral("特急 普通 加急");
    return row;
}

// 加急 moved above 特急 meanwhile; 普通 moved up.
StaleOrder urgencyMove() {
    StaleOrder row = urgencyLevels(QStringLiteral("上移"), 3);
    row.meanwhile = {QStringLiteral("UPDATE XZ紧急程度 SET 序 = 3 - 序 WHERE ID IN (1, 2)")};
    row.act = [](QWidget* w) { click(as<frm文件紧急程度及处理时限设置>(w)->Command8[0]); };
    row.stepsAfter = QStringLiteral("1:2 2:1 3:3");
    row.shownAfter = QStringLiteral("加急 特急 普通");
    return row;
}

// 保存 on 加急 writes the number of its row only while 加急 holds the number it was listed with.
StaleOrder urgencySave() {
    StaleOrder row = urgencyLevels(QStringLiteral("保存"), 2);
    row.meanwhile = {QString::fromUtf8(kNormalAboveUrgent)};
    row.act = [](QWidget* w) {
        auto* levels = as<frm文件紧急程度及处理时限设置>(w);
        levels->Text1->setText(QStringLiteral("4"));
        click(levels->Command4);
    };
    row.stepsAfter = QStringLiteral("1:1 2:3 3:2");
    row.shownAfter = QStringLiteral("特急 普通 加急");
    return row;
}

// A new level takes the number after the listed ones, which the level another console added
// holds now.
StaleOrder urgencyAdd() {
    StaleOrder row = urgencyLevels(QStringLiteral("添加"), 1);
    row.meanwhile = {
        QStringLiteral("INSERT INTO XZ紧急程度 (ID, 序, 紧急程度, 时限) VALUES (4, 4, '平件', 8)")};
    row.act = [](QWidget* w) {
        auto* levels = as<frm文件紧急程度及处理时限设置>(w);
        click(levels->Command3);
        levels->Text1->setText(QStringLiteral("缓件"));
        click(levels->Command4);
    };
    row.stepsAfter = QStringLiteral("1:1 2:2 3:3 4:4");
    row.shownAfter = QStringLiteral("特急 加急 普通 平件");
    return row;
}

// ---- 文件默认流转路径设置: steps 1 to 4 of D1 (P01 to P04); P03 moved above P02 ----

StaleOrder documentRoute(const QString& name, std::function<void(QWidget*)> act) {
    using W = frmXZ文件默认流转路径设置;
    return {
        .name = QStringLiteral("文件默认流转路径设置 ") + name,
        .fixture = testsupport::documentRouteFixture,
        .open =
            [] {
                QWidget* w = testsupport::openDocumentRoute();
                clickRow(as<W>(w)->MSFlexGrid2, 2);
                return w;
            },
        .meanwhile = {QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 5 - 环节序号 "
                                     "WHERE ID IN (2, 3)")},
        .act = std::move(act),
        .message = QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2 4:4"),
        .shown = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 5); },
        .shownAfter = QStringLiteral("1 3 2 4"),
    };
}

// P02 and the neighbour the list showed below it exchange their numbers only while both hold
// the ones they were listed with.
StaleOrder documentRouteMove() {
    return documentRoute(QStringLiteral("下移"),
                         [](QWidget* w) { click(as<frmXZ文件默认流转路径设置>(w)->Command32[1]); });
}

// The numbers after P02 are lowered from the one it was listed with, or not at all.
StaleOrder documentRouteDelete() {
    return documentRoute(QStringLiteral("删除"),
                         [](QWidget* w) { click(as<frmXZ文件默认流转路径设置>(w)->Command8); });
}

// The number box shows the number P02 was listed with, and 保存 writes it with the step's
// other values: only while P02 still holds it.
StaleOrder documentRouteSave() {
    return documentRoute(QStringLiteral("保存"), [](QWidget* w) {
        auto* route = as<frmXZ文件默认流转路径设置>(w);
        click(route->Check2);
        click(route->Command9);
    });
}

// 新增 proposes the number after the listed steps, 5; 保存 writes the new step so numbered only
// while the list stands as listed.
StaleOrder documentRouteAdd() {
    StaleOrder row = documentRoute(QStringLiteral("新增"), [](QWidget* w) {
        auto* route = as<frmXZ文件默认流转路径设置>(w);
        click(route->Command6);
        testsupport::pickRoutePost(route, QStringLiteral("0102"), QStringLiteral("P06"));
        click(route->Command9);
    });
    row.fixture = [](FixtureDb& db) {
        testsupport::documentRouteFixture(db);
        testsupport::addPostP06(db);
    };
    return row;
}

// ---- 合同类型设置: the route of HT01, steps 1 to 3 (P01 to P03); P03 moved above P02 ----

// P01 takes 2 and its neighbour, listed with 2, takes 1: only while both hold what they were
// listed with.
StaleOrder contractRouteMove() {
    using W = frm合同类型设置;
    return {
        .name = QStringLiteral("合同类型设置 流转路径 下移"),
        .fixture =
            [](FixtureDb& db) {
                testsupport::contractTypeHT01(db);
                db.exec(QStringLiteral(
                    "INSERT INTO 合同类型流转路径设置 (ID, 合同类型编号, 部门编号, 岗位编号, "
                    "决策权, 环节序号) VALUES (1, 'HT01', '01', 'P01', 0, 1), (2, 'HT01', "
                    "'0101', 'P02', 0, 2), (3, 'HT01', '0101', 'P03', 0, 3)"));
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("合同类型设置"));
                clickRow(w->MSFlexGrid2, 1);
                return w;
            },
        .meanwhile = {QStringLiteral(
            "UPDATE 合同类型流转路径设置 SET 环节序号 = 5 - 环节序号 WHERE ID IN (2, 3)")},
        .act = [](QWidget* w) { click(as<W>(w)->Command32[1]); },
        .message = QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取"),
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM 合同类型流转路径设置 ORDER BY ID"),
        .stepsAfter = QStringLiteral("1:1 2:3 3:2"),
        .shown = [](QWidget* w) { return columnText(as<W>(w)->MSFlexGrid2, 5); },
        .shownAfter = QStringLiteral("1 3 2"),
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
        bonusMove(),           bonusDelete(),           signoffOk(),
        signoffDelete(),       budgetSaveOrder(),       budgetNewSubject(),
        urgencyDelete(),       urgencyMove(),           urgencySave(),
        urgencyAdd(),          catalogueToMultiLevel(), documentRouteMove(),
        documentRouteDelete(), documentRouteSave(),     documentRouteAdd(),
        contractRouteMove(),
    };
    return all;
}

}  // namespace

class TestStaleOrder : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    void theOtherConsolesOrderStands_data() { testsupport::addCaseRows(staleOrders()); }
    void theOtherConsolesOrderStands() {
        QFETCH(int, index);
        const StaleOrder& row = staleOrders()[index];
        testsupport::RowWindow opened(db(), row);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        const auto otherConsole = [this, &row] {
            for (const QString& sql : row.meanwhile) {
                db().exec(sql);
            }
        };
        QList<testsupport::Box> boxes;
        if (row.question.isEmpty()) {
            otherConsole();
        } else {
            boxes << testsupport::Box{row.question, ui::Answer::Yes, otherConsole};
        }
        opened.act(boxes << testsupport::Box{row.message}, [&] { row.act(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(testsupport::seenIn(w, row.shown, row.steps),
                 (testsupport::Seen{row.shownAfter, row.stepsAfter}));
    }
};

QELMORA_TEST_SUITE(TestStaleOrder)
#include "tst_stale_order.moc"
