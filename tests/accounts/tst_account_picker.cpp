/*
 * Tests the account picker window frm会计科目浏览 against a fixture database that init fills with seven
 * accounts for each test. Each test opens the picker through its static Open, either modeless or
 * modal through openModal, with a context word and a receiver. It then clicks nodes or presses
 * keys, presses 选择 (Command1) or 取消 (Command2), and checks the picker's two boxes and what the
 * receiver recorded. Caller records every receiver call as a text|… or apart|… string, so expected
 * answers compare as string lists. gone flushes deferred deletes so that picker() is null once a
 * closed picker is really destroyed.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "suite.h"

#include "accounts/account_picker.h"
#include "accounts_fixture.h"
#include "fixture_db.h"
#include "focus_frame.h"
#include "interaction_script.h"
#include "modal.h"
#include "open_windows.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/shared_connection.h"
#include "window_test.h"

using platform::TreeNode;
using testaccounts::addAccount;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// A window that asks for accounts as the picker's callers do: one-text answers into Text3
// (the tax word into column 2 of MSFlexGrid1's current row), code and name into Text1(0)
// and Text1(1) (the category word into columns 1 and 2 of MSFlexGrid2's current row).
class Caller : public platform::Form, public AccountReceiver {
public:
    // The grids get 4 rows and 3 columns, so tests can make rows 1 to 3 current and read or write
    // columns 1 and 2 without resizing.
    Caller() : Form(Kind::TopLevel) {
        setObjectName(QStringLiteral("Caller"));
        Text1 = {new QLineEdit(this), new QLineEdit(this)};
        Text3 = new QLineEdit(this);
        // Looping over pointers to the members lets one body create and size both grids.
        for (platform::FlexGrid** grid : {&MSFlexGrid1, &MSFlexGrid2}) {
            *grid = new platform::FlexGrid(this);
            (*grid)->setRows(4);
            (*grid)->setCols(3);
        }
    }

    // Records the call before routing it, so tests see it even when the word matches neither
    // branch. MSFlexGrid1's Row() is read when the answer arrives, so the cell written belongs to
    // the row current at 选择, not the row current when the picker opened.
    void receiveAccountText(const QString& word, const QString& text) override {
        calls << QStringLiteral("text|%1|%2").arg(word, text);
        if (log != nullptr) {
            *log << calls.back();
        }
        if (word == accounts::kCategoryTaxWord) {
            MSFlexGrid1->setTextMatrix(MSFlexGrid1->Row(), 2, text);
        } else {
            Text3->setText(text);
        }
    }
    // Example: with MSFlexGrid2 at row 2 and kCategoryWord, choosing 1001 sets cell (2,1) to 1001
    // and cell (2,2) to 库存现金. Any other word overwrites both Text1 boxes instead.
    void receiveAccount(const QString& word, const QString& code, const QString& name) override {
        calls << QStringLiteral("apart|%1|%2|%3").arg(word, code, name);
        if (log != nullptr) {
            *log << calls.back();
        }
        if (word == accounts::kCategoryWord) {
            MSFlexGrid2->setTextMatrix(MSFlexGrid2->Row(), 1, code);
            MSFlexGrid2->setTextMatrix(MSFlexGrid2->Row(), 2, name);
        } else {
            Text1[0]->setText(code);
            Text1[1]->setText(name);
        }
    }

    std::array<QLineEdit*, 2> Text1;
    QLineEdit* Text3;
    platform::FlexGrid* MSFlexGrid1;
    platform::FlexGrid* MSFlexGrid2;
    // Every receiver call in order, as text|word|text or apart|word|code|name; an empty argument
    // leaves an empty field, as in apart|年月性质|1003|.
    QStringList calls;
    // Where the calls are also written, for a caller that may be gone when they are read.
    QStringList* log = nullptr;
};

// The picker that is open now, or null when none exists. Tests call this after each step instead
// of keeping a pointer, because closing the picker destroys it.
frm会计科目浏览* picker() {
    return platform::forms::existing<frm会计科目浏览>();
}

// Deferred deletions run only from the event loop; sending them here lets a test check, right
// after a close, that the picker has been destroyed.
void gone() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clicks a node as the user does, opening the way to it first.
void clickNode(const QString& code) {
    platform::TreeView* tree = picker()->TreeView1;
    // Tree nodes are keyed by '$' followed by the account code.
    TreeNode* node = tree->Node(QLatin1Char('$') + code);
    QVERIFY(node != nullptr);
    // EnsureVisible expands the ancestors of a child such as 100201 and scrolls it into view, so
    // visualItemRect gives a rectangle that can actually be clicked.
    node->EnsureVisible();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// Clicks the expand arrow beside a top-level node, which expands it without clicking it.
void clickExpandArrow(const QString& code) {
    platform::TreeView* tree = picker()->TreeView1;
    // The arrow sits in the indentation to the left of the item's rectangle, so the click goes
    // half an indentation left of row.left(), at the row's vertical centre. Example: with an
    // indentation of 20 and row.left() at 20, the click lands at x = 10.
    const QRect row = tree->visualItemRect(tree->Node(QLatin1Char('$') + code));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree->indentation() / 2, row.center().y()));
}

// Opens the picker modal and runs the steps while it waits; it is closed after them.
void openModal(const QString& word, AccountReceiver* receiver, const std::function<void()>& steps) {
    // whileModal runs the first lambda, which opens the picker modal, then runs the second lambda
    // while that modal waits; a false result fails the calling test.
    QVERIFY(testsupport::whileModal<frm会计科目浏览>(
        [&] { frm会计科目浏览::Open(word, receiver, true); }, [&](frm会计科目浏览&) { steps(); }));
}

QStringList boxes() {
    // Both boxes go into one list, so a single QCOMPARE checks code and name together.
    return {picker()->Text1[0]->text(), picker()->Text1[1]->text()};
}

}  // namespace

class TestAccountPicker : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        // A fresh fixture database for every test, so accounts added or tables dropped in one test
        // do not reach the next.
        db_ = std::make_unique<FixtureDb>();
        addAccount(QStringLiteral("1001"), QStringLiteral("库存现金"));
        addAccount(QStringLiteral("1002"), QStringLiteral("银行存款"));
        // The third argument names the parent code, which makes 100201 a child of 1002, as the
        // outline 1002{100201} shows.
        addAccount(QStringLiteral("100201"), QStringLiteral("工商银行 基本户"),
                   QStringLiteral("1002"));
        // A NULL name, used to check node text and answers for an account without a name.
        addAccount(QStringLiteral("1003"), QVariant());
        // 1004 is the account the tests treat as terminated; it must still appear and still be
        // choosable.
        addAccount(QStringLiteral("1004"), QStringLiteral("旧科目"), QVariant(), true);
        addAccount(QStringLiteral("2221"), QStringLiteral("应交税费"));
        addAccount(QStringLiteral("222101"), QStringLiteral("进项税额"), QStringLiteral("2221"));
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    // Opened without a word or receiver and not modal, the picker must be its own top-level window
    // with only a close button, a fixed size given in twips, and controls at twip positions.
    void opensAsAFixedDialog() {
        InteractionScript script;
        frm会计科目浏览::Open(QString(), nullptr, false);
        frm会计科目浏览* w = picker();
        QVERIFY(w != nullptr);
        QVERIFY(w->isVisible());
        QCOMPARE(w->caption(), QStringLiteral("会计科目浏览"));
        QVERIFY(w->isWindow());
        QVERIFY(w->subWindow() == nullptr);
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Example: at 15 twips per pixel, 6210 by 6945 twips would be 414 by 463 pixels.
        QCOMPARE(w->size(), QSize(platform::twipsToPixels(6210), platform::twipsToPixels(6945)));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        const auto at = [](int left, int top, int width, int height) {
            return QRect(platform::twipsToPixels(left), platform::twipsToPixels(top),
                         platform::twipsToPixels(width), platform::twipsToPixels(height));
        };
        QCOMPARE(w->TreeView1->geometry(), at(60, 60, 6045, 5685));
        QCOMPARE(w->Text1[0]->geometry(), at(660, 5940, 2895, 375));
        QCOMPARE(w->Text1[1]->geometry(), at(660, 6405, 2895, 375));
        QCOMPARE(w->Command1->geometry(), at(3930, 6120, 1000, 525));
        QCOMPARE(w->Command2->geometry(), at(5040, 6120, 1000, 525));
        QCOMPARE(w->Command1->text(), QStringLiteral("选择"));
        QCOMPARE(w->Command2->text(), QStringLiteral("取消"));
        QCOMPARE(w->Label1->text(), QStringLiteral("代码"));
        QCOMPARE(w->Label2->text(), QStringLiteral("名称"));
        QVERIFY(w->Text1[0]->isReadOnly() && w->Text1[1]->isReadOnly());

        // Every account, terminated ones too, with only the top level showing.
        QCOMPARE(testaccounts::outline(*w->TreeView1),
                 QStringLiteral("1001 1002{100201} 1003 1004 2221{222101}"));
        // A NULL name still gives node text made of the code and one space, the same shape as
        // "1001 库存现金".
        QCOMPARE(w->TreeView1->Node("$1003")->Text(), QStringLiteral("1003 "));
        for (const TreeNode* root : w->TreeView1->Roots()) {
            QVERIFY(!root->Expanded());
        }
        QCOMPARE(boxes(), (QStringList{"", ""}));
        QVERIFY(script.messages().isEmpty());
    }

    void clickAndExpandFillTheBoxes() {
        InteractionScript script;
        Caller caller;
        frm会计科目浏览::Open(accounts::kConversionWord, &caller, false);
        platform::TreeView* tree = picker()->TreeView1;
        // Nothing selected: an expansion fills and marks nothing.
        clickExpandArrow(QStringLiteral("2221"));
        QVERIFY(tree->Node("$2221")->Expanded());
        QCOMPARE(boxes(), (QStringList{"", ""}));
        QVERIFY(tree->SelectedItem() == nullptr);
        // Collapsing again lets the later arrow click expand 2221 a second time, now with a node
        // already selected.
        tree->Node("$2221")->setExpanded(false);
        clickNode(QStringLiteral("1002"));
        QCOMPARE(boxes(), (QStringList{"1002", "银行存款"}));
        // Moving the selection with the Up key fills the boxes just as a click does.
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(boxes(), (QStringList{"1001", "库存现金"}));
        // The expanded node fills the boxes and is marked: what the tree marks is what 选择
        // delivers.
        clickExpandArrow(QStringLiteral("2221"));
        QVERIFY(tree->Node("$2221")->Expanded());
        QCOMPARE(boxes(), (QStringList{"2221", "应交税费"}));
        QCOMPARE(tree->SelectedItem(), tree->Node("$2221"));
        // kConversionWord takes a single text answer, the code and name joined by a space.
        picker()->Command1->click();
        QCOMPARE(caller.calls, QStringList{"text|会计科目转换|2221 应交税费"});
        QCOMPARE(caller.Text3->text(), QStringLiteral("2221 应交税费"));
        // Choosing closes the picker; once deferred deletes are flushed, it no longer exists.
        gone();
        QVERIFY(picker() == nullptr);
    }

    // The tree has the focus when the picker opens and frames no node, since none is chosen
    // and 选择 would deliver nothing; the first arrow key chooses the first node.
    void noNodeFramedBeforeOneIsChosen() {
        InteractionScript script;
        Caller caller;
        frm会计科目浏览::Open(accounts::kConversionWord, &caller, false);
        platform::TreeView* tree = picker()->TreeView1;
        // Focus arrives through the event loop after the window is shown, so this waits for it
        // rather than checking once.
        QTRY_VERIFY(tree->hasFocus());
        QCOMPARE(testsupport::focusFramed(tree), QModelIndexList{});
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->SelectedItem(), tree->Node("$1001"));
        const QModelIndexList framed = testsupport::focusFramed(tree);
        QCOMPARE(framed.size(), 1);
        QCOMPARE(framed.front().data().toString(), QStringLiteral("1001 库存现金"));
        picker()->Command1->click();
        QCOMPARE(caller.calls, QStringList{"text|会计科目转换|1001 库存现金"});
    }

    void chooseWithoutASelectedNodeDoesNothing() {
        InteractionScript script;
        Caller caller;
        frm会计科目浏览::Open(accounts::kConversionWord, &caller, false);
        clickNode(QStringLiteral("1001"));
        // Clearing the selection leaves the boxes filled, so this checks that 选择 goes by the
        // tree's selection and not by the boxes.
        picker()->TreeView1->clearSelection();
        picker()->Command1->click();
        gone();
        // With nothing selected, 选择 does not close the picker, even after deferred deletes are
        // flushed.
        QVERIFY(picker() != nullptr && picker()->isVisible());
        QVERIFY(caller.calls.isEmpty());
        QCOMPARE(boxes(), (QStringList{"1001", "库存现金"}));
    }

    // Each row gives the context word, whether the picker opens modal, the account to click, and
    // the exact calls expected after 选择 and after 取消. Among these rows only 科目类别设置(税额) expects a
    // call on 取消, and that call carries an empty text.
    void contextWords_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("cancelled");

        // The name itself contains a space, so the apart rows show that code and name are split at
        // the code, not at the first space in the text.
        const QString wholeName = QStringLiteral("100201 工商银行 基本户");
        QTest::newRow("会计科目转换: one text, modeless")
            << "会计科目转换" << false << "100201" << QStringList{"text|会计科目转换|" + wholeName}
            << QStringList{};
        QTest::newRow("科目类别设置: code and name, modeless")
            << "科目类别设置" << false << "100201"
            << QStringList{"apart|科目类别设置|100201|工商银行 基本户"} << QStringList{};
        QTest::newRow("科目类别设置(税额): one text; 取消 empties it")
            << "科目类别设置(税额)" << false << "100201"
            << QStringList{"text|科目类别设置(税额)|" + wholeName}
            << QStringList{"text|科目类别设置(税额)|"};
        QTest::newRow("年月性质: code and name, modal")
            << "年月性质" << true << "100201"
            << QStringList{"apart|年月性质|100201|工商银行 基本户"} << QStringList{};
        QTest::newRow("合同类型设置: one text, modal")
            << "合同类型设置" << true << "100201" << QStringList{"text|合同类型设置|" + wholeName}
            << QStringList{};
        QTest::newRow("no word: look-up only")
            << "" << true << "100201" << QStringList{} << QStringList{};
        QTest::newRow("unknown word writes nothing")
            << "合同类型" << false << "100201" << QStringList{} << QStringList{};
        // A trailing space makes the word unknown, so nothing is written.
        QTest::newRow("word compared exactly")
            << "年月性质 " << true << "1001" << QStringList{} << QStringList{};
        QTest::newRow("NULL name, apart")
            << "年月性质" << true << "1003" << QStringList{"apart|年月性质|1003|"} << QStringList{};
        QTest::newRow("NULL name, one text")
            << "合同类型设置" << false << "1003" << QStringList{"text|合同类型设置|1003 "}
            << QStringList{};
        QTest::newRow("terminated account")
            << "会计科目转换" << false << "1004" << QStringList{"text|会计科目转换|1004 旧科目"}
            << QStringList{};
    }
    void contextWords() {
        QFETCH(QString, word);
        QFETCH(bool, modal);
        QFETCH(QString, account);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, cancelled);
        InteractionScript script;
        // Each row runs twice, choosing and then cancelling, each time with a fresh Caller whose
        // grid row 1 holds 旧值 and is current.
        for (const bool choose : {true, false}) {
            Caller caller;
            caller.MSFlexGrid1->setTextMatrix(1, 2, QStringLiteral("旧值"));
            caller.MSFlexGrid1->setRow(1);
            const auto steps = [&] {
                clickNode(account);
                (choose ? picker()->Command1 : picker()->Command2)->click();
            };
            // Modal rows must click inside the steps, because Open does not return until the modal
            // picker closes.
            if (modal) {
                openModal(word, &caller, steps);
            } else {
                frm会计科目浏览::Open(word, &caller, false);
                steps();
            }
            // Both 选择 and 取消 close the picker, so it must be gone after either one.
            gone();
            QVERIFY(picker() == nullptr);
            QCOMPARE(caller.calls, choose ? chosen : cancelled);
        }
        // No run, chosen or cancelled, may show a message.
        QVERIFY(script.messages().isEmpty());
    }

    void callerShowsWhatItReceived() {
        InteractionScript script;
        Caller caller;
        // Row 2 is made current before opening, so the category answer must land in row 2.
        caller.MSFlexGrid2->setRow(2);
        frm会计科目浏览::Open(accounts::kCategoryWord, &caller, false);
        clickNode(QStringLiteral("1001"));
        // Enter on the focused 选择 chooses.
        picker()->Command1->setFocus();
        QTest::keyClick(picker()->Command1, Qt::Key_Return);
        QCOMPARE(caller.MSFlexGrid2->TextMatrix(2, 1), QStringLiteral("1001"));
        QCOMPARE(caller.MSFlexGrid2->TextMatrix(2, 2), QStringLiteral("库存现金"));
        // The same caller asks again, now modal and with another word, and the answer goes to the
        // Text1 boxes rather than the grid.
        openModal(accounts::kReceiptNatureWord, &caller, [] {
            clickNode(QStringLiteral("2221"));
            picker()->Command1->click();
        });
        QCOMPARE(caller.Text1[0]->text(), QStringLiteral("2221"));
        QCOMPARE(caller.Text1[1]->text(), QStringLiteral("应交税费"));
    }

    // The category window asks for an account, then for a tax account and moves to another
    // row before choosing: the answer goes to the tax cell of the row current at 选择.
    void laterCallerAndRowReceive() {
        InteractionScript script;
        Caller caller;
        frm会计科目浏览::Open(accounts::kCategoryWord, &caller, false);
        clickNode(QStringLiteral("1001"));
        frm会计科目浏览* first = picker();
        // A second Open while the picker is showing reuses the same window. Its Tag takes the new
        // word and the boxes keep 1001.
        frm会计科目浏览::Open(accounts::kCategoryTaxWord, &caller, false);
        QCOMPARE(picker(), first);
        QCOMPARE(picker()->Tag, accounts::kCategoryTaxWord);
        QCOMPARE(boxes(), (QStringList{"1001", "库存现金"}));
        // The row is changed after the second Open, and the answer still lands in row 3.
        caller.MSFlexGrid1->setRow(3);
        picker()->Command1->click();
        QCOMPARE(caller.MSFlexGrid1->TextMatrix(3, 2), QStringLiteral("1001 库存现金"));
        // The earlier category word gets no answer; only the latest word is answered.
        QCOMPARE(caller.MSFlexGrid2->TextMatrix(1, 1), QString());

        Caller other;
        frm会计科目浏览::Open(accounts::kConversionWord, &caller, false);
        // The latest receiver replaces the earlier one, so only other receives the answer.
        frm会计科目浏览::Open(accounts::kConversionWord, &other, false);
        clickNode(QStringLiteral("2221"));
        picker()->Command1->click();
        QCOMPARE(other.Text3->text(), QStringLiteral("2221 应交税费"));
        QCOMPARE(caller.Text3->text(), QString());
    }

    void closedCallerReceivesNothing_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("unloaded") << false;
        QTest::newRow("deleted") << true;
    }
    // Whether the caller is unloaded or deleted before 选择, nothing may reach it. The log list
    // outlives the caller, so any call made is still seen.
    void closedCallerReceivesNothing() {
        QFETCH(bool, deleted);
        InteractionScript script;
        QStringList log;
        auto* caller = new Caller;
        caller->log = &log;
        caller->Show();
        // QPointer becomes null when the caller is destroyed, which shows that Unload also
        // destroys it once deferred deletes run.
        QPointer<Caller> alive(caller);
        frm会计科目浏览::Open(accounts::kCategoryTaxWord, caller, false);
        clickNode(QStringLiteral("1001"));
        if (deleted) {
            delete caller;
        } else {
            QVERIFY(caller->Unload());
        }
        // 选择 still closes the picker even though there is no receiver to answer.
        picker()->Command1->click();
        QVERIFY(log.isEmpty());
        gone();
        QVERIFY(picker() == nullptr);
        QVERIFY(alive.isNull());
    }

    void closingWritesNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("Esc") << true;
    }
    // Neither the close box nor Esc answers, even for the tax word, whose 取消 writes an empty text;
    // the cell keeps 旧值.
    void closingWritesNothing() {
        QFETCH(bool, escape);
        InteractionScript script;
        Caller caller;
        caller.MSFlexGrid1->setTextMatrix(1, 2, QStringLiteral("旧值"));
        caller.MSFlexGrid1->setRow(1);
        frm会计科目浏览::Open(accounts::kCategoryTaxWord, &caller, false);
        clickNode(QStringLiteral("1001"));
        if (escape) {
            QTest::keyClick(picker()->TreeView1, Qt::Key_Escape);
        } else {
            QVERIFY(picker()->close());
        }
        gone();
        QVERIFY(picker() == nullptr);
        QVERIFY(caller.calls.isEmpty());
        QCOMPARE(caller.MSFlexGrid1->TextMatrix(1, 2), QStringLiteral("旧值"));
    }

    void modalCallerWhileOpenModeless() {
        InteractionScript script;
        Caller first;
        Caller second;
        frm会计科目浏览::Open(accounts::kCategoryWord, &first, false);
        clickNode(QStringLiteral("2221"));
        bool modalWhileShown = false;
        // The modal Open reuses the modeless window: it keeps the 2221 boxes, becomes modal, and
        // answers only the second receiver.
        openModal(accounts::kReceiptNatureWord, &second, [&] {
            modalWhileShown = picker()->isModal();
            QCOMPARE(boxes(), (QStringList{"2221", "应交税费"}));
            picker()->Command1->click();
        });
        QVERIFY(modalWhileShown);
        QCOMPARE(second.calls, QStringList{"apart|年月性质|2221|应交税费"});
        QVERIFY(first.calls.isEmpty());
    }

    void buildFailureIsShownAndThePickerOpens() {
        InteractionScript script;
        // Dropping the accounts table makes building the tree fail.
        gConn.exec(QStringLiteral("DROP TABLE 财务科目"));
        // The script is told to expect a message containing 财务科目.
        script.expectMessage(QStringLiteral("财务科目"));
        frm会计科目浏览::Open(QString(), nullptr, false);
        QVERIFY(picker() != nullptr && picker()->isVisible());
        // The picker still opens, with an empty tree and exactly one information message titled
        // 系统提示.
        QCOMPARE(picker()->TreeView1->Count(), 0);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().title, QStringLiteral("系统提示"));
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
    }
};

QELMORA_TEST_SUITE(TestAccountPicker)
#include "tst_account_picker.moc"
