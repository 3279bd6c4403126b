#pragma once

#include <QString>
#include <QtGlobal>

class QObject;

namespace platform {

// Whether the item a grid, tree or list marks is the user's own pick since the list was last
// filled. The user picks by a press on an item (a grid's data row, its row heading included),
// a key that moves onto one, or type-ahead; the window's editor showing the item the user's own
// doing put there (a record added or moved, a pick the list read again still holds:
// `FlexGrid::markShown`) counts as the user's pick too. A press on a heading or beside the items,
// and an item the window's code marks, pick nothing. A delete that asks nothing, or whose
// question does not tell its record apart, acts only on the user's pick (`pickedRow`,
// `pickedIndex`).
//
// After such a delete, an add given up or a record found gone (`awaitPick`), the list waits
// for the pick: it marks nothing whatever the window's code marks, also when it is read again
// (at activation, by 刷新, after a refusal), until the user picks, or until it is filled anew
// for another record the user picked in another list of the window.
class UserPick {
public:
    // The user picked the item known by `key`: its key, or its place where the list keeps no
    // key.
    void picked(const QString& key);
    // Nothing is picked: the list marks nothing until the user picks.
    void await();
    // The list was emptied to be filled again. Filled for another record the user is picking
    // in another list of the window (a list shown because the user picked its record), it
    // starts anew, the window's code marking as the design does. Read again for the same
    // record, a list waiting goes on waiting, and a pick stands wherever the list holds its
    // item again; a pick known only by its place is lost with the place.
    void emptied(const QObject* list, bool keyed);
    bool waiting() const { return state_ == State::Waiting; }
    // Whether the item the list marks, known by `key`, is the user's pick.
    bool isPick(const QString& key) const { return state_ == State::Picked && key == key_; }

    // Held while a control hands the user's pick to the window (raises its Click): a list the
    // window fills meanwhile is filled for the record picked.
    class Delivery {
    public:
        explicit Delivery(const QObject* list);
        ~Delivery();
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        const QObject* outer_;
    };

private:
    enum class State { None, Picked, Waiting };
    State state_ = State::None;
    QString key_;
};

class FlexGrid;
class ListBox;

// The row the grid marks when it is the user's pick, else 0: the row a delete that asks
// nothing acts on. The grid must keep its rows' keys (`FlexGrid::setKeyCol`), by which a pick
// is followed across a list read again.
int pickedRow(const FlexGrid& grid);
// The row of the record known by its identity `id`, the grid's key, when it is the row the grid
// marks and the user's pick; else 0: the row a delete of the record the editor shows acts on.
int pickedRow(const FlexGrid& grid, qint64 id);
// The item the list marks when it is the user's pick, else -1.
int pickedIndex(const ListBox& list);

}  // namespace platform
