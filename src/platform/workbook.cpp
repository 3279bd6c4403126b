/*
 * Builds one worksheet in memory (cells, a table of distinct formats, column widths, row settings
 * and merged ranges) and writes it as an .xlsx workbook through libxlsxwriter. The setters check
 * bounds and store values; nothing touches the library until save. save reserves a hidden
 * temporary file beside the target, writeTo drives the library into it, and a rename puts it in
 * place. Each library error code passes through check, which turns it into a WorkbookError with a
 * text for the user.
 */
#include "platform/workbook.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace platform {

namespace {

// Appears only in the message; the library enforces the length itself and reports it with
// LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED.
constexpr int kMaxTextLength = 32767;

// Shared by checkCell's bounds failures and the library's out-of-range error, so both read alike.
QString limitsText() {
    return QStringLiteral("超出了工作表的范围（最多 %1 行、%2 列）")
        .arg(kSheetRows)
        .arg(kSheetColumns);
}

// Sheet-name, text-length and range errors get their own texts, and the file and zip errors
// collapse into one; any other code shows the library's own description in brackets.
QString describe(lxw_error error) {
    switch (error) {
        case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
            return QStringLiteral("工作表名称不能超过31个字符");
        case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
            return QStringLiteral("工作表名称不能含有 [ ] : * ? / \\ 这些字符");
        case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
            return QStringLiteral("工作表名称不能以单引号开头或结尾");
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
            return QStringLiteral("单元格的文字超过了 %1 个字符").arg(kMaxTextLength);
        case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
            return limitsText();
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return QStringLiteral("内存不足");
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_CLOSE:
            return QStringLiteral("无法写入文件");
        default:
            break;
    }
    return QStringLiteral("写入工作簿出错（%1）").arg(QString::fromUtf8(lxw_strerror(error)));
}

// Every library call in writeTo goes through here, so the first failure stops writing, and the
// unique_ptr frees the unfinished workbook without writing it.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR) {
        throw WorkbookError(describe(error));
    }
}

// General maps to LXW_ALIGN_NONE, but writeTo skips the call for General, so that branch only
// completes the switch.
uint8_t horizontalOf(CellFormat::Horizontal h) {
    switch (h) {
        case CellFormat::Horizontal::Left:
            return LXW_ALIGN_LEFT;
        case CellFormat::Horizontal::Centre:
            return LXW_ALIGN_CENTER;
        case CellFormat::Horizontal::Right:
            return LXW_ALIGN_RIGHT;
        case CellFormat::Horizontal::General:
            break;
    }
    return LXW_ALIGN_NONE;
}

// Bottom is the spreadsheet default and writeTo sets nothing for it, mirroring General above.
uint8_t verticalOf(CellFormat::Vertical v) {
    switch (v) {
        case CellFormat::Vertical::Top:
            return LXW_ALIGN_VERTICAL_TOP;
        case CellFormat::Vertical::Centre:
            return LXW_ALIGN_VERTICAL_CENTER;
        case CellFormat::Vertical::Distributed:
            return LXW_ALIGN_VERTICAL_DISTRIBUTED;
        case CellFormat::Vertical::Bottom:
            break;
    }
    return LXW_ALIGN_NONE;
}

// A workbook given up before it is closed is freed without writing anything.
struct WorkbookFree {
    void operator()(lxw_workbook* w) const { lxw_workbook_free(w); }
};

}  // namespace

// Bijective base 26 with n = col + 1: each pass takes (n - 1) % 26 as the last letter and moves on
// with (n - 1) / 26. For col 27: n = 28 gives 'B', then n = 1 gives 'A', so "AB"; for col 25: n =
// 26 gives 'Z' and then stops.
QString columnName(int col) {
    if (col < 0 || col >= kSheetColumns) {
        return {};
    }
    QString letters;
    for (int n = col + 1; n > 0; n = (n - 1) / 26) {
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    }
    return letters;
}

// The row is appended unchanged, so callers holding a 0-based row add 1, as the error messages
// below do.
QString cellName(int col, int row) {
    const QString letters = columnName(col);
    return letters.isEmpty() ? QString() : letters + QString::number(row);
}

// Slot 0 of formats_ is the default CellFormat, so cells and rows with default formatting get
// index 0, which writeTo leaves as a null library format.
Worksheet::Worksheet(QString name) : name_(std::move(name)), formats_{CellFormat{}} {}

// Both indices are 0-based, so valid rows are 0 … kSheetRows - 1 and valid columns 0 …
// kSheetColumns - 1.
void Worksheet::checkCell(int row, int col) {
    if (row < 0 || row >= kSheetRows || col < 0 || col >= kSheetColumns) {
        throw WorkbookError(limitsText());
    }
}

// Linear search, so equal formats share one index and each distinct format becomes exactly one
// library format when written; two cells written with the same bold-less centred format both get,
// say, index 1.
int Worksheet::formatIndex(const CellFormat& format) {
    const auto it = std::find(formats_.begin(), formats_.end(), format);
    if (it != formats_.end()) {
        return static_cast<int>(it - formats_.begin());
    }
    formats_.push_back(format);
    return static_cast<int>(formats_.size()) - 1;
}

// A negative width is clamped to 0, which hides the column; a later call for the same column
// replaces the earlier width.
void Worksheet::setColumnWidth(int col, double width) {
    checkCell(0, col);
    columnWidths_[col] = std::max(width, 0.0);
}

void Worksheet::setRow(int row, double height, const CellFormat& format) {
    checkCell(row, 0);
    // A negative height becomes 0, which writeTo turns into the default row height; the row's
    // format joins the shared table.
    rows_[row] = Row{std::max(height, 0.0), formatIndex(format)};
}

void Worksheet::write(int row, int col, const QVariant& value, const CellFormat& format) {
    checkCell(row, col);
    // The file format has no infinity or NaN: a spreadsheet program takes such a file as
    // damaged.
    if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble())) {
        // The check comes before storing, so a rejected value leaves any earlier content of the
        // cell intact; the message names the cell with its 1-based row.
        throw WorkbookError(QStringLiteral("单元格 %1 的数值无效").arg(cellName(col, row + 1)));
    }
    // Writing a cell again replaces both its value and its format.
    cells_[{row, col}] = Cell{value, formatIndex(format)};
}

// There is no bounds check here: a cell outside the sheet is simply not found and reads as null,
// as does a stored empty text, matching what writeTo writes as a blank.
QVariant Worksheet::value(int row, int col) const {
    const auto it = cells_.find({row, col});
    if (it == cells_.end()) {
        return {};
    }
    const QVariant& v = it->second.value;
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) {
        return {};
    }
    return v;
}

// The entry stays with its format index, so writeTo still writes a formatted blank; a cell never
// written is left absent.
void Worksheet::clear(int row, int col) {
    const auto it = cells_.find({row, col});
    if (it != cells_.end()) {
        it->second.value = QVariant();
    }
}

void Worksheet::merge(int firstRow, int firstCol, int lastRow, int lastCol) {
    checkCell(firstRow, firstCol);
    checkCell(lastRow, lastCol);
    // Reversed corners and a single cell are rejected before the overlap test.
    if (firstRow > lastRow || firstCol > lastCol || (firstRow == lastRow && firstCol == lastCol)) {
        throw WorkbookError(
            QStringLiteral("合并的区域 %1:%2 无效")
                .arg(cellName(firstCol, firstRow + 1), cellName(lastCol, lastRow + 1)));
    }
    // Two ranges overlap when their row spans and their column spans both intersect: B2:C3 against
    // C3:D4 meets at C3 and throws, while B2:C3 against D2:E3 passes.
    for (const Range& m : merges_) {
        if (firstRow <= m.lastRow && m.firstRow <= lastRow && firstCol <= m.lastCol &&
            m.firstCol <= lastCol) {
            throw WorkbookError(
                QStringLiteral("合并的区域 %1:%2 与已合并的单元格重叠")
                    .arg(cellName(firstCol, firstRow + 1), cellName(lastCol, lastRow + 1)));
        }
    }
    merges_.push_back(Range{firstRow, firstCol, lastRow, lastCol});
}

// Writes in a fixed order: formats, column widths, rows, merged ranges, then cells, so the cell
// writes land over the blanks a merge leaves.
void Worksheet::writeTo(const QString& file) const {
    const QByteArray fileName = QFile::encodeName(file);
    lxw_workbook_options options{};
    std::unique_ptr<lxw_workbook, WorkbookFree> book(
        workbook_new_opt(fileName.constData(), &options));
    if (!book) {
        throw WorkbookError(describe(LXW_ERROR_MEMORY_MALLOC_FAILED));
    }
    const QByteArray sheetName = name_.toUtf8();
    // Validating first returns the specific sheet-name error code rather than a null worksheet.
    check(workbook_validate_sheet_name(book.get(), sheetName.constData()));
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), sheetName.constData());
    if (sheet == nullptr) {
        throw WorkbookError(describe(LXW_ERROR_MEMORY_MALLOC_FAILED));
    }

    // Indexed like formats_; slot 0 stays null, so default-formatted cells use the library's
    // default.
    std::vector<lxw_format*> formats(formats_.size(), nullptr);
    for (size_t i = 1; i < formats_.size(); ++i) {
        const CellFormat& f = formats_[i];
        lxw_format* x = workbook_add_format(book.get());
        if (f.fontSize > 0) {
            format_set_font_size(x, f.fontSize);
        }
        // Horizontal and vertical alignment are each set by their own call, and each only when it
        // differs from the default.
        if (f.horizontal != CellFormat::Horizontal::General) {
            format_set_align(x, horizontalOf(f.horizontal));
        }
        if (f.vertical != CellFormat::Vertical::Bottom) {
            format_set_align(x, verticalOf(f.vertical));
        }
        if (f.border) {
            format_set_border(x, LXW_BORDER_THIN);
        }
        if (!f.numberFormat.isEmpty()) {
            format_set_num_format(x, f.numberFormat.toUtf8().constData());
        }
        formats[i] = x;
    }

    for (const auto& [col, width] : columnWidths_) {
        // Width 0 both hides the column and is passed as its width.
        lxw_row_col_options hidden{};
        hidden.hidden = width == 0 ? 1 : 0;
        const auto c = static_cast<lxw_col_t>(col);
        check(worksheet_set_column_opt(sheet, c, c, width, nullptr, &hidden));
    }
    for (const auto& [row, r] : rows_) {
        // A stored height of 0 is replaced with the library's default row height, so the row keeps
        // its usual size while still taking its format.
        check(worksheet_set_row(sheet, static_cast<lxw_row_t>(row),
                                r.height > 0 ? r.height : LXW_DEF_ROW_HEIGHT, formats[r.format]));
    }
    // A merge writes blanks over its range; the cells' own values and formats go over them.
    for (const Range& m : merges_) {
        // The merged range takes the format of its top-left cell, or none when that cell was never
        // written.
        const auto first = cells_.find({m.firstRow, m.firstCol});
        lxw_format* format = first != cells_.end() ? formats[first->second.format] : nullptr;
        check(worksheet_merge_range(
            sheet, static_cast<lxw_row_t>(m.firstRow), static_cast<lxw_col_t>(m.firstCol),
            static_cast<lxw_row_t>(m.lastRow), static_cast<lxw_col_t>(m.lastCol), "", format));
    }
    // The map runs row by row and then column by column. A Double becomes a number, a null or
    // empty text a formatted blank, and any other type goes out as its text form, an int included.
    for (const auto& [at, cell] : cells_) {
        const auto row = static_cast<lxw_row_t>(at.first);
        const auto col = static_cast<lxw_col_t>(at.second);
        lxw_format* format = formats[cell.format];
        const QVariant& v = cell.value;
        if (v.typeId() == QMetaType::Double) {
            check(worksheet_write_number(sheet, row, col, v.toDouble(), format));
        } else if (v.isNull() || v.toString().isEmpty()) {
            check(worksheet_write_blank(sheet, row, col, format));
        } else {
            check(
                worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), format));
        }
    }
    // workbook_close frees the workbook whether or not it succeeds, so ownership is released first
    // to keep the unique_ptr from freeing it a second time.
    check(workbook_close(book.release()));
}

void Worksheet::save(const QString& path) const {
    const QFileInfo target(path);
    // A folder at the path would otherwise only fail at the rename, after the whole workbook had
    // been written.
    if (target.isDir()) {
        throw WorkbookError(QStringLiteral("%1 是一个文件夹").arg(path));
    }
    const QString folder = target.absolutePath();
    // Hidden beside the workbook, so that the rename at the end stays within one file system.
    QTemporaryFile temp(folder + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    // Opening creates the file and so reserves the unique name; it is closed at once so the
    // library can create and write it by name.
    if (!temp.open()) {
        throw WorkbookError(
            QStringLiteral("无法在文件夹 %1 中写入文件：%2").arg(folder, temp.errorString()));
    }
    temp.close();
    // If writing throws, temp still auto-removes on destruction, so the partial file disappears
    // and path is untouched.
    writeTo(temp.fileName());

    // An existing workbook keeps its permissions; a new one gets owner read-write and read for
    // group and others.
    const QFileDevice::Permissions permissions =
        target.exists() ? QFile::permissions(path)
                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temp.fileName(), permissions);
    std::error_code error;
    // std::filesystem::rename replaces an existing target, which QFile::rename does not do.
    std::filesystem::rename(QFile::encodeName(temp.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error) {
        throw WorkbookError(QStringLiteral("无法保存文件 %1：%2")
                                .arg(path, QString::fromLocal8Bit(error.message())));
    }
    // Only after a successful rename is auto-removal turned off, since the temporary name no
    // longer exists.
    temp.setAutoRemove(false);
}

}  // namespace platform
