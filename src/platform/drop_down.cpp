/*
 * A popup frame that takes over an item view and behaves as a combo's list. open places it with
 * placeOnScreen, remembers the control that had the focus, and shows the given Value through
 * itemOf and showValue. While visible, the frame filters the view's key presses and its viewport's
 * mouse events into keyOnView and mouseOnView, which close it through pick or hide. After a pick
 * by the mouse it filters the whole application for one double-click interval, so the second click
 * of a double click is caught before it reaches a control beneath. showInWindow instead parks the
 * view among the window's controls, and the next open takes it back.
 */
#include "platform/drop_down.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/list_helpers.h"
#include "platform/tree_view.h"

namespace platform {

// Frameless, as a combo's list: no platform adds a frame around the area it takes.
DropDown::DropDown(QAbstractItemView* view)
    : QFrame(view->parentWidget(), Qt::Popup | Qt::FramelessWindowHint), view_(view) {
    // A click outside only closes it: it presses nothing the drop-down covered.
    setAttribute(Qt::WA_NoMouseReplay);
    // The popup window carries the view's accessible name.
    setAccessibleName(view->accessibleName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view is reparented into a margin-free layout, so it fills the popup.
    layout->addWidget(view);
    view->show();
    // Both filters are needed: key presses arrive at the view, and mouse events at its viewport.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

namespace {

// The area where it lies on the screen; else below the box, above it, or on the larger side.
QRect placeOnScreen(QRect area, const QRect& box, const QRect& screen) {
    // The width is capped to the screen's, then the left edge is clamped so the whole width fits.
    // On a screen 0..1919 wide, a 300-pixel area starting at 1800 moves to 1620.
    area.setWidth(std::min(area.width(), screen.width()));
    area.moveLeft(std::clamp(area.left(), screen.left(), screen.right() + 1 - area.width()));
    // An area that already lies wholly on the screen keeps its place.
    if (area.top() >= screen.top() && area.bottom() <= screen.bottom()) {
        return area;
    }
    // A box partly off the screen leaves the room of its visible part.
    const int boxTop = std::clamp(box.top(), screen.top(), screen.bottom() + 1);
    // The bottom is clamped to the screen's bottom, so a box reaching below the screen leaves no
    // room below it.
    const int boxBottom = std::clamp(box.bottom(), screen.top() - 1, screen.bottom());
    const int below = screen.bottom() - boxBottom;
    const int above = boxTop - screen.top();
    // Below is tried first, then above; failing both, the area is cut to the larger side. With a
    // screen 0..1079, a box spanning 860..900 and an area 400 tall, below has 179 and above has
    // 860, so the area ends at row 859.
    if (area.height() <= below) {
        area.moveTop(boxBottom + 1);
    } else if (area.height() <= above) {
        area.moveBottom(boxTop - 1);
    } else if (below >= above) {
        area.setTop(boxBottom + 1);
        area.setBottom(screen.bottom());
    } else {
        area.setTop(screen.top());
        area.setBottom(boxTop - 1);
    }
    return area;
}

}  // namespace

void DropDown::open(const QRect& area, const QWidget* of, const QWidget* box, const Value& value) {
    // Turns the box widget into a rectangle in the coordinates of `of`.
    open(area, of, QRect(box->mapTo(of, QPoint()), box->size()), value);
}

void DropDown::open(const QRect& area, const QWidget* of, const QRect& box, const Value& value) {
    // A new opening ends any swallowing still pending from the last pick.
    stopSwallowing();
    QWidget* focus = QApplication::focusWidget();
    // When the focus is already inside the popup, as on a second open, the earlier opener is kept,
    // so the focus later returns to a control outside.
    if (focus == nullptr || !isAncestorOf(focus)) {
        opener_ = focus;
    }
    pressed_ = QPersistentModelIndex();
    // After showInWindow the view belongs to the window, so it is put back into the layout.
    if (view_->parentWidget() != this) {
        layout()->addWidget(view_);
    }
    view_->show();
    const QRect boxOnScreen(of->mapToGlobal(box.topLeft()), box.size());
    // The screen is chosen by the box's centre, falling back to the screen of `of` when the centre
    // lies off every screen.
    const QScreen* screen = QGuiApplication::screenAt(boxOnScreen.center());
    if (screen == nullptr) {
        screen = of->screen();
    }
    // Placement uses the screen's available geometry, not its full size.
    setGeometry(placeOnScreen(QRect(of->mapToGlobal(area.topLeft()), area.size()), boxOnScreen,
                              screen->availableGeometry()));
    show();
    // The view takes the focus, so key presses reach it and this frame's filter.
    view_->setFocus(Qt::PopupFocusReason);
    showValue(value);
}

QModelIndex DropDown::itemOf(const Value& value) const {
    // Whole-string, case-sensitive matching; MatchRecursive also searches a tree's children.
    constexpr Qt::MatchFlags exactly =
        Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchRecursive;
    QAbstractItemModel* model = view_->model();
    // Without a key, the first item whose text matches is found. With neither key nor text,
    // value(0) of an empty list gives an invalid index.
    if (value.key.isEmpty()) {
        const QModelIndexList found =
            value.text.isEmpty()
                ? QModelIndexList()
                : model->match(model->index(0, 0), Qt::DisplayRole, value.text, 1, exactly);
        return found.value(0);
    }
    // A TreeView finds the key's item through its own Node and indexOf.
    if (auto* tree = qobject_cast<TreeView*>(view_)) {
        return tree->indexOf(tree->Node(value.key));
    }
    // A hit count of -1 returns every item carrying the key. The one whose text also matches is
    // preferred; otherwise the first is used, or an invalid index when none carry the key.
    const QModelIndexList carrying =
        model->match(model->index(0, 0), kItemKeyRole, value.key, -1, exactly);
    const auto shown = std::find_if(carrying.begin(), carrying.end(), [&](const QModelIndex& i) {
        return i.data(Qt::DisplayRole).toString() == value.text;
    });
    return shown != carrying.end() ? *shown : carrying.value(0);
}

void DropDown::showValue(const Value& value) {
    const QModelIndex item = itemOf(value);
    if (!item.isValid()) {
        view_->selectionModel()->clear();
        view_->scrollToTop();
        return;
    }
    if (auto* tree = qobject_cast<QTreeView*>(view_)) {
        // Every ancestor is expanded so the item can be scrolled into view.
        for (QModelIndex branch = item.parent(); branch.isValid(); branch = branch.parent()) {
            tree->expand(branch);
        }
    }
    view_->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(item);
}

void DropDown::showInWindow(const QRect& area) {
    // The popup is hidden, and the view becomes a child of the popup's parent, placed at the area
    // in that widget's coordinates.
    hide();
    view_->setParent(parentWidget());
    view_->setGeometry(area);
    view_->show();
    view_->raise();
}

bool DropDown::onItem(const QModelIndex& index, QPoint pos) const {
    // The point must lie inside the item's visual rectangle, not merely map to an index.
    return index.isValid() && view_->visualRect(index).contains(pos);
}

bool DropDown::pick(const QModelIndex& index) {
    if (!index.isValid()) {
        return false;
    }
    // Current and selected, however it was reached: the window reads either.
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // With no pickable set, every valid item can be picked. A refusal leaves the popup open with
    // the item already current.
    if (pickable && !pickable()) {
        return false;
    }
    hide();
    emit picked();
    // next_ is used only while it still exists and is visible and enabled; otherwise the focus
    // goes to the opener. When both are gone, the focus is left where it is.
    QWidget* to = next_ != nullptr && next_->isVisible() && next_->isEnabled() ? next_.data()
                                                                               : opener_.data();
    if (to != nullptr) {
        to->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool DropDown::keyOnView(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter is consumed even when the current item is invalid or refused.
            pick(view_->currentIndex());
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            hide();
            // With no opener left, the popup only closes.
            if (opener_ == nullptr) {
                return true;
            }
            opener_->setFocus(Qt::OtherFocusReason);
            // Tab goes on from the control that opened it, as it would have there.
            if (key != Qt::Key_Escape) {
                // A synthetic Tab, or Shift+Tab for Backtab, is sent to the opener so its own
                // handling moves the focus on.
                QKeyEvent tab(QEvent::KeyPress, key,
                              key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QApplication::sendEvent(opener_, &tab);
            }
            return true;
        }
        default:
            // Any other key goes on to the view, which moves through its items.
            return false;
    }
}

bool DropDown::mouseOnView(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Only the left button picks; other buttons go on to the view.
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    const QPoint pos = mouse->position().toPoint();
    const QModelIndex index = view_->indexAt(pos);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The press remembers its item only when it lands on one. A release picks only over
            // that same item, so dragging from one item to another picks nothing.
            pressed_ = onItem(index, pos) ? QPersistentModelIndex(index) : QPersistentModelIndex();
            return false;
        case QEvent::MouseButtonRelease:
            // When pick refuses the item, the release is not consumed and the popup stays open.
            if (pressed_.isValid() && index == pressed_ && onItem(index, pos) && pick(index)) {
                swallowSecondClick(*mouse);
                return true;
            }
            return false;
        case QEvent::MouseButtonDblClick:
            return onItem(index, pos) && pick(index);
        default:
            return false;
    }
}

void DropDown::swallowSecondClick(const QMouseEvent& release) {
    // The release's global position and timestamp are what a second press is measured against.
    pickedAt_ = release.globalPosition().toPoint();
    pickedTime_ = release.timestamp();
    swallowing_ = true;
    swallowRelease_ = false;
    // An application-wide filter sees events for every object, including windows the closed popup
    // uncovers.
    qApp->installEventFilter(this);
    // After the interval, swallowing ends unless a second press has already been caught; in that
    // case its release ends it.
    QTimer::singleShot(QApplication::doubleClickInterval(), this, [this] {
        if (!swallowRelease_) {
            stopSwallowing();
        }
    });
}

void DropDown::stopSwallowing() {
    // Calling it again, or without swallowing, does nothing.
    if (swallowing_) {
        swallowing_ = false;
        swallowRelease_ = false;
        qApp->removeEventFilter(this);
    }
}

bool DropDown::swallowed(QObject* watched, QEvent* event) {
    // Mouse events reach the window first: caught there, no control beneath sees them.
    if (!watched->isWindowType()) {
        // Only events sent to window objects are examined.
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A second press must come within the double-click interval of the pick's release and
            // within the double-click distance, measured as a Manhattan length. With a 400 ms
            // interval and a distance of 5, a press 300 ms later and 3 pixels away is swallowed.
            const bool second = mouse->timestamp() - pickedTime_ <=
                                    static_cast<quint64>(QApplication::doubleClickInterval()) &&
                                (mouse->globalPosition().toPoint() - pickedAt_).manhattanLength() <=
                                    QGuiApplication::styleHints()->mouseDoubleClickDistance();
            // Any other press ends swallowing and goes through, so a deliberate click elsewhere
            // still works.
            if (!second) {
                stopSwallowing();
                return false;
            }
            swallowRelease_ = true;
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // The double-click event that follows a caught press is caught as well.
            return swallowRelease_;
        case QEvent::MouseButtonRelease:
            if (swallowRelease_) {
                stopSwallowing();
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool DropDown::eventFilter(QObject* watched, QEvent* event) {
    // Swallowing is checked first, and it works while the popup is hidden.
    if (swallowing_ && swallowed(watched, event)) {
        return true;
    }
    // The view's own events are handled only while the popup shows; when the view is parked in the
    // window, it behaves normally.
    if (isVisible()) {
        if (watched == view_->viewport()) {
            switch (event->type()) {
                case QEvent::MouseButtonPress:
                case QEvent::MouseButtonRelease:
                case QEvent::MouseButtonDblClick:
                    return mouseOnView(event);
                default:
                    break;
            }
        } else if (watched == view_ && event->type() == QEvent::KeyPress) {
            return keyOnView(static_cast<QKeyEvent*>(event)->key());
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace platform
