#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "code_chosen.h"

#include "editor_tables.h"
#include "group_fixtures.h"
#include "organization/permission_groups.h"
#include "organization/review_permissions.h"
#include "platform/flex_grid.h"
#include "window_test.h"

namespace testsupport {

namespace {

void clickItem(QListWidget* list, int index) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(index)).center());
}

}  // namespace

QList<CodeChosenRow> codeChosenOrganization() {
    return {
        // 组策略: the user takes a post off the group's list; Qt would mark the next one.
        {
            .name = QStringLiteral("组策略 对应岗位 取消"),
            .fixture =
                [](FixtureDb& db) {
                    db.addOrganization();
                    db.exec(
                        QStringLiteral("INSERT INTO [Group] (GroupID, GroupName, FileLevel) "
                                       "VALUES ('01', '管理组', 1)"));
                    for (const char* post : {"P01", "P02", "P03"}) {
                        db.exec(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, "
                                               "授权) VALUES ('01', ?, 1)"),
                                {QString::fromUtf8(post)});
                    }
                },
            .open = []() -> QWidget* {
                auto* w = openFromMenu<frmRole>(QStringLiteral("组策略"));
                clickItem(w->List1, 0);
                return w->List3->count() == 3 ? w : nullptr;
            },
            .path =
                [](QWidget* w, FixtureDb&) {
                    auto* window = as<frmRole>(w);
                    clickItem(window->List3, 0);
                    click(window->Command6);
                    QCOMPARE(window->List3->count(), 2);
                },
            .list = [](QWidget* w) -> QWidget* { return as<frmRole>(w)->List3; },
            .buttons = [](QWidget* w) { return QList<QAbstractButton*>{as<frmRole>(w)->Command6}; },
            // 取消 changes the list only; 保存 writes it.
            .rows = QStringLiteral("SELECT 组代号, 岗位代号 FROM 岗位权限设置"),
        },
        // 专项权限设置: "确认要删除？" names no grant, so the next 删除 would ask it again.
        {
            .name = QStringLiteral("专项权限设置 删除"),
            .fixture = addLargeExpenseGrants,
            .open = []() -> QWidget* {
                auto* w = openLargeExpenseGrants();
                return w->MSFlexGrid1->Rows() == 4 ? w : nullptr;
            },
            .path =
                [](QWidget* w, FixtureDb&) {
                    auto* window = as<frm专项权限设置>(w);
                    clickCell(window->MSFlexGrid1, 2, 1);
                    click(window->Command7);
                },
            .list = [](QWidget* w) -> QWidget* { return as<frm专项权限设置>(w)->MSFlexGrid1; },
            .buttons =
                [](QWidget* w) {
                    return QList<QAbstractButton*>{as<frm专项权限设置>(w)->Command7};
                },
            .rows = QStringLiteral("SELECT 类型, 部门代号, 岗位代号 FROM 专项审核权限表"),
            .messages = {QStringLiteral("确认要删除？")},
            .remove = [](QWidget* w) -> QAbstractButton* {
                return as<frm专项权限设置>(w)->Command7;
            },
        },
    };
}

}  // namespace testsupport
