#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "fixture_db.h"
#include "organization/permission_groups.h"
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
    QListWidgetItem* item = w->List1->item(row);
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                      w->List1->visualItemRect(item).center());
    return w->Text1->text() == code ? w : nullptr;
}

}  // namespace testsupport
