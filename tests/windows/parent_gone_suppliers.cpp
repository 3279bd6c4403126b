/*
 * Builds the parent-gone cases of the supplier window, where supplier S1's tab rows (services,
 * departments, basic details) are filed by its code 供应商编号 rather than by its row ID. supplierRows
 * makes a case from a label, the user's write and whether the removal also takes S1's services.
 * The other console deletes supplier row ID 1 and adds 乙公司 as ID 2 under the same code S1.
 * serviceEdited copies one such case and opens it on the services tab; parentGoneSuppliers lists
 * five cases.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "contracts/suppliers.h"
#include "editor_tables.h"
#include "parent_gone.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 供应商设置: the tabs' rows filed by the supplier's 供应商编号 ----

using Suppliers = frm供应商设置;

Suppliers* openOnS1() {
    auto* w = openFromMenu<Suppliers>(QStringLiteral("供应商设置"));
    // Finds the grid row whose column 1 holds S1 and clicks it.
    clickRow(w->MSFlexGrid1, rowOf(w->MSFlexGrid1, 1, QStringLiteral("S1")));
    return w;
}

// Supplier S1 with its service 保洁.
ParentGone supplierRows(const QString& write, std::function<void(QWidget*)> act,
                        ChildRows services) {
    // The supplier row goes by its ID only. With ChildRows::Removed the services filed under S1 go
    // too; with Stay, 保洁 stays under S1 and is then shared by the re-added ID 2.
    QStringList remove{QStringLiteral("DELETE FROM 供方信息 WHERE ID = 1")};
    if (services == ChildRows::Removed) {
        remove << QStringLiteral("DELETE FROM 供方服务内容信息 WHERE 供应商编号 = 'S1'");
    }
    // The label is appended to the window name, for example 供应商设置 修改服务.
    return {
        QStringLiteral("供应商设置 ") + write,
        [](FixtureDb& db) {
            db.addOrganization();
            db.exec(
                QStringLiteral("INSERT INTO 供方信息 (ID, 供应商编号, 供应商名称, 开始日期) "
                               "VALUES (1, 'S1', '甲公司', '2020-01-01')"));
            db.exec(
                QStringLiteral("INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期) "
                               "VALUES ('S1', '保洁', '2020-01-01')"));
        },
        [] { return openOnS1(); },
        remove,
        {QStringLiteral("INSERT INTO 供方信息 (ID, 供应商编号, 供应商名称, 开始日期) VALUES "
                        "(2, 'S1', '乙公司', '2026-01-01')")},
        std::move(act),
        QStringLiteral("SELECT '服务', 供应商编号, 服务内容, 开始日期, 结束日期, 备注 FROM "
                       "供方服务内容信息 UNION ALL SELECT '部门', 供应商编号, 职能部门编号, NULL, "
                       "NULL, NULL FROM 供方对应部门 UNION ALL SELECT '资料', 供应商编号, "
                       "中文名称, NULL, NULL, NULL FROM 供方单位基本信息"),
        QStringLiteral("该供应商已不存在，列表将重新读取"),
        [](QWidget* w) {
            auto* s = as<Suppliers>(w);
            // Text22 must be empty and MSFlexGrid2 must hold only its header row.
            return s->Text22->text().isEmpty() && s->MSFlexGrid2->Rows() == 1;
        },
    };
}

// The service shown on its tab, as the user picked it: the other console removes the supplier
// only, its service stays.
ParentGone serviceEdited() {
    // Stay keeps 保洁 under S1, so the edit of the shown service is checked against a service that
    // still exists.
    ParentGone row = supplierRows(
        QStringLiteral("修改服务"),
        [](QWidget* w) {
            auto* s = as<Suppliers>(w);
            s->Text24->setText(QStringLiteral("维修"));
            click(s->Command9);
        },
        ChildRows::Stay);
    row.open = [] {
        Suppliers* w = openOnS1();
        // Tab 2 and grid row 1 put the service 保洁 in front of the user before the removal.
        w->SSTab1->setCurrentIndex(2);
        clickRow(w->MSFlexGrid2, 1);
        return w;
    };
    return row;
}

}  // namespace

// Five cases: one service edit, and four writes whose removal also takes S1's services.
QList<ParentGone> parentGoneSuppliers() {
    return {
        serviceEdited(),
        supplierRows(
            QStringLiteral("基本信息"),
            [](QWidget* w) {
                auto* s = as<Suppliers>(w);
                s->Text8->setText(QStringLiteral("甲公司全称"));
                click(s->Command5);
            },
            ChildRows::Removed),
        supplierRows(
            QStringLiteral("新增服务"),
            [](QWidget* w) {
                auto* s = as<Suppliers>(w);
                // Command10 starts a new service, filled in before Command9 saves it.
                click(s->Command10);
                s->Text24->setText(QStringLiteral("维修"));
                s->Text25->setText(QStringLiteral("2026-01-01"));
                click(s->Command9);
            },
            ChildRows::Removed),
        supplierRows(
            QStringLiteral("终止服务"),
            [](QWidget* w) {
                auto* s = as<Suppliers>(w);
                clickRow(s->MSFlexGrid2, 1);
                // Picks the service's row, then Command8 ends it.
                click(s->Command8);
            },
            ChildRows::Removed),
        supplierRows(
            QStringLiteral("对应部门"),
            [](QWidget* w) {
                auto* s = as<Suppliers>(w);
                // Ticks department $0101 in the tree, then Command12 saves the departments.
                s->TreeView1->Node(QStringLiteral("$0101"))->setChecked(true);
                click(s->Command12);
            },
            ChildRows::Removed),
    };
}

}  // namespace testsupport
