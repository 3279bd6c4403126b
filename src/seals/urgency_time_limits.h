#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/form.h"

class DeptTree;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DropDown;
class TreeView;
}  // namespace platform

// The window "紧急程度时间段设置": the two-level form of the document time limits, one
// processing time in hours for urgent ("紧急") and one for ordinary ("一般") documents, each
// with at most one post the limit does not apply to. No menu item opens it.
class frm紧急程度时间段设置 : public platform::Form {
public:
    frm紧急程度时间段设置();
    ~frm紧急程度时间段设置() override;

    // Hangs the live posts of the department with this node key under its node, once.
    void 添加岗位信息(const QString& key);

    QLineEdit* Text1;
    QLineEdit* Text3;
    QPushButton* Command3;
    QPushButton* Command5;
    QLineEdit* Text2;
    QLineEdit* Text4;
    QPushButton* Command4;
    QPushButton* Command6;
    QLabel* Label4;
    QPushButton* Command1;
    QPushButton* Command2;
    platform::TreeView* TreeView2;

protected:
    void Form_Load() override;

private:
    // Runs a handler; a failure shows its description in the window's box. False after one.
    bool trap(const std::function<void()>& body);
    // Shows the post picker for the line a chosen post fills: "0" the first, else the second.
    void showPicker(const QString& line);
    void TreeView2_Pick();
    void Command1_Click();

    std::unique_ptr<DeptTree> deptTree_;
    // TreeView2 drops over the window's right with the posts for either line.
    platform::DropDown* postDrop_ = nullptr;
    // The picker's Tag: the line a chosen post fills.
    QString pickerLine_;
};
