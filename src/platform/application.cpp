#include "platform/application.h"

#include <exception>

#include "db/db_error.h"
#include "platform/app_info.h"
#include "platform/interaction.h"

namespace platform {

void showUntrappedFailure(const QString& description) {
    ui::MsgBox(description, ui::Buttons::Ok, ui::Icon::Critical, exeName());
}

void guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const db::DbError& e) {
        showUntrappedFailure(QString::number(e.number()) + QLatin1Char(' ') + e.description());
    } catch (const std::exception& e) {
        showUntrappedFailure(QString::fromUtf8(e.what()));
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace platform
