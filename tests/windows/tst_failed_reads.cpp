#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "approvals/bonus_flows.h"
#include "charges/invoicing_items.h"
#include "charges/management_projects.h"
#include "contracts/contract_types.h"
#include "db/connection.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "group_fixtures.h"
#include "platform/flex_grid.h"
#include "signoff_fixtures.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::clickRow;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::marksAnItem;
using testsupport::openFromMenu;
using testsupport::rowOf;

namespace {

// A pick whose read of the rows filed under the picked record fails (another console dropped
// the table it reads) after the window showed another record's rows.
struct FailedRead {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window and shows the first record as the user picks it; null when it does not.
    std::function<QWidget*()> open;
    // The table the pick reads: its failure is said, naming it.
    QString table;
    // The user picks the other record.
    std::function<void(QWidget*)> pick;
    // Nothing of either record is shown, and nothing writes under one until the next pick.
    std::function<bool(QWidget*)> nothingShown;
    // The list of the rows the first record showed, where the failure takes rows away; null
    // where it takes none (the list is emptied before the read, or shows its rows in cells).
    std::function<QAbstractItemView*(QWidget*)> rows = {};
};

// ---- 开票项目设置: P1 shows its disk code 101 for item 1; P2 is picked ----

using Invoicing = frm开票项目设置;

void chooseProject(Invoicing* w, const QString& text) {
    const int i = w->Combo1->findText(text);
    w->Combo1->setCurrentIndex(i);
    emit w->Combo1->activated(i);
}

FailedRead invoicing() {
    return {
        .name = QStringLiteral("开票项目设置"),
        .fixture =
            [](FixtureDb& db) {
                db.exec(
                    QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 收费类别) VALUES "
                                   "('1', '物业管理费', '物业费', '日常收费')"));
                db.exec(
                    QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('P1', "
                                   "'项目'), ('P2', '项目')"));
                db.exec(QStringLiteral(
                    "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES "
                    "('P1', '1', '101', '物业服务', 6)"));
            },
        .open =
            [] {
                auto* w = openFromMenu<Invoicing>(QStringLiteral("增票开票项目设置"));
                chooseProject(w, QStringLiteral("P1 项目"));
                return column(w->MSFlexGrid1, Invoicing::kDiskCode).contains("101") ? w : nullptr;
            },
        .table = QStringLiteral("税控盘收费项目设置"),
        .pick = [](QWidget* w) { chooseProject(as<Invoicing>(w), QStringLiteral("P2 项目")); },
        .nothingShown =
            [](QWidget* w) {
                auto* window = as<Invoicing>(w);
                return !column(window->MSFlexGrid1, Invoicing::kDiskCode).contains("101") &&
                       window->Combo1->currentIndex() < 0 && !window->Command1->isEnabled() &&
                       window->List1->count() == 0;
            },
    };
}

// ---- 组策略: group 01 lists its posts P01 and P02; group 02 is picked ----

FailedRead groups() {
    return {
        .name = QStringLiteral("组策略"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                testsupport::addSettingsMenu(db);
                db.exec(
                    QStringLiteral("INSERT INTO [Group] (GroupID, GroupName, FileLevel) VALUES "
                                   "('01', '管理组', 1), ('02', '财务组', 1)"));
                db.exec(
                    QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES "
                                   "('01', 'P01', 1), ('01', 'P02', 1), ('02', 'P03', 1)"));
            },
        .open =
            [] {
                QWidget* w = testsupport::openGroupAt(0, QStringLiteral("01"));
                return w != nullptr && as<frmRole>(w)->List3->count() == 2 ? w : nullptr;
            },
        .table = QStringLiteral("GroupPrivilege"),
        .pick = [](QWidget* w) { testsupport::clickListItem(as<frmRole>(w)->List1, 1); },
        .nothingShown =
            [](QWidget* w) {
                auto* window = as<frmRole>(w);
                return window->List3->count() == 0 && window->Text1->text().isEmpty() &&
                       window->Text2->text().isEmpty() && !marksAnItem(window->List1);
            },
        .rows = [](QWidget* w) -> QAbstractItemView* { return as<frmRole>(w)->List3; },
    };
}

// ---- 管理项目设置: GL01 shown; GL02's lock row is read ----

using Projects = frm管理处设置;

FailedRead projects() {
    return {
        .name = QStringLiteral("管理项目设置"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(
                    QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 开始日期) VALUES "
                                   "('GL01', '项目一', '2026-01-05'), "
                                   "('GL02', '项目二', '2026-01-05')"));
            },
        .open =
            [] {
                auto* w = openFromMenu<Projects>(QStringLiteral("管理项目设置"));
                clickRow(w->Grid6, 1);
                return w->Text9(0) == QStringLiteral("GL01") ? w : nullptr;
            },
        .table = QStringLiteral("房产信息编辑设定"),
        .pick = [](QWidget* w) { clickRow(as<Projects>(w)->Grid6, 2); },
        .nothingShown =
            [](QWidget* w) {
                auto* window = as<Projects>(w);
                return window->Text9(0).isEmpty() && window->Text9(1).isEmpty() &&
                       !window->Command3D20->isEnabled() && !window->Command3D22->isEnabled() &&
                       !window->Check1->isEnabled() && !marksAnItem(window->Grid6);
            },
    };
}

// ---- 奖金类审批流程设置: flow JL-000001 lists its two steps; JL-000002 is picked ----

using Bonus = frm奖金类审批流程设置;

FailedRead bonusFlows() {
    return {
        .name = QStringLiteral("奖金类审批流程设置"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(
                    QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) "
                                   "VALUES (1, 'JL-000001', '|0101 财务部', 1), "
                                   "(2, 'JL-000002', '|0102 物业一部', 2)"));
                db.exec(
                    QStringLiteral("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) "
                                   "VALUES ('JL-000001', 1, '0101', 'P02'), "
                                   "('JL-000001', 2, '0101', 'P03'), "
                                   "('JL-000002', 1, '01', 'P01')"));
            },
        .open =
            [] {
                auto* w = openFromMenu<Bonus>(QStringLiteral("奖金类审批流程设置"), {1400, 1000});
                clickRow(w->MSFlexGrid1, rowOf(w->MSFlexGrid1, 1, QStringLiteral("JL-000001")));
                return w->MSFlexGrid2->Rows() == 3 ? w : nullptr;
            },
        .table = QStringLiteral("奖金类审批流程详细"),
        .pick =
            [](QWidget* w) {
                platform::FlexGrid* flows = as<Bonus>(w)->MSFlexGrid1;
                clickRow(flows, rowOf(flows, 1, QStringLiteral("JL-000002")));
            },
        .nothingShown =
            [](QWidget* w) {
                auto* window = as<Bonus>(w);
                return window->MSFlexGrid2->Rows() == 1 && window->SelectedFlow().isEmpty() &&
                       !window->Command5->isEnabled() && !window->Command6->isEnabled() &&
                       !window->Command7->isEnabled() && !marksAnItem(window->MSFlexGrid1);
            },
        .rows = [](QWidget* w) -> QAbstractItemView* { return as<Bonus>(w)->MSFlexGrid2; },
    };
}

// The picked flow's own check fails (its table is gone) before its steps are read: the steps of
// JL-000001 go all the same.
FailedRead bonusFlowUnchecked() {
    FailedRead c = bonusFlows();
    c.name = QStringLiteral("奖金类审批流程设置, 流程读不出");
    c.table = QStringLiteral("奖金类审批流程设置");
    return c;
}

// ---- 签报流程设置: flow F lists its nodes; flow G is picked ----

using Signoff = frm签报流程设置;

FailedRead signoffFlows() {
    return {
        .name = QStringLiteral("签报流程设置"),
        .fixture =
            [](FixtureDb& db) {
                testsupport::signoffFlowF(db, {"P02", "P03"});
                db.exec(QStringLiteral(
                    "INSERT INTO 签报流程 (ID, 流程代号, 流程名称, 签报类别, 部门类别, 设置日期) "
                    "VALUES (2, 'G', '流程G', '减免签报', '01', '2026-01-05')"));
                db.exec(
                    QStringLiteral("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, "
                                   "顺序) VALUES ('G', '01', 'P01', 1)"));
            },
        .open =
            [] {
                QWidget* w = testsupport::openSignoffFlowF();
                return as<Signoff>(w)->List2->count() == 2 ? w : nullptr;
            },
        .table = QStringLiteral("签报流程设置"),
        .pick = [](QWidget* w) { clickRow(as<Signoff>(w)->MSFlexGrid1, 2); },
        .nothingShown =
            [](QWidget* w) {
                auto* window = as<Signoff>(w);
                return window->List2->count() == 0 && window->Text1->text().isEmpty() &&
                       window->Text2->text().isEmpty() && !marksAnItem(window->MSFlexGrid1);
            },
    };
}

// ---- 合同类型设置: HT01 lists its route; HT02 is picked ----

using ContractTypes = frm合同类型设置;
constexpr int kTypeCodeCol = 1;

FailedRead contractTypes() {
    return {
        .name = QStringLiteral("合同类型设置"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(QStringLiteral(
                    "INSERT INTO 合同类型 (ID, 合同类型编号, 合同类型, 合同类别, 单级流转, "
                    "部门主管审批, 公用) VALUES (1, 'HT02', '丙', '付款合同', 0, 0, 1), "
                    "(2, 'HT01', '甲', '付款合同', 0, 0, 1)"));
                db.exec(QStringLiteral(
                    "INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, 岗位编号, 决策权, "
                    "环节序号) VALUES ('HT01', '01', 'P01', 0, 1), ('HT01', '0101', 'P02', 0, 2), "
                    "('HT02', '0101', 'P03', 0, 1)"));
            },
        .open =
            [] {
                auto* w = openFromMenu<ContractTypes>(QStringLiteral("合同类型设置"));
                return w->Text1->text() == QStringLiteral("HT01") && w->MSFlexGrid2->Rows() == 3
                           ? w
                           : nullptr;
            },
        .table = QStringLiteral("合同类型流转路径设置"),
        .pick =
            [](QWidget* w) {
                platform::FlexGrid* types = as<ContractTypes>(w)->MSFlexGrid1;
                clickRow(types, rowOf(types, kTypeCodeCol, QStringLiteral("HT02")));
            },
        .nothingShown =
            [](QWidget* w) {
                auto* window = as<ContractTypes>(w);
                return window->MSFlexGrid2->Rows() == 1 && window->Text1->text().isEmpty() &&
                       !window->Command3->isEnabled() && !window->Frame2->isEnabled() &&
                       !marksAnItem(window->MSFlexGrid1);
            },
        .rows = [](QWidget* w) -> QAbstractItemView* { return as<ContractTypes>(w)->MSFlexGrid2; },
    };
}

const QList<FailedRead>& failedReads() {
    static const QList<FailedRead> all{invoicing(),         groups(),       projects(),
                                       bonusFlows(),        signoffFlows(), contractTypes(),
                                       bonusFlowUnchecked()};
    return all;
}

}  // namespace

class TestFailedReads : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    // The rows filed under a picked record, or the record itself, cannot be read: the failure is
    // said once, after the read's transaction, and the window shows no record, nothing of the
    // one shown before, whose rows go once the transaction is over.
    void aFailedPickShowsNoRecord_data() { testsupport::addCaseRows(failedReads()); }
    void aFailedPickShowsNoRecord() {
        QFETCH(int, index);
        const FailedRead& c = failedReads()[index];
        testsupport::RowWindow opened(db(), c);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        QVERIFY(opened.script().messages().isEmpty());
        db().exec(QStringLiteral("DROP TABLE ") + c.table);
        bool takenInTransaction = false;
        // Heard only while this test runs.
        QObject listening;
        if (c.rows) {
            QAbstractItemModel* listed = c.rows(w)->model();
            const auto taken = [&takenInTransaction] {
                takenInTransaction = takenInTransaction || db::anyTransactionOpen();
            };
            connect(listed, &QAbstractItemModel::rowsAboutToBeRemoved, &listening, taken);
            connect(listed, &QAbstractItemModel::modelAboutToBeReset, &listening, taken);
        }
        opened.act({{c.table}}, [&] { c.pick(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(!takenInTransaction);
        QVERIFY(!testsupport::shown(opened.script()).text.contains(QStringLiteral("程序错误")));
        QVERIFY(!db::anyTransactionOpen());
        QVERIFY(c.nothingShown(w));
    }
};

QELMORA_TEST_SUITE(TestFailedReads)
#include "tst_failed_reads.moc"
