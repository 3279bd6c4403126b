#pragma once

#include <QString>
#include <exception>
#include <functional>

#include "platform/interaction.h"

class QAbstractButton;

// The error box a handler's failures are shown in: one of the five styles, with its title.
class ErrorBox {
public:
    // "错误号：" number, line break, "错误描述：" description; information icon unless told.
    static ErrorBox Numbered(const QString& title = {}, ui::Icon icon = ui::Icon::Information);
    // The description alone; information icon unless told.
    static ErrorBox Text(const QString& title = {}, ui::Icon icon = ui::Icon::Information);
    // Number, blank, description; information icon; titled with the executable's name.
    static ErrorBox NumberText();
    // "错误号：" number "描述：" description on one line; information icon.
    static ErrorBox NumberedLine(const QString& title);
    // Number, blank, the failing procedure's name; no icon, no title.
    static ErrorBox ErrMsg(const QString& procedure);

    void show(const std::exception& failure) const;

private:
    enum class Style { Numbered, Text, NumberText, NumberedLine, ErrMsg };
    ErrorBox(Style style, QString text, ui::Icon icon = ui::Icon::Information)
        : style_(style), text_(std::move(text)), icon_(icon) {}

    Style style_;
    // The title, or for ErrMsg the procedure's name.
    QString text_;
    ui::Icon icon_;
};

// Runs a handler's body; a failure it raises, of whatever kind, ends the body and is shown in
// the box. Returns true when the body ran to its end (a return included), false after a
// failure, so that the handler can undo what the user did.
bool Trap(const ErrorBox& box, const std::function<void()>& body);
// Trap with the box most handlers use: the failure's description, titled with the program's
// name.
bool TrapText(const std::function<void()>& body);
// Each click of the button runs the handler through Trap with the box.
void TrapClicks(QAbstractButton* button, const ErrorBox& box, std::function<void()> handler);
// TrapClicks with TrapText's box.
void TrapTextClicks(QAbstractButton* button, std::function<void()> handler);
