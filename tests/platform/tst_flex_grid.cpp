/*
 * Drives platform::FlexGrid through Qt Test and checks its property-style API (Rows, TextMatrix,
 * ColWidth in twips, Row/Col, merge modes) against what the underlying Qt table view models,
 * paints and reports. Data-driven slots pair an X_data function, which adds named rows, with a
 * body X that fetches one row at a time; GridAction rows carry whole lambdas so one body can run
 * many kinds of calls. Helpers in the anonymous namespace fill cells with "row,col" texts, read
 * rows and columns back, click at cell centres, sample painted pixels and list merged areas. Tests
 * that click or sample pixels first show the grid and wait for exposure, since hidden widgets
 * neither paint nor receive positioned mouse events.
 */
#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <functional>
#include <numeric>
#include <stdexcept>

#include "platform/flex_grid.h"
#include "platform/twips.h"
#include "suite.h"

using platform::FlexGrid;

using GridAction = std::function<void(FlexGrid&)>;
// Needed so QTest::addColumn<GridAction> and QFETCH can hold a std::function inside the QVariant
// that carries each data row.
Q_DECLARE_METATYPE(GridAction)

namespace {

// Resizes before showing so the first layout already uses the final size; returns the exposure
// result so callers wrap it in QVERIFY, because cellRect, grab() and mouse clicks give meaningless
// results on a window that never mapped.
bool showGrid(FlexGrid& grid, QSize size = {400, 300}) {
    grid.resize(size);
    grid.show();
    return QTest::qWaitForWindowExposed(&grid);
}

// Every cell holds "row,col".
void fill(FlexGrid& grid, int rows, int cols) {
    // The shape is set first because setTextMatrix throws "Subscript out of range" outside it (see
    // misuseThrows); fill(grid, 4, 3) leaves "3,2" in the bottom-right cell and "0,0" in the fixed
    // corner.
    grid.setRows(rows);
    grid.setCols(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            grid.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        }
    }
}

// Reads every row, fixed ones included, from row 0 down; after fill(grid, 4, 3), column(grid, 1)
// is {"0,1", "1,1", "2,1", "3,1"}.
QStringList column(const FlexGrid& grid, int col) {
    QStringList texts;
    for (int r = 0; r < grid.Rows(); ++r) {
        texts << grid.TextMatrix(r, col);
    }
    return texts;
}

// The row counterpart of column(): after fill(grid, 4, 3), rowTexts(grid, 1) is {"1,0", "1,1",
// "1,2"}.
QStringList rowTexts(const FlexGrid& grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid.Cols(); ++c) {
        texts << grid.TextMatrix(row, c);
    }
    return texts;
}

// The colour the user sees at a point of the grid's viewport.
QColor seenAt(FlexGrid& grid, QPoint viewportPoint) {
    // grab() renders the whole widget, frame included, while cellRect is in viewport coordinates,
    // so the viewport's offset inside the widget is added before picking the pixel.
    return grid.grab().toImage().pixelColor(grid.viewport()->geometry().topLeft() + viewportPoint);
}

// The style may shade a focused cell a little differently.
bool near(const QColor& a, const QColor& b) {
    // Sums the absolute channel differences and accepts under 12; for example (10, 20, 30) against
    // (14, 20, 35) gives 4 + 0 + 5 = 9 and counts as near, while a difference of 6 in two channels
    // gives 12 and does not.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           12;
}

void click(FlexGrid& grid, int row, int col, Qt::KeyboardModifiers modifiers = {}) {
    // Aims at the cell's centre in viewport coordinates so the press lands inside the cell
    // whatever the frame or header offsets; modifiers let callers send Shift-clicks.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.cellRect(row, col).center());
}

// Merged areas as "row,col rows x cols", read from the cells' shown rectangles.
QStringList merges(FlexGrid& grid) {
    // Scans every cell, so a grid with no merges yields an empty list, which the merging tests
    // compare against QStringList{}.
    QStringList found;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            // The cell's own rectangle, built from the view's per-row and per-column positions and
            // sizes, ignoring any span.
            const QRect own(grid.columnViewportPosition(c), grid.rowViewportPosition(r),
                            grid.columnWidth(c), grid.rowHeight(r));
            const int rows = grid.rowSpan(r, c);
            const int cols = grid.columnSpan(r, c);
            // A cell inside a merged area can report the area's size as well, so only the cell
            // whose shown rectangle starts at its own top-left, the area's first cell, is listed;
            // each area therefore appears once, as in "1,0 2x1".
            if ((rows > 1 || cols > 1) &&
                grid.visualRect(grid.model()->index(r, c)).topLeft() == own.topLeft()) {
                found << QStringLiteral("%1,%2 %3x%4").arg(r).arg(c).arg(rows).arg(cols);
            }
        }
    }
    return found;
}

}  // namespace

// Each private slot is one test; for a slot X with an X_data companion, Qt Test runs X once per
// data row, and every test builds its own FlexGrid so no state passes between them.
class FlexGridTest : public QObject {
    Q_OBJECT

private slots:
    // A default grid has two rows and two columns, one of each fixed, with the current cell on the
    // only scrolling cell (1,1) and alignment 9 for both scrolling and fixed cells of column 1.
    void startsAsMsFlexGridDoes() {
        FlexGrid grid;
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.Cols(), 2);
        QCOMPARE(grid.FixedRows(), 1);
        QCOMPARE(grid.FixedCols(), 1);
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.Col(), 1);
        QCOMPARE(grid.ColAlignment(1), 9);
        QCOMPARE(grid.FixedAlignment(1), 9);
    }

    // "columns" picks the dimension resized, "count" is the new size, and "kept" is column 1 (or
    // row 1) read back afterwards; growth adds empty cells, shrinking drops the last ones, and a
    // count of 0 or -3 still leaves the fixed row or column with its text.
    void resizingKeepsTextsAndNeverDropsFixedCells_data() {
        QTest::addColumn<bool>("columns");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("more rows") << false << 6 << QStringList{"0,1", "1,1", "2,1", "3,1", "", ""};
        QTest::newRow("fewer rows") << false << 2 << QStringList{"0,1", "1,1"};
        QTest::newRow("rows below the fixed row") << false << 0 << QStringList{"0,1"};
        QTest::newRow("more columns") << true << 5 << QStringList{"1,0", "1,1", "1,2", "", ""};
        QTest::newRow("fewer columns") << true << 2 << QStringList{"1,0", "1,1"};
        QTest::newRow("columns below the fixed column") << true << -3 << QStringList{"1,0"};
    }
    // Starts from a 4 by 3 grid, so growing rows to 6 keeps "0,1" to "3,1" and adds two empty
    // cells, while shrinking columns to 2 keeps "1,0" and "1,1".
    void resizingKeepsTextsAndNeverDropsFixedCells() {
        QFETCH(bool, columns);
        QFETCH(int, count);
        QFETCH(QStringList, kept);
        FlexGrid grid;
        fill(grid, 4, 3);
        if (columns) {
            grid.setCols(count);
            QCOMPARE(rowTexts(grid, 1), kept);
        } else {
            grid.setRows(count);
            QCOMPARE(column(grid, 1), kept);
        }
    }

    // Each row pairs a call on a 3 by 4 grid with the exact exception text expected; valid rows
    // are 0 to 2 and valid columns 0 to 3, so row 3 and column 4 are the first indexes past the
    // end.
    void misuseThrows_data() {
        QTest::addColumn<GridAction>("action");
        QTest::addColumn<QString>("message");
        const QString subscript = QStringLiteral("Subscript out of range");
        QTest::newRow("TextMatrix past the last row")
            << GridAction([](FlexGrid& g) { g.TextMatrix(3, 0); }) << subscript;
        QTest::newRow("TextMatrix at a negative column")
            << GridAction([](FlexGrid& g) { g.TextMatrix(0, -1); }) << subscript;
        QTest::newRow("setTextMatrix past the last column")
            << GridAction([](FlexGrid& g) { g.setTextMatrix(0, 4, "x"); }) << subscript;
        QTest::newRow("ColWidth past the last column")
            << GridAction([](FlexGrid& g) { g.ColWidth(4); }) << subscript;
        QTest::newRow("RowData past the last row")
            << GridAction([](FlexGrid& g) { g.RowData(3); }) << subscript;
        QTest::newRow("AddItem past the end")
            << GridAction([](FlexGrid& g) { g.AddItem("x", 4); }) << subscript;
        QTest::newRow("Row past the last row")
            << GridAction([](FlexGrid& g) { g.setRow(3); }) << "Invalid Row value";
        QTest::newRow("Col before the first column")
            << GridAction([](FlexGrid& g) { g.setCol(-1); }) << "Invalid Col value";
        QTest::newRow("more fixed rows than rows")
            << GridAction([](FlexGrid& g) { g.setFixedRows(4); }) << "Invalid FixedRows value";
        // Alignment 10 and merge mode 5 lie just past the values used elsewhere in this suite
        // (alignments 0 to 9, merge modes 0 to 3).
        QTest::newRow("alignment 10") << GridAction([](FlexGrid& g) { g.setColAlignment(1, 10); })
                                      << "Invalid property value";
        QTest::newRow("merge mode 5")
            << GridAction([](FlexGrid& g) { g.setMergeCells(5); }) << "Invalid property value";
        QTest::newRow("removing a fixed row")
            << GridAction([](FlexGrid& g) { g.RemoveItem(0); }) << "Cannot remove a fixed row";
    }
    // Compares what() text exactly, so a changed message fails the row; QFAIL is reached only when
    // the call returns normally.
    void misuseThrows() {
        QFETCH(GridAction, action);
        QFETCH(QString, message);
        FlexGrid grid;
        fill(grid, 3, 4);
        try {
            action(grid);
            QFAIL("no exception");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        // After the throw the shape must be as before, so a refused call such as setFixedRows(4)
        // or RemoveItem(0) changes neither Rows nor FixedRows.
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.FixedRows(), 1);
    }

    // "item" is the tab-separated text, "index" the insert position with -1 appending, "row" where
    // the new row lands, and "cells" its three texts; missing fields leave cells empty and fields
    // past the last column are dropped.
    void addItemSplitsTabsIntoCells_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("appended") << "1\ta\tb" << -1 << 3 << QStringList{"1", "a", "b"};
        QTest::newRow("fewer fields leave cells empty")
            << "1" << -1 << 3 << QStringList{"1", "", ""};
        QTest::newRow("extra fields are dropped")
            << "1\ta\tb\tc" << -1 << 3 << QStringList{"1", "a", "b"};
        QTest::newRow("empty fields in between") << "\t\tb" << -1 << 3 << QStringList{"", "", "b"};
        QTest::newRow("inserted before row 1") << "9\tz\ty" << 1 << 1 << QStringList{"9", "z", "y"};
    }
    // RowData 11 on row 1 shows whether existing data travels with its row when a new row is
    // inserted above it.
    void addItemSplitsTabsIntoCells() {
        QFETCH(QString, item);
        QFETCH(int, index);
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        FlexGrid grid;
        fill(grid, 3, 3);
        grid.setRowData(1, 11);
        grid.AddItem(item, index);
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(rowTexts(grid, row), cells);
        // The rows after an inserted one move down with their data.
        const int oldFirst = index == 1 ? 2 : 1;
        QCOMPARE(rowTexts(grid, oldFirst), (QStringList{"1,0", "1,1", "1,2"}));
        QCOMPARE(grid.RowData(oldFirst), 11);
        // A new row starts with RowData 0 whether appended or inserted.
        QCOMPARE(grid.RowData(row), 0);
    }

    // Removing row 1 of four shifts rows 2 and 3 up, carrying RowData 33 and the row value "A B"
    // from row 3 to row 2; row 1, now the old row 2, has no value. The third removal would leave
    // no scrolling row, so it throws std::logic_error and the texts stay as they were.
    void removeItemMovesRowsUpButKeepsTheLastScrollingRow() {
        FlexGrid grid;
        fill(grid, 4, 2);
        grid.setRowData(3, 33);
        grid.setRowValue(3, QStringLiteral("A B"));
        grid.RemoveItem(1);
        QCOMPARE(column(grid, 1), (QStringList{"0,1", "2,1", "3,1"}));
        QCOMPARE(grid.RowData(2), 33);
        QCOMPARE(grid.RowValue(2).toString(), QStringLiteral("A B"));
        QVERIFY(!grid.RowValue(1).isValid());
        grid.RemoveItem(2);
        QCOMPARE(grid.Rows(), 2);
        try {
            grid.RemoveItem(1);
            QFAIL("the last scrolling row went");
        } catch (const std::logic_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Cannot remove last non-fixed row"));
        }
        QCOMPARE(column(grid, 1), (QStringList{"0,1", "2,1"}));
    }

    // Clear empties every text, the fixed row included, and the cell formats read through the
    // current cell (2,2), yet keeps Rows, Cols and RowData.
    void clearEmptiesTextsAndFormatsButKeepsTheShape() {
        FlexGrid grid;
        fill(grid, 3, 3);
        grid.setRowData(2, 7);
        grid.setCellBackColor(2, 2, Qt::red);
        grid.setRow(2);
        grid.setCol(2);
        grid.Clear();
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.Cols(), 3);
        QCOMPARE(grid.TextMatrix(0, 1), QString());
        QCOMPARE(grid.CellBackColor(), QColor());
        QCOMPARE(grid.RowData(2), 7);
    }

    // Each effective move by code raises one RowColChange and one EnterCell; setting the row
    // already current raises nothing.
    void codeMovesTheCurrentCellWithItsEvents() {
        FlexGrid grid;
        fill(grid, 5, 4);
        QSignalSpy moved(&grid, &FlexGrid::RowColChange);
        QSignalSpy entered(&grid, &FlexGrid::EnterCell);
        QSignalSpy selected(&grid, &FlexGrid::SelChange);
        grid.setRow(3);
        grid.setCol(2);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(entered.count(), 2);
        QCOMPARE(grid.Text(), QStringLiteral("3,2"));
        grid.setText(QStringLiteral("new"));
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("new"));
        grid.setRow(3);
        QCOMPARE(moved.count(), 2);

        // Extending the selection raises SelChange for each of the two calls but moves nothing, so
        // RowColChange stays at 2.
        selected.clear();
        grid.setRowSel(4);
        grid.setColSel(3);
        QCOMPARE(selected.count(), 2);
        QCOMPARE(moved.count(), 2);
        // Setting Row collapses the selection onto the new current cell: RowSel follows to 1 and
        // ColSel to the current column 2.
        grid.setRow(1);
        QCOMPARE(grid.RowSel(), 1);
        QCOMPARE(grid.ColSel(), 2);

        // setRow(4) is the third move; shrinking to 3 rows clamps the current row to the last row
        // 2 and raises the fourth and fifth RowColChange, so the count reaches 5.
        grid.setRow(4);
        grid.setRows(3);
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(moved.count(), 5);
    }

    // Formats are kept per cell and read through the current cell: after leaving (2,1) the next
    // cell reads an invalid QColor and no bold, and coming back reads yellow, red and bold again.
    void formatsFollowTheCurrentCell() {
        FlexGrid grid;
        fill(grid, 3, 3);
        grid.setRow(2);
        grid.setCol(1);
        grid.setCellBackColor(Qt::yellow);
        grid.setCellForeColor(Qt::red);
        grid.setCellFontBold(true);
        grid.setCol(2);
        QCOMPARE(grid.CellBackColor(), QColor());
        QVERIFY(!grid.CellFontBold());
        grid.setCol(1);
        QCOMPARE(grid.CellBackColor(), QColor(Qt::yellow));
        QCOMPARE(grid.CellForeColor(), QColor(Qt::red));
        QVERIFY(grid.CellFontBold());
    }

    // ClearGrid sets Rows to 1 and back to 2: the current cell must not stay on the heading.
    void aGridRegrowingFromItsHeadingMakesTheFirstNewRowCurrent() {
        FlexGrid grid;
        fill(grid, 4, 3);
        grid.setRow(3);
        grid.setRows(1);
        // With only the heading row left, the current row falls to 0.
        QCOMPARE(grid.Row(), 0);
        grid.setRows(2);
        // Growing back to two rows moves the current cell onto row 1, so the setText below writes
        // there and the heading keeps "0,1".
        QCOMPARE(grid.Row(), 1);
        grid.setText(QStringLiteral("first"));
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("0,1"));
        // The same holds when the heading-only grid grows through AddItem rather than setRows.
        grid.setRows(1);
        grid.AddItem(QStringLiteral("1\tadded"));
        QCOMPARE(grid.Row(), 1);
    }

    // ColWidth and RowHeight return the twips they were given, while the view's pixel sizes are
    // converted; the expected 51 and 30 pixels fit 15 twips a pixel with the fraction dropped (777
    // / 15 is 51.8).
    void colWidthsAndRowHeightsReadBackInTwips() {
        FlexGrid grid;
        fill(grid, 4, 4);
        grid.setColWidth(1, 777);
        grid.setRowHeight(2, 450);
        QCOMPARE(grid.ColWidth(1), 777);
        QCOMPARE(grid.columnWidth(1), 51);
        QCOMPARE(grid.RowHeight(2), 450);
        QCOMPARE(grid.rowHeight(2), 30);
        // Width 0 hides the column yet still reads back 0; -1 shows it again at the default width,
        // the same as untouched column 3.
        grid.setColWidth(2, 0);
        QCOMPARE(grid.ColWidth(2), 0);
        QVERIFY(grid.isColumnHidden(2));
        grid.setColWidth(2, -1);
        QVERIFY(!grid.isColumnHidden(2));
        QCOMPARE(grid.ColWidth(2), grid.ColWidth(3));
        // A minimum row height raises every shorter row, so rows 1 and 2 both read 600, including
        // row 2 set to 450 earlier.
        grid.setRowHeightMin(600);
        QCOMPARE(grid.RowHeight(2), 600);
        QCOMPARE(grid.RowHeight(1), 600);
    }

    // The current cell (2,2) starts after columns 0 and 1, so CellLeft is the viewport's left
    // offset in twips plus 600 + 1500; CellTop converts the offset plus rows 0 and 1 in pixels,
    // while CellWidth and CellHeight report the column and row sizes in twips.
    void cellRectangleOfTheCurrentCellInTwips() {
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        fill(grid, 5, 4);
        grid.setColWidth(0, 600);
        grid.setColWidth(1, 1500);
        grid.setRowHeight(2, 450);
        grid.setRow(2);
        grid.setCol(2);
        const QPoint origin = grid.viewport()->geometry().topLeft();
        QCOMPARE(grid.CellLeft(), platform::pixelsToTwips(origin.x()) + 600 + 1500);
        QCOMPARE(grid.CellTop(),
                 platform::pixelsToTwips(origin.y() + grid.rowHeight(0) + grid.rowHeight(1)));
        QCOMPARE(grid.CellWidth(), grid.ColWidth(2));
        QCOMPARE(grid.CellHeight(), 450);
    }

    // Column 1 gets colAlignment for scrolling cells and fixedAlignment for fixed ones; "row" 0 is
    // fixed and 1 scrolling, and "shown" is the Qt flag set expected. With 9, number-like text
    // such as " -1,234.50" goes right while "nan" and "-inf" stay left; a fixed cell with 9 takes
    // its column's alignment, and 3 overrides it.
    void alignmentAsShown_data() {
        QTest::addColumn<int>("colAlignment");
        QTest::addColumn<int>("fixedAlignment");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shown");
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        QTest::newRow("general text") << 9 << 9 << 1 << "abc" << left;
        QTest::newRow("general number") << 9 << 9 << 1 << " -1,234.50" << right;
        QTest::newRow("general nan") << 9 << 9 << 1 << "nan" << left;
        QTest::newRow("general infinity") << 9 << 9 << 1 << "-inf" << left;
        QTest::newRow("left top") << 0 << 9 << 1 << "1" << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("centre centre") << 4 << 9 << 1 << "a" << int(Qt::AlignCenter);
        QTest::newRow("right bottom")
            << 8 << 9 << 1 << "a" << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("fixed cell follows its column") << 7 << 9 << 0 << "a" << right;
        QTest::newRow("fixed cell with its own")
            << 7 << 3 << 0 << "a" << int(Qt::AlignHCenter | Qt::AlignTop);
        QTest::newRow("scrolling cell ignores the fixed one") << 1 << 4 << 1 << "a" << left;
    }
    // Reads TextAlignmentRole from the model, the value the item delegate paints with, rather than
    // the FlexGrid property that was set.
    void alignmentAsShown() {
        QFETCH(int, colAlignment);
        QFETCH(int, fixedAlignment);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, shown);
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(3);
        grid.setColAlignment(1, colAlignment);
        grid.setFixedAlignment(1, fixedAlignment);
        grid.setTextMatrix(row, 1, text);
        QCOMPARE(grid.model()->data(grid.model()->index(row, 1), Qt::TextAlignmentRole).toInt(),
                 shown);
    }

    // The prefixes '^', '<' and '>' give alignments 4, 1 and 7, and the trailing '|' adds a fourth
    // column that keeps 9; heading texts keep their trailing blanks in TextMatrix.
    void formatStringSetsHeadingsAlignmentsAndWidths() {
        FlexGrid grid;
        grid.setFormatString(QStringLiteral("^序  |<部门      |>金额|"));
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(rowTexts(grid, 0), (QStringList{"序  ", "部门      ", "金额", ""}));
        QCOMPARE(grid.ColAlignment(0), 4);
        QCOMPARE(grid.ColAlignment(1), 1);
        QCOMPARE(grid.ColAlignment(2), 7);
        QCOMPARE(grid.ColAlignment(3), 9);
        // FixedAlignment(0) stays 9, yet heading 0 is shown centred, so the fixed cell follows its
        // column's alignment 4.
        QCOMPARE(grid.FixedAlignment(0), 9);
        // The blanks after a heading widen its column.
        const QFontMetrics metrics(grid.font());
        QVERIFY(grid.columnWidth(1) >= metrics.horizontalAdvance(QStringLiteral("部门      ")));
        QVERIFY(grid.ColWidth(1) > grid.ColWidth(2));
        QCOMPARE(grid.model()->data(grid.model()->index(0, 0), Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));

        // Shown without the padding blanks, centred, the widths kept.
        const int width = grid.ColWidth(1);
        // centreHeadings trims the blanks from row 0, sets fixed alignment 4 and leaves the twips
        // widths that the blanks produced.
        grid.centreHeadings();
        QCOMPARE(rowTexts(grid, 0), (QStringList{"序", "部门", "金额", ""}));
        QCOMPARE(grid.FixedAlignment(1), 4);
        QCOMPARE(grid.ColWidth(1), width);
    }

    // Every window's headings, centred or not: assistive tools read no padding blanks.
    void headingsAreNamedWithoutTheirPaddingBlanks() {
        // Builds one heading row and one data row with a fixed column, then reads the names that
        // QAccessible's table interface gives each cell.
        FlexGrid grid;
        grid.setFormatString(QStringLiteral("序   |<部门        |>金额|"));
        grid.setFixedCols(1);
        grid.setRows(1);
        grid.AddItem(QStringLiteral(" 1 \t 综合部\t100.00\t"));
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&grid);
        QVERIFY(view != nullptr && view->tableInterface() != nullptr);
        const auto name = [view](int row, int col) {
            return view->tableInterface()->cellAt(row, col)->text(QAccessible::Name);
        };
        QCOMPARE(name(0, 0), QStringLiteral("序"));
        QCOMPARE(name(0, 1), QStringLiteral("部门"));
        QCOMPARE(name(0, 2), QStringLiteral("金额"));
        QCOMPARE(name(0, 3), QString());
        // The fixed-column cell " 1 " is read as "1", trimmed like the headings, while the data
        // cell keeps its leading blank.
        QCOMPARE(name(1, 0), QStringLiteral("1"));
        // Data cells are read as they are shown; the headings keep the blanks that widen them.
        QCOMPARE(name(1, 1), QStringLiteral(" 综合部"));
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("部门        "));
    }

    void textWidthShowsTheTextWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << QStringLiteral("12345678901234");
        QTest::newRow("chinese") << QStringLiteral("名称很长很长的一列");
        QTest::newRow("mixed with blanks") << QStringLiteral("100201 工商银行 基本户");
    }

    // TextWidth returns twips for the given font, and setColWidth takes twips, so the column's
    // pixel width must be at least the delegate's sizeHint width for that cell.
    void textWidthShowsTheTextWhole() {
        QFETCH(QString, text);
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(2);
        grid.setTextMatrix(1, 1, text);
        grid.setColWidth(1, grid.TextWidth(text, grid.font()));
        // What the cell's painter asks for to show the text without eliding it.
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        option.font = grid.font();
        option.fontMetrics = QFontMetrics(grid.font());
        const QSize needed = grid.itemDelegate()->sizeHint(option, grid.model()->index(1, 1));
        QVERIFY2(
            needed.width() <= grid.columnWidth(1),
            qPrintable(QStringLiteral("%1 > %2").arg(needed.width()).arg(grid.columnWidth(1))));
    }

    // A grid whose columns, padded beyond their headings, take more than its width beside a
    // vertical scroll bar: fitted, they end at the scroll bar where the padding allows, and no
    // heading is cut short.
    void fittedColumnsKeepTheirHeadingsWhole_data() {
        // Pixels each column holds beyond what its heading needs, and pixels the columns
        // together take beyond the room.
        QTest::addColumn<QList<int>>("padding");
        // The paddings sum to 7 + 11 + 13 + 17 = 48 pixels: an excess of 10 fits within them,
        // while 48 + 60 = 108 cannot be taken without cutting into headings.
        QTest::addColumn<int>("excess");
        QTest::newRow("an excess that does not divide evenly") << QList<int>{7, 11, 13, 17} << 10;
        QTest::newRow("narrower than its headings")
            << QList<int>{7, 11, 13, 17} << 48 + 60;  // the padding and more
    }
    // Four headed columns plus a fifth, hidden one; "before" holds each column's pixel width
    // before fitting and "total" their sum.
    void fittedColumnsKeepTheirHeadingsWhole() {
        QFETCH(QList<int>, padding);
        QFETCH(int, excess);
        const QStringList headings{"序", "部门名称", "岗位名称", "层次"};
        FlexGrid grid;
        grid.setRows(40);
        grid.setCols(headings.size() + 1);
        // A hidden column, as windows keep a row's identity, takes no room.
        grid.setColWidth(headings.size(), 0);
        QList<int> before;
        int total = 0;
        for (int c = 0; c < headings.size(); ++c) {
            grid.setTextMatrix(0, c, headings.at(c));
            // Each width is the heading's own twips plus its padding converted to twips, so every
            // column starts with room to spare.
            grid.setColWidth(c, grid.TextWidth(headings.at(c), grid.font()) +
                                    platform::pixelsToTwips(padding.at(c)));
            before << grid.columnWidth(c);
            total += before.back();
        }
        QVERIFY(showGrid(grid));
        // Forty rows overflow the 300-pixel height, so the vertical scroll bar is showing and
        // narrows the viewport.
        QVERIFY(grid.verticalScrollBar()->isVisible());
        // The frame and the scroll bar beside the room the columns have.
        const int besides = grid.width() - grid.viewport()->width();
        // Resizes so that the viewport is "excess" pixels narrower than the columns; QTRY_COMPARE
        // waits because the viewport's width settles after layout.
        grid.resize(total - excess + besides, 300);
        QTRY_COMPARE(grid.viewport()->width(), total - excess);

        // After fitting, every heading still fits its twips width, every column is narrower than
        // before and the hidden column stays hidden.
        grid.fitColumnsToWidth();
        const int last = headings.size() - 1;
        const int end = grid.columnViewportPosition(last) + grid.columnWidth(last);
        for (int c = 0; c <= last; ++c) {
            QVERIFY2(grid.TextWidth(headings.at(c), grid.font()) <= grid.ColWidth(c),
                     qPrintable(headings.at(c)));
            QVERIFY2(grid.columnWidth(c) < before.at(c), qPrintable(headings.at(c)));
        }
        QVERIFY(grid.isColumnHidden(headings.size()));
        // With an excess of 10 against 48 of padding, the columns end exactly at the viewport's
        // edge and the horizontal scroll bar has no range; with 108, headings win and the columns
        // run past it.
        if (excess < std::accumulate(padding.cbegin(), padding.cend(), 0)) {
            // The cuts together take the excess whole: nothing past the width, nothing spare.
            QCOMPARE(end, grid.viewport()->width());
            QTRY_COMPARE(grid.horizontalScrollBar()->maximum(), 0);
        } else {
            QVERIFY(end > grid.viewport()->width());
        }
    }

    // Fixed cells are painted in the palette's Button colour, scrolling cells in Base, and a
    // cell's own back colour overrides either, including on the fixed cell (0,3).
    void whatTheUserSees() {
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        grid.setRows(4);
        grid.setCols(4);
        grid.setCellBackColor(2, 2, QColor(250, 0, 0));
        grid.setCellBackColor(0, 3, QColor(0, 0, 250));
        const QColor button = grid.palette().color(QPalette::Button);
        const QColor base = grid.palette().color(QPalette::Base);
        QCOMPARE(seenAt(grid, grid.cellRect(0, 1).center()), button);
        QCOMPARE(seenAt(grid, grid.cellRect(3, 0).center()), button);
        QCOMPARE(seenAt(grid, grid.cellRect(2, 2).center()), QColor(250, 0, 0));
        QCOMPARE(seenAt(grid, grid.cellRect(0, 3).center()), QColor(0, 0, 250));
        QCOMPARE(seenAt(grid, grid.cellRect(3, 3).center()), base);
    }

    // The current cell is (2,2) and rowSel/colSel extend the selection; row names read mode 1 as
    // by row and 0 as free, and highLight 0 as never and 2 as with focus. "lit" is whether (2,2)
    // and (2,3) show the highlight colour.
    void selectionHighlight_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("highLight");
        QTest::addColumn<int>("rowSel");
        QTest::addColumn<int>("colSel");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("lit");
        QTest::newRow("by row lights the whole row") << 1 << 1 << 2 << 2 << false << true;
        // In free mode a selection of just the current cell is not lit, but extending it to (3,3)
        // lights both sampled cells.
        QTest::newRow("a lone free cell is not lit") << 0 << 1 << 2 << 2 << false << false;
        QTest::newRow("a free range is lit") << 0 << 1 << 3 << 3 << false << true;
        QTest::newRow("never") << 1 << 0 << 2 << 2 << true << false;
        QTest::newRow("with focus, unfocused") << 1 << 2 << 2 << 2 << false << false;
        QTest::newRow("with focus, focused") << 1 << 2 << 2 << 2 << true << true;
    }
    // A second focusable widget in the same window lets focus truly leave the grid; waiting for
    // the window to be active makes setFocus take effect.
    void selectionHighlight() {
        QFETCH(int, mode);
        QFETCH(int, highLight);
        QFETCH(int, rowSel);
        QFETCH(int, colSel);
        QFETCH(bool, focused);
        QFETCH(bool, lit);
        QWidget window;
        auto* grid = new FlexGrid(&window);
        auto* other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        window.resize(400, 300);
        grid->resize(400, 250);
        other->setGeometry(0, 260, 50, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setRows(5);
        grid->setCols(4);
        grid->setSelectionMode(mode);
        grid->setHighLight(highLight);
        grid->setRow(2);
        grid->setCol(2);
        grid->setRowSel(rowSel);
        grid->setColSel(colSel);
        (focused ? static_cast<QWidget*>(grid) : other)->setFocus();
        QTRY_COMPARE(grid->hasFocus(), focused);
        const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
        // near() absorbs the small shading some styles add to a focused cell; the fixed cell below
        // is compared exactly.
        QCOMPARE(near(seenAt(*grid, grid->cellRect(2, 2).center()), highlight), lit);
        QCOMPARE(near(seenAt(*grid, grid->cellRect(2, 3).center()), highlight), lit);
        // Fixed cells are never lit.
        QCOMPARE(seenAt(*grid, grid->cellRect(2, 0).center()),
                 grid->palette().color(QPalette::Button));
    }

    // The Click handler records Row and Col at the moment of the signal, proving the current cell
    // has already moved to (4,2) by then, with one RowColChange.
    void clickMovesTheCurrentCellBeforeClick() {
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        fill(grid, 6, 4);
        QList<QPair<int, int>> atClick;
        connect(&grid, &FlexGrid::Click, &grid, [&] { atClick.append({grid.Row(), grid.Col()}); });
        QSignalSpy moved(&grid, &FlexGrid::RowColChange);
        click(grid, 4, 2);
        QCOMPARE(atClick, (QList<QPair<int, int>>{{4, 2}}));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(grid.MouseRow(), 4);
        QCOMPARE(grid.MouseCol(), 2);

        // Shift-click extends the selection to (2,3) while the current cell stays at (4,2); it
        // also raises Click, the second entry in atClick.
        click(grid, 2, 3, Qt::ShiftModifier);
        QCOMPARE(grid.Row(), 4);
        QCOMPARE(grid.RowSel(), 2);
        QCOMPARE(grid.ColSel(), 3);

        // Below the last row the current cell stays, but VB still raises Click.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          QPoint(5, grid.viewport()->height() - 3));
        QCOMPARE(atClick.size(), 3);
        QCOMPARE(grid.Row(), 4);
        QCOMPARE(grid.MouseRow(), -1);

        // A right-button click raises no Click and moves nothing, yet still updates MouseRow to
        // the row under the pointer.
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.cellRect(1, 1).center());
        QCOMPARE(atClick.size(), 3);
        QCOMPARE(grid.Row(), 4);
        QCOMPARE(grid.MouseRow(), 1);
    }

    // The press sets the current cell at (1,1) and the release end becomes RowSel and ColSel, so
    // the drag selects the range (1,1) to (3,2).
    void dragSelectsARange() {
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        fill(grid, 6, 4);
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(1, 1).center());
        QTest::mouseMove(grid.viewport(), grid.cellRect(3, 2).center());
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(3, 2).center());
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.Col(), 1);
        QCOMPARE(grid.RowSel(), 3);
        QCOMPARE(grid.ColSel(), 2);
    }

    // A heading holds no record: a press on it picks and selects nothing, and clicks only where
    // the window finds there the row the user picked. A row's heading picks that row.
    void clickOnAFixedCell_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("userPicked");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // "selection" lists Row, Col, RowSel and ColSel afterwards; the current cell starts at
        // (4,3). Clicking a row number with big selection allowed selects row 3 from column 1 to
        // the last, 3.
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<int>("clicks");
        QTest::newRow("heading") << true << false << 0 << 2 << QList<int>{4, 3, 4, 3} << 0;
        QTest::newRow("heading, the row the user picked")
            << true << true << 0 << 2 << QList<int>{4, 3, 4, 3} << 1;
        QTest::newRow("corner") << true << false << 0 << 0 << QList<int>{4, 3, 4, 3} << 0;
        QTest::newRow("row number") << true << false << 3 << 0 << QList<int>{3, 1, 3, 3} << 1;
        QTest::newRow("row number, not allowed")
            << false << false << 3 << 0 << QList<int>{4, 3, 4, 3} << 0;
        QTest::newRow("row number, not allowed, the row the user picked")
            << false << true << 3 << 0 << QList<int>{4, 3, 4, 3} << 1;
    }
    // Whether (4,3) was reached by a real click or by code is the only difference between
    // userPicked rows; the spy starts afterwards so the picking click is not counted.
    void clickOnAFixedCell() {
        QFETCH(bool, allowed);
        QFETCH(bool, userPicked);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QList<int>, selection);
        QFETCH(int, clicks);
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        fill(grid, 6, 4);
        grid.setAllowBigSelection(allowed);
        if (userPicked) {
            click(grid, 4, 3);
        } else {
            grid.setRow(4);
            grid.setCol(3);
        }
        QSignalSpy clicked(&grid, &FlexGrid::Click);
        click(grid, row, col);
        QCOMPARE((QList<int>{grid.Row(), grid.Col(), grid.RowSel(), grid.ColSel()}), selection);
        QCOMPARE(clicked.count(), clicks);
        // MouseRow and MouseCol report the fixed cell that was pressed in every row, whether or
        // not it moved or clicked anything.
        QCOMPARE(grid.MouseRow(), row);
        QCOMPARE(grid.MouseCol(), col);
    }

    // A click and a double-click on one cell yield one Click and one DblClick in total, and typed
    // letters afterwards open no editor child in the viewport and leave the text as it was.
    void doubleClickRaisesDblClickInsteadOfASecondClickAndEditsNothing() {
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        fill(grid, 4, 3);
        QSignalSpy clicked(&grid, &FlexGrid::Click);
        QSignalSpy doubled(&grid, &FlexGrid::DblClick);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2, 1).center());
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2, 1).center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(doubled.count(), 1);
        QTest::keyClicks(&grid, QStringLiteral("xyz"));
        QCOMPARE(grid.viewport()->findChild<QWidget*>(), nullptr);
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("2,1"));
    }

    // A move of the current row clicks it, as the mouse does, unless the grid is told not to.
    void keysMoveWithinTheScrollingCells_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("clickOnRowKeys");
        // "selection" lists Row, Col, RowSel and ColSel after one key from (1,1) on a 30 by 4 grid
        // whose column 2 is hidden; an empty list means the page-down check instead. Only moves
        // that change the row raise Click, and only when clickOnRowKeys is on.
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<int>("clicks");
        const Qt::KeyboardModifiers none;
        QTest::newRow("down") << int(Qt::Key_Down) << none << true << QList<int>{2, 1, 2, 1} << 1;
        QTest::newRow("down without clicks")
            << int(Qt::Key_Down) << none << false << QList<int>{2, 1, 2, 1} << 0;
        QTest::newRow("up stops at the fixed row")
            << int(Qt::Key_Up) << none << true << QList<int>{1, 1, 1, 1} << 0;
        QTest::newRow("left stops at the fixed column")
            << int(Qt::Key_Left) << none << true << QList<int>{1, 1, 1, 1} << 0;
        QTest::newRow("right skips a hidden column")
            << int(Qt::Key_Right) << none << true << QList<int>{1, 3, 1, 3} << 0;
        // End moves to the last column, 3, in the same row, so no Click follows; Ctrl+End moves to
        // (29,3) and clicks.
        QTest::newRow("end moves the column only")
            << int(Qt::Key_End) << none << true << QList<int>{1, 3, 1, 3} << 0;
        QTest::newRow("shift down extends")
            << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true
            << QList<int>{1, 1, 2, 1} << 0;
        QTest::newRow("ctrl end") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                  << true << QList<int>{29, 3, 29, 3} << 1;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << none << true << QList<int>{} << 1;
    }
    void keysMoveWithinTheScrollingCells() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, clickOnRowKeys);
        QFETCH(QList<int>, selection);
        QFETCH(int, clicks);
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        fill(grid, 30, 4);
        grid.setColWidth(2, 0);
        grid.setRow(1);
        grid.setCol(1);
        grid.setClickOnRowKeys(clickOnRowKeys);
        QSignalSpy typed(&grid, &FlexGrid::keyPressed);
        QSignalSpy clicked(&grid, &FlexGrid::Click);
        QTest::keyClick(&grid, Qt::Key(key), modifiers);
        // A page's length depends on the window, so page down is checked by where the row lands:
        // below row 5, under the heading and above the viewport's bottom.
        if (selection.isEmpty()) {
            // A page further down, with the new current row in view below the heading.
            QVERIFY(grid.Row() > 5);
            QVERIFY(grid.cellRect(grid.Row(), 1).top() >= grid.rowHeight(0));
            QVERIFY(grid.cellRect(grid.Row(), 1).bottom() < grid.viewport()->height());
        } else {
            QCOMPARE((QList<int>{grid.Row(), grid.Col(), grid.RowSel(), grid.ColSel()}), selection);
        }
        // Navigation keys never reach keyPressed.
        QCOMPARE(typed.count(), 0);
        QCOMPARE(clicked.count(), clicks);
    }

    // A grid that marks no row shows none; Enter and Space there pick nothing, while the
    // user's click, a key that moves onto a row or a row set by code marks one again.
    void aGridMarkingNoRowWaitsForAPick_data() {
        QTest::addColumn<GridAction>("action");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("typed");
        // Wraps one key press as a GridAction so each row below stays a single expression.
        const auto key = [](Qt::Key k) {
            return GridAction([k](FlexGrid& g) { QTest::keyClick(&g, k); });
        };
        // "row" is the row expected marked afterwards, -1 for none; Enter, keypad Enter and Space
        // pick nothing and raise neither Click nor keyPressed, while a letter still raises
        // keyPressed once.
        QTest::newRow("enter") << key(Qt::Key_Return) << -1 << 0 << 0;
        QTest::newRow("keypad enter") << key(Qt::Key_Enter) << -1 << 0 << 0;
        QTest::newRow("space") << key(Qt::Key_Space) << -1 << 0 << 0;
        QTest::newRow("a letter still reaches KeyPress") << key(Qt::Key_A) << -1 << 0 << 1;
        QTest::newRow("down onto the first row") << key(Qt::Key_Down) << 1 << 1 << 0;
        QTest::newRow("up onto the last row") << key(Qt::Key_Up) << 29 << 1 << 0;
        QTest::newRow("a click") << GridAction([](FlexGrid& g) { click(g, 4, 1); }) << 4 << 1 << 0;
        // From no row there is nothing to extend: the press picks its own row.
        QTest::newRow("a shift click")
            << GridAction([](FlexGrid& g) { click(g, 4, 1, Qt::ShiftModifier); }) << 4 << 1 << 0;
        // Below the last row: no row is under the pointer.
        QTest::newRow("a click below the rows") << GridAction([](FlexGrid& g) {
            // Shrinking to four rows leaves empty viewport below them; the click lands one row's
            // height past the last row's bottom.
            g.setRows(4);
            const QRect last = g.visualRect(g.model()->index(3, 1));
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                              QPoint(last.center().x(), last.bottom() + last.height()));
        }) << -1 << 0 << 0;
        QTest::newRow("a row set by code")
            << GridAction([](FlexGrid& g) { g.setRow(5); }) << 5 << 0 << 0;
        // From a row in the middle that the grid keeps: the keys land where they would from
        // no row at all, the first row or, moving upwards, the last.
        const auto keyFromRow10 = [](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
            return GridAction([k, modifiers](FlexGrid& g) {
                g.setRow(10);
                g.markNoRow();
                QTest::keyClick(&g, k, modifiers);
            });
        };
        QTest::newRow("ctrl end onto the last row")
            << keyFromRow10(Qt::Key_End, Qt::ControlModifier) << 29 << 1 << 0;
        QTest::newRow("page up onto the last row") << keyFromRow10(Qt::Key_PageUp) << 29 << 1 << 0;
        QTest::newRow("home onto the first row") << keyFromRow10(Qt::Key_Home) << 1 << 1 << 0;
        // Rows listed again, more or fewer, or one added or taken away: still nothing marked.
        QTest::newRow("rows listed again") << GridAction([](FlexGrid& g) {
            // Relisting rows without first emptying the grid to its heading keeps the grid
            // unmarked.
            g.setRows(12);
            for (int r = 1; r < g.Rows(); ++r) {
                g.setTextMatrix(r, 1, QStringLiteral("again %1").arg(r));
            }
        }) << -1 << 0 << 0;
        QTest::newRow("a row added")
            << GridAction([](FlexGrid& g) { g.AddItem(QStringLiteral("\tnew")); }) << -1 << 0 << 0;
        QTest::newRow("a row taken away")
            << GridAction([](FlexGrid& g) { g.RemoveItem(3); }) << -1 << 0 << 0;
        // A list emptied and filled again is a new list, marked as ever.
        QTest::newRow("rows listed into it emptied") << GridAction([](FlexGrid& g) {
            // Emptying to the heading and growing again marks row 1, the same regrowth that
            // aGridRegrowingFromItsHeadingMakesTheFirstNewRowCurrent checks; awaitUserPick
            // suppresses it.
            g.setRows(1);
            g.setRows(6);
        }) << 1 << 0 << 0;
        // Unless the grid waits for the user's pick.
        QTest::newRow("rows listed into it emptied, waiting for the pick")
            << GridAction([](FlexGrid& g) {
                   g.awaitUserPick();
                   g.setRows(1);
                   g.setRows(6);
               })
            << -1 << 0 << 0;
    }
    // Every row starts from an unmarked by-row grid on 30 rows: no current index and no selection,
    // with focus on the grid so keys reach it.
    void aGridMarkingNoRowWaitsForAPick() {
        QFETCH(GridAction, action);
        QFETCH(int, row);
        QFETCH(int, clicks);
        QFETCH(int, typed);
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        fill(grid, 30, 4);
        grid.setSelectionMode(FlexGrid::flexSelectionByRow);
        // The row the grid keeps is the first: a move onto it still picks it.
        click(grid, 1, 1);
        grid.markNoRow();
        QVERIFY(!grid.marksRow());
        QVERIFY(!grid.currentIndex().isValid());
        QVERIFY(grid.selectionModel()->selectedIndexes().isEmpty());
        grid.setFocus();
        QSignalSpy typedKeys(&grid, &FlexGrid::keyPressed);
        QSignalSpy clicked(&grid, &FlexGrid::Click);
        action(grid);
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(typedKeys.count(), typed);
        // A marked row shows as a non-empty selection and an unmarked grid as an empty one; the
        // row itself is checked only when one is expected.
        QCOMPARE(grid.marksRow(), row > 0);
        QCOMPARE(grid.selectionModel()->selectedIndexes().isEmpty(), row < 0);
        if (row > 0) {
            QCOMPARE(grid.Row(), row);
        }
    }

    // A click that puts the focus in an editor does not take it from the keys.
    void rowKeysKeepTheFocus() {
        // The grid shares a window with a line edit; the Click handler moves focus to the editor,
        // and activating the window makes that move real.
        QWidget window;
        auto* grid = new FlexGrid(&window);
        auto* editor = new QLineEdit(&window);
        editor->move(0, 320);
        grid->resize(400, 300);
        fill(*grid, 5, 3);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QObject::connect(grid, &FlexGrid::Click, editor, [editor] { editor->setFocus(); });
        grid->setFocus();
        // After each Down the current row advances and the grid still holds the focus, whereas the
        // mouse click below hands it to the editor through the same handler.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->Row(), 2);
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->Row(), 3);
        click(*grid, 1, 1);
        QVERIFY(editor->hasFocus());
    }

    // "code" is the character code keyPressed carries: the letter or digit itself, and 13, 27 and
    // 8 for Return, Escape and Backspace.
    void typedCharactersReachKeyPressed_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::newRow("letter") << int(Qt::Key_A) << int('a');
        QTest::newRow("digit") << int(Qt::Key_7) << int('7');
        QTest::newRow("enter") << int(Qt::Key_Return) << 13;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 27;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 8;
    }
    void typedCharactersReachKeyPressed() {
        QFETCH(int, key);
        QFETCH(int, code);
        FlexGrid grid;
        fill(grid, 3, 3);
        QSignalSpy typed(&grid, &FlexGrid::keyPressed);
        // The key goes to an unshown grid, and the current row stays at 1, so none of these keys
        // moves the current cell.
        QTest::keyClick(&grid, Qt::Key(key));
        QCOMPARE(typed.count(), 1);
        QCOMPARE(typed.front().front().toInt(), code);
        QCOMPARE(grid.Row(), 1);
    }

    // A 200 by 12 grid in a 300 by 200 window; setTopRow(100) scrolls, raises Scroll and leaves
    // the heading at the viewport's top with row 100 directly beneath it.
    void fixedCellsStayInViewWhileTheRestScrolls() {
        FlexGrid grid;
        QVERIFY(showGrid(grid, {300, 200}));
        fill(grid, 200, 12);
        QSignalSpy scrolled(&grid, &FlexGrid::Scroll);
        grid.setTopRow(100);
        QCOMPARE(grid.TopRow(), 100);
        QVERIFY(scrolled.count() > 0);
        const int heading = grid.rowHeight(0);
        QCOMPARE(grid.cellRect(0, 1).top(), 0);
        QCOMPARE(grid.cellRect(100, 1).top(), heading);
        QCOMPARE(seenAt(grid, grid.cellRect(0, 1).center()),
                 grid.palette().color(QPalette::Button));
        // Clicks on the heading and on row 100 report those rows through MouseRow, and the second
        // makes row 100 current.
        click(grid, 0, 1);
        QCOMPARE(grid.MouseRow(), 0);
        click(grid, 100, 1);
        QCOMPARE(grid.MouseRow(), 100);
        QCOMPARE(grid.Row(), 100);

        // Scrolled fully right, the fixed column stays at the viewport's left and keeps its Button
        // colour near its right edge.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        const QRect fixedCell = grid.cellRect(100, 0);
        QCOMPARE(fixedCell.left(), 0);
        // Beside the text "100,0", which is no number and so stands at the left.
        QCOMPARE(seenAt(grid, QPoint(fixedCell.right() - 3, fixedCell.center().y())),
                 grid.palette().color(QPalette::Button));
        // A click on row 101's fixed cell reports column 0 through MouseCol and makes row 101
        // current, with the current column at 1.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(101, 0).center());
        QCOMPARE(grid.MouseCol(), 0);
        QCOMPARE(grid.Row(), 101);
        QCOMPARE(grid.Col(), 1);
    }

    // With row 50 at the top, Up to row 49 scrolls one row so that row 49 sits right under the
    // heading instead of behind it.
    void keyboardKeepsTheCurrentCellOutFromUnderTheHeading() {
        FlexGrid grid;
        QVERIFY(showGrid(grid, {300, 200}));
        fill(grid, 100, 3);
        grid.setTopRow(50);
        grid.setRow(50);
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(grid.Row(), 49);
        QCOMPARE(grid.TopRow(), 49);
        QCOMPARE(grid.cellRect(49, 1).top(), grid.rowHeight(0));
    }

    void userResizesColumnsOnlyWhenAllowed_data() {
        // Row names read "allowed" 1 as columns, 2 as rows only and 0 as none; "row" 0 presses in
        // the heading and 2 among the data.
        QTest::addColumn<int>("allowed");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("resized");
        QTest::newRow("allowed, in the heading") << 1 << 0 << true;
        QTest::newRow("allowed, among the data") << 1 << 2 << false;
        QTest::newRow("rows only") << 2 << 0 << false;
        QTest::newRow("not allowed") << 0 << 0 << false;
    }
    void userResizesColumnsOnlyWhenAllowed() {
        QFETCH(int, allowed);
        QFETCH(int, row);
        QFETCH(bool, resized);
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        fill(grid, 4, 4);
        grid.setAllowUserResizing(allowed);
        const int before = grid.columnWidth(1);
        // The press lands one pixel right of column 1's edge in the chosen row, where a column
        // border would be grabbed, and drags 30 pixels further right.
        const QRect cell = grid.cellRect(row, 1);
        const QPoint border(cell.right() + 1, cell.center().y());
        QSignalSpy clicked(&grid, &FlexGrid::Click);
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, border);
        QTest::mouseMove(grid.viewport(), border + QPoint(30, 0));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, border + QPoint(30, 0));
        // Only an allowed press in the heading widens the column, by exactly 30 pixels; ColWidth
        // then reports the new pixel width converted to twips.
        QCOMPARE(grid.columnWidth(1), resized ? before + 30 : before);
        QCOMPARE(grid.ColWidth(1), platform::pixelsToTwips(grid.columnWidth(1)));
        // A press in the heading that resizes nothing picks nothing either.
        QCOMPARE(clicked.count(), resized || row < grid.FixedRows() ? 0 : 1);
    }

    // "mode" goes to setMergeCells (row names read 0 never, 1 free, 2 restricted rows, 3
    // restricted columns), "rows" holds '|'-separated texts, mergeRows and mergeCols enable
    // merging, and "merged" is what merges() should list.
    void merging_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("mergeRows");
        QTest::addColumn<QList<int>>("mergeCols");
        QTest::addColumn<QStringList>("merged");
        const QStringList heading{"序|处理|处理|备注", "1|a|a|x", "2|a|a|x"};
        QTest::newRow("free, heading row")
            << 1 << heading << QList<int>{0} << QList<int>{} << QStringList{"0,1 1x2"};
        QTest::newRow("never") << 0 << heading << QList<int>{0, 1, 2} << QList<int>{0, 1, 2, 3}
                               << QStringList{};
        QTest::newRow("free, column")
            << 1 << QStringList{"h|h|h", "1|a|x", "1|b|x", "2|b|x"} << QList<int>{}
            << QList<int>{0, 1} << QStringList{"1,0 2x1", "2,1 2x1"};
        QTest::newRow("empty texts never merge")
            << 1 << QStringList{"h||", "1||", "1||"} << QList<int>{0} << QList<int>{1, 2}
            << QStringList{};
        // Column 1 holds "1" in rows 1 to 3, but column 0 changes from "a" to "b" at row 3, so
        // restricted mode stops column 1's merge at row 2 while free mode merges all three rows.
        QTest::newRow("restricted columns follow the column on the left")
            << 3 << QStringList{"h|h|h", "a|1|x", "a|1|x", "b|1|x"} << QList<int>{}
            << QList<int>{0, 1} << QStringList{"1,0 2x1", "1,1 2x1"};
        QTest::newRow("free columns do not")
            << 1 << QStringList{"h|h|h", "a|1|x", "a|1|x", "b|1|x"} << QList<int>{}
            << QList<int>{0, 1} << QStringList{"1,0 2x1", "1,1 3x1"};
        QTest::newRow("restricted rows follow the row above")
            << 2 << QStringList{"p|p|q", "z|z|z"} << QList<int>{0, 1} << QList<int>{}
            << QStringList{"0,0 1x2", "1,0 1x2"};
        // Row 1's "k|k" merges along the row, and column 1's run of "k" from rows 0 to 2 is not
        // merged because its middle cell is already taken.
        QTest::newRow("a cell merged along its row stays out of its column")
            << 1 << QStringList{"h|k|k", "1|k|k", "1|k|m"} << QList<int>{1} << QList<int>{1}
            << QStringList{"1,1 1x2"};
    }
    void merging() {
        QFETCH(int, mode);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, mergeRows);
        QFETCH(QList<int>, mergeCols);
        QFETCH(QStringList, merged);
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        // Column count comes from the first row's field count and is set before the rows, so every
        // setTextMatrix below is in range.
        grid.setCols(static_cast<int>(rows.front().split('|').size()));
        grid.setRows(static_cast<int>(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split('|');
            for (int c = 0; c < cells.size(); ++c) {
                grid.setTextMatrix(r, c, cells[c]);
            }
        }
        grid.setMergeCells(mode);
        for (int r : mergeRows) {
            grid.setMergeRow(r, true);
        }
        for (int c : mergeCols) {
            grid.setMergeCol(c, true);
        }
        // QTRY_COMPARE waits, as spans may follow the texts only after the view updates.
        QTRY_COMPARE(merges(grid), merged);
    }

    // Merges follow every text change: a third "a" grows the merge to three rows and changing the
    // middle to "b" removes it.
    void mergesFollowTextChanges() {
        FlexGrid grid;
        QVERIFY(showGrid(grid));
        grid.setRows(4);
        grid.setCols(3);
        grid.setMergeCells(1);
        grid.setMergeCol(1, true);
        grid.setTextMatrix(1, 1, "a");
        grid.setTextMatrix(2, 1, "a");
        QTRY_COMPARE(merges(grid), QStringList{"1,1 2x1"});
        grid.setTextMatrix(3, 1, "a");
        QTRY_COMPARE(merges(grid), QStringList{"1,1 3x1"});
        grid.setTextMatrix(2, 1, "b");
        QTRY_COMPARE(merges(grid), QStringList{});
        // The merged cell is what a floated editor covers.
        grid.setTextMatrix(2, 1, "a");
        grid.setRow(2);
        grid.setCol(1);
        QCOMPARE(grid.CellHeight(), platform::pixelsToTwips(3 * grid.rowHeight(1)));
    }
};

QELMORA_TEST_SUITE(FlexGridTest)

#include "tst_flex_grid.moc"
