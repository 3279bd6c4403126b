#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "budget/budget_data.h"
#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/step_list.h"
#include "session/write_under.h"

class DeptTree;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace platform {
class DropDown;
class FlexGrid;
class TreeNode;
class TreeView;
}  // namespace platform

// The window "预算计划体系设置": the budget systems with their editor and copy panel, and for
// the selected system its subjects, formulas, plan approval steps and adjustment paths, one
// tab each. Selecting a system is the one event that loads the other tabs.
class Frm预算计划体系设置 : public platform::Form {
public:
    Frm预算计划体系设置();
    ~Frm预算计划体系设置() override;

    // The systems list: the active ones, or all of them.
    void ListSystems(bool showAll);
    void LoadPickLists();
    // Copies the list's current row into the systems editor.
    void ShowSystemRow();
    // Checks the systems editor before an add (editing false) or a change; on success the
    // values to write.
    bool ValidateSystem(bool editing, BudgetSystemFields& fields);
    // The formula keypad is usable while a subject is chosen for its formula.
    void UpdateKeypadState();
    // Selects the whole formula token at the caret of the formula box.
    void SelectFormulaToken();
    // Widths and top-level colours of the formula tab's subject list.
    void FitFormulaSubjectGrid();
    // The formula with every reference to a subject with a formula replaced by that formula,
    // expanded, in parentheses. References are resolved through the listed system's saved
    // order of live subjects, not through the list. Refuses (budget::FormulaRefused) a cycle,
    // a reference naming no subject and a result that is too long.
    QString 解析(const QString& formula);

    qint64 SelectedSystemID = 0;
    qint64 SelectedSubjectID = 0;

    QTabWidget* SSTab1;
    QStatusBar* StatusBar2;

    // Tab 0 "预算体系设置".
    QGroupBox* Frame1;
    platform::FlexGrid* MSFlexGrid1;
    QCheckBox* Check1;
    QGroupBox* Frame2;
    // Text1(0) to Text1(4) and Text1(10) belong to the editor, Text1(6) to Text1(9) to the copy
    // panel; there is no Text1(5).
    std::array<QLineEdit*, 11> Text1{};
    QComboBox* Combo1;
    QComboBox* Combo2;
    QComboBox* Combo12;
    QPushButton* Command16;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    // The copy panel over the list.
    QGroupBox* Frame10;
    QComboBox* Combo13;
    QPushButton* Command17;
    QPushButton* Command18;

    // Header boxes of tabs 1 to 4.
    std::array<QLineEdit*, 18> Text2{};

    // Tab 1 "预算体系明细科目设置".
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    platform::FlexGrid* MSFlexGrid2;
    QPushButton* Command26;
    std::array<QPushButton*, 2> Command27{};
    QPushButton* Command28;
    QGroupBox* Frame5;
    QComboBox* Combo3;
    QComboBox* Combo4;
    QComboBox* Combo5;
    QComboBox* Combo6;
    QComboBox* Combo7;
    QComboBox* Combo8;
    QComboBox* Combo9;
    std::array<QLineEdit*, 2> Text3{};
    QPushButton* Command41;
    QPushButton* Command12;
    QPushButton* Command11;
    QPushButton* Command10;
    QPushButton* Command9;
    QPushButton* Command8;
    QPushButton* Command39;
    QPushButton* Command7;
    // The live subjects of the system in their saved order, in both subject lists.
    void ListSubjects(qint64 systemID);
    // Copies the subjects list's current row into the subject editor.
    void ShowSubjectRow();
    // Checks the subject editor before an add (editing false) or a change; on success the
    // values to write.
    bool ValidateSubject(bool editing, BudgetSubjectFields& fields);
    // Selects the subject on the subjects list's current row.
    void MSFlexGrid2_Click();

private:
    void Command12_Click();
    void Command10_Click();
    void Command11_Click();
    // Stops (true) or deletes the selected subject.
    void removeSubject(bool stop);
    void Command26_Click();
    void Command27_Click(int index);
    void Command28_Click();
    void Command16_Click();
    void Command17_Click();
    // Writes a subject's cells on a row of both lists, coloured and widened.
    // listing: a new row of a listing, which widens the columns once at its end.
    void writeSubjectRow(int row, const BudgetSubjectFields& f, const QString& startDate,
                         bool listing = false);
    void writeFormulaListRow(int row, bool listing = false);
    void emptySubjectEditor();
    // The list row of the selected subject; 0 when the list does not show it.
    int selectedSubjectRow() const;
    // The subjects in list order, each with the number it was listed with, the prepared row
    // left out.
    QList<session::ListedStep> listedSubjects() const;
    // Their identities.
    QList<qint64> listedSubjectIds() const;
    // The selected subject is gone: say so and read the list again.
    void subjectsGone();
    // The order is no longer as listed: say so and read the list again.
    void subjectsChanged();
    void relistSubjects(const QString& why);
    // No subject shown, its formula neither, and nothing to save, stop, delete or move until
    // the user picks one.
    void showNoSubject();
    void endPreparedRow();
    // Both subject lists emptied, and with them the prepared row and the subject being added.
    void emptySubjectLists();
    platform::WindowMode subjectMode_;
    // The row "插入一行" prepared for the next new subject; 0 while there is none.
    int preparedRow_ = 0;

public:
    // Tab 2 "编辑公式".
    QGroupBox* Frame6;
    std::array<QPushButton*, 2> Command42{};
    QLineEdit* Text9;
    QGroupBox* Frame7;
    platform::FlexGrid* MSFlexGrid3;
    QPlainTextEdit* Text4;
    QLabel* Label2;
    std::array<QPushButton*, 17> Command13{};
    std::array<QPushButton*, 2> Command29{};
    QPushButton* Command15;
    QPushButton* Command14;
    QPushButton* Command30;
    QPushButton* Command31;
    QLineEdit* Text10;
    std::array<QPushButton*, 2> Command43{};
    QPushButton* Command38;
    QPushButton* Command37;

    // Tab 3 "计划审批路径设置".
    std::array<QGroupBox*, 2> Frame8{};
    QGroupBox* Frame9;
    platform::FlexGrid* MSFlexGrid4;
    QPushButton* Command36;
    QCheckBox* Check2;
    QLineEdit* Text5;
    std::array<QPushButton*, 2> Command32{};
    QComboBox* Combo10;
    QComboBox* Combo11;
    QPlainTextEdit* Text6;
    QPushButton* Command33;
    QPushButton* Command34;
    QPushButton* Command35;
    QPushButton* Command40;
    QPushButton* Command23;
    // The steps of the selected system, by step number; a failure is said in the window's box.
    void ListPlanSteps();
    // The same read, its failure left to the caller.
    void readPlanSteps();
    // Every department, stopped ones included, as "code name" with its 职能部门ID.
    void FillCombo10();
    // Copies the list's current row into the step editor.
    void ShowPlanStepRow();

private:
    void Combo10_Click();
    void MSFlexGrid4_Click();
    void Command33_Click();
    void Command35_Click();
    void Command34_Click();
    void Command32_Click(int index);
    void Check2_Click();
    // The step editor emptied; a step being added is given up with the number proposed for it.
    void resetPlanStepEditor();
    // The row that holds the step, or 0 when none does.
    int planStepRow(qint64 id) const;
    // The step a row holds, with the number it was listed with; none for a row that holds no
    // step.
    std::optional<session::ListedStep> listedPlanStep(int row) const;
    QList<session::ListedStep> listedPlanSteps() const;
    // The number of a new step after the system's steps as listed, and those the list hides,
    // shown in the number box.
    void proposePlanStep();
    // The steps changed behind the list: say so and read them again.
    void planStepsChanged();
    // Nothing shown in the step editor; 删除, ↑ and ↓ wait for the user's pick.
    void awaitPlanStepPick();
    // Browsing or adding a step.
    platform::WindowMode planStepMode_;
    // While a step is added: its number, with the listing it was proposed from.
    std::optional<session::ProposedStep> planProposal_;
    // The step the editor shows, which "删除" deletes; 0 while it shows none.
    qint64 shownPlanStepId_ = 0;

public:
    // Tab 4 "预算调整审批路径设置".
    platform::FlexGrid* MSFlexGrid6;
    std::array<QLineEdit*, 5> Text7{};
    QComboBox* Combo15;
    QPushButton* Command19;
    std::array<QPushButton*, 4> Command20{};
    platform::FlexGrid* MSFlexGrid5;
    std::array<QLineEdit*, 2> Text8{};
    std::array<QPushButton*, 2> Command21{};
    QPushButton* Command22;
    platform::TreeView* TreeView1;
    QComboBox* Combo16;
    std::array<QPushButton*, 3> Command25{};
    QPushButton* Command24;

    // The adjustment paths of the shown system, read only while it is as shown, and the first
    // of them shown.
    void FillGrid6();
    void SaveAdd();
    void SaveEdit();
    void OverSteup();
    void DeleteSetup();
    // The steps of the shown path. A new step takes its number as proposed, a copy that
    // outlives the window's own when the steps are listed again.
    void SaveAdd_LuJing(session::ProposedStep proposal);
    void SaveEdit_LuJing();
    void Delete_LuJing();
    // Combo15: "全部科目", then every adjustment category.
    void DataToCombo15();

private:
    // The paths filed under the shown system's number, read as they are; showFirstPath then
    // shows the first of them, or waits for a new one when there is none.
    void listPaths();
    void showFirstPath();
    void MSFlexGrid6_Click();
    void Command20_Click(int index);
    void Command19_Click();
    void ListAdjustmentSteps();
    void MSFlexGrid5_Click();
    void Command25_Click(int index);
    void Command22_Click();
    void TreeView1_NodeClick(platform::TreeNode* node);
    // The path list is empty or the last path deleted: the editor waits for a new path.
    void noPathListed();
    // While a new path is entered the steps stay out of reach.
    void lockSteps();
    // The number of a new step after the path's steps as listed, and those the list hides,
    // shown in the number box.
    void proposeAdjustmentStep();
    void pathGone();
    // The step an edit or a delete writes to is gone: say so and list the steps again.
    void stepGone();
    // A step's number or the steps a new one follows changed behind the list: say so and list
    // the steps again.
    void stepsChanged();
    void relistAdjustmentSteps(const QString& why);
    // The steps of the listed path, each with the number it was listed with.
    QList<session::ListedStep> listedAdjustmentSteps() const;
    // After a step's delete (its question names a place the next step takes), a give-up of
    // an add, or steps listed for a path the window's code chose: no step is shown, and 保存
    // and 删除 wait for the user's pick. A path without steps stays as listed, ready for a new
    // one.
    void awaitAdjustmentStepPick();
    // The path the editor shows, captured when a click shows it: its steps are filed under its
    // number. Empty while none is shown.
    session::ShownRecord shownPath_;

    platform::WindowMode pathMode_{platform::Mode::Browse};
    platform::WindowMode stepMode_{platform::Mode::Browse};
    // While a step is added: its number, with the listing it was proposed from.
    std::optional<session::ProposedStep> stepProposal_;

protected:
    void Form_Load() override;

private:
    cmdlYSTX& data();
    QWidget* headerRow(QWidget* parent, int number, int name, int category, int type);

    QWidget* buildSystemsTab();
    void buildCopyPanel();
    QWidget* buildSubjectsTab();
    QWidget* buildFormulaTab();
    void Command13_Click(int index);
    void Command14_Click();
    void Command15_Click();
    void Command29_Click(int index);
    void Command31_Click();
    void MSFlexGrid3_Click();
    void Text9_Enter();
    void Command42_Click(int index);
    void Command43_Click(int index);
    // Makes the row of the subjects list current and runs its row click, which chooses the
    // subject for the formula editor.
    void chooseSubjectRow(int row);
    QWidget* buildPlanStepsTab();
    QWidget* buildAdjustmentTab();
    // The steps half of the adjustment tab, laid out for the tab.
    QLayout* buildAdjustmentSteps(QWidget* page);
    void connectNavigation();

    void MSFlexGrid1_Click();
    void Check1_Click();
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();

    // The list row of the selected system; 0 when the list does not show it.
    int selectedSystemRow() const;
    void emptySystemEditor();
    // No system selected: the headers, lists and editors of tabs 1 to 4 emptied.
    void clearSystemTabs();
    // The selected system's row is gone: say so and read the list again.
    void systemGone();
    // No system selected: its editor and tabs emptied.
    void forgetSystem();
    // No system marked in the list, nor its buttons on, until the user picks one.
    void awaitSystemPick();
    // 0 while no system is shown.
    qint64 shownSystemId() const { return shownSystem_.id(); }
    void showHeaders(const QString& number, const QString& name, const QString& category,
                     const QString& type);

    // The system tabs 1 to 4 show, captured when a click selects it; empty while they show
    // none. What they file under it is written only while it is stored so. The systems
    // editor's "新增" leaves it shown with no system selected: what acts on the listed
    // subjects or paths acts on this system.
    session::ShownRecord shownSystem_;
    std::unique_ptr<cmdlYSTX> ystx_;
    std::unique_ptr<DeptTree> deptTree_;
    // TreeView1 drops down from the department box.
    platform::DropDown* deptDrop_ = nullptr;
    platform::WindowMode mode_;
};
