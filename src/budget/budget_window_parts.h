#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

#include "session/trap.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class FlexGrid;
}

// What the budget window's tab sources share.
namespace budget {

// The window's failure box: the description, information icon, "系统提示".
ErrorBox windowBox();
// Its messages: information icon, "系统提示".
void tell(const QString& text);
// Its checks' refusals (ui::Refuse) in the same box.
ui::RefuseOptions windowRefusal();
// The adjustment tab's messages and questions: no icon, no title.
void say(const QString& text);
bool confirmed(const QString& question);

QLineEdit* textBox(QWidget* parent, const QString& name);
// A header box: read-only, shaded.
QLineEdit* readOnlyBox(QWidget* parent, const QString& name);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
// An editable drop-down list: a typed text counts as well as an item.
QComboBox* editableCombo(QWidget* parent, const QString& name, const QStringList& items = {});
// A list that takes its items only.
QComboBox* fixedCombo(QWidget* parent, const QString& name);
// A row of controls pushed to its right end.
QHBoxLayout* rightAligned(std::initializer_list<QWidget*> controls);
// The combo loses its choice and, when editable, its text.
void noChoice(QComboBox* combo);

// The subject lists. A code of fewer than five characters is a top-level subject.
bool topLevel(const QString& code);
// Top-level rows stand out bold, blue on light cyan; other rows take the grid's default.
void paint(platform::FlexGrid& grid, int row, int first, int last, bool top);
// Appends a row to the list and makes it current: its number in column 0, the cells given from
// column 1 on. Gives the new row.
int appendNumberedRow(platform::FlexGrid* grid, const QStringList& cells);
// The whole number in a cell of a listed row; nothing on the header row, past the last row,
// or for a text that is no whole number.
std::optional<qint64> cellNumber(const platform::FlexGrid* grid, int row, int col);
// Makes current, all of it selected, the row whose record the editor shows by the user's doing.
void highlightRow(platform::FlexGrid* grid, int row);
// Widens columns 0 to last to the texts of the rows, measured bold in a top-level row's
// coloured cells, plus 90 twips; columns never narrow.
void widen(platform::FlexGrid& grid, int firstRow, int lastRow, int last, const QWidget& window);

}  // namespace budget
