#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "accounts/account_picker.h"
#include "platform/form.h"
#include "platform/window_mode.h"
#include "session/step_list.h"
#include "session/write_under.h"

class DeptTree;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DropDown;
class FlexGrid;
class TreeView;
}  // namespace platform

// The window "合同类型设置": the contract types of the suite's contracts program with their
// account and flags, and at its right the routing path of the selected type, whose steps may
// share a number.
class frm合同类型设置 : public platform::Form, public AccountReceiver {
public:
    frm合同类型设置();
    ~frm合同类型设置() override;

    // Lists every type and selects the last one; an empty list enters add mode.
    void LoadContractTypes();
    void ClearTypeFields();
    // Lists the steps of the type the editor shows and shows the last one; a type without
    // steps enters add mode. False, with nothing listed, when the type is gone: the user is
    // told and the types are read again.
    bool LoadRoutingPath();

    void receiveAccountText(const QString& word, const QString& text) override;

    platform::FlexGrid* MSFlexGrid1;
    QGroupBox* Frame1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QComboBox* Combo1;
    QLineEdit* Text4;
    QLineEdit* Text3;
    QPushButton* Command5;
    QCheckBox* Check1;
    QCheckBox* Check6;
    QPushButton* Command11;
    QPushButton* Command2;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command4;

    QGroupBox* Frame2;
    QCheckBox* Check3;
    platform::FlexGrid* MSFlexGrid2;
    QLabel* Label21;
    QLineEdit* Text13;
    QPushButton* Command10;
    platform::TreeView* TreeView1;
    QLabel* Label22;
    QComboBox* Combo5;
    QLabel* Label23;
    QLineEdit* Text14;
    QCheckBox* Check2;
    std::array<QPushButton*, 2> Command32{};
    QPushButton* Command6;
    QPushButton* Command9;
    QPushButton* Command8;

protected:
    void Form_Load() override;

private:
    void buildTypeList();
    void buildRouteFrame();
    bool trap(const std::function<void()>& body);

    // The type panel.
    void MSFlexGrid1_Click();
    void selectType();
    void Command2_Click();
    void Command1_Click();
    void addType(const QString& code);
    void editType(qint64 id);
    void Command3_Click();
    void Check3_Click();
    void Check6_Click();
    void Command5_Click();
    void Command11_Click();
    // The identity of the type in the list's current row, when the row holds one.
    std::optional<qint64> currentTypeId() const;
    // The column-fit rule of the type list for rows firstRow to lastRow.
    void fitTypeColumns(int firstRow, int lastRow);
    void setCheckQuietly(QCheckBox* box, bool checked);
    // The selected type is gone: say so and list the types again.
    void typeGone();
    // Lists the types again after one was found gone, here or in the 使用部门 dialog: the
    // gone one drops out, one added again under its code is a new entry, and no type is shown
    // until the user picks one.
    void readTypesAgain();
    // Fills the list with every type.
    void listContractTypes();
    // After a type found gone, a delete (its question names no type) or a give-up of an add:
    // nothing of a type shown, none marked, its route list empty, and the buttons that write
    // a type's values or rows waiting for the user's pick.
    void showNoType();

    // The route frame.
    void MSFlexGrid2_Click();
    void showStep();
    void clearStepEditor();
    void Text13_Change();
    void Command10_Click();
    void TreeView1_Pick();
    void Command6_Click();
    void Command9_Click();
    void Command8_Click();
    void Command32_Click(int index);
    // The identity of the step in this row, when the row holds one.
    std::optional<qint64> stepIdOf(int row) const;
    // The step in this row with the number it holds as listed, whatever the number box says.
    session::ListedStep listedStep(int row) const;
    // Every step of the list, as listed.
    QList<session::ListedStep> listedSteps() const;
    int stepRows() const;
    // Marks the whole row of the step it holds.
    void highlightStep(int row);
    // The step is gone or has changed: say so and list the steps again.
    void stepGone();
    // The route listed for a type the window's code chose to show: no step is shown or marked,
    // and the buttons that act on one wait for the user's pick.
    void awaitStepPick();

    // The type the editor shows, captured when it is shown: its route and using departments
    // are filed under it. None while a new type is entered.
    session::ShownRecord shownType_;
    std::unique_ptr<DeptTree> deptTree_;
    // TreeView1 drops down from the department box.
    platform::DropDown* deptDrop_ = nullptr;
    // Browse: the list's current type is in the editor, or after a delete none until the user
    // picks one; Add: a new type is being entered.
    platform::WindowMode mode_;
    // Browse: the current step is in the step editor, or after a delete none until the user
    // picks one; Add: a new step is being entered.
    platform::WindowMode stepMode_;
    // While a step is added: the number proposed for it, with the listing it came from.
    std::optional<session::ProposedStep> stepProposal_;
};
