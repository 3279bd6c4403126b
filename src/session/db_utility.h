#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace platform {
class FlexGrid;
class Form;
}  // namespace platform

// A text as a statement binds it: empty is NULL, typed as text so that both engines take it;
// any other text, blanks included, as it is.
inline QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}
// A number, date or binary value as a statement binds it: none is NULL, typed as the column's
// values are so that both engines take it.
template <typename T>
QVariant valueOrNull(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant(QMetaType::fromType<T>());
}
// Centres a window in the main window's client area (twips; may go negative).
void CenterForm(platform::Form& form);
// Sets each column (but those whose fixed alignment is 9, general) to its widest text,
// measured in the window's font, plus 90 twips.
void AutoColWidth(platform::FlexGrid& grid, QWidget& window);
// Widens columns first to last that are narrower than the widest text of rows firstRow to
// lastRow, measured in the window's font, plus the padding in twips; columns never narrow.
void WidenColumnsToRows(platform::FlexGrid& grid, int firstRow, int lastRow, int first, int last,
                        const QWidget& window, int padding = 90);
inline void WidenColumnsToRow(platform::FlexGrid& grid, int row, int first, int last,
                              const QWidget& window, int padding = 90) {
    WidenColumnsToRows(grid, row, row, first, last, window, padding);
}
// Lets digits, Backspace, Enter and "-" through; any other key is refused with a message
// and 0 is returned.
int OnlyNumberKey(int keyAscii, QWidget* control = nullptr);
// Holds the box to OnlyNumberKey for every character that reaches it, typed, pasted, composed
// or dropped: a refused typed key shows the message; pasted or composed text loses its refused
// characters silently.
void setNumberKeys(QLineEdit* box);
// Selects the first item whose text, without surrounding blanks, equals the text without
// them; nothing stays selected when none does or the text is empty.
void SelectComboItem(QComboBox& combo, const QString& text);
// Leaves the grid with its fixed row and one empty data row.
void ClearGrid(platform::FlexGrid& grid);
// Reads the file into the field. An empty file leaves the field as it was. A missing or
// unreadable file shows its box and returns false, leaving the field as it was; the failure's
// description goes into failure when the caller asks for it.
bool SaveFileToField(QByteArray& field, const QString& path, QString* failure = nullptr);
// Writes the field into the file, replacing what the file held. A NULL or empty field writes
// nothing and returns false.
bool SaveFieldToFile(const QVariant& field, const QString& path);
