#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/step_list.h"
#include "session/write_under.h"

class DeptTree;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace platform {
class DropDown;
class FlexGrid;
class TreeView;
}  // namespace platform

// The window "报销审批路径设置": the approval paths of expense claims, each for a department
// category, a claim category and an amount band, with the numbered steps of the selected path.
class frm报销审批路径设置 : public platform::Form {
public:
    frm报销审批路径设置();
    ~frm报销审批路径设置() override;

    // The list of live paths, banded by department category.
    void LoadApprovalPaths();
    // Lists the live steps of the path shown, marking none.
    void LoadPathSteps();
    // Exchanges the numbers of the step and of its neighbour, each as the list listed it; when
    // the table no longer holds those numbers nothing is written and the user is told. False
    // when the path is gone: the user has been told and the paths are listed again.
    bool UpdateHJXH(const session::ListedStep& step, const session::ListedStep& neighbour);

    QGroupBox* Frame1;
    platform::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame3;
    QLineEdit* Text1[5];
    QComboBox* cobLB;
    QComboBox* cobBX;
    QCheckBox* Check1;
    QLineEdit* Text4;
    QPushButton* comAdd;
    QPushButton* comSave;
    QPushButton* comDel;
    QLabel* laSP_ID;

    QGroupBox* Frame2;
    platform::FlexGrid* MSFlexGrid2;
    QLineEdit* txtLinkNumber;
    QPushButton* txtUp;    // "txtUp(0)"
    QPushButton* txtDown;  // "txtDown(1)"
    QLineEdit* Text3;
    QGroupBox* Frame4;
    QRadioButton* Option1[2];
    QWidget* Picture1[2];
    QLineEdit* Text2;
    QPushButton* Command1;
    QComboBox* cobGW;
    QComboBox* Combo1;
    QLabel* Label2;
    QPushButton* comSAdd;
    QPushButton* comSSave;
    QPushButton* comSDel;
    platform::TreeView* TreeView1;
    // The approval-group panel: shown and closed, nothing fills it and no step refers to a group.
    QFrame* Picture2;
    platform::FlexGrid* MSFlexGrid3;
    QPushButton* Image1;

    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void buildPathEditor();
    void buildStepArea();
    bool trap(const std::function<void()>& body);

    void LoadDeptCategories();
    void LoadReimbursementTypes();
    void MSFlexGrid1_Click();
    // Shows the path of the row with its steps: the first step shown when the user picked the
    // path, none when the window's code did.
    void selectPath(int row, bool showFirstStep);
    void comAdd_Click();
    void comSave_Click();
    void comDel_Click();

    bool pathListed(int row) const;
    qint64 pathIdOf(int row) const;
    // The row that holds the path, or 0 when none does.
    int pathRow(qint64 id) const;
    // The editor's values as bound by an insert or update, the amounts checked first.
    QVariantList editorValues() const;
    void writePathRow(int row, const QVariantList& values);
    // Shows in the grid row the path as the table now holds it.
    void showStoredPath(int row, qint64 id);
    void clearEditor();
    void clearSteps();
    // The path is gone: say so and list the paths again.
    void pathGone();
    void showMarkedPath();

    void LoadPostCombo(const QString& deptCode);
    void MSFlexGrid2_Click();
    void comSAdd_Click();
    void comSSave_Click();
    void comSDel_Click();
    void MoveStep(int direction);
    void selectStep(int row);
    // The step is gone or stopped: say so and list the steps again.
    void stepGone();
    // The steps are no longer numbered as listed: say so and list them again.
    void stepsChanged();
    // The step of the row as the list listed it.
    session::ListedStep listedStep(int row) const;
    // Every live step of the path as listed, the ones not shown included.
    QList<session::ListedStep> listedSteps() const;
    void setMoveButtons(bool enabled);
    // 确定, 删除, ↑ and ↓, which act on the step shown.
    void setStepButtons(bool enabled);
    // The step editor emptied and the step list marking none, until the user picks a step.
    void awaitStepPick();
    void Option1_Click(int index);

    // The path the editor and the step list show, captured when it is shown; its steps are
    // written only while it is still there. No identity while none is shown.
    session::ShownRecord shownPath_;
    // The live steps of the path shown that the list does not show (their department, post or
    // post holder is missing), as read: a new step is numbered after them too.
    QList<session::ListedStep> unshownSteps_;
    std::unique_ptr<DeptTree> deptTree_;
    // TreeView1 drops down with the departments for the department box.
    platform::DropDown* deptDrop_ = nullptr;
    // Browse: the list's current path is in the editor; Add: a new path is being entered.
    platform::WindowMode mode_;
    // Browse: the current step is in the step editor; Add: a new step is being entered.
    platform::WindowMode stepMode_;
    // While a step is added: the number proposed for it, with the listing it came from.
    std::optional<session::ProposedStep> stepProposal_;
};
