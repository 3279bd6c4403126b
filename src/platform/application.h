#pragma once

#include <QApplication>
#include <QHash>
#include <exception>
#include <functional>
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
// decimal point whatever the environment's locale, and which keys are held down.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Whether a key press, or the shortcut check made before it, repeats a key held down,
    // whatever the platform flags: the key has not been released since its last press, or the
    // press comes with the time stamp of the key's release before it. X11 sends a held key as
    // release/press pairs of one time stamp and flags only the pairs whose press it finds
    // already queued. Without this application object, the platform's flag alone.
    static bool isRepeatedPress(const QKeyEvent& press);

private:
    struct KeyState {
        bool down = false;
        quint64 releasedAt = 0;
    };
    bool repeats(const QKeyEvent& press) const;
    bool notePress(const QKeyEvent& press);

    QHash<int, KeyState> keys_;
    // The presses being delivered, each with whether it repeats: one press reaches the window
    // first, then its focus widget, and counts once.
    std::vector<std::pair<const QEvent*, bool>> pressesDelivered_;
};

}  // namespace platform
