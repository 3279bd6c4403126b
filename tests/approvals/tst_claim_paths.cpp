/*
 * Drives the claim approval path window end to end against a fixture database. Each test seeds
 * paths in 报销审批路径设置 and steps in 报销审批路径 through the helpers below, opens the window from the menu,
 * works its widgets and checks both what the two grids show and what the tables hold. init builds
 * a fresh FixtureDb with an organization and two claim categories for every test and data row, and
 * cleanup ends the window test. Each test creates an InteractionScript before opening the window
 * so message boxes are matched, in order, against expectMessage calls. Several tests change rows
 * behind the open window to check that a stale save, move or delete reloads instead of writing.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include "suite.h"

#include "approvals/expense_claim_paths.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// Binds, in order, ID, code, name, department category, stop date, head approval and level. The
// claim category, the amounts 0 and 5000 and the empty remark are fixed, so every seeded path
// reads back as "0|5000".
const QString kPathInsert = QStringLiteral(
    "INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, 报销部门类别代号, 报销类别, "
    "金额下限, 金额上限, 终止日期, 本部门主管审批, 层次, 备注) "
    "VALUES (?, ?, ?, ?, '办公费用', 0, 5000, ?, ?, ?, '')");

// Defaults make a live path with head approval 1 and level 经理. The name is 路径 plus the code, so
// code A1 is stored with the name 路径A1, which droppedConnection checks survives.
void addPath(FixtureDb& fx, qint64 id, const QString& code, const QString& category,
             const QVariant& stopped = {}, const QVariant& head = 1,
             const QVariant& level = QStringLiteral("经理")) {
    // The list order must follow the placeholders of kPathInsert one for one. An empty stopped
    // value binds a NULL stop date, which is what makes a path live.
    fx.exec(kPathInsert, {id, code, QStringLiteral("路径") + code, category, stopped, head, level});
}

// Every step is in department 0101, and its post defaults to P02. Tests that compare step IDs pass
// the id explicitly; the others leave it empty.
void addStep(FixtureDb& fx, qint64 pathId, int number, const QVariant& stopped = {},
             const QVariant& id = {}, const QString& post = QStringLiteral("P02")) {
    fx.exec(QStringLiteral(
                "INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号, "
                "终止日期) VALUES (?, ?, ?, '0101', ?, ?)"),
            {id, pathId, number, post, stopped});
}

// "ID:number" of every step of the path, by ID.
QString stepNumbers(FixtureDb& fx, qint64 pathId) {
    // Ordering by ID rather than by step number keeps the string stable when a move swaps numbers,
    // so two steps read "11:2 12:1" after one move down.
    return testsupport::numberPairs(
        fx.conn(),
        QStringLiteral(
            "SELECT ID, 审批环节序号 FROM 报销审批路径 WHERE 报销审批ID = ? ORDER BY ID"),
        {pathId});
}

// Opens the window through its menu entry and returns it typed, so each test sees it as a user
// would after choosing that entry.
frm报销审批路径设置* openPaths() {
    return testsupport::openFromMenu<frm报销审批路径设置>(QStringLiteral("报销审批路径设置"));
}

// Fills the editor as a user does.
void fill(frm报销审批路径设置* w, const QString& code, const QString& lower = QStringLiteral("0"),
          const QString& upper = QStringLiteral("1000")) {
    // Text1 indexes as these tests use them: 0 code, 1 name, 2 lower amount, 3 upper amount;
    // secondSaveAfterInsertUpdates also uses 4 for the remark. Index 0 in both combos picks the
    // first department category and the first claim category.
    w->Text1[0]->setText(code);
    w->Text1[1]->setText(QStringLiteral("名称") + code);
    w->Text1[2]->setText(lower);
    w->Text1[3]->setText(upper);
    w->cobLB->setCurrentIndex(0);
    w->cobBX->setCurrentIndex(0);
}

using testsupport::click;

// Returns the cell texts below the heading row, so front() is the first path. In the path list,
// column 1 is the code, 3 the department category, 5 and 6 the amounts, 7 head approval and 8 the
// level.
QStringList column(const frm报销审批路径设置* w, int col) {
    return testsupport::column(w->MSFlexGrid1, col);
}

// CellBackColor reads the grid's current cell, so the row and column are moved first. The grid is
// left on that cell afterwards.
QColor cellColour(platform::FlexGrid* g, int row, int col) {
    g->setRow(row);
    g->setCol(col);
    return g->CellBackColor();
}

// The condition is pasted into the SQL as it stands, with params bound to any placeholders. "1 =
// 1" counts every path, stopped ones included.
qint64 count(FixtureDb& fx, const QString& where, const QVariantList& params = {}) {
    return fx.conn()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM 报销审批路径设置 WHERE ") + where, params)
        .toLongLong();
}

}  // namespace

// db_ is owned by the test object and replaced in init, so no rows carry over from one test
// function or data row to the next.
class TestClaimPaths : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    // Qt Test runs this before every test function and once for each data row. The two 科目类别 rows
    // are what the claim-category combo is filled from.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        db_->exec(QStringLiteral("INSERT INTO 科目类别 (类别) VALUES ('办公费用'), ('差旅费用')"));
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    // Four paths are seeded: A1 and A2 in category 01, B1 in 02 with NULL head approval and level,
    // and S1 in 02 but stopped. Only the three live paths are listed, and column 10 has width 0.
    // Rows of the first category group get the light band in columns 1 to 9. Column 0 and the row
    // of B1, in the next group, do not.
    void listIsBandedByCategory() {
        addPath(*db_, 1, "A1", "01");
        addPath(*db_, 2, "A2", "01");
        addPath(*db_, 3, "B1", "02", {}, QVariant(), QVariant());
        addPath(*db_, 4, "S1", "02", QStringLiteral("2025-01-01"));
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        QCOMPARE(column(w, 1), (QStringList{"A1", "A2", "B1"}));
        QCOMPARE(column(w, 3).front(), QStringLiteral("01 管理部门"));
        QCOMPARE(column(w, 5).front(), QStringLiteral("0.00"));
        // A path with NULL head approval and level is listed as "否" with an empty level.
        QCOMPARE(column(w, 7), (QStringList{"是", "是", "否"}));
        QCOMPARE(column(w, 8), (QStringList{"经理", "经理", ""}));
        QCOMPARE(w->MSFlexGrid1->ColWidth(10), 0);
        QCOMPARE(w->StatusBar1->findChild<QLabel*>(QStringLiteral("Panels(2)"))->text(),
                 QStringLiteral(" 总公司"));
        // The first path is selected at load.
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("A1"));
        QVERIFY(w->Text1[0]->isReadOnly());
        QVERIFY(w->Frame2->isEnabled());
        QCOMPARE(w->laSP_ID->text(), QStringLiteral("1"));
        platform::FlexGrid* g = w->MSFlexGrid1;
        const QColor band(249, 249, 249);
        QCOMPARE(cellColour(g, 1, 1), band);
        QCOMPARE(cellColour(g, 2, 9), band);
        QVERIFY(cellColour(g, 3, 1) != band);
        QVERIFY(cellColour(g, 1, 0) != band);
    }

    // Each row names the first field left empty and the message expected for it. Boxes 0 to 3 are
    // the Text1 boxes, 4 the department combo and 5 the claim combo.
    void checksRunInOrder_data() {
        QTest::addColumn<int>("empty");
        QTest::addColumn<QString>("message");
        QTest::newRow("code") << 0 << "路径代号不能为空!";
        QTest::newRow("name") << 1 << "路径名称不能为空!";
        QTest::newRow("lower") << 2 << "金额下限不能为空!";
        QTest::newRow("upper") << 3 << "金额上限不能为空!";
        QTest::newRow("department category") << 4 << "部门类别不能为空!";
        QTest::newRow("claim category") << 5 << "报销类别不能为空!";
    }
    // For a row with empty = k, boxes k to 3 are cleared. The department combo is cleared when k
    // is at most 4, and the claim combo always. For k = 2, the lower and upper amounts and both
    // combos are empty, yet only 金额下限不能为空! appears. That shows the checks run in field order and
    // stop at the first failure, with no row written.
    void checksRunInOrder() {
        QFETCH(int, empty);
        QFETCH(QString, message);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        click(w->comAdd);
        fill(w, QStringLiteral("X1"));
        // Every later check fails too: the first one speaks.
        for (int i = empty; i < 4; ++i) {
            w->Text1[i]->clear();
        }
        if (empty <= 4) {
            w->cobLB->setCurrentIndex(-1);
        }
        w->cobBX->setCurrentIndex(-1);
        script.expectMessage(message);
        click(w->comSave);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().text, message);
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(count(*db_, "1 = 1"), 0);
    }

    // The code "a1 " clashes with the live A1, so the match ignores case and the trailing space.
    // The window then stays in add mode, with the button reading 取消. S1 matches only a stopped
    // path, so saving it is accepted and a second S1 row is stored.
    void duplicateLiveCodeRefused_stoppedAccepted() {
        addPath(*db_, 1, "A1", "01");
        addPath(*db_, 2, "S1", "01", QStringLiteral("2025-01-01"));
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        click(w->comAdd);
        fill(w, QStringLiteral("a1 "));
        script.expectMessage(QStringLiteral("审批路径代号已经存在,请重新设置!"));
        click(w->comSave);
        QCOMPARE(w->comAdd->text(), QStringLiteral("取消"));
        QCOMPARE(count(*db_, "1 = 1"), 2);
        fill(w, QStringLiteral("S1"));
        click(w->comSave);
        QCOMPARE(count(*db_, "审批路径代号 = 'S1'"), 2);
        QVERIFY(script.unexpected().isEmpty());
    }

    // After an insert the new path is selected: a second 确定 updates it, never inserts again.
    void secondSaveAfterInsertUpdates() {
        addPath(*db_, 1, "A1", "01");
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        click(w->comAdd);
        fill(w, QStringLiteral("N1"), QStringLiteral("10"), QStringLiteral("20.5"));
        w->Text1[4]->setText(QStringLiteral("O'Brien 的备注"));
        click(w->comSave);
        QCOMPARE(w->comAdd->text(), QStringLiteral("新增"));
        QVERIFY(w->Text1[0]->isReadOnly());
        QVERIFY(w->Frame2->isEnabled());
        const qint64 id =
            db_->conn()
                .scalar(QStringLiteral("SELECT ID FROM 报销审批路径设置 WHERE 审批路径代号 = 'N1'"))
                .toLongLong();
        QCOMPARE(w->laSP_ID->text(), QString::number(id));
        QCOMPARE(column(w, 6).last(), QStringLiteral("20.50"));
        w->Text1[1]->setText(QStringLiteral("改名"));
        click(w->comSave);
        QCOMPARE(count(*db_, "审批路径代号 = 'N1'"), 1);
        const db::Rows rows = db_->conn().query(
            QStringLiteral(
                "SELECT 审批路径名称, 备注, 层次, 本部门主管审批, 起始日期, CzyDH, 金额上限 "
                "FROM 报销审批路径设置 WHERE ID = ?"),
            {id});
        QCOMPARE(rows.front().value(0).toString(), QStringLiteral("改名"));
        QCOMPARE(rows.front().value(1).toString(), QStringLiteral("O'Brien 的备注"));
        QVERIFY(rows.front().value(2).isNull());
        QCOMPARE(rows.front().value(3).toInt(), 0);
        QCOMPARE(rows.front().value(4).toString(), QStringLiteral("2026-03-09"));
        QCOMPARE(rows.front().value(5).toString(), QStringLiteral("1001"));
        QCOMPARE(rows.front().value(6).toDouble(), 20.5);
        QVERIFY(script.unexpected().isEmpty());
    }

    // Amounts kept to the cent as SQL Server's DECIMAL keeps them, read through ODBC: shown and
    // saved back with every digit, where a double turns 99999999999999.99 into ...98.
    void amountsKeepEveryDigitThroughOdbc() {
        // The columns keep their digits as text here, as DECIMAL keeps them there.
        db_->exec(QStringLiteral("ALTER TABLE 报销审批路径设置 DROP COLUMN 金额下限"));
        db_->exec(QStringLiteral("ALTER TABLE 报销审批路径设置 DROP COLUMN 金额上限"));
        db_->exec(QStringLiteral("ALTER TABLE 报销审批路径设置 ADD COLUMN 金额下限 NUMERIC TEXT"));
        db_->exec(QStringLiteral("ALTER TABLE 报销审批路径设置 ADD COLUMN 金额上限 NUMERIC TEXT"));
        addPath(*db_, 1, "A1", "01");
        db_->exec(QStringLiteral("UPDATE 报销审批路径设置 SET 金额下限 = ?, 金额上限 = ?"),
                  {QStringLiteral("12345678901234.56"), QStringLiteral("99999999999999.99")});
        db_->shareOverOdbc();
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        QCOMPARE(column(w, 5), QStringList{"12345678901234.56"});
        QCOMPARE(column(w, 6), QStringList{"99999999999999.99"});
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("12345678901234.56"));
        QCOMPARE(w->Text1[3]->text(), QStringLiteral("99999999999999.99"));
        click(w->comSave);
        const QString amounts = QStringLiteral("SELECT 金额下限, 金额上限 FROM 报销审批路径设置");
        QCOMPARE(testsupport::table(*db_, amounts),
                 QStringList{"12345678901234.56|99999999999999.99"});
        // Typed with separators, an amount is stored as its digits.
        w->Text1[3]->setText(QStringLiteral("99,999,999,999,999.98"));
        click(w->comSave);
        QCOMPARE(testsupport::table(*db_, amounts),
                 QStringList{"12345678901234.56|99999999999999.98"});
        QVERIFY(script.unexpected().isEmpty());
    }

    // Box 2 is the lower amount and box 3 the upper amount. what names the field in the message,
    // formatted as the field name, then the text in quotes, then 不是数字. "1,5" is refused here even
    // though the grouped amount in the ODBC test is accepted.
    void amountThatIsNoNumberIsRefused_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::newRow("words") << 3 << "五千"
                               << "金额上限";
        QTest::newRow("nan") << 2 << "nan"
                             << "金额下限";
        QTest::newRow("infinity") << 2 << "inf"
                                  << "金额下限";
        QTest::newRow("minus infinity") << 3 << "-inf"
                                        << "金额上限";
        QTest::newRow("beyond double") << 3 << "1e999"
                                       << "金额上限";
        QTest::newRow("decimal comma") << 3 << "1,5"
                                       << "金额上限";
    }

    // The stored amounts stay: a text that is no finite number never reaches them.
    void amountThatIsNoNumberIsRefused() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, what);
        addPath(*db_, 1, "A1", "01");
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        w->Text1[box]->setText(text);
        script.expectMessage(QStringLiteral("%1“%2”不是数字").arg(what, text));
        click(w->comSave);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().title, QStringLiteral("提示"));
        QCOMPARE(testsupport::table(
                     *db_, QStringLiteral("SELECT 金额下限, 金额上限 FROM 报销审批路径设置")),
                 QStringList{"0|5000"});
    }

    // The selected path A1 is deleted behind the window. The save then shows a box containing 不存在
    // and reloads the list to A2 alone, and the count of one shows nothing was inserted in its
    // place.
    void updateOfAPathGoneSaysSoAndReloads() {
        addPath(*db_, 1, "A1", "01");
        addPath(*db_, 2, "A2", "01");
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        db_->exec(QStringLiteral("DELETE FROM 报销审批路径设置 WHERE ID = 1"));
        script.expectMessage(QStringLiteral("不存在"));
        click(w->comSave);
        QCOMPARE(column(w, 1), QStringList{"A2"});
        QCOMPARE(count(*db_, "1 = 1"), 1);
    }

    // setRow alone changes no selection; emitting Click is what makes the window load row 2. Its
    // path is gone, so the window reports it and falls back to A1, whose fields and step panel
    // return.
    void selectingAPathGoneSaysSoAndReloads() {
        addPath(*db_, 1, "A1", "01");
        addPath(*db_, 2, "A2", "01");
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        db_->exec(QStringLiteral("DELETE FROM 报销审批路径设置 WHERE ID = 2"));
        w->MSFlexGrid1->setRow(2);
        script.expectMessage(QStringLiteral("不存在"));
        emit w->MSFlexGrid1->Click();
        QCOMPARE(column(w, 1), QStringList{"A1"});
        // The editor shows the path the list marks, and lists its steps.
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("A1"));
        QVERIFY(w->Frame2->isEnabled());
        QVERIFY(script.unexpected().isEmpty());
    }

    // Path A1 has one live step and one stopped step. The first delete is refused because of the
    // live step, and no confirmation box appears. After every step is stopped, the delete asks,
    // succeeds and removes only the path row, leaving both step rows. The path list then holds
    // only its heading row and Frame2 is disabled.
    void deleteRefusedWhileLiveStepsRemain() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1);
        addStep(*db_, 1, 2, QStringLiteral("2025-01-01"));
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        script.expectMessage(QStringLiteral("审批路径代号= A1 有审批路径关联,不能删除!"));
        click(w->comDel);
        QCOMPARE(count(*db_, "1 = 1"), 1);
        db_->exec(QStringLiteral("UPDATE 报销审批路径 SET 终止日期 = '2026-01-01'"));
        script.expectMessage(QStringLiteral("是否要删除  路径代号=A1的信息？"), ui::Answer::Yes);
        script.expectMessage(QStringLiteral("删除成功!"));
        click(w->comDel);
        QCOMPARE(count(*db_, "1 = 1"), 0);
        // Stopped steps stay.
        QCOMPARE(db_->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM 报销审批路径")).toInt(),
                 2);
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QVERIFY(!w->Frame2->isEnabled());
        QVERIFY(script.unexpected().isEmpty());
    }

    // After a delete the focus is on the paths, whether or not one is left to show with its
    // steps, so that no key pressed afterwards starts another delete.
    void deleteLeavesTheFocusOnThePaths_data() {
        QTest::addColumn<int>("paths");
        QTest::newRow("the only path") << 1;
        QTest::newRow("one of two, with steps left") << 2;
    }
    // Both steps belong to the last path, with IDs 10 × paths and 10 × paths + 1; for paths = 2
    // that is steps 20 and 21 on A2. Stopping path 1's steps makes A1 deletable. With two paths,
    // A2 is left on screen with its steps. In both cases the focus must land on the path grid.
    void deleteLeavesTheFocusOnThePaths() {
        QFETCH(int, paths);
        for (int id = 1; id <= paths; ++id) {
            addPath(*db_, id, QStringLiteral("A%1").arg(id), "01");
        }
        addStep(*db_, paths, 1, QVariant(), 10 * paths);
        addStep(*db_, paths, 2, QVariant(), 10 * paths + 1);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        db_->exec(
            QStringLiteral("UPDATE 报销审批路径 SET 终止日期 = '2026-01-01' WHERE 报销审批ID = 1"));
        w->MSFlexGrid1->setRow(1);
        emit w->MSFlexGrid1->Click();
        script.expectMessage(QStringLiteral("是否要删除  路径代号=A1的信息？"), ui::Answer::Yes);
        script.expectMessage(QStringLiteral("删除成功!"));
        click(w->comDel);
        QCOMPARE(count(*db_, "1 = 1"), paths - 1);
        QCOMPARE(QApplication::focusWidget(), w->MSFlexGrid1);
        QVERIFY(script.unexpected().isEmpty());
    }

    // A new step is numbered after the path's live steps, those the list does not show (their
    // post has no holder) included; the number proposed, left as it is, is stored.
    void proposedNumber_data() {
        QTest::addColumn<QList<int>>("live");
        QTest::addColumn<QList<int>>("stopped");
        QTest::addColumn<QList<int>>("unshown");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("after the highest")
            << QList<int>{1, 2, 5} << QList<int>{} << QList<int>{} << "6";
        QTest::newRow("stopped steps do not count")
            << QList<int>{1, 2, 3} << QList<int>{7} << QList<int>{} << "4";
        QTest::newRow("steps sharing a number")
            << QList<int>{1, 2, 2, 3} << QList<int>{} << QList<int>{} << "4";
        QTest::newRow("a step not shown counts")
            << QList<int>{1, 2} << QList<int>{} << QList<int>{3} << "4";
        QTest::newRow("first step") << QList<int>{} << QList<int>{2} << QList<int>{} << "1";
    }
    void proposedNumber() {
        QFETCH(QList<int>, live);
        QFETCH(QList<int>, stopped);
        QFETCH(QList<int>, unshown);
        QFETCH(QString, proposed);
        addPath(*db_, 1, "A1", "01");
        for (int n : live) {
            addStep(*db_, 1, n);
        }
        for (int n : stopped) {
            addStep(*db_, 1, n, QStringLiteral("2025-01-01"));
        }
        // P09 is given no holder, so steps on it are left out of the step grid. That is why the
        // grid's row count is checked against the live list alone.
        db_->exec(
            QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                           "岗位类别代号) VALUES ('P09', '空岗', '0101', 'B')"));
        for (int n : unshown) {
            addStep(*db_, 1, n, {}, {}, QStringLiteral("P09"));
        }
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        QCOMPARE(w->MSFlexGrid2->Rows(), live.size() + 1);
        // While adding, the 上移 button and the post combo stay disabled until a department is
        // picked. The tree node keyed $0101 is chosen by a real click so the window fills the
        // posts the way a user triggers it.
        click(w->comSAdd);
        QCOMPARE(w->comSAdd->text(), QStringLiteral("取消"));
        QCOMPARE(w->txtLinkNumber->text(), proposed);
        QVERIFY(!w->txtUp->isEnabled());
        QVERIFY(!w->cobGW->isEnabled());
        testsupport::openDropDown(w->Command1);
        platform::TreeNode* finance = w->TreeView1->Node(QStringLiteral("$0101"));
        finance->EnsureVisible();
        testsupport::clickOnScreen(w->TreeView1->viewport(),
                                   w->TreeView1->visualItemRect(finance).center());
        click(w->comSSave);
        // The newest step is taken as the one with the highest ID, and its number must be the
        // proposal left untouched. One more grid row confirms it is listed.
        QCOMPARE(db_->conn()
                     .scalar(QStringLiteral("SELECT 审批环节序号 FROM 报销审批路径 WHERE ID = "
                                            "(SELECT MAX(ID) FROM 报销审批路径)"))
                     .toString(),
                 proposed);
        QCOMPARE(w->MSFlexGrid2->Rows(), live.size() + 2);
        QVERIFY(script.messages().isEmpty());
    }

    // 取消 shows no step until the user picks one: 确定 cannot give the proposed number to a
    // step nobody chose; a pick shows the step and its buttons again.
    void cancelThenSaveKeepsTheStep() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, {}, 11);
        addStep(*db_, 1, 2, {}, 12);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        QCOMPARE(w->MSFlexGrid2->Rows(), 3);
        QCOMPARE(w->MSFlexGrid2->TextMatrix(1, 4), QStringLiteral("P02 会计[李四]"));
        click(w->comSAdd);
        QCOMPARE(w->txtLinkNumber->text(), QStringLiteral("3"));
        click(w->comSAdd);
        QCOMPARE(w->comSAdd->text(), QStringLiteral("新增"));
        QCOMPARE(w->txtLinkNumber->text(), QString());
        QVERIFY(!w->comSSave->isEnabled());
        QVERIFY(!w->txtUp->isEnabled());
        testsupport::clickOnScreen(w->comSSave);
        QCOMPARE(stepNumbers(*db_, 1), QStringLiteral("11:1 12:2"));
        testsupport::clickRow(w->MSFlexGrid2, 2);
        QCOMPARE(w->txtLinkNumber->text(), QStringLiteral("2"));
        QVERIFY(w->comSSave->isEnabled());
        QVERIFY(w->txtUp->isEnabled());
        QVERIFY(script.messages().isEmpty());
    }

    // P03 is stopped after the step was made, so the post combo has no entry for it and starts at
    // -1. The save is refused with a message, and the step keeps P03.
    void stepWithAStoppedPostAsksForAPost() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, {}, 11, QStringLiteral("P03"));
        db_->exec(QStringLiteral(
            "UPDATE 岗位信息new SET 终止日期 = '2025-01-01' WHERE 岗位代号 = 'P03'"));
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        QCOMPARE(w->cobGW->currentIndex(), -1);
        script.expectMessage(QStringLiteral("岗位信息不能为空!"));
        click(w->comSSave);
        QCOMPARE(db_->conn().scalar(QStringLiteral("SELECT 岗位代号 FROM 报销审批路径")).toString(),
                 QStringLiteral("P03"));
    }

    // Identities beyond 16 bits move, add and delete like any other.
    void largeIdentities() {
        addPath(*db_, 40000, "A1", "01");
        addStep(*db_, 40000, 1, {}, 50000);
        addStep(*db_, 40000, 2, QStringLiteral("2025-01-01"), 50001);
        addStep(*db_, 40000, 3, {}, 50002);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        QCOMPARE(w->laSP_ID->text(), QStringLiteral("40000"));
        // Up from the first row writes nothing.
        click(w->txtUp);
        QCOMPARE(stepNumbers(*db_, 40000), QStringLiteral("50000:1 50001:2 50002:3"));
        // Down over the hidden stopped step: the two listed rows exchange their numbers.
        click(w->txtDown);
        QCOMPARE(stepNumbers(*db_, 40000), QStringLiteral("50000:3 50001:2 50002:1"));
        QCOMPARE(w->MSFlexGrid2->Row(), 2);
        QCOMPARE(w->txtLinkNumber->text(), QStringLiteral("3"));
        // Down from the last row writes nothing.
        click(w->txtDown);
        QCOMPARE(stepNumbers(*db_, 40000), QStringLiteral("50000:3 50001:2 50002:1"));
        click(w->comSAdd);
        QCOMPARE(w->txtLinkNumber->text(), QStringLiteral("4"));
        // The post combo is filled and enabled by hand, in place of picking a department in the
        // tree, so that 确定 has a post to store.
        w->Text2->setText(QStringLiteral("0101 财务部"));
        w->cobGW->setEnabled(true);
        w->cobGW->addItem(QStringLiteral("P02 会计[李四]"));
        w->cobGW->setCurrentIndex(0);
        click(w->comSSave);
        QCOMPARE(
            db_->conn()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM 报销审批路径 WHERE 报销审批ID = 40000 "
                                       "AND 审批环节序号 = 4 AND 终止日期 IS NULL"))
                .toInt(),
            1);
        // Delete step 1 (row 1): every later number of the path goes down, the stopped one too.
        testsupport::clickRow(w->MSFlexGrid2, 1);
        script.expectMessage(QStringLiteral("是否要删除  环节=1的信息？"), ui::Answer::Yes);
        click(w->comSDel);
        QCOMPARE(stepNumbers(*db_, 40000).left(23), QStringLiteral("50000:2 50001:1 50003:3"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // The step the user's doing shows is the pick 删除 acts on, though never pressed in the
    // list: the first step 上移 leaves there, a step added.
    void theStepShownIsThePick_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("left");
        QTest::newRow("上移 on the first row") << false << 1 << "12:1";
        QTest::newRow("a step added") << true << 3 << "11:1 12:2";
    }
    void theStepShownIsThePick() {
        QFETCH(bool, add);
        QFETCH(int, number);
        QFETCH(QString, left);
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, {}, 11);
        addStep(*db_, 1, 2, {}, 12);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        if (add) {
            click(w->comSAdd);
            w->Text2->setText(QStringLiteral("0101 财务部"));
            w->cobGW->setEnabled(true);
            w->cobGW->addItem(QStringLiteral("P02 会计[李四]"));
            w->cobGW->setCurrentIndex(0);
            click(w->comSSave);
        } else {
            click(w->txtUp);
        }
        QCOMPARE(w->txtLinkNumber->text(), QString::number(number));
        script.expectMessage(QStringLiteral("是否要删除  环节=%1的信息？").arg(number),
                             ui::Answer::Yes);
        click(w->comSDel);
        // A pending count of zero shows the confirmation box with this exact number did appear,
        // not only that the deletion happened.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stepNumbers(*db_, 1), left);
        QVERIFY(script.unexpected().isEmpty());
    }

    // A step added meanwhile stops the delete that was confirmed before it came.
    void stepAddedWhileTheDeleteIsConfirmedKeepsThePath() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, QStringLiteral("2025-01-01"));
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        script.expectMessage(QStringLiteral("是否要删除  路径代号=A1的信息？"), ui::Answer::Yes,
                             [this] { addStep(*db_, 1, 1); });
        script.expectMessage(QStringLiteral("审批路径代号= A1 有审批路径关联,不能删除!"));
        click(w->comDel);
        QCOMPARE(count(*db_, "1 = 1"), 1);
        QCOMPARE(column(w, 1), QStringList{"A1"});
        QVERIFY(script.unexpected().isEmpty());
        QCOMPARE(script.pending(), 0);
    }

    // A step added to a path that another program deleted meanwhile is refused, and stored
    // nowhere.
    void stepAddedToAPathGoneSaysSoAndReloads() {
        addPath(*db_, 1, "A1", "01");
        addPath(*db_, 2, "A2", "01");
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        click(w->comSAdd);
        testsupport::openDropDown(w->Command1);
        platform::TreeNode* finance = w->TreeView1->Node(QStringLiteral("$0101"));
        finance->EnsureVisible();
        testsupport::clickOnScreen(w->TreeView1->viewport(),
                                   w->TreeView1->visualItemRect(finance).center());
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->cobGW);
        QCOMPARE(w->cobGW->currentText(), QStringLiteral("P02 会计[李四]"));
        db_->exec(QStringLiteral("DELETE FROM 报销审批路径设置 WHERE ID = 1"));
        script.expectMessage(QStringLiteral("该审批路径已不存在，列表将重新读取"));
        click(w->comSSave);
        QCOMPARE(db_->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM 报销审批路径")).toInt(),
                 0);
        QCOMPARE(column(w, 1), QStringList{"A2"});
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("A2"));
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(script.unexpected().isEmpty());
        QCOMPARE(script.pending(), 0);
    }

    // A move exchanges the numbers the two rows show, whatever the number box holds.
    void moveTakesTheNumbersFromTheList() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, {}, 11);
        addStep(*db_, 1, 2, {}, 12);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        w->txtLinkNumber->setText(QStringLiteral("7"));
        click(w->txtDown);
        QCOMPARE(stepNumbers(*db_, 1), QStringLiteral("11:2 12:1"));
        QCOMPARE(w->MSFlexGrid2->Row(), 2);
        QCOMPARE(w->txtLinkNumber->text(), QStringLiteral("2"));
        QVERIFY(script.messages().isEmpty());
    }

    // At 1280 x 1024 every column of the step list shows without scrolling sideways, also
    // beside the vertical scroll bar of a long list: a click on a step's last column, or a
    // delete, leaves the 环节 numbers in view.
    void stepColumnsFitTheList_data() {
        QTest::addColumn<int>("steps");
        QTest::addRow("3 steps") << 3;
        QTest::addRow("30 steps, beside the vertical scroll bar") << 30;
    }
    void stepColumnsFitTheList() {
        QFETCH(int, steps);
        addPath(*db_, 1, "A1", "01");
        for (int n = 1; n <= steps; ++n) {
            addStep(*db_, 1, n, {}, n);
        }
        InteractionScript script;
        auto* w = testsupport::openFromMenu<frm报销审批路径设置>(QStringLiteral("报销审批路径设置"),
                                                                 {1280, 1024});
        platform::FlexGrid* g = w->MSFlexGrid2;
        QCOMPARE(g->verticalScrollBar()->isVisible(), steps > 3);
        QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
        QVERIFY(g->columnViewportPosition(4) + g->columnWidth(4) <= g->viewport()->width());
        // Each heading shows whole, none cut short with an ellipsis.
        for (int c = 0; c <= 4; ++c) {
            // TextWidth measures the heading in the grid's own font. A width no greater than
            // ColWidth means the heading is not elided.
            QVERIFY2(g->TextWidth(g->TextMatrix(0, c), g->font()) <= g->ColWidth(c),
                     qPrintable(g->TextMatrix(0, c)));
        }
        testsupport::clickCell(g, 2, 4);
        QCOMPARE(g->horizontalScrollBar()->value(), 0);
        script.expectMessage(QStringLiteral("是否要删除  环节=2的信息？"), ui::Answer::Yes);
        click(w->comSDel);
        QCOMPARE(g->horizontalScrollBar()->value(), 0);
        QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
    }

    // Step 12 is renumbered to 9 behind the window while the grid still shows 2. The move down
    // checks the stored numbers, writes nothing and reloads, so the grid then shows 9.
    void staleMoveWritesNothing() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, {}, 11);
        addStep(*db_, 1, 2, {}, 12);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        db_->exec(QStringLiteral("UPDATE 报销审批路径 SET 审批环节序号 = 9 WHERE ID = 12"));
        script.expectMessage(QStringLiteral("列表将重新读取"));
        click(w->txtDown);
        QCOMPARE(stepNumbers(*db_, 1), QStringLiteral("11:1 12:9"));
        QCOMPARE(w->MSFlexGrid2->TextMatrix(2, 1), QStringLiteral("9"));
    }

    // Step 11 is stopped behind the window while still shown and selected. Saving a new level for
    // it is refused, its level stays NULL, and the reloaded grid lists only step 12.
    void editOfAStepStoppedMeanwhileSaysSoAndReloads() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, {}, 11);
        addStep(*db_, 1, 2, {}, 12);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        db_->exec(QStringLiteral("UPDATE 报销审批路径 SET 终止日期 = '2026-01-01' WHERE ID = 11"));
        w->Text3->setText(QStringLiteral("新层次"));
        script.expectMessage(QStringLiteral("该审批环节已不存在或已停用"));
        click(w->comSSave);
        QVERIFY(db_->conn()
                    .scalar(QStringLiteral("SELECT 层次 FROM 报销审批路径 WHERE ID = 11"))
                    .isNull());
        QCOMPARE(w->MSFlexGrid2->Rows(), 2);
        QCOMPARE(w->MSFlexGrid2->TextMatrix(1, 5), QStringLiteral("12"));
    }

    // The approval-group controls show and hide; showing a step brings back the post panel.
    void approvalGroupPanels() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, {}, 11);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        QVERIFY(w->Picture1[0]->isVisible());
        QVERIFY(!w->Picture1[1]->isVisible());
        w->Option1[1]->click();
        QVERIFY(!w->Picture1[0]->isVisible());
        QVERIFY(w->Picture1[1]->isVisible());
        emit w->Label2->linkActivated(QStringLiteral("#"));
        QVERIFY(w->Picture2->isVisible());
        click(w->Image1);
        QVERIFY(!w->Picture2->isVisible());
        emit w->MSFlexGrid2->Click();
        QVERIFY(w->Option1[0]->isChecked());
        QVERIFY(w->Picture1[0]->isVisible());
        QCOMPARE(w->Combo1->count(), 0);
    }

    // With the connection gone a save or a move shows its box and the table stays as it was.
    void droppedConnection() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, {}, 11);
        addStep(*db_, 1, 2, {}, 12);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        gConn.close();
        w->Text1[1]->setText(QStringLiteral("改名"));
        script.expectMessage(QStringLiteral("错误描述："));
        click(w->comSave);
        QCOMPARE(script.messages().last().title, QStringLiteral("提示"));
        script.expectMessage(QString());
        script.expectMessage(QStringLiteral("错误描述："));
        click(w->txtDown);
        QCOMPARE(script.messages().size(), 3);
        QCOMPARE(script.messages()[1].title, QStringLiteral("系统提示"));
        QVERIFY(w->MSFlexGrid2->isHidden());
        gConn.open(gConnString);
        QCOMPARE(stepNumbers(*db_, 1), QStringLiteral("11:1 12:2"));
        QCOMPARE(db_->conn()
                     .scalar(QStringLiteral("SELECT 审批路径名称 FROM 报销审批路径设置"))
                     .toString(),
                 QStringLiteral("路径A1"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // A numeral written as a character is refused under the title 提示, and the step keeps number 1.
    void stepNumberThatIsNoNumberIsRefused() {
        addPath(*db_, 1, "A1", "01");
        addStep(*db_, 1, 1, {}, 11);
        InteractionScript script;
        frm报销审批路径设置* w = openPaths();
        w->txtLinkNumber->setText(QStringLiteral("一"));
        script.expectMessage(QStringLiteral("不是整数"));
        click(w->comSSave);
        QCOMPARE(script.messages().front().title, QStringLiteral("提示"));
        QCOMPARE(stepNumbers(*db_, 1), QStringLiteral("11:1"));
    }
};

// TestClaimPaths declares Q_OBJECT inside this source file, so the moc output included after this
// line is needed for its slots to be found as tests.
QELMORA_TEST_SUITE(TestClaimPaths)
#include "tst_claim_paths.moc"
