/*
 * Runs one parameterized Qt test over ten approval-step windows, each holding a list whose steps
 * share a number, and checks that deleting one step leaves the other steps' stored numbers as they
 * were. Each EqualSteps row bundles a fixture that seeds four steps, an open function that opens
 * the window and clicks the step to delete, the delete button, a query of the stored numbers and a
 * reader of what the window displays. equalStepLists builds the rows once. The test slot fetches a
 * row by index, checks the stored numbers, clicks delete while answering the expected questions,
 * then compares display and storage together. Variants made by unnumberedFirst reuse a base row
 * but clear step 1's number and delete step 1 instead.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "approvals/signoff_flows.h"
#include "budget/budget_window.h"
#include "budget_fixtures.h"
#include "contract_fixtures.h"
#include "contracts/contract_types.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "signoff_fixtures.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::clickRow;
using testsupport::FixtureDb;

// Steps of one number are approved side by side. A list holds the steps 1, 2, 2 and 3 (their
// identities 1 to 4, in that order); the user deletes the first of the two 2s. The other 2
// still holds its number, so the 3 keeps its own: no step moves up beside the 2. A step of no
// number (another program of the suite stores such steps) has no later steps: deleted, it
// lowers none.
namespace {

// One case row. The test hands it to RowWindow with the fixture database and reads the remaining
// fields itself.
struct EqualSteps {
    QString name;
    // Seeds the database for the case. A variant wraps this to rewrite the numbers afterwards.
    std::function<void(FixtureDb&)> fixture;
    // Opens the window on the list and picks the step to delete (step 2), as the user does.
    std::function<QWidget*()> open;
    // Returns the delete button of the window that open returned; the test clicks it on screen.
    std::function<QAbstractButton*(QWidget*)> remove;
    // The steps of the list, "ID, number" ordered by ID.
    QString steps;
    // The steps as the list shows them, in its order: "ID:number" where the list shows the
    // stored number, "ID" where it shows a position only.
    std::function<QString(QWidget*)> shown;
    // What shown must return after the delete: the deleted ID is absent and the others keep their
    // numbers, e.g. "1:1 3:2 4:3".
    QString shownAfter;
    // The question the delete asks, answered 是; none for a delete that asks nothing.
    QStringList messages = {};
    // "ID:number" of the steps, before and after the delete; a step of no number reads NULL.
    QString stored = QStringLiteral("1:1 2:2 3:2 4:3");
    // ID 2 is gone, ID 3 still reads 2 and ID 4 still reads 3 rather than being lowered to 2.
    QString storedAfter = QStringLiteral("1:1 3:2 4:3");
};

// The steps of a list numbered none, 1, 2 and 3, by ID, from "ID, number".
QString unnumberedSteps(const QString& table, const QString& number) {
    // arg(table, number) fills %1 with the table and %2 with the number column, giving the same
    // query form the base rows write out inline.
    return QStringLiteral("SELECT ID, %2 FROM %1 ORDER BY ID").arg(table, number);
}

// Step 1 stored without a number, the others 1, 2 and 3; the user deletes step 1.
EqualSteps unnumberedFirst(EqualSteps row, const QString& table, const QString& number,
                           std::function<QWidget*()> open) {
    // Extends the base name so the variant's case row is told apart from its base.
    row.name += QStringLiteral(", 无序号的环节");
    // Captures the base fixture by value and runs it first. The update then gives ID n the number
    // n−1 and ID 1 NULL, so IDs 1 to 4 read NULL, 1, 2, 3 whatever the base seeded.
    row.fixture = [fixture = row.fixture, table, number](FixtureDb& db) {
        fixture(db);
        db.exec(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN ID = 1 THEN NULL ELSE ID - 1 END")
                    .arg(table, number));
    };
    // Replaced because the base open clicks step 2, while the variant deletes step 1.
    row.open = std::move(open);
    row.steps = unnumberedSteps(table, number);
    // The only unnumbered step is ID 1, the one deleted; the rest keep 1, 2 and 3.
    row.stored = QStringLiteral("1:NULL 2:1 3:2 4:3");
    row.storedAfter = QStringLiteral("2:1 3:2 4:3");
    return row;
}

// The stored numbers 1, 2, 3 and 4 of the steps become 1, 2, 2 and 3.
void shareNumberTwo(FixtureDb& db, const QString& table, const QString& number) {
    // Only numbers above 2 drop by one: 1, 2, 3, 4 become 1, 2, 2, 3, so IDs 2 and 3 share number
    // 2.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = %2 - 1 WHERE %2 > 2").arg(table, number));
}

// The grid's steps, in its order: the identity, and the number where a column shows it.
QString gridSteps(const platform::FlexGrid* grid, int idCol, int numberCol = -1) {
    QStringList out;
    // Row 0 is skipped, so only rows from 1 onward are read.
    for (int r = 1; r < grid->Rows(); ++r) {
        // A negative numberCol yields the bare ID, the form used for lists that show positions
        // only.
        out << (numberCol < 0 ? grid->TextMatrix(r, idCol)
                              : grid->TextMatrix(r, idCol) + QLatin1Char(':') +
                                    grid->TextMatrix(r, numberCol));
    }
    return out.join(QLatin1Char(' '));
}

void clickStep(platform::FlexGrid* grid, int idCol, int id) {
    // Finds the grid row whose idCol text equals the ID, then clicks that row.
    clickRow(grid, testsupport::rowOf(grid, idCol, QString::number(id)));
}

void clickStepTwo(platform::FlexGrid* grid, int idCol) {
    clickStep(grid, idCol, 2);
}

// Clicks the node of that identity in the sign-off flow's node list.
void clickNode(QWidget* w, qint64 id) {
    // The cast assumes w is the sign-off window. The loop does not stop at the first match, so
    // every item whose data equals id is clicked.
    QListWidget* nodes = dynamic_cast<frm签报流程设置*>(w)->List2;
    for (int i = 0; i < nodes->count(); ++i) {
        if (platform::ItemData(nodes, i) == id) {
            testsupport::clickListItem(nodes, i);
        }
    }
}

// ---- 合同类型设置, the route of HT01 ----

EqualSteps contractRoute() {
    using W = frm合同类型设置;
    return {
        .name = QStringLiteral("合同类型设置 流转路径"),
        .fixture =
            [](FixtureDb& db) {
                // The expected "ID:number" strings assume these four inserts get IDs 1 to 4 in
                // this order, numbered 1, 2, 2, 3.
                testsupport::contractTypeHT01(db);
                for (const auto& [number, post] :
                     {std::pair{1, "P01"}, {2, "P02"}, {2, "P03"}, {3, "P01"}}) {
                    db.exec(QStringLiteral(
                                "INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, "
                                "岗位编号, 决策权, 环节序号) VALUES ('HT01', '0101', ?, 0, ?)"),
                            {QString::fromUtf8(post), number});
                }
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("合同类型设置"));
                // Column 5 of MSFlexGrid2 holds the step ID, so this clicks ID 2, the first of the
                // two 2s.
                clickStepTwo(w->MSFlexGrid2, 5);
                return w;
            },
        .remove = [](QWidget* w) { return as<W>(w)->Command8; },
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM 合同类型流转路径设置 ORDER BY ID"),
        .shown = [](QWidget* w) { return gridSteps(as<W>(w)->MSFlexGrid2, 5, 4); },
        .shownAfter = QStringLiteral("1:1 3:2 4:3"),
    };
}

// ---- 文件默认流转路径设置, the multi-level route of D1 ----

EqualSteps documentRoute() {
    using W = frmXZ文件默认流转路径设置;
    return {
        .name = QStringLiteral("文件默认流转路径设置"),
        .fixture =
            [](FixtureDb& db) {
                testsupport::documentRouteFixture(db);
                // The document fixture's steps are numbered 1 to 4 and become 1, 2, 2, 3 here.
                shareNumberTwo(db, QStringLiteral("XZ文件默认流转路径设置"),
                               QStringLiteral("环节序号"));
            },
        .open =
            [] {
                QWidget* w = testsupport::openDocumentRoute();
                clickStepTwo(as<W>(w)->MSFlexGrid2, 5);
                return w;
            },
        .remove = [](QWidget* w) { return as<W>(w)->Command8; },
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM XZ文件默认流转路径设置 ORDER BY ID"),
        .shown = [](QWidget* w) { return gridSteps(as<W>(w)->MSFlexGrid2, 5, 3); },
        .shownAfter = QStringLiteral("1:1 3:2 4:3"),
    };
}

// ---- 报销审批路径设置, the steps of path A1 ----

EqualSteps claimSteps() {
    using W = frm报销审批路径设置;
    return {
        .name = QStringLiteral("报销审批路径设置 审批环节"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(QStringLiteral(
                    "INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, "
                    "报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批) VALUES "
                    "(1, 'A1', '路径1', '01', '办公费用', 0, 5000, 0)"));
                // Four steps of path 1, all for the same department and post, so they differ only
                // in number and ID.
                for (const int number : {1, 2, 2, 3}) {
                    db.exec(QStringLiteral("INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, "
                                           "部门代号, 岗位代号) VALUES (1, ?, '0101', 'P02')"),
                            {number});
                }
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("报销审批路径设置"));
                clickStepTwo(w->MSFlexGrid2, 5);
                return w;
            },
        .remove = [](QWidget* w) { return as<W>(w)->comSDel; },
        .steps = QStringLiteral("SELECT ID, 审批环节序号 FROM 报销审批路径 ORDER BY ID"),
        .shown = [](QWidget* w) { return gridSteps(as<W>(w)->MSFlexGrid2, 5, 1); },
        .shownAfter = QStringLiteral("1:1 3:2 4:3"),
        .messages = {QStringLiteral("是否要删除  环节=2的信息？")},
    };
}

// Deletes the unnumbered step 1 of the claim path, which lowers no other step.
EqualSteps claimStepOfNoNumber() {
    using W = frm报销审批路径设置;
    EqualSteps row = unnumberedFirst(
        claimSteps(), QStringLiteral("报销审批路径"), QStringLiteral("审批环节序号"), [] {
            auto* w = testsupport::openFromMenu<W>(QStringLiteral("报销审批路径设置"));
            clickStep(w->MSFlexGrid2, 5, 1);
            return w;
        });
    // The claim grid shows stored numbers, so the survivors read with theirs.
    row.shownAfter = QStringLiteral("2:1 3:2 4:3");
    // The number in the question is empty because the clicked step has none.
    row.messages = {QStringLiteral("是否要删除  环节=的信息？")};
    return row;
}

// ---- 签报流程设置, the nodes of flow F ----

EqualSteps signoffNodes() {
    using W = frm签报流程设置;
    return {
        .name = QStringLiteral("签报流程设置 流转节点"),
        .fixture =
            [](FixtureDb& db) {
                // Seeds four nodes of flow F, then numbers them 1, 2, 2, 3 through the 顺序 column.
                testsupport::signoffFlowF(db, {"P01", "P02", "P03", "P02"});
                shareNumberTwo(db, QStringLiteral("签报流程设置"), QStringLiteral("顺序"));
            },
        .open =
            [] {
                auto* w = as<W>(testsupport::openSignoffFlowF());
                QListWidget* nodes = w->List2;
                // Same search as clickNode: clicks every node item whose data is ID 2.
                for (int i = 0; i < nodes->count(); ++i) {
                    if (platform::ItemData(nodes, i) == 2) {
                        testsupport::clickListItem(nodes, i);
                    }
                }
                return static_cast<QWidget*>(w);
            },
        .remove = [](QWidget* w) { return as<W>(w)->Command2; },
        .steps = QStringLiteral("SELECT ID, 顺序 FROM 签报流程设置 ORDER BY ID"),
        .shown = testsupport::listedNodes,
        .shownAfter = QStringLiteral("1 3 4"),
    };
}

EqualSteps signoffNodeOfNoNumber() {
    EqualSteps row =
        unnumberedFirst(signoffNodes(), QStringLiteral("签报流程设置"), QStringLiteral("顺序"), [] {
            QWidget* w = testsupport::openSignoffFlowF();
            clickNode(w, 1);
            return w;
        });
    // Deleting unnumbered node 1 leaves nodes 2 to 4 listed.
    row.shownAfter = QStringLiteral("2 3 4");
    return row;
}

// ---- 奖金类审批流程设置, the steps of flow JL-000001 ----

EqualSteps bonusSteps() {
    using W = frm奖金类审批流程设置;
    return {
        .name = QStringLiteral("奖金类审批流程设置 审批环节"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, "
                                       "流水号) VALUES (1, ?, NULL, 1)"),
                        {W::FlowNumber(1)});
                // Steps are keyed by the flow number W::FlowNumber(1), matching the flow row
                // inserted just above.
                for (const int number : {1, 2, 2, 3}) {
                    db.exec(QStringLiteral("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) "
                                           "VALUES (?, ?, '0101', 'P02')"),
                            {W::FlowNumber(1), number});
                }
            },
        .open =
            [] {
                auto* w = testsupport::openFromMenu<W>(QStringLiteral("奖金类审批流程设置"),
                                                       {1400, 1000});
                // The flow must be picked in MSFlexGrid1 before its steps appear in MSFlexGrid2.
                clickRow(w->MSFlexGrid1, 1);
                clickStepTwo(w->MSFlexGrid2, 4);
                return w;
            },
        .remove = [](QWidget* w) { return as<W>(w)->Command3; },
        .steps = QStringLiteral("SELECT ID, 序 FROM 奖金类审批流程详细 ORDER BY ID"),
        .shown = [](QWidget* w) { return gridSteps(as<W>(w)->MSFlexGrid2, 4); },
        .shownAfter = QStringLiteral("1 3 4"),
        .messages = {QStringLiteral("确认要删除第 2 个审批环节？ ")},
    };
}

EqualSteps bonusStepOfNoNumber() {
    using W = frm奖金类审批流程设置;
    EqualSteps row = unnumberedFirst(
        bonusSteps(), QStringLiteral("奖金类审批流程详细"), QStringLiteral("序"), [] {
            auto* w =
                testsupport::openFromMenu<W>(QStringLiteral("奖金类审批流程设置"), {1400, 1000});
            clickRow(w->MSFlexGrid1, 1);
            clickStep(w->MSFlexGrid2, 4, 1);
            return w;
        });
    row.shownAfter = QStringLiteral("2 3 4");
    // The question names step 1, the step clicked by the variant's open.
    row.messages = {QStringLiteral("确认要删除第 1 个审批环节？ ")};
    return row;
}

// ---- 预算计划体系设置, system S1's plan steps and adjustment path A1's steps ----

using Budget = Frm预算计划体系设置;

// Seeds both the plan path and adjustment path A1, each numbered 1, 2, 2, 3. The two budget rows
// share this fixture and each queries only its own table.
void budgetSteps(FixtureDb& db) {
    testsupport::budgetSystemS1(db);
    db.exec(
        QStringLiteral("INSERT INTO 预算审核路径设置 (ID, 体系ID, 环节序号, 部门编号, 岗位编号) "
                       "VALUES (1, 1, 1, '01', 'P01'), (2, 1, 2, '0101', 'P02'), "
                       "(3, 1, 2, '0101', 'P03'), (4, 1, 3, '01', 'P01')"));
    db.exec(QStringLiteral(
        "INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, 审批路径名称, 上限, 下限, 设置日期, "
        "体系编号, 科目类别) VALUES (1, 'A1', '路径一', 100, 0, '2026-01-01', 'S1', '全部科目')"));
    db.exec(
        QStringLiteral("INSERT INTO 预算调整审批路径 (ID, 审批路径编号, 审批序号, 部门编号, "
                       "岗位编号) VALUES (1, 'A1', 1, '0101', 'P02'), (2, 'A1', 2, '0101', 'P03'), "
                       "(3, 'A1', 2, '01', 'P01'), (4, 'A1', 3, '0101', 'P02')"));
}

EqualSteps budgetPlanSteps() {
    return {
        .name = QStringLiteral("预算计划体系设置 审核环节"),
        .fixture = budgetSteps,
        .open =
            [] {
                auto* w = as<Budget>(testsupport::openBudgetTab(3)());
                // The step ID sits in the last column of MSFlexGrid4, so its index is taken from
                // Cols().
                clickStepTwo(w->MSFlexGrid4, w->MSFlexGrid4->Cols() - 1);
                return static_cast<QWidget*>(w);
            },
        .remove = [](QWidget* w) { return as<Budget>(w)->Command34; },
        .steps = QStringLiteral("SELECT ID, 环节序号 FROM 预算审核路径设置 ORDER BY ID"),
        .shown =
            [](QWidget* w) {
                const platform::FlexGrid* grid = as<Budget>(w)->MSFlexGrid4;
                // Reads the ID from the last column and the number from column 1.
                return gridSteps(grid, grid->Cols() - 1, 1);
            },
        .shownAfter = QStringLiteral("1:1 3:2 4:3"),
        .messages = {QStringLiteral("是否要删除 2 财务部的设置？")},
    };
}

EqualSteps budgetAdjustmentSteps() {
    return {
        .name = QStringLiteral("预算计划体系设置 调整审批环节"),
        .fixture = budgetSteps,
        .open =
            [] {
                auto* w = as<Budget>(testsupport::openBudgetTab(4)());
                clickStepTwo(w->MSFlexGrid5, 5);
                return static_cast<QWidget*>(w);
            },
        .remove = [](QWidget* w) { return as<Budget>(w)->Command25[2]; },
        .steps = QStringLiteral("SELECT ID, 审批序号 FROM 预算调整审批路径 ORDER BY ID"),
        .shown = [](QWidget* w) { return gridSteps(as<Budget>(w)->MSFlexGrid5, 5); },
        .shownAfter = QStringLiteral("1 3 4"),
        .messages = {QStringLiteral("确认要删除第2审批环节?")},
    };
}

// Built once on first call. Both the _data slot and the test slot go through this list, so a
// fetched index always names the same row.
const QList<EqualSteps>& equalStepLists() {
    static const QList<EqualSteps> all{
        contractRoute(),   documentRoute(),         claimSteps(), claimStepOfNoNumber(),
        signoffNodes(),    signoffNodeOfNoNumber(), bonusSteps(), bonusStepOfNoNumber(),
        budgetPlanSteps(), budgetAdjustmentSteps(),
    };
    return all;
}

}  // namespace

class TestEqualStepNumbers : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    // One data row per case, made from the list.
    void theOthersKeepTheirNumbers_data() { testsupport::addCaseRows(equalStepLists()); }
    void theOthersKeepTheirNumbers() {
        QFETCH(int, index);
        const EqualSteps& row = equalStepLists()[index];
        testsupport::RowWindow opened(db(), row);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        // Checks the seeded numbers before acting, so a wrong fixture fails here rather than being
        // blamed on the delete.
        QCOMPARE(testsupport::numberPairs(gConn, row.steps), row.stored);
        // The click runs inside act with the row's expected questions answered yes.
        opened.act(testsupport::answeredYes(row.messages),
                   [&] { testsupport::clickOnScreen(row.remove(w)); });
        // Stops once act has recorded a failure, so the after-state is not compared on a window
        // left in an unknown state.
        if (QTest::currentTestFailed()) {
            return;
        }
        // Compares what the window shows and what is stored as one Seen pair, so a mismatch
        // reports both at once.
        QCOMPARE(testsupport::seenIn(w, row.shown, row.steps),
                 (testsupport::Seen{row.shownAfter, row.storedAfter}));
    }
};

// Registers the suite. The .moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QELMORA_TEST_SUITE(TestEqualStepNumbers)
#include "tst_equal_step_numbers.moc"
