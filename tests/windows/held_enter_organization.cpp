/*
 * Builds the held-Enter rows for four deletes in the organization windows: a group policy, a
 * 专项权限设置 grant, a 非本部门制单人 post and one department of that post. Each row seeds the database, opens
 * the window on the record, and names the delete button, the query whose rows are counted and the
 * confirmation expected. The two preparer rows share the preparers fixture and openPreparer.
 */
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "held_enter.h"

#include "editor_tables.h"
#include "group_fixtures.h"
#include "organization/cross_department_preparers.h"
#include "organization/permission_groups.h"
#include "organization/review_permissions.h"
#include "platform/flex_grid.h"
#include "window_test.h"

namespace testsupport {

namespace {

using Preparers = Frm非本部门制单人设置;

// P02 会计 and P03 出纳 prepare claims; P03 for 总公司, 财务部 and 物业一部.
void preparers(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("UPDATE 岗位信息new SET 非本部门制单 = 1 WHERE 岗位代号 IN ('P02', 'P03')"));
    // P03 gets three departments, which is the count openPreparer checks for.
    for (const char* dept : {"01", "0101", "0102"}) {
        db.exec(QStringLiteral("INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('P03', ?)"),
                {QString::fromUtf8(dept)});
    }
}

// The window on P03 出纳, as the user picks it.
Preparers* openPreparer() {
    auto* w = openFromMenu<Preparers>(QStringLiteral("非本部门制单人设置"));
    // findText gives -1 when the entry is missing, which leaves no post chosen.
    const int post = w->Combo1->findText(QStringLiteral("0101 财务部-出纳"));
    w->Combo1->setCurrentIndex(post);
    // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so it is
    // emitted here to run the window's handling of a pick.
    emit w->Combo1->activated(post);
    // Returns null unless the list shows P03's three departments, so a window that did not load
    // them is not used.
    return w->List1->count() == 3 ? w : nullptr;
}

}  // namespace

QList<HeldEnterRow> heldEnterOrganization() {
    return {
        {
            .name = QStringLiteral("组策略 删除"),
            .fixture =
                [](FixtureDb& db) {
                    db.addOrganization();
                    // Three groups, 01 to 03, each with FileLevel 1; the window is opened on 02,
                    // whose name 财务组 the expected question holds.
                    for (const auto& [code, name] :
                         {std::pair{"01", "管理组"}, {"02", "财务组"}, {"03", "审计组"}}) {
                        db.exec(QStringLiteral("INSERT INTO [Group] (GroupID, GroupName, "
                                               "FileLevel) VALUES (?, ?, 1)"),
                                {QString::fromUtf8(code), QString::fromUtf8(name)});
                    }
                },
            .open = [] { return openGroupAt(1, QStringLiteral("02")); },
            .remove = [](QWidget* w) { return as<frmRole>(w)->Command3; },
            .records = QStringLiteral("SELECT GroupID FROM [Group]"),
            .messages = {QStringLiteral("是否需要删除组策略：财务组")},
        },
        {
            .name = QStringLiteral("专项权限设置 删除"),
            .fixture = addLargeExpenseGrants,
            .open = []() -> QWidget* {
                auto* w = openLargeExpenseGrants();
                // A window of its own, not one of the main window's.
                QApplication::setActiveWindow(w);
                clickCell(w->MSFlexGrid1, 2, 1);
                return w;
            },
            .remove = [](QWidget* w) { return as<frm专项权限设置>(w)->Command7; },
            .records = QStringLiteral("SELECT 岗位代号 FROM 专项审核权限表"),
            .messages = {QStringLiteral("确认要删除？")},
        },
        {
            .name = QStringLiteral("非本部门制单人设置 删除非本部门制单人"),
            .fixture = preparers,
            .open = openPreparer,
            .remove = [](QWidget* w) { return as<Preparers>(w)->Command4; },
            .records = QStringLiteral("SELECT 岗位代号 FROM 岗位信息new WHERE 非本部门制单 = 1"),
            .messages = {QStringLiteral("是否删除 [0101 财务部-出纳] 非本部门制单人？")},
            .focus = [](QWidget* w) -> QWidget* { return as<Preparers>(w)->Combo1; },
        },
        {
            .name = QStringLiteral("非本部门制单人设置 移除部门"),
            .fixture = preparers,
            .open = []() -> QWidget* {
                // The department is only clicked when openPreparer did not return null.
                Preparers* w = openPreparer();
                if (w != nullptr) {
                    clickListItem(w->List1, 1);
                }
                return w;
            },
            .remove = [](QWidget* w) { return as<Preparers>(w)->Command2; },
            .records = QStringLiteral("SELECT 部门编号 FROM 报销部门设置"),
            .messages = {QStringLiteral("是否取消 [0101 财务部] 非本部门设置？")},
        },
    };
}

}  // namespace testsupport
