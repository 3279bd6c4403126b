// The adjustment tab's lower half: the steps of the path the editor shows.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

#include "budget/budget_window.h"
#include "budget/budget_window_parts.h"
#include "db/connection.h"
#include "organization/department_tree.h"
#include "platform/controls.h"
#include "platform/drop_down.h"
#include "platform/flex_grid.h"
#include "platform/images.h"
#include "platform/list_helpers.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "platform/user_pick.h"
#include "session/db_utility.h"
#include "session/shared_connection.h"
#include "session/step_list.h"
#include "session/trap.h"
#include "session/write_under.h"

using budget::confirmed;
using budget::highlightRow;
using budget::say;
using platform::Mode;

namespace {

// Step list columns.
constexpr int kDeptNameCol = 1;
constexpr int kPostNameCol = 2;
constexpr int kDeptCodeCol = 3;
constexpr int kPostCodeCol = 4;
constexpr int kStepIdCol = 5;

// What the step editor holds: the department and the post, by code, and the post's name as
// the list shows it.
struct StepFields {
    QString department;
    QString post;
    QString postName;
};

// The step editor's department and post, checked as an add and a change take them; nothing,
// the user told which is missing, when one is.
std::optional<StepFields> readStepFields(const QLineEdit& departmentBox, const QComboBox& posts) {
    StepFields fields;
    fields.department = departmentBox.property("Tag").toString();
    if (departmentBox.text().isEmpty() || fields.department.isEmpty()) {
        say(QStringLiteral("请选择审批部门"));
        return std::nullopt;
    }
    const int postIndex = posts.currentIndex();
    if (postIndex < 0) {
        say(QStringLiteral("请选择审批岗位"));
        return std::nullopt;
    }
    fields.post = platform::ItemValue<QString>(&posts, postIndex);
    const QString postText = posts.currentText();
    fields.postName = postText.mid(postText.indexOf(QLatin1Char(' ')) + 1);
    return fields;
}

// The steps of one path; a step is listed while its department and its post are there, as the
// listing joins them.
session::StepList pathSteps(const QVariant& path) {
    return {QStringLiteral("预算调整审批路径"),
            QStringLiteral("ID"),
            QStringLiteral("审批序号"),
            QStringLiteral("审批路径编号"),
            path,
            session::DepartmentAndPostThere(QStringLiteral("预算调整审批路径"))};
}

}  // namespace

QLayout* Frm预算计划体系设置::buildAdjustmentSteps(QWidget* page) {
    MSFlexGrid5 = new platform::FlexGrid(page);
    MSFlexGrid5->setObjectName(QStringLiteral("MSFlexGrid5"));
    MSFlexGrid5->setAccessibleName(QStringLiteral("审批环节"));
    MSFlexGrid5->setFormatString(QStringLiteral("^序|<部门|<岗位|||"));
    MSFlexGrid5->setKeyCol(kStepIdCol);

    // The step number and the department are never typed: the tree gives the department.
    Text8[0] = budget::readOnlyBox(page, QStringLiteral("Text8(0)"));
    Text8[0]->setText(QStringLiteral("1"));
    Text8[1] = budget::readOnlyBox(page, QStringLiteral("Text8(1)"));
    Command21[0] = budget::button(page, QStringLiteral("Command21(0)"), QStringLiteral("↑"));
    Command21[1] = budget::button(page, QStringLiteral("Command21(1)"), QStringLiteral("↓"));
    Command21[0]->setAccessibleName(QStringLiteral("上移"));
    Command21[1]->setAccessibleName(QStringLiteral("下移"));
    Command22 = budget::button(page, QStringLiteral("Command22"), QStringLiteral("…"));
    Command22->setAccessibleName(QStringLiteral("选择部门"));
    TreeView1 = new platform::TreeView(page);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("审批部门"));
    TreeView1->setImageList(platform::standardImageList());
    deptDrop_ = new platform::DropDown(TreeView1);
    deptTree_ = std::make_unique<DeptTree>(
        *TreeView1, DeptTree::Options{DeptTree::Order::Code, 1, DeptTree::Posts::None,
                                      DeptTree::PostText::NameAndHolder, false});
    Combo16 = budget::fixedCombo(page, QStringLiteral("Combo16"));
    deptDrop_->setNext(Combo16);
    const QStringList stepCaptions{"新增", "保存", "删除"};
    for (int i = 0; i < static_cast<int>(Command25.size()); ++i) {
        Command25[i] =
            budget::button(page, QStringLiteral("Command25(%1)").arg(i), stepCaptions[i]);
    }
    Command24 = budget::button(page, QStringLiteral("Command24"), QStringLiteral("上一步"));

    auto* stepEditor = new QGridLayout;
    platform::putLabelled(stepEditor, page, 0, 0, QStringLiteral("审批环节序号"), Text8[0]);
    stepEditor->addWidget(Command21[0], 0, 2);
    stepEditor->addWidget(Command21[1], 0, 3);
    platform::putLabelled(stepEditor, page, 1, 0, QStringLiteral("审批部门名称"), Text8[1], 2);
    stepEditor->addWidget(Command22, 1, 3);
    platform::putLabelled(stepEditor, page, 2, 0, QStringLiteral("审批岗位名称"), Combo16, 3);
    auto* stepButtons = new QHBoxLayout;
    for (QPushButton* b : Command25) {
        stepButtons->addWidget(b);
    }
    stepEditor->addLayout(stepButtons, 3, 0, 1, 4);
    stepEditor->setRowStretch(4, 1);
    stepEditor->addLayout(budget::rightAligned({Command24}), 5, 0, 1, 4);
    stepEditor->setColumnStretch(1, 1);

    auto* lower = new QHBoxLayout;
    lower->addWidget(MSFlexGrid5, 1);
    lower->addLayout(stepEditor, 1);

    stepMode_.captions(Command25[0], {{Mode::Browse, QStringLiteral("新增")},
                                      {Mode::Add, QStringLiteral("取消")}});

    connect(MSFlexGrid5, &platform::FlexGrid::Click, this,
            [this] { Trap(budget::windowBox(), [this] { MSFlexGrid5_Click(); }); });
    connect(MSFlexGrid5, &platform::FlexGrid::keyPressed, this, [this](int key) {
        if (key == '\r') {
            Trap(budget::windowBox(), [this] { MSFlexGrid5_Click(); });
        }
    });
    for (int i = 0; i < static_cast<int>(Command25.size()); ++i) {
        TrapClicks(Command25[i], budget::windowBox(), [this, i] { Command25_Click(i); });
    }
    TrapClicks(Command22, budget::windowBox(), [this] { Command22_Click(); });
    connect(deptDrop_, &platform::DropDown::picked, this, [this] {
        Trap(budget::windowBox(), [this] { TreeView1_NodeClick(TreeView1->SelectedItem()); });
    });
    return lower;
}

void Frm预算计划体系设置::lockSteps() {
    MSFlexGrid5->setRows(1);
    // A step being added follows no list now.
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    for (QPushButton* b : Command25) {
        b->setEnabled(false);
    }
    Command22->setEnabled(false);
}

void Frm预算计划体系设置::proposeAdjustmentStep() {
    // Steps the list hides (their department or post is gone) keep their numbers.
    stepProposal_ = session::ProposeStep(gConn, pathSteps(shownPath_.key.value),
                                         listedAdjustmentSteps(), session::Appended::AfterUnlisted);
    Text8[0]->setText(QString::number(stepProposal_->number()));
}

void Frm预算计划体系设置::ListAdjustmentSteps() {
    // A step being added followed the list as read before.
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    MSFlexGrid5->setRows(1);
    gConn.forEach(
        QStringLiteral(
            "SELECT 预算调整审批路径.部门编号, 预算调整审批路径.岗位编号, "
            "预算调整审批路径.审批序号, 岗位信息new.岗位名称, 职能部门new.职能部门名称, "
            "预算调整审批路径.审批路径编号, 预算调整审批路径.ID FROM 预算调整审批路径 "
            "INNER JOIN 职能部门new ON 预算调整审批路径.部门编号 = 职能部门new.职能部门编号 "
            "INNER JOIN 岗位信息new ON 预算调整审批路径.岗位编号 = 岗位信息new.岗位代号 "
            "WHERE 预算调整审批路径.审批路径编号 = ? "
            "ORDER BY 预算调整审批路径.审批序号, 预算调整审批路径.ID"),
        {shownPath_.key.value}, [this](const db::CurrentRow& r) {
            const int row = budget::appendNumberedRow(
                MSFlexGrid5,
                {r.text(QStringLiteral("职能部门名称")), r.text(QStringLiteral("岗位名称")),
                 r.text(QStringLiteral("部门编号")), r.text(QStringLiteral("岗位编号")),
                 r.text(QStringLiteral("ID"))});
            // The number as listed, none for a step stored without one: the delete renumbers
            // from it.
            MSFlexGrid5->setRowValue(row, r.value(QStringLiteral("审批序号")));
            WidenColumnsToRow(*MSFlexGrid5, row, 0, kPostNameCol, *this);
        });
    for (QPushButton* b : Command25) {
        b->setEnabled(true);
    }
    Command22->setEnabled(true);
    if (MSFlexGrid5->Rows() <= 1) {
        // A new step follows the list as read now.
        proposeAdjustmentStep();
        stepMode_.set(Mode::Add);
        Command25[2]->setEnabled(false);
        Text8[1]->clear();
        Text8[1]->setProperty("Tag", QString());
        platform::Clear(Combo16);
        return;
    }
    MSFlexGrid5->setRow(1);
    MSFlexGrid5_Click();
}

void Frm预算计划体系设置::MSFlexGrid5_Click() {
    if (MSFlexGrid5->Rows() <= 1) {
        return;
    }
    const int row = MSFlexGrid5->Row();
    const QString code = MSFlexGrid5->TextMatrix(row, kDeptCodeCol);
    Text8[0]->setText(MSFlexGrid5->TextMatrix(row, 0));
    Text8[1]->setText(MSFlexGrid5->TextMatrix(row, kDeptNameCol));
    Text8[1]->setProperty("Tag", code);
    if (platform::TreeNode* node = TreeView1->Node(QLatin1Char('$') + code)) {
        TreeView1->setSelectedItem(node);
        TreeView1_NodeClick(node);
    } else {
        // A department the tree does not show offers no post: saving asks for one.
        platform::Clear(Combo16);
    }
    Combo16->setCurrentIndex(
        platform::FindItemValue(Combo16, MSFlexGrid5->TextMatrix(row, kPostCodeCol)));
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    Command25[1]->setEnabled(true);
    Command25[2]->setEnabled(true);
    highlightRow(MSFlexGrid5, row);
}

void Frm预算计划体系设置::TreeView1_NodeClick(platform::TreeNode* node) {
    const QString code = node->Key().mid(1);
    Text8[1]->setText(node->Text());
    Text8[1]->setProperty("Tag", code);
    platform::Clear(Combo16);
    gConn.forEach(QStringLiteral("SELECT DISTINCT A.* FROM 岗位信息new A INNER JOIN 职能部门new B "
                                 "ON A.职能部门代号 = B.职能部门编号 WHERE B.职能部门编号 = ? AND "
                                 "A.终止日期 IS NULL ORDER BY A.岗位代号"),
                  {code}, [this](const db::CurrentRow& r) {
                      const QString post = r.text(QStringLiteral("岗位代号"));
                      platform::AddItem(
                          Combo16, post + QLatin1Char(' ') + r.text(QStringLiteral("岗位名称")));
                      platform::setItemValue(Combo16, platform::NewIndex(Combo16), post);
                  });
    Combo16->setCurrentIndex(-1);
}

void Frm预算计划体系设置::Command22_Click() {
    // It drops down from the department box over the editor, as deep as the tab allows.
    QWidget* page = Command22->parentWidget();
    const QPoint top = Text8[1]->mapTo(page, QPoint(0, Text8[1]->height()));
    const int right = Command22->mapTo(page, QPoint(Command22->width(), 0)).x();
    const int bottom = page->height() - page->layout()->contentsMargins().bottom();
    // The step's department is found by its code, whatever name the box shows.
    const QString code = platform::Trim(Text8[1]->text()).isEmpty()
                             ? QString()
                             : Text8[1]->property("Tag").toString();
    deptDrop_->open(QRect(top.x(), top.y(), right - top.x(), bottom - top.y()), page, Text8[1],
                    {.key = DeptTree::departmentKey(code)});
}

void Frm预算计划体系设置::Command25_Click(int index) {
    // Steps belong to a listed path, whose number is locked in its box.
    if (MSFlexGrid6->Rows() <= 1 || !Text7[0]->isReadOnly()) {
        return;
    }
    switch (index) {
        case 0:
            if (stepMode_.is(Mode::Browse)) {
                proposeAdjustmentStep();
                stepMode_.set(Mode::Add);
                // 保存 waits for no pick while a new step is entered.
                Command25[1]->setEnabled(true);
                Command25[2]->setEnabled(false);
                Text8[1]->clear();
                Text8[1]->setProperty("Tag", QString());
                Combo16->setCurrentIndex(-1);
            } else {
                awaitAdjustmentStepPick();
            }
            return;
        case 1:
            // A step being added holds the number proposed for it.
            if (stepProposal_) {
                SaveAdd_LuJing(*stepProposal_);
            } else {
                SaveEdit_LuJing();
            }
            return;
        default:
            Delete_LuJing();
            return;
    }
}

QList<session::ListedStep> Frm预算计划体系设置::listedAdjustmentSteps() const {
    QList<session::ListedStep> steps;
    for (int row = 1; row < MSFlexGrid5->Rows(); ++row) {
        if (const std::optional<qint64> id = budget::cellNumber(MSFlexGrid5, row, kStepIdCol)) {
            steps << session::ListedStep{*id, session::ListedNumber(MSFlexGrid5->RowValue(row))};
        }
    }
    return steps;
}

void Frm预算计划体系设置::SaveAdd_LuJing(session::ProposedStep proposal) {
    const std::optional<StepFields> step = readStepFields(*Text8[1], *Combo16);
    if (!step) {
        return;
    }
    // The number the window proposed, which the user cannot type over: written only while the
    // steps it follows are as listed then.
    const qint64 number = proposal.number();
    qint64 id = 0;
    if (!session::WriteUnderRecord(
            shownPath_,
            [&] {
                return session::WriteProposed(gConn, proposal, [&](qint64 proposed) {
                    id = gConn.insert(
                        QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, "
                                       "部门编号, 岗位编号) VALUES (?, ?, ?, ?)"),
                        {shownPath_.key.value, proposed, step->department, step->post});
                });
            },
            session::RowNotWritten{.recordGone = [this] { pathGone(); },
                                   .rowGone = [this] { stepsChanged(); }})) {
        return;
    }
    const int row = budget::appendNumberedRow(
        MSFlexGrid5,
        {Text8[1]->text(), step->postName, step->department, step->post, QString::number(id)});
    MSFlexGrid5->setRowValue(row, number);
    WidenColumnsToRow(*MSFlexGrid5, row, 0, kPostNameCol, *this);
    highlightRow(MSFlexGrid5, row);
    Text8[0]->setText(QString::number(number));
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
}

void Frm预算计划体系设置::SaveEdit_LuJing() {
    const int row = MSFlexGrid5->Row();
    const std::optional<qint64> id = budget::cellNumber(MSFlexGrid5, row, kStepIdCol);
    if (!id) {
        return;
    }
    const std::optional<StepFields> step = readStepFields(*Text8[1], *Combo16);
    if (!step) {
        return;
    }
    if (!session::WriteUnderRecord(
            shownPath_,
            [&] {
                return gConn.execOne(
                    QStringLiteral(
                        "UPDATE 预算调整审批路径 SET 部门编号 = ?, 岗位编号 = ? WHERE ID = ?"),
                    {step->department, step->post, *id});
            },
            session::RowNotWritten{.recordGone = [this] { pathGone(); },
                                   .rowGone = [this] { stepGone(); }})) {
        return;
    }
    MSFlexGrid5->setTextMatrix(row, kDeptNameCol, Text8[1]->text());
    MSFlexGrid5->setTextMatrix(row, kPostNameCol, step->postName);
    MSFlexGrid5->setTextMatrix(row, kDeptCodeCol, step->department);
    MSFlexGrid5->setTextMatrix(row, kPostCodeCol, step->post);
    WidenColumnsToRow(*MSFlexGrid5, row, 0, kPostNameCol, *this);
}

void Frm预算计划体系设置::Delete_LuJing() {
    // The question names the step by its place, which a renumbering hands to another: the
    // delete acts on the user's pick alone.
    const int row = platform::pickedRow(*MSFlexGrid5);
    const std::optional<qint64> id = budget::cellNumber(MSFlexGrid5, row, kStepIdCol);
    if (row == 0 || !id) {
        return;
    }
    if (!confirmed(QStringLiteral("确认要删除第") + QString::number(row) +
                   QStringLiteral("审批环节?"))) {
        return;
    }
    const platform::ListAfterDelete afterwards(MSFlexGrid5);
    // A step refused is gone, or still there under another number than the one listed.
    bool renumbered = false;
    if (!session::WriteUnderRecord(
            shownPath_,
            [&] {
                if (session::RenumberFollowingSteps(
                        gConn, pathSteps(shownPath_.key.value),
                        {*id, session::ListedNumber(MSFlexGrid5->RowValue(row))})) {
                    return true;
                }
                renumbered = session::StillListed(gConn, pathSteps(shownPath_.key.value), *id);
                return false;
            },
            session::RowNotWritten{.recordGone = [this] { pathGone(); },
                                   .rowGone =
                                       [&] {
                                           if (renumbered) {
                                               stepsChanged();
                                           } else {
                                               stepGone();
                                           }
                                       }})) {
        return;
    }
    // Listed afresh, so that every row shows its stored number. The question names the step
    // by its place, which the next step now holds: none is shown until the user picks one.
    ListAdjustmentSteps();
    awaitAdjustmentStepPick();
}

void Frm预算计划体系设置::stepGone() {
    relistAdjustmentSteps(QStringLiteral("该审批环节已不存在，列表将重新读取"));
}

void Frm预算计划体系设置::stepsChanged() {
    relistAdjustmentSteps(QStringLiteral("审批环节已被修改，列表将重新读取"));
}

void Frm预算计划体系设置::relistAdjustmentSteps(const QString& why) {
    say(why);
    ListAdjustmentSteps();
    awaitAdjustmentStepPick();
}

void Frm预算计划体系设置::awaitAdjustmentStepPick() {
    if (MSFlexGrid5->Rows() <= 1) {
        return;
    }
    stepMode_.set(Mode::Browse);
    stepProposal_.reset();
    Text8[0]->clear();
    Text8[1]->clear();
    Text8[1]->setProperty("Tag", QString());
    platform::Clear(Combo16);
    platform::awaitPick(MSFlexGrid5, {Command25[1], Command25[2]});
}
