#pragma once

#include <functional>
#include <initializer_list>
#include <stdexcept>

class QWidget;

// Controls placed and measured in twips, the unit every window's layout is written in.
// Positions are relative to the control's parent.
namespace platform {

// A size a control refuses: a negative width or height.
class RefusedSize : public std::invalid_argument {
public:
    RefusedSize() : std::invalid_argument("Invalid property value") {}
};

// Throws RefusedSize for a negative width or height, and leaves the control as it was.
void place(QWidget* control, int left, int top, int width, int height);

int leftOf(const QWidget* control);
int topOf(const QWidget* control);
int widthOf(const QWidget* control);
int heightOf(const QWidget* control);

void setLeft(QWidget* control, int left);
void setTop(QWidget* control, int top);
// Throw RefusedSize for a negative size, and leave the control as it was.
void setWidth(QWidget* control, int width);
void setHeight(QWidget* control, int height);

// Runs a window's resize, step by step: a step that asks a control for a size it refuses
// ends there, and the next step runs. Other failures pass to the caller.
void runResizeSteps(std::initializer_list<std::function<void()>> steps);

}  // namespace platform
