#include "charges/invoicing_items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <optional>
#include <vector>

#include "accounts/account_tree.h"
#include "charges/charge_items.h"
#include "db/connection.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/key_rules.h"
#include "platform/list_helpers.h"
#include "platform/number.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/trap.h"

namespace {

using platform::FlexGrid;
using platform::place;
using session::WriteUnder;
using session::Wrote;

const QString kProjects = QStringLiteral("设置管理处");

constexpr int kMargin = 120;
constexpr int kGridTop = 560;
constexpr int kGridHeight = 5400;
constexpr int kButtonHeight = 375;
constexpr int kStatusBarHeight = 375;
constexpr int kScrollRoom = 330;
constexpr int kCellButtonWidth = 255;

// What a grid row keeps of its charge item besides its cells: its code, its name as read (a
// NULL a null value) and its own taxable account.
enum ItemPart { kCode, kName, kOwnAccount };

ErrorBox errorBox() {
    return ErrorBox::Numbered(QStringLiteral("系统提示"));
}

QVariant itemPart(const FlexGrid* grid, int row, ItemPart part) {
    return grid->RowValue(row).toList().value(part);
}

QString itemCode(const FlexGrid* grid, int row) {
    return itemPart(grid, row, kCode).toString();
}

// The account code of column 3; NULL when the cell is empty.
QVariant accountOf(const QString& cell) {
    const QString code = platform::FirstWord(cell);
    return textOrNull(code);
}

QVariant rateOf(const QString& cell) {
    return valueOrNull(platform::NumberOf(cell));
}

// The charge item of a grid row, as the grid read it.
session::ShownRecord itemRecord(const FlexGrid* grid, int row) {
    return ChargeItemRecord(itemCode(grid, row), itemPart(grid, row, kName));
}

// Files a grid row's tax settings under the project.
void insertDiskItem(const FlexGrid* grid, int row, const QString& project) {
    using W = frm开票项目设置;
    gConn.exec(QStringLiteral("Insert Into 税控盘收费项目设置(管理处, DH, 应税科目, SKDH, SKXM, "
                              "税率) Values(?, ?, ?, ?, ?, ?)"),
               {project, itemCode(grid, row), accountOf(grid->TextMatrix(row, W::kAccount)),
                grid->TextMatrix(row, W::kDiskCode), grid->TextMatrix(row, W::kDiskName),
                rateOf(grid->TextMatrix(row, W::kRate))});
}

// The grid's widths with room for its frame and scroll bar.
int gridWidth(const FlexGrid* grid) {
    int width = kScrollRoom;
    for (int c = 0; c < grid->Cols(); ++c) {
        width += grid->ColWidth(c);
    }
    return width;
}

}  // namespace

QFrame* frm开票项目设置::newPanel(QWidget* parent, const QString& name, int left, int top,
                                  int width, int height) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    place(panel, left, top, width, height);
    panel->hide();
    return panel;
}

QToolButton* frm开票项目设置::newCloseImage(QFrame* panel, const QString& name) {
    auto* image = new QToolButton(panel);
    image->setObjectName(name);
    image->setText(QStringLiteral("×"));
    image->setAccessibleName(QStringLiteral("关闭"));
    image->setToolTip(QStringLiteral("关闭"));
    image->setAutoRaise(true);
    place(image, platform::widthOf(panel) - 375, 60, kCellButtonWidth, 285);
    QObject::connect(image, &QToolButton::clicked, panel, &QWidget::hide);
    new platform::PanelKeys(panel, image);
    return image;
}

QPushButton* frm开票项目设置::newPanelButton(QWidget* parent, const QString& name,
                                             const QString& caption, int left, int top, int width) {
    return platform::newButton(parent, name, caption, left, top, width, kButtonHeight);
}

frm开票项目设置::frm开票项目设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm开票项目设置"));
    setCaption(QStringLiteral("开票项目设置"));
    buildGridArea();
    buildCopyPanel();
    buildAccountPanel();
    buildInterfacePanels();

    connect(Combo1, &QComboBox::activated, this,
            [this] { Trap(errorBox(), [this] { Combo1_Click(); }); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1, &FlexGrid::Scroll, this, [this] { hideEditor(); });
    // The editor belongs to its cell: moving to another one puts it away.
    connect(MSFlexGrid1, &FlexGrid::RowColChange, this, [this] { hideEditor(); });
    // Enter on the grid edits the current cell, as a click does.
    connect(MSFlexGrid1, &FlexGrid::keyPressed, this, [this](int key) {
        if (key == '\r') {
            MSFlexGrid1_Click();
        }
    });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Image1, &QToolButton::clicked, this, [this] { closeCopyPanel(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(TreeView1, &platform::TreeView::NodeClick, this,
            [this](platform::TreeNode* node) { TreeView1_NodeClick(node); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connectInterfacePanels();
}

void frm开票项目设置::buildGridArea() {
    Label1[0] = platform::newLabel(this, QStringLiteral("请选择项目"), kMargin, 150, 1050, 285,
                                   QStringLiteral("Label1(0)"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    place(Combo1, 1200, 100, 3600, 330);
    platform::labelFor(Label1[0], Combo1);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1(0)"));
    place(Shape1, 5040, 100, 1650, 330);
    Label2 = platform::newLabel(Shape1, QStringLiteral("应用到其他项目"), 60, 30, 1530, 270,
                                QStringLiteral("Label2(0)"));
    Label2->setAlignment(Qt::AlignCenter);
    QFont link = Label2->font();
    link.setUnderline(true);
    Label2->setFont(link);
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label2->setPalette(blue);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setFocusPolicy(Qt::TabFocus);
    Label2->setEnabled(false);
    Label2->installEventFilter(this);

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("开票项目"));
    MSFlexGrid1->setFormatString(QStringLiteral(
        "序  |<收费项目                   |<显示名称                    |<应税科目            "
        "      |<税控盘对应项目编号            |<税控盘对应项目名称 |>税率（%）|"));
    MSFlexGrid1->setAllowBigSelection(false);
    // A click edits the cell: the arrows only move.
    MSFlexGrid1->setClickOnRowKeys(false);
    const int width = gridWidth(MSFlexGrid1);
    place(MSFlexGrid1, kMargin, kGridTop, width, kGridHeight);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("单元格"));
    Text1->setFrame(false);
    Text1->hide();
    Text1->installEventFilter(this);
    platform::setKeyRule(
        Text1, [this](QChar typed, const QString& text, int) { return editorTakes(typed, text); });
    Command3 = new QPushButton(QStringLiteral("…"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setAccessibleName(QStringLiteral("应税科目选择"));
    Command3->setToolTip(QStringLiteral("应税科目选择"));
    place(Command3, 0, 0, kCellButtonWidth, 285);
    Command3->hide();

    const int buttonsTop = kGridTop + kGridHeight + 150;
    const int right = kMargin + width;
    Command1 = newPanelButton(this, QStringLiteral("Command1"), QStringLiteral("保存"),
                              right - 2 * kButtonWidth - 120, buttonsTop);
    Command1->setEnabled(false);
    Command2 = newPanelButton(this, QStringLiteral("Command2"), QStringLiteral("退出"),
                              right - kButtonWidth, buttonsTop);

    const int inner = buttonsTop + kButtonHeight + 150;
    StatusBar1 = platform::newStatusBar(this, QStringLiteral("StatusBar1"), {QString()}, 0);
    place(StatusBar1, 0, inner, width + 2 * kMargin, kStatusBarHeight);
    resize(platform::twipsToPixels(width + 2 * kMargin),
           platform::twipsToPixels(inner + kStatusBarHeight));

    setTabOrder(Combo1, Label2);
    setTabOrder(Label2, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, Command1);
    setTabOrder(Command1, Command2);
}

void frm开票项目设置::buildCopyPanel() {
    constexpr int kWidth = 4200;
    constexpr int kHeight = 4800;
    Picture1 =
        newPanel(this, QStringLiteral("Picture1"), kMargin + 2400, kGridTop + 240, kWidth, kHeight);
    Label1[1] = platform::newLabel(Picture1, QStringLiteral("应用到其他项目"), kMargin, 90, 3000,
                                   285, QStringLiteral("Label1(1)"));
    QFont bold = Label1[1]->font();
    bold.setBold(true);
    Label1[1]->setFont(bold);
    Image1 = newCloseImage(Picture1, QStringLiteral("Image1"));
    Label1[2] = platform::newLabel(Picture1, QStringLiteral("请选择应用到的项目"), kMargin, 450,
                                   kWidth - 2 * kMargin, 285, QStringLiteral("Label1(2)"));
    List1 = new QListWidget(Picture1);
    List1->setObjectName(QStringLiteral("List1"));
    place(List1, kMargin, 780, kWidth - 2 * kMargin, 3240);
    platform::labelFor(Label1[2], List1);
    Check1 = platform::newCheckBox(Picture1, QStringLiteral("Check1"), QStringLiteral("选择全部"),
                                   kMargin, 4230, 1500);
    Command4 = newPanelButton(Picture1, QStringLiteral("Command4"), QStringLiteral("应用"),
                              kWidth - kButtonWidth - kMargin, 4190);
}

void frm开票项目设置::buildAccountPanel() {
    constexpr int kWidth = 4500;
    constexpr int kHeight = 5000;
    Picture5 =
        newPanel(this, QStringLiteral("Picture5"), kMargin + gridWidth(MSFlexGrid1) - kWidth - 600,
                 kGridTop + 120, kWidth, kHeight);
    Label1[14] = platform::newLabel(Picture5, QStringLiteral("应税科目选择"), kMargin, 90, 3000,
                                    285, QStringLiteral("Label1(14)"));
    QFont bold = Label1[14]->font();
    bold.setBold(true);
    Label1[14]->setFont(bold);
    Image5 = newCloseImage(Picture5, QStringLiteral("Image5"));
    TreeView1 = new platform::TreeView(Picture5);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("应税科目"));
    TreeView1->setImageList(accounts::accountImageList());
    place(TreeView1, kMargin, 450, kWidth - 2 * kMargin, 3900);
    Text6 = platform::newTextBox(Picture5, QStringLiteral("Text6"), kMargin, 4500,
                                 kWidth - 3 * kMargin - kButtonWidth);
    Text6->setAccessibleName(QStringLiteral("应税科目"));
    Command11 = newPanelButton(Picture5, QStringLiteral("Command11"), QStringLiteral("确定"),
                               kWidth - kButtonWidth - kMargin, 4480);
}

void frm开票项目设置::Form_Load() {
    FixBorder();
    Trap(errorBox(), [this] {
        ReopenConnection();
        科目列表();
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->centreHeadings();
        MSFlexGrid1->setColWidth(kId, 0);
        LoadProjects();
        LoadItems();
    });
}

void frm开票项目设置::科目列表() {
    TreeView1->Clear();
    accounts::LoadAccountTree(*TreeView1, {accounts::Scope::All, accounts::Build::Flat, true, 1});
}

void frm开票项目设置::LoadProjects() {
    const db::Rows rows = gConn.query(QStringLiteral("Select GYD_DH, GYD_Name, GYD_ID ") +
                                      QStringLiteral(" From 设置管理处"));
    platform::Clear(Combo1);
    for (const db::Row& r : rows) {
        // The identity names the project whose numbering is written: another console may
        // delete the code and add it again as another project.
        platform::AddItem(Combo1, r.text(0) + QLatin1Char(' ') + r.text(1),
                          r.value(2).toLongLong());
        platform::setItemValue(Combo1, platform::NewIndex(Combo1),
                               QStringList{r.text(0), r.text(1)});
    }
    Combo1->setCurrentIndex(-1);
}

QString frm开票项目设置::accountCell(const QString& code, const QString& name, bool found) {
    // An account code that names no account shows as the code alone, and a save keeps it.
    return found ? accounts::AccountText(code, name) : code;
}

void frm开票项目设置::LoadItems() {
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT SETUPSFXM.DH, SETUPSFXM.XM, SETUPSFXM.显示名称, SETUPSFXM.终止日期, "
                       "SETUPSFXM.应税科目, ") +
        QStringLiteral("财务科目.科目名称, 财务科目.科目代号") +
        QStringLiteral(
            " From SETUPSFXM Left Join 财务科目 On SETUPSFXM.应税科目 = 财务科目.科目代号") +
        QStringLiteral(" Where (SETUPSFXM.终止日期 Is Null)"));
    MSFlexGrid1->setRows(1);
    for (const db::Row& r : rows) {
        const int row = MSFlexGrid1->Rows();
        MSFlexGrid1->setRows(row + 1);
        const QString account = accountCell(r.text(4), r.text(5), !r.isNull(6));
        MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
        MSFlexGrid1->setTextMatrix(row, kItem, r.text(0) + QLatin1Char(' ') + r.text(1));
        MSFlexGrid1->setTextMatrix(row, kDisplay, r.text(2));
        MSFlexGrid1->setTextMatrix(row, kAccount, account);
        MSFlexGrid1->setRowValue(row, QVariantList{r.text(0), r.value(1), account});
    }
}

QString frm开票项目设置::projectCode() const {
    return project_.key.value.toString();
}

qint64 frm开票项目设置::projectId() const {
    return project_.id();
}

QString frm开票项目设置::projectName() const {
    const int i = platform::ListIndex(Combo1);
    return i < 0 ? QString() : platform::ItemValue<QStringList>(Combo1, i).value(1);
}

void frm开票项目设置::Combo1_Click() {
    const int i = platform::ListIndex(Combo1);
    // The identity listed with the code: another console may delete the code and add it again
    // as another project.
    project_ = session::RecordWithId(
        kProjects, {QStringLiteral("GYD_ID"), platform::ItemData(Combo1, i)},
        {QStringLiteral("GYD_DH"), platform::ItemValue<QStringList>(Combo1, i).value(0)});
    showChosenProject();
}

void frm开票项目设置::showChosenProject() {
    db::Rows rows;
    // Only the chosen project's rows: none that another project filed under its code since. A
    // failed read leaves none chosen, as a project gone does, so no other project's rows stay.
    if (!session::ReadUnderRecord(
            project_, [&] { rows = projectRows(projectCode()); },
            [this] {
                Combo1->setCurrentIndex(-1);
                showNoProject();
            })) {
        projectGone();
        return;
    }
    hideEditor();
    Picture5->hide();
    hideInterfacePanels();
    showProject(rows);
    closeCopyPanel();
    Command1->setEnabled(true);
    Label2->setEnabled(true);
    platform::Clear(List1);
    const int chosen = platform::ListIndex(Combo1);
    for (int i = 0; i < platform::ListCount(Combo1); ++i) {
        if (i == chosen) {
            continue;
        }
        auto* entry = new QListWidgetItem(platform::ListText(Combo1, i), List1);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
        entry->setData(platform::kItemValueRole, platform::ItemValue<QVariant>(Combo1, i));
        // The identity too: a copy is written only to the projects listed.
        platform::setItemData(List1, List1->row(entry), platform::ItemData(Combo1, i));
    }
}

void frm开票项目设置::projectGone() {
    ui::MsgBox(QStringLiteral("该项目已不存在，列表将重新读取"));
    LoadProjects();
    showNoProject();
}

void frm开票项目设置::showNoProject() {
    project_ = {};
    hideEditor();
    Picture5->hide();
    hideInterfacePanels();
    closeCopyPanel();
    platform::Clear(List1);
    showProject({});
    Command1->setEnabled(false);
    Label2->setEnabled(false);
}

void frm开票项目设置::readAgain() {
    LoadProjects();
    LoadItems();
    for (int i = 0; i < platform::ListCount(Combo1); ++i) {
        if (platform::ItemData(Combo1, i) == projectId()) {
            Combo1->setCurrentIndex(i);
            showChosenProject();
            return;
        }
    }
    // Deleted since the write was refused.
    showNoProject();
}

void frm开票项目设置::chargeItemChanged(const session::ShownRecord& item) {
    SayChargeItemChanged(item);
    readAgain();
}

db::Rows frm开票项目设置::projectRows(const QString& project) {
    return gConn.query(
        QStringLiteral(
            "SELECT 税控盘收费项目设置.ID, 税控盘收费项目设置.管理处, 税控盘收费项目设置.DH, "
            "税控盘收费项目设置.SKDH, 税控盘收费项目设置.SKXM, ") +
            QStringLiteral(
                " 税控盘收费项目设置.税率, 税控盘收费项目设置.应税科目, 财务科目.科目代号, "
                "科目名称") +
            QStringLiteral(
                " From 税控盘收费项目设置 Left Join 财务科目 On 税控盘收费项目设置.应税科目 = "
                "财务科目.科目代号") +
            QStringLiteral(" Where 管理处 = ?"),
        {project});
}

void frm开票项目设置::showProject(const db::Rows& rows) {
    MSFlexGrid1->hide();
    // Every item starts from its own account, so that none shows another project's.
    for (int row = 1; row < MSFlexGrid1->Rows(); ++row) {
        MSFlexGrid1->setTextMatrix(row, kAccount,
                                   itemPart(MSFlexGrid1, row, kOwnAccount).toString());
        for (int col = kDiskCode; col <= kId; ++col) {
            MSFlexGrid1->setTextMatrix(row, col, QString());
        }
    }
    for (const db::Row& r : rows) {
        const QString code = r.text(2);
        for (int row = 1; row < MSFlexGrid1->Rows(); ++row) {
            if (!platform::SameText(itemCode(MSFlexGrid1, row), code)) {
                continue;
            }
            MSFlexGrid1->setTextMatrix(row, kDiskCode, r.text(3));
            MSFlexGrid1->setTextMatrix(row, kDiskName, r.text(4));
            MSFlexGrid1->setTextMatrix(row, kRate, r.text(5));
            if (!r.text(6).isEmpty()) {
                MSFlexGrid1->setTextMatrix(row, kAccount,
                                           accountCell(r.text(6), r.text(8), !r.isNull(7)));
            }
            MSFlexGrid1->setTextMatrix(row, kId, r.text(0));
            break;
        }
    }
    MSFlexGrid1->show();
    MSFlexGrid1->setEnabled(true);
}

void frm开票项目设置::hideEditor() {
    Text1->hide();
    Command3->hide();
}

void frm开票项目设置::MSFlexGrid1_Click() {
    hideEditor();
    Picture5->hide();
    hideInterfacePanels();
    if (MSFlexGrid1->Rows() <= MSFlexGrid1->FixedRows()) {
        return;
    }
    const int col = MSFlexGrid1->Col();
    if (col <= kDisplay || col >= MSFlexGrid1->Cols() - 1) {
        return;
    }
    // The current cell in view, so that the editor lands on it.
    static_cast<QAbstractItemView*>(MSFlexGrid1)
        ->scrollTo(MSFlexGrid1->model()->index(MSFlexGrid1->Row(), col));
    place(Text1, platform::leftOf(MSFlexGrid1) + MSFlexGrid1->CellLeft(),
          platform::topOf(MSFlexGrid1) + MSFlexGrid1->CellTop(), MSFlexGrid1->CellWidth(),
          MSFlexGrid1->CellHeight());
    Text1->setReadOnly(false);
    Text1->setText(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), col));
    Text1->show();
    Text1->raise();
    Text1->setFocus();
    Text1->selectAll();
    if (col == kAccount) {
        Text1->setReadOnly(true);
        place(Command3,
              platform::leftOf(Text1) + platform::widthOf(Text1) - platform::widthOf(Command3),
              platform::topOf(Text1), platform::widthOf(Command3), platform::heightOf(Text1));
        Command3->show();
        Command3->raise();
    }
}

bool frm开票项目设置::editorTakes(QChar typed, const QString& text) const {
    const bool digit = typed >= QLatin1Char('0') && typed <= QLatin1Char('9');
    switch (MSFlexGrid1->Col()) {
        case kDiskCode:
            return digit;
        case kRate:
            return digit || (typed == QLatin1Char('.') && !text.contains(QLatin1Char('.')));
        default:
            return true;
    }
}

void frm开票项目设置::Text1_Enter() {
    Label2->setEnabled(false);
    const int row = MSFlexGrid1->Row();
    const int col = MSFlexGrid1->Col();
    MSFlexGrid1->setTextMatrix(row, col, Text1->text());
    if (col >= kRate) {
        hideEditor();
        MSFlexGrid1->setFocus();
        return;
    }
    MSFlexGrid1->setCol(col + 1);
    MSFlexGrid1_Click();
    if (col + 1 == kDiskName && Text1->text().isEmpty()) {
        Text1->setText(itemPart(MSFlexGrid1, row, kName).toString());
        Text1->selectAll();
    }
}

bool frm开票项目设置::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Text1_Enter();
            return true;
        }
        // The account panel, when open, takes Esc first as its own 取消.
        if (key == Qt::Key_Escape) {
            hideEditor();
            MSFlexGrid1->setFocus();
            return true;
        }
    }
    if (watched == Text4 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Text4_Enter();
            return true;
        }
    }
    if (watched == Label2) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                Shape1->setFrameShape(QFrame::Box);
                return true;
            case QEvent::MouseButtonRelease:
                Shape1->setFrameShape(QFrame::NoFrame);
                if (Label2->rect().contains(
                        static_cast<QMouseEvent*>(event)->position().toPoint())) {
                    Label2_Click();
                }
                return true;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                    Label2_Click();
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return Form::eventFilter(watched, event);
}

void frm开票项目设置::Command3_Click() {
    if (Picture5->isHidden()) {
        Picture5->show();
        Picture5->raise();
    } else {
        Picture5->hide();
    }
    const QString account = MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), kAccount);
    Text6->setText(account);
    if (account.isEmpty()) {
        return;
    }
    for (int i = 1; i <= TreeView1->Count(); ++i) {
        platform::TreeNode* node = TreeView1->NodeAt(i);
        if (node->Text() == account) {
            TreeView1->setSelectedItem(node);
            node->EnsureVisible();
            return;
        }
    }
}

void frm开票项目设置::TreeView1_NodeClick(platform::TreeNode* node) {
    if (node != nullptr) {
        Text6->setText(node->Text());
    }
}

void frm开票项目设置::Command11_Click() {
    if (Text1->isHidden() || MSFlexGrid1->Col() != kAccount) {
        Picture5->hide();
        return;
    }
    Text1->setText(Text6->text());
    Text1_Enter();
}

int frm开票项目设置::incompleteRow() const {
    for (int row = 1; row < MSFlexGrid1->Rows(); ++row) {
        int filled = 0;
        for (int col = kDiskCode; col <= kRate; ++col) {
            filled += MSFlexGrid1->TextMatrix(row, col).isEmpty() ? 0 : 1;
        }
        if ((filled > 0 && filled < 3) ||
            (filled == 3 && !platform::IsNumeric(MSFlexGrid1->TextMatrix(row, kRate)))) {
            return row;
        }
    }
    return 0;
}

void frm开票项目设置::Command1_Click() {
    const int incomplete = incompleteRow();
    if (incomplete > 0) {
        ui::MsgBox(QStringLiteral("第") + QString::number(incomplete) +
                   QStringLiteral("行，数据不完整，请核对"));
        return;
    }
    std::vector<int> rows;
    for (int row = 1; row < MSFlexGrid1->Rows(); ++row) {
        if (!MSFlexGrid1->TextMatrix(row, kDiskCode).isEmpty()) {
            rows.push_back(row);
        }
    }
    if (rows.empty()) {
        return;
    }
    // Each row is filed under the project and its charge item: both must still be as shown.
    QList<session::ShownRecord> records{project_};
    for (const int row : rows) {
        records.append(itemRecord(MSFlexGrid1, row));
    }
    const QString project = projectCode();
    Trap(errorBox(), [&] {
        ReopenConnection();
        int goneRow = 0;
        qsizetype gone = 0;
        const WriteUnder outcome = session::WriteUnderRecords(
            records,
            [&] {
                for (const int row : rows) {
                    const QString id = MSFlexGrid1->TextMatrix(row, kId);
                    if (id.isEmpty()) {
                        insertDiskItem(MSFlexGrid1, row, project);
                    } else if (!gConn.execOne(
                                   QStringLiteral("Update 税控盘收费项目设置 Set 应税科目 = ?, "
                                                  "SKDH = ?, SKXM = ?, 税率 = ? Where ID = ?"),
                                   {accountOf(MSFlexGrid1->TextMatrix(row, kAccount)),
                                    MSFlexGrid1->TextMatrix(row, kDiskCode),
                                    MSFlexGrid1->TextMatrix(row, kDiskName),
                                    rateOf(MSFlexGrid1->TextMatrix(row, kRate)),
                                    platform::IntegerOf(id).value_or(0)})) {
                        goneRow = row;
                        return Wrote::RowGone;
                    }
                }
                return Wrote::Yes;
            },
            &gone);
        if (outcome == WriteUnder::RecordGone) {
            if (gone == 0) {
                projectGone();
            } else {
                chargeItemChanged(records[gone]);
            }
            return;
        }
        if (outcome == WriteUnder::RowGone) {
            ui::MsgBox(QStringLiteral("第") + QString::number(goneRow) +
                       QStringLiteral("行的开票设置已不存在，将重新读取"));
        }
        showChosenProject();
    });
}

void frm开票项目设置::Label2_Click() {
    if (!Label2->isEnabled()) {
        return;
    }
    Picture5->hide();
    hideInterfacePanels();
    hideEditor();
    MSFlexGrid1->setEnabled(false);
    Picture1->show();
    Picture1->raise();
}

void frm开票项目设置::closeCopyPanel() {
    Picture1->hide();
    MSFlexGrid1->setEnabled(true);
}

void frm开票项目设置::Check1_Click() {
    const Qt::CheckState state = Check1->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < List1->count(); ++i) {
        List1->item(i)->setCheckState(state);
    }
}

void frm开票项目设置::Command4_Click() {
    QList<int> ticked;
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->checkState() == Qt::Checked) {
            ticked.append(i);
        }
    }
    if (ticked.isEmpty()) {
        ui::MsgBox(QStringLiteral("您没有选择要应用的项目，请选择项目后再应用"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("一旦应用到所选项目，将会覆盖所选项目原有设置") +
                       QStringLiteral("\r\n") + QStringLiteral("是否要继续应用？"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    std::vector<int> rows;
    for (int row = 1; row < MSFlexGrid1->Rows(); ++row) {
        if (!MSFlexGrid1->TextMatrix(row, kId).isEmpty()) {
            rows.push_back(row);
        }
    }
    // The shown project is the copy's source, then come the targets (a copy is written only to
    // the projects listed) and the charge items the copied rows are filed under.
    QList<session::ShownRecord> records{project_};
    for (const int i : ticked) {
        records.append(session::RecordWithId(
            kProjects, {QStringLiteral("GYD_ID"), platform::ItemData(List1, i)},
            {QStringLiteral("GYD_DH"), platform::ItemValue<QStringList>(List1, i).value(0)}));
    }
    for (const int row : rows) {
        records.append(itemRecord(MSFlexGrid1, row));
    }
    Trap(errorBox(), [&] {
        qsizetype gone = 0;
        const WriteUnder outcome = session::WriteUnderRecords(
            records,
            [&] {
                // With nothing to copy, the targets keep their rows.
                for (qsizetype t = 1; !rows.empty() && t <= ticked.size(); ++t) {
                    const QString target = records[t].key.value.toString();
                    gConn.exec(QStringLiteral("Delete From 税控盘收费项目设置 Where 管理处 = ?"),
                               {target});
                    for (const int row : rows) {
                        insertDiskItem(MSFlexGrid1, row, target);
                    }
                }
                return Wrote::Yes;
            },
            &gone);
        if (outcome == WriteUnder::Written) {
            ui::MsgBox(QStringLiteral("应用到其他项目完成！"));
            closeCopyPanel();
        } else if (gone == 0) {
            projectGone();
        } else if (gone <= ticked.size()) {
            ui::MsgBox(QStringLiteral("项目“") + List1->item(ticked[gone - 1])->text() +
                       QStringLiteral("”已不存在，列表将重新读取"));
            readAgain();
        } else {
            chargeItemChanged(records[gone]);
        }
    });
}
