#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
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

// The windows the menus open, one row each by the item's name.
void addMenuWindowRows() {
    QTest::addColumn<QString>("item");
    testsupport::showMainWindow();
    for (QAction* a : MDIForm1::instance().menuItems()) {
        if (!a->isSeparator() && a->menu() == nullptr && !kNoWindow.contains(a->objectName())) {
            QTest::addRow("%s", qPrintable(a->objectName())) << a->objectName();
        }
    }
    testsupport::closeAllWindows();
}

// A control by its name, or by its kind and its nearest named parent.
QString nameOf(const QWidget* w) {
    if (w == nullptr) {
        return QStringLiteral("nothing");
    }
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); name.isEmpty() && p != nullptr;
         p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            name = QStringLiteral("a %1 in %2")
                       .arg(QString::fromLatin1(w->metaObject()->className()), p->objectName());
        }
    }
    return name;
}

// The controls of the window as it is shown that Tab stops at: visible, enabled and taking the
// focus by Tab. A control that passes its focus on is reached through the one it passes it to.
QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && w->focusProxy() == nullptr &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            out << w;
        }
    }
    return out;
}

// Tab stops once in a set of radio buttons, at the checked one; the arrow keys move within it.
const QObject* stopOf(const QWidget* w) {
    if (const auto* b = qobject_cast<const QRadioButton*>(w)) {
        if (b->group() != nullptr && b->group()->exclusive()) {
            return b->group();
        }
        if (b->autoExclusive()) {
            return b->parentWidget();
        }
    }
    return w;
}

// Tab pressed twice round the window's stops from the focused control: where it went wrong.
// Whatever takes the focus on the way counts, even when it passes it on at once.
QStringList tabWalkFaults(QWidget* window) {
    QSet<const QObject*> stops;
    for (const QWidget* w : tabStops(window)) {
        stops << stopOf(w);
    }
    QSet<const QObject*> reached;
    QStringList out;
    QWidget* from = nullptr;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            if (qobject_cast<QMdiSubWindow*>(now) != nullptr) {
                out << QStringLiteral("the frame takes the focus after %1").arg(nameOf(from));
            }
        });
    for (qsizetype i = 0; i < 2 * stops.size() + 2; ++i) {
        from = QApplication::focusWidget();
        QTest::keyClick(from != nullptr ? from : window, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || !window->isAncestorOf(now)) {
            out << QStringLiteral("Tab leaves the window for %1").arg(nameOf(now));
        } else if (now == from && stops.size() > 1) {
            out << QStringLiteral("Tab stays in %1").arg(nameOf(now));
        } else {
            reached << stopOf(now);
        }
    }
    QObject::disconnect(watch);
    for (QWidget* w : tabStops(window)) {
        if (!reached.contains(stopOf(w))) {
            out << QStringLiteral("Tab never reaches %1").arg(nameOf(w));
        }
    }
    out.removeDuplicates();
    return out;
}

// Scrolls the area to the start and then to the end of both its scroll bars: what of the frame
// never comes into view.
QString outOfReach(QMdiArea* area, QMdiSubWindow* frame) {
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    across->setValue(across->minimum());
    down->setValue(down->minimum());
    const QPoint start = frame->geometry().topLeft();
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    const QPoint end = frame->geometry().bottomRight();
    const QSize room = area->viewport()->size();
    QStringList out;
    if (start.x() < 0 || start.y() < 0) {
        out << QStringLiteral("its top left at best at (%1,%2)").arg(start.x()).arg(start.y());
    }
    if (end.x() >= room.width() || end.y() >= room.height()) {
        out << QStringLiteral("its bottom right at best at (%1,%2) in %3x%4")
                   .arg(end.x())
                   .arg(end.y())
                   .arg(room.width())
                   .arg(room.height());
    }
    return out.join(QStringLiteral(", "));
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
    // however many came before them and however small the main window is, and can be scrolled
    // into view whole.
    void windowsOpenInsideTheArea_data() {
        QTest::addColumn<QSize>("mainSize");
        QTest::addRow("1600 x 900") << QSize(1600, 900);
        QTest::addRow("1280 x 960") << QSize(1280, 960);
        QTest::addRow("1024 x 768") << QSize(1024, 768);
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
            const QString missed = outOfReach(area, child);
            if (!missed.isEmpty()) {
                wrong << QStringLiteral("%1 out of reach: %2").arg(item, missed);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Tab goes round every control the window shows, on every tab of the window, and only
    // those: never to the window's frame, and never staying in one box.
    void tabReachesEveryControl_data() { addMenuWindowRows(); }
    void tabReachesEveryControl() {
        QFETCH(QString, item);
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow();
        MDIForm1::instance().menuItem(item)->trigger();
        QWidget* window = shownWindow();
        QVERIFY(window != nullptr);
        // A window outside the main window is the active one as it opens.
        if (window->isWindow()) {
            QApplication::setActiveWindow(window);
        }
        QStringList wrong = tabWalkFaults(window);
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == first) {
                    continue;
                }
                tabs->setCurrentIndex(i);
                for (const QString& m : tabWalkFaults(window)) {
                    wrong << QStringLiteral("tab %1: %2").arg(tabs->tabText(i), m);
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // At the size a 1024 x 768 screen gives the main window, every window can be scrolled
    // into view whole: each of its controls, its title and its close box.
    void everyWindowCanBeReachedWhole_data() { addMenuWindowRows(); }
    void everyWindowCanBeReachedWhole() {
        QFETCH(QString, item);
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow(QSize(1024, 768));
        MDIForm1::instance().menuItem(item)->trigger();
        QMdiArea* area = MDIForm1::instance().area();
        QMdiSubWindow* frame = area->activeSubWindow();
        if (frame == nullptr) {
            // A window of its own fits the screen.
            const QWidget* window = shownWindow();
            QVERIFY(window != nullptr);
            const QSize size = window->frameGeometry().size();
            QVERIFY2(size.width() <= 1024 && size.height() <= 768,
                     qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            return;
        }
        const QString missed = outOfReach(area, frame);
        QVERIFY2(missed.isEmpty(), qPrintable(missed));
    }
};

QELMORA_TEST_SUITE(TestWindowFrames)

#include "tst_window_frames.moc"
