#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <array>
#include <optional>

#include "platform/pressed_item.h"
#include "platform/user_pick.h"

namespace platform {

class FlexGridModel;

// A grid with the behaviour of the design's MSFlexGrid. Fixed rows and columns are ordinary
// cells of the grid, shown in the button-face colour and kept in view while the rest scrolls.
// Cells are never edited in place: windows float their own editors over the current cell.
// Positions given in twips are relative to the grid widget's top-left corner.
class FlexGrid : public QTableView, public KeepsPressedItem {
    Q_OBJECT

public:
    // ColAlignment and FixedAlignment values.
    enum Alignment {
        flexAlignLeftTop = 0,
        flexAlignLeftCenter = 1,
        flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3,
        flexAlignCenterCenter = 4,
        flexAlignCenterBottom = 5,
        flexAlignRightTop = 6,
        flexAlignRightCenter = 7,
        flexAlignRightBottom = 8,
        flexAlignGeneral = 9,
    };
    enum MergeMode {
        flexMergeNever = 0,
        flexMergeFree = 1,
        flexMergeRestrictRows = 2,
        flexMergeRestrictColumns = 3,
        flexMergeRestrictAll = 4,
    };
    enum SelectionModeValue {
        flexSelectionFree = 0,
        flexSelectionByRow = 1,
        flexSelectionByColumn = 2
    };
    enum HighLightValue {
        flexHighlightNever = 0,
        flexHighlightAlways = 1,
        flexHighlightWithFocus = 2
    };
    enum ResizeValue {
        flexResizeNone = 0,
        flexResizeColumns = 1,
        flexResizeRows = 2,
        flexResizeBoth = 3
    };

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Size. Rows never falls below FixedRows, nor Cols below FixedCols. Setting FixedRows or
    // FixedCols beyond Rows or Cols throws std::out_of_range.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    // Cell texts; an invalid row or column throws std::out_of_range ("Subscript out of range").
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // Sizes in twips. Width or height 0 hides the column or row; -1 restores the default.
    int ColWidth(int col) const;
    // The width a column needs to show the text whole in the font: the text and the cell's
    // own margins and grid line.
    int TextWidth(const QString& text, const QFont& font) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    void setRowHeightMin(int twips);

    // Alignment values 0 to 9 (see Alignment). General (9) aligns text left and numbers right.
    // A fixed cell whose column keeps FixedAlignment 9 is shown with the column's alignment.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int align);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int align);

    // Headings, alignments and widths in one string: "<left|^centre|>right", one entry a
    // column; the blanks after a heading widen its column. Sets Cols and row 0.
    void setFormatString(const QString& format);
    // Row 0 without the blanks a format string pads its headings with, each heading centred.
    void centreHeadings();
    // Narrows the shown columns until they fit the grid's width beside a vertical scroll bar,
    // so that nothing scrolls sideways however many rows the grid comes to hold. Each column
    // gives way in proportion to its width beyond its heading (the blanks of a format string),
    // and none below its heading, which then loses its blanks. Made once the grid has its size
    // and its columns theirs.
    void fitColumnsToWidth();

    // The current cell and the selection running from it to (RowSel, ColSel). Setting Row
    // or Col collapses the selection onto the current cell.
    int Row() const { return row_; }
    void setRow(int row);
    // The grid marks no row: no highlight, no focus frame, and Enter or Space picks nothing.
    // A row set by code, a click on a row or a key that moves onto one marks a row again.
    void markNoRow();
    bool marksRow() const { return !noRow_; }
    // The grid marks no row and waits for the user's pick: a row set by code, also in the
    // rows the window lists again, stays unmarked until the user picks one (UserPick).
    void awaitUserPick();
    // Marks the row holding the record the window's editor shows by the user's own doing: a
    // pick the list read again still holds, a record the user added or moved. It counts as
    // the user's pick.
    void markShown(int row);
    // Whether the row the grid marks is the user's pick (UserPick). Only a grid that keeps its
    // rows' keys can tell: asked without a key column it throws std::logic_error.
    bool marksUserPick() const;
    int Col() const { return col_; }
    void setCol(int col);
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    int ColSel() const { return colSel_; }
    void setColSel(int col);
    QString Text() const;
    void setText(const QString& text);
    // The first scrolling row shown below the fixed rows.
    int TopRow() const;
    void setTopRow(int row);

    qint64 RowData(int row) const;
    void setRowData(int row, qint64 data);
    // A value of any type beside RowData (a code, a key), which stays with its row.
    QVariant RowValue(int row) const;
    void setRowValue(int row, const QVariant& value);

    // Formats of the current cell; an invalid colour means the grid's default.
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& color);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    void setCellBackColor(int row, int col, const QColor& color);
    void setCellForeColor(int row, int col, const QColor& color);
    void setCellFontBold(int row, int col, bool bold);

    // One row whose cells are separated by tabs, appended or inserted before index.
    void AddItem(const QString& tabSeparated, int index = -1);
    // As MSFlexGrid, the last scrolling row cannot be removed (std::logic_error); set Rows to
    // FixedRows instead.
    void RemoveItem(int row);
    // Empties every cell and its formats; keeps the rows, columns and row data.
    void Clear();

    // Equal neighbouring texts of rows and columns marked for merging show as one cell.
    void setMergeCells(int mode);
    void setMergeRow(int row, bool merge);
    void setMergeCol(int col, bool merge);

    // The current cell's rectangle in twips.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    // Where a cell is shown, in viewport pixels, fixed cells at their frozen place.
    QRect cellRect(int row, int col) const;

    // The cell under the mouse at its last press, move or release; -1 outside the cells.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    void setSelectionMode(int mode);
    void setHighLight(int highLight);
    void setAllowUserResizing(int resizing);
    // A click on a row's fixed cell picks the row and selects all of it. A click on a
    // heading picks and selects nothing.
    void setAllowBigSelection(bool allow) { allowBigSelection_ = allow; }
    // A move of the current row by the keyboard raises Click, as a click on that row does, so
    // that an editor filled on Click always shows the row the grid marks; the focus stays in
    // the grid. On by default. A grid whose Click acts on the cell itself (floats an editor
    // over it, toggles it, takes it elsewhere) turns it off; its window then keeps each cell
    // editor to the cell it was opened on, or puts it away when the current cell moves.
    void setClickOnRowKeys(bool click) { clickOnRowKeys_ = click; }
    // The column that holds a row's key (its record's identity or code). A click on a row
    // that is read again before the click is handled (the click activates a window that then
    // reads its list) picks the row holding the clicked row's key, wherever the list puts it;
    // without a key column, the row now at the place clicked. The user's pick is followed by
    // the key across a list read again.
    void setKeyCol(int col) { keyCol_ = col; }
    int KeyCol() const { return keyCol_; }

signals:
    void Click();
    // In place of Click: the row clicked is gone from the list read again before the click was
    // handled. The grid marks no row.
    void ClickedGone();
    void DblClick();
    void RowColChange();
    void EnterCell();
    void SelChange();
    void Scroll();
    // The character code of a typed key, as VB's KeyPress gives it (13 for Enter).
    void keyPressed(int key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void notePress(const QMouseEvent& press) override;
    void pressDelivered() override;

private:
    struct Hit {
        int row = -1;
        int col = -1;
    };
    enum class Border { None, Column, Row };

    void checkRow(int row) const;
    void checkCol(int col) const;
    QList<QTableView*> views() const;
    void setCurrentCell(int row, int col, int rowSel, int colSel);
    void rowsChanged(int oldRows);
    void showSelection();
    int fixedHeight() const;
    int fixedWidth() const;
    Hit hitTest(QPoint pos) const;
    Border borderAt(QPoint pos, int& section) const;
    void placeBands();
    void syncBands();
    void mergesChanged();
    void applyMerges();
    void applyDefaultRowHeight();
    int nextVisibleRow(int from, int step) const;
    // A row's key, none without a key column or outside the scrolling rows.
    std::optional<QString> rowKey(int row) const;
    // What the user's pick knows a row by: its key, or its place in a grid without keys.
    QString pickKey(int row) const;
    // The user picked the current row.
    void pickCurrentRow();
    // Whether the row marked is the user's pick, known by its key or its place.
    bool marksOwnPick() const;
    // The row of the press noted as it arrived, found again by its key; `gone` when no row
    // holds it any more.
    int notedRow(bool& gone) const;
    int nextVisibleCol(int from, int step) const;

    FlexGridModel* model_;
    // Fixed rows, fixed columns and their corner, painted over the scrolling cells.
    std::array<QTableView*, 3> bands_{};
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    int mouseRow_ = -1;
    // The cell under a press as it arrived, and its row's key.
    struct PressedCell {
        const QEvent* press = nullptr;
        int row = -1;
        int col = -1;
        std::optional<QString> key;
    };
    std::optional<PressedCell> pressed_;
    int keyCol_ = -1;
    // The press of the mouse gesture under way was moved off the cell under the pointer, or
    // its row is gone: the gesture selects nothing more and clicks that row, or nothing.
    bool pressMoved_ = false;
    bool pressGone_ = false;
    // The press picked a row: it came on a data cell or on a row's heading.
    bool pressPicked_ = false;
    int mouseCol_ = -1;
    int selectionMode_ = flexSelectionFree;
    int highLight_ = flexHighlightAlways;
    int allowUserResizing_ = flexResizeNone;
    bool allowBigSelection_ = true;
    bool clickOnRowKeys_ = true;
    // The user has put the current cell somewhere since the grid last had no scrolling rows;
    // until then the current cell shows no focus frame.
    bool picked_ = false;
    bool noRow_ = false;
    UserPick pick_;
    int mergeCells_ = flexMergeNever;
    bool mergesPending_ = false;
    int rowHeightMin_ = 0;
    // Mouse gestures in progress.
    bool selecting_ = false;
    bool doubleClicked_ = false;
    Border resizing_ = Border::None;
    int resizeSection_ = -1;
};

}  // namespace platform
