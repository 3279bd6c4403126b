/*
 * Lists the approval flows of one sign-off type and lets the user add, rename, redate, stop or
 * delete them, and edit each flow's ordered nodes, where a node is a department and post. Picking
 * a type in Combo1 runs Combo1_Click, which reads the flows into the grid through showStoredFlow.
 * Clicking a row runs selectFlow, which fills the header boxes, sets shownFlow_ and loads the
 * nodes into List2. mode_ (Browse or Add) decides whether a save inserts or updates and what
 * Command7 reads. Node writes go through session::WriteUnderRecord against shownFlow_, and
 * flowGone relists when the flow has vanished underneath.
 */
#include "approvals/signoff_flows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <stdexcept>

#include "organization/department_tree.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/date_box.h"
#include "platform/dates.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/placement.h"
#include "platform/stored_date_picker.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "platform/user_pick.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::Mode;
using platform::place;

// Grid column holding the flow's row ID. The constructor gives it zero width so it stays hidden,
// and flowIdOf reads it back.
constexpr int kIdCol = 5;
// Twips. The frame height, the bottom row of controls and the status bar position are all measured
// up from the window's bottom edge with it.
constexpr int kStatusBarHeight = 375;
// Room beside a cell's text: the grid draws text 8 pixels (120 twips) in from the cell's
// edges, so a margin of 90 twips would cut the widest text short.
constexpr int kWidth = 12600;
// The form's inner height in twips. The constructor converts it, with kWidth, to pixels; Form_Load
// adds the window frame on top.
constexpr int kHeight = 9300;
// Used both for the pickers' display and for the stop-date text shown in the confirm question and
// in grid column 4, so the two always read alike.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The nodes of one flow, ordered by 顺序; listed are those whose department and post are there.
session::StepList flowNodes(const QString& flowCode) {
    // RenumberFollowingSteps and RewriteStepOrder both receive this description, so both act on
    // the same 签报流程设置 rows, those keyed by the flow's 流程代号.
    return {QStringLiteral("签报流程设置"),
            QStringLiteral("ID"),
            QStringLiteral("顺序"),
            QStringLiteral("流程代号"),
            flowCode,
            session::DepartmentAndPostThere(QStringLiteral("签报流程设置"))};
}

// Builds the List2 text from an entry. With department D, post P and holder H it gives "D P [H]";
// with no holder it gives "D P" and no trailing blank, unlike the List1 text built in 添加岗位信息.
QString nodeText(const frm签报流程设置::FlowNodeEntry& e) {
    QString text = e.deptName + QLatin1Char(' ') + e.postName;
    if (!e.holder.isEmpty()) {
        text += QStringLiteral(" [") + e.holder + QLatin1Char(']');
    }
    return text;
}

// All sizes are twips. The height is the shared text-box height, so pickers line up with the text
// boxes beside them.
QDateEdit* newDatePicker(QWidget* parent, const QString& name, int left, int top, int width) {
    auto* d = new platform::DateBox(parent);
    d->setObjectName(name);
    d->setDisplayFormat(kDateFormat);
    d->setCalendarPopup(true);
    place(d, left, top, width, platform::kTextBoxHeight);
    return d;
}

// The label sits 45 twips below the control's top so its text lines up with the control's text.
// platform::labelFor links the two.
QLabel* labelBefore(QWidget* parent, const QString& caption, QWidget* control, int left, int top) {
    QLabel* l = platform::newLabel(parent, caption, left, top + 45, 900, 255);
    platform::labelFor(l, control);
    return l;
}

void message(const QString& text) {
    ui::MsgBox(text);
}

// Any answer but Yes, including closing the box, counts as no.
bool confirmed(const QString& question) {
    return ui::MsgBox(question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

}  // namespace

frm签报流程设置::frm签报流程设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm签报流程设置"));
    setCaption(QStringLiteral("签报流程设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));

    Frame1 = platform::newFrame(this, QStringLiteral("Frame1"), QString());
    place(Frame1, 60, 0, kWidth - 120, kHeight - kStatusBarHeight - 600);

    MSFlexGrid1 = new platform::FlexGrid(Frame1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("签报流程"));
    // The titled columns are number, code and name, category, set date and stop date. The trailing
    // bar adds the untitled column kIdCol.
    MSFlexGrid1->setFormatString(
        QStringLiteral("<序|<流程代号及名称     |<部门类别              |<设置日期     "
                       "|<终止日期     |"));
    MSFlexGrid1->setColWidth(kIdCol, 0);
    place(MSFlexGrid1, 120, 240, kWidth - 360, 2760);

    // These must run before the connects, the deptTree_ setup and mode_.captions below, which use
    // the widgets they create (TreeView1, Command1 to Command10, List2, Frame2, Frame3).
    buildHeaderArea();
    buildNodeArea();

    // y position of the bottom row of controls. Command5 is raised by the 45 twips that
    // labelBefore lowers labels by.
    const int bottom = kHeight - kStatusBarHeight - 510;
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("减免签报"), QStringLiteral("收费标准调整签报"),
                      QStringLiteral("更名签报")});
    // No type is chosen at first. The grid stays empty until the user picks one, because
    // Combo1_Click runs only on activated.
    Combo1->setCurrentIndex(-1);
    place(Combo1, 1080, bottom, 2400, platform::kTextBoxHeight);
    Label2 = labelBefore(this, QStringLiteral("签报类型"), Combo1, 180, bottom);
    Label2->setObjectName(QStringLiteral("Label2"));
    Command5 = platform::newButton(this, QStringLiteral("Command5"), QStringLiteral("关闭"),
                                   kWidth - 1380, bottom - 45, 1200, 420);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Two permanent panels, numbered 1 and 2, which Form_Load fills with the date and the time
    // through showClock.
    for (int i = 1; i <= 2; ++i) {
        auto* p = new QLabel(StatusBar1);
        p->setObjectName(QStringLiteral("Panels(%1)").arg(i));
        StatusBar1->addPermanentWidget(p);
    }
    place(StatusBar1, 0, kHeight - kStatusBarHeight, kWidth, kStatusBarHeight);

    // Only binds the tree view to the loader. The departments are read in Form_Load, under trap.
    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{.order = DeptTree::Order::DisplayPosition});

    mode_.captions(Command7,
                   {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});

    // activated fires on a user's pick even when the same type is picked again, so re-choosing a
    // type relists its flows.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(MSFlexGrid1, &platform::FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(TreeView1, &platform::TreeView::NodeClick, this,
            [this](platform::TreeNode* node) { TreeView1_NodeClick(node); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // ← asks nothing: it removes the node the user picked, and with none picked (as after a
    // removal) it waits. A list view may make an item current as it takes the focus; only a
    // pick selects it.
    connect(List2, &QListWidget::itemSelectionChanged, Command2,
            [this] { Command2->setEnabled(!List2->selectedItems().isEmpty()); });
    // The step is a list offset: -1 moves the picked node up one place, 1 moves it down.
    connect(Command3, &QPushButton::clicked, this, [this] { MoveNode(-1); });
    connect(Command4, &QPushButton::clicked, this, [this] { MoveNode(1); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Unload(); });

    // With no type picked there is nothing to add to, save, stop, delete or reorder.
    Command7->setEnabled(false);
    setFlowButtons(false, false);
    Frame2->setEnabled(false);
    Command10->setEnabled(false);
    Command2->setEnabled(false);
}

frm签报流程设置::~frm签报流程设置() = default;

void frm签报流程设置::buildHeaderArea() {
    constexpr int left = 8760;
    constexpr int top = 3120;
    Frame3 = platform::newFrame(Frame1, QStringLiteral("Frame3"), QString());
    place(Frame3, left, top, 3600, 2040);
    Text1 = platform::newTextBox(Frame3, QStringLiteral("Text1"), 1050, 300, 2400);
    labelBefore(Frame3, QStringLiteral("流程代号"), Text1, 120, 300);
    Text2 = platform::newTextBox(Frame3, QStringLiteral("Text2"), 1050, 720, 2400);
    labelBefore(Frame3, QStringLiteral("流程名称"), Text2, 120, 720);
    Combo2 = new QComboBox(Frame3);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    place(Combo2, 1050, 1140, 2400, platform::kTextBoxHeight);
    labelBefore(Frame3, QStringLiteral("部门类别"), Combo2, 120, 1140);
    DTPicker1 = newDatePicker(Frame3, QStringLiteral("DTPicker1"), 1050, 1560, 2400);
    // Saves read the set date through setDate_->value(), and selectFlow shows the stored one
    // through setDate_->showStored, never through DTPicker1 directly.
    setDate_ = new platform::StoredDatePicker(DTPicker1);
    labelBefore(Frame3, QStringLiteral("设置日期"), DTPicker1, 120, 1560);

    // Centres the 1500-wide buttons under the 3600-wide Frame3: 8760 + 1050 = 9810. The buttons
    // then stand 480 twips apart.
    constexpr int buttonLeft = left + (3600 - 1500) / 2;
    Command7 = platform::newButton(Frame1, QStringLiteral("Command7"), QStringLiteral("新增"),
                                   buttonLeft, 5280, 1500, 420);
    Command6 = platform::newButton(Frame1, QStringLiteral("Command6"), QStringLiteral("存盘"),
                                   buttonLeft, 5760, 1500, 420);
    Command9 = platform::newButton(Frame1, QStringLiteral("Command9"), QStringLiteral("删除"),
                                   buttonLeft, 6240, 1500, 420);
    Command8 = platform::newButton(Frame1, QStringLiteral("Command8"), QStringLiteral("终止"),
                                   buttonLeft, 6720, 1500, 420);
    // Sits in Frame1, not Frame3, so it stays usable while Frame3 is disabled.
    DTPicker2 = newDatePicker(Frame1, QStringLiteral("DTPicker2"), left + 960, 7320, 2400);
    labelBefore(Frame1, QStringLiteral("终止日期"), DTPicker2, left, 7320);
}

void frm签报流程设置::buildNodeArea() {
    Frame2 = platform::newFrame(Frame1, QStringLiteral("Frame2"), QStringLiteral("流转节点设置"));
    place(Frame2, 120, 3120, 8520, 5100);
    TreeView1 = new platform::TreeView(Frame2);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setImageList(platform::standardImageList());
    place(TreeView1, 120, 540, 3300, 2460);
    Label3 = platform::newLabel(Frame2, QStringLiteral("职能部门及岗位"), 120, 270, 2400, 255,
                                QStringLiteral("Label3(0)"));
    platform::labelFor(Label3, TreeView1);
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("岗位"));
    place(List1, 120, 3060, 3300, 1920);

    const std::pair<QPushButton**, const char*> buttons[] = {{&Command1, "Command1"},
                                                             {&Command2, "Command2"},
                                                             {&Command3, "Command3"},
                                                             {&Command10, "Command10"},
                                                             {&Command4, "Command4"}};
    const QString captions[] = {QStringLiteral("→"), QStringLiteral("←"), QStringLiteral("↑"),
                                QStringLiteral("OK"), QStringLiteral("↓")};
    // The button and caption arrays match by index. Tops run 1200, 1740, 2280, 2820, 3360, so OK
    // sits between ↑ and ↓.
    for (int i = 0; i < 5; ++i) {
        *buttons[i].first = platform::newButton(Frame2, QString::fromLatin1(buttons[i].second),
                                                captions[i], 3540, 1200 + i * 540, 600, 420);
    }
    Command1->setAccessibleName(QStringLiteral("添加节点"));
    Command2->setAccessibleName(QStringLiteral("移除节点"));
    Command3->setAccessibleName(QStringLiteral("上移"));
    Command4->setAccessibleName(QStringLiteral("下移"));

    List2 = new platform::ListBox(Frame2);
    List2->setObjectName(QStringLiteral("List2"));
    place(List2, 4260, 540, 4140, 4440);
    Label1 = platform::newLabel(Frame2, QStringLiteral("流转节点"), 4260, 270, 1500, 255,
                                QStringLiteral("Label1"));
    platform::labelFor(Label1, List2);
}

// Callers read a true result as the body having run through. On false they do nothing further.
bool frm签报流程设置::trap(const std::function<void()>& body) {
    return Trap(ErrorBox::Numbered({}, ui::Icon::None), body);
}

void frm签报流程设置::Form_Load() {
    // The size is that of the inside of the window; the frame and title bar come on top.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    Move(0, 0, kWidth + platform::pixelsToTwips(2 * border),
         kHeight +
             platform::pixelsToTwips(style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border));
    CenterForm(*this);
    platform::showClock(StatusBar1, 1, platform::ClockPanel::Date);
    platform::showClock(StatusBar1, 2, platform::ClockPanel::Time);
    // Sets both dates to today before any type is picked; Combo1_Click resets them the same way.
    setDate_->showDate(platform::today());
    DTPicker2->setDate(platform::today());
    // Leaves only the header row, since no type is picked yet.
    MSFlexGrid1->setRows(1);
    // If either read fails, the error is reported and the form stays open with an empty tree or
    // category box.
    trap([this] {
        deptTree_->LoadDeptTree();
        部门类别类别();
    });
}

// Each item reads "code name". FirstWord recovers the code, both when Combo1_Click matches a
// flow's category and when a new flow is inserted.
void frm签报流程设置::部门类别类别() {
    platform::Clear(Combo2);
    gConn.forEach(QStringLiteral("SELECT 部门类别代号, 部门类别名称 FROM 职能部门类别 "
                                 "WHERE 终止日期 IS NULL ORDER BY 部门类别代号"),
                  {}, [this](const db::CurrentRow& r) {
                      platform::AddItem(Combo2, r.text(0) + QLatin1Char(' ') + r.text(1));
                  });
    // No category is preselected, so an add must pick one before Command6's check passes.
    Combo2->setCurrentIndex(-1);
}

// ---- Flows ----

void frm签报流程设置::clearNodeLists() {
    platform::Clear(List1);
    platform::Clear(List2);
}

// Stop and delete share one flag: both need a stored flow, which save does not.
void frm签报流程设置::setFlowButtons(bool save, bool stopAndDelete) {
    Command6->setEnabled(save);
    Command8->setEnabled(stopAndDelete);
    Command9->setEnabled(stopAndDelete);
}

// keepCategory is true only from Combo1_Click when the type has no active flows, so the category
// already in the box carries over to the new flow.
void frm签报流程设置::enterAddMode(bool keepCategory) {
    // Clearing shownFlow_ makes its id 0, so shownRow finds no row and node writes have no stored
    // flow to act on.
    shownFlow_ = {};
    mode_.set(Mode::Add);
    Command7->setEnabled(true);
    setFlowButtons(true, false);
    if (!keepCategory) {
        Combo2->setCurrentIndex(-1);
    }
    Combo2->setEnabled(true);
    Text1->clear();
    Text2->clear();
    setDate_->showDate(platform::today());
    // Nodes hang on a stored flow's code, so the node area stays shut until a saved row is
    // selected.
    Frame2->setEnabled(false);
    clearNodeLists();
    Frame3->setEnabled(true);
    Text1->setReadOnly(false);
    Text1->setFocus();
}

// Leaves Combo2 and the set date as they were; showNoFlow resets both as well.
void frm签报流程设置::enterListed() {
    shownFlow_ = {};
    mode_.set(Mode::Browse);
    Command7->setEnabled(true);
    setFlowButtons(false, false);
    Text1->clear();
    Text2->clear();
    clearNodeLists();
    Frame3->setEnabled(false);
    Frame2->setEnabled(false);
}

void frm签报流程设置::showNoFlow() {
    enterListed();
    Combo2->setCurrentIndex(-1);
    setDate_->showDate(platform::today());
    platform::awaitPick(MSFlexGrid1, {Command6, Command8, Command9});
}

void frm签报流程设置::Combo1_Click() {
    setDate_->showDate(platform::today());
    DTPicker2->setDate(platform::today());
    MSFlexGrid1->setRows(1);
    // Set dates are cached by flow ID per listing. Clearing them keeps IDs from the previous type
    // from lingering.
    storedSetDates_.clear();
    // Hidden while rows are added one by one, and shown again whether or not the read succeeded.
    MSFlexGrid1->hide();
    const bool listed = trap([this] {
        gConn.forEach(
            QStringLiteral("SELECT ID, 流程代号, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期 "
                           "FROM 签报流程 WHERE 签报类别 = ? AND 终止日期 IS NULL "
                           "ORDER BY 流程代号"),
            {Combo1->currentText()}, [this](const db::CurrentRow& r) {
                const int row = MSFlexGrid1->Rows();
                MSFlexGrid1->setRows(row + 1);
                MSFlexGrid1->setRow(row);
                MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
                const QString category = r.text(4);
                for (int i = 0; i < Combo2->count(); ++i) {
                    // Matches the flow's stored category code against the first word of each
                    // Combo2 item. With no match, column 2 stays empty, and selectFlow later finds
                    // no category for that row.
                    if (platform::FirstWord(Combo2->itemText(i)) == category) {
                        MSFlexGrid1->setTextMatrix(row, 2, Combo2->itemText(i));
                        break;
                    }
                }
                MSFlexGrid1->setTextMatrix(row, 4, platform::StoredDateText(r.value(6)));
                showStoredFlow(row, {r.value(0).toLongLong(), r.text(1), r.text(2), r.value(5)});
            });
    });
    // Either way the header boxes and node lists are emptied and the node area closed.
    if (listed && MSFlexGrid1->Rows() <= 1) {
        enterAddMode(true);
    } else {
        enterListed();
    }
    MSFlexGrid1->show();
}

// Shared by the listing, the update path and the insert path. The grid text, the cached set date,
// the hidden ID and the row value always change together here.
void frm签报流程设置::showStoredFlow(int row, const StoredFlow& flow) {
    MSFlexGrid1->setTextMatrix(row, 1, flow.code + QLatin1Char(' ') + flow.name);
    MSFlexGrid1->setTextMatrix(row, 3, platform::StoredDateText(flow.setDate));
    storedSetDates_.insert(flow.id, flow.setDate);
    MSFlexGrid1->setTextMatrix(row, kIdCol, QString::number(flow.id));
    // The code is kept as the row value so that selectFlow gets it whole, even when it holds a
    // blank that would break splitting column 1.
    MSFlexGrid1->setRowValue(row, flow.code);
    WidenColumnsToRow(*MSFlexGrid1, row, 1, 4, *this);
}

// Reads the flow back after a write, inside the same transaction, so the grid shows what the table
// now holds. If the row is gone, the throw ends the trapped body before its commit.
frm签报流程设置::StoredFlow frm签报流程设置::readStoredFlow(qint64 id) {
    const db::Rows rows = gConn.query(
        QStringLiteral("SELECT 流程代号, 流程名称, 设置日期 FROM 签报流程 WHERE ID = ?"), {id});
    if (rows.empty()) {
        throw std::runtime_error("签报流程已不存在");
    }
    const auto& r = rows.front();
    return {id, r.value(0).toString(), r.value(1).toString(), r.value(2)};
}

qint64 frm签报流程设置::flowIdOf(int row) const {
    // Yields 0 when the cell is empty or not a number.
    return MSFlexGrid1->TextMatrix(row, kIdCol).toLongLong();
}

// Returns -1 when no flow is shown (id 0) or when no listed row carries its ID.
int frm签报流程设置::shownRow() const {
    const qint64 id = shownFlow_.id();
    for (int r = 1; id != 0 && r < MSFlexGrid1->Rows(); ++r) {
        if (flowIdOf(r) == id) {
            return r;
        }
    }
    return -1;
}

void frm签报流程设置::MSFlexGrid1_Click() {
    selectFlow(MSFlexGrid1->Row());
}

void frm签报流程设置::selectFlow(int row) {
    // Row 0 is the header; with no data rows, or the header clicked, nothing changes.
    if (MSFlexGrid1->Rows() <= 1 || row < 1) {
        return;
    }
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    mode_.set(Mode::Browse);
    Command7->setEnabled(true);
    Frame3->setEnabled(true);
    Text1->setReadOnly(true);
    setFlowButtons(true, true);
    // The code as stored, whole even when it holds a blank; the name is what follows it.
    const QString code = MSFlexGrid1->RowValue(row).toString();
    Text1->setText(code);
    // With code "A1" and column 1 "A1 Name", mid(3) gives "Name".
    Text2->setText(MSFlexGrid1->TextMatrix(row, 1).mid(code.size() + 1));
    // A category no longer in the box (renamed or stopped elsewhere) shows none, never the
    // category of the flow shown before.
    Combo2->setCurrentIndex(Combo2->findText(MSFlexGrid1->TextMatrix(row, 2)));
    // A stored flow keeps the category it was added with: a save writes none.
    Combo2->setEnabled(false);
    // The record pairs the ID with the code, so later guarded writes can notice that the flow, or
    // the code it is filed under, has gone.
    shownFlow_ = flowRecord(flowIdOf(row), code);
    // The cached stored value is used, not the grid text, so the picker receives the date as read.
    setDate_->showStored(storedSetDates_.value(flowIdOf(row)));
    // A gone flow has already relisted inside reloadNodes; a failed read leaves the node area
    // shut.
    if (reloadNodes()) {
        Frame2->setEnabled(true);
    }
}

void frm签报流程设置::Command7_Click() {
    // In Add mode the button reads 取消, so a click here cancels the add.
    if (mode_.is(Mode::Add)) {
        // The flow of the marked row comes back; none while none is marked.
        if (MSFlexGrid1->marksRow()) {
            selectFlow(MSFlexGrid1->Row());
        } else {
            showNoFlow();
        }
        return;
    }
    enterAddMode(false);
}

// The checks run in order, and only the first failure is shown.
void frm签报流程设置::Command6_Click() {
    const std::pair<bool, QString> checks[] = {
        {Text1->text().isEmpty(), QStringLiteral("请输入流程代号")},
        {Text2->text().isEmpty(), QStringLiteral("请输入流程名称")},
        // Only a new flow takes its category from the box.
        {mode_.is(Mode::Add) && Combo2->currentText().isEmpty(), QStringLiteral("请选择部门类别")}};
    for (const auto& [failed, text] : checks) {
        if (failed) {
            message(text);
            return;
        }
    }
    // A stored flow updates only its name and set date. The code is read-only and the category
    // locked once it is stored.
    if (!mode_.is(Mode::Add)) {
        bool gone = false;
        StoredFlow stored;
        const bool done = trap([&] {
            ui::Hourglass busy;
            db::Transaction t(gConn);
            if (!gConn.execOne(
                    QStringLiteral("UPDATE 签报流程 SET 流程名称 = ?, 设置日期 = ? WHERE ID = ?"),
                    {Text2->text(), setDate_->value(), shownFlow_.id()})) {
                gone = true;
                return;
            }
            stored = readStoredFlow(shownFlow_.id());
            t.commit();
        });
        if (gone) {
            flowGone();
        } else if (done) {
            showStoredFlow(shownRow(), stored);
        }
        return;
    }
    bool duplicate = false;
    StoredFlow stored;
    const bool done = trap([&] {
        ui::Hourglass busy;
        db::Transaction t(gConn);
        // Counts every flow with the code, of any type and stopped ones too, inside the
        // transaction that then inserts.
        if (gConn
                .scalar(QStringLiteral("SELECT COUNT(*) FROM 签报流程 WHERE 流程代号 = ?"),
                        {Text1->text()})
                .toLongLong() > 0) {
            duplicate = true;
            return;
        }
        const qint64 id = gConn.insert(
            QStringLiteral(
                "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) "
                "VALUES (?, ?, ?, ?, ?)"),
            {Text1->text(), Text2->text(), Combo1->currentText(),
             platform::FirstWord(Combo2->currentText()), setDate_->value()});
        stored = readStoredFlow(id);
        t.commit();
    });
    if (duplicate) {
        message(QStringLiteral("流程代号已经被使用，请输入其他的代号！"));
        return;
    }
    if (!done) {
        return;
    }
    // The new flow goes at the end of the grid, numbered after the last row, with the category
    // text as shown in Combo2.
    const int row = MSFlexGrid1->Rows();
    MSFlexGrid1->setRows(row + 1);
    MSFlexGrid1->setTextMatrix(row, 0, QString::number(row));
    MSFlexGrid1->setTextMatrix(row, 2, Combo2->currentText());
    showStoredFlow(row, stored);
    MSFlexGrid1->setRow(row);
    shownFlow_ = flowRecord(stored.id, stored.code);
    // The node area stays shut after an insert; picking the row through selectFlow opens it.
    Frame2->setEnabled(false);
    Combo2->setEnabled(false);
    Text1->setReadOnly(true);
    setFlowButtons(true, true);
    // Back in Browse, so Command7 reads 新增 again.
    mode_.set(Mode::Browse);
}

void frm签报流程设置::Command8_Click() {
    // The stop date comes from DTPicker2, and one text of it serves the question and the grid.
    const QDate stopDate = DTPicker2->date();
    const QString stopText = stopDate.toString(kDateFormat);
    if (!confirmed(QStringLiteral("确认要终止 “") + Text1->text() + QLatin1Char(' ') +
                   Text2->text() + QStringLiteral("” 的审批路径，终止日期为") + stopText +
                   QStringLiteral("？"))) {
        return;
    }
    bool gone = false;
    if (!trap([&] {
            gone = !gConn.execOne(QStringLiteral("UPDATE 签报流程 SET 终止日期 = ? WHERE ID = ?"),
                                  {stopDate, shownFlow_.id()});
        })) {
        return;
    }
    if (gone) {
        flowGone();
        return;
    }
    const int row = shownRow();
    // The stopped flow stays listed with its stop date until the next listing, which reads only
    // flows with no stop date.
    MSFlexGrid1->setTextMatrix(row, 4, stopText);
    WidenColumnsToRow(*MSFlexGrid1, row, 1, 4, *this);
    showNoFlow();
}

void frm签报流程设置::Command9_Click() {
    if (!confirmed(QStringLiteral("确认要删除 “") + Text1->text() + QLatin1Char(' ') +
                   Text2->text() + QStringLiteral("” 的审批路径？"))) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid1);
    bool deleted = false;
    if (!trap([&] {
            // Deletes the flow together with its 签报流程设置 rows filed under its 流程代号. If the flow has
            // already gone, flowGone relists.
            deleted = session::DeleteWithRows(
                shownFlow_, {{QStringLiteral("签报流程设置"), QStringLiteral("流程代号")}},
                [this] { flowGone(); });
        }) ||
        !deleted) {
        return;
    }
    const int row = shownRow();
    // Two rows means header plus the deleted flow, so the grid empties and add mode opens.
    if (MSFlexGrid1->Rows() <= 2) {
        MSFlexGrid1->setRows(1);
        // The new flow is typed once the user goes to its boxes.
        enterAddMode(false);
        return;
    }
    MSFlexGrid1->RemoveItem(row);
    // Renumbers the rows below the removed one: with rows 1 to 4 and row 2 removed, the old rows 3
    // and 4 become 2 and 3.
    for (int r = row; r < MSFlexGrid1->Rows(); ++r) {
        MSFlexGrid1->setTextMatrix(r, 0, QString::number(r));
    }
    showNoFlow();
}

// Identifies the flow by its ID, with 流程代号 as the key that its node rows are filed under.
session::ShownRecord frm签报流程设置::flowRecord(qint64 id, const QString& code) {
    return session::RecordWithId(QStringLiteral("签报流程"), {QStringLiteral("ID"), id},
                                 {QStringLiteral("流程代号"), code});
}

void frm签报流程设置::flowGone() {
    message(QStringLiteral("该签报流程已不存在，列表将重新读取"));
    // Relists the same type, which also resets the header boxes, node lists and buttons.
    Combo1_Click();
    platform::focusAfterRelist(MSFlexGrid1);
}

// ---- Nodes ----

void frm签报流程设置::TreeView1_NodeClick(platform::TreeNode* node) {
    // Copied because 添加岗位信息 takes a non-const reference.
    QString key = node->Key();
    trap([&] { 添加岗位信息(key); });
}

// Fills List1 with the active posts of the clicked department, keeping each post's codes, names
// and holder as the item's value for Command1.
void frm签报流程设置::添加岗位信息(QString& key) {
    platform::Clear(List1);
    // Posts are ordered by code length and then by code, so "2" comes before "10".
    const db::Rows rows = gConn.query(
        QStringLiteral(
            "SELECT 职能部门new.职能部门编号, 职能部门new.职能部门名称, 岗位信息new.岗位代号, "
            "岗位信息new.岗位名称, 员工档案.姓名 FROM 职能部门new "
            "INNER JOIN 岗位信息new ON 职能部门new.职能部门编号 = 岗位信息new.职能部门代号 "
            "LEFT JOIN 员工档案 ON 员工档案.工号 = 岗位信息new.工号 "
            "WHERE 职能部门new.职能部门编号 = ? AND 职能部门new.终止日期 IS NULL "
            "AND 岗位信息new.终止日期 IS NULL "
            "ORDER BY len(岗位信息new.岗位代号), 岗位信息new.岗位代号"),
        {key.mid(1)});
    for (const auto& r : rows) {
        const FlowNodeEntry post{r.value(0).toString(), r.value(1).toString(),
                                 r.value(2).toString(), r.value(3).toString(),
                                 r.value(4).toString()};
        // A post without holder ends in a blank, as the list has always shown it.
        QString text = platform::Trim(post.deptName) + QLatin1Char(' ') +
                       platform::Trim(post.postName) + QLatin1Char(' ');
        // The holder comes from a left join, so it is null when nobody holds the post.
        if (!r.value(4).isNull()) {
            text += QLatin1Char('[') + post.holder + QLatin1Char(']');
        }
        platform::AddItem(List1, text);
        platform::setItemValue(List1, platform::NewIndex(List1), post);
    }
}

// Returns false only when ReadUnderRecord finds the flow gone, after showNoFlow has run. Read
// errors are thrown, for reloadNodes' trap to catch.
bool frm签报流程设置::LoadFlowNodes() {
    platform::Clear(List2);
    Command2->setEnabled(false);
    db::Rows rows;
    // The nodes filed under the code now are another flow's once the flow shown is gone. A
    // failed read shows no flow, as a flow gone does.
    if (!session::ReadUnderRecord(
            shownFlow_,
            [&] {
                rows = gConn.query(
                    QStringLiteral(
                        "SELECT 签报流程设置.ID, 签报流程设置.部门编号, 签报流程设置.岗位编号, "
                        "签报流程设置.顺序, 职能部门new.职能部门名称, 岗位信息new.岗位名称, "
                        "员工档案.姓名 "
                        "FROM 签报流程设置 "
                        "INNER JOIN 职能部门new ON 签报流程设置.部门编号 = "
                        "职能部门new.职能部门编号 "
                        "INNER JOIN 岗位信息new ON 签报流程设置.岗位编号 = 岗位信息new.岗位代号 "
                        "LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号 "
                        "WHERE 签报流程设置.流程代号 = ? ORDER BY 签报流程设置.顺序"),
                    {shownFlow_.key.value});
            },
            [this] { showNoFlow(); })) {
        return false;
    }
    for (const auto& r : rows) {
        const FlowNodeEntry node{r.value(1).toString(), r.value(4).toString(),
                                 r.value(2).toString(), r.value(5).toString(),
                                 r.value(6).toString(), session::ListedNumber(r.value(3))};
        // Each List2 item carries the node's row ID as item data and the entry, with its stored 顺序
        // as number, as its value.
        platform::AddItem(List2, nodeText(node), r.value(0).toLongLong());
        platform::setItemValue(List2, platform::NewIndex(List2), node);
    }
    return true;
}

// There are three outcomes: the flow gone relists and returns false; a failed read shuts the node
// area and returns false; a good read returns true.
bool frm签报流程设置::reloadNodes() {
    // Starts true, so a thrown error is not taken as the flow being gone.
    bool flowThere = true;
    const bool loaded = trap([&] { flowThere = LoadFlowNodes(); });
    if (!flowThere) {
        flowGone();
        return false;
    }
    if (!loaded) {
        Frame2->setEnabled(false);
    }
    return loaded;
}

void frm签报流程设置::nodesChanged() {
    message(QStringLiteral("流转节点已被修改，列表将重新读取"));
    reloadNodes();
}

void frm签报流程设置::Command1_Click() {
    // Nothing happens unless a post is picked in List1.
    const int post = platform::ListIndex(List1);
    if (post < 0) {
        return;
    }
    FlowNodeEntry entry = platform::ItemValue<FlowNodeEntry>(List1, post);
    qint64 id = 0;
    bool written = false;
    trap([&] {
        written = session::WriteUnderRecord(
            shownFlow_,
            [&] {
                // The number follows the flow's highest one, nodes not listed included.
                const QVariant highest = gConn.scalar(
                    QStringLiteral("SELECT MAX(顺序) FROM 签报流程设置 WHERE 流程代号 = ?"),
                    {shownFlow_.key.value});
                // Follows the highest stored number: highest 3 gives 4, and no nodes at all gives
                // 1.
                entry.number = highest.isNull() ? 1 : highest.toLongLong() + 1;
                id = gConn.insert(
                    QStringLiteral("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, "
                                   "签报类型名称) VALUES (?, ?, ?, ?, ?)"),
                    {shownFlow_.key.value, entry.deptCode, entry.postCode, *entry.number,
                     Combo1->currentText()});
            },
            session::Answer([this] { flowGone(); }));
    });
    if (written) {
        // The new node is appended at the end, matching its highest number, and reuses the List1
        // text, with its trailing blank when the post has no holder.
        platform::AddItem(List2, platform::ListText(List1, post), id);
        platform::setItemValue(List2, platform::NewIndex(List2), entry);
    }
}

void frm签报流程设置::Command2_Click() {
    // The delete asks nothing: it acts on the user's pick alone.
    const int index = platform::pickedIndex(*List2);
    if (index < 0) {
        return;
    }
    const platform::ListAfterDelete afterwards(List2, MSFlexGrid1);
    // k is the number the node was listed with, which pending moves carry with it.
    const session::ListedStep node{platform::ItemData(List2, index),
                                   platform::ItemValue<FlowNodeEntry>(List2, index).number};
    bool removed = false;
    trap([&] {
        removed = session::WriteUnderRecord(
            shownFlow_,
            [&] {
                return session::RenumberFollowingSteps(
                    gConn, flowNodes(shownFlow_.key.value.toString()), node);
            },
            session::RowNotWritten{.recordGone = [this] { flowGone(); },
                                   .rowGone = [this] { nodesChanged(); }});
    });
    if (removed) {
        reloadNodes();
        platform::awaitPick(List2, {Command2});
    }
}

// Swaps text, row ID and entry between the picked item and its neighbour, so each node carries its
// stored number to its new place. Only the list changes; OK writes the order.
void frm签报流程设置::MoveNode(int step) {
    Command10->setEnabled(true);
    trap([&] {
        const int p = platform::ListIndex(List2);
        const int q = p + step;
        // A move past either end does nothing: in a list of 3, picking item 2 and moving down
        // gives q = 3, which is out of range.
        if (p < 0 || q < 0 || q >= platform::ListCount(List2)) {
            return;
        }
        const auto ep = platform::ItemValue<FlowNodeEntry>(List2, p);
        const auto eq = platform::ItemValue<FlowNodeEntry>(List2, q);
        const qint64 dp = platform::ItemData(List2, p);
        const qint64 dq = platform::ItemData(List2, q);
        platform::setListText(List2, p, nodeText(eq));
        platform::setItemData(List2, p, dq);
        platform::setItemValue(List2, p, eq);
        platform::setListText(List2, q, nodeText(ep));
        platform::setItemData(List2, q, dp);
        platform::setItemValue(List2, q, ep);
        platform::setListIndex(List2, q);
    });
}

void frm签报流程设置::Command10_Click() {
    QList<session::ListedStep> order;
    for (int i = 0; i < platform::ListCount(List2); ++i) {
        // Each place gets the node's row ID and the number it was listed with, so the write can
        // compare old numbers with new places.
        order << session::ListedStep{platform::ItemData(List2, i),
                                     platform::ItemValue<FlowNodeEntry>(List2, i).number};
    }
    // An empty list writes nothing and counts as done.
    bool written = order.isEmpty();
    if (!written) {
        trap([&] {
            written = session::WriteUnderRecord(
                shownFlow_,
                [&] {
                    return session::RewriteStepOrder(
                        gConn, flowNodes(shownFlow_.key.value.toString()), order);
                },
                session::RowNotWritten{.recordGone = [this] { flowGone(); },
                                       .rowGone = [this] { nodesChanged(); }});
        });
    }
    if (written) {
        // Each node now holds its place in the list.
        for (int i = 0; i < platform::ListCount(List2); ++i) {
            auto node = platform::ItemValue<FlowNodeEntry>(List2, i);
            // After the write, numbers match places: nodes listed 2, 1, 3 become 1, 2, 3.
            node.number = i + 1;
            platform::setItemValue(List2, i, node);
        }
        // Stays disabled until the next move.
        Command10->setEnabled(false);
    }
}
