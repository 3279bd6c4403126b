// The expense-claim path window's step list: the numbered steps of the path it shows, their
// editor and their moves.
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

#include "approvals/expense_claim_paths.h"
#include "approvals/expense_claim_paths_parts.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/panel_keys.h"
#include "platform/placement.h"
#include "platform/tree_view.h"
#include "platform/user_pick.h"
#include "session/audit_stamp.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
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

// The hidden column that holds each step's ID. Its width is kept at zero, it serves as the grid's
// key column, and listedStep and MarkRowHolding read it to identify a row's step.
constexpr int kStepIdCol = 5;

// Shown both by stepsChanged and by UpdateHJXH's own message when a step's number no longer
// matches what the list showed.
const QString kStepsChanged = QStringLiteral("审批环节已被修改，列表将重新读取");

// The live steps of one path, numbered in 审批环节序号.
session::StepList pathSteps(qint64 pathId) {
    // The filter "终止日期 IS NULL" is the same one LoadPathSteps uses, so the steps this list checks
    // against are the steps the grid was loaded from.
    return {QStringLiteral("报销审批路径"),
            QStringLiteral("ID"),
            QStringLiteral("审批环节序号"),
            QStringLiteral("报销审批ID"),
            pathId,
            QStringLiteral("终止日期 IS NULL")};
}

// After a write of a listed step did not land: the step renumbered meanwhile, or gone.
session::Wrote renumberedOrGone(qint64 pathId, qint64 stepId) {
    // A step still listed under the path means only its number moved, so the write is Refused and
    // the callers' NotWritten turns that into stepsChanged. A step no longer listed is RowGone,
    // which leads to stepGone.
    return session::StillListed(gConn, pathSteps(pathId), stepId) ? session::Wrote::Refused
                                                                  : session::Wrote::RowGone;
}

}  // namespace

// Builds the step list, the step editor and its two option panels, the department tree drop-down,
// and the approval-group panel. That panel is opened only by Label2's link and closed only by
// Image1.
void frm报销审批路径设置::buildStepArea() {
    Frame2 = platform::newFrame(Frame1, QStringLiteral("Frame2"), QStringLiteral("审批环节列表"));
    place(Frame2, 8940, 120, 6420, 7740);
    MSFlexGrid2 = new platform::FlexGrid(Frame2);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setAccessibleName(Frame2->title());
    MSFlexGrid2->setFormatString(
        QStringLiteral("<序 |<环节|<层次            |<部门名称                     "
                       "|<岗位名称                           |"));
    // With width zero the ID column is invisible but still holds text that listedStep reads.
    MSFlexGrid2->setColWidth(kStepIdCol, 0);
    MSFlexGrid2->setKeyCol(kStepIdCol);
    place(MSFlexGrid2, 120, 300, 6180, 4200);
    // The blanks of the headings, measured in this font, would take more than the list's width.
    MSFlexGrid2->fitColumnsToWidth();
    txtLinkNumber = labelledBox(Frame2, QStringLiteral("环节序号"), QStringLiteral("txtLinkNumber"),
                                120, 4620, 1200);
    txtUp = platform::newButton(Frame2, QStringLiteral("txtUp(0)"), QStringLiteral("↑"), 2460, 4620,
                                420, 330);
    txtDown = platform::newButton(Frame2, QStringLiteral("txtDown(1)"), QStringLiteral("↓"), 2940,
                                  4620, 420, 330);
    txtUp->setAccessibleName(QStringLiteral("上移"));
    txtDown->setAccessibleName(QStringLiteral("下移"));
    Text3 =
        labelledBox(Frame2, QStringLiteral("层次名称"), QStringLiteral("Text3"), 120, 5040, 4000);
    Frame4 = platform::newFrame(Frame2, QStringLiteral("Frame4"), QStringLiteral("审批人员选择"));
    place(Frame4, 120, 5420, 6180, 600);
    const QString options[] = {QStringLiteral("部门与岗位"), QStringLiteral("审批组")};
    // The two option panels share one place and overlap. Option1_Click decides which one is
    // visible.
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(options[i], Frame4);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        place(Option1[i], 240 + i * 2000, 240, 1800, 300);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Picture1[i] = new QWidget(Frame2);
        Picture1[i]->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        place(Picture1[i], 120, 6060, 6180, 780);
    }
    // Starts on the department-and-post option, which matches Picture1[1] being hidden further
    // down.
    Option1[0]->setChecked(true);
    Text2 =
        labelledBox(Picture1[0], QStringLiteral("部    门"), QStringLiteral("Text2"), 0, 0, 3670);
    // The department is filled by code, for example by selectStep from the grid, never typed.
    // codeOf can then rely on the "code name" form.
    Text2->setReadOnly(true);
    Command1 = platform::newButton(Picture1[0], QStringLiteral("Command1"), QStringLiteral("…"),
                                   4720, 0, 330, 330);
    Command1->setAccessibleName(QStringLiteral("选择部门"));
    cobGW = labelledCombo(Picture1[0], QStringLiteral("岗    位"), QStringLiteral("cobGW"), 0, 420,
                          4000);
    // Stays disabled until LoadPostCombo fills it for a department.
    cobGW->setEnabled(false);
    Combo1 =
        labelledCombo(Picture1[1], QStringLiteral("审批组"), QStringLiteral("Combo1"), 0, 0, 3000);
    Label2 = new QLabel(QStringLiteral("<a href=\"#\">审批组设置</a>"), Picture1[1]);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAccessibleName(QStringLiteral("审批组设置"));
    Label2->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    place(Label2, 4200, 45, 1400, 255);
    Picture1[1]->hide();
    comSAdd = platform::newButton(Frame2, QStringLiteral("comSAdd"), QStringLiteral("新增"), 720,
                                  6960, 1200, 420);
    comSSave = platform::newButton(Frame2, QStringLiteral("comSSave"), QStringLiteral("确定"), 2220,
                                   6960, 1200, 420);
    comSDel = platform::newButton(Frame2, QStringLiteral("comSDel"), QStringLiteral("删除"), 3720,
                                  6960, 1200, 420);
    TreeView1 = new platform::TreeView(Frame1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("部门选择"));
    TreeView1->setImageList(platform::standardImageList());
    deptDrop_ = new platform::DropDown(TreeView1);
    deptDrop_->setNext(cobGW);

    Picture2 = new QFrame(Frame1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::Panel);
    Picture2->setFrameShadow(QFrame::Raised);
    Picture2->setAutoFillBackground(true);
    place(Picture2, 6300, 1200, 9000, 4200);
    platform::newLabel(Picture2, QStringLiteral("审批组设置"), 120, 90, 2000, 255);
    Image1 = platform::newButton(Picture2, QStringLiteral("Image1"), QStringLiteral("×"), 8580, 60,
                                 330, 330);
    Image1->setAccessibleName(QStringLiteral("关闭"));
    new platform::PanelKeys(Picture2, Image1);
    MSFlexGrid3 = new platform::FlexGrid(Picture2);
    MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    MSFlexGrid3->setAccessibleName(QStringLiteral("审批组"));
    MSFlexGrid3->setFormatString(
        QStringLiteral("序 |<组编号     |<组名                             |<审批要求|<说明        "
                       "                     |"));
    place(MSFlexGrid3, 120, 480, 8760, 3600);
    Picture2->hide();
    // raise() keeps the panel above the step area it overlaps. Image1 hides it again.
    connect(Label2, &QLabel::linkActivated, this, [this] {
        Picture2->show();
        Picture2->raise();
    });
    connect(Image1, &QPushButton::clicked, Picture2, &QWidget::hide);
}

// Index 0 shows the department-and-post panel; any other index shows the group panel. The visible
// panel is raised above the other.
void frm报销审批路径设置::Option1_Click(int index) {
    Picture1[0]->setVisible(index == 0);
    Picture1[1]->setVisible(index != 0);
    Picture1[index == 0 ? 0 : 1]->raise();
}

// Hides the grid while reloading and empties unshownSteps_ so it is rebuilt from this read only.
// The LEFT JOINs keep steps whose department, post or holder is missing, so those still come back
// and can be held aside.
void frm报销审批路径设置::LoadPathSteps() {
    const QVariant pathId = shownPath_.id();
    MSFlexGrid2->hide();
    unshownSteps_.clear();
    const bool done = trap([&] {
        const db::Rows rows = gConn.query(
            QStringLiteral(
                "SELECT a.ID, a.审批环节序号, a.层次, a.部门代号, b.职能部门名称, a.岗位代号, "
                "c.岗位名称, d.姓名, b.职能部门编号, d.工号 FROM 报销审批路径 a "
                "LEFT JOIN 职能部门new b ON a.部门代号 = b.职能部门编号 "
                "LEFT JOIN 岗位信息new c ON a.岗位代号 = c.岗位代号 "
                "LEFT JOIN 员工档案 d ON c.工号 = d.工号 "
                "WHERE a.报销审批ID = ? AND a.终止日期 IS NULL ORDER BY a.审批环节序号"),
            {pathId});
        // Keeps only the heading row.
        MSFlexGrid2->setRows(1);
        for (const auto& r : rows) {
            // A step whose department or post is missing, or whose post has no holder, is not
            // shown; it is still one of the path's live steps.
            if (r.isNull(8) || r.isNull(9)) {
                unshownSteps_ << session::ListedStep{r.value(0).toLongLong(),
                                                     session::ListedNumber(r.value(1))};
                continue;
            }
            // Column 0 counts shown rows, not step numbers. With numbers 10, 20 and 30 listed, the
            // third row still shows "3".
            const int row = MSFlexGrid2->Rows();
            MSFlexGrid2->setRows(row + 1);
            MSFlexGrid2->setTextMatrix(row, 0, QString::number(row));
            MSFlexGrid2->setTextMatrix(row, 1, r.value(1).toString());
            MSFlexGrid2->setTextMatrix(row, 2, r.value(2).toString());
            // "code name" lets codeOf recover the department code when the step is picked.
            MSFlexGrid2->setTextMatrix(row, 3, r.value(3).toString() + " " + r.value(4).toString());
            // Uses the same "code name[holder]" form as LoadPostCombo's items, so selectStep's
            // findText can match the saved post.
            MSFlexGrid2->setTextMatrix(row, 4,
                                       r.value(5).toString() + " " + r.value(6).toString() + "[" +
                                           r.value(7).toString() + "]");
            MSFlexGrid2->setTextMatrix(row, kStepIdCol, QString::number(r.value(0).toLongLong()));
            // The number as listed, which a save, a delete and a move check.
            MSFlexGrid2->setRowValue(row, r.value(1));
        }
    });
    // A list that failed to load stays hidden until a later load completes.
    if (!done) {
        return;
    }
    MSFlexGrid2->show();
    // The ID column is set to zero width again after every completed load.
    MSFlexGrid2->setColWidth(kStepIdCol, 0);
}

// The number comes from the row value stored at load or save, not from column 1's text. It may be
// empty, which selectStep shows as a blank box.
session::ListedStep frm报销审批路径设置::listedStep(int row) const {
    return {MSFlexGrid2->TextMatrix(row, kStepIdCol).toLongLong(),
            session::ListedNumber(MSFlexGrid2->RowValue(row))};
}

// Steps the grid does not show come first, then the shown rows in grid order. Move and add checks
// therefore cover every live step.
QList<session::ListedStep> frm报销审批路径设置::listedSteps() const {
    QList<session::ListedStep> listed = unshownSteps_;
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        listed << listedStep(r);
    }
    return listed;
}

// The INNER JOIN offers only posts that have a holder, which mirrors the grid leaving out
// holderless posts. A failed query is reported by trap and leaves the box enabled but empty.
void frm报销审批路径设置::LoadPostCombo(const QString& deptCode) {
    cobGW->clear();
    cobGW->setEnabled(true);
    trap([&] {
        for (const auto& r :
             gConn.query(QStringLiteral(
                             "SELECT a.岗位代号, a.岗位名称, b.姓名 FROM 岗位信息new a "
                             "INNER JOIN 员工档案 b ON a.工号 = b.工号 "
                             "WHERE a.职能部门代号 = ? AND a.终止日期 IS NULL ORDER BY a.岗位代号"),
                         {deptCode})) {
            cobGW->addItem(r.value(0).toString() + " " + r.value(1).toString() + "[" +
                           r.value(2).toString() + "]");
        }
    });
    // Picks the first post, or none when the department has no posts.
    cobGW->setCurrentIndex(cobGW->count() > 0 ? 0 : -1);
}

void frm报销审批路径设置::MSFlexGrid2_Click() {
    selectStep(MSFlexGrid2->Row());
}

// Text2 is cleared even when there is no row to show. Rows() of 1 or less means only the heading
// is there.
void frm报销审批路径设置::selectStep(int row) {
    Text2->clear();
    if (MSFlexGrid2->Rows() <= 1 || row < 1) {
        return;
    }
    MSFlexGrid2->markShown(row);
    MSFlexGrid2->setCol(0);
    // Selects the whole row, from column 0 to the last column.
    MSFlexGrid2->setColSel(MSFlexGrid2->Cols() - 1);
    const std::optional<qint64> number = listedStep(row).number;
    txtLinkNumber->setText(number ? QString::number(*number) : QString());
    // Forces the department-and-post panel, since every listed step refers to a department and a
    // post.
    Option1[0]->setChecked(true);
    Option1_Click(0);
    Text3->setText(MSFlexGrid2->TextMatrix(row, 2));
    Text2->setText(MSFlexGrid2->TextMatrix(row, 3));
    LoadPostCombo(codeOf(Text2->text()));
    // A post no longer offered shows no post, so that saving asks for one.
    cobGW->setCurrentIndex(cobGW->findText(MSFlexGrid2->TextMatrix(row, 4)));
    // Picking a step ends any add and drops its proposed number.
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    setStepButtons(true);
}

void frm报销审批路径设置::setMoveButtons(bool enabled) {
    txtUp->setEnabled(enabled);
    txtDown->setEnabled(enabled);
}

void frm报销审批路径设置::setStepButtons(bool enabled) {
    comSSave->setEnabled(enabled);
    comSDel->setEnabled(enabled);
    setMoveButtons(enabled);
}

// Resets the editor to empty, with the post box disabled, and leaves the grid and its four step
// buttons to platform::awaitPick until the user picks a step.
void frm报销审批路径设置::awaitStepPick() {
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    txtLinkNumber->clear();
    Text3->clear();
    Text2->clear();
    cobGW->clear();
    cobGW->setEnabled(false);
    platform::awaitPick(MSFlexGrid2, {comSSave, comSDel, txtUp, txtDown});
}

// A second press while adding cancels the add instead of proposing again.
void frm报销审批路径设置::comSAdd_Click() {
    if (stepMode_.is(Mode::Add)) {
        // No step is shown until the user picks one, so that 确定 cannot give the proposed
        // number to a step nobody chose.
        awaitStepPick();
        return;
    }
    stepMode_.set(Mode::Add);
    Text3->clear();
    Text2->clear();
    cobGW->clear();
    cobGW->setEnabled(false);
    // ↑ and ↓ act only on a listed step, so they are off while a new step is entered.
    setMoveButtons(false);
    comSSave->setEnabled(true);
    // After the path's live steps as listed, those not shown included.
    stepProposal_ = session::ProposeStep(gConn, pathSteps(shownPath_.id()), listedSteps(),
                                         session::Appended::AfterHighest);
    txtLinkNumber->setText(QString::number(stepProposal_->number()));
}

void frm报销审批路径设置::comSSave_Click() {
    // Checked in order; only the first failing check's message is shown.
    const std::pair<bool, QString> checks[] = {
        {txtLinkNumber->text().isEmpty(), QStringLiteral("环节序号不能为空!")},
        {Text2->text().isEmpty(), QStringLiteral("部门信息不能为空!")},
        {cobGW->currentIndex() < 0, QStringLiteral("岗位信息不能为空!")}};
    for (const auto& [failed, message] : checks) {
        if (failed) {
            ui::MsgBox(message, ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
    }
    // A step being added holds the number proposed for it, kept here: a list read again
    // meanwhile drops the window's own.
    const std::optional<session::ProposedStep> proposal = stepProposal_;
    // Whether this is an add depends on a proposal being held, not on stepMode_.
    const bool adding = proposal.has_value();
    const int row = MSFlexGrid2->Row();
    if (!adding && (MSFlexGrid2->Rows() <= 1 || row < 1)) {
        ui::MsgBox(kNothingToEdit, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const std::optional<session::ListedStep> shown =
        adding ? std::nullopt : std::optional(listedStep(row));
    qint64 newId = 0;
    qint64 stored = 0;
    bool written = false;
    const bool done = trap([&] {
        // A non-integer number throws inside trap, which reports the error, so nothing is written
        // and written stays false.
        const std::optional<qint64> number = platform::IntegerOf(txtLinkNumber->text());
        if (!number) {
            throw std::runtime_error(
                QStringLiteral("环节序号“%1”不是整数").arg(txtLinkNumber->text()).toStdString());
        }
        const AuditStamp stamp = CurrentAuditStamp();
        const QVariant level = textOrNull(Text3->text());
        const QString dept = codeOf(Text2->text());
        const QString post = codeOf(cobGW->currentText());
        const session::StepList steps = pathSteps(shownPath_.id());
        // Records the new step's ID and the number it was stored with; the grid update below uses
        // both.
        const auto insert = [&](qint64 n) {
            newId = gConn.insert(
                QStringLiteral(
                    "INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 层次, 部门代号, "
                    "岗位代号, 起始日期, 备注, CzyDH, updatedate) "
                    "VALUES (?, ?, ?, ?, ?, ?, '', ?, ?)"),
                {shownPath_.id(), n, level, dept, post, platform::today(), stamp.operatorId,
                 stamp.time});
            stored = n;
        };
        // If the path is gone, pathGone runs. RowGone leads to stepGone and Refused leads to
        // stepsChanged; in each case written comes back false.
        written = session::WriteUnderRecord(
            shownPath_,
            [&] {
                // A number the window put into the box from its list, left as it is, is the
                // list's: written only while the list, or the step, stands as listed. A number
                // the user changed is the user's own.
                if (adding) {
                    // A number the user typed is inserted without any check. With 5 proposed and 3
                    // typed, the step is stored as 3.
                    if (*number != proposal->number()) {
                        insert(*number);
                        return session::Wrote::Yes;
                    }
                    // WriteProposed inserts only if the listing the proposal came from still
                    // holds. Otherwise the add is refused and the steps are read again.
                    return session::WriteProposed(gConn, *proposal, insert)
                               ? session::Wrote::Yes
                               : session::Wrote::Refused;
                }
                // An unchanged number is the list's own, so PlaceSteps must confirm the step still
                // holds it before the update. A changed number is written as the user typed it.
                if (shown->number == *number &&
                    !session::PlaceSteps(gConn, steps, {{*shown, shown->number}})) {
                    return renumberedOrGone(shownPath_.id(), shown->id);
                }
                stored = *number;
                // The WHERE clause also requires the step to be live and to belong to the path
                // shown. WroteRow judges the outcome from that single statement.
                return session::WroteRow(gConn.execOne(
                    QStringLiteral(
                        "UPDATE 报销审批路径 SET 审批环节序号 = ?, 层次 = ?, 部门代号 = ?, "
                        "岗位代号 = ?, 起始日期 = ?, 备注 = '', CzyDH = ?, updatedate = ? "
                        "WHERE ID = ? AND 报销审批ID = ? AND 终止日期 IS NULL"),
                    {*number, level, dept, post, platform::today(), stamp.operatorId, stamp.time,
                     shown->id, shownPath_.id()}));
            },
            session::NotWritten{.recordGone = [this] { pathGone(); },
                                .rowGone = [this] { stepGone(); },
                                .refused = [this] { stepsChanged(); }});
    });
    if (!done || !written) {
        return;
    }
    // The grid is updated in place rather than reloaded. A new step goes below the last shown row,
    // whatever its number.
    int target = row;
    if (adding) {
        target = MSFlexGrid2->Rows();
        MSFlexGrid2->setRows(target + 1);
        MSFlexGrid2->setTextMatrix(target, 0, QString::number(target));
        MSFlexGrid2->setTextMatrix(target, kStepIdCol, QString::number(newId));
    }
    MSFlexGrid2->setTextMatrix(target, 1, QString::number(stored));
    // The row value is updated too, so later saves, deletes and moves check the stored number and
    // not the one the row was loaded with.
    MSFlexGrid2->setRowValue(target, stored);
    MSFlexGrid2->setTextMatrix(target, 2, Text3->text());
    MSFlexGrid2->setTextMatrix(target, 3, Text2->text());
    MSFlexGrid2->setTextMatrix(target, 4, cobGW->currentText());
    MSFlexGrid2->markShown(target);
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    setStepButtons(true);
}

// Reloading drops the stale row. awaitStepPick then makes sure nothing acts on a row the user has
// not picked again.
void frm报销审批路径设置::stepGone() {
    ui::MsgBox(QStringLiteral("该审批环节已不存在或已停用，列表将重新读取"), ui::Buttons::Ok,
               ui::Icon::Information);
    LoadPathSteps();
    awaitStepPick();
}

void frm报销审批路径设置::stepsChanged() {
    ui::MsgBox(kStepsChanged, ui::Buttons::Ok, ui::Icon::Information);
    LoadPathSteps();
    awaitStepPick();
}

// Refused while a step is being added, and when pickedRow gives 0 because no row was picked.
void frm报销审批路径设置::comSDel_Click() {
    // The question names the step by its number, which a renumbering hands to another: the
    // delete acts on the user's pick alone.
    const int row = platform::pickedRow(*MSFlexGrid2);
    if (stepMode_.is(Mode::Add) || row == 0) {
        ui::MsgBox(kNothingToDelete, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    // Column 1 holds the step's number as shown, which names the step in the question.
    if (ui::MsgBox(QStringLiteral("是否要删除  环节=") + MSFlexGrid2->TextMatrix(row, 1) +
                       QStringLiteral("的信息？"),
                   ui::Buttons::YesNo, ui::Icon::Information) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid2, MSFlexGrid1);
    // The later steps are those numbered above the number the step was listed with; a step
    // renumbered since is not deleted.
    const session::ListedStep step = listedStep(row);
    bool deleted = false;
    if (!trap([&] {
            deleted = session::WriteUnderRecord(
                shownPath_,
                [&] {
                    // When RenumberFollowingSteps refuses, renumberedOrGone decides whether the
                    // step was renumbered or removed, and the matching message follows.
                    return session::RenumberFollowingSteps(gConn, pathSteps(shownPath_.id()), step)
                               ? session::Wrote::Yes
                               : renumberedOrGone(shownPath_.id(), step.id);
                },
                session::NotWritten{.recordGone = [this] { pathGone(); },
                                    .rowGone = [this] { stepGone(); },
                                    .refused = [this] { stepsChanged(); }});
        }) ||
        !deleted) {
        return;
    }
    // Reloaded because the later steps' numbers have changed in the table.
    LoadPathSteps();
    awaitStepPick();
}

// Direction 0 moves up and any other value moves down. Neighbours are grid rows, so steps the grid
// does not show are never swapped with.
void frm报销审批路径设置::MoveStep(int direction) {
    const int row = MSFlexGrid2->Row();
    const int last = MSFlexGrid2->Rows() - 1;
    if (last < 1 || row < 1) {
        return;
    }
    // By position: the first row goes no higher and the last no lower.
    const int neighbour = direction == 0 ? row - 1 : row + 1;
    // For example, moving row 1 up gives neighbour 0. Nothing is written and the row is simply
    // shown again.
    if (neighbour < 1 || neighbour > last) {
        selectStep(row);
        return;
    }
    const session::ListedStep moved = listedStep(row);
    if (!UpdateHJXH(moved, listedStep(neighbour))) {
        return;
    }
    // Reloaded even when the swap was refused or failed, since UpdateHJXH returns false only when
    // the path is gone.
    LoadPathSteps();
    // A failed load leaves the grid hidden, so there is no row to mark.
    if (MSFlexGrid2->isHidden()) {
        return;
    }
    // Finds the moved step by ID, because its row changes after the swap.
    if (platform::MarkRowHolding(*MSFlexGrid2, kStepIdCol, moved.id) > 0) {
        selectStep(MSFlexGrid2->Row());
    } else {
        // The step moved is gone meanwhile.
        awaitStepPick();
    }
}

// Unlike a save, a refused swap shows kStepsChanged here without reloading. The caller reloads
// instead.
bool frm报销审批路径设置::UpdateHJXH(const session::ListedStep& step,
                                     const session::ListedStep& neighbour) {
    bool pathThere = true;
    const auto changed = [] {
        ui::MsgBox(kStepsChanged, ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("系统提示"));
    };
    // Errors are shown titled 系统提示 and leave pathThere true.
    Trap(ErrorBox::Text(QStringLiteral("系统提示")), [&] {
        session::WriteUnderRecord(
            shownPath_,
            [&] {
                return session::SwapStepNumbers(gConn, pathSteps(shownPath_.id()), step, neighbour);
            },
            session::RowNotWritten{.recordGone =
                                       [&] {
                                           // Only this branch makes the caller stop, because
                                           // pathGone has already listed the paths again.
                                           pathThere = false;
                                           pathGone();
                                       },
                                   .rowGone = changed});
    });
    return pathThere;
}
