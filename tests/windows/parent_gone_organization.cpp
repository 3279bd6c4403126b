#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "parent_gone.h"

#include "editor_tables.h"
#include "group_fixtures.h"
#include "organization/cross_department_preparers.h"
#include "organization/permission_groups.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 组策略: a group's rights and the posts that hold them, filed under its code ----

void groupFixture(FixtureDb& db) {
    db.addOrganization();
    addSettingsMenu(db);
    for (const auto& [code, name] : {std::pair{"01", "管理组"}, {"02", "财务组"}}) {
        db.exec(QStringLiteral("INSERT INTO [Group] (GroupID, GroupName, FileLevel) VALUES (?, ?, "
                               "1)"),
                {QString::fromUtf8(code), QString::fromUtf8(name)});
        db.exec(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?, "
                               "'P01', 1)"),
                {QString::fromUtf8(code)});
    }
}

QWidget* openGroup() {
    return openGroupAt(1, QStringLiteral("02"));
}

const QStringList kGroupRemoved = {
    QStringLiteral("DELETE FROM [Group] WHERE GroupID = '02'"),
    QStringLiteral("DELETE FROM GroupPrivilege WHERE GroupID = '02'"),
    QStringLiteral("DELETE FROM 岗位权限设置 WHERE 组代号 = '02'"),
};
const QStringList kGroupAddedAgain = {QStringLiteral(
    "INSERT INTO [Group] (GroupID, GroupName, FileLevel) VALUES ('02', '审计组', 1)")};
const QString kGroupGone = QStringLiteral("该组策略已不存在，列表将重新读取");

// The list read again, nothing selected and the editor empty.
bool groupsReadAgain(QWidget* w) {
    auto* window = as<frmRole>(w);
    return platform::ListIndex(window->List1) < 0 && window->Text1->text().isEmpty() &&
           window->List3->count() == 0 &&
           window->List1->count() == table(QStringLiteral("SELECT UniqueID FROM [Group]")).size();
}

ParentGone groupRights() {
    return {
        .name = QStringLiteral("组策略 权限"),
        .fixture = groupFixture,
        .open = openGroup,
        .remove = kGroupRemoved,
        .addAgain = kGroupAddedAgain,
        .write =
            [](QWidget* w) {
                platform::TreeView* tree = as<frmRole>(w)->TreeView1;
                for (int i = 1; i <= tree->Count(); ++i) {
                    if (tree->NodeAt(i)->Text() == QStringLiteral("系统权限设置")) {
                        tree->NodeAt(i)->setCheckState(0, Qt::Checked);
                        return;
                    }
                }
                QFAIL("no node 系统权限设置");
            },
        .rows = QStringLiteral("SELECT ID, GroupID, FormName, Memo, Popedom FROM GroupPrivilege"),
        .message = kGroupGone,
        .readAgain = groupsReadAgain,
    };
}

// The menu item another console deletes, with the rights given on it, while the group stays.
ParentGone groupRightsOfAGoneItem() {
    ParentGone c = groupRights();
    c.name = QStringLiteral("组策略 权限 菜单项");
    c.remove = {QStringLiteral("DELETE FROM ApplicationModule WHERE Name = '系统权限设置'"),
                QStringLiteral("DELETE FROM GroupPrivilege WHERE FormName = '系统权限设置'")};
    c.addAgain = {
        QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, "
                       "SuperiorModuleID) VALUES ('系统权限设置', '系统权限设置', "
                       "'系统设置', '系统设置')")};
    c.message = QStringLiteral("该菜单项已不存在，菜单将重新读取");
    c.readAgain = [](QWidget* w) {
        QCoreApplication::processEvents();
        auto* window = as<frmRole>(w);
        return window->Text1->text() == QStringLiteral("02") &&
               window->TreeView1->Count() ==
                   table(QStringLiteral("SELECT UniqueID FROM ApplicationModule")).size();
    };
    return c;
}

ParentGone groupPosts() {
    return {
        .name = QStringLiteral("组策略 对应部门岗位设置"),
        .fixture = groupFixture,
        .open = openGroup,
        .remove = kGroupRemoved,
        .addAgain = kGroupAddedAgain,
        .write =
            [](QWidget* w) {
                auto* window = as<frmRole>(w);
                platform::TreeView* tree = window->TreeView2;
                platform::TreeNode* dept = tree->Node(QStringLiteral("$0101"));
                QVERIFY(dept != nullptr);
                dept->EnsureVisible();
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                  tree->visualItemRect(dept).center());
                tree->setSelectedItem(tree->Node(QStringLiteral("GP03")));
                click(window->Command5);
                click(window->Command7);
            },
        .rows = QStringLiteral("SELECT ID, 组代号, 岗位代号, 授权 FROM 岗位权限设置"),
        .message = kGroupGone,
        .readAgain = groupsReadAgain,
    };
}

// ---- 组策略: a menu item added under a node, filed under the node's name ----

// Answers a right click's second question (a menu item, not a module) and the item's name;
// every other box goes to the test's script.
class MenuItemChoice : public ui::Handler {
public:
    explicit MenuItemChoice(QString name) : name_(std::move(name)), script_(ui::setHandler(this)) {}
    ~MenuItemChoice() override { ui::setHandler(script_); }
    MenuItemChoice(const MenuItemChoice&) = delete;
    MenuItemChoice& operator=(const MenuItemChoice&) = delete;

    void boxInTransaction(const QString& what) override { script_->boxInTransaction(what); }
    ui::Answer message(const ui::MessageCall& call) override {
        return call.text == QStringLiteral("是否要添加模块？") ? ui::Answer::No
                                                               : script_->message(call);
    }
    QString input(const QString&, const QString&, const QString&) override { return name_; }
    QString file(const ui::FileDialogCall& call) override { return script_->file(call); }
    bool font(QFont& font) override { return script_->font(font); }
    bool openWithProgram(const QString& path) override { return script_->openWithProgram(path); }
    bool openWebAddress(const QString& address) override {
        return script_->openWebAddress(address);
    }
    void beep(int frequency, int milliseconds) override { script_->beep(frequency, milliseconds); }
    void endProgram() override { script_->endProgram(); }

private:
    QString name_;
    ui::Handler* script_;
};

ParentGone menuItemUnderANode() {
    return {
        .name = QStringLiteral("组策略 添加下级菜单项"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                addSettingsMenu(db);
                db.exec(
                    QStringLiteral("INSERT INTO [Group] (GroupID, GroupName, FileLevel) VALUES "
                                   "('01', '管理组', 1)"));
            },
        .open = [] { return openGroupAt(0, QStringLiteral("01")); },
        .remove = {QStringLiteral("DELETE FROM ApplicationModule WHERE Name = '系统权限设置'")},
        .addAgain = {QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, "
                                    "Memo, SuperiorModuleID) VALUES ('系统权限设置', "
                                    "'系统权限设置', '系统设置', '系统设置')")},
        .write =
            [](QWidget* w) {
                platform::TreeView* tree = as<frmRole>(w)->TreeView1;
                platform::TreeNode* node = nullptr;
                for (int i = 1; i <= tree->Count(); ++i) {
                    if (tree->NodeAt(i)->Text() == QStringLiteral("系统权限设置")) {
                        node = tree->NodeAt(i);
                    }
                }
                QVERIFY(node != nullptr);
                node->EnsureVisible();
                tree->setSelectedItem(node);
                const MenuItemChoice choice(QStringLiteral("岗位授权"));
                emit tree->MouseUp(Qt::RightButton, QPoint());
            },
        .rows = QStringLiteral("SELECT UniqueID, ApplicationModuleID, Name, Memo, "
                               "SuperiorModuleID FROM ApplicationModule"),
        .message = QStringLiteral("该菜单项已不存在，菜单将重新读取"),
        .readAgain =
            [](QWidget* w) {
                QCoreApplication::processEvents();
                return as<frmRole>(w)->TreeView1->Count() ==
                       table(QStringLiteral("SELECT UniqueID FROM ApplicationModule")).size();
            },
        .questions = {QStringLiteral("是否要添加模块或菜单项？")},
    };
}

// ---- 非本部门制单人设置: the departments of a preparer, filed under the post's code ----

using Preparers = Frm非本部门制单人设置;

// P03 出纳 and P02 会计 are preparers; P03 shown, as the user picks it. The other console
// deletes the post; a post added again under its code starts as no preparer (the code is the
// post's only key, so one marked again would be the same preparer).
ParentGone preparerDepartments() {
    return {
        .name = QStringLiteral("非本部门制单人设置 移除部门"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(
                    QStringLiteral("UPDATE 岗位信息new SET 非本部门制单 = 1 WHERE 岗位代号 "
                                   "IN ('P02', 'P03')"));
                for (const auto& [post, dept] :
                     {std::pair{"P03", "0101"}, {"P03", "0102"}, {"P02", "0101"}}) {
                    db.exec(QStringLiteral("INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES "
                                           "(?, ?)"),
                            {QString::fromUtf8(post), QString::fromUtf8(dept)});
                }
            },
        .open = []() -> QWidget* {
            auto* w = openFromMenu<Preparers>(QStringLiteral("非本部门制单人设置"));
            const int post = w->Combo1->findText(QStringLiteral("0101 财务部-出纳"));
            w->Combo1->setCurrentIndex(post);
            emit w->Combo1->activated(post);
            return w->List1->count() == 2 ? w : nullptr;
        },
        .remove = {QStringLiteral("DELETE FROM 岗位信息new WHERE 岗位代号 = 'P03'")},
        .addAgain = {QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                                    "岗位类别代号) VALUES ('P03', '保洁', '0102', 'B')")},
        .write =
            [](QWidget* w) {
                QListWidget* list = as<Preparers>(w)->List1;
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(0)).center());
                click(as<Preparers>(w)->Command2);
            },
        .rows = QStringLiteral(
            "SELECT 岗位编号, 部门编号 FROM 报销部门设置 ORDER BY 岗位编号, 部门编号"),
        .message = QStringLiteral("该岗位已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                auto* window = as<Preparers>(w);
                return window->List1->count() == 0 &&
                       window->Combo1->count() ==
                           table(QStringLiteral(
                                     "SELECT 岗位代号 FROM 岗位信息new WHERE 非本部门制单 = 1"))
                               .size();
            },
        .questions = {QStringLiteral("是否取消 [0101 财务部] 非本部门设置？")},
    };
}

}  // namespace

QList<ParentGone> parentGoneOrganization() {
    return {groupRights(), groupRightsOfAGoneItem(), groupPosts(), menuItemUnderANode(),
            preparerDepartments()};
}

}  // namespace testsupport
