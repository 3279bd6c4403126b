#pragma once

#include <QListWidget>

#include "platform/pressed_item.h"
#include "platform/user_moves.h"
#include "platform/user_pick.h"

namespace platform {

// A list with the design's ListBox click: Click is raised by a click on an item and by every
// other move of the current item the user makes (a drag with the button held, the keys, a
// typed letter, input-method text), so that an editor filled on Click always shows the item
// the list marks. An item made current by code raises none. A press on a list read again before
// the press is handled lands on the item of the key pressed (its kItemKeyRole, else its
// ItemData and text), and on none when that item is gone.
class ListBox : public QListWidget, public KeepsPressedItem {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    // The list marks no item and waits for the user's pick (UserPick): an item made current
    // by code stays unmarked until the user picks one.
    void awaitUserPick();
    // Whether the item the list marks is the user's pick.
    bool marksUserPick() const;
    // Makes current the item the user's own doing brought forward (a search the user ran): it
    // counts as the user's pick.
    void markShown(int row);

signals:
    void Click();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void notePress(const QMouseEvent& press) override;
    void pressDelivered() override;

private:
    void click();
    void pressAt(QMouseEvent& event);
    static QString keyAt(const QModelIndex& index);
    QModelIndex indexOfKey(const QString& key) const;

    UserMoves moves_;
    PressedItem pressed_;
    UserPick pick_;
};

}  // namespace platform
