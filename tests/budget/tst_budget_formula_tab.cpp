/*
 * Tests the formula tab of the budget-system settings window by driving it through a fixture
 * database. Each test seeds one system and an ordered list of subjects, some with formula rows.
 * Through open() it then opens the window from the menu, selects that system and switches to the
 * formula tab. It presses keypad buttons, types into the row-number box, moves the formula
 * editor's caret and clicks the subjects grid. It then checks the editor text, caret and
 * selection, the message boxes InteractionScript captured, and the rows left in the database. init
 * builds a fresh FixtureDb before every test, so only open() links a test's fields to what the
 * window shows.
 */
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

#include "suite.h"

#include "budget/budget_window.h"
#include "budget_fixture.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/flex_grid.h"
#include "window_test.h"

using budgettest::addSystem;
using testsupport::click;
using testsupport::clickRow;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::InteractionScript;
using testsupport::rowOf;
using testsupport::shown;
using testsupport::table;
using W = Frm预算计划体系设置;

namespace {

// One subject to seed: its code, its name and, unless the variant is null, one row in the formula
// table.
struct Subject {
    QString code;
    QString name;
    QVariant formula;  // null: no formula row
};

// The subjects in saved order (序 1..n); returns their identities.
QList<qint64> addSubjects(FixtureDb& db, qint64 system, const QList<Subject>& subjects) {
    // Each subject is inserted with 序 set to ids.size() + 1, so the list order becomes the saved
    // order 1, 2, 3 and so on. The references R1E, R2E and so on used throughout the tests point
    // at these positions.
    QList<qint64> ids;
    for (const Subject& s : subjects) {
        db.exec(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) "
                               "VALUES (?, ?, ?, ?)"),
                {system, ids.size() + 1, s.code, s.name});
        // The new row's ID is read back as the largest ID in the table, and ids[k] is the subject
        // saved at position k + 1.
        ids << db.conn().scalar(QStringLiteral("SELECT max(ID) FROM 预算体系明细表")).toLongLong();
        // A null variant writes no formula row at all. That is not the same as a stored empty
        // formula, which the save test shows comes back as NULL.
        if (!s.formula.isNull()) {
            db.exec(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, ?)"),
                    {ids.back(), s.formula});
        }
    }
    return ids;
}

// Rows 1, 2 and 4 without a formula, row 3 R1E*2, row 5 R3E+R4E, row 6 the total R5E-R2E.
QList<Subject> workedExample() {
    // Expanding row 6 replaces R5E with R3E+R4E and then R3E with R1E*2. R1E, R2E and R4E have no
    // formula and stay as references, so the result is ((R1E*2)+R4E)-R2E, which the expansion
    // tests compare against.
    return {{"6001", "收入", {}},   {"600101", "物业费", {}},      {"600102", "停车费", "R1E*2"},
            {"600103", "其他", {}}, {"600104", "小计", "R3E+R4E"}, {"9999", "利润合计", "R5E-R2E"}};
}

// Every formula row of the subject is joined with ';'. A duplicate row would therefore show up as
// two values, and a NULL formula comes back as the text NULL, as the tests compare.
QString storedFormula(qint64 subject) {
    return table(QStringLiteral("SELECT 公式 FROM 公式表 WHERE 体系明细ID = ?"), {subject})
        .join(QLatin1Char(';'));
}

}  // namespace

// Registers the type so QList<Subject> can be a data column in the failed-expansion test.
Q_DECLARE_METATYPE(QList<Subject>)

class TestBudgetFormulaTab : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;
    // Set by open(). ids_ follows the saved order, so ids_[2] is the subject at row 3, which holds
    // R1E*2 in the worked example.
    qint64 system_ = 0;
    QList<qint64> ids_;

    // The system and subjects are written before the window opens, so its grids load them. The
    // system row is found by its code S1 in column 1 and clicked, and only then is tab index 2
    // shown.
    W* open(const QList<Subject>& subjects = workedExample()) {
        system_ = addSystem(*db_, {"S1", "一号体系"});
        ids_ = addSubjects(*db_, system_, subjects);
        W* w = testsupport::openFromMenu<W>(QStringLiteral("预算计划体系设置"));
        clickRow(w->MSFlexGrid1, rowOf(w->MSFlexGrid1, 1, QStringLiteral("S1")));
        w->SSTab1->setCurrentIndex(2);
        return w;
    }

    // The subject on the row of the subjects list becomes the formula's subject.
    static void choose(W* w, int row) {
        // Types the row number and presses Return, the same path a user takes, so clamping and
        // loading run as they would by hand.
        w->Text9->setText(QString::number(row));
        QTest::keyClick(w->Text9, Qt::Key_Return);
    }

    // The anchor is placed first and then moved with KeepAnchor, so the range [start, start +
    // length) is selected and a length of 0 leaves a bare caret. For example, "12+34" with start 3
    // and length 2 selects "34".
    static void setFormula(W* w, const QString& text, qsizetype start, qsizetype length = 0) {
        w->Text4->setPlainText(text);
        QTextCursor c = w->Text4->textCursor();
        c.setPosition(static_cast<int>(start));
        c.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
        w->Text4->setTextCursor(c);
    }

    static QString selected(const W* w) { return w->Text4->textCursor().selectedText(); }
    static int caret(const W* w) { return w->Text4->textCursor().position(); }

private slots:
    void init() {
        // Each test gets its own database with one organization, so no rows carry over between
        // tests.
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::startWindowTest(*db_);
    }
    void cleanup() { testsupport::endWindowTest(db_); }

    // Before any subject is chosen, the row box shows 1 but the keypad and save stay disabled. Row
    // 5 loads code 600104 and its formula, and sets SelectedSubjectID to ids_[4].
    void choosingASubjectLoadsItsFormulaAndTheKeypad() {
        InteractionScript script;
        W* w = open();
        QVERIFY(!w->Command13[0]->isEnabled());
        QVERIFY(!w->Command31->isEnabled());
        QCOMPARE(w->Text9->text(), QStringLiteral("1"));
        choose(w, 5);
        QCOMPARE(w->Text2[8]->text(), QStringLiteral("600104"));
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R3E+R4E"));
        QCOMPARE(w->SelectedSubjectID, ids_[4]);
        QVERIFY(w->Command13[0]->isEnabled());
        QVERIFY(w->Command31->isEnabled());
        // The editor stays read-only even when enabled, so only the buttons change the text.
        QVERIFY(w->Text4->isReadOnly());

        // Moving up from row 5 lands on row 4, which has no formula row, so the editor becomes
        // empty.
        click(w->Command42[0]);
        QCOMPARE(w->Text9->text(), QStringLiteral("4"));
        QCOMPARE(w->Text2[8]->text(), QStringLiteral("600103"));
        QCOMPARE(w->Text4->toPlainText(), QString());
        // Three steps down walk from row 4 through row 5 to row 6, the total.
        click(w->Command42[1]);
        click(w->Command42[1]);
        click(w->Command42[1]);
        QCOMPARE(w->Text9->text(), QStringLiteral("6"));
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R5E-R2E"));
        QVERIFY(script.messages().isEmpty());
    }

    void tabFollowsTheKeypadRowByRow() {
        InteractionScript script;
        W* w = open();
        const QList<QWidget*> run{
            w->Text9,        w->MSFlexGrid3,   w->Text4,         w->Command13[0], w->Command13[1],
            w->Command13[2], w->Command13[13], w->Command13[14], w->Command30,    w->Command13[3]};
        // The next control Tab reaches: labels and frames take no focus.
        const auto next = [](QWidget* from) {
            QWidget* to = from->nextInFocusChain();
            while (!(to->focusPolicy() & Qt::TabFocus)) {
                to = to->nextInFocusChain();
            }
            return to;
        };
        // Each widget in run must hand Tab focus straight to the next one.
        for (qsizetype i = 1; i < run.size(); ++i) {
            QCOMPARE(next(run[i - 1]), run[i]);
        }
        // The back button comes last in the keypad, and Tab leaves it for the code box.
        QCOMPARE(next(w->Command14), static_cast<QWidget*>(w->Text10));
    }

    // With six subjects, a number above 6 goes to the last row, while an empty box, 0 or a
    // negative number goes to row 1. "2-1" also lands on row 1 rather than being read as 2 or
    // evaluated.
    void rowNumberBoxIsClampedToTheList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("row");
        QTest::newRow("beyond the last row") << "99"
                                             << "6";
        QTest::newRow("empty") << ""
                               << "1";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("negative") << "-3"
                                  << "1";
        QTest::newRow("a minus inside") << "2-1"
                                        << "1";
        QTest::newRow("within") << "3"
                                << "3";
    }
    void rowNumberBoxIsClampedToTheList() {
        QFETCH(QString, typed);
        QFETCH(QString, row);
        InteractionScript script;
        W* w = open();
        w->Text9->setText(typed);
        QTest::keyClick(w->Text9, Qt::Key_Return);
        QCOMPARE(w->Text9->text(), row);
        // The loaded code must belong to the clamped row. row.toInt() - 1 indexes the worked
        // example, which is zero-based.
        QCOMPARE(w->Text2[8]->text(), workedExample()[row.toInt() - 1].code);
        QVERIFY(script.messages().isEmpty());
    }

    // With no subjects, typing "2a-" rejects only the 'a', with a single message, and keeps the
    // '-'.
    void rowNumberBoxTakesDigitsOnlyAndAnEmptyListDoesNothing() {
        InteractionScript script;
        W* w = open({});
        w->Text9->clear();
        script.expectMessage(QStringLiteral("只能输入数字"));
        QTest::keyClicks(w->Text9, QStringLiteral("2a-"));
        QCOMPARE(w->Text9->text(), QStringLiteral("2-"));
        // Neither Return nor the down button changes the box or loads a subject when the list is
        // empty.
        QTest::keyClick(w->Text9, Qt::Key_Return);
        click(w->Command42[1]);
        QCOMPARE(w->Text9->text(), QStringLiteral("2-"));
        QVERIFY(w->Text2[8]->text().isEmpty());
        QCOMPARE(script.messages().size(), 1);
        // Pasted text keeps its digits alone, silently.
        w->Text9->clear();
        // A paste of "4x" keeps "4" and adds no message, so the count stays at 1.
        QApplication::clipboard()->setText(QStringLiteral("4x"));
        QTest::keyClick(w->Text9, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->Text9->text(), QStringLiteral("4"));
        QCOMPARE(script.messages().size(), 1);
    }

    // The formula takes no typing, but the keyboard moves its caret and selection, and the
    // caret shows.
    void theKeyboardMovesTheFormulasCaretAndSelection() {
        InteractionScript script;
        W* w = open();
        choose(w, 5);
        QVERIFY(w->Text4->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        // Two Right presses in "R3E+R4E" put the caret at 2. Shift+Right then selects the
        // character at index 2, "E", and End goes to 7, the text's length.
        setFormula(w, QStringLiteral("R3E+R4E"), 0);
        QTest::keyClick(w->Text4, Qt::Key_Right);
        QTest::keyClick(w->Text4, Qt::Key_Right);
        QCOMPARE(caret(w), 2);
        QTest::keyClick(w->Text4, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(selected(w), QStringLiteral("E"));
        QTest::keyClick(w->Text4, Qt::Key_End);
        QCOMPARE(caret(w), 7);
        // Typing is ignored, so the text stays unchanged.
        QTest::keyClicks(w->Text4, QStringLiteral("5"));
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R3E+R4E"));
        QVERIFY(script.messages().isEmpty());
    }

    void tokenButtonsWalkTheFormula() {
        InteractionScript script;
        W* w = open();
        choose(w, 1);
        // A click at the start of the text selects the first token.
        setFormula(w, QStringLiteral("12+34"), 0);
        // Clicks at the caret's own screen position so the click lands at text offset 0.
        QTest::mouseClick(w->Text4->viewport(), Qt::LeftButton, {},
                          w->Text4->cursorRect(w->Text4->textCursor()).center());
        QCOMPARE(selected(w), QStringLiteral("12"));
        // The right button selects the next token, from "12" to "+" and then to "34".
        click(w->Command29[1]);
        QCOMPARE(selected(w), QStringLiteral("+"));
        click(w->Command29[1]);
        QCOMPARE(selected(w), QStringLiteral("34"));
        click(w->Command29[0]);
        QCOMPARE(selected(w), QStringLiteral("12"));
        // "←" at the start and "→" from the last token.
        click(w->Command29[0]);
        QCOMPARE(selected(w), QStringLiteral("12"));
        // With the last token selected, "→" clears the selection and leaves the caret at 5, the
        // end of "12+34".
        setFormula(w, QStringLiteral("12+34"), 3, 2);
        click(w->Command29[1]);
        QCOMPARE(selected(w), QString());
        QCOMPARE(caret(w), 5);

        // A click inside a reference selects it whole.
        setFormula(w, QStringLiteral("R12E*3"), 2);
        QTest::mouseClick(w->Text4->viewport(), Qt::LeftButton, {},
                          w->Text4->cursorRect(w->Text4->textCursor()).center());
        QCOMPARE(selected(w), QStringLiteral("R12E"));
        QVERIFY(script.messages().isEmpty());
    }

    // key indexes the keypad buttons. As the expected results show, key 2 enters "3", 13 enters
    // "+", 10 enters "." and 11 enters "(".
    void keysGoBeforeOneCharacterAndReplaceLongerTokens_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        // A selected single-character token keeps its place: "3" goes in before the "+". A
        // three-character selection such as "R3E" is replaced instead. Either way the caret ends
        // just after the new character with nothing selected.
        QTest::newRow("before a selected +") << "12+34" << 2 << 1 << 2 << "123+34" << 3;
        QTest::newRow("over a reference") << "R3E+1" << 0 << 3 << 2 << "3+1" << 1;
        QTest::newRow("at the caret") << "12" << 2 << 0 << 13 << "12+" << 3;
        QTest::newRow("a point") << "1" << 1 << 0 << 10 << "1." << 2;
        QTest::newRow("a parenthesis") << "" << 0 << 0 << 11 << "(" << 1;
    }
    void keysGoBeforeOneCharacterAndReplaceLongerTokens() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, key);
        QFETCH(QString, result);
        QFETCH(int, caret);
        InteractionScript script;
        W* w = open();
        choose(w, 1);
        setFormula(w, text, start, length);
        click(w->Command13[static_cast<size_t>(key)]);
        QCOMPARE(w->Text4->toPlainText(), result);
        QCOMPARE(TestBudgetFormulaTab::caret(w), caret);
        QCOMPARE(selected(w), QString());
    }

    void backDelAndClear() {
        InteractionScript script;
        W* w = open();
        choose(w, 1);
        // Back with the caret at 0, or with a selection starting at 0, has nothing to its left, so
        // the text stays the same.
        setFormula(w, QStringLiteral("12+34"), 0);
        click(w->Command14);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("12+34"));
        setFormula(w, QStringLiteral("12+34"), 0, 2);
        click(w->Command14);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("12+34"));
        // From caret 3 in "12+34", back removes the "+" at index 2 and leaves the caret at 2.
        setFormula(w, QStringLiteral("12+34"), 3);
        click(w->Command14);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("1234"));
        QCOMPARE(caret(w), 2);
        // "del" takes the character right of the caret, then selects the token there.
        setFormula(w, QStringLiteral("R1E+R22E"), 4);
        click(w->Command15);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R1E+22E"));
        QCOMPARE(selected(w), QStringLiteral("+"));
        // With "R1E" selected, del removes the whole selection, and the clear button then empties
        // the text.
        setFormula(w, QStringLiteral("R1E+R2E"), 0, 3);
        click(w->Command15);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("+R2E"));
        click(w->Command30);
        QCOMPARE(w->Text4->toPlainText(), QString());
        QVERIFY(script.messages().isEmpty());
    }

    void aListClickInsertsTheSubjectsSavedPosition() {
        InteractionScript script;
        W* w = open();
        choose(w, 6);
        // With nothing selected, at the caret; the reference is then selected unless it ends
        // the text.
        setFormula(w, QStringLiteral("R5E-R2E"), 3);
        // The caret at 3 sits between "R5E" and "-", so row 4 inserts "R4E" there and selects it.
        // The grid keeps row 4 current with the selection stretched to its last column.
        clickRow(w->MSFlexGrid3, 4);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R5ER4E-R2E"));
        QCOMPARE(selected(w), QStringLiteral("R4E"));
        QCOMPARE(w->MSFlexGrid3->Row(), 4);
        QCOMPARE(w->MSFlexGrid3->ColSel(), w->MSFlexGrid3->Cols() - 1);
        // Before a selected one-character token.
        setFormula(w, QStringLiteral("1+2"), 1, 1);
        // With the single-character "+" selected at offset 1, the reference goes in before it and
        // the "+" stays.
        clickRow(w->MSFlexGrid3, 2);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("1R2E+2"));
        // At the end nothing is selected.
        setFormula(w, QStringLiteral("1+"), 2);
        clickRow(w->MSFlexGrid3, 1);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("1+R1E"));
        QCOMPARE(selected(w), QString());
        QCOMPARE(caret(w), 5);
        // The subject's own row inserts nothing.
        clickRow(w->MSFlexGrid3, 6);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("1+R1E"));
        QVERIFY(script.messages().isEmpty());
    }

    void aListClickWithoutASubjectDoesNothing() {
        InteractionScript script;
        W* w = open();
        // No subject has been chosen in this test, so the grid click changes nothing.
        setFormula(w, QStringLiteral("1+"), 2);
        clickRow(w->MSFlexGrid3, 2);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("1+"));
        QVERIFY(script.messages().isEmpty());
    }

    void savingChecksTheFormulaFirst_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("message");
        // The subject is row 3, with R1E*2. "R7E" is past the six subjects and "R3E" names row 3
        // itself. "R5E" reaches row 5's stored R3E+R4E, which leads back to row 3. "1/R2E" fails
        // because references count as 0 when the formula is checked.
        QTest::newRow("not an expression") << "3+"
                                           << "公式有误：公式结尾处应为数字、引用或“(”。";
        QTest::newRow("division by a reference")
            << "1/R2E"
            << "公式有误：第2个字符处除数为零（引用按0计算）。";
        QTest::newRow("beyond the list")
            << "R7E"
            << "公式未保存：公式中的引用“R7E”超出科目列表（共6个科目）。";
        QTest::newRow("itself") << "R3E+1"
                                << "公式未保存：第3行（R3E）是本科目自身，公式不能引用自身。";
        QTest::newRow("a cycle through the other formulas")
            << "R5E"
            << "公式未保存：引用将形成循环（第3行→第5行→第3行）。";
    }
    void savingChecksTheFormulaFirst() {
        QFETCH(QString, formula);
        QFETCH(QString, message);
        InteractionScript script;
        W* w = open();
        choose(w, 3);
        setFormula(w, formula, 0);
        script.expectMessage(message);
        // A refused save shows exactly one information box and keeps the typed text. It moves the
        // caret to the text's end and leaves the stored formula unchanged.
        click(w->Command31);
        QCOMPARE(shown(script).text, message);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(w->Text4->toPlainText(), formula);
        QCOMPARE(caret(w), formula.size());
        QCOMPARE(storedFormula(ids_[2]), QStringLiteral("R1E*2"));
    }

    void savingReplacesTheSubjectsFormula() {
        InteractionScript script;
        W* w = open();
        choose(w, 3);
        // The trailing space is dropped before storing. The subject keeps a single formula row,
        // with CzyDH set to 1001, and the caret ends at 5.
        setFormula(w, QStringLiteral("R1E*3 "), 0);
        script.expectMessage(QStringLiteral("数据已保存！"));
        click(w->Command31);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(storedFormula(ids_[2]), QStringLiteral("R1E*3"));
        QCOMPARE(table(QStringLiteral("SELECT count(*), CzyDH FROM 公式表 WHERE 体系明细ID = ?"),
                       {ids_[2]}),
                 QStringList{"1|1001"});
        QCOMPARE(caret(w), 5);
        // An empty formula is stored as NULL.
        click(w->Command30);
        script.expectMessage(QStringLiteral("数据已保存！"));
        click(w->Command31);
        QCOMPARE(storedFormula(ids_[2]), QStringLiteral("NULL"));
    }

    void aFailedSaveKeepsTheOldFormulaAndTheText() {
        InteractionScript script;
        W* w = open();
        // The trigger makes every insert into the formula table fail with its own text. That text
        // is the message shown, and the old R1E*2 row survives the failed insert.
        db_->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 公式表 BEGIN SELECT "
                           "RAISE(ABORT, '公式表不可写'); END"));
        choose(w, 3);
        setFormula(w, QStringLiteral("R1E+9"), 0);
        script.expectMessage(QStringLiteral("公式表不可写"));
        click(w->Command31);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R1E+9"));
        QCOMPARE(storedFormula(ids_[2]), QStringLiteral("R1E*2"));
    }

    // The subject chosen for the formula is gone: its formula goes with it, and no key writes
    // into the box until another subject is chosen.
    void aSubjectGoneMeanwhileTakesItsFormulaAlong() {
        InteractionScript script;
        W* w = open();
        choose(w, 3);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R1E*2"));
        // The subject is deleted behind the window's back, after it was loaded.
        db_->exec(QStringLiteral("DELETE FROM 预算体系明细表 WHERE ID = ?"), {ids_[2]});
        setFormula(w, QStringLiteral("R1E*5"), 0);
        script.expectMessage(QStringLiteral("该预算科目已不存在，列表将重新读取"));
        // Saving notices the missing subject and shows one message. It reloads the list, which now
        // has five codes without 600102, and clears the chosen subject, the editor and the
        // buttons. The old formula row is left as it was.
        click(w->Command31);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(storedFormula(ids_[2]), QStringLiteral("R1E*2"));
        QCOMPARE(column(w->MSFlexGrid3, 1),
                 (QStringList{"6001", "600101", "600103", "600104", "9999"}));
        QVERIFY(w->Text2[8]->text().isEmpty());
        QVERIFY(w->Text4->toPlainText().isEmpty());
        QVERIFY(!w->Command31->isEnabled() && !w->Command13[0]->isEnabled());
    }

    void aSaveWithoutASubjectOnlyChecks() {
        InteractionScript script;
        W* w = open();
        choose(w, 3);
        // With SelectedSubjectID cleared, saving "R3E" shows no message and writes nothing.
        w->SelectedSubjectID = 0;
        setFormula(w, QStringLiteral("R3E"), 0);
        click(w->Command31);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(storedFormula(ids_[2]), QStringLiteral("R1E*2"));
    }

    void expandingStoresTheProfitFormula() {
        InteractionScript script;
        W* w = open();
        choose(w, 1);
        // Code 9999 belongs to row 6, so expanding makes that subject current and loads its
        // formula. The expansion goes into the code box's Tag property, into the system's index
        // row with updatedate NULL, and into grid columns 10 and 11.
        w->Text10->setText(QStringLiteral("9999"));
        click(w->Command43[0]);
        QVERIFY(script.messages().isEmpty());
        // The total becomes the formula's subject.
        QCOMPARE(w->Text9->text(), QStringLiteral("6"));
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R5E-R2E"));
        const QString expanded = QStringLiteral("((R1E*2)+R4E)-R2E");
        QCOMPARE(w->Text10->property("Tag").toString(), expanded);
        QCOMPARE(table(QStringLiteral("SELECT 利润计算公式, 利润计算对应科目, updatedate FROM "
                                      "预算体系索引 WHERE ID = ?"),
                       {system_}),
                 QStringList{expanded + QStringLiteral("|9999|NULL")});
        const int row = rowOf(w->MSFlexGrid1, 1, QStringLiteral("S1"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(row, 10), expanded);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(row, 11), QStringLiteral("9999"));

        // After the box is cleared, Command43[1] puts the stored expansion back into the editor.
        click(w->Command30);
        click(w->Command43[1]);
        QCOMPARE(w->Text4->toPlainText(), expanded);
    }

    void aCodeOfNoSubjectExpandsTheFormulaBox() {
        InteractionScript script;
        W* w = open();
        choose(w, 5);
        setFormula(w, QStringLiteral("R3E*R3E"), 0);
        // 8888 matches no subject, so the editor's own text is expanded. Each R3E becomes (R1E*2),
        // which gives (R1E*2)*(R1E*2).
        w->Text10->setText(QStringLiteral("8888"));
        click(w->Command43[0]);
        QCOMPARE(table(QStringLiteral("SELECT 利润计算公式, 利润计算对应科目 FROM 预算体系索引 "
                                      "WHERE ID = ?"),
                       {system_}),
                 QStringList{"(R1E*2)*(R1E*2)|8888"});
        // An empty box writes the known expansion again.
        click(w->Command30);
        w->Text10->setText(QStringLiteral("7777"));
        click(w->Command43[0]);
        QCOMPARE(table(QStringLiteral("SELECT 利润计算公式, 利润计算对应科目 FROM 预算体系索引 "
                                      "WHERE ID = ?"),
                       {system_}),
                 QStringList{"(R1E*2)*(R1E*2)|7777"});
        QVERIFY(script.messages().isEmpty());
    }

    void expandingDoesNothingWithoutASystemOrACode() {
        InteractionScript script;
        W* w = open();
        choose(w, 6);
        // Expanding with an empty code box does nothing.
        click(w->Command43[0]);
        // Once no system is selected, expanding even with a code and a formula leaves the only
        // index row's formula NULL.
        click(w->Command1);  // "新增" of the systems editor: no system selected
        QCOMPARE(w->SelectedSystemID, 0);
        w->Text10->setText(QStringLiteral("9999"));
        setFormula(w, QStringLiteral("R5E"), 0);
        click(w->Command43[0]);
        QCOMPARE(table(QStringLiteral("SELECT 利润计算公式 FROM 预算体系索引")),
                 QStringList{"NULL"});
        QVERIFY(script.messages().isEmpty());
    }

    void expandingForASystemDeletedMeanwhileReloadsTheList() {
        InteractionScript script;
        W* w = open();
        // The system row is removed behind the window. Expanding reports it, clears the selection
        // and reloads the systems grid down to its header row.
        db_->exec(QStringLiteral("DELETE FROM 预算体系索引 WHERE ID = ?"), {system_});
        w->Text10->setText(QStringLiteral("9999"));
        script.expectMessage(QStringLiteral("该预算体系已不存在"));
        click(w->Command43[0]);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(w->SelectedSystemID, 0);
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
    }

    void anExpansionThatFailsWritesNothing_data() {
        QTest::addColumn<QList<Subject>>("subjects");
        QTest::addColumn<QString>("message");
        // The total references row 1, whose R1E+1 refers to itself.
        QTest::newRow("direct cycle")
            << QList<Subject>{{"1001", "甲", "R1E+1"}, {"9999", "合计", "R1E"}}
            << "无法解析：公式循环引用（第1行→第1行）。";
        QTest::newRow("three-step cycle") << QList<Subject>{{"1001", "甲", "R2E"},
                                                            {"1002", "乙", "R3E"},
                                                            {"1003", "丙", "R1E"},
                                                            {"9999", "合计", "R1E"}}
                                          << "无法解析：公式循环引用（第1行→第2行→第3行→第1行）。";
        QTest::newRow("row beyond the list")
            << QList<Subject>{{"1001", "甲", "R3E"}, {"9999", "合计", "R1E"}}
            << "无法解析：第1行科目的公式中的引用“R3E”超出科目列表（共2个科目）。";
        QTest::newRow("an R without its E at the end")
            << QList<Subject>{{"9999", "合计", "1+R"}} << "无法解析：公式中的“R”缺少结尾的“E”。";
        // Nineteen digits cannot name one of the list's subjects, and the message cuts the
        // reference short with "…".
        QTest::newRow("a row of 19 digits")
            << QList<Subject>{{"9999", "合计", "R1234567890123456789E"}}
            << "无法解析：公式中的引用“R1234567890123456789…”超出科目列表（共1个科目）。";
        // Subject 1 has no formula and subject k refers to row k - 1 twice, so each level doubles
        // the number of R1E references. Row 26 would need 2^25 = 33554432 of them, far past the
        // 1000000-character limit.
        QList<Subject> doubling{{"1001", "甲", {}}};
        for (int k = 2; k <= 26; ++k) {
            doubling << Subject{QStringLiteral("%1").arg(1000 + k), QStringLiteral("乙"),
                                QStringLiteral("R%1E+R%1E").arg(k - 1)};
        }
        doubling << Subject{"9999", "合计", "R26E"};
        QTest::newRow("25 doubling levels")
            << doubling << "无法解析：展开后的公式超过1000000个字符，未保存。";
    }
    // Every failed expansion shows its message with the standard title, writes nothing to the
    // index row and leaves the Tag empty.
    void anExpansionThatFailsWritesNothing() {
        QFETCH(QList<Subject>, subjects);
        QFETCH(QString, message);
        InteractionScript script;
        W* w = open(subjects);
        w->Text10->setText(QStringLiteral("9999"));
        script.expectMessage(message);
        click(w->Command43[0]);
        QCOMPARE(shown(script).text, message);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(table(QStringLiteral("SELECT 利润计算公式, 利润计算对应科目 FROM 预算体系索引")),
                 QStringList{"NULL|NULL"});
        QVERIFY(w->Text10->property("Tag").toString().isEmpty());
    }

    void anUnsavedMoveAndAPreparedRowChangeNothing() {
        InteractionScript script;
        W* w = open();
        // The first subject moved down without saving, and a row prepared at row 3.
        w->SSTab1->setCurrentIndex(1);
        // On the subjects tab, the first subject is moved down without saving and a blank row is
        // prepared at row 3, as the codes in the grid show.
        clickRow(w->MSFlexGrid2, 1);
        click(w->Command27[1]);
        clickRow(w->MSFlexGrid2, 3);
        click(w->Command26);
        QCOMPARE(column(w->MSFlexGrid2, 1),
                 (QStringList{"600101", "6001", "", "600102", "600103", "600104", "9999"}));

        w->SSTab1->setCurrentIndex(2);
        w->Text10->setText(QStringLiteral("9999"));
        // The expansion is still the worked example's, so unsaved moves leave the formulas' rows
        // where they were saved.
        click(w->Command43[0]);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R5E-R2E"));
        QCOMPARE(w->Text10->property("Tag").toString(), QStringLiteral("((R1E*2)+R4E)-R2E"));
        // The list's first row shows the subject saved second, and below the prepared row the
        // lists differ by a row: a click inserts the saved position all the same.
        setFormula(w, QString(), 0);
        // Grid row 1 now shows 600101, saved second, so it inserts R2E. Row 4 inserts R4E, the
        // saved position of the subject shown there.
        clickRow(w->MSFlexGrid3, 1);
        clickRow(w->MSFlexGrid3, 4);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R2ER4E"));
        QVERIFY(script.messages().isEmpty());
    }

    void referencesNameWhatStandsAtTheirPosition() {
        InteractionScript script;
        W* w = open({{"1001", "甲", {}},
                     {"1002", "乙", "1"},
                     {"1003", "丙", "2"},
                     {"9999", "合计", "R2E+R3E"}});
        w->Text10->setText(QStringLiteral("9999"));
        // Rows 2 and 3 hold "1" and "2", and each expanded formula is wrapped in parentheses.
        click(w->Command43[0]);
        QCOMPARE(w->Text10->property("Tag").toString(), QStringLiteral("(1)+(2)"));

        // "↓" on 乙 and "保存序号".
        w->SSTab1->setCurrentIndex(1);
        // After 乙 moves down and the order is saved, R2E names 丙 and R3E names 乙. The total's text
        // stays the same while its expansion becomes (2)+(1).
        clickRow(w->MSFlexGrid2, 2);
        click(w->Command27[1]);
        click(w->Command28);
        QCOMPARE(column(w->MSFlexGrid3, 2), (QStringList{"甲", "丙", "乙", "合计"}));

        w->SSTab1->setCurrentIndex(2);
        click(w->Command43[0]);
        QCOMPARE(w->Text4->toPlainText(), QStringLiteral("R2E+R3E"));
        QCOMPARE(storedFormula(ids_[3]), QStringLiteral("R2E+R3E"));
        QCOMPARE(
            table(QStringLiteral("SELECT 利润计算公式 FROM 预算体系索引 WHERE ID = ?"), {system_}),
            QStringList{"(2)+(1)"});
        QVERIFY(script.messages().isEmpty());
    }

    void theFormulaListIsFittedAndColoured() {
        InteractionScript script;
        W* w = open();
        QCOMPARE(column(w->MSFlexGrid3, 1),
                 (QStringList{"6001", "600101", "600102", "600103", "600104", "9999"}));
        // Row 1's name cell is blue on cyan and bold, while row 2 is not bold.
        w->MSFlexGrid3->setRow(1);
        w->MSFlexGrid3->setCol(2);
        QCOMPARE(w->MSFlexGrid3->CellForeColor(), QColor(0, 0, 255));
        QCOMPARE(w->MSFlexGrid3->CellBackColor(), QColor(100, 255, 255));
        QVERIFY(w->MSFlexGrid3->CellFontBold());
        w->MSFlexGrid3->setRow(2);
        QVERIFY(!w->MSFlexGrid3->CellFontBold());
        // The name column is wider than the longest name, and the last column is hidden with width
        // 0.
        QVERIFY(w->MSFlexGrid3->ColWidth(2) >
                w->MSFlexGrid3->TextWidth(QStringLiteral("利润合计"), w->font()));
        QCOMPARE(w->MSFlexGrid3->ColWidth(w->MSFlexGrid3->Cols() - 1), 0);
    }
};

// Registers the suite with the test runner. The moc include that follows is needed because the
// Q_OBJECT class lives in this .cpp file.
QELMORA_TEST_SUITE(TestBudgetFormulaTab)
#include "tst_budget_formula_tab.moc"
