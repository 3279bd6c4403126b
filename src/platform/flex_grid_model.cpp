/*
 * Holds a FlexGrid's cells as vectors of rows and columns and serves them to Qt's views.
 * Alignment, colours and fonts are worked out from column settings, per-cell formats, and whether
 * a cell lies in the grid's fixed rows or columns, which is asked of the grid on each call. Row
 * and column changes wrap the vector edits in Qt's begin/end notifications so that the views stay
 * in step. Cell changes made while the grid is hidden are only noted; one dataChanged for the
 * whole table goes out when shown() is called.
 */
#include "platform/flex_grid_model.h"

#include <QBrush>
#include <QFont>
#include <algorithm>

#include "platform/number.h"

namespace platform {

namespace {

// Maps a 0–9 alignment value onto Qt flags: the value divided by 3 picks the horizontal part and
// the remainder picks the vertical part. For example, 7 gives 7/3 = 2 (right) and 7%3 = 1
// (vertical centre). General (9) decides by the text instead, putting numbers right and other text
// left.
Qt::Alignment qtAlignment(int align, const QString& text) {
    if (align == FlexGrid::flexAlignGeneral) {
        return (IsNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static constexpr Qt::AlignmentFlag horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                       Qt::AlignRight};
    static constexpr Qt::AlignmentFlag vertical[] = {Qt::AlignTop, Qt::AlignVCenter,
                                                     Qt::AlignBottom};
    return horizontal[align / 3] | vertical[align % 3];
}

}  // namespace

FlexGridModel::FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int FlexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(cols.size());
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    const int r = index.row();
    const int c = index.column();
    const Cell& cell = rows[r].cells[c];
    const bool fixed = isFixed(r, c);
    const CellFormat* format = cell.format.get();
    switch (role) {
        case Qt::DisplayRole:
            return cell.text;
        case Qt::AccessibleTextRole:
            // A heading's padding blanks only widen its column; assistive tools read the words.
            return fixed ? cell.text.trimmed() : QVariant();
        case Qt::TextAlignmentRole: {
            const GridCol& col = cols[c];
            // A fixed cell uses its column's FixedAlignment unless that is General; a heading left
            // at General therefore follows its data column's alignment.
            const int align =
                fixed && col.fixedAlign != FlexGrid::flexAlignGeneral ? col.fixedAlign : col.align;
            return qtAlignment(align, cell.text).toInt();
        }
        // A colour set on the cell wins. Otherwise fixed cells take the palette's button colours,
        // and scrolling cells return no value so the view's own defaults apply.
        case Qt::BackgroundRole:
            if (format != nullptr && format->back.isValid()) {
                return QBrush(format->back);
            }
            return fixed ? grid_->palette().brush(QPalette::Button) : QVariant();
        case Qt::ForegroundRole:
            if (format != nullptr && format->fore.isValid()) {
                return QBrush(format->fore);
            }
            return fixed ? grid_->palette().brush(QPalette::ButtonText) : QVariant();
        case Qt::FontRole:
            // Bold is the only font change carried. A cell without it returns no font, and the
            // view uses the grid's font.
            if (format != nullptr && format->bold) {
                QFont font = grid_->font();
                font.setBold(true);
                return font;
            }
            return {};
        default:
            return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Fixed cells are enabled but not selectable, so a selection never takes in headings.
    return isFixed(index.row(), index.column()) ? Qt::ItemIsEnabled
                                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::resizeRows(int count) {
    const int old = rowCount();
    if (count > old) {
        beginInsertRows({}, old, count - 1);
        rows.resize(count);
        // Each new row gets one empty cell per current column, so rows[r].cells[c] exists for
        // every column.
        for (int r = old; r < count; ++r) {
            rows[r].cells.resize(cols.size());
        }
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows({}, count, old - 1);
        rows.resize(count);
        endRemoveRows();
    }
}

void FlexGridModel::resizeCols(int count) {
    const int old = columnCount();
    if (count > old) {
        // The begin call must precede the vector changes and the end call must follow them, or
        // views would read a half-resized table. An unchanged count returns without any signal.
        beginInsertColumns({}, old, count - 1);
    } else if (count < old) {
        beginRemoveColumns({}, count, old - 1);
    } else {
        return;
    }
    cols.resize(count);
    // Every existing row is resized too, keeping one cell per column across the grid.
    for (GridRow& row : rows) {
        row.cells.resize(count);
    }
    if (count > old) {
        endInsertColumns();
    } else {
        endRemoveColumns();
    }
}

void FlexGridModel::insertRowAt(int at, const QStringList& fields) {
    beginInsertRows({}, at, at);
    GridRow row;
    row.cells.resize(cols.size());
    // Fields beyond the column count are dropped and missing ones leave cells empty. For example,
    // 3 fields into 5 columns fill columns 0–2.
    const int n = std::min<int>(fields.size(), columnCount());
    for (int c = 0; c < n; ++c) {
        row.cells[c].text = fields[c];
    }
    rows.insert(rows.begin() + at, std::move(row));
    endInsertRows();
}

void FlexGridModel::removeRowAt(int at) {
    beginRemoveRows({}, at, at);
    rows.erase(rows.begin() + at);
    endRemoveRows();
}

void FlexGridModel::cellChanged(int row, int col) {
    // A grid off screen has no view to repaint: filling thousands of cells would otherwise
    // tell every view and header of each one. The views hear of them once, when it shows.
    if (!grid_->isVisible()) {
        changedUnseen_ = true;
        return;
    }
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void FlexGridModel::shown() {
    if (changedUnseen_) {
        // The flag is cleared before the signal, so a later hidden change is noted afresh.
        changedUnseen_ = false;
        allChanged();
    }
}

void FlexGridModel::allChanged() {
    // A table with no rows or no columns has no valid corner index, so nothing is emitted.
    if (rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

CellFormat& FlexGridModel::formatAt(int row, int col) {
    auto& format = rows[row].cells[col].format;
    // The format is allocated on first write, so unformatted cells keep a null pointer. The const
    // overload never allocates and returns null for them.
    if (!format) {
        format = std::make_unique<CellFormat>();
    }
    return *format;
}

const CellFormat* FlexGridModel::formatAt(int row, int col) const {
    return rows[row].cells[col].format.get();
}

bool FlexGridModel::isFixed(int row, int col) const {
    // With 1 fixed row and 1 fixed column, cells (0,3) and (4,0) are fixed but (1,1) is not.
    return row < grid_->FixedRows() || col < grid_->FixedCols();
}

}  // namespace platform
