#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "suite.h"

#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/form.h"
#include "window_test.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;

// What every window of the menus shares: what assistive tools announce, and where a window
// opens in the main window.
namespace {

// Menu items that open no window of their own.
const QStringList kNoWindow = {QStringLiteral("其它模块"), QStringLiteral("退出"),
                               QStringLiteral("注销"), QStringLiteral("联系我们")};

// Buttons that switch their window into another mode and back.
const QStringList kModeButtons = {QStringLiteral("新增"), QStringLiteral("新增专项"),
                                  QStringLiteral("新增类别"), QStringLiteral("添加"),
                                  QStringLiteral("插入一行")};

QString announced(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Name) : QString();
}

// A caption of words or digits: a button showing only a symbol ("…", "↑") or a picture is
// named apart.
bool holdsWords(const QString& caption) {
    return std::any_of(caption.begin(), caption.end(),
                       [](QChar c) { return c.isLetterOrNumber(); });
}

// A caption as it shows: a mnemonic's '&' left out, "&&" shown as '&'.
QString shown(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size()) {
            break;
        }
        out += caption[i];
    }
    return out;
}

// Every visible captioned button and titled frame whose announced name is not its caption,
// every visible button showing a symbol or a picture that is not named in words by what it
// does, and every visible grid, list and tree without a name. The fixed bands of a grid are
// views inside it that assistive tools read through the grid's own cells.
QStringList misnamed(QWidget* window) {
    QStringList out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString caption = shown(b->text());
        const bool words = holdsWords(caption);
        if (b->isVisible() && (words ? announced(b) != caption : !holdsWords(announced(b)))) {
            out << QStringLiteral("%1 shows %2, announced %3")
                       .arg(b->objectName(), caption, announced(b));
        }
    }
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        if (v->isVisible() && qobject_cast<QAbstractItemView*>(v->parentWidget()) == nullptr &&
            !holdsWords(announced(v))) {
            out << QStringLiteral("%1 has no name").arg(v->objectName());
        }
    }
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) {
        if (g->isVisible() && !g->title().isEmpty() && announced(g) != shown(g->title())) {
            out << QStringLiteral("%1 shows %2, announced %3")
                       .arg(g->objectName(), shown(g->title()), announced(g));
        }
    }
    return out;
}

// The window's names as it opens, and again in every mode its mode buttons switch it into.
QStringList misnamedInEveryMode(QWidget* window) {
    QStringList out = misnamed(window);
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString caption = b->text();
        if (!b->isVisible() || !b->isEnabled() || !kModeButtons.contains(caption)) {
            continue;
        }
        b->click();
        for (const QString& m : misnamed(window)) {
            out << QStringLiteral("after %1: %2").arg(caption, m);
        }
        if (b->text() != caption) {
            b->click();
        }
    }
    return out;
}

// The newest shown window of the menus.
QWidget* shownWindow() {
    QMdiSubWindow* active = MDIForm1::instance().findChild<QMdiArea*>()->activeSubWindow();
    if (active != nullptr) {
        return active->widget();
    }
    for (platform::Form* f : platform::forms::all()) {
        if (f->isVisible()) {
            return f;
        }
    }
    return nullptr;
}

// The window's frame lies inside the area's visible part; an axis it is too large for starts at
// the area's edge.
QString outside(const QRect& frame, const QSize& area) {
    const auto fits = [](int at, int size, int room) {
        return size > room ? at == 0 : at >= 0 && at + size <= room;
    };
    if (fits(frame.x(), frame.width(), area.width()) &&
        fits(frame.y(), frame.height(), area.height())) {
        return {};
    }
    return QStringLiteral("(%1,%2) %3x%4 in %5x%6")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(area.width())
        .arg(area.height());
}

}  // namespace

class TestWindowFrames : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    // Every captioned button and titled frame of every window, on every tab and in every
    // mode, is announced by what it shows, the mnemonic's '&' left out.
    void controlsAreAnnouncedByTheirCaptions_data() {
        QTest::addColumn<QString>("item");
        testsupport::showMainWindow();
        for (QAction* a : MDIForm1::instance().menuItems()) {
            if (!a->isSeparator() && a->menu() == nullptr && !kNoWindow.contains(a->objectName())) {
                QTest::addRow("%s", qPrintable(a->objectName())) << a->objectName();
            }
        }
        testsupport::closeAllWindows();
    }
    void controlsAreAnnouncedByTheirCaptions() {
        QFETCH(QString, item);
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow();
        MDIForm1::instance().menuItem(item)->trigger();
        QWidget* window = shownWindow();
        QVERIFY(window != nullptr);
        QStringList wrong = misnamedInEveryMode(window);
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                for (const QString& m : misnamedInEveryMode(window)) {
                    wrong << QStringLiteral("tab %1: %2").arg(tabs->tabText(i), m);
                }
            }
            tabs->setCurrentIndex(first);
        }
        wrong.removeDuplicates();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Tab leaves every box of several lines of plain text, on every tab, as it leaves every
    // other box, and writes nothing into it; a box not shown hands Tab on as well.
    void tabLeavesEveryTextArea_data() { controlsAreAnnouncedByTheirCaptions_data(); }
    void tabLeavesEveryTextArea() {
        QFETCH(QString, item);
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow();
        MDIForm1::instance().menuItem(item)->trigger();
        QWidget* window = shownWindow();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        QStringList wrong;
        const auto tabFromShownBoxes = [&] {
            for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) {
                if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) {
                    continue;
                }
                box->setFocus();
                const QString text = box->toPlainText();
                QTest::keyClick(box, Qt::Key_Tab);
                if (box->hasFocus() || box->toPlainText() != text) {
                    wrong << QStringLiteral("%1 keeps Tab").arg(box->objectName());
                }
            }
        };
        tabFromShownBoxes();
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                tabFromShownBoxes();
            }
        }
        for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) {
            if (!box->tabChangesFocus()) {
                wrong << QStringLiteral("%1 takes Tab as text").arg(box->objectName());
            }
        }
        wrong.removeDuplicates();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A panel shown over a frame later, as the budget systems' copy panel, is announced by its
    // own title and not by the frame's.
    void panelShownLaterIsAnnouncedByItsTitle() {
        testsupport::showMainWindow();
        MDIForm1::instance().menuItem(QStringLiteral("预算计划体系设置"))->trigger();
        auto* panel = shownWindow()->findChild<QGroupBox*>(QStringLiteral("Frame10"));
        QVERIFY(panel != nullptr);
        panel->show();
        QCOMPARE(announced(panel), QStringLiteral("选择"));
    }

    // Windows opened one after another each open inside the main window's visible area,
    // however many came before them and however small the main window is.
    void windowsOpenInsideTheArea_data() {
        QTest::addColumn<QSize>("mainSize");
        QTest::addRow("1600 x 900") << QSize(1600, 900);
        QTest::addRow("1280 x 960") << QSize(1280, 960);
        QTest::addRow("800 x 600") << QSize(800, 600);
    }
    void windowsOpenInsideTheArea() {
        QFETCH(QSize, mainSize);
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow(mainSize);
        QMdiArea* area = MDIForm1::instance().findChild<QMdiArea*>();
        QStringList wrong;
        for (const QString& item :
             {QStringLiteral("收费项目设置"), QStringLiteral("收费方式设置"),
              QStringLiteral("收费年月性质对应科目设置"), QStringLiteral("扫码支付接口设置"),
              QStringLiteral("电子发票接口设置"), QStringLiteral("房屋性质设置"),
              QStringLiteral("票据类型设置"), QStringLiteral("关于软件")}) {
            MDIForm1::instance().menuItem(item)->trigger();
            QMdiSubWindow* child = area->activeSubWindow();
            QVERIFY2(child != nullptr, qPrintable(item));
            const QString where = outside(child->geometry(), area->viewport()->size());
            if (!where.isEmpty()) {
                wrong << QStringLiteral("%1 at %2").arg(item, where);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QELMORA_TEST_SUITE(TestWindowFrames)

#include "tst_window_frames.moc"
