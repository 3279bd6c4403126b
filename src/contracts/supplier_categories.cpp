/*
 * Edits the supplier categories as a grid whose rows are typed into in place: two frameless line
 * editors float over the code and name cells and copy each keystroke into the grid, and a click on
 * the goods or services cell flips its mark. Nothing reaches the table until 确定, which writes the
 * add row or the current row in one transaction and carries a changed code over to the suppliers.
 * The window is either browsing or adding one new last row. The 新增/取消 button switches between the
 * two, and a category found gone reads the whole list again.
 */
#include "contracts/supplier_categories.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "db/connection.h"
#include "platform/app_info.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::Mode;
using platform::place;

// Column 0 holds the row's ordinal and kIdCol the table ID, which Form_Load hides by giving it
// zero width. A new row leaves the ID cell empty until its insert succeeds.
constexpr int kCodeCol = 1;
constexpr int kNameCol = 2;
constexpr int kGoodsCol = 3;
constexpr int kServicesCol = 4;
constexpr int kIdCol = 5;

// Placement values are in twips and become pixels only through place and twipsToPixels.
constexpr int kMargin = 120;
constexpr int kGridHeight = 4200;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;
// Room for the grid's frame and its vertical scroll bar.
constexpr int kScrollRoom = 330;

// Only a cell showing kOn is saved as 1; any other text is saved as 0.
const QString kOn = QStringLiteral("●");
const QString kOff = QStringLiteral("○");
// Windows colour &H00FEF1E9.
const QColor kLightBlue(0xE9, 0xF1, 0xFE);

// The box that Trap uses to report failures, captioned with the program's executable name.
ErrorBox windowBox() {
    return ErrorBox::Text(platform::exeName());
}

// An empty cell is stored as an empty text, never as NULL.
QString cellText(const platform::FlexGrid& grid, int row, int col) {
    const QString text = grid.TextMatrix(row, col);
    return text.isNull() ? QStringLiteral("") : text;
}

// Any nonzero stored value, such as 2 or -1, shows as kOn; NULL converts to 0 and shows as kOff.
QString mark(const QVariant& stored) {
    return stored.toLongLong() != 0 ? kOn : kOff;
}

// Stays hidden until floatEditor lays it over a cell of the grid.
QLineEdit* cellEditor(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->setFrame(false);
    QPalette light = box->palette();
    light.setColor(QPalette::Base, kLightBlue);
    box->setPalette(light);
    box->hide();
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left,
                    int top) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    place(b, left, top, kButtonWidth, kButtonHeight);
    return b;
}

}  // namespace

frmKC供应商类别设置::frmKC供应商类别设置() : Form(Kind::TopLevel) {
    setObjectName(QStringLiteral("frmKC供应商类别设置"));
    setCaption(QStringLiteral("供应商类别设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("供应商类别"));
    // A click edits or toggles the cell: the arrows only move.
    MSFlexGrid1->setClickOnRowKeys(false);
    MSFlexGrid1->setFormatString(
        QStringLiteral("序 |<代号        |<类别                      |^物资  |^服务  |"));
    // The grid is exactly as wide as columns 0 to 4 plus room for the scroll bar. The hidden ID
    // column is not counted.
    int width = kScrollRoom;
    for (int c = 0; c < kIdCol; ++c) {
        width += MSFlexGrid1->ColWidth(c);
    }
    place(MSFlexGrid1, kMargin, kMargin, width, kGridHeight);

    Text1 = cellEditor(this, QStringLiteral("Text1"), QStringLiteral("代号"));
    Text2 = cellEditor(this, QStringLiteral("Text2"), QStringLiteral("类别"));

    const int top = kMargin + kGridHeight + kMargin;
    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("新增"), kMargin, top);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("确定"),
                      kMargin + kButtonWidth + kMargin, top);
    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("退出"),
                      kMargin + 2 * (kButtonWidth + kMargin), top);
    // The window fits the grid with a margin on each side and ends one margin below the button
    // row.
    resize(platform::twipsToPixels(width + 2 * kMargin),
           platform::twipsToPixels(top + kButtonHeight + kMargin));
    setTabOrder(MSFlexGrid1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    mode_.captions(Command1,
                   {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});

    connect(MSFlexGrid1, &platform::FlexGrid::Click, this,
            [this] { Trap(windowBox(), [this] { MSFlexGrid1_Click(); }); });
    connect(MSFlexGrid1, &platform::FlexGrid::RowColChange, this, [this] {
        // The editors belong to their row: moving to another one puts them away.
        if (MSFlexGrid1->Row() != editorRow_) {
            hideEditors();
        }
    });
    // Both editors write only while they are bound to an existing data row. editorRow_ is -1 while
    // they are hidden or while floatEditor loads their text.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (editorRow_ > 0 && editorRow_ < MSFlexGrid1->Rows()) {
            MSFlexGrid1->setTextMatrix(editorRow_, kCodeCol, text);
        }
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (editorRow_ > 0 && editorRow_ < MSFlexGrid1->Rows()) {
            MSFlexGrid1->setTextMatrix(editorRow_, kNameCol, text);
        }
    });
    // Enter goes from code to name and then from name back to the grid on the goods column. Each
    // press hides the editor it leaves.
    connect(Text1, &QLineEdit::returnPressed, this, [this] {
        Text1->hide();
        MSFlexGrid1->setCol(kNameCol);
        floatEditor(Text2, kNameCol);
        Text2->setFocus();
    });
    connect(Text2, &QLineEdit::returnPressed, this, [this] {
        Text2->hide();
        MSFlexGrid1->setCol(kGoodsCol);
        MSFlexGrid1->setFocus();
    });
    TrapClicks(Command1, windowBox(), [this] { Command1_Click(); });
    TrapClicks(Command2, windowBox(), [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmKC供应商类别设置::keyPressEvent(QKeyEvent* event) {
    // Esc puts an open editor away, and otherwise leaves as "退出" does.
    if (event->key() != Qt::Key_Escape) {
        Form::keyPressEvent(event);
        return;
    }
    if (Text1->isVisible() || Text2->isVisible()) {
        hideEditors();
        MSFlexGrid1->setFocus();
        return;
    }
    Unload();
}

void frmKC供应商类别设置::Form_Load() {
    FixBorder();
    CenterForm(*this);
    Trap(windowBox(), [this] { readCategories(); });
    // The column is hidden only after the read, but it keeps the IDs that Command2 relies on.
    MSFlexGrid1->setColWidth(kIdCol, 0);
}

void frmKC供应商类别设置::readCategories() {
    const db::Rows rows = gConn.query(QStringLiteral(
        "SELECT ID, 供方类别编号, 类别名称, 物资, 服务 FROM 供方类别 Order By 供方类别编号"));
    // A read during an add drops the unsaved new row, because the list is rebuilt in browse mode.
    hideEditors();
    mode_.set(Mode::Browse);
    platform::FlexGrid& grid = *MSFlexGrid1;
    grid.setRows(1);
    grid.setRows(1 + rows.size());
    int r = 0;
    for (const db::Row& row : rows) {
        ++r;
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, kCodeCol, row.text(1));
        grid.setTextMatrix(r, kNameCol, row.text(2));
        grid.setTextMatrix(r, kGoodsCol, mark(row.value(3)));
        grid.setTextMatrix(r, kServicesCol, mark(row.value(4)));
        grid.setTextMatrix(r, kIdCol, row.text(0));
    }
    // The last category, the one with the highest code, becomes current.
    if (r > 0) {
        grid.setRow(r);
        return;
    }
    // No category yet: the first one is typed at once.
    appendNewRow();
}

// The new row starts with both marks off and no ID, and its code editor opens at once.
void frmKC供应商类别设置::appendNewRow() {
    hideEditors();
    platform::FlexGrid& grid = *MSFlexGrid1;
    const int row = grid.Rows();
    grid.setRows(row + 1);
    grid.setTextMatrix(row, 0, QString::number(row));
    grid.setTextMatrix(row, kGoodsCol, kOff);
    grid.setTextMatrix(row, kServicesCol, kOff);
    grid.setRow(row);
    grid.setCol(kCodeCol);
    floatEditor(Text1, kCodeCol);
    Text1->setFocus();
    mode_.set(Mode::Add);
}

void frmKC供应商类别设置::floatEditor(QLineEdit* editor, int col) {
    platform::FlexGrid& grid = *MSFlexGrid1;
    // Scrolling the cell into view first makes CellLeft and CellTop describe a visible cell.
    static_cast<QAbstractItemView&>(grid).scrollTo(grid.model()->index(grid.Row(), col));
    // This unbinds the editor so that loading the cell's text does not write it into the row the
    // editor held before.
    editorRow_ = -1;
    editor->setText(grid.TextMatrix(grid.Row(), col));
    editorRow_ = grid.Row();
    // Cell offsets are relative to the grid, so the grid's own position is added to place the
    // editor on the window.
    place(editor, platform::leftOf(&grid) + grid.CellLeft(),
          platform::topOf(&grid) + grid.CellTop(), grid.CellWidth(), grid.CellHeight());
    editor->show();
    editor->raise();
}

void frmKC供应商类别设置::hideEditors() {
    Text1->hide();
    Text2->hide();
    editorRow_ = -1;
}

// In browse mode this adds a row; in add mode it cancels the add by removing the last row.
void frmKC供应商类别设置::Command1_Click() {
    if (mode_.is(Mode::Browse)) {
        appendNewRow();
        return;
    }
    hideEditors();
    platform::FlexGrid& grid = *MSFlexGrid1;
    // The only row stays until it is saved: the table has no category yet.
    if (grid.Rows() <= 2) {
        return;
    }
    grid.setRows(grid.Rows() - 1);
    grid.setRow(grid.Rows() - 1);
    mode_.set(Mode::Browse);
}

void frmKC供应商类别设置::MSFlexGrid1_Click() {
    platform::FlexGrid& grid = *MSFlexGrid1;
    const int row = grid.Row();
    if (row < 1) {
        return;
    }
    // Removing the last row does not shift the clicked row, which always lies above it.
    if (mode_.is(Mode::Add) && row != grid.Rows() - 1) {
        // Leaving the new row drops it, whatever was typed into it.
        hideEditors();
        grid.setRows(grid.Rows() - 1);
        mode_.set(Mode::Browse);
    }
    if (row != editorRow_) {
        hideEditors();
    }
    switch (grid.Col()) {
        case kCodeCol:
            Text2->hide();
            floatEditor(Text1, kCodeCol);
            break;
        case kNameCol:
            Text1->hide();
            floatEditor(Text2, kNameCol);
            break;
        case kGoodsCol:
        case kServicesCol:
            // Only the grid changes; the flag is stored on 确定.
            grid.setTextMatrix(row, grid.Col(), grid.Text() == kOn ? kOff : kOn);
            break;
        default:
            break;
    }
}

void frmKC供应商类别设置::Command2_Click() {
    platform::FlexGrid& grid = *MSFlexGrid1;
    const bool adding = mode_.is(Mode::Add);
    // In add mode the last row is saved wherever the cursor stands; otherwise the current row is
    // saved.
    const int row = adding ? grid.Rows() - 1 : grid.Row();
    if (row < 1 || row >= grid.Rows()) {
        return;
    }
    const QString code = cellText(grid, row, kCodeCol);
    const QString name = cellText(grid, row, kNameCol);
    const int goods = grid.TextMatrix(row, kGoodsCol) == kOn ? 1 : 0;
    const int services = grid.TextMatrix(row, kServicesCol) == kOn ? 1 : 0;
    std::optional<qint64> id;
    if (!adding) {
        id = platform::IntegerOf(grid.TextMatrix(row, kIdCol));
        // A row without an integer ID cannot be updated and is left alone.
        if (!id) {
            return;
        }
    }
    const QString taken =
        QStringLiteral("SELECT ID FROM 供方类别 WHERE 供方类别编号 = ? AND ID <> ?");
    enum class Outcome { Saved, CodeTaken, Gone };
    std::optional<qint64> added;
    // The boxes wait for the transaction's end: nothing stays locked while the user reads them.
    const auto write = [&]() -> Outcome {
        db::Transaction t(gConn);
        // A new category is checked with ID 0 in place of its own, so any other row holding the
        // code refuses it.
        if (!gConn.query(taken, {code, id.value_or(0)}).empty()) {
            return Outcome::CodeTaken;
        }
        if (adding) {
            added = gConn.insert(
                QStringLiteral("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES "
                               "(?, ?, ?, ?)"),
                {code, name, goods, services});
            t.commit();
            return Outcome::Saved;
        }
        const db::Rows old =
            gConn.query(QStringLiteral("SELECT 供方类别编号 FROM 供方类别 WHERE ID = ?"), {*id});
        // A row that has vanished, or an update that touches no row, ends without commit and leads
        // to the list being read again.
        if (old.empty() ||
            !gConn.execOne(QStringLiteral("UPDATE 供方类别 SET 供方类别编号 = ?, 类别名称 = ?, "
                                          "物资 = ?, 服务 = ? WHERE ID = ?"),
                           {code, name, goods, services, *id})) {
            return Outcome::Gone;
        }
        // The suppliers follow a changed code, unless another category still has the old one.
        const QVariant oldCode = old.front().value(0);
        // A NULL old code or an unchanged code leaves the suppliers alone. For example, after A1
        // becomes B2, suppliers of category A1 move to B2 unless another category still holds A1.
        if (!oldCode.isNull() && oldCode.toString() != code &&
            gConn.query(taken, {oldCode, *id}).empty()) {
            gConn.exec(QStringLiteral("UPDATE 供方信息 SET 类别 = ? WHERE 类别 = ?"),
                       {code, oldCode});
        }
        t.commit();
        return Outcome::Saved;
    };
    switch (write()) {
        case Outcome::CodeTaken:
            ui::MsgBox(QStringLiteral("代号重复，请重新输入！"));
            return;
        case Outcome::Gone:
            categoryGone();
            return;
        case Outcome::Saved:
            break;
    }
    // Only an add changes the grid here: the new ID makes the row an ordinary one, so the next 确定
    // updates it instead of inserting it again.
    if (added) {
        grid.setTextMatrix(row, kIdCol, QString::number(*added));
        mode_.set(Mode::Browse);
    }
}

void frmKC供应商类别设置::categoryGone() {
    ui::MsgBox(QStringLiteral("该类别已不存在，列表将重新读取"), ui::Buttons::Ok,
               ui::Icon::Information, platform::exeName());
    // The reread discards any unsaved edits and any new row along with the vanished category.
    readCategories();
}
