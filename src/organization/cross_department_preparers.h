#pragma once

#include <QString>
#include <array>
#include <memory>

#include "platform/form.h"
#include "session/write_under.h"

class DeptTree;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class TreeView;
}  // namespace platform

// The window "非本部门报销单制单人设置": the posts that may prepare expense claims for other
// departments (flag 非本部门制单 of the post) and, for each, the departments it may prepare
// them for. Every change is written at once.
class Frm非本部门制单人设置 : public platform::Form {
public:
    Frm非本部门制单人设置();
    ~Frm非本部门制单人设置() override;

    // Fills Combo1 with the marked posts.
    void DataToCombo();
    // Hangs the live posts of the department node with this key under it.
    void 添加岗位信息(const QString& key);

    platform::TreeView* TreeView1;
    std::array<QLabel*, 2> Image1{};
    QLabel* Label2;
    QLabel* Label3;
    std::array<QLabel*, 2> Label1{};
    QComboBox* Combo1;
    QPushButton* Command3;
    QPushButton* Command4;
    QListWidget* List1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command6;

protected:
    void Form_Load() override;

private:
    void Combo1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command1_Click();
    void Command2_Click();
    // The post selected in Combo1, or an empty text.
    QString selectedPost() const;
    // The post is gone: say so and read tree, posts and departments again.
    void postGone();

    std::unique_ptr<DeptTree> deptTree_;
    // The preparer whose departments List1 shows, captured when it is shown.
    session::ShownRecord shownPreparer_;
};
