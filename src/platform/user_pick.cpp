/*
 * Records whether the item a list marks is the user's own pick, and tells grids and lists which
 * row a delete may act on. `delivering` names the control handing a pick to its window; each
 * Delivery sets it and restores the outer one, so nested deliveries unwind in order.
 */
#include "platform/user_pick.h"

#include "platform/flex_grid.h"
#include "platform/list_box.h"
#include "platform/number.h"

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
    // A list filled during another control's delivery starts anew; an unkeyed pick is lost with
    // its place.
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

int pickedRow(const FlexGrid& grid) {
    return grid.marksUserPick() ? grid.Row() : 0;
}

int pickedRow(const FlexGrid& grid, qint64 id) {
    const int row = pickedRow(grid);
    // The marked row counts only when `id` is nonzero and equals that row's key column.
    return row != 0 && id != 0 && IntegerOf(grid.TextMatrix(row, grid.KeyCol())) == id ? row : 0;
}

int pickedIndex(const ListBox& list) {
    return list.marksUserPick() ? list.currentRow() : -1;
}

}  // namespace platform
