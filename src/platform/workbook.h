#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <stdexcept>
#include <vector>

// A spreadsheet of one worksheet, built in memory and written as a whole .xlsx workbook.
namespace platform {

// Columns of a worksheet run from A to XFD; rows from 1 to 1,048,576.
constexpr int kSheetColumns = 16384;
constexpr int kSheetRows = 1048576;

// The letters of the 0-based column (A … Z, AA … XFD); an empty text beyond XFD or below A.
QString columnName(int col);
// The cell name of the 0-based column and the 1-based row ("A4", "AB10"); an empty text when
// the column has no name.
QString cellName(int col, int row);

// A failure to build or write a workbook, described for the user.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& description)
        : std::runtime_error(description.toStdString()) {}
};

struct CellFormat {
    enum class Horizontal { General, Left, Centre, Right };
    enum class Vertical { Bottom, Top, Centre, Distributed };

    double fontSize = 0;  // 0: the workbook's default size
    Horizontal horizontal = Horizontal::General;
    Vertical vertical = Vertical::Bottom;
    bool border = false;   // thin continuous lines on the four sides
    QString numberFormat;  // empty: General

    bool operator==(const CellFormat&) const = default;
};

// Rows and columns are 0-based. Values are texts or numbers (a number is anything
// QVariant holds as a double); a null value or an empty text is a blank cell that keeps its
// format.
class Worksheet {
public:
    explicit Worksheet(QString name);

    const QString& name() const { return name_; }

    // Width in characters, as the spreadsheet counts them; 0 hides the column.
    void setColumnWidth(int col, double width);
    // Height in points (0 keeps the default height) and the format of the row's empty cells.
    void setRow(int row, double height, const CellFormat& format);

    // A number that is not finite throws WorkbookError.
    void write(int row, int col, const QVariant& value, const CellFormat& format);
    // The value of a cell (null when blank or never written).
    QVariant value(int row, int col) const;
    // Blanks a cell; it keeps its format.
    void clear(int row, int col);
    // Shows the range as one cell holding the first cell's value. A range of one cell or one
    // that overlaps an earlier merge throws WorkbookError.
    void merge(int firstRow, int firstCol, int lastRow, int lastCol);

    // Writes the workbook to path through a temporary file in the same folder, which replaces
    // path only once it is complete: after a failure path is as it was and no file is left
    // behind. Throws WorkbookError.
    void save(const QString& path) const;

private:
    struct Cell {
        QVariant value;
        int format = 0;
    };
    struct Row {
        double height = 0;
        int format = 0;
    };
    struct Range {
        int firstRow, firstCol, lastRow, lastCol;
    };

    static void checkCell(int row, int col);
    int formatIndex(const CellFormat& format);
    void writeTo(const QString& file) const;

    QString name_;
    std::vector<CellFormat> formats_;
    std::map<int, double> columnWidths_;
    std::map<int, Row> rows_;
    // Keyed by row, then column, so that cells go out in sheet order.
    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<Range> merges_;
};

}  // namespace platform
