// The route frame of the contract-type window: the steps of the selected type.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <functional>

#include "contracts/contract_types.h"
#include "db/connection.h"
#include "organization/department_tree.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/interaction.h"
#include "platform/number.h"
#include "platform/placement.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "platform/user_pick.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/write_under.h"

namespace {

using platform::Mode;
using platform::place;
using platform::Trim;

constexpr int kDeptCol = 1;
constexpr int kPostCol = 2;
constexpr int kDecisionCol = 3;
constexpr int kNumberCol = 4;
constexpr int kStepIdCol = 5;

const QString kHas = QStringLiteral("有");
const QString kHasNot = QStringLiteral("无");

// Widens the route's columns to the rows' texts. Where the list is too narrow for them the
// department and post names give way, the wider first: the step's number, decision and place
// stay whole in sight.
void widenToSteps(platform::FlexGrid& grid, int firstRow, int lastRow, const QWidget& window) {
    WidenColumnsToRows(grid, firstRow, lastRow, 0, kNumberCol, window);
    const int view = grid.width() - 2 * grid.frameWidth() -
                     grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    const int room = platform::pixelsToTwips(view) - grid.ColWidth(0) -
                     grid.ColWidth(kDecisionCol) - grid.ColWidth(kNumberCol);
    const int dept = grid.ColWidth(kDeptCol);
    const int post = grid.ColWidth(kPostCol);
    if (dept + post <= room || room <= 0) {
        return;
    }
    const int half = room / 2;
    const int deptWidth = dept <= half ? dept : (post <= half ? room - post : half);
    grid.setColWidth(kDeptCol, deptWidth);
    grid.setColWidth(kPostCol, room - deptWidth);
}

// The steps of one contract type, numbered in 环节序号; several may share a number. A step is
// listed while its department and its post are there, as the route's listing joins them.
session::StepList routeOf(const session::ShownRecord& type) {
    return {QStringLiteral("合同类型流转路径设置"),
            QStringLiteral("ID"),
            QStringLiteral("环节序号"),
            QStringLiteral("合同类型编号"),
            type.key.value,
            session::DepartmentAndPostThere(QStringLiteral("合同类型流转路径设置"))};
}

QLabel* captionFor(QWidget* parent, const QString& caption, const QString& name, int top,
                   QWidget* control) {
    QLabel* l = platform::newLabel(parent, caption, 120, top + 45, 900, 255, name);
    platform::labelFor(l, control);
    return l;
}

}  // namespace

void frm合同类型设置::buildRouteFrame() {
    Frame2 = platform::newFrame(this, QStringLiteral("Frame2"), QStringLiteral("合同流转路径设置"));
    place(Frame2, 7560, 60, 5265, 7200);

    Check3 = platform::newCheckBox(Frame2, QStringLiteral("Check3"), QStringLiteral("部门主管审批"),
                                   120, 300, 1800);
    Check3->setChecked(true);

    MSFlexGrid2 = new platform::FlexGrid(Frame2);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setAccessibleName(QStringLiteral("合同流转路径"));
    MSFlexGrid2->setFormatString(QStringLiteral("^序|<部门") + QString(14, QLatin1Char(' ')) +
                                 QStringLiteral("|<岗位") + QString(22, QLatin1Char(' ')) +
                                 QStringLiteral("|<决策权|环节|"));
    MSFlexGrid2->centreHeadings();
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setKeyCol(kStepIdCol);
    place(MSFlexGrid2, 120, 660, 5025, 3480);

    Text13 = platform::newTextBox(Frame2, QStringLiteral("Text13"), 1020, 4260, 3840);
    Text13->setReadOnly(true);
    platform::shadeWhenReadOnly(Text13);
    Label21 = captionFor(Frame2, QStringLiteral("部门"), QStringLiteral("Label21"), 4260, Text13);
    Command10 = new QPushButton(Frame2);
    Command10->setObjectName(QStringLiteral("Command10"));
    Command10->setAccessibleName(QStringLiteral("选择部门"));
    Command10->setIcon(platform::trianglePicture(false));
    Command10->setAutoDefault(true);
    place(Command10, 4860, 4260, 285, 330);

    Combo5 = new QComboBox(Frame2);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    Combo5->setEditable(true);
    Combo5->setInsertPolicy(QComboBox::NoInsert);
    place(Combo5, 1020, 4710, 4125, platform::kTextBoxHeight);
    Label22 = captionFor(Frame2, QStringLiteral("岗位"), QStringLiteral("Label22"), 4710, Combo5);

    Text14 = platform::newTextBox(Frame2, QStringLiteral("Text14"), 1020, 5160, 900);
    Label23 =
        captionFor(Frame2, QStringLiteral("环节序号"), QStringLiteral("Label23"), 5160, Text14);
    const QString moves[] = {QStringLiteral("上移"), QStringLiteral("下移")};
    for (int i = 0; i < 2; ++i) {
        Command32[i] = new QPushButton(Frame2);
        Command32[i]->setObjectName(QStringLiteral("Command32(%1)").arg(i));
        Command32[i]->setAccessibleName(moves[i]);
        Command32[i]->setToolTip(moves[i]);
        Command32[i]->setIcon(platform::trianglePicture(i == 0));
        Command32[i]->setAutoDefault(true);
        place(Command32[i], 2040 + i * 480, 5160, 420, 330);
    }
    Check2 = platform::newCheckBox(Frame2, QStringLiteral("Check2"), QStringLiteral("具有决策权"),
                                   3240, 5175, 1800);

    Command6 = platform::newButton(Frame2, QStringLiteral("Command6"), QStringLiteral("新增"), 600,
                                   6480, 1200, 420);
    Command9 = platform::newButton(Frame2, QStringLiteral("Command9"), QStringLiteral("保存"), 2040,
                                   6480, 1200, 420);
    Command8 = platform::newButton(Frame2, QStringLiteral("Command8"), QStringLiteral("删除"), 3480,
                                   6480, 1200, 420);

    TreeView1 = new platform::TreeView(Frame2);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("部门"));
    TreeView1->setImageList(platform::standardImageList());
    deptDrop_ = new platform::DropDown(TreeView1);
    deptDrop_->setNext(Combo5);
}

std::optional<qint64> frm合同类型设置::stepIdOf(int row) const {
    if (row < 1 || row >= MSFlexGrid2->Rows()) {
        return std::nullopt;
    }
    return platform::IntegerOf(MSFlexGrid2->TextMatrix(row, kStepIdCol));
}

session::ListedStep frm合同类型设置::listedStep(int row) const {
    return {stepIdOf(row).value_or(0), session::ListedNumber(MSFlexGrid2->RowValue(row))};
}

QList<session::ListedStep> frm合同类型设置::listedSteps() const {
    QList<session::ListedStep> steps;
    for (int row = 1; row < MSFlexGrid2->Rows(); ++row) {
        steps << listedStep(row);
    }
    return steps;
}

int frm合同类型设置::stepRows() const {
    return MSFlexGrid2->Rows() - 1;
}

void frm合同类型设置::highlightStep(int row) {
    platform::MarkRowHolding(*MSFlexGrid2, kStepIdCol, stepIdOf(row).value_or(0));
}

bool frm合同类型设置::LoadRoutingPath() {
    if (Trim(shownType_.key.value.toString()).isEmpty()) {
        return true;
    }
    db::Rows rows;
    // Only the steps of the type as shown: a type removed and added again under its code is
    // another type, whose steps are never listed as this one's.
    const bool there = session::ReadUnderRecord(
        shownType_,
        [&] {
            rows = gConn.query(
                QStringLiteral(
                    "SELECT 合同类型流转路径设置.*,职能部门new.职能部门名称,岗位信息new.岗位名称, "
                    "员工档案.姓名 FROM 合同类型流转路径设置"
                    " INNER JOIN 职能部门new ON 合同类型流转路径设置.部门编号 = "
                    "职能部门new.职能部门编号"
                    " INNER JOIN 岗位信息new ON 合同类型流转路径设置.岗位编号 = "
                    "岗位信息new.岗位代号"
                    " Left JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                    " WHERE 合同类型流转路径设置.合同类型编号 = ?"
                    " ORDER BY 合同类型流转路径设置.环节序号,合同类型流转路径设置.ID"),
                {shownType_.key.value});
        },
        // A failed read leaves no type shown, as a type gone does.
        [this] { showNoType(); });
    if (!there) {
        // Nothing listed while the user reads why, not even the route shown before.
        MSFlexGrid2->setRows(1);
        clearStepEditor();
        typeGone();
        return false;
    }
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->hide();
    for (const db::Row& r : rows) {
        const int row = MSFlexGrid2->Rows();
        MSFlexGrid2->setRows(row + 1);
        MSFlexGrid2->setRow(row);
        MSFlexGrid2->setTextMatrix(row, 0, QString::number(row));
        MSFlexGrid2->setTextMatrix(row, kDeptCol,
                                   r.text(QStringLiteral("部门编号")) + QLatin1Char(' ') +
                                       r.text(QStringLiteral("职能部门名称")));
        MSFlexGrid2->setTextMatrix(row, kPostCol,
                                   r.text(QStringLiteral("岗位编号")) + QLatin1Char(' ') +
                                       r.text(QStringLiteral("岗位名称")) + QStringLiteral(" [") +
                                       r.text(QStringLiteral("姓名")) + QLatin1Char(']'));
        MSFlexGrid2->setTextMatrix(row, kDecisionCol,
                                   r.toInt(QStringLiteral("决策权")) != 0 ? kHas : kHasNot);
        MSFlexGrid2->setTextMatrix(row, kNumberCol, r.text(QStringLiteral("环节序号")));
        // The number as listed, none for a step stored without one.
        MSFlexGrid2->setRowValue(row, r.value(QStringLiteral("环节序号")));
        MSFlexGrid2->setTextMatrix(row, kStepIdCol, r.text(QStringLiteral("ID")));
    }
    widenToSteps(*MSFlexGrid2, 1, MSFlexGrid2->Rows() - 1, *this);
    MSFlexGrid2->show();
    if (stepRows() == 0) {
        Command6_Click();
        return true;
    }
    showStep();
    return true;
}

void frm合同类型设置::MSFlexGrid2_Click() {
    trap([this] { showStep(); });
}

void frm合同类型设置::clearStepEditor() {
    Text13->clear();
    Combo5->setCurrentIndex(-1);
    Combo5->clearEditText();
    Text14->clear();
    Check2->setChecked(false);
}

// The current step in the editor.
void frm合同类型设置::showStep() {
    clearStepEditor();
    const int row = MSFlexGrid2->Row();
    if (!stepIdOf(row)) {
        return;
    }
    Text13->setText(MSFlexGrid2->TextMatrix(row, kDeptCol));
    // A post that has ended is no longer offered; the box still shows the step's post.
    Combo5->setEditText(MSFlexGrid2->TextMatrix(row, kPostCol));
    Check2->setChecked(MSFlexGrid2->TextMatrix(row, kDecisionCol) == kHas);
    Text14->setText(MSFlexGrid2->TextMatrix(row, kNumberCol));
    highlightStep(row);
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
}

// The live posts of the department in the box, each with its holder.
void frm合同类型设置::Text13_Change() {
    Combo5->clear();
    Combo5->clearEditText();
    const QString dept = Trim(Text13->text());
    if (dept.isEmpty()) {
        return;
    }
    trap([&] {
        gConn.forEach(
            QStringLiteral(
                "SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 岗位信息new.职能部门代号, "
                "岗位信息new.终止日期, 员工档案.姓名"
                " FROM 岗位信息new LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                " WHERE 岗位信息new.职能部门代号 = ?"
                " AND 岗位信息new.终止日期 IS NULL ORDER BY 岗位信息new.岗位代号"),
            {platform::FirstWord(dept)}, [this](const db::CurrentRow& r) {
                Combo5->addItem(r.text(0) + QLatin1Char(' ') + r.text(1) + QStringLiteral(" [") +
                                r.text(4) + QLatin1Char(']'));
            });
    });
    Combo5->setCurrentIndex(-1);
    Combo5->clearEditText();
}

// Drops down under the department box, as wide as the box and its button, over the rest of
// the editor.
void frm合同类型设置::Command10_Click() {
    const QPoint top = Text13->geometry().bottomLeft() + QPoint(0, 1);
    deptDrop_->open(
        QRect(top,
              QPoint(Command10->geometry().right(), top.y() + platform::twipsToPixels(2490) - 1)),
        Frame2, Text13, {.key = DeptTree::departmentKey(platform::FirstWord(Text13->text()))});
}

void frm合同类型设置::TreeView1_Pick() {
    if (const platform::TreeNode* node = TreeView1->SelectedItem()) {
        Text13->setText(node->Text());
    }
}

void frm合同类型设置::Command6_Click() {
    Text13->clear();
    Combo5->setCurrentIndex(-1);
    Combo5->clearEditText();
    Check2->setChecked(false);
    // A route without steps stays in add mode, its number proposed anew from the list as read.
    if (!stepMode_.is(Mode::Add) || stepRows() == 0) {
        stepMode_.set(Mode::Add);
        // The count of listed steps + 1, whatever numbers they hold.
        stepProposal_ = session::ProposeStep(gConn, routeOf(shownType_), listedSteps(),
                                             session::Appended::AtCount);
        Text14->setText(QString::number(stepProposal_->number()));
        return;
    }
    // Given up: no step is shown until the user picks one.
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    awaitStepPick();
}

void frm合同类型设置::Command9_Click() {
    if (Trim(Text13->text()).isEmpty()) {
        ui::Refuse(QStringLiteral("请选择部门！"));
        return;
    }
    const QString postText = Combo5->currentText();
    if (postText.isEmpty()) {
        ui::Refuse(QStringLiteral("请选择岗位！"));
        return;
    }
    const QString post = platform::FirstWord(postText);
    // A step being added holds the number proposed for it, kept here: a list read again
    // meanwhile drops the window's own.
    const std::optional<session::ProposedStep> proposal = stepProposal_;
    const bool adding = proposal.has_value();
    const int current = MSFlexGrid2->Row();
    std::optional<qint64> id = stepIdOf(current);
    if (!adding && !id) {
        return;
    }
    // The number the window put into the box: the step's as listed, or the count of listed
    // steps + 1 for a new one. Left as it is, it is the list's and holds only while the list
    // does; a number the user typed is the user's own.
    const std::optional<qint64> filled =
        adding ? std::optional<qint64>(proposal->number()) : listedStep(current).number;
    const QString typed = Trim(Text14->text());
    const std::optional<qint64> number =
        typed.isEmpty() ? std::nullopt : platform::IntegerOf(typed);
    const bool asFilled = typed.isEmpty() ? !filled : number && number == filled;
    if (!asFilled && !number) {
        ui::Refuse(QStringLiteral("请输入数字"), Text14);
        return;
    }
    const QString dept = platform::FirstWord(Text13->text());
    const int decision = Check2->isChecked() ? 1 : 0;
    const session::StepList route = routeOf(shownType_);
    QString refusal;
    const auto write = [&] {
        if (gConn
                .scalar(QStringLiteral("SELECT COUNT(*) FROM 岗位信息new WHERE 岗位代号 = ?"),
                        {post})
                .toLongLong() == 0) {
            refusal = QStringLiteral("请选择岗位！");
            return session::Wrote::Refused;
        }
        if (!adding) {
            // The number left as listed is written only while the step still holds it.
            if (asFilled && !session::PlaceSteps(gConn, route, {{listedStep(current), number}})) {
                return session::Wrote::RowGone;
            }
            return session::WroteRow(gConn.execOne(
                QStringLiteral("UPDATE 合同类型流转路径设置 SET 合同类型编号 = ?, 部门编号 = ?, "
                               "岗位编号 = ?, 决策权 = ?, 环节序号 = ? WHERE ID = ?"),
                {shownType_.key.value, dept, post, decision, valueOrNull(number), *id}));
        }
        // A post on the route as the table holds it now, whatever the list shows.
        if (session::ListedRowHolds(gConn, route, QStringLiteral("岗位编号"), post)) {
            refusal = QStringLiteral("此岗位信息已存在！");
            return session::Wrote::Refused;
        }
        const auto insert = [&](qint64 n) {
            id = gConn.insert(QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, "
                                             "部门编号, 岗位编号, 决策权, 环节序号) VALUES (?, ?, "
                                             "?, ?, ?)"),
                              {shownType_.key.value, dept, post, decision, n});
        };
        if (!asFilled) {
            insert(*number);
            return session::Wrote::Yes;
        }
        // The proposed number follows the steps as listed: another console's step may hold it.
        return session::WriteProposed(gConn, *proposal, insert) ? session::Wrote::Yes
                                                                : session::Wrote::RowGone;
    };
    bool written = false;
    if (!trap([&] {
            written = session::WriteUnderRecord(shownType_, write,
                                                {.recordGone = [this] { typeGone(); },
                                                 .rowGone = [this] { stepGone(); },
                                                 .refused = [&] { ui::Refuse(refusal); }});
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
    MSFlexGrid2->setTextMatrix(row, kDeptCol, Text13->text());
    MSFlexGrid2->setTextMatrix(row, kPostCol, postText);
    MSFlexGrid2->setTextMatrix(row, kDecisionCol, decision != 0 ? kHas : kHasNot);
    MSFlexGrid2->setTextMatrix(row, kNumberCol, number ? QString::number(*number) : QString());
    MSFlexGrid2->setRowValue(row, valueOrNull(number));
    MSFlexGrid2->setTextMatrix(row, kStepIdCol, QString::number(*id));
    widenToSteps(*MSFlexGrid2, row, row, *this);
    highlightStep(row);
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
}

void frm合同类型设置::Command8_Click() {
    // The delete asks nothing: it acts on the user's pick alone.
    const int row = platform::pickedRow(*MSFlexGrid2);
    const std::optional<qint64> id = stepIdOf(row);
    if (row == 0 || !id) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid2, MSFlexGrid1);
    const std::function<bool()> remove = [&] {
        return session::RenumberFollowingSteps(gConn, routeOf(shownType_), listedStep(row));
    };
    bool written = false;
    if (!trap([&] {
            written = session::WriteUnderRecord(
                shownType_, remove,
                {.recordGone = [this] { typeGone(); }, .rowGone = [this] { stepGone(); }});
        }) ||
        !written) {
        return;
    }
    trap([this] {
        if (!LoadRoutingPath()) {
            return;
        }
        // The delete asks nothing: the next step waits for the user's pick.
        awaitStepPick();
    });
}

// A step moves one number up or down from the number it holds as listed; its neighbour in
// the list takes the step's number only when it holds the step's new one. A step of no number,
// or one beside such a step, exchanges numbers with its neighbour. The step stays selected
// wherever its number puts it, also when it could not move.
void frm合同类型设置::Command32_Click(int index) {
    const int row = MSFlexGrid2->Row();
    if (!stepIdOf(row)) {
        return;
    }
    const session::ListedStep step = listedStep(row);
    const bool up = index == 0;
    const int neighbour = up ? row - 1 : row + 1;
    const std::optional<session::ListedStep> beside =
        stepIdOf(neighbour) ? std::optional(listedStep(neighbour)) : std::nullopt;
    const session::StepList route = routeOf(shownType_);
    std::function<bool()> move;
    if (!step.number || (beside && !beside->number)) {
        // A step of no number and its neighbour pass each other by exchanging their numbers.
        if (beside) {
            move = [&] { return session::SwapStepNumbers(gConn, route, step, *beside); };
        }
    } else if ((up && *step.number >= 2) || (!up && row < stepRows())) {
        // A row below is what counts, whatever numbers the steps hold: they may skip or repeat.
        const qint64 to = *step.number + (up ? -1 : 1);
        move = [&, to] { return session::MoveStepNumber(gConn, route, step, to, beside); };
    }
    trap([&] {
        if (move && !session::WriteUnderRecord(shownType_, move,
                                               {.recordGone = [this] { typeGone(); },
                                                .rowGone = [this] { stepGone(); }})) {
            return;
        }
        if (!LoadRoutingPath()) {
            return;
        }
        if (platform::MarkRowHolding(*MSFlexGrid2, kStepIdCol, step.id) > 0) {
            showStep();
        } else {
            awaitStepPick();
        }
    });
}

void frm合同类型设置::stepGone() {
    ui::Refuse(QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取"));
    trap([this] {
        if (LoadRoutingPath()) {
            awaitStepPick();
        }
    });
}

void frm合同类型设置::awaitStepPick() {
    // Without a type, or without steps (add mode), there is nothing to pick.
    if (shownType_.id() == 0 || !stepMode_.is(Mode::Browse)) {
        return;
    }
    clearStepEditor();
    platform::awaitPick(MSFlexGrid2, {Command9, Command8, Command32[0], Command32[1]});
}
