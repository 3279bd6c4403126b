#include "session/error_boxes.h"

#include <stdexcept>

#include "db/db_error.h"
#include "platform/app_info.h"
#include "platform/interaction.h"

Failure FailureOf(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) {
        return {d->number(), d->description()};
    }
    // The design's numbers for a bad index and a bad argument.
    if (dynamic_cast<const std::out_of_range*>(&e) != nullptr) {
        return {9, QString::fromUtf8(e.what())};
    }
    if (dynamic_cast<const std::invalid_argument*>(&e) != nullptr) {
        return {5, QString::fromUtf8(e.what())};
    }
    return {0, QString::fromUtf8(e.what())};
}

void ShowNumberedError(const std::exception& e, const QString& title) {
    const Failure f = FailureOf(e);
    ui::MsgBox(QStringLiteral("错误号：") + QString::number(f.number) + QStringLiteral("\r\n") +
                   QStringLiteral("错误描述：") + f.description,
               ui::Buttons::Ok, ui::Icon::Information, title);
}

void ShowErrorText(const std::exception& e, const QString& title) {
    ui::MsgBox(FailureOf(e).description, ui::Buttons::Ok, ui::Icon::Information, title);
}

void ShowErrorNumberText(const std::exception& e) {
    const Failure f = FailureOf(e);
    ui::MsgBox(QString::number(f.number) + QLatin1Char(' ') + f.description, ui::Buttons::Ok,
               ui::Icon::Information, platform::exeName());
}

void ShowErrMsg(int number, const QString& procedure, const QString&) {
    ui::MsgBox(QString::number(number) + QLatin1Char(' ') + procedure);
}
