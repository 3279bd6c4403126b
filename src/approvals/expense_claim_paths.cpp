/*
 * Keeps the expense-claim approval paths: a grid of the live paths, an editor below it for one
 * path, and the steps area beside them for the selected path. The constructor builds the controls
 * and wires them. Form_Load fills the category combos, the department tree and the grid, then
 * selects the first path. A click or a save rereads the path by its hidden ID into the editor and
 * records it in shownPath_, which delete and the steps act on. mode_ switches "确定" between
 * inserting a new path (Add) and updating the marked one (Browse). When a path has vanished,
 * pathGone reloads everything and shows the row the list marks.
 */
#include "approvals/expense_claim_paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <stdexcept>

#include "approvals/expense_claim_paths_parts.h"
#include "organization/department_tree.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using approvals::codeOf;
using approvals::kNothingToDelete;
using approvals::kNothingToEdit;
using approvals::labelledBox;
using approvals::labelledCombo;
using platform::Mode;
using platform::place;

// Title of the numbered error boxes that trap raises for any exception in its body.
const QString kErrorTitle = QStringLiteral("提示");
// Added after the 科目类别 rows as one more claim category.
const QString kRefundCategory = QStringLiteral("结账退款");
// The table shownPath_ is bound to, so the delete in comDel_Click goes to it.
const QString kPathTable = QStringLiteral("报销审批路径设置");
// Shading for alternate runs of one department category in the path grid.
const QColor kBandColour(249, 249, 249);
// Hidden column holding each row's database ID as text. Its width is set to 0 at construction and
// again after each widening, and pathIdOf reads the ID from it.
constexpr int kIdCol = 10;
// Status bar height in twips; the constructor and Form_Resize keep this strip free below Frame1.
constexpr int kStatusBarHeight = 375;
// Room beside a cell's text: the grid draws text 8 pixels (120 twips) in from the cell's
// edges, so a margin of 90 twips would cut the widest text short.
constexpr int kWidth = 15600;
// Inside height of the window in twips; Frame1 takes it less the status bar and a 60-twip gap.
constexpr int kHeight = 8400;

// The list's columns and the path's, as the loader and the editor read them.
const QString kPathColumns = QStringLiteral(
    "a.ID, a.审批路径代号, a.审批路径名称, a.报销部门类别代号, b.部门类别名称, a.报销类别, "
    "a.金额下限, a.金额上限, a.本部门主管审批, a.层次, a.备注");

// A null amount shows as empty. Otherwise it is formatted with two decimals, or shown as its raw
// text when FixedDecimalOf gives nothing.
QString amountText(const QVariant& v) {
    return v.isNull() ? QString()
                      : platform::FixedDecimalOf(v.toString(), 2).value_or(v.toString());
}

// Null counts as no and any nonzero integer as yes, so the grid's 是/否 and the check box agree.
bool headApproves(const QVariant& v) {
    return !v.isNull() && v.toInt() != 0;
}

// An amount as the database is to store it; text that is no number is refused here, as
// the embedded database would keep it as text.
QVariant amount(const QString& text, const QString& what) {
    // The message thrown names the field and its text. Callers run inside trap, so a bad amount
    // stops the save with an error box before anything is written.
    const std::optional<QString> value = platform::DecimalOf(text);
    if (!value) {
        throw std::runtime_error(QStringLiteral("%1“%2”不是数字").arg(what, text).toStdString());
    }
    // The database gets the decimal text DecimalOf produced, not what the user typed.
    return *value;
}

}  // namespace

namespace approvals {

// Combo items are "code name", so "01 财务" gives "01". Text without a space comes back whole.
QString codeOf(const QString& item) {
    return item.section(QLatin1Char(' '), 0, 0);
}

// The label sits 45 twips lower than the box so their text lines up, and the box starts 1050 twips
// right of the label's left edge.
QLineEdit* labelledBox(QWidget* parent, const QString& caption, const QString& name, int left,
                       int top, int width) {
    QLabel* l = platform::newLabel(parent, caption, left, top + 45, 1000, 255);
    QLineEdit* e = platform::newTextBox(parent, name, left + 1050, top, width);
    platform::labelFor(l, e);
    return e;
}

// Same layout as labelledBox. The caption also becomes the combo's accessible name.
QComboBox* labelledCombo(QWidget* parent, const QString& caption, const QString& name, int left,
                         int top, int width) {
    QLabel* l = platform::newLabel(parent, caption, left, top + 45, 1000, 255);
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(caption);
    place(c, left + 1050, top, width, platform::kTextBoxHeight);
    platform::labelFor(l, c);
    return c;
}

}  // namespace approvals

// Controls are built first and wired last. deptTree_ is made after both areas exist, since it
// dereferences TreeView1.
frm报销审批路径设置::frm报销审批路径设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm报销审批路径设置"));
    setCaption(QStringLiteral("报销审批路径设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    // Size is in twips, converted to pixels; Form_Load later adds the frame and title bar.
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));
    // The frame fills the window above the status bar at any size, but the grids and frames in
    // it keep their places: a window the user may size, never maximised.
    setSizing(Sizing::Sizable);

    Frame1 = platform::newFrame(this, QStringLiteral("Frame1"), QString());
    // Frame1 is inset 60 twips on each side and ends 60 twips above the status bar.
    place(Frame1, 60, 0, kWidth - 120, kHeight - kStatusBarHeight - 60);

    MSFlexGrid1 = new platform::FlexGrid(Frame1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("报销审批路径"));
    MSFlexGrid1->setFormatString(QStringLiteral(
        "<序 |<路径代号|<路径名称|<部门类型|<报销类型|>金额下限|>金额上限|部门主管审批|"
        "部门审批对应层次|<备  注   |"));
    // Hides the ID column from the start; LoadApprovalPaths hides it again after widening.
    MSFlexGrid1->setColWidth(kIdCol, 0);
    place(MSFlexGrid1, 120, 180, 8700, 4380);

    buildPathEditor();
    buildStepArea();

    // Only the 部门 and 岗位 captions are fixed here. Form_Load writes the user's department and post
    // into panels 2 and 4 and the clocks into panels 6 and 7.
    StatusBar1 = platform::newStatusBar(this, QStringLiteral("StatusBar1"),
                                        {QStringLiteral("部门"), QString(), QStringLiteral("岗位"),
                                         QString(), QString(), QString(), QString()},
                                        5);
    place(StatusBar1, 0, kHeight - kStatusBarHeight, kWidth, kStatusBarHeight);

    // Departments are ordered by code length first, so shorter codes come before longer ones.
    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{.order = DeptTree::Order::CodeLengthThenCode});

    // One button both starts and cancels an add: 新增 in Browse, 取消 in Add.
    mode_.captions(comAdd,
                   {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});

    connect(MSFlexGrid1, &platform::FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(comAdd, &QPushButton::clicked, this, [this] { comAdd_Click(); });
    connect(comSave, &QPushButton::clicked, this, [this] { comSave_Click(); });
    connect(comDel, &QPushButton::clicked, this, [this] { comDel_Click(); });

    stepMode_.captions(
        comSAdd, {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});
    connect(MSFlexGrid2, &platform::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    // The department tree opens with the node for the first word of Text2 preselected, so the
    // current department is marked.
    connect(Command1, &QPushButton::clicked, this, [this] {
        // The tree stands where the design puts it, over the step list.
        deptDrop_->open(QRect(platform::twipsToPixels(10110), platform::twipsToPixels(1500),
                              platform::twipsToPixels(4000), platform::twipsToPixels(3000)),
                        Frame1, Text2,
                        {.key = DeptTree::departmentKey(platform::FirstWord(Text2->text()))});
    });
    // A pick enables the post combo, shows the department and loads its posts. The code passed
    // drops the node key's first character.
    connect(deptDrop_, &platform::DropDown::picked, this, [this] {
        if (const platform::TreeNode* node = TreeView1->SelectedItem()) {
            cobGW->setEnabled(true);
            Text2->setText(node->Text());
            LoadPostCombo(node->Key().mid(1));
        }
    });
    connect(comSAdd, &QPushButton::clicked, this, [this] { comSAdd_Click(); });
    connect(comSSave, &QPushButton::clicked, this, [this] { comSSave_Click(); });
    connect(comSDel, &QPushButton::clicked, this, [this] { comSDel_Click(); });
    // MoveStep takes 0 to move the selected step up and 1 to move it down.
    connect(txtUp, &QPushButton::clicked, this, [this] { MoveStep(0); });
    connect(txtDown, &QPushButton::clicked, this, [this] { MoveStep(1); });
}

frm报销审批路径设置::~frm报销审批路径设置() = default;

// Widgets are made in the order Tab should follow: 金额下限, then the multi-line 备注, then 金额上限. Qt's
// default focus chain follows creation order.
void frm报销审批路径设置::buildPathEditor() {
    Frame3 = platform::newFrame(Frame1, QStringLiteral("Frame3"), QString());
    place(Frame3, 120, 4620, 8700, 3240);
    Text1[0] =
        labelledBox(Frame3, QStringLiteral("路径代号"), QStringLiteral("Text1(0)"), 120, 240, 2900);
    Text1[1] = labelledBox(Frame3, QStringLiteral("路径名称"), QStringLiteral("Text1(1)"), 4320,
                           240, 3200);
    cobLB =
        labelledCombo(Frame3, QStringLiteral("部门类别"), QStringLiteral("cobLB"), 120, 660, 2900);
    cobBX =
        labelledCombo(Frame3, QStringLiteral("报销类别"), QStringLiteral("cobBX"), 4320, 660, 3200);
    Text1[2] = labelledBox(Frame3, QStringLiteral("金额下限"), QStringLiteral("Text1(2)"), 120,
                           1080, 2900);
    QLabel* remark = platform::newLabel(Frame3, QStringLiteral("备注"), 4320, 1125, 1000, 255);
    // The remark box is 750 twips tall and top-aligned so several lines show.
    Text1[4] = platform::newTextBox(Frame3, QStringLiteral("Text1(4)"), 5370, 1080, 3200, 750);
    Text1[4]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::labelFor(remark, Text1[4]);
    Text1[3] = labelledBox(Frame3, QStringLiteral("金额上限"), QStringLiteral("Text1(3)"), 120,
                           1500, 2900);
    Check1 = platform::newCheckBox(Frame3, QStringLiteral("Check1"),
                                   QStringLiteral("本部门主管审批"), 120, 1950, 2000);
    QLabel* level =
        platform::newLabel(Frame3, QStringLiteral("部门主管对应层次"), 2700, 1965, 1600, 255);
    Text4 = platform::newTextBox(Frame3, QStringLiteral("Text4"), 4320, 1920, 4250);
    platform::labelFor(level, Text4);
    comAdd = platform::newButton(Frame3, QStringLiteral("comAdd"), QStringLiteral("新增"), 3000,
                                 2580, 1200, 420);
    comSave = platform::newButton(Frame3, QStringLiteral("comSave"), QStringLiteral("确定"), 4500,
                                  2580, 1200, 420);
    comDel = platform::newButton(Frame3, QStringLiteral("comDel"), QStringLiteral("删除"), 6000,
                                 2580, 1200, 420);
    // Invisible; selectPath writes the shown path's ID into it as text.
    laSP_ID = new QLabel(Frame3);
    laSP_ID->setObjectName(QStringLiteral("laSP_ID"));
    laSP_ID->hide();
}

// Callers treat a false result as "the body did not finish", after the error box has been shown.
bool frm报销审批路径设置::trap(const std::function<void()>& body) {
    return Trap(ErrorBox::Numbered(kErrorTitle), body);
}

// Steps run in order: size and centre, reopen the connection, status panels, combos, department
// tree, path list. Then the first path is selected, or the step area is locked when there is none.
void frm报销审批路径设置::Form_Load() {
    // The size is that of the inside of the window; the frame and title bar come on top.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    // Move takes the outer size in twips: the inside width plus two frame borders, and the inside
    // height plus the title bar and two borders.
    Move(0, 0, kWidth + platform::pixelsToTwips(2 * border),
         kHeight +
             platform::pixelsToTwips(style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border));
    CenterForm(*this);
    trap([] { ReopenConnection(); });
    platform::statusPanel(StatusBar1, 2)->setText(" " + gDeptName);
    platform::statusPanel(StatusBar1, 4)->setText(" " + gPostName);
    platform::showClock(StatusBar1, 6, platform::ClockPanel::Date);
    platform::showClock(StatusBar1, 7, platform::ClockPanel::Time);
    LoadDeptCategories();
    LoadReimbursementTypes();
    trap([this] { deptTree_->LoadDeptTree(); });
    LoadApprovalPaths();
    // More than the header row means at least one path is listed.
    if (MSFlexGrid1->Rows() > 1) {
        selectPath(1, true);
    } else {
        // Without a path, steps cannot be entered: the step frame is disabled and the link number
        // box is read-only.
        Frame2->setEnabled(false);
        txtLinkNumber->setReadOnly(true);
    }
}

// Only the heights follow the window; the grids keep their places. Example: a ScaleHeight of 8400
// gives Frame1 8400 - 375 - 60 = 7965 twips. The max keeps a tiny window from giving a negative
// height.
void frm报销审批路径设置::Form_Resize() {
    const int height = ScaleHeight();
    platform::setHeight(Frame1, std::max(0, height - kStatusBarHeight - 60));
    place(StatusBar1, 0, std::max(0, height - kStatusBarHeight), ScaleWidth(), kStatusBarHeight);
}

// Items are "code name", which codeOf and SelectComboItem depend on. An index of -1 leaves no
// category chosen, even when the query fails.
void frm报销审批路径设置::LoadDeptCategories() {
    cobLB->clear();
    trap([this] {
        for (const auto& r : gConn.query(QStringLiteral(
                 "SELECT 部门类别代号, 部门类别名称 FROM 职能部门类别 ORDER BY 部门类别代号"))) {
            cobLB->addItem(r.value(0).toString() + " " + r.value(1).toString());
        }
    });
    cobLB->setCurrentIndex(-1);
}

// The combo is cleared only after the query succeeds, so a failed query leaves the old items in
// place.
void frm报销审批路径设置::LoadReimbursementTypes() {
    trap([this] {
        const db::Rows rows = gConn.query(QStringLiteral("SELECT 类别 FROM 科目类别"));
        cobBX->clear();
        for (const auto& r : rows) {
            cobBX->addItem(r.value(0).toString());
        }
        cobBX->addItem(kRefundCategory);
    });
    cobBX->setCurrentIndex(-1);
}

// Lists only live paths, those with no 终止日期. Ordering by category code keeps each category's rows
// together, which the banding relies on.
void frm报销审批路径设置::LoadApprovalPaths() {
    // The grid is hidden while it fills and shown again even when the trap fails.
    MSFlexGrid1->hide();
    trap([this] {
        const db::Rows rows = gConn.query(
            QStringLiteral("SELECT %1 FROM 报销审批路径设置 a INNER JOIN 职能部门类别 b ON "
                           "a.报销部门类别代号 = b.部门类别代号 WHERE a.终止日期 IS NULL "
                           "ORDER BY a.报销部门类别代号")
                .arg(kPathColumns));
        // The rows are made in one step: the grid and its headers hear of them once.
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->setRows(1 + rows.size());
        bool shaded = false;
        QString previous;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const auto& r = rows[i];
            const QString category = r.value(3).toString();
            // Shading flips at each new category and starts on. Example: categories A, A, B, C
            // give shaded, shaded, plain, shaded.
            if (i == 0 || category != previous) {
                shaded = !shaded;
            }
            previous = category;
            const int row = static_cast<int>(i) + 1;
            QVariantList values;
            // All 11 columns of kPathColumns, in the order writePathRow expects.
            for (int c = 0; c < 11; ++c) {
                values << r.value(c);
            }
            writePathRow(row, values);
            if (shaded) {
                // Only columns 1 to 9 are banded; the serial column and the hidden ID column are
                // not.
                for (int c = 1; c <= 9; ++c) {
                    MSFlexGrid1->setCellBackColor(row, c, kBandColour);
                }
            }
        }
        // Widens columns 0 to 9 to fit every data row. Resetting the ID column's width keeps it
        // hidden.
        WidenColumnsToRows(*MSFlexGrid1, 1, MSFlexGrid1->Rows() - 1, 0, 9, *this);
        MSFlexGrid1->setColWidth(kIdCol, 0);
        // Marks the last row. With no paths that is row 0, the header, which showMarkedPath treats
        // as no path.
        MSFlexGrid1->setRow(MSFlexGrid1->Rows() - 1);
    });
    MSFlexGrid1->show();
}

// values: ID, code, name, category code, category name, claim category, lower, upper,
// head approves, level, remark.
void frm报销审批路径设置::showStoredPath(int row, qint64 id) {
    // The LEFT JOIN still returns a path whose category is missing. With no row, the grid row is
    // left as it was.
    const db::Rows rows =
        gConn.query(QStringLiteral("SELECT %1 FROM 报销审批路径设置 a LEFT JOIN 职能部门类别 b ON "
                                   "a.报销部门类别代号 = b.部门类别代号 WHERE a.ID = ?")
                        .arg(kPathColumns),
                    {id});
    if (rows.empty()) {
        return;
    }
    QVariantList values;
    for (int c = 0; c < 11; ++c) {
        values << rows.front().value(c);
    }
    writePathRow(row, values);
    // Column 3 takes the chosen combo item, which is the category just saved, code and name.
    MSFlexGrid1->setTextMatrix(row, 3, cobLB->currentText());
    WidenColumnsToRow(*MSFlexGrid1, row, 0, 9, *this);
}

// Column 0 holds the grid row number, not anything stored. The ID goes into the hidden column as
// integer text, so a null ID becomes "0".
void frm报销审批路径设置::writePathRow(int row, const QVariantList& values) {
    platform::FlexGrid& g = *MSFlexGrid1;
    g.setTextMatrix(row, 0, QString::number(row));
    g.setTextMatrix(row, 1, values[1].toString());
    g.setTextMatrix(row, 2, values[2].toString());
    g.setTextMatrix(row, 3, values[3].toString() + " " + values[4].toString());
    g.setTextMatrix(row, 4, values[5].toString());
    g.setTextMatrix(row, 5, amountText(values[6]));
    g.setTextMatrix(row, 6, amountText(values[7]));
    g.setTextMatrix(row, 7, headApproves(values[8]) ? QStringLiteral("是") : QStringLiteral("否"));
    g.setTextMatrix(row, 8, values[9].toString());
    g.setTextMatrix(row, 9, values[10].toString());
    g.setTextMatrix(row, kIdCol, QString::number(values[0].toLongLong()));
}

// A row counts as a path only below the header and only when it has a code. A row appended by a
// save and not yet filled does not count.
bool frm报销审批路径设置::pathListed(int row) const {
    return MSFlexGrid1->Rows() > 1 && row >= 1 && !MSFlexGrid1->TextMatrix(row, 1).isEmpty();
}

qint64 frm报销审批路径设置::pathIdOf(int row) const {
    return MSFlexGrid1->TextMatrix(row, kIdCol).toLongLong();
}

// Linear search over the data rows. It returns 0, the header row, when the ID is 0 or not listed,
// so the grid marks no path.
int frm报销审批路径设置::pathRow(qint64 id) const {
    for (int r = 1; id != 0 && r < MSFlexGrid1->Rows(); ++r) {
        if (pathListed(r) && pathIdOf(r) == id) {
            return r;
        }
    }
    return 0;
}

void frm报销审批路径设置::MSFlexGrid1_Click() {
    selectPath(MSFlexGrid1->Row(), true);
}

// The whole row is marked. The path is then reread by its ID rather than taken from the grid, so
// the editor shows what is stored now.
void frm报销审批路径设置::selectPath(int row, bool showFirstStep) {
    Text2->clear();
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    // The editor and the steps are left untouched.
    if (!pathListed(row)) {
        ui::MsgBox(kNothingToEdit, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const qint64 id = pathIdOf(row);
    bool gone = false;
    QVariant code;
    // The code is kept here so shownPath_ can be keyed by it below.
    const bool read = trap([&] {
        const db::Rows rows = gConn.query(
            QStringLiteral("SELECT %1 FROM 报销审批路径设置 a INNER JOIN 职能部门类别 b ON "
                           "a.报销部门类别代号 = b.部门类别代号 WHERE a.ID = ?")
                .arg(kPathColumns),
            {id});
        if (rows.empty()) {
            gone = true;
            return;
        }
        const auto& r = rows.front();
        code = r.value(1);
        Text1[0]->setText(r.value(1).toString());
        Text1[1]->setText(r.value(2).toString());
        SelectComboItem(*cobLB, r.value(3).toString() + " " + r.value(4).toString());
        SelectComboItem(*cobBX, r.value(5).toString());
        Text1[2]->setText(amountText(r.value(6)));
        Text1[3]->setText(amountText(r.value(7)));
        Check1->setChecked(headApproves(r.value(8)));
        Text4->setText(r.value(9).toString());
        Text1[4]->setText(r.value(10).toString());
    });
    if (!read) {
        // The editor is left as it was: the list marks again the path last shown, on which
        // "保存" and "删除" act, or none.
        MSFlexGrid1->setRow(pathRow(shownPath_.id()));
        MSFlexGrid1->setCol(0);
        MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
        return;
    }
    // No row by that ID joined to a category: the list is reloaded rather than showing stale data.
    if (gone) {
        pathGone();
        return;
    }
    // The code is locked and bold while an existing path is browsed. comAdd_Click unlocks it for a
    // new path.
    Text1[0]->setReadOnly(true);
    QFont bold = Text1[0]->font();
    bold.setBold(true);
    Text1[0]->setFont(bold);
    mode_.set(Mode::Browse);
    Frame2->setEnabled(true);
    txtLinkNumber->setReadOnly(false);
    cobGW->setEnabled(false);
    // shownPath_ records the table, the ID key and the code. comDel_Click deletes through it, and
    // the steps are filed under it.
    shownPath_ = session::RecordWithId(kPathTable, {QStringLiteral("ID"), id},
                                       {QStringLiteral("审批路径代号"), code});
    laSP_ID->setText(QString::number(id));
    LoadPathSteps();
    // With true, step 1 is selected and the step buttons enabled. With false, the step editor
    // stays empty until the user picks a step.
    if (showFirstStep) {
        setStepButtons(true);
        selectStep(1);
    } else {
        awaitStepPick();
    }
}

// Order matters: leave Add, empty the editor and steps, reload, and only then show the row the
// reloaded list marks, so 确定 and 删除 never act on a vanished path.
void frm报销审批路径设置::pathGone() {
    ui::MsgBox(QStringLiteral("该审批路径已不存在，列表将重新读取"), ui::Buttons::Ok,
               ui::Icon::Information);
    mode_.set(Mode::Browse);
    clearEditor();
    clearSteps();
    LoadApprovalPaths();
    showMarkedPath();
    platform::focusAfterRelist(MSFlexGrid1);
}

// After the list is read again the editor shows the path the list marks, so that "保存" and
// "删除" act on the path shown; an empty list leaves the editor empty. No step of it is
// shown: the user picks one.
void frm报销审批路径设置::showMarkedPath() {
    if (pathListed(MSFlexGrid1->Row())) {
        selectPath(MSFlexGrid1->Row(), false);
    }
}

// Empties the path fields only; the mode and the steps are left for the caller.
void frm报销审批路径设置::clearEditor() {
    for (QLineEdit* box : Text1) {
        box->clear();
    }
    Text4->clear();
    cobLB->setCurrentIndex(-1);
    cobBX->setCurrentIndex(-1);
    Check1->setChecked(false);
}

// Resetting shownPath_ makes comDel_Click refuse and stops steps being written under the old path.
// The step grid keeps only its header.
void frm报销审批路径设置::clearSteps() {
    shownPath_ = {};
    // A step being added is given up with the list it followed.
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    txtLinkNumber->clear();
    Text2->clear();
    cobGW->setCurrentIndex(-1);
    Frame2->setEnabled(false);
    MSFlexGrid2->setRows(1);
}

// From Browse this starts a new path: the editor is emptied, the code unlocked and the steps
// dropped. From Add, as 取消, it returns to the marked path.
void frm报销审批路径设置::comAdd_Click() {
    if (mode_.is(Mode::Browse)) {
        mode_.set(Mode::Add);
        clearEditor();
        Text1[0]->setReadOnly(false);
        clearSteps();
        return;
    }
    mode_.set(Mode::Browse);
    // Unlocked first: selectPath locks the code only when the marked row is a path, so with none
    // the box stays editable.
    Text1[0]->setReadOnly(false);
    // The marked path comes back; the user picks its step.
    selectPath(MSFlexGrid1->Row(), false);
}

// The order matches the INSERT's column list; the UPDATE appends the ID. amount may throw, so this
// is only called inside trap. 起始日期 becomes today on updates too.
QVariantList frm报销审批路径设置::editorValues() const {
    const AuditStamp stamp = CurrentAuditStamp();
    return {Text1[0]->text(),
            Text1[1]->text(),
            codeOf(cobLB->currentText()),
            cobBX->currentText(),
            amount(Text1[2]->text(), QStringLiteral("金额下限")),
            amount(Text1[3]->text(), QStringLiteral("金额上限")),
            platform::today(),
            Check1->isChecked() ? 1 : 0,
            textOrNull(Text4->text()),
            Text1[4]->text(),
            stamp.operatorId,
            stamp.time};
}

// Checks run in order, and only the first empty field is reported.
void frm报销审批路径设置::comSave_Click() {
    const std::pair<QLineEdit*, QString> boxes[] = {
        {Text1[0], QStringLiteral("路径代号不能为空!")},
        {Text1[1], QStringLiteral("路径名称不能为空!")},
        {Text1[2], QStringLiteral("金额下限不能为空!")},
        {Text1[3], QStringLiteral("金额上限不能为空!")}};
    for (const auto& [box, message] : boxes) {
        if (box->text().isEmpty()) {
            ui::MsgBox(message, ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
    }
    if (cobLB->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("部门类别不能为空!"), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    if (cobBX->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("报销类别不能为空!"), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    // The duplicate check and the insert share one transaction. Only live paths count, so a
    // stopped path's code can be used again.
    if (mode_.is(Mode::Add)) {
        qint64 newId = 0;
        bool duplicate = false;
        const bool done = trap([&] {
            const QVariantList values = editorValues();
            db::Transaction t(gConn);
            if (gConn
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM 报销审批路径设置 WHERE "
                                           "审批路径代号 = ? AND 终止日期 IS NULL"),
                            {values[0]})
                    .toLongLong() > 0) {
                // Returns before commit, so nothing is inserted.
                duplicate = true;
                return;
            }
            newId = gConn.insert(
                QStringLiteral("INSERT INTO 报销审批路径设置 (审批路径代号, 审批路径名称, "
                               "报销部门类别代号, 报销类别, 金额下限, 金额上限, 起始日期, "
                               "本部门主管审批, 层次, 备注, CzyDH, updatedate) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values);
            t.commit();
        });
        if (duplicate) {
            ui::MsgBox(QStringLiteral("审批路径代号已经存在,请重新设置!"), ui::Buttons::Ok,
                       ui::Icon::Information);
            return;
        }
        if (!done) {
            return;
        }
        // The new path is appended as the last row, outside its category's band, until the list is
        // next reloaded. Example: a header and four paths give Rows 5, so the new path takes row
        // 5.
        const int row = MSFlexGrid1->Rows();
        MSFlexGrid1->setRows(row + 1);
        // Fills the appended row from the database by its new ID; a failure here leaves the row
        // blank.
        trap([&] { showStoredPath(row, newId); });
        // The new path is selected as a click selects it, so that a second 确定 updates it.
        selectPath(row, true);
        return;
    }
    // An update writes to the path in the marked grid row, found by its hidden ID.
    const int row = MSFlexGrid1->Row();
    if (!pathListed(row)) {
        ui::MsgBox(kNothingToEdit, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const qint64 id = pathIdOf(row);
    bool gone = false;
    trap([&] {
        QVariantList values = editorValues();
        values << id;
        // execOne reports no row changed when the ID no longer exists, and that is treated as a
        // vanished path.
        if (!gConn.execOne(
                QStringLiteral("UPDATE 报销审批路径设置 SET 审批路径代号 = ?, 审批路径名称 = ?, "
                               "报销部门类别代号 = ?, 报销类别 = ?, 金额下限 = ?, 金额上限 = ?, "
                               "起始日期 = ?, 本部门主管审批 = ?, 层次 = ?, 备注 = ?, CzyDH = ?, "
                               "updatedate = ? WHERE ID = ?"),
                values)) {
            gone = true;
            return;
        }
        showStoredPath(row, id);
    });
    if (gone) {
        pathGone();
    }
}

// Delete acts on shownPath_, the path last read into the editor, not on the grid's marked row.
void frm报销审批路径设置::comDel_Click() {
    // A path being entered is none the list holds.
    if (mode_.is(Mode::Add) || shownPath_.id() == 0) {
        ui::MsgBox(kNothingToDelete, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid1);
    const QVariant id = shownPath_.id();
    // Counts live steps filed under this path's ID. It is checked once before asking, and again
    // inside the delete as its refusal test.
    const auto liveSteps = [id] {
        return gConn
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM 报销审批路径 WHERE 报销审批ID = ? "
                                          "AND 终止日期 IS NULL"),
                           {id})
                   .toLongLong() > 0;
    };
    const auto refuseLinked = [this] {
        ui::MsgBox(QStringLiteral("审批路径代号= ") + Text1[0]->text() +
                       QStringLiteral(" 有审批路径关联,不能删除!"),
                   ui::Buttons::Ok, ui::Icon::Information);
    };
    bool linked = false;
    // A failed count has already shown an error box, so nothing more is said.
    if (!trap([&] { linked = liveSteps(); })) {
        return;
    }
    if (linked) {
        refuseLinked();
        return;
    }
    // The confirmation names the code captured at selection, not the text now in the box.
    if (ui::MsgBox(QStringLiteral("是否要删除  路径代号=") + shownPath_.key.value.toString() +
                       QStringLiteral("的信息？"),
                   ui::Buttons::YesNo, ui::Icon::Information) != ui::Answer::Yes) {
        return;
    }
    bool deleted = false;
    // A step added meanwhile still blocks the delete; stopped steps stay filed under the
    // path's identity.
    if (!trap([&] {
            // Passes the record, no dependent rows, the refusal test with its message, and
            // pathGone for when the record is already gone. Only a true result goes on.
            deleted = session::DeleteWithRows(shownPath_, {},
                                              {.refuses = liveSteps, .refused = refuseLinked},
                                              [this] { pathGone(); });
        }) ||
        !deleted) {
        return;
    }
    // After the delete the editor and steps are emptied, the list reloaded and its marked row
    // shown before the success message.
    clearEditor();
    clearSteps();
    mode_.set(Mode::Browse);
    LoadApprovalPaths();
    showMarkedPath();
    ui::MsgBox(QStringLiteral("删除成功!"), ui::Buttons::Ok, ui::Icon::Information);
}
