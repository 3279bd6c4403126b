/*
 * Builds the held-Enter delete cases for the signoff-flow, bonus-flow and claim-path windows as
 * HeldEnterRow values. Each names the case, seeds a FixtureDb and opens a window with a row or
 * list item picked. It also gives the delete button, a query over the table the delete touches and
 * the messages expected. The literal rows cover plain deletes and deletes that end with nothing
 * deleted. removedMeanwhile and failingDelete then derive more rows from them, looked up by name
 * through rowNamed, for a record another console removed first and for a database that refuses the
 * delete. recordGoneRows adds two derived rows that also change the fixture or focus, so a base
 * row's name must stay equal to the string later passed to rowNamed.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "approvals/signoff_flows.h"
#include "editor_tables.h"
#include "held_enter.h"
#include "signoff_fixtures.h"
#include "window_test.h"

namespace testsupport {

namespace {

// Seeds one flow whose code and name follow its ID: id 2 gives code A2 and name 流程A2, the pair
// that the question "确认要删除 “A2 流程A2” 的审批路径？" quotes. Category, department class and date are
// fixed, so seeded flows differ only by ID, code and name.
void addSignoffFlow(FixtureDb& db, int id) {
    db.exec(QStringLiteral("INSERT INTO 签报流程 (ID, 流程代号, 流程名称, 签报类别, 部门类别, "
                           "设置日期) VALUES (?, ?, ?, '减免签报', '01', '2026-01-05')"),
            {id, QStringLiteral("A%1").arg(id), QStringLiteral("流程A%1").arg(id)});
}

// The organization goes in before the flows; with flows 1 to 3 the picked second one, A2, has a
// neighbour on each side.
void addThreeSignoffFlows(FixtureDb& db) {
    db.addOrganization();
    for (int id = 1; id <= 3; ++id) {
        addSignoffFlow(db, id);
    }
}

// Clicks row 2 of MSFlexGrid1. The cases using this opener expect the question about A2, and the
// meanwhile case deletes code A2, so both depend on this pick.
QWidget* openSignoffFlowsOnSecond() {
    auto* w = as<frm签报流程设置>(openSignoffFlowF());
    clickRow(w->MSFlexGrid1, 2);
    return w;
}

// ID and 流水号 both take serial, and 编号 comes from FlowNumber(serial). The cases below expect serial
// 1 to appear as JL-000001, both in the question and in the meanwhile delete. The submitting
// department is left NULL.
void addBonusFlow(FixtureDb& db, int serial) {
    db.exec(QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) VALUES "
                           "(?, ?, NULL, ?)"),
            {serial, frm奖金类审批流程设置::FlowNumber(serial), serial});
}

// Seeds one claim path coded A plus its ID, for department class 01, category 办公费用 and the amount
// range 0 to 5000, with 本部门主管审批 set to 0. For example, id 1 gives A1, which the questions about
// 路径代号=A1 name.
void addClaimPath(FixtureDb& db, int id) {
    db.exec(QStringLiteral("INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, "
                           "报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批) "
                           "VALUES (?, ?, ?, '01', '办公费用', 0, 5000, 0)"),
            {id, QStringLiteral("A%1").arg(id), QStringLiteral("路径%1").arg(id)});
}

// Picks the first path, so the questions expected name A1 and the derived deletes target ID 1.
QWidget* openClaimPathsOnFirst() {
    auto* w = openFromMenu<frm报销审批路径设置>(QStringLiteral("报销审批路径设置"));
    clickRow(w->MSFlexGrid1, 1);
    return w;
}

// Picks the first bonus flow, JL-000001; the step case calls this opener before it picks in
// MSFlexGrid2.
QWidget* openBonusFlows() {
    auto* w =
        openFromMenu<frm奖金类审批流程设置>(QStringLiteral("奖金类审批流程设置"), {1400, 1000});
    clickRow(w->MSFlexGrid1, 1);
    return w;
}

// A delete of a row filed under a record another console deleted meanwhile: the window closes
// the rows' list with the record, and the list of records it reads again takes the focus.
QList<HeldEnterRow> recordGoneRows(const QList<HeldEnterRow>& rows) {
    // Based on the node-removal case, with flow ID 1 deleted meanwhile. Unlike pathGone, only the
    // missing-flow message is expected, with no question before it, matching the node case, which
    // expects no question.
    HeldEnterRow flowGone = removedMeanwhile(
        rowNamed(rows, QStringLiteral("签报流程设置 移除节点")), QStringLiteral("流程已被删除"),
        QStringLiteral("DELETE FROM 签报流程 WHERE ID = 1"),
        {QStringLiteral("该签报流程已不存在，列表将重新读取")});
    // Another flow stays listed to take the focus.
    flowGone.fixture = [nodes = flowGone.fixture](FixtureDb& db) {
        nodes(db);
        // Flow 2, coded G, is untouched by the delete of ID 1, so the list read again still has a
        // row to take the focus.
        db.exec(
            QStringLiteral("INSERT INTO 签报流程 (ID, 流程代号, 流程名称, 签报类别, 部门类别, "
                           "设置日期) VALUES (2, 'G', '流程G', '减免签报', '01', "
                           "'2026-01-05')"));
    };
    // After the reread the case expects MSFlexGrid1 of the signoff window to hold the focus.
    flowGone.focus = [](QWidget* w) -> QWidget* { return as<frm签报流程设置>(w)->MSFlexGrid1; };
    // Based on the claim-step case, whose fixture seeds only path ID 1, so deleting it leaves no
    // path at all. The question about 环节=2 comes first, then the missing-path message.
    HeldEnterRow pathGone =
        removedMeanwhile(rowNamed(rows, QStringLiteral("报销审批路径设置 删除环节")),
                         QStringLiteral("唯一的路径已被删除"),
                         QStringLiteral("DELETE FROM 报销审批路径设置 WHERE ID = 1"),
                         {QStringLiteral("是否要删除  环节=2的信息？"),
                          QStringLiteral("该审批路径已不存在，列表将重新读取")});
    // The focus is expected on the path list MSFlexGrid1 even though no path is left in the table.
    pathGone.focus = [](QWidget* w) -> QWidget* { return as<frm报销审批路径设置>(w)->MSFlexGrid1; };
    return {flowGone, pathGone};
}

}  // namespace

// Returns the literal rows followed by derived ones, in this order: five meanwhile cases, one
// refused delete and the two from recordGoneRows. The bonus step case gets two derived rows, one
// deleting the step with ID 2 and one deleting its whole flow, and each expects a different second
// message. The claim-step meanwhile case expects the message ending in 或已停用.
QList<HeldEnterRow> heldEnterApprovals() {
    // deletes is set to 0 only on cases where the record is gone before the click or the window
    // refuses, here the path that still has a step; every other literal row leaves it unset. A row
    // without messages, such as the node removal, lists no expected message.
    QList<HeldEnterRow> rows{
        {
            .name = QStringLiteral("签报流程设置 删除"),
            .fixture = addThreeSignoffFlows,
            .open = openSignoffFlowsOnSecond,
            .remove = [](QWidget* w) { return as<frm签报流程设置>(w)->Command9; },
            .records = QStringLiteral("SELECT 流程代号 FROM 签报流程"),
            .messages = {QStringLiteral("确认要删除 “A2 流程A2” 的审批路径？")},
        },
        {
            .name = QStringLiteral("签报流程设置 删除, 流程已被删除"),
            .fixture = addThreeSignoffFlows,
            .open = openSignoffFlowsOnSecond,
            .meanwhile = QStringLiteral("DELETE FROM 签报流程 WHERE 流程代号 = 'A2'"),
            .remove = [](QWidget* w) { return as<frm签报流程设置>(w)->Command9; },
            .records = QStringLiteral("SELECT 流程代号 FROM 签报流程"),
            .messages = {QStringLiteral("确认要删除 “A2 流程A2” 的审批路径？"),
                         QStringLiteral("该签报流程已不存在，列表将重新读取")},
            .deletes = 0,
        },
        {
            .name = QStringLiteral("签报流程设置 删除唯一的流程"),
            .fixture =
                [](FixtureDb& db) {
                    // A single flow; the opener below picks nothing, and the question expected
                    // still names A1, the only flow.
                    db.addOrganization();
                    addSignoffFlow(db, 1);
                },
            .open = openSignoffFlowF,
            .remove = [](QWidget* w) { return as<frm签报流程设置>(w)->Command9; },
            .records = QStringLiteral("SELECT 流程代号 FROM 签报流程"),
            .messages = {QStringLiteral("确认要删除 “A1 流程A1” 的审批路径？")},
        },
        {
            .name = QStringLiteral("签报流程设置 移除节点"),
            .fixture =
                [](FixtureDb& db) {
                    // The posts passed repeat P02, so two nodes share a post. The records query
                    // reads node IDs from 签报流程设置, not flows.
                    signoffFlowF(db, {"P02", "P03", "P02"});
                },
            .open =
                [] {
                    auto* w = as<frm签报流程设置>(openSignoffFlowF());
                    // Picks list item 1 of List2, which Command2 then removes; no question is
                    // expected for this delete.
                    clickListItem(w->List2, 1);
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm签报流程设置>(w)->Command2; },
            .records = QStringLiteral("SELECT ID FROM 签报流程设置"),
        },
        {
            .name = QStringLiteral("奖金类审批流程设置 删除流程"),
            .fixture =
                [](FixtureDb& db) {
                    // Three flows with serials 1 to 3; picking the first gives JL-000001 in the
                    // question.
                    db.addOrganization();
                    for (int serial = 1; serial <= 3; ++serial) {
                        addBonusFlow(db, serial);
                    }
                },
            .open = openBonusFlows,
            .remove = [](QWidget* w) { return as<frm奖金类审批流程设置>(w)->Command5; },
            .records = QStringLiteral("SELECT 编号 FROM 奖金类审批流程设置"),
            .messages = {QStringLiteral("确认要删除第 JL-000001 个审批流程？ ")},
        },
        {
            .name = QStringLiteral("奖金类审批流程设置 删除环节"),
            .fixture =
                [](FixtureDb& db) {
                    db.addOrganization();
                    addBonusFlow(db, 1);
                    // Three steps numbered 1 to 3 under JL-000001, alike except for 序, so only
                    // position tells them apart; the question for the picked row names step 2.
                    for (int n = 1; n <= 3; ++n) {
                        db.exec(QStringLiteral("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, "
                                               "岗位) VALUES ('JL-000001', ?, '0101', 'P02')"),
                                {n});
                    }
                },
            .open =
                [] {
                    // Goes through openBonusFlows so flow 1 is picked before row 2 of MSFlexGrid2.
                    auto* w = as<frm奖金类审批流程设置>(openBonusFlows());
                    clickRow(w->MSFlexGrid2, 2);
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm奖金类审批流程设置>(w)->Command3; },
            .records = QStringLiteral("SELECT ID FROM 奖金类审批流程详细"),
            .messages = {QStringLiteral("确认要删除第 2 个审批环节？ ")},
        },
        {
            .name = QStringLiteral("报销审批路径设置 删除路径"),
            .fixture =
                [](FixtureDb& db) {
                    db.addOrganization();
                    // Three paths, A1 to A3, so the first one picked has others after it.
                    for (int id = 1; id <= 3; ++id) {
                        addClaimPath(db, id);
                    }
                },
            .open = openClaimPathsOnFirst,
            .remove = [](QWidget* w) { return as<frm报销审批路径设置>(w)->comDel; },
            .records = QStringLiteral("SELECT 审批路径代号 FROM 报销审批路径设置"),
            .messages = {QStringLiteral("是否要删除  路径代号=A1的信息？"),
                         QStringLiteral("删除成功!")},
        },
        {
            .name = QStringLiteral("报销审批路径设置 删除唯一的路径, 路径已被删除"),
            .fixture =
                [](FixtureDb& db) {
                    // The only path, which the meanwhile statement deletes before the click;
                    // deletes is therefore 0.
                    db.addOrganization();
                    addClaimPath(db, 1);
                },
            .open = openClaimPathsOnFirst,
            .meanwhile = QStringLiteral("DELETE FROM 报销审批路径设置 WHERE ID = 1"),
            .remove = [](QWidget* w) { return as<frm报销审批路径设置>(w)->comDel; },
            .records = QStringLiteral("SELECT 审批路径代号 FROM 报销审批路径设置"),
            .messages = {QStringLiteral("是否要删除  路径代号=A1的信息？"),
                         QStringLiteral("该审批路径已不存在，列表将重新读取")},
            .deletes = 0,
        },
        {
            .name = QStringLiteral("报销审批路径设置 删除有环节的路径"),
            .fixture =
                [](FixtureDb& db) {
                    db.addOrganization();
                    for (int id = 1; id <= 2; ++id) {
                        addClaimPath(db, id);
                    }
                    // One step filed under path 1 through 报销审批ID, while path 2 has none. The
                    // window refuses to delete A1 with the 有审批路径关联 message, so nothing is deleted.
                    db.exec(
                        QStringLiteral("INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, "
                                       "部门代号, 岗位代号) VALUES (1, 1, '0101', 'P02')"));
                },
            .open = openClaimPathsOnFirst,
            .remove = [](QWidget* w) { return as<frm报销审批路径设置>(w)->comDel; },
            .records = QStringLiteral("SELECT 审批路径代号 FROM 报销审批路径设置"),
            .messages = {QStringLiteral("审批路径代号= A1 有审批路径关联,不能删除!")},
            .deletes = 0,
        },
        {
            .name = QStringLiteral("报销审批路径设置 删除环节"),
            .fixture =
                [](FixtureDb& db) {
                    db.addOrganization();
                    addClaimPath(db, 1);
                    // Three steps numbered 1 to 3 under path 1.
                    for (int n = 1; n <= 3; ++n) {
                        db.exec(
                            QStringLiteral("INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, "
                                           "部门代号, 岗位代号) VALUES (1, ?, '0101', 'P02')"),
                            {n});
                    }
                },
            .open =
                [] {
                    // Opens without picking in MSFlexGrid1, then clicks row 2 of MSFlexGrid2; the
                    // question expected names 环节=2.
                    auto* w = openFromMenu<frm报销审批路径设置>(QStringLiteral("报销审批路径设置"));
                    clickRow(w->MSFlexGrid2, 2);
                    return w;
                },
            .remove = [](QWidget* w) { return as<frm报销审批路径设置>(w)->comSDel; },
            .records = QStringLiteral("SELECT ID FROM 报销审批路径"),
            .messages = {QStringLiteral("是否要删除  环节=2的信息？")},
        },
    };
    // Another console removed the record, or the flow it is filed under, first.
    rows << removedMeanwhile(rowNamed(rows, QStringLiteral("签报流程设置 移除节点")),
                             QStringLiteral("节点已被删除"),
                             QStringLiteral("DELETE FROM 签报流程设置 WHERE ID = 2"),
                             {QStringLiteral("流转节点已被修改，列表将重新读取")})
         << removedMeanwhile(
                rowNamed(rows, QStringLiteral("奖金类审批流程设置 删除流程")),
                QStringLiteral("流程已被删除"),
                QStringLiteral("DELETE FROM 奖金类审批流程设置 WHERE 编号 = 'JL-000001'"),
                {QStringLiteral("确认要删除第 JL-000001 个审批流程？ "),
                 QStringLiteral("该审批流程已不存在，列表将重新读取")})
         << removedMeanwhile(rowNamed(rows, QStringLiteral("奖金类审批流程设置 删除环节")),
                             QStringLiteral("环节已被删除"),
                             QStringLiteral("DELETE FROM 奖金类审批流程详细 WHERE ID = 2"),
                             {QStringLiteral("确认要删除第 2 个审批环节？ "),
                              QStringLiteral("该审批环节已不存在，列表将重新读取")})
         << removedMeanwhile(
                rowNamed(rows, QStringLiteral("奖金类审批流程设置 删除环节")),
                QStringLiteral("流程已被删除"),
                QStringLiteral("DELETE FROM 奖金类审批流程设置 WHERE 编号 = 'JL-000001'"),
                {QStringLiteral("确认要删除第 2 个审批环节？ "),
                 QStringLiteral("该审批流程已不存在，列表将重新读取")})
         << removedMeanwhile(rowNamed(rows, QStringLiteral("报销审批路径设置 删除环节")),
                             QStringLiteral("环节已被删除"),
                             QStringLiteral("DELETE FROM 报销审批路径 WHERE ID = 2"),
                             {QStringLiteral("是否要删除  环节=2的信息？"),
                              QStringLiteral("该审批环节已不存在或已停用，列表将重新读取")});
    // The database refuses the delete.
    rows << failingDelete(rowNamed(rows, QStringLiteral("报销审批路径设置 删除环节")),
                          QStringLiteral("报销审批路径"));
    // recordGoneRows receives the list with derived rows already in it, but looks up only literal
    // names.
    rows << recordGoneRows(rows);
    return rows;
}

}  // namespace testsupport
