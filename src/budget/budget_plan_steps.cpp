// The plan approval steps tab.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>

#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "db/connection.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/text.h"
#include "platform/user_pick.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/write_under.h"

using platform::Mode;

namespace {

// Columns of the step list; the step's identity is in the last one.
constexpr int kNumberCol = 1;
constexpr int kDeptNameCol = 2;
constexpr int kPostNameCol = 3;
constexpr int kRemarkCol = 4;
constexpr int kDeptCodeCol = 5;
constexpr int kPostCodeCol = 6;

const QString kStepsChanged = QStringLiteral("审批环节已被删除或修改，列表将重新读取");

// The plan steps of one system, numbered within it; a step is listed while its department and
// its post are there, as the listing joins them.
session::StepList planSteps(qint64 systemId) {
    return {QStringLiteral("预算审核路径设置"),
            QStringLiteral("ID"),
            QStringLiteral("环节序号"),
            QStringLiteral("体系ID"),
            systemId,
            session::DepartmentAndPostThere(QStringLiteral("预算审核路径设置"))};
}

// "code name" items give the name back as the text after the first blank.
QString afterFirstBlank(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : text.mid(blank + 1);
}

}  // namespace

QWidget* Frm预算计划体系设置::buildPlanStepsTab() {
    auto* page = new QWidget;

    Frame8[0] = platform::newFrame(page, QStringLiteral("Frame8(0)"), QString());
    auto* header = new QVBoxLayout(Frame8[0]);
    header->addWidget(headerRow(Frame8[0], 13, 12, 11, 10));

    Frame9 = platform::newFrame(page, QStringLiteral("Frame9"), QStringLiteral("审批环节列表"));
    MSFlexGrid4 = new platform::FlexGrid(Frame9);
    MSFlexGrid4->setObjectName(QStringLiteral("MSFlexGrid4"));
    MSFlexGrid4->setAccessibleName(QStringLiteral("审批环节列表"));
    MSFlexGrid4->setFormatString(
        QStringLiteral("^序|^环节序号|<部门名称|<岗位名称|<备注|部门代号|岗位代号|ID|"));
    MSFlexGrid4->setKeyCol(MSFlexGrid4->Cols() - 1);
    Command36 = budget::button(Frame9, QStringLiteral("Command36"), QStringLiteral("刷新列表"));
    auto* inList = new QVBoxLayout(Frame9);
    inList->addWidget(MSFlexGrid4, 1);
    inList->addLayout(budget::rightAligned({Command36}));

    Check2 = platform::newCheckBox(page, QStringLiteral("Check2"),
                                   QStringLiteral("审批时采用平行审批方式"), 0, 0, 3000);
    Text5 = budget::textBox(page, QStringLiteral("Text5"));
    platform::shadeWhenReadOnly(Text5);
    Command32[0] = budget::button(page, QStringLiteral("Command32(0)"), QStringLiteral("↑"));
    Command32[1] = budget::button(page, QStringLiteral("Command32(1)"), QStringLiteral("↓"));
    Command32[0]->setAccessibleName(QStringLiteral("上移"));
    Command32[1]->setAccessibleName(QStringLiteral("下移"));
    Combo10 = budget::editableCombo(page, QStringLiteral("Combo10"));
    Combo11 = budget::editableCombo(page, QStringLiteral("Combo11"));
    Text6 = platform::newTextArea(page, QStringLiteral("Text6"));
    Command33 = budget::button(page, QStringLiteral("Command33"), QStringLiteral("新增"));
    Command34 = budget::button(page, QStringLiteral("Command34"), QStringLiteral("删除"));
    Command35 = budget::button(page, QStringLiteral("Command35"), QStringLiteral("确定"));
    Command40 = budget::button(page, QStringLiteral("Command40"), QStringLiteral("上一步"));
    Command23 = budget::button(page, QStringLiteral("Command23"), QStringLiteral("下一步"));
    // Usable once a system is selected.
    Check2->setEnabled(false);
    planStepMode_
        .captions(Command33,
                  {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消新增")}})
        .enabledIn(Command32[0], {Mode::Browse})
        .enabledIn(Command32[1], {Mode::Browse})
        .enabledIn(Command34, {Mode::Browse})
        .enabledIn(Command35, {Mode::Add});

    auto* editor = new QGridLayout;
    editor->addWidget(Check2, 0, 0, 1, 4);
    platform::putLabelled(editor, page, 1, 0, QStringLiteral("环节序号"), Text5);
    editor->addWidget(Command32[0], 1, 2);
    editor->addWidget(Command32[1], 1, 3);
    platform::putLabelled(editor, page, 2, 0, QStringLiteral("部门名称"), Combo10, 3);
    platform::putLabelled(editor, page, 3, 0, QStringLiteral("岗位名称"), Combo11, 3);
    editor->addWidget(platform::labelled(page, QStringLiteral("备注"), Text6), 4, 0, Qt::AlignTop);
    editor->addWidget(Text6, 4, 1, 1, 3);
    auto* editButtons = new QHBoxLayout;
    for (QPushButton* b : {Command33, Command34, Command35}) {
        editButtons->addWidget(b);
    }
    editor->addLayout(editButtons, 5, 0, 1, 4);
    editor->setRowStretch(6, 1);
    editor->addLayout(budget::rightAligned({Command40, Command23}), 7, 0, 1, 4);
    editor->setColumnStretch(1, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(Frame9, 3);
    body->addLayout(editor, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame8[0]);
    layout->addLayout(body, 1);

    const QList<QWidget*> order{MSFlexGrid4, Command36, Check2,   Command32[0], Command32[1],
                                Combo10,     Combo11,   Text6,    Command33,    Command34,
                                Command35,   Command40, Command23};
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    TrapClicks(Command33, budget::windowBox(), [this] { Command33_Click(); });
    TrapClicks(Command35, budget::windowBox(), [this] { Command35_Click(); });
    TrapClicks(Command34, budget::windowBox(), [this] { Command34_Click(); });
    for (int i = 0; i < 2; ++i) {
        TrapClicks(Command32[i], budget::windowBox(), [this, i] { Command32_Click(i); });
    }
    connect(Command36, &QAbstractButton::clicked, this, [this] { ListPlanSteps(); });
    // Only the user's change of the box is stored, never a selection setting it.
    connect(Check2, &QAbstractButton::clicked, this, [this] { Check2_Click(); });
    connect(Combo10, &QComboBox::currentIndexChanged, this,
            [this] { Trap(budget::windowBox(), [this] { Combo10_Click(); }); });
    connect(MSFlexGrid4, &platform::FlexGrid::Click, this,
            [this] { Trap(budget::windowBox(), [this] { MSFlexGrid4_Click(); }); });
    connect(MSFlexGrid4, &platform::FlexGrid::keyPressed, this, [this](int key) {
        // Enter on the list shows the current step, as a click does.
        if (key == '\r') {
            Trap(budget::windowBox(), [this] { MSFlexGrid4_Click(); });
        }
    });
    return page;
}

void Frm预算计划体系设置::ListPlanSteps() {
    // The rows read before a failure stay listed.
    Trap(budget::windowBox(), [this] { readPlanSteps(); });
    // The step the editor shows stays marked, shown as it is listed now (another console may
    // have renumbered it); one gone meanwhile leaves the editor.
    if (shownPlanStepId_ != 0) {
        if (const int row = planStepRow(shownPlanStepId_); row > 0) {
            MSFlexGrid4->markShown(row);
            ShowPlanStepRow();
            MSFlexGrid4->setCol(0);
            MSFlexGrid4->setColSel(MSFlexGrid4->Cols() - 1);
        } else {
            awaitPlanStepPick();
        }
    }
    // A step being added follows the list as read now: its number is proposed anew, or the add
    // ends when that fails.
    if (planStepMode_.is(Mode::Add) && !Trap(budget::windowBox(), [this] { proposePlanStep(); })) {
        awaitPlanStepPick();
    }
}

void Frm预算计划体系设置::readPlanSteps() {
    ui::Hourglass wait;
    MSFlexGrid4->setRows(1);
    const int idCol = MSFlexGrid4->Cols() - 1;
    gConn.forEach(
        QStringLiteral(
            "SELECT 预算审核路径设置.ID, 预算审核路径设置.体系ID, 预算审核路径设置.环节序号, "
            "预算审核路径设置.备注, 预算审核路径设置.部门编号, 预算审核路径设置.岗位编号, "
            "预算审核路径设置.起始日期, 预算审核路径设置.终止日期, 职能部门new.职能部门名称, "
            "岗位信息new.岗位名称 FROM 预算审核路径设置"
            " INNER JOIN 职能部门new ON 预算审核路径设置.部门编号 = 职能部门new.职能部门编号"
            " INNER JOIN 岗位信息new ON 预算审核路径设置.岗位编号 = 岗位信息new.岗位代号"
            " WHERE 预算审核路径设置.体系ID = ?"
            " ORDER BY 预算审核路径设置.环节序号, 预算审核路径设置.ID"),
        {SelectedSystemID}, [this, idCol](const db::CurrentRow& r) {
            const int row = budget::appendNumberedRow(
                MSFlexGrid4, {r.text(2), r.text(8), r.text(9), r.text(3), r.text(4), r.text(5)});
            MSFlexGrid4->setTextMatrix(row, idCol, r.text(0));
            // The number as listed, none for a step stored without one.
            MSFlexGrid4->setRowValue(row, r.value(2));
            WidenColumnsToRow(*MSFlexGrid4, row, 0, kRemarkCol, *this);
        });
}

void Frm预算计划体系设置::FillCombo10() {
    QStringList departments;
    QList<qint64> ids;
    gConn.forEach(QStringLiteral("SELECT 职能部门编号, 职能部门名称, 职能部门ID FROM 职能部门new"
                                 " ORDER BY 职能部门编号"),
                  {}, [&](const db::CurrentRow& r) {
                      departments << r.text(0) + QLatin1Char(' ') + r.text(1);
                      ids << r.value(2).toLongLong();
                  });
    {
        // The posts follow a department the user chooses, not the filling.
        const QSignalBlocker quiet(Combo10);
        platform::SetItems(Combo10, departments, ids);
    }
    budget::noChoice(Combo10);
}

void Frm预算计划体系设置::Combo10_Click() {
    platform::Clear(Combo11);
    const int index = Combo10->currentIndex();
    if (index < 0) {
        return;
    }
    // Stopped posts are offered too: a stopped department keeps its steps.
    gConn.forEach(QStringLiteral("SELECT 岗位名称, 岗位代号, 职能部门代号 FROM 岗位信息new"
                                 " WHERE (职能部门代号 = ?)"),
                  {platform::FirstWord(Combo10->itemText(index))}, [this](const db::CurrentRow& r) {
                      platform::AddItem(Combo11, r.text(1) + QLatin1Char(' ') + r.text(0));
                  });
    budget::noChoice(Combo11);
}

void Frm预算计划体系设置::resetPlanStepEditor() {
    planStepMode_.set(Mode::Browse);
    planProposal_.reset();
    Text5->clear();
    Text6->clear();
    budget::noChoice(Combo10);
    budget::noChoice(Combo11);
    shownPlanStepId_ = 0;
}

std::optional<session::ListedStep> Frm预算计划体系设置::listedPlanStep(int row) const {
    const std::optional<qint64> id = budget::cellNumber(MSFlexGrid4, row, MSFlexGrid4->Cols() - 1);
    if (!id) {
        return std::nullopt;
    }
    return session::ListedStep{*id, session::ListedNumber(MSFlexGrid4->RowValue(row))};
}

QList<session::ListedStep> Frm预算计划体系设置::listedPlanSteps() const {
    QList<session::ListedStep> steps;
    for (int row = 1; row < MSFlexGrid4->Rows(); ++row) {
        if (const std::optional<session::ListedStep> step = listedPlanStep(row)) {
            steps << *step;
        }
    }
    return steps;
}

int Frm预算计划体系设置::planStepRow(qint64 id) const {
    for (int r = 1; id != 0 && r < MSFlexGrid4->Rows(); ++r) {
        if (budget::cellNumber(MSFlexGrid4, r, MSFlexGrid4->Cols() - 1) == id) {
            return r;
        }
    }
    return 0;
}

void Frm预算计划体系设置::ShowPlanStepRow() {
    resetPlanStepEditor();
    const int row = MSFlexGrid4->Row();
    Text5->setText(MSFlexGrid4->TextMatrix(row, kNumberCol));
    Text6->setPlainText(MSFlexGrid4->TextMatrix(row, kRemarkCol));
    const auto item = [this, row](int codeCol, int nameCol) {
        return MSFlexGrid4->TextMatrix(row, codeCol) + QLatin1Char(' ') +
               MSFlexGrid4->TextMatrix(row, nameCol);
    };
    // Choosing the department lists its posts; an item not found stays unchosen.
    const int dept = Combo10->findText(item(kDeptCodeCol, kDeptNameCol), Qt::MatchExactly);
    if (dept >= 0) {
        Combo10->setCurrentIndex(dept);
    }
    const int post = Combo11->findText(item(kPostCodeCol, kPostNameCol), Qt::MatchExactly);
    if (post >= 0) {
        Combo11->setCurrentIndex(post);
    }
    shownPlanStepId_ = budget::cellNumber(MSFlexGrid4, row, MSFlexGrid4->Cols() - 1).value_or(0);
}

void Frm预算计划体系设置::MSFlexGrid4_Click() {
    // A row that holds a step, also one stored without a number.
    if (!listedPlanStep(MSFlexGrid4->Row())) {
        return;
    }
    ShowPlanStepRow();
    MSFlexGrid4->setCol(0);
    MSFlexGrid4->setColSel(MSFlexGrid4->Cols() - 1);
    planStepMode_.set(Mode::Browse);
}

void Frm预算计划体系设置::proposePlanStep() {
    // Steps the list hides (their department or post is gone) keep their numbers.
    planProposal_ = session::ProposeStep(gConn, planSteps(shownSystemId()), listedPlanSteps(),
                                         session::Appended::AfterUnlisted);
    Text5->setText(QString::number(planProposal_->number()));
}

void Frm预算计划体系设置::Command33_Click() {
    if (SelectedSystemID <= 0) {
        return;
    }
    if (planStepMode_.is(Mode::Add)) {
        awaitPlanStepPick();
        return;
    }
    resetPlanStepEditor();
    proposePlanStep();
    planStepMode_.set(Mode::Add);
    Combo10->setFocus();
}

void Frm预算计划体系设置::awaitPlanStepPick() {
    resetPlanStepEditor();
    platform::awaitPick(MSFlexGrid4, {Command34, Command32[0], Command32[1]});
}

void Frm预算计划体系设置::Command35_Click() {
    // Only while a step is being added, which holds the number proposed.
    if (SelectedSystemID <= 0 || !planProposal_) {
        return;
    }
    // A typed text that is no item of the list is no choice.
    const int dept = platform::ListIndex(Combo10);
    if (dept < 0) {
        ui::Refuse(QStringLiteral("请选择审批部门"), Combo10, budget::windowRefusal());
        return;
    }
    const int post = platform::ListIndex(Combo11);
    if (post < 0) {
        ui::Refuse(QStringLiteral("请选择审批岗位"), Combo11, budget::windowRefusal());
        return;
    }
    const QString deptItem = Combo10->itemText(dept);
    const QString postItem = Combo11->itemText(post);
    const QString remark = Text6->toPlainText();
    qint64 id = 0;
    // The number the window proposed, which the user cannot type over: written only while the
    // steps it follows are as listed then.
    const qint64 number = planProposal_->number();
    if (!session::WriteUnderRecord(
            shownSystem_,
            [&] {
                return session::WriteProposed(gConn, *planProposal_, [&](qint64 proposed) {
                    id = gConn.insert(
                        QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, "
                                       "岗位编号, 起始日期, 备注) VALUES (?, ?, ?, ?, ?, ?)"),
                        {shownSystemId(), proposed, platform::FirstWord(deptItem),
                         platform::FirstWord(postItem), platform::today(), textOrNull(remark)});
                });
            },
            session::RowNotWritten{.recordGone = [this] { systemGone(); },
                                   .rowGone = [this] { planStepsChanged(); }})) {
        return;
    }
    const int row = budget::appendNumberedRow(
        MSFlexGrid4, {QString::number(number), afterFirstBlank(deptItem), afterFirstBlank(postItem),
                      remark, platform::FirstWord(deptItem), platform::FirstWord(postItem)});
    MSFlexGrid4->setTextMatrix(row, MSFlexGrid4->Cols() - 1, QString::number(id));
    MSFlexGrid4->setRowValue(row, number);
    WidenColumnsToRow(*MSFlexGrid4, row, 0, kRemarkCol, *this);
    resetPlanStepEditor();
}

void Frm预算计划体系设置::Command34_Click() {
    // The list's steps are the selected system's; with none selected nothing is deleted.
    if (SelectedSystemID <= 0) {
        return;
    }
    // Only the step the editor shows is deleted, never a row the list marks beside it, and
    // only as the user's pick: the question names it by a number a renumbering hands on.
    const int row = platform::pickedRow(*MSFlexGrid4, shownPlanStepId_);
    const std::optional<session::ListedStep> step = listedPlanStep(row);
    if (!step) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("是否要删除 ") + MSFlexGrid4->TextMatrix(row, kNumberCol) +
                       QLatin1Char(' ') + MSFlexGrid4->TextMatrix(row, kDeptNameCol) +
                       QStringLiteral("的设置？"),
                   ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid4);
    if (!session::WriteUnderRecord(
            shownSystem_,
            [&] {
                return session::RenumberFollowingSteps(gConn, planSteps(shownSystemId()), *step);
            },
            session::RowNotWritten{.recordGone = [this] { systemGone(); },
                                   .rowGone = [this] { planStepsChanged(); }})) {
        return;
    }
    // Listed afresh, so that every row shows the number the delete left it.
    ListPlanSteps();
    // ↑ and ↓ ask nothing: they act only on a step the user picks next.
    awaitPlanStepPick();
}

void Frm预算计划体系设置::Command32_Click(int index) {
    ui::Hourglass wait;
    if (SelectedSystemID <= 0) {
        return;
    }
    // The step the editor shows moves, never a row the list marks beside it.
    const int row = planStepRow(shownPlanStepId_);
    const int neighbour = index == 0 ? row - 1 : row + 1;
    const int idCol = MSFlexGrid4->Cols() - 1;
    const std::optional<session::ListedStep> step = listedPlanStep(row);
    const std::optional<session::ListedStep> beside = listedPlanStep(neighbour);
    if (row == 0 || !step || !beside) {
        return;
    }
    // The two steps exchange the numbers they hold as listed, none for a step stored without one.
    if (!session::WriteUnderRecord(
            shownSystem_,
            [&] {
                return session::SwapStepNumbers(gConn, planSteps(shownSystemId()), *step, *beside);
            },
            session::RowNotWritten{.recordGone = [this] { systemGone(); },
                                   .rowGone = [this] { planStepsChanged(); }})) {
        return;
    }
    // Listed afresh: two steps of one number swap nothing, and keep their rows.
    ListPlanSteps();
    if (platform::MarkRowHolding(*MSFlexGrid4, idCol, step->id) > 0) {
        MSFlexGrid4_Click();
    }
}

void Frm预算计划体系设置::planStepsChanged() {
    budget::tell(kStepsChanged);
    // A new step given up with the list it followed.
    resetPlanStepEditor();
    ListPlanSteps();
    // Read again, the list shows no step the user picked.
    awaitPlanStepPick();
}

void Frm预算计划体系设置::Check2_Click() {
    const bool parallel = Check2->isChecked();
    bool stored = false;
    // The flag of the system the tab shows, whatever row of the systems list is current.
    const bool ran = SelectedSystemID > 0 && Trap(budget::windowBox(), [&] {
                         stored = gConn.execOne(
                             QStringLiteral("UPDATE 预算体系索引 SET 平行审批 = ? WHERE ID = ?"),
                             {parallel ? 1 : 0, SelectedSystemID});
                     });
    if (!ran) {
        Check2->setChecked(!parallel);
        return;
    }
    if (!stored) {
        Trap(budget::windowBox(), [this] { systemGone(); });
        return;
    }
    if (const int row = selectedSystemRow(); row > 0) {
        MSFlexGrid1->setTextMatrix(row, MSFlexGrid1->Cols() - 2,
                                   parallel ? QStringLiteral("1") : QStringLiteral("0"));
    }
}
