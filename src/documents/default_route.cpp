#include "documents/default_route.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <utility>

#include "organization/department_tree.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "platform/user_pick.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/trap.h"
#include "session/write_under.h"

namespace {

using platform::place;

constexpr int kIdCol = 5;
constexpr int kPostImage = 2;
// Room beside a cell's text: the grid draws text 8 pixels (120 twips) in from the cell's
// edges, so a margin of 90 twips would cut the widest text short.
constexpr int kWidth = 9120;
constexpr int kHeight = 6540;

// Where the tree stands, over the list's right side: as the picker of a post, and as the check
// list of a single-level selection.
QRect treeArea() {
    return {platform::twipsToPixels(4200), platform::twipsToPixels(480),
            platform::twipsToPixels(4800), platform::twipsToPixels(3900)};
}

const QString kTable = QStringLiteral("XZ文件默认流转路径设置");

const QString kStepGone = QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取");

// The steps of a document's route; a step whose department or post row is gone is stored but
// not listed.
session::StepList routeSteps(const QString& number) {
    return {kTable,
            QStringLiteral("ID"),
            QStringLiteral("环节序号"),
            QStringLiteral("文件编号"),
            number,
            session::DepartmentAndPostThere(QStringLiteral("XZ文件默认流转路径设置"))};
}

// The text before the first blank, or the whole text when it has none.
QString codeOf(const QString& item) {
    return item.section(QLatin1Char(' '), 0, 0);
}

bool isSet(const QVariant& v) {
    return !v.isNull() && v.toLongLong() != 0;
}

QString replyText(bool reply) {
    return reply ? QStringLiteral("是") : QStringLiteral("否");
}

// A step number as shown: a step stored without one shows none.
QString numberText(const QVariant& number) {
    return number.isNull() ? QString() : QString::number(number.toLongLong());
}

}  // namespace

frmXZ文件默认流转路径设置::frmXZ文件默认流转路径设置() : Form(Kind::MdiChild) {
    setObjectName(QStringLiteral("frmXZ文件默认流转路径设置"));
    setCaption(QStringLiteral("文件默认流转路径设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));

    Label1[0] =
        platform::newLabel(this, QString(), 120, 150, 6600, 255, QStringLiteral("Label1(0)"));
    Check3 = platform::newCheckBox(this, QStringLiteral("Check3"), QStringLiteral("部门主管审批"),
                                   7200, 120, 1800);

    MSFlexGrid2 = new platform::FlexGrid(this);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setAccessibleName(QStringLiteral("流转环节"));
    MSFlexGrid2->setFormatString(QStringLiteral("^序   |<部门") + QString(37, QLatin1Char(' ')) +
                                 QStringLiteral("|<岗位") + QString(40, QLatin1Char(' ')) +
                                 QStringLiteral("|环节序号|需要回复|"));
    place(MSFlexGrid2, 120, 480, 8880, 3900);
    // Every activation reads the steps again: a click that activates the window picks its step.
    MSFlexGrid2->setKeyCol(kIdCol);

    TreeView1 = new platform::TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("部门岗位"));
    TreeView1->setImageList(platform::standardImageList());
    postDrop_ = new platform::DropDown(TreeView1);
    // A post is taken; a department opens to show its posts.
    postDrop_->pickable = [this] {
        const platform::TreeNode* node = TreeView1->SelectedItem();
        return node != nullptr && node->Image() == kPostImage && node->Parent() != nullptr;
    };

    const QString captions[] = {QStringLiteral("部门"), QStringLiteral("岗位"),
                                QStringLiteral("环节序号")};
    for (int i = 1; i <= 3; ++i) {
        Label1[i] = platform::newLabel(this, captions[i - 1], 120, 4545 + (i - 1) * 450, 900, 255,
                                       QStringLiteral("Label1(%1)").arg(i));
    }
    Text13 = platform::newTextBox(this, QStringLiteral("Text13"), 1080, 4500, 4500);
    Text13->setReadOnly(true);
    platform::labelFor(Label1[1], Text13);
    Command10 = platform::newButton(this, QStringLiteral("Command10"), QStringLiteral("…"), 5580,
                                    4500, 330, 330);
    Command10->setAccessibleName(QStringLiteral("选择岗位"));
    Text1 = platform::newTextBox(this, QStringLiteral("Text1"), 1080, 4950, 4830);
    Text1->setReadOnly(true);
    platform::labelFor(Label1[2], Text1);
    Check2 = platform::newCheckBox(this, QStringLiteral("Check2"),
                                   QStringLiteral("具有审批权限或需要回复"), 6120, 4965, 2880);
    Text14 = platform::newTextBox(this, QStringLiteral("Text14"), 1080, 5400, 900);
    Text14->setEnabled(false);
    platform::labelFor(Label1[3], Text14);
    Command32[0] = platform::newButton(this, QStringLiteral("Command32(0)"), QStringLiteral("↑"),
                                       2100, 5400, 420, 330);
    Command32[1] = platform::newButton(this, QStringLiteral("Command32(1)"), QStringLiteral("↓"),
                                       2580, 5400, 420, 330);
    Command32[0]->setAccessibleName(QStringLiteral("上移"));
    Command32[1]->setAccessibleName(QStringLiteral("下移"));
    Check1 = platform::newCheckBox(this, QStringLiteral("Check1"),
                                   QStringLiteral("允许起草人修改路径"), 3240, 5415, 2700);

    Command6 = platform::newButton(this, QStringLiteral("Command6"), QStringLiteral("新增"), 2040,
                                   5940, 1200, 420);
    Command9 = platform::newButton(this, QStringLiteral("Command9"), QStringLiteral("保存"), 3480,
                                   5940, 1200, 420);
    Command8 = platform::newButton(this, QStringLiteral("Command8"), QStringLiteral("删除"), 4920,
                                   5940, 1200, 420);
    Command1 = platform::newButton(this, QStringLiteral("Command1"), QStringLiteral("关闭"), 6360,
                                   5940, 1200, 420);

    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{.order = DeptTree::Order::DisplayPosition,
                                      .posts = DeptTree::Posts::OnDemand,
                                      .postText = DeptTree::PostText::CodeNameAndHolder});

    connect(Check1, &QCheckBox::clicked, this,
            [this] { flagClicked(Check1, QStringLiteral("修改路径")); });
    connect(Check3, &QCheckBox::clicked, this,
            [this] { flagClicked(Check3, QStringLiteral("部门主管审批")); });
    postDrop_->setNext(Check2);
    // Shown in the window, the tree is the single-level selection's tick list, taken by
    // "选择" and dropped by "取消".
    auto* selection = new platform::PanelKeys(TreeView1, Command9);
    selection->addOwn(Command6);
    selection->addOwn(Command9);
    selection->setOpenWhile([this] { return selectionOpen_; });
    connect(Command10, &QPushButton::clicked, this, [this] {
        // The ticks of a selection left behind are no post to take.
        TreeView1->setCheckboxes(false);
        // The step's post is shown among its department's posts; the box may name it without
        // its holder.
        const platform::TreeNode* post = nullptr;
        trap([this, &post] { post = deptTree_->postNode(codeOf(Text1->text())); });
        postDrop_->open(treeArea(), this, Text1,
                        {.key = post != nullptr ? post->Key() : QString()});
    });
    connect(TreeView1, &platform::TreeView::NodeClick, this,
            [this](platform::TreeNode* node) { TreeView1_NodeClick(node); });
    connect(postDrop_, &platform::DropDown::picked, this, [this] { TreeView1_Pick(); });
    connect(TreeView1, &platform::TreeView::NodeCheck, this,
            [this](platform::TreeNode* node) { TreeView1_NodeCheck(node); });
    connect(MSFlexGrid2, &platform::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    connect(MSFlexGrid2, &platform::FlexGrid::ClickedGone, this, [this] { clickedGone(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command32[0], &QPushButton::clicked, this, [this] { Command32_Click(0); });
    connect(Command32[1], &QPushButton::clicked, this, [this] { Command32_Click(1); });
    connect(Command1, &QPushButton::clicked, this, [this] { Unload(); });
}

frmXZ文件默认流转路径设置::~frmXZ文件默认流转路径设置() = default;

void frmXZ文件默认流转路径设置::Open(const QString& name, bool multiLevel,
                                     const session::ShownRecord& document,
                                     std::function<void()> openerReadsAgain) {
    auto& w = platform::forms::instance<frmXZ文件默认流转路径设置>();
    w.Load();
    w.documentGone_ = false;
    // What the window held for the document before means something else for this one.
    w.resetEditing();
    w.Label1Tag = multiLevel ? QStringLiteral("0") : QStringLiteral("1");
    w.Tag = document.key.value.toString();
    w.documentName_ = name;
    w.showDocumentCaption();
    w.enableButtons();
    if (!multiLevel) {
        w.Text14->setText(QStringLiteral("1"));
    }
    // The opener's record: an activation or a message reads steps and flags again, never which
    // document holds the number.
    w.document_ = document;
    w.openerReadsAgain_ = std::move(openerReadsAgain);
    w.opening_ = true;
    w.Show();
    w.opening_ = false;
    w.Form_Activate();
}

void frmXZ文件默认流转路径设置::Form_Load() {
    // The controls stand where they are placed: the window keeps its size.
    resize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));
    FixBorder();
    CenterForm(*this);
    MSFlexGrid2->setColWidth(kIdCol, 0);
    for (int c = 0; c < MSFlexGrid2->Cols(); ++c) {
        MSFlexGrid2->setFixedAlignment(c, platform::FlexGrid::flexAlignCenterCenter);
    }
    // Activation: the user returns to the window from another one.
    if (QMdiArea* host = platform::mdiHost()) {
        lastActive_ = host->activeSubWindow();
        connect(host, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            if (active == nullptr) {
                return;
            }
            const bool returning = active == subWindow() && lastActive_ != active;
            lastActive_ = active;
            if (returning && !opening_) {
                Form_Activate();
            }
        });
    }
}

bool frmXZ文件默认流转路径设置::trap(const std::function<void()>& body) {
    return Trap(ErrorBox::Text(platform::exeName()), body);
}

bool frmXZ文件默认流转路径设置::singleLevel() const {
    return Label1Tag.trimmed().toDouble() == 1;
}

void frmXZ文件默认流转路径设置::resetEditing() {
    clearEditor();
    TreeView1->hide();
    TreeView1->setCheckboxes(false);
    setAddState(AddState::Idle);
    setSelectionOpen(false);
}

void frmXZ文件默认流转路径设置::setAddState(AddState state) {
    addState_ = state;
    if (state != AddState::Adding) {
        proposal_.reset();
    }
    Command6->setText(state == AddState::Adding      ? QStringLiteral("取消")
                      : state == AddState::Selecting ? QStringLiteral("选择")
                                                     : QStringLiteral("新增"));
    enableButtons();
}

void frmXZ文件默认流转路径设置::setSelectionOpen(bool open) {
    selectionOpen_ = open;
    Command9->setText(open ? QStringLiteral("取消") : QStringLiteral("保存"));
    enableButtons();
}

void frmXZ文件默认流转路径设置::setShownStep(qint64 id) {
    shownStepId_ = id;
    enableButtons();
}

void frmXZ文件默认流转路径设置::enableButtons() {
    const bool open = !documentGone_;
    const bool shown = open && shownStepId_ != 0;
    const bool adding = open && addState_ == AddState::Adding;
    const bool moving = !singleLevel() && shown;
    const std::pair<QWidget*, bool> buttons[] = {
        {Command6, open},
        // "保存", or "取消" of a selection.
        {Command9, selectionOpen_ || shown || adding},
        {Command8, !selectionOpen_ && shown},
        // The tree is the selection's check list meanwhile.
        {Command10, !selectionOpen_ && (shown || adding)},
        {Command32[0], moving},
        {Command32[1], moving},
        {Check2, open},
        {Check1, open},
        {Check3, open},
    };
    for (const auto& [button, on] : buttons) {
        button->setEnabled(on);
    }
}

void frmXZ文件默认流转路径设置::clickedGone() {
    ui::MsgBox(kStepGone, ui::Buttons::Ok, ui::Icon::Information, platform::exeName());
    // A click on the list ends an add, as a click on a step does.
    if (addState_ == AddState::Adding) {
        setAddState(AddState::Idle);
    }
    showNoStep();
}

void frmXZ文件默认流转路径设置::showNoStep() {
    clearEditor();
    platform::awaitPick(MSFlexGrid2, {Command9, Command8, Command10, Command32[0], Command32[1]});
}

void frmXZ文件默认流转路径设置::clearEditor() {
    setShownStep(0);
    Text13->clear();
    Text1->clear();
    Text14->clear();
    Check2->setChecked(false);
}

// Reloads tree, steps and flags. The flags are only shown: writing back what was just read
// would change nothing.
void frmXZ文件默认流转路径设置::Form_Activate() {
    trap([this] {
        TreeView1->Clear();
        deptTree_->LoadDeptTree();
        if (TreeView1->topLevelItemCount() > 0) {
            TreeView1->Roots().front()->setExpanded(true);
        }
        ListRouteSteps();
        const bool change = 允许修改() == 1;
        Check1->setChecked(change);
    });
}

// The flags of the document the window shows; none once it is gone.
int frmXZ文件默认流转路径设置::允许修改() {
    const db::Rows rows =
        gConn.query(QStringLiteral("SELECT 修改路径, 部门主管审批 From XZ文件名称 Where ID = ? "
                                   "AND 文件编号 = ?"),
                    {document_.id(), document_.key.value});
    const bool head = !rows.empty() && isSet(rows.front().value(1));
    Check3->setChecked(head);
    return !rows.empty() && isSet(rows.front().value(0)) ? 1 : 0;
}

void frmXZ文件默认流转路径设置::ListRouteSteps() {
    MSFlexGrid2->hide();
    bool found = true;
    trap([&] {
        MSFlexGrid2->setRows(1);
        MSFlexGrid2->setRow(0);
        // The steps filed under the number now are another document's.
        if (documentGone_) {
            return;
        }
        db::Rows rows;
        found = session::ReadUnderRecord(document_, [&] {
            rows = gConn.query(
                QStringLiteral(
                    "SELECT XZ文件默认流转路径设置.*,职能部门new.职能部门名称,岗位信息new.岗位名称 "
                    "FROM XZ文件默认流转路径设置"
                    " INNER JOIN 职能部门new ON XZ文件默认流转路径设置.部门编号 = "
                    "职能部门new.职能部门编号"
                    " INNER JOIN 岗位信息new ON XZ文件默认流转路径设置.岗位编号 = "
                    "岗位信息new.岗位代号"
                    " WHERE XZ文件默认流转路径设置.文件编号 = ?"
                    " ORDER BY XZ文件默认流转路径设置.环节序号, XZ文件默认流转路径设置.ID"),
                {Tag});
        });
        for (const auto& r : rows) {
            appendStepRow(
                r.text(QStringLiteral("部门编号")) + " " + r.text(QStringLiteral("职能部门名称")),
                r.text(QStringLiteral("岗位编号")) + " " + r.text(QStringLiteral("岗位名称")),
                r.value(QStringLiteral("环节序号")), isSet(r.value(QStringLiteral("需要回复"))),
                r.toInt(QStringLiteral("ID")));
        }
    });
    if (!found) {
        MSFlexGrid2->show();
        documentGone();
        return;
    }
    // The step the editor shows stays marked; one gone meanwhile leaves the editor. With no
    // step shown the list marks none: the row the listing left current is nobody's pick.
    if (shownStepId_ == 0) {
        MSFlexGrid2->markNoRow();
    } else if (platform::MarkRowHolding(*MSFlexGrid2, kIdCol, shownStepId_) == 0) {
        showNoStep();
    }
    MSFlexGrid2->show();
    // A step being added follows the list as read now: its number is proposed anew, or the add
    // ends when that fails.
    if (addState_ == AddState::Adding && !trap([this] { proposeStep(); })) {
        setAddState(AddState::Idle);
        showNoStep();
    }
}

void frmXZ文件默认流转路径设置::proposeStep() {
    // After the listed steps; a step not listed keeps its own number.
    proposal_ = session::ProposeStep(gConn, routeSteps(Tag), listedSteps(),
                                     session::Appended::AfterUnlisted);
    Text14->setText(QString::number(proposal_->number()));
}

void frmXZ文件默认流转路径设置::appendStepRow(const QString& dept, const QString& post,
                                              const QVariant& number, bool reply, qint64 id) {
    const int row = MSFlexGrid2->Rows();
    MSFlexGrid2->setRows(row + 1);
    MSFlexGrid2->setTextMatrix(row, 0, QString::number(row));
    MSFlexGrid2->setTextMatrix(row, 1, dept);
    MSFlexGrid2->setTextMatrix(row, 2, post);
    MSFlexGrid2->setTextMatrix(row, 3, numberText(number));
    MSFlexGrid2->setTextMatrix(row, 4, replyText(reply));
    MSFlexGrid2->setTextMatrix(row, kIdCol, QString::number(id));
    // The number as listed, which a move or a delete checks.
    MSFlexGrid2->setRowValue(row, number);
    MSFlexGrid2->setRow(row);
    WidenColumnsToRow(*MSFlexGrid2, row, 0, 2, *this);
}

qint64 frmXZ文件默认流转路径设置::stepIdOf(int row) const {
    if (row < 1 || row >= MSFlexGrid2->Rows()) {
        return 0;
    }
    return platform::IntegerOf(MSFlexGrid2->TextMatrix(row, kIdCol)).value_or(0);
}

session::ListedStep frmXZ文件默认流转路径设置::listedStep(int row) const {
    return {stepIdOf(row), session::ListedNumber(MSFlexGrid2->RowValue(row))};
}

QList<session::ListedStep> frmXZ文件默认流转路径设置::listedSteps() const {
    QList<session::ListedStep> steps;
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        if (stepIdOf(r) != 0) {
            steps << listedStep(r);
        }
    }
    return steps;
}

int frmXZ文件默认流转路径设置::rowOf(qint64 stepId) const {
    for (int r = 1; stepId != 0 && r < MSFlexGrid2->Rows(); ++r) {
        if (stepIdOf(r) == stepId) {
            return r;
        }
    }
    return 0;
}

void frmXZ文件默认流转路径设置::TreeView1_NodeClick(platform::TreeNode* node) {
    trap([this, node] { deptTree_->nodeClicked(node); });
}

void frmXZ文件默认流转路径设置::TreeView1_Pick() {
    const platform::TreeNode* node = TreeView1->SelectedItem();
    Text13->setText(node->Parent()->Text());
    Text1->setText(node->Text());
}

// A tick reaches the node's children, one level: marks set here raise no NodeCheck.
void frmXZ文件默认流转路径设置::TreeView1_NodeCheck(platform::TreeNode* node) {
    for (int i = 0; i < node->childCount(); ++i) {
        static_cast<platform::TreeNode*>(node->child(i))->setChecked(node->Checked());
    }
}

void frmXZ文件默认流转路径设置::MSFlexGrid2_Click() {
    showStep(MSFlexGrid2->Row());
}

void frmXZ文件默认流转路径设置::showStep(int row) {
    clearEditor();
    const qint64 id = stepIdOf(row);
    if (id == 0) {
        return;
    }
    Text13->setText(MSFlexGrid2->TextMatrix(row, 1));
    Text1->setText(MSFlexGrid2->TextMatrix(row, 2));
    Text14->setText(numberText(MSFlexGrid2->RowValue(row)));
    Check2->setChecked(MSFlexGrid2->TextMatrix(row, 4) == QStringLiteral("是"));
    setShownStep(id);
    markRow(row);
    setAddState(AddState::Idle);
}

void frmXZ文件默认流转路径设置::markRow(int row) {
    platform::MarkRowHolding(*MSFlexGrid2, kIdCol, stepIdOf(row));
}

void frmXZ文件默认流转路径设置::Command6_Click() {
    if (singleLevel()) {
        selectSingleLevel();
    } else {
        addMultiLevel();
    }
}

void frmXZ文件默认流转路径设置::addMultiLevel() {
    // A new step takes the editor; after "取消" none does.
    setShownStep(0);
    Text13->clear();
    Text1->clear();
    Check2->setChecked(false);
    TreeView1->setCheckboxes(false);
    if (addState_ != AddState::Adding) {
        Text14->clear();
        if (trap([this] { proposeStep(); })) {
            setAddState(AddState::Adding);
        }
        return;
    }
    setAddState(AddState::Idle);
    if (stepIdOf(MSFlexGrid2->Rows() - 1) == 0) {
        Text14->setText(QStringLiteral("0"));
        return;
    }
    // No step is the user's pick: the one to act on is picked again.
    showNoStep();
}

void frmXZ文件默认流转路径设置::selectSingleLevel() {
    setShownStep(0);
    Text13->clear();
    Text1->clear();
    Check2->setChecked(false);
    if (addState_ != AddState::Selecting) {
        setAddState(AddState::Selecting);
        setSelectionOpen(true);
        TreeView1->setCheckboxes(true);
        for (int i = 1; i <= TreeView1->Count(); ++i) {
            TreeView1->NodeAt(i)->setChecked(false);
        }
        postDrop_->showInWindow(treeArea());
        return;
    }
    commitSelection();
}

// Every ticked post becomes a step numbered 0, all of them or none.
void frmXZ文件默认流转路径设置::commitSelection() {
    struct Picked {
        QString dept;
        QString post;
        qint64 id = 0;
    };
    std::vector<Picked> picked;
    for (int i = 1; i <= TreeView1->Count(); ++i) {
        platform::TreeNode* node = TreeView1->NodeAt(i);
        if (node->Checked() && node->Image() == kPostImage && node->Parent() != nullptr) {
            picked.push_back({node->Parent()->Text(), node->Text()});
        }
    }
    bool written = false;
    if (!trap([&] {
            written = session::WriteUnderRecord(
                document_,
                [&] {
                    for (Picked& p : picked) {
                        p.id = gConn.insert(
                            QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, "
                                           "部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) "
                                           "VALUES (?, ?, ?, 0, 1, 0)"),
                            {Tag, codeOf(p.dept), codeOf(p.post)});
                    }
                },
                session::Answer([this] { documentGone(); }));
        }) ||
        !written) {
        return;
    }
    for (const Picked& p : picked) {
        appendStepRow(p.dept, p.post, qint64(0), false, p.id);
    }
    TreeView1->hide();
    setAddState(AddState::Idle);
    setSelectionOpen(false);
}

void frmXZ文件默认流转路径设置::Command9_Click() {
    if (selectionOpen_) {
        setSelectionOpen(false);
        setAddState(AddState::Idle);
        showNoStep();
        return;
    }
    if (Text13->text().trimmed().isEmpty()) {
        ui::Refuse(QStringLiteral("请选择部门！"));
        return;
    }
    if (Text1->text().isEmpty()) {
        ui::Refuse(QStringLiteral("请选择岗位！"));
        return;
    }
    const QString dept = codeOf(Text13->text());
    const QString post = codeOf(Text1->text());
    // A step being added holds the number proposed for it, kept here: a list read again
    // meanwhile drops the window's own.
    const std::optional<session::ProposedStep> proposal = proposal_;
    const bool adding = proposal.has_value();
    // Outside add mode the step the editor shows is rewritten, and none when it shows none.
    const int current = rowOf(shownStepId_);
    if (!adding && current == 0) {
        return;
    }
    const int level = singleLevel() ? 1 : 0;
    const int reply = Check2->isChecked() ? 1 : 0;
    qint64 id = adding ? 0 : shownStepId_;
    // The number box shows what the window took from its list: a step keeps the number it was
    // listed with, a new one follows the listed ones; either only while the list is as listed.
    QVariant number = adding ? QVariant() : MSFlexGrid2->RowValue(current);
    const session::StepList steps = routeSteps(Tag);
    bool written = false;
    if (!trap([&] {
            written = session::WriteUnderRecord(
                document_,
                [&] {
                    if (!adding) {
                        const session::ListedStep step = listedStep(current);
                        return session::WroteRow(
                            session::PlaceSteps(gConn, steps, {{step, step.number}}) &&
                            gConn.execOne(
                                QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 部门编号 = ?, "
                                               "岗位编号 = ?, 单级流转 = ?, 需要回复 = ? "
                                               "WHERE ID = ? AND 文件编号 = ?"),
                                {dept, post, level, reply, id, Tag}));
                    }
                    // A post on the route, whether the list shows it yet or not.
                    if (session::ListedRowHolds(gConn, steps, QStringLiteral("岗位编号"), post)) {
                        return session::Wrote::Refused;
                    }
                    // Numbered as 新增 proposed it, after the listed steps and the steps the
                    // list does not show: only while they stand as they were then.
                    return session::WroteRow(
                        session::WriteProposed(gConn, *proposal, [&](qint64 next) {
                            number = next;
                            id = gConn.insert(
                                QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, "
                                               "部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) "
                                               "VALUES (?, ?, ?, ?, ?, ?)"),
                                {Tag, dept, post, next, level, reply});
                        }));
                },
                {.recordGone = [this] { documentGone(); },
                 .rowGone = [this] { listChanged(); },
                 .refused =
                     [this] {
                         ui::Refuse(QStringLiteral("此岗位信息已存在！"));
                         // The post on the route is listed; the step being added follows it.
                         ListRouteSteps();
                     }});
        }) ||
        !written) {
        return;
    }
    int row = current;
    if (adding) {
        row = MSFlexGrid2->Rows();
        MSFlexGrid2->setRows(row + 1);
        MSFlexGrid2->setTextMatrix(row, 0, QString::number(row));
    }
    MSFlexGrid2->setTextMatrix(row, 1, Text13->text());
    MSFlexGrid2->setTextMatrix(row, 2, Text1->text());
    MSFlexGrid2->setTextMatrix(row, 3, numberText(number));
    MSFlexGrid2->setTextMatrix(row, 4, replyText(reply == 1));
    MSFlexGrid2->setTextMatrix(row, kIdCol, QString::number(id));
    MSFlexGrid2->setRowValue(row, number);
    WidenColumnsToRow(*MSFlexGrid2, row, 0, 4, *this);
    Text14->setText(numberText(number));
    setShownStep(id);
    markRow(row);
    setAddState(AddState::Idle);
}

void frmXZ文件默认流转路径设置::Command8_Click() {
    // Only the step the editor shows is deleted, and only as the user's pick; a step being
    // entered is none the list holds.
    const int row = platform::pickedRow(*MSFlexGrid2, shownStepId_);
    if (row == 0) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid2);
    bool written = false;
    if (!trap([&] {
            written = session::WriteUnderRecord(
                document_,
                [&] {
                    // The number the step was listed with, whatever the editor shows.
                    return session::RenumberFollowingSteps(gConn, routeSteps(Tag), listedStep(row));
                },
                {.recordGone = [this] { documentGone(); }, .rowGone = [this] { listChanged(); }});
        }) ||
        !written) {
        return;
    }
    ListRouteSteps();
    // Nothing was asked: the editor stays empty until the user picks a step, so that a second
    // click or Enter on "删除" deletes no other.
    showNoStep();
}

void frmXZ文件默认流转路径设置::Command32_Click(int index) {
    // The step the editor shows moves, and none while it shows none.
    const qint64 id = shownStepId_;
    const int row = rowOf(id);
    if (row == 0) {
        return;
    }
    // At an end of the list nothing moves; the step stays shown.
    const int neighbour = index == 0 ? row - 1 : row + 1;
    if (stepIdOf(neighbour) == 0) {
        showStep(row);
        return;
    }
    // The two steps exchange the numbers they were listed with, only while both still hold them.
    bool written = false;
    if (!trap([&] {
            written = session::WriteUnderRecord(
                document_,
                [&] {
                    return session::SwapStepNumbers(gConn, routeSteps(Tag), listedStep(row),
                                                    listedStep(neighbour));
                },
                {.recordGone = [this] { documentGone(); }, .rowGone = [this] { listChanged(); }});
        }) ||
        !written) {
        return;
    }
    ListRouteSteps();
    // The step stays shown wherever its number puts it, also where it swapped an equal number
    // and kept its row.
    if (platform::MarkRowHolding(*MSFlexGrid2, kIdCol, id) > 0) {
        showStep(MSFlexGrid2->Row());
    } else {
        showNoStep();
    }
}

void frmXZ文件默认流转路径设置::flagClicked(QCheckBox* box, const QString& column) {
    const bool checked = box->isChecked();
    const bool done = trap([&] {
        session::WriteUnderRecord(
            document_,
            [&] {
                gConn.exec(QStringLiteral("Update XZ文件名称 Set %1 = ? Where ID = ?").arg(column),
                           {checked ? 1 : 0, document_.id()});
            },
            session::Answer([this] { documentGone(); }));
    });
    if (!done) {
        box->setChecked(!checked);
    }
}

void frmXZ文件默认流转路径设置::documentGone() {
    ui::MsgBox(QStringLiteral("该文件已不存在，列表将重新读取"), ui::Buttons::Ok,
               ui::Icon::Information, platform::exeName());
    documentGone_ = true;
    resetEditing();
    showDocumentCaption();
    Form_Activate();
    if (openerReadsAgain_) {
        openerReadsAgain_();
    }
}

void frmXZ文件默认流转路径设置::showDocumentCaption() {
    const QString state = documentGone_   ? QStringLiteral("该文件已不存在")
                          : singleLevel() ? QStringLiteral("单级流转")
                                          : QStringLiteral("多级流转");
    Label1[0]->setText(Tag + " " + documentName_ + "  " + state);
}

void frmXZ文件默认流转路径设置::listChanged() {
    ui::MsgBox(kStepGone, ui::Buttons::Ok, ui::Icon::Information, platform::exeName());
    // The user picks the step to act on again; a step being added is given up with the list it
    // followed.
    setAddState(AddState::Idle);
    ListRouteSteps();
    showNoStep();
}
