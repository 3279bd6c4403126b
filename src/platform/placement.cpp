/*
 * Converts between twips and widget pixel geometry. Negative sizes are refused with RefusedSize
 * before any change is made, and a window's resize runs as separate steps, so a refused size skips
 * only its own step.
 */
#include "platform/placement.h"

#include <QWidget>

#include "platform/twips.h"

namespace platform {

namespace {

// Only sizes are checked; a negative left or top passes through.
int sizeInPixels(int twips) {
    if (twips < 0) {
        throw RefusedSize();
    }
    return twipsToPixels(twips);
}

}  // namespace

void place(QWidget* control, int left, int top, int width, int height) {
    // Both sizes are converted before setGeometry, so a refused height leaves the position and
    // width untouched too.
    const int w = sizeInPixels(width);
    const int h = sizeInPixels(height);
    control->setGeometry(twipsToPixels(left), twipsToPixels(top), w, h);
}

int leftOf(const QWidget* control) {
    return pixelsToTwips(control->x());
}

int topOf(const QWidget* control) {
    return pixelsToTwips(control->y());
}

int widthOf(const QWidget* control) {
    return pixelsToTwips(control->width());
}

int heightOf(const QWidget* control) {
    return pixelsToTwips(control->height());
}

void setLeft(QWidget* control, int left) {
    control->move(twipsToPixels(left), control->y());
}

void setTop(QWidget* control, int top) {
    control->move(control->x(), twipsToPixels(top));
}

void setWidth(QWidget* control, int width) {
    control->resize(sizeInPixels(width), control->height());
}

void setHeight(QWidget* control, int height) {
    control->resize(control->width(), sizeInPixels(height));
}

void runResizeSteps(std::initializer_list<std::function<void()>> steps) {
    for (const auto& step : steps) {
        try {
            step();
        } catch (const RefusedSize&) {
            // A window too small for a control leaves that control as it was.
        }
    }
}

}  // namespace platform
