#include "platform/list_box.h"

#include <QMouseEvent>

#include "platform/list_helpers.h"

namespace platform {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {}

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

void ListBox::click() {
    if (currentItem() != nullptr) {
        emit Click();
    }
}

}  // namespace platform
