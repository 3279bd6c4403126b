#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "approvals/bonus_flows.h"
#include "approvals/signoff_flows.h"
#include "budget/budget_window.h"
#include "contracts/contract_types.h"
#include "contracts/suppliers.h"
#include "editor_tables.h"
#include "parent_gone.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 奖金类审批流程设置: steps filed by the flow's 编号 ----

using Bonus = frm奖金类审批流程设置;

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

QWidget* openBonus() {
    auto* w = openFromMenu<Bonus>(QStringLiteral("奖金类审批流程设置"), {1400, 1000});
    clickRow(w->MSFlexGrid1, 1);
    return w;
}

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
            int number = 0;
            for (const char* post : {"P02", "P03"}) {
                db.exec(QStringLiteral("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, "
                                       "顺序) VALUES ('F', '0101', ?, ?)"),
                        {QString::fromUtf8(post), ++number});
            }
        },
        [] {
            auto* w = openFromMenu<Signoff>(QStringLiteral("签报流程设置"));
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
    return {
        QStringLiteral("合同类型设置 ") + write,
        [](FixtureDb& db) {
            db.addOrganization();
            db.exec(
                QStringLiteral("INSERT INTO 合同类型 (ID, 合同类型编号, 合同类型, 合同类别, "
                               "单级流转, 部门主管审批, 公用) VALUES (1, 'HT01', '甲', "
                               "'付款合同', 0, 0, 1)"));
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

// ---- 预算计划体系设置: subjects and plan steps filed by the system's identity, adjustment
// paths by its 体系编号, their steps by the path's 审批路径编号, formulas by the subject ----

using Budget = Frm预算计划体系设置;

void budgetFixture(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 预算体系索引 (ID, 体系编号, 体系名称, 预算计划字, "
                       "部门类别代号, 预算类型, 预算控制, 起始日期) VALUES (1, 'S1', "
                       "'一号体系', '字', '01', '预算主表', '月度控制', '2026-01-01')"));
    db.exec(
        QStringLiteral("INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, 科目名称, "
                       "是否有公式) VALUES (1, 1, 1, '6001', '科目', 1)"));
    db.exec(QStringLiteral("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (1, '50')"));
    int number = 0;
    for (const char* post : {"P02", "P03"}) {
        db.exec(
            QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号) "
                           "VALUES (1, ?, '0101', ?)"),
            {++number, QString::fromUtf8(post)});
    }
    db.exec(
        QStringLiteral("INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, 审批路径名称, "
                       "上限, 下限, 设置日期, 体系编号, 科目类别) VALUES (1, 'A1', '路径', "
                       "100, 0, '2026-01-01', 'S1', '全部科目')"));
    db.exec(
        QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, "
                       "岗位编号) VALUES ('A1', 1, '0101', 'P02')"));
}

// Every row filed under a system, a path or a subject.
const QString kBudgetRows = QStringLiteral(
    "SELECT '科目', 体系ID, 明细科目代号 FROM 预算体系明细表 "
    "UNION ALL SELECT '审核', 体系ID, 岗位编号 || ':' || 环节序号 FROM 预算审核路径设置 "
    "UNION ALL SELECT '路径', 体系编号, 审批路径编号 FROM 预算调整审批路径设置 "
    "UNION ALL SELECT '环节', 审批路径编号, 岗位编号 FROM 预算调整审批路径 "
    "UNION ALL SELECT '公式', 体系明细ID, 公式 FROM 公式表");

std::function<QWidget*()> openBudgetTab(int tab) {
    return [tab] {
        auto* w = openFromMenu<Budget>(QStringLiteral("预算计划体系设置"));
        clickRow(w->MSFlexGrid1, 1);
        w->SSTab1->setCurrentIndex(tab);
        return w;
    };
}

// The system's delete takes its adjustment paths with it and leaves its subjects and steps.
ParentGone budgetSystem(const QString& write, int tab, std::function<void(QWidget*)> act) {
    return {
        QStringLiteral("预算计划体系设置 ") + write,
        budgetFixture,
        openBudgetTab(tab),
        {QStringLiteral("DELETE FROM 预算体系索引 WHERE ID = 1"),
         QStringLiteral("DELETE FROM 预算调整审批路径 WHERE 审批路径编号 = 'A1'"),
         QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE 体系编号 = 'S1'")},
        {QStringLiteral("INSERT INTO 预算体系索引 (ID, 体系编号, 体系名称, 预算计划字, "
                        "部门类别代号, 预算类型, 预算控制, 起始日期) VALUES (2, 'S1', '新体系', "
                        "'字', '01', '预算主表', '月度控制', '2026-02-01')")},
        std::move(act),
        kBudgetRows,
        QStringLiteral("该预算体系已不存在，列表将重新读取"),
        [](QWidget* w) { return as<Budget>(w)->SelectedSystemID == 0; },
    };
}

ParentGone budgetPathSteps() {
    return {
        QStringLiteral("预算计划体系设置 调整审批环节"),
        budgetFixture,
        openBudgetTab(4),
        {QStringLiteral("DELETE FROM 预算调整审批路径设置 WHERE ID = 1"),
         QStringLiteral("DELETE FROM 预算调整审批路径 WHERE 审批路径编号 = 'A1'")},
        {QStringLiteral("INSERT INTO 预算调整审批路径设置 (ID, 审批路径编号, 审批路径名称, 上限, "
                        "下限, 设置日期, 体系编号, 科目类别) VALUES (2, 'A1', '新路径', 100, 0, "
                        "'2026-02-01', 'S1', '全部科目')")},
        [](QWidget* w) {
            auto* b = as<Budget>(w);
            click(b->Command25[0]);
            b->Text8[1]->setText(QStringLiteral("0101 财务部"));
            b->Text8[1]->setProperty("Tag", QStringLiteral("0101"));
            b->Combo16->setCurrentIndex(platform::FindItemValue(b->Combo16, QStringLiteral("P03")));
            click(b->Command25[1]);
        },
        kBudgetRows,
        QStringLiteral("该审批路径已不存在，列表将重新读取"),
        [](QWidget* w) {
            const platform::FlexGrid* paths = as<Budget>(w)->MSFlexGrid6;
            return paths->TextMatrix(paths->Row(), paths->Cols() - 1) != QStringLiteral("1");
        },
    };
}

// A subject another console deleted leaves its formula rows; one added again under its code
// is another subject.
ParentGone budgetFormula() {
    return {
        QStringLiteral("预算计划体系设置 公式"),
        budgetFixture,
        openBudgetTab(2),
        {QStringLiteral("DELETE FROM 预算体系明细表 WHERE ID = 1")},
        {QStringLiteral("INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, 科目名称, "
                        "是否有公式) VALUES (2, 1, 1, '6001', '科目', 1)")},
        [](QWidget* w) {
            auto* b = as<Budget>(w);
            b->Text9->setText(QStringLiteral("1"));
            QTest::keyClick(b->Text9, Qt::Key_Return);
            b->Text4->setPlainText(QStringLiteral("100"));
            click(b->Command31);
        },
        kBudgetRows,
        QStringLiteral("该预算科目已不存在，列表将重新读取"),
        [](QWidget* w) { return as<Budget>(w)->SelectedSubjectID == 0; },
    };
}

}  // namespace

QList<ParentGone> parentGoneFlows() {
    return {
        bonus(QStringLiteral("新增环节"),
              [](QWidget* w) {
                  auto* b = as<Bonus>(w);
                  click(b->Command6);
                  b->Text1[0]->setText(QStringLiteral("0101 财务部"));
                  b->Text1[1]->setText(QStringLiteral("P03 出纳[李四]"));
                  click(b->Command2);
              }),
        bonus(QStringLiteral("调整顺序"),
              [](QWidget* w) {
                  auto* b = as<Bonus>(w);
                  clickRow(b->MSFlexGrid2, 1);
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
                          c->Check2->setChecked(true);
                          click(c->Command9);
                      }),
        contractRoute(QStringLiteral("环节下移"),
                      [](QWidget* w) {
                          auto* c = as<ContractTypes>(w);
                          clickRow(c->MSFlexGrid2, 1);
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
                         s->TreeView1->Node(QStringLiteral("$0101"))->setChecked(true);
                         click(s->Command12);
                     }),
        budgetSystem(QStringLiteral("新增科目"), 1,
                     [](QWidget* w) {
                         auto* b = as<Budget>(w);
                         click(b->Command12);
                         b->Combo3->setEditText(QStringLiteral("6002"));
                         b->Combo4->setEditText(QStringLiteral("科目二"));
                         click(b->Command10);
                     }),
        budgetSystem(
            QStringLiteral("新增审核环节"), 3,
            [](QWidget* w) {
                auto* b = as<Budget>(w);
                click(b->Command33);
                b->Combo10->setCurrentIndex(b->Combo10->findText(QStringLiteral("0101 财务部")));
                b->Combo11->setCurrentIndex(b->Combo11->findText(QStringLiteral("P03 出纳")));
                click(b->Command35);
            }),
        budgetSystem(QStringLiteral("审核环节下移"), 3,
                     [](QWidget* w) {
                         auto* b = as<Budget>(w);
                         clickRow(b->MSFlexGrid4, 1);
                         click(b->Command32[1]);
                     }),
        budgetSystem(QStringLiteral("新增调整审批路径"), 4,
                     [](QWidget* w) {
                         auto* b = as<Budget>(w);
                         click(b->Command20[0]);
                         b->Text7[0]->setText(QStringLiteral("A9"));
                         b->Text7[1]->setText(QStringLiteral("新路径"));
                         b->Combo15->setCurrentIndex(0);
                         click(b->Command20[1]);
                     }),
        budgetPathSteps(),
        budgetFormula(),
    };
}

}  // namespace testsupport
