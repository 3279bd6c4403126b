#include "platform/list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/application.h"
#include "platform/list_helpers.h"

namespace platform {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    const auto emptied = [this] {
        if (count() == 0) {
            pick_.emptied(this, true);
        }
    };
    connect(model(), &QAbstractItemModel::rowsRemoved, this, emptied);
    connect(model(), &QAbstractItemModel::modelReset, this, emptied);
}

void ListBox::awaitUserPick() {
    pick_.await();
    if (selectionModel() != nullptr) {
        selectionModel()->clear();
    }
}

void ListBox::markShown(int row) {
    pick_.picked(keyAt(indexFromItem(item(row))));
    setCurrentRow(row);
}

bool ListBox::marksUserPick() const {
    // An item the user unmarked (Ctrl+Space) is no longer the pick the screen shows.
    return currentItem() != nullptr && currentItem()->isSelected() &&
           pick_.isPick(keyAt(currentIndex()));
}

bool ListBox::event(QEvent* event) {
    return moves_.handle(
        *event, [&] { return QListWidget::event(event); }, [this] { click(); });
}

bool ListBox::viewportEvent(QEvent* event) {
    return moves_.handle(
        *event, [&] { return QListWidget::viewportEvent(event); }, [this] { click(); });
}

void ListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListWidget::currentChanged(current, previous);
    // Waiting for the user's pick, the list marks no item the window's code makes current.
    if (pick_.waiting() && current.isValid() && !moves_.byUser()) {
        selectionModel()->clear();
        return;
    }
    moves_.currentChanged();
}

QString ListBox::keyAt(const QModelIndex& index) {
    const QVariant key = index.data(kItemKeyRole);
    if (key.isValid()) {
        return key.toString();
    }
    return index.data(Qt::UserRole).toString() + QLatin1Char('\n') +
           index.data(Qt::DisplayRole).toString();
}

QModelIndex ListBox::indexOfKey(const QString& key) const {
    for (int row = 0; row < count(); ++row) {
        const QModelIndex index = indexFromItem(item(row));
        if (keyAt(index) == key) {
            return index;
        }
    }
    return {};
}

void ListBox::notePress(const QMouseEvent& press) {
    pressed_.note(*this, press, keyAt);
}

void ListBox::pressDelivered() {
    pressed_.delivered();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    pressed_.press(
        *this, *event, keyAt, [this](const QString& key) { return indexOfKey(key); },
        [this](QMouseEvent& press) { pressAt(press); });
}

void ListBox::pressAt(QMouseEvent& event) {
    QListWidget::mousePressEvent(&event);
    // A press on an item clicks it, the current one too.
    const QModelIndex pressed = indexAt(event.position().toPoint());
    if (event.button() == Qt::LeftButton && pressed.isValid() && pressed == currentIndex()) {
        moves_.answered();
        moves_.window([this] { click(); });
    }
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    pressed_.follow(*event, [this](QMouseEvent& move) { QListWidget::mouseMoveEvent(&move); });
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    pressed_.follow(*event,
                    [this](QMouseEvent& release) { QListWidget::mouseReleaseEvent(&release); });
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed_.follow(*event,
                    [this](QMouseEvent& click) { QListWidget::mouseDoubleClickEvent(&click); });
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    const bool space = event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier;
    if (space && Application::isRepeatedPress(*event)) {
        // A Space held since before (through a box now gone) neither marks nor picks.
        event->accept();
        return;
    }
    const bool marked = currentItem() != nullptr && currentItem()->isSelected();
    QListWidget::keyPressEvent(event);
    // Space on the item the focus rests on takes it as the user's pick, as on a grid's row; an
    // item it marks afresh is answered as a click on it is, so that the window shows what the
    // list marks.
    if (!space || currentItem() == nullptr || !currentItem()->isSelected()) {
        return;
    }
    if (marked) {
        pick_.picked(keyAt(currentIndex()));
    } else {
        moves_.answered();
        moves_.window([this] { click(); });
    }
}

void ListBox::click() {
    if (currentItem() != nullptr) {
        pick_.picked(keyAt(currentIndex()));
        const UserPick::Delivery delivery(this);
        emit Click();
    }
}

}  // namespace platform
