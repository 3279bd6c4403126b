#include "session/grid_export.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/twips.h"
#include "platform/workbook.h"
#include "session/db_utility.h"
#include "session/trap.h"

namespace {

using platform::CellFormat;
using platform::FlexGrid;
using platform::place;

const QString kMark = QStringLiteral("√");
constexpr int kDialogWidth = 7710;
constexpr int kDialogHeight = 4020;
constexpr int kLabelLeft = 120;
constexpr int kBoxLeft = 2160;
constexpr int kStatusBarHeight = 300;
// Sheet rows (0-based) of the title block and of the grid's first row.
constexpr int kTitleRow = 0;
constexpr int kTagRow = 1;
constexpr int kDateRow = 2;
constexpr int kGridRow = 3;

// How a column's cells go out.
enum class ColumnKind {
    Text,            // left-aligned and centred columns: text cells
    Amounts,         // right-aligned columns: numbers with two decimals
    GeneralNumbers,  // general columns of plain decimals: numbers shown as the grid shows them
    GeneralText,     // other general columns: text cells, exactly as the grid shows them
};

// A decimal as a spreadsheet keeps and shows it unchanged: no blanks, sign "+", thousands
// separators, exponent or leading zero, no negative zero, and at most the 15 digits a
// spreadsheet number holds. Codes, telephone and account numbers that such a number would
// change ("007", "0755-8321", "6222020200012345678") are not plain.
bool isPlainDecimal(const QString& text) {
    static const QRegularExpression plain(QStringLiteral(R"(^-?(0|[1-9]\d*)(\.\d+)?$)"));
    if (!plain.match(text).hasMatch()) {
        return false;
    }
    const auto digits =
        std::count_if(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); });
    return digits <= 15 && !(text.startsWith(u'-') && platform::NumberOf(text) == 0.0);
}

// Right-aligned columns (alignment 6 to 8) hold amounts. A general column (9) holds numbers
// only when every data cell that is not blank is a plain decimal; one other text keeps the
// whole column as text, so that a code or telephone column never mixes numbers and texts.
ColumnKind kindOf(const FlexGrid& grid, int col) {
    const int alignment = grid.ColAlignment(col);
    if (alignment < FlexGrid::flexAlignRightTop) {
        return ColumnKind::Text;
    }
    if (alignment != FlexGrid::flexAlignGeneral) {
        return ColumnKind::Amounts;
    }
    bool seen = false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString text = grid.TextMatrix(r, col);
        if (text.isEmpty()) {
            continue;
        }
        if (!isPlainDecimal(text)) {
            return ColumnKind::GeneralText;
        }
        seen = true;
    }
    return seen ? ColumnKind::GeneralNumbers : ColumnKind::GeneralText;
}

// A plain decimal shown with as many decimals as it was written with.
QString plainFormat(const QString& text) {
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? QStringLiteral("0")
                     : QStringLiteral("0.") + QString(text.size() - point - 1, u'0');
}

// Values as the spreadsheet compares them: blanks are equal, a number never equals a text.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) {
        return a.isNull() && b.isNull();
    }
    const bool numberA = a.typeId() == QMetaType::Double;
    const bool numberB = b.typeId() == QMetaType::Double;
    if (numberA || numberB) {
        return numberA && numberB && a.toDouble() == b.toDouble();
    }
    return a.toString() == b.toString();
}

// The grid's two header rows (sheet rows first and first + 1): a run of equal headings in the
// first row becomes one cell, and a column whose two headings are equal one cell over both.
void mergeHeaders(platform::Worksheet& sheet, int first, int columns) {
    for (int c = 0; c < columns; ++c) {
        int e = c;
        while (e + 1 < columns && sameValue(sheet.value(first, e + 1), sheet.value(first, c))) {
            ++e;
        }
        if (e > c) {
            for (int k = c + 1; k <= e; ++k) {
                sheet.clear(first, k);
            }
            sheet.merge(first, c, first, e);
            // The run's last column is inside that merge: it cannot also span both rows.
            c = e;
            continue;
        }
        if (sameValue(sheet.value(first, c), sheet.value(first + 1, c))) {
            sheet.clear(first + 1, c);
            sheet.merge(first, c, first + 1, c);
        }
    }
}

}  // namespace

frmToExcel::frmToExcel() : Form(Kind::TopLevel) {
    setObjectName(QStringLiteral("frmToExcel"));
    setCaption(QString());
    // A fixed dialog without caption or control box above the main window, never in the task
    // bar, and not one of the main window's child windows.
    if (QMdiArea* host = platform::mdiHost()) {
        setParent(host->window());
    }
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(platform::twipsToPixels(kDialogWidth), platform::twipsToPixels(kDialogHeight));

    const std::array<QString, 3> captions = {QStringLiteral("Excel文件路径和名称"),
                                             QStringLiteral("文档标题"),
                                             QStringLiteral("工作表名称")};
    for (int i = 0; i < 3; ++i) {
        const int top = 120 + 420 * i;
        Label1[i] = platform::newLabel(this, captions[i], kLabelLeft, top + 45, kBoxLeft - 180, 255,
                                       QStringLiteral("Label1(%1)").arg(i));
        const int width = i == 0 ? 4965 : 5430;
        Text1[i] =
            platform::newTextBox(this, QStringLiteral("Text1(%1)").arg(i), kBoxLeft, top, width);
        platform::labelFor(Label1[i], Text1[i]);
    }
    Command1 =
        platform::newButton(this, QStringLiteral("Command1"), QString(), 7185, 120, 405, 330);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command1->setAccessibleName(QStringLiteral("选择文件"));
    Command1->setToolTip(Command1->accessibleName());
    setTabOrder(Text1[0], Command1);
    setTabOrder(Command1, Text1[1]);

    Check1 = platform::newCheckBox(this, QStringLiteral("Check1"),
                                   QStringLiteral("输出时启动Microsoft Excel程序"), kLabelLeft,
                                   1380, 4500);
    Check1->setChecked(true);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    place(Shape1, kLabelLeft, 1800, 7470, 1260);
    Grid1 = new FlexGrid(Shape1);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setAccessibleName(QStringLiteral("输出的列"));
    Grid1->setRows(2);
    Grid1->setCols(0);
    Grid1->setFixedCols(0);
    Grid1->setFixedRows(1);
    place(Grid1, 30, 30, 7410, 1200);

    Command2 = platform::newButton(this, QStringLiteral("Command2"), QStringLiteral("确定"), 5130,
                                   3165, 1140, 420);
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command3 = platform::newButton(this, QStringLiteral("Command3"), QStringLiteral("退出"), 6450,
                                   3165, 1140, 420);
    Command3->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    StatusBar1 = platform::newStatusBar(this, QStringLiteral("StatusBar1"), {}, 0);
    place(StatusBar1, 0, kDialogHeight - kStatusBarHeight, kDialogWidth, kStatusBarHeight);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Grid1, &FlexGrid::Click, this, [this] { Grid1_Click(); });
    connect(Grid1, &FlexGrid::DblClick, this, [this] { Grid1_DblClick(); });
}

void frmToExcel::Form_Load() {
    CenterForm(*this);
}

// The dialog has no close box: Esc is its way out besides 退出.
void frmToExcel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command3->click();
        return;
    }
    Form::keyPressEvent(event);
}

void frmToExcel::Config(FlexGrid& MGrid, const QString& TableName, const QString& title) {
    Load();
    Trap(ErrorBox::NumberText(), [&] {
        Grid = &MGrid;
        // A dialog opened again starts from fresh columns: no width or alignment of the last
        // grid stays behind.
        Grid1->setCols(0);
        Grid1->setCols(MGrid.Cols());
        for (int c = 0; c < MGrid.Cols(); ++c) {
            Grid1->setTextMatrix(0, c, MGrid.TextMatrix(0, c));
            Grid1->setFixedAlignment(c, MGrid.FixedAlignment(c));
            Grid1->setTextMatrix(1, c, kMark);
        }
        if (MGrid.FixedRows() == 2) {
            for (int c = 0; c < MGrid.Cols(); ++c) {
                const QString subtitle = MGrid.TextMatrix(1, c);
                if (platform::Trim(subtitle) != platform::Trim(Grid1->TextMatrix(0, c))) {
                    Grid1->setTextMatrix(0, c,
                                         Grid1->TextMatrix(0, c) + QStringLiteral("(") + subtitle +
                                             QStringLiteral(")"));
                }
            }
        }
        AutoColWidth(*Grid1, *this);
        for (int c = 0; c < Grid1->Cols(); ++c) {
            if (Grid1->TextMatrix(0, c).isEmpty()) {
                Grid1->setColWidth(c, 0);
                Grid1->setTextMatrix(1, c, QString());
            }
        }
        Text1[1]->setText(title);
        Text1[2]->setText(TableName);
    });
}

void frmToExcel::Command1_Click() {
    Trap(ErrorBox::NumberText(), [this] {
        const QString chosen = ui::GetSaveFileName(
            QString(), QStringLiteral("Excel文件 (*.xlsx);;所有文件 (*)"),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        if (!chosen.isEmpty()) {
            Text1[0]->setText(chosen);
        }
    });
}

void frmToExcel::Command2_Click() {
    if (Text1[2]->text().isEmpty() || Text1[1]->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入标题内容"));
        return;
    }
    if (To_Execl(Grid.data(), Text1[1]->text(), Text1[2]->text())) {
        Unload();
        return;
    }
    if (!stoppedByUser_) {
        ui::MsgBox(QStringLiteral("输出到Execl失败: ") + errorDescription_, ui::Buttons::Ok,
                   ui::Icon::Information);
    }
}

void frmToExcel::Grid1_Click() {
    const int c = Grid1->Col();
    if (c < 0 || c >= Grid1->Cols()) {
        return;
    }
    Grid1->setTextMatrix(1, c, kMark);
    Grid1->setColAlignment(c, FlexGrid::flexAlignCenterCenter);
}

void frmToExcel::Grid1_DblClick() {
    const int c = Grid1->Col();
    if (c < 0 || c >= Grid1->Cols()) {
        return;
    }
    Grid1->setTextMatrix(1, c, QString());
}

QString frmToExcel::RangeNom(int C, int J) {
    return platform::cellName(C, J);
}

bool frmToExcel::To_Execl(FlexGrid* Grid, const QString& Caption, const QString& ExName) {
    errorDescription_.clear();
    stoppedByUser_ = false;
    if (Text1[0]->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("请确定输出的文件名"), ui::Buttons::Ok, ui::Icon::None,
                   platform::exeName());
        return false;
    }
    const QString path = workbookPath(Text1[0]->text());
    if (path.isEmpty()) {
        return false;
    }
    Text1[0]->setText(path);
    if (Grid == nullptr) {
        errorDescription_ = QStringLiteral("要输出的表格已经关闭");
        return false;
    }
    if (Grid->Cols() != Grid1->Cols()) {
        errorDescription_ = QStringLiteral("表格的列已经改变，请关闭本窗口后重新输出");
        return false;
    }
    // The whole workbook is written anew: sheets it held before do not survive.
    if (QFileInfo::exists(path) &&
        ui::MsgBox(
            QStringLiteral("文件“%1”已存在。\n输出将替换整个工作簿，其中原有的工作表都不再保留。"
                           "\n要替换它吗？")
                .arg(path),
            ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes) {
        stoppedByUser_ = true;
        return false;
    }
    try {
        writeWorkbook(*Grid, Caption, ExName, path);
    } catch (const std::exception& e) {
        errorDescription_ = QString::fromUtf8(e.what());
        return false;
    }
    if (Check1->isChecked() && !ui::OpenWithProgram(path) && ui::isOpenableType(path)) {
        ui::MsgBox(QStringLiteral("工作簿已保存，但没有能打开它的程序：%1").arg(path),
                   ui::Buttons::Ok, ui::Icon::Information);
    }
    return true;
}

QString frmToExcel::workbookPath(const QString& typed) {
    QString path = typed.trimmed();
    // The console's working folder means nothing to the user.
    if (QFileInfo(path).isRelative()) {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(documents);
        path = QDir(documents).filePath(path);
    }
    const QFileInfo given(path);
    const QString named = given.suffix().isEmpty() ? path + QStringLiteral(".xlsx") : path;
    const QString folder = given.fileName().isEmpty() || given.isDir() ? path
                           : QFileInfo(named).isDir()                  ? named
                                                                       : QString();
    if (!folder.isEmpty()) {
        errorDescription_ =
            QStringLiteral("“%1”是一个文件夹，请在路径的最后写上工作簿的文件名").arg(folder);
        return {};
    }
    return QDir::cleanPath(named);
}

void frmToExcel::writeWorkbook(FlexGrid& grid, const QString& title, const QString& sheetName,
                               const QString& path) {
    std::vector<int> marked;
    for (int c = 0; c < Grid1->Cols(); ++c) {
        if (Grid1->TextMatrix(1, c) == kMark) {
            marked.push_back(c);
        }
    }
    const int columns = static_cast<int>(marked.size());
    if (columns == 0) {
        throw platform::WorkbookError(QStringLiteral("没有选择要输出的列"));
    }
    platform::Worksheet sheet(sheetName);

    using H = CellFormat::Horizontal;
    using V = CellFormat::Vertical;
    const CellFormat titleFormat{18, H::Centre, V::Distributed, false, {}};
    const CellFormat tagFormat{12, H::Centre, V::Distributed, false, {}};
    const CellFormat dateFormat{10, H::Right, V::Distributed, false, {}};
    sheet.setRow(kTitleRow, 24, titleFormat);
    sheet.setRow(kTagRow, 16.5, tagFormat);
    sheet.setRow(kDateRow, 0, dateFormat);
    sheet.setRow(kGridRow, 0, CellFormat{0, H::Centre, V::Distributed, false, {}});
    sheet.write(kTitleRow, 0, title, titleFormat);
    sheet.write(kTagRow, 0, Tag, tagFormat);
    sheet.write(
        kDateRow, 0,
        QStringLiteral("打印日期：") + platform::today().toString(QStringLiteral("yyyy年MM月dd日")),
        dateFormat);
    if (columns > 1) {
        for (int row : {kTitleRow, kTagRow, kDateRow}) {
            sheet.merge(row, 0, row, columns - 1);
        }
    }

    for (int k = 0; k < columns; ++k) {
        sheet.setColumnWidth(k, grid.ColWidth(marked[k]) / 100.0);
    }
    std::vector<ColumnKind> kinds;
    for (int c : marked) {
        kinds.push_back(kindOf(grid, c));
    }
    for (int r = 0; r < grid.Rows(); ++r) {
        const bool header = r < grid.FixedRows();
        for (int k = 0; k < columns; ++k) {
            const QString text = grid.TextMatrix(r, marked[k]);
            CellFormat format{10.5, H::General, V::Bottom, true, QStringLiteral("@")};
            if (r == 0) {
                format.horizontal = H::Centre;
                format.vertical = V::Distributed;
            }
            QVariant value(text);
            switch (kinds[k]) {
                case ColumnKind::Amounts:
                    format.numberFormat = QStringLiteral("0.00_ ");
                    if (const auto number = platform::NumberOf(text); number && !header) {
                        value = *number;
                    }
                    break;
                case ColumnKind::GeneralNumbers:
                    // A blank stays general: a number typed into it later is a number.
                    if (!header && text.isEmpty()) {
                        format.numberFormat.clear();
                    } else if (!header) {
                        format.numberFormat = plainFormat(text);
                        value = *platform::NumberOf(text);
                    }
                    break;
                case ColumnKind::Text:
                case ColumnKind::GeneralText:
                    break;
            }
            sheet.write(kGridRow + r, k, value, format);
        }
    }
    if (grid.FixedRows() == 2 && grid.Rows() >= 2) {
        mergeHeaders(sheet, kGridRow, columns);
    }
    sheet.save(path);
}
