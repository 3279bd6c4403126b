/*
 * Checks the page helpers in platform::pages and the PageView widget: how text is stored as bytes,
 * how a page's body, folder and file name are cut from text, how picture sources are found and
 * resolved within a page's folder, how page files are read and written by charset, and what the
 * view loads and follows. The data-driven tests pair a _data method, whose rows give inputs and
 * expected results, with a method that fetches one row and compares. The view tests write real
 * files into temporary folders and show the view before inspecting its document.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include "pictures.h"
#include "platform/page_view.h"
#include "platform/template_pages.h"
#include "suite.h"

namespace {

using platform::pages::PictureRef;

// Joins the picture names with '|' so a row can list several in order; an empty list gives the
// empty string, which is what the rows without pictures expect.
QString names(const QList<PictureRef>& refs) {
    QStringList out;
    for (const PictureRef& r : refs) {
        out << r.name;
    }
    return out.join(u'|');
}

// True only when the file opens for writing and every byte is written; a short write counts as
// failure.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The size of each picture the view's document holds, in order.
QStringList shownPictures(platform::PageView& view) {
    QStringList out;
    QTextDocument* doc = view.document();
    // Walks every block and each fragment in it, keeping only image fragments and skipping text.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) {
                continue;
            }
            const QString name = f.toImageFormat().name();
            // The resource is what the view's document holds for that source name; it may be a
            // pixmap, an image or raw bytes, so each case is measured its own way, and bytes that
            // decode to no picture give a zero size.
            const QVariant r = doc->resource(QTextDocument::ImageResource, QUrl(name));
            QSize size;
            if (r.typeId() == QMetaType::QPixmap) {
                size = r.value<QPixmap>().size();
            } else if (r.typeId() == QMetaType::QImage) {
                size = r.value<QImage>().size();
            } else {
                size = QImage::fromData(r.toByteArray()).size();
            }
            // std::max keeps any negative dimension out, so an entry reads like
            // "fileimg/in.png=8x6".
            out << QStringLiteral("%1=%2x%3")
                       .arg(name)
                       .arg(std::max(0, size.width()))
                       .arg(std::max(0, size.height()));
        }
    }
    return out;
}

}  // namespace

// Each private slot runs as one test, and a slot with a _data twin runs once per row of that
// table.
class TemplatePagesTest : public QObject {
    Q_OBJECT

private slots:
    void storedTextIsUtf16LowByteFirst() {
        // Three characters make four UTF-16 code units, since the last lies outside the Basic
        // Multilingual Plane, so the stored form is eight bytes, each unit with its low byte
        // first.
        const QString text = QStringLiteral("A中😀");
        const QByteArray bytes = platform::pages::toStoredText(text);
        QCOMPARE(bytes, QByteArray::fromHex("41002d4e3dd800de"));
        // Decoding the bytes gives the text back, and an empty text stores as no bytes at all.
        QCOMPARE(platform::pages::fromStoredText(bytes), text);
        QVERIFY(platform::pages::toStoredText(QString()).isEmpty());
        // An odd last byte is no code unit.
        QCOMPARE(platform::pages::fromStoredText(QByteArray::fromHex("410042")),
                 QStringLiteral("A"));
    }

    // Rows for bodyOf: tags match in any case, attributes on the opening tag are skipped,
    // whitespace inside is kept, and without a complete body pair the whole input comes back
    // unchanged.
    void bodyIsTheTextBetweenTheBodyTags_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain") << "<html><head><title>t</title></head><body><p>正文</p></body>"
                                  "</html>"
                               << "<p>正文</p>";
        QTest::newRow("upper case with attributes")
            << "<HTML><BODY bgcolor=\"#fff\" onload='x()'>\r\n<P>a</P>\r\n</BODY></HTML>"
            << "\r\n<P>a</P>\r\n";
        QTest::newRow("mixed case") << "<Body>x</bOdY>"
                                    << "x";
        QTest::newRow("no body tag") << "<p>only a fragment</p>"
                                     << "<p>only a fragment</p>";
        QTest::newRow("body tag not closed") << "<body>open"
                                             << "<body>open";
        // "tbody" contains "body" but is another tag, so it must not be taken for the body's start
        // or end.
        QTest::newRow("tbody is no body") << "<table><tbody><tr></tr></tbody></table>"
                                          << "<table><tbody><tr></tr></tbody></table>";
        QTest::newRow("empty") << ""
                               << "";
    }
    void bodyIsTheTextBetweenTheBodyTags() {
        QFETCH(QString, html);
        QFETCH(QString, body);
        QCOMPARE(platform::pages::bodyOf(html), body);
    }

    // Rows for folderPart and fileNamePart: either '/' or '\\' counts as a separator, the split is
    // at the last one of either kind, and a path without one has an empty folder and is all file
    // name.
    void pagePathsSplitAtTheLastSeparator_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("unix") << "/home/u/模板/通知.htm"
                              << "/home/u/模板"
                              << "通知.htm";
        QTest::newRow("backslash") << "C:\\x\\y.html"
                                   << "C:\\x"
                                   << "y.html";
        QTest::newRow("mixed") << "/a\\b/c.htm"
                               << "/a\\b"
                               << "c.htm";
        QTest::newRow("no separator") << "page.htm"
                                      << ""
                                      << "page.htm";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void pagePathsSplitAtTheLastSeparator() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QCOMPARE(platform::pages::folderPart(path), folder);
        QCOMPARE(platform::pages::fileNamePart(path), file);
    }

    // Rows for scanPictures, found names joined by '|': tag and src match in any case, the value
    // may have double, single or no quotes, an unquoted value ends at whitespace or '>', a
    // repeated picture is reported each time, and a tag or value cut off by the end of the text
    // yields nothing.
    void pictureScanFindsEverySrc_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("found");
        QTest::newRow("double quotes") << "<img src=\"fileimg/a.png\">"
                                       << "fileimg/a.png";
        QTest::newRow("single quotes") << "<img src='b.jpg' alt=x>"
                                       << "b.jpg";
        QTest::newRow("no quotes") << "<img src=c.gif>"
                                   << "c.gif";
        QTest::newRow("no quotes then attributes") << "<img src=c.gif width=3>"
                                                   << "c.gif";
        QTest::newRow("upper-case tag") << "<IMG SRC=\"D.PNG\">"
                                        << "D.PNG";
        QTest::newRow("mixed case") << "<iMg Src = \"e.png\" >"
                                    << "e.png";
        // The '>' inside the quoted alt does not end the tag, and data-src is not taken for src.
        QTest::newRow("src after other attributes")
            << "<img alt=\"a > b\" data-src=\"no.png\" src=\"yes.png\">"
            << "yes.png";
        QTest::newRow("a picture twice") << "<p><img src=\"a.png\"><img src=\"a.png\"></p>"
                                         << "a.png|a.png";
        QTest::newRow("tag without src") << "<img alt=\"x\"><img src=\"next.png\">"
                                         << "next.png";
        QTest::newRow("src outside the tag") << "<img alt=x><p src=\"not.png\">"
                                             << "";
        // A quote that never closes drops that source; the earlier, complete one is still found.
        QTest::newRow("unclosed quote") << "<img src=\"a.png\"><img src=\"broken.png><p>x</p>"
                                        << "a.png";
        QTest::newRow("tag cut at the end") << "<p>x</p><img"
                                            << "";
        QTest::newRow("src cut at the end") << "<img src="
                                            << "";
        QTest::newRow("backslashes kept") << "<img src=\"fileimg\\a.png\">"
                                          << "fileimg\\a.png";
        QTest::newRow("no pictures") << "<p>text</p>"
                                     << "";
    }
    void pictureScanFindsEverySrc() {
        QFETCH(QString, html);
        QFETCH(QString, found);
        const QList<PictureRef> refs = platform::pages::scanPictures(html);
        QCOMPARE(names(refs), found);
        for (const PictureRef& r : refs) {
            // Each reference's position is where its name starts in the page, after any quote, so
            // the page text at that position and length is the name itself.
            QCOMPARE(html.mid(r.position, r.name.size()), r.name);
        }
    }

    // Positions are not limited to 16 bits: a page past 32,767 characters is scanned whole.
    void pictureScanReadsLongPages() {
        // Each pass adds 397 characters of paragraph and a 26- or 27-character tag, so 100 passes
        // plus the 12 and 14 characters of the outer tags come to 42,416 characters, and the last
        // source starts past 40,000.
        QString html = QStringLiteral("<html><body>");
        for (int i = 0; i < 100; ++i) {
            html += QStringLiteral("<p>%1</p>").arg(QString(390, QLatin1Char('x')));
            html += QStringLiteral("<img src=\"fileimg/p%1.png\">").arg(i);
        }
        html += QStringLiteral("</body></html>");
        QVERIFY(html.size() > 40000);
        const QList<PictureRef> refs = platform::pages::scanPictures(html);
        QCOMPARE(refs.size(), 100);
        QCOMPARE(refs.last().name, QStringLiteral("fileimg/p99.png"));
        QVERIFY(refs.last().position > 40000);
        // 15 is the length of "fileimg/p99.png".
        QCOMPARE(html.mid(refs.last().position, 15), QStringLiteral("fileimg/p99.png"));
    }

    // Rows for resolveInFolder against "/t": backslashes become '/', "." segments drop out, and a
    // path that would leave the folder, is absolute, names a drive, share or URL scheme, is empty
    // or is the folder itself resolves to the empty string.
    void resolverKeepsPathsInsideTheFolder_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("a file") << "a.png"
                                << "/t/a.png";
        QTest::newRow("a subfolder") << "fileimg/a.png"
                                     << "/t/fileimg/a.png";
        QTest::newRow("backslash") << "fileimg\\a.png"
                                   << "/t/fileimg/a.png";
        QTest::newRow("current folder") << "./fileimg/./a.png"
                                        << "/t/fileimg/a.png";
        QTest::newRow("chinese") << "fileimg/图片 1.png"
                                 << "/t/fileimg/图片 1.png";
        QTest::newRow("parent") << "../a.png"
                                << "";
        // The first ".." is still inside at "/t"; the second would climb above it, so the whole
        // path is refused.
        QTest::newRow("parent inside") << "fileimg/../../etc/passwd"
                                       << "";
        QTest::newRow("parent with backslashes") << "fileimg\\..\\..\\x"
                                                 << "";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "";
        QTest::newRow("absolute with backslash") << "\\etc\\passwd"
                                                 << "";
        QTest::newRow("unc") << "\\\\server\\share\\a.png"
                             << "";
        QTest::newRow("drive") << "C:\\a.png"
                               << "";
        QTest::newRow("drive relative") << "c:a.png"
                                        << "";
        QTest::newRow("http") << "http://example.com/a.png"
                              << "";
        QTest::newRow("file scheme") << "file:///etc/passwd"
                                     << "";
        QTest::newRow("data scheme") << "data:image/png;base64,AAAA"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only the folder") << "."
                                         << "";
    }
    void resolverKeepsPathsInsideTheFolder() {
        QFETCH(QString, relative);
        QFETCH(QString, resolved);
        QCOMPARE(platform::pages::resolveInFolder(QStringLiteral("/t"), relative), resolved);
    }

    // Rows for readPageFile: a byte order mark sets the encoding, a meta charset is honoured
    // without one, and unmarked bytes read correctly both when they are UTF-8 and when they are
    // the GB-encoded page.
    void pageFilesAreReadByTheirCharset_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString page = QStringLiteral("<p>通知：模板</p>");
        QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + page.toUtf8() << page;
        QTest::newRow("UTF-8 without BOM") << page.toUtf8() << page;
        // The UTF-16LE form is built by hand: the mark, then each code unit with its low byte
        // first.
        QByteArray le("\xFF\xFE", 2);
        for (const QChar c : page) {
            le.append(static_cast<char>(c.unicode() & 0xFF));
            le.append(static_cast<char>(c.unicode() >> 8));
        }
        QTest::newRow("UTF-16LE with BOM") << le << page;
        const QByteArray gbPage = QByteArray::fromHex("3c703ecda8d6aaa3bac4a3b0e53c2f703e");
        QTest::newRow("GB18030 by guess") << gbPage << page;
        const QByteArray meta =
            "<meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=gb2312\">";
        // The meta tag is plain ASCII, so its expected text is those same bytes read as Latin-1,
        // followed by the page.
        QTest::newRow("meta charset") << meta + gbPage << QString::fromLatin1(meta) + page;
        const QByteArray big5Meta = "<meta charset=big5>";
        QTest::newRow("meta charset big5")
            << big5Meta + QByteArray::fromHex("c163c5e9") << QString::fromLatin1(big5Meta) + "繁體";
    }
    // Each row's bytes go raw into a fresh temporary folder and are read back through
    // readPageFile.
    void pageFilesAreReadByTheirCharset() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.htm"));
        QVERIFY(writeBytes(path, bytes));
        QString read;
        QVERIFY(platform::pages::readPageFile(path, read));
        QCOMPARE(read, text);
    }

    void pageFilesAreWrittenAsUtf8() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("通知.htm"));
        const QString page = QStringLiteral("<meta charset=gb2312><p>€ 通知 😀</p>");
        QVERIFY(platform::pages::writePageFile(path, page));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file holds the UTF-8 byte order mark and then the page in UTF-8, though the page
        // names gb2312 as its charset.
        QCOMPARE(f.readAll(), "\xEF\xBB\xBF" + page.toUtf8());
        // The mark wins over the page's own (now wrong) charset.
        QString back;
        QVERIFY(platform::pages::readPageFile(path, back));
        QCOMPARE(back, page);
        // A folder that does not exist makes the write fail and fills in the error text; a missing
        // file makes the read fail.
        QString error;
        QVERIFY(!platform::pages::writePageFile(dir.filePath(QStringLiteral("no/such/x.htm")), page,
                                                &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!platform::pages::readPageFile(dir.filePath(QStringLiteral("missing.htm")), back));
    }

    // The view shows pictures from the page's folder and nothing from elsewhere.
    void viewLoadsOnlyFilesInsideThePageFolder() {
        // Three places: the page's folder with a fileimg subfolder holding in.png, its parent
        // holding up.png, and a separate temporary folder holding abs.png; each picture is 8 by 6
        // so a loaded one stands out.
        QTemporaryDir outside;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("pages/fileimg")));
        const QString folder = dir.filePath(QStringLiteral("pages"));
        QVERIFY(writeBytes(folder + QStringLiteral("/fileimg/in.png"),
                           testsupport::plainPicture({8, 6}, Qt::red)));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("up.png")),
                           testsupport::plainPicture({8, 6}, Qt::blue)));
        QVERIFY(writeBytes(outside.filePath(QStringLiteral("abs.png")),
                           testsupport::plainPicture({8, 6}, Qt::green)));
        // The page refers to one picture inside its folder and four outside it: through "..", by
        // absolute path, as a file URL and over HTTP.
        const QString page = QStringLiteral(
                                 "<html><body><p>页</p><img src=\"fileimg/in.png\"><img "
                                 "src=\"../up.png\"><img src=\"%1\"><img src=\"file://%1\"><img "
                                 "src=\"http://127.0.0.1:9/x.png\"></body></html>")
                                 .arg(outside.filePath(QStringLiteral("abs.png")));
        QVERIFY(platform::pages::writePageFile(folder + QStringLiteral("/p.htm"), page));

        platform::PageView view;
        // The view is read-only and opens no links, internal or external.
        QVERIFY(view.isReadOnly());
        QVERIFY(!view.openLinks());
        QVERIFY(!view.openExternalLinks());
        QVERIFY(view.showFile(folder + QStringLiteral("/p.htm")));
        view.resize(400, 300);
        // Shown and exposed before inspection, so the document has asked for its pictures.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QStringList shown = shownPictures(view);
        // All five image fragments stay in the document; only the one inside the folder has its
        // real 8x6 size, and every other source holds a 1x1 picture.
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.at(0), QStringLiteral("fileimg/in.png=8x6"));
        for (int i = 1; i < shown.size(); ++i) {
            QVERIFY2(shown.at(i).endsWith(QStringLiteral("=1x1")), qPrintable(shown.at(i)));
        }
        // body() is the text between the body tags as written in the file: the paragraph followed
        // by all five img tags up to "</body>".
        QCOMPARE(view.body(), QStringLiteral("<p>页</p>") +
                                  page.mid(page.indexOf("<img"),
                                           page.indexOf("</body>") - page.indexOf("<img")));
        // folder() is the cleaned form of the folder the page was read from.
        QCOMPARE(view.folder(), QDir::cleanPath(folder));

        // showBlank empties both the stored body and the shown text; a file that cannot be read
        // makes showFile fail and leaves the body empty.
        view.showBlank();
        QVERIFY(view.body().isEmpty());
        QVERIFY(view.toPlainText().isEmpty());
        QVERIFY(!view.showFile(folder + QStringLiteral("/missing.htm")));
        QVERIFY(view.body().isEmpty());
    }

    void viewFollowsNoLink() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("other.htm"));
        QVERIFY(platform::pages::writePageFile(target, QStringLiteral("<p>other</p>")));
        platform::PageView view;
        // showText takes the page text and the folder its references are resolved against.
        view.showText(QStringLiteral("<a href=\"other.htm\">link</a>"), dir.path());
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The cursor rectangle at the document's start lies on the first line; 8 pixels to its
        // right is on the link text.
        const QRect r = view.cursorRect(QTextCursor(view.document()));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center() + QPoint(8, 0));
        // The short wait lets anything the click queued happen before the check.
        QTest::qWait(20);
        // The text is still the link and source() is empty, so the click loaded nothing.
        QCOMPARE(view.toPlainText(), QStringLiteral("link"));
        QVERIFY(view.source().isEmpty());
    }
};

QELMORA_TEST_SUITE(TemplatePagesTest)
#include "tst_template_pages.moc"
