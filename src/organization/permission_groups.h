#pragma once

#include <QString>
#include <memory>

#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/window_mode.h"
#include "session/write_under.h"

class DeptTree;
class ErrorBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace platform {
class TreeNode;
class TreeView;
}  // namespace platform

// The window "组策略设置": permission groups, the menu rights they give and the posts that
// hold them.
class frmRole : public platform::Form {
public:
    frmRole();
    ~frmRole() override;

    // Fills List3 with the posts granted the selected group.
    void 对应岗位();

    QGroupBox* Frame1;
    QListWidget* List1;
    QWidget* Picture1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPlainTextEdit* Text3;
    QLineEdit* Text4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QLabel* Label6;
    platform::TreeView* TreeView1;
    QGroupBox* Frame2;
    platform::TreeView* TreeView2;
    QLabel* Image1;
    platform::ListBox* List3;
    QWidget* Picture2;
    QLabel* Label5;
    QLineEdit* Text5;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command8;
    QStatusBar* StatusBar2;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    // What the window keeps of one node of TreeView1, on the node.
    struct ModuleRecord {
        QString name;
        QString applicationModuleId;
        QString memo;
        QString superiorModuleId;
        bool module = false;
    };

    // The window's box for failures shown by their text, titled with the executable's name.
    static ErrorBox textBox();

    void buildGroupArea();
    void buildModuleArea();
    void buildPostArea();

    int selectedIndex() const;
    bool savedGroupShown() const;
    bool groupToWrite();
    void addGroupItem(qint64 id, const QString& code, const QString& name);
    void LoadGroups();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void saveGroup();
    void Command3_Click();
    void forgetSelection();
    // The selected group is gone meanwhile: say so and read the list again.
    void groupGone();
    // An information box titled "提示"; the focus then moves to the box named.
    void tell(const QString& text, QWidget* focus);

    static ModuleRecord record(const platform::TreeNode* node);
    platform::TreeNode* addModuleNode(platform::TreeNode* parent, qint64 id, const ModuleRecord& r);
    void LoadModuleTree();
    void hangModuleNodes();
    void uncheckAll(platform::TreeView* tree);
    void 权限();
    void TreeView1_NodeCheck(platform::TreeNode* node);
    // Nothing is written when the group or the node is gone: `gone` then receives 0 for the
    // group, 1 for the node.
    session::WriteUnder SavePrivilege(const QString& formName, const QString& moduleName,
                                      qint64 nodeId, bool right, qsizetype* gone);
    void TreeView1_MouseUp(int button);
    void addModule();
    void addMenuItem(platform::TreeNode* parent);
    void deleteModuleNode(platform::TreeNode* node);
    bool renameModuleNode(platform::TreeNode* node, const QString& name);

    void addPostItem(const QString& code, const QString& postPart, const QString& deptPart,
                     const QString& holderPart);
    void 添加();
    void 取消();
    void 保存();
    void 定位();

    std::unique_ptr<DeptTree> deptTree_;
    // Browse: the editor shows the selected group; add: it holds a new one.
    platform::WindowMode mode_;
    // The group the editor shows (identity 0 while none is), captured when it is shown: its
    // rights and posts are filed under its code.
    session::ShownRecord shownGroup_;
};
