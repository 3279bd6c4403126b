#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTest>

#include "budget/budget_window.h"
#include "budget_fixture.h"
#include "controls.h"
#include "platform/tree_view.h"
#include "window_test.h"

// What the adjustment tab's tests share.
namespace adjusttest {

using W = Frm预算计划体系设置;

using budgettest::openBudget;

// Opens the window, selects the system and shows the adjustment tab.
inline W* openOn(const QString& system) {
    W* w = openBudget();
    const int row = testsupport::rowOf(w->MSFlexGrid1, 1, system);
    if (row < 1) {
        QTest::qFail(qPrintable(QStringLiteral("no system %1").arg(system)), __FILE__, __LINE__);
        return w;
    }
    testsupport::clickRow(w->MSFlexGrid1, row);
    w->SSTab1->setCurrentIndex(4);
    return w;
}

using testsupport::items;

// Where the node stands in the tree's viewport, scrolled into view.
inline QPoint nodePoint(platform::TreeView* tree, const QString& key) {
    platform::TreeNode* node = tree->Node(key);
    if (node == nullptr) {
        QTest::qFail(qPrintable(QStringLiteral("no node %1").arg(key)), __FILE__, __LINE__);
        return {};
    }
    node->EnsureVisible();
    return tree->visualItemRect(node).center();
}

// Clicks a node of the tree as the user does (the tree must be shown).
inline void clickNode(platform::TreeView* tree, const QString& key) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, nodePoint(tree, key));
}

// The steps of a path as "number:department:post", in number order.
inline QString steps(testsupport::FixtureDb& db, const QString& path) {
    return testsupport::table(
               db,
               QStringLiteral("SELECT 审批序号, 部门编号, 岗位编号 FROM 预算调整审批路径 "
                              "WHERE 审批路径编号 = ? ORDER BY 审批序号, ID"),
               {path})
        .join(QLatin1Char(' '))
        .replace(QLatin1Char('|'), QLatin1Char(':'));
}

}  // namespace adjusttest
