#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "approvals/signoff_flows.h"
#include "code_chosen.h"
#include "editor_tables.h"
#include "platform/flex_grid.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 报销审批路径设置: the steps of the path shown ----

using ClaimPaths = frm报销审批路径设置;

// Path A1 without steps in row 1, path A2 with three steps in row 2.
void claimFixture(FixtureDb& db) {
    db.addOrganization();
    db.exec(QStringLiteral("INSERT INTO 科目类别 (类别) VALUES ('办公费用')"));
    const QString path = QStringLiteral(
        "INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, 报销部门类别代号, "
        "报销类别, 金额下限, 金额上限, 本部门主管审批) VALUES (?, ?, ?, ?, '办公费用', 0, 5000, "
        "0)");
    db.exec(path, {1, QStringLiteral("A1"), QStringLiteral("路径一"), QStringLiteral("01")});
    db.exec(path, {2, QStringLiteral("A2"), QStringLiteral("路径二"), QStringLiteral("02")});
    for (int n = 1; n <= 3; ++n) {
        db.exec(QStringLiteral("INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, 部门代号, "
                               "岗位代号) VALUES (?, 2, ?, '0101', 'P02')"),
                {20 + n, n});
    }
}

CodeChosenRow claimSteps(const QString& name, int pathRow,
                         std::function<void(QWidget*, FixtureDb&)> path,
                         QStringList messages = {}) {
    return {
        .name = QStringLiteral("报销审批路径设置 ") + name,
        .fixture = claimFixture,
        .open =
            [pathRow] {
                auto* w = openFromMenu<ClaimPaths>(QStringLiteral("报销审批路径设置"));
                clickRow(w->MSFlexGrid1, pathRow);
                return w;
            },
        .path = std::move(path),
        .list = [](QWidget* w) { return as<ClaimPaths>(w)->MSFlexGrid2; },
        .buttons = [](QWidget* w) -> QList<QAbstractButton*> {
            auto* c = as<ClaimPaths>(w);
            return {c->txtUp, c->txtDown, c->comSSave, c->comSDel};
        },
        .rows = QStringLiteral("SELECT ID, 报销审批ID, 审批环节序号, 层次, 岗位代号 FROM "
                               "报销审批路径 ORDER BY ID"),
        .messages = std::move(messages),
        .remove = [](QWidget* w) { return as<ClaimPaths>(w)->comSDel; },
        .removeSays = QStringLiteral("没有可以删除的信息,请添加新项!"),
    };
}

// ---- 奖金类审批流程设置: the steps of the flow shown ----

using Bonus = frm奖金类审批流程设置;

CodeChosenRow bonusSteps(const QString& name, std::function<void(QWidget*, FixtureDb&)> path,
                         QStringList messages = {}) {
    return {
        .name = QStringLiteral("奖金类审批流程设置 ") + name,
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(
                    QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) "
                                   "VALUES (1, 'JL-000001', '|0101 财务部', 1)"));
                for (int n = 1; n <= 3; ++n) {
                    db.exec(QStringLiteral("INSERT INTO 奖金类审批流程详细 (ID, 编号, 序, 部门, "
                                           "岗位) VALUES (?, 'JL-000001', ?, '0101', 'P02')"),
                            {10 + n, n});
                }
            },
        .open =
            [] {
                auto* w = openFromMenu<Bonus>(QStringLiteral("奖金类审批流程设置"), {1400, 1000});
                clickRow(w->MSFlexGrid1, 1);
                return w;
            },
        .path = std::move(path),
        .list = [](QWidget* w) { return as<Bonus>(w)->MSFlexGrid2; },
        .buttons = [](QWidget* w) -> QList<QAbstractButton*> {
            auto* b = as<Bonus>(w);
            return {b->Command8[0], b->Command8[1], b->Command2, b->Command3};
        },
        .rows =
            QStringLiteral("SELECT ID, 编号, 序, 部门, 岗位 FROM 奖金类审批流程详细 ORDER BY ID"),
        .messages = std::move(messages),
        .remove = [](QWidget* w) { return as<Bonus>(w)->Command3; },
    };
}

// ---- 签报流程设置: the flows of a sign-off type ----

using Signoff = frm签报流程设置;

// The last of three 减免签报 flows, deleted: no other flow is shown in its place.
CodeChosenRow signoffLastFlowDeleted() {
    return {
        .name = QStringLiteral("签报流程设置 删除最后一个流程"),
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                for (int n = 1; n <= 3; ++n) {
                    db.exec(
                        QStringLiteral("INSERT INTO 签报流程 (ID, 流程代号, 流程名称, 签报类别, "
                                       "部门类别, 设置日期) VALUES (?, ?, ?, '减免签报', "
                                       "'01', '2026-01-05')"),
                        {n, QStringLiteral("F%1").arg(n), QStringLiteral("流程%1").arg(n)});
                }
            },
        .open = []() -> QWidget* {
            auto* w = openFromMenu<Signoff>(QStringLiteral("签报流程设置"));
            const int type = w->Combo1->findText(QStringLiteral("减免签报"));
            w->Combo1->setCurrentIndex(type);
            emit w->Combo1->activated(type);
            clickRow(w->MSFlexGrid1, 3);
            return w;
        },
        .path = [](QWidget* w, FixtureDb&) { click(as<Signoff>(w)->Command9); },
        .list = [](QWidget* w) -> QWidget* { return as<Signoff>(w)->MSFlexGrid1; },
        .buttons =
            [](QWidget* w) {
                auto* s = as<Signoff>(w);
                return QList<QAbstractButton*>{s->Command6, s->Command8, s->Command9};
            },
        .rows = QStringLiteral("SELECT ID, 流程代号, 终止日期 FROM 签报流程 ORDER BY ID"),
        .messages = {QStringLiteral("确认要删除 “F3 流程3” 的审批路径？")},
    };
}

}  // namespace

QList<CodeChosenRow> codeChosenApprovals() {
    const QString pathGone = QStringLiteral("该审批路径已不存在，列表将重新读取");
    return {
        claimSteps(QStringLiteral("删除环节"), 2,
                   [](QWidget* w, FixtureDb&) {
                       auto* c = as<ClaimPaths>(w);
                       clickRow(c->MSFlexGrid2, 2);
                       click(c->comSDel);
                   },
                   {QStringLiteral("是否要删除  环节=2的信息？")}),
        claimSteps(
            QStringLiteral("删除路径"), 1,
            [](QWidget* w, FixtureDb&) { click(as<ClaimPaths>(w)->comDel); },
            {QStringLiteral("是否要删除  路径代号=A1的信息？"), QStringLiteral("删除成功!")}),
        claimSteps(QStringLiteral("路径已不存在"), 1,
                   [](QWidget* w, FixtureDb& db) {
                       db.exec(QStringLiteral("DELETE FROM 报销审批路径设置 WHERE ID = 1"));
                       click(as<ClaimPaths>(w)->comSave);
                   },
                   {pathGone}),
        claimSteps(QStringLiteral("环节已不存在"), 2,
                   [](QWidget* w, FixtureDb& db) {
                       db.exec(QStringLiteral(
                           "UPDATE 报销审批路径 SET 终止日期 = '2026-01-01' WHERE ID = 21"));
                       auto* c = as<ClaimPaths>(w);
                       clickRow(c->MSFlexGrid2, 1);
                       click(c->comSSave);
                   },
                   {QStringLiteral("该审批环节已不存在或已停用，列表将重新读取")}),
        claimSteps(QStringLiteral("新增环节 取消"), 2,
                   [](QWidget* w, FixtureDb&) {
                       auto* c = as<ClaimPaths>(w);
                       clickRow(c->MSFlexGrid2, 2);
                       click(c->comSAdd);
                       click(c->comSAdd);
                   }),
        claimSteps(QStringLiteral("新增路径 取消"), 2,
                   [](QWidget* w, FixtureDb&) {
                       auto* c = as<ClaimPaths>(w);
                       clickRow(c->MSFlexGrid2, 2);
                       click(c->comAdd);
                       click(c->comAdd);
                   }),
        // "确认要删除第 2 个审批环节？" names the step by its place, which the next one takes.
        bonusSteps(QStringLiteral("删除环节"),
                   [](QWidget* w, FixtureDb&) {
                       auto* b = as<Bonus>(w);
                       clickRow(b->MSFlexGrid2, 2);
                       click(b->Command3);
                   },
                   {QStringLiteral("确认要删除第 2 个审批环节？ ")}),
        bonusSteps(QStringLiteral("移动的环节已不存在"),
                   [](QWidget* w, FixtureDb& db) {
                       auto* b = as<Bonus>(w);
                       clickRow(b->MSFlexGrid2, 1);
                       db.exec(QStringLiteral("DELETE FROM 奖金类审批流程详细 WHERE ID = 11"));
                       click(b->Command8[0]);
                   },
                   {QStringLiteral("审批环节已被修改，列表将重新读取")}),
        bonusSteps(QStringLiteral("新增环节 取消"),
                   [](QWidget* w, FixtureDb&) {
                       auto* b = as<Bonus>(w);
                       clickRow(b->MSFlexGrid2, 2);
                       click(b->Command6);
                       click(b->Command6);
                   }),
        signoffLastFlowDeleted(),
    };
}

}  // namespace testsupport
