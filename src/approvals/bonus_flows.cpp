#include "approvals/bonus_flows.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "organization/department_tree.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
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

const QString kNewFlow = QStringLiteral("新增");
const QColor kSelectedFlowColour(128, 128, 255);
constexpr int kFlowIdCol = 3;
constexpr int kWidth = 15360;
constexpr int kHeight = 8640;
constexpr int kStatusBarHeight = 375;
constexpr int kStripHeight = 330;

// The code that begins a "code name" text: the text before the first blank.
QString codeOf(const QString& text) {
    return text.section(QLatin1Char(' '), 0, 0);
}

// The departments of a stored 提交部门, "|code name|code name".
QStringList departmentsIn(const QVariant& stored) {
    return stored.toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The embedded database refused a second flow of one number (SQLite's constraint result
// codes, plain and extended).
bool duplicateNumber(const db::DbError& e) {
    constexpr int kConstraint = 19;
    constexpr int kUniqueConstraint = 2067;
    return gConn.engine() == db::Engine::SQLite &&
           (e.number() == kUniqueConstraint ||
            (e.number() == kConstraint && e.description().contains(QStringLiteral("UNIQUE"))));
}

// A panel's title strip: the caption on the left, in the colours of a selected title bar.
QWidget* titleStrip(QWidget* panel, QLabel*& caption, const QString& text, const QString& name,
                    int width) {
    auto* strip = new QWidget(panel);
    strip->setObjectName(name + QStringLiteral("Strip"));
    strip->setAutoFillBackground(true);
    QPalette colours = strip->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::HighlightedText));
    strip->setPalette(colours);
    place(strip, 0, 0, width, kStripHeight);
    caption = platform::newLabel(strip, text, 120, 30, 3000, 270, name);
    return strip;
}

QFrame* newPanel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

}  // namespace

frm奖金类审批流程设置::frm奖金类审批流程设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frm奖金类审批流程设置"));
    setCaption(QStringLiteral("奖金类审批流程设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));

    buildFlowArea();
    buildStepArea();
    buildPanels();

    StatusBar1 = platform::newStatusBar(this, QStringLiteral("StatusBar1"), {}, 0);
    place(StatusBar1, 0, kHeight - kStatusBarHeight, kWidth, kStatusBarHeight);

    const DeptTree::Options options{.order = DeptTree::Order::DisplayPosition};
    pickerTree_ = std::make_unique<DeptTree>(*TreeView1, options);
    DeptTree::Options ticked = options;
    ticked.checkboxes = true;
    panelTree_ = std::make_unique<DeptTree>(*TreeView2, ticked);

    connect(MSFlexGrid1, &platform::FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Unload(); });
    connect(TreeView2, &platform::TreeView::NodeCheck, this,
            [this](platform::TreeNode* node) { TreeView2_NodeCheck(node); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, Picture1, &QWidget::hide);
    connect(Command12, &QPushButton::clicked, Picture2, &QWidget::hide);

    connect(MSFlexGrid2, &platform::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(Command11[i], &QPushButton::clicked, this, [this, i] { Command11_Click(i); });
        connect(Command8[i], &QPushButton::clicked, this, [this, i] { Command8_Click(i); });
    }
    connect(pickers_[0], &platform::DropDown::picked, this, [this] {
        if (const platform::TreeNode* node = TreeView1->SelectedItem()) {
            Text1[0]->setText(node->Text());
            员工列表(node->Text());
        }
    });
    connect(pickers_[1], &platform::DropDown::picked, this, [this] {
        if (const QListWidgetItem* item = List1->currentItem()) {
            Text1[1]->setText(item->text());
        }
    });
}

frm奖金类审批流程设置::~frm奖金类审批流程设置() = default;

void frm奖金类审批流程设置::buildFlowArea() {
    Label1[0] = platform::newLabel(this, QStringLiteral("审批流程"), 120, 120, 2000, 255,
                                   QStringLiteral("Label1(0)"));
    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(QStringLiteral("审批流程"));
    MSFlexGrid1->setFormatString(QStringLiteral("^序 |<编号|<提交部门|"));
    const int widths[] = {600, 1500, 4700, 0};
    for (int c = 0; c < 4; ++c) {
        MSFlexGrid1->setColWidth(c, widths[c]);
    }
    MSFlexGrid1->setRowHeightMin(300);
    // The painted rows of the selected flow are its highlight.
    MSFlexGrid1->setHighLight(platform::FlexGrid::flexHighlightNever);
    place(MSFlexGrid1, 120, 420, 7200, 6900);
    Command4 = platform::newButton(this, QStringLiteral("Command4"), QStringLiteral("新增流程"),
                                   120, 7440, 1500, 420);
    Command7 = platform::newButton(this, QStringLiteral("Command7"), QStringLiteral("编辑提交部门"),
                                   1800, 7440, 1800, 420);
    Command5 = platform::newButton(this, QStringLiteral("Command5"), QStringLiteral("删除流程"),
                                   3780, 7440, 1500, 420);
    Command7->setEnabled(false);
    Command5->setEnabled(false);
    Command1 = platform::newButton(this, QStringLiteral("Command1"), QStringLiteral("关闭"), 14040,
                                   7440, 1200, 420);
}

void frm奖金类审批流程设置::buildPanels() {
    // The department panel covers the flow grid and its three buttons.
    Picture1 = newPanel(this, QStringLiteral("Picture1"));
    place(Picture1, 120, 120, 7200, 7740);
    QWidget* strip = titleStrip(Picture1, Label1[2], QStringLiteral("审批流程"),
                                QStringLiteral("Label1(2)"), 7200);
    Image1 = new QLabel(strip);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(platform::pictureIcon(platform::Picture::Folder).pixmap(16, 16));
    place(Image1, 6780, 30, 270, 270);
    TreeView2 = new platform::TreeView(Picture1);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setAccessibleName(QStringLiteral("提交部门"));
    TreeView2->setImageList(platform::standardImageList());
    place(TreeView2, 60, 390, 7080, 6720);
    Command9 = platform::newButton(Picture1, QStringLiteral("Command9"), QStringLiteral("保存"),
                                   4380, 7230, 1200, 420);
    Command10 = platform::newButton(Picture1, QStringLiteral("Command10"), QStringLiteral("关闭"),
                                    5820, 7230, 1200, 420);
    new platform::PanelKeys(Picture1, Command10);

    // The message panel lies over the middle of the window.
    Picture2 = newPanel(this, QStringLiteral("Picture2"));
    place(Picture2, 4680, 2820, 6000, 2460);
    titleStrip(Picture2, Label1[7], QStringLiteral("系统设置"), QStringLiteral("Label1(7)"), 6000);
    Label1[8] =
        platform::newLabel(Picture2, QString(), 120, 480, 5760, 1200, QStringLiteral("Label1(8)"));
    Label1[8]->setAlignment(Qt::AlignCenter);
    Label1[8]->setWordWrap(true);
    Command12 = platform::newButton(Picture2, QStringLiteral("Command12"), QStringLiteral("确定"),
                                    2400, 1860, 1200, 420);
    // A message: Esc closes it as it closes a message box.
    new platform::PanelKeys(Picture2, Command12);
}

bool frm奖金类审批流程设置::trap(const std::function<void()>& body) {
    return Trap(ErrorBox::Numbered(QStringLiteral("系统提示")), body);
}

void frm奖金类审批流程设置::Form_Load() {
    // The size is that of the inside of the window; the frame and title bar come on top.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    Move(0, 0, kWidth + platform::pixelsToTwips(2 * border),
         kHeight +
             platform::pixelsToTwips(style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border));
    for (platform::FlexGrid* grid : {MSFlexGrid2, MSFlexGrid1}) {
        grid->setRows(1);
        for (int c = 0; c < grid->Cols(); ++c) {
            grid->setFixedAlignment(c, platform::FlexGrid::flexAlignCenterCenter);
        }
        grid->setColWidth(grid->Cols() - 1, 0);
    }
    trap([this] {
        pickerTree_->LoadDeptTree();
        panelTree_->LoadDeptTree();
    });
    刷新审批流程();
}

QString frm奖金类审批流程设置::FlowNumber(qint64 serial) {
    return QStringLiteral("JL-") + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
}

void frm奖金类审批流程设置::刷新审批流程() {
    forgetFlow();
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->hide();
    trap([this] {
        const db::Rows rows = gConn.query(
            QStringLiteral("SELECT ID, 编号, 提交部门, 流水号 From 奖金类审批流程设置"));
        // "|code name|code name": one row per department; a flow without any keeps one.
        std::vector<QStringList> departments;
        departments.reserve(static_cast<size_t>(rows.size()));
        int count = 0;
        for (const auto& r : rows) {
            QStringList listed = departmentsIn(r.value(2));
            if (listed.isEmpty()) {
                listed << QString();
            }
            count += static_cast<int>(listed.size());
            departments.push_back(std::move(listed));
        }
        // The rows are made in one step: the grid and its headers hear of them once.
        MSFlexGrid1->setRows(1 + count);
        int row = 0;
        for (int k = 0; k < rows.size(); ++k) {
            const auto& r = rows[k];
            for (const QString& department : departments[static_cast<size_t>(k)]) {
                ++row;
                MSFlexGrid1->setTextMatrix(row, 0, QString::number(k + 1));
                MSFlexGrid1->setTextMatrix(row, 1, r.value(1).toString());
                MSFlexGrid1->setTextMatrix(row, 2, department);
                MSFlexGrid1->setTextMatrix(row, kFlowIdCol,
                                           QString::number(r.value(0).toLongLong()));
            }
        }
    });
    // A list that failed to load shows empty, so that the window stays in use.
    MSFlexGrid1->setMergeCells(platform::FlexGrid::flexMergeFree);
    MSFlexGrid1->setMergeCol(1, true);
    MSFlexGrid1->setMergeCol(0, true);
    MSFlexGrid1->show();
}

void frm奖金类审批流程设置::forgetFlow() {
    shownFlow_ = {};
    Command7->setEnabled(false);
    Command5->setEnabled(false);
    clearStepArea();
}

void frm奖金类审批流程设置::clearStepArea() {
    MSFlexGrid2->setRows(1);
    // A step being added is given up with the list it followed.
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    clearDepartmentAndPost();
    Text1[2]->clear();
    Command6->setEnabled(false);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
}

void frm奖金类审批流程设置::MSFlexGrid1_Click() {
    selectFlow(MSFlexGrid1->Row());
}

void frm奖金类审批流程设置::selectFlow(int row) {
    platform::FlexGrid& g = *MSFlexGrid1;
    if (g.Rows() <= 1 || row < 1) {
        return;
    }
    const QString number = g.TextMatrix(row, 1);
    g.hide();
    colourFlow(number);
    g.setRow(row);
    g.show();
    shownFlow_ =
        session::RecordWithId(QStringLiteral("奖金类审批流程设置"),
                              {QStringLiteral("ID"), g.TextMatrix(row, kFlowIdCol).toLongLong()},
                              {QStringLiteral("编号"), number});
    Command7->setEnabled(true);
    Command5->setEnabled(true);
    Command6->setEnabled(true);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    setOrderButtons(false);
    // A step being added is given up, as "取消" gives it up: the flow picked lists its own steps.
    if (stepMode_.is(Mode::Add)) {
        stepMode_.set(Mode::Browse);
        stepProposal_.reset();
        clearDepartmentAndPost();
        Text1[2]->clear();
    }
    刷新审批环节();
}

void frm奖金类审批流程设置::colourFlow(const std::optional<QString>& number) {
    platform::FlexGrid& g = *MSFlexGrid1;
    const QColor text = g.palette().color(QPalette::HighlightedText);
    for (int r = 1; r < g.Rows(); ++r) {
        const bool selected = number && g.TextMatrix(r, 1) == *number;
        for (int c = 1; c <= 2; ++c) {
            g.setCellBackColor(r, c, selected ? kSelectedFlowColour : QColor());
            g.setCellForeColor(r, c, selected ? text : QColor());
        }
    }
}

int frm奖金类审批流程设置::selectedFlowRow() const {
    const QString flow = SelectedFlow();
    if (flow.isEmpty()) {
        return 0;
    }
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (MSFlexGrid1->TextMatrix(r, 1) == flow) {
            return r;
        }
    }
    return 0;
}

void frm奖金类审批流程设置::Command4_Click() {
    Picture1->show();
    Picture1->raise();
    Command3->setEnabled(false);
    Command2->setEnabled(false);
    Command6->setEnabled(false);
    setOrderButtons(false);
    for (int i = 1; i <= TreeView2->Count(); ++i) {
        TreeView2->NodeAt(i)->setChecked(false);
    }
    picture1Tag_ = kNewFlow;
}

void frm奖金类审批流程设置::Command7_Click() {
    if (selectedFlowRow() == 0) {
        return;
    }
    Picture1->show();
    Picture1->raise();
    picture1Tag_ = SelectedFlow();
    // Another console may delete the flow and add its number again as another flow.
    picture1Id_ = shownFlow_.id();
    // The flow's departments by code: a department renamed since is still the flow's.
    QSet<QString> codes;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (MSFlexGrid1->TextMatrix(r, 1) == picture1Tag_) {
            codes.insert(platform::TextKey(codeOf(MSFlexGrid1->TextMatrix(r, 2))));
        }
    }
    for (int i = 1; i <= TreeView2->Count(); ++i) {
        platform::TreeNode* node = TreeView2->NodeAt(i);
        const bool ticked = codes.remove(platform::TextKey(codeOf(node->Text())));
        node->setChecked(ticked);
        if (ticked) {
            node->EnsureVisible();
        }
    }
    TreeView2->raise();
}

void frm奖金类审批流程设置::TreeView2_NodeCheck(platform::TreeNode* node) {
    if (!node->Checked()) {
        return;
    }
    const QString code = codeOf(node->Text());
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const QString flow = MSFlexGrid1->TextMatrix(r, 1);
        if (flow != picture1Tag_ &&
            platform::SameText(codeOf(MSFlexGrid1->TextMatrix(r, 2)), code)) {
            // Taken back at once, so that "保存" never stores it; the panel tells why.
            node->setChecked(false);
            showDepartmentTaken(node->Text(), flow);
            return;
        }
    }
}

void frm奖金类审批流程设置::Command9_Click() {
    QStringList ticked;
    QString departments;
    for (int i = 1; i <= TreeView2->Count(); ++i) {
        const platform::TreeNode* node = TreeView2->NodeAt(i);
        if (node->Checked()) {
            ticked << node->Text();
            departments += QLatin1Char('|') + node->Text();
        }
    }
    const QVariant value = textOrNull(departments);
    // The ticks were checked against the flows as listed; another console may have given a
    // department to another flow since.
    std::optional<std::pair<QString, QString>> taken;
    const auto refuses = [&] {
        taken = departmentTaken(ticked);
        return taken.has_value();
    };
    std::optional<QString> number;
    bool gone = false;
    const bool done = trap([&] {
        if (picture1Tag_ == kNewFlow) {
            number = insertFlow(value, refuses);
            return;
        }
        db::Transaction transaction(gConn);
        if (refuses()) {
            return;
        }
        number = picture1Tag_;
        gone = !gConn.execOne(
            QStringLiteral("UPDATE 奖金类审批流程设置 SET 提交部门 = ? WHERE ID = ?"),
            {value, picture1Id_});
        transaction.commit();
    });
    if (!done) {
        return;
    }
    if (taken) {
        const auto& [department, flow] = *taken;
        for (int i = 1; i <= TreeView2->Count(); ++i) {
            if (TreeView2->NodeAt(i)->Text() == department) {
                TreeView2->NodeAt(i)->setChecked(false);
            }
        }
        showDepartmentTaken(department, flow);
        刷新审批流程();
        return;
    }
    Picture1->hide();
    if (gone) {
        flowGone();
        return;
    }
    刷新审批流程();
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        if (MSFlexGrid1->TextMatrix(r, 1) == *number) {
            MSFlexGrid1->setRow(r);
            const int top = MSFlexGrid1->rowViewportPosition(r);
            if (r < MSFlexGrid1->TopRow() ||
                top + MSFlexGrid1->rowHeight(r) > MSFlexGrid1->viewport()->height()) {
                MSFlexGrid1->setTopRow(r);
            }
            selectFlow(r);
            break;
        }
    }
}

void frm奖金类审批流程设置::showDepartmentTaken(const QString& department, const QString& flow) {
    Label1[8]->setText(department + QStringLiteral("已经在") + flow +
                       QStringLiteral("提交部门之中，不能重复"));
    Picture2->show();
    Picture2->raise();
}

std::optional<std::pair<QString, QString>> frm奖金类审批流程设置::departmentTaken(
    const QStringList& ticked) const {
    const qint64 own = picture1Tag_ == kNewFlow ? 0 : picture1Id_;
    QSet<QString> ownCodes;
    QList<std::pair<QString, QSet<QString>>> others;
    for (const auto& r : gConn.query(
             QStringLiteral("SELECT ID, 编号, 提交部门 From 奖金类审批流程设置 ORDER BY ID"))) {
        QSet<QString> codes;
        for (const QString& department : departmentsIn(r.value(2))) {
            codes.insert(platform::TextKey(codeOf(department)));
        }
        if (own != 0 && r.value(0).toLongLong() == own) {
            ownCodes = codes;
        } else {
            others.append({r.value(1).toString(), codes});
        }
    }
    for (const QString& department : ticked) {
        const QString code = platform::TextKey(codeOf(department));
        if (ownCodes.contains(code)) {
            continue;
        }
        for (const auto& [flow, codes] : others) {
            if (codes.contains(code)) {
                return std::pair{department, flow};
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> frm奖金类审批流程设置::insertFlow(const QVariant& departments,
                                                         const std::function<bool()>& refuses) {
    // Another console may take the number between the test and the insert; where the table
    // refuses a second flow of one number, the next number is tried.
    constexpr int kAttempts = 20;
    qint64 serial = 0;
    for (int attempt = 1;; ++attempt) {
        try {
            db::Transaction transaction(gConn);
            if (refuses()) {
                return std::nullopt;
            }
            const QVariant highest =
                gConn.scalar(QStringLiteral("SELECT Max(流水号) As LSH From 奖金类审批流程设置"));
            serial = std::max(serial + 1, highest.isNull() ? 1 : highest.toLongLong() + 1);
            while (!gConn
                        .query(QStringLiteral("SELECT ID, 编号, 提交部门, 流水号 From "
                                              "奖金类审批流程设置 Where 编号 = ?"),
                               {FlowNumber(serial)})
                        .empty()) {
                ++serial;
            }
            gConn.exec(QStringLiteral("INSERT INTO 奖金类审批流程设置 (编号, 提交部门, 流水号) "
                                      "VALUES (?, ?, ?)"),
                       {FlowNumber(serial), departments, serial});
            transaction.commit();
            return FlowNumber(serial);
        } catch (const db::DbError& e) {
            if (attempt == kAttempts || !duplicateNumber(e)) {
                throw;
            }
        }
    }
}

void frm奖金类审批流程设置::Command5_Click() {
    if (selectedFlowRow() == 0) {
        return;
    }
    if (ui::MsgBox(
            QStringLiteral("确认要删除第 ") + SelectedFlow() + QStringLiteral(" 个审批流程？ "),
            ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid1);
    bool deleted = false;
    if (!trap([&] {
            deleted = session::DeleteWithRows(
                shownFlow_, {{QStringLiteral("奖金类审批流程详细"), QStringLiteral("编号")}},
                [this] { flowGone(); });
        }) ||
        !deleted) {
        return;
    }
    刷新审批流程();
    platform::awaitPick(MSFlexGrid1, {Command5, Command6, Command7});
}

void frm奖金类审批流程设置::flowGone() {
    ui::MsgBox(QStringLiteral("该审批流程已不存在，列表将重新读取"), ui::Buttons::Ok,
               ui::Icon::Information);
    刷新审批流程();
}

namespace {

constexpr int kStepIdCol = 4;

// The steps of one flow, numbered in 序.
session::StepList flowSteps(const QString& flowNumber) {
    return {QStringLiteral("奖金类审批流程详细"), QStringLiteral("ID"), QStringLiteral("序"),
            QStringLiteral("编号"), flowNumber};
}

// The window's refusals: untitled, with the information icon.
void refuse(const QString& text, QLineEdit* box) {
    ui::Refuse(text, box, ui::RefuseOptions{});
}

// "code name", or the code alone when its row is gone.
QString codeAndName(const QVariant& code, const QVariant& name) {
    return name.isNull() ? code.toString() : code.toString() + QLatin1Char(' ') + name.toString();
}

}  // namespace

void frm奖金类审批流程设置::buildStepArea() {
    Label1[1] = platform::newLabel(this, QStringLiteral("审批流程"), 7560, 120, 2000, 255,
                                   QStringLiteral("Label1(1)"));
    MSFlexGrid2 = new platform::FlexGrid(this);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setAccessibleName(QStringLiteral("审批环节"));
    MSFlexGrid2->setFormatString(QStringLiteral("^序 |<部门|<岗位|<审批人|"));
    const int widths[] = {600, 2500, 2500, 1500, 0};
    for (int c = 0; c < 5; ++c) {
        MSFlexGrid2->setColWidth(c, widths[c]);
    }
    MSFlexGrid2->setKeyCol(kStepIdCol);
    place(MSFlexGrid2, 7560, 420, 7680, 4500);

    const auto labelled = [this](int label, const QString& caption, int box, int top) {
        Label1[label] = platform::newLabel(this, caption, 7560, top + 45, 600, 255,
                                           QStringLiteral("Label1(%1)").arg(label));
        Text1[box] = platform::newTextBox(this, QStringLiteral("Text1(%1)").arg(box), 8220, top,
                                          box == 2 ? 1200 : 6360);
        platform::labelFor(Label1[label], Text1[box]);
    };
    labelled(6, QStringLiteral("序号"), 2, 5100);
    Text1[2]->setReadOnly(true);
    labelled(3, QStringLiteral("部门"), 0, 5580);
    labelled(4, QStringLiteral("岗位"), 1, 6060);
    const QString pickers[] = {QStringLiteral("选择部门"), QStringLiteral("选择岗位")};
    for (int i = 0; i < 2; ++i) {
        Command11[i] =
            platform::newButton(this, QStringLiteral("Command11(%1)").arg(i), QString(), 14580,
                                platform::topOf(Text1[i]), 330, platform::kTextBoxHeight);
        Command11[i]->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        Command11[i]->setAccessibleName(pickers[i]);
    }

    Label1[5] = platform::newLabel(this, QStringLiteral("审批顺序调整"), 10200, 5145, 1300, 255,
                                   QStringLiteral("Label1(5)"));
    const QStyle::StandardPixmap arrows[] = {QStyle::SP_ArrowDown, QStyle::SP_ArrowUp};
    const QString moves[] = {QStringLiteral("下移"), QStringLiteral("上移")};
    for (int i = 0; i < 2; ++i) {
        Command8[i] = platform::newButton(this, QStringLiteral("Command8(%1)").arg(i), QString(),
                                          i == 1 ? 11580 : 12060, 5100, 420, 330);
        Command8[i]->setIcon(style()->standardIcon(arrows[i]));
        Command8[i]->setAccessibleName(moves[i]);
    }
    Command6 = platform::newButton(this, QStringLiteral("Command6"), QStringLiteral("新增"), 9600,
                                   6660, 1200, 420);
    Command2 = platform::newButton(this, QStringLiteral("Command2"), QStringLiteral("保存"), 11040,
                                   6660, 1200, 420);
    Command3 = platform::newButton(this, QStringLiteral("Command3"), QStringLiteral("删除"), 12480,
                                   6660, 1200, 420);
    stepMode_.captions(
        Command6, {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});
    Command6->setEnabled(false);
    Command2->setEnabled(false);
    Command3->setEnabled(false);

    TreeView1 = new platform::TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(pickers[0]);
    TreeView1->setImageList(platform::standardImageList());
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(pickers[1]);
    pickers_ = {new platform::DropDown(TreeView1), new platform::DropDown(List1)};
    // The department taken, its posts are chosen next.
    pickers_[0]->setNext(Text1[1]);
}

bool frm奖金类审批流程设置::刷新审批环节() {
    MSFlexGrid2->hide();
    bool flowThere = true;
    trap([&] {
        // Every step is listed, also one whose department or post is gone, so that positions,
        // renumbering and moves count them all. The steps filed under the number now are
        // another flow's once the flow shown is gone. A failed read shows no flow, as a flow
        // gone does.
        db::Rows rows;
        flowThere = session::ReadUnderRecord(
            shownFlow_,
            [&] {
                rows = gConn.query(
                    QStringLiteral(
                        "SELECT 奖金类审批流程详细.ID, 奖金类审批流程详细.编号, "
                        "奖金类审批流程详细.序, "
                        "奖金类审批流程详细.部门, 奖金类审批流程详细.岗位, 岗位信息new.岗位名称, "
                        "员工档案.姓名, 职能部门New.职能部门名称 From 奖金类审批流程详细 "
                        "Left Join 岗位信息New On 奖金类审批流程详细.岗位 = 岗位信息New.岗位代号 "
                        "Left Join 职能部门New On 奖金类审批流程详细.部门 = "
                        "职能部门New.职能部门编号 "
                        "Left Join 员工档案 On 岗位信息New.工号 = 员工档案.工号 "
                        "Where 奖金类审批流程详细.编号 = ? Order By 奖金类审批流程详细.序"),
                    {shownFlow_.key.value});
            },
            [this] {
                colourFlow(std::nullopt);
                forgetFlow();
                platform::awaitPick(MSFlexGrid1, {Command5, Command6, Command7});
            });
        MSFlexGrid2->setRows(1);
        for (const auto& r : rows) {
            const int row = MSFlexGrid2->Rows();
            MSFlexGrid2->setRows(row + 1);
            MSFlexGrid2->setRow(row);
            MSFlexGrid2->setTextMatrix(row, 0, QString::number(row));
            MSFlexGrid2->setTextMatrix(row, 1, codeAndName(r.value(3), r.value(7)));
            MSFlexGrid2->setTextMatrix(row, 2, codeAndName(r.value(4), r.value(5)));
            MSFlexGrid2->setTextMatrix(row, 3, r.value(6).toString());
            MSFlexGrid2->setTextMatrix(row, kStepIdCol, QString::number(r.value(0).toLongLong()));
            // The number as listed, which a move's rewrite of the order checks.
            MSFlexGrid2->setRowValue(row, r.value(2));
        }
    });
    MSFlexGrid2->show();
    if (!flowThere) {
        flowGone();
    }
    return flowThere;
}

void frm奖金类审批流程设置::MSFlexGrid2_Click() {
    selectStep(MSFlexGrid2->Row());
}

void frm奖金类审批流程设置::selectStep(int row) {
    if (MSFlexGrid2->Rows() <= 1 || row < 1) {
        return;
    }
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    Text1[0]->setText(MSFlexGrid2->TextMatrix(row, 1));
    Text1[1]->setText(MSFlexGrid2->TextMatrix(row, 2));
    Text1[2]->setText(QString::number(row));
    员工列表(Text1[0]->text());
    setOrderButtons(true);
    MSFlexGrid2->markShown(row);
    MSFlexGrid2->setCol(0);
    MSFlexGrid2->setColSel(MSFlexGrid2->Cols() - 1);
}

void frm奖金类审批流程设置::setOrderButtons(bool enabled) {
    for (QPushButton* b : Command8) {
        b->setEnabled(enabled);
    }
}

void frm奖金类审批流程设置::Command6_Click() {
    if (stepMode_.is(Mode::Add)) {
        awaitStepPick();
        return;
    }
    clearDepartmentAndPost();
    Command2->setEnabled(true);
    Command3->setEnabled(false);
    setOrderButtons(false);
    stepMode_.set(Mode::Add);
    // After the steps as listed; every step of the flow is listed.
    stepProposal_ = session::ProposeStep(gConn, flowSteps(SelectedFlow()), listedSteps());
    Text1[2]->setText(QString::number(stepProposal_->number()));
}

session::ListedStep frm奖金类审批流程设置::listedStep(int row) const {
    return {MSFlexGrid2->TextMatrix(row, kStepIdCol).toLongLong(),
            session::ListedNumber(MSFlexGrid2->RowValue(row))};
}

QList<session::ListedStep> frm奖金类审批流程设置::listedSteps() const {
    QList<session::ListedStep> listed;
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        listed << listedStep(r);
    }
    return listed;
}

// The pickers drop over the step grid, directly above their boxes.
void frm奖金类审批流程设置::Command11_Click(int index) {
    QLineEdit* box = Text1[index];
    // A typed department offers its own posts too.
    if (index == 1 && !platform::SameText(codeOf(Text1[0]->text()), listedDepartment_)) {
        员工列表(Text1[0]->text());
    }
    const int height = platform::twipsToPixels(index == 0 ? 3000 : 2400);
    // A stored step's post shows without the holder the list adds: its first holder stands
    // for it.
    const QString code = codeOf(box->text());
    pickers_[index]->open(QRect(box->x(), box->y() - height, box->width(), height), this, box,
                          index == 0
                              ? platform::DropDown::Value{.key = DeptTree::departmentKey(code)}
                              : platform::DropDown::Value{.key = code, .text = box->text()});
}

void frm奖金类审批流程设置::员工列表(const QString& department) {
    List1->clear();
    listedDepartment_ = codeOf(department);
    if (listedDepartment_.isEmpty()) {
        return;
    }
    trap([&] {
        gConn.forEach(
            QStringLiteral(
                "SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 岗位员工new.主要岗位, "
                "岗位员工new.入岗日期, 岗位员工new.离岗日期, 员工档案.工号, 员工档案.姓名, "
                "岗位信息new.职能部门代号 , 岗位信息new.终止日期 FROM 岗位员工new "
                "INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号 "
                "INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号 "
                "WHERE 岗位信息new.职能部门代号 = ? AND (岗位信息new.终止日期 IS NULL) "
                "AND (岗位员工new.离岗日期 IS NULL) "
                "Order By len(岗位信息new.岗位代号),岗位信息new.岗位代号"),
            {listedDepartment_}, [this](const db::CurrentRow& r) {
                List1->addItem(r.text(0) + QLatin1Char(' ') + r.text(1) + QLatin1Char('[') +
                               r.text(6) + QLatin1Char(']'));
                platform::setItemKey(List1, List1->count() - 1, r.text(0));
            });
    });
}

void frm奖金类审批流程设置::Command2_Click() {
    if (Text1[0]->text().isEmpty()) {
        refuse(QStringLiteral("部门信息不能为空!"), Text1[0]);
        return;
    }
    if (Text1[1]->text().isEmpty()) {
        refuse(QStringLiteral("岗位信息不能为空!"), Text1[1]);
        return;
    }
    // A step being added holds the number proposed for it, kept here: a list read again
    // meanwhile drops the window's own.
    const std::optional<session::ProposedStep> proposal = stepProposal_;
    const bool adding = proposal.has_value();
    const int row = MSFlexGrid2->Row();
    const QString flow = SelectedFlow();
    if (flow.isEmpty() || (!adding && (MSFlexGrid2->Rows() <= 1 || row < 1))) {
        return;
    }
    const QString department = codeOf(Text1[0]->text());
    const QString post = codeOf(Text1[1]->text());
    QString refusal;
    QLineEdit* refused = nullptr;
    bool listChanged = false;
    qint64 id = adding ? 0 : listedStep(row).id;
    bool written = false;
    const bool done = trap([&] {
        written = session::WriteUnderRecord(
            shownFlow_,
            [&] {
                const auto refuseWith = [&](const QString& text, QLineEdit* box) {
                    refusal = text;
                    refused = box;
                    return session::Wrote::Refused;
                };
                if (gConn
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM 职能部门new WHERE "
                                               "职能部门编号 = ? AND 终止日期 IS NULL"),
                                {department})
                        .toLongLong() == 0) {
                    return refuseWith(QStringLiteral("部门代号 %1 不存在或已停用!").arg(department),
                                      Text1[0]);
                }
                if (gConn
                        .scalar(
                            QStringLiteral("SELECT COUNT(*) FROM 岗位信息new WHERE 岗位代号 = ? "
                                           "AND 终止日期 IS NULL"),
                            {post})
                        .toLongLong() == 0) {
                    return refuseWith(QStringLiteral("岗位代号 %1 不存在或已停用!").arg(post),
                                      Text1[1]);
                }
                // A post of another department would name an approver outside the step's
                // department.
                if (gConn
                        .scalar(
                            QStringLiteral("SELECT COUNT(*) FROM 岗位信息new WHERE 岗位代号 = ? "
                                           "AND 终止日期 IS NULL AND 职能部门代号 = ?"),
                            {post, department})
                        .toLongLong() == 0) {
                    return refuseWith(
                        QStringLiteral("岗位代号 %1 不属于部门 %2!").arg(post, department),
                        Text1[1]);
                }
                if (adding) {
                    // Numbered after the steps listed, and so only while they stand as listed.
                    if (session::WriteProposed(gConn, *proposal, [&](qint64 number) {
                            id = gConn.insert(
                                QStringLiteral("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, "
                                               "岗位) VALUES (?, ?, ?, ?)"),
                                {flow, number, department, post});
                        })) {
                        return session::Wrote::Yes;
                    }
                    listChanged = true;
                    return session::Wrote::Refused;
                }
                return session::WroteRow(
                    gConn.execOne(QStringLiteral("UPDATE 奖金类审批流程详细 SET 部门 = ?, 岗位 = ? "
                                                 "WHERE ID = ? AND 编号 = ?"),
                                  {department, post, id, flow}));
            },
            {.recordGone = [this] { flowGone(); },
             .rowGone = [this] { stepGone(); },
             .refused =
                 [&] {
                     if (listChanged) {
                         stepsChanged();
                     } else {
                         refuse(refusal, refused);
                     }
                 }});
    });
    if (done && written) {
        reloadSteps(id);
    }
}

void frm奖金类审批流程设置::reloadSteps(qint64 selectId) {
    if (!刷新审批环节()) {
        return;
    }
    if (platform::MarkRowHolding(*MSFlexGrid2, kStepIdCol, selectId) > 0) {
        selectStep(MSFlexGrid2->Row());
    } else {
        awaitStepPick();
    }
}

void frm奖金类审批流程设置::stepsChanged() {
    ui::MsgBox(QStringLiteral("审批环节已被修改，列表将重新读取"), ui::Buttons::Ok,
               ui::Icon::Information);
    if (刷新审批环节()) {
        awaitStepPick();
    }
}

void frm奖金类审批流程设置::stepGone() {
    ui::MsgBox(QStringLiteral("该审批环节已不存在，列表将重新读取"), ui::Buttons::Ok,
               ui::Icon::Information);
    if (刷新审批环节()) {
        awaitStepPick();
    }
}

void frm奖金类审批流程设置::awaitStepPick() {
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    clearDepartmentAndPost();
    Text1[2]->clear();
    platform::awaitPick(MSFlexGrid2, {Command2, Command3, Command8[0], Command8[1]});
}

void frm奖金类审批流程设置::clearDepartmentAndPost() {
    Text1[0]->clear();
    Text1[1]->clear();
    List1->clear();
    listedDepartment_.clear();
}

void frm奖金类审批流程设置::Command3_Click() {
    // The question names the step by its place, which a renumbering hands to another: the
    // delete acts on the user's pick alone.
    const int row = platform::pickedRow(*MSFlexGrid2);
    const QString flow = SelectedFlow();
    if (flow.isEmpty() || row == 0) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("确认要删除第 ") + QString::number(row) +
                       QStringLiteral(" 个审批环节？ "),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid2);
    // The later steps are those numbered above the number the step was listed with; a step
    // renumbered since is not deleted.
    const session::ListedStep step = listedStep(row);
    bool deleted = false;
    const bool done = trap([&] {
        deleted = session::WriteUnderRecord(
            shownFlow_,
            [&] {
                if (session::RenumberFollowingSteps(gConn, flowSteps(flow), step)) {
                    return session::Wrote::Yes;
                }
                return session::StillListed(gConn, flowSteps(flow), step.id)
                           ? session::Wrote::Refused
                           : session::Wrote::RowGone;
            },
            session::NotWritten{.recordGone = [this] { flowGone(); },
                                .rowGone = [this] { stepGone(); },
                                .refused = [this] { stepsChanged(); }});
    });
    if (done && deleted && 刷新审批环节()) {
        awaitStepPick();
    }
}

void frm奖金类审批流程设置::Command8_Click(int index) {
    platform::FlexGrid& g = *MSFlexGrid2;
    const int row = g.Row();
    const int last = g.Rows() - 1;
    const QString flow = SelectedFlow();
    if (last < 1 || row < 1 || flow.isEmpty()) {
        return;
    }
    const int partner = index == 0 ? row + 1 : row - 1;
    if (partner < 1 || partner > last) {
        g.setCol(0);
        g.setColSel(g.Cols() - 1);
        return;
    }
    for (int c = 1; c <= kStepIdCol; ++c) {
        const QString text = g.TextMatrix(row, c);
        g.setTextMatrix(row, c, g.TextMatrix(partner, c));
        g.setTextMatrix(partner, c, text);
    }
    const QVariant number = g.RowValue(row);
    g.setRowValue(row, g.RowValue(partner));
    g.setRowValue(partner, number);
    g.setRow(partner);
    g.setCol(0);
    g.setColSel(g.Cols() - 1);
    const QList<session::ListedStep> order = listedSteps();
    bool flowThere = true;
    const auto changed = [] {
        ui::MsgBox(QStringLiteral("审批环节已被修改，列表将重新读取"), ui::Buttons::Ok,
                   ui::Icon::Information);
    };
    trap([&] {
        session::WriteUnderRecord(
            shownFlow_, [&] { return session::RewriteStepOrder(gConn, flowSteps(flow), order); },
            session::RowNotWritten{.recordGone =
                                       [&] {
                                           flowThere = false;
                                           flowGone();
                                       },
                                   .rowGone = changed});
    });
    // Also after a failure: the list then shows the order the table still holds.
    if (flowThere) {
        reloadSteps(g.TextMatrix(partner, kStepIdCol).toLongLong());
    }
}
