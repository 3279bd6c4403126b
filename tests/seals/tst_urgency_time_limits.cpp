/*
 * Tests of the window that sets hours and a post for the two urgency levels, 紧急 and 一般, driven
 * through its widgets against a fresh fixture database per test. Each test seeds 紧急程度时间段设置 with
 * addRow, opens the window with openLimits, then acts through clicks, keys, the clipboard,
 * composed text and the post picker tree. It checks the four boxes and the rows that stored()
 * reads back. An InteractionScript made in each test records message boxes, and any expected
 * message is declared before the click that raises it.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/app_info.h"
#include "platform/tree_view.h"
#include "seals/urgency_time_limits.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;
using Window = frm紧急程度时间段设置;

namespace {

// Writes one row through the shared connection gConn. The post defaults to an empty QVariant, so a
// row added without one is stored with a NULL post, as stored() later shows.
void addRow(const QVariant& name, const QVariant& hours, const QVariant& post = {}) {
    gConn.exec(
        QStringLiteral("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES (?, ?, ?)"),
        testsupport::typedNulls({name, hours, post}));
}

// The rows as stored, in the order they were added: "名称|时间长度|岗位", NULL as "NULL".
QStringList stored() {
    return testsupport::table(
        QStringLiteral("SELECT 名称, 时间长度, 岗位 FROM 紧急程度时间段设置 ORDER BY rowid"));
}

// The window as an opening procedure would show it: nothing in the menus opens it.
Window* openLimits() {
    // The main window is shown before the form is fetched and shown. The pointer returned refers
    // to the instance the platform holds, so every test works on that same form object.
    testsupport::showMainWindow();
    Window& w = platform::forms::instance<Window>();
    w.Show();
    return &w;
}

// The four boxes: hours and post of "紧急", then of "一般".
QStringList boxes(const Window* w) {
    // The order is not the widgets' numbering: Text3 pairs with Text1 and Text4 with Text2.
    return {w->Text1->text(), w->Text3->text(), w->Text2->text(), w->Text4->text()};
}

using testsupport::click;

// The centre is in viewport coordinates and only lands on the node once it is scrolled into view,
// which is why both click helpers call EnsureVisible first.
QPoint centreOf(const platform::TreeView* tree, const QString& key) {
    return tree->visualItemRect(tree->Node(key)).center();
}

void clickNode(platform::TreeView* tree, const QString& key) {
    tree->Node(key)->EnsureVisible();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centreOf(tree, key));
}

void doubleClickNode(platform::TreeView* tree, const QString& key) {
    tree->Node(key)->EnsureVisible();
    // The double click goes through testsupport::clickOnScreen with its flag set rather than
    // through QTest.
    testsupport::clickOnScreen(tree->viewport(), centreOf(tree, key), true);
}

// Walks from the first child along Next siblings, so keys come in tree order; a node with no
// children gives an empty list.
QStringList childKeys(const platform::TreeNode* node) {
    QStringList out;
    for (const platform::TreeNode* c = node->Child(); c != nullptr; c = c->Next()) {
        out << c->Key();
    }
    return out;
}

}  // namespace

// Each private slot is one test, with init before it and cleanup after it; db_ owns the fixture
// database for the length of one test.
class TestUrgencyTimeLimits : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        // A new database per test, so rows and triggers added by one test never reach the next.
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        // A post of no known category and a stopped one.
        db_->exec(QStringLiteral(
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 终止日期) "
            "VALUES ('P05', '保洁员', '0101', 'Z', NULL), ('P09', '已撤岗', '0101', 'B', "
            "'2024-01-01')"));
    }

    // Hands the database to endWindowTest, which closes the test's windows and database.
    void cleanup() { testsupport::endWindowTest(db_); }

    // The window opens only through openLimits. It starts with the picker hidden, and both post
    // boxes are read-only, so a post can only come from the picker or be cleared.
    void noMenuItemOpensIt() {
        InteractionScript script;
        Window* w = openLimits();
        QCOMPARE(w->caption(), QStringLiteral("紧急程度时间段设置"));
        QVERIFY(MDIForm1::instance().menuItem(w->caption()) == nullptr);
        QVERIFY(!w->TreeView2->isVisible());
        QVERIFY(w->Text3->isReadOnly() && w->Text4->isReadOnly());
    }

    void emptyTableSavesBothLevels() {
        InteractionScript script;
        Window* w = openLimits();
        // With no rows, both hour boxes show 0 and both post boxes are blank; the picker tree has
        // a single root.
        QCOMPARE(boxes(w), (QStringList{"0", "", "0", ""}));
        QCOMPARE(w->TreeView2->Roots().size(), 1);
        click(w->Command1);
        // Saving an empty table inserts 紧急 and then 一般, each with 0 hours and a NULL post.
        QCOMPARE(stored(), (QStringList{"紧急|0|NULL", "一般|0|NULL"}));
        QCOMPARE(boxes(w), (QStringList{"0", "", "0", ""}));
        QVERIFY(script.messages().isEmpty());
    }

    // Only the two levels show; a post without a row shows as its code and a blank and is
    // kept as it is; a stopped post shows with its name.
    void loadingAndSavingUntouched() {
        addRow(QStringLiteral("一般"), 48, QStringLiteral("X99"));
        addRow(QStringLiteral("紧急"), 8, QStringLiteral("P09"));
        // 特急 is neither level, so it is neither shown nor changed by the save.
        addRow(QStringLiteral("特急"), 2, QStringLiteral("P01"));
        InteractionScript script;
        Window* w = openLimits();
        QCOMPARE(boxes(w), (QStringList{"8", "P09 已撤岗", "48", "X99 "}));
        click(w->Command1);
        // The save writes back the same values in place: rowid order, and with it the list, is
        // unchanged, and X99 is kept although no post matches it.
        QCOMPARE(stored(), (QStringList{"一般|48|X99", "紧急|8|P09", "特急|2|P01"}));
        QVERIFY(script.messages().isEmpty());
    }

    void nullHoursShowEmpty() {
        addRow(QStringLiteral("紧急"), QVariant(), QStringLiteral("P01"));
        addRow(QStringLiteral("一般"), 24);
        InteractionScript script;
        Window* w = openLimits();
        // A NULL hours value shows as an empty box, not as 0.
        QCOMPARE(boxes(w), (QStringList{"", "P01 总经理", "24", ""}));
        // The picker tree already holds department $0101 before the picker is opened.
        QVERIFY(w->TreeView2->Node(QStringLiteral("$0101")) != nullptr);
        QVERIFY(script.messages().isEmpty());
    }

    // Hours a whole-number column would refuse are refused before anything is written.
    void hoursRefused_data() {
        QTest::addColumn<QString>("urgent");
        QTest::addColumn<QString>("ordinary");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty 紧急") << ""
                                    << "5"
                                    << "Text1";
        QTest::newRow("empty 一般") << "5"
                                    << ""
                                    << "Text2";
        QTest::newRow("blanks only") << "5"
                                     << "   "
                                     << "Text2";
        QTest::newRow("minus after") << "5-"
                                     << "5"
                                     << "Text1";
        QTest::newRow("a lone minus") << "-"
                                      << "5"
                                      << "Text1";
        QTest::newRow("a fraction") << "5"
                                    << "1.5"
                                    << "Text2";
        QTest::newRow("beyond the column") << "2147483648"
                                           << "5"
                                           << "Text1";
        QTest::newRow("a comma") << "1,5"
                                 << "5"
                                 << "Text1";
    }

    void hoursRefused() {
        QFETCH(QString, urgent);
        QFETCH(QString, ordinary);
        QFETCH(QString, focus);
        addRow(QStringLiteral("紧急"), 8);
        addRow(QStringLiteral("一般"), 48);
        InteractionScript script;
        Window* w = openLimits();
        w->Text1->setText(urgent);
        w->Text2->setText(ordinary);
        // The message is declared before the click so the script can answer it when the box
        // appears.
        script.expectMessage(QStringLiteral("时间长度不能为空，请输入整数！"));
        click(w->Command1);
        QCOMPARE(script.messages().last().icon, ui::Icon::Information);
        QCOMPARE(script.messages().last().title, platform::exeName());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The seeded 8 and 48 remain, so nothing was written for either level.
        QCOMPARE(stored(), (QStringList{"紧急|8|NULL", "一般|48|NULL"}));
    }

    // Surrounding blanks are trimmed before saving; a leading minus and 2147483647 are kept
    // exactly.
    void hoursSavedAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("a minus sign") << "-5"
                                      << "-5";
        QTest::newRow("blanks around") << " 12 "
                                       << "12";
        QTest::newRow("zero") << "0"
                              << "0";
        QTest::newRow("largest the column takes") << "2147483647"
                                                  << "2147483647";
    }

    // Every row of a level's name is updated.
    void hoursSavedAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        addRow(QStringLiteral("紧急"), 8);
        addRow(QStringLiteral("一般"), 48);
        // A second 紧急 row. After the save, both 紧急 rows hold the typed value and the 一般 row is
        // untouched.
        addRow(QStringLiteral("紧急"), 9);
        InteractionScript script;
        Window* w = openLimits();
        w->Text1->setText(typed);
        click(w->Command1);
        QCOMPARE(stored(), (QStringList{"紧急|" + saved + "|NULL", "一般|48|NULL",
                                        "紧急|" + saved + "|NULL"}));
        QVERIFY(script.messages().isEmpty());
    }

    // Keys are typed after the initial "0". Digits and minus pass, so "12" gives "012" and "-"
    // gives "0-", though the save would refuse that value as "minus after". Any other printable
    // key shows one message and is dropped. Backspace at position 1 deletes the "0".
    void keyFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("refusals");
        QTest::newRow("digits") << "12"
                                << "012" << 0;
        QTest::newRow("a minus sign") << "-"
                                      << "0-" << 0;
        QTest::newRow("a letter") << "a"
                                  << "0" << 1;
        QTest::newRow("a point") << "."
                                 << "0" << 1;
        QTest::newRow("a blank") << " "
                                 << "0" << 1;
        QTest::newRow("backspace") << "\b"
                                   << "" << 0;
    }

    void keyFilter() {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, refusals);
        InteractionScript script;
        Window* w = openLimits();
        // Both hour boxes filter alike; each box's expected messages are queued before its keys,
        // for 2 × refusals in all.
        for (QLineEdit* box : {w->Text1, w->Text2}) {
            for (int i = 0; i < refusals; ++i) {
                script.expectMessage(QStringLiteral("只能输入数字"));
            }
            // Puts the cursor just after the "0" the empty table shows.
            box->setCursorPosition(1);
            QTest::keyClicks(box, typed);
            QCOMPARE(box->text(), after);
        }
        QCOMPARE(script.messages().size(), 2 * refusals);
    }

    // Pasted and composed text keeps its digits and minus signs, without a message. Enter and
    // Backspace pass as keys, but in pasted text they are characters like any other.
    void pastedAndComposedHours_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QString>("after");
        // Traced: "1a 2.5" pasted after the "0" keeps 1, 2 and 5, giving "0125"; composing "小时-3"
        // then keeps "-3", giving "0125-3". In the next row the pasted control characters are
        // dropped, giving "01234", and "-5" follows.
        QTest::newRow("letters, blanks and a point") << "1a 2.5"
                                                     << "小时-3"
                                                     << "0125-3";
        QTest::newRow("Enter, Tab and Backspace") << "1\r2\t3\b4\r\n"
                                                  << "-5"
                                                  << "01234-5";
    }
    void pastedAndComposedHours() {
        QFETCH(QString, pasted);
        QFETCH(QString, composed);
        QFETCH(QString, after);
        InteractionScript script;
        Window* w = openLimits();
        for (QLineEdit* box : {w->Text1, w->Text2}) {
            box->setCursorPosition(1);
            QApplication::clipboard()->setText(pasted);
            // The paste goes through Ctrl+V from the clipboard, and the composed text lands after
            // it.
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            testsupport::composeText(box, composed);
            QCOMPARE(box->text(), after);
        }
        QVERIFY(script.messages().isEmpty());
    }

    void clearedPostSavesNull() {
        addRow(QStringLiteral("紧急"), 8, QStringLiteral("P01"));
        addRow(QStringLiteral("一般"), 48, QStringLiteral("P02"));
        InteractionScript script;
        Window* w = openLimits();
        // Command6 clears only the 一般 post box (Text4); the 紧急 post stays.
        click(w->Command6);
        QCOMPARE(boxes(w), (QStringList{"8", "P01 总经理", "48", ""}));
        click(w->Command1);
        // A cleared post is saved as NULL, not as an empty string.
        QCOMPARE(stored(), (QStringList{"紧急|8|P01", "一般|48|NULL"}));
    }

    // One picker serves both lines; posts come with a department's first click, any
    // category's, live ones only.
    void pickerFillsTheLineItWasOpenedFor() {
        InteractionScript script;
        Window* w = openLimits();
        testsupport::openDropDown(w->Command4);
        QVERIFY(w->TreeView2->isVisible());
        platform::TreeNode* finance = w->TreeView2->Node(QStringLiteral("$0101"));
        clickNode(w->TreeView2, QStringLiteral("$0101"));
        // The first click on a department loads its live posts as children keyed "G" plus the post
        // code. P05 is included despite its unknown category 'Z', and the stopped P09 is left out.
        QCOMPARE(childKeys(finance), (QStringList{"GP02", "GP03", "GP05"}));
        // The "OK" tag marks the department as loaded; the second click adds nothing, so it still
        // has three children.
        QCOMPARE(finance->Tag(), QStringLiteral("OK"));
        QCOMPARE(w->TreeView2->Node(QStringLiteral("GP05"))->Text(), QStringLiteral("P05 保洁员"));
        clickNode(w->TreeView2, QStringLiteral("$0101"));
        QCOMPARE(finance->Children(), 3);

        // A department is no post to take.
        doubleClickNode(w->TreeView2, QStringLiteral("$0101"));
        QVERIFY(w->TreeView2->isVisible());
        QCOMPARE(boxes(w), (QStringList{"0", "", "0", ""}));
        doubleClickNode(w->TreeView2, QStringLiteral("GP03"));
        QVERIFY(!w->TreeView2->isVisible());
        // Command4 opened the picker for 一般, so the post lands in Text4 as code and name, and
        // focus moves to Command1.
        QCOMPARE(boxes(w), (QStringList{"0", "", "0", "P03 出纳"}));
        QCOMPARE(QApplication::focusWidget(), w->Command1);

        testsupport::openDropDown(w->Command3);
        // A single click on a post node also takes it; opened through Command3, it fills Text3 and
        // moves focus to Text2.
        clickNode(w->TreeView2, QStringLiteral("GP02"));
        QVERIFY(!w->TreeView2->isVisible());
        QCOMPARE(boxes(w), (QStringList{"0", "P02 会计", "0", "P03 出纳"}));
        QCOMPARE(QApplication::focusWidget(), w->Text2);
        click(w->Command1);
        // Only post codes are saved, not the names shown in the boxes.
        QCOMPARE(stored(), (QStringList{"紧急|0|P02", "一般|0|P03"}));
        QVERIFY(script.messages().isEmpty());
    }

    // The picker covers 确定 and 关闭: Esc puts it away; Enter takes a post.
    void keysOnThePicker() {
        InteractionScript script;
        Window* w = openLimits();
        testsupport::openDropDown(w->Command3);
        QTest::keyClick(w->TreeView2, Qt::Key_Escape);
        QVERIFY(!w->TreeView2->isVisible());
        QVERIFY(w->Command1->isVisible());
        // After Esc, focus returns to the button that opened the picker.
        QCOMPARE(QApplication::focusWidget(), w->Command3);

        testsupport::openDropDown(w->Command4);
        // Clicking department $01 loads its posts, so GP01 exists to be selected before Enter
        // takes it.
        clickNode(w->TreeView2, QStringLiteral("$01"));
        w->TreeView2->setSelectedItem(w->TreeView2->Node(QStringLiteral("GP01")));
        QTest::keyClick(w->TreeView2, Qt::Key_Return);
        QVERIFY(!w->TreeView2->isVisible());
        QCOMPARE(w->Text4->text(), QStringLiteral("P01 总经理"));
        QVERIFY(script.messages().isEmpty());
    }

    // Both rows are written in one transaction: when the second fails, the first is not
    // written either, and the failure's description is shown.
    void failingSecondRowWritesNeither_data() {
        // With rows present the save updates them; with an empty table it inserts them. The
        // triggers cover both paths.
        QTest::addColumn<bool>("rowsStored");
        QTest::newRow("updates") << true;
        QTest::newRow("inserts") << false;
    }

    void failingSecondRowWritesNeither() {
        QFETCH(bool, rowsStored);
        if (rowsStored) {
            addRow(QStringLiteral("紧急"), 8);
            addRow(QStringLiteral("一般"), 48);
        }
        for (const char* when : {"INSERT", "UPDATE"}) {
            // Triggers on INSERT and UPDATE abort any row named 一般, and their RAISE text is the
            // message the window must show.
            db_->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON 紧急程度时间段设置 "
                                     "WHEN NEW.名称 = '一般' BEGIN SELECT RAISE(ABORT, "
                                     "'一般 refused'); END")
                          .arg(QLatin1String(when)));
        }
        // A snapshot taken before the window opens, empty in the inserts case, which must still
        // hold after the failed save, so the 紧急 row is rolled back too.
        const QStringList before = stored();
        InteractionScript script;
        Window* w = openLimits();
        w->Text1->setText(QStringLiteral("1"));
        w->Text2->setText(QStringLiteral("2"));
        script.expectMessage(QStringLiteral("一般 refused"));
        click(w->Command1);
        QCOMPARE(script.messages().last().icon, ui::Icon::Information);
        QCOMPARE(script.messages().last().title, platform::exeName());
        QCOMPARE(stored(), before);
        // The boxes keep the typed values after the failure.
        QCOMPARE(boxes(w), (QStringList{"1", "", "2", ""}));
    }

    void droppedConnectionWritesNothing() {
        addRow(QStringLiteral("紧急"), 8);
        addRow(QStringLiteral("一般"), 48);
        InteractionScript script;
        Window* w = openLimits();
        w->Text1->setText(QStringLiteral("1"));
        // The connection is closed after the window has loaded, so only the save meets the closed
        // connection.
        gConn.close();
        script.expectMessage(QString());
        click(w->Command1);
        // The connection is reopened with gConnString before the table is read back.
        gConn.open(gConnString);
        QCOMPARE(stored(), (QStringList{"紧急|8|NULL", "一般|48|NULL"}));
        QCOMPARE(w->Text1->text(), QStringLiteral("1"));
    }
};

// Registers the test class with the suite; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QELMORA_TEST_SUITE(TestUrgencyTimeLimits)
#include "tst_urgency_time_limits.moc"
