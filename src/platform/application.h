#pragma once

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QHash>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;

namespace platform {

// The number of a failure as the design's platform numbered it: the provider's number for a
// database failure, 9 for a bad index, 5 for a bad argument, 0 for any other.
int failureNumber(const std::exception& e);
// Its description: the provider's message for a database failure.
QString failureDescription(const std::exception& e);

// Shows a failure that no handler trapped (number, blank, description); the program goes on.
void showUntrappedFailure(const QString& description);

// Runs a handler; a failure that escapes it is shown and goes no further.
void guard(const std::function<void()>& handler);

// The application object: the console's icon, Qt's own texts (standard buttons, dialogs) in
// Chinese, as on the design's platform, the last-resort trap around every event, read-only
// text boxes left out of the Tab order, the C library's numbers (what ODBC drivers write) with a
// decimal point whatever the environment's locale, which keys are held down, and the item under
// a press, which a grid, tree or list notes before Qt gives the focus (KeepsPressedItem).
class Application : public QApplication, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Whether a key press, or the shortcut check made before it, repeats a key held down,
    // whatever the platform flags: no release of the key reached this process since its last
    // press, or the release before the press has the press's time stamp. X11 sends a held key
    // as release/press pairs of one time stamp and flags only the pairs whose press it finds
    // already queued. On X11 the display's own events are read, so a release counts also where
    // Qt drops it (one sent to a window a box blocks), and a key the display reports up when the
    // console gets the keyboard back is up (its release went to the program that had the
    // keyboard); elsewhere a release counts once it reaches notify(). Without this application
    // object, the platform's flag alone.
    static bool isRepeatedPress(const QKeyEvent& press);

private:
    struct KeyState {
        bool down = false;
        quint64 releasedAt = 0;
    };
    // An X11 press, judged in the order the display sent the key's events.
    struct NativePress {
        quint32 code = 0;
        quint64 at = 0;
        bool repeats = false;
    };
    static bool repeats(const KeyState& key, quint64 at);
    bool repeats(const QKeyEvent& press) const;
    std::optional<std::size_t> nativePressOf(const QKeyEvent& press) const;
    bool notePress(const QKeyEvent& press);
    void noteKeysDown(const quint8 (&keys)[31]);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    QHash<int, KeyState> keys_;
    // The presses being delivered, each with whether it repeats: one press reaches the window
    // first, then its focus widget, and counts once.
    std::vector<std::pair<const QEvent*, bool>> pressesDelivered_;
    // Each key as the display's own events leave it, by key code: Qt reads a batch of them
    // before it delivers any, and drops one bound for a window a box blocks.
    QHash<quint32, KeyState> nativeKeys_;
    // The presses Qt has not delivered yet (or dropped), oldest first.
    std::deque<NativePress> nativePresses_;
};

}  // namespace platform
