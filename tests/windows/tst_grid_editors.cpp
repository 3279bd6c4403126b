/*
 * Runs table-driven Qt tests on windows whose grid either fills an editor with the current row's
 * record or acts on the cell that is clicked. Each GridEditor entry describes one such window: how
 * to seed FixtureDb, how to open the window, which grid to drive, how to read the record key from
 * a grid row and from the editor, and which writes to try. gridEditors() and cellGrids() build
 * their lists once, and a test data row refers to an entry by its index in one of them.
 * writesTheRecordShown crosses editors, writes and key moves, while addModeChangesNoStoredRecord
 * runs each write after the add button. keysActOnNoCell runs scripted steps that make their own
 * checks.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "suite.h"

#include "accounts/account_picker.h"
#include "accounts/expense_categories.h"
#include "approvals/bonus_flows.h"
#include "approvals/expense_claim_paths.h"
#include "approvals/signoff_flows.h"
#include "budget/adjustment_categories.h"
#include "budget/budget_window.h"
#include "charges/bill_types.h"
#include "charges/charge_items.h"
#include "charges/invoicing_items.h"
#include "charges/management_projects.h"
#include "charges/payment_methods.h"
#include "charges/receipt_period_accounts.h"
#include "contracts/contract_types.h"
#include "contracts/supplier_categories.h"
#include "contracts/suppliers.h"
#include "controls.h"
#include "documents/default_route.h"
#include "documents/document_catalogue.h"
#include "editor_tables.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "organization/review_permissions.h"
#include "platform/list_helpers.h"
#include "platform/text.h"
#include "platform/tree_view.h"
#include "seals/seal_register.h"
#include "seals/urgency_levels.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::as;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::InteractionScript;
using testsupport::press;
using testsupport::table;
using testsupport::Write;

// Every window whose editor shows the record of a grid's current row: a keyboard move of the
// row shows the row the grid marks, as a click does, and a save, delete or flag write then acts
// on the record the editor shows and on no other.
namespace {

using platform::FirstWord;

// A grid whose current row fills an editor.
struct GridEditor {
    // Label for the test data rows and for the entry in messages.
    QString name;
    // Seeds the database handed to it with the rows the grid will list.
    std::function<void(FixtureDb&)> fixture;
    // Opens the window and brings it to the state where the grid under test is filled, for example
    // by clicking a parent row or switching a tab first.
    std::function<QWidget*()> open;
    // Picks the grid under test out of the opened window. Several entries share one window and
    // differ only in this grid.
    std::function<platform::FlexGrid*(QWidget*)> grid;
    // The key of the record a grid row holds, and of the record the editor shows.
    std::function<QString(platform::FlexGrid*, int)> marked;
    // Both keys must come out in the same form so they can be compared as strings, for example a
    // code taken from a combo through comboKey.
    std::function<QString(QWidget*)> shown;
    // Every record, its key first.
    QString records;
    // Each write is tried after every key move. Writes marked stepMove are left out of
    // writesTheRecordShown but are still run in add mode.
    QList<Write> writes;
    // The row clicked first; moves beyond the records (into a new-item row) are left out.
    int first = 2;
    // When true, the grid's last row is a new-item row, so the PageDown and Ctrl+End moves are
    // dropped from this entry's data rows.
    bool lastRowIsNew = false;
    // The button that empties the editor for a new record, when the window has one.
    QString add = {};
};

// One keyboard move: a label for the data row, plus the key and modifiers passed to
// QTest::keyClick.
struct Move {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Order matters: writesTheRecordShown_data treats indices 2 and 3 (PageDown, Ctrl+End) as the
// moves that can land on a new-item row. "End (column only)" sends End without Ctrl.
const Move kMoves[] = {{"Down", Qt::Key_Down},
                       {"Up", Qt::Key_Up},
                       {"PageDown", Qt::Key_PageDown},
                       {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
                       {"End (column only)", Qt::Key_End},
                       {"PageUp", Qt::Key_PageUp},
                       {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier}};

// Keys a combo by the first word of its text, so a box showing a code before a name compares equal
// to a grid column that holds only the code.
QString comboKey(const QComboBox* c) {
    return FirstWord(c->currentText());
}

// Builds a Write flagged as a step move. Such writes reorder rows rather than change the shown
// record, which is why writesTheRecordShown_data skips them. A non-empty records replaces the
// entry's query for this write alone.
Write stepMove(const QString& name, std::function<void(QWidget*)> act,
               const QString& records = {}) {
    return {.name = name, .act = std::move(act), .records = records, .stepMove = true};
}

// ---- 合同类型设置 ----

void contractFixture(FixtureDb& db) {
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('600101', '物业费')"));
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES "
                       "('P04', '主管', '0102', NULL), ('P05', '助理', '0102', NULL)"));
}

// Both contract entries open this same window and drive a different grid in it.
QWidget* openContractTypes() {
    return testsupport::openFromMenu<frm合同类型设置>(QStringLiteral("合同类型设置"));
}

// The grid marks a flag on the type the editor shows, when it shows one.
void expectTypeFlag(frm合同类型设置* w, int col, const QString& flag) {
    // Finds the grid row whose column 1 holds the code shown in Text1. Only a positive row is
    // compared, so when the editor shows no listed type the flag check is skipped.
    const int row = testsupport::rowOf(w->MSFlexGrid1, 1, w->Text1->text());
    if (row > 0) {
        QCOMPARE(w->MSFlexGrid1->TextMatrix(row, col), flag);
    }
}

// Four types, HT01 to HT04, with 部门主管审批 stored as 0 and 公用 as 1. So a press of Check3 should make
// grid column 7 read 是, and a press of Check6 should make column 8 read 否.
GridEditor contractTypes() {
    using W = frm合同类型设置;
    return {
        QStringLiteral("合同类型设置"),
        [](FixtureDb& db) {
            contractFixture(db);
            // Each type is named 类型 followed by its code, so HT02 becomes 类型HT02 and no two names
            // collide.
            for (const char* code : {"HT01", "HT02", "HT03", "HT04"}) {
                db.exec(
                    QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 字, "
                                   "对应科目, 单级流转, 部门主管审批, 公用) VALUES (?, ?, "
                                   "'付款合同', '字', '600101', 0, 0, 1)"),
                    {QString::fromUtf8(code), QStringLiteral("类型") + code});
            }
        },
        openContractTypes,
        [](QWidget* w) { return as<W>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text1->text(); },
        QStringLiteral("SELECT 合同类型编号, 合同类型, 合同类别, 字, 对应科目, 单级流转, "
                       "部门主管审批, 公用 FROM 合同类型"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              // The new name goes into Text2 before Command1, so the save has a field that differs
              // from the stored record.
              as<W>(w)->Text2->setText(QStringLiteral("改名"));
              press(as<W>(w)->Command1);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command3); },
          {{QStringLiteral("确定要删除吗？"), ui::Answer::Yes}}},
         {QStringLiteral("部门主管审批"),
          [](QWidget* w) {
              // The flag write is checked twice: writeChangesOnly checks the database, and
              // expectTypeFlag checks that the grid shows the new flag on the shown type's row.
              press(as<W>(w)->Check3);
              expectTypeFlag(as<W>(w), 7, QStringLiteral("是"));
          }},
         {QStringLiteral("公用类型"),
          [](QWidget* w) {
              press(as<W>(w)->Check6);
              expectTypeFlag(as<W>(w), 8, QStringLiteral("否"));
          }}},
    };
}

// One type, HT01, with four route steps. The grid's column 2 is compared with the code at the
// front of Combo5.
GridEditor contractRoute() {
    using W = frm合同类型设置;
    return {
        QStringLiteral("合同类型设置 流转路径"),
        [](FixtureDb& db) {
            // Reuses the contract fixture so the route's posts P04 and the organization's
            // departments exist.
            contractFixture(db);
            db.exec(
                QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, "
                               "单级流转, 部门主管审批, 公用) VALUES ('HT01', '甲', '付款合同', "
                               "'600101', 0, 0, 1)"));
            // One number for all: a delete renumbers nobody; above 1, so that either move writes.
            for (const auto& [dept, post] :
                 {std::pair{"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}, {"0102", "P04"}}) {
                db.exec(QStringLiteral("INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, "
                                       "岗位编号, 决策权, 环节序号) VALUES ('HT01', ?, ?, 0, 2)"),
                        {QString::fromUtf8(dept), QString::fromUtf8(post)});
            }
        },
        openContractTypes,
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        column(2),
        [](QWidget* w) { return comboKey(as<W>(w)->Combo5); },
        QStringLiteral("SELECT 岗位编号, 部门编号, 决策权, 环节序号 FROM 合同类型流转路径设置"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              // Check2 is pressed before Command9, so the save has something to write.
              press(as<W>(w)->Check2);
              press(as<W>(w)->Command9);
          }},
         {QStringLiteral("删除"), [](QWidget* w) { press(as<W>(w)->Command8); }},
         stepMove(QStringLiteral("上移"), [](QWidget* w) { press(as<W>(w)->Command32[0]); }),
         stepMove(QStringLiteral("下移"), [](QWidget* w) { press(as<W>(w)->Command32[1]); })},
    };
}

// ---- 供应商设置 ----

void supplierFixture(FixtureDb& db) {
    // Shared by both supplier entries: four suppliers, S1 to S4, named 公司 followed by the code.
    db.addOrganization();
    for (const char* code : {"S1", "S2", "S3", "S4"}) {
        db.exec(QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES (?, "
                               "?, '2020-01-01')"),
                {QString::fromUtf8(code), QStringLiteral("公司") + code});
    }
}

QWidget* openSuppliers() {
    return testsupport::openFromMenu<frm供应商设置>(QStringLiteral("供应商设置"));
}

// Suppliers are keyed by grid column 1 against Text1. 确定 writes a new 备注 through Text5, and 终止
// presses Command4 with no message expected.
GridEditor suppliers() {
    using W = frm供应商设置;
    return {
        QStringLiteral("供应商设置"),
        supplierFixture,
        openSuppliers,
        [](QWidget* w) { return as<W>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text1->text(); },
        QStringLiteral("SELECT 供应商编号, 供应商名称, 开始日期, 结束日期, 备注 FROM 供方信息"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              as<W>(w)->Text5->setPlainText(QStringLiteral("改了"));
              press(as<W>(w)->Command3);
          }},
         {QStringLiteral("终止"), [](QWidget* w) { press(as<W>(w)->Command4); }}},
    };
}

// Four services, all under S1, listed in MSFlexGrid2 on tab index 2. Rows are keyed by grid column
// 3 against Text24.
GridEditor supplierServices() {
    using W = frm供应商设置;
    return {
        QStringLiteral("供应商设置 服务内容"),
        [](FixtureDb& db) {
            supplierFixture(db);
            // All services share one supplier and one start date, so only 服务内容 tells the rows
            // apart. That is why the records query puts it first.
            for (const char* service : {"保洁", "维修", "绿化", "安保"}) {
                db.exec(QStringLiteral("INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, "
                                       "开始日期) VALUES ('S1', ?, '2020-01-01')"),
                        {QString::fromUtf8(service)});
            }
        },
        [] {
            // Row 1 of the supplier grid is clicked before the tab switch, so the services grid is
            // filled for that supplier when the test starts.
            auto* w = testsupport::openFromMenu<W>(QStringLiteral("供应商设置"));
            testsupport::clickRow(w->MSFlexGrid1, 1);
            w->SSTab1->setCurrentIndex(2);
            return w;
        },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        [](platform::FlexGrid* g, int row) { return g->TextMatrix(row, 3); },
        [](QWidget* w) { return as<W>(w)->Text24->text(); },
        QStringLiteral("SELECT 服务内容, 开始日期, 结束日期, 备注 FROM 供方服务内容信息"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              as<W>(w)->Text27->setPlainText(QStringLiteral("改了"));
              press(as<W>(w)->Command9);
          }},
         {QStringLiteral("终止"), [](QWidget* w) { press(as<W>(w)->Command8); }}},
    };
}

// ---- Charges ----

GridEditor billTypes() {
    using W = frm票据类型设置;
    // Four bill types, FP01 and SJ01 to SJ03, differing only in code and name. 删除 is confirmed by
    // answering Yes to 是否确认要删除.
    return {
        QStringLiteral("票据类型设置"),
        [](FixtureDb& db) {
            for (const char* code : {"FP01", "SJ01", "SJ02", "SJ03"}) {
                db.exec(
                    QStringLiteral("INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, "
                                   "份数, 最大额, 类别, 说明, 行数, 无票据编号) VALUES (?, ?, 0, "
                                   "0, 50, 1000, '发票', '', 8, 0)"),
                    {QString::fromUtf8(code), QStringLiteral("票") + code});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("票据类型设置")); },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text1->text(); },
        QStringLiteral("SELECT 票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 类别, 说明, 行数, "
                       "无票据编号 FROM 票据类型"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              as<W>(w)->Text2->setText(QStringLiteral("改名"));
              press(as<W>(w)->Command2);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command3); },
          {{QStringLiteral("是否确认要删除"), ui::Answer::Yes}}}},
    };
}

GridEditor chargeItems() {
    using W = frm收费项目设置;
    // Four items, DH 1 to 4, all pointing at account 600101, which is inserted first. This entry
    // sets first and lastRowIsNew by position and, in gridEditors, gets no add button.
    return {
        QStringLiteral("收费项目设置"),
        [](FixtureDb& db) {
            db.exec(
                QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('600101', "
                               "'物业费收入')"));
            for (const char* code : {"1", "2", "3", "4"}) {
                db.exec(
                    QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 收费类别, 对应科目, "
                                   "票据类型, 税率) VALUES (?, ?, ?, '日常收费', '600101', "
                                   "'发票', 6)"),
                    {QString::fromUtf8(code), QStringLiteral("项目") + code,
                     QStringLiteral("显示") + code});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("收费项目设置")); },
        [](QWidget* w) { return as<W>(w)->Grid1; },
        column(1),
        [](QWidget* w) { return static_cast<QLineEdit*>(as<W>(w)->Text1Box(0))->text(); },
        QStringLiteral("SELECT DH, XM, 显示名称, 收费类别, 对应科目, 票据类型, 税率, bz FROM "
                       "SetupSFXM"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              as<W>(w)->setText1(1, QStringLiteral("改名"));
              press(as<W>(w)->Command1);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command2); },
          {{QStringLiteral("确认要删除"), ui::Answer::Yes}}}},
        2,
        true,
    };
}

GridEditor paymentMethods() {
    using W = frm收费方式设置;
    // Methods are keyed by their name, 现金 and so on, which is both the grid's column 1 and
    // Text1[0].
    return {
        QStringLiteral("收费方式设置"),
        [](FixtureDb& db) {
            for (const char* name : {"现金", "支票", "汇款", "转账"}) {
                db.exec(QStringLiteral("INSERT INTO 收款方式列表 (收款方式, 手续费) VALUES (?, 0)"),
                        {QString::fromUtf8(name)});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("收费方式设置")); },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text1[0]->text(); },
        QStringLiteral("SELECT 收款方式, 手续费, 费率, 对应科目, 备注 FROM 收款方式列表"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              // Text1[3] takes the change. The 修改成功 box is expected with no answer, as an
              // information message.
              as<W>(w)->Text1[3]->setText(QStringLiteral("改了"));
              press(as<W>(w)->Command2);
          },
          {{QStringLiteral("修改成功")}}},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command3); },
          {{QStringLiteral("确定要删除"), ui::Answer::Yes}, {QStringLiteral("删除成功")}}}},
    };
}

GridEditor managementProjects() {
    using W = frm管理处设置;
    // Four projects, GL01 to GL04, all tied to department 0101. The save writes a new 办公地址 through
    // setText9(2, ...), a column the records query reads.
    return {
        QStringLiteral("管理项目设置"),
        [](FixtureDb& db) {
            db.addOrganization();
            for (const char* code : {"GL01", "GL02", "GL03", "GL04"}) {
                db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, GYD_fzrName, "
                                       "办公地址, 对应部门代号, 商用物业, 接口调用, 结帐差额基数, "
                                       "开始日期) VALUES (?, ?, '负责人', '地址', '0101', 0, 0, "
                                       "1000, '2026-01-05')"),
                        {QString::fromUtf8(code), QStringLiteral("项目") + code});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("管理项目设置")); },
        [](QWidget* w) { return as<W>(w)->Grid6; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text9(0); },
        QStringLiteral("SELECT GYD_DH, GYD_Name, 办公地址, 对应部门代号 FROM 设置管理处"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              as<W>(w)->setText9(2, QStringLiteral("新地址"));
              press(as<W>(w)->Command3D20);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command3D22); },
          {{QStringLiteral("确信要删除"), ui::Answer::Yes}}}},
    };
}

GridEditor receiptPeriodAccounts() {
    using W = frm收款年月性质对应科目设置;
    // Items 2 and 3 each get a 收当年 row and a 预收明年 row, so a record is told apart only by item code
    // plus nature.
    return {
        QStringLiteral("收费年月性质对应科目设置"),
        [](FixtureDb& db) {
            db.exec(
                QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('2', '物业费', "
                               "'日常收费'), ('3', '水费', '日常收费')"));
            db.exec(
                QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('1122', "
                               "'应收账款'), ('2241', '其他应付款')"));
            for (const auto& [item, nature] : {std::pair{"2", "收当年"},
                                               {"2", "预收明年"},
                                               {"3", "收当年"},
                                               {"3", "预收明年"}}) {
                db.exec(QStringLiteral("INSERT INTO 收款年月性质对应科目设置 (收费项目代号, "
                                       "收费项目名称, 性质, 对应科目代号) VALUES (?, '', ?, "
                                       "'1122')"),
                        {QString::fromUtf8(item), QString::fromUtf8(nature)});
            }
        },
        [] {
            // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to
            // make the window load the 日常收费 rows.
            auto* w = testsupport::openFromMenu<W>(QStringLiteral("收费年月性质对应科目设置"));
            const int index = w->Combo2->findText(QStringLiteral("日常收费"));
            w->Combo2->setCurrentIndex(index);
            emit w->Combo2->activated(index);
            return w;
        },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid1; },
        [](platform::FlexGrid* g, int row) {
            // Builds the key as grid column 5, a space, then column 2, for example "2 收当年". This
            // matches the form the records query builds with ||.
            return g->TextMatrix(row, 5) + QLatin1Char(' ') + g->TextMatrix(row, 2);
        },
        [](QWidget* w) {
            const W* r = as<W>(w);
            QString nature;
            // The nature is the text of the checked Option1 button. If none is checked the nature
            // stays empty, and the key ends in a bare space.
            for (const QRadioButton* o : r->Option1) {
                nature = o->isChecked() ? o->text() : nature;
            }
            // The item's code as the box shows it, before its name.
            return platform::FirstWord(r->Combo1->currentText()) + QLatin1Char(' ') + nature;
        },
        QStringLiteral("SELECT 收费项目代号 || ' ' || 性质, 对应科目代号 FROM "
                       "收款年月性质对应科目设置"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              // The save changes the account code from the seeded 1122 to 2241 and gives its name,
              // the other account the fixture inserted.
              as<W>(w)->Text1[0]->setText(QStringLiteral("2241"));
              as<W>(w)->Text1[1]->setText(QStringLiteral("其他应付款"));
              press(as<W>(w)->Command2);
          }}},
    };
}

// ---- Approvals ----

QWidget* openClaimPaths() {
    return testsupport::openFromMenu<frm报销审批路径设置>(QStringLiteral("报销审批路径设置"));
}

// Shared by both claim entries: category 办公费用, post P04, and paths ID 1 to 4. Codes and names come
// from the ID, for example ID 3 gives A3 and 路径3.
void claimFixture(FixtureDb& db) {
    db.addOrganization();
    db.exec(QStringLiteral("INSERT INTO 科目类别 (类别) VALUES ('办公费用')"));
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES "
                       "('P04', '主管', '0101', NULL)"));
    for (int id : {1, 2, 3, 4}) {
        db.exec(QStringLiteral("INSERT INTO 报销审批路径设置 (ID, 审批路径代号, 审批路径名称, "
                               "报销部门类别代号, 报销类别, 金额下限, 金额上限, 本部门主管审批, "
                               "备注) VALUES (?, ?, ?, '01', '办公费用', 0, 5000, 1, '')"),
                {id, QStringLiteral("A%1").arg(id), QStringLiteral("路径%1").arg(id)});
    }
}

GridEditor claimPaths() {
    using W = frm报销审批路径设置;
    // Paths are keyed by code in grid column 1 against Text1[0]. 删除 expects the Yes confirmation
    // and then 删除成功.
    return {
        QStringLiteral("报销审批路径设置"),
        claimFixture,
        openClaimPaths,
        [](QWidget* w) { return as<W>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text1[0]->text(); },
        QStringLiteral("SELECT 审批路径代号, 审批路径名称, 金额下限, 金额上限, 备注 FROM "
                       "报销审批路径设置"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              as<W>(w)->Text1[1]->setText(QStringLiteral("改名"));
              press(as<W>(w)->comSave);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->comDel); },
          {{QStringLiteral("是否要删除"), ui::Answer::Yes}, {QStringLiteral("删除成功")}}}},
    };
}

// Four steps on path ID 1, numbered 1 to 4 by ++number. The grid's column 4 holds the post,
// compared with the code at the front of cobGW.
GridEditor claimSteps() {
    using W = frm报销审批路径设置;
    return {
        QStringLiteral("报销审批路径设置 审批环节"),
        [](FixtureDb& db) {
            claimFixture(db);
            int number = 0;
            for (const auto& [dept, post] :
                 {std::pair{"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}, {"0101", "P04"}}) {
                db.exec(QStringLiteral("INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, "
                                       "部门代号, 岗位代号) VALUES (1, ?, ?, ?)"),
                        {++number, QString::fromUtf8(dept), QString::fromUtf8(post)});
            }
        },
        openClaimPaths,
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        column(4),
        [](QWidget* w) { return comboKey(as<W>(w)->cobGW); },
        QStringLiteral("SELECT 岗位代号, 审批环节序号, 部门代号 FROM 报销审批路径"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              // The save sets the step number to 9. The default query reads 审批环节序号, so the change
              // shows there.
              as<W>(w)->txtLinkNumber->setText(QStringLiteral("9"));
              press(as<W>(w)->comSSave);
          }},
         // The numbers after the deleted step close its gap.
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->comSDel); },
          {{QStringLiteral("是否要删除"), ui::Answer::Yes}},
          QStringLiteral("SELECT 岗位代号, 部门代号 FROM 报销审批路径")},
         stepMove(QStringLiteral("上移"), [](QWidget* w) { press(as<W>(w)->txtUp); }),
         stepMove(QStringLiteral("下移"), [](QWidget* w) { press(as<W>(w)->txtDown); })},
    };
}

GridEditor bonusSteps() {
    using W = frm奖金类审批流程设置;
    return {
        QStringLiteral("奖金类审批流程设置 审批环节"),
        [](FixtureDb& db) {
            // Adds posts P04 in 0101 and P05 in 0102, so the save can move a step to P05 in
            // another department.
            db.addOrganization();
            db.exec(
                QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) "
                               "VALUES ('P04', '主管', '0101', NULL), ('P05', '主管', '0102', "
                               "NULL)"));
            db.exec(
                QStringLiteral("INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) "
                               "VALUES (1, 'JL-000001', NULL, 1)"));
            int number = 0;
            // Four detail rows of JL-000001, 序 1 to 4, posts P01 to P04, all in department 0101.
            for (const char* post : {"P01", "P02", "P03", "P04"}) {
                db.exec(
                    QStringLiteral("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES "
                                   "('JL-000001', ?, '0101', ?)"),
                    {++number, QString::fromUtf8(post)});
            }
        },
        [] {
            // Row 1 of the process grid is clicked after opening, so MSFlexGrid2 lists that
            // process's steps.
            auto* w =
                testsupport::openFromMenu<W>(QStringLiteral("奖金类审批流程设置"), {1400, 1000});
            testsupport::clickRow(w->MSFlexGrid1, 1);
            return w;
        },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        column(2),
        [](QWidget* w) { return FirstWord(as<W>(w)->Text1[1]->text()); },
        QStringLiteral("SELECT 岗位, 部门 FROM 奖金类审批流程详细"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              as<W>(w)->Text1[0]->setText(QStringLiteral("0102 物业一部"));
              as<W>(w)->Text1[1]->setText(QStringLiteral("P05 主管"));
              press(as<W>(w)->Command2);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command3); },
          {{QStringLiteral("确认要删除"), ui::Answer::Yes}}},
         stepMove(
             QStringLiteral("下移"), [](QWidget* w) { press(as<W>(w)->Command8[0]); },
             QStringLiteral("SELECT 岗位, 序 FROM 奖金类审批流程详细")),
         stepMove(
             QStringLiteral("上移"), [](QWidget* w) { press(as<W>(w)->Command8[1]); },
             QStringLiteral("SELECT 岗位, 序 FROM 奖金类审批流程详细"))},
    };
}

GridEditor signoffFlows() {
    using W = frm签报流程设置;
    return {
        QStringLiteral("签报流程设置"),
        [](FixtureDb& db) {
            db.addOrganization();
            // Four flows, A1 to A4, all of category 减免签报. The window only lists them once that
            // category is chosen.
            for (const char* code : {"A1", "A2", "A3", "A4"}) {
                db.exec(
                    QStringLiteral("INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, "
                                   "设置日期) VALUES (?, ?, '减免签报', '01', '2026-01-05')"),
                    {QString::fromUtf8(code), QStringLiteral("流程") + code});
            }
        },
        [] {
            auto* w = testsupport::openFromMenu<W>(QStringLiteral("签报流程设置"));
            // As in receiptPeriodAccounts, activated is emitted by hand because setCurrentIndex
            // does not emit it.
            const int index = w->Combo1->findText(QStringLiteral("减免签报"));
            w->Combo1->setCurrentIndex(index);
            emit w->Combo1->activated(index);
            return w;
        },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid1; },
        [](platform::FlexGrid* g, int row) { return g->RowValue(row).toString(); },
        [](QWidget* w) { return as<W>(w)->Text1->text(); },
        QStringLiteral("SELECT 流程代号, 流程名称, 设置日期, 终止日期 FROM 签报流程"),
        {{QStringLiteral("存盘"),
          [](QWidget* w) {
              as<W>(w)->Text2->setText(QStringLiteral("改名"));
              press(as<W>(w)->Command6);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command9); },
          {{QStringLiteral("确认要删除"), ui::Answer::Yes}}}},
    };
}

// ---- 预算计划体系设置 ----

using Budget = Frm预算计划体系设置;

void budgetFixture(FixtureDb& db) {
    // Shared by the budget entries: posts P04 to P06 in 0101 and four systems, S1 to S4, named 体系
    // followed by the number.
    db.addOrganization();
    db.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES "
                       "('P04', '主管', '0101', NULL), ('P05', '助理', '0101', NULL), "
                       "('P06', '专员', '0101', NULL)"));
    for (const char* number : {"S1", "S2", "S3", "S4"}) {
        db.exec(QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, "
                               "部门类别代号, 预算类型, 预算控制, 备注, 起始日期) VALUES (?, ?, "
                               "'字', '01', '预算主表', '月度控制', '', '2026-01-01')"),
                {QString::fromUtf8(number), QStringLiteral("体系") + number});
    }
}

// The window on the first system, at a tab.
std::function<QWidget*()> openBudgetAt(int tab) {
    // Returns an opener rather than a window, so each entry gets its own fresh window at the tab
    // it needs. The captured tab is applied after row 1 of the system grid is clicked.
    return [tab] {
        auto* w = testsupport::openFromMenu<Budget>(QStringLiteral("预算计划体系设置"));
        testsupport::clickRow(w->MSFlexGrid1, 1);
        w->SSTab1->setCurrentIndex(tab);
        return w;
    };
}

// Four rows of the first system in a table of its steps, posts P02, P03, P04 and P06.
void addBudgetSteps(FixtureDb& db, const QString& insert) {
    // The insert must take the step number and then the post as its two placeholders. The numbers
    // run 1 to 4.
    int number = 0;
    for (const char* post : {"P02", "P03", "P04", "P06"}) {
        db.exec(insert, {++number, QString::fromUtf8(post)});
    }
}

GridEditor budgetSystems() {
    // Systems are keyed by 体系编号 against Text1[0]. 删除 presses Command5 with no message expected.
    return {
        QStringLiteral("预算计划体系设置 体系"),
        budgetFixture,
        [] { return testsupport::openFromMenu<Budget>(QStringLiteral("预算计划体系设置")); },
        [](QWidget* w) { return as<Budget>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<Budget>(w)->Text1[0]->text(); },
        QStringLiteral("SELECT 体系编号, 体系名称, 备注, 起始日期, 终止日期 FROM 预算体系索引"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              as<Budget>(w)->Text1[3]->setText(QStringLiteral("新备注"));
              press(as<Budget>(w)->Command2);
          }},
         {QStringLiteral("删除"), [](QWidget* w) { press(as<Budget>(w)->Command5); }}},
    };
}

GridEditor budgetSubjects() {
    return {
        QStringLiteral("预算计划体系设置 科目"),
        [](FixtureDb& db) {
            // Each code goes into 财务科目 and also into system 1's detail table, with 序 1 to 4 and
            // names such as 科目6003.
            budgetFixture(db);
            int order = 0;
            for (const char* code : {"6001", "6002", "6003", "6004"}) {
                db.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)"),
                        {QString::fromUtf8(code), QStringLiteral("科目") + code});
                db.exec(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, "
                                       "科目名称, 是否有公式, 备注, 起始日期) VALUES (1, ?, ?, ?, "
                                       "0, '', '2026-01-01')"),
                        {++order, QString::fromUtf8(code), QStringLiteral("科目") + code});
            }
        },
        openBudgetAt(1),
        [](QWidget* w) { return as<Budget>(w)->MSFlexGrid2; },
        column(1),
        [](QWidget* w) { return as<Budget>(w)->Text2[8]->text(); },
        QStringLiteral(
            "SELECT 明细科目代号, 科目名称, 备注, 起始日期, 终止日期 FROM 预算体系明细表"),
        {{QStringLiteral("修改"),
          [](QWidget* w) {
              as<Budget>(w)->Text3[1]->setText(QStringLiteral("新备注"));
              press(as<Budget>(w)->Command11);
          }},
         {QStringLiteral("删除项目"), [](QWidget* w) { press(as<Budget>(w)->Command8); }}},
    };
}

GridEditor budgetPlanSteps() {
    return {
        QStringLiteral("预算计划体系设置 审核路径"),
        [](FixtureDb& db) {
            budgetFixture(db);
            // The steps go into 预算审核路径设置 under system 1, in department 0101.
            addBudgetSteps(db, QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, "
                                              "部门编号, 岗位编号) VALUES (1, ?, '0101', ?)"));
        },
        openBudgetAt(3),
        [](QWidget* w) { return as<Budget>(w)->MSFlexGrid4; },
        column(6),
        [](QWidget* w) { return comboKey(as<Budget>(w)->Combo11); },
        QStringLiteral("SELECT 岗位编号, 部门编号, 备注 FROM 预算审核路径设置"),
        // Steps are added and deleted here, never changed; the numbers after a deleted step
        // close its gap.
        {{QStringLiteral("删除"),
          [](QWidget* w) { press(as<Budget>(w)->Command34); },
          {{QStringLiteral("是否要删除"), ui::Answer::Yes}}},
         stepMove(
             QStringLiteral("上移"), [](QWidget* w) { press(as<Budget>(w)->Command32[0]); },
             QStringLiteral("SELECT 岗位编号, 环节序号 FROM 预算审核路径设置")),
         stepMove(
             QStringLiteral("下移"), [](QWidget* w) { press(as<Budget>(w)->Command32[1]); },
             QStringLiteral("SELECT 岗位编号, 环节序号 FROM 预算审核路径设置"))},
    };
}

GridEditor budgetPaths() {
    return {
        QStringLiteral("预算计划体系设置 调整审批路径"),
        [](FixtureDb& db) {
            // Four paths, T1 to T4, all under system S1 with bounds 0 to 100.
            budgetFixture(db);
            for (const char* code : {"T1", "T2", "T3", "T4"}) {
                db.exec(QStringLiteral("INSERT INTO 预算调整审批路径设置 (审批路径编号, "
                                       "审批路径名称, 上限, 下限, 设置日期, 体系编号, 科目类别, "
                                       "说明) VALUES (?, ?, 100, 0, '2026-01-01', 'S1', "
                                       "'全部科目', '')"),
                        {QString::fromUtf8(code), QStringLiteral("路径") + code});
            }
        },
        openBudgetAt(4),
        [](QWidget* w) { return as<Budget>(w)->MSFlexGrid6; },
        column(1),
        [](QWidget* w) { return as<Budget>(w)->Text7[0]->text(); },
        QStringLiteral("SELECT 审批路径编号, 审批路径名称, 上限, 下限, 说明, 终止日期 FROM "
                       "预算调整审批路径设置"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              as<Budget>(w)->Text7[4]->setText(QStringLiteral("新备注"));
              press(as<Budget>(w)->Command20[1]);
          }},
         {QStringLiteral("终止"),
          [](QWidget* w) { press(as<Budget>(w)->Command20[2]); },
          {{QStringLiteral("确认要终止"), ui::Answer::Yes}}},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<Budget>(w)->Command20[3]); },
          {{QStringLiteral("确认要删除"), ui::Answer::Yes}}}},
    };
}

GridEditor budgetPathSteps() {
    return {
        QStringLiteral("预算计划体系设置 调整审批环节"),
        [](FixtureDb& db) {
            budgetFixture(db);
            // One path, T1, carries the four steps that addBudgetSteps numbers 1 to 4.
            db.exec(
                QStringLiteral("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, "
                               "上限, 下限, 设置日期, 体系编号, 科目类别) VALUES ('T1', '路径', "
                               "100, 0, '2026-01-01', 'S1', '全部科目')"));
            addBudgetSteps(db, QStringLiteral("INSERT INTO 预算调整审批路径 (审批路径编号, "
                                              "审批序号, 部门编号, 岗位编号) VALUES ('T1', ?, "
                                              "'0101', ?)"));
        },
        [] {
            // Opens at tab 4 like budgetPaths, then clicks the path grid's row 1 so MSFlexGrid5
            // lists that path's steps.
            QWidget* w = openBudgetAt(4)();
            testsupport::clickRow(as<Budget>(w)->MSFlexGrid6, 1);
            return w;
        },
        [](QWidget* w) { return as<Budget>(w)->MSFlexGrid5; },
        column(4),
        [](QWidget* w) {
            // The editor's key is the item value of Combo16's current entry, not its text. This
            // matches grid column 4.
            const Budget* b = as<Budget>(w);
            return platform::ItemValue<QString>(b->Combo16, b->Combo16->currentIndex());
        },
        QStringLiteral("SELECT 岗位编号, 部门编号 FROM 预算调整审批路径"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              QComboBox* posts = as<Budget>(w)->Combo16;
              // The post is chosen by item value P05 through FindItemValue, then Command25[1]
              // saves it.
              posts->setCurrentIndex(platform::FindItemValue(posts, QStringLiteral("P05")));
              press(as<Budget>(w)->Command25[1]);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<Budget>(w)->Command25[2]); },
          {{QStringLiteral("确认要删除"), ui::Answer::Yes}}}},
    };
}

// The dialog of the adjustment paths' subject categories.
GridEditor adjustmentCategories() {
    using D = frm预算调整科目类别设置;
    return {
        QStringLiteral("预算调整科目类别设置"),
        [](FixtureDb& db) {
            // Four categories, differing only in 科目类别, which is both the key and grid column 1.
            for (const char* category : {"甲类", "乙类", "丙类", "丁类"}) {
                db.exec(
                    QStringLiteral("INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES (?, '')"),
                    {QString::fromUtf8(category)});
            }
        },
        [] {
            // The dialog is shown through its form instance rather than a menu item. gridEditors
            // gives it no add button.
            D& d = platform::forms::instance<D>();
            d.Show();
            return &d;
        },
        [](QWidget* w) { return as<D>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<D>(w)->Text1[0]->text(); },
        QStringLiteral("SELECT 科目类别, 说明 FROM 预算调整科目类别"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              as<D>(w)->Text1[1]->setText(QStringLiteral("新说明"));
              press(as<D>(w)->Command2);
          }},
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<D>(w)->Command4); },
          {{QStringLiteral("确认删除"), ui::Answer::Yes}}}},
    };
}

// ---- 印章设置 ----

GridEditor seals() {
    using W = frm印章设置;
    return {
        QStringLiteral("印章设置"),
        [](FixtureDb& db) {
            db.addOrganization();
            // All four seals share one 编号, so the records query keys on 名称 instead. Two seals
            // share post P02.
            for (const auto& [name, dept, post] : {std::tuple{"公章", "01", "P01"},
                                                   {"财务章", "0101", "P02"},
                                                   {"合同章", "0101", "P03"},
                                                   {"发票章", "0101", "P02"}}) {
                db.exec(
                    QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, "
                                   "岗位) VALUES ('AAAAAAAAAAAAAAA', ?, 4, 4, ?, ?)"),
                    {QString::fromUtf8(name), QString::fromUtf8(dept), QString::fromUtf8(post)});
            }
        },
        [] { return testsupport::openFromMenu<W>(QStringLiteral("印章设置")); },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<W>(w)->Text2->text(); },
        QStringLiteral("SELECT 名称, 高度, 宽度, 部门, 岗位, 作废日期 FROM XZ印章设置"),
        {{QStringLiteral("确定"),
          [](QWidget* w) {
              // Text3 is set to 5, against the 4 stored for every seal's 高度 and 宽度. Then Command6
              // saves.
              as<W>(w)->Text3->setText(QStringLiteral("5"));
              press(as<W>(w)->Command6);
          }}},
    };
}

// ---- 文件类型及名称设置, 文件默认流转路径设置 ----

using Catalogue = FrmXZ文件类型及名称设置;

// Shared by the document entries: four types, 01 to 04, and four documents, D1 to D4, all of type
// 01.
void catalogueFixture(FixtureDb& db) {
    db.addOrganization();
    for (const char* code : {"01", "02", "03", "04"}) {
        db.exec(QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (?, ?)"),
                {QString::fromUtf8(code), QStringLiteral("类型") + code});
    }
    for (const char* number : {"D1", "D2", "D3", "D4"}) {
        db.exec(QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, "
                               "是否公告, 是否通知, 审批文件, 公用, 修改路径, 部门主管审批, "
                               "印章名称) VALUES (?, ?, '01', '多级', 0, 0, 1, 1, 1, 1, '')"),
                {QString::fromUtf8(number), QStringLiteral("文件") + number});
    }
}

QWidget* openCatalogue() {
    return testsupport::openFromMenu<Catalogue>(QStringLiteral("文件类型及名称设置"));
}

GridEditor documentTypes() {
    return {
        QStringLiteral("文件类型及名称设置 类型"),
        [](FixtureDb& db) {
            catalogueFixture(db);
            // The document names are removed after the shared fixture, so the types grid runs with
            // no documents stored under any type.
            db.exec(QStringLiteral("DELETE FROM XZ文件名称"));
        },
        openCatalogue,
        [](QWidget* w) { return as<Catalogue>(w)->MSFlexGrid1; },
        column(1),
        [](QWidget* w) { return as<Catalogue>(w)->Text1->text(); },
        QStringLiteral("SELECT 类型编号, 类型名称 FROM XZ文件类型"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              as<Catalogue>(w)->Text2->setText(QStringLiteral("改名"));
              press(as<Catalogue>(w)->Command2);
          }},
         {QStringLiteral("删除"), [](QWidget* w) { press(as<Catalogue>(w)->Command3); }}},
    };
}

GridEditor documentNames() {
    return {
        QStringLiteral("文件类型及名称设置 文件"),
        catalogueFixture,
        [] {
            // Row 1 of the types grid is clicked so MSFlexGrid2 lists that type's documents.
            QWidget* w = openCatalogue();
            testsupport::clickRow(as<Catalogue>(w)->MSFlexGrid1, 1);
            return w;
        },
        [](QWidget* w) { return as<Catalogue>(w)->MSFlexGrid2; },
        column(1),
        [](QWidget* w) { return as<Catalogue>(w)->Text3->text(); },
        QStringLiteral("SELECT 文件编号, 文件名称, 文件类型 FROM XZ文件名称"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              as<Catalogue>(w)->Text4->setText(QStringLiteral("改名"));
              press(as<Catalogue>(w)->Command5);
          }},
         {QStringLiteral("删除"), [](QWidget* w) { press(as<Catalogue>(w)->Command4); }}},
    };
}

GridEditor documentAttachments() {
    return {
        QStringLiteral("文件类型及名称设置 附件"),
        [](FixtureDb& db) {
            catalogueFixture(db);
            for (const char* title : {"申请表", "审批表", "登记表", "汇总表"}) {
                // Each template takes D1's ID from XZ文件名称 through INSERT ... SELECT, so all four
                // hang on D1.
                db.exec(
                    QStringLiteral("INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, "
                                   "模板文件类型) SELECT ID, 文件编号, ?, 'doc' FROM XZ文件名称 "
                                   "WHERE 文件编号 = 'D1'"),
                    {QString::fromUtf8(title)});
            }
        },
        [] {
            // Both parent grids are clicked in order, type then document, before MSFlexGrid3 holds
            // D1's templates.
            QWidget* w = openCatalogue();
            testsupport::clickRow(as<Catalogue>(w)->MSFlexGrid1, 1);
            testsupport::clickRow(as<Catalogue>(w)->MSFlexGrid2, 1);
            return w;
        },
        [](QWidget* w) { return as<Catalogue>(w)->MSFlexGrid3; },
        [](platform::FlexGrid* g, int row) { return g->TextMatrix(row, 2); },
        [](QWidget* w) { return as<Catalogue>(w)->Text6->text(); },
        QStringLiteral("SELECT 模板标题, 模板文件类型 FROM XZ文件附件模板"),
        {{QStringLiteral("删除"), [](QWidget* w) { press(as<Catalogue>(w)->Command9); }}},
    };
}

GridEditor documentRoute() {
    using W = frmXZ文件默认流转路径设置;
    return {
        QStringLiteral("文件默认流转路径设置"),
        [](FixtureDb& db) {
            catalogueFixture(db);
            db.exec(
                QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) "
                               "VALUES ('P04', '主管', '0101', NULL)"));
            int number = 0;
            for (const auto& [dept, post] :
                 {std::pair{"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}, {"0101", "P04"}}) {
                // Four steps for D1, numbered 1 to 4. Each step's dept, post and number bind in
                // the order of the columns.
                db.exec(QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, "
                                       "岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('D1', ?, "
                                       "?, ?, 0, 0)"),
                        {QString::fromUtf8(dept), QString::fromUtf8(post), ++number});
            }
        },
        [] {
            // The window is opened with W::Open for document D1 rather than from a menu. The
            // opened instance is then fetched.
            testsupport::showMainWindow();
            W::Open(QStringLiteral("文件D1"), true,
                    testsupport::shownDocument(QStringLiteral("D1")));
            return platform::forms::existing<W>();
        },
        [](QWidget* w) { return as<W>(w)->MSFlexGrid2; },
        column(2),
        [](QWidget* w) { return FirstWord(as<W>(w)->Text1->text()); },
        QStringLiteral("SELECT 岗位编号, 部门编号, 环节序号, 需要回复 FROM XZ文件默认流转路径设置"),
        {{QStringLiteral("保存"),
          [](QWidget* w) {
              press(as<W>(w)->Check2);
              press(as<W>(w)->Command9);
          }},
         // The numbers after the deleted step close its gap.
         {QStringLiteral("删除"),
          [](QWidget* w) { press(as<W>(w)->Command8); },
          {},
          QStringLiteral("SELECT 岗位编号, 部门编号, 需要回复 FROM XZ文件默认流转路径设置")},
         stepMove(QStringLiteral("上移"), [](QWidget* w) { press(as<W>(w)->Command32[0]); }),
         stepMove(QStringLiteral("下移"), [](QWidget* w) { press(as<W>(w)->Command32[1]); })},
    };
}

// The editor with the button that empties it for a new record.
GridEditor adding(GridEditor editor, const QString& button) {
    // Returns a copy with the add button's name set. The name is looked up later through
    // testsupport::control.
    editor.add = button;
    return editor;
}

const QList<GridEditor>& gridEditors() {
    // Built once, on the first call. A data row stores an index into this list, so the order must
    // stay the same within a run. chargeItems and adjustmentCategories get no add button and so
    // add no add-mode rows. Array buttons are named with an index, as in Command20(0).
    static const QList<GridEditor> all{adding(contractTypes(), QStringLiteral("Command2")),
                                       adding(contractRoute(), QStringLiteral("Command6")),
                                       adding(suppliers(), QStringLiteral("Command1")),
                                       adding(supplierServices(), QStringLiteral("Command10")),
                                       adding(billTypes(), QStringLiteral("Command1")),
                                       chargeItems(),
                                       adding(paymentMethods(), QStringLiteral("Command1")),
                                       adding(managementProjects(), QStringLiteral("Command1")),
                                       adding(receiptPeriodAccounts(), QStringLiteral("Command1")),
                                       adding(claimPaths(), QStringLiteral("comAdd")),
                                       adding(claimSteps(), QStringLiteral("comSAdd")),
                                       adding(bonusSteps(), QStringLiteral("Command6")),
                                       adding(signoffFlows(), QStringLiteral("Command7")),
                                       adding(budgetSystems(), QStringLiteral("Command1")),
                                       adding(budgetSubjects(), QStringLiteral("Command12")),
                                       adding(budgetPlanSteps(), QStringLiteral("Command33")),
                                       adding(budgetPaths(), QStringLiteral("Command20(0)")),
                                       adding(budgetPathSteps(), QStringLiteral("Command25(0)")),
                                       adjustmentCategories(),
                                       adding(seals(), QStringLiteral("Command5")),
                                       adding(documentTypes(), QStringLiteral("Command1")),
                                       adding(documentNames(), QStringLiteral("Command6")),
                                       adding(documentAttachments(), QStringLiteral("Command11")),
                                       adding(documentRoute(), QStringLiteral("Command6"))};
    return all;
}

// ---- Grids whose click acts on the cell: a keyboard move acts on none ----

// A user's steps on a window whose grid clicks act on a cell, each check made on the way.
struct CellGrid {
    // Label for the data row. steps runs the whole scenario against the suite's database, with
    // every check inside it.
    QString name;
    std::function<void(FixtureDb&)> steps;
};

// Focuses the grid before the key, so the Down press goes through the grid as a user's arrow key
// would.
void pressDown(platform::FlexGrid* grid) {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
}

// 费用类别设置: the tax picker writes into the row whose button opened it; a link under the
// pointer's last place is not followed.
void expenseCategoryCells(FixtureDb& db) {
    using W = frm会计科目类别设置;
    // 2221 is the parent of 222101, the account later picked in the tree.
    db.exec(
        QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES "
                       "('2221', '应交税费', NULL), ('222101', '进项税额', '2221')"));
    db.exec(
        QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES ('办公费用', 0), "
                       "('差旅费用', 0)"));
    InteractionScript script;
    testsupport::showMainWindow();
    MDIForm1::instance().menuItem(QStringLiteral("会计科目类别设置"))->trigger();
    W* w = platform::forms::existing<W>();
    QVERIFY(w != nullptr);
    // The click on column 5 asks 确认要终止, and the answer is No. pending() at 0 shows that box came,
    // and the Down press raised none of its own.
    script.expectMessage(QStringLiteral("确认要终止"), ui::Answer::No);
    testsupport::clickCell(w->MSFlexGrid1, 1, 5);
    pressDown(w->MSFlexGrid1);
    QCOMPARE(script.pending(), 0);

    testsupport::clickCell(w->MSFlexGrid1, 1, 2);
    // Command2 opens the account picker for row 1, the row whose cell was clicked.
    press(w->Command2);
    auto* picker = platform::forms::existing<frm会计科目浏览>();
    QVERIFY(picker != nullptr);
    // The grid moves to row 2 while the picker is open. The pick must still land in row 1.
    pressDown(w->MSFlexGrid1);
    QCOMPARE(w->MSFlexGrid1->Row(), 2);
    platform::TreeNode* node = picker->TreeView1->Node(QStringLiteral("$222101"));
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    // The node is clicked at the centre of its rectangle, after EnsureVisible has scrolled it into
    // view.
    QTest::mouseClick(picker->TreeView1->viewport(), Qt::LeftButton, {},
                      picker->TreeView1->visualItemRect(node).center());
    press(picker->Command1);
    QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 2), QStringLiteral("222101 进项税额"));
    // An empty account shows as a blank.
    QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 2), QStringLiteral(" "));
    // Nothing is stored: both categories keep a NULL 税额科目 after the pick.
    QCOMPARE(table(QStringLiteral("SELECT 类别, 终止, 税额科目 FROM 科目类别 ORDER BY ID")),
             (QStringList{"办公费用|0|NULL", "差旅费用|0|NULL"}));
}

// 增票开票项目设置: the cell editor goes when the current cell moves.
void invoicingCells(FixtureDb& db) {
    using W = frm开票项目设置;
    db.exec(
        QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称) VALUES ('1', '物业管理费', "
                       "'物业费'), ('2', '停车费', '停车费')"));
    db.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('P1', '城南')"));
    InteractionScript script;
    auto* w = testsupport::openFromMenu<W>(QStringLiteral("增票开票项目设置"));
    // Emitting activated for index 0 loads the rows. More than two rows means a header plus at
    // least two items.
    w->Combo1->setCurrentIndex(0);
    emit w->Combo1->activated(0);
    QVERIFY(w->MSFlexGrid1->Rows() > 2);
    testsupport::clickCell(w->MSFlexGrid1, 1, W::kDiskCode);
    // The click on the kDiskCode cell of row 1 brings up Text1. The Down press must hide it and
    // leave row 2's cell empty.
    QVERIFY(w->Text1->isVisible());
    pressDown(w->MSFlexGrid1);
    QVERIFY(w->Text1->isHidden());
    QCOMPARE(w->MSFlexGrid1->TextMatrix(2, W::kDiskCode), QString());
}

// 文件紧急程度及处理时限设置: the editor writes as it is typed; it goes when the current cell
// moves.
void urgencyCells(FixtureDb& db) {
    using W = frm文件紧急程度及处理时限设置;
    db.exec(
        QStringLiteral("INSERT INTO XZ紧急程度 (序, 紧急程度, 时限) VALUES (1, '特急', 2), "
                       "(2, '急', 8)"));
    InteractionScript script;
    auto* w = testsupport::openFromMenu<W>(QStringLiteral("文件紧急程度及处理时限设置"));
    testsupport::clickCell(w->MSFlexGrid1, 1, 2);
    QVERIFY(w->Text1->isVisible());
    pressDown(w->MSFlexGrid1);
    QVERIFY(w->Text1->isHidden());
    // Text is typed into the hidden editor after the move. Column 2 must still hold the seeded 时限
    // values 2 and 8.
    w->Text1->setText(QStringLiteral("99"));
    QCOMPARE(testsupport::column(w->MSFlexGrid1, 2), (QStringList{"2", "8"}));
}

// 专项权限设置: the pickers write into the current row: while one is open the keys are its own,
// and the drop buttons go when the row moves.
void reviewPermissionCells(FixtureDb& db) {
    using W = frm专项权限设置;
    db.addOrganization();
    // Every post gets a start date, presumably so the pickers can list them.
    db.exec(QStringLiteral("UPDATE 岗位信息new SET 起始日期 = '2020-01-01'"));
    db.exec(
        QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('甲类', "
                       "'0101', 'P02'), ('甲类', '0101', 'P03')"));
    InteractionScript script;
    testsupport::showMainWindow();
    MDIForm1::instance().menuItem(QStringLiteral("专项权限设置"))->trigger();
    W* w = platform::forms::existing<W>();
    QVERIFY(w != nullptr);
    const int type = w->Combo1->findText(QStringLiteral("甲类"));
    w->Combo1->setCurrentIndex(type);
    emit w->Combo1->activated(type);
    testsupport::clickCell(w->MSFlexGrid1, 1, 2);
    testsupport::openDropDown(w->Command6);
    QVERIFY(w->List1->isVisible());
    // While List1 is open the Down key goes to the focused widget, so the grid stays on row 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(w->MSFlexGrid1->Row(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w->List1->isVisible());
    pressDown(w->MSFlexGrid1);
    // Each drop button is checked after its own cell click: Command6 for column 2, Command5 for
    // column 1. Each must be hidden once the row moves.
    QVERIFY(w->Command6->isHidden());
    testsupport::clickCell(w->MSFlexGrid1, 1, 1);
    QVERIFY(w->Command5->isVisible());
    pressDown(w->MSFlexGrid1);
    QVERIFY(w->Command5->isHidden());
}

// 供应商类别设置: a click toggles the flag under it; the arrows toggle nothing.
void supplierCategoryCells(FixtureDb& db) {
    using D = frmKC供应商类别设置;
    db.exec(
        QStringLiteral("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES "
                       "('01', '物资', 0, 0), ('02', '服务', 0, 0)"));
    InteractionScript script;
    // The dialog is modal, so the checks run inside whileModal while it is shown. Command3 is
    // pressed before it returns.
    QVERIFY(testsupport::whileModal<D>(
        [] { platform::forms::instance<D>().ShowModal(); },
        [](D& d) {
            testsupport::clickCell(d.MSFlexGrid1, 1, 3);
            // The flags in columns 3 to 4 are recorded after the click has toggled one. After the
            // Down press to row 2 they must be the same.
            const QStringList flags = testsupport::gridRows(d.MSFlexGrid1, 3, 4);
            pressDown(d.MSFlexGrid1);
            QCOMPARE(d.MSFlexGrid1->Row(), 2);
            QCOMPARE(testsupport::gridRows(d.MSFlexGrid1, 3, 4), flags);
            press(d.Command3);
        }));
}

// The budget window's formula tab: a click on a subject puts it into the formula; the arrows
// put nothing.
void formulaSubjectCells(FixtureDb& db) {
    budgetFixture(db);
    int order = 0;
    for (const char* code : {"6001", "6002", "6003"}) {
        // Three subjects with 是否有公式 set to 1, numbered 序 1 to 3 under system 1.
        db.exec(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, "
                               "是否有公式) VALUES (1, ?, ?, '科目', 1)"),
                {++order, QString::fromUtf8(code)});
    }
    InteractionScript script;
    auto* w = as<Budget>(openBudgetAt(1)());
    testsupport::clickRow(w->MSFlexGrid2, 1);
    w->SSTab1->setCurrentIndex(2);
    // Row 2 of the formula grid is clicked first, and the formula text must then contain R2E. The
    // Down press to row 3 must leave that text unchanged.
    testsupport::clickRow(w->MSFlexGrid3, 2);
    const QString formula = w->Text4->toPlainText();
    QVERIFY(formula.contains(QStringLiteral("R2E")));
    pressDown(w->MSFlexGrid3);
    QCOMPARE(w->MSFlexGrid3->Row(), 3);
    QCOMPARE(w->Text4->toPlainText(), formula);
}

const QList<CellGrid>& cellGrids() {
    // Built once. keysActOnNoCell_data stores an index into this list.
    static const QList<CellGrid> all{
        {QStringLiteral("费用类别设置"), expenseCategoryCells},
        {QStringLiteral("增票开票项目设置"), invoicingCells},
        {QStringLiteral("文件紧急程度及处理时限设置"), urgencyCells},
        {QStringLiteral("专项权限设置"), reviewPermissionCells},
        {QStringLiteral("供应商类别设置"), supplierCategoryCells},
        {QStringLiteral("预算计划体系设置 公式"), formulaSubjectCells}};
    return all;
}

}  // namespace

class TestGridEditors : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    // Click row 2, move with a key, write: only the record the editor shows changes, and it
    // is the record of the row the grid marks.
    void writesTheRecordShown_data() {
        // Each data row is three indices: an entry in gridEditors, a write of that entry, and a
        // move in kMoves.
        QTest::addColumn<int>("editor");
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("move");
        const QList<GridEditor>& all = gridEditors();
        for (int e = 0; e < all.size(); ++e) {
            for (int w = 0; w < all[e].writes.size(); ++w) {
                for (int m = 0; m < static_cast<int>(std::size(kMoves)); ++m) {
                    // Only for a grid ending in a new-item row are moves 2 and 3 dropped. Step
                    // moves are dropped for every entry. For example, contractRoute keeps 2 of its
                    // 4 writes, giving 2 × 7 = 14 rows.
                    const bool intoNew = all[e].lastRowIsNew && (m == 2 || m == 3);
                    if (!intoNew && !all[e].writes[w].stepMove) {
                        QTest::addRow("%s, %s after %s", qPrintable(all[e].name),
                                      qPrintable(all[e].writes[w].name), kMoves[m].name)
                            << e << w << m;
                    }
                }
            }
        }
    }
    void writesTheRecordShown() {
        QFETCH(int, editor);
        QFETCH(int, write);
        QFETCH(int, move);
        const GridEditor& e = gridEditors()[editor];
        const Write& what = e.writes[write];
        // The window is built from the suite's database and the entry. Its message script is used
        // for the write below.
        testsupport::RowWindow opened(db(), e);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        platform::FlexGrid* grid = e.grid(w);
        // Before any key, a click on the first row must already show that row's record. Otherwise
        // the later comparison would prove nothing.
        testsupport::clickRow(grid, e.first);
        QCOMPARE(e.shown(w), e.marked(grid, e.first));

        grid->setFocus();
        // Focus is recorded rather than asserted, so a grid that cannot take focus is compared
        // with itself.
        const bool focused = grid->hasFocus();
        QTest::keyClick(grid, kMoves[move].key, kMoves[move].modifiers);
        // The keys go on moving through the rows.
        QCOMPARE(grid->hasFocus(), focused);
        // Both keys are taken before the write, because a save, delete or move can change the grid
        // and the editor.
        const QString shown = e.shown(w);
        const QString marked = e.marked(grid, grid->Row());
        // The shown key is the only record the write may change. Any other change in the records
        // query fails the test.
        testsupport::writeChangesOnly(opened.script(), w, what, e.records, {shown});
        // A failed QCOMPARE inside writeChangesOnly only returns from that function, so the test
        // stops here instead of comparing afterwards.
        if (QTest::currentTestFailed()) {
            return;
        }
        // Compared after the write, so a wrong-record write is reported first, and only then a
        // mismatch between editor and grid.
        QCOMPARE(shown, marked);
    }

    // While the editor holds a new record, no write reaches a stored one, whatever row the
    // grid marks. The blank editor's refusals are not what is tested here.
    void addModeChangesNoStoredRecord_data() {
        QTest::addColumn<int>("editor");
        QTest::addColumn<int>("write");
        const QList<GridEditor>& all = gridEditors();
        for (int e = 0; e < all.size(); ++e) {
            // Only entries with an add button give rows here, one for each write, step moves
            // included. For example, contractRoute gives 4 rows.
            for (int w = 0; !all[e].add.isEmpty() && w < all[e].writes.size(); ++w) {
                QTest::addRow("%s, %s", qPrintable(all[e].name), qPrintable(all[e].writes[w].name))
                    << e << w;
            }
        }
    }
    void addModeChangesNoStoredRecord() {
        QFETCH(int, editor);
        QFETCH(int, write);
        const GridEditor& e = gridEditors()[editor];
        const Write& what = e.writes[write];
        testsupport::RowWindow opened(db(), e);
        // Boxes the blank editor raises are not scripted, so unexpected ones must not fail the
        // test.
        opened.script().setFailOnUnexpected(false);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        testsupport::clickRow(e.grid(w), e.first);
        // After the first row is clicked, the add button is found by name and clicked, so the
        // editor holds a new record while the grid still marks a stored one.
        testsupport::control<QAbstractButton>(w, e.add)->click();
        // The empty list says no stored record may change. AnyShown lets any boxes appear.
        testsupport::writeChangesOnly(opened.script(), w, what, e.records, {},
                                      testsupport::Boxes::AnyShown);
    }

    // Grids whose click floats an editor over the cell, toggles it or takes it elsewhere: a
    // keyboard move does none of that, and an editor still open writes only into its own cell.
    void keysActOnNoCell_data() {
        QTest::addColumn<int>("grid");
        // One row per scenario in cellGrids, labelled by its name.
        for (int g = 0; g < cellGrids().size(); ++g) {
            QTest::addRow("%s", qPrintable(cellGrids()[g].name)) << g;
        }
    }
    void keysActOnNoCell() {
        QFETCH(int, grid);
        // Runs the scenario. Its QVERIFY and QCOMPARE checks report failures through QTest.
        cellGrids()[grid].steps(db());
    }
};

QELMORA_TEST_SUITE(TestGridEditors)
#include "tst_grid_editors.moc"
