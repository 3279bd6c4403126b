/*
 * Checks that an area hosting form windows scrolls only when the focus is moved onto a control by
 * Tab, Shift+Tab, code or a refusal, and otherwise keeps the scroll position the user set. Each
 * data row gives a start control, a scroll position set by hand, how the focus moves, the control
 * that must end up focused and whether the area may move. The test opens a WideWindow inside a 400
 * by 300 area, places the focus and the scroll bars, makes the move and then reads the scroll bars
 * again. For rows that may move, placeFault checks each axis: the target must show, and the area
 * must have stopped with it against an edge.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "suite.h"

#include "platform/form.h"
#include "platform/interaction.h"

namespace {

// How the focus reaches the control.
enum class Move { Tab, Backtab, Code, Click, MessageBox, Refusal, OtherWindow };

// A window larger than the area: a box at its top left, one far to the right, and a grid
// larger than the area between them.
class WideWindow : public platform::Form {
public:
    // Geometry is in the window's own pixels: far starts at x 1200, well beyond a 400-wide view,
    // and the 600 by 400 grid is larger than the view both ways. The controls are created in the
    // order near, far, grid. This is Qt's default tab chain, so Tab from near reaches far, Tab
    // from far reaches grid, and Shift+Tab from far reaches near, as the data rows expect.
    WideWindow() {
        near = new QLineEdit(this);
        near->setObjectName(QStringLiteral("near"));
        near->setGeometry(10, 10, 100, 24);
        far = new QLineEdit(this);
        far->setObjectName(QStringLiteral("far"));
        far->setGeometry(1200, 10, 100, 24);
        grid = new QTableWidget(20, 8, this);
        grid->setObjectName(QStringLiteral("grid"));
        grid->setGeometry(700, 60, 600, 400);
    }
    // The window owns these controls through Qt parenting. The test compares the focus target with
    // them and clicks the grid's viewport through them.
    QLineEdit* near;
    QLineEdit* far;
    QTableWidget* grid;
};

// Both scroll bar values go into one point, so a single QCOMPARE can check the before and after
// snapshots.
QPoint scrolled(const QMdiArea& area) {
    return {area.horizontalScrollBar()->value(), area.verticalScrollBar()->value()};
}

// What is wrong with where the control shows along one axis after the area moved by `moved`:
// it lies inside the view, or overlaps it when it is larger; and the area moved no further than
// needed, so that the control then touches the view's edge.
QString placeFault(const char* axis, int at, int size, int room, int moved) {
    // A control larger than the view only has to overlap it. For example, a 600-wide grid at -100
    // in a 380-wide view shows, since -100 < 380 and 500 > 0. A smaller control must lie wholly
    // inside: a 100-wide box at 280 ends at 380 <= 380.
    const bool large = size > room;
    const bool shows = large ? at < room && at + size > 0 : at >= 0 && at + size <= room;
    if (!shows) {
        return QStringLiteral("%1 at %2 size %3 out of sight in %4")
            .arg(axis)
            .arg(at)
            .arg(size)
            .arg(room);
    }
    // An axis that did not move always passes. An axis that moved passes only if the control ends
    // flush with the start or end of the view. The box at 280 of width 100 in a 380 room ends at
    // 380 and passes, while the same box left at 100 fails as an overshoot.
    if (moved != 0 && at != 0 && at + size != room) {
        return QStringLiteral("%1 moved %2 past the edge").arg(axis).arg(moved);
    }
    // An empty string means no fault; the caller filters empty strings out before it reports.
    return {};
}

// Closes the next box the desktop shows with its first answer.
void answerNextBox(QObject* context) {
    // The timer is parented to the context, so it goes away with it. At interval 0 it fires on
    // every turn of the event loop, so it also runs inside the loop of a box that is shown before
    // the showing call returns. It keeps polling until a modal dialog is active and then accepts
    // that dialog.
    auto* closer = new QTimer(context);
    closer->setInterval(0);
    QObject::connect(closer, &QTimer::timeout, context, [closer] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // deleteLater is used because this runs inside the timer's own timeout slot.
            closer->deleteLater();
            box->accept();
        }
    });
    closer->start();
}

}  // namespace

// Registering Move lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Move)

// The main window's area keeps the focused control in sight and leaves the user's own scrolling
// alone otherwise.
class TestAreaScrolling : public QObject {
    Q_OBJECT

private slots:
    // In these rows, 10000 is more than any maximum, and the scroll bar clamps it to its far end.
    // Only the rows where the focus is moved onto a control out of sight expect the area to move.
    // Clicks, a closed box and a return from another window must leave the area where the user put
    // it.
    void areaMovesOnlyToShowAControlTheFocusWasMovedTo_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QPoint>("userScroll");
        QTest::addColumn<Move>("move");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("moves");
        QTest::newRow("Tab onto a box out of sight")
            << "near" << QPoint(0, 0) << Move::Tab << "far" << true;
        QTest::newRow("Shift+Tab onto a box out of sight")
            << "far" << QPoint(10000, 0) << Move::Backtab << "near" << true;
        QTest::newRow("the window's code onto a box out of sight")
            << "near" << QPoint(0, 0) << Move::Code << "far" << true;
        QTest::newRow("the window's code onto a large grid out of sight")
            << "near" << QPoint(0, 0) << Move::Code << "grid" << true;
        QTest::newRow("a refusal onto a box out of sight")
            << "near" << QPoint(0, 0) << Move::Refusal << "far" << true;
        QTest::newRow("Tab onto a large grid partly in sight")
            << "far" << QPoint(500, 100) << Move::Tab << "grid" << false;
        QTest::newRow("a click into a large grid partly in sight")
            << "near" << QPoint(500, 100) << Move::Click << "grid" << false;
        QTest::newRow("a click on a box half out of sight")
            << "near" << QPoint(880, 0) << Move::Click << "far" << false;
        QTest::newRow("a message box closed, the focus out of sight")
            << "near" << QPoint(10000, 10000) << Move::MessageBox << "near" << false;
        QTest::newRow("back from another window, the focus out of sight")
            << "near" << QPoint(10000, 10000) << Move::OtherWindow << "near" << false;
    }
    void areaMovesOnlyToShowAControlTheFocusWasMovedTo() {
        QFETCH(QString, from);
        QFETCH(QPoint, userScroll);
        QFETCH(Move, move);
        QFETCH(QString, to);
        QFETCH(bool, moves);
        // The current handler is taken out for the test. The scope guard puts it back on every way
        // out, including the early return of a failing QVERIFY.
        ui::Handler* script = ui::setHandler(nullptr);
        const auto restore = qScopeGuard([script] { ui::setHandler(script); });
        QMdiArea area;
        area.resize(400, 300);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The area becomes the host, so window->Show() below opens the form as one of its
        // subwindows. The guard clears the host again on exit.
        platform::setMdiHost(&area);
        const auto noHost = qScopeGuard([] { platform::setMdiHost(nullptr); });
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        auto* window = new WideWindow;
        window->Show();
        // The subwindow's contents come to exactly 1400 by 800, because the frame's margins are
        // added on top. That is far larger than the area, so both scroll bars get a range.
        window->subWindow()->setGeometry(
            QRect(QPoint(0, 0), QSize(1400, 800).grownBy(window->subWindow()->contentsMargins())));
        // The area sets its scroll ranges after the resize takes effect, so the check polls until
        // both maxima are positive.
        QTRY_VERIFY(area.horizontalScrollBar()->maximum() > 0 &&
                    area.verticalScrollBar()->maximum() > 0);
        auto* start = window->findChild<QWidget*>(from);
        auto* target = window->findChild<QWidget*>(to);
        // The focus is placed before the scroll bars are set. That way any scrolling this focus
        // change causes is overwritten, and the test starts exactly from userScroll.
        start->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);
        area.horizontalScrollBar()->setValue(userScroll.x());
        area.verticalScrollBar()->setValue(userScroll.y());
        const QPoint before = scrolled(area);
        // The widget is declared outside the switch, because a case label may not jump over an
        // initialisation. It also stays alive until the test ends, so it is still open when the
        // area is activated again.
        QWidget other;
        switch (move) {
            case Move::Tab:
            case Move::Backtab:
                QTest::keyClick(start, Qt::Key_Tab,
                                move == Move::Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            case Move::Code:
                target->setFocus();
                break;
            case Move::Click: {
                // On the part of the control in sight; the rest is not.
                QWidget* hit = target == window->grid ? window->grid->viewport() : target;
                const QRect seen = QRect(hit->mapTo(area.viewport(), QPoint(0, 0)), hit->size()) &
                                   area.viewport()->rect();
                QVERIFY(!seen.isEmpty() && seen.size() != hit->size());
                // The centre of the visible part is mapped back into the hit widget's coordinates
                // before the click.
                QTest::mouseClick(hit, Qt::LeftButton, {},
                                  hit->mapFrom(area.viewport(), seen.center()));
                break;
            }
            case Move::MessageBox:
                // The closer is armed before the box appears, because the box call does not come
                // back until the box is answered.
                answerNextBox(this);
                ui::MsgBox(QStringLiteral("已保存"));
                break;
            case Move::Refusal:
                answerNextBox(this);
                ui::Refuse(QStringLiteral("只能输入数字"), target);
                break;
            case Move::OtherWindow:
                other.show();
                QApplication::setActiveWindow(&other);
                QVERIFY(QTest::qWaitForWindowActive(&other));
                break;
        }
        // The desktop gives the console back its turn when a box of its own closes.
        QApplication::setActiveWindow(&area);
        QVERIFY(QTest::qWaitForWindowActive(&area));
        // The focus comes back only after the area is activated again, so the comparison polls.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        const QPoint after = scrolled(area);
        // Rows that must not move demand the exact scroll values from before the focus move.
        if (!moves) {
            QCOMPARE(after, before);
            return;
        }
        // The target's rectangle in the area viewport's coordinates, taken after any scrolling.
        const QRect shown(target->mapTo(area.viewport(), QPoint(0, 0)), target->size());
        // Both axes are checked at once. The "." pattern keeps only the non-empty fault strings,
        // so the failure message lists every axis that went wrong.
        const QStringList wrong =
            QStringList{placeFault("across", shown.x(), shown.width(), area.viewport()->width(),
                                   after.x() - before.x()),
                        placeFault("down", shown.y(), shown.height(), area.viewport()->height(),
                                   after.y() - before.y())}
                .filter(QRegularExpression(QStringLiteral(".")));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }
};

QELMORA_TEST_SUITE(TestAreaScrolling)

#include "tst_area_scrolling.moc"
