#include "accounts/expense_categories.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <optional>

#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::FlexGrid;
using platform::leftOf;
using platform::place;

// Windows colours &HFF0000, &HFF, &HFF00 and the light blue &H00FEF1E9.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kLightBlue(0xE9, 0xF1, 0xFE);

const QString kSet = QStringLiteral("设置");
const QString kSave = QStringLiteral("保存");
const QString kStop = QStringLiteral("终止");
const QString kRestart = QStringLiteral("启用");
const QString kDelete = QStringLiteral("删除");

// Columns of the category grid and of the accounts grid.
constexpr int kName = 1;
constexpr int kTax = 2;
constexpr int kAccounts = 3;
constexpr int kSaveCol = 4;
constexpr int kState = 5;
constexpr int kCode = 1;
constexpr int kAccountName = 2;
constexpr int kAction = 3;

constexpr int kMargin = 120;
constexpr int kGridTop = 450;
constexpr int kGridHeight = 6300;
constexpr int kStatusBarHeight = 375;
constexpr int kCellButtonWidth = 255;
constexpr int kCellButtonHeight = 285;
// Room for the grid's frame and its vertical scroll bar.
constexpr int kScrollRoom = 330;

ErrorBox errorBox() {
    return ErrorBox::Numbered(QStringLiteral("提示"));
}

void tell(const QString& text) {
    ui::MsgBox(text);
}

bool confirm(const QString& text) {
    return ui::MsgBox(text, ui::Buttons::YesNo) == ui::Answer::Yes;
}

// The headings, padded with blanks to the widths of their columns, show trimmed and centred.
void setHeadings(FlexGrid* grid, const QString& format) {
    grid->setFormatString(format);
    grid->centreHeadings();
}

int gridWidth(const FlexGrid* grid) {
    int width = kScrollRoom;
    for (int c = 0; c < grid->Cols(); ++c) {
        width += grid->ColWidth(c);
    }
    return width;
}

void setLink(FlexGrid* grid, int row, int col, const QString& text, const QColor& colour) {
    grid->setTextMatrix(row, col, text);
    grid->setCellForeColor(row, col, colour);
}

// Brings the current cell into view, so that what floats over it lands on it.
void showCurrentCell(FlexGrid* grid) {
    static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(grid->Row(), grid->Col()));
}

QToolButton* cellButton(QWidget* parent, const QString& name, const QString& accessible) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(accessible);
    b->setToolTip(accessible);
    place(b, 0, 0, kCellButtonWidth, kCellButtonHeight);
    b->hide();
    return b;
}

}  // namespace

frm会计科目类别设置::frm会计科目类别设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm会计科目类别设置"));
    setCaption(QStringLiteral("费用类别设置"));

    Check1 = platform::newCheckBox(this, QStringLiteral("Check1"),
                                   QStringLiteral("显示已终止的类别"), kMargin, 90, 2400);

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("费用类别"));
    // A click acts on the cell under the pointer: the arrows only move.
    MSFlexGrid1->setClickOnRowKeys(false);
    setHeadings(MSFlexGrid1,
                QStringLiteral("序   |<科目类别%1|<税额科目%2|^对应科目    |^处理    |^处理 ")
                    .arg(QString(59, QLatin1Char(' ')), QString(54, QLatin1Char(' '))));
    const int width = gridWidth(MSFlexGrid1);
    place(MSFlexGrid1, kMargin, kGridTop, width, kGridHeight);

    Text1 = platform::newTextBox(this, QStringLiteral("Text1"), 0, 0, 0);
    Text1->setAccessibleName(QStringLiteral("科目类别"));
    QPalette light = Text1->palette();
    light.setColor(QPalette::Base, kLightBlue);
    Text1->setPalette(light);
    Text1->setFrame(false);
    Text1->hide();
    Command2 = cellButton(this, QStringLiteral("Command2"), QStringLiteral("选择税额科目"));

    buildPanel();

    StatusBar1 = platform::newStatusBar(this, QStringLiteral("StatusBar1"), {}, 0);
    const int inner = kGridTop + kGridHeight + kMargin;
    place(StatusBar1, 0, inner, width + 2 * kMargin, kStatusBarHeight);
    setFixedSize(platform::twipsToPixels(width + 2 * kMargin),
                 platform::twipsToPixels(inner + kStatusBarHeight));

    connect(Check1, &QCheckBox::clicked, this, [this] { 科目类别列表(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1, &FlexGrid::Scroll, this, [this] {
        Text1->hide();
        closePanel();
    });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (nameRow_ >= MSFlexGrid1->FixedRows() && nameRow_ < MSFlexGrid1->Rows()) {
            MSFlexGrid1->setTextMatrix(nameRow_, kName, text);
        }
    });
    connect(Command2, &QToolButton::clicked, this, [this] {
        Command2->hide();
        frm会计科目浏览::Open(accounts::kCategoryTaxWord, this, false);
    });
    connect(Command1, &QToolButton::clicked, this,
            [this] { frm会计科目浏览::Open(accounts::kCategoryWord, this, false); });
    connect(Image1, &QToolButton::clicked, this, [this] { closePanel(); });
    connect(MSFlexGrid2, &FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
}

void frm会计科目类别设置::buildPanel() {
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    Picture1->setLineWidth(2);
    Picture1->setAutoFillBackground(true);
    QPalette light = Picture1->palette();
    light.setColor(QPalette::Window, kLightBlue);
    Picture1->setPalette(light);

    MSFlexGrid2 = new FlexGrid(Picture1);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setAccessibleName(QStringLiteral("对应科目"));
    MSFlexGrid2->setClickOnRowKeys(false);
    setHeadings(MSFlexGrid2,
                QStringLiteral("序  |<科目编号%1|<科目名称%2|^处理 ")
                    .arg(QString(16, QLatin1Char(' ')), QString(28, QLatin1Char(' '))));
    const int width = gridWidth(MSFlexGrid2);
    constexpr int kTitleHeight = 420;
    constexpr int kAccountsHeight = 4200;
    place(MSFlexGrid2, kMargin, kTitleHeight, width, kAccountsHeight);

    Label1 = platform::newLabel(Picture1, QStringLiteral("对应科目设置"), kMargin, 90,
                                width - kCellButtonWidth - 60, 285, QStringLiteral("Label1"));
    Image1 = new QToolButton(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(QStringLiteral("×"));
    Image1->setAccessibleName(QStringLiteral("关闭"));
    Image1->setToolTip(QStringLiteral("关闭"));
    Image1->setAutoRaise(true);
    place(Image1, kMargin + width - kCellButtonWidth, 75, kCellButtonWidth, kCellButtonHeight);
    Command1 = cellButton(Picture1, QStringLiteral("Command1"), QStringLiteral("选择科目"));
    new platform::PanelKeys(Picture1, Image1);

    const int panelWidth = width + 2 * kMargin;
    const int panelHeight = kTitleHeight + kAccountsHeight + kMargin;
    // Over the lower right part of the category grid, clear of its first rows.
    place(Picture1, leftOf(MSFlexGrid1) + platform::widthOf(MSFlexGrid1) - panelWidth - 240,
          kGridTop + kGridHeight - panelHeight - 60, panelWidth, panelHeight);
    Picture1->hide();
}

void frm会计科目类别设置::Form_Load() {
    FixBorder();
    MSFlexGrid1->setAllowBigSelection(false);
    MSFlexGrid2->setAllowBigSelection(false);
    MSFlexGrid1->setMergeCells(FlexGrid::flexMergeFree);
    MSFlexGrid1->setMergeRow(0, true);
    科目类别列表();
}

// The list is read before the window is first shown: the editor is placed again once the grid
// has its final size and scroll position.
void frm会计科目类别设置::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (editorPending_) {
        floatNameEditor();
    }
}

void frm会计科目类别设置::科目类别列表() {
    Trap(errorBox(), [this] {
        ReopenConnection();
        QString sql = QStringLiteral(
            "SELECT 科目类别.ID, 科目类别.类别, 科目类别.终止, 科目类别.税额科目, 财务科目.科目名称"
            " From 科目类别 Left OUTER JOIN 财务科目 ON 科目类别.税额科目 = 财务科目.科目代号");
        if (!Check1->isChecked()) {
            sql += QStringLiteral(" Where 科目类别.终止 =0");
        }
        sql += QStringLiteral(" Order By 科目类别.类别");
        const db::Rows rows = gConn.query(sql);

        MSFlexGrid1->hide();
        MSFlexGrid1->setRows(1);
        taxRow_ = -1;
        // The rows made at once: a grid of thousands is otherwise grown a row at a time.
        MSFlexGrid1->setRows(rows.size() + 1);
        for (int row = 1; row <= rows.size(); ++row) {
            const db::Row& r = rows[row - 1];
            MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
            MSFlexGrid1->setTextMatrix(row, kName, r.text(1));
            MSFlexGrid1->setTextMatrix(row, kTax, r.text(3) + QLatin1Char(' ') + r.text(4));
            setLink(MSFlexGrid1, row, kAccounts, kSet, kBlue);
            setLink(MSFlexGrid1, row, kSaveCol, kSave, kBlue);
            writeState(row, r.toInt(2) != 0);
            MSFlexGrid1->setRowData(row, r.toInt(0));
        }
        MSFlexGrid1->show();
        appendEmptyCategoryRow(true);
    });
}

// The empty row for a new category: "保存" alone, in the grid's own colour.
void frm会计科目类别设置::appendEmptyCategoryRow(bool numbered) {
    const int row = MSFlexGrid1->Rows();
    MSFlexGrid1->setRows(row + 1);
    if (numbered) {
        MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
    }
    MSFlexGrid1->setTextMatrix(row, kSaveCol, kSave);
    MSFlexGrid1->setRowData(row, 0);
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(kName);
    closePanel();
    Text1->hide();
    Command2->hide();
    floatNameEditor();
}

void frm会计科目类别设置::writeState(int row, bool stopped) {
    setLink(MSFlexGrid1, row, kState, stopped ? kRestart : kStop, stopped ? kGreen : kRed);
}

void frm会计科目类别设置::MSFlexGrid1_Click() {
    closePanel();
    Text1->hide();
    Command2->hide();
    // A click on a heading, the row numbers or below the rows leaves every row alone.
    if (MSFlexGrid1->MouseRow() < MSFlexGrid1->FixedRows() ||
        MSFlexGrid1->MouseCol() < MSFlexGrid1->FixedCols()) {
        return;
    }
    actOnCategoryCell();
}

void frm会计科目类别设置::actOnCategoryCell() {
    const int row = MSFlexGrid1->Row();
    switch (MSFlexGrid1->Col()) {
        case kName:
            floatNameEditor();
            break;
        case kTax:
            floatTaxButton();
            break;
        case kAccounts:
            if (!MSFlexGrid1->TextMatrix(row, kAccounts).isEmpty()) {
                openAccounts();
            }
            break;
        case kSaveCol:
            保存类别();
            break;
        case kState:
            if (MSFlexGrid1->TextMatrix(row, kState) == kStop) {
                终止类别();
            } else if (MSFlexGrid1->TextMatrix(row, kState) == kRestart) {
                启用类别();
            }
            break;
        default:
            break;
    }
}

void frm会计科目类别设置::floatNameEditor() {
    showCurrentCell(MSFlexGrid1);
    editorPending_ = !isVisible();
    nameRow_ = -1;
    Text1->setText(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), kName));
    nameRow_ = MSFlexGrid1->Row();
    place(Text1, leftOf(MSFlexGrid1) + MSFlexGrid1->CellLeft(),
          platform::topOf(MSFlexGrid1) + MSFlexGrid1->CellTop(), MSFlexGrid1->CellWidth(),
          MSFlexGrid1->CellHeight());
    Text1->show();
    Text1->raise();
}

void frm会计科目类别设置::floatTaxButton() {
    showCurrentCell(MSFlexGrid1);
    taxRow_ = MSFlexGrid1->Row();
    place(
        Command2,
        leftOf(MSFlexGrid1) + MSFlexGrid1->CellLeft() + MSFlexGrid1->CellWidth() - kCellButtonWidth,
        platform::topOf(MSFlexGrid1) + MSFlexGrid1->CellTop(), kCellButtonWidth, kCellButtonHeight);
    Command2->show();
    Command2->raise();
}

void frm会计科目类别设置::openAccounts() {
    Trap(errorBox(), [this] {
        const std::optional<QString> name = savedName(MSFlexGrid1->Row());
        if (!name) {
            return;
        }
        panelCategory_ =
            session::RecordWithId(QStringLiteral("科目类别"),
                                  {QStringLiteral("ID"), MSFlexGrid1->RowData(MSFlexGrid1->Row())},
                                  {QStringLiteral("类别"), *name});
        // The accounts of the category read, and no other's of the same name.
        db::Rows rows;
        if (!session::ReadUnderRecord(panelCategory_, [&] { rows = categoryAccountRows(*name); })) {
            categoryGone();
            return;
        }
        showCategoryAccounts(*name, rows);
        Image1->setDown(false);
        Picture1->show();
        Picture1->raise();
        // Placed again now that the panel is laid out.
        floatAccountButton();
    });
}

std::optional<QString> frm会计科目类别设置::savedName(int row) {
    ReopenConnection();
    const db::Rows rows = gConn.query(QStringLiteral("Select 类别 From 科目类别 Where ID = ?"),
                                      {MSFlexGrid1->RowData(row)});
    if (rows.empty()) {
        categoryGone();
        return std::nullopt;
    }
    return rows.front().text(0);
}

void frm会计科目类别设置::categoryGone() {
    tell(QStringLiteral("该类别已不存在，列表将重新读取"));
    科目类别列表();
}

void frm会计科目类别设置::保存类别() {
    Trap(errorBox(), [this] {
        const int row = MSFlexGrid1->Row();
        const int last = MSFlexGrid1->Rows() - 1;
        const QString name = MSFlexGrid1->TextMatrix(row, kName);
        if (platform::Trim(name).isEmpty()) {
            tell(QStringLiteral("请输入类别"));
            return;
        }
        const QString duplicate = name + QStringLiteral("有重复，请输入新的类别");
        for (int r = 1; r < last; ++r) {
            if (r != row && MSFlexGrid1->TextMatrix(r, kName) == name) {
                tell(duplicate);
                return;
            }
        }
        const qint64 id = MSFlexGrid1->RowData(row);
        // Stopped categories and rows not listed count too.
        ReopenConnection();
        if (gConn
                .scalar(QStringLiteral("Select Count(*) From 科目类别 Where 类别 = ? And ID <> ?"),
                        {name, id})
                .toLongLong() > 0) {
            tell(duplicate);
            return;
        }
        const QString code = platform::FirstWord(MSFlexGrid1->TextMatrix(row, kTax));
        const QVariant tax = textOrNull(code);
        if (id != 0) {
            ReopenConnection();
            if (!gConn.execOne(
                    QStringLiteral("Update 科目类别 Set 类别 = ?, 税额科目 = ? Where ID = ?"),
                    {name, tax, id})) {
                categoryGone();
            }
            return;
        }
        ReopenConnection();
        const qint64 newId = gConn.insert(
            QStringLiteral("Insert Into 科目类别(类别, 税额科目) Values(?, ?)"), {name, tax});
        MSFlexGrid1->setRowData(row, newId);
        setLink(MSFlexGrid1, row, kAccounts, kSet, kBlue);
        setLink(MSFlexGrid1, row, kSaveCol, kSave, kBlue);
        writeState(row, false);
        appendEmptyCategoryRow(false);
    });
}

void frm会计科目类别设置::终止类别() {
    switchCategory(true);
}

void frm会计科目类别设置::启用类别() {
    switchCategory(false);
}

void frm会计科目类别设置::switchCategory(bool stop) {
    Trap(errorBox(), [this, stop] {
        const int row = MSFlexGrid1->Row();
        if (MSFlexGrid1->RowData(row) == 0) {
            return;
        }
        const std::optional<QString> name = savedName(row);
        if (!name) {
            return;
        }
        const QString question = stop ? QStringLiteral("确认要终止%1这个类别?")
                                      : QStringLiteral("确认要再次启用%1这个类别?");
        if (!confirm(question.arg(*name))) {
            return;
        }
        // By the row's identity: while the question was up another console may have deleted
        // the category and added its name again.
        ReopenConnection();
        if (!gConn.execOne(QStringLiteral("Update 科目类别 Set 终止 = ? Where ID = ?"),
                           {stop ? 1 : 0, MSFlexGrid1->RowData(row)})) {
            categoryGone();
            return;
        }
        writeState(row, stop);
    });
}

void frm会计科目类别设置::LoadCategoryAccounts(const QString& name) {
    ReopenConnection();
    showCategoryAccounts(name, categoryAccountRows(name));
}

db::Rows frm会计科目类别设置::categoryAccountRows(const QString& name) {
    return gConn.query(
        QStringLiteral("SELECT ID, 类别, 科目代号, 科目名称 From 科目类别对应科目 Where 类别 = ?"
                       " Order By Len(科目代号), 科目代号"),
        {name});
}

void frm会计科目类别设置::showCategoryAccounts(const QString& name, const db::Rows& rows) {
    Label1->setText(QStringLiteral("【") + name + QStringLiteral("】 对应科目设置"));
    MSFlexGrid2->hide();
    MSFlexGrid2->setRows(1);
    for (const db::Row& r : rows) {
        const int row = MSFlexGrid2->Rows();
        MSFlexGrid2->setRows(row + 1);
        MSFlexGrid2->setTextMatrix(row, 0, QString::number(row));
        MSFlexGrid2->setTextMatrix(row, kCode, r.text(2));
        MSFlexGrid2->setTextMatrix(row, kAccountName, r.text(3));
        setLink(MSFlexGrid2, row, kAction, kDelete, kRed);
        MSFlexGrid2->setRowData(row, r.toInt(0));
    }
    MSFlexGrid2->show();
    appendEmptyAccountRow(true);
}

void frm会计科目类别设置::appendEmptyAccountRow(bool numbered) {
    const int row = MSFlexGrid2->Rows();
    MSFlexGrid2->setRows(row + 1);
    if (numbered) {
        MSFlexGrid2->setTextMatrix(row, 0, QString::number(row));
    }
    MSFlexGrid2->setRowData(row, 0);
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setCol(kAccountName);
    floatAccountButton();
    MSFlexGrid2->setTextMatrix(row, kAction, kSave);
}

void frm会计科目类别设置::MSFlexGrid2_Click() {
    Command1->hide();
    if (MSFlexGrid2->MouseRow() < MSFlexGrid2->FixedRows() ||
        MSFlexGrid2->MouseCol() < MSFlexGrid2->FixedCols()) {
        return;
    }
    const int row = MSFlexGrid2->Row();
    if (MSFlexGrid2->Col() == kAction) {
        const QString action = MSFlexGrid2->TextMatrix(row, kAction);
        if (action == kDelete) {
            deleteAccount(row);
        } else if (action == kSave) {
            保存对应();
        }
        return;
    }
    if (row == MSFlexGrid2->Rows() - 1) {
        MSFlexGrid2->setCol(kAccountName);
        floatAccountButton();
    }
}

void frm会计科目类别设置::floatAccountButton() {
    showCurrentCell(MSFlexGrid2);
    place(Command1,
          leftOf(MSFlexGrid2) + MSFlexGrid2->CellLeft() + MSFlexGrid2->CellWidth() -
              platform::widthOf(Command1),
          platform::topOf(MSFlexGrid2) + MSFlexGrid2->CellTop(), platform::widthOf(Command1),
          platform::heightOf(Command1));
    Command1->show();
    Command1->raise();
}

void frm会计科目类别设置::deleteAccount(int row) {
    const QString code = MSFlexGrid2->TextMatrix(row, kCode);
    const QString name = MSFlexGrid2->TextMatrix(row, kAccountName);
    if (!confirm(QStringLiteral("确认要删除 ") + code + QLatin1Char(' ') + name +
                 QStringLiteral(" 这个对应科目？"))) {
        return;
    }
    Trap(errorBox(), [this, row] {
        ReopenConnection();
        // Only while the category is still the one the panel shows.
        if (!session::WriteUnderRecord(
                panelCategory_,
                [&] {
                    return gConn.execOne(
                        QStringLiteral("Delete From 科目类别对应科目 Where ID = ? And 类别 = ?"),
                        {MSFlexGrid2->RowData(row), panelCategory_.key.value});
                },
                session::RowNotWritten{
                    .recordGone =
                        [this] {
                            closePanel();
                            categoryGone();
                        },
                    .rowGone =
                        [this] {
                            tell(QStringLiteral("该对应科目已不存在，列表将重新读取"));
                            LoadCategoryAccounts(panelCategory_.key.value.toString());
                        }})) {
            return;
        }
        platform::afterDelete(MSFlexGrid2);
        MSFlexGrid2->RemoveItem(row);
        for (int r = row; r < MSFlexGrid2->Rows(); ++r) {
            MSFlexGrid2->setTextMatrix(r, 0, QString::number(r));
        }
    });
}

void frm会计科目类别设置::保存对应() {
    Trap(errorBox(), [this] {
        const int row = MSFlexGrid2->Row();
        const int last = MSFlexGrid2->Rows() - 1;
        const QString code = MSFlexGrid2->TextMatrix(row, kCode);
        const QString name = MSFlexGrid2->TextMatrix(row, kAccountName);
        if (name.isEmpty() || code.isEmpty()) {
            tell(QStringLiteral("请选择科目"));
            return;
        }
        for (int r = 1; r < last; ++r) {
            if (MSFlexGrid2->TextMatrix(r, kCode) == code) {
                tell(code + QLatin1Char(' ') + name + QStringLiteral("已经存在"));
                return;
            }
        }
        ReopenConnection();
        qint64 id = 0;
        if (!session::WriteUnderRecord(
                panelCategory_,
                [&] {
                    id = gConn.insert(QStringLiteral("Insert Into 科目类别对应科目(类别, 科目代号, "
                                                     "科目名称) Values(?, ?, ?)"),
                                      {panelCategory_.key.value, code, name});
                },
                session::Answer([this] {
                    closePanel();
                    categoryGone();
                }))) {
            return;
        }
        MSFlexGrid2->setRowData(row, id);
        setLink(MSFlexGrid2, row, kAction, kDelete, kRed);
        appendEmptyAccountRow(false);
    });
}

void frm会计科目类别设置::closePanel() {
    Picture1->hide();
}

void frm会计科目类别设置::receiveAccountText(const QString& word, const QString& text) {
    // The row the button was on, wherever the current cell has moved since.
    if (word == accounts::kCategoryTaxWord && taxRow_ >= MSFlexGrid1->FixedRows() &&
        taxRow_ < MSFlexGrid1->Rows()) {
        MSFlexGrid1->setTextMatrix(taxRow_, kTax, text);
    }
}

// An account joins the category through the empty row only: a saved row keeps what it holds.
void frm会计科目类别设置::receiveAccount(const QString& word, const QString& code,
                                         const QString& name) {
    if (word != accounts::kCategoryWord) {
        return;
    }
    const int last = MSFlexGrid2->Rows() - 1;
    if (last < MSFlexGrid2->FixedRows() || MSFlexGrid2->RowData(last) != 0) {
        return;
    }
    MSFlexGrid2->setTextMatrix(last, kCode, code);
    MSFlexGrid2->setTextMatrix(last, kAccountName, name);
}
