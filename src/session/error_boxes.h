#pragma once

#include <QString>
#include <exception>

#include "platform/interaction.h"

// The error boxes of the windows' failure traps.
struct Failure {
    int number = 0;
    QString description;
};

// Number and description of a caught failure: the provider's for a database failure.
Failure FailureOf(const std::exception& e);

// "错误号：" number, line break, "错误描述：" description; information icon unless told.
void ShowNumberedError(const std::exception& e, const QString& title = {},
                       ui::Icon icon = ui::Icon::Information);
// The description alone; information icon unless told.
void ShowErrorText(const std::exception& e, const QString& title = {},
                   ui::Icon icon = ui::Icon::Information);
// Number, blank, description; information icon; titled with the executable's name.
void ShowErrorNumberText(const std::exception& e);
// "错误号：" number "描述：" description on one line; information icon.
void ShowNumberedLine(const std::exception& e, const QString& title);
// Number, blank, the failing procedure's name; no icon, no title.
void ShowErrMsg(int number, const QString& procedure, const QString& formName = {});
