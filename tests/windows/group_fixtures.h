#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "fixture_db.h"
#include "organization/permission_groups.h"
#include "organization/review_permissions.h"
#include "window_test.h"

// The menu and groups the 组策略 tables share: module 系统设置 with its item 系统权限设置, and the
// window showing a group as the user picks it.
namespace testsupport {

inline void addSettingsMenu(FixtureDb& db) {
    db.exec(
        QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo) "
                       "VALUES ('系统设置', '系统设置', '系统设置')"));
    db.exec(
        QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, "
                       "SuperiorModuleID) VALUES ('系统权限设置', '系统权限设置', '系统设置', "
                       "'系统设置')"));
}

// The window on the group at row of its list; null unless that group is code.
inline QWidget* openGroupAt(int row, const QString& code) {
    auto* w = openFromMenu<frmRole>(QStringLiteral("组策略"));
    clickListItem(w->List1, row);
    return w->Text1->text() == code ? w : nullptr;
}

// 专项权限设置's three 大额费用审核 grants: 01/P01, 0101/P02, 0101/P03.
inline void addLargeExpenseGrants(FixtureDb& db) {
    db.addOrganization();
    for (const auto& [dept, post] : {std::pair{"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}}) {
        db.exec(QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES "
                               "('大额费用审核', ?, ?)"),
                {QString::fromUtf8(dept), QString::fromUtf8(post)});
    }
}

// The window listing the grants of its first type, as the user picks the type.
inline frm专项权限设置* openLargeExpenseGrants() {
    auto* w = openFromMenu<frm专项权限设置>(QStringLiteral("专项权限设置"));
    w->Combo1->setCurrentIndex(0);
    emit w->Combo1->activated(0);
    return w;
}

}  // namespace testsupport
