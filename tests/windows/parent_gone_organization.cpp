/*
 * Builds the parent-gone cases for the group policy window, the non-own-department preparer window
 * and the special grant window, each as one ParentGone record. A case seeds the database and opens
 * the window on a row. It then gives the statements another console runs to remove that row's
 * parent and to add one again under the same code, the user's write, a query over the rows filed
 * under the parent, the expected message and a check that the window read its lists again. Several
 * cases copy a base case and change only the removal, the opener, the write or the questions.
 * parentGoneOrganization gathers the eleven cases into one list.
 */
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
#include "organization/review_permissions.h"
#include "platform/flex_grid.h"
#include "platform/interaction.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 组策略: a group's rights and the posts that hold them, filed under its code ----

void groupFixture(FixtureDb& db) {
    // Seeds groups 01 and 02 with FileLevel 1, each with one authorised row for post P01 in 岗位权限设置
    // filed under its code.
    db.addOrganization();
    addSettingsMenu(db);
    // Each pair binds to the two placeholders of the group insert; only the code is bound in the
    // post insert, whose post and grant are fixed.
    for (const auto& [code, name] : {std::pair{"01", "管理组"}, {"02", "财务组"}}) {
        db.exec(QStringLiteral("INSERT INTO [Group] (GroupID, GroupName, FileLevel) VALUES (?, ?, "
                               "1)"),
                {QString::fromUtf8(code), QString::fromUtf8(name)});
        db.exec(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?, "
                               "'P01', 1)"),
                {QString::fromUtf8(code)});
    }
}

// Group 02 is the group every kGroupRemoved case starts on and the other console then removes.
QWidget* openGroup() {
    return openGroupAt(1, QStringLiteral("02"));
}

// The other console's removal takes the group and both tables filed under its code, GroupPrivilege
// and 岗位权限设置.
const QStringList kGroupRemoved = {
    QStringLiteral("DELETE FROM [Group] WHERE GroupID = '02'"),
    QStringLiteral("DELETE FROM GroupPrivilege WHERE GroupID = '02'"),
    QStringLiteral("DELETE FROM 岗位权限设置 WHERE 组代号 = '02'"),
};
// A different group, 审计组, under the same code 02, with no rights or posts. Anything the window
// writes under 02 after this would land on this new group.
const QStringList kGroupAddedAgain = {QStringLiteral(
    "INSERT INTO [Group] (GroupID, GroupName, FileLevel) VALUES ('02', '审计组', 1)")};
// Shared by every case in which group 02 itself goes away.
const QString kGroupGone = QStringLiteral("该组策略已不存在，列表将重新读取");

// The list read again, nothing selected and the editor empty.
bool groupsReadAgain(QWidget* w) {
    // Holds only when nothing is selected (a negative index), Text1 and List3 are empty and List1
    // has one entry per [Group] row. After kGroupRemoved and kGroupAddedAgain that is two entries,
    // 01 and the new 02.
    auto* window = as<frmRole>(w);
    return platform::ListIndex(window->List1) < 0 && window->Text1->text().isEmpty() &&
           window->List3->count() == 0 &&
           window->List1->count() == table(QStringLiteral("SELECT UniqueID FROM [Group]")).size();
}

// The user's write is ticking the node 系统权限设置 in TreeView1, which would write a row into
// GroupPrivilege under the shown group's code.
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
                // Nodes are walked from 1 through Count inclusive. The first node with the wanted
                // text is ticked and the lambda returns.
                for (int i = 1; i <= tree->Count(); ++i) {
                    if (tree->NodeAt(i)->Text() == QStringLiteral("系统权限设置")) {
                        tree->NodeAt(i)->setCheckState(0, Qt::Checked);
                        return;
                    }
                }
                // Reached only if no node carries the text; QFAIL then fails the case.
                QFAIL("no node 系统权限设置");
            },
        .rows = QStringLiteral("SELECT ID, GroupID, FormName, Memo, Popedom FROM GroupPrivilege"),
        .message = kGroupGone,
        .readAgain = groupsReadAgain,
    };
}

// The menu item another console deletes, with the rights given on it, while the group stays.
ParentGone groupRightsOfAGoneItem() {
    // Keeps groupRights' fixture, opener and tick. Only the removal changes: the menu item and the
    // rights given on it go, while group 02 stays.
    ParentGone c = groupRights();
    c.name = QStringLiteral("组策略 权限 菜单项");
    c.remove = {QStringLiteral("DELETE FROM ApplicationModule WHERE Name = '系统权限设置'"),
                QStringLiteral("DELETE FROM GroupPrivilege WHERE FormName = '系统权限设置'")};
    // The item comes back under the same name and parent 系统设置, so the rebuilt tree has as many
    // nodes as ApplicationModule has rows.
    c.addAgain = {
        QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, "
                       "SuperiorModuleID) VALUES ('系统权限设置', '系统权限设置', "
                       "'系统设置', '系统设置')")};
    c.message = QStringLiteral("该菜单项已不存在，菜单将重新读取");
    // The group must still be shown (Text1 holds 02), and TreeView1 must hold one node per
    // ApplicationModule row.
    c.readAgain = [](QWidget* w) {
        // Lets pending events be handled before the tree is inspected.
        QCoreApplication::processEvents();
        auto* window = as<frmRole>(w);
        return window->Text1->text() == QStringLiteral("02") &&
               window->TreeView1->Count() ==
                   table(QStringLiteral("SELECT UniqueID FROM ApplicationModule")).size();
    };
    return c;
}

// The write picks department $0101 in TreeView2, selects post node GP03, then clicks Command5 and
// Command7. The rows query covers 岗位权限设置, where the posts are filed under the group's code.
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
                // QVERIFY returns from the lambda if the department node is not found, so nothing
                // below runs.
                QVERIFY(dept != nullptr);
                // EnsureVisible comes before the click so that visualItemRect gives an on-screen
                // rectangle whose centre lands on the department.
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

// The group's delete, after another console gave the group shown another code (and added
// 02 again): nothing is deleted, neither group nor anything filed under either code.
ParentGone groupDelete() {
    // The other console gives the shown group and its posts code 09, then adds a new 02 with post
    // P02. The delete (Command3) is confirmed by the question naming 财务组, the shown group's name.
    return {
        .name = QStringLiteral("组策略 删除"),
        .fixture = groupFixture,
        .open = openGroup,
        .remove = {QStringLiteral("UPDATE [Group] SET GroupID = '09' WHERE GroupID = '02'"),
                   QStringLiteral("UPDATE 岗位权限设置 SET 组代号 = '09' WHERE 组代号 = '02'")},
        .addAgain = {kGroupAddedAgain.front(),
                     QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES "
                                    "('02', 'P02', 1)")},
        .write = [](QWidget* w) { click(as<frmRole>(w)->Command3); },
        .rows = QStringLiteral("SELECT GroupID, GroupName FROM [Group] UNION ALL SELECT 组代号, "
                               "岗位代号 FROM 岗位权限设置"),
        .message = kGroupGone,
        .readAgain = groupsReadAgain,
        .questions = {QStringLiteral("是否需要删除组策略：财务组")},
        .endsOnList = true,
    };
}

// The user picks 02 from the list read when the window opened: another console removed it (and
// added 02 again, with a post of its own); none of its posts is listed.
ParentGone groupPick() {
    // Opens on group 01 at list position 0. The write then clicks List1 entry 1, the 02 read when
    // the window opened. The new 02's post P02 would show in List3, which groupsReadAgain requires
    // to be empty.
    return {
        .name = QStringLiteral("组策略 选择组策略"),
        .fixture = groupFixture,
        .open = [] { return openGroupAt(0, QStringLiteral("01")); },
        .remove = kGroupRemoved,
        .addAgain = {kGroupAddedAgain.front(),
                     QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES "
                                    "('02', 'P02', 1)")},
        .write = [](QWidget* w) { clickListItem(as<frmRole>(w)->List1, 1); },
        .rows = QStringLiteral("SELECT 组代号, 岗位代号 FROM 岗位权限设置"),
        .message = kGroupGone,
        .readAgain = groupsReadAgain,
    };
}

// ---- 组策略: a menu item added under a node, filed under the node's name ----

// Answers a right click's second question (a menu item, not a module) and the item's name;
// every other box goes to the test's script.
class MenuItemChoice : public ui::Handler {
public:
    // `no` is the question answered No: the item's name when adding, the first question when
    // deleting.
    explicit MenuItemChoice(QString name, QString no = QStringLiteral("是否要添加模块？"))
        : name_(std::move(name)), no_(std::move(no)), script_(ui::setHandler(this)) {}
    // Puts back the handler that setHandler returned at construction. The override therefore lasts
    // exactly as long as the object, which the write lambdas hold as a local around the emitted
    // right click.
    ~MenuItemChoice() override { ui::setHandler(script_); }
    // Copying is deleted because each object installs itself once and restores script_ once; a
    // copy would not match that pairing.
    MenuItemChoice(const MenuItemChoice&) = delete;
    MenuItemChoice& operator=(const MenuItemChoice&) = delete;

    // Every call except message and input is passed on unchanged to the script's handler.
    void boxInTransaction(const QString& what) override { script_->boxInTransaction(what); }
    ui::Answer message(const ui::MessageCall& call) override {
        // Only the box whose text equals no_ gets No. With the default, 是否要添加模块？ is answered No.
        // menuItemDelete passes 是否要添加模块或菜单项？ instead, so its delete question goes on to the
        // script.
        return call.text == no_ ? ui::Answer::No : script_->message(call);
    }
    // Prompt, title and default are ignored. Gives name_, for example 岗位授权 when adding, or an
    // empty string in menuItemDelete.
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
    QString no_;
    // The handler in place before this one; it is not owned here and is restored by the
    // destructor.
    ui::Handler* script_;
};

// Seeds only group 01, with no rights. The user's right click on 系统权限设置 adds a menu item named
// 岗位授权 under it, filed under the node's name in ApplicationModule.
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
                // Unlike groupRights, the loop does not stop at a match, so the last node with the
                // text is used.
                for (int i = 1; i <= tree->Count(); ++i) {
                    if (tree->NodeAt(i)->Text() == QStringLiteral("系统权限设置")) {
                        node = tree->NodeAt(i);
                    }
                }
                QVERIFY(node != nullptr);
                node->EnsureVisible();
                tree->setSelectedItem(node);
                // Installed after the selection and before the emit, so every box the right click
                // opens passes through it until the lambda ends.
                const MenuItemChoice choice(QStringLiteral("岗位授权"));
                emit tree->MouseUp(Qt::RightButton, QPoint());
            },
        .rows = QStringLiteral("SELECT UniqueID, ApplicationModuleID, Name, Memo, "
                               "SuperiorModuleID FROM ApplicationModule"),
        .message = QStringLiteral("该菜单项已不存在，菜单将重新读取"),
        .readAgain =
            [](QWidget* w) {
                // Lets pending events be handled before the node count is compared with
                // ApplicationModule.
                QCoreApplication::processEvents();
                return as<frmRole>(w)->TreeView1->Count() ==
                       table(QStringLiteral("SELECT UniqueID FROM ApplicationModule")).size();
            },
        .questions = {QStringLiteral("是否要添加模块或菜单项？")},
    };
}

// The right click's delete of the item 系统权限设置, removed (and added again) meanwhile.
ParentGone menuItemDelete() {
    // Adds to groupFixture a right for group 02 on 系统权限设置. The rows query then shows whether the
    // delete removes rights filed under the name of the item that was added again.
    return {
        .name = QStringLiteral("组策略 删除菜单项"),
        .fixture =
            [](FixtureDb& db) {
                groupFixture(db);
                db.exec(
                    QStringLiteral("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) "
                                   "VALUES ('02', '系统权限设置', '系统设置', 1)"));
            },
        .open = openGroup,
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
                tree->setSelectedItem(node);
                // The empty name is never needed. The first question, 是否要添加模块或菜单项？, is answered
                // No, so the right click goes on to the delete question the script expects.
                const MenuItemChoice choice(QString(), QStringLiteral("是否要添加模块或菜单项？"));
                emit tree->MouseUp(Qt::RightButton, QPoint());
            },
        .rows = QStringLiteral("SELECT Name, Memo FROM ApplicationModule UNION ALL SELECT "
                               "FormName, GroupID FROM GroupPrivilege"),
        .message = QStringLiteral("该菜单项已不存在，菜单将重新读取"),
        .readAgain =
            [](QWidget* w) {
                return as<frmRole>(w)->TreeView1->Count() ==
                       table(QStringLiteral("SELECT UniqueID FROM ApplicationModule")).size();
            },
        .questions = {QStringLiteral("是否要删除“系统权限设置”项？")},
        .endsOnList = true,
    };
}

// ---- 非本部门制单人设置: the departments of a preparer, filed under the post's code ----

using Preparers = Frm非本部门制单人设置;

// P03 出纳 and P02 会计 are preparers; P03 shown, as the user picks it. The other console
// deletes the post; a post added again under its code starts as no preparer (the code is the
// post's only key, so one marked again would be the same preparer).
ParentGone preparerDepartments() {
    // P02 and P03 are flagged as preparers; P03 gets departments 0101 and 0102 and P02 gets 0101.
    // The write removes department 0101 from the shown preparer with Command2.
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
            // setCurrentIndex does not emit QComboBox::activated, which Qt sends only on user
            // choice, so the opener emits it by hand to load the departments.
            w->Combo1->setCurrentIndex(post);
            emit w->Combo1->activated(post);
            // Returns the window only when List1 shows P03's two departments; otherwise nullptr.
            return w->List1->count() == 2 ? w : nullptr;
        },
        .remove = {QStringLiteral("DELETE FROM 岗位信息new WHERE 岗位代号 = 'P03'")},
        .addAgain = {QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                                    "岗位类别代号) VALUES ('P03', '保洁', '0102', 'B')")},
        .write =
            [](QWidget* w) {
                clickListItem(as<Preparers>(w)->List1, 0);
                click(as<Preparers>(w)->Command2);
            },
        .rows = QStringLiteral(
            "SELECT 岗位编号, 部门编号 FROM 报销部门设置 ORDER BY 岗位编号, 部门编号"),
        .message = QStringLiteral("该岗位已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                auto* window = as<Preparers>(w);
                // After the removal only P02 keeps the flag, so Combo1 must hold one entry and
                // List1 none.
                return window->List1->count() == 0 &&
                       window->Combo1->count() ==
                           table(QStringLiteral(
                                     "SELECT 岗位代号 FROM 岗位信息new WHERE 非本部门制单 = 1"))
                               .size();
            },
        .questions = {QStringLiteral("是否取消 [0101 财务部] 非本部门设置？")},
        .endsOnList = true,
    };
}

// The preparer's own delete: its departments and its flag stay with the post removed.
ParentGone preparerDelete() {
    // Keeps the fixture, opener, removal and re-add. Command4 deletes the whole preparer, so the
    // rows query adds every post's flag to the departments.
    ParentGone c = preparerDepartments();
    c.name = QStringLiteral("非本部门制单人设置 删除非本部门制单人");
    c.write = [](QWidget* w) { click(as<Preparers>(w)->Command4); };
    c.rows = QStringLiteral(
        "SELECT 岗位代号, 非本部门制单 FROM 岗位信息new UNION ALL SELECT "
        "岗位编号, 部门编号 FROM 报销部门设置");
    c.questions = {QStringLiteral("是否删除 [0101 财务部-出纳] 非本部门制单人？")};
    return c;
}

// The user picks 出纳 from the list read when the window opened: another console removed the
// post (and added P03 again as no preparer); the departments filed under P03 are not listed.
ParentGone preparerPick() {
    // Opens on 会计 (P02, one department), then picks 出纳 from the list read at opening. No question
    // is expected, since picking writes nothing.
    ParentGone c = preparerDepartments();
    c.name = QStringLiteral("非本部门制单人设置 选择制单人");
    c.open = []() -> QWidget* {
        auto* w = openFromMenu<Preparers>(QStringLiteral("非本部门制单人设置"));
        const int post = w->Combo1->findText(QStringLiteral("0101 财务部-会计"));
        w->Combo1->setCurrentIndex(post);
        emit w->Combo1->activated(post);
        return w->List1->count() == 1 ? w : nullptr;
    };
    c.write = [](QWidget* w) {
        QComboBox* combo = as<Preparers>(w)->Combo1;
        const int post = combo->findText(QStringLiteral("0101 财务部-出纳"));
        combo->setCurrentIndex(post);
        emit combo->activated(post);
    };
    c.questions = {};
    return c;
}

// ---- 专项权限设置: a grant's delete ----

// The grant of P03, moved to P01 by another console (and one of P03 added again): neither is
// deleted.
ParentGone grantDelete() {
    // Opens on grid row 3 and requires column 4 to show P03. The other console moves that grant to
    // department 01 and post P01, then adds a new P03 grant for 大额费用审核.
    return {
        .name = QStringLiteral("专项权限设置 删除"),
        .fixture = addLargeExpenseGrants,
        .open = []() -> QWidget* {
            auto* w = openLargeExpenseGrants();
            clickCell(w->MSFlexGrid1, 3, 1);
            // Returns nullptr when row 3 is not the P03 grant.
            return w->MSFlexGrid1->TextMatrix(3, 4) == QStringLiteral("P03") ? w : nullptr;
        },
        .remove = {QStringLiteral(
            "UPDATE 专项审核权限表 SET 部门代号 = '01', 岗位代号 = 'P01' WHERE 岗位代号 = 'P03'")},
        .addAgain = {QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES "
                                    "('大额费用审核', '0101', 'P03')")},
        .write = [](QWidget* w) { click(as<frm专项权限设置>(w)->Command7); },
        .rows = QStringLiteral("SELECT ID, 类型, 部门代号, 岗位代号 FROM 专项审核权限表"),
        .message = QStringLiteral("该权限设置已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                auto* window = as<frm专项权限设置>(w);
                // The grid keeps one header row, so Rows is the table's row count plus one. For
                // example, three grants give four rows. Command7 must also be disabled, since
                // nothing is selected.
                return !window->Command7->isEnabled() &&
                       window->MSFlexGrid1->Rows() ==
                           table(QStringLiteral("SELECT ID FROM 专项审核权限表")).size() + 1;
            },
        .questions = {QStringLiteral("确认要删除？")},
        .endsOnList = true,
    };
}

}  // namespace

// The eleven cases, in the order the list gives them.
QList<ParentGone> parentGoneOrganization() {
    return {groupRights(),    groupRightsOfAGoneItem(), groupPosts(),         groupDelete(),
            groupPick(),      menuItemDelete(),         menuItemUnderANode(), preparerDepartments(),
            preparerDelete(), preparerPick(),           grantDelete()};
}

}  // namespace testsupport
