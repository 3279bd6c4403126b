/*
 * Builds parent-gone cases for four settings windows: bonus approval flows, sign-off flows,
 * contract-type routes and suppliers. Each builder seeds one parent with one or two child rows and
 * opens the window on it. It returns a ParentGone carrying SQL that removes the parent (and, in
 * three of the four, its seeded child rows), SQL that adds another parent with the same key, the
 * write to try, a query over the child tables, the message text and a readAgain check.
 * parentGoneFlows calls the builders with the writes to try.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "approvals/bonus_flows.h"
#include "approvals/signoff_flows.h"
#include "contracts/contract_types.h"
#include "contracts/suppliers.h"
#include "editor_tables.h"
#include "parent_gone.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 奖金类审批流程设置: steps filed by the flow's 编号 ----

using Bonus = frm奖金类审批流程设置;

// Flow JL-000001 with two detail steps, 序 1 and 2, both at department 0101 and post P02.
void bonusFixture(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) VALUES "
                       "(1, 'JL-000001', '|0101 财务部', 1)"));
    for (int n = 1; n <= 2; ++n) {
        db.exec(QStringLiteral("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES "
                               "('JL-000001', ?, '0101', 'P02')"),
                {n});
    }
}

// Clicks grid row 1, which holds the only flow the fixture adds.
QWidget* openBonus() {
    auto* w = openFromMenu<Bonus>(QStringLiteral("奖金类审批流程设置"), {1400, 1000});
    clickRow(w->MSFlexGrid1, 1);
    return w;
}

// Positional aggregate initialization fills the fields in ParentGone's declaration order: name,
// fixture, open, remove, addAgain, write, rows, message, readAgain. questions and again keep their
// defaults, so a field inserted before these would shift every value. The flow added again keeps
// 编号 JL-000001 under ID 2; the rows query orders by ID but leaves it out.
ParentGone bonus(const QString& write, std::function<void(QWidget*)> act) {
    return {
        QStringLiteral("奖金类审批流程设置 ") + write,
        bonusFixture,
        openBonus,
        {QStringLiteral("DELETE FROM 奖金类审批流程设置 WHERE ID = 1"),
         QStringLiteral("DELETE FROM 奖金类审批流程详细 WHERE 编号 = 'JL-000001'")},
        {QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) VALUES "
                        "(2, 'JL-000001', NULL, 1)")},
        std::move(act),
        QStringLiteral("SELECT 编号, 序, 部门, 岗位 FROM 奖金类审批流程详细 ORDER BY ID"),
        QStringLiteral("该审批流程已不存在，列表将重新读取"),
        [](QWidget* w) { return as<Bonus>(w)->SelectedFlow().isEmpty(); },
    };
}

// ---- 签报流程设置: nodes filed by the flow's 流程代号 ----

using Signoff = frm签报流程设置;

ParentGone signoffNodes() {
    return {
        QStringLiteral("签报流程设置 移除节点"),
        [](FixtureDb& db) {
            db.addOrganization();
            db.exec(
                QStringLiteral("INSERT INTO 签报流程 (ID, 流程代号, 流程名称, 签报类别, "
                               "部门类别, 设置日期) VALUES (1, 'F', '流程F', '减免签报', "
                               "'01', '2026-01-05')"));
            // Flow F of category 减免签报 gets nodes P02 and P03 under department 0101, with 顺序 1 and
            // 2.
            int number = 0;
            for (const char* post : {"P02", "P03"}) {
                db.exec(QStringLiteral("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, "
                                       "顺序) VALUES ('F', '0101', ?, ?)"),
                        {QString::fromUtf8(post), ++number});
            }
        },
        [] {
            auto* w = openFromMenu<Signoff>(QStringLiteral("签报流程设置"));
            // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so
            // the signal is emitted by hand for the window's handler to run as after a pick.
            const int type = w->Combo1->findText(QStringLiteral("减免签报"));
            w->Combo1->setCurrentIndex(type);
            emit w->Combo1->activated(type);
            clickRow(w->MSFlexGrid1, 1);
            return w;
        },
        {QStringLiteral("DELETE FROM 签报流程 WHERE ID = 1"),
         QStringLiteral("DELETE FROM 签报流程设置 WHERE 流程代号 = 'F'")},
        {QStringLiteral("INSERT INTO 签报流程 (ID, 流程代号, 流程名称, 签报类别, 部门类别, "
                        "设置日期) VALUES (2, 'F', '流程F', '减免签报', '01', '2026-02-01')")},
        [](QWidget* w) {
            QListWidget* list = as<Signoff>(w)->List2;
            // The first node is clicked with the mouse at the centre of its item rectangle in the
            // viewport, instead of having its selection set directly.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0)).center());
            click(as<Signoff>(w)->Command2);
        },
        QStringLiteral("SELECT 流程代号, 岗位编号, 顺序 FROM 签报流程设置 ORDER BY ID"),
        QStringLiteral("该签报流程已不存在，列表将重新读取"),
        [](QWidget* w) { return as<Signoff>(w)->List2->count() == 0; },
    };
}

// ---- 合同类型设置: the route filed by the type's 合同类型编号 ----

using ContractTypes = frm合同类型设置;

// The type's delete leaves its route in its table.
ParentGone contractRoute(const QString& write, std::function<void(QWidget*)> act) {
    // The type is public and only the type is deleted, so its two route steps stay. The window
    // opens without picking a row, and readAgain only checks that Text2 no longer shows 甲.
    return {
        QStringLiteral("合同类型设置 ") + write,
        [](FixtureDb& db) {
            db.addOrganization();
            db.exec(
                QStringLiteral("INSERT INTO 合同类型 (ID, 合同类型编号, 合同类型, 合同类别, "
                               "单级流转, 部门主管审批, 公用) VALUES (1, 'HT01', '甲', "
                               "'付款合同', 0, 0, 1)"));
            // 环节序号 counts 1 and 2 in step order: department 01 with P01, then 0101 with P02.
            int number = 0;
            for (const auto& [dept, post] : {std::pair{"01", "P01"}, {"0101", "P02"}}) {
                db.exec(QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, "
                                       "岗位编号, 决策权, 环节序号) VALUES ('HT01', ?, ?, 0, ?)"),
                        {QString::fromUtf8(dept), QString::fromUtf8(post), ++number});
            }
        },
        [] { return openFromMenu<ContractTypes>(QStringLiteral("合同类型设置")); },
        {QStringLiteral("DELETE FROM 合同类型 WHERE ID = 1")},
        {QStringLiteral("INSERT INTO 合同类型 (ID, 合同类型编号, 合同类型, 合同类别, 单级流转, "
                        "部门主管审批, 公用) VALUES (2, 'HT01', '乙', '付款合同', 0, 0, 1)")},
        std::move(act),
        QStringLiteral("SELECT 合同类型编号, 部门编号, 岗位编号, 决策权, 环节序号 FROM "
                       "合同类型流转路径设置 ORDER BY ID"),
        QStringLiteral("该合同类型已不存在，列表将重新读取"),
        [](QWidget* w) { return as<ContractTypes>(w)->Text2->text() != QStringLiteral("甲"); },
    };
}

// ---- 供应商设置: the tabs' rows filed by the supplier's 供应商编号 ----

using Suppliers = frm供应商设置;

// Removes the supplier together with its services. The rows query spans services, departments and
// basic information for every supplier, and readAgain only asks that Text22 is empty.
ParentGone supplierRows(const QString& write, std::function<void(QWidget*)> act) {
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
        [] {
            auto* w = openFromMenu<Suppliers>(QStringLiteral("供应商设置"));
            // S1 is found by its code in column 1, and that row is clicked.
            clickRow(w->MSFlexGrid1, rowOf(w->MSFlexGrid1, 1, QStringLiteral("S1")));
            return w;
        },
        {QStringLiteral("DELETE FROM 供方信息 WHERE ID = 1"),
         QStringLiteral("DELETE FROM 供方服务内容信息 WHERE 供应商编号 = 'S1'")},
        {QStringLiteral("INSERT INTO 供方信息 (ID, 供应商编号, 供应商名称, 开始日期) VALUES "
                        "(2, 'S1', '乙公司', '2026-01-01')")},
        std::move(act),
        QStringLiteral("SELECT '服务', 供应商编号, 服务内容, 结束日期 FROM 供方服务内容信息 "
                       "UNION ALL SELECT '部门', 供应商编号, 职能部门编号, NULL FROM 供方对应部门 "
                       "UNION ALL SELECT '资料', 供应商编号, 中文名称, NULL FROM 供方单位基本信息"),
        QStringLiteral("该供应商已不存在，列表将重新读取"),
        [](QWidget* w) { return as<Suppliers>(w)->Text22->text().isEmpty(); },
    };
}

}  // namespace

// Eleven cases: two bonus writes, the sign-off node removal, four route writes and four supplier
// writes.
QList<ParentGone> parentGoneFlows() {
    return {
        bonus(QStringLiteral("新增环节"),
              [](QWidget* w) {
                  auto* b = as<Bonus>(w);
                  // Command6 is clicked, the department and post are typed into Text1[0] and
                  // Text1[1], then Command2 is clicked.
                  click(b->Command6);
                  b->Text1[0]->setText(QStringLiteral("0101 财务部"));
                  b->Text1[1]->setText(QStringLiteral("P03 出纳[李四]"));
                  click(b->Command2);
              }),
        bonus(QStringLiteral("调整顺序"),
              [](QWidget* w) {
                  auto* b = as<Bonus>(w);
                  clickRow(b->MSFlexGrid2, 1);
                  // Step 1 is selected before Command8[0] is clicked.
                  click(b->Command8[0]);
              }),
        signoffNodes(),
        contractRoute(QStringLiteral("新增环节"),
                      [](QWidget* w) {
                          auto* c = as<ContractTypes>(w);
                          click(c->Command6);
                          c->Text13->setText(QStringLiteral("0101 财务部"));
                          c->Combo5->setEditText(QStringLiteral("P03 出纳 [李四]"));
                          click(c->Command9);
                      }),
        contractRoute(QStringLiteral("保存环节"),
                      [](QWidget* w) {
                          auto* c = as<ContractTypes>(w);
                          clickRow(c->MSFlexGrid2, 1);
                          // Check2 is set on route step 1 before Command9.
                          c->Check2->setChecked(true);
                          click(c->Command9);
                      }),
        contractRoute(QStringLiteral("环节下移"),
                      [](QWidget* w) {
                          auto* c = as<ContractTypes>(w);
                          clickRow(c->MSFlexGrid2, 1);
                          // Step 1 is moved with Command32[1], and the fixture's step 2 lies below
                          // it.
                          click(c->Command32[1]);
                      }),
        contractRoute(QStringLiteral("删除环节"),
                      [](QWidget* w) {
                          auto* c = as<ContractTypes>(w);
                          clickRow(c->MSFlexGrid2, 1);
                          click(c->Command8);
                      }),
        supplierRows(QStringLiteral("基本信息"),
                     [](QWidget* w) {
                         auto* s = as<Suppliers>(w);
                         s->Text8->setText(QStringLiteral("甲公司全称"));
                         click(s->Command5);
                     }),
        supplierRows(QStringLiteral("新增服务"),
                     [](QWidget* w) {
                         auto* s = as<Suppliers>(w);
                         // Command10 is clicked before the service and its start date are typed
                         // into Text24 and Text25, then Command9.
                         click(s->Command10);
                         s->Text24->setText(QStringLiteral("维修"));
                         s->Text25->setText(QStringLiteral("2026-01-01"));
                         click(s->Command9);
                     }),
        supplierRows(QStringLiteral("终止服务"),
                     [](QWidget* w) {
                         auto* s = as<Suppliers>(w);
                         clickRow(s->MSFlexGrid2, 1);
                         click(s->Command8);
                     }),
        supplierRows(QStringLiteral("对应部门"),
                     [](QWidget* w) {
                         auto* s = as<Suppliers>(w);
                         // Checks tree node $0101, then clicks Command12.
                         s->TreeView1->Node(QStringLiteral("$0101"))->setChecked(true);
                         click(s->Command12);
                     }),
    };
}

}  // namespace testsupport
