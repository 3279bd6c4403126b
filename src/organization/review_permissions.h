#pragma once

#include <QString>
#include <array>
#include <memory>

#include "platform/form.h"
#include "platform/window_mode.h"

class DeptTree;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class DropDown;
class FlexGrid;
class TreeNode;
class TreeView;
}  // namespace platform

// The window "专项权限设置": for each special review type, the posts (each in its department)
// that hold it. A grant is written the moment its post is chosen and deleted at once.
class frm专项权限设置 : public platform::Form {
public:
    frm专项权限设置();
    ~frm专项权限设置() override;

    // Fills List1 with the posts of the tree's selected department that are valid today.
    void DataTolist1();

    std::array<QLabel*, 2> Label1{};
    QComboBox* Combo1;
    QPushButton* Command1;
    QPushButton* Command8;
    platform::FlexGrid* MSFlexGrid1;
    QPushButton* Command5;
    QPushButton* Command6;
    platform::TreeView* TreeView1;
    QListWidget* List1;
    QPushButton* Command2;
    QPushButton* Command7;
    QPushButton* Command4;

protected:
    void Form_Load() override;

private:
    void setTypeMode(platform::Mode mode);
    void hideDropButtons();
    void LoadTypes();
    void Combo1_Click();
    void Command1_Click();
    void Command8_Click();
    void Command2_Click();
    void MSFlexGrid1_Click();
    void Command5_Click();
    void TreeView1_Pick();
    void Command6_Click();
    void List1_Pick();
    void Command7_Click();
    // The grant to delete is gone meanwhile: say so and list the type's grants again.
    void grantGone();
    // Where a picker of the current cell drops, `width` by `height` twips.
    QRect pickerArea(int width, int height) const;
    // The grid's current cell, in the window's pixels.
    QRect currentCell() const;
    // Collapses the nodes before the department's node, then selects that node and opens
    // the way to it; nullptr when the tree has no such node.
    platform::TreeNode* findDepartment(const QString& key);
    // Writes the grant of the current row; returns its ID.
    QString saveGrant(const QString& id, const QString& department, const QString& post);

    std::unique_ptr<DeptTree> deptTree_;
    // TreeView1 and List1 drop from the current row's department and post cells.
    platform::DropDown* deptDrop_ = nullptr;
    platform::DropDown* postDrop_ = nullptr;
    // Add while a new review type is typed into Combo1, else browse.
    platform::WindowMode typeMode_;
    // The type whose grants the grid lists; chosen posts are granted under it.
    QString listedType_;
};
