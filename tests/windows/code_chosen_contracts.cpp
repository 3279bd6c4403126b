#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "code_chosen.h"
#include "contracts/contract_types.h"
#include "editor_tables.h"
#include "window_test.h"

namespace testsupport {

namespace {

// ---- 合同类型设置: the route of a type the window's code shows ----

using ContractTypes = frm合同类型设置;

// Three types, each with a route of three steps; the window opens on HT03.
void threeTypes(FixtureDb& db) {
    db.addOrganization();
    for (const char* type : {"HT01", "HT02", "HT03"}) {
        db.exec(QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 单级流转, "
                               "部门主管审批, 公用) VALUES (?, '类型', '付款合同', 0, 0, 1)"),
                {QString::fromUtf8(type)});
        int number = 0;
        for (const auto& [dept, post] :
             {std::pair{"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}}) {
            db.exec(QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, "
                                   "岗位编号, 决策权, 环节序号) VALUES (?, ?, ?, 0, ?)"),
                    {QString::fromUtf8(type), QString::fromUtf8(dept), QString::fromUtf8(post),
                     ++number});
        }
    }
}

CodeChosenRow contractRoute(const QString& name,
                            std::function<void(ContractTypes*, FixtureDb&)> path,
                            QStringList messages = {}) {
    return {
        .name = QStringLiteral("合同类型设置 ") + name,
        .fixture = threeTypes,
        .open = [] { return openFromMenu<ContractTypes>(QStringLiteral("合同类型设置")); },
        .path = [path](QWidget* w, FixtureDb& db) { path(as<ContractTypes>(w), db); },
        .list = [](QWidget* w) { return as<ContractTypes>(w)->MSFlexGrid2; },
        .buttons =
            [](QWidget* w) {
                auto* c = as<ContractTypes>(w);
                return QList<QAbstractButton*>{c->Command8, c->Command32[0], c->Command32[1],
                                               c->Command9};
            },
        .rows = QStringLiteral("SELECT 合同类型编号, 部门编号, 岗位编号, 决策权, 环节序号 FROM "
                               "合同类型流转路径设置 ORDER BY ID"),
        .messages = std::move(messages),
        .remove = [](QWidget* w) -> QAbstractButton* { return as<ContractTypes>(w)->Command8; },
    };
}

// A path on the type list, whose 删除 asks "确定要删除吗？", naming no type.
CodeChosenRow contractTypes(const QString& name,
                            std::function<void(ContractTypes*, FixtureDb&)> path,
                            QStringList messages = {}) {
    return {
        .name = QStringLiteral("合同类型设置 ") + name,
        .fixture = threeTypes,
        .open = [] { return openFromMenu<ContractTypes>(QStringLiteral("合同类型设置")); },
        .path = [path](QWidget* w, FixtureDb& db) { path(as<ContractTypes>(w), db); },
        .list = [](QWidget* w) { return as<ContractTypes>(w)->MSFlexGrid1; },
        .buttons =
            [](QWidget* w) {
                auto* c = as<ContractTypes>(w);
                return QList<QAbstractButton*>{c->Command3, c->Command1, c->Check3, c->Check6,
                                               c->Command11};
            },
        .rows =
            QStringLiteral("SELECT ID, 合同类型编号, 合同类型, 部门主管审批, 公用 FROM 合同类型 "
                           "ORDER BY ID"),
        .messages = std::move(messages),
        .remove = [](QWidget* w) -> QAbstractButton* { return as<ContractTypes>(w)->Command3; },
    };
}

const QString kTypeGone = QStringLiteral("该合同类型已不存在，列表将重新读取");

void removeHT03(FixtureDb& db) {
    db.exec(QStringLiteral("DELETE FROM 合同类型 WHERE 合同类型编号 = 'HT03'"));
}

}  // namespace

QList<CodeChosenRow> codeChosenContracts() {
    return {
        contractRoute(QStringLiteral("删除类型后所示类型的流转路径"),
                      [](ContractTypes* c, FixtureDb&) { click(c->Command3); },
                      {QStringLiteral("确定要删除吗？")}),
        contractRoute(QStringLiteral("取消新增类型后的流转路径"),
                      [](ContractTypes* c, FixtureDb&) {
                          clickRow(c->MSFlexGrid2, 2);
                          click(c->Command2);
                          click(c->Command2);
                      }),
        contractRoute(QStringLiteral("类型已不存在（部门主管审批）后的流转路径"),
                      [](ContractTypes* c, FixtureDb& db) {
                          clickRow(c->MSFlexGrid2, 2);
                          removeHT03(db);
                          click(c->Check3);
                      },
                      {kTypeGone}),
        contractRoute(QStringLiteral("类型已不存在（删除环节）后的流转路径"),
                      [](ContractTypes* c, FixtureDb& db) {
                          clickRow(c->MSFlexGrid2, 2);
                          removeHT03(db);
                          click(c->Command8);
                      },
                      {kTypeGone}),
        contractRoute(QStringLiteral("流转路径 新增→取消"),
                      [](ContractTypes* c, FixtureDb&) {
                          clickRow(c->MSFlexGrid2, 2);
                          click(c->Command6);
                          click(c->Command6);
                      }),
        contractRoute(QStringLiteral("流转环节已不存在"),
                      [](ContractTypes* c, FixtureDb& db) {
                          clickRow(c->MSFlexGrid2, 2);
                          db.exec(QStringLiteral(
                              "DELETE FROM 合同类型流转路径设置 WHERE 合同类型编号 = "
                              "'HT03' AND 岗位编号 = 'P02'"));
                          c->Check2->setChecked(true);
                          click(c->Command9);
                      },
                      {QStringLiteral("该流转环节已不存在或已被修改，列表将重新读取")}),
        contractTypes(QStringLiteral("删除类型"),
                      [](ContractTypes* c, FixtureDb&) { click(c->Command3); },
                      {QStringLiteral("确定要删除吗？")}),
        contractTypes(QStringLiteral("点选已不存在的类型"),
                      [](ContractTypes* c, FixtureDb& db) {
                          removeHT03(db);
                          clickRow(c->MSFlexGrid1,
                                   rowOf(c->MSFlexGrid1, 1, QStringLiteral("HT03")));
                      },
                      {kTypeGone}),
        contractTypes(QStringLiteral("新增类型 取消"),
                      [](ContractTypes* c, FixtureDb&) {
                          click(c->Command2);
                          click(c->Command2);
                      }),
    };
}

}  // namespace testsupport
