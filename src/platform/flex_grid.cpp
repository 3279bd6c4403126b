/*
 * A grid control built on a QTableView over a FlexGridModel. Fixed rows and columns are drawn by
 * three overlay views, a top band, a left band and their corner, which share the model and
 * selection model and copy the main view's scroll bars through syncBands. The current cell (row_,
 * col_) and the selection's far end (rowSel_, colSel_) change only through setCurrentCell, which
 * redraws the selection through showSelection and emits the change signals. Sizes are kept on the
 * model in twips and applied in pixels to all four views, and merged spans are recomputed on a
 * queued call. The mouse and key handlers track whether a row is marked and whether it is the
 * user's own pick (picked_, noRow_, pick_), and these decide when Click fires.
 */
#include "platform/flex_grid.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/flex_grid_model.h"
#include "platform/twips.h"

namespace platform {

namespace {

// Width in pixels of a column with no width set, also used when a width is set to a negative
// value.
constexpr int kDefaultColWidth = 64;
// Room the delegate leaves around a text, so a heading measured by the format string fits.
constexpr int kTextPadding = 8;
// How near a border, in pixels, a press starts resizing instead of selecting.
constexpr int kResizeMargin = 3;

[[noreturn]] void subscriptOutOfRange() {
    throw std::out_of_range("Subscript out of range");
}

// Accepts 0 through last inclusive; each caller passes the highest constant of its setting.
void checkValue(int value, int last) {
    if (value < 0 || value > last) {
        throw std::invalid_argument("Invalid property value");
    }
}

// Sections may shrink to zero pixels. Selection mode is NoSelection, so the view selects nothing
// by itself, and showSelection drives the shared selection model. Tab leaves the grid, and
// scrolling is per pixel.
void prepareView(QTableView* view) {
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->verticalHeader()->setMinimumSectionSize(0);
    view->horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setTabKeyNavigation(false);
    view->setAutoScroll(false);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
}

}  // namespace

// A new grid has two rows and two columns.
FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this)) {
    model_->resizeCols(2);
    model_->resizeRows(2);
    setModel(model_);
    prepareView(this);
    viewport()->setMouseTracking(true);
    // Band 0 is the top band, band 1 the left band and band 2 the corner, as placeBands lays them
    // out.
    for (QTableView*& band : bands_) {
        band = new QTableView(this);
        band->setModel(model_);
        // Sharing the selection model makes the selection show in the fixed bands too.
        band->setSelectionModel(selectionModel());
        prepareView(band);
        band->setFrameShape(QFrame::NoFrame);
        band->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        band->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        band->setFocusPolicy(Qt::NoFocus);
        // Presses go through to the grid, which works out the cell itself.
        band->setAttribute(Qt::WA_TransparentForMouseEvents);
        band->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
        band->hide();
    }
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // Every range or value change of the main scroll bars is copied into the bands.
        connect(bar, &QScrollBar::rangeChanged, this, [this] { syncBands(); });
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            syncBands();
            emit Scroll();
        });
    }
    // The row height is set first, then the bands are placed for it, then the selection is drawn.
    applyDefaultRowHeight();
    placeBands();
    showSelection();
}

FlexGrid::~FlexGrid() = default;

QList<QTableView*> FlexGrid::views() const {
    // The main view comes first, then the three bands. Every size, hidden-state and span setter
    // loops over this list so that all four views agree.
    return {const_cast<FlexGrid*>(this), bands_[0], bands_[1], bands_[2]};
}

void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= Rows()) {
        subscriptOutOfRange();
    }
}

void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= Cols()) {
        subscriptOutOfRange();
    }
}

int FlexGrid::Rows() const {
    return model_->rowCount();
}

int FlexGrid::Cols() const {
    return model_->columnCount();
}

void FlexGrid::setRows(int rows) {
    const int old = Rows();
    // The row count never drops below the fixed rows.
    model_->resizeRows(std::max(rows, fixedRows_));
    rowsChanged(old);
}

void FlexGrid::setCols(int cols) {
    const int old = Cols();
    const int count = std::max(cols, fixedCols_);
    model_->resizeCols(count);
    // The current column and the selection end are pulled back inside the new column count.
    int col = std::min(col_, count - 1);
    int colSel = std::min(colSel_, count - 1);
    // A grid that had no scrolling column puts the current cell into the first one it gets.
    if (old <= fixedCols_ && count > fixedCols_ && col < fixedCols_) {
        col = colSel = fixedCols_;
    }
    // max with 0 keeps column 0 when the grid has no columns left and count - 1 is -1.
    setCurrentCell(row_, std::max(col, 0), rowSel_, std::max(colSel, 0));
    mergesChanged();
}

void FlexGrid::rowsChanged(int oldRows) {
    const int count = Rows();
    // Once only fixed rows remain, no pick is left; pick_ is told whether the rows carry keys.
    if (count <= fixedRows_) {
        picked_ = false;
        pick_.emptied(this, keyCol_ >= 0);
    }
    // Rows listed into an empty grid are marked as ever, unless the grid waits for a pick.
    if ((count <= fixedRows_ || oldRows <= fixedRows_) && !pick_.waiting()) {
        // Rows then come in unmarked only when the grid is waiting for the user's pick.
        noRow_ = false;
    }
    int row = std::min(row_, count - 1);
    int rowSel = std::min(rowSel_, count - 1);
    // The first rows into an empty grid move the current cell off the fixed rows. With one fixed
    // row, going from 1 row to 5 moves row 0 to row 1.
    if (oldRows <= fixedRows_ && count > fixedRows_ && row < fixedRows_) {
        row = rowSel = fixedRows_;
    }
    setCurrentCell(std::max(row, 0), col_, std::max(rowSel, 0), colSel_);
    mergesChanged();
}

void FlexGrid::setFixedRows(int rows) {
    // A count equal to Rows() is allowed, which makes every row fixed.
    if (rows < 0 || rows > Rows()) {
        throw std::out_of_range("Invalid FixedRows value");
    }
    fixedRows_ = rows;
    // The model is told everything changed, so all cells are drawn again.
    model_->allChanged();
    if (rows < Rows()) {
        // The current cell and the selection end are pushed below the new fixed rows.
        setCurrentCell(std::max(row_, rows), col_, std::max(rowSel_, rows), colSel_);
    }
    placeBands();
}

void FlexGrid::setFixedCols(int cols) {
    if (cols < 0 || cols > Cols()) {
        throw std::out_of_range("Invalid FixedCols value");
    }
    fixedCols_ = cols;
    model_->allChanged();
    if (cols < Cols()) {
        setCurrentCell(row_, std::max(col_, cols), rowSel_, std::max(colSel_, cols));
    }
    placeBands();
}

QString FlexGrid::TextMatrix(int row, int col) const {
    checkRow(row);
    checkCol(col);
    return model_->rows[row].cells[col].text;
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkRow(row);
    checkCol(col);
    model_->rows[row].cells[col].text = text;
    model_->cellChanged(row, col);
    if (model_->rows[row].merge || model_->cols[col].merge) {
        mergesChanged();
    }
}

void FlexGrid::centreHeadings() {
    for (int c = 0; c < Cols(); ++c) {
        setTextMatrix(0, c, TextMatrix(0, c).trimmed());
        setFixedAlignment(c, flexAlignCenterCenter);
    }
}

void FlexGrid::fitColumnsToWidth() {
    // The room is the grid's width less both frames and a vertical scroll bar's width, counted
    // whether or not the bar shows.
    const int room = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
    const QFontMetrics metrics(font());
    QList<int> spare(Cols(), 0);
    int total = 0;
    int slack = 0;
    for (int c = 0; c < Cols(); ++c) {
        if (isColumnHidden(c)) {
            continue;
        }
        // A column never shrinks below its trimmed heading plus padding; spare is what it can give
        // up above that.
        const int heading = metrics.horizontalAdvance(TextMatrix(0, c).trimmed()) + kTextPadding;
        spare[c] = std::max(columnWidth(c) - heading, 0);
        total += columnWidth(c);
        slack += spare[c];
    }
    // The excess is capped at the total spare, so no column is cut below its heading; columns that
    // already fit are left alone.
    const int excess = std::min(total - room, slack);
    if (excess <= 0) {
        return;
    }
    // The cuts so far, rounded up, so that together they take the excess whole.
    int spareSoFar = 0;
    int cutSoFar = 0;
    for (int c = 0; c < Cols(); ++c) {
        if (spare[c] == 0) {
            continue;
        }
        spareSoFar += spare[c];
        // Each cut is ceil(excess × spare so far ÷ slack) less the cuts made so far. With an
        // excess of 5 and spares 3, 3 and 4, the cuts are 2, 1 and 2, which add up to 5 exactly.
        // The product is taken in 64 bits.
        const int cut = static_cast<int>(
            (static_cast<qint64>(excess) * spareSoFar + slack - 1) / slack - cutSoFar);
        cutSoFar += cut;
        // The width goes back in twips through setColWidth, so the model and all four views agree.
        setColWidth(c, pixelsToTwips(columnWidth(c) - cut));
        // Blanks the column no longer has room for would be cut short with an ellipsis.
        setTextMatrix(0, c, TextMatrix(0, c).trimmed());
    }
}

int FlexGrid::TextWidth(const QString& text, const QFont& font) const {
    // The item view keeps this margin on both sides of a cell's text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // One pixel is added for the grid line when lines show.
    const int gridLine = showGrid() ? 1 : 0;
    return pixelsToTwips(QFontMetrics(font).horizontalAdvance(text) + 2 * margin + gridLine);
}

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    const int width = model_->cols[col].width;
    // A negative stored width means no width was set, and the view's current pixel width is
    // returned in twips.
    return width >= 0 ? width : pixelsToTwips(columnWidth(col));
}

void FlexGrid::setColWidth(int col, int twips) {
    checkCol(col);
    // Any value below -1 is stored as -1.
    model_->cols[col].width = std::max(twips, -1);
    // -1 gives the default width, and 0 hides the column. A positive width is at least 1 pixel, so
    // a tiny width does not collapse the section.
    const int pixels = twips < 0 ? kDefaultColWidth : std::max(twipsToPixels(twips), 1);
    for (QTableView* view : views()) {
        view->setColumnHidden(col, twips == 0);
        view->setColumnWidth(col, pixels);
    }
    placeBands();
}

int FlexGrid::RowHeight(int row) const {
    checkRow(row);
    const int height = model_->rows[row].height;
    if (height < 0) {
        return pixelsToTwips(rowHeight(row));
    }
    // A stored 0 reads as 0, a hidden row; any other set height reads as at least rowHeightMin_.
    return height == 0 ? 0 : std::max(height, rowHeightMin_);
}

void FlexGrid::setRowHeight(int row, int twips) {
    checkRow(row);
    model_->rows[row].height = std::max(twips, -1);
    // An unset height takes the header's default; a set height takes at least the minimum height
    // and at least 1 pixel.
    const int pixels = twips < 0
                           ? verticalHeader()->defaultSectionSize()
                           : std::max({twipsToPixels(twips), twipsToPixels(rowHeightMin_), 1});
    for (QTableView* view : views()) {
        view->setRowHidden(row, twips == 0);
        // The call is qualified to reach the view's pixel setter rather than the grid's twips
        // setter of the same signature.
        view->QTableView::setRowHeight(row, pixels);
    }
    placeBands();
}

void FlexGrid::setRowHeightMin(int twips) {
    rowHeightMin_ = std::max(twips, 0);
    applyDefaultRowHeight();
}

void FlexGrid::applyDefaultRowHeight() {
    const int minimum = twipsToPixels(rowHeightMin_);
    // The default height is the font's height plus 4 pixels, or the minimum when that is taller.
    const int height = std::max(fontMetrics().height() + 4, minimum);
    for (QTableView* view : views()) {
        view->verticalHeader()->setDefaultSectionSize(height);
        // Rows already shorter than the minimum are grown to it; hidden rows, at height 0, stay
        // hidden.
        for (int r = 0; minimum > 0 && r < Rows(); ++r) {
            if (view->rowHeight(r) > 0 && view->rowHeight(r) < minimum) {
                view->QTableView::setRowHeight(r, minimum);
            }
        }
    }
    placeBands();
}

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return model_->cols[col].align;
}

void FlexGrid::setColAlignment(int col, int align) {
    checkCol(col);
    // The alignment must lie between 0 and flexAlignGeneral.
    checkValue(align, flexAlignGeneral);
    model_->cols[col].align = align;
    model_->allChanged();
}

int FlexGrid::FixedAlignment(int col) const {
    checkCol(col);
    return model_->cols[col].fixedAlign;
}

void FlexGrid::setFixedAlignment(int col, int align) {
    checkCol(col);
    checkValue(align, flexAlignGeneral);
    model_->cols[col].fixedAlign = align;
    model_->allChanged();
}

void FlexGrid::setFormatString(const QString& format) {
    // Each "|" entry makes one column, and its text becomes that column's heading in row 0.
    const QStringList entries = format.split(QLatin1Char('|'));
    setCols(static_cast<int>(entries.size()));
    if (Rows() == 0) {
        setRows(1);
    }
    const QFontMetrics metrics(font());
    for (int c = 0; c < entries.size(); ++c) {
        QString text = entries[c];
        const QString marks = QStringLiteral("<^>");
        // A leading '<', '^' or '>' sets left, centre or right alignment and is removed, so
        // "^Name" gives a centred column headed "Name".
        const int mark = text.isEmpty() ? -1 : static_cast<int>(marks.indexOf(text[0]));
        if (mark >= 0) {
            static constexpr int aligns[] = {flexAlignLeftCenter, flexAlignCenterCenter,
                                             flexAlignRightCenter};
            setColAlignment(c, aligns[mark]);
            text.remove(0, 1);
        }
        setTextMatrix(0, c, text);
        // Each column is sized to its heading text plus padding.
        setColWidth(c, pixelsToTwips(metrics.horizontalAdvance(text) + kTextPadding));
    }
}

void FlexGrid::setCurrentCell(int row, int col, int rowSel, int colSel) {
    // EnterCell and RowColChange fire only when the current cell moves. SelChange fires when
    // either the current cell or the selection end changes.
    const bool moved = row != row_ || col != col_;
    const bool selected = moved || rowSel != rowSel_ || colSel != colSel_;
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    showSelection();
    if (moved) {
        emit EnterCell();
        emit RowColChange();
    }
    if (selected) {
        emit SelChange();
    }
}

void FlexGrid::showSelection() {
    QItemSelectionModel* selection = selectionModel();
    // While no row is marked, there is no current index to show.
    const QModelIndex current = noRow_ ? QModelIndex() : model_->index(row_, col_);
    // The view frames its current index: a cell nobody picked would read as a choice.
    selection->setCurrentIndex(picked_ ? current : QModelIndex(), QItemSelectionModel::NoUpdate);
    // The selection shows always, only while the grid has the focus, or never, as highLight_ says.
    const bool visible =
        highLight_ == flexHighlightAlways || (highLight_ == flexHighlightWithFocus && hasFocus());
    if (!visible || !current.isValid()) {
        selection->clearSelection();
        return;
    }
    int top = std::min(row_, rowSel_);
    int bottom = std::max(row_, rowSel_);
    int left = std::min(col_, colSel_);
    int right = std::max(col_, colSel_);
    // By-row mode widens the range to every column, and by-column mode to every row.
    if (selectionMode_ == flexSelectionByRow) {
        left = 0;
        right = Cols() - 1;
    } else if (selectionMode_ == flexSelectionByColumn) {
        top = 0;
        bottom = Rows() - 1;
    } else if (top == bottom && left == right) {
        // A lone current cell shows by its focus frame only.
        selection->clearSelection();
        return;
    }
    selection->select(QItemSelection(model_->index(top, left), model_->index(bottom, right)),
                      QItemSelectionModel::ClearAndSelect);
}

void FlexGrid::setRow(int row) {
    if (row < 0 || row >= Rows()) {
        throw std::out_of_range("Invalid Row value");
    }
    // A row set by code while a user pick is awaited stays unmarked.
    noRow_ = pick_.waiting();
    setCurrentCell(row, col_, row, col_);
}

void FlexGrid::markNoRow() {
    noRow_ = true;
    showSelection();
}

void FlexGrid::awaitUserPick() {
    pick_.await();
    markNoRow();
}

void FlexGrid::markShown(int row) {
    // Only scrolling rows can be marked. The row's key is recorded as the pick before the row
    // becomes current.
    if (row < fixedRows_ || row >= Rows()) {
        throw std::out_of_range("Invalid Row value");
    }
    pick_.picked(pickKey(row));
    setRow(row);
}

bool FlexGrid::marksUserPick() const {
    if (keyCol_ < 0) {
        // marksUserPick refuses when the grid has no key column.
        throw std::logic_error("The grid keeps no key of its rows");
    }
    return marksOwnPick();
}

bool FlexGrid::marksOwnPick() const {
    // True only for a marked scrolling row whose key pick_ holds as the pick.
    return marksRow() && row_ >= fixedRows_ && row_ < Rows() && pick_.isPick(pickKey(row_));
}

QString FlexGrid::pickKey(int row) const {
    // Rows without a key column fall back to their position, for example "#5", so a pick follows
    // the place and not the record.
    return rowKey(row).value_or(QStringLiteral("#%1").arg(row));
}

void FlexGrid::pickCurrentRow() {
    pick_.picked(pickKey(row_));
}

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= Cols()) {
        throw std::out_of_range("Invalid Col value");
    }
    setCurrentCell(row_, col, row_, col);
}

void FlexGrid::setRowSel(int row) {
    if (row < 0 || row >= Rows()) {
        throw std::out_of_range("Invalid Row value");
    }
    setCurrentCell(row_, col_, row, colSel_);
}

void FlexGrid::setColSel(int col) {
    if (col < 0 || col >= Cols()) {
        throw std::out_of_range("Invalid Col value");
    }
    setCurrentCell(row_, col_, rowSel_, col);
}

QString FlexGrid::Text() const {
    return TextMatrix(row_, col_);
}

void FlexGrid::setText(const QString& text) {
    setTextMatrix(row_, col_, text);
}

int FlexGrid::fixedHeight() const {
    int height = 0;
    for (int r = 0; r < fixedRows_; ++r) {
        height += rowHeight(r);
    }
    return height;
}

int FlexGrid::fixedWidth() const {
    int width = 0;
    for (int c = 0; c < fixedCols_; ++c) {
        width += columnWidth(c);
    }
    return width;
}

int FlexGrid::TopRow() const {
    // Pending layout is run first so positions reflect the latest changes; const_cast reaches the
    // protected non-const method.
    const_cast<FlexGrid*>(this)->executeDelayedItemsLayout();
    const int top = fixedHeight();
    // This is the first row behind the bottom of the fixed band. A row partly hidden under the
    // band yields the next visible row, and no row there yields fixedRows_.
    int row = rowAt(top);
    if (row < 0) {
        return fixedRows_;
    }
    if (rowViewportPosition(row) < top) {
        row = nextVisibleRow(row, 1);
    }
    return std::max(row, fixedRows_);
}

void FlexGrid::setTopRow(int row) {
    checkRow(row);
    executeDelayedItemsLayout();
    // Fixed rows scroll to the top. Any other row is scrolled so that it sits just under the fixed
    // band.
    const int position = row < fixedRows_ ? 0 : verticalHeader()->sectionPosition(row);
    verticalScrollBar()->setValue(std::max(position - fixedHeight(), 0));
}

qint64 FlexGrid::RowData(int row) const {
    checkRow(row);
    return model_->rows[row].data;
}

void FlexGrid::setRowData(int row, qint64 data) {
    checkRow(row);
    model_->rows[row].data = data;
}

QVariant FlexGrid::RowValue(int row) const {
    checkRow(row);
    return model_->rows[row].value;
}

void FlexGrid::setRowValue(int row, const QVariant& value) {
    checkRow(row);
    model_->rows[row].value = value;
}

QColor FlexGrid::CellBackColor() const {
    checkRow(row_);
    checkCol(col_);
    // The const formatAt may return null for a cell without a format; the non-const overload used
    // by the setters returns a reference.
    const CellFormat* format = std::as_const(*model_).formatAt(row_, col_);
    return format != nullptr ? format->back : QColor();
}

QColor FlexGrid::CellForeColor() const {
    checkRow(row_);
    checkCol(col_);
    const CellFormat* format = std::as_const(*model_).formatAt(row_, col_);
    return format != nullptr ? format->fore : QColor();
}

bool FlexGrid::CellFontBold() const {
    checkRow(row_);
    checkCol(col_);
    const CellFormat* format = std::as_const(*model_).formatAt(row_, col_);
    return format != nullptr && format->bold;
}

void FlexGrid::setCellBackColor(const QColor& color) {
    setCellBackColor(row_, col_, color);
}

void FlexGrid::setCellForeColor(const QColor& color) {
    setCellForeColor(row_, col_, color);
}

void FlexGrid::setCellFontBold(bool bold) {
    setCellFontBold(row_, col_, bold);
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color) {
    checkRow(row);
    checkCol(col);
    model_->formatAt(row, col).back = color;
    model_->cellChanged(row, col);
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color) {
    checkRow(row);
    checkCol(col);
    model_->formatAt(row, col).fore = color;
    model_->cellChanged(row, col);
}

void FlexGrid::setCellFontBold(int row, int col, bool bold) {
    checkRow(row);
    checkCol(col);
    model_->formatAt(row, col).bold = bold;
    model_->cellChanged(row, col);
}

void FlexGrid::AddItem(const QString& tabSeparated, int index) {
    const int old = Rows();
    // -1 appends, and so does an index equal to Rows().
    if (index == -1) {
        index = old;
    } else if (index < 0 || index > old) {
        subscriptOutOfRange();
    }
    // The text is split on tabs, one part per cell.
    model_->insertRowAt(index, tabSeparated.split(QLatin1Char('\t')));
    rowsChanged(old);
}

void FlexGrid::RemoveItem(int row) {
    checkRow(row);
    if (row < fixedRows_) {
        throw std::logic_error("Cannot remove a fixed row");
    }
    // At least one scrolling row always remains.
    if (Rows() - fixedRows_ <= 1) {
        throw std::logic_error("Cannot remove last non-fixed row");
    }
    const int old = Rows();
    model_->removeRowAt(row);
    rowsChanged(old);
}

void FlexGrid::Clear() {
    // Only texts and formats are cleared; rows, columns and their sizes stay.
    for (GridRow& row : model_->rows) {
        for (Cell& cell : row.cells) {
            cell.text.clear();
            cell.format.reset();
        }
    }
    model_->allChanged();
    mergesChanged();
}

void FlexGrid::setMergeCells(int mode) {
    checkValue(mode, flexMergeRestrictAll);
    mergeCells_ = mode;
    applyMerges();
}

void FlexGrid::setMergeRow(int row, bool merge) {
    checkRow(row);
    model_->rows[row].merge = merge;
    mergesChanged();
}

void FlexGrid::setMergeCol(int col, bool merge) {
    checkCol(col);
    model_->cols[col].merge = merge;
    mergesChanged();
}

void FlexGrid::mergesChanged() {
    // Nothing is queued in never mode, or when a run is already queued.
    if (mergeCells_ == flexMergeNever || mergesPending_) {
        return;
    }
    // Texts of a whole load arrive one cell at a time: merge once they are all in.
    mergesPending_ = true;
    // Queued, so that many setTextMatrix calls in one pass cost one applyMerges; cellRect runs it
    // at once while it is pending.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (mergesPending_) {
                applyMerges();
            }
        },
        Qt::QueuedConnection);
}

void FlexGrid::applyMerges() {
    mergesPending_ = false;
    for (QTableView* view : views()) {
        view->clearSpans();
    }
    if (mergeCells_ == flexMergeNever) {
        return;
    }
    const int rows = Rows();
    const int cols = Cols();
    const auto& grid = model_->rows;
    // Empty cells never merge.
    const auto same = [&grid](int r1, int c1, int r2, int c2) {
        const QString& text = grid[r1].cells[c1].text;
        return !text.isEmpty() && text == grid[r2].cells[c2].text;
    };
    const bool restrictRows =
        mergeCells_ == flexMergeRestrictRows || mergeCells_ == flexMergeRestrictAll;
    const bool restrictCols =
        mergeCells_ == flexMergeRestrictColumns || mergeCells_ == flexMergeRestrictAll;
    // For every cell, the first column of its run along the row and the first row of its
    // run down the column. A restricted run may only continue where the runs beside it do.
    std::vector<int> across(static_cast<size_t>(rows) * cols);
    std::vector<int> down(across.size());
    const auto at = [cols](int r, int c) { return static_cast<size_t>(r) * cols + c; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            across[at(r, c)] = c;
            // Texts "A", "A", "B" in a merging row give across values 0, 0, 2. Under a row
            // restriction, cells c-1 and c may join only if they also share a run in the row
            // above.
            if (c > 0 && grid[r].merge && same(r, c - 1, r, c) &&
                (!restrictRows || r == 0 || across[at(r - 1, c)] == across[at(r - 1, c - 1)])) {
                across[at(r, c)] = across[at(r, c - 1)];
            }
        }
    }
    // A cell joined along its row stays out of the runs down its column: spans are rectangles.
    const auto joinedAcross = [&](int r, int c) {
        // A cell is joined across when its run starts left of it, or when it starts a run that the
        // next cell continues.
        return across[at(r, c)] != c || (c + 1 < cols && across[at(r, c + 1)] == c);
    };
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            down[at(r, c)] = r;
            // Vertical runs need a merging column and equal texts, with neither cell in a
            // horizontal run. Under a column restriction, they also need the cells to the left to
            // share a run.
            if (r > 0 && model_->cols[c].merge && same(r - 1, c, r, c) && !joinedAcross(r, c) &&
                !joinedAcross(r - 1, c) &&
                (!restrictCols || c == 0 || down[at(r, c - 1)] == down[at(r - 1, c - 1)])) {
                down[at(r, c)] = down[at(r - 1, c)];
            }
        }
    }
    for (QTableView* view : views()) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // A span is set at the last cell of each run. For the "A", "A", "B" row, column 1
                // ends a run that starts at 0, giving a span of 1 row by 2 columns.
                const bool lastAcross = c + 1 == cols || across[at(r, c + 1)] != across[at(r, c)];
                if (lastAcross && across[at(r, c)] != c) {
                    view->setSpan(r, across[at(r, c)], 1, c - across[at(r, c)] + 1);
                }
                const bool lastDown = r + 1 == rows || down[at(r + 1, c)] != down[at(r, c)];
                if (lastDown && down[at(r, c)] != r) {
                    view->setSpan(down[at(r, c)], c, r - down[at(r, c)] + 1, 1);
                }
            }
        }
    }
}

QRect FlexGrid::cellRect(int row, int col) const {
    checkRow(row);
    checkCol(col);
    auto* self = const_cast<FlexGrid*>(this);
    // Pending merges are applied first, so the rectangle covers the cell's whole span.
    if (mergesPending_) {
        self->applyMerges();
    }
    self->executeDelayedItemsLayout();
    QRect rect = visualRect(model_->index(row, col));
    // The cell owns the grid line on its right and bottom, as its width and height count it.
    if (showGrid() && !rect.isEmpty()) {
        rect.adjust(0, 0, 1, 1);
    }
    // Fixed cells stay where they are while the others scroll.
    if (row < fixedRows_) {
        // visualRect shifts every row up by the scroll offset; adding the offset back gives a
        // fixed cell's place under its band.
        rect.translate(0, verticalScrollBar()->value());
    }
    if (col < fixedCols_) {
        rect.translate(horizontalScrollBar()->value(), 0);
    }
    return rect;
}

int FlexGrid::CellLeft() const {
    // The viewport's offset inside the grid is added, so the position is in the grid's own
    // coordinates.
    return pixelsToTwips(viewport()->x() + cellRect(row_, col_).x());
}

int FlexGrid::CellTop() const {
    return pixelsToTwips(viewport()->y() + cellRect(row_, col_).y());
}

int FlexGrid::CellWidth() const {
    return pixelsToTwips(cellRect(row_, col_).width());
}

int FlexGrid::CellHeight() const {
    return pixelsToTwips(cellRect(row_, col_).height());
}

void FlexGrid::setSelectionMode(int mode) {
    checkValue(mode, flexSelectionByColumn);
    selectionMode_ = mode;
    showSelection();
}

void FlexGrid::setHighLight(int highLight) {
    checkValue(highLight, flexHighlightWithFocus);
    highLight_ = highLight;
    showSelection();
}

void FlexGrid::setAllowUserResizing(int resizing) {
    checkValue(resizing, flexResizeBoth);
    allowUserResizing_ = resizing;
}

FlexGrid::Hit FlexGrid::hitTest(QPoint pos) const {
    Hit hit;
    // Inside the fixed band, rowAt would give the scrolled row beneath it, so the fixed rows'
    // heights are summed instead. The columns are handled the same way.
    if (pos.y() < fixedHeight()) {
        for (int r = 0, bottom = 0; r < fixedRows_; ++r) {
            bottom += rowHeight(r);
            if (pos.y() < bottom) {
                hit.row = r;
                break;
            }
        }
    } else {
        hit.row = rowAt(pos.y());
    }
    if (pos.x() < fixedWidth()) {
        for (int c = 0, right = 0; c < fixedCols_; ++c) {
            right += columnWidth(c);
            if (pos.x() < right) {
                hit.col = c;
                break;
            }
        }
    } else {
        hit.col = columnAt(pos.x());
    }
    return hit;
}

FlexGrid::Border FlexGrid::borderAt(QPoint pos, int& section) const {
    const bool columns = allowUserResizing_ & flexResizeColumns;
    const bool rows = allowUserResizing_ & flexResizeRows;
    // As in MSFlexGrid, borders are dragged in the fixed cells only.
    if (columns && pos.y() < fixedHeight()) {
        for (int c = 0; c < Cols(); ++c) {
            if (isColumnHidden(c)) {
                continue;
            }
            const int left =
                c < fixedCols_ ? horizontalHeader()->sectionPosition(c) : columnViewportPosition(c);
            // A press within kResizeMargin pixels of a column's right edge drags it. Fixed columns
            // use their unscrolled header positions because they stay put.
            if (std::abs(left + columnWidth(c) - pos.x()) <= kResizeMargin) {
                section = c;
                return Border::Column;
            }
        }
    }
    if (rows && pos.x() < fixedWidth()) {
        const Hit hit = hitTest(pos);
        // Both the row hit and the one above it are checked, since the top edge of the hit row is
        // the bottom border of the row above.
        for (int r : {hit.row, hit.row - 1}) {
            if (r < 0 || r >= Rows() || isRowHidden(r)) {
                continue;
            }
            const int top =
                r < fixedRows_ ? verticalHeader()->sectionPosition(r) : rowViewportPosition(r);
            if (std::abs(top + rowHeight(r) - pos.y()) <= kResizeMargin) {
                section = r;
                return Border::Row;
            }
        }
    }
    return Border::None;
}

std::optional<QString> FlexGrid::rowKey(int row) const {
    // Only scrolling rows carry a key, and only when a key column exists.
    if (keyCol_ < 0 || keyCol_ >= Cols() || row < fixedRows_ || row >= Rows()) {
        return std::nullopt;
    }
    return TextMatrix(row, keyCol_);
}

void FlexGrid::notePress(const QMouseEvent& press) {
    const Hit hit = hitTest(press.position().toPoint());
    // Recording the press with its row's key before delivery lets mousePressEvent find the same
    // record if the rows are reloaded before the press arrives.
    pressed_ = PressedCell{.press = &press, .row = hit.row, .col = hit.col, .key = rowKey(hit.row)};
}

void FlexGrid::pressDelivered() {
    pressed_.reset();
}

// Without a key, the same row number is used while it still exists. With a key, the same row is
// kept if it still holds the key, otherwise the key is searched for; when it is not found, gone is
// set and -1 is returned.
int FlexGrid::notedRow(bool& gone) const {
    const PressedCell& noted = *pressed_;
    if (!noted.key) {
        return noted.row < Rows() ? noted.row : -1;
    }
    if (rowKey(noted.row) == noted.key) {
        return noted.row;
    }
    for (int r = fixedRows_; r < Rows(); ++r) {
        if (rowKey(r) == noted.key) {
            return r;
        }
    }
    gone = true;
    return -1;
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    Hit hit = hitTest(pos);
    const int under = hit.row;
    bool gone = false;
    // Only the very event that was noted uses the noted cell.
    if (pressed_ && pressed_->press == event) {
        hit.row = notedRow(gone);
        hit.col = pressed_->col < Cols() ? pressed_->col : -1;
    }
    mouseRow_ = hit.row;
    mouseCol_ = hit.col;
    doubleClicked_ = false;
    // pressMoved_ marks a press whose row is not the one under the cursor; move events then leave
    // that row alone.
    pressMoved_ = hit.row != under || gone;
    pressGone_ = false;
    pressPicked_ = false;
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (gone) {
        pressGone_ = true;
        // When the pressed record is gone, nothing is marked, and the release emits ClickedGone.
        markNoRow();
        return;
    }
    resizing_ = borderAt(pos, resizeSection_);
    // A heading or the room beside the cells holds no record: a press there picks nothing.
    if (resizing_ != Border::None || hit.row < fixedRows_ || hit.col < 0) {
        return;
    }
    const int lastCol = Cols() - 1;
    if (hit.col >= fixedCols_) {
        // Shift extends the selection only while a row is marked.
        const bool extend = event->modifiers() & Qt::ShiftModifier && !noRow_;
        picked_ = true;
        noRow_ = false;
        // Dragging selects only when the pressed row is the one under the cursor.
        selecting_ = !pressMoved_;
        if (extend) {
            setCurrentCell(row_, col_, hit.row, hit.col);
        } else {
            setCurrentCell(hit.row, hit.col, hit.row, hit.col);
        }
        pickCurrentRow();
        pressPicked_ = true;
        scrollTo(model_->index(hit.row, hit.col));
    } else if (allowBigSelection_ && lastCol >= fixedCols_) {
        // A row's heading picks the row, all of it selected.
        picked_ = true;
        noRow_ = false;
        // The current cell goes to the first scrolling column, with the selection to the last.
        setCurrentCell(hit.row, fixedCols_, hit.row, lastCol);
        pickCurrentRow();
        pressPicked_ = true;
    }
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const Hit hit = hitTest(pos);
    event->accept();
    // A press moved onto its row keeps that row for its gesture.
    if (pressMoved_ && (event->buttons() & Qt::LeftButton)) {
        // The row is not changed by this move.
        return;
    }
    mouseRow_ = hit.row;
    mouseCol_ = hit.col;
    if (resizing_ == Border::Column) {
        const int left = resizeSection_ < fixedCols_
                             ? horizontalHeader()->sectionPosition(resizeSection_)
                             : columnViewportPosition(resizeSection_);
        // The new width is the cursor's distance from the section's left edge, never negative; the
        // row branch below works the same way.
        setColWidth(resizeSection_, pixelsToTwips(std::max(pos.x() - left, 0)));
        return;
    }
    if (resizing_ == Border::Row) {
        const int top = resizeSection_ < fixedRows_
                            ? verticalHeader()->sectionPosition(resizeSection_)
                            : rowViewportPosition(resizeSection_);
        setRowHeight(resizeSection_, pixelsToTwips(std::max(pos.y() - top, 0)));
        return;
    }
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        // A drag extends the selection over scrolling cells only.
        if (hit.row >= fixedRows_ && hit.col >= fixedCols_) {
            setCurrentCell(row_, col_, hit.row, hit.col);
        }
        return;
    }
    int section = -1;
    // Without a button held, the cursor shows whether a border lies under it.
    switch (borderAt(pos, section)) {
        case Border::Column:
            viewport()->setCursor(Qt::SplitHCursor);
            break;
        case Border::Row:
            viewport()->setCursor(Qt::SplitVCursor);
            break;
        case Border::None:
            viewport()->unsetCursor();
            break;
    }
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    // After a moved press, mouseRow_ keeps the noted row.
    if (!pressMoved_) {
        const Hit hit = hitTest(event->position().toPoint());
        mouseRow_ = hit.row;
        mouseCol_ = hit.col;
    }
    event->accept();
    const bool resized = resizing_ != Border::None;
    resizing_ = Border::None;
    selecting_ = false;
    const bool gone = pressGone_;
    const bool pickedRow = pressPicked_;
    // The press flags are reset only when no button is held any longer.
    if (event->buttons() == Qt::NoButton) {
        pressMoved_ = false;
        pressGone_ = false;
        pressPicked_ = false;
    }
    if (event->button() == Qt::LeftButton && !resized && !doubleClicked_) {
        // A press on a heading or beside the rows picks nothing: it clicks, as the design's
        // grids do, only where the window finds there the row the user picked, or no row at
        // all; never a row the window's code marked.
        const UserPick::Delivery delivery(this);
        if (gone) {
            emit ClickedGone();
        } else if (pickedRow || Rows() <= fixedRows_ || marksOwnPick()) {
            emit Click();
        }
    }
    doubleClicked_ = false;
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const Hit hit = hitTest(event->position().toPoint());
    mouseRow_ = hit.row;
    mouseCol_ = hit.col;
    event->accept();
    if (event->button() == Qt::LeftButton) {
        // VB raises DblClick in place of the second Click.
        doubleClicked_ = true;
        // doubleClicked_ stops the following release from emitting Click.
        emit DblClick();
    }
}

int FlexGrid::nextVisibleRow(int from, int step) const {
    // Hidden rows are skipped, and the search stays within the scrolling rows; with none found it
    // returns from. Starting at fixedRows_ - 1 with step 1 gives the first visible scrolling row.
    for (int r = from + step; r >= fixedRows_ && r < Rows(); r += step) {
        if (!isRowHidden(r)) {
            return r;
        }
    }
    return from;
}

int FlexGrid::nextVisibleCol(int from, int step) const {
    for (int c = from + step; c >= fixedCols_ && c < Cols(); c += step) {
        if (!isColumnHidden(c)) {
            return c;
        }
    }
    return from;
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    const int firstRow = fixedRows_;
    const int firstCol = fixedCols_;
    const int lastRow = Rows() - 1;
    const int lastCol = Cols() - 1;
    const bool fromNoRow = noRow_;
    const bool extend = event->modifiers() & Qt::ShiftModifier && !fromNoRow;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // With Shift held, moves start from the selection end rather than the current cell.
    int r = std::max(extend ? rowSel_ : row_, firstRow);
    int c = std::max(extend ? colSel_ : col_, firstCol);
    // A page is the number of default-height rows that fit under the fixed band, at least 1. A
    // 300-pixel viewport with a 20-pixel band and 20-pixel rows gives 14.
    const int page = std::max(
        (viewport()->height() - fixedHeight()) / verticalHeader()->defaultSectionSize(), 1);
    // Without scrolling cells there is nowhere to move to.
    const int key = lastRow < firstRow || lastCol < firstCol ? Qt::Key_unknown : event->key();
    // Movement keys only compute the target cell here; it is applied after the switch.
    switch (key) {
        case Qt::Key_Up:
            r = nextVisibleRow(r, -1);
            break;
        case Qt::Key_Down:
            r = nextVisibleRow(r, 1);
            break;
        case Qt::Key_Left:
            c = nextVisibleCol(c, -1);
            break;
        case Qt::Key_Right:
            c = nextVisibleCol(c, 1);
            break;
        case Qt::Key_PageUp:
            r = std::max(r - page, firstRow);
            break;
        case Qt::Key_PageDown:
            r = std::min(r + page, lastRow);
            break;
        case Qt::Key_Home:
            c = nextVisibleCol(firstCol - 1, 1);
            r = control ? nextVisibleRow(firstRow - 1, 1) : r;
            break;
        case Qt::Key_End:
            c = nextVisibleCol(lastCol + 1, -1);
            r = control ? nextVisibleRow(lastRow + 1, -1) : r;
            break;
        default:
            // Without a marked row, Enter and Space have nothing to pick; on a marked row they
            // take it as the user's pick.
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                event->key() == Qt::Key_Space) {
                // With no row marked, Enter and Space are consumed without picking anything.
                if (fromNoRow) {
                    event->accept();
                    return;
                }
                if (lastRow >= firstRow && row_ >= firstRow) {
                    pickCurrentRow();
                }
            }
            if (!event->text().isEmpty()) {
                // Any key with text also reports its first character.
                emit keyPressed(event->text().at(0).unicode());
            }
            // Enter and Escape still reach the window's default and cancel buttons.
            event->ignore();
            return;
    }
    // From no row, a key moves onto the first row, or the last when it moves upwards.
    if (fromNoRow) {
        const bool upwards =
            key == Qt::Key_Up || key == Qt::Key_PageUp || (key == Qt::Key_End && control);
        // Starting from no row, the key lands on the first visible row, or on the last one for
        // upward keys.
        r = upwards ? nextVisibleRow(lastRow + 1, -1) : nextVisibleRow(firstRow - 1, 1);
    }
    // The clamp covers the case where nextVisibleRow or nextVisibleCol returned its starting point
    // outside the range.
    r = std::clamp(r, firstRow, lastRow);
    c = std::clamp(c, firstCol, lastCol);
    picked_ = true;
    noRow_ = false;
    const int oldRow = row_;
    if (extend) {
        setCurrentCell(row_, col_, r, c);
    } else {
        setCurrentCell(r, c, r, c);
    }
    pickCurrentRow();
    scrollTo(model_->index(r, c));
    event->accept();
    // When clickOnRowKeys_ is set, a key that moves to another row, or from no row, emits Click as
    // a press would.
    if ((row_ != oldRow || fromNoRow) && clickOnRowKeys_) {
        const bool focused = hasFocus();
        {
            const UserPick::Delivery delivery(this);
            emit Click();
        }
        // The keys go on through the rows: an editor the click focused does not take them.
        if (focused && !hasFocus() && isVisible() && isEnabled()) {
            // The grid takes the focus back from whatever the click handler focused.
            setFocus(Qt::OtherFocusReason);
        }
    }
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    showSelection();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    showSelection();
}

void FlexGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font gives a new default row height.
        applyDefaultRowHeight();
    }
}

void FlexGrid::showEvent(QShowEvent* event) {
    model_->shown();
    QTableView::showEvent(event);
}

bool FlexGrid::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        // A resize of the viewport moves and resizes the bands.
        placeBands();
    }
    return handled;
}

void FlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    placeBands();
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint) {
    if (!index.isValid()) {
        return;
    }
    // Scrolls just far enough to show the cell in full beside the fixed band; the scroll hint is
    // not used.
    executeDelayedItemsLayout();
    const int r = index.row();
    const int c = index.column();
    if (r >= fixedRows_ && !isRowHidden(r)) {
        QScrollBar* bar = verticalScrollBar();
        const int top = verticalHeader()->sectionPosition(r) - fixedHeight();
        const int bottom =
            verticalHeader()->sectionPosition(r) + rowHeight(r) - viewport()->height();
        if (top < bar->value()) {
            bar->setValue(top);
        } else if (bottom > bar->value()) {
            // std::min(top, bottom) keeps a row taller than the room aligned to its top. With top
            // 500 and bottom 520, the value becomes 500, not 520.
            bar->setValue(std::min(top, bottom));
        }
    }
    if (c >= fixedCols_ && !isColumnHidden(c)) {
        QScrollBar* bar = horizontalScrollBar();
        const int left = horizontalHeader()->sectionPosition(c) - fixedWidth();
        const int right =
            horizontalHeader()->sectionPosition(c) + columnWidth(c) - viewport()->width();
        if (left < bar->value()) {
            bar->setValue(left);
        } else if (right > bar->value()) {
            bar->setValue(std::min(left, right));
        }
    }
}

void FlexGrid::placeBands() {
    // Qt lays the view out while it is still being built.
    if (bands_[2] == nullptr) {
        // Nothing is placed until the last band exists.
        return;
    }
    const QRect area = viewport()->geometry();
    const int height = std::min(fixedHeight(), area.height());
    const int width = std::min(fixedWidth(), area.width());
    // The top band is the full viewport width by the fixed rows' height, the left band the full
    // height by the fixed columns' width, and the corner the overlap of the two, each capped to
    // the viewport.
    const QRect geometries[] = {
        {area.x(), area.y(), area.width(), height},
        {area.x(), area.y(), width, area.height()},
        {area.x(), area.y(), width, height},
    };
    for (size_t i = 0; i < bands_.size(); ++i) {
        bands_[i]->setGeometry(geometries[i]);
        // A band with no fixed rows or columns has an empty rectangle and is hidden.
        bands_[i]->setVisible(!geometries[i].isEmpty());
    }
    // The corner is raised above the other two bands, so it covers their overlap.
    bands_[2]->raise();
    syncBands();
}

void FlexGrid::syncBands() {
    const auto follow = [](const QScrollBar* from, QScrollBar* to) {
        // The bands' own scroll bars are hidden but take the main view's range and value. The top
        // band follows horizontally, the left band vertically, and the corner never scrolls.
        to->setRange(from->minimum(), from->maximum());
        to->setValue(from->value());
    };
    follow(horizontalScrollBar(), bands_[0]->horizontalScrollBar());
    follow(verticalScrollBar(), bands_[1]->verticalScrollBar());
}

}  // namespace platform
