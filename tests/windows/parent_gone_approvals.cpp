/*
 * Builds the parent-gone rows for three approval windows: claim paths whose steps are filed by the
 * path's ID, bonus flows whose steps are filed by the flow's 编号, and signoff flows whose nodes are
 * filed by 流程代号. claimSteps, bonusSteps and signoffNodes each seed one parent with two children
 * and take the user's write as a function. ChildRows picks whether the other console's removal
 * also takes the children. parentGoneApprovals lists the writes, wrapping deletes in deleting and
 * writes whose relisting closes their frame in closingItsFrame; both set endsOnList.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "editor_tables.h"
#include "parent_gone.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "signoff_fixtures.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 报销审批路径设置: steps filed by the path's identity ----

using ClaimPaths = frm报销审批路径设置;

// The column of MSFlexGrid1 that readAgain reads for the paths' IDs.
constexpr int kPathIdCol = 10;

// The steps stay where they are: another program removes the path alone.
ParentGone claimSteps(const QString& write, std::function<void(QWidget*)> act,
                      QStringList questions = {}) {
    // Path ID 1 gets two steps, IDs 11 and 12 from 10 + n, numbered 1 and 2 under 报销审批ID 1.
    return {
        .name = QStringLiteral("报销审批路径设置 ") + write,
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(QStringLiteral(
                    "INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, "
                    "报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批) VALUES (1, "
                    "'A1', '路径一', '01', '办公费用', 0, 5000, 0)"));
                for (int n = 1; n <= 2; ++n) {
                    db.exec(QStringLiteral("INSERT INTO 报销审批路径 (ID, 报销审批ID, "
                                           "审批环节序号, 部门代号, 岗位代号) VALUES (?, 1, ?, "
                                           "'0101', 'P02')"),
                            {10 + n, n});
                }
            },
        .open = [] { return openFromMenu<ClaimPaths>(QStringLiteral("报销审批路径设置")); },
        .remove = {QStringLiteral("DELETE FROM 报销审批路径设置 WHERE ID = 1")},
        .addAgain = {QStringLiteral(
            "INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, 报销部门类别代号, "
            "报销类别, 金额下限, 金额上限, 本部门主管审批) VALUES (2, 'A1', '路径二', '01', "
            "'办公费用', 0, 5000, 0)")},
        .write = std::move(act),
        .rows = QStringLiteral(
            "SELECT ID, 报销审批ID, 审批环节序号, 层次 FROM 报销审批路径 ORDER BY ID"),
        .message = QStringLiteral("该审批路径已不存在，列表将重新读取"),
        .readAgain =
            [](QWidget* w) {
                // Read again when no cell of column kPathIdCol holds ID 1; the path re-added under
                // code A1 has ID 2, so it does not count.
                return !column(as<ClaimPaths>(w)->MSFlexGrid1, kPathIdCol)
                            .contains(QStringLiteral("1"));
            },
        .questions = std::move(questions),
    };
}

// ---- 奖金类审批流程设置: steps filed by the flow's 编号 ----

using Bonus = frm奖金类审批流程设置;

// questions defaults to empty, for writes that ask nothing before finding the flow gone.
ParentGone bonusSteps(const QString& write, std::function<void(QWidget*)> act, ChildRows steps,
                      QStringList questions = {}) {
    // The flow is removed by ID; with ChildRows::Removed its steps under JL-000001 go too,
    // otherwise they stay.
    QStringList remove{QStringLiteral("DELETE FROM 奖金类审批流程设置 WHERE ID = 1")};
    if (steps == ChildRows::Removed) {
        remove << QStringLiteral("DELETE FROM 奖金类审批流程详细 WHERE 编号 = 'JL-000001'");
    }
    // addAgain puts a new flow, ID 2, under the same 编号 JL-000001, so the old steps match it by
    // number.
    return {
        .name = QStringLiteral("奖金类审批流程设置 ") + write,
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(
                    QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) "
                                   "VALUES (1, 'JL-000001', '|0101 财务部', 1)"));
                // Two steps under JL-000001, with 序 1 and 2.
                for (int n = 1; n <= 2; ++n) {
                    db.exec(QStringLiteral("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, "
                                           "岗位) VALUES ('JL-000001', ?, '0101', 'P02')"),
                            {n});
                }
            },
        .open =
            [] {
                auto* w = openFromMenu<Bonus>(QStringLiteral("奖金类审批流程设置"), {1400, 1000});
                clickRow(w->MSFlexGrid1, 1);
                return w;
            },
        .remove = remove,
        .addAgain = {QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) "
                                    "VALUES (2, 'JL-000001', NULL, 1)")},
        .write = std::move(act),
        .rows =
            QStringLiteral("SELECT ID, 编号, 序, 部门, 岗位 FROM 奖金类审批流程详细 ORDER BY ID"),
        .message = QStringLiteral("该审批流程已不存在，列表将重新读取"),
        .readAgain = [](QWidget* w) { return as<Bonus>(w)->SelectedFlow().isEmpty(); },
        .questions = std::move(questions),
    };
}

// The flow's delete takes the steps filed under its number only while the flow still holds
// it: another program removes the flow alone, or gives it another number.
ParentGone bonusFlowDelete(const QString& write, QStringList remove) {
    // The write is the flow's own delete through Command5, answering 是 to its question; its steps
    // stay during the other console's removal.
    ParentGone c =
        bonusSteps(write, [](QWidget* w) { click(as<Bonus>(w)->Command5); }, ChildRows::Stay,
                   {QStringLiteral("确认要删除第 JL-000001 个审批流程？ ")});
    // The default removal from bonusSteps is replaced by the caller's statements.
    c.remove = std::move(remove);
    return c;
}

// ---- 签报流程设置: nodes filed by the flow's 流程代号 ----

using Signoff = frm签报流程设置;

ParentGone signoffNodes(const QString& write, std::function<void(QWidget*)> act, ChildRows nodes) {
    // 签报流程 ID 1 is removed; with ChildRows::Removed the nodes filed under 'F' go as well.
    QStringList remove{QStringLiteral("DELETE FROM 签报流程 WHERE ID = 1")};
    if (nodes == ChildRows::Removed) {
        remove << QStringLiteral("DELETE FROM 签报流程设置 WHERE 流程代号 = 'F'");
    }
    // addAgain adds flow ID 2 under the same 流程代号 'F'; read again means List2 shows no node.
    return {
        .name = QStringLiteral("签报流程设置 ") + write,
        .fixture =
            [](FixtureDb& db) {
                signoffFlowF(db, {"P02", "P03"});
            },
        .open = openSignoffFlowF,
        .remove = remove,
        .addAgain = {QStringLiteral("INSERT INTO 签报流程 (ID, 流程代号, 流程名称, 签报类别, "
                                    "部门类别, 设置日期) VALUES (2, 'F', '流程F', '减免签报', "
                                    "'01', '2026-02-01')")},
        .write = std::move(act),
        .rows = QStringLiteral("SELECT ID, 流程代号, 岗位编号, 顺序 FROM 签报流程设置 ORDER BY ID"),
        .message = QStringLiteral("该签报流程已不存在，列表将重新读取"),
        .readAgain = [](QWidget* w) { return as<Signoff>(w)->List2->count() == 0; },
    };
}

}  // namespace

QList<ParentGone> parentGoneApprovals() {
    // Question texts are matched as written, spaces included.
    return {
        deleting(claimSteps(QStringLiteral("删除环节"),
                            [](QWidget* w) {
                                auto* c = as<ClaimPaths>(w);
                                clickRow(c->MSFlexGrid2, 1);
                                click(c->comSDel);
                            },
                            {QStringLiteral("是否要删除  环节=1的信息？")})),
        closingItsFrame(claimSteps(QStringLiteral("环节下移"),
                                   [](QWidget* w) {
                                       auto* c = as<ClaimPaths>(w);
                                       clickRow(c->MSFlexGrid2, 1);
                                       click(c->txtDown);
                                   })),
        closingItsFrame(claimSteps(QStringLiteral("保存环节"),
                                   [](QWidget* w) {
                                       auto* c = as<ClaimPaths>(w);
                                       clickRow(c->MSFlexGrid2, 1);
                                       // Changes the step's 层次, a column the rows query reads,
                                       // before saving.
                                       c->Text3->setText(QStringLiteral("新层次"));
                                       click(c->comSSave);
                                   })),
        deleting(bonusSteps(QStringLiteral("删除环节"),
                            [](QWidget* w) {
                                auto* b = as<Bonus>(w);
                                clickRow(b->MSFlexGrid2, 1);
                                click(b->Command3);
                            },
                            ChildRows::Stay, {QStringLiteral("确认要删除第 1 个审批环节？ ")})),
        bonusSteps(
            QStringLiteral("新增环节"),
            [](QWidget* w) {
                auto* b = as<Bonus>(w);
                // Command6 starts a new step, which is filled with department and post texts and
                // saved with Command2; here the removal takes the steps too.
                click(b->Command6);
                b->Text1[0]->setText(QStringLiteral("0101 财务部"));
                b->Text1[1]->setText(QStringLiteral("P03 出纳[李四]"));
                click(b->Command2);
            },
            ChildRows::Removed),
        bonusSteps(
            QStringLiteral("调整顺序"),
            [](QWidget* w) {
                auto* b = as<Bonus>(w);
                clickRow(b->MSFlexGrid2, 1);
                // With ChildRows::Removed, the other console's removal leaves no steps under
                // JL-000001 to reorder.
                click(b->Command8[0]);
            },
            ChildRows::Removed),
        deleting(bonusFlowDelete(QStringLiteral("删除流程"),
                                 {QStringLiteral("DELETE FROM 奖金类审批流程设置 WHERE ID = 1")})),
        deleting(bonusFlowDelete(
            QStringLiteral("删除流程 renumbered"),
            {QStringLiteral("UPDATE 奖金类审批流程设置 SET 编号 = 'JL-000009' WHERE ID = 1")})),
        signoffNodes(
            QStringLiteral("添加节点"),
            [](QWidget* w) {
                auto* s = as<Signoff>(w);
                // The 0101 node is brought into view before its rect is clicked; then the first
                // post of List1 is added with Command1.
                platform::TreeNode* finance = s->TreeView1->Node(QStringLiteral("$0101"));
                finance->EnsureVisible();
                clickOnScreen(s->TreeView1->viewport(),
                              s->TreeView1->visualItemRect(finance).center());
                clickListItem(s->List1, 0);
                click(s->Command1);
            },
            ChildRows::Stay),
        signoffNodes(
            QStringLiteral("节点顺序 OK"),
            [](QWidget* w) {
                auto* s = as<Signoff>(w);
                clickListItem(s->List2, 0);
                click(s->Command4);
                click(s->Command10);
            },
            ChildRows::Stay),
        deleting(signoffNodes(
            QStringLiteral("移除节点"),
            [](QWidget* w) {
                // Unlike the two writes above, this removal also takes the flow's nodes under 'F'.
                auto* s = as<Signoff>(w);
                clickListItem(s->List2, 0);
                click(s->Command2);
            },
            ChildRows::Removed)),
    };
}

}  // namespace testsupport
