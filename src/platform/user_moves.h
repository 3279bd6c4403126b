#pragma once

#include <QEvent>
#include <QScopedValueRollback>

namespace platform {

// Tells a tree or a list which moves of its current item the user made: by a click, a drag
// with the button held, the keys, a typed letter, input-method text. Qt moves the current item
// in many handlers; the view runs each event through `handle` and reports every change of its
// current item to `currentChanged`, and a move made while the view handled the user's input is
// the user's. What the window's handlers of the view's own signals change is the window's
// doing: the view raises its signals through `window`.
class UserMoves {
public:
    // Runs the view's handler of the event; once it is done, runs `moved` when the event was
    // the user's input and moved the current item.
    template <class Handle, class Moved>
    bool handle(const QEvent& event, Handle&& handle, Moved&& moved) {
        if (!isInput(event)) {
            return handle();
        }
        bool handled = false;
        bool movedNow = false;
        {
            const QScopedValueRollback<bool> input(input_, true);
            const QScopedValueRollback<bool> window(window_, false);
            const QScopedValueRollback<bool> pending(moved_, false);
            handled = handle();
            movedNow = moved_;
        }
        if (movedNow) {
            window(moved);
        }
        return handled;
    }

    void currentChanged() {
        if (byUser()) {
            moved_ = true;
        }
    }

    // The view has answered the move already (a press clicks the item it lands on at once).
    void answered() { moved_ = false; }

    // Whether a move of the current item now would be the user's.
    bool byUser() const { return input_ && !window_; }

    template <class Run>
    void window(Run&& run) {
        const QScopedValueRollback<bool> window(window_, true);
        run();
    }

private:
    static bool isInput(const QEvent& event) {
        switch (event.type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                return true;
            default:
                return false;
        }
    }

    bool input_ = false;
    bool window_ = false;
    bool moved_ = false;
};

}  // namespace platform
