#pragma once

#include <QFrame>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QMouseEvent;

namespace platform {

// A tree or list that drops down over other controls from the box it fills, and behaves as a
// combo's list: a click, Enter or a double click picks the item under it and closes it, and
// the focus goes on to the next box; Esc, Tab or a click outside close it and change nothing;
// the keys only move through it. While it is open it holds the mouse and the keyboard, so
// nothing it covers is reached.
class DropDown : public QFrame {
    Q_OBJECT

public:
    // The view moves into the drop-down and keeps its name, its items and its window's code.
    explicit DropDown(QAbstractItemView* view);

    // What the box refers to: the key of its item (a tree node's key, or the key a list's item
    // carries in kItemKeyRole). Texts repeat (a name used twice), so the key decides; the text
    // only tells apart the items carrying one key (a post listed under each of its holders)
    // and finds the item of a box that holds no key. Empty, it refers to no item.
    struct Value {
        QString key = {};
        QString text = {};
    };

    // Opens with the view's focus on the box's value: its item becomes current, its branch
    // expanded and in view; without one nothing is current and the top is shown. It stands
    // over the area, given in the coordinates of `of`, where that lies on the screen; else, as
    // a combo's list, below the box when it fits, else above it, else as tall as the larger
    // side allows; never wider than the screen.
    void open(const QRect& area, const QWidget* of, const QWidget* box, const Value& value);
    // The box given as a rectangle in the coordinates of `of` (a cell of a grid).
    void open(const QRect& area, const QWidget* of, const QRect& box, const Value& value);
    // Shows the view in the window instead, over the area of the drop-down's parent, as a
    // panel among the window's controls whose own buttons take what it holds (a check list);
    // the window hides it, and open() takes it back.
    void showInWindow(const QRect& area);
    bool isOpen() const { return isVisible(); }
    // Where the focus goes after a pick; without one it goes back where it was.
    void setNext(QWidget* next) { next_ = next; }

    // Asked with the item the user picks made current: false keeps the drop-down open, the
    // item being none to take (a department where a post is wanted).
    std::function<bool()> pickable;

signals:
    // The view's current item was picked; the drop-down is already closed.
    void picked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QModelIndex itemOf(const Value& value) const;
    void showValue(const Value& value);
    bool pick(const QModelIndex& index);
    bool onItem(const QModelIndex& index, QPoint pos) const;
    bool mouseOnView(QEvent* event);
    bool keyOnView(int key);
    bool swallowed(QObject* watched, QEvent* event);
    void swallowSecondClick(const QMouseEvent& release);
    void stopSwallowing();

    QAbstractItemView* view_;
    QPointer<QWidget> next_;
    // The control that had the focus when the drop-down opened.
    QPointer<QWidget> opener_;
    QPersistentModelIndex pressed_;
    // After a pick by the mouse the second click of a double click is still the drop-down's:
    // it must not reach the control the closed drop-down uncovers.
    bool swallowing_ = false;
    bool swallowRelease_ = false;
    QPoint pickedAt_;
    quint64 pickedTime_ = 0;
};

}  // namespace platform
