#pragma once

#include <QApplication>
#include <functional>

namespace platform {

// Shows a failure that no handler trapped; the program goes on.
void showUntrappedFailure(const QString& description);

// Runs a handler; a failure that escapes it is shown and goes no further.
void guard(const std::function<void()>& handler);

// The application object: the last-resort trap around every event.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
