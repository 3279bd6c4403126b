#pragma once

#include <QChar>
#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;

namespace platform {

// Whether a character may enter a box: the character, the box's text and where it would go.
// Backspace, Enter and the keys that type nothing always pass.
using KeyRule = std::function<bool(QChar typed, const QString& text, int caret)>;
// Told of a typed character the rule refused (the window's beep or message).
using RefusedKey = std::function<void(QChar refused)>;

// Holds the box to the rule for every character that reaches it, whatever way it comes: typed
// (AltGr included), composed by an input method, pasted by keys, the context menu or the middle
// button, dropped. Entered text keeps the characters that pass, each taken as if typed in turn;
// when none passes, the box stays as it was. Text the program sets is shown as it is. Dropping
// text is off. A refused typed key is told before the box changes; pasted or composed text
// loses its refused characters silently.
void setKeyRule(QLineEdit* box, KeyRule rule, RefusedKey refused = {});

// True when Qt's text boxes type the key's text: printable text, unless Ctrl alone or Ctrl and
// Shift are held (a shortcut); Ctrl and Alt together (AltGr on many keyboards) type.
bool typesText(const QKeyEvent& key);

}  // namespace platform
