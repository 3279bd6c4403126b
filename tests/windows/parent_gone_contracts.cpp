#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <iterator>

#include "contracts/contract_types.h"
#include "contracts/suppliers.h"
#include "document_fixtures.h"
#include "documents/using_departments.h"
#include "editor_tables.h"
#include "modal.h"
#include "parent_gone.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "window_test.h"

namespace testsupport {

namespace {

using ContractTypes = frm合同类型设置;

const QString kTypeGoneCaption = QStringLiteral("该合同类型已不存在");
const QString kTypeGone = kTypeGoneCaption + QStringLiteral("，列表将重新读取");

// HT02 丙 listed first, HT01 甲 (not public, with a using department) last: the window opens
// on 甲. Both types have a route.
void twoTypes(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 合同类型 (ID, 合同类型编号, 合同类型, 合同类别, 单级流转, "
                       "部门主管审批, 公用) VALUES (1, 'HT02', '丙', '付款合同', 0, 0, 1), "
                       "(2, 'HT01', '甲', '付款合同', 0, 0, 0)"));
    for (const char* type : {"HT01", "HT02"}) {
        int number = 0;
        for (const auto& [dept, post] : {std::pair{"01", "P01"}, {"0101", "P02"}}) {
            db.exec(QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, "
                                   "岗位编号, 决策权, 环节序号) VALUES (?, ?, ?, 0, ?)"),
                    {QString::fromUtf8(type), QString::fromUtf8(dept), QString::fromUtf8(post),
                     ++number});
        }
    }
    db.exec(QStringLiteral(
        "INSERT INTO 合同使用部门设置 (合同类型编号, 部门) VALUES ('HT01', '0101')"));
}

QWidget* openOnHT01() {
    auto* w = openFromMenu<ContractTypes>(QStringLiteral("合同类型设置"));
    return w->Text1->text() == QStringLiteral("HT01") ? w : nullptr;
}

// The types read again once one was found gone, here or in the 使用部门 dialog: they are the
// types stored now (another HT01 a new entry), none is shown or marked, no route is listed, and
// nothing that writes a type's values or rows is live until the user picks one.
bool typesReadAgain(QWidget* w) {
    auto* c = as<ContractTypes>(w);
    constexpr int kIdCol = 9;
    QStringList listed = column(c->MSFlexGrid1, kIdCol);
    listed.sort();
    const QWidget* writing[] = {c->Command1, c->Command3, c->Command11, c->Check6, c->Frame2};
    return listed == table(QStringLiteral("SELECT ID FROM 合同类型 ORDER BY ID")) &&
           c->Text1->text().isEmpty() && !marksAnItem(c->MSFlexGrid1) &&
           c->MSFlexGrid2->Rows() == 1 &&
           std::none_of(std::begin(writing), std::end(writing),
                        [](const QWidget* control) { return control->isEnabled(); });
}

// Every control that writes a type's values or rows, clicked (使用部门 would open its dialog).
void tryTypeWritesAgain(QWidget* w) {
    auto* c = as<ContractTypes>(w);
    const QList<QAbstractButton*> writing{c->Command1, c->Command3,     c->Check6,
                                          c->Check3,   c->Command6,     c->Command9,
                                          c->Command8, c->Command32[0], c->Command32[1]};
    for (QAbstractButton* b : writing) {
        click(b);
    }
}

ParentGone onHT01(const QString& name, std::function<void(QWidget*)> write, const QString& rows,
                  QStringList questions = {}) {
    return {
        .name = QStringLiteral("合同类型设置 ") + name,
        .fixture = twoTypes,
        .open = openOnHT01,
        .remove = {QStringLiteral("DELETE FROM 合同类型 WHERE ID = 2")},
        .addAgain = {QStringLiteral("INSERT INTO 合同类型 (ID, 合同类型编号, 合同类型, 合同类别, "
                                    "单级流转, 部门主管审批, 公用) VALUES (3, 'HT01', '乙', "
                                    "'付款合同', 0, 0, 0)")},
        .write = std::move(write),
        .rows = rows,
        .message = kTypeGone,
        .readAgain = typesReadAgain,
        .questions = std::move(questions),
        .again = tryTypeWritesAgain,
    };
}

// ---- 合同类型设置's delete: the type only while it is as shown ----

const QString kTypes = QStringLiteral("SELECT ID, 合同类型编号, 合同类型 FROM 合同类型");

ParentGone typeDeleted(const QString& name, QStringList remove) {
    ParentGone row = onHT01(QStringLiteral("删除类型") + name,
                            [](QWidget* w) { click(as<ContractTypes>(w)->Command3); }, kTypes,
                            {QStringLiteral("确定要删除吗？")});
    row.remove = std::move(remove);
    row.endsOnList = true;
    return row;
}

// ---- 合同类型设置 → 使用部门: the dialog opened after the other console's write ----

const QString kUsers = QStringLiteral("SELECT ID, 合同类型编号, 部门 FROM 合同使用部门设置");

void inDialog(QWidget* w, const std::function<void(UsingDeptDialog&)>& steps) {
    QVERIFY(whileModal<UsingDeptDialog>([w] { click(as<ContractTypes>(w)->Command11); }, steps));
}

// ---- 合同类型设置's route, filed by the type's code: the type's delete leaves it in its table
// ----

const QString kRoute = QStringLiteral(
    "SELECT ID, 合同类型编号, 部门编号, 岗位编号, 决策权, 环节序号 FROM 合同类型流转路径设置");

ParentGone routeOfHT01(const QString& name, const std::function<void(ContractTypes*)>& write) {
    return onHT01(
        name, [write](QWidget* w) { write(as<ContractTypes>(w)); }, kRoute);
}

// ---- The route, written while the code box and the type list's current row name another type
// that is still there ----

void pointAtHT02(ContractTypes* c) {
    c->Text1->setText(QStringLiteral("HT02"));
    c->MSFlexGrid1->setRow(rowOf(c->MSFlexGrid1, 1, QStringLiteral("HT02")));
}

ParentGone route(const QString& name, const std::function<void(ContractTypes*)>& write) {
    return routeOfHT01(
        QStringLiteral("流转路径 ") + name + QStringLiteral("，类型框与当前行已是另一类型"), write);
}

// ---- 供应商设置: the tabs' rows filed by the supplier's 供应商编号 ----

using Suppliers = frm供应商设置;

Suppliers* openOnS1() {
    auto* w = openFromMenu<Suppliers>(QStringLiteral("供应商设置"));
    clickRow(w->MSFlexGrid1, rowOf(w->MSFlexGrid1, 1, QStringLiteral("S1")));
    return w;
}

// The buttons of the tabs that write a supplier or rows filed under it.
QList<QPushButton*> supplierWrites(Suppliers* s) {
    return {s->Command3, s->Command4, s->Command5, s->Command10,
            s->Command9, s->Command8, s->Command12};
}

// Supplier S1 with its service 保洁.
ParentGone supplierRows(const QString& write, std::function<void(QWidget*)> act,
                        ChildRows services) {
    QStringList remove{QStringLiteral("DELETE FROM 供方信息 WHERE ID = 1")};
    if (services == ChildRows::Removed) {
        remove << QStringLiteral("DELETE FROM 供方服务内容信息 WHERE 供应商编号 = 'S1'");
    }
    return {
        .name = QStringLiteral("供应商设置 ") + write,
        .fixture =
            [](FixtureDb& db) {
                db.addOrganization();
                db.exec(
                    QStringLiteral("INSERT INTO 供方信息 (ID, 供应商编号, 供应商名称, 开始日期) "
                                   "VALUES (1, 'S1', '甲公司', '2020-01-01')"));
                db.exec(QStringLiteral(
                    "INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期) VALUES ('S1', "
                    "'保洁', '2020-01-01')"));
            },
        .open = [] { return openOnS1(); },
        .remove = remove,
        .addAgain = {QStringLiteral("INSERT INTO 供方信息 (ID, 供应商编号, 供应商名称, 开始日期) "
                                    "VALUES (2, 'S1', '乙公司', '2026-01-01')")},
        .write = std::move(act),
        .rows = QStringLiteral(
            "SELECT '服务', 供应商编号, 服务内容, 开始日期, 结束日期, 备注 FROM 供方服务内容信息 "
            "UNION ALL SELECT '部门', 供应商编号, 职能部门编号, NULL, NULL, NULL FROM 供方对应部门 "
            "UNION ALL SELECT '资料', 供应商编号, 中文名称, NULL, NULL, NULL FROM "
            "供方单位基本信息"),
        .message = QStringLiteral("该供应商已不存在，列表将重新读取"),
        // No services listed, no supplier shown or marked, and nothing on any tab writes until
        // the user picks one.
        .readAgain =
            [](QWidget* w) {
                auto* s = as<Suppliers>(w);
                const QList<QPushButton*> writing = supplierWrites(s);
                return s->Text22->text().isEmpty() && s->MSFlexGrid2->Rows() == 1 &&
                       !marksAnItem(s->MSFlexGrid1) &&
                       std::none_of(writing.begin(), writing.end(),
                                    [](const QPushButton* b) { return b->isEnabled(); });
            },
        .again =
            [](QWidget* w) {
                for (QPushButton* b : supplierWrites(as<Suppliers>(w))) {
                    click(b);
                }
            },
    };
}

// The service shown on its tab, as the user picked it: the other console removes the supplier
// only, its service stays.
ParentGone serviceEdited() {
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
        w->SSTab1->setCurrentIndex(2);
        clickRow(w->MSFlexGrid2, 1);
        return w;
    };
    return row;
}

}  // namespace

QList<ParentGone> parentGoneContracts() {
    return {
        // HT01's 0101 stays filed under the code: the dialog lists nothing of it.
        onHT01(
            QStringLiteral("使用部门, a dialog opened after the swap"),
            [](QWidget* w) {
                inDialog(w, [](UsingDeptDialog& d) {
                    checkUsersShowGone(d, kTypeGoneCaption);
                    click(d.Command1);
                    click(d.Command2);
                });
            },
            kUsers),
        typeDeleted({}, {QStringLiteral("DELETE FROM 合同类型 WHERE ID = 2")}),
        // Another console gave the type another code: it is not the type shown.
        typeDeleted(QStringLiteral("，另一控制台改了它的编号"),
                    {QStringLiteral("UPDATE 合同类型 SET 合同类型编号 = 'HT09' WHERE ID = 2")}),
        route(QStringLiteral("新增环节"),
              [](ContractTypes* c) {
                  click(c->Command6);
                  c->Text13->setText(QStringLiteral("0101 财务部"));
                  c->Combo5->setEditText(QStringLiteral("P03 出纳 [李四]"));
                  pointAtHT02(c);
                  click(c->Command9);
              }),
        route(QStringLiteral("保存环节"),
              [](ContractTypes* c) {
                  clickRow(c->MSFlexGrid2, 1);
                  c->Check2->setChecked(true);
                  pointAtHT02(c);
                  click(c->Command9);
              }),
        deleting(route(QStringLiteral("删除环节"),
                       [](ContractTypes* c) {
                           clickRow(c->MSFlexGrid2, 1);
                           pointAtHT02(c);
                           click(c->Command8);
                       })),
        route(QStringLiteral("环节上移"),
              [](ContractTypes* c) {
                  clickRow(c->MSFlexGrid2, 2);
                  pointAtHT02(c);
                  click(c->Command32[0]);
              }),
        routeOfHT01(QStringLiteral("新增环节"),
                    [](ContractTypes* c) {
                        click(c->Command6);
                        c->Text13->setText(QStringLiteral("0101 财务部"));
                        c->Combo5->setEditText(QStringLiteral("P03 出纳 [李四]"));
                        click(c->Command9);
                    }),
        routeOfHT01(QStringLiteral("保存环节"),
                    [](ContractTypes* c) {
                        clickRow(c->MSFlexGrid2, 1);
                        c->Check2->setChecked(true);
                        click(c->Command9);
                    }),
        routeOfHT01(QStringLiteral("环节下移"),
                    [](ContractTypes* c) {
                        clickRow(c->MSFlexGrid2, 1);
                        click(c->Command32[1]);
                    }),
        deleting(routeOfHT01(QStringLiteral("删除环节"),
                             [](ContractTypes* c) {
                                 clickRow(c->MSFlexGrid2, 1);
                                 click(c->Command8);
                             })),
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
                click(s->Command8);
            },
            ChildRows::Removed),
        supplierRows(
            QStringLiteral("对应部门"),
            [](QWidget* w) {
                auto* s = as<Suppliers>(w);
                s->TreeView1->Node(QStringLiteral("$0101"))->setChecked(true);
                click(s->Command12);
            },
            ChildRows::Removed),
    };
}

}  // namespace testsupport
