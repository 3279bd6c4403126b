/*
 * Tests the template dialog, which edits a document's body template either as formatted text,
 * stored as RTF, or as a web page, stored as HTML with its pictures in XZ文件模板图片. Each test seeds
 * XZ文件模板 rows through gConn, opens the dialog modally for a document with Dialog::Open and acts on
 * it. It then reads the stored rows and the working copies written under the template folder. A
 * temporary directory holds the pages to import, and two plain pictures give known bytes to
 * compare. The cases cover the layout, opening stored pages, saving blank or changed templates,
 * switching kinds, refused picture names, failed saves, and documents or templates deleted by
 * another console while the dialog is open.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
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
#include "pictures.h"
#include "platform/folders.h"
#include "platform/page_view.h"
#include "platform/placement.h"
#include "platform/rich_text_box.h"
#include "platform/template_pages.h"
#include "platform/twips.h"
#include "session/shared_connection.h"
#include "window_test.h"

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

// The text passes through pages::toStoredText, and typedNulls lets a null title be stored as NULL;
// the on parameter lets a test write through a second connection.
qint64 addTemplate(qint64 doc, const QVariant& title, const QString& kind, const QString& text,
                   db::Connection& on = gConn) {
    return on.insert(QStringLiteral("INSERT INTO XZ文件模板 (行政文件ID, 模板标题, 模板文件类型, "
                                    "模板内容) VALUES (?, ?, ?, ?)"),
                     testsupport::typedNulls({doc, title, kind, pages::toStoredText(text)}));
}

// The image bytes are bound as given; pictureRows later reports only their length.
void addPicture(qint64 templateId, const QString& name, const QVariant& image) {
    gConn.insert(QStringLiteral("INSERT INTO XZ文件模板图片 (TemplatID, ImageName, Image) VALUES "
                                "(?, ?, ?)"),
                 {templateId, name, image});
}

using testsupport::table;

// 模板标题|模板文件类型|the stored text of each template row of the document.
QStringList templates(qint64 doc = kDoc) {
    QStringList out;
    for (const auto& r : gConn.query(QStringLiteral("SELECT 模板标题, 模板文件类型, 模板内容 FROM "
                                                    "XZ文件模板 WHERE 行政文件ID = ? ORDER BY ID"),
                                     {doc})) {
        // A NULL title becomes the word NULL, as in NULL|RTF|孤立; the content is decoded with
        // pages::fromStoredText, so it can be compared with the text given to addTemplate.
        out << QStringLiteral("%1|%2|%3")
                   .arg(r.isNull(0) ? QStringLiteral("NULL") : r.text(0), r.text(1),
                        pages::fromStoredText(r.bytes(QStringLiteral("模板内容"))));
    }
    return out;
}

QStringList pictureRows(qint64 templateId) {
    QStringList out;
    for (const auto& r : gConn.query(QStringLiteral("SELECT ImageName, Image FROM XZ文件模板图片 "
                                                    "WHERE TemplatID = ? ORDER BY ID"),
                                     {templateId})) {
        // Each picture shows as name|byte count, or as name|NULL when no image was stored, as in
        // fileimg/a.png|NULL.
        out << r.text(0) + QLatin1Char('|') +
                   (r.isNull(1) ? QStringLiteral("NULL")
                                : QString::number(r.bytes(QStringLiteral("Image")).size()));
    }
    return out;
}

bool openDialog(const std::function<void(Dialog&)>& steps, qint64 doc = kDoc,
                const QString& name = QStringLiteral("发文通知")) {
    // Open receives the document's ID and name; the name is what Label1 shows.
    return testsupport::whileModal<Dialog>([&] { Dialog::Open(doc, name); }, steps);
}

// A page with a head and three picture tags in different quoting and letter cases, two of which
// name the same file; kPageBody is its body, the form the dialog shows and stores.
const QString kPage = QStringLiteral(
    "<html><head><title>通知</title></head><body><p>会议通知</p><img src=\"fileimg/a.png\">"
    "<IMG SRC='fileimg/b.png'><img alt=x src=fileimg/a.png></body></html>");
const QString kPageBody = QStringLiteral(
    "<p>会议通知</p><img src=\"fileimg/a.png\"><IMG SRC='fileimg/b.png'><img alt=x "
    "src=fileimg/a.png>");

}  // namespace

class BodyTemplateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray red_;
    QByteArray blue_;

    // Each document's working copies live in a folder named by its ID under the template folder.
    QString docFolder(qint64 doc = kDoc) const {
        return platform::templateFolder() + QLatin1Char('/') + QString::number(doc);
    }

    // A page file outside the template folder, as a user imports it.
    QString importablePage(const QString& name = QStringLiteral("通知.htm"),
                           const QString& html = kPage) {
        const QString path = dir_->filePath(name);
        pages::writePageFile(path, html);
        return path;
    }

    // Imports the page in the web-page mode with its pictures already in the folder.
    void importPage(Dialog& d, InteractionScript& script, const QString& path) {
        // Check1 selects the web-page mode; the pictures are written into the document's fileimg
        // folder before the import.
        d.Check1->setChecked(true);
        writeFile(docFolder() + QStringLiteral("/fileimg/a.png"), red_);
        writeFile(docFolder() + QStringLiteral("/fileimg/b.png"), blue_);
        // The script answers the file dialog that Command2 opens with this path.
        script.expectFile(path);
        d.Command2->click();
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        dir_ = std::make_unique<QTemporaryDir>();
        // Copies left by earlier tests are removed, because the template folder lies outside the
        // temporary directory.
        QDir(platform::templateFolder()).removeRecursively();
        bodytemplate::addDocuments();
        // Two 12 by 9 pictures in different colours have different bytes, which shows which
        // picture ended up where.
        red_ = testsupport::plainPicture({12, 9}, Qt::red);
        blue_ = testsupport::plainPicture({12, 9}, Qt::blue);
    }

    void cleanup() {
        // Any window a failed test left open is closed before the database is dropped.
        testsupport::closeAllWindows();
        db_.reset();
        dir_.reset();
    }

    void noTemplateOpensAsEmptyFormattedText() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("文件模板设置"));
            QCOMPARE(d.Tag, QStringLiteral("7"));
            QCOMPARE(d.Label1->text(), QStringLiteral("发文通知"));
            QVERIFY(d.isMaximized());
            QVERIFY(!d.Check1->isChecked());
            QVERIFY(d.Picture1->isVisible());
            QVERIFY(!d.Picture2->isVisible());
            QVERIFY(!d.Picture3->isVisible());
            QVERIFY(!d.Picture5->isVisible());
            QVERIFY(!d.Command5->isVisible());
            QVERIFY(d.Text3->document()->isEmpty());
            QVERIFY(d.获取网页内容().isEmpty());
            QVERIFY(d.pagePath().isEmpty());
            QCOMPARE(d.currentColour(), QColor(Qt::black));
            QCOMPARE(d.Text3->document()->defaultFont().family(), QStringLiteral("微软雅黑"));
            QCOMPARE(d.Text3->document()->defaultFont().pointSizeF(), 10.5);
            QVERIFY(QFileInfo(docFolder() + QStringLiteral("/fileimg")).isDir());
            // Captions, each control by its name.
            QCOMPARE(d.Command1->text(), QStringLiteral("保存模板"));
            QCOMPARE(d.Command2->text(), QStringLiteral("导入模板"));
            QCOMPARE(d.Command3->text(), QStringLiteral("退出"));
            QCOMPARE(d.Command4->text(), QStringLiteral("清空模板"));
            QCOMPARE(d.Command5->text(), QStringLiteral("编辑模板文件"));
            // Members of a control array can be found by names such as Label19(29), with the index
            // in brackets.
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Label19(29)")), d.Label19[29]);
            QCOMPARE(d.findChild<QRadioButton*>(QStringLiteral("Option1(2)")), d.Option1[2]);
            QCOMPARE(d.findChild<QCheckBox*>(QStringLiteral("Check3(3)"))->text(),
                     QStringLiteral("文字保护"));
            QCOMPARE(d.Label19[7]->palette().color(QPalette::Window), QColor(255, 0, 0));
            QCOMPARE(d.Label19[29]->palette().color(QPalette::Window), QColor(255, 0, 255));
            // Left to right: left, centre, right.
            QVERIFY(d.Option1[0]->x() < d.Option1[2]->x());
            QVERIFY(d.Option1[2]->x() < d.Option1[1]->x());
        }));
        QVERIFY(templates().isEmpty());
    }

    // Without a document there is nothing to show and nothing can be stored.
    void withoutDocumentNothingIsStored() {
        // A template filed under document 0 must stay as it was when the dialog opens without a
        // document.
        addTemplate(0, QVariant(), QStringLiteral("RTF"), QStringLiteral("孤立"));
        InteractionScript script;
        QVERIFY(openDialog(
            [](Dialog& d) {
                QCOMPARE(d.Tag, QStringLiteral("0"));
                QVERIFY(!d.Command1->isEnabled());
                QVERIFY(d.Text3->document()->isEmpty());
            },
            0));
        QCOMPARE(templates(0), QStringList{"NULL|RTF|孤立"});
    }

    void layoutFollowsTheDialogsSize() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            d.showNormal();
            d.resize(900, 640);
            QCoreApplication::processEvents();
            using platform::heightOf;
            using platform::leftOf;
            using platform::topOf;
            using platform::widthOf;
            // Positions are compared in twips: Picture1 ends 45 twips from the right edge and 600
            // above the bottom, and Command1 and Command3 stand 510 above the bottom.
            const int w = platform::pixelsToTwips(d.width());
            const int h = platform::pixelsToTwips(d.height());
            QCOMPARE(leftOf(d.Picture1) + widthOf(d.Picture1), w - 45);
            QCOMPARE(topOf(d.Picture1) + heightOf(d.Picture1), h - 600);
            QCOMPARE(d.Picture2->geometry(), d.Picture1->geometry());
            QCOMPARE(topOf(d.Picture3) + heightOf(d.Picture3), h);
            QCOMPARE(topOf(d.Command1), h - 510);
            QCOMPARE(topOf(d.Command3), h - 510);
            // One pixel of slack allows for rounding when the label is centred.
            QVERIFY(std::abs(d.Label1->geometry().center().x() - d.width() / 2) <= 1);
            QVERIFY(d.Text3->geometry().right() < d.Picture1->contentsRect().right());
            QVERIFY(d.Command7->geometry().right() < d.Picture3->width());
            // Smaller than the margins: the dialog stays usable.
            d.resize(40, 30);
            QCoreApplication::processEvents();
        }));
    }

    void storedPageIsWrittenOutAndShown() {
        const qint64 id =
            addTemplate(kDoc, QStringLiteral("通知.htm"), QStringLiteral("HTML"), kPageBody);
        addPicture(id, QStringLiteral("fileimg/a.png"), red_);
        addPicture(id, QStringLiteral("fileimg/b.png"), blue_);
        // One picture name climbs out of the folder and the other is not a relative path; each is
        // refused with its own box and is not written out, while the other two go to fileimg.
        addPicture(id, QStringLiteral("../escape.png"), red_);
        addPicture(id, QStringLiteral("http://example.com/x.png"), red_);
        InteractionScript script;
        script.expectMessage(QStringLiteral("文件名不合法：../escape.png"));
        script.expectMessage(QStringLiteral("文件名不合法：http://example.com/x.png"));
        QVERIFY(openDialog([&](Dialog& d) {
            QVERIFY(d.Check1->isChecked());
            QVERIFY(d.Command5->isVisible());
            QVERIFY(d.Picture2->isVisible());
            QCOMPARE(d.pagePath(), docFolder() + QStringLiteral("/通知.htm"));
            QCOMPARE(d.获取网页内容(), kPageBody);
            QCOMPARE(d.WebBrowser1->toPlainText().trimmed().left(4), QStringLiteral("会议通知"));
        }));
        QCOMPARE(readFile(docFolder() + QStringLiteral("/fileimg/a.png")), red_);
        QCOMPARE(readFile(docFolder() + QStringLiteral("/fileimg/b.png")), blue_);
        // The working page is the stored body with a UTF-8 byte order mark in front.
        QCOMPARE(readFile(docFolder() + QStringLiteral("/通知.htm")),
                 "\xEF\xBB\xBF" + kPageBody.toUtf8());
        QVERIFY(!QFileInfo::exists(platform::templateFolder() + QStringLiteral("/escape.png")));
        QCOMPARE(script.pending(), 0);
    }

    // Two documents with equal titles and picture names keep their own copies.
    void documentsKeepTheirOwnWorkingCopies() {
        // Documents kDoc and 8 share a title and a picture name but have different pictures, so
        // each must end up with its own copy.
        const qint64 first = addTemplate(kDoc, QStringLiteral("p.htm"), QStringLiteral("HTML"),
                                         QStringLiteral("<p>第一</p><img src=\"fileimg/a.png\">"));
        addPicture(first, QStringLiteral("fileimg/a.png"), red_);
        const qint64 second = addTemplate(8, QStringLiteral("p.htm"), QStringLiteral("HTML"),
                                          QStringLiteral("<p>第二</p><img src=\"fileimg/a.png\">"));
        addPicture(second, QStringLiteral("fileimg/a.png"), blue_);
        InteractionScript script;
        QVERIFY(openDialog([](Dialog&) {}));
        QVERIFY(openDialog([](Dialog&) {}, 8));
        QVERIFY(readFile(docFolder() + QStringLiteral("/p.htm")).contains("第一"));
        QVERIFY(readFile(docFolder(8) + QStringLiteral("/p.htm")).contains("第二"));
        QCOMPARE(readFile(docFolder() + QStringLiteral("/fileimg/a.png")), red_);
        QCOMPARE(readFile(docFolder(8) + QStringLiteral("/fileimg/a.png")), blue_);
    }

    void pageWithoutTitleShowsFromTheStoredText() {
        // An untitled page is shown from its stored text without a working file; a title that
        // climbs out of the folder is refused and no file is written for it either.
        addTemplate(kDoc, QVariant(), QStringLiteral("HTML"), QStringLiteral("<p>无标题</p>"));
        addTemplate(8, QStringLiteral("../../x.htm"), QStringLiteral("HTML"),
                    QStringLiteral("<p>坏标题</p>"));
        InteractionScript script;
        QVERIFY(openDialog([](Dialog& d) {
            QCOMPARE(d.获取网页内容(), QStringLiteral("<p>无标题</p>"));
            QVERIFY(d.pagePath().isEmpty());
        }));
        script.expectMessage(QStringLiteral("文件名不合法：../../x.htm"));
        QVERIFY(openDialog(
            [](Dialog& d) {
                QCOMPARE(d.获取网页内容(), QStringLiteral("<p>坏标题</p>"));
                QVERIFY(d.pagePath().isEmpty());
            },
            8));
        QVERIFY(!QFileInfo::exists(platform::templateFolder() + QStringLiteral("/x.htm")));
    }

    void blankPageWithoutRow_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("yes stores an empty page") << true << QStringList{"NULL|HTML|"};
        QTest::newRow("no stores nothing") << false << QStringList{};
    }
    // With the page mode on and nothing entered, saving asks first; Yes stores an untitled HTML
    // row whose content is zero bytes, and No stores nothing. The question has Yes and No buttons,
    // no icon and no title.
    void blankPageWithoutRow() {
        QFETCH(bool, yes);
        QFETCH(QStringList, stored);
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            d.Check1->setChecked(true);
            script.expectMessage(QStringLiteral("是否建立空白模板？"),
                                 yes ? ui::Answer::Yes : ui::Answer::No);
            d.Command1->click();
            QCOMPARE(script.messages().last().buttons, ui::Buttons::YesNo);
            QCOMPARE(script.messages().last().icon, ui::Icon::None);
            QVERIFY(script.messages().last().title.isEmpty());
        }));
        QCOMPARE(templates(), stored);
        if (yes) {
            // Zero bytes, not NULL.
            QCOMPARE(table(QStringLiteral("SELECT length(模板内容) FROM XZ文件模板")),
                     QStringList{"0"});
        }
    }

    // The question also comes in the formatted-text mode, but even Yes stores no row there.
    void blankFormattedTextWithoutRowStoresNothing() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            script.expectMessage(QStringLiteral("是否建立空白模板？"), ui::Answer::Yes);
            d.Command1->click();
        }));
        QVERIFY(templates().isEmpty());
    }

    void blankSaveWithRow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("pageMode");
        QTest::newRow("page row, page mode") << "HTML" << true;
        QTest::newRow("text row, page mode") << "RTF" << true;
        QTest::newRow("text row, text mode") << "RTF" << false;
        QTest::newRow("page row, text mode") << "HTML" << false;
    }
    // Yes deletes the row, keeps its pictures and empties both editors; No shows the stored
    // template again in the mode of its kind.
    void blankSaveWithRow() {
        QFETCH(QString, kind);
        QFETCH(bool, pageMode);
        // A page row has a title and HTML; a text row has no title and a short RTF whose plain
        // text is old.
        const bool page = kind == QStringLiteral("HTML");
        const QString text =
            page ? QStringLiteral("<p>旧页</p>")
                 : QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 old\\par}");
        const qint64 id =
            addTemplate(kDoc, page ? QVariant(QStringLiteral("old.htm")) : QVariant(), kind, text);
        addPicture(id, QStringLiteral("fileimg/a.png"), red_);
        // No runs first so that the row still exists for the Yes pass; the pictures are checked
        // after both passes.
        for (const bool yes : {false, true}) {
            InteractionScript script;
            QVERIFY(openDialog([&](Dialog& d) {
                const QString path = d.pagePath();
                d.Check1->setChecked(pageMode);
                d.Command4->click();  // 清空模板
                script.expectMessage(QStringLiteral("是否建立空白模板？"),
                                     yes ? ui::Answer::Yes : ui::Answer::No);
                d.Command1->click();
                // Neither answer changes the path of the working page.
                QCOMPARE(d.pagePath(), path);
                if (yes) {
                    QVERIFY(d.Text3->document()->isEmpty());
                    QVERIFY(d.获取网页内容().isEmpty());
                    return;
                }
                QCOMPARE(d.Check1->isChecked(), page);
                if (page) {
                    QCOMPARE(d.获取网页内容(), text);
                } else {
                    QCOMPARE(d.Text3->toPlainText(), QStringLiteral("old"));
                }
            }));
            QCOMPARE(templates().size(), yes ? 0 : 1);
        }
        // The picture row stays after Yes has deleted its template.
        QCOMPARE(pictureRows(id), QStringList{"fileimg/a.png|" + QString::number(red_.size())});
    }

    // Another console deletes the document while its template is open, perhaps adding its
    // number again as another document: 保存模板 stores nothing under it and says so, at every
    // try; the editor keeps what the user wrote.
    void aDocumentGoneMeanwhileGainsNoTemplate_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("addedAgain");
        // The editor emptied: 是 to "是否建立空白模板？" would delete the stored template.
        QTest::addColumn<bool>("emptied");
        QTest::newRow("a new template, document removed") << false << false << false;
        QTest::newRow("the stored template, removed and added again") << true << true << false;
        QTest::newRow("the stored template emptied, removed") << true << false << true;
    }
    void aDocumentGoneMeanwhileGainsNoTemplate() {
        QFETCH(bool, stored);
        QFETCH(bool, addedAgain);
        QFETCH(bool, emptied);
        if (stored) {
            addTemplate(kDoc, QVariant(), QStringLiteral("RTF"),
                        QStringLiteral("{\\rtf1\\ansi\\pard old\\par}"));
        }
        const QString all = QStringLiteral("SELECT * FROM XZ文件模板");
        QStringList before;
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            // The document row goes after the dialog has opened; with addedAgain, a new row with
            // the number XZ7 and the same name is inserted in its place.
            gConn.exec(QStringLiteral("DELETE FROM XZ文件名称 WHERE ID = ?"), {kDoc});
            if (addedAgain) {
                gConn.exec(
                    QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称) VALUES "
                                   "('XZ7', '发文通知')"));
            }
            before = table(all);
            if (emptied) {
                d.Command4->click();  // 清空模板
            } else {
                d.Text3->setPlainText(QStringLiteral("请示报告正文"));
            }
            // Saving twice shows that the refusal holds at every try, not only at the first.
            for (int i = 0; i < 2; ++i) {
                if (emptied) {
                    script.expectMessage(QStringLiteral("是否建立空白模板？"), ui::Answer::Yes);
                }
                script.expectMessage(QStringLiteral("该文件已不存在，模板没有保存"));
                d.Command1->click();
                QCOMPARE(script.pending(), 0);
                QCOMPARE(script.messages().last().icon, ui::Icon::Information);
                QCOMPARE(script.messages().last().title, QStringLiteral("系统提示"));
                QCOMPARE(d.Text3->toPlainText(),
                         emptied ? QString() : QStringLiteral("请示报告正文"));
            }
        }));
        // The templates are exactly as they were after the other console's changes.
        QCOMPARE(table(all), before);
    }

    void pageSaveStoresBodyAndOneRowPerPictureTag() {
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            importPage(d, script, importablePage());
            QCOMPARE(d.pagePath(), dir_->filePath(QStringLiteral("通知.htm")));
            // A second save still leaves one template row and three picture rows, so saving again
            // replaces rather than adds.
            d.Command1->click();
            d.Command1->click();
        }));
        QCOMPARE(templates(), QStringList{"通知.htm|HTML|" + kPageBody});
        const qint64 id =
            gConn.scalar(QStringLiteral("SELECT ID FROM XZ文件模板 WHERE 行政文件ID = ?"), {kDoc})
                .toLongLong();
        const QString a = QStringLiteral("fileimg/a.png|%1").arg(red_.size());
        QCOMPARE(pictureRows(id),
                 (QStringList{a, QStringLiteral("fileimg/b.png|%1").arg(blue_.size()), a}));
        // Opened again: the same page and pictures.
        QVERIFY(QFile::remove(docFolder() + QStringLiteral("/fileimg/b.png")));
        QVERIFY(openDialog([&](Dialog& d) {
            QCOMPARE(d.获取网页内容(), kPageBody);
            QCOMPARE(d.pagePath(), docFolder() + QStringLiteral("/通知.htm"));
        }));
        QCOMPARE(readFile(docFolder() + QStringLiteral("/fileimg/b.png")), blue_);
    }

    void missingOrRefusedPicturesAreStoredWithoutImage() {
        // A real file outside the template folder, which the page names by its absolute path.
        const QString outside = dir_->filePath(QStringLiteral("secret.png"));
        QVERIFY(writeFile(outside, red_));
        const QString html =
            QStringLiteral(
                "<body><img src=\"fileimg/missing.png\"><img src=\"../../secret.png\"><img "
                "src=\"%1\"></body>")
                .arg(outside);
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            importPage(d, script, importablePage(QStringLiteral("p.htm"), html));
            // The missing file gives a box with empty text and the title 写图像数据出错!; each refused
            // name then gives one 文件名不合法 box, in tag order.
            script.expectMessage(QString());
            script.expectMessage(QStringLiteral("文件名不合法：../../secret.png"));
            script.expectMessage(QStringLiteral("文件名不合法：") + outside);
            d.Command1->click();
            QCOMPARE(script.messages().at(0).title, QStringLiteral("写图像数据出错!"));
            QCOMPARE(script.messages().at(0).icon, ui::Icon::Information);
        }));
        const qint64 id = gConn.scalar(QStringLiteral("SELECT ID FROM XZ文件模板")).toLongLong();
        // Every tag still gets a row, with NULL where the picture was missing or refused.
        QCOMPARE(pictureRows(id), (QStringList{"fileimg/missing.png|NULL", "../../secret.png|NULL",
                                               outside + QStringLiteral("|NULL")}));
        QCOMPARE(templates().size(), 1);
    }

    // Saving in the other mode changes the kind; a page also takes its title.
    void saveInTheOtherModeChangesTheKind() {
        const qint64 id = addTemplate(kDoc, QStringLiteral("old.htm"), QStringLiteral("HTML"),
                                      QStringLiteral("<p>x</p>"));
        addPicture(id, QStringLiteral("fileimg/a.png"), red_);
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            // Turning the page mode off before saving stores RTF but keeps the old title old.htm.
            d.Check1->setChecked(false);
            typeText(d.Text3, QStringLiteral("正文"));
            d.Command1->click();
        }));
        const QStringList stored = templates();
        QCOMPARE(stored.size(), 1);
        QVERIFY2(stored.first().startsWith(QStringLiteral("old.htm|RTF|{\\rtf1")),
                 qPrintable(stored.first()));
        // The old page's picture rows stay while the kind is RTF; the next page save leaves three
        // rows, one for each tag of the new page.
        QCOMPARE(pictureRows(id).size(), 1);
        QVERIFY(openDialog([&](Dialog& d) {
            QVERIFY(!d.Check1->isChecked());
            QCOMPARE(d.Text3->toPlainText(), QStringLiteral("正文"));
            importPage(d, script, importablePage(QStringLiteral("新页.html")));
            d.Command1->click();
        }));
        QCOMPARE(templates(), QStringList{"新页.html|HTML|" + kPageBody});
        QCOMPARE(pictureRows(id).size(), 3);
    }

    // A template deleted meanwhile is reported once the save's transaction is over: another
    // user's write goes through while the box is up, and nothing of the save is stored.
    void aTemplateDeletedMeanwhileIsReported() {
        const qint64 id = addTemplate(kDoc, QStringLiteral("old.htm"), QStringLiteral("HTML"),
                                      QStringLiteral("<p>旧</p>"));
        db::Connection other;
        // A write held up by a lock fails at once instead of waiting the usual 30 seconds.
        other.setLoginTimeout(1);
        other.open(db_->connectionString());
        QString otherWrite;
        InteractionScript script;
        // The other user deletes the template as the save's transaction starts: the save's
        // first statement, which sees that the document is still there.
        gConn.setStatementObserver([&](const QString& sql, const QVariantList&) {
            // The document check is the first statement that names XZ文件名称, and the other
            // connection deletes the template at exactly that moment.
            if (sql.contains(QStringLiteral("FROM XZ文件名称"))) {
                other.exec(QStringLiteral("DELETE FROM XZ文件模板 WHERE ID = ?"), {id});
            }
        });
        // The observer is removed when the test leaves, even after a failed check, so later
        // statements run unobserved.
        const auto unobserved = qScopeGuard([] { gConn.setStatementObserver({}); });
        QVERIFY(openDialog([&](Dialog& d) {
            importPage(d, script, importablePage());
            script.expectMessage(QStringLiteral("该模板已被删除，请重新保存。"), ui::Answer::Ok,
                                 [&] {
                                     try {
                                         addTemplate(2, QStringLiteral("别的.htm"),
                                                     QStringLiteral("HTML"), QString(), other);
                                         otherWrite = QStringLiteral("written");
                                     } catch (const db::DbError& e) {
                                         otherWrite = e.description();
                                     }
                                 });
            d.Command1->click();
        }));
        QCOMPARE(otherWrite, QStringLiteral("written"));
        QVERIFY(templates().isEmpty());
        QVERIFY(pictureRows(id).isEmpty());
    }

    // A failed save leaves the stored template and its pictures as they were.
    void failedSaveChangesNothing() {
        const qint64 id = addTemplate(kDoc, QStringLiteral("old.htm"), QStringLiteral("HTML"),
                                      QStringLiteral("<p>旧</p>"));
        addPicture(id, QStringLiteral("fileimg/a.png"), red_);
        // The trigger makes every picture insert abort with disk full, which the box then shows
        // under 系统提示.
        gConn.exec(
            QStringLiteral("CREATE TRIGGER no_pictures BEFORE INSERT ON XZ文件模板图片 "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        InteractionScript script;
        QVERIFY(openDialog([&](Dialog& d) {
            importPage(d, script, importablePage());
            script.expectMessage(QStringLiteral("disk full"));
            d.Command1->click();
            QCOMPARE(script.messages().last().title, QStringLiteral("系统提示"));
        }));
        // The old template and its picture row are unchanged, so nothing of the failed save
        // remains.
        QCOMPARE(templates(), QStringList{"old.htm|HTML|<p>旧</p>"});
        QCOMPARE(pictureRows(id), QStringList{"fileimg/a.png|" + QString::number(red_.size())});
    }

    // What is written opens again unchanged: fonts, sizes, attributes, colours, alignment,
    // protection.
    void formattedTextOpensAgainUnchanged() {
        InteractionScript script;
        QString written;
        QVERIFY(openDialog([&](Dialog& d) {
            // Braces and a backslash are typed so that the RTF has to escape them and still reads
            // back as the same plain text.
            typeText(d.Text3, QStringLiteral("关于{会议}的通知"));
            QTest::keyClick(d.Text3, Qt::Key_Return);
            typeText(d.Text3, QStringLiteral("各部门：\\请准时参加。"));
            QTest::keyClick(d.Text3, Qt::Key_Return);
            typeText(d.Text3, QStringLiteral("办公室"));
            // Characters 0 to 8 are the whole first line; they get Check3(0), red from the palette
            // (Label20 opens it, and Label19(7) picks red and closes it) and Option1(2).
            select(d.Text3, 0, 8);
            d.Check3[0]->click();
            QTest::mouseClick(d.Label20, Qt::LeftButton);
            QVERIFY(d.Picture5->isVisible());
            QTest::mouseClick(d.Label19[7], Qt::LeftButton);
            QVERIFY(!d.Picture5->isVisible());
            QCOMPARE(d.currentColour(), QColor(255, 0, 0));
            d.Option1[2]->click();
            // Characters 9 to 12, the start of the second line, get Check3(2) and Check3(1).
            select(d.Text3, 9, 12);
            d.Check3[2]->click();
            d.Check3[1]->click();
            // The last line, 办公室, gets Option1(1) and Check3(3), which is 文字保护.
            const int last = d.Text3->document()->lastBlock().position();
            select(d.Text3, last, last + 3);
            d.Option1[1]->click();
            d.Check3[3]->click();
            written = d.Text3->TextRTF();
            d.Command1->click();
        }));
        // The written RTF must hold centring, right alignment, protection and red in its colour
        // table.
        QVERIFY(written.contains(QStringLiteral("\\qc")));
        QVERIFY(written.contains(QStringLiteral("\\qr")));
        QVERIFY(written.contains(QStringLiteral("\\protect")));
        QVERIFY(written.contains(QStringLiteral("\\red255\\green0\\blue0;")));
        // The RTF is stored exactly as the editor gave it, with no title.
        QCOMPARE(templates(), QStringList{"NULL|RTF|" + written});
        QVERIFY(openDialog([&](Dialog& d) {
            QVERIFY(!d.Check1->isChecked());
            QCOMPARE(d.Text3->TextRTF(), written);
            QCOMPARE(d.Text3->toPlainText(),
                     QStringLiteral("关于{会议}的通知\n各部门：\\请准时参加。\n办公室"));
            // Selecting the first two characters again shows that red, Check3(0) and Option1(2)
            // were kept.
            select(d.Text3, 0, 2);
            QCOMPARE(d.currentColour(), QColor(255, 0, 0));
            QVERIFY(d.Check3[0]->isChecked());
            QVERIFY(d.Option1[2]->isChecked());
        }));
    }
};

QELMORA_TEST_SUITE(BodyTemplateTest)
#include "tst_body_template.moc"
