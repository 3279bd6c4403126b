#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "contracts/contract_types.h"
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

const QString kTypeGone = QStringLiteral("该合同类型已不存在，列表将重新读取");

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

ParentGone onHT01(const QString& name, std::function<void(QWidget*)> write, const QString& rows,
                  QStringList questions = {}, int tries = 1) {
    return {
        QStringLiteral("合同类型设置 ") + name,
        twoTypes,
        openOnHT01,
        {QStringLiteral("DELETE FROM 合同类型 WHERE ID = 2")},
        {QStringLiteral("INSERT INTO 合同类型 (ID, 合同类型编号, 合同类型, 合同类别, 单级流转, "
                        "部门主管审批, 公用) VALUES (3, 'HT01', '乙', '付款合同', 0, 0, 0)")},
        std::move(write),
        rows,
        kTypeGone,
        {},
        std::move(questions),
        tries,
    };
}

// ---- 合同类型设置 → 使用部门: the dialog opened after the other console's write ----

const QString kUsers = QStringLiteral("SELECT ID, 合同类型编号, 部门 FROM 合同使用部门设置");

void inDialog(QWidget* w, const std::function<void(UsingDeptDialog&)>& steps) {
    QVERIFY(whileModal<UsingDeptDialog>([w] { click(as<ContractTypes>(w)->Command11); }, steps));
}

void addUser(UsingDeptDialog& d, const QString& code) {
    click(d.Command1);
    click(d.Command5);
    d.TreeView1->setSelectedItem(d.TreeView1->Node(QLatin1Char('$') + code));
    QTest::mouseClick(d.Label3[0], Qt::LeftButton);
}

// ---- 合同类型设置's route, filed by the type's code: the type's delete leaves it in its table
// ----

const QString kRoute = QStringLiteral(
    "SELECT ID, 合同类型编号, 部门编号, 岗位编号, 决策权, 环节序号 FROM 合同类型流转路径设置");

ParentGone routeOfHT01(const QString& name, const std::function<void(ContractTypes*)>& write) {
    ParentGone row = onHT01(
        name, [write](QWidget* w) { write(as<ContractTypes>(w)); }, kRoute);
    row.readAgain = [](QWidget* w) {
        return as<ContractTypes>(w)->Text2->text() != QStringLiteral("甲");
    };
    return row;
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

}  // namespace

QList<ParentGone> parentGoneContracts() {
    return {
        // A second try after the message is refused as well.
        onHT01(
            QStringLiteral("使用部门 保存"),
            [](QWidget* w) {
                inDialog(w, [](UsingDeptDialog& d) {
                    addUser(d, QStringLiteral("0102"));
                    click(d.Command2);
                    addUser(d, QStringLiteral("02"));
                    click(d.Command2);
                });
            },
            kUsers, {}, 2),
        onHT01(QStringLiteral("使用部门 删除"),
               [](QWidget* w) {
                   inDialog(w, [](UsingDeptDialog& d) {
                       clickRow(d.MSFlexGrid1, 1);
                       click(d.Command3);
                   });
               },
               kUsers, {QStringLiteral("确认要删除 0101 财务部 这个使用部门？")}),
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
        route(QStringLiteral("删除环节"),
              [](ContractTypes* c) {
                  clickRow(c->MSFlexGrid2, 1);
                  pointAtHT02(c);
                  click(c->Command8);
              }),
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
        routeOfHT01(QStringLiteral("删除环节"),
                    [](ContractTypes* c) {
                        clickRow(c->MSFlexGrid2, 1);
                        click(c->Command8);
                    }),
    };
}

}  // namespace testsupport
