#pragma once

#include <QTextCursor>

#include "platform/rich_text_box.h"

// What the body-template tests share.
namespace bodytemplate {

// The document whose templates the dialog edits.
inline constexpr qint64 kDoc = 7;

// Selects the text from..to of the box, as a drag with the mouse does.
inline void select(platform::RichTextBox* box, int from, int to) {
    QTextCursor c(box->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

}  // namespace bodytemplate
