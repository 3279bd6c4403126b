#include "charges/charge_items.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/account_tree.h"
#include "db/connection.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

using platform::Mode;

namespace {

constexpr int kRemarkColumn = 9;
constexpr int kColumnPadding = 100;
constexpr int kRemarkBox = 2;

const QStringList kCategories = {QStringLiteral("日常收费"), QStringLiteral("代收费"),
                                 QStringLiteral("其它"),     QStringLiteral("停车收费"),
                                 QStringLiteral("装修收费"), QStringLiteral("分等收费"),
                                 QStringLiteral("进户收费"), QStringLiteral("押金")};
const QStringList kBillKinds = {QStringLiteral("发票"), QStringLiteral("收据")};
const QString kColumns = QStringLiteral(
    "select DH, XM, 显示名称, 收费类别, 对应科目, 票据类型, 税率, 应税科目, bz "
    "from SetupSFXM order by len(");

const QStringList kSortCaptions = {QStringLiteral("项目代号"), QStringLiteral("项目名称"),
                                   QStringLiteral("对应科目"), QStringLiteral("项目类别"),
                                   QStringLiteral("票据类型")};
// The order columns of the five sorts.
const std::array<const char*, 5> kSortColumns = {"DH", "XM", "对应科目", "收费类别", "票据类型"};

// Unchecks every option of a group, which a click can never do.
void clearOptions(QRadioButton* const* options, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        options[i]->setAutoExclusive(false);
        options[i]->setChecked(false);
        options[i]->setAutoExclusive(true);
    }
}

// Checks the first option whose caption is the text; none stays checked when none is.
void chooseOption(QRadioButton* const* options, size_t count, const QString& caption) {
    clearOptions(options, count);
    for (size_t i = 0; i < count; ++i) {
        if (options[i]->text() == caption) {
            options[i]->setChecked(true);
            return;
        }
    }
}

QGroupBox* optionFrame(QWidget* parent, const QString& name, const QString& caption,
                       QRadioButton** options, const QStringList& captions, int perRow,
                       const QString& optionName) {
    QGroupBox* frame = platform::newFrame(parent, name, caption);
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < captions.size(); ++i) {
        options[i] = new QRadioButton(captions[i], frame);
        options[i]->setObjectName(optionName + QStringLiteral("(%1)").arg(i));
        grid->addWidget(options[i], i / perRow, i % perRow);
    }
    return frame;
}

QLineEdit* lineBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QPushButton* pickButton(QWidget* parent, const QString& name, const QString& accessibleName) {
    auto* b = new QPushButton(QStringLiteral("…"), parent);
    b->setObjectName(name);
    b->setAccessibleName(accessibleName);
    b->setToolTip(accessibleName);
    b->setAutoDefault(true);
    b->setFixedWidth(platform::twipsToPixels(375));
    return b;
}

// A deleted row leaves at most this many rows above the new-item row in view.
constexpr int kRowsAboveAfterDelete = 7;

void checkMessage(const QString& text) {
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::None, platform::exeName());
}

}  // namespace

session::ShownRecord ChargeItemRecord(const QString& code, const QVariant& name) {
    return {.table = QStringLiteral("SetupSFXM"),
            .alsoHolds = {{QStringLiteral("XM"), name}},
            .key = {QStringLiteral("DH"), code}};
}

QVariant ChargeItemName(const session::ShownRecord& item) {
    return item.alsoHolds.constFirst().value;
}

void SayChargeItemChanged(const session::ShownRecord& item) {
    // A rename and a removal look alike from here: the words hold for both.
    const QString name = ChargeItemName(item).toString();
    ui::MsgBox(QStringLiteral("收费项目“") + item.key.value.toString() + QLatin1Char(' ') + name +
               QStringLiteral("”已被修改或删除，列表将重新读取"));
}

frm收费项目设置::frm收费项目设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm收费项目设置"));
    setCaption(QStringLiteral("收费项目设置"));

    Grid1 = new platform::FlexGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setAccessibleName(QStringLiteral("收费项目"));
    Grid1->setFormatString(
        QStringLiteral("<序  |<项目代号|<项目名称             |<显示名称               "
                       "|<收费项目类别|<对应科目         |<票据类型|>税率  |税额对应科目 "
                       "|<备注      "));
    Grid1->setFixedCols(1);
    Grid1->setSelectionMode(platform::FlexGrid::flexSelectionByRow);

    buildEditArea();

    StatusBar1 =
        platform::newStatusBar(this, QStringLiteral("StatusBar1"),
                               {QStringLiteral("当前状态"), QStringLiteral("新增"), QString()}, 3);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->addWidget(Grid1, 1);
    auto* lower = new QHBoxLayout;
    auto* boxes = new QGridLayout;
    // The account boxes hold "code name": the right column gets the room.
    boxes->setColumnStretch(1, 2);
    boxes->setColumnStretch(3, 3);
    const auto withButton = [this](QLineEdit* box, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(box, 1);
        row->addWidget(button);
        return row;
    };
    platform::putLabelled(boxes, this, 0, 0, QStringLiteral("项目代号"), Text1Box(0));
    platform::putLabelled(boxes, this, 0, 2, QStringLiteral("项目名称"), Text1Box(1));
    platform::putLabelled(boxes, this, 1, 0, QStringLiteral("显示名称"), Text3);
    boxes->addWidget(platform::labelled(this, QStringLiteral("对应科目"), Text2), 1, 2);
    boxes->addLayout(withButton(Text2, Command5), 1, 3);
    platform::putLabelled(boxes, this, 2, 0, QStringLiteral("税率"), Text1Box(3));
    boxes->addWidget(platform::labelled(this, QStringLiteral("税收科目"), Text4), 2, 2);
    boxes->addLayout(withButton(Text4, Command4), 2, 3);
    boxes->addWidget(platform::labelled(this, QStringLiteral("备    注"), remarks_), 3, 0,
                     Qt::AlignTop);
    boxes->addWidget(remarks_, 3, 1, 1, 3);
    lower->addLayout(boxes, 3);
    auto* frames = new QVBoxLayout;
    frames->addWidget(Frame1);
    auto* smallFrames = new QHBoxLayout;
    smallFrames->addWidget(Frame2);
    smallFrames->addWidget(Frame3, 1);
    frames->addLayout(smallFrames);
    lower->addLayout(frames, 2);
    outer->addLayout(lower);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1 = platform::newButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), 0, 0,
                                   1100, 375);
    Command2 = platform::newButton(this, QStringLiteral("Command2"), QStringLiteral("删除"), 0, 0,
                                   1100, 375);
    Command3 = platform::newButton(this, QStringLiteral("Command3"), QStringLiteral("关闭"), 0, 0,
                                   1100, 375);
    for (QPushButton* b : {Command1, Command2, Command3}) {
        b->setMinimumWidth(platform::twipsToPixels(1100));
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    outer->addWidget(StatusBar1);

    TreeView1 = new platform::TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("会计科目"));
    TreeView1->setImageList(accounts::accountImageList());
    accountDrop_ = new platform::DropDown(TreeView1);

    const std::array<QWidget*, 9> order = {Text1Box(0), Text1Box(1), Text3,    Text2,      Command5,
                                           Text1Box(3), Text4,       Command4, Text1Box(2)};
    for (size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    connectHandlers();
}

void frm收费项目设置::buildEditArea() {
    for (int i : {0, 1, 3}) {
        Text1_[static_cast<size_t>(i)] = lineBox(this, QStringLiteral("Text1(%1)").arg(i));
    }
    static_cast<QLineEdit*>(Text1Box(0))->setMaxLength(5);
    static_cast<QLineEdit*>(Text1Box(3))->setMaxLength(5);
    static_cast<QLineEdit*>(Text1Box(3))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remarks_ = platform::newTextArea(this, QStringLiteral("Text1(2)"));
    remarks_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarks_->setFixedHeight(platform::twipsToPixels(900));
    Text1_[kRemarkBox] = remarks_;
    Text3 = lineBox(this, QStringLiteral("Text3"));
    Text2 = lineBox(this, QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text4 = lineBox(this, QStringLiteral("Text4"));
    Text4->setReadOnly(true);
    Command5 = pickButton(this, QStringLiteral("Command5"), QStringLiteral("选择对应科目"));
    Command4 = pickButton(this, QStringLiteral("Command4"), QStringLiteral("选择税收科目"));

    Frame1 = optionFrame(this, QStringLiteral("Frame1"), QStringLiteral("费用类别"), Option1.data(),
                         kCategories, 4, QStringLiteral("Option1"));
    Frame2 = optionFrame(this, QStringLiteral("Frame2"), QStringLiteral("票据类型"), Option2.data(),
                         kBillKinds, 1, QStringLiteral("Option2"));
    Frame3 = optionFrame(this, QStringLiteral("Frame3"), QStringLiteral("排序查询"), Option3.data(),
                         kSortCaptions, 3, QStringLiteral("Option3"));
    Option3[0]->setChecked(true);
}

void frm收费项目设置::connectHandlers() {
    connect(Grid1, &platform::FlexGrid::Click, this,
            [this] { Trap(ErrorBox::NumberText(), [this] { Grid1_Click(); }); });
    // Enter picks the row the arrows moved to, as a click does.
    connect(Grid1, &platform::FlexGrid::keyPressed, this, [this](int key) {
        if (key == 13) {
            Trap(ErrorBox::NumberText(), [this] { Grid1_Click(); });
        }
    });
    TrapClicks(Command1, ErrorBox::ErrMsg(QStringLiteral("Command1_Click")), [this] {
        try {
            Command1_Click();
        } catch (const db::DbError& e) {
            if (!db::isDuplicateKey(e)) {
                throw;
            }
            ui::MsgBox(QStringLiteral("代号重复"), ui::Buttons::Ok, ui::Icon::None,
                       platform::exeName());
        }
    });
    TrapClicks(Command2, ErrorBox::ErrMsg(QStringLiteral("Command2_Click")),
               [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    TrapClicks(Command5, ErrorBox::NumberText(), [this] { Command5_Click(); });
    TrapClicks(Command4, ErrorBox::NumberText(), [this] { Command4_Click(); });
    connect(accountDrop_, &platform::DropDown::picked, this,
            [this] { Trap(ErrorBox::NumberText(), [this] { TreeView1_Pick(); }); });
    for (int i = 0; i < static_cast<int>(Option3.size()); ++i) {
        connect(Option3[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { Option3_Click(i); });
    }
    for (QWidget* box : Text1_) {
        box->installEventFilter(this);
    }
    // Enter moves on from every box of the edit area.
    for (QWidget* box : {static_cast<QWidget*>(Text3), static_cast<QWidget*>(Text2),
                         static_cast<QWidget*>(Text4)}) {
        box->installEventFilter(this);
    }
}

QString frm收费项目设置::Text1(int index) const {
    return index == kRemarkBox ? remarks_->toPlainText()
                               : static_cast<const QLineEdit*>(Text1Box(index))->text();
}

void frm收费项目设置::setText1(int index, const QString& text) {
    if (index == kRemarkBox) {
        remarks_->setPlainText(text);
    } else {
        static_cast<QLineEdit*>(Text1Box(index))->setText(text);
    }
}

bool frm收费项目设置::eventFilter(QObject* watched, QEvent* event) {
    const bool text1 = std::find(Text1_.begin(), Text1_.end(), watched) != Text1_.end();
    if (event->type() == QEvent::FocusIn && text1) {
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, this, [box = static_cast<QWidget*>(watched)] {
            if (auto* line = qobject_cast<QLineEdit*>(box)) {
                line->selectAll();
            } else if (auto* text = qobject_cast<QPlainTextEdit*>(box)) {
                text->selectAll();
            }
        });
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Control && watched == Text1Box(0)) {
            static_cast<QLineEdit*>(Text1Box(0))->setReadOnly(false);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key does its own work first (a new line in the remarks), then moves on.
            auto* box = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, box, [this] { focusNextChild(); });
        }
    }
    return Form::eventFilter(watched, event);
}

void frm收费项目设置::Form_Load() {
    resize(platform::twipsToPixels(12300), platform::twipsToPixels(8000));
    FixBorder();
    CenterForm(*this);
    Grid1->centreHeadings();
    Trap(ErrorBox::ErrMsg(QStringLiteral("Form_Load")), [this] { listItems(checkedSort()); });
    toNewItemRow();
    Trap(ErrorBox::ErrMsg(QStringLiteral("Form_Load")), [this] { LoadAccountTree(); });
    // Activation: the user comes back to this window from another one.
    if (QMdiArea* host = platform::mdiHost()) {
        lastActive_ = host->activeSubWindow();
        connect(host, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            // A message box or another program takes the focus away from every window.
            if (active == nullptr) {
                return;
            }
            const bool returning = active == subWindow() && lastActive_ != active;
            lastActive_ = active;
            if (returning) {
                Form_Activate();
            }
        });
    }
}

void frm收费项目设置::Form_Activate() {
    Trap(ErrorBox::NumberText(), [this] { selectRow(); });
}

void frm收费项目设置::LoadAccountTree() {
    TreeView1->Clear();
    accounts::LoadAccountTree(*TreeView1,
                              {accounts::Scope::All, accounts::Build::Recursive, true, 1});
}

QString frm收费项目设置::显示科目(const QString& code) const {
    if (code.isEmpty()) {
        return {};
    }
    const platform::TreeNode* node = TreeView1->Node(QLatin1Char('$') + code);
    return node == nullptr ? QString() : node->Text();
}

int frm收费项目设置::checkedSort() const {
    for (size_t i = 0; i < Option3.size(); ++i) {
        if (Option3[i]->isChecked()) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void frm收费项目设置::listItems(int sort) {
    const QString column = QString::fromUtf8(kSortColumns.at(static_cast<size_t>(sort)));
    Grid1->setRows(1);
    newRow_ = 1;
    db::Rows rows;
    try {
        rows = gConn.query(kColumns + column + QStringLiteral("),") + column);
    } catch (...) {
        // The new-item row stands below an empty list, also after a failure.
        Grid1->setRows(2);
        Grid1->setTextMatrix(1, 0, QStringLiteral("1"));
        throw;
    }
    Grid1->setRows(rows.size() + 2);
    for (const db::Row& item : rows) {
        writeItemRow(newRow_, item);
        // Long remarks widen their column only once saved or listed again.
        WidenColumnsToRow(*Grid1, newRow_, 0, kRemarkColumn - 1, *this, kColumnPadding);
        ++newRow_;
    }
    Grid1->setTextMatrix(newRow_, 0, QString::number(newRow_));
}

void frm收费项目设置::writeItemRow(int row, const db::Row& item) {
    Grid1->setTextMatrix(row, 0, QString::number(row));
    for (int c = 0; c < 6; ++c) {
        Grid1->setTextMatrix(row, c + 1, item.text(c));
    }
    const QVariant rate = item.value(6);
    const std::optional<double> number = platform::NumberOf(rate.toString());
    Grid1->setTextMatrix(
        row, 7,
        rate.isNull() ? QStringLiteral("0") : (number ? rateCell(*number) : rate.toString()));
    Grid1->setTextMatrix(row, 8, item.text(7));
    Grid1->setTextMatrix(row, kRemarkColumn, item.text(8));
    // The name as read, a NULL a null value: the item is deleted only while it still holds it.
    Grid1->setRowValue(row, item.value(1));
}

QString frm收费项目设置::rateCell(double rate) {
    return QString::number(rate, 'f', 2);
}

void frm收费项目设置::widenColumns() {
    for (int r = 1; r < Grid1->Rows(); ++r) {
        WidenColumnsToRow(*Grid1, r, 0, kRemarkColumn, *this, kColumnPadding);
    }
}

void frm收费项目设置::scrollIntoView(int row) {
    const QRect cell = Grid1->cellRect(row, 0);
    if (row < Grid1->TopRow() || cell.bottom() > Grid1->viewport()->height()) {
        Grid1->setTopRow(row);
    }
}

void frm收费项目设置::toNewItemRow() {
    Grid1->setRow(newRow_);
    scrollIntoView(newRow_);
    Trap(ErrorBox::NumberText(), [this] { selectRow(); });
}

void frm收费项目设置::Grid1_Click() {
    selectRow();
}

void frm收费项目设置::setMode(Mode mode) {
    mode_ = mode;
    platform::statusPanel(StatusBar1, 2)
        ->setText(mode == Mode::Add ? QStringLiteral("新增") : QStringLiteral("修正"));
    Command2->setEnabled(mode == Mode::Edit);
}

void frm收费项目设置::selectRow() {
    const int row = Grid1->Row();
    for (int r = 1; r <= newRow_ && r < Grid1->Rows(); ++r) {
        Grid1->setTextMatrix(r, 0, QString::number(r));
    }
    Grid1->setTextMatrix(row, 0, QStringLiteral("→"));
    auto* code = static_cast<QLineEdit*>(Text1Box(0));
    if (row < newRow_) {
        setMode(Mode::Edit);
        code->setReadOnly(true);
        Text1Box(1)->setFocus();
        shown_ = ChargeItemRecord(Grid1->TextMatrix(row, 1), Grid1->RowValue(row));
    } else {
        setMode(Mode::Add);
        code->setReadOnly(false);
        code->setFocus();
        shown_ = {};
    }
    setText1(0, Grid1->TextMatrix(row, 1));
    setText1(1, Grid1->TextMatrix(row, 2));
    setText1(kRemarkBox, Grid1->TextMatrix(row, kRemarkColumn));
    setText1(3, Grid1->TextMatrix(row, 7));
    // A tax account that no node shows keeps its code, so that a save writes it back.
    const QString tax = Grid1->TextMatrix(row, 8);
    const QString taxText = 显示科目(tax);
    Text4->setText(taxText.isEmpty() ? tax : taxText);
    Text3->setText(Grid1->TextMatrix(row, 3));
    Text2->setText(显示科目(Grid1->TextMatrix(row, 5)));
    // A long account name is cut at its end, never at its code.
    Text2->setCursorPosition(0);
    Text4->setCursorPosition(0);
    chooseOption(Option1.data(), Option1.size(), Grid1->TextMatrix(row, 4));
    chooseOption(Option2.data(), Option2.size(), Grid1->TextMatrix(row, 6));
    Grid1->setCol(0);
    Grid1->setRowSel(row);
    Grid1->setColSel(Grid1->Cols() - 1);
}

void frm收费项目设置::Option3_Click(int index) {
    Trap(ErrorBox::Numbered(QStringLiteral("Pardune2008版")), [this, index] {
        listItems(index);
        widenColumns();
        Grid1->setRow(newRow_);
        for (int c = 0; c < Grid1->Cols(); ++c) {
            Grid1->setColAlignment(c, platform::FlexGrid::flexAlignLeftBottom);
        }
    });
}

void frm收费项目设置::Command3_Click() {
    Unload();
}

QString frm收费项目设置::chosen(const QRadioButton* const* options, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
        if (options[i]->isChecked()) {
            return options[i]->text();
        }
    }
    return {};
}

bool frm收费项目设置::checkEditArea() {
    const std::array<std::pair<QString, const char*>, 4> required = {
        {{Text1(0), "请输入代号"},
         {Text1(1), "请输入项目"},
         {Text2->text(), "请输入对应科目"},
         {Text3->text(), "请输入显示名称"}}};
    for (const auto& [text, message] : required) {
        if (platform::Trim(text).isEmpty()) {
            checkMessage(QString::fromUtf8(message));
            return false;
        }
    }
    const QString rate = Text1(3);
    if (!rate.isEmpty() && !platform::IsNumeric(rate)) {
        checkMessage(QStringLiteral("请输入数字"));
        Text1Box(3)->setFocus();
        return false;
    }
    return true;
}

int frm收费项目设置::rowOfCode(const QString& code) const {
    for (int r = 1; r < newRow_; ++r) {
        if (platform::SameText(Grid1->TextMatrix(r, 1), code)) {
            return r;
        }
    }
    return 0;
}

void frm收费项目设置::writeEditArea(int row, const QString& code) {
    if (!code.isEmpty()) {
        Grid1->setTextMatrix(row, 1, code);
    }
    Grid1->setTextMatrix(row, 2, Text1(1));
    Grid1->setRowValue(row, Text1(1));
    Grid1->setTextMatrix(row, 3, Text3->text());
    const QString category = chosen(Option1.data(), Option1.size());
    if (!category.isEmpty()) {
        Grid1->setTextMatrix(row, 4, category);
    }
    Grid1->setTextMatrix(row, 5, platform::FirstWord(Text2->text()));
    const QString billKind = chosen(Option2.data(), Option2.size());
    if (!billKind.isEmpty()) {
        Grid1->setTextMatrix(row, 6, billKind);
    }
    const std::optional<double> rate = platform::NumberOf(Text1(3));
    Grid1->setTextMatrix(row, 7, rate ? rateCell(*rate) : QString());
    Grid1->setTextMatrix(row, 8, platform::FirstWord(Text4->text()));
    Grid1->setTextMatrix(row, kRemarkColumn, Text1(2));
}

void frm收费项目设置::Command1_Click() {
    if (!checkEditArea()) {
        return;
    }
    const QString code = Text1(0);
    const std::optional<double> rate = platform::NumberOf(Text1(3));
    const QString tax = platform::FirstWord(Text4->text());
    // The options only write when one of their group is chosen: a correction keeps the rest.
    QStringList columns = {QStringLiteral("XM"),       QStringLiteral("bz"),
                           QStringLiteral("对应科目"), QStringLiteral("显示名称"),
                           QStringLiteral("税率"),     QStringLiteral("应税科目")};
    QVariantList values = {Text1(1),      textOrNull(Text1(2)), platform::FirstWord(Text2->text()),
                           Text3->text(), rate.value_or(0.0),   textOrNull(tax)};
    const QString category = chosen(Option1.data(), Option1.size());
    if (!category.isEmpty()) {
        columns << QStringLiteral("收费类别");
        values << category;
    }
    const QString billKind = chosen(Option2.data(), Option2.size());
    if (!billKind.isEmpty()) {
        columns << QStringLiteral("票据类型");
        values << billKind;
    }

    if (mode_ == Mode::Add) {
        bool taken = false;
        {
            db::Transaction t(gConn);
            taken =
                !gConn.query(QStringLiteral("SELECT DH FROM SetupSFXM where DH=?"), {code}).empty();
            if (!taken) {
                const QStringList marks(columns.size() + 1, QStringLiteral("?"));
                gConn.exec(QStringLiteral("INSERT INTO SetupSFXM (DH, ") +
                               columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                               marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                           QVariantList{code} + values);
                t.commit();
            }
        }
        if (taken) {
            checkMessage(QStringLiteral("该代号已存在,不能新增!"));
            return;
        }
        writeEditArea(newRow_, code);
        ++newRow_;
        if (Grid1->Rows() <= newRow_) {
            Grid1->setRows(newRow_ + 1);
            Grid1->setTextMatrix(newRow_, 0, QString::number(newRow_));
        }
    } else {
        // The item of the code in the box: after Ctrl unlocked it, another one than the row's.
        QStringList sets;
        for (const QString& c : columns) {
            sets << c + QStringLiteral("=?");
        }
        if (!gConn.execOne(QStringLiteral("UPDATE SetupSFXM SET ") +
                               sets.join(QStringLiteral(", ")) + QStringLiteral(" where DH=?"),
                           values << code)) {
            itemGone(code);
            return;
        }
        const int row = rowOfCode(code);
        if (row == 0) {
            // Another program added the item after the list was read.
            listItems(checkedSort());
        } else {
            writeEditArea(row, QString());
        }
    }
    widenColumns();
    toNewItemRow();
}

void frm收费项目设置::itemGone(const QString& code) {
    ui::MsgBox(QStringLiteral("代号为（") + code +
                   QStringLiteral("）的收费项目已不存在，列表将重新读取。"),
               ui::Buttons::Ok, ui::Icon::Information, platform::exeName());
    listItems(checkedSort());
    toNewItemRow();
}

int frm收费项目设置::shownRow() const {
    for (int r = 1; r < newRow_; ++r) {
        if (Grid1->TextMatrix(r, 1) == shown_.key.value.toString() &&
            Grid1->RowValue(r) == ChargeItemName(shown_)) {
            return r;
        }
    }
    return 0;
}

void frm收费项目设置::Command2_Click() {
    if (mode_ != Mode::Edit) {
        return;
    }
    const QString code = shown_.key.value.toString();
    if (ui::MsgBox(QStringLiteral("确认要删除（") + code + QStringLiteral("）项目"),
                   ui::Buttons::YesNo, ui::Icon::None, platform::exeName()) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(Grid1);
    // Only the item as listed: one renamed, or removed and added again, stays.
    if (!session::DeleteWithRows(shown_, {}, [this, code] { itemGone(code); })) {
        return;
    }
    const int row = shownRow();
    if (row > 0) {
        Grid1->RemoveItem(row);
        --newRow_;
    }
    Grid1->setRow(newRow_);
    if (newRow_ - Grid1->TopRow() > kRowsAboveAfterDelete) {
        Grid1->setTopRow(newRow_ - kRowsAboveAfterDelete);
    }
    Trap(ErrorBox::NumberText(), [this] { selectRow(); });
}

void frm收费项目设置::Command5_Click() {
    openTree(QStringLiteral("5"), Text2, Text1Box(3));
}

void frm收费项目设置::Command4_Click() {
    openTree(QStringLiteral("4"), Text4, Text1Box(2));
}

void frm收费项目设置::openTree(const QString& tag, QLineEdit* box, QWidget* next) {
    TreeView1Tag = tag;
    accountDrop_->setNext(next);
    accountDrop_->open(Grid1->geometry(), this, box, {.key = accounts::AccountKey(box->text())});
}

void frm收费项目设置::TreeView1_Pick() {
    const platform::TreeNode* node = TreeView1->SelectedItem();
    if (TreeView1->Count() == 0 || node == nullptr) {
        return;
    }
    if (TreeView1Tag == QStringLiteral("5")) {
        if (Text1(1).isEmpty()) {
            const QString text = node->Text();
            const qsizetype blank = text.indexOf(QLatin1Char(' '));
            setText1(1, blank < 0 ? QString() : platform::Trim(text.mid(blank + 1)));
        }
        Text2->setText(node->Text());
        Text2->setCursorPosition(0);
    } else {
        Text4->setText(node->Text());
        Text4->setCursorPosition(0);
    }
}
