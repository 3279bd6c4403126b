/*
 * Turns a caught exception into the number and description the platform reports for it and shows
 * them in one of several message-box layouts. Each Show function builds its text from FailureOf
 * and sends it through ui::MsgBox with an OK button.
 */
#include "session/error_boxes.h"

#include "platform/app_info.h"
#include "platform/application.h"
#include "platform/interaction.h"

Failure FailureOf(const std::exception& e) {
    return {platform::failureNumber(e), platform::failureDescription(e)};
}

void ShowNumberedError(const std::exception& e, const QString& title, ui::Icon icon) {
    const Failure f = FailureOf(e);
    // The \r\n between number and description puts them on two lines.
    ui::MsgBox(QStringLiteral("错误号：") + QString::number(f.number) + QStringLiteral("\r\n") +
                   QStringLiteral("错误描述：") + f.description,
               ui::Buttons::Ok, icon, title);
}

void ShowErrorText(const std::exception& e, const QString& title, ui::Icon icon) {
    ui::MsgBox(FailureOf(e).description, ui::Buttons::Ok, icon, title);
}

void ShowErrorNumberText(const std::exception& e) {
    const Failure f = FailureOf(e);
    ui::MsgBox(QString::number(f.number) + QLatin1Char(' ') + f.description, ui::Buttons::Ok,
               ui::Icon::Information, platform::exeName());
}

void ShowNumberedLine(const std::exception& e, const QString& title) {
    const Failure f = FailureOf(e);
    ui::MsgBox(QStringLiteral("错误号：") + QString::number(f.number) + QStringLiteral("描述：") +
                   f.description,
               ui::Buttons::Ok, ui::Icon::Information, title);
}

// Takes the number and procedure name directly, with no exception.
void ShowErrMsg(int number, const QString& procedure, const QString&) {
    ui::MsgBox(QString::number(number) + QLatin1Char(' ') + procedure);
}
