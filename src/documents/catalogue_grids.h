#pragma once

#include <QString>

namespace platform {
class FlexGrid;
}  // namespace platform

class QWidget;

// The catalogue's three grids: each keeps its rows' identity in a hidden last column, their key.
constexpr int kTypeIdCol = 3;
constexpr int kNameIdCol = 6;
constexpr int kAttachmentIdCol = 4;

// Names the grid, lays it out by the format with its heading row alone, centres the headings
// and hides the last column.
void prepareGrid(platform::FlexGrid& grid, const QString& name, const QString& format);
// Appends a row numbered by its position and makes it current; returns it.
int appendRow(platform::FlexGrid& grid);
// Makes current, all of it selected, the row whose record the editor shows by the user's doing.
void highlightRow(platform::FlexGrid& grid, int row);
// Removes the row; the last one leaves the heading alone.
void removeRow(platform::FlexGrid& grid, int row);
