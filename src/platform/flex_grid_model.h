#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/flex_grid.h"

namespace platform {

struct CellFormat {
    QColor back;
    QColor fore;
    bool bold = false;
};

struct Cell {
    QString text;
    // Most cells keep the grid's colours: their format is allocated on first use.
    std::unique_ptr<CellFormat> format;
};

// Heights and widths set by code are kept in twips, so that they read back as they were
// set; -1 is the default size.
struct GridRow {
    std::vector<Cell> cells;
    qint64 data = 0;
    QVariant value;
    int height = -1;
    bool merge = false;
};

struct GridCol {
    int align = FlexGrid::flexAlignGeneral;
    int fixedAlign = FlexGrid::flexAlignGeneral;
    int width = -1;
    bool merge = false;
};

// The cells of a FlexGrid, shown by the grid and its frozen bands.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void resizeRows(int count);
    void resizeCols(int count);
    void insertRowAt(int at, const QStringList& fields);
    void removeRowAt(int at);
    void cellChanged(int row, int col);
    void allChanged();
    // The grid has come on screen.
    void shown();

    CellFormat& formatAt(int row, int col);
    const CellFormat* formatAt(int row, int col) const;

    std::vector<GridRow> rows;
    std::vector<GridCol> cols;

private:
    bool isFixed(int row, int col) const;

    FlexGrid* grid_;
    // Cells changed while the grid was off screen.
    bool changedUnseen_ = false;
};

}  // namespace platform
