#pragma once

#include <QApplication>
#include <exception>
#include <functional>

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
// text boxes left out of the Tab order, and the C library's numbers (what ODBC drivers write)
// with a decimal point whatever the environment's locale.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
