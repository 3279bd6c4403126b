#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/step_list.h"
#include "session/write_under.h"

class DeptTree;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace platform {
class DropDown;
class FlexGrid;
class TreeNode;
class TreeView;
}  // namespace platform

// The window "奖金类审批流程设置": the approval flows of bonus documents, each numbered "JL-"
// and six digits, with the departments that submit through it and its numbered steps.
class frm奖金类审批流程设置 : public platform::Form {
public:
    frm奖金类审批流程设置();
    ~frm奖金类审批流程设置() override;

    // The flow list: one row per submitting department of each flow. Ends the selection.
    void 刷新审批流程();
    // The steps of the selected flow; false when it is gone: nothing is listed, the user has
    // been told and the flows are listed again.
    bool 刷新审批环节();
    // Fills the post list with the current holders of the live posts of the department whose
    // code begins the text.
    void 员工列表(const QString& department);

    // The number of a new flow made from this serial: "JL-" and at least six digits.
    static QString FlowNumber(qint64 serial);

    // "新增" while a new flow's departments are ticked, else the number of the flow whose
    // departments are being edited.
    const QString& Picture1Tag() const { return picture1Tag_; }
    // The flow whose steps are listed, empty when no flow is selected.
    QString SelectedFlow() const { return shownFlow_.key.value.toString(); }

    QLabel* Label1[9];
    platform::FlexGrid* MSFlexGrid1;
    QPushButton* Command4;
    QPushButton* Command7;
    QPushButton* Command5;
    QPushButton* Command1;

    QFrame* Picture1;
    QLabel* Image1;
    platform::TreeView* TreeView2;
    QPushButton* Command9;
    QPushButton* Command10;

    QFrame* Picture2;
    QPushButton* Command12;

    platform::FlexGrid* MSFlexGrid2;
    QLineEdit* Text1[3];
    QPushButton* Command11[2];
    QPushButton* Command8[2];
    QPushButton* Command6;
    QPushButton* Command2;
    QPushButton* Command3;
    platform::TreeView* TreeView1;
    QListWidget* List1;

    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;

private:
    void buildFlowArea();
    void buildPanels();
    void buildStepArea();
    bool trap(const std::function<void()>& body);

    // Flows and their departments.
    void MSFlexGrid1_Click();
    void selectFlow(int row);
    // Marks the rows of the flow numbered so; none when there is no number.
    void colourFlow(const std::optional<QString>& number);
    // The first flow-grid row of the selected flow, or 0 when it is not listed.
    int selectedFlowRow() const;
    void Command4_Click();
    void Command7_Click();
    void TreeView2_NodeCheck(platform::TreeNode* node);
    void Command9_Click();
    // The ticked department that a flow other than the one saved lists now, read inside the
    // save's transaction, with that flow's number: none when no other flow lists one. The
    // departments the flow saved already lists pass.
    std::optional<std::pair<QString, QString>> departmentTaken(const QStringList& ticked) const;
    // The panel that says the department is in another flow's 提交部门 already.
    void showDepartmentTaken(const QString& department, const QString& flow);
    // Numbers and inserts a new flow with these departments unless `refuses` says no, inside
    // the insert's transaction; returns its number, or none when refused.
    std::optional<QString> insertFlow(const QVariant& departments,
                                      const std::function<bool()>& refuses);
    void Command5_Click();
    // The flow is gone: say so and list the flows again.
    void flowGone();
    // No flow shown: nothing is written under one, and its steps are not listed.
    void forgetFlow();
    void clearStepArea();

    // Steps.
    void MSFlexGrid2_Click();
    void selectStep(int row);
    void Command6_Click();
    void Command11_Click(int index);
    void Command2_Click();
    void Command3_Click();
    void Command8_Click(int index);
    // The step is gone: say so and list the steps again.
    void stepGone();
    // The steps are no longer numbered as listed: say so and list them again.
    void stepsChanged();
    // The steps of the rows of the step list, each as listed.
    QList<session::ListedStep> listedSteps() const;
    session::ListedStep listedStep(int row) const;
    // Empties the department and post boxes and the post list with them.
    void clearDepartmentAndPost();
    // Lists the selected flow's steps and selects the step with this identity; when it is not
    // listed, none is shown until the user picks one.
    void reloadSteps(qint64 selectId);
    // The step editor emptied and the step list marking none, until the user picks a step.
    void awaitStepPick();
    void setOrderButtons(bool enabled);

    std::unique_ptr<DeptTree> pickerTree_;
    // TreeView1 and List1 drop over the step grid from the department and post boxes.
    std::array<platform::DropDown*, 2> pickers_{};
    std::unique_ptr<DeptTree> panelTree_;
    // The department whose posts List1 holds.
    QString listedDepartment_;
    QString picture1Tag_;
    // The identity of the flow whose departments the panel edits.
    qint64 picture1Id_ = 0;
    // The selected flow, captured when it is selected: its steps are filed by its number and
    // written only while it is still there.
    session::ShownRecord shownFlow_;
    // Browse: "保存" changes the selected step; Add: it inserts a new one.
    platform::WindowMode stepMode_;
    // While a step is added: the number proposed for it, with the listing it came from.
    std::optional<session::ProposedStep> stepProposal_;
};
