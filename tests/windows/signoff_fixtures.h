#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <initializer_list>

#include "approvals/signoff_flows.h"
#include "fixture_db.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "window_test.h"

// The sign-off flow the window tables share: flow F (identity 1) of 减免签报, its nodes in
// 财务部 at the posts given, shown as the user picks it, and the nodes as the window lists them.
namespace testsupport {

inline void signoffFlowF(FixtureDb& db, std::initializer_list<const char*> posts) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 签报流程 (ID, 流程代号, 流程名称, 签报类别, 部门类别, "
                       "设置日期) VALUES (1, 'F', '流程F', '减免签报', '01', '2026-01-05')"));
    int number = 0;
    for (const char* post : posts) {
        db.exec(QStringLiteral("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) "
                               "VALUES ('F', '0101', ?, ?)"),
                {QString::fromUtf8(post), ++number});
    }
}

inline QWidget* openSignoffFlowF() {
    auto* w = openFromMenu<frm签报流程设置>(QStringLiteral("签报流程设置"));
    const int type = w->Combo1->findText(QStringLiteral("减免签报"));
    w->Combo1->setCurrentIndex(type);
    emit w->Combo1->activated(type);
    clickRow(w->MSFlexGrid1, 1);
    return w;
}

// The identities of the nodes the window lists, in its order.
inline QString listedNodes(QWidget* w) {
    const QListWidget* nodes = dynamic_cast<frm签报流程设置*>(w)->List2;
    QStringList ids;
    for (int i = 0; i < nodes->count(); ++i) {
        ids << QString::number(platform::ItemData(nodes, i));
    }
    return ids.join(QLatin1Char(' '));
}

}  // namespace testsupport
