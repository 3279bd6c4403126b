#pragma once

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

class QAbstractButton;
class QWidget;

namespace platform {

// What a window's editor holds: the selected row (browse), a new row (add), or the selected
// row being changed (edit).
enum class Mode { Browse, Add, Edit };

// A window's mode and the controls that follow it, declared once where the controls are
// built: a button's caption in each mode, a control enabled only in some modes. The window
// asks its mode here, never a caption.
class WindowMode {
public:
    explicit WindowMode(Mode initial = Mode::Browse) : mode_(initial) {}

    Mode mode() const { return mode_; }
    bool is(Mode mode) const { return mode_ == mode; }

    // The button shows the caption of the current mode; the first one listed stands for a
    // mode not listed. Shown at once.
    WindowMode& captions(QAbstractButton* button,
                         std::initializer_list<std::pair<Mode, QString>> captions);
    // The control is enabled in the modes listed only. Applied at once.
    WindowMode& enabledIn(QWidget* control, std::initializer_list<Mode> modes);

    // Enters the mode: every declared caption and enabled state follows.
    void set(Mode mode);

private:
    struct Captions {
        QAbstractButton* button;
        std::vector<std::pair<Mode, QString>> texts;
    };
    struct Enabled {
        QWidget* control;
        std::vector<Mode> modes;
    };
    void show(const Captions& c) const;
    void show(const Enabled& e) const;

    Mode mode_;
    std::vector<Captions> captions_;
    std::vector<Enabled> enabled_;
};

}  // namespace platform
