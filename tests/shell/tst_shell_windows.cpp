/*
 * Checks the console's shell windows against their design: the banner's layout and painting, the
 * client area's background read from the data folder, the standard buttons' texts and the About
 * box. Each test builds its own main window with an MDI client area through Host. Host registers
 * that area with the platform for as long as the test runs, so forms shown with Show() open as its
 * subwindows. init and cleanup remove the deployed background file, so each test starts with none
 * and no picture is left behind for the next. InteractionScript records the message boxes a form
 * raises.
 */
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QVBoxLayout>
#include "suite.h"

#include "controls.h"
#include "interaction_script.h"
#include "platform/app_info.h"
#include "platform/folders.h"
#include "platform/form.h"
#include "shell/about_box.h"
#include "shell/background.h"

using testsupport::control;
using testsupport::InteractionScript;

namespace {

// A main window with its client area, as the console has it.
struct Host {
    QMainWindow window;
    QMdiArea* area = new QMdiArea;

    // The area is created without a parent and becomes the window's child through
    // setCentralWidget. The platform is given the area before the window is shown, so every form
    // opened during the test lands in it.
    Host() {
        window.setCentralWidget(area);
        window.resize(1000, 700);
        platform::setMdiHost(area);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Clears the platform's host before the window and its area are destroyed, so a later test
    // never reaches an area that is gone.
    ~Host() { platform::setMdiHost(nullptr); }
};

// The path the background code is expected to read: MDI.BMP in the platform's data folder.
QString deployedBackground() {
    return QDir(platform::dataFolder()).filePath("MDI.BMP");
}

// Writes a small uniform bitmap. The tests expect it stretched over the whole client area, so an
// 8×8 picture is enough.
void writeBitmap(const QColor& color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(deployedBackground(), "BMP"));
}

// Writes raw bytes under the bitmap's name, which lets a test deploy a broken or empty file.
void writeBytes(const QByteArray& bytes) {
    QFile f(deployedBackground());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The picture the area paints behind its subwindows, taken from its background brush's texture.
QImage shownBackground(const QMdiArea& area) {
    return area.background().textureImage();
}

// Samples only three pixels: the two corners and the centre. That is enough for a picture filled
// with one colour and stretched.
bool allOf(const QImage& image, const QColor& color) {
    for (const QPoint p : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1),
                           QPoint(image.width() / 2, image.height() / 2)}) {
        if (image.pixelColor(p) != color) {
            return false;
        }
    }
    return true;
}

// The program's built-in background, scaled without keeping its aspect ratio to the size given. It
// is the reference for a client area that has no deployed file.
QImage programBackgroundAt(const QSize& size) {
    return QImage(":/shell/mdi_background.png")
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// The start of each slice from first to last inclusive, stepping by kBannerSliceWidth. For example
// slicesFrom(9150, 9450) gives {9150, 9450}, provided the slice width is 300, as the expected rows
// above use.
QList<int> slicesFrom(int first, int last) {
    QList<int> xs;
    for (int x = first; x <= last; x += kBannerSliceWidth) {
        xs << x;
    }
    return xs;
}

// Compares one full column of the grab with one column of the source picture, over the picture's
// height.
bool sameColumn(const QImage& shown, int x, const QImage& picture, int pictureX) {
    for (int y = 0; y < picture.height(); ++y) {
        if (shown.pixel(x, y) != picture.pixel(pictureX, y)) {
            return false;
        }
    }
    return true;
}

}  // namespace

class TestShellWindows : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(deployedBackground()); }
    void cleanup() { QFile::remove(deployedBackground()); }

    // Widths and positions here are in the layout's own units, where 10755 is the designed width
    // and 28800 is 1920 × 15. The last entry always starts at width − 4000. A slice at x is added
    // only while x < width − 4000. At 13450 the second slice would start at 9450, which is not
    // below 9450, so there is only one. At 13451 it fits.
    void bannerLayout_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("slices");
        QTest::addColumn<int>("lastX");
        QTest::newRow("narrower than the right part") << 3000 << QList<int>{} << -1000;
        QTest::newRow("designed width") << 10755 << QList<int>{} << 6755;
        QTest::newRow("13150: no room for a slice") << 13150 << QList<int>{} << 9150;
        QTest::newRow("13151: first slice") << 13151 << QList<int>{9150} << 9151;
        QTest::newRow("13450: still one") << 13450 << QList<int>{9150} << 9450;
        QTest::newRow("13451: second slice") << 13451 << QList<int>{9150, 9450} << 9451;
        QTest::newRow("1920 pixels") << 28800 << slicesFrom(9150, 24750) << 24800;
    }
    void bannerLayout() {
        QFETCH(int, width);
        QFETCH(QList<int>, slices);
        QFETCH(int, lastX);
        const std::vector<BannerPaint> paints = BannerLayout(width);
        // One entry per slice plus the closing one. Each slice has the same values apart from its
        // x, and the closing entry uses 4000 and the remaining 10755 − 8850 of the design.
        QCOMPARE(static_cast<int>(paints.size()), slices.size() + 1);
        for (int i = 0; i < slices.size(); ++i) {
            QCOMPARE(paints[i], (BannerPaint{slices[i], 300, 8850, 300}));
        }
        QCOMPARE(paints.back(), (BannerPaint{lastX, 4000, 8850, 10755 - 8850}));
    }

    void bannerPaintsDesignColumnAndRightPart_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrower than the picture") << 500;
        QTest::newRow("designed width") << 717;
        QTest::newRow("widened") << 1200;
    }
    void bannerPaintsDesignColumnAndRightPart() {
        QFETCH(int, width);
        QWidget parent;
        auto* banner = new BannerBox(&parent);
        parent.resize(width, 200);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QImage picture = QImage(":/shell/banner.png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(banner->objectName(), QString("Picture1"));
        QCOMPARE(banner->size(), QSize(width, picture.height()));

        const QImage shown = banner->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The pixel where the closing part starts, using the layout's width − 4000 at 15 units per
        // pixel. At the designed 717 pixels this is round((10755 − 4000) / 15) = 450. At 1200 it
        // is round(14000 / 15) = 933. At 500 it is 233.
        const int lastStart = qRound((width * 15 - 4000) / 15.0);
        // Left of the closing part, the design's own columns are shown up to 610. From 610 on, the
        // gap is filled by repeating picture column 590. At 717 the closing part starts at 450, so
        // only columns 0–449 are checked against the design.
        const int designed = std::min(lastStart, 610);
        for (int x = 0; x < designed; ++x) {
            QVERIFY2(sameColumn(shown, x, picture, x), qPrintable(QString::number(x)));
        }
        for (int x = 610; x < lastStart; ++x) {
            QVERIFY2(sameColumn(shown, x, picture, 590), qPrintable(QString::number(x)));
        }
        QVERIFY(sameColumn(shown, lastStart, picture, 590));
        // The banner's last pixel column must be the picture's last column, so the right part
        // always ends flush with the widget.
        QVERIFY(sameColumn(shown, width - 1, picture, picture.width() - 1));
    }

    void bannerSpansItsParent_data() {
        QTest::addColumn<bool>("inLayout");
        QTest::newRow("plain child") << false;
        QTest::newRow("in a layout") << true;
    }
    void bannerSpansItsParent() {
        QFETCH(bool, inLayout);
        QWidget parent;
        auto* banner = new BannerBox(&parent);
        if (inLayout) {
            auto* layout = new QVBoxLayout(&parent);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(banner);
            layout->addStretch();
        }
        // Resizes to a wider, a narrower and then a wider width again. The banner must follow each
        // change with a fixed height of 54, both as a plain child and inside a layout.
        for (const int width : {900, 400, 1500}) {
            parent.resize(width, 300);
            parent.show();
            QVERIFY(QTest::qWaitForWindowExposed(&parent));
            QCOMPARE(banner->geometry(), QRect(0, 0, width, 54));
        }
    }

    void backgroundFromTheDataFolder_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QImage red(5, 3, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray bitmap;
        QBuffer buffer(&bitmap);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "BMP");
        // A null array means "write no file". The empty-file row uses QByteArray(""), which is
        // empty but not null, so a zero-byte file is written.
        QTest::newRow("no file: the program's own") << QByteArray() << "program";
        QTest::newRow("a deployed bitmap") << bitmap << "red";
        QTest::newRow("unreadable file") << QByteArray("BM not a picture") << "plain";
        QTest::newRow("empty file") << QByteArray("") << "plain";
    }
    void backgroundFromTheDataFolder() {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        Host host;
        // The first draw happens while no file exists, since init removed it. The second draw must
        // then pick up the file written in between, which shows the file is not cached from the
        // first call.
        DrawMdiBackground(*host.area);
        if (!file.isNull()) {
            writeBytes(file);
        }
        DrawMdiBackground(*host.area);
        const QSize client = host.area->viewport()->size();
        const QImage shown = shownBackground(*host.area).convertToFormat(QImage::Format_RGB32);
        // A file that is present but cannot be read falls back to a solid brush in the palette's
        // window colour, not to the built-in picture.
        if (expected == "plain") {
            QCOMPARE(host.area->background().style(), Qt::SolidPattern);
            QCOMPARE(host.area->background().color(), host.area->palette().color(QPalette::Window));
        } else if (expected == "red") {
            // The deployed 5×3 bitmap is stretched to the exact viewport size.
            QCOMPARE(shown.size(), client);
            QVERIFY(allOf(shown, Qt::red));
        } else {
            QCOMPARE(shown, programBackgroundAt(client));
        }
    }

    // Each call reads the file again and scales it to the area's current size. Changing the file's
    // colour, resizing the window and deleting the file each show up on the next call.
    void backgroundIsReadAgainAtEveryCall() {
        Host host;
        writeBitmap(Qt::red);
        DrawMdiBackground(*host.area);
        QVERIFY(allOf(shownBackground(*host.area), Qt::red));

        writeBitmap(Qt::blue);
        DrawMdiBackground(*host.area);
        QVERIFY(allOf(shownBackground(*host.area), Qt::blue));

        const QSize before = host.area->viewport()->size();
        host.window.resize(600, 450);
        // The viewport resizes only after the window's resize has been handled, so this polls
        // until the size changes.
        QTRY_VERIFY(host.area->viewport()->size() != before);
        DrawMdiBackground(*host.area);
        QCOMPARE(shownBackground(*host.area).size(), host.area->viewport()->size());
        QVERIFY(allOf(shownBackground(*host.area), Qt::blue));

        QVERIFY(QFile::remove(deployedBackground()));
        DrawMdiBackground(*host.area);
        QCOMPARE(shownBackground(*host.area).convertToFormat(QImage::Format_RGB32),
                 programBackgroundAt(host.area->viewport()->size()));
    }

    // Qt's own texts are Chinese, as on the design's platform.
    void standardButtonsSpeakChinese_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("OK") << int(QMessageBox::Ok) << "确定";
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "取消";
        QTest::newRow("Yes") << int(QMessageBox::Yes) << "是(&Y)";
        QTest::newRow("No") << int(QMessageBox::No) << "否(&N)";
    }
    // Checks the text that QMessageBox gives each standard button in the running application.
    void standardButtonsSpeakChinese() {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::StandardButton(button));
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
    }

    void aboutBoxShowsNameAndVersion() {
        Host host;
        InteractionScript script;
        // The About form is the single instance kept by platform::forms. Unload at the end of the
        // test releases it so later tests get a fresh one.
        auto& about = platform::forms::instance<frmAbout>();
        about.Show();
        QCOMPARE(about.objectName(), QString("frmAbout"));
        QCOMPARE(about.caption(), QString("关于Qelmora系统2011版"));
        QCOMPARE(control<QLabel>(&about, "Label7")->text(),
                 QStringLiteral("vorodare" QELMORA_BUILD_VERSION));
        QCOMPARE(control<QLabel>(&about, "lblTitle")->text(), QString("Qelmora系统2011版的一部分"));
        QCOMPARE(control<QPushButton>(&about, "cmdOK")->text(), QString("确定"));
        QCOMPARE(control<QPushButton>(&about, "cmdSysInfo")->text(), QString("系统信息"));
        QVERIFY(!control<QLabel>(&about, "lblDisclaimer")->text().isEmpty());
        QVERIFY(control<QPushButton>(&about, "cmdOK")->isDefault());

        const QLabel* banner = control<QLabel>(&about, "Picture1");
        // The banner label carries a 1028×54 pixmap and is placed across the form's full width at
        // the top.
        QCOMPARE(banner->pixmap().size(), QSize(1028, 54));
        QCOMPARE(banner->geometry(), QRect(0, 0, about.width(), 54));
        const QWidget* grey = control<QWidget>(&about, "Line1(0)");
        const QWidget* white = control<QWidget>(&about, "Line1(1)");
        // The two Line1 widgets form a pair: the white one sits exactly one pixel below the grey
        // one, between the title label and the OK button.
        QCOMPARE(white->y(), grey->y() + 1);
        QVERIFY(grey->y() > control<QLabel>(&about, "lblTitle")->geometry().bottom());
        QVERIFY(grey->y() < control<QPushButton>(&about, "cmdOK")->y());
        about.Unload();
    }

    void aboutBoxIsAFixedCentredChildWithoutControlBox() {
        Host host;
        InteractionScript script;
        auto& about = platform::forms::instance<frmAbout>();
        about.Show();
        QMdiSubWindow* frame = about.subWindow();
        QVERIFY(frame != nullptr);
        QCOMPARE(host.area->subWindowList(), QList<QMdiSubWindow*>{frame});
        QVERIFY(frame->isVisible());
        const Qt::WindowFlags flags = frame->windowFlags();
        // The frame must have no close, minimize, maximize or system-menu hint. Any hint left set
        // is reported in hexadecimal.
        for (const Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                          Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint}) {
            QVERIFY2(!flags.testFlag(hint), qPrintable(QString::number(hint, 16)));
        }
        QVERIFY(frame->systemMenu() == nullptr);
        // Equal minimum and maximum sizes mean the frame cannot be resized.
        QCOMPARE(frame->minimumSize(), frame->maximumSize());

        const QSize client = host.area->viewport()->size();
        // Centred in the viewport to within one pixel, which allows for halving an odd difference.
        QVERIFY(qAbs(frame->x() - (client.width() - frame->width()) / 2) <= 1);
        QVERIFY(qAbs(frame->y() - (client.height() - frame->height()) / 2) <= 1);
        about.Unload();
    }

    void sysInfoIsNotAvailable() {
        Host host;
        InteractionScript script;
        // The expected message is queued before the click, so the script answers the box instead
        // of leaving it to block the test.
        script.expectMessage("此时系统信息不可用");
        auto& about = platform::forms::instance<frmAbout>();
        about.Show();
        QTest::mouseClick(control<QPushButton>(&about, "cmdSysInfo"), Qt::LeftButton);
        QCOMPARE(script.messages().size(), 1);
        const ui::MessageCall& box = script.messages().front();
        QCOMPARE(box.text, QString("此时系统信息不可用"));
        QCOMPARE(box.title, QString());
        QCOMPARE(box.icon, ui::Icon::None);
        QCOMPARE(box.buttons, ui::Buttons::Ok);
        // The form stays loaded after the message box closes.
        QCOMPARE(platform::forms::existing<frmAbout>(), &about);
        about.Unload();
    }

    void okEnterAndEscUnloadIt_data() {
        QTest::addColumn<int>("key");
        // Key 0 stands for a mouse click on 确定. The other rows send Enter or Esc to the focused OK
        // button.
        QTest::newRow("确定 clicked") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void okEnterAndEscUnloadIt() {
        QFETCH(int, key);
        Host host;
        InteractionScript script;
        // QPointer turns null when the form object is destroyed, which shows that unloading really
        // deletes it.
        QPointer<frmAbout> about(&platform::forms::instance<frmAbout>());
        about->Show();
        auto* ok = control<QPushButton>(about, "cmdOK");
        if (key == 0) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            QTest::keyClick(ok, Qt::Key(key));
        }
        // The forms registry forgets the form at once. The object itself may be deleted later
        // through the event loop, so that check polls.
        QVERIFY(platform::forms::existing<frmAbout>() == nullptr);
        QTRY_VERIFY(about.isNull());
        QVERIFY(host.area->subWindowList().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestShellWindows)
#include "tst_shell_windows.moc"
