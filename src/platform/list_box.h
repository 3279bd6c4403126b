#pragma once

#include <QListWidget>

#include "platform/user_moves.h"

namespace platform {

// A list with the design's ListBox click: Click is raised by a click on an item and by every
// other move of the current item the user makes (a drag with the button held, the keys, a
// typed letter, input-method text), so that an editor filled on Click always shows the item
// the list marks. An item made current by code raises none.
class ListBox : public QListWidget {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void click();

    UserMoves moves_;
};

}  // namespace platform
