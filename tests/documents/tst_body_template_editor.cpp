/*
 * Exercises the body template editor dialog through Qt Test. Each slot opens the dialog for kDoc
 * with openDialog, drives its widgets inside the steps callback, and checks the rich text box, the
 * font and alignment controls, the colour palette, the page source panel, and what lands in the
 * XZ文件模板 table or the template folder. init gives each test a fresh FixtureDb and QTemporaryDir
 * and empties the template folder; cleanup closes windows before releasing both. Answers for font,
 * file and message boxes are queued on an InteractionScript before the click that opens them.
 * protectedView turns the protected character format into [brackets], so protection checks compare
 * plain strings.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "suite.h"

#include "body_template_fixture.h"
#include "controls.h"
#include "documents/body_template.h"
#include "files.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "open_windows.h"
#include "platform/folders.h"
#include "platform/page_view.h"
#include "platform/rich_text_box.h"
#include "platform/template_pages.h"
#include "session/shared_connection.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;
using Dialog = frmXZ文件模板设置;
namespace pages = platform::pages;

namespace {

using bodytemplate::kDoc;
using bodytemplate::select;
using testsupport::readFile;
using testsupport::typeText;
using testsupport::writeFile;

// Passes an opener that calls Dialog::Open for kDoc with 通知 to testsupport::whileModal, together
// with the steps; every caller checks the returned bool with QVERIFY.
bool openDialog(const std::function<void(Dialog&)>& steps) {
    return testsupport::whileModal<Dialog>([] { Dialog::Open(kDoc, QStringLiteral("通知")); },
                                           steps);
}

// Anchor and position are both at, giving a bare cursor with no selection.
void placeCursor(platform::RichTextBox* box, int at) {
    select(box, at, at);
}

// The text with each protected stretch in [brackets].
QString protectedView(const platform::RichTextBox* box) {
    QString out;
    // Walks every block and every fragment in it; a fragment is a run with one char format, so one
    // protected stretch can come out as [丙][丁] here.
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const bool p = it.fragment().charFormat().boolProperty(platform::rtf::kProtected);
            out += p ? QLatin1Char('[') + it.fragment().text() + QLatin1Char(']')
                     : it.fragment().text();
        }
        // Blocks are joined with '/', so a paragraph break shows in the compared string; an Enter
        // that split 甲乙戊 after 乙 would read 甲乙/戊.
        if (b.next().isValid()) {
            out += QLatin1Char('/');
        }
    }
    // Merges adjacent bracketed fragments, turning [丙][丁] into [丙丁], so expected strings don't
    // depend on how Qt splits fragments.
    return out.replace(QStringLiteral("]["), QString());
}

// "甲乙[丙丁]戊" with 丙丁 protected.
void fillWithProtectedText(Dialog& d) {
    typeText(d.Text3, QStringLiteral("甲乙丙丁戊"));
    // Positions count characters, so 2..4 covers 丙丁.
    select(d.Text3, 2, 4);
    // Check3[3] toggles protection on the selection; protectionIsReleasedByItsButton clicks it
    // again to undo it.
    d.Check3[3]->click();
    // Checks the fixture itself, so a later mismatch points at the behaviour under test rather
    // than at the setup.
    QCOMPARE(protectedView(d.Text3), QStringLiteral("甲乙[丙丁]戊"));
}

}  // namespace

// Qt Test calls init before and cleanup after each private slot, and each slot ending in _data
// supplies rows to the slot of the same name.
class BodyTemplateEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;
    // Scratch folder for files the tests import; QTemporaryDir removes it when reset in cleanup.
    std::unique_ptr<QTemporaryDir> dir_;

    QString docFolder() const {
        // Folder the dialog uses for kDoc: the template folder with the document number as a
        // subfolder; saved pages and extracted pictures are expected under it.
        return platform::templateFolder() + QLatin1Char('/') + QString::number(kDoc);
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        dir_ = std::make_unique<QTemporaryDir>();
        // Emptied before each test so files saved by an earlier test, such as fileimg/标志.png, can
        // neither satisfy nor break the checks of the next one.
        QDir(platform::templateFolder()).removeRecursively();
        bodytemplate::addDocuments();
    }

    void cleanup() {
        // Windows are closed first, while the FixtureDb and the scratch folder still exist.
        testsupport::closeAllWindows();
        db_.reset();
        dir_.reset();
    }

    void fontBoxSetsExactlyTheChosenAttributes() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            typeText(d.Text3, QStringLiteral("正文"));
            select(d.Text3, 0, 2);
            d.Check3[1]->click();  // italic before the font box
            QFont chosen(QStringLiteral("宋体"));
            chosen.setPointSizeF(14);
            chosen.setBold(true);
            chosen.setUnderline(true);
            // Queues an accepted font box that returns chosen: 宋体, 14 pt, bold, underline, not
            // italic.
            script.expectFont(true, chosen);
            d.Command9->click();
            QCOMPARE(script.offeredFonts().size(), 1);
            // The font box is offered the selection's current font, which is already italic from
            // Check3[1].
            QVERIFY(script.offeredFonts().first().italic());
            QVERIFY(d.Check3[0]->isChecked());
            // Italic is cleared because chosen leaves it off, so the font box sets each attribute
            // to exactly what was picked instead of adding to what was there.
            QVERIFY(!d.Check3[1]->isChecked());
            QVERIFY(d.Check3[2]->isChecked());
            QCOMPARE(d.Text8->text(), QStringLiteral("宋体"));
            QCOMPARE(d.Text9->text(), QStringLiteral("14"));
            QCOMPARE(d.Text3->SelBold(), std::optional<bool>(true));
            QCOMPARE(d.Text3->SelItalic(), std::optional<bool>(false));
            QCOMPARE(d.Text3->SelUnderline(), std::optional<bool>(true));
            QCOMPARE(d.Text3->SelFontName(), std::optional<QString>(QStringLiteral("宋体")));
            QCOMPARE(d.Text3->SelFontSize(), std::optional<double>(14));
            // Cancelled: nothing changes.
            script.expectFont(false);
            d.Command9->click();
            // The cancelled box leaves the bold set by the first one.
            QCOMPARE(d.Text3->SelBold(), std::optional<bool>(true));
        }));
    }

    void mixedSelectionShowsReleasedButtons() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            typeText(d.Text3, QStringLiteral("粗体正文"));
            select(d.Text3, 0, 2);
            // Bold and protection go on the first two characters, 粗体.
            d.Check3[0]->click();
            d.Check3[3]->click();
            // Reselecting the same range shows the buttons are read back from the text, not just
            // left as they were clicked.
            select(d.Text3, 0, 2);
            QVERIFY(d.Check3[0]->isChecked());
            QVERIFY(d.Check3[3]->isChecked());
            // Untouched text reports the default font 微软雅黑 at 10.5 points.
            QCOMPARE(d.Text8->text(), QStringLiteral("微软雅黑"));
            QCOMPARE(d.Text9->text(), QStringLiteral("10.5"));
            // 1..4 spans bold 体 and plain 正文, so bold is mixed: the buttons show released and
            // SelBold gives nullopt rather than false.
            select(d.Text3, 1, 4);
            QVERIFY(!d.Check3[0]->isChecked());
            QVERIFY(!d.Check3[3]->isChecked());
            QCOMPARE(d.Text3->SelBold(), std::nullopt);
            script.expectFont(false);
            d.Command9->click();
            // With bold mixed, the font box is offered a non-bold font.
            QVERIFY(!script.offeredFonts().first().bold());
            QCOMPARE(script.offeredFonts().first().family(), QStringLiteral("微软雅黑"));
            // Mixed fonts and sizes show empty boxes.
            QFont big(QStringLiteral("Arial"));
            big.setPointSizeF(20);
            // Only the first character gets Arial 20, so the range 0..3 below mixes fonts and
            // sizes.
            select(d.Text3, 0, 1);
            script.expectFont(true, big);
            d.Command9->click();
            select(d.Text3, 0, 3);
            QVERIFY(d.Text8->text().isEmpty());
            QVERIFY(d.Text9->text().isEmpty());
        }));
    }

    void typedFontNameWaitsForTheFontButton() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            typeText(d.Text3, QStringLiteral("正文"));
            select(d.Text3, 0, 2);
            d.Text8->setText(QStringLiteral("宋体"));
            d.Text9->setText(QStringLiteral("18"));
            // Typing into Text8 and Text9 leaves the selection's font and size at the defaults
            // until Command9 is clicked.
            QCOMPARE(d.Text3->SelFontName(), std::optional<QString>(QStringLiteral("微软雅黑")));
            QCOMPARE(d.Text3->SelFontSize(), std::optional<double>(10.5));
            // The font box opens with what was typed.
            script.expectFont(false);
            d.Command9->click();
            QCOMPARE(script.offeredFonts().first().family(), QStringLiteral("宋体"));
            QCOMPARE(script.offeredFonts().first().pointSizeF(), 18.0);
        }));
    }

    void alignmentIsRefusedOnProtectedText_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("changed");
        // Positions refer to 甲乙[丙丁]戊, where 丙丁 is 2..4; changed tells whether centring takes
        // effect.
        QTest::newRow("wholly protected") << 2 << 4 << false;
        QTest::newRow("partly protected") << 0 << 3 << false;
        // 3..3 is a bare cursor between 丙 and 丁.
        QTest::newRow("cursor inside protected text") << 3 << 3 << false;
        QTest::newRow("unprotected") << 0 << 2 << true;
    }
    void alignmentIsRefusedOnProtectedText() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, changed);
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            fillWithProtectedText(d);
            select(d.Text3, from, to);
            d.Option1[platform::RichTextBox::AlignCenter]->click();
            // When centring is refused, the text stays left aligned and the radio at index 0 is
            // checked again instead of the centre one.
            QCOMPARE(d.Text3->SelAlignment(),
                     std::optional<int>(changed ? platform::RichTextBox::AlignCenter
                                                : platform::RichTextBox::AlignLeft));
            QCOMPARE(d.Option1[0]->isChecked(), !changed);
        }));
    }

    void protectedTextIsLeftAloneByEditing_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");
        // Each row selects from..to in 甲乙[丙丁]戊, performs action and expects the protectedView
        // string in after; position 2 is just before 丙 and 4 just after 丁.
        QTest::newRow("typing inside") << 3 << 3 << "type"
                                       << "甲乙[丙丁]戊";
        // 1..3 covers 乙 and 丙; the whole edit is refused, so even the unprotected 乙 survives.
        QTest::newRow("typing over a selection touching it") << 1 << 3 << "type"
                                                             << "甲乙[丙丁]戊";
        QTest::newRow("backspace at its end") << 4 << 4 << "backspace"
                                              << "甲乙[丙丁]戊";
        QTest::newRow("delete at its start") << 2 << 2 << "delete"
                                             << "甲乙[丙丁]戊";
        // 0..5 covers everything; refused as a whole, including the unprotected 甲乙戊.
        QTest::newRow("delete a selection over it") << 0 << 5 << "delete"
                                                    << "甲乙[丙丁]戊";
        // 3..5 covers 丁 and 戊, so the cut is refused.
        QTest::newRow("cut") << 3 << 5 << "cut"
                             << "甲乙[丙丁]戊";
        QTest::newRow("paste inside") << 3 << 3 << "paste"
                                      << "甲乙[丙丁]戊";
        QTest::newRow("enter inside") << 3 << 3 << "enter"
                                      << "甲乙[丙丁]戊";
        // Text typed right after the run does not take the protected format, so x lands outside
        // the brackets.
        QTest::newRow("typing after it is not protected") << 4 << 4 << "type"
                                                          << "甲乙[丙丁]x戊";
        QTest::newRow("typing before it") << 2 << 2 << "type"
                                          << "甲乙x[丙丁]戊";
        // Backspace at 2 removes 乙, the character before the run.
        QTest::newRow("backspace before it") << 2 << 2 << "backspace"
                                             << "甲[丙丁]戊";
        // Delete at 4 removes 戊, the character after the run.
        QTest::newRow("delete after it") << 4 << 4 << "delete"
                                         << "甲乙[丙丁]";
        // Pastes the clipboard text 贴 that the test sets.
        QTest::newRow("paste after it") << 4 << 4 << "paste"
                                        << "甲乙[丙丁]贴戊";
    }
    void protectedTextIsLeftAloneByEditing() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, action);
        QFETCH(QString, after);
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            fillWithProtectedText(d);
            // Gives the paste rows known clipboard content.
            QApplication::clipboard()->setText(QStringLiteral("贴"));
            select(d.Text3, from, to);
            d.Text3->setFocus();
            if (action == QLatin1String("type")) {
                typeText(d.Text3, QStringLiteral("x"));
            } else if (action == QLatin1String("backspace")) {
                QTest::keyClick(d.Text3, Qt::Key_Backspace);
            } else if (action == QLatin1String("delete")) {
                QTest::keyClick(d.Text3, Qt::Key_Delete);
            } else if (action == QLatin1String("cut")) {
                QTest::keySequence(d.Text3, QKeySequence::Cut);
            } else if (action == QLatin1String("paste")) {
                QTest::keySequence(d.Text3, QKeySequence::Paste);
            } else {
                QTest::keyClick(d.Text3, Qt::Key_Return);
            }
            QCOMPARE(protectedView(d.Text3), after);
        }));
    }

    void protectionIsReleasedByItsButton() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            fillWithProtectedText(d);
            select(d.Text3, 2, 4);
            // The protection button reflects the protected selection.
            QVERIFY(d.Check3[3]->isChecked());
            d.Check3[3]->click();
            QCOMPARE(protectedView(d.Text3), QStringLiteral("甲乙丙丁戊"));
            // TextRTF carries no \protect control word afterwards, so the release is in the RTF
            // and not only in the editor's format.
            QVERIFY(!d.Text3->TextRTF().contains(QStringLiteral("\\protect")));
            placeCursor(d.Text3, 3);
            // Typing inside the former run now works: x goes in at position 3, between 丙 and 丁.
            typeText(d.Text3, QStringLiteral("x"));
            QCOMPARE(protectedView(d.Text3), QStringLiteral("甲乙丙x丁戊"));
        }));
    }

    void paletteShowsHidesAndColours() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            typeText(d.Text3, QStringLiteral("彩色"));
            select(d.Text3, 0, 1);
            // Each click on Label20 toggles the palette Picture5: the first shows it, the second
            // hides it.
            QTest::mouseClick(d.Label20, Qt::LeftButton);
            QVERIFY(d.Picture5->isVisible());
            QTest::mouseClick(d.Label20, Qt::LeftButton);
            QVERIFY(!d.Picture5->isVisible());
            QTest::mouseClick(d.Label20, Qt::LeftButton);
            QTest::mouseClick(d.Label19[25], Qt::LeftButton);  // column 4, row 1
            // Picking a swatch hides the palette, sets the current colour and colours the selected
            // 彩.
            QVERIFY(!d.Picture5->isVisible());
            QCOMPARE(d.currentColour(), QColor(128, 255, 128));
            QCOMPARE(d.Text3->SelColor(), std::optional<QColor>(QColor(128, 255, 128)));
            // The swatch follows the selection; a mixed one leaves it.
            placeCursor(d.Text3, 2);
            // A cursor at 2 follows the uncoloured 色, so the swatch goes back to the box's default
            // text colour.
            QCOMPARE(d.currentColour(), d.Text3->palette().color(QPalette::Text));
            select(d.Text3, 0, 2);
            // 0..2 mixes coloured 彩 and plain 色; the swatch does not take 彩's colour and stays at
            // the default from the step before.
            QCOMPARE(d.currentColour(), d.Text3->palette().color(QPalette::Text));
        }));
    }

    void storedRtfWithPicturesAsksBeforeDroppingThem_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void storedRtfWithPicturesAsksBeforeDroppingThem() {
        QFETCH(bool, yes);
        // The stored RTF has a \pict group between a and b; the editor shows only the text ab.
        const QString stored = QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 a{\\pict\\pngblip 00}b\\par}");
        // The row is inserted before the dialog opens, through pages::toStoredText, which
        // pages::fromStoredText reverses in the check below.
        gConn.insert(QStringLiteral("INSERT INTO XZ文件模板 (行政文件ID, 模板文件类型, 模板内容) "
                                    "VALUES (?, 'RTF', ?)"),
                     {kDoc, pages::toStoredText(stored)});
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            QCOMPARE(d.Text3->toPlainText(), QStringLiteral("ab"));
            // Saving with Command1 warns that content will be lost; Yes lets the save go ahead, No
            // stops it.
            script.expectMessage(QStringLiteral("保存后将丢失"),
                                 yes ? ui::Answer::Yes : ui::Answer::No);
            d.Command1->click();
            // Once stored, the text holds nothing more to lose.
            if (yes) {
                // After a Yes the picture is gone, so a second save must not ask again; no second
                // message is queued.
                d.Command1->click();
            }
        }));
        const QString now = pages::fromStoredText(
            gConn.scalar(QStringLiteral("SELECT 模板内容 FROM XZ文件模板")).toByteArray());
        // No keeps the stored RTF exactly as it was; Yes replaces it.
        QCOMPARE(now == stored, !yes);
    }

    void importReadsTheChosenFile() {
        const QString rtf = dir_->filePath(QStringLiteral("模板.rtf"));
        // The file uses code page 936 with \' escapes; the check below expects the editor to read
        // its body as 中文.
        QVERIFY(writeFile(rtf,
                          "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 "
                          "\\'cb\\'ce\\'cc\\'e5;}}\\pard\\f0 \\'d6\\'d0\\'ce\\'c4\\par}"));
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            script.expectFile(rtf);
            d.Command2->click();
            // In rich text mode the file dialog filter starts with the Rtf entry.
            QVERIFY(script.fileDialogs().last().filter.startsWith(QStringLiteral("Rtf格式文件")));
            QCOMPARE(d.Text3->toPlainText(), QStringLiteral("中文"));
            // Cancelled: nothing changes.
            script.expectFile(QString());
            d.Command2->click();
            QCOMPARE(d.Text3->toPlainText(), QStringLiteral("中文"));
            // Check1 switches to page mode, which shows Command5.
            d.Check1->setChecked(true);
            QVERIFY(d.Command5->isVisible());
            script.expectFile(QString());
            d.Command2->click();
            // In page mode the filter offers web page files instead.
            QVERIFY(script.fileDialogs().last().filter.startsWith(QStringLiteral("网页格式文件")));
            // Each mode keeps its own content.
            d.Check1->setChecked(false);
            QVERIFY(!d.Command5->isVisible());
            // Switching back restores 中文, the rich text content.
            QCOMPARE(d.Text3->toPlainText(), QStringLiteral("中文"));
            d.Command4->click();
            // Command4 empties the box.
            QVERIFY(d.Text3->document()->isEmpty());
        }));
        // Nothing was saved, so the table has no rows.
        QCOMPARE(gConn.scalar(QStringLiteral("SELECT COUNT(*) FROM XZ文件模板")).toInt(), 0);
    }

    void sourcePanelSavesThePageFile() {
        const QString page = dir_->filePath(QStringLiteral("页.htm"));
        QVERIFY(pages::writePageFile(page, QStringLiteral("<body><p>旧</p></body>")));
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            d.Check1->setChecked(true);
            // No page yet: there is no file name to save under.
            d.Command5->click();
            // Command5 opens the source panel Picture3 with empty source.
            QVERIFY(d.Picture3->isVisible());
            QVERIFY(d.Text1->toPlainText().isEmpty());
            script.expectMessage(QStringLiteral("文件名不合法"));
            // Command6 saves the source and is refused here with 文件名不合法.
            d.Command6->click();
            script.expectFile(page);
            // Command7 closes the panel; the file queued just before is the answer for the
            // Command2 import that follows.
            d.Command7->click();
            QVERIFY(!d.Picture3->isVisible());
            d.Command2->click();
            d.Command5->click();
            // The panel shows the body's inner HTML without the body tags.
            QCOMPARE(d.Text1->toPlainText(), QStringLiteral("<p>旧</p>"));
            d.Text1->setPlainText(QStringLiteral("<p>新内容 €</p>"));
            d.Command6->click();
            QVERIFY(d.Picture3->isVisible());
            // Saving writes under docFolder with the imported file's name, not over the imported
            // file.
            QCOMPARE(d.pagePath(), docFolder() + QStringLiteral("/页.htm"));
            QCOMPARE(d.获取网页内容(), QStringLiteral("<p>新内容 €</p>"));
        }));
        // The page is written as UTF-8 with a byte order mark, so € and the Chinese text come back
        // unchanged.
        QCOMPARE(readFile(docFolder() + QStringLiteral("/页.htm")),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("<p>新内容 €</p>").toUtf8());
        // The imported file itself is left as it was.
        QVERIFY(readFile(page).contains("旧"));
        QCOMPARE(gConn.scalar(QStringLiteral("SELECT COUNT(*) FROM XZ文件模板")).toInt(), 0);
    }

    void extractPictureCopiesIntoTheFolder() {
        const QString page = dir_->filePath(QStringLiteral("页.htm"));
        QVERIFY(
            pages::writePageFile(page, QStringLiteral("<body><img src=\"img/logo.png\"></body>")));
        QVERIFY(writeFile(dir_->filePath(QStringLiteral("img/logo.png")), "PNGDATA"));
        // secret.png lies beside the page, outside img, and is reachable only through ../ from the
        // page's folder.
        QVERIFY(writeFile(dir_->filePath(QStringLiteral("secret.png")), "SECRET"));
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            d.Check1->setChecked(true);
            script.expectFile(page);
            d.Command2->click();
            d.Command5->click();
            auto selectSource = [&](const QString& what) {
                // Selects the first occurrence of what; a missing string leaves an empty selection
                // at position 0.
                const qsizetype at = d.Text1->toPlainText().indexOf(what);
                QTextCursor c = d.Text1->textCursor();
                c.setPosition(at < 0 ? 0 : static_cast<int>(at));
                c.setPosition(at < 0 ? 0 : static_cast<int>(at + what.size()),
                              QTextCursor::KeepAnchor);
                d.Text1->setTextCursor(c);
            };
            script.expectMessage(QStringLiteral("请选择源代码中的图片路径及文件名"));
            // With nothing selected, Command8 asks for a picture path.
            d.Command8->click();
            d.Text1->setPlainText(d.Text1->toPlainText() +
                                  QStringLiteral("<img src=\"../secret.png\"><img "
                                                 "src=\"img/none.png\">"));
            // Each is refused: a path climbing out of the page folder, a file that does not exist,
            // and a correct path selected with its quotes.
            for (const QString& bad :
                 {QStringLiteral("../secret.png"), QStringLiteral("img/none.png"),
                  QStringLiteral("\"img/logo.png\"")}) {
                selectSource(bad);
                script.expectMessage(QStringLiteral("所选图片路径及文件名有误"));
                d.Command8->click();
            }
            selectSource(QStringLiteral("img/logo.png"));
            script.expectMessage(
                QStringLiteral("请输入图片的名称\r\n【提醒】请修改源代码中的文件名"));
            // A valid path prompts for a name and keeps the extension png in Text2Tag.
            d.Command8->click();
            QCOMPARE(d.Text2Tag, QStringLiteral("png"));
            d.Text2->setText(QStringLiteral("../../out"));
            // A name with path parts is refused, so nothing is written outside fileimg; the check
            // after the dialog confirms it.
            script.expectMessage(QStringLiteral("文件名不合法"));
            d.Command8->click();
            d.Text2->setText(QStringLiteral("标志"));
            d.Command8->click();
            // The picture is copied to fileimg/标志.png under docFolder, content unchanged.
            QCOMPARE(readFile(docFolder() + QStringLiteral("/fileimg/标志.png")),
                     QByteArray("PNGDATA"));
            script.expectMessage(QStringLiteral("文件名重复，请输入新的文件名"));
            // Clicking again with the same name hits the duplicate check.
            d.Command8->click();
            for (const ui::MessageCall& m : script.messages()) {
                // Every message in this test is an Ok-only box.
                QCOMPARE(m.buttons, ui::Buttons::Ok);
            }
        }));
        // Nothing escaped into the template folder, and fileimg holds only the one copy.
        QVERIFY(!QFileInfo::exists(platform::templateFolder() + QStringLiteral("/out.png")));
        QCOMPARE(QDir(docFolder() + QStringLiteral("/fileimg")).entryList(QDir::Files),
                 QStringList{QStringLiteral("标志.png")});
    }

    // Tab leaves the page source, a box of plain text, and writes nothing into it; the rich text
    // keeps its tabs.
    void tabLeavesThePageSourceOnly() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            // Waits for activation so that focus and key events reach the widgets.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.Text3->setFocus();
            typeText(d.Text3, QStringLiteral("甲"));
            QTest::keyClick(d.Text3, Qt::Key_Tab);
            QVERIFY(d.Text3->hasFocus());
            // In the rich text box, Tab inserts a tab character and keeps focus.
            QCOMPARE(d.Text3->toPlainText(), QStringLiteral("甲\t"));
            d.Check1->setChecked(true);
            d.Command5->click();
            QVERIFY(d.Picture3->isVisible());
            d.Text1->setFocus();
            QTest::keyClick(d.Text1, Qt::Key_Tab);
            // In the source box, Tab moves focus away and inserts nothing.
            QVERIFY(!d.Text1->hasFocus());
            QVERIFY(d.Text1->toPlainText().isEmpty());
        }));
    }

    void exitDropsUnsavedChanges() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            typeText(d.Text3, QStringLiteral("未保存"));
            // Command3 closes the dialog without saving the typed text.
            d.Command3->click();
        }));
        // No instance of the dialog remains after the exit.
        QVERIFY(platform::forms::existing<Dialog>() == nullptr);
        // The unsaved text never reached the table.
        QCOMPARE(gConn.scalar(QStringLiteral("SELECT COUNT(*) FROM XZ文件模板")).toInt(), 0);
    }
};

QELMORA_TEST_SUITE(BodyTemplateEditorTest)
#include "tst_body_template_editor.moc"
