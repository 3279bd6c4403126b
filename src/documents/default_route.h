#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/form.h"
#include "session/step_list.h"
#include "session/write_under.h"

class DeptTree;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;

namespace platform {
class DropDown;
class FlexGrid;
class TreeView;
class TreeNode;
}  // namespace platform

// The window "文件默认流转路径设置": the default route of one document, its steps (a
// department, a post, a step number and a reply flag) and two route flags of the document.
// A multi-level route numbers its steps 1..n; a single-level route numbers every step 0.
class frmXZ文件默认流转路径设置 : public platform::Form {
public:
    frmXZ文件默认流转路径设置();
    ~frmXZ文件默认流转路径设置() override;

    // Opens the route of the document the opener shows (its record as the opener captured it),
    // or turns the open window to it, and brings it to the front. The steps are listed and
    // written under the number as captured. A single-level route has no order to move steps
    // in. Should the window find the document gone, `openerReadsAgain` lets the opener read its
    // own list again.
    static void Open(const QString& name, bool multiLevel, const session::ShownRecord& document,
                     std::function<void()> openerReadsAgain = {});

    // 1 when 修改路径 of the document is set, else 0; sets Check3 from 部门主管审批.
    int 允许修改();

    // Label1(0) shows the document and its level; 1 to 3 name the editor's rows.
    std::array<QLabel*, 4> Label1{};
    // The level as Label1(0) holds it: "0" multi-level, "1" single-level.
    QString Label1Tag;
    QCheckBox* Check3;
    platform::FlexGrid* MSFlexGrid2;
    platform::TreeView* TreeView1;
    QLineEdit* Text13;
    QPushButton* Command10;
    QLineEdit* Text1;
    QCheckBox* Check2;
    QLineEdit* Text14;
    std::array<QPushButton*, 2> Command32{};
    QCheckBox* Check1;
    QPushButton* Command6;
    QPushButton* Command9;
    QPushButton* Command8;
    QPushButton* Command1;

protected:
    void Form_Load() override;

private:
    // What "新增" does next: start adding or a selection, cancel the adding, or commit the
    // selection.
    enum class AddState { Idle, Adding, Selecting };

    void Form_Activate();
    // Lists the steps; a step being added takes its number anew from the list as read.
    void ListRouteSteps();
    // The number of a new step after the listed steps and those the list does not show, shown
    // in the number box.
    void proposeStep();
    bool singleLevel() const;
    bool trap(const std::function<void()>& body);
    // The designed opening state of the editor, its buttons and the tree.
    void resetEditing();
    void setAddState(AddState state);
    void setSelectionOpen(bool open);
    void setShownStep(qint64 id);
    // The buttons act on what the editor holds: the step it shows, a step being added or a
    // selection; with none of these they are unavailable. Nothing writes once the document is
    // gone.
    void enableButtons();

    void TreeView1_NodeClick(platform::TreeNode* node);
    void TreeView1_Pick();
    void TreeView1_NodeCheck(platform::TreeNode* node);
    void MSFlexGrid2_Click();
    void showStep(int row);
    // Marks the whole row of the step it holds.
    void markRow(int row);
    void Command6_Click();
    void addMultiLevel();
    void selectSingleLevel();
    void commitSelection();
    void Command9_Click();
    void Command8_Click();
    void Command32_Click(int index);
    void flagClicked(QCheckBox* box, const QString& column);

    // The identity of the step in this row, or 0 when the row holds no step.
    qint64 stepIdOf(int row) const;
    // The row that holds the step, or 0 when none does.
    int rowOf(qint64 stepId) const;
    // The step's row; `number` is the number it holds as read, kept as listed with the row.
    void appendStepRow(const QString& dept, const QString& post, const QVariant& number, bool reply,
                       qint64 id);
    // The step in this row with the number it was listed with, kept with the row as read.
    session::ListedStep listedStep(int row) const;
    // Every step the list shows, in its order.
    QList<session::ListedStep> listedSteps() const;
    void clearEditor();
    // The editor emptied, the list waits for the user's pick.
    void showNoStep();
    // The step clicked is gone from the list read again when the window was activated: say so,
    // and no step is shown.
    void clickedGone();
    // The step is gone or the list changed meanwhile: say so and list the steps again.
    void listChanged();
    // The document is gone: say so; the window lists and writes nothing more under its number,
    // whoever holds it now, and the opener reads its list again.
    void documentGone();
    // Label1(0): the document, and its level or that it is gone.
    void showDocumentCaption();

    std::unique_ptr<DeptTree> deptTree_;
    // TreeView1 drops over the list with the posts for the step's department and post boxes.
    platform::DropDown* postDrop_ = nullptr;
    AddState addState_ = AddState::Idle;
    // While a step is added: the number proposed for it, with the listing it came from.
    std::optional<session::ProposedStep> proposal_;
    // The step the editor shows, which "保存", "删除" and the arrows act on; 0 while it shows
    // none (on opening, after a delete, while a step is added or posts are ticked).
    qint64 shownStepId_ = 0;
    // The document the window was opened for, captured then: another console may delete the
    // number and add it again as another document, which gains nothing from this window.
    session::ShownRecord document_;
    QString documentName_;
    // The document was found gone: the window stays empty until it is opened again.
    bool documentGone_ = false;
    std::function<void()> openerReadsAgain_;
    // A single-level selection is under way: "保存" cancels it and "删除" waits.
    bool selectionOpen_ = false;
    // Activation runs once the opener has set the document.
    bool opening_ = false;
    QPointer<QMdiSubWindow> lastActive_;
};
