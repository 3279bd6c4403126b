#include "documents/catalogue_grids.h"

#include "platform/flex_grid.h"
#include "platform/twips.h"

void prepareGrid(platform::FlexGrid& grid, const QString& name, const QString& format) {
    grid.setObjectName(name);
    grid.setFormatString(format);
    // The heading row alone until something is listed.
    grid.setRows(1);
    grid.centreHeadings();
    grid.setColWidth(grid.Cols() - 1, 0);
    grid.setKeyCol(grid.Cols() - 1);
    // The grids take the room the window leaves them; a few rows show at the least.
    grid.setMinimumHeight(platform::twipsToPixels(1200));
}

int appendRow(platform::FlexGrid& grid) {
    const int row = grid.Rows();
    grid.setRows(row + 1);
    grid.setTextMatrix(row, 0, QString::number(row));
    grid.setRow(row);
    return row;
}

void highlightRow(platform::FlexGrid& grid, int row) {
    grid.markShown(row);
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
}

void removeRow(platform::FlexGrid& grid, int row) {
    if (grid.Rows() < 3) {
        grid.setRows(1);
    } else {
        grid.RemoveItem(row);
    }
}
