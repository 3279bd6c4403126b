#include "platform/list_box.h"

#include <QMouseEvent>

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

void ListBox::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    // A press on an item clicks it, the current one too.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && pressed.isValid() && pressed == currentIndex()) {
        moves_.answered();
        moves_.window([this] { click(); });
    }
}

void ListBox::click() {
    if (currentItem() != nullptr) {
        emit Click();
    }
}

}  // namespace platform
