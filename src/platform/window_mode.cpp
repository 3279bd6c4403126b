/*
 * Keeps a list of buttons with a caption for each mode and a list of controls with the modes they
 * are enabled in, and reapplies every entry whenever set changes the mode. Each registration is
 * applied against the current mode as soon as it is added, and both registration methods return
 * the object so calls chain.
 */
#include "platform/window_mode.h"

#include <QAbstractButton>
#include <algorithm>

namespace platform {

WindowMode& WindowMode::captions(QAbstractButton* button,
                                 std::initializer_list<std::pair<Mode, QString>> captions) {
    captions_.push_back({button, captions});
    show(captions_.back());
    return *this;
}

WindowMode& WindowMode::enabledIn(QWidget* control, std::initializer_list<Mode> modes) {
    enabled_.push_back({control, modes});
    show(enabled_.back());
    return *this;
}

void WindowMode::set(Mode mode) {
    mode_ = mode;
    for (const Captions& c : captions_) {
        show(c);
    }
    for (const Enabled& e : enabled_) {
        show(e);
    }
}

void WindowMode::show(const Captions& c) const {
    if (c.texts.empty()) {
        return;
    }
    const auto own = std::find_if(c.texts.begin(), c.texts.end(),
                                  [this](const auto& text) { return text.first == mode_; });
    // A mode with no caption of its own falls back to the first pair listed; an empty list leaves
    // the button's text as it was.
    c.button->setText(own != c.texts.end() ? own->second : c.texts.front().second);
}

void WindowMode::show(const Enabled& e) const {
    e.control->setEnabled(std::find(e.modes.begin(), e.modes.end(), mode_) != e.modes.end());
}

}  // namespace platform
