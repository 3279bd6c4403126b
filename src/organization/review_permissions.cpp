/*
 * Manages the review grants kept in 专项审核权限表, where each grant pairs a department with a post under
 * a named type. Choosing a type in Combo1 sets listedType_ and fills MSFlexGrid1 with its grants,
 * keeping department code, post code and row ID in hidden columns. Clicking a department or post
 * cell shows a drop button that opens a tree or list picker. Picking a department only fills the
 * row, while picking a post saves the row at once (update by ID or insert). Command1 toggles a
 * mode for typing a new type, which Command8 confirms. Every save and delete uses listedType_, so
 * a type must be listed before rows are added.
 */
#include "organization/review_permissions.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "organization/department_tree.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "platform/user_pick.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::FlexGrid;
using platform::heightOf;
using platform::leftOf;
using platform::Mode;
using platform::topOf;
using platform::TreeNode;
using platform::TreeView;
using platform::widthOf;

// Command1's captions in browse and add mode, handed to typeMode_ in the constructor.
const QString kAddTypeCaption = QStringLiteral("新增专项");
const QString kCancelTypeCaption = QStringLiteral("取消新增专项");
// The window's inner size in twips, converted to pixels for setFixedSize.
constexpr int kInnerWidth = 7290;
constexpr int kInnerHeight = 5220;
// Passed to DeptTree as the picture index for department nodes.
constexpr int kDepartmentImage = 2;
// Grid columns.
constexpr int kNumberCol = 0;
constexpr int kDeptNameCol = 1;
constexpr int kPostTextCol = 2;
// Columns 3 to 5 are given width 0 in Form_Load and carry the keys behind the visible text.
constexpr int kDeptCodeCol = 3;
constexpr int kPostCodeCol = 4;
// An empty ID here marks a row not yet saved to the table.
constexpr int kIdCol = 5;
// The pickers' sizes, in twips.
constexpr int kTreeWidth = 3915;
constexpr int kTreeHeight = 2370;
constexpr int kListWidth = 3615;
constexpr int kListHeight = 2325;

// Positions are in twips, the same units that leftOf, topOf and the grid's cell metrics return.
void moveTo(QWidget* w, int left, int top) {
    platform::setLeft(w, left);
    platform::setTop(w, top);
}

// Every button on the form is 1245 by 345 twips.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left,
                    int top) {
    return platform::newButton(parent, name, caption, left, top, 1245, 345);
}

// The small picture of the drop buttons: a downward triangle.
QIcon dropPicture() {
    QPixmap pm(9, 5);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(9, 0), QPointF(4.5, 5)}));
    return QIcon(pm);
}

// Starts hidden. The top of 1800 is replaced by MSFlexGrid1_Click, which moves the button onto the
// current cell.
QPushButton* dropButton(const QString& name, const QString& accessibleName, QWidget* parent,
                        int left) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setAccessibleName(accessibleName);
    b->setIcon(dropPicture());
    b->setIconSize(QSize(9, 5));
    platform::place(b, left, 1800, 255, 285);
    b->hide();
    return b;
}

// Keeps a grid out of sight (height 0) while it is filled, so that it is not repainted for
// every row; gives the height back afterwards, also when the filling fails.
class HiddenWhileFilling {
public:
    // Remembers the height before zeroing it, so the destructor can restore it.
    explicit HiddenWhileFilling(QWidget* grid) : grid_(grid), height_(grid->height()) {
        grid_->resize(grid_->width(), 0);
    }
    ~HiddenWhileFilling() { grid_->resize(grid_->width(), height_); }
    HiddenWhileFilling(const HiddenWhileFilling&) = delete;
    HiddenWhileFilling& operator=(const HiddenWhileFilling&) = delete;

private:
    QWidget* grid_;
    int height_;
};

}  // namespace

frm专项权限设置::frm专项权限设置() : Form(Kind::TopLevel) {
    setObjectName(QStringLiteral("frm专项权限设置"));
    setCaption(QStringLiteral("专项权限设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(kInnerWidth), platform::twipsToPixels(kInnerHeight));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));

    Label1[0] = platform::newLabel(this, QStringLiteral("专项权限"), 390, 240, 720, 255,
                                   QStringLiteral("Label1(0)"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // The typed text is taken as it is: never completed from the list, never added by Enter.
    Combo1->setCompleter(nullptr);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    platform::labelFor(Label1[0], Combo1);
    platform::place(Combo1, 1170, 180, 5685, 375);
    Command1 = button(this, QStringLiteral("Command1"), kAddTypeCaption, 3510, 630);
    Command8 = button(this, QStringLiteral("Command8"), QStringLiteral("确定"), 5040, 630);

    Label1[1] = platform::newLabel(this, QStringLiteral("专项权限设置"), 480, 1020, 1800, 300,
                                   QStringLiteral("Label1(1)"));
    Label1[1]->setFont(QFont(QStringLiteral("宋体"), 15));

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(Label1[1]->text());
    // A click drops the cell's pickers: the arrows only move.
    MSFlexGrid1->setClickOnRowKeys(false);
    platform::place(MSFlexGrid1, 390, 1410, 6465, 2955);
    // The trailing "|||" gives the three hidden code and ID columns empty headers, making six
    // columns to match the constants 0 to 5.
    MSFlexGrid1->setFormatString(QStringLiteral("^序  |<部门") + QString(30, QLatin1Char(' ')) +
                                 QStringLiteral("|岗位") + QString(50, QLatin1Char(' ')) +
                                 QStringLiteral("|||"));
    MSFlexGrid1->setKeyCol(kIdCol);

    Command5 = dropButton(QStringLiteral("Command5"), QStringLiteral("选择部门"), this, 2820);
    Command6 = dropButton(QStringLiteral("Command6"), QStringLiteral("选择岗位"), this, 6270);

    TreeView1 = new TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("部门"));
    const QList<QIcon> pictures = {platform::pictureIcon(platform::Picture::Folder),
                                   platform::pictureIcon(platform::Picture::Department)};
    TreeView1->setImageList(pictures);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("岗位"));
    // The drop-downs host TreeView1 and List1, and their picked signals drive TreeView1_Pick and
    // List1_Pick.
    deptDrop_ = new platform::DropDown(TreeView1);
    postDrop_ = new platform::DropDown(List1);

    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("新增权限"), 2340, 4500);
    Command7 = button(this, QStringLiteral("Command7"), QStringLiteral("删除"), 3750, 4500);
    Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("退出"), 5580, 4500);
    // They stay disabled until a type is listed, because both act on listedType_.
    Command2->setEnabled(false);
    Command7->setEnabled(false);

    setTabOrder(Combo1, Command1);
    setTabOrder(Command1, Command8);
    setTabOrder(Command8, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, Command2);
    setTabOrder(Command2, Command7);
    setTabOrder(Command7, Command4);
    // Command8 is enabled only in add mode, so a typed type can be confirmed only after Command1
    // is pressed.
    typeMode_.captions(Command1, {{Mode::Browse, kAddTypeCaption}, {Mode::Add, kCancelTypeCaption}})
        .enabledIn(Command8, {Mode::Add});
    setTypeMode(Mode::Browse);

    // Tree keys are '$' followed by the department code, as findDepartment and TreeView1_Pick both
    // assume.
    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{.order = DeptTree::Order::CodeLengthThenCode,
                                      .departmentImage = kDepartmentImage,
                                      .postText = DeptTree::PostText::Name});

    connect(Combo1, &QComboBox::activated, this, [this] { TrapText([this] { Combo1_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    TrapTextClicks(Command8, [this] { Command8_Click(); });
    TrapTextClicks(Command2, [this] { Command2_Click(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this,
            [this] { TrapText([this] { MSFlexGrid1_Click(); }); });
    connect(MSFlexGrid1, &FlexGrid::Scroll, this, [this] { hideDropButtons(); });
    // The pickers write into the current row: moving to another cell puts their buttons away.
    connect(MSFlexGrid1, &FlexGrid::RowColChange, this, [this] { hideDropButtons(); });
    TrapTextClicks(Command5, [this] { Command5_Click(); });
    connect(deptDrop_, &platform::DropDown::picked, this,
            [this] { TrapText([this] { TreeView1_Pick(); }); });
    TrapTextClicks(Command6, [this] { Command6_Click(); });
    connect(postDrop_, &platform::DropDown::picked, this,
            [this] { TrapText([this] { List1_Pick(); }); });
    TrapTextClicks(Command7, [this] { Command7_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Unload(); });
}

frm专项权限设置::~frm专项权限设置() = default;

// Centres the window on the primary screen, then hides the code and ID columns, cuts the grid to
// its header row, and fills the type list and department tree.
void frm专项权限设置::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    TrapText([this] {
        MSFlexGrid1->setColWidth(kIdCol, 0);
        MSFlexGrid1->setColWidth(kPostCodeCol, 0);
        MSFlexGrid1->setColWidth(kDeptCodeCol, 0);
        MSFlexGrid1->setRows(1);
        LoadTypes();
        deptTree_->LoadDeptTree();
    });
}

void frm专项权限设置::setTypeMode(Mode mode) {
    typeMode_.set(mode);
    // Outside add mode a type is chosen from the list; typed keys do not reach the box.
    Combo1->lineEdit()->setReadOnly(mode != Mode::Add);
}

void frm专项权限设置::hideDropButtons() {
    Command5->hide();
    Command6->hide();
}

// Lists each distinct non-null type in sorted order. Afterwards nothing is selected and the edit
// text is empty, so no type is listed until the user picks one.
void frm专项权限设置::LoadTypes() {
    platform::Clear(Combo1);
    const db::Rows rows = gConn.query(QStringLiteral(
        "SELECT Distinct 类型 From 专项审核权限表 Where Not 类型 Is Null Order By 类型"));
    for (const db::Row& row : rows) {
        platform::AddItem(Combo1, row.text(0));
    }
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
}

// Reads the chosen text into listedType_, which every later save and delete uses. The grid is
// rebuilt from row 1, and each row's number is its grid row.
void frm专项权限设置::Combo1_Click() {
    setTypeMode(Mode::Browse);
    hideDropButtons();
    listedType_ = platform::ComboText(Combo1);
    MSFlexGrid1->setRows(1);
    {
        const HiddenWhileFilling quiet(MSFlexGrid1);
        // The inner joins drop grants whose department or post no longer exists in 职能部门new or
        // 岗位信息new. The left join still lists posts that have no matching 员工档案 entry.
        const db::Rows rows = gConn.query(
            QStringLiteral(
                "SELECT 专项审核权限表.类型, 专项审核权限表.部门代号, 专项审核权限表.岗位代号, "
                "专项审核权限表.ID , 岗位信息new.岗位名称, 职能部门new.职能部门名称,员工档案.姓名"
                " FROM 专项审核权限表 INNER JOIN 职能部门new ON 专项审核权限表.部门代号 = "
                "职能部门new.职能部门编号"
                " INNER JOIN 岗位信息new ON 专项审核权限表.岗位代号 = 岗位信息new.岗位代号"
                " Left Join 员工档案 On 岗位信息new.工号=员工档案.工号"
                " WHERE (专项审核权限表.类型 = ?)  Order By 专项审核权限表.岗位代号"),
            {listedType_});
        for (const db::Row& row : rows) {
            const int r = MSFlexGrid1->Rows();
            MSFlexGrid1->setRows(r + 1);
            MSFlexGrid1->setTextMatrix(r, kNumberCol, QString::number(r));
            MSFlexGrid1->setTextMatrix(r, kDeptNameCol, row.text(QStringLiteral("职能部门名称")));
            MSFlexGrid1->setTextMatrix(r, kPostTextCol,
                                       row.text(QStringLiteral("岗位名称")) + QLatin1Char('[') +
                                           row.text(QStringLiteral("姓名")) + QLatin1Char(']'));
            MSFlexGrid1->setTextMatrix(r, kDeptCodeCol, row.text(QStringLiteral("部门代号")));
            MSFlexGrid1->setTextMatrix(r, kPostCodeCol, row.text(QStringLiteral("岗位代号")));
            MSFlexGrid1->setTextMatrix(r, kIdCol, row.text(QStringLiteral("ID")));
        }
    }
    Command2->setEnabled(true);
    // No grant of this type is picked yet: 删除 waits for a click on one.
    Command7->setEnabled(false);
}

// Either direction clears the edit text and the grid, and disables add and delete, because no type
// is listed afterwards.
void frm专项权限设置::Command1_Click() {
    setTypeMode(typeMode_.is(Mode::Browse) ? Mode::Add : Mode::Browse);
    Combo1->clearEditText();
    if (typeMode_.is(Mode::Add)) {
        Combo1->setFocus();
    }
    MSFlexGrid1->setRows(1);
    hideDropButtons();
    Command2->setEnabled(false);
    Command7->setEnabled(false);
}

// The typed text must match an existing entry exactly, including case, or it is appended. It is
// then listed like a picked type. Nothing is written to the table here; the type is stored only
// when its first post is picked.
void frm专项权限设置::Command8_Click() {
    const QString typed = Combo1->currentText();
    int index = Combo1->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        platform::AddItem(Combo1, typed);
        index = platform::NewIndex(Combo1);
    }
    platform::setListIndex(Combo1, index);
    Combo1_Click();
}

void frm专项权限设置::Command2_Click() {
    const int rows = MSFlexGrid1->Rows();
    // A new row is added only when the grid has just its header, or when the last row already has
    // an ID. For example, with rows 1 and 2 where row 2 is unsaved, no row is added and the user
    // returns to row 2.
    if (rows == 1 || !MSFlexGrid1->TextMatrix(rows - 1, kIdCol).isEmpty()) {
        MSFlexGrid1->setRows(rows + 1);
    }
    // The row the user adds is the user's pick.
    MSFlexGrid1->markShown(MSFlexGrid1->Rows() - 1);
    MSFlexGrid1->setCol(kDeptNameCol);
    MSFlexGrid1_Click();
}

// Shows the drop button for a department or post cell, right-aligned in the cell: grid left plus
// cell left plus cell width minus button width. Any click on a data row enables 删除.
void frm专项权限设置::MSFlexGrid1_Click() {
    hideDropButtons();
    if (MSFlexGrid1->Rows() <= 1) {
        return;
    }
    const int col = MSFlexGrid1->Col();
    if (col == kDeptNameCol || col == kPostTextCol) {
        QPushButton* drop = col == kDeptNameCol ? Command5 : Command6;
        moveTo(drop,
               leftOf(MSFlexGrid1) + MSFlexGrid1->CellLeft() + MSFlexGrid1->CellWidth() -
                   widthOf(drop),
               topOf(MSFlexGrid1) + MSFlexGrid1->CellTop());
        drop->show();
        drop->raise();
    }
    Command7->setEnabled(true);
}

// Under the current cell, or over it where the window has no room below.
QRect frm专项权限设置::pickerArea(int width, int height) const {
    const int cellLeft = leftOf(MSFlexGrid1) + MSFlexGrid1->CellLeft();
    const int cellTop = topOf(MSFlexGrid1) + MSFlexGrid1->CellTop();
    const bool fitsBelow = cellTop + heightOf(Command5) + height <= ScaleHeight();
    const int top = fitsBelow ? cellTop + MSFlexGrid1->CellHeight() : cellTop - height;
    return {platform::twipsToPixels(cellLeft), platform::twipsToPixels(top),
            platform::twipsToPixels(width), platform::twipsToPixels(height)};
}

// The current cell in pixels, given to the drop-down alongside its area.
QRect frm专项权限设置::currentCell() const {
    return {platform::twipsToPixels(leftOf(MSFlexGrid1) + MSFlexGrid1->CellLeft()),
            platform::twipsToPixels(topOf(MSFlexGrid1) + MSFlexGrid1->CellTop()),
            platform::twipsToPixels(MSFlexGrid1->CellWidth()),
            platform::twipsToPixels(MSFlexGrid1->CellHeight())};
}

// Walks nodes 1 to Count and collapses every node passed before the match. The match becomes the
// selected item, which DataTolist1 reads. When no node matches, every node has been collapsed and
// null is returned.
TreeNode* frm专项权限设置::findDepartment(const QString& key) {
    for (int i = 1; i <= TreeView1->Count(); ++i) {
        TreeNode* node = TreeView1->NodeAt(i);
        if (node->Key() == key) {
            TreeView1->setSelectedItem(node);
            node->EnsureVisible();
            return node;
        }
        node->setExpanded(false);
    }
    return nullptr;
}

// A refusal is told before the picker opens: no box stands over an open drop-down.
void frm专项权限设置::Command5_Click() {
    // An empty code means a new row, so the tree opens with no key. A code that is missing from
    // the tree stops here with a message, and no picker opens.
    const QString code = MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), kDeptCodeCol);
    const TreeNode* node = code.isEmpty() ? nullptr : findDepartment(QLatin1Char('$') + code);
    if (!code.isEmpty() && node == nullptr) {
        ui::MsgBox(code + QStringLiteral("已经终止或被删除，该项权限设置已经作废，请删除。"));
        return;
    }
    deptDrop_->open(pickerArea(kTreeWidth, kTreeHeight), this, currentCell(),
                    {.key = node != nullptr ? node->Key() : QString()});
}

// The department name is the node text after its first blank, or empty if the text has no blank.
// The key's leading '$' is stripped to get the code. Nothing is saved until a post is picked.
void frm专项权限设置::TreeView1_Pick() {
    const TreeNode* node = TreeView1->SelectedItem();
    if (node == nullptr) {
        return;
    }
    const int row = MSFlexGrid1->Row();
    const QString text = node->Text();
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    MSFlexGrid1->setTextMatrix(row, kDeptNameCol, blank < 0 ? QString() : text.mid(blank + 1));
    MSFlexGrid1->setTextMatrix(row, kDeptCodeCol, node->Key().mid(1));
}

void frm专项权限设置::Command6_Click() {
    // The hourglass is released before each message box is shown.
    std::optional<ui::Hourglass> busy(std::in_place);
    const int row = MSFlexGrid1->Row();
    // Built in the same "code text" form as List1 items so the two can be compared. A new row
    // gives " ", which counts as found and raises no warning.
    const QString entry = MSFlexGrid1->TextMatrix(row, kPostCodeCol) + QLatin1Char(' ') +
                          MSFlexGrid1->TextMatrix(row, kPostTextCol);
    const QString code = MSFlexGrid1->TextMatrix(row, kDeptCodeCol);
    // Posts depend on the department, so the department must be set first. The user is sent back
    // to the department cell.
    if (code.isEmpty()) {
        busy.reset();
        ui::MsgBox(QStringLiteral("请先确定部门"));
        MSFlexGrid1->setCol(kDeptNameCol);
        MSFlexGrid1_Click();
        return;
    }
    // findDepartment also selects the node, which DataTolist1 needs in order to list that
    // department's posts.
    if (findDepartment(QLatin1Char('$') + code) != nullptr) {
        DataTolist1();
    } else {
        platform::Clear(List1);
    }
    bool found = entry == QStringLiteral(" ");
    for (int i = 0; !found && i < List1->count(); ++i) {
        found = List1->item(i)->text() == entry;
    }
    busy.reset();
    if (!found) {
        ui::MsgBox(QStringLiteral("未找到对应的[") + entry + QStringLiteral("]岗位") +
                   QStringLiteral("\r\n\r\n可能是：\r\n1、该岗位已经终止或被删除；\r\n"
                                  "2、所选择部门没有对应岗位"));
        // An empty list means the department has no current posts, so the picker is not opened.
        if (List1->count() == 0) {
            ui::MsgBox(QStringLiteral("部门也被撤消，请删除本权限"));
            return;
        }
    }
    postDrop_->open(pickerArea(kListWidth, kListHeight), this, currentCell(),
                    {.key = MSFlexGrid1->TextMatrix(row, kPostCodeCol), .text = entry});
}

// Lists the posts of the selected department that are current today, meaning the start date is on
// or before today and the end date is null or later. Each item's key is its post code.
void frm专项权限设置::DataTolist1() {
    platform::Clear(List1);
    const TreeNode* node = TreeView1->SelectedItem();
    if (node == nullptr) {
        return;
    }
    const QDate today = platform::today();
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT 岗位代号, 岗位名称, 职能部门代号, 终止日期, 起始日期,姓名"
                       " From 岗位信息new Left Join 员工档案 On 岗位信息new.工号=员工档案.工号"
                       " WHERE (职能部门代号 = ?)  AND (起始日期 <= ?)"
                       " AND (终止日期 IS NULL OR 终止日期 > ?)"),
        {node->Key().mid(1), today, today});
    for (const db::Row& row : rows) {
        const QString code = row.text(QStringLiteral("岗位代号"));
        platform::AddItem(List1, code + QLatin1Char(' ') + row.text(QStringLiteral("岗位名称")) +
                                     QLatin1Char('[') + row.text(QStringLiteral("姓名")) +
                                     QLatin1Char(']'));
        platform::setItemKey(List1, platform::NewIndex(List1), code);
    }
}

// Updates the row with this ID to listedType_ and the given codes, and returns that ID. An empty
// ID, or an update that execOne reports as failed, leads to an insert, and the new identity is
// returned as text.
QString frm专项权限设置::saveGrant(const QString& id, const QString& department,
                                   const QString& post) {
    if (!id.isEmpty()) {
        if (gConn.execOne(QStringLiteral("UPDATE 专项审核权限表 SET 类型 = ?, 部门代号 = ?, "
                                         "岗位代号 = ? WHERE ID = ?"),
                          {listedType_, department, post, id.toLongLong()})) {
            return id;
        }
    }
    // A new row, or a saved one whose table row has gone meanwhile.
    return QString::number(gConn.insert(
        QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (?, ?, ?)"),
        {listedType_, department, post}));
}

void frm专项权限设置::List1_Pick() {
    const int index = platform::ListIndex(List1);
    if (index < 0) {
        return;
    }
    const QString code = platform::ItemKey(List1, index);
    // Strips the code and its blank from the item text. For example, code "P01" with text "P01
    // 出纳[x]" leaves "出纳[x]", matching the grid's post column.
    const QString postText = platform::ListText(List1, index).mid(code.size() + 1);
    const int row = MSFlexGrid1->Row();
    // A pick saves at once, using the department already in the row, which Command6_Click
    // guarantees is set.
    const QString id = saveGrant(MSFlexGrid1->TextMatrix(row, kIdCol),
                                 MSFlexGrid1->TextMatrix(row, kDeptCodeCol), code);
    MSFlexGrid1->setTextMatrix(row, kPostTextCol, postText);
    MSFlexGrid1->setTextMatrix(row, kPostCodeCol, code);
    MSFlexGrid1->setTextMatrix(row, kIdCol, id);
    // The grant saved is still the user's pick, now known by its identity.
    MSFlexGrid1->markShown(row);
}

void frm专项权限设置::Command7_Click() {
    // The question names no grant: the delete acts on the user's pick alone.
    const int row = platform::pickedRow(*MSFlexGrid1);
    if (row == 0) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("确认要删除？"), ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    const QString id = MSFlexGrid1->TextMatrix(row, kIdCol);
    // A saved grant goes only as listed: one another console removed, or moved to another
    // type or post, stays, and the grants are listed again.
    if (!id.isEmpty() &&
        !session::DeleteWithRows(
            {.table = QStringLiteral("专项审核权限表"),
             .identity = session::HeldValue{QStringLiteral("ID"), id.toLongLong()},
             .alsoHolds = {{QStringLiteral("类型"), listedType_}},
             .key = {QStringLiteral("岗位代号"), MSFlexGrid1->TextMatrix(row, kPostCodeCol)}},
            {}, session::Answer([this] { grantGone(); }))) {
        return;
    }
    // An open picker would otherwise write into whatever row becomes current.
    hideDropButtons();
    // When only one data row is left, the grid is reset to the header plus one empty row instead
    // of removing that row.
    if (MSFlexGrid1->Rows() <= 2) {
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->setRows(2);
    } else {
        MSFlexGrid1->RemoveItem(row);
    }
    // The question names no grant: the next 删除 waits until the user picks one.
    platform::awaitPick(MSFlexGrid1, {Command7});
}

// Tells the user the grant is gone, then relists the current type so the grid matches the table
// again.
void frm专项权限设置::grantGone() {
    ui::MsgBox(QStringLiteral("该权限设置已不存在，列表将重新读取"));
    Combo1_Click();
    platform::awaitPick(MSFlexGrid1, {Command7});
}
