/*
 * Drives the budget-system settings window through its subjects list, its order buttons and its
 * copy panel, then checks the grids, the editor boxes and the stored rows after each action. Each
 * test class builds a fresh FixtureDb in init, with an organization and the rows from addAccounts,
 * then starts the window test, and ends it in cleanup. Tests seed systems and subjects straight
 * into the tables, open the window, click a system and work its controls. InteractionScript
 * collects the message boxes, and expectMessage names the text each expected box must carry. The
 * namespace helpers turn grid rows, cell looks and the focused control into strings and flags, so
 * assertions compare plain values.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "suite.h"

#include "budget/budget_window.h"
#include "budget/formula.h"
#include "budget_fixture.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/app_info.h"
#include "window_test.h"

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

// kGone is the text expected when the selected subject's row was deleted under the window.
// kChanged is the text expected when 保存序号 finds the stored list differs from the one shown. Both
// go to expectMessage.
const QString kGone = QStringLiteral("该预算科目已不存在，列表将重新读取");
const QString kChanged = QStringLiteral("预算科目已被修改，列表将重新读取");

// rowOf searches column 1, which holds the code, of the subjects grid. Row 0 is the heading row,
// as Rows() == 1 means an empty list, so a hit is always above 0. On a miss the code itself is
// printed as the failure text.
void clickSubject(W* w, const QString& code) {
    const int row = rowOf(w->MSFlexGrid2, 1, code);
    QVERIFY2(row > 0, qPrintable(code));
    clickRow(w->MSFlexGrid2, row);
}

// Types over the combo's text and leaves it with Tab, as the user does.
void typeAndLeave(QComboBox* combo, const QString& text) {
    // The focus check must come first: typing and Tab only go where the focus is. selectAll makes
    // the typed text replace whatever the combo held, not append to it.
    combo->setFocus();
    QVERIFY(combo->hasFocus());
    combo->lineEdit()->selectAll();
    testsupport::typeText(combo->lineEdit(), text);
    // The key goes to the focused widget, which is the combo's line edit rather than the combo
    // itself. Leaving by Tab runs the same focus-out path as a user would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Confirms the Tab really moved the focus on. Otherwise the combo's leave handling never ran
    // and the test would check nothing.
    QVERIFY(!combo->hasFocus());
}

// The user's pick of an item, which pairs a code with its name.
void pick(QComboBox* combo, int index) {
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
    // choices. Emitting it by hand runs the window's pairing of a code with its name, as a mouse
    // pick would.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Five accounts, the last two sharing a name, and two provided data items.
void addAccounts(FixtureDb& db) {
    // The insertion order fixes the item indexes the tests rely on. In the account combos, index 1
    // is 600101, index 2 is 60010101, index 3 is 6602 and index 4 is 660201. Index 1 of the
    // data-item combos is ZC01.
    for (const auto& [code, name] : {std::pair{"6001", "主营业务收入"},
                                     {"600101", "物业管理费收入"},
                                     {"60010101", "住宅物业费"},
                                     {"6602", "其他费用"},
                                     {"660201", "其他费用"}}) {
        db.exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)",
                {QString::fromUtf8(code), QString::fromUtf8(name)});
    }
    for (const auto& [code, name] : {std::pair{"SR01", "物业费"}, {"ZC01", "报销费用"}}) {
        db.exec("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES (?, ?)",
                {QString::fromUtf8(code), QString::fromUtf8(name)});
    }
}

// One seeded row of 预算体系明细表. The columns it leaves out get the fixed values addSubject writes.
struct Subject {
    QString code;
    QString name;
    // A QVariant so that a default-constructed one writes SQL NULL, the never-numbered case the
    // list puts first.
    QVariant order;  // 序
    bool formula = false;
    // Left null, the subject counts as live. The tests set it only to stop a subject.
    QVariant endDate = QVariant();
};

// Every seeded subject shares the data source, the SR01 data item, the input way, the note 注 and
// one start date. Only the fields of Subject vary, with formula written as 1 or 0.
qint64 addSubject(FixtureDb& db, qint64 systemId, const Subject& s) {
    db.exec(
        "INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, "
        "对应数据代号, 对应数据名称, 月度预算输入方式, 备注, 起始日期, 终止日期) VALUES (?, ?, "
        "?, ?, ?, '收入管理系统', 'SR01', '物业费', '按月输入', '注', '2026-01-01', ?)",
        {systemId, s.order, s.code, s.name, s.formula ? 1 : 0, s.endDate});
    // Returns the newest ID, which is the row just inserted as long as IDs grow. For example,
    // after the explicit ID 40000, the next addSubject returns 40001.
    return db.conn().scalar("SELECT max(ID) FROM 预算体系明细表").toLongLong();
}

// S1 with subjects A (6001), B (600101), C (660201) numbered 1 to 3.
qint64 addAbc(FixtureDb& db) {
    // Gives one top-level code of four characters and two six-character codes that the list
    // indents. Many expectations read order() as "6001:1 600101:2 660201:3".
    const qint64 s1 = addSystem(db, {"S1", "一号体系"});
    addSubject(db, s1, {"6001", "主营业务收入", 1});
    addSubject(db, s1, {"600101", "物业管理费收入", 2});
    addSubject(db, s1, {"660201", "其他费用", 3});
    return s1;
}

// The ID comes back as text, taken from the first matching row across all systems.
// QStringList::value(0) yields an empty string when no row matches, so the code should be unique
// in the test.
QString subjectIdOf(FixtureDb& db, const QString& code) {
    return table(db, "SELECT ID FROM 预算体系明细表 WHERE 明细科目代号 = ?", {code}).value(0);
}

// Columns 0 to 2 of the formula grid: number, code and name. Comparing this with subjectList
// checks that both grids list the same subjects, numbered and indented alike.
QStringList formulaList(const W* w) {
    return gridRows(w->MSFlexGrid3, 0, 2);
}

// The subjects list's rows as the formula list shows them.
QStringList subjectList(const W* w) {
    return gridRows(w->MSFlexGrid2, 0, 2);
}

// The three cell properties that tell a top-level row from the others.
struct CellLook {
    QColor fore;
    QColor back;
    bool bold;
};

// The grid reports colour and boldness for its current cell, so this moves the current cell to row
// and col. Any assertion on Row() must therefore come before a look check.
CellLook look(platform::FlexGrid* grid, int row, int col) {
    grid->setRow(row);
    grid->setCol(col);
    return {grid->CellForeColor(), grid->CellBackColor(), grid->CellFontBold()};
}

// Every cell from first to last must be blue text (0, 0, 255) on the (100, 255, 255) background,
// in bold. One differing cell makes the whole row fail.
bool topLevelLook(platform::FlexGrid* grid, int row, int first, int last) {
    for (int c = first; c <= last; ++c) {
        const CellLook l = look(grid, row, c);
        if (l.fore != QColor(0, 0, 255) || l.back != QColor(100, 255, 255) || !l.bold) {
            return false;
        }
    }
    return true;
}

// An invalid QColor means no colour was set on the cell. A plain cell has neither colour set and
// is not bold, which is how a cleared or indented row reads.
bool plainLook(platform::FlexGrid* grid, int row, int first, int last) {
    for (int c = first; c <= last; ++c) {
        const CellLook l = look(grid, row, c);
        if (l.fore.isValid() || l.back.isValid() || l.bold) {
            return false;
        }
    }
    return true;
}

// A combo's line edit carries no object name. Mapping it to its parent lets tests compare with
// Combo3 or read a name such as "Combo13". A named widget is returned as is.
QWidget* focusedControl() {
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused->objectName().isEmpty() && focused->parentWidget()) {
        return focused->parentWidget();  // the edit box of a combo
    }
    return focused;
}

// Rows in ID order, so last() is the newest subject. The query includes updatedate and CzyDH, so
// writes can be checked for their stamp and operator as well.
const QString kSubjects = QStringLiteral(
    "SELECT 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, "
    "月度预算输入方式, 备注, 起始日期, 终止日期, updatedate, CzyDH FROM 预算体系明细表 ORDER BY "
    "ID");

}  // namespace

// Listing, selecting, adding, changing, stopping and deleting subjects of one system.
class TestBudgetSubjects : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    // A new FixtureDb per test function, so every test starts from empty tables and fresh IDs.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        addAccounts(*db_);
        testsupport::startWindowTest(*db_);
    }
    void cleanup() { testsupport::endWindowTest(db_); }

    void theListColoursTopLevelRowsAndIndentsTheOthers() {
        // S1 gets subjects inserted out of order: one stopped (序 0 with an end date), one with no
        // 序, and one under S2 that shares 6001. This shows the list filters by system and by end
        // date.
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        const qint64 s2 = addSystem(*db_, {"S2", "二号体系"});
        addSubject(*db_, s1, {"60010101", "住宅物业费", 3});
        addSubject(*db_, s1, {"6001", "主营业务收入", 1, true});
        const qint64 b = addSubject(*db_, s1, {"600101", "物业管理费收入", 2});
        addSubject(*db_, s1, {"6602", "停用科目", 0, false, "2026-02-01"});
        addSubject(*db_, s1, {"66", "未排序", QVariant()});
        addSubject(*db_, s2, {"6001", "另一体系", 1});
        // A formula row for 600101 only, so selecting 600101 fills Text4 and selecting 60010101
        // must empty it.
        db_->exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, 'R1E+R3E')", {b});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        // Live subjects only, never-numbered ones first, then by 序.
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 11),
                 (QStringList{"1|66|未排序|否|收入管理系统|SR01|物业费|按月输入|2026-01-01||注|",
                              "2|6001|主营业务收入|是|收入管理系统|SR01|物业费|按月输入|2026-"
                              "01-01||注|",
                              "3|600101|  物业管理费收入|否|收入管理系统|SR01|物业费|按月输入|"
                              "2026-01-01||注|",
                              "4|60010101|    住宅物业费|否|收入管理系统|SR01|物业费|按月输入|"
                              "2026-01-01||注|"}));
        // Column 12 carries the subject's ID. The list numbers column 0 from 1 whatever 序 holds,
        // so the stored 1, 2 and 3 show as 2, 3 and 4 behind the unnumbered 66.
        QCOMPARE(column(w->MSFlexGrid2, 12).at(2), QString::number(b));
        QCOMPARE(formulaList(w), subjectList(w));
        // Row 2 is 6001, a four-character code: columns 1 to 10 get the top-level look and column
        // 0 stays plain. Row 3, six characters, is plain throughout. In the formula grid only
        // columns 1 and 2 are coloured.
        QVERIFY(topLevelLook(w->MSFlexGrid2, 2, 1, 10));
        QVERIFY(plainLook(w->MSFlexGrid2, 2, 0, 0));
        QVERIFY(plainLook(w->MSFlexGrid2, 3, 0, 10));
        QVERIFY(topLevelLook(w->MSFlexGrid3, 2, 1, 2));
        QVERIFY(plainLook(w->MSFlexGrid3, 4, 1, 2));
        // Bold texts are measured bold.
        QFont bold = w->font();
        bold.setBold(true);
        // The name column must fit the bold top-level name. Its width is checked against the bold
        // font's measure of that text plus 90.
        QVERIFY(w->MSFlexGrid2->ColWidth(2) >=
                w->MSFlexGrid2->TextWidth(QStringLiteral("主营业务收入"), bold) + 90);

        // A six- and an eight-character code: their names are found again without the blanks.
        clickSubject(w, "600101");
        // A click sets SelectedSubjectID to the row's ID and fills the editor from the row. Combo4
        // shows index 1 (600101's name), Combo5 shows 无 because 是否有公式 is 0, and both data-item
        // combos sit on SR01 at index 0.
        QCOMPARE(w->SelectedSubjectID, b);
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("600101"));
        QCOMPARE(w->Combo4->currentIndex(), 1);
        QCOMPARE(w->Combo5->currentText(), QStringLiteral("无"));
        QCOMPARE(w->Combo6->currentText(), QStringLiteral("收入管理系统"));
        QCOMPARE(w->Combo7->currentIndex(), 0);
        QCOMPARE(w->Combo8->currentIndex(), 0);
        QCOMPARE(w->Combo9->currentText(), QStringLiteral("按月输入"));
        QCOMPARE(w->Text3[0]->text(), QStringLiteral("2026-01-01"));
        QCOMPARE(w->Text3[1]->text(), QStringLiteral("注"));
        QCOMPARE(w->Text2[8]->text(), QStringLiteral("600101"));
        QCOMPARE(w->Text2[9]->text(), QStringLiteral("  物业管理费收入"));
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R1E+R3E"));
        // The selection runs to column 12, the last column, so the whole row is marked.
        QCOMPARE(w->MSFlexGrid2->ColSel(), 12);
        QVERIFY(w->Command31->isEnabled());
        clickSubject(w, "60010101");
        QCOMPARE(w->Combo4->currentText(), QStringLiteral("住宅物业费"));
        // 60010101 has no formula row, so the formula box must not keep the previous subject's
        // R1E+R3E.
        QVERIFY(w->Text4->toPlainText().isEmpty());
        clickSubject(w, "6001");
        QCOMPARE(w->Combo5->currentText(), QStringLiteral("有"));

        // Another system with no live subjects empties both lists.
        db_->exec("UPDATE 预算体系明细表 SET 终止日期 = '2026-01-01' WHERE 体系ID = ?", {s2});
        clickSystem(w, "S2");
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        QCOMPARE(w->SelectedSubjectID, 0);
        QVERIFY(script.messages().isEmpty());
    }

    void addingAndChangingASubject() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        // Without a system "新增" does nothing.
        click(w->Command12);
        QCOMPARE(w->Command12->text(), QStringLiteral("新增"));
        clickSystem(w, "S1");
        // Command12's caption switches between 新增 and 取消新增, which is how the tests see whether add
        // mode is on.
        click(w->Command12);
        QCOMPARE(w->Command12->text(), QStringLiteral("取消新增"));
        pick(w->Combo3, 2);
        QCOMPARE(w->Combo4->currentText(), QStringLiteral("住宅物业费"));
        pick(w->Combo8, 1);
        QCOMPARE(w->Combo7->currentText(), QStringLiteral("ZC01"));
        w->Combo5->setCurrentIndex(1);
        w->Combo6->setCurrentIndex(0);
        w->Combo9->setEditText("平均分摊");
        // The leading and trailing blanks must be trimmed on save, and the apostrophe must survive
        // the SQL write.
        w->Text3[1]->setText(" 它's ");
        click(w->Command10);
        QVERIFY(script.messages().isEmpty());
        const QString d = subjectIdOf(*db_, "60010101");
        // The new row is numbered 4, one past the three seeded. With no start date typed, it takes
        // the date part of the same stamp that fills updatedate, and its end date stays NULL.
        QCOMPARE(table(*db_, kSubjects).last(),
                 QStringLiteral("4|60010101|住宅物业费|1|支出(报销)管理|ZC01|报销费用|平均分摊|"
                                "它's|2026-03-09|NULL|2026/03/09 07:05:01|1001"));
        // The grid row mirrors the save: the name is indented by four blanks for eight characters,
        // 是 shows for the formula flag, and the new ID d sits in column 12.
        QCOMPARE(
            gridRows(w->MSFlexGrid2).last(),
            QStringLiteral("4|60010101|    住宅物业费|是|支出(报销)管理|ZC01|报销费用|平均分摊|"
                           "2026-03-09||它's||%1")
                .arg(d));
        QCOMPARE(formulaList(w), subjectList(w));
        // After a good save the window leaves add mode, empties the code box and selects nothing.
        QCOMPARE(w->Command12->text(), QStringLiteral("新增"));
        QVERIFY(w->Combo3->currentText().isEmpty());
        QCOMPARE(w->SelectedSubjectID, 0);
        // Outside add mode "确定" does nothing.
        w->Combo3->setEditText("6001");
        w->Combo4->setEditText("重复");
        click(w->Command10);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系明细表"), QStringList{"4"});

        // A code the chart does not have is stored as typed; a change needs its date.
        clickSubject(w, "60010101");
        // The code is not among the accounts and holds an apostrophe. The start date is emptied so
        // the first 修改 is refused.
        w->Combo3->setEditText("X'9");
        w->Combo4->setEditText("自定'义");
        w->Text3[0]->clear();
        script.expectMessage("请输入日期格式！");
        click(w->Command11);
        // The refusal puts the focus on the date box and writes nothing: the stored code is still
        // 60010101.
        QCOMPARE(focusedControl(), w->Text3[0]);
        QCOMPARE(table(*db_, "SELECT 明细科目代号 FROM 预算体系明细表 WHERE ID = ?", {d}),
                 QStringList{"60010101"});
        // A slash date with a one-digit month and day is accepted and stored dashed and
        // zero-padded. The typed formula text 其他 is stored as 0.
        w->Text3[0]->setText("2026/4/1");
        w->Combo5->setEditText("其他");
        click(w->Command11);
        QCOMPARE(table(*db_, kSubjects).last(),
                 QStringLiteral("4|X'9|自定'义|0|支出(报销)管理|ZC01|报销费用|平均分摊|它's|2026-"
                                "04-01|NULL|2026/03/09 07:05:01|1001"));
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 10).last(),
                 QStringLiteral("4|X'9|自定'义|否|支出(报销)管理|ZC01|报销费用|平均分摊|2026-04-"
                                "01||它's"));
        // A three-character code gets the top-level look and no indent, as four-character codes
        // do.
        QVERIFY(topLevelLook(w->MSFlexGrid2, 4, 1, 10));
        QCOMPARE(formulaList(w).last(), QStringLiteral("4|X'9|自定'义"));
        QCOMPARE(w->Text2[8]->text(), QStringLiteral("X'9"));
        QCOMPARE(w->Text2[9]->text(), QStringLiteral("自定'义"));
        QCOMPARE(w->SelectedSubjectID, d.toLongLong());

        // Selected again, the unknown code leaves the code box empty and "修改" asks for one.
        clickSubject(w, "X'9");
        QVERIFY(w->Combo3->currentText().isEmpty());
        script.expectMessage("请输入科目代码！");
        click(w->Command11);
        // Two messages in all: the date refusal earlier and this request for a code.
        QCOMPARE(script.messages().size(), 2);
    }

    // A start date with a time of day, as SQL Server returns a date column read as text: listed
    // as a date, saved again without a refusal, and left as stored unless another date is typed.
    void aStoredStartWithATimeIsListedAndKept() {
        addAbc(*db_);
        // The time part mimics the stored form that the test's own comment describes.
        const QString stored = QStringLiteral("2024-03-01T00:00:00.000");
        db_->exec("UPDATE 预算体系明细表 SET 起始日期 = ? WHERE 明细科目代号 = '600101'", {stored});
        const QString start =
            "SELECT 备注, 起始日期 FROM 预算体系明细表 WHERE 明细科目代号 = "
            "'600101'";
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        QCOMPARE(column(w->MSFlexGrid2, 8),
                 (QStringList{"2026-01-01", "2024-03-01", "2026-01-01"}));
        clickSubject(w, "600101");
        QCOMPARE(w->Text3[0]->text(), QStringLiteral("2024-03-01"));
        // Only the note changes. The date box still shows the listed date, so the stored text,
        // time part included, must come back unchanged.
        w->Text3[1]->setText("改过");
        click(w->Command11);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, start), QStringList{"改过|" + stored});
        QCOMPARE(column(w->MSFlexGrid2, 8).at(1), QStringLiteral("2024-03-01"));
        // A date that differs from the listed one replaces the stored text outright.
        w->Text3[0]->setText("2024-03-02");
        click(w->Command11);
        QCOMPARE(table(*db_, start), QStringList{"改过|2024-03-02"});
        QVERIFY(script.messages().isEmpty());
    }

    // The rows show the order of the checks: code, then name, then date. The first two rows also
    // carry a bad date, yet they get the code or name message, so the first failing check ends the
    // save.
    void validateSubject_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A code of blanks counts as empty, so codes are trimmed before the check.
        QTest::newRow("no code") << "  "
                                 << ""
                                 << "bad"
                                 << "请输入科目代码！"
                                 << "Combo3";
        QTest::newRow("no name") << "7001"
                                 << " "
                                 << "bad"
                                 << "请输入科目名称！"
                                 << "Combo4";
        QTest::newRow("month 13") << "6001"
                                  << "收入"
                                  << "2026-13-01"
                                  << "请输入日期格式！"
                                  << "Text3(0)";
        QTest::newRow("letters") << "6001"
                                 << "收入"
                                 << "abc"
                                 << "请输入日期格式！"
                                 << "Text3(0)";
    }
    // After each refusal there is exactly one box, titled 系统提示 with the information icon, and the
    // focus sits on the failing control. No row is added, the grid still holds its heading and
    // three rows, and add mode stays on.
    void validateSubject() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        click(w->Command12);
        w->Combo3->setEditText(code);
        w->Combo4->setEditText(name);
        w->Text3[0]->setText(start);
        script.expectMessage(message);
        click(w->Command10);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(focusedControl()->objectName(), focus);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系明细表"), QStringList{"3"});
        QCOMPARE(w->MSFlexGrid2->Rows(), 4);
        QCOMPARE(w->Command12->text(), QStringLiteral("取消新增"));
    }

    void stoppingOrDeletingOneOfTwoThenTheOnlyOne_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("left");  // what the table keeps of the two subjects
        // A delete removes both rows, so the joined table is empty. A stop keeps both rows with
        // 终止日期 and the update stamp set, and the operator column filled.
        QTest::newRow("删除项目") << "Command8"
                                  << "";
        QTest::newRow("终止项目") << "Command9"
                                  << "2026-03-09 07:05:01|2026/03/09 07:05:01|1001,"
                                     "2026-03-09 07:05:01|2026/03/09 07:05:01|1001";
    }
    void stoppingOrDeletingOneOfTwoThenTheOnlyOne() {
        QFETCH(QString, button);
        QFETCH(QString, left);
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        const qint64 a = addSubject(*db_, s1, {"6001", "主营业务收入", 1});
        addSubject(*db_, s1, {"600101", "物业管理费收入", 2});
        // A formula row for 6001, to show it outlives its subject's removal.
        db_->exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, 'R2E')", {a});
        InteractionScript script;
        W* w = openBudget();
        QPushButton* b = w->findChild<QPushButton*>(button);
        clickSystem(w, "S1");
        clickSubject(w, "6001");
        click(b);
        // The remaining subject is renumbered 1 in both grids, and the editor and the formula-save
        // button are cleared.
        QCOMPARE(subjectList(w), QStringList{"1|600101|  物业管理费收入"});
        QCOMPARE(formulaList(w), subjectList(w));
        QCOMPARE(w->SelectedSubjectID, 0);
        QVERIFY(w->Combo3->currentText().isEmpty());
        QVERIFY(w->Text2[8]->text().isEmpty());
        QVERIFY(!w->Command31->isEnabled());
        // The formula row stays; nothing selected, both buttons do nothing.
        QCOMPARE(table(*db_, "SELECT 体系明细ID FROM 公式表"), QStringList{QString::number(a)});
        // With no subject selected, both buttons must leave the one remaining row alone.
        click(w->Command8);
        click(w->Command9);
        QCOMPARE(w->MSFlexGrid2->Rows(), 2);

        // Removing the last subject leaves only the heading row in both grids.
        clickSubject(w, "600101");
        click(b);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        const QStringList kept =
            table(*db_, "SELECT 终止日期, updatedate, CzyDH FROM 预算体系明细表 ORDER BY ID");
        QCOMPARE(kept.join(','), left);
        QVERIFY(script.messages().isEmpty());
    }

    // After a delete, and after a new subject given up, nothing is shown: the order buttons
    // move or insert above no row the user never picked.
    void orderButtonsWaitForAPickAfterADelete_data() {
        QTest::addColumn<bool>("giveUp");
        QTest::addColumn<QString>("button");
        // Six rows in all: each of the two ways to end up with no selection is paired with the
        // insert button and with both move buttons (Command27(0) moves up, Command27(1) down).
        for (const auto& [path, giveUp] : {std::pair{"删除项目", false}, {"取消新增", true}}) {
            QTest::addRow("%s, 插入一行", path) << giveUp << "Command26";
            QTest::addRow("%s, 上移", path) << giveUp << "Command27(0)";
            QTest::addRow("%s, 下移", path) << giveUp << "Command27(1)";
        }
    }
    void orderButtonsWaitForAPickAfterADelete() {
        QFETCH(bool, giveUp);
        QFETCH(QString, button);
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        addSubject(*db_, s1, {"6001", "主营业务收入", 1});
        addSubject(*db_, s1, {"600101", "物业管理费收入", 2});
        addSubject(*db_, s1, {"600102", "停车费收入", 3});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "600101");
        // Two clicks on Command12 enter add mode and give it up, which clears the selection just
        // as the delete does.
        if (giveUp) {
            click(w->Command12);
            click(w->Command12);
            QCOMPARE(w->Command12->text(), QStringLiteral("新增"));
        } else {
            click(w->Command8);
        }
        const QStringList listed = subjectList(w);
        // Whatever the button, the list must be unchanged, with no row marked and no prepared row
        // begun.
        click(w->findChild<QPushButton*>(button));
        QCOMPARE(subjectList(w), listed);
        QCOMPARE(w->SelectedSubjectID, 0);
        QVERIFY(w->Text2[8]->text().isEmpty());
        QVERIFY(!w->MSFlexGrid2->marksRow());
        QCOMPARE(w->Command26->text(), QStringLiteral("插入一行"));
        QVERIFY(script.messages().isEmpty());
    }

    void twoAccountsWithOneNameKeepTheRowsCode() {
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        const qint64 c = addSubject(*db_, s1, {"660201", "其他费用", 1});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        // Two accounts share the name 其他费用. Selecting 660201 must put Combo3 on its own code at
        // index 4, not on 6602, the first account carrying that name.
        clickSubject(w, "660201");
        QCOMPARE(w->Combo3->currentIndex(), 4);
        QCOMPARE(w->Combo4->currentText(), QStringLiteral("其他费用"));
        w->Text3[1]->setText("改");
        click(w->Command11);
        QCOMPARE(table(*db_, "SELECT 明细科目代号, 备注 FROM 预算体系明细表 WHERE ID = ?", {c}),
                 QStringList{"660201|改"});
        // The user's pick of the name pairs the code with it.
        pick(w->Combo4, 3);
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("6602"));
        click(w->Command11);
        QCOMPARE(table(*db_, "SELECT 明细科目代号 FROM 预算体系明细表 WHERE ID = ?", {c}),
                 QStringList{"6602"});
        QVERIFY(script.messages().isEmpty());
    }

    // IDs above 32767, the largest signed 16-bit value, must still select and save correctly.
    void subjectsAbove32767AreSelectedByKeyboardAndChanged() {
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        db_->exec(
            "INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, 科目名称) VALUES "
            "(40000, ?, 1, '6001', '主营业务收入')",
            {s1});
        addSubject(*db_, s1, {"600101", "物业管理费收入", 2});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        // Index 1 is the tab with the subjects grid. The Return key on row 1 selects the same way
        // a click does.
        w->SSTab1->setCurrentIndex(1);
        w->MSFlexGrid2->setFocus();
        w->MSFlexGrid2->setRow(1);
        QTest::keyClick(w->MSFlexGrid2, Qt::Key_Return);
        QCOMPARE(w->SelectedSubjectID, 40000);
        w->Text3[0]->setText("2026-05-01");
        click(w->Command11);
        QCOMPARE(table(*db_, "SELECT 起始日期 FROM 预算体系明细表 WHERE ID = 40000"),
                 QStringList{"2026-05-01"});
        click(w->Command12);
        w->Combo3->setEditText("6602");
        w->Combo4->setEditText("其他费用");
        click(w->Command10);
        // The new subject takes ID 40002 after the two seeded rows 40000 and 40001, and 序 3.
        QCOMPARE(column(w->MSFlexGrid2, 12).last(), QStringLiteral("40002"));
        QCOMPARE(table(*db_, "SELECT ID, 序 FROM 预算体系明细表 ORDER BY 序"),
                 (QStringList{"40000|1", "40001|2", "40002|3"}));
        QVERIFY(script.messages().isEmpty());
    }

    // A typed text that is an item of its list pairs nothing: the other box keeps what was
    // typed into it, and both are stored as typed.
    void typedTextIsNeverPaired_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("item");  // an item of the box's list, typed
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("typed");  // typed into the other box first
        QTest::newRow("an account's name") << "Combo4"
                                           << "住宅物业费"
                                           << "Combo3"
                                           << "9999";
        QTest::newRow("an account's code") << "Combo3"
                                           << "6602"
                                           << "Combo4"
                                           << "文具";
        QTest::newRow("a data item's name") << "Combo8"
                                            << "物业费"
                                            << "Combo7"
                                            << "X1";
        QTest::newRow("a data item's code") << "Combo7"
                                            << "ZC01"
                                            << "Combo8"
                                            << "自编数据";
    }
    void typedTextIsNeverPaired() {
        QFETCH(QString, box);
        QFETCH(QString, item);
        QFETCH(QString, other);
        QFETCH(QString, typed);
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        w->SSTab1->setCurrentIndex(1);
        // Add mode with a valid code and name already set, so that only the typed boxes decide
        // what is stored.
        click(w->Command12);
        w->Combo3->setEditText("7001");
        w->Combo4->setEditText("收入");
        // The other box is typed first. If typing the list item into box then paired it, the other
        // box would lose typed and the checks below would fail.
        typeAndLeave(w->findChild<QComboBox*>(other), typed);
        typeAndLeave(w->findChild<QComboBox*>(box), item);
        QCOMPARE(w->findChild<QComboBox*>(box)->currentText(), item);
        QCOMPARE(w->findChild<QComboBox*>(other)->currentText(), typed);
        click(w->Command10);
        QVERIFY(script.messages().isEmpty());
        const QString stored =
            table(*db_,
                  "SELECT 明细科目代号, 科目名称, 对应数据代号, 对应数据名称 FROM 预算体系明细表 "
                  "ORDER BY ID DESC LIMIT 1")
                .value(0);
        // The stored row is split on '|' and must hold both texts somewhere among its code, name,
        // data code and data name.
        QVERIFY2(stored.split('|').contains(item), qPrintable(stored));
        QVERIFY2(stored.split('|').contains(typed), qPrintable(stored));
    }

    void aCodeOfFiveCharactersIsNotTopLevel() {
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        addSubject(*db_, s1, {"6001", "四位", 1});
        // A five-character code is indented by one blank, as length minus four gives, and is not
        // given the top-level look.
        addSubject(*db_, s1, {"60011", "五位", 2});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        click(w->Command12);
        w->Combo3->setEditText("60012");
        w->Combo4->setEditText("新五位");
        click(w->Command10);
        // The new 60012 is numbered 3 after the two seeded rows and follows the same indent rule.
        QCOMPARE(subjectList(w), (QStringList{"1|6001|四位", "2|60011| 五位", "3|60012| 新五位"}));
        QCOMPARE(formulaList(w), subjectList(w));
        QVERIFY(topLevelLook(w->MSFlexGrid2, 1, 1, 10));
        QVERIFY(topLevelLook(w->MSFlexGrid3, 1, 1, 2));
        for (const int row : {2, 3}) {
            QVERIFY(plainLook(w->MSFlexGrid2, row, 0, 10));
            QVERIFY(plainLook(w->MSFlexGrid3, row, 1, 2));
        }
        QVERIFY(script.messages().isEmpty());
    }

    void aSubjectThatIsGoneIsSaidSoAndTheListIsReadAgain_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("修改") << "Command11";
        QTest::newRow("终止项目") << "Command9";
        QTest::newRow("删除项目") << "Command8";
    }
    // The row is deleted after it was selected. Each of the three buttons must see that it is
    // gone, show kGone, read the list again without it and drop the selection.
    void aSubjectThatIsGoneIsSaidSoAndTheListIsReadAgain() {
        QFETCH(QString, button);
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "600101");
        db_->exec("DELETE FROM 预算体系明细表 WHERE 明细科目代号 = '600101'");
        script.expectMessage(kGone);
        click(w->findChild<QPushButton*>(button));
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"6001", "660201"}));
        QCOMPARE(formulaList(w), subjectList(w));
        QCOMPARE(w->SelectedSubjectID, 0);
        QVERIFY(w->Text2[8]->text().isEmpty());
    }

    void aFailedWriteLeavesBothListsAsTheyWere() {
        addAbc(*db_);
        // These SQLite triggers make any insert, and any change of the code, fail with
        // RAISE(ABORT, ...). The window shows that error text under the title 系统提示.
        db_->exec(
            "CREATE TRIGGER no_subject BEFORE INSERT ON 预算体系明细表 BEGIN "
            "SELECT RAISE(ABORT, '不允许新增科目'); END");
        db_->exec(
            "CREATE TRIGGER no_change BEFORE UPDATE OF 明细科目代号 ON 预算体系明细表 BEGIN "
            "SELECT RAISE(ABORT, '不允许修改科目'); END");
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        const QStringList before = gridRows(w->MSFlexGrid2);
        click(w->Command12);
        w->Combo3->setEditText("7001");
        w->Combo4->setEditText("收入");
        script.expectMessage("不允许新增科目");
        click(w->Command10);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        // The failed add leaves both grids, add mode and the typed name as they were, so the user
        // can try again.
        QCOMPARE(gridRows(w->MSFlexGrid2), before);
        QCOMPARE(formulaList(w), subjectList(w));
        QCOMPARE(w->Command12->text(), QStringLiteral("取消新增"));
        QCOMPARE(w->Combo4->currentText(), QStringLiteral("收入"));

        clickSubject(w, "600101");
        w->Combo3->setEditText("9999");
        script.expectMessage("不允许修改科目");
        click(w->Command11);
        QCOMPARE(gridRows(w->MSFlexGrid2), before);
        // The failed change leaves the selected subject's code box at the stored code, not at
        // 9999.
        QCOMPARE(w->Text2[8]->text(), QStringLiteral("600101"));
        QCOMPARE(script.messages().size(), 2);
    }
};

// Inserting a prepared row, moving rows and saving 序 with 保存序号 (Command28), including saves that
// fail or find the list changed.
class TestBudgetSubjectOrder : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

    // code:序 pairs across every system, in ID order. ifnull spells out a missing number, as in
    // "6001:1 600101:NULL".
    QString order() {
        return table(*db_,
                     "SELECT 明细科目代号 || ':' || ifnull(序, 'NULL') FROM "
                     "预算体系明细表 ORDER BY ID")
            .join(' ');
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        addAccounts(*db_);
        testsupport::startWindowTest(*db_);
    }
    void cleanup() { testsupport::endWindowTest(db_); }

    void aRowInsertedAtB() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "600101");
        // Command26 puts an empty row above the selected row, at row 2, and makes it current. It
        // turns on add mode, moves the focus to the code box and disables every button that could
        // act on another row.
        click(w->Command26);
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"6001", "", "600101", "660201"}));
        QCOMPARE(w->MSFlexGrid2->Row(), 2);
        QCOMPARE(w->MSFlexGrid3->Rows(), 4);
        QCOMPARE(w->Command26->text(), QStringLiteral("取消插入"));
        QCOMPARE(w->Command12->text(), QStringLiteral("取消新增"));
        QCOMPARE(w->SelectedSubjectID, 0);
        QCOMPARE(focusedControl(), w->Combo3);
        for (QPushButton* b : {w->Command27[0], w->Command27[1], w->Command28, w->Command12,
                               w->Command11, w->Command9, w->Command8}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        // A click on the prepared row changes nothing.
        clickRow(w->MSFlexGrid2, 2);
        QCOMPARE(w->Command12->text(), QStringLiteral("取消新增"));

        // The new subject goes where the prepared row was, numbered 2. The rows below move to 3
        // and 4 in the stored 序 as well, while the IDs keep their insertion order.
        w->Combo3->setEditText("6602");
        w->Combo4->setEditText("其他费用");
        click(w->Command10);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(subjectList(w), (QStringList{"1|6001|主营业务收入", "2|6602|其他费用",
                                              "3|600101|  物业管理费收入", "4|660201|  其他费用"}));
        QCOMPARE(formulaList(w), subjectList(w));
        QVERIFY(topLevelLook(w->MSFlexGrid2, 2, 1, 10));
        QVERIFY(plainLook(w->MSFlexGrid2, 3, 1, 10));
        QVERIFY(topLevelLook(w->MSFlexGrid3, 2, 1, 2));
        QVERIFY(plainLook(w->MSFlexGrid3, 3, 1, 2));
        QCOMPARE(order(), QStringLiteral("6001:1 600101:3 660201:4 6602:2"));
        QCOMPARE(w->Command26->text(), QStringLiteral("插入一行"));
        QCOMPARE(w->Command12->text(), QStringLiteral("新增"));
        for (QPushButton* b : {w->Command27[0], w->Command27[1], w->Command28, w->Command12,
                               w->Command11, w->Command9, w->Command8}) {
            // After the save the prepared row is gone, both modes are off and every disabled
            // button is enabled again.
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        }
    }

    void cancellingTheInsertSelectsTheSubjectAgain() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "600101");
        const QStringList before = gridRows(w->MSFlexGrid2);
        // A second click cancels: the list returns to its earlier rows, and 600101 is selected
        // again with its row marked.
        click(w->Command26);
        click(w->Command26);
        QCOMPARE(gridRows(w->MSFlexGrid2), before);
        QCOMPARE(w->Command26->text(), QStringLiteral("插入一行"));
        QCOMPARE(w->Command12->text(), QStringLiteral("新增"));
        QCOMPARE(w->SelectedSubjectID, subjectIdOf(*db_, "600101").toLongLong());
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("600101"));
        QVERIFY(w->MSFlexGrid2->marksRow());
        QVERIFY(w->Command8->isEnabled());

        // Another subject clicked meanwhile stays selected, and "确定" waits for the cancel.
        click(w->Command26);
        clickSubject(w, "660201");
        w->Combo3->setEditText("6602");
        w->Combo4->setEditText("其他费用");
        // The save must not run while a prepared row exists, so the count stays 3. The second
        // Command26 click then removes the row and keeps 660201 selected.
        click(w->Command10);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系明细表"), QStringList{"3"});
        click(w->Command26);
        QCOMPARE(gridRows(w->MSFlexGrid2, 1, 1), (QStringList{"6001", "600101", "660201"}));
        QCOMPARE(w->SelectedSubjectID, subjectIdOf(*db_, "660201").toLongLong());
        QVERIFY(script.messages().isEmpty());
    }

    // Below the prepared row every row stands one lower until the cancel takes it out.
    void cancellingStepsTheCurrentRowBack() {
        const qint64 s1 = addAbc(*db_);
        addSubject(*db_, s1, {"6602", "其他费用", 4});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "600101");
        click(w->Command26);
        clickSubject(w, "660201");
        // The prepared row at 2 pushes 660201 from row 3 to row 4. Taking the row out must step
        // the current row back to 3, still on 660201.
        QCOMPARE(w->MSFlexGrid2->Row(), 4);
        click(w->Command26);
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"6001", "600101", "660201", "6602"}));
        QCOMPARE(w->MSFlexGrid2->Row(), 3);
        QCOMPARE(w->SelectedSubjectID, subjectIdOf(*db_, "660201").toLongLong());
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("660201"));
        QVERIFY(script.messages().isEmpty());
    }

    void oneSubjectCannotHaveARowInserted() {
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        addSubject(*db_, s1, {"6001", "主营业务收入", 1});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "6001");
        // With a single subject, Command26 adds no row and stays 插入一行.
        click(w->Command26);
        QCOMPARE(w->MSFlexGrid2->Rows(), 2);
        QCOMPARE(w->Command26->text(), QStringLiteral("插入一行"));
    }

    void movingDownAndSavingTheOrder() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "6001");
        // The move swaps the rows of the subjects grid with their numbers, so "2|600101" then
        // "1|6001". The formula grid is renumbered 1 to 3. The stored 序 is untouched until 保存序号.
        click(w->Command27[1]);
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 1), (QStringList{"2|600101", "1|6001", "3|660201"}));
        QCOMPARE(gridRows(w->MSFlexGrid3, 0, 1), (QStringList{"1|600101", "2|6001", "3|660201"}));
        QCOMPARE(w->MSFlexGrid2->Row(), 2);
        QCOMPARE(w->SelectedSubjectID, subjectIdOf(*db_, "6001").toLongLong());
        QVERIFY(topLevelLook(w->MSFlexGrid2, 2, 1, 10));
        QVERIFY(plainLook(w->MSFlexGrid2, 1, 1, 10));
        QVERIFY(topLevelLook(w->MSFlexGrid3, 2, 1, 2));
        QCOMPARE(w->Text2[8]->text(), QStringLiteral("6001"));
        QCOMPARE(order(), QStringLiteral("6001:1 600101:2 660201:3"));
        // Unsaved, the move is gone when the system is chosen again.
        clickSystem(w, "S1");
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"6001", "600101", "660201"}));

        clickSubject(w, "600101");
        // Moving 600101 below 660201 shows numbers 1, 3, 2. 保存序号 renumbers the grid 1 to 3 and
        // writes 600101 as 3 and 660201 as 2.
        click(w->Command27[1]);
        QCOMPARE(column(w->MSFlexGrid2, 0), (QStringList{"1", "3", "2"}));
        click(w->Command28);
        QCOMPARE(column(w->MSFlexGrid2, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(order(), QStringLiteral("6001:1 600101:3 660201:2"));
        clickSystem(w, "S1");
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"6001", "660201", "600101"}));
        QVERIFY(script.messages().isEmpty());
    }

    void theEndsDoNotMove() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        const QStringList before = gridRows(w->MSFlexGrid2);
        clickSubject(w, "6001");
        // Up on the first row and down on the last are ignored and keep the selection. The current
        // row stays 3.
        click(w->Command27[0]);
        QCOMPARE(w->SelectedSubjectID, subjectIdOf(*db_, "6001").toLongLong());
        clickSubject(w, "660201");
        click(w->Command27[1]);
        QCOMPARE(gridRows(w->MSFlexGrid2), before);
        QCOMPARE(w->MSFlexGrid2->Row(), 3);
        QCOMPARE(w->SelectedSubjectID, subjectIdOf(*db_, "660201").toLongLong());
    }

    void aMoveScrollsTheRowIntoView() {
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        // Sixty subjects with codes 660001 to 660060, numbered 1 to 60, so the grid must scroll.
        for (int i = 1; i <= 60; ++i) {
            addSubject(*db_, s1,
                       {QStringLiteral("66%1").arg(i, 4, 10, QLatin1Char('0')), "费用", i});
        }
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        w->SSTab1->setCurrentIndex(1);
        w->MSFlexGrid2->setTopRow(30);
        clickRow(w->MSFlexGrid2, 30);
        // Moving up from a row at the top of the view scrolls one row up, so row 29 is the top
        // row.
        click(w->Command27[0]);
        QCOMPARE(w->MSFlexGrid2->Row(), 29);
        QCOMPARE(w->MSFlexGrid2->TopRow(), 29);
        w->MSFlexGrid2->setTopRow(1);
        w->MSFlexGrid2->setRow(40);
        // Moving down from row 40 when the view starts at 1 scrolls until row 41 shows. The
        // expected top row of 24 depends on how many rows the grid shows at its test size.
        click(w->Command27[1]);
        QCOMPARE(w->MSFlexGrid2->Row(), 41);
        QCOMPARE(w->MSFlexGrid2->TopRow(), 24);
    }

    void movesThenAnInsertSaveBoth() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "6001");
        // An unsaved move followed by a new subject: the add saves the moved order too, giving
        // 6001 a 序 of 2 and 600101 a 序 of 1.
        click(w->Command27[1]);
        click(w->Command12);
        w->Combo3->setEditText("6602");
        w->Combo4->setEditText("其他费用");
        click(w->Command10);
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 1),
                 (QStringList{"1|600101", "2|6001", "3|660201", "4|6602"}));
        QCOMPARE(order(), QStringLiteral("6001:2 600101:1 660201:3 6602:4"));
    }

    void subjectsWithoutANumberAreNumberedBySaving() {
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        addSubject(*db_, s1, {"6001", "主营业务收入", QVariant()});
        addSubject(*db_, s1, {"600101", "物业管理费收入", QVariant()});
        addSubject(*db_, s1, {"660201", "其他费用", 0, false, "2026-01-01"});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        // The two unnumbered subjects get 1 and 2. The stopped subject is not listed and keeps its
        // 0.
        click(w->Command28);
        QCOMPARE(order(), QStringLiteral("6001:1 600101:2 660201:0"));
    }

    void aFailingRenumberingAddsNoSubject() {
        addAbc(*db_);
        // The trigger refuses any update that sets 序 to 3. Both the insert, which would move
        // 600101 to 3, and the later 保存序号 are refused, leaving every 序 and the row count as they
        // were.
        db_->exec(
            "CREATE TRIGGER no_order BEFORE UPDATE OF 序 ON 预算体系明细表 WHEN NEW.序 = 3 "
            "BEGIN SELECT RAISE(ABORT, '序不可改'); END");
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "600101");
        click(w->Command26);
        const QStringList before = gridRows(w->MSFlexGrid2);
        w->Combo3->setEditText("6602");
        w->Combo4->setEditText("其他费用");
        script.expectMessage("序不可改");
        click(w->Command10);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系明细表"), QStringList{"3"});
        QCOMPARE(order(), QStringLiteral("6001:1 600101:2 660201:3"));
        QCOMPARE(gridRows(w->MSFlexGrid2), before);
        // The refused add keeps the prepared row and its mode, so the grid is unchanged and
        // Command26 still offers the cancel.
        QCOMPARE(w->Command26->text(), QStringLiteral("取消插入"));

        // The same on its own: nothing renumbered.
        click(w->Command26);
        click(w->Command27[1]);
        script.expectMessage("序不可改");
        click(w->Command28);
        QCOMPARE(order(), QStringLiteral("6001:1 600101:2 660201:3"));
    }

    // What the window wrote, it lists as written: after 保存序号 or a new subject the rows hold
    // 1..n, and the next move and 保存序号 find them so. Subjects 6001, 600101 and 660201 are
    // numbered 1, 3 and 5; 660201, the last, is moved up before 保存序号.
    void theNextSavingFindsTheOrderWritten_data() {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("stored");
        // 保存序号 first writes 1, 2 and 3 over 1, 3 and 5. Moving 660201 up and saving again gives
        // 600101 a 3 and 660201 a 2. In the insert row 6602 takes 2, so the same move leaves
        // 600101 at 4 and 660201 at 3.
        QTest::newRow("保存序号") << false << QStringList{"6001", "660201", "600101"}
                                  << QStringLiteral("6001:1 600101:3 660201:2");
        QTest::newRow("新增 in the middle")
            << true << QStringList{"6001", "6602", "660201", "600101"}
            << QStringLiteral("6001:1 600101:4 660201:3 6602:2");
    }
    void theNextSavingFindsTheOrderWritten() {
        QFETCH(bool, insert);
        QFETCH(QStringList, listed);
        QFETCH(QString, stored);
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        addSubject(*db_, s1, {"6001", "主营业务收入", 1});
        addSubject(*db_, s1, {"600101", "物业管理费收入", 3});
        addSubject(*db_, s1, {"660201", "其他费用", 5});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        if (insert) {
            clickSubject(w, "600101");
            click(w->Command26);
            w->Combo3->setEditText("6602");
            w->Combo4->setEditText("其他费用");
            click(w->Command10);
        } else {
            click(w->Command28);
        }
        clickSubject(w, "660201");
        click(w->Command27[0]);
        click(w->Command28);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(order(), stored);
        QCOMPARE(column(w->MSFlexGrid2, 1), listed);
    }

    // 保存序号 run while the formula tab shows, on a list another console changed: the lists
    // are read again and the formula tab stays in front, its list taking the focus.
    void aStaleSavingOnTheFormulaTabKeepsThatTab() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        w->SSTab1->setCurrentIndex(2);
        // 5 − 序 swaps the stored 2 and 3 of 600101 and 660201, so the shown list no longer matches
        // the table.
        db_->exec(
            "UPDATE 预算体系明细表 SET 序 = 5 - 序 WHERE 明细科目代号 IN ('600101', "
            "'660201')");
        script.expectMessage(kChanged);
        w->Command28->click();
        // pending() of 0 means the expected kChanged box was shown. The swapped 序 stays as the
        // other console wrote it, and the formula grid is read again in that order.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(order(), QStringLiteral("6001:1 600101:3 660201:2"));
        QCOMPARE(w->SSTab1->currentIndex(), 2);
        QCOMPARE(gridRows(w->MSFlexGrid3, 1, 1), (QStringList{"6001", "660201", "600101"}));
        QCOMPARE(QApplication::focusWidget(), w->MSFlexGrid3);
    }

    void aSubjectGoneMeanwhileStopsTheSaving() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        // 660201 is deleted after listing. 保存序号 after the move must show kChanged, write nothing
        // and reread the two subjects left.
        db_->exec("DELETE FROM 预算体系明细表 WHERE 明细科目代号 = '660201'");
        clickSubject(w, "6001");
        click(w->Command27[1]);
        script.expectMessage(kChanged);
        click(w->Command28);
        QCOMPARE(order(), QStringLiteral("6001:1 600101:2"));
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"6001", "600101"}));
    }

    // After the systems editor's "新增" no system is selected, but the lists still show S1's
    // subjects: what acts on their order acts on S1.
    void theListedSystemOutlivesTheSystemsNew() {
        addAbc(*db_);
        const qint64 s2 = addSystem(*db_, {"S2", "二号体系"});
        addSubject(*db_, s2, {"6001", "另一体系", 1});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        w->SSTab1->setCurrentIndex(1);
        clickSubject(w, "6001");
        click(w->Command27[1]);
        // Command1 is the systems editor's 新增, which sets SelectedSystemID to 0 while the subjects
        // grid still lists S1.
        click(w->Command1);
        QCOMPARE(w->SelectedSystemID, 0);

        click(w->Command28);
        // Only S1's subjects are renumbered. S2's 6001 keeps its 1.
        QCOMPARE(order(), QStringLiteral("6001:2 600101:1 660201:3 6001:1"));
        QCOMPARE(column(w->MSFlexGrid2, 0), (QStringList{"1", "2", "3"}));

        // References name the listed system's saved order.
        w->SSTab1->setCurrentIndex(2);
        w->Text9->setText("3");
        QTest::keyClick(w->Text9, Qt::Key_Return);
        w->Text4->setPlainText("");
        clickRow(w->MSFlexGrid3, 1);
        // Clicking row 1 of the formula grid inserts R1E, the saved number of that row. The
        // formula is then saved for 660201, the subject listed third.
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R1E"));
        w->Text4->setPlainText("R1E+R2E");
        script.expectMessage("数据已保存！");
        click(w->Command31);
        QCOMPARE(table(*db_, "SELECT 公式 FROM 公式表 WHERE 体系明细ID = ?",
                       {subjectIdOf(*db_, "660201")}),
                 QStringList{"R1E+R2E"});

        // A subject gone meanwhile: the listed system's subjects are read again.
        w->SSTab1->setCurrentIndex(1);
        clickSubject(w, "600101");
        db_->exec("DELETE FROM 预算体系明细表 WHERE 明细科目代号 = '600101'");
        script.expectMessage(kGone);
        click(w->Command11);
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"6001", "660201"}));
        QCOMPARE(formulaList(w), subjectList(w));
        QCOMPARE(script.messages().size(), 2);
    }

    // Emptied with its system, the subjects tab waits for a system in its plain state.
    void deletingTheSystemEndsWhatTheSubjectsTabHadBegun_data() {
        QTest::addColumn<QString>("begun");
        QTest::newRow("a prepared row") << "Command26";
        QTest::newRow("a new subject") << "Command12";
    }
    void deletingTheSystemEndsWhatTheSubjectsTabHadBegun() {
        QFETCH(QString, begun);
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "600101");
        click(w->findChild<QPushButton*>(begun));
        QVERIFY(w->Command26->text() == QStringLiteral("取消插入") ||
                w->Command12->text() == QStringLiteral("取消新增"));
        // Command5 deletes the system. The test requires that it ends the prepared row or add mode
        // begun on the subjects tab, and re-enables the buttons those modes had disabled.
        click(w->Command5);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        QCOMPARE(w->Command26->text(), QStringLiteral("插入一行"));
        QCOMPARE(w->Command12->text(), QStringLiteral("新增"));
        for (QPushButton* b : {w->Command27[0], w->Command27[1], w->Command28, w->Command12,
                               w->Command11, w->Command9, w->Command8}) {
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        }
        QVERIFY(script.messages().isEmpty());
    }

    // Emptied with their system, deleted here or gone meanwhile, the lists name no system:
    // 保存序号 rewrites no order and the formula check finds no subjects to refer to.
    void emptiedListsActOnNoSystem_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("gone");
        QTest::newRow("删除体系") << "Command5" << false;
        QTest::newRow("终止体系 of a system gone meanwhile") << "Command4" << true;
    }
    void emptiedListsActOnNoSystem() {
        QFETCH(QString, button);
        QFETCH(bool, gone);
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "6001");
        click(w->Command27[1]);
        // While S1 is listed, the reference R1E names a listed subject, so 解析 hands the text back.
        QCOMPARE(w->解析("R1E"), QStringLiteral("R1E"));
        if (gone) {
            // Removing the index row makes Command4 find the system gone: it shows that message
            // and reads the systems list again.
            db_->exec("DELETE FROM 预算体系索引 WHERE 体系编号 = 'S1'");
            script.expectMessage("该预算体系已不存在，列表将重新读取");
        }
        click(w->findChild<QPushButton*>(button));
        // The unsaved move made before the system went must not be written now, so every 序 stays
        // as seeded.
        click(w->Command28);
        QCOMPARE(order(), QStringLiteral("6001:1 600101:2 660201:3"));
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->MSFlexGrid3->Rows(), 1);
        // With no system listed, there is no subject for R1E to name, so 解析 throws FormulaRefused.
        QVERIFY_THROWS_EXCEPTION(budget::FormulaRefused, w->解析("R1E"));
        QCOMPARE(script.messages().size(), gone ? 1 : 0);
    }

    void choosingAnotherSystemEndsThePreparedRow() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "600101");
        click(w->Command26);
        // Choosing the system again reloads its three subjects. The prepared row and add mode end,
        // and every button is enabled again.
        clickSystem(w, "S1");
        QCOMPARE(w->MSFlexGrid2->Rows(), 4);
        QCOMPARE(w->Command26->text(), QStringLiteral("插入一行"));
        QCOMPARE(w->Command12->text(), QStringLiteral("新增"));
        for (QPushButton* b : {w->Command27[0], w->Command27[1], w->Command28, w->Command12,
                               w->Command11, w->Command9, w->Command8}) {
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        }
    }
};

// The copy panel (Frame10, opened by Command16): its checks, its placement, its keyboard order,
// and the rows it writes for a new system.
class TestBudgetCopy : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

    // The rows of every copied table, the source's and the copy's.
    QStringList everything() {
        QStringList out;
        for (const char* sql :
             {"SELECT * FROM 预算体系索引 ORDER BY ID", "SELECT * FROM 预算体系明细表 ORDER BY ID",
              "SELECT * FROM 公式表 ORDER BY ID", "SELECT * FROM 预算审核路径设置 ORDER BY ID"}) {
            out << table(*db_, sql);
        }
        return out;
    }

    // Fills the panel boxes in one fixed mapping: number Text1[7], name Text1[6], plan word
    // Text1[8], category Combo13, start Text1[9].
    void type(W* w, const QString& number, const QString& name, const QString& word,
              const QString& category, const QString& start) {
        w->Text1[7]->setText(number);
        w->Text1[6]->setText(name);
        w->Text1[8]->setText(word);
        w->Combo13->setEditText(category);
        w->Text1[9]->setText(start);
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        db_->exec(
            "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('03', '物业 部门')");
        addAccounts(*db_);
        testsupport::startWindowTest(*db_);
    }
    void cleanup() { testsupport::endWindowTest(db_); }

    void validations_data() {
        QTest::addColumn<QStringList>("typed");  // number, name, word, category, start
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("programTitle");
        QTest::addColumn<QString>("focus");
        QTest::newRow("1 no number") << QStringList{" ", "新", "字", "管理部门", "2026-01-01"}
                                     << "请输入体系编号！" << true << "Text1(7)";
        // The padded " S2 " matches the stopped S2 once trimmed, so numbers of stopped systems
        // count as taken. Row 4 shows the same for names.
        QTest::newRow("2 a stopped system's number")
            << QStringList{" S2 ", "新", "字", "管理部门", "2026-01-01"}
            << "体系编号已存在，请重新输入！" << false << "Text1(7)";
        QTest::newRow("3 no name") << QStringList{"N1", "", "字", "管理部门", "2026-01-01"}
                                   << "请输入体系名称！" << true << "Text1(6)";
        QTest::newRow("4 a stopped system's name")
            << QStringList{"N1", "二号体系", "字", "管理部门", "2026-01-01"}
            << "体系名称已存在，请重新输入！" << false << "Text1(6)";
        QTest::newRow("5 no plan word") << QStringList{"N1", "新", " ", "管理部门", "2026-01-01"}
                                        << "请输入预算计划字！" << true << "Text1(8)";
        QTest::newRow("6 no category") << QStringList{"N1", "新", "字", " ", "2026-01-01"}
                                       << "请选择部门类别！" << true << "Combo13";
        // A category the combo does not know is refused like an empty one, with the same message
        // and focus.
        QTest::newRow("6 an unknown category")
            << QStringList{"N1", "新", "字", "无此类别", "2026-01-01"} << "请选择部门类别！" << true
            << "Combo13";
        QTest::newRow("7 no date")
            << QStringList{"N1", "新", "字", "管理部门", ""} << "请输入" << true << "Text1(9)";
        QTest::newRow("7 month 13") << QStringList{"N1", "新", "字", "管理部门", "2026-13-01"}
                                    << "请输入" << true << "Text1(9)";
    }
    // Each refusal shows one box with the expected text, title and icon and puts the focus on the
    // failing box. The panel stays open, no copied table changes, and the list still holds only
    // S1, since the stopped S2 is not listed.
    void validations() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(bool, programTitle);
        QFETCH(QString, focus);
        addSystem(*db_, {"S1", "一号体系"});
        addSystem(*db_, {"S2", "二号体系", "01", "2025-12-31"});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        click(w->Command16);
        QVERIFY(w->Frame10->isVisible());
        QCOMPARE(focusedControl(), w->Text1[7]);
        type(w, typed[0], typed[1], typed[2], typed[3], typed[4]);
        const QStringList before = everything();
        script.expectMessage(message);
        click(w->Command17);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).text, message);
        QCOMPARE(shown(script).title,
                 programTitle ? platform::exeName() : QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(focusedControl()->objectName(), focus);
        QVERIFY(w->Frame10->isVisible());
        QCOMPARE(everything(), before);
        QCOMPARE(w->MSFlexGrid1->Rows(), 2);
    }

    // The panel opens below the system it copies, or above it at the list's foot: the
    // headings and the copied row stay whole in sight, the list scrolled back to the row when
    // the user had scrolled it away. 确定 is as wide as 取消.
    void thePanelLeavesTheCopiedRowInSight_data() {
        QTest::addColumn<int>("systems");
        QTest::addColumn<int>("copied");
        QTest::addColumn<QString>("scrolledTo");  // where the user scrolls the list after the click
        QTest::newRow("the first of one") << 1 << 1 << QString();
        QTest::newRow("the last of thirty") << 30 << 30 << QString();
        QTest::newRow("the first of twenty-eight, the list at its end") << 28 << 1 << "end";
        QTest::newRow("the last of thirty, the list at its top") << 30 << 30 << "top";
    }
    void thePanelLeavesTheCopiedRowInSight() {
        QFETCH(int, systems);
        QFETCH(int, copied);
        QFETCH(QString, scrolledTo);
        // Numbers S01 to S30, padded to two digits, so list order follows number order.
        for (int i = 1; i <= systems; ++i) {
            addSystem(*db_, {QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')), "体系"});
        }
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, QStringLiteral("S%1").arg(copied, 2, 10, QLatin1Char('0')));
        // The list is scrolled so the copied row is out of sight before the panel opens, to show
        // that opening the panel scrolls it back.
        if (!scrolledTo.isEmpty()) {
            QScrollBar* bar = w->MSFlexGrid1->verticalScrollBar();
            bar->setValue(scrolledTo == QStringLiteral("end") ? bar->maximum() : bar->minimum());
            QVERIFY(!w->MSFlexGrid1->viewport()->rect().contains(
                w->MSFlexGrid1->cellRect(w->MSFlexGrid1->Row(), 1)));
        }
        click(w->Command16);
        QWidget* rows = w->MSFlexGrid1->viewport();
        const QRect panel(w->Frame10->mapTo(w, QPoint()), w->Frame10->size());
        // Both the heading row and the current row must lie wholly in the list's view. The band
        // spans the panel's width at the row's height, so no overlap means the panel sits wholly
        // above or below the row.
        for (const int row : {0, w->MSFlexGrid1->Row()}) {
            const QRect cell = w->MSFlexGrid1->cellRect(row, 1);
            QVERIFY2(rows->rect().contains(cell), qPrintable(QStringLiteral("row %1").arg(row)));
            // The row's band across the list: the panel hides none of its cells.
            const int top = rows->mapTo(w, cell.topLeft()).y();
            const QRect band(panel.left(), top, panel.width(), cell.height());
            QVERIFY2(!band.intersects(panel), qPrintable(QStringLiteral("row %1").arg(row)));
        }
        // The panel, and the box that takes the focus, lie whole inside the list's frame.
        QVERIFY(w->Frame1->rect().contains(w->Frame10->geometry()));
        QCOMPARE(focusedControl(), w->Text1[7]);
        QCOMPARE(w->MSFlexGrid1->Row(), copied);
        QCOMPARE(w->Command17->width(), w->Command18->width());
    }

    void theCopyWritesEveryTable() {
        const qint64 s1 = addSystem(*db_, {"S1", "一号体系"});
        addSystem(*db_, {"S9", "九号体系"});
        db_->exec(
            "UPDATE 预算体系索引 SET 平行审批 = 1, 利润计算公式 = 'R1E', 利润计算对应科目 = "
            "'6001' WHERE ID = ?",
            {s1});
        // The name is padded, the stored 序 runs 2, 1, 3, and one subject is stopped with a
        // formula. Each shows something the copy must handle.
        const qint64 a = addSubject(*db_, s1, {"6001", " 主营业务收入 ", 2, true});
        addSubject(*db_, s1, {"600101", "物业管理费收入", 1, true});
        const qint64 c = addSubject(*db_, s1, {"660201", "其他费用", 3});
        const qint64 stopped = addSubject(*db_, s1, {"6602", "停用", 4, true, "2026-01-01"});
        db_->exec(
            "INSERT INTO 公式表 (体系明细ID, 公式, 起始日期) VALUES (?, 'R2E+1', "
            "'2026-02-01')",
            {a});
        db_->exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, 'R9E')", {a});
        db_->exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, 'R1E')", {c});
        db_->exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, 'R1E')", {stopped});
        budgettest::addPlanStep(*db_, s1, 2, "0102", "P03");
        budgettest::addPlanStep(*db_, s1, 1, "0101", "P02");
        db_->exec(
            "UPDATE 预算审核路径设置 SET 终止日期 = '2026-01-31', 起始日期 = '2025-01-01', "
            "备注 = '注''s' WHERE 环节序号 = 2");
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        // After a reload the list's current row is another system's.
        click(w->Check1);
        click(w->Check1);
        // The type and note come from the editor boxes, not from the stored row. The copy stores
        // 预算附表 trimmed and an empty note as NULL.
        w->Combo2->setEditText(" 预算附表 ");
        w->Text1[3]->setText("");
        click(w->Command16);
        // Padded number, name and word are stored trimmed, the slash date comes back dashed, and
        // the category name with its inner blank maps to code 03.
        type(w, " N'1 ", " 新体系 ", " 计 ", "物业 部门", "2026/4/1");
        click(w->Command17);
        QVERIFY(script.messages().isEmpty());
        QVERIFY(w->Frame10->isHidden());

        const QString n = table(*db_, "SELECT max(ID) FROM 预算体系索引").first();
        QCOMPARE(table(*db_,
                       "SELECT 体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, 预算控制, "
                       "备注, 起始日期, 终止日期, 利润计算公式, 利润计算对应科目, 平行审批, "
                       "updatedate, CzyDH FROM 预算体系索引 WHERE ID = ?",
                       {n}),
                 QStringList{"N'1|新体系|计|03|预算附表|月度控制|NULL|2026-04-01|NULL|NULL|NULL|1|"
                             "2026/03/09 07:05:01|1001"});
        // Live subjects in saved order, numbered; names trimmed.
        QCOMPARE(
            table(*db_,
                  "SELECT 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, "
                  "对应数据名称, 月度预算输入方式, 备注, 起始日期, 终止日期, updatedate, CzyDH "
                  "FROM 预算体系明细表 WHERE 体系ID = ? ORDER BY ID",
                  {n}),
            (QStringList{"1|600101|物业管理费收入|1|收入管理系统|SR01|物业费|按月输入|注|2026-"
                         "01-01|NULL|2026/03/09 07:05:01|1001",
                         "2|6001|主营业务收入|1|收入管理系统|SR01|物业费|按月输入|注|2026-01-"
                         "01|NULL|2026/03/09 07:05:01|1001",
                         "3|660201|其他费用|0|收入管理系统|SR01|物业费|按月输入|注|2026-01-01|"
                         "NULL|2026/03/09 07:05:01|1001"}));
        // Only the first formula of a subject that has one; none for one marked without.
        QCOMPARE(table(*db_,
                       "SELECT S.明细科目代号, F.公式, F.起始日期, F.updatedate, F.CzyDH FROM "
                       "公式表 F INNER JOIN 预算体系明细表 S ON F.体系明细ID = S.ID WHERE S.体系ID "
                       "= ?",
                       {n}),
                 QStringList{"6001|R2E+1|2026-02-01|2026/03/09 07:05:01|1001"});
        // Plan steps keep their numbers, departments, posts, start dates and notes. The end date
        // set on step 2 is not copied.
        QCOMPARE(table(*db_,
                       "SELECT 环节序号, 部门编号, 岗位编号, 起始日期, 终止日期, 备注, updatedate, "
                       "czydh FROM 预算审核路径设置 WHERE 体系ID = ? ORDER BY ID",
                       {n}),
                 (QStringList{"1|0101|P02|NULL|NULL|NULL|2026/03/09 07:05:01|1001",
                              "2|0102|P03|2025-01-01|NULL|注's|2026/03/09 07:05:01|1001"}));

        // The new row is appended; the source stays selected.
        QCOMPARE(gridRows(w->MSFlexGrid1).last(),
                 QStringLiteral("3|N'1|新体系|计|物业 部门|预算附表|月度控制|2026-04-01|||||1|%1")
                     .arg(n));
        // The copy is appended as list row 3, while S1 stays the selected system and fills the
        // editor. The panel keeps the number as typed, blanks included.
        QCOMPARE(w->MSFlexGrid1->Row(), 3);
        QCOMPARE(w->SelectedSystemID, s1);
        QCOMPARE(w->Text2[0]->text(), QStringLiteral("S1"));
        QCOMPARE(w->Text1[7]->text(), QStringLiteral(" N'1 "));

        // "确定" again is refused by the number just used.
        click(w->Command16);
        script.expectMessage("体系编号已存在，请重新输入！");
        click(w->Command17);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系索引"), QStringList{"3"});

        // The systems editor changes the source's row, not the appended one.
        w->Text1[3]->setText("改过");
        w->Combo2->setCurrentIndex(0);
        click(w->Command2);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 9), QStringLiteral("改过"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(3, 9), QString());
        QCOMPARE(table(*db_, "SELECT 备注 FROM 预算体系索引 WHERE ID = ?", {n}),
                 QStringList{"NULL"});
    }

    void aPreparedRowAndAnUnsavedMoveAreNotCopied() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        clickSubject(w, "6001");
        click(w->Command27[1]);
        click(w->Command26);
        QCOMPARE(w->MSFlexGrid2->Rows(), 5);
        click(w->Command16);
        type(w, "N1", "新体系", "计", "管理部门", "2026-04-01");
        click(w->Command17);
        QVERIFY(script.messages().isEmpty());
        // The copy reads the stored 序, not the moved grid, and skips the prepared row.
        QCOMPARE(table(*db_,
                       "SELECT 序, 明细科目代号 FROM 预算体系明细表 WHERE 体系ID = (SELECT "
                       "max(ID) FROM 预算体系索引) ORDER BY ID"),
                 (QStringList{"1|6001", "2|600101", "3|660201"}));
        // The window keeps what the user was doing.
        QCOMPARE(w->MSFlexGrid2->Rows(), 5);
        QCOMPARE(w->Command26->text(), QStringLiteral("取消插入"));
    }

    void aFailingRowMidCopyLeavesNothing() {
        const qint64 s1 = addAbc(*db_);
        budgettest::addPlanStep(*db_, s1, 1, "0101", "P02");
        // The plan steps are written late in the copy, so this trigger fails the copy after its
        // other rows went in. everything() being unchanged shows none of them remained.
        db_->exec(
            "CREATE TRIGGER no_step BEFORE INSERT ON 预算审核路径设置 BEGIN "
            "SELECT RAISE(ABORT, '环节不可复制'); END");
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        const QStringList grid = gridRows(w->MSFlexGrid1);
        const QStringList before = everything();
        click(w->Command16);
        type(w, "N1", "新体系", "计", "管理部门", "2026-04-01");
        script.expectMessage("环节不可复制");
        click(w->Command17);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).title, platform::exeName());
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(everything(), before);
        QCOMPARE(gridRows(w->MSFlexGrid1), grid);
        QVERIFY(w->Frame10->isHidden());
        // The failure closes the panel, but its number box keeps N1.
        QCOMPARE(w->Text1[7]->text(), QStringLiteral("N1"));
    }

    void aSourceGoneMeanwhileIsSaidSo() {
        const qint64 s1 = addAbc(*db_);
        addSystem(*db_, {"S2", "二号体系"});
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        // Only the index row is deleted. The subject rows stay, which is why their count is still
        // 3 afterwards.
        db_->exec("DELETE FROM 预算体系索引 WHERE ID = ?", {s1});
        click(w->Command16);
        type(w, "N1", "新体系", "计", "管理部门", "2026-04-01");
        script.expectMessage("该预算体系已不存在，列表将重新读取");
        click(w->Command17);
        QCOMPARE(table(*db_, "SELECT 体系编号 FROM 预算体系索引"), QStringList{"S2"});
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系明细表"), QStringList{"3"});
        // The refused copy reads the systems list again, now only S2, and clears the selected
        // system.
        QCOMPARE(column(w->MSFlexGrid1, 1), QStringList{"S2"});
        QCOMPARE(w->SelectedSystemID, 0);
    }

    void theKeyboardWalksThePanel() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        clickSystem(w, "S1");
        click(w->Command16);
        QStringList visited;
        // Seven Tab presses from the number box record the panel's focus order, ending on 确定 and
        // 取消.
        for (int i = 0; i < 7; ++i) {
            visited << focusedControl()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, (QStringList{"Text1(7)", "Text1(6)", "Combo13", "Text1(8)", "Text1(9)",
                                       "Command17", "Command18"}));
        // Enter on the focused "取消" presses it.
        QTest::keyClick(w->Command18, Qt::Key_Return);
        QVERIFY(w->Frame10->isHidden());
    }

    void withoutASystemTheCopyDoesNothing() {
        addAbc(*db_);
        InteractionScript script;
        W* w = openBudget();
        // With no system chosen, Command16 does not open the panel.
        click(w->Command16);
        QVERIFY(w->Frame10->isHidden());
        clickSystem(w, "S1");
        click(w->Command16);
        QVERIFY(w->Frame10->isVisible());
        // "新增" clears the selection; the panel stays, and its "确定" does nothing.
        click(w->Command1);
        type(w, "N1", "新体系", "计", "管理部门", "2026-04-01");
        click(w->Command17);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算体系索引"), QStringList{"1"});
        QVERIFY(w->Frame10->isVisible());
        click(w->Command18);
        QVERIFY(w->Frame10->isHidden());
        QVERIFY(script.messages().isEmpty());
    }
};

// Each test class is registered with the suite. The moc include is needed because Q_OBJECT classes
// are defined in this .cpp file.
QELMORA_TEST_SUITE(TestBudgetSubjects)
QELMORA_TEST_SUITE(TestBudgetSubjectOrder)
QELMORA_TEST_SUITE(TestBudgetCopy)
#include "tst_budget_subjects.moc"
