#pragma once

#include <QChar>
#include <QString>
#include <functional>

class QLineEdit;

namespace platform {

// Whether a character may enter a box: the character, the box's text and where it would go.
// Backspace, Enter and the keys that type nothing always pass.
using KeyRule = std::function<bool(QChar typed, const QString& text, int caret)>;

// Holds the box to the rule for every character that reaches it: typed, pasted (keys, the
// context menu, the middle button), or composed by an input method. A pasted or composed text
// keeps the characters that pass, each taken as if typed in turn; dropping text is off.
void setKeyRule(QLineEdit* box, KeyRule rule);

}  // namespace platform
