/*
 * Tests the dialog that lists, adds and edits the auxiliary options filed under a document number
 * in XZ文件辅助选项. Each test seeds documents and options through gConn, opens the dialog modally with
 * a number and a name filled in, and drives its list and buttons inside the modal loop. Afterwards
 * it checks both the widgets and the stored rows. An InteractionScript records every message box
 * and answers the boxes a test expects, so an empty record means no box appeared. Data-driven
 * cases cover duplicates compared as the database compares text, quoted text, documents deleted by
 * another console and failing statements.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "suite.h"

#include "controls.h"
#include "documents/auxiliary_options.h"
#include "documents_fixture.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "open_windows.h"
#include "platform/list_box.h"
#include "window_test.h"

using documents::table;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

using Dialog = frmXZ文件辅助选项设置;

// The ID that gConn.insert returns lets a test later delete exactly this option.
qint64 addOption(const QString& number, const QString& option) {
    return gConn.insert(QStringLiteral("INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES (?, ?)"),
                        {number, option});
}

// Every document gets the name 文件, since the options depend only on its number.
void addDocument(const QString& number) {
    gConn.exec(QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称) VALUES (?, '文件')"),
               {number});
}

// The options of a document as stored, in the order they were added.
QStringList options(const QString& number) {
    // ORDER BY ID gives the insertion order, which is the order the tests also expect in List1.
    return table(QStringLiteral("SELECT 选项 FROM XZ文件辅助选项 WHERE 文件编号 = ? ORDER BY ID"),
                 {number});
}

using testsupport::items;

// Nothing opens the dialog: a caller would give it the document's number and name, then show it.
void open(const QString& number, const std::function<void(Dialog&)>& steps) {
    // The setup blocks in ShowModal while whileModal runs the steps; a false result fails the
    // test.
    QVERIFY(testsupport::whileModal<Dialog>(
        [&] {
            auto& w = platform::forms::instance<Dialog>();
            // Load comes before the texts are set, so the number and the name are in place when
            // ShowModal shows the dialog and it lists that number's options.
            w.Load();
            w.Text1[0]->setText(number);
            w.Text1[1]->setText(QStringLiteral("对外公函"));
            w.ShowModal();
        },
        steps));
}

void clickItem(Dialog& w, int index) {
    // The items are laid out first so that visualItemRect gives a real rectangle; a click at its
    // centre then selects the item through the list's own mouse handling.
    w.List1->doItemsLayout();
    QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {},
                      w.List1->visualItemRect(w.List1->item(index)).center());
}

void type(Dialog& w, const QString& text) {
    // The text is set in one go instead of being typed key by key.
    w.Text2->setText(text);
}

}  // namespace

class TestAuxiliaryOptions : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        // The documents the options are filed under.
        for (const char* number : {"XZ01", "XZ02", "X'1' OR '1'='1", "X'1"}) {
            addDocument(QString::fromUtf8(number));
        }
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensInBrowseMode() {
        addOption(QStringLiteral("XZ01"), QStringLiteral("需法务审核"));
        addOption(QStringLiteral("XZ01"), QStringLiteral("加急"));
        // This option of XZ02 must not appear in the list for XZ01.
        addOption(QStringLiteral("XZ02"), QStringLiteral("抄送"));
        InteractionScript script;
        open(QStringLiteral("XZ01"), [](Dialog& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("文件辅助选项设置"));
            QVERIFY(!w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            QCOMPARE(w.minimumSize(), w.maximumSize());
            QCOMPARE(items(w.List1), (QStringList{"需法务审核", "加急"}));
            QCOMPARE(w.List1->currentRow(), 0);
            QCOMPARE(w.Text2->text(), QStringLiteral("需法务审核"));
            QCOMPARE(w.Command1->text(), QStringLiteral("新增"));
            QVERIFY(w.Command3->isEnabled());
            QVERIFY(w.StatusBar1->currentMessage().isEmpty());

            clickItem(w, 1);
            QCOMPARE(w.Text2->text(), QStringLiteral("加急"));
            // Add mode, then 取消 puts the selected option back.
            w.Command1->click();
            QCOMPARE(w.Command1->text(), QStringLiteral("取消"));
            QCOMPARE(w.Text2->text(), QString());
            QVERIFY(!w.Command3->isEnabled());
            w.Command1->click();
            QCOMPARE(w.Command1->text(), QStringLiteral("新增"));
            QCOMPARE(w.Text2->text(), QStringLiteral("加急"));
            QVERIFY(w.Command3->isEnabled());
            // "删除" deletes nothing.
            w.Command3->click();
            QCOMPARE(items(w.List1), (QStringList{"需法务审核", "加急"}));
            // Command4 closes the dialog, which ends the modal steps.
            w.Command4->click();
            QVERIFY(!w.isVisible());
        });
        // Both options are still stored in their first order: browsing, cancelling and 删除 wrote
        // nothing, and no box appeared.
        QCOMPARE(options(QStringLiteral("XZ01")), (QStringList{"需法务审核", "加急"}));
        QVERIFY(script.messages().isEmpty());
    }

    void emptyDocumentOpensInAddMode() {
        InteractionScript script;
        open(QStringLiteral("XZ01"), [](Dialog& w) {
            QCOMPARE(w.List1->count(), 0);
            // With no options the dialog starts in add mode: Command1 already reads 取消 and
            // Command3 is disabled.
            QCOMPARE(w.Command1->text(), QStringLiteral("取消"));
            QVERIFY(!w.Command3->isEnabled());
            // Nothing selected: 取消 stays in add mode.
            w.Command1->click();
            QCOMPARE(w.Command1->text(), QStringLiteral("取消"));
            // The new option is selected and shown; the dialog is back in browse mode.
            type(w, QStringLiteral("加急"));
            w.Command2->click();
            QCOMPARE(items(w.List1), (QStringList{"加急"}));
            QCOMPARE(w.List1->currentRow(), 0);
            QCOMPARE(w.Text2->text(), QStringLiteral("加急"));
            QCOMPARE(w.Command1->text(), QStringLiteral("新增"));
            QVERIFY(w.Command3->isEnabled());
        });
        QCOMPARE(options(QStringLiteral("XZ01")), (QStringList{"加急"}));
    }

    // Adding: an empty text is refused, a text the document has already is refused (compared
    // as the database compares texts), anything else is stored for the number in Text1(0).
    void adding_data() {
        // Each row gives the number, the options stored beforehand, the typed text, the text of
        // the expected box (empty when none should appear) and the options stored afterwards.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("new option") << "XZ01" << QStringList{"加急"} << "抄送"
                                    << "" << QStringList{"加急", "抄送"};
        QTest::newRow("same text twice") << "XZ01" << QStringList{"加急"} << "加急"
                                         << "加急 已经存在" << QStringList{"加急"};
        // Example: with Urgent stored, typing URGENT followed by two blanks is refused; the box
        // shows the typed text as it is, then a blank and 已经存在, which gives three blanks in a row.
        QTest::newRow("same text, other case and trailing blanks")
            << "XZ01" << QStringList{"Urgent"} << "URGENT  "
            << "URGENT   已经存在" << QStringList{"Urgent"};
        // The 需法务审核 that adding files under XZ01-其他 does not count as a duplicate for XZ02.
        QTest::newRow("another document's option is no duplicate")
            << "XZ02" << QStringList{} << "需法务审核"
            << "" << QStringList{"需法务审核"};
        QTest::newRow("empty option") << "XZ01" << QStringList{"加急"} << ""
                                      << "请输入选项内容" << QStringList{"加急"};
        QTest::newRow("quotes are only text") << "X'1' OR '1'='1" << QStringList{} << "' OR '1'='1"
                                              << "" << QStringList{"' OR '1'='1"};
        QTest::newRow("quoted duplicate") << "X'1" << QStringList{"O'Brien"} << "O'Brien"
                                          << "O'Brien 已经存在" << QStringList{"O'Brien"};
    }

    void adding() {
        QFETCH(QString, number);
        QFETCH(QStringList, existing);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QStringList, after);
        for (const QString& o : existing) {
            addOption(number, o);
        }
        // An option under a number of its own whose text matches one case's typed value; it must
        // neither block that case nor change, as the last check confirms.
        addOption(QStringLiteral("XZ01-其他"), QStringLiteral("需法务审核"));
        InteractionScript script;
        if (!box.isEmpty()) {
            script.expectMessage(box);
        }
        open(number, [&](Dialog& w) {
            QCOMPARE(items(w.List1), existing);
            // A document that has options opens in browse mode and needs 新增 first; an empty one is
            // already in add mode, where Command1 reads 取消.
            if (w.Command1->text() == QStringLiteral("新增")) {
                w.Command1->click();
            }
            type(w, typed);
            w.Command2->click();
            QCOMPARE(items(w.List1), after);
            if (box.isEmpty()) {
                // Accepted: the new option is shown in Text2 and selected in the list, and the
                // dialog is back in browse mode.
                QCOMPARE(w.Text2->text(), typed);
                QCOMPARE(w.List1->currentItem()->text(), typed);
                QCOMPARE(w.Command1->text(), QStringLiteral("新增"));
            } else {
                // Refused: the dialog stays in add mode, with the focus back in Text2 for another
                // try.
                QCOMPARE(w.Command1->text(), QStringLiteral("取消"));
                QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.Text2));
            }
        });
        if (!box.isEmpty()) {
            QCOMPARE(script.messages().size(), 1);
            QCOMPARE(script.messages().front().text, box);
            // A refusal uses a plain box with no icon and an empty title, unlike the 提示 box in
            // failuresAreShown.
            QCOMPARE(script.messages().front().icon, ui::Icon::None);
            QCOMPARE(script.messages().front().title, QString());
        }
        QCOMPARE(options(number), after);
        QCOMPARE(options(QStringLiteral("XZ01-其他")), (QStringList{"需法务审核"}));
    }

    void editing() {
        addOption(QStringLiteral("XZ01"), QStringLiteral("加急"));
        addOption(QStringLiteral("XZ01"), QStringLiteral("抄送"));
        InteractionScript script;
        open(QStringLiteral("XZ01"), [](Dialog& w) {
            // With row 1 selected, Command2 changes that row instead of adding a new one.
            clickItem(w, 1);
            type(w, QStringLiteral("抄送总经理"));
            w.Command2->click();
            QCOMPARE(items(w.List1), (QStringList{"加急", "抄送总经理"}));
            // Into the text of another option: stored, no duplicate check on edit.
            type(w, QStringLiteral("加急"));
            w.Command2->click();
            QCOMPARE(items(w.List1), (QStringList{"加急", "加急"}));
            QCOMPARE(w.List1->currentRow(), 1);
        });
        QCOMPARE(options(QStringLiteral("XZ01")), (QStringList{"加急", "加急"}));
        QVERIFY(script.messages().isEmpty());
    }

    void editingAGoneOptionRelists() {
        addOption(QStringLiteral("XZ01"), QStringLiteral("加急"));
        const qint64 gone = addOption(QStringLiteral("XZ01"), QStringLiteral("抄送"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("该选项已不存在"));
        open(QStringLiteral("XZ01"), [&](Dialog& w) {
            clickItem(w, 1);
            // The selected option's row is deleted behind the dialog, after it was selected and
            // before it is saved.
            gConn.exec(QStringLiteral("DELETE FROM XZ文件辅助选项 WHERE ID = ?"), {gone});
            type(w, QStringLiteral("抄送总经理"));
            w.Command2->click();
            // The save finds the row gone, shows 该选项已不存在 and lists the options again, so only 加急
            // remains and nothing is inserted again.
            QCOMPARE(items(w.List1), (QStringList{"加急"}));
        });
        QCOMPARE(options(QStringLiteral("XZ01")), (QStringList{"加急"}));
    }

    // Options are filed under the document's number: an option added or changed after another
    // console deleted the document, or deleted it and added another under its number, is not
    // written; nor is one for a number no document holds. The dialog then lists nothing filed
    // under the number, says the document is gone, and nothing in it writes or asks any more.
    void nothingIsWrittenForADocumentGone_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("meanwhile");
        QTest::addColumn<bool>("adding");
        // The dialog is hidden and shown again before the write.
        QTest::addColumn<bool>("shownAgain");
        // meanwhile holds the SQL that another console runs while the dialog is already open.
        const QStringList removed = {
            QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'XZ01'")};
        const QStringList addedAgain =
            removed + QStringList{QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称) "
                                                 "VALUES ('XZ01', '另一文件')")};
        // Each situation runs once while adding and once while editing the selected option.
        for (const bool adding : {true, false}) {
            const char* act = adding ? "新增" : "修改";
            QTest::addRow("%s, removed", act) << "XZ01" << removed << adding << false;
            QTest::addRow("%s, removed and added again", act)
                << "XZ01" << addedAgain << adding << false;
            QTest::addRow("%s, removed and added again, shown again", act)
                << "XZ01" << addedAgain << adding << true;
        }
        // No document holds the empty number, so even adding is refused.
        QTest::newRow("新增, no document") << "" << QStringList{} << true << false;
    }
    void nothingIsWrittenForADocumentGone() {
        QFETCH(QString, number);
        QFETCH(QStringList, meanwhile);
        QFETCH(bool, adding);
        QFETCH(bool, shownAgain);
        // One option is seeded so that the dialog has a row to select and the edit cases have
        // something to change.
        addOption(number, QStringLiteral("加急"));
        const QString all = QStringLiteral("SELECT ID, 文件编号, 选项 FROM XZ文件辅助选项");
        InteractionScript script;
        script.expectMessage(QStringLiteral("该文件已不存在，列表将重新读取"));
        QStringList before;
        open(number, [&](Dialog& w) {
            for (const QString& sql : meanwhile) {
                gConn.exec(sql);
            }
            // The snapshot is taken after the other console's changes, so only the dialog's own
            // writes could make it differ.
            before = table(all);
            if (shownAgain) {
                w.Hide();
                w.Show();
            }
            if (adding) {
                w.Command1->click();
            }
            type(w, QStringLiteral("抄送"));
            w.Command2->click();
            QCOMPARE(items(w.List1), QStringList{});
            QCOMPARE(w.StatusBar1->currentMessage(), QStringLiteral("该文件已不存在"));
            const QList<const QWidget*> writing{w.Text2, w.Command1, w.Command2, w.Command3};
            for (const QWidget* control : writing) {
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
            }
            // Activating the dialog again lists its options afresh, and for the gone document it
            // still finds nothing.
            w.Hide();
            w.Show();
            QCOMPARE(items(w.List1), QStringList{});
        });
        // No expected box is left unanswered and exactly one box appeared, so nothing asked the
        // user a second time.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        // No row of XZ文件辅助选项 changed after the other console's work.
        QCOMPARE(table(all), before);
    }

    // The options listed are the ones written to: a number typed into the box after the
    // dialog showed its document changes neither.
    void theNumberBoxChangesNoDocument() {
        addOption(QStringLiteral("XZ01"), QStringLiteral("加急"));
        addOption(QStringLiteral("XZ02"), QStringLiteral("抄送"));
        InteractionScript script;
        open(QStringLiteral("XZ01"), [](Dialog& w) {
            // Changing Text1(0) after the dialog was shown does not change its document: the new
            // option still goes to XZ01, even after it is shown again.
            w.Text1[0]->setText(QStringLiteral("XZ02"));
            w.Command1->click();
            type(w, QStringLiteral("存档"));
            w.Command2->click();
            QCOMPARE(items(w.List1), (QStringList{"加急", "存档"}));
            w.Hide();
            w.Show();
            QCOMPARE(items(w.List1), (QStringList{"加急", "存档"}));
        });
        QCOMPARE(options(QStringLiteral("XZ01")), (QStringList{"加急", "存档"}));
        QCOMPARE(options(QStringLiteral("XZ02")), (QStringList{"抄送"}));
        QVERIFY(script.messages().isEmpty());
    }

    // Each activation lists the options once.
    void activatedTwice() {
        addOption(QStringLiteral("XZ01"), QStringLiteral("加急"));
        addOption(QStringLiteral("XZ01"), QStringLiteral("抄送"));
        InteractionScript script;
        // The dialog is used without the modal helper, so the test can hide it, change the stored
        // options and show it again.
        auto& w = platform::forms::instance<Dialog>();
        w.Load();
        w.Text1[0]->setText(QStringLiteral("XZ01"));
        w.Show();
        QCOMPARE(items(w.List1), (QStringList{"加急", "抄送"}));
        w.Hide();
        // This option is added while the dialog is hidden; the next Show must list it exactly once
        // and select the first row.
        addOption(QStringLiteral("XZ01"), QStringLiteral("存档"));
        w.Show();
        QCOMPARE(items(w.List1), (QStringList{"加急", "抄送", "存档"}));
        QCOMPARE(w.List1->currentRow(), 0);
        w.Unload();
    }

    // A failure shows "错误号", the number, a line break and the description; the list and the
    // mode stay.
    void failuresAreShown() {
        addOption(QStringLiteral("XZ01"), QStringLiteral("加急"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("错误号"));
        open(QStringLiteral("XZ01"), [&](Dialog& w) {
            w.Command1->click();
            type(w, QStringLiteral("抄送"));
            // Dropping the table makes the insert fail with a database error whose description
            // names the table.
            db_->exec(QStringLiteral("DROP TABLE XZ文件辅助选项"));
            w.Command2->click();
            QCOMPARE(items(w.List1), (QStringList{"加急"}));
            QCOMPARE(w.Command1->text(), QStringLiteral("取消"));
            QCOMPARE(w.Text2->text(), QStringLiteral("抄送"));
        });
        QCOMPARE(script.messages().size(), 1);
        // Unlike a refusal, the error box has the Information icon and the title 提示.
        const ui::MessageCall call = script.messages().front();
        QVERIFY(call.text.startsWith(QStringLiteral("错误号")));
        QVERIFY(call.text.contains(QLatin1Char('\n')));
        QVERIFY(call.text.contains(QStringLiteral("XZ文件辅助选项")));
        QCOMPARE(call.icon, ui::Icon::Information);
        QCOMPARE(call.title, QStringLiteral("提示"));
    }
};

QELMORA_TEST_SUITE(TestAuxiliaryOptions)
#include "tst_auxiliary_options.moc"
