#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <functional>

#include "suite.h"

#include "accounts/account_editor.h"
#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "budget/budget_window.h"
#include "charges/charge_items.h"
#include "charges/management_projects.h"
#include "charges/payment_methods.h"
#include "contracts/contract_types.h"
#include "controls.h"
#include "db/connection.h"
#include "documents/default_route.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "organization/review_permissions.h"
#include "pictures.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "seals/seal_register.h"
#include "seals/urgency_time_limits.h"
#include "window_test.h"

using testsupport::clickOnScreen;
using testsupport::control;
using testsupport::FixtureDb;
using testsupport::InteractionScript;
using testsupport::openFromMenu;

// Every tree or list that drops down over other controls: it opens on the box's value, within
// the screen; the keys only move through it; Esc, Tab or a click beside it close it and change
// nothing; a click, Enter or a double click picks the item, closes it and sends the focus on.
namespace {

struct DropCase {
    QString name;
    std::function<void(FixtureDb&)> fixture;
    // Opens the window where the drop-down's button is at hand.
    std::function<QWidget*()> open;
    QString button;
    QString view;
    // What a pick changes, as the window shows it.
    std::function<QString(QWidget*)> shown;
    // The item picked, by the start of its text, and what the window shows after the pick.
    QString item;
    QString picked;
    // Where the focus goes after a pick, and a control beside the open drop-down.
    QString next;
    QString beside;
    // A department clicked first, whose posts come with the click.
    QString reveal = {};
    // The item current on opening: the box's value; none where the box is empty.
    QString value = {};
    // Puts a stored value in the box, where the window opened above shows none.
    std::function<void(QWidget*)> stored = {};
};

// What the user does once the drop-down is open, and where the focus is then.
enum class Act { Down, Esc, Tab, Return, MakeItemCurrent, ClickItem, DoubleClickItem, ClickBeside };
enum class Focus { View, Before, Window, Next };

struct Gesture {
    const char* name;
    QList<Act> acts;
    bool picks;
    // Only the keys that move through it leave it open, the focus in it.
    Focus focus;
};

const Gesture kGestures[] = {
    {"Down", {Act::Down, Act::Down}, false, Focus::View},
    {"Esc", {Act::Down, Act::Esc}, false, Focus::Before},
    {"Tab", {Act::Down, Act::Tab}, false, Focus::Window},
    {"click beside", {Act::ClickBeside}, false, Focus::Window},
    {"click", {Act::ClickItem}, true, Focus::Next},
    {"Enter", {Act::MakeItemCurrent, Act::Return}, true, Focus::Next},
    {"double click", {Act::DoubleClickItem}, true, Focus::Next},
};

template <class W>
W* as(QObject* w) {
    return dynamic_cast<W*>(w);
}

QString joined(const QStringList& texts) {
    return texts.join(QLatin1Char('|'));
}

// The row of a grid whose first column holds the text, clicked as the user does.
void clickRowOf(platform::FlexGrid* grid, const QString& text) {
    testsupport::clickRow(grid, testsupport::rowOf(grid, 1, text));
}

QModelIndex itemOf(QAbstractItemView* view, const QString& text) {
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                             Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.front();
}

// Where the item stands in the view, scrolled into sight.
QPoint pointOf(QAbstractItemView* view, const QString& text) {
    const QModelIndex index = itemOf(view, text);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

const char* kPostsFrom2020 = "UPDATE 岗位信息new SET 起始日期 = '2020-01-01'";

QList<DropCase> cases() {
    return {
        {QStringLiteral("预算计划体系设置 审批部门"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(QStringLiteral(
                 "INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, "
                 "预算类型, 预算控制, 起始日期) VALUES ('S1', '一号体系', '字', '01', "
                 "'预算主表', '月度控制', '2026-01-01')"));
             db.exec(QStringLiteral(
                 "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 上限, 下限, "
                 "设置日期, 体系编号, 科目类别) VALUES ('A1', '路径', 100, 0, '2026-01-01', "
                 "'S1', '全部科目')"));
             db.exec(
                 QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, "
                                "部门编号, 岗位编号) VALUES ('A1', 1, '0101', 'P02')"));
         },
         [] {
             auto* w = openFromMenu<Frm预算计划体系设置>(QStringLiteral("预算计划体系设置"));
             clickRowOf(w->MSFlexGrid1, QStringLiteral("S1"));
             w->SSTab1->setCurrentIndex(4);
             return w;
         },
         QStringLiteral("Command22"),
         QStringLiteral("TreeView1"),
         [](QWidget* w) {
             auto* b = as<Frm预算计划体系设置>(w);
             return joined({b->Text8[1]->text(), b->Combo16->currentText()});
         },
         QStringLiteral("01 总公司"),
         QStringLiteral("01 总公司|"),
         QStringLiteral("Combo16"),
         QStringLiteral("MSFlexGrid5"),
         {},
         QStringLiteral("0101 财务部")},

        {QStringLiteral("合同类型设置 部门"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(
                 QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, "
                                "单级流转, 部门主管审批, 公用) VALUES ('HT01', '甲', "
                                "'付款合同', 0, 0, 1)"));
             db.exec(
                 QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, "
                                "岗位编号, 决策权, 环节序号) VALUES ('HT01', '0101', 'P02', "
                                "0, 1)"));
         },
         [] { return openFromMenu<frm合同类型设置>(QStringLiteral("合同类型设置")); },
         QStringLiteral("Command10"),
         QStringLiteral("TreeView1"),
         [](QWidget* w) {
             auto* c = as<frm合同类型设置>(w);
             return joined({c->Text13->text(), c->Combo5->currentText()});
         },
         QStringLiteral("01 总公司"),
         QStringLiteral("01 总公司|"),
         QStringLiteral("Combo5"),
         QStringLiteral("MSFlexGrid1"),
         {},
         QStringLiteral("0101 财务部")},

        {QStringLiteral("管理项目设置 对应部门"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(
                 QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, "
                                "开始日期) VALUES ('GL01', '东湖花园', '0101', "
                                "'2026-01-05')"));
         },
         [] {
             auto* w = openFromMenu<frm管理处设置>(QStringLiteral("管理项目设置"));
             testsupport::clickRow(w->Grid6, 1);
             return w;
         },
         QStringLiteral("Command5"),
         QStringLiteral("TreeView1"),
         [](QWidget* w) { return as<frm管理处设置>(w)->Text9(6); },
         QStringLiteral("0102"),
         QStringLiteral("0102 物业一部"),
         QStringLiteral("Text9(12)"),
         QStringLiteral("Grid6"),
         {},
         QStringLiteral("0101 财务部")},

        {QStringLiteral("收费方式设置 对应科目"),
         [](FixtureDb& db) {
             db.exec(
                 QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('1002', "
                                "'银行存款'), ('660301', '银行手续费')"));
             db.exec(
                 QStringLiteral("INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目) "
                                "VALUES ('POS机', 1, 0.6, '660301')"));
         },
         [] {
             auto* w = openFromMenu<frm收费方式设置>(QStringLiteral("收费方式设置"));
             testsupport::clickRow(w->MSFlexGrid2, 1);
             return w;
         },
         QStringLiteral("Command4"),
         QStringLiteral("TreeView1"),
         [](QWidget* w) { return as<frm收费方式设置>(w)->Text1[2]->text(); },
         QStringLiteral("1002"),
         QStringLiteral("1002 银行存款"),
         QStringLiteral("Text1(3)"),
         QStringLiteral("Command3"),
         {},
         QStringLiteral("660301 银行手续费")},

        {QStringLiteral("收费项目设置 对应科目"),
         [](FixtureDb& db) {
             db.exec(
                 QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) "
                                "VALUES ('6001', '主营业务收入', NULL), ('600101', "
                                "'物业管理费收入', '6001'), ('600102', '停车费收入', '6001')"));
             db.exec(QStringLiteral(
                 "INSERT INTO SetupSFXM (DH, XM, 显示名称, 收费类别, 对应科目, 票据类型) VALUES "
                 "('01', '停车费', '停车', '周期性收费', '600102', '收据')"));
         },
         [] { return openFromMenu<frm收费项目设置>(QStringLiteral("收费项目设置")); },
         QStringLiteral("Command5"),
         QStringLiteral("TreeView1"),
         [](QWidget* w) { return as<frm收费项目设置>(w)->Text2->text(); },
         QStringLiteral("600101"),
         QStringLiteral("600101 物业管理费收入"),
         QStringLiteral("Text1(3)"),
         QStringLiteral("Text3"),
         {},
         QStringLiteral("600102 停车费收入"),
         [](QWidget* w) { testsupport::clickRow(as<frm收费项目设置>(w)->Grid1, 1); }},

        {QStringLiteral("奖金类审批流程设置 部门"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(
                 QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 流水号) VALUES "
                                "(1, 'JL-000001', 1)"));
             db.exec(
                 QStringLiteral("INSERT INTO 奖金类审批流程详细 (ID, 编号, 序, 部门, 岗位) "
                                "VALUES (1, 'JL-000001', 1, '0101', 'P02')"));
         },
         [] {
             auto* w = openFromMenu<frm奖金类审批流程设置>(QStringLiteral("奖金类审批流程设置"));
             w->MSFlexGrid1->setRow(1);
             emit w->MSFlexGrid1->Click();
             testsupport::click(w->Command6);
             return w;
         },
         QStringLiteral("Command11(0)"),
         QStringLiteral("TreeView1"),
         [](QWidget* w) {
             auto* b = as<frm奖金类审批流程设置>(w);
             return joined({b->Text1[0]->text(), b->Text1[1]->text()});
         },
         QStringLiteral("0102"),
         QStringLiteral("0102 物业一部|"),
         QStringLiteral("Text1(1)"),
         QStringLiteral("MSFlexGrid1"),
         {},
         QStringLiteral("0101 财务部"),
         [](QWidget* w) { testsupport::clickRow(as<frm奖金类审批流程设置>(w)->MSFlexGrid2, 1); }},

        {QStringLiteral("奖金类审批流程设置 岗位"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(
                 QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 流水号) VALUES "
                                "(1, 'JL-000001', 1)"));
             db.exec(
                 QStringLiteral("INSERT INTO 奖金类审批流程详细 (ID, 编号, 序, 部门, 岗位) "
                                "VALUES (1, 'JL-000001', 1, '0101', 'P02')"));
         },
         [] {
             auto* w = openFromMenu<frm奖金类审批流程设置>(QStringLiteral("奖金类审批流程设置"));
             w->MSFlexGrid1->setRow(1);
             emit w->MSFlexGrid1->Click();
             testsupport::click(w->Command6);
             w->Text1[0]->setText(QStringLiteral("0101 财务部"));
             w->员工列表(QStringLiteral("0101 财务部"));
             return w;
         },
         QStringLiteral("Command11(1)"),
         QStringLiteral("List1"),
         [](QWidget* w) { return as<frm奖金类审批流程设置>(w)->Text1[1]->text(); },
         QStringLiteral("P03"),
         QStringLiteral("P03 出纳[李四]"),
         QStringLiteral("Command11(1)"),
         QStringLiteral("MSFlexGrid1"),
         {},
         QStringLiteral("P02 会计[李四]"),
         [](QWidget* w) { testsupport::clickRow(as<frm奖金类审批流程设置>(w)->MSFlexGrid2, 1); }},

        {QStringLiteral("报销审批路径设置 部门"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(QStringLiteral(
                 "INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, 报销部门类别代号, "
                 "报销类别, 金额下限, 金额上限, 本部门主管审批, 层次, 备注) VALUES (1, 'A1', "
                 "'路径A1', '01', '办公费用', 0, 5000, 1, '经理', '')"));
             db.exec(
                 QStringLiteral("INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, "
                                "部门代号, 岗位代号) VALUES (1, 1, 1, '0102', 'P02')"));
         },
         [] {
             auto* w = openFromMenu<frm报销审批路径设置>(QStringLiteral("报销审批路径设置"));
             testsupport::click(w->comSAdd);
             return w;
         },
         QStringLiteral("Command1"),
         QStringLiteral("TreeView1"),
         [](QWidget* w) {
             auto* p = as<frm报销审批路径设置>(w);
             return joined({p->Text2->text(), p->cobGW->currentText()});
         },
         QStringLiteral("0101"),
         QStringLiteral("0101 财务部|P02 会计[李四]"),
         QStringLiteral("cobGW"),
         QStringLiteral("MSFlexGrid1"),
         {},
         QStringLiteral("0102 物业一部"),
         [](QWidget* w) { testsupport::clickRow(as<frm报销审批路径设置>(w)->MSFlexGrid2, 1); }},

        {QStringLiteral("紧急程度时间段设置 不限制时间岗位"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(
                 QStringLiteral("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES "
                                "('紧急', 24, 'P02')"));
         },
         [] {
             testsupport::showMainWindow();
             auto& w = platform::forms::instance<frm紧急程度时间段设置>();
             w.Show();
             return static_cast<QWidget*>(&w);
         },
         QStringLiteral("Command3"), QStringLiteral("TreeView2"),
         [](QWidget* w) { return as<frm紧急程度时间段设置>(w)->Text3->text(); },
         QStringLiteral("P01"), QStringLiteral("P01 总经理"), QStringLiteral("Text2"),
         QStringLiteral("Label1(1)"), QStringLiteral("01"), QStringLiteral("P02 会计")},

        {QStringLiteral("会计科目设置 对应费用类别"),
         [](FixtureDb& db) {
             db.exec(QStringLiteral(
                 "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, "
                 "支出项, 费用类别, 备注) VALUES ('1001', '库存现金', NULL, 1, 0, 0, 0, NULL, ''), "
                 "('6602', '管理费用', NULL, 1, 0, 0, 0, NULL, ''), ('660201', '办公费', '6602', "
                 "1, 0, 0, 0, '办公费用', '')"));
             db.exec(
                 QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目, 终止) VALUES "
                                "('办公费用', '1001', 0), ('差旅费用', NULL, 0)"));
         },
         [] {
             auto* w = openFromMenu<frm会计科目设置>(QStringLiteral("会计科目设置"));
             const QModelIndex office = itemOf(w->TreeView1, QStringLiteral("660201"));
             w->TreeView1->scrollTo(office);
             QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                               w->TreeView1->visualRect(office).center());
             return w;
         },
         QStringLiteral("Command5"),
         QStringLiteral("List1"),
         [](QWidget* w) { return as<frm会计科目设置>(w)->Text3[0]->text(); },
         QStringLiteral("差旅费用"),
         QStringLiteral("差旅费用"),
         QStringLiteral("Command6"),
         QStringLiteral("TreeView1"),
         {},
         QStringLiteral("办公费用")},

        {QStringLiteral("会计科目设置 对应税额科目"),
         [](FixtureDb& db) {
             db.exec(QStringLiteral(
                 "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, "
                 "支出项, 费用类别, 备注) VALUES ('1001', '库存现金', NULL, 1, 0, 0, 0, NULL, ''), "
                 "('6602', '管理费用', NULL, 1, 0, 0, 0, NULL, ''), ('660201', '办公费', '6602', "
                 "1, 0, 0, 0, '办公费用', '')"));
             db.exec(
                 QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目, 终止) VALUES "
                                "('办公费用', '1001', 0)"));
         },
         [] {
             auto* w = openFromMenu<frm会计科目设置>(QStringLiteral("会计科目设置"));
             const QModelIndex office = itemOf(w->TreeView1, QStringLiteral("660201"));
             w->TreeView1->scrollTo(office);
             QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                               w->TreeView1->visualRect(office).center());
             return w;
         },
         QStringLiteral("Command6"),
         QStringLiteral("TreeView2"),
         [](QWidget* w) { return as<frm会计科目设置>(w)->Text3[1]->text(); },
         QStringLiteral("6602"),
         QStringLiteral("6602 管理费用"),
         QStringLiteral("Command4"),
         QStringLiteral("Command3"),
         {},
         QStringLiteral("1001 库存现金")},

        {QStringLiteral("专项权限设置 部门"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(QString::fromUtf8(kPostsFrom2020));
             db.exec(
                 QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES "
                                "('甲类', '0101', 'P02')"));
         },
         [] {
             auto* w = openFromMenu<frm专项权限设置>(QStringLiteral("专项权限设置"));
             w->Combo1->setCurrentIndex(0);
             emit w->Combo1->activated(0);
             testsupport::clickCell(w->MSFlexGrid1, 1, 1);
             return w;
         },
         QStringLiteral("Command5"),
         QStringLiteral("TreeView1"),
         [](QWidget* w) {
             auto* r = as<frm专项权限设置>(w);
             return joined({r->MSFlexGrid1->TextMatrix(1, 1), r->MSFlexGrid1->TextMatrix(1, 3)});
         },
         QStringLiteral("01 "),
         QStringLiteral("总公司|01"),
         QStringLiteral("Command5"),
         QStringLiteral("Combo1"),
         {},
         QStringLiteral("0101 财务部")},

        {QStringLiteral("专项权限设置 岗位"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(QString::fromUtf8(kPostsFrom2020));
             db.exec(
                 QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES "
                                "('甲类', '0101', 'P02')"));
         },
         [] {
             auto* w = openFromMenu<frm专项权限设置>(QStringLiteral("专项权限设置"));
             w->Combo1->setCurrentIndex(0);
             emit w->Combo1->activated(0);
             testsupport::clickCell(w->MSFlexGrid1, 1, 2);
             return w;
         },
         QStringLiteral("Command6"),
         QStringLiteral("List1"),
         [](QWidget* w) {
             auto* r = as<frm专项权限设置>(w);
             return joined({r->MSFlexGrid1->TextMatrix(1, 2), r->MSFlexGrid1->TextMatrix(1, 4)});
         },
         QStringLiteral("P03"),
         QStringLiteral("出纳[李四]|P03"),
         QStringLiteral("Command6"),
         QStringLiteral("Combo1"),
         {},
         QStringLiteral("P02 会计[李四]")},

        {QStringLiteral("印章设置 印章管理人岗位"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 文件, 高度, 宽度, 部门, "
                                    "岗位) VALUES ('AAAAAAAAAAAAAAA', '公章', ?, 4, 4, '0101', "
                                    "'P02')"),
                     {testsupport::pictureBytes({40, 30}, "BMP")});
         },
         [] {
             auto* w = openFromMenu<frm印章设置>(QStringLiteral("印章设置"));
             clickRowOf(w->MSFlexGrid1, QStringLiteral("公章"));
             return w;
         },
         QStringLiteral("Command2"),
         QStringLiteral("List1"),
         [](QWidget* w) {
             auto* s = as<frm印章设置>(w);
             return joined({s->Text6->text(), s->Text7->text()});
         },
         QStringLiteral("P03"),
         QStringLiteral("P03 出纳|李四"),
         QStringLiteral("Command2"),
         QStringLiteral("MSFlexGrid1"),
         {},
         QStringLiteral("P02 会计 [李四]")},

        {QStringLiteral("文件默认流转路径设置 岗位"),
         [](FixtureDb& db) {
             db.addOrganization();
             db.exec(
                 QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 流程类型, "
                                "修改路径, 部门主管审批) VALUES ('D1', '发文', '多级', 0, "
                                "0)"));
             db.exec(QStringLiteral(
                 "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, "
                 "单级流转, 需要回复) VALUES ('D1', '0101', 'P02', 1, 0, 0)"));
         },
         [] {
             testsupport::showMainWindow();
             frmXZ文件默认流转路径设置::Open(QStringLiteral("发文"), true,
                                             testsupport::shownDocument(QStringLiteral("D1")));
             auto* r = platform::forms::existing<frmXZ文件默认流转路径设置>();
             // A post is picked for a step being added.
             r->Command6->click();
             return static_cast<QWidget*>(r);
         },
         QStringLiteral("Command10"), QStringLiteral("TreeView1"),
         [](QWidget* w) {
             auto* r = as<frmXZ文件默认流转路径设置>(w);
             return joined({r->Text13->text(), r->Text1->text()});
         },
         QStringLiteral("P03"), QStringLiteral("0101 财务部|P03 出纳 李四"),
         QStringLiteral("Check2"), QStringLiteral("Check3"), QStringLiteral("0101"),
         QStringLiteral("P02 会计 李四"),
         [](QWidget* w) {
             testsupport::clickRow(as<frmXZ文件默认流转路径设置>(w)->MSFlexGrid2, 1);
         }},
    };
}

// The case's window open and active, its stored value set, and its drop-down open.
QAbstractItemView* openOnStoredValue(const DropCase& drop) {
    QWidget* w = drop.open();
    if (w == nullptr) {
        return nullptr;
    }
    QApplication::setActiveWindow(w->window());
    if (drop.stored) {
        drop.stored(w);
    }
    auto* view = control<QAbstractItemView>(w, drop.view);
    testsupport::openDropDown(control<QAbstractButton>(w, drop.button));
    return view;
}

}  // namespace

Q_DECLARE_METATYPE(DropCase)
Q_DECLARE_METATYPE(Gesture)

class TestDropDowns : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() { db_ = std::make_unique<FixtureDb>(); }
    void cleanup() { testsupport::endWindowTest(db_); }

    void keysAndClicksOnEveryDropDown_data() {
        QTest::addColumn<DropCase>("drop");
        QTest::addColumn<Gesture>("gesture");
        for (const DropCase& c : cases()) {
            for (const Gesture& gesture : kGestures) {
                QTest::addRow("%s: %s", qPrintable(c.name), gesture.name) << c << gesture;
            }
        }
    }
    void keysAndClicksOnEveryDropDown() {
        QFETCH(DropCase, drop);
        QFETCH(Gesture, gesture);
        drop.fixture(*db_);
        testsupport::startWindowTest(*db_);
        InteractionScript script;
        QWidget* w = drop.open();
        QVERIFY(w != nullptr);
        // The user works in the window: it is the active one.
        QApplication::setActiveWindow(w->window());
        auto* button = control<QAbstractButton>(w, drop.button);
        auto* view = control<QAbstractItemView>(w, drop.view);
        const QString before = drop.shown(w);
        QVERIFY(before != drop.picked);
        // Where the focus stands once the button is clicked: Esc brings it back there.
        QWidget* const focusBefore =
            (button->focusPolicy() & Qt::ClickFocus) != 0 ? button : QApplication::focusWidget();

        testsupport::openDropDown(button);
        QVERIFY(view->isVisible());
        if (!drop.reveal.isEmpty()) {
            clickOnScreen(view->viewport(), pointOf(view, drop.reveal));
            QVERIFY(view->isVisible());
        }
        QVERIFY2(itemOf(view, drop.item).isValid(), qPrintable(drop.item));

        // A key goes where the focus is.
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        for (const Act act : gesture.acts) {
            switch (act) {
                case Act::Down:
                    press(Qt::Key_Down);
                    break;
                case Act::Esc:
                    press(Qt::Key_Escape);
                    break;
                case Act::Tab:
                    press(Qt::Key_Tab);
                    break;
                case Act::Return:
                    press(Qt::Key_Return);
                    break;
                case Act::MakeItemCurrent:
                    view->setCurrentIndex(itemOf(view, drop.item));
                    break;
                case Act::ClickItem:
                case Act::DoubleClickItem:
                    clickOnScreen(view->viewport(), pointOf(view, drop.item),
                                  act == Act::DoubleClickItem);
                    break;
                case Act::ClickBeside:
                    clickOnScreen(control<QWidget>(w, drop.beside));
                    break;
            }
        }

        const bool open = gesture.focus == Focus::View;
        QCOMPARE(drop.shown(w), gesture.picks ? drop.picked : before);
        QCOMPARE(view->isVisible(), open);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        switch (gesture.focus) {
            case Focus::View:
                QCOMPARE(focus, view);
                break;
            case Focus::Before:
                QCOMPARE(focus, focusBefore);
                break;
            case Focus::Window:
                // Back in the window, on a control the closed drop-down no longer hides.
                QVERIFY(focus->isVisible());
                QCOMPARE(focus->window(), w->window());
                break;
            case Focus::Next:
                QCOMPARE(focus->objectName(), drop.next);
                break;
        }
        // While it is open it holds the keyboard and the mouse; closed, nothing under it took
        // a click meant for it (the second of a double click).
        QCOMPARE(QApplication::activePopupWidget(), open ? view->window() : nullptr);
        QVERIFY(script.messages().isEmpty());
    }

    void opensOnTheBoxValueWithinTheScreen_data() {
        QTest::addColumn<DropCase>("drop");
        for (const DropCase& c : cases()) {
            QTest::addRow("%s", qPrintable(c.name)) << c;
        }
    }
    void opensOnTheBoxValueWithinTheScreen() {
        QFETCH(DropCase, drop);
        drop.fixture(*db_);
        testsupport::startWindowTest(*db_);
        InteractionScript script;
        QAbstractItemView* view = openOnStoredValue(drop);
        QVERIFY(view != nullptr);
        QVERIFY(view->isVisible());
        const QRect screen = view->screen()->availableGeometry();
        QVERIFY2(screen.contains(view->window()->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3×%4")
                                .arg(view->window()->x())
                                .arg(view->window()->y())
                                .arg(view->window()->width())
                                .arg(view->window()->height())));
        const QModelIndex at = view->currentIndex();
        QCOMPARE(at.data().toString(), drop.value);
        if (drop.value.isEmpty()) {
            QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
            QCOMPARE(view->verticalScrollBar()->value(), 0);
        } else {
            QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList{at});
            for (QModelIndex branch = at.parent(); branch.isValid(); branch = branch.parent()) {
                QVERIFY(as<QTreeView>(view)->isExpanded(branch));
            }
            QVERIFY(view->viewport()->rect().contains(view->visualRect(at)));
        }
        QVERIFY(script.messages().isEmpty());
    }

    // Of two departments of one name, a department drop-down opens on the one the box holds
    // by its code, not on the first of that name.
    void opensOnTheBoxDepartmentAmongTwoOfOneName_data() {
        QTest::addColumn<DropCase>("drop");
        // A department of the head office: its code and its name.
        const QRegularExpression department(QStringLiteral("^01\\d\\d \\S+$"));
        for (const DropCase& c : cases()) {
            if (c.view == QStringLiteral("TreeView1") && department.match(c.value).hasMatch()) {
                QTest::addRow("%s", qPrintable(c.name)) << c;
            }
        }
    }
    void opensOnTheBoxDepartmentAmongTwoOfOneName() {
        QFETCH(DropCase, drop);
        drop.fixture(*db_);
        const QString name = drop.value.section(QLatin1Char(' '), 1);
        db_->exec(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) "
                                 "VALUES ('0100', ?)"),
                  {name});
        db_->exec(
            QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) "
                           "VALUES ('0100', '01', '2020-01-01')"));
        testsupport::startWindowTest(*db_);
        InteractionScript script;
        QAbstractItemView* view = openOnStoredValue(drop);
        QVERIFY(view != nullptr);
        QVERIFY(view->isVisible());
        QVERIFY(itemOf(view, QStringLiteral("0100 ") + name).isValid());
        QCOMPARE(view->currentIndex().data().toString(), drop.value);
        QVERIFY(script.messages().isEmpty());
    }

    // Opened on its value, scrolled away by the user and closed, it opens on the value again
    // with the value in sight: the item is current already, so only the drop-down scrolls.
    void reopensOnTheValueScrolledAway_data() {
        QTest::addColumn<DropCase>("drop");
        for (const DropCase& c : cases()) {
            if (!c.value.isEmpty()) {
                QTest::addRow("%s", qPrintable(c.name)) << c;
            }
        }
    }
    void reopensOnTheValueScrolledAway() {
        QFETCH(DropCase, drop);
        drop.fixture(*db_);
        // Lists longer than the drop-down: siblings after the value to scroll to.
        db::Transaction padding(db_->conn());
        for (int i = 10; i < 70; ++i) {
            const QString n = QString::number(i);
            db_->exec(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) "
                                     "VALUES (?, ?)"),
                      {QStringLiteral("01") + n, QStringLiteral("部门") + n});
            db_->exec(QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, "
                                     "起始日期) VALUES (?, '01', '2020-01-01')"),
                      {QStringLiteral("01") + n});
            db_->exec(QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                                     "岗位类别代号, 工号, 起始日期) VALUES (?, ?, '0101', 'B', "
                                     "'1002', '2020-01-01')"),
                      {QStringLiteral("P") + n, QStringLiteral("岗位") + n});
            db_->exec(QStringLiteral("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, "
                                     "入岗日期) VALUES ('1002', ?, 0, '2020-01-01')"),
                      {QStringLiteral("P") + n});
            db_->exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) "
                                     "VALUES (?, ?, NULL), (?, ?, '6001')"),
                      {QStringLiteral("9") + n, QStringLiteral("科目") + n,
                       QStringLiteral("60019") + n, QStringLiteral("收入") + n});
            db_->exec(QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES (?, 0)"),
                      {QStringLiteral("类别") + n});
        }
        padding.commit();
        testsupport::startWindowTest(*db_);
        InteractionScript script;
        QWidget* w = drop.open();
        QVERIFY(w != nullptr);
        QApplication::setActiveWindow(w->window());
        if (drop.stored) {
            drop.stored(w);
        }
        auto* view = control<QAbstractItemView>(w, drop.view);
        auto* button = control<QAbstractButton>(w, drop.button);
        testsupport::openDropDown(button);
        QCOMPARE(view->currentIndex().data().toString(), drop.value);
        const QModelIndex at = view->currentIndex();
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(bar->maximum());
        if (view->viewport()->rect().intersects(view->visualRect(at))) {
            bar->setValue(bar->minimum());
        }
        QVERIFY(!view->viewport()->rect().intersects(view->visualRect(at)));
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->isVisible());

        testsupport::openDropDown(button);
        QVERIFY(view->isVisible());
        QCOMPARE(view->currentIndex().data().toString(), drop.value);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestDropDowns)
#include "tst_drop_downs.moc"
