#pragma once

#include <QKeyEvent>

namespace platform {

// The character code a key press types, as the windows' key filters take it (13 for Enter, 8
// for Backspace); 0 for a key that types nothing there (arrows, Delete, Tab, Esc), which
// edits or moves as it always does.
inline int keyAscii(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
        case Qt::Key_Escape:
            return 0;
        default:
            return key.text().isEmpty() ? 0 : key.text().front().unicode();
    }
}

}  // namespace platform
