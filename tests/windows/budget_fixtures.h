#pragma once

#include <QTabWidget>
#include <functional>

#include "budget/budget_window.h"
#include "fixture_db.h"
#include "platform/flex_grid.h"
#include "window_test.h"

// The budget system the window tables share: system S1 (identity 1), shown on a tab of the
// window as the user picks it.
namespace testsupport {

inline void budgetSystemS1(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 预算体系索引 (ID, 体系编号, 体系名称, 预算计划字, "
                       "部门类别代号, 预算类型, 预算控制, 起始日期) VALUES (1, 'S1', "
                       "'一号体系', '字', '01', '预算主表', '月度控制', '2026-01-01')"));
}

inline std::function<QWidget*()> openBudgetTab(int tab) {
    return [tab] {
        auto* w = openFromMenu<Frm预算计划体系设置>(QStringLiteral("预算计划体系设置"));
        clickRow(w->MSFlexGrid1, 1);
        w->SSTab1->setCurrentIndex(tab);
        return w;
    };
}

}  // namespace testsupport
