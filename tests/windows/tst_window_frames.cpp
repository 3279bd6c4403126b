#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "suite.h"

#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/flex_grid.h"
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

// The windows that open maximised, each with a panel it may have open.
const QMap<QString, QString> kOpensMaximised = {
    {QStringLiteral("印章设置"), QStringLiteral("Picture4")},
    {QStringLiteral("组策略"), QString()}};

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

// A window opens with the focus on a control that takes input: the one it chooses, or else its
// first in Tab order; never on a box that only shows a value, nor on nothing.
QStringList openingFocusFaults(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    const QList<QWidget*> stops = tabStops(window);
    if (focus != nullptr && stops.contains(focus)) {
        return {};
    }
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window && first == nullptr;
         w = w->nextInFocusChain()) {
        if (stops.contains(w)) {
            first = w;
        }
    }
    return {
        QStringLiteral("opens with the focus on %1, not on %2").arg(nameOf(focus), nameOf(first))};
}

// What of a control in a window of the main window's area lies out of sight: all of it should
// show, and of a control larger than the area, some of it along the way it is too large.
QString outOfSight(QWidget* w) {
    const QWidget* viewport = MDIForm1::instance().area()->viewport();
    if (!viewport->isAncestorOf(w)) {
        return {};
    }
    const QRect at(w->mapTo(viewport, QPoint(0, 0)), w->size());
    const QRect seen = at & viewport->rect();
    const auto shows = [](int seen, int size, int room) {
        return size > room ? seen > 0 : seen == size;
    };
    if (!seen.isEmpty() && shows(seen.width(), at.width(), viewport->width()) &&
        shows(seen.height(), at.height(), viewport->height())) {
        return {};
    }
    return QStringLiteral("%1 is out of sight at (%2,%3) %4x%5 in %6x%7")
        .arg(nameOf(w))
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height())
        .arg(viewport->width())
        .arg(viewport->height());
}

// A page of a tab control.
bool isTabPage(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        if (const auto* tabs = qobject_cast<const QTabWidget*>(p)) {
            return tabs->indexOf(const_cast<QWidget*>(w)) >= 0;
        }
    }
    return false;
}

// The box the user sees a control in: the nearest box around it drawn with a title or a border,
// or a tab page; else the window. A control's own border, as a grid's, makes no box: what
// floats over a grid's cell is seen where the grid is.
const QWidget* boxOf(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
        const auto* group = qobject_cast<const QGroupBox*>(p);
        const auto* bordered = qobject_cast<const QFrame*>(p);
        if ((group != nullptr && (!group->title().isEmpty() || !group->isFlat())) ||
            (bordered != nullptr && bordered->frameWidth() > 0 &&
             p->focusPolicy() == Qt::NoFocus) ||
            isTabPage(p)) {
            return p;
        }
    }
    return window;
}

// The boxes around a control, the nearest first, the window last.
QList<const QWidget*> boxesAround(const QWidget* w, const QWidget* window) {
    QList<const QWidget*> out;
    for (const QWidget* box = w; box != window;) {
        box = boxOf(box, window);
        out << box;
    }
    return out;
}

// b is read before a: further left on the same line, or on a line above.
bool readBefore(const QRect& b, const QRect& a) {
    const bool sameLine = std::abs(a.top() - b.top()) < std::min(a.height(), b.height()) / 2;
    return sameLine ? b.left() < a.left() : b.top() < a.top();
}

// One round of Tab, in the order it went: where it goes against reading order within a box,
// and where it leaves a box before it has visited all it holds. Going round, Tab goes back up
// once in each box, from its last control to its first.
QStringList readingOrderFaults(const QList<QWidget*>& round, QWidget* window) {
    QList<const QWidget*> boxes;
    QHash<const QWidget*, QList<qsizetype>> inside;
    QHash<const QWidget*, QList<QWidget*>> stops;
    for (qsizetype i = 0; i < round.size(); ++i) {
        const QList<const QWidget*> around = boxesAround(round[i], window);
        for (const QWidget* box : around) {
            if (!inside.contains(box)) {
                boxes << box;
            }
            inside[box] << i;
        }
        stops[around.first()] << round[i];
    }
    const auto place = [window](const QWidget* w) {
        return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    };
    QStringList out;
    for (const QWidget* box : boxes) {
        const QList<qsizetype>& at = inside[box];
        qsizetype entries = 0;
        for (qsizetype k = 0; k < at.size(); ++k) {
            const qsizetype before = (at[k] + round.size() - 1) % round.size();
            entries += at.contains(before) ? 0 : 1;
        }
        if (entries > 1) {
            out << QStringLiteral("Tab leaves %1 and comes back %2 times")
                       .arg(nameOf(box))
                       .arg(entries - 1);
        }
        const QList<QWidget*>& in = stops.value(box);
        QStringList back;
        for (qsizetype i = 0; i < in.size(); ++i) {
            QWidget* from = in[i];
            QWidget* to = in[(i + 1) % in.size()];
            if (readBefore(place(to), place(from))) {
                back << QStringLiteral("Tab goes from %1 back to %2").arg(nameOf(from), nameOf(to));
            }
        }
        if (back.size() > 1) {
            out << back;
        }
    }
    return out;
}

// Tab pressed twice round the window's stops from the focused control: where it went wrong.
// Whatever takes the focus on the way counts, even when it passes it on at once; every stop
// is in sight when Tab reaches it, and Tab follows reading order within each frame.
QStringList tabWalkFaults(QWidget* window) {
    QSet<const QObject*> stops;
    for (const QWidget* w : tabStops(window)) {
        stops << stopOf(w);
    }
    QSet<const QObject*> reached;
    QList<QWidget*> visits;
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
            visits << now;
            const QString unseen = outOfSight(now);
            if (!unseen.isEmpty()) {
                out << unseen;
            }
        }
    }
    QObject::disconnect(watch);
    for (QWidget* w : tabStops(window)) {
        if (!reached.contains(stopOf(w))) {
            out << QStringLiteral("Tab never reaches %1").arg(nameOf(w));
        }
    }
    const qsizetype again = visits.indexOf(visits.value(0), 1);
    out << readingOrderFaults(visits.mid(0, again), window);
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

    // Opening a window moves neither the area nor the windows already open: each opens inside
    // the visible part as the area stands.
    void openingAWindowMovesNothingElse_data() {
        QTest::addColumn<QSize>("mainSize");
        QTest::addRow("1600 x 900") << QSize(1600, 900);
        QTest::addRow("1280 x 1024") << QSize(1280, 1024);
        QTest::addRow("1024 x 768") << QSize(1024, 768);
    }
    void openingAWindowMovesNothingElse() {
        QFETCH(QSize, mainSize);
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow(mainSize);
        QMdiArea* area = MDIForm1::instance().area();
        QStringList wrong;
        QList<std::pair<QString, QPointer<QMdiSubWindow>>> open;
        for (const QString& item :
             {QStringLiteral("收费项目设置"), QStringLiteral("收费方式设置"),
              QStringLiteral("增票开票项目设置"), QStringLiteral("扫码支付接口设置"),
              QStringLiteral("电子发票接口设置")}) {
            const QPoint scrolled(area->horizontalScrollBar()->value(),
                                  area->verticalScrollBar()->value());
            QList<QRect> before;
            for (const auto& [name, frame] : open) {
                before << frame->geometry();
            }
            MDIForm1::instance().menuItem(item)->trigger();
            QCoreApplication::processEvents();
            QMdiSubWindow* child = area->activeSubWindow();
            QVERIFY2(child != nullptr, qPrintable(item));
            const QString where = outside(child->geometry(), area->viewport()->size());
            if (!where.isEmpty()) {
                wrong << QStringLiteral("%1 opens at %2").arg(item, where);
            }
            const QPoint now(area->horizontalScrollBar()->value(),
                             area->verticalScrollBar()->value());
            if (now != scrolled) {
                wrong << QStringLiteral("opening %1 scrolls the area from (%2,%3) to (%4,%5)")
                             .arg(item)
                             .arg(scrolled.x())
                             .arg(scrolled.y())
                             .arg(now.x())
                             .arg(now.y());
            }
            for (qsizetype i = 0; i < open.size(); ++i) {
                const QRect at = open[i].second->geometry();
                if (at != before[i]) {
                    wrong << QStringLiteral("opening %1 moves %2 from (%3,%4) to (%5,%6)")
                                 .arg(item, open[i].first)
                                 .arg(before[i].x())
                                 .arg(before[i].y())
                                 .arg(at.x())
                                 .arg(at.y());
                }
            }
            open.append({item, child});
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A window opens with the focus on its first control that takes input. Tab goes round
    // every control the window shows, on every tab of the window, and only those, in reading
    // order within each frame: never to the window's frame, never staying in one box, and
    // the main window's area scrolls each control Tab reaches into sight.
    void tabReachesEveryControl_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QSize>("mainSize");
        testsupport::showMainWindow();
        for (QAction* a : MDIForm1::instance().menuItems()) {
            if (!a->isSeparator() && a->menu() == nullptr && !kNoWindow.contains(a->objectName())) {
                for (const QSize size : {QSize(1600, 900), QSize(1024, 768)}) {
                    QTest::addRow("%s %dx%d", qPrintable(a->objectName()), size.width(),
                                  size.height())
                        << a->objectName() << size;
                }
            }
        }
        testsupport::closeAllWindows();
    }
    void tabReachesEveryControl() {
        QFETCH(QString, item);
        QFETCH(QSize, mainSize);
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow(mainSize);
        MDIForm1::instance().menuItem(item)->trigger();
        QWidget* window = shownWindow();
        QVERIFY(window != nullptr);
        // A window outside the main window is the active one as it opens.
        if (window->isWindow()) {
            QApplication::setActiveWindow(window);
        }
        QStringList wrong = openingFocusFaults(window);
        wrong << tabWalkFaults(window);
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

    // The same in the states a window's data or a click puts it in: a type shown in its
    // editor, a button floating over a grid's cell.
    void tabFollowsReadingOrderInEveryState_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QString>("cell");
        QTest::addRow("票据类型设置 with a type")
            << QStringLiteral("票据类型设置")
            << QStringList{QStringLiteral(
                   "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 类别, "
                   "说明, 行数, 无票据编号) VALUES ('01', '发票', 0, 0, 0, 0, '', '', 0, 0)")}
            << QString();
        QTest::addRow("专项权限设置 department picker")
            << QStringLiteral("专项权限设置")
            << QStringList{QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) "
                                          "VALUES ('甲类', '0101', 'P02')")}
            << QStringLiteral("MSFlexGrid1");
    }
    void tabFollowsReadingOrderInEveryState() {
        QFETCH(QString, item);
        QFETCH(QStringList, fixture);
        QFETCH(QString, cell);
        db_->addOrganization();
        for (const QString& sql : fixture) {
            db_->exec(sql);
        }
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow(QSize(1024, 768));
        MDIForm1::instance().menuItem(item)->trigger();
        QWidget* window = shownWindow();
        QVERIFY(window != nullptr);
        if (window->isWindow()) {
            QApplication::setActiveWindow(window);
        }
        QStringList wrong = openingFocusFaults(window);
        if (!cell.isEmpty()) {
            // The list of the first type, and a click on its first department cell.
            auto* types = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
            types->setCurrentIndex(0);
            emit types->activated(0);
            testsupport::clickCell(window->findChild<platform::FlexGrid*>(cell), 1, 1);
        }
        wrong << tabWalkFaults(window);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A frame offers the size buttons its window's border allows: none for a window shown
    // maximised, none for a window of fixed size, the minimise button only for a window the
    // user may size. No window of the menus lays its controls out at any size, so none offers
    // the maximise button, and a click where it would be maximises nothing.
    void sizeButtonsFollowTheBorder_data() { addMenuWindowRows(); }
    void sizeButtonsFollowTheBorder() {
        QFETCH(QString, item);
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow(QSize(1600, 900));
        QVERIFY(QTest::qWaitForWindowExposed(&MDIForm1::instance()));
        MDIForm1::instance().menuItem(item)->trigger();
        QMdiSubWindow* frame = MDIForm1::instance().area()->activeSubWindow();
        if (frame == nullptr) {
            // A window of its own, a fixed dialog.
            const QWidget* window = shownWindow();
            QVERIFY(window != nullptr);
            QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            return;
        }
        const bool maximised = kOpensMaximised.contains(item);
        const bool fixed = frame->minimumSize() == frame->maximumSize();
        QCOMPARE(frame->isMaximized(), maximised);
        QCOMPARE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), !maximised && !fixed);
        QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        if (maximised) {
            return;
        }
        // The user's click on the title bar where the button would be.
        QStyleOptionTitleBar bar;
        bar.initFrom(frame);
        bar.subControls = QStyle::SC_All;
        bar.titleBarFlags = frame->windowFlags() | Qt::WindowMaximizeButtonHint;
        bar.titleBarState = frame->windowState();
        bar.rect = QRect(0, 0, frame->width(),
                         frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame));
        const QPoint button =
            frame->style()
                ->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarMaxButton, frame)
                .center();
        QTest::mouseMove(frame, button);
        QTest::mouseClick(frame, Qt::LeftButton, {}, button);
        QVERIFY(!frame->isMaximized());
    }

    // A window shown maximised stays maximised behind the windows opened after it, each of
    // which keeps its own size in front of it, and comes back as it was, its open panel too.
    void maximisedWindowStaysSoBehindTheNext_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("panel");
        for (auto it = kOpensMaximised.begin(); it != kOpensMaximised.end(); ++it) {
            QTest::addRow("%s", qPrintable(it.key())) << it.key() << it.value();
        }
    }
    void maximisedWindowStaysSoBehindTheNext() {
        QFETCH(QString, item);
        QFETCH(QString, panel);
        InteractionScript quiet;
        quiet.setFailOnUnexpected(false);
        testsupport::showMainWindow(QSize(1600, 900));
        MDIForm1& main = MDIForm1::instance();
        main.menuItem(item)->trigger();
        QMdiSubWindow* frame = main.area()->activeSubWindow();
        QVERIFY(frame != nullptr && frame->isMaximized());
        QWidget* open = panel.isEmpty() ? nullptr : frame->widget()->findChild<QWidget*>(panel);
        if (open != nullptr) {
            open->show();
        }
        QStringList wrong;
        for (const QString& next : {QStringLiteral("收费方式设置"), QStringLiteral("签报流程设置"),
                                    QStringLiteral("报销审批路径设置")}) {
            main.menuItem(next)->trigger();
            QCoreApplication::processEvents();
            QMdiSubWindow* front = main.area()->activeSubWindow();
            if (!frame->isMaximized() || frame->geometry() != main.area()->viewport()->rect()) {
                wrong << QStringLiteral("opening %1 leaves %2 at (%3,%4) %5x%6")
                             .arg(next, item)
                             .arg(frame->x())
                             .arg(frame->y())
                             .arg(frame->width())
                             .arg(frame->height());
            }
            if (front == frame || front->isMaximized() ||
                main.area()->subWindowList(QMdiArea::StackingOrder).constLast() != front) {
                wrong << QStringLiteral("%1 is not shown in front at its own size").arg(next);
            }
        }
        main.menuItem(item)->trigger();
        QCOMPARE(main.area()->activeSubWindow(), frame);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY(frame->isMaximized());
        QCOMPARE(main.area()->subWindowList(QMdiArea::StackingOrder).constLast(), frame);
        if (open != nullptr) {
            QVERIFY(open->isVisible());
        }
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
