#pragma once

#include <QString>
#include <array>
#include <optional>

#include "platform/form.h"
#include "platform/window_mode.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace platform {
class DropDown;
class FlexGrid;
class TreeView;
}  // namespace platform

// The window "收款方式设置": the payment methods, and for each whether a handling fee applies,
// its rate and the account the fee is posted to.
class frm收费方式设置 : public platform::Form {
public:
    frm收费方式设置();

    // Builds the fee-account tree: every account at the top, then hung under its parent.
    void 会计科目刷新();

    QGroupBox* Frame1;
    platform::FlexGrid* MSFlexGrid2;
    QLabel* Label5;
    // 0 name, 1 rate, 2 fee account as "code name", 3 remark.
    std::array<QLineEdit*, 4> Text1{};
    // 0 "收款方式", 1 "请输入", 2 "手续费费率", 3 "对应科目", 4 "备    注".
    std::array<QLabel*, 5> Label1{};
    QCheckBox* Check1;
    QPushButton* Command4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    platform::TreeView* TreeView1;
    QStatusBar* StatusBar1;

protected:
    void Form_Load() override;

private:
    // The constructor's steps: the list, the editor's boxes and buttons, the hidden account
    // tree, the frame's layout, status bar and tab order, the handlers.
    void buildList();
    void buildEditor();
    void buildAccountTree();
    void layOut();
    void connectHandlers();
    void LoadPayMethods();
    void SavePayMethod();
    void SFFS_Del();
    void MSFlexGrid2_Click();
    void Command1_Click();
    void Check1_Click();
    void Command4_Click();
    void TreeView1_Pick();

    // Whether a stored method already has the name, as the database compares names.
    static bool nameTaken(const QString& name);
    void addMethod(const std::optional<double>& rate);
    bool editMethod(const std::optional<double>& rate);
    // Nothing selected: "确定" and "删除" off; the boxes emptied when told.
    void forgetSelection(bool emptyBoxes);
    // The selected method's row was deleted meanwhile: say so and list the table again.
    void rowGone();

    platform::WindowMode mode_;
    // The identity and name of the method that "确定" and "删除" act on.
    std::optional<qint64> selectedId_;
    QString selectedName_;
    // TreeView1 drops up over the list from the account box.
    platform::DropDown* accountDrop_ = nullptr;
};
