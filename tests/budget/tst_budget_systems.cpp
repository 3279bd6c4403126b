/*
 * Drives the budget-system settings window through its buttons, editor boxes and list, and checks
 * what reaches the database and the screen. QtTest runs init before each test, so every test gets
 * a fresh FixtureDb and then seeds systems through addSystem or addThree before opening the
 * window. A test that expects a message box registers it with an InteractionScript before the
 * click that raises it. Results are read back as pipe-joined rows, from SQL through table() and
 * from the grid through gridRows(); a NULL appears as the text NULL on the database side and as an
 * empty cell in the grid. Triggers that call RAISE(ABORT) make an insert, update or delete fail so
 * the error paths can be checked.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "suite.h"

#include "budget/budget_window.h"
#include "budget_fixture.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "window_test.h"

using budgettest::addPath;
using budgettest::addSystem;
using budgettest::clickSystem;
using budgettest::openBudget;
using testsupport::click;
using testsupport::clickRow;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::rowOf;
using testsupport::shown;
using testsupport::table;
using W = Frm预算计划体系设置;

namespace {

// Nine stored columns in insertion order, so a test can compare whole rows before and after a
// click, or pick the first or last system.
const QString kStored = QStringLiteral(
    "SELECT 体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, 预算控制, 备注, 起始日期, "
    "终止日期 FROM 预算体系索引 ORDER BY ID");
// The message expected when the selected system's row was deleted from the database after the
// window listed it.
const QString kGone = QStringLiteral("该预算体系已不存在，列表将重新读取");

// Field order lets a four-value brace list such as {number, name, category, start} fill a whole
// editor, with type and control falling back to the defaults below.
struct Entry {
    QString number;
    QString name;
    QString category;
    QString start;
    QString type = QStringLiteral("预算主表");
    QString control = QStringLiteral("年度控制");
    QString remark = {};
    QString planWord = {};
};

// The editor's boxes as the user types them.
void type(W* w, const Entry& e) {
    // setEditText is used on the combos so that values missing from their lists, such as an
    // unknown category, can still be typed and then checked.
    w->Text1[0]->setText(e.number);
    w->Text1[1]->setText(e.name);
    w->Combo1->setEditText(e.category);
    w->Text1[2]->setText(e.start);
    w->Combo2->setEditText(e.type);
    w->Combo12->setEditText(e.control);
    w->Text1[3]->setText(e.remark);
    w->Text1[4]->setText(e.planWord);
}

// Reads the boxes back in tab order rather than in Entry order, matching the walk in
// theKeyboardWalksTheEditor. An empty editor therefore compares equal to QStringList(8), which is
// eight empty strings.
QStringList editor(const W* w) {
    return {w->Text1[0]->text(),      w->Text1[1]->text(), w->Combo1->currentText(),
            w->Combo2->currentText(), w->Text1[2]->text(), w->Combo12->currentText(),
            w->Text1[4]->text(),      w->Text1[3]->text()};
}

// S1 and S3 live, S2 stopped.
void addThree(FixtureDb& db) {
    // The third value is the category code, and 02 is the code the add test stores for 业务部门. The
    // fourth value is the end date, which is what hides S2 from the default list.
    addSystem(db, {"S1", "一号体系"});
    addSystem(db, {"S2", "二号体系", "02", "2025-12-31"});
    addSystem(db, {"S3", "三号体系", "02"});
}

}  // namespace

// Each slot is one test. The window is opened inside the test after seeding, so the list it reads
// at start already holds the seeded systems.
class TestBudgetSystems : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    // The organization is added before startWindowTest, so it exists before the window test setup
    // begins.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::startWindowTest(*db_);
    }
    // endWindowTest takes the database pointer itself, so the fixture is torn down there rather
    // than by the member's destructor.
    void cleanup() { testsupport::endWindowTest(db_); }

    // Each row gives the four typed values, the single message expected, and the objectName of the
    // widget that must hold focus afterwards.
    void validateSystem_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A number made only of a blank counts as missing, so the number is trimmed before the
        // empty check.
        QTest::newRow("no number") << " "
                                   << "新体系"
                                   << "管理部门"
                                   << ""
                                   << "请输入体系编号！"
                                   << "Text1(0)";
        // Lower case with a trailing blank still collides with the stopped S2. The duplicate check
        // therefore trims, ignores case, and covers systems that are hidden from the list.
        QTest::newRow("a stopped system's number") << "s2 "
                                                   << "新体系"
                                                   << "管理部门"
                                                   << ""
                                                   << "体系编号已存在，请重新输入！"
                                                   << "Text1(0)";
        // The category and start date are valid here, so the name check is the one that has to
        // produce the message.
        QTest::newRow("no name") << "N1"
                                 << ""
                                 << "管理部门"
                                 << ""
                                 << "请输入体系名称！"
                                 << "Text1(1)";
        // This name belongs to the live S1, so a name shared with another system is refused just
        // like a shared number.
        QTest::newRow("another system's name") << "N1"
                                               << "一号体系"
                                               << "管理部门"
                                               << ""
                                               << "体系名称已存在，请重新输入！"
                                               << "Text1(1)";
        QTest::newRow("no category") << "N1"
                                     << "新体系"
                                     << ""
                                     << ""
                                     << "请选择部门类别！"
                                     << "Combo1";
        // A category that is not one of the known ones is refused with the same message as an
        // empty one.
        QTest::newRow("an unknown category") << "N1"
                                             << "新体系"
                                             << "无此类别"
                                             << ""
                                             << "请选择部门类别！"
                                             << "Combo1";
        // An apostrophe in the category must end in the ordinary refusal, not in a failed query.
        QTest::newRow("a category with an apostrophe") << "N1"
                                                       << "新体系"
                                                       << "O'Neil"
                                                       << ""
                                                       << "请选择部门类别！"
                                                       << "Combo1";
        // Dates are checked as real calendar dates, not only by their shape, so month 13 is
        // refused.
        QTest::newRow("month 13") << "N1"
                                  << "新体系"
                                  << "管理部门"
                                  << "2024-13-01"
                                  << "请输入日期格式！"
                                  << "Text1(2)";
        // The slash notation is accepted, yet a day that does not exist in that month is still
        // refused.
        QTest::newRow("30 February") << "N1"
                                     << "新体系"
                                     << "管理部门"
                                     << "2024/2/30"
                                     << "请输入日期格式！"
                                     << "Text1(2)";
        // Text that is not a date at all is refused with the same message and sends focus to the
        // start-date box.
        QTest::newRow("letters") << "N1"
                                 << "新体系"
                                 << "管理部门"
                                 << "abc"
                                 << "请输入日期格式！"
                                 << "Text1(2)";
    }
    // Enters add mode with Command1, types the row and presses Command3. Exactly one message must
    // appear, and nothing may be stored or leave add mode.
    void validateSystem() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, start);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        addThree(*db_);
        InteractionScript script;
        W* w = openBudget();
        click(w->Command1);
        type(w, {number, name, category, start});
        script.expectMessage(message);
        click(w->Command3);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).text, message);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QVERIFY(QApplication::focusWidget() != nullptr);
        QWidget* focused = QApplication::focusWidget();
        // A combo's focus lands on its inner line edit, which has no matching name, so the combo
        // that owns it is checked instead.
        if (focused->objectName() != focus && focused->parentWidget() != nullptr) {
            focused = focused->parentWidget();  // the edit box of a combo
        }
        QCOMPARE(focused->objectName(), focus);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系索引"), QStringList{"3"});
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        // Three rows are the header plus S1 and S3, because the stopped S2 is hidden until Check1
        // is ticked.
        QCOMPARE(w->MSFlexGrid1->Rows(), 3);
    }

    // Saving in add mode trims the outer blanks but keeps inner blanks and apostrophes. It stores
    // the category as its code, and the empty start date comes back filled in while the end date
    // stays NULL.
    void addingStoresTheSystemAndListsIt() {
        addThree(*db_);
        InteractionScript script;
        W* w = openBudget();
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        type(w, {" A'1 ", " 体系 甲 ", "业务部门", "", "预算附表", "月度控制", " 备注's ", "计"});
        click(w->Command3);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, kStored).last(),
                 QStringLiteral("A'1|体系 甲|计|02|预算附表|月度控制|备注's|2026-03-09|NULL"));
        const qint64 id = db_->conn().scalar("SELECT max(ID) FROM 预算体系索引").toLongLong();
        // Grid columns run as row number, number, name, plan word, category name, type, control,
        // start, end and remark, and column 13 holds the row's ID.
        QCOMPARE(gridRows(w->MSFlexGrid1).last(),
                 QStringLiteral("3|A'1|体系 甲|计|业务部门|预算附表|月度控制|2026-03-09||备注's||"
                                "|0|%1")
                     .arg(id));
        // The new row is listed third (S1, S3, then A'1) and becomes the current row.
        QCOMPARE(w->MSFlexGrid1->Row(), 3);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        // After a successful add the editor is emptied, nothing stays selected, and the button
        // leaves add mode.
        QCOMPARE(editor(w), QStringList(8));
        QCOMPARE(w->SelectedSystemID, 0);

        // The three date notations, stored one way; outside add mode "确定" does nothing.
        click(w->Command1);
        // 2026/4/1 is stored as 2026-04-01, so any accepted notation is saved as yyyy-MM-dd.
        type(w, {"B1", "乙", "管理部门", "2026/4/1"});
        click(w->Command3);
        QCOMPARE(table(*db_, "SELECT 起始日期 FROM 预算体系索引 WHERE 体系编号 = 'B1'"),
                 QStringList{"2026-04-01"});
        // No Command1 click precedes this, so Command3 is pressed outside add mode and adds
        // nothing. The count of 5 is the three seeded systems plus A'1 and B1.
        type(w, {"C1", "丙", "管理部门", ""});
        click(w->Command3);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系索引"), QStringList{"5"});
        QVERIFY(script.messages().isEmpty());
    }

    // A first press of Command1 clears the selection and the editor. A second press cancels add
    // mode, yet the tabs keep showing the last system picked.
    void newPressedTwiceEndsAddModeAndKeepsTheTabs() {
        addThree(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S3");
        click(w->Command1);
        QCOMPARE(w->SelectedSystemID, 0);
        QCOMPARE(editor(w), QStringList(8));
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(w->SelectedSystemID, 0);
        QCOMPARE(editor(w), QStringList(8));
        QCOMPARE(w->Text2[0]->text(), QStringLiteral("S3"));
        // With nothing selected the editing buttons do nothing.
        const QStringList before = table(*db_, kStored);
        // Command2, Command4, Command5 and Command3 are modify, terminate, delete and confirm.
        // Each returns silently when no system is selected.
        for (QPushButton* b : {w->Command2, w->Command4, w->Command5, w->Command3}) {
            click(b);
        }
        QCOMPARE(table(*db_, kStored), before);
        QCOMPARE(w->MSFlexGrid1->Rows(), 3);
        QVERIFY(script.messages().isEmpty());
    }

    // Saving S1 with its own number and name unchanged must not trip the duplicate checks against
    // S1 itself. The dotted date 2026.2.1 is stored as 2026-02-01.
    void editingKeepsItsOwnNumberAndName() {
        addThree(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        w->Text1[3]->setText("新备注");
        w->Text1[2]->setText("2026.2.1");
        click(w->Command2);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, kStored).first(),
                 QStringLiteral("S1|一号体系|字|01|预算主表|月度控制|新备注|2026-02-01|NULL"));
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 9).first(),
                 QStringLiteral("1|S1|一号体系|字|管理部门|预算主表|月度控制|2026-02-01||新备注"));
        // The edited system stays selected after the save.
        QCOMPARE(w->SelectedSystemID, 1);

        // Another system's number is refused; an empty start date too.
        w->Text1[0]->setText("S2");
        script.expectMessage("体系编号已存在，请重新输入！");
        click(w->Command2);
        w->Text1[0]->setText("S1");
        w->Text1[2]->clear();
        script.expectMessage("请输入日期格式！");
        click(w->Command2);
        // Both refused saves left the row exactly as the first save wrote it.
        QCOMPARE(table(*db_, kStored).first(),
                 QStringLiteral("S1|一号体系|字|01|预算主表|月度控制|新备注|2026-02-01|NULL"));
    }

    // Changing a system's number also rewrites the number in the path settings table. Every tab's
    // header boxes then show the new number, name, category and type.
    void aNewNumberMovesThePathsAndTheHeaders() {
        addThree(*db_);
        addPath(*db_, "P1", "S1", 2);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        w->Text1[0]->setText("S1N");
        w->Text1[1]->setText("一号新体系");
        w->Combo1->setEditText("业务部门");
        // Index 1 of Combo2 is the type stored and shown as 预算附表.
        w->Combo2->setCurrentIndex(1);
        click(w->Command2);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, "SELECT 体系编号 FROM 预算调整审批路径设置"), QStringList{"S1N"});
        // Each array lists the Text2 indexes for number, name, category and type on one tab. The
        // second and third tabs hold their boxes in reverse order.
        for (const auto& [number, name, category, type] :
             {std::array{0, 1, 2, 3}, {7, 6, 5, 4}, {13, 12, 11, 10}, {14, 15, 16, 17}}) {
            QCOMPARE(w->Text2[number]->text(), QStringLiteral("S1N"));
            QCOMPARE(w->Text2[name]->text(), QStringLiteral("一号新体系"));
            QCOMPARE(w->Text2[category]->text(), QStringLiteral("业务部门"));
            QCOMPARE(w->Text2[type]->text(), QStringLiteral("预算附表"));
        }
        // A path added afterwards is filed under the new number.
        w->SSTab1->setCurrentIndex(4);
        click(w->Command20[0]);
        w->Text7[0]->setText("P2");
        w->Text7[1]->setText("新路径");
        w->Combo15->setCurrentIndex(0);
        click(w->Command20[1]);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, "SELECT 审批路径编号, 体系编号 FROM 预算调整审批路径设置 ORDER BY ID"),
                 (QStringList{"P1|S1N", "P2|S1N"}));
    }

    // The stored column is compared after Command4. An empty value means NULL, and refused means a
    // message is expected and nothing is written.
    void theEndDateStopsAndReactivates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // "" for NULL; "refused" when refused
        QTest::newRow("letters") << "abc"
                                 << "refused";
        QTest::newRow("no such day") << "2026-02-30"
                                     << "refused";
        QTest::newRow("a date") << "2026/5/1"
                                << "2026-05-01";
        QTest::newRow("empty") << ""
                               << "";
    }
    // S1 is stopped, so Check1 must list all systems before S1 can be clicked. Text1[10] is the
    // end-date box.
    void theEndDateStopsAndReactivates() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        addSystem(*db_, {"S1", "一号体系", "01", "2025-12-31"});
        InteractionScript script;
        W* w = openBudget();
        click(w->Check1);
        clickSystem(w, "S1");
        w->Text1[10]->setText(typed);
        if (stored == "refused") {
            script.expectMessage("请输入合法终止日期");
            click(w->Command4);
            QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
            // After a refusal, focus returns to the end-date box with the whole typed text
            // selected, so the next keystroke replaces it.
            QCOMPARE(QApplication::focusWidget(), w->Text1[10]);
            QCOMPARE(w->Text1[10]->selectedText(), typed);
            QCOMPARE(table(*db_, "SELECT 终止日期 FROM 预算体系索引"), QStringList{"2025-12-31"});
            QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 8), QStringLiteral("2025-12-31"));
            return;
        }
        click(w->Command4);
        QVERIFY(script.messages().isEmpty());
        // Terminating also writes updatedate and czydh, with the exact values this test setup
        // yields, alongside the end date.
        QCOMPARE(table(*db_, "SELECT 终止日期, updatedate, czydh FROM 预算体系索引"),
                 QStringList{(stored.isEmpty() ? QStringLiteral("NULL") : stored) +
                             "|2026/03/09 07:05:01|1001"});
        // The grid's end-date column shows the stored date, and an empty cell where NULL was
        // stored.
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 8), stored);
    }

    // Dates with a time of day, as SQL Server returns date columns read as text: listed as
    // dates, saved again without a refusal, and left as stored unless another date is typed.
    void storedDatesWithATimeAreListedAndKept_data() {
        QTest::addColumn<QString>("time");
        QTest::newRow("T and milliseconds") << "T00:00:00.000";
        QTest::newRow("a blank and seconds") << " 00:00:00";
    }
    // The grid and the editor boxes show only the date part. Saving with unchanged dates writes
    // back the stored text, time included, rather than a reformatted date.
    void storedDatesWithATimeAreListedAndKept() {
        QFETCH(QString, time);
        addSystem(*db_, {"S1", "一号体系"});
        const QString start = "2024-03-01" + time;
        const QString end = "2025-12-31" + time;
        db_->exec("UPDATE 预算体系索引 SET 起始日期 = ?, 终止日期 = ?", {start, end});
        const QString dates = "SELECT 备注, 起始日期, 终止日期 FROM 预算体系索引";
        InteractionScript script;
        W* w = openBudget();
        click(w->Check1);
        clickSystem(w, "S1");
        QCOMPARE(gridRows(w->MSFlexGrid1, 7, 8), QStringList{"2024-03-01|2025-12-31"});
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("2024-03-01"));
        QCOMPARE(w->Text1[10]->text(), QStringLiteral("2025-12-31"));
        w->Text1[3]->setText("改过");
        click(w->Command2);
        click(w->Command4);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, dates), QStringList{"改过|" + start + "|" + end});
        QCOMPARE(gridRows(w->MSFlexGrid1, 7, 8), QStringList{"2024-03-01|2025-12-31"});
        // The same day typed another way is the date left; another day is written.
        w->Text1[2]->setText("2024/3/1");
        click(w->Command2);
        QCOMPARE(table(*db_, dates), QStringList{"改过|" + start + "|" + end});
        // A different day replaces the stored value with a plain yyyy-MM-dd date, with no time
        // part.
        w->Text1[2]->setText("2024-03-02");
        w->Text1[10]->setText("2026-01-31");
        click(w->Command2);
        click(w->Command4);
        QCOMPARE(table(*db_, dates), QStringList{"改过|2024-03-02|2026-01-31"});
        QVERIFY(script.messages().isEmpty());
    }

    // Deleting a system removes its path settings and path steps, but leaves its row in 预算体系明细表.
    // It also empties the grid, the editor, every tab box and Text10.
    void deletingTheOnlySystemEmptiesEverything() {
        const qint64 id = addSystem(*db_, {"S1", "一号体系"});
        addPath(*db_, "P1", "S1", 2);
        budgettest::addSubject(*db_, id, "6001");
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        w->Text10->setText("9999");
        click(w->Command5);
        QVERIFY(script.messages().isEmpty());
        // One row is just the header.
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(w->SelectedSystemID, 0);
        QCOMPARE(editor(w), QStringList(8));
        for (const QLineEdit* box : w->Text2) {
            QVERIFY(box->text().isEmpty());
        }
        QVERIFY(w->Text10->text().isEmpty());
        QVERIFY(table(*db_, "SELECT ID FROM 预算体系索引").isEmpty());
        QVERIFY(table(*db_, "SELECT ID FROM 预算调整审批路径设置").isEmpty());
        QVERIFY(table(*db_, "SELECT ID FROM 预算调整审批路径").isEmpty());
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系明细表"), QStringList{"1"});
        // Nothing is selected any more: the buttons do nothing.
        click(w->Command5);
        click(w->Command2);
        QVERIFY(script.messages().isEmpty());
    }

    // The row-number column is rewritten after a delete, so S2 and S3 move up to 1 and 2.
    void deletingRenumbersTheOtherRows() {
        addThree(*db_);
        InteractionScript script;
        W* w = openBudget();
        click(w->Check1);
        clickSystem(w, "S1");
        click(w->Command5);
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 1), (QStringList{"1|S2", "2|S3"}));
    }

    // Ticking Check1 relists every system and keeps S1 on row 1. Modify and terminate then touch
    // only that row, and the last row, S3, stays the same.
    void theButtonsTouchTheSelectedSystemsRow() {
        // "显示所有体系" lists the systems again and keeps the one shown marked.
        addThree(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        click(w->Check1);
        QCOMPARE(w->MSFlexGrid1->Row(), 1);
        const QString s3 = gridRows(w->MSFlexGrid1).last();

        w->Text1[3]->setText("改过");
        click(w->Command2);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 9), QStringLiteral("改过"));
        w->Text1[10]->setText("2026-06-30");
        click(w->Command4);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 8), QStringLiteral("2026-06-30"));
        QCOMPARE(gridRows(w->MSFlexGrid1).last(), s3);

        click(w->Command5);
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"S2", "S3"}));
        QCOMPARE(table(*db_, "SELECT 体系编号 FROM 预算体系索引 ORDER BY ID"),
                 (QStringList{"S2", "S3"}));
        QVERIFY(script.messages().isEmpty());
    }

    void aSystemThatIsGoneIsSaidSoAndTheListIsReadAgain_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("修改") << "Command2";
        QTest::newRow("终止体系") << "Command4";
        QTest::newRow("删除体系") << "Command5";
    }
    // The row is deleted behind the window's back. Each of the three buttons then shows kGone,
    // reads the list again and clears the selection and the tabs.
    void aSystemThatIsGoneIsSaidSoAndTheListIsReadAgain() {
        QFETCH(QString, button);
        addThree(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        db_->exec("DELETE FROM 预算体系索引 WHERE 体系编号 = 'S1'");
        script.expectMessage(kGone);
        click(w->findChild<QPushButton*>(button));
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        // Only S3 is relisted, because S1 is gone and S2 is stopped.
        QCOMPARE(column(w->MSFlexGrid1, 1), QStringList{"S3"});
        QCOMPARE(w->SelectedSystemID, 0);
        QVERIFY(w->Text2[0]->text().isEmpty());
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系索引"), QStringList{"2"});
    }

    // The trigger's abort text is shown as the message. The window stays in add mode with the
    // typed values kept and the grid unchanged.
    void aFailedInsertChangesNothingOnScreen() {
        addThree(*db_);
        db_->exec(
            "CREATE TRIGGER no_insert BEFORE INSERT ON 预算体系索引 BEGIN "
            "SELECT RAISE(ABORT, '不允许新增体系'); END");
        InteractionScript script;
        W* w = openBudget();
        click(w->Command1);
        type(w, {"N1", "新体系", "管理部门", "2026-01-01"});
        const QStringList typed = editor(w);
        script.expectMessage("不允许新增体系");
        click(w->Command3);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(w->MSFlexGrid1->Rows(), 3);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        QCOMPARE(editor(w), typed);
    }

    // A refused update leaves the grid row and the tab header as they were before the click.
    void aFailedUpdateLeavesTheRowAsItWas() {
        addThree(*db_);
        db_->exec(
            "CREATE TRIGGER no_update BEFORE UPDATE ON 预算体系索引 BEGIN "
            "SELECT RAISE(ABORT, '不允许修改体系'); END");
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        const QStringList before = gridRows(w->MSFlexGrid1);
        w->Text1[1]->setText("改名");
        script.expectMessage("不允许修改体系");
        click(w->Command2);
        QCOMPARE(gridRows(w->MSFlexGrid1), before);
        QCOMPARE(w->Text2[1]->text(), QStringLiteral("一号体系"));
    }

    // IDs above 32767 must still reach the right rows when editing and deleting.
    void systemsAbove32767AreEditedAndDeleted() {
        addSystem(*db_, {"BIG", "大号体系", "01", QVariant(), 40000});
        addSystem(*db_, {"BIG2", "更大体系", "01", QVariant(), 70000});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "BIG");
        w->Text1[1]->setText("大号体系改");
        click(w->Command2);
        QCOMPARE(table(*db_, "SELECT 体系名称 FROM 预算体系索引 WHERE ID = 40000"),
                 QStringList{"大号体系改"});
        clickSystem(w, "BIG2");
        click(w->Command5);
        QCOMPARE(table(*db_, "SELECT ID FROM 预算体系索引"), QStringList{"40000"});
        click(w->Command1);
        type(w, {"N1", "新体系", "管理部门", ""});
        click(w->Command3);
        // The new system is listed on row 2 after BIG, and its ID is 70001, one past the deleted
        // 70000, so that ID is not reused here.
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 13), QStringLiteral("70001"));
        QVERIFY(script.messages().isEmpty());
    }
    // Ten Tab presses from the number box must visit the editor in the order editor() reads it,
    // then the end-date box, then Command16.
    void theKeyboardWalksTheEditor() {
        addThree(*db_);
        InteractionScript script;
        W* w = openBudget();
        w->Text1[0]->setFocus();
        QStringList visited;
        for (int i = 0; i < 10; ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            // A focused combo reports its unnamed inner line edit, so the parent's name is
            // recorded instead.
            visited << (focused->objectName().isEmpty() ? focused->parentWidget()->objectName()
                                                        : focused->objectName());
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(visited,
                 (QStringList{"Text1(0)", "Text1(1)", "Combo1", "Combo2", "Text1(2)", "Combo12",
                              "Text1(4)", "Text1(3)", "Text1(10)", "Command16"}));
        // Enter on a focused button presses it.
        w->Command1->setFocus();
        // Return on the focused Command1 presses it, which enters add mode.
        QTest::keyClick(w->Command1, Qt::Key_Return);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        // Enter on the list selects its current row.
        w->MSFlexGrid1->setFocus();
        w->MSFlexGrid1->setRow(1);
        // Return on the grid selects its current row, here S1. Selecting a row also ends add mode,
        // so the button reads 新增 again.
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QCOMPARE(w->SelectedSystemID, 1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QVERIFY(script.messages().isEmpty());
    }
    // The abort on deleting path steps rolls back the whole delete. The system, its path settings
    // and the current selection all remain, and a single message is shown.
    void aFailedDeleteTakesNothing() {
        addThree(*db_);
        addPath(*db_, "P1", "S1", 1);
        db_->exec(
            "CREATE TRIGGER no_step_delete BEFORE DELETE ON 预算调整审批路径 BEGIN "
            "SELECT RAISE(ABORT, '环节不可删除'); END");
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        script.expectMessage("环节不可删除");
        click(w->Command5);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"S1", "S3"}));
        QCOMPARE(w->SelectedSystemID, 1);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("S1"));
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系索引"), QStringList{"3"});
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算调整审批路径设置"), QStringList{"1"});
    }
};

QELMORA_TEST_SUITE(TestBudgetSystems)
#include "tst_budget_systems.moc"
