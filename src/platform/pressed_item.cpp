#include "platform/pressed_item.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMouseEvent>

namespace platform {

namespace {

// Runs `handle` with a copy of the event at another position; the copy's acceptance goes back
// to the event.
void handleAt(QMouseEvent& event, QPoint shift, const PressedItem::Handle& handle) {
    if (shift.isNull()) {
        handle(event);
        return;
    }
    QMouseEvent moved(event.type(), event.position() + shift, event.scenePosition() + shift,
                      event.globalPosition() + shift, event.button(), event.buttons(),
                      event.modifiers(), event.pointingDevice());
    moved.setTimestamp(event.timestamp());
    moved.setAccepted(event.isAccepted());
    handle(moved);
    event.setAccepted(moved.isAccepted());
}

}  // namespace

KeepsPressedItem* pressedItemKeeper(QObject* receiver) {
    if (receiver == nullptr || !receiver->isWidgetType()) {
        return nullptr;
    }
    auto* viewport = static_cast<QWidget*>(receiver);
    auto* area = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
    if (area == nullptr || area->viewport() != viewport) {
        return nullptr;
    }
    return dynamic_cast<KeepsPressedItem*>(area);
}

void PressedItem::note(const QAbstractItemView& view, const QMouseEvent& press,
                       const KeyOf& keyOf) {
    const QPoint at = press.position().toPoint();
    const QModelIndex item = view.indexAt(at);
    noted_ = Noted{.press = &press,
                   .index = item,
                   .key = item.isValid() ? keyOf(item) : QString(),
                   .offset = item.isValid() ? at - view.visualRect(item).topLeft() : QPoint()};
}

void PressedItem::press(QAbstractItemView& view, QMouseEvent& press, const KeyOf& keyOf,
                        const Find& find, const Handle& handle) {
    if (!noted_ || noted_->press != &press) {
        handle(press);
        return;
    }
    const Noted noted = *noted_;
    const QPoint at = press.position().toPoint();
    QModelIndex item;
    // A list read again holds new items: the one pressed is found by its key.
    if (noted.index.isValid() && keyOf(noted.index) == noted.key) {
        item = noted.index;
    } else if (!noted.key.isEmpty()) {
        item = find(noted.key);
    }
    inGesture_ = true;
    shift_.reset();
    if (item.isValid()) {
        // A tree built again may hold the item under a collapsed node, or out of sight.
        if (view.visualRect(item).topLeft() + noted.offset != at) {
            view.scrollTo(item);
        }
        shift_ = view.visualRect(item).topLeft() + noted.offset - at;
    } else if (!noted.index.isValid() && noted.key.isEmpty() && !view.indexAt(at).isValid()) {
        // Pressed beside the items, and nothing there now either.
        shift_ = QPoint();
    }
    if (!shift_) {
        press.accept();
        if (view.selectionModel() != nullptr) {
            view.selectionModel()->clear();
        }
        return;
    }
    handleAt(press, *shift_, handle);
}

void PressedItem::follow(QMouseEvent& event, const Handle& handle) {
    if (!inGesture_) {
        handle(event);
        return;
    }
    if (event.type() == QEvent::MouseButtonRelease && event.buttons() == Qt::NoButton) {
        inGesture_ = false;
    }
    if (!shift_) {
        event.accept();
        return;
    }
    handleAt(event, *shift_, handle);
}

}  // namespace platform
