#include "platform/user_pick.h"

#include <stdexcept>

#include "platform/flex_grid.h"
#include "platform/list_box.h"
#include "platform/tree_view.h"

namespace platform {

namespace {
// The control handing the user's pick to its window, if one is.
const QObject* delivering = nullptr;
}  // namespace

void UserPick::picked(const QString& key) {
    state_ = State::Picked;
    key_ = key;
}

void UserPick::await() {
    state_ = State::Waiting;
    key_.clear();
}

void UserPick::emptied(const QObject* list, bool keyed) {
    if ((delivering != nullptr && delivering != list) || (state_ == State::Picked && !keyed)) {
        state_ = State::None;
        key_.clear();
    }
}

UserPick::Delivery::Delivery(const QObject* list) : outer_(delivering) {
    delivering = list;
}

UserPick::Delivery::~Delivery() {
    delivering = outer_;
}

bool marksUserPick(const QWidget* list) {
    if (const auto* grid = qobject_cast<const FlexGrid*>(list)) {
        return grid->marksUserPick();
    }
    if (const auto* tree = qobject_cast<const TreeView*>(list)) {
        return tree->marksUserPick();
    }
    if (const auto* box = qobject_cast<const ListBox*>(list)) {
        return box->marksUserPick();
    }
    throw std::logic_error("The list keeps no user's pick");
}

}  // namespace platform
