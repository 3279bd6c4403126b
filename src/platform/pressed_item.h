#pragma once

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QAbstractItemView;
class QEvent;
class QMouseEvent;
class QObject;

namespace platform {

// A click picks the record that was under the pointer when the user clicked. Qt gives the focus
// on a press before the control under the pointer sees it, and the focus activates the window: a
// window that reads its lists again when it becomes active, or lays itself out anew, does so
// before the control handles the press, whose position then falls on whatever the new list
// holds there. So the application tells a grid, tree or list of a press as it arrives, before
// Qt hands it on: the control notes the item under the pointer by its key, and handles the press
// on the item that holds that key when the press reaches it, or on none when the item is gone.
class KeepsPressedItem {
public:
    // A press has reached the control's viewport; nothing of Qt has handled it yet.
    virtual void notePress(const QMouseEvent& press) = 0;
    // The press has been delivered.
    virtual void pressDelivered() = 0;

protected:
    ~KeepsPressedItem() = default;
};

// The control whose viewport the event goes to, when it keeps the pressed item.
KeepsPressedItem* pressedItemKeeper(QObject* receiver);

// What a tree or list view keeps of a press: the item under the pointer as the press arrived,
// found again when the view handles the press; the press, and the rest of its gesture up to the
// release, are then moved onto that item.
class PressedItem {
public:
    using KeyOf = std::function<QString(const QModelIndex&)>;
    using Find = std::function<QModelIndex(const QString& key)>;

    using Handle = std::function<void(QMouseEvent&)>;

    // `keyOf` tells an item's key; an item without one is found again only where it stands.
    void note(const QAbstractItemView& view, const QMouseEvent& press, const KeyOf& keyOf);
    void delivered() { noted_.reset(); }

    // Has the view handle the press where it lands now: where it came when nothing changed
    // meanwhile (or it was not noted), on the noted item where the list was read again or laid
    // out anew. It lands nowhere when that item is gone, or when it fell on no item and the list
    // holds one there now: then no item is current and the view handles nothing of the gesture.
    void press(QAbstractItemView& view, QMouseEvent& press, const KeyOf& keyOf, const Find& find,
               const Handle& handle);
    // Has the view handle an event of the gesture that followed the press (a move, a release, a
    // double click) moved as the press was, or not at all after a press that landed nowhere. The
    // gesture ends with the last button's release.
    void follow(QMouseEvent& event, const Handle& handle);

private:
    struct Noted {
        const QMouseEvent* press = nullptr;
        QPersistentModelIndex index;
        QString key;
        // Where the press came within the item's rectangle.
        QPoint offset;
    };
    std::optional<Noted> noted_;
    // A gesture is under way since a noted press.
    bool inGesture_ = false;
    // How far its events move; none when it lands nowhere.
    std::optional<QPoint> shift_;
};

}  // namespace platform
