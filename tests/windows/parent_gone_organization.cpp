#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "parent_gone.h"

#include "accounts/account_editor.h"
#include "accounts/account_picker.h"
#include "accounts/expense_categories.h"
#include "charges/management_projects.h"
#include "document_fixtures.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "documents/using_departments.h"
#include "editor_tables.h"
#include "group_fixtures.h"
#include "modal.h"
#include "organization/permission_groups.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 会计科目类别设置: the accounts of a category, filed under its name ----

// Picks the account in the account picker the window opened, as the user does.
void pickAccount(const QString& code) {
    auto* picker = platform::forms::existing<frm会计科目浏览>();
    QVERIFY(picker != nullptr);
    platform::TreeNode* node = picker->TreeView1->Node(QLatin1Char('$') + code);
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    QTest::mouseClick(picker->TreeView1->viewport(), Qt::LeftButton, {},
                      picker->TreeView1->visualItemRect(node).center());
    picker->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ParentGone categoryAccounts() {
    using W = frm会计科目类别设置;
    return {
        QStringLiteral("会计科目类别设置 对应科目"),
        [](FixtureDb& db) {
            for (const char* code : {"2202", "6602"}) {
                db.exec(
                    QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 预算, 非预算, "
                                   "其他, 支出项, 备注) VALUES (?, ?, 1, 0, 0, 0, '')"),
                    {QString::fromUtf8(code), QStringLiteral("科目") + QString::fromUtf8(code)});
            }
            db.exec(QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES ('差旅费用', 0)"));
            db.exec(
                QStringLiteral("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) "
                               "VALUES ('差旅费用', '6602', '科目6602')"));
        },
        [] {
            auto* w = openFromMenu<W>(QStringLiteral("会计科目类别设置"));
            clickCell(w->MSFlexGrid1, 1, 3);
            return w->Picture1->isVisible() ? w : nullptr;
        },
        {QStringLiteral("UPDATE 科目类别 SET 类别 = '差旅费用2' WHERE 类别 = '差旅费用'")},
        {QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES ('差旅费用', 0)")},
        [](QWidget* w) {
            W* window = as<W>(w);
            QTest::mouseClick(window->Command1, Qt::LeftButton);
            pickAccount(QStringLiteral("2202"));
            clickCell(window->MSFlexGrid2, window->MSFlexGrid2->Rows() - 1, 3);
        },
        QStringLiteral("SELECT ID, 类别, 科目代号, 科目名称 FROM 科目类别对应科目"),
        QStringLiteral("该类别已不存在，列表将重新读取"),
        [](QWidget* w) {
            W* window = as<W>(w);
            QStringList names;
            for (int r = 1; r < window->MSFlexGrid1->Rows() - 1; ++r) {
                names << window->MSFlexGrid1->TextMatrix(r, 1);
            }
            return !window->Picture1->isVisible() &&
                   names == table(QStringLiteral("SELECT 类别 FROM 科目类别 ORDER BY 类别"));
        },
    };
}

// ---- 会计科目设置: a child account, filed under its parent's code ----

ParentGone childAccount() {
    using W = frm会计科目设置;
    return {
        QStringLiteral("会计科目设置 下级科目"),
        [](FixtureDb& db) {
            for (const auto& [code, parent] : {std::pair{"1002", ""}, {"100201", "1002"}}) {
                db.exec(
                    QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, "
                                   "预算, 非预算, 其他, 支出项, 备注) VALUES (?, '科目', ?, "
                                   "1, 0, 0, 0, '')"),
                    {QString::fromUtf8(code), *parent ? QVariant(QString::fromUtf8(parent))
                                                      : QVariant(QMetaType::fromType<QString>())});
            }
        },
        [] {
            auto* w = openFromMenu<W>(QStringLiteral("会计科目设置"));
            platform::TreeNode* node = w->TreeView1->Node(QStringLiteral("$1002"));
            node->EnsureVisible();
            QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                              w->TreeView1->visualItemRect(node).center());
            w->Check1->click();
            return w->Text1[2]->text() == QStringLiteral("1002") ? w : nullptr;
        },
        {QStringLiteral("DELETE FROM 财务科目 WHERE 科目代号 = '1002'")},
        {QStringLiteral(
            "INSERT INTO 财务科目 (科目代号, 科目名称, 预算, 非预算, 其他, 支出项, 备注) "
            "VALUES ('1002', '另一科目', 1, 0, 0, 0, '')")},
        [](QWidget* w) {
            W* window = as<W>(w);
            window->Text1[0]->setText(QStringLiteral("100202"));
            window->Text1[1]->setText(QStringLiteral("农业银行"));
            click(window->comSave);
        },
        QStringLiteral("SELECT ID, 科目代号, 上级科目代号 FROM 财务科目"),
        QStringLiteral("该科目已不存在，科目列表将重新读取"),
        [](QWidget* w) {
            W* window = as<W>(w);
            return !window->Check1->isChecked() && window->Text1[0]->text().isEmpty();
        },
    };
}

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

// The list read again, nothing selected and the editor empty.
bool groupsReadAgain(QWidget* w) {
    auto* window = as<frmRole>(w);
    return platform::ListIndex(window->List1) < 0 && window->Text1->text().isEmpty() &&
           window->List3->count() == 0 &&
           window->List1->count() == table(QStringLiteral("SELECT UniqueID FROM [Group]")).size();
}

ParentGone groupRights() {
    return {
        QStringLiteral("组策略 权限"),
        groupFixture,
        openGroup,
        kGroupRemoved,
        kGroupAddedAgain,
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
        QStringLiteral("SELECT ID, GroupID, FormName, Memo, Popedom FROM GroupPrivilege"),
        QStringLiteral("该组策略已不存在，列表将重新读取"),
        groupsReadAgain,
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
        QStringLiteral("组策略 对应部门岗位设置"),
        groupFixture,
        openGroup,
        kGroupRemoved,
        kGroupAddedAgain,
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
        QStringLiteral("SELECT ID, 组代号, 岗位代号, 授权 FROM 岗位权限设置"),
        QStringLiteral("该组策略已不存在，列表将重新读取"),
        groupsReadAgain,
    };
}

// ---- 文件类型的使用部门: the departments of a document, filed under its number ----

ParentGone documentUsers() {
    using W = FrmXZ文件类型及名称设置;
    return {
        QStringLiteral("文件类型的使用部门 保存"),
        [](FixtureDb& db) {
            documentCatalogueFixture(db);
            db.exec(QStringLiteral("UPDATE XZ文件名称 SET 公用 = 0 WHERE 文件编号 = 'A2'"));
            db.exec(
                QStringLiteral("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('A2', "
                               "'0101')"));
        },
        openCatalogueOnA2,
        {kRemoveA2},
        {QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用) "
                        "VALUES ('A2', '另一文件', '01', '多级', 0)")},
        [](QWidget* w) {
            QVERIFY(whileModal<UsingDeptDialog>(
                [w] { click(as<W>(w)->Command15); },
                [](UsingDeptDialog& dialog) {
                    click(dialog.Command1);
                    click(dialog.Command5);
                    dialog.TreeView1->setSelectedItem(
                        dialog.TreeView1->Node(QStringLiteral("$0102")));
                    QTest::mouseClick(dialog.Label3[0], Qt::LeftButton);
                    click(dialog.Command2);
                    // The rows the table holds under the number, and nothing not saved.
                    QCOMPARE(dialog.MSFlexGrid1->Rows() - 1,
                             table(QStringLiteral("SELECT ID FROM 文件使用部门设置")).size());
                }));
        },
        QStringLiteral("SELECT ID, 文件编号, 部门 FROM 文件使用部门设置"),
        QStringLiteral("该文件已不存在，列表将重新读取"),
    };
}

// ---- 文件类型及名称设置: a document's attachments, filed under its number ----

ParentGone documentAttachment() {
    using W = FrmXZ文件类型及名称设置;
    return {
        QStringLiteral("文件类型及名称设置 附件"),
        documentCatalogueFixture,
        openCatalogueOnA2,
        {kRemoveA2},
        {kAddA2Again},
        [](QWidget* w) {
            W* window = as<W>(w);
            click(window->Command11);
            window->Combo1->setEditText(QStringLiteral("txt"));
            saveAttachment(window, QStringLiteral("请示附件"), QStringLiteral("附件.txt"), "附件");
        },
        QStringLiteral("SELECT ID, 模板标题, 行政文件ID, 文件编号 FROM XZ文件附件模板"),
        QStringLiteral("该文件已不存在，列表将重新读取"),
        [](QWidget* w) { return as<W>(w)->Text3->text().isEmpty(); },
    };
}

// ---- 文件类型及名称设置: a new document, filed under its type's code ----

ParentGone documentOfAType() {
    using W = FrmXZ文件类型及名称设置;
    return {
        QStringLiteral("文件类型及名称设置 新增文件"),
        documentCatalogueFixture,
        [] {
            auto* w = openFromMenu<W>(QStringLiteral("文件类型及名称设置"));
            clickRow(w->MSFlexGrid1, 1);
            return w->Text1->text() == QStringLiteral("01") ? w : nullptr;
        },
        {QStringLiteral("DELETE FROM XZ文件类型 WHERE 类型编号 = '01'")},
        {QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '另一类型')")},
        [](QWidget* w) {
            W* window = as<W>(w);
            click(window->Command6);
            window->Text3->setText(QStringLiteral("A9"));
            window->Text4->setText(QStringLiteral("文件A9"));
            click(window->Command5);
        },
        QStringLiteral("SELECT ID, 文件编号, 文件类型 FROM XZ文件名称"),
        QStringLiteral("该文件类型已不存在，列表将重新读取"),
        [](QWidget* w) {
            W* window = as<W>(w);
            return window->Text3->text().isEmpty() &&
                   window->MSFlexGrid1->Rows() - 1 ==
                       table(QStringLiteral("SELECT ID FROM XZ文件类型")).size();
        },
    };
}

// ---- 管理项目设置: a project's lock row, filed under its code ----

ParentGone projectLock() {
    using W = frm管理处设置;
    return {
        QStringLiteral("管理项目设置 产业信息锁定"),
        [](FixtureDb& db) {
            db.addOrganization();
            for (const char* code : {"GL01", "GL02"}) {
                db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 开始日期) "
                                       "VALUES (?, '项目', '2026-01-05')"),
                        {QString::fromUtf8(code)});
            }
        },
        [] {
            auto* w = openFromMenu<W>(QStringLiteral("管理项目设置"));
            clickRow(w->Grid6, 2);
            return w->Text9(0) == QStringLiteral("GL02") ? w : nullptr;
        },
        {QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH = 'GL02'")},
        {QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 开始日期) VALUES ('GL02', "
                        "'新项目', '2026-03-01')")},
        [](QWidget* w) { as<W>(w)->Check1->click(); },
        QStringLiteral("SELECT ID, 管理处, 锁定 FROM 房产信息编辑设定"),
        QStringLiteral("该项目已不存在，列表将重新读取"),
        [](QWidget* w) {
            W* window = as<W>(w);
            return window->Text9(0).isEmpty() && !window->Check1->isEnabled() &&
                   window->Grid6->Rows() - 1 ==
                       table(QStringLiteral("SELECT GYD_ID FROM 设置管理处")).size();
        },
    };
}

}  // namespace

QList<ParentGone> parentGoneOrganization() {
    QList<ParentGone> all = {categoryAccounts(),       childAccount(),       groupRights(),
                             groupRightsOfAGoneItem(), groupPosts(),         projectLock(),
                             documentUsers(),          documentAttachment(), documentOfAType()};
    return all;
}

}  // namespace testsupport
