/*
 * Builds the held-Enter rows for the 合同类型设置 window. Each row pairs a fixture that seeds the
 * database with a way to open the window on a record, the button that deletes it and the query
 * whose rows are counted. routeStep and stepOfAGoneType shape the route-step rows.
 * heldEnterContracts lists them, then appends copies of its type-delete row, changed by
 * removedMeanwhile or by an added contract.
 */
#include "held_enter.h"

#include <QPushButton>

#include "contracts/contract_types.h"
#include "editor_tables.h"
#include "platform/flex_grid.h"
#include "window_test.h"

namespace testsupport {

namespace {

using ContractTypes = frm合同类型设置;

// Each type gets the given code, with the other columns fixed and 公用 set to 1.
void addType(FixtureDb& db, const char* code) {
    db.exec(QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 单级流转, "
                           "部门主管审批, 公用) VALUES (?, '类型', '付款合同', 0, 0, 1)"),
            {QString::fromUtf8(code)});
}

// HT01 with a route of `steps` steps, numbered 1 on.
std::function<void(FixtureDb&)> routeOfHT01(int steps) {
    return [steps](FixtureDb& db) {
        db.addOrganization();
        addType(db, "HT01");
        // Step i takes the department and post at posts[i], so steps must run from 1 to 3; steps 3
        // gives 环节序号 1, 2 and 3.
        const std::pair<const char*, const char*> posts[] = {
            {"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}};
        for (int i = 0; i < steps; ++i) {
            db.exec(QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, "
                                   "岗位编号, 决策权, 环节序号) VALUES ('HT01', ?, ?, 0, ?)"),
                    {QString::fromUtf8(posts[i].first), QString::fromUtf8(posts[i].second), i + 1});
        }
    };
}

HeldEnterRow routeStep(const QString& name, int steps, int picked) {
    return {
        .name = QStringLiteral("合同类型设置 ") + name,
        .fixture = routeOfHT01(steps),
        .open =
            [picked] {
                auto* w = openFromMenu<ContractTypes>(QStringLiteral("合同类型设置"));
                // picked is a row of the route's grid MSFlexGrid2, not of the types' list.
                clickRow(w->MSFlexGrid2, picked);
                return w;
            },
        .remove = [](QWidget* w) { return as<ContractTypes>(w)->Command8; },
        .records = QStringLiteral("SELECT ID FROM 合同类型流转路径设置"),
    };
}

// A step deleted after another console deleted its type, the only one: the route's frame
// closes, the window turns to a new type, and the list of types takes the focus.
HeldEnterRow stepOfAGoneType() {
    HeldEnterRow row = routeStep(QStringLiteral("删除流转环节, 唯一的类型已被删除"), 3, 2);
    // Runs between opening and deleting, and removes HT01, which routeOfHT01 makes the only type.
    row.meanwhile = QStringLiteral("DELETE FROM 合同类型 WHERE 合同类型编号 = 'HT01'");
    row.messages = {QStringLiteral("该合同类型已不存在，列表将重新读取")};
    row.deletes = 0;
    row.focus = [](QWidget* w) -> QWidget* { return as<ContractTypes>(w)->MSFlexGrid1; };
    return row;
}

}  // namespace

// The copies are appended after the list is built, because rowNamed looks rows up in it by name.
QList<HeldEnterRow> heldEnterContracts() {
    QList<HeldEnterRow> rows{
        {
            .name = QStringLiteral("合同类型设置 删除类型"),
            .fixture =
                [](FixtureDb& db) {
                    for (const char* code : {"HT01", "HT02", "HT03"}) {
                        addType(db, code);
                    }
                },
            .open =
                [] {
                    auto* w = openFromMenu<ContractTypes>(QStringLiteral("合同类型设置"));
                    // The row is found by the code in column 1, so it does not depend on where
                    // HT02 is listed.
                    clickRow(w->MSFlexGrid1, rowOf(w->MSFlexGrid1, 1, QStringLiteral("HT02")));
                    return w;
                },
            .remove = [](QWidget* w) { return as<ContractTypes>(w)->Command3; },
            .records = QStringLiteral("SELECT 合同类型编号 FROM 合同类型"),
            .messages = {QStringLiteral("确定要删除吗？")},
        },
        routeStep(QStringLiteral("删除流转环节"), 3, 2),
        // The frame enters add mode, which disables 删除.
        routeStep(QStringLiteral("删除唯一的流转环节"), 1, 1),
        stepOfAGoneType(),
    };
    // Another console removed the record first.
    rows << removedMeanwhile(
        rowNamed(rows, QStringLiteral("合同类型设置 删除类型")), QStringLiteral("类型已被删除"),
        QStringLiteral("DELETE FROM 合同类型 WHERE 合同类型编号 = 'HT02'"),
        {QStringLiteral("确定要删除吗？"), QStringLiteral("该合同类型已不存在，列表将重新读取")});
    // A contract filed under the type keeps it.
    HeldEnterRow refused = rowNamed(rows, QStringLiteral("合同类型设置 删除类型"));
    refused.name += QStringLiteral(", 有合同");
    // The old fixture is captured by value, because calling refused.fixture inside would call this
    // new lambda itself.
    refused.fixture = [fixture = refused.fixture](FixtureDb& db) {
        fixture(db);
        db.exec(QStringLiteral("INSERT INTO 合同信息 (合同编号, 合同类型) VALUES ('C1', 'HT02')"));
    };
    // Appended, so the row expects the confirmation first and then the refusal.
    refused.messages << QStringLiteral("合同信息表中存在此类型的合同，不能删除！");
    refused.deletes = 0;
    rows << refused;
    return rows;
}

}  // namespace testsupport
