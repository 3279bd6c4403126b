#include <QPushButton>

#include "code_chosen.h"

#include "document_fixtures.h"
#include "documents/default_route.h"
#include "editor_tables.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 文件默认流转路径设置: 删除 and ↑/↓ act on a step without asking ----

using Route = frmXZ文件默认流转路径设置;

// A step deleted, then a new one started and given up.
CodeChosenRow routeAddGivenUp() {
    return {
        .name = QStringLiteral("文件默认流转路径设置 删除, 新增, 取消"),
        .fixture = documentRouteFixture,
        .open = openDocumentRoute,
        .path =
            [](QWidget* w, FixtureDb&) {
                auto* route = as<Route>(w);
                clickRow(route->MSFlexGrid2, 2);
                click(route->Command8);
                click(route->Command6);
                click(route->Command6);
            },
        .list = [](QWidget* w) { return as<Route>(w)->MSFlexGrid2; },
        .buttons =
            [](QWidget* w) {
                auto* route = as<Route>(w);
                return QList<QAbstractButton*>{route->Command8, route->Command9,
                                               route->Command32[0], route->Command32[1]};
            },
        .rows = QStringLiteral("SELECT ID, 文件编号, 部门编号, 岗位编号, 环节序号, 需要回复 FROM "
                               "XZ文件默认流转路径设置"),
        .remove = [](QWidget* w) -> QAbstractButton* { return as<Route>(w)->Command8; },
        .readAgain = leaveAndComeBack,
    };
}

}  // namespace

QList<CodeChosenRow> codeChosenDocuments() {
    return {routeAddGivenUp()};
}

}  // namespace testsupport
