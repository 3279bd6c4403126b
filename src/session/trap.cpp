#include "session/trap.h"

#include <QAbstractButton>
#include <stdexcept>

#include "platform/app_info.h"
#include "session/error_boxes.h"

ErrorBox ErrorBox::Numbered(const QString& title, ui::Icon icon) {
    return {Style::Numbered, title, icon};
}

ErrorBox ErrorBox::Text(const QString& title, ui::Icon icon) {
    return {Style::Text, title, icon};
}

ErrorBox ErrorBox::NumberText() {
    return {Style::NumberText, {}};
}

ErrorBox ErrorBox::NumberedLine(const QString& title) {
    return {Style::NumberedLine, title};
}

ErrorBox ErrorBox::ErrMsg(const QString& procedure) {
    return {Style::ErrMsg, procedure};
}

void ErrorBox::show(const std::exception& failure) const {
    switch (style_) {
        case Style::Numbered:
            ShowNumberedError(failure, text_, icon_);
            break;
        case Style::Text:
            ShowErrorText(failure, text_, icon_);
            break;
        case Style::NumberText:
            ShowErrorNumberText(failure);
            break;
        case Style::NumberedLine:
            ShowNumberedLine(failure, text_);
            break;
        case Style::ErrMsg:
            ShowErrMsg(FailureOf(failure).number, text_);
            break;
    }
}

bool Trap(const ErrorBox& box, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        box.show(e);
    } catch (...) {
        box.show(std::runtime_error("未知错误"));
    }
    return false;
}

namespace {

ErrorBox programTextBox() {
    return ErrorBox::Text(platform::exeName());
}

}  // namespace

bool TrapText(const std::function<void()>& body) {
    return Trap(programTextBox(), body);
}

void TrapClicks(QAbstractButton* button, const ErrorBox& box, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [box, handler = std::move(handler)] { Trap(box, handler); });
}

void TrapTextClicks(QAbstractButton* button, std::function<void()> handler) {
    TrapClicks(button, programTextBox(), std::move(handler));
}
