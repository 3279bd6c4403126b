/*
 * Drives the 签报流程设置 window (frm签报流程设置) through scripted user actions against a fresh fixture
 * database, then checks both the widgets and the 签报流程 and 签报流程设置 tables. The helpers at the top
 * insert flows and nodes, read the tables back, and imitate user actions by setting a widget's
 * state and then emitting the signal that a real click would send. TestSignoffFlowHeaders covers
 * the flow header: checks, add, save, stop, delete, dates and categories. TestSignoffFlowStates
 * covers enabled states and focus after each step, and TestSignoffFlowNodes covers the node list:
 * add, remove, reorder and "OK". Each test builds its own FixtureDb in init and opens its own
 * window. Each test queues the message boxes it expects on an InteractionScript before the click
 * that raises them, and most tests finish by checking that script.unexpected() is empty.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "approvals/signoff_flows.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// Two 签报类别 values: the tests store kFees flows to show that a flow of another type is not listed
// when kRelief is chosen, yet still holds its code.
const QString kRelief = QStringLiteral("减免签报");
const QString kFees = QStringLiteral("收费标准调整签报");
// The fixed day the clock is set to in init; a new flow's date picker starts on it, as
// typeWithoutLiveFlowsEntersAddMode checks.
const QDate kToday(2026, 3, 9);

// Inserts one 签报流程 row with bound parameters, so codes containing blanks or quotes are stored
// exactly as given. The name is always "流程" followed by the code, which is why grid texts read
// like "A1 流程A1". setDate and stopped are QVariants, so a test can store NULL (an empty QVariant)
// or a text that is not a date. The category defaults to 01, which the grid and box show as "01
// 管理部门".
void addFlow(FixtureDb& fx, qint64 id, const QString& code, const QString& type = kRelief,
             const QVariant& setDate = QStringLiteral("2026-01-05"), const QVariant& stopped = {},
             const QString& category = QStringLiteral("01")) {
    fx.exec(QStringLiteral("INSERT INTO 签报流程 (ID, 流程代号, 流程名称, 签报类别, 部门类别, "
                           "设置日期, 终止日期) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, code, QStringLiteral("流程") + code, type, category, setDate, stopped});
}

// Inserts one node of the given flow code with an explicit ID and 顺序. With the defaults (post P02
// in department 0101) the node lists as "财务部 会计 …". A post code such as "GONE", which has no post
// row, gives a node the window does not list even though the node keeps its number.
void addNode(FixtureDb& fx, qint64 id, const QString& flow, int order,
             const QString& post = QStringLiteral("P02"),
             const QString& dept = QStringLiteral("0101")) {
    fx.exec(QStringLiteral("INSERT INTO 签报流程设置 (ID, 流程代号, 部门编号, 岗位编号, 顺序) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {id, flow, dept, post, order});
}

// "ID:顺序" of every node of the flow, by ID.
QString nodeOrders(FixtureDb& fx, const QString& flow) {
    // Joins the "ID:顺序" pairs with blanks, so three nodes read "11:1 12:2 13:3"; tests compare the
    // whole text or pick one pair with QString::section.
    return testsupport::numberPairs(
        fx.conn(),
        QStringLiteral("SELECT ID, 顺序 FROM 签报流程设置 WHERE 流程代号 = ? ORDER BY ID"), {flow});
}

// The table and the where clause are spliced into the SQL text with arg(), so only values passed
// in params are bound. The default "1 = 1" counts every row of the table.
qint64 count(FixtureDb& fx, const QString& table, const QString& where = QStringLiteral("1 = 1"),
             const QVariantList& params = {}) {
    return fx.conn()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params)
        .toLongLong();
}

// Opens the window through its menu entry named 签报流程设置, as a user would, and returns the window
// that opens.
frm签报流程设置* openFlows() {
    return testsupport::openFromMenu<frm签报流程设置>(QStringLiteral("签报流程设置"));
}

// setCurrentIndex alone does not emit QComboBox::activated, which Qt only sends for a user's
// choice, so the signal is emitted by hand to run the window's listing. A type that is not in the
// box gives index -1.
void chooseType(frm签报流程设置* w, const QString& type) {
    const int index = w->Combo1->findText(type);
    w->Combo1->setCurrentIndex(index);
    emit w->Combo1->activated(index);
}

// The grid's cursor is moved first because the Click handler acts on the current row. Row 1 is the
// first data row; an empty grid has Rows() == 1, which is the header row alone.
void clickRow(frm签报流程设置* w, int row) {
    w->MSFlexGrid1->setRow(row);
    emit w->MSFlexGrid1->Click();
}

using testsupport::click;

// Returns the texts of one grid column for the data rows only. Column 0 holds the row numbers,
// column 1 "code name", column 2 the category, column 3 the set date, column 4 the stop date, and
// column 5 (width 0) the flow's ID.
QStringList column(const frm签报流程设置* w, int col) {
    return testsupport::column(w->MSFlexGrid1, col);
}

using testsupport::items;

// Tree keys are "$" followed by the department code, for example "$0101". If the node is missing,
// QVERIFY fails the test and returns from this helper only, so the caller carries on.
void clickDepartment(frm签报流程设置* w, const QString& code) {
    platform::TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + code);
    QVERIFY(node != nullptr);
    emit w->TreeView1->NodeClick(node);
}

// Buttons of the flow header as the user sees them: 新增's caption, then which of
// 新增, 存盘, 终止, 删除 are enabled.
QString headerButtons(const frm签报流程设置* w) {
    // For example, "新增 1111" means the caption reads 新增 and all four buttons are enabled. "取消
    // 1100" means the caption reads 取消, 新增 and 存盘 are enabled, and 终止 and 删除 are disabled.
    return w->Command7->text() + QLatin1Char(' ') + QString::number(w->Command7->isEnabled()) +
           QString::number(w->Command6->isEnabled()) + QString::number(w->Command8->isEnabled()) +
           QString::number(w->Command9->isEnabled());
}

// The window's own error box, shown after a database failure: its text begins with 错误号：, and it
// has an empty title and no icon. Only the last recorded message is checked.
void checkErrorBox(const InteractionScript& script) {
    QVERIFY(!script.messages().isEmpty());
    QVERIFY(script.messages().last().text.startsWith(QStringLiteral("错误号：")));
    QCOMPARE(script.messages().last().title, QString());
    QCOMPARE(script.messages().last().icon, ui::Icon::None);
}

}  // namespace

class TestSignoffFlowHeaders : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    // The organization fixture supplies the departments, posts, holders and categories that the
    // expected texts rely on; startWindowTest gets the fixed day.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::startWindowTest(*db_, kToday);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    // With no type chosen the header reads "新增 0000", so nothing can be added or saved until a
    // type is picked. The stopped category 09 inserted first is left out of Combo2, which holds
    // only the two live categories.
    void opensWithNothingToSave() {
        db_->exec(
            QStringLiteral("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称, 终止日期) "
                           "VALUES ('09', '撤销', '2020-01-01')"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        QCOMPARE(headerButtons(w), QStringLiteral("新增 0000"));
        QVERIFY(w->Frame3->isEnabled());
        QVERIFY(!w->Frame2->isEnabled());
        QVERIFY(!w->Command10->isEnabled());
        QCOMPARE(w->Combo1->currentIndex(), -1);
        QCOMPARE(w->Combo2->count(), 2);
        QCOMPARE(w->Combo2->itemText(1), QStringLiteral("02 业务部门"));
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(w->MSFlexGrid1->Cols(), 6);
        QCOMPARE(w->MSFlexGrid1->ColWidth(5), 0);
        // Departments only, siblings by their display position.
        db_->exec(
            QStringLiteral("UPDATE 职能部门new SET 显示协调位置 = 0 WHERE 职能部门编号 = '0102'"));
        // The tree is read when the window opens, so the window is closed and opened again to pick
        // up the changed 显示协调位置. With 0102 now at position 0, it becomes the first child of $01.
        w->Unload();
        w = openFlows();
        QCOMPARE(w->TreeView1->Count(), 3);
        QCOMPARE(w->TreeView1->Node(QStringLiteral("$01"))->Child()->Key(),
                 QStringLiteral("$0102"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // Each row leaves every later field empty, so the save stops at the first failing check;
    // category -1 means that no category is chosen.
    void checksRunInOrder_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << ""
                                 << "" << -1 << "请输入流程代号";
        QTest::newRow("no name") << "X1"
                                 << "" << -1 << "请输入流程名称";
        QTest::newRow("no category") << "X1"
                                     << "名称" << -1 << "请选择部门类别";
        // A code of one blank passes the code check, so the save goes on to the category check.
        QTest::newRow("blank code is a code") << " "
                                              << "名称" << -1 << "请选择部门类别";
    }
    // The database is empty, so choosing the type puts the window straight into add mode with the
    // caption 取消. The save is refused with exactly one plain message, no row is written, and add
    // mode is kept.
    void checksRunInOrder() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, category);
        QFETCH(QString, message);
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        w->Text1->setText(code);
        w->Text2->setText(name);
        w->Combo2->setCurrentIndex(category);
        script.expectMessage(message);
        click(w->Command6);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().text, message);
        QCOMPARE(script.messages().front().title, QString());
        QCOMPARE(script.messages().front().icon, ui::Icon::None);
        QCOMPARE(count(*db_, QStringLiteral("签报流程")), 0);
        QCOMPARE(w->Command7->text(), QStringLiteral("取消"));
    }

    // A code is taken once, over every report type, live or stopped, as the database compares.
    void duplicateCodeRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("stopped flow of another type") << "A1";
        QTest::newRow("other letter case") << "a1";
        QTest::newRow("trailing blanks") << "A1  ";
    }
    // The stored flow is stopped and belongs to kFees, so the refusal cannot depend on the report
    // type or the stop date. The cases cover the same code as stored, another letter case, and
    // trailing blanks.
    void duplicateCodeRefused() {
        QFETCH(QString, typed);
        addFlow(*db_, 1, QStringLiteral("A1"), kFees, QStringLiteral("2025-01-01"),
                QStringLiteral("2025-06-30"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        w->Text1->setText(typed);
        w->Text2->setText(QStringLiteral("新流程"));
        w->Combo2->setCurrentIndex(0);
        script.expectMessage(QStringLiteral("流程代号已经被使用，请输入其他的代号！"));
        click(w->Command6);
        QCOMPARE(script.messages().front().icon, ui::Icon::None);
        QCOMPARE(count(*db_, QStringLiteral("签报流程")), 1);
        QCOMPARE(w->Command7->text(), QStringLiteral("取消"));
        // The refused input is left in the boxes, and the grid stays empty because kRelief has no
        // live flow.
        QCOMPARE(w->Text1->text(), typed);
        QCOMPARE(w->Text2->text(), QStringLiteral("新流程"));
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
    }

    // A new flow is appended and shown; a second 存盘 saves it again by its identity.
    void newFlowRoundTripsAndIsSavedAgainByIdentity() {
        // Z9 is listed first, so the new flow must be appended as row 2.
        addFlow(*db_, 1, QStringLiteral("Z9"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        click(w->Command7);
        // A code and a name containing a single quote check that the text reaches the table
        // unchanged; the read-back query below doubles the quote to match it.
        const QString code = QStringLiteral("O'Brien 签报 1");
        w->Text1->setText(code);
        w->Text2->setText(QStringLiteral("名'称"));
        w->Combo2->setCurrentIndex(1);
        w->DTPicker1->setDate(QDate(2026, 2, 1));
        click(w->Command6);
        const db::Rows rows = db_->conn().query(QStringLiteral(
            "SELECT ID, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期 FROM 签报流程 "
            "WHERE 流程代号 = 'O''Brien 签报 1'"));
        QCOMPARE(rows.size(), 1);
        const qint64 id = rows.front().value(0).toLongLong();
        QCOMPARE(rows.front().value(1).toString(), QStringLiteral("名'称"));
        QCOMPARE(rows.front().value(2).toString(), kRelief);
        QCOMPARE(rows.front().value(3).toString(), QStringLiteral("02"));
        QCOMPARE(rows.front().value(4).toString(), QStringLiteral("2026-02-01"));
        QVERIFY(rows.front().value(5).isNull());
        QCOMPARE(column(w, 1), (QStringList{"Z9 流程Z9", "O'Brien 签报 1 名'称"}));
        QCOMPARE(column(w, 2).last(), QStringLiteral("02 业务部门"));
        QCOMPARE(column(w, 3).last(), QStringLiteral("2026-02-01"));
        // Grid column 5 holds the ID the database assigned; the second 存盘 below must update that
        // row.
        QCOMPARE(column(w, 5).last(), QString::number(id));
        QCOMPARE(w->MSFlexGrid1->Row(), 2);
        // Once saved, the flow is shown as a stored one: the code is read-only, the category box
        // is disabled, and all four header buttons are enabled.
        QCOMPARE(headerButtons(w), QStringLiteral("新增 1111"));
        QVERIFY(w->Text1->isReadOnly());
        QVERIFY(!w->Combo2->isEnabled());
        QVERIFY(!w->Frame2->isEnabled());
        // The second save keeps two rows and renames the same ID, so it updates the row rather
        // than inserting another.
        w->Text2->setText(QStringLiteral("改名"));
        click(w->Command6);
        QCOMPARE(count(*db_, QStringLiteral("签报流程")), 2);
        QCOMPARE(db_->conn()
                     .scalar(QStringLiteral("SELECT 流程名称 FROM 签报流程 WHERE ID = ?"), {id})
                     .toString(),
                 QStringLiteral("改名"));
        QCOMPARE(column(w, 1).last(), QStringLiteral("O'Brien 签报 1 改名"));
        // Listed again, the flow shows its whole code.
        chooseType(w, kRelief);
        clickRow(w, 1);
        QCOMPARE(w->Text1->text(), code);
        QCOMPARE(w->Text2->text(), QStringLiteral("改名"));
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("02 业务部门"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // Picking a stored flow fills the picker from 设置日期 and opens the node area (Frame2).
    void saveOfStoredFlowWritesOnlyNameAndDate() {
        addFlow(*db_, 1, QStringLiteral("A1"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        clickRow(w, 1);
        QCOMPARE(w->DTPicker1->date(), QDate(2026, 1, 5));
        QVERIFY(w->Frame2->isEnabled());
        QCOMPARE(headerButtons(w), QStringLiteral("新增 1111"));
        // The box is disabled for a stored flow, but setCurrentIndex changes it anyway; the save
        // must still leave category 01 in both the table and the grid.
        w->Combo2->setCurrentIndex(1);
        w->Text2->setText(QStringLiteral("新名"));
        w->DTPicker1->setDate(QDate(2026, 4, 1));
        click(w->Command6);
        const db::Rows rows = db_->conn().query(QStringLiteral(
            "SELECT 流程代号, 流程名称, 签报类别, 部门类别, 设置日期 FROM 签报流程"));
        QCOMPARE(rows.front().value(0).toString(), QStringLiteral("A1"));
        QCOMPARE(rows.front().value(1).toString(), QStringLiteral("新名"));
        QCOMPARE(rows.front().value(2).toString(), kRelief);
        QCOMPARE(rows.front().value(3).toString(), QStringLiteral("01"));
        QCOMPARE(rows.front().value(4).toString(), QStringLiteral("2026-04-01"));
        QCOMPARE(column(w, 1), QStringList{"A1 新名"});
        QCOMPARE(column(w, 3), QStringList{"2026-04-01"});
        QCOMPARE(column(w, 2), QStringList{"01 管理部门"});
        QVERIFY(script.unexpected().isEmpty());
    }

    // Stop and delete act on the flow shown, whole code and all, and on nothing else.
    void codeWithBlankIsStoppedAndDeletedAlone() {
        // "A" and "A B" share a first word, so a code cut at its blank would hit the wrong flow;
        // each flow gets one node, 11 for A and 21 for A B.
        addFlow(*db_, 1, QStringLiteral("A"));
        addFlow(*db_, 2, QStringLiteral("A B"));
        addNode(*db_, 11, QStringLiteral("A"), 1);
        addNode(*db_, 21, QStringLiteral("A B"), 1, QStringLiteral("P03"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        QCOMPARE(column(w, 1), (QStringList{"A 流程A", "A B 流程A B"}));
        clickRow(w, 2);
        QCOMPARE(w->Text1->text(), QStringLiteral("A B"));
        QCOMPARE(w->Text2->text(), QStringLiteral("流程A B"));
        QCOMPARE(items(w->List2), QStringList{"财务部 出纳 [李四]"});
        // The grid's cursor moving on does not change the flow acted on.
        w->MSFlexGrid1->setRow(1);
        w->DTPicker2->setDate(QDate(2026, 4, 1));
        script.expectMessage(
            QStringLiteral("确认要终止 “A B 流程A B” 的审批路径，终止日期为2026-04-01？"),
            ui::Answer::Yes);
        // The stop is confirmed in a Yes/No box. Afterwards only flow 1 stays live, and the grid
        // shows the stop date in column 4. Nothing is shown any more ("新增 1000", header frame and
        // node list cleared), and focus is on the grid. The stopped flow keeps its node.
        click(w->Command8);
        QCOMPARE(script.messages().front().icon, ui::Icon::None);
        QCOMPARE(script.messages().front().buttons, ui::Buttons::YesNo);
        QCOMPARE(db_->conn()
                     .scalar(QStringLiteral("SELECT 终止日期 FROM 签报流程 WHERE ID = 2"))
                     .toString(),
                 QStringLiteral("2026-04-01"));
        QCOMPARE(count(*db_, QStringLiteral("签报流程"), QStringLiteral("终止日期 IS NULL")), 1);
        QCOMPARE(column(w, 4), (QStringList{"", "2026-04-01"}));
        QCOMPARE(headerButtons(w), QStringLiteral("新增 1000"));
        QVERIFY(!w->Frame3->isEnabled());
        QVERIFY(w->List2->count() == 0);
        QCOMPARE(QApplication::focusWidget(), w->MSFlexGrid1);
        QCOMPARE(nodeOrders(*db_, QStringLiteral("A B")), QStringLiteral("21:1"));

        // The stop left no flow shown, so row 2 is picked again. Answering No deletes nothing;
        // answering Yes deletes "A B" and its node 21, and leaves A with its node 11.
        clickRow(w, 2);
        script.expectMessage(QStringLiteral("确认要删除 “A B 流程A B” 的审批路径？"),
                             ui::Answer::No);
        click(w->Command9);
        QCOMPARE(count(*db_, QStringLiteral("签报流程")), 2);
        script.expectMessage(QStringLiteral("确认要删除 “A B 流程A B” 的审批路径？"),
                             ui::Answer::Yes);
        click(w->Command9);
        QCOMPARE(count(*db_, QStringLiteral("签报流程"), QStringLiteral("流程代号 = 'A'")), 1);
        QCOMPARE(count(*db_, QStringLiteral("签报流程")), 1);
        QCOMPARE(nodeOrders(*db_, QStringLiteral("A")), QStringLiteral("11:1"));
        QCOMPARE(count(*db_, QStringLiteral("签报流程设置")), 1);
        QCOMPARE(column(w, 1), QStringList{"A 流程A"});
        QVERIFY(script.unexpected().isEmpty());
    }

    void flowWithoutSetDateIsListed() {
        // A NULL 设置日期 is listed as an empty cell, and picking the flow leaves the picker blank.
        addFlow(*db_, 1, QStringLiteral("A1"), kRelief, QVariant());
        addFlow(*db_, 2, QStringLiteral("A2"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        QCOMPARE(column(w, 1), (QStringList{"A1 流程A1", "A2 流程A2"}));
        QCOMPARE(column(w, 3), (QStringList{"", "2026-01-05"}));
        clickRow(w, 1);
        QVERIFY(w->DTPicker1->text().trimmed().isEmpty());
        QVERIFY(script.unexpected().isEmpty());
    }

    // A stored 设置日期 is listed as a date where it reads as one and shown by the picker where
    // the picker can; a save writes it back as stored until the user picks a date. A time of
    // day is as SQL Server returns a date column read as text.
    void storedSetDateIsKeptUntilAnotherIsPicked_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("listed");
        // The first two rows are the two text forms a date column can be read back in. 1899-12-31
        // is listed as stored while the picker stays blank, and a text that is no date is listed
        // as it stands.
        QTest::addColumn<QDate>("shown");  // invalid: blank
        const QDate d(2024, 3, 1);
        QTest::newRow("T and milliseconds")
            << QVariant(QStringLiteral("2024-03-01T00:00:00.000")) << "2024-03-01" << d;
        QTest::newRow("a blank and seconds")
            << QVariant(QStringLiteral("2024-03-01 00:00:00")) << "2024-03-01" << d;
        QTest::newRow("before 1900")
            << QVariant(QStringLiteral("1899-12-31")) << "1899-12-31" << QDate();
        QTest::newRow("no date") << QVariant(QStringLiteral("不详")) << "不详" << QDate();
        QTest::newRow("NULL") << QVariant() << "" << QDate();
    }
    void storedSetDateIsKeptUntilAnotherIsPicked() {
        QFETCH(QVariant, stored);
        QFETCH(QString, listed);
        QFETCH(QDate, shown);
        addFlow(*db_, 1, QStringLiteral("A1"), kRelief, stored);
        // Reads the raw stored value each time, so the checks see exactly what the save wrote
        // back.
        const auto setDate = [this] {
            return db_->conn().scalar(QStringLiteral("SELECT 设置日期 FROM 签报流程 WHERE ID = 1"));
        };
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        // Two rounds show that a later save still writes the original stored value, not one
        // rebuilt from the grid or the picker after the first save.
        for (const QString& name : {QStringLiteral("新名"), QStringLiteral("又一名")}) {
            chooseType(w, kRelief);
            QCOMPARE(column(w, 3), QStringList{listed});
            clickRow(w, 1);
            if (shown.isValid()) {
                QCOMPARE(w->DTPicker1->date(), shown);
            } else {
                QVERIFY(w->DTPicker1->text().trimmed().isEmpty());
            }
            w->Text2->setText(name);
            click(w->Command6);
            // Both the null state and the text are compared, because an empty QVariant and an
            // empty string both give "" from toString().
            QCOMPARE(setDate().isNull(), stored.isNull());
            QCOMPARE(setDate().toString(), stored.toString());
            QCOMPARE(column(w, 1), QStringList{"A1 " + name});
            QCOMPARE(column(w, 3), QStringList{listed});
        }
        // Only a date the user picks replaces the stored text, and the grid then lists it in ISO
        // form.
        w->DTPicker1->setDate(QDate(2026, 4, 1));
        click(w->Command6);
        QCOMPARE(setDate().toString(), QStringLiteral("2026-04-01"));
        QCOMPARE(column(w, 3), QStringList{"2026-04-01"});
        QVERIFY(script.unexpected().isEmpty());
    }

    // A picker the user blanks stores NULL, for a new flow as for a stored one.
    void aBlankedPickerStoresNull_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("a new flow") << false;
        QTest::newRow("a stored flow") << true;
    }
    // The same blanking is tried on a new flow in add mode and on a stored, picked flow; either
    // way one row with code A1 must end up with a NULL 设置日期.
    void aBlankedPickerStoresNull() {
        QFETCH(bool, stored);
        if (stored) {
            addFlow(*db_, 1, QStringLiteral("A1"));
        }
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        if (stored) {
            clickRow(w, 1);
        } else {
            w->Text1->setText(QStringLiteral("A1"));
            w->Text2->setText(QStringLiteral("流程A1"));
            w->Combo2->setCurrentIndex(0);
        }
        // The picker must start non-empty, so the blank that is saved comes from blankDate and not
        // from the initial state.
        QVERIFY(!w->DTPicker1->text().trimmed().isEmpty());
        testsupport::blankDate(w->DTPicker1);
        QVERIFY(w->DTPicker1->text().trimmed().isEmpty());
        click(w->Command6);
        const db::Rows rows =
            db_->conn().query(QStringLiteral("SELECT 流程代号, 设置日期 FROM 签报流程"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().value(0).toString(), QStringLiteral("A1"));
        QVERIFY(rows.front().value(1).isNull());
        QCOMPARE(column(w, 3), QStringList{QString()});
        QVERIFY(script.unexpected().isEmpty());
    }

    void failedSaveLeavesNothingAndKeepsTheInput() {
        // The trigger aborts every insert into 签报流程 with the text 不许新增, so the save of the new
        // flow fails inside the database.
        db_->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 签报流程 "
                           "BEGIN SELECT RAISE(ABORT, '不许新增'); END"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        w->Text1->setText(QStringLiteral("X1"));
        w->Text2->setText(QStringLiteral("名称"));
        w->Combo2->setCurrentIndex(0);
        script.expectMessage(QStringLiteral("不许新增"));
        click(w->Command6);
        // The trigger's text is expected inside the window's error box. No row is written, the
        // input stays, add mode is kept, and the grid stays empty.
        checkErrorBox(script);
        QCOMPARE(count(*db_, QStringLiteral("签报流程")), 0);
        QCOMPARE(w->Text1->text(), QStringLiteral("X1"));
        QCOMPARE(w->Text2->text(), QStringLiteral("名称"));
        QCOMPARE(w->Command7->text(), QStringLiteral("取消"));
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
    }

    // Stop and delete of a flow gone meanwhile write nothing and list the flows again.
    void flowGoneMeanwhile_data() {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stop") << true;
        QTest::newRow("delete") << false;
    }
    void flowGoneMeanwhile() {
        QFETCH(bool, stop);
        addFlow(*db_, 1, QStringLiteral("A1"));
        addFlow(*db_, 2, QStringLiteral("A2"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        clickRow(w, 1);
        // Row 1 is removed behind the window after it is shown. The confirmation is answered Yes,
        // then the notice 该签报流程已不存在 follows, and the listing is read again with only A2 and no
        // flow shown.
        db_->exec(QStringLiteral("DELETE FROM 签报流程 WHERE ID = 1"));
        script.expectMessage(QStringLiteral("确认要"), ui::Answer::Yes);
        script.expectMessage(QStringLiteral("该签报流程已不存在，列表将重新读取"));
        click(stop ? w->Command8 : w->Command9);
        QCOMPARE(column(w, 1), QStringList{"A2 流程A2"});
        QCOMPARE(headerButtons(w), QStringLiteral("新增 1000"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // A stored flow keeps the category it was added with, however it comes to be shown: the
    // box cannot be changed, and the grid, the box and the table agree after a save. A new
    // flow takes its category from the box.
    void storedFlowKeepsItsCategory_data() {
        QTest::addColumn<QString>("way");
        // Four ways of reaching a stored flow: a plain pick; a pick made while in add mode; 取消 of
        // an add started after a pick; and saving a new flow of category 01.
        for (const char* way : {"picked", "picked in add mode", "add cancelled", "saved new"}) {
            QTest::newRow(way) << QString::fromUtf8(way);
        }
    }
    void storedFlowKeepsItsCategory() {
        QFETCH(QString, way);
        addFlow(*db_, 1, QStringLiteral("A1"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        if (way == QStringLiteral("picked")) {
            clickRow(w, 1);
        } else if (way == QStringLiteral("picked in add mode")) {
            click(w->Command7);
            QVERIFY(w->Combo2->isEnabled());
            clickRow(w, 1);
        } else if (way == QStringLiteral("add cancelled")) {
            clickRow(w, 1);
            click(w->Command7);
            QVERIFY(w->Combo2->isEnabled());
            click(w->Command7);
        } else {
            click(w->Command7);
            w->Text1->setText(QStringLiteral("A2"));
            w->Text2->setText(QStringLiteral("流程A2"));
            w->Combo2->setCurrentIndex(w->Combo2->findText(QStringLiteral("01 管理部门")));
            click(w->Command6);
        }
        // The row is taken before the save so that the grid cell checked afterwards belongs to the
        // same flow.
        const int row = w->MSFlexGrid1->Row();
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("01 管理部门"));
        QVERIFY(!w->Combo2->isEnabled());
        w->Text2->setText(QStringLiteral("新名称"));
        click(w->Command6);
        // After the save, grid column 2 must equal the box text and the table must still hold 01,
        // so the grid, the box and the table agree.
        QCOMPARE(w->MSFlexGrid1->TextMatrix(row, 2), w->Combo2->currentText());
        QCOMPARE(db_->conn()
                     .scalar(QStringLiteral("SELECT 部门类别 FROM 签报流程 WHERE 流程名称 = ?"),
                             {QStringLiteral("新名称")})
                     .toString(),
                 QStringLiteral("01"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // A stored flow whose category the box does not hold (its code is no category's, or the
    // category is stopped) shows none, whichever flow was shown before; its name is saved
    // all the same, since a stored flow's save writes no category.
    void categoryNotInTheBoxShowsNone_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("no such category") << "09" << false;
        QTest::newRow("category stopped") << "02" << true;
    }
    void categoryNotInTheBoxShowsNone() {
        QFETCH(QString, category);
        QFETCH(bool, stopped);
        addFlow(*db_, 1, QStringLiteral("A1"));
        // Flow 2 gets either a code that no category has or category 02, which the next step
        // stops, so the box cannot hold it.
        addFlow(*db_, 2, QStringLiteral("A2"), kRelief, QStringLiteral("2026-01-05"), {}, category);
        if (stopped) {
            db_->exec(QStringLiteral("UPDATE 职能部门类别 SET 终止日期 = '2026-01-01' "
                                     "WHERE 部门类别代号 = ?"),
                      {category});
        }
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        // Flow 1 is shown first, so Combo2 holds 01 when flow 2 is picked; the box must drop to
        // index -1 instead of keeping that value.
        clickRow(w, 1);
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("01 管理部门"));
        clickRow(w, 2);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 2), QString());
        QCOMPARE(w->Combo2->currentIndex(), -1);
        QVERIFY(!w->Combo2->isEnabled());
        w->Text2->setText(QStringLiteral("新名称"));
        click(w->Command6);
        // The name and the category are read as one text, for example "新名称 09", showing that the
        // new name was saved and the category left as stored.
        QCOMPARE(db_->conn()
                     .scalar(QStringLiteral("SELECT 流程名称 || ' ' || 部门类别 FROM 签报流程 "
                                            "WHERE ID = 2"))
                     .toString(),
                 QStringLiteral("新名称 ") + category);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 1), QStringLiteral("A2 新名称"));
        // Stricter than the other tests: no message of any kind may appear.
        QVERIFY(script.messages().isEmpty());
    }
};

class TestSignoffFlowStates : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    // Stores the fixture's connection string in gConnString, which failuresShowTheWindowsBox uses
    // to reopen gConn, and fixes the clock on kToday.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        gConnString = db_->connectionString();
        testsupport::fixClock(kToday);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    // Stopped flows and flows of other types do not count.
    void typeWithoutLiveFlowsEntersAddMode() {
        // The only relief flow is stopped, and F1 belongs to kFees, so kRelief has no live flow to
        // list.
        addFlow(*db_, 1, QStringLiteral("S1"), kRelief, QStringLiteral("2025-01-01"),
                QStringLiteral("2025-06-30"));
        addFlow(*db_, 2, QStringLiteral("F1"), kFees);
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        // Category and date are set before the type is chosen. Entering add mode keeps the
        // category at index 1 and resets the date to kToday.
        w->Combo2->setCurrentIndex(1);
        w->DTPicker1->setDate(QDate(2020, 1, 1));
        chooseType(w, kRelief);
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(headerButtons(w), QStringLiteral("取消 1100"));
        QVERIFY(w->Frame3->isEnabled());
        QVERIFY(!w->Frame2->isEnabled());
        QVERIFY(!w->Text1->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), w->Text1);
        QCOMPARE(w->Combo2->currentIndex(), 1);
        QCOMPARE(w->DTPicker1->date(), kToday);
        // 取消 with an empty grid stays in add mode.
        click(w->Command7);
        QCOMPARE(w->Command7->text(), QStringLiteral("取消"));
        QVERIFY(script.unexpected().isEmpty());
    }

    void listedThenNewThenCancel() {
        // Listing two flows without picking one shows none: "新增 1000", the header frame disabled
        // and the code box empty.
        addFlow(*db_, 1, QStringLiteral("A1"));
        addFlow(*db_, 2, QStringLiteral("A2"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        QCOMPARE(headerButtons(w), QStringLiteral("新增 1000"));
        QVERIFY(!w->Frame3->isEnabled());
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(w->MSFlexGrid1->isVisible());
        // 新增 clears the category to -1 and enables 新增 (now 取消) and 存盘 only.
        click(w->Command7);
        QCOMPARE(headerButtons(w), QStringLiteral("取消 1100"));
        QCOMPARE(w->Combo2->currentIndex(), -1);
        w->Text1->setText(QStringLiteral("typed"));
        // 取消 shows the grid's current row, the last one listed.
        click(w->Command7);
        QCOMPARE(headerButtons(w), QStringLiteral("新增 1111"));
        QCOMPARE(w->Text1->text(), QStringLiteral("A2"));
        QVERIFY(w->Frame2->isEnabled());
        QVERIFY(script.unexpected().isEmpty());
    }

    // The flow has one node, so the delete must remove the node together with the flow.
    void deleteOfTheOnlyRowEntersAddMode() {
        addFlow(*db_, 1, QStringLiteral("A1"));
        addNode(*db_, 11, QStringLiteral("A1"), 1);
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        clickRow(w, 1);
        QCOMPARE(w->List2->count(), 1);
        script.expectMessage(QStringLiteral("确认要删除"), ui::Answer::Yes);
        click(w->Command9);
        QCOMPARE(count(*db_, QStringLiteral("签报流程")), 0);
        QCOMPARE(count(*db_, QStringLiteral("签报流程设置")), 0);
        // With the grid emptied, the window enters add mode as it does for a type without live
        // flows, with every box empty and editable and the node list cleared.
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(headerButtons(w), QStringLiteral("取消 1100"));
        QVERIFY(w->Frame3->isEnabled());
        QVERIFY(w->Combo2->isEnabled());
        QCOMPARE(w->Combo2->currentIndex(), -1);
        QVERIFY(!w->Text1->isReadOnly());
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(!w->Frame2->isEnabled());
        QCOMPARE(w->List2->count(), 0);
        // The new flow waits for the user: no key pressed after the delete lands in its boxes.
        QCOMPARE(QApplication::focusWidget(), w->MSFlexGrid1);
        QVERIFY(script.unexpected().isEmpty());
    }

    void deleteOfAnotherRowRenumbersTheRows() {
        // Deleting the middle of three flows must number the rows again (column 0 becomes 1, 2)
        // while column 5 keeps the IDs 1 and 3.
        addFlow(*db_, 1, QStringLiteral("A1"));
        addFlow(*db_, 2, QStringLiteral("A2"));
        addFlow(*db_, 3, QStringLiteral("A3"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        clickRow(w, 2);
        script.expectMessage(QStringLiteral("确认要删除"), ui::Answer::Yes);
        click(w->Command9);
        QCOMPARE(column(w, 0), (QStringList{"1", "2"}));
        QCOMPARE(column(w, 1), (QStringList{"A1 流程A1", "A3 流程A3"}));
        QCOMPARE(column(w, 5), (QStringList{"1", "3"}));
        // After the delete no flow is shown: the header and node frames are disabled, and the code
        // and category are empty.
        QCOMPARE(headerButtons(w), QStringLiteral("新增 1000"));
        QVERIFY(!w->Frame3->isEnabled());
        QVERIFY(!w->Frame2->isEnabled());
        QVERIFY(w->Text1->text().isEmpty());
        QCOMPARE(w->Combo2->currentIndex(), -1);
        // No flow is marked while none is shown.
        QCOMPARE(QApplication::focusWidget(), w->MSFlexGrid1);
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
        QVERIFY(script.unexpected().isEmpty());
    }

    // A new flow started after a stop or delete and given up brings back no flow nobody
    // picked: nothing is shown or marked, and Enter on the list picks nothing.
    void anAddGivenUpAfterwardsShowsNoFlow_data() {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stop") << true;
        QTest::newRow("delete") << false;
    }
    void anAddGivenUpAfterwardsShowsNoFlow() {
        QFETCH(bool, stop);
        // Row 2 is stopped or deleted, then 新增 followed by 取消 must not bring back a row as the
        // shown flow.
        addFlow(*db_, 1, QStringLiteral("A1"));
        addFlow(*db_, 2, QStringLiteral("A2"));
        addFlow(*db_, 3, QStringLiteral("A3"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        clickRow(w, 2);
        script.expectMessage(QStringLiteral("确认要"), ui::Answer::Yes);
        click(stop ? w->Command8 : w->Command9);
        click(w->Command7);
        click(w->Command7);
        QCOMPARE(headerButtons(w), QStringLiteral("新增 1000"));
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(!w->Frame2->isEnabled());
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
        // Enter on the grid must pick nothing while no row is marked, but a click on row 1 still
        // shows A1.
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QVERIFY(w->Text1->text().isEmpty());
        QCOMPARE(headerButtons(w), QStringLiteral("新增 1000"));
        clickRow(w, 1);
        QCOMPARE(w->Text1->text(), QStringLiteral("A1"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // With the connection gone the listing and a flow click show the window's box, and the
    // node area stays closed.
    void failuresShowTheWindowsBox() {
        addFlow(*db_, 1, QStringLiteral("A1"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        // The connection is closed after the listing, so the next query the window runs fails.
        gConn.close();
        script.expectMessage(QStringLiteral("错误描述："));
        // A pick that fails shows the window's error box, keeps the node area closed and lists no
        // nodes.
        clickRow(w, 1);
        checkErrorBox(script);
        QVERIFY(!w->Frame2->isEnabled());
        QCOMPARE(w->List2->count(), 0);
        script.expectMessage(QStringLiteral("错误描述："));
        // A listing that fails also shows the error box, and leaves the grid visible with only its
        // header row.
        chooseType(w, kRelief);
        checkErrorBox(script);
        QVERIFY(w->MSFlexGrid1->isVisible());
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        // The connection is reopened with the string stored in init.
        gConn.open(gConnString);
        QVERIFY(script.unexpected().isEmpty());
    }
};

class TestSignoffFlowNodes : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

    // The window with the flow "F" listed and shown.
    frm签报流程设置* showFlow() {
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        clickRow(w, 1);
        return w;
    }

private slots:
    // Every node test starts with the kRelief flow F stored under ID 1 and no nodes.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        addFlow(*db_, 1, QStringLiteral("F"));
        gConnString = db_->connectionString();
        testsupport::fixClock(kToday);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void addTwiceOnOnePost() {
        // Adds post P9 to department 0101 with no holder; its code is shorter than P02, so it is
        // listed first.
        db_->exec(
            QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                           "岗位类别代号) VALUES ('P9', '复核', '0101', 'B')"));
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        // "→" with no post chosen does nothing.
        click(w->Command1);
        QCOMPARE(count(*db_, QStringLiteral("签报流程设置")), 0);
        clickDepartment(w, QStringLiteral("0101"));
        // Shorter codes first; a post without holder ends in a blank.
        QCOMPARE(items(w->List1),
                 (QStringList{"财务部 复核 ", "财务部 会计 [李四]", "财务部 出纳 [李四]"}));
        // Row 1 is P02, added twice: one post may take two nodes of a flow, numbered 1 and 2. P9
        // added next gets 3.
        w->List1->setCurrentRow(1);
        click(w->Command1);
        click(w->Command1);
        w->List1->setCurrentRow(0);
        click(w->Command1);
        const db::Rows rows =
            db_->conn().query(QStringLiteral("SELECT 流程代号, 部门编号, 岗位编号, 顺序, "
                                             "签报类型名称 FROM 签报流程设置 ORDER BY ID"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].value(2).toString(), QStringLiteral("P02"));
        QCOMPARE(rows[1].value(2).toString(), QStringLiteral("P02"));
        QCOMPARE(rows[1].value(3).toInt(), 2);
        QCOMPARE(rows[2].value(1).toString(), QStringLiteral("0101"));
        QCOMPARE(rows[2].value(3).toInt(), 3);
        QCOMPARE(rows[2].value(0).toString(), QStringLiteral("F"));
        QCOMPARE(rows[2].value(4).toString(), kRelief);
        // The text of a newly added item matches the List1 entry, trailing blank included.
        QCOMPARE(items(w->List2),
                 (QStringList{"财务部 会计 [李四]", "财务部 会计 [李四]", "财务部 复核 "}));
        // Each item carries its node's identity.
        QCOMPARE(
            platform::ItemData(w->List2, 2),
            db_->conn().scalar(QStringLiteral("SELECT MAX(ID) FROM 签报流程设置")).toLongLong());
        // A department without live posts empties the post list.
        clickDepartment(w, QStringLiteral("0102"));
        QCOMPARE(w->List1->count(), 0);
        // Picking the flow again reloads List2 from the table, and the reloaded holderless item
        // has no trailing blank.
        clickRow(w, 1);
        QCOMPARE(w->List2->item(2)->text(), QStringLiteral("财务部 复核"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // A node not listed (its post row is gone) still holds its number.
    void newNodeFollowsTheHighestNumber() {
        // Node 12's post is gone, so only node 11 is listed, yet the new node gets 3, one above
        // the stored highest 2. section(' ', 2) takes the third pair, that of the new node 13.
        addNode(*db_, 11, QStringLiteral("F"), 1);
        addNode(*db_, 12, QStringLiteral("F"), 2, QStringLiteral("GONE"));
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        QCOMPARE(w->List2->count(), 1);
        clickDepartment(w, QStringLiteral("0101"));
        w->List1->setCurrentRow(0);
        click(w->Command1);
        QCOMPARE(nodeOrders(*db_, QStringLiteral("F")).section(' ', 2), QStringLiteral("13:3"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // Three nodes numbered 1 to 3; removing the last one, list index 2 (node 13), leaves the
    // others' numbers alone.
    void removeTheLastNode() {
        addNode(*db_, 11, QStringLiteral("F"), 1);
        addNode(*db_, 12, QStringLiteral("F"), 2);
        addNode(*db_, 13, QStringLiteral("F"), 3, QStringLiteral("P03"));
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        // "←" with nothing chosen does nothing.
        click(w->Command2);
        QCOMPARE(nodeOrders(*db_, QStringLiteral("F")), QStringLiteral("11:1 12:2 13:3"));
        testsupport::clickListItem(w->List2, 2);
        click(w->Command2);
        QCOMPARE(nodeOrders(*db_, QStringLiteral("F")), QStringLiteral("11:1 12:2"));
        QCOMPARE(w->List2->count(), 2);
        QVERIFY(script.unexpected().isEmpty());
    }

    // The number lowered after is the node's stored one, not the one of its list position.
    void removeWithAMovePending() {
        // The list reads 会计 (11), 出纳 (12), 总经理 (13). Moving 11 down puts it at row 1, and removing
        // it deletes ID 11 and lowers the numbers above its stored 1: 12 goes from 2 to 1 and 13
        // from 3 to 2.
        addNode(*db_, 11, QStringLiteral("F"), 1);
        addNode(*db_, 12, QStringLiteral("F"), 2, QStringLiteral("P03"));
        addNode(*db_, 13, QStringLiteral("F"), 3, QStringLiteral("P01"), QStringLiteral("01"));
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        testsupport::clickListItem(w->List2, 0);
        click(w->Command4);
        QCOMPARE(w->List2->currentRow(), 1);
        QCOMPARE(platform::ItemData(w->List2, 1), 11);
        click(w->Command2);
        QCOMPARE(nodeOrders(*db_, QStringLiteral("F")), QStringLiteral("12:1 13:2"));
        // The reload drops the pending move.
        QCOMPARE(items(w->List2), (QStringList{"财务部 出纳 [李四]", "总公司 总经理 [张三]"}));
        QVERIFY(script.unexpected().isEmpty());
    }

    void movesThenOkNumberTheListedNodes() {
        // Numbers 2, 5 and 9 order the listed nodes as 11, 12, 13; node 14 has no post row and
        // stays unlisted with its 7.
        addNode(*db_, 11, QStringLiteral("F"), 2);
        addNode(*db_, 12, QStringLiteral("F"), 5, QStringLiteral("P03"));
        addNode(*db_, 13, QStringLiteral("F"), 9, QStringLiteral("P01"), QStringLiteral("01"));
        addNode(*db_, 14, QStringLiteral("F"), 7, QStringLiteral("GONE"));
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        QVERIFY(!w->Command10->isEnabled());
        // Up on the first node moves nothing but enables "OK".
        testsupport::clickListItem(w->List2, 0);
        click(w->Command3);
        QVERIFY(w->Command10->isEnabled());
        // Node 13, at row 2, moves up twice to the top; the list now reads 13, 11, 12.
        testsupport::clickListItem(w->List2, 2);
        click(w->Command3);
        click(w->Command3);
        QCOMPARE(w->List2->currentRow(), 0);
        QCOMPARE(items(w->List2),
                 (QStringList{"总公司 总经理 [张三]", "财务部 会计 [李四]", "财务部 出纳 [李四]"}));
        // Nothing is written before "OK".
        QCOMPARE(nodeOrders(*db_, QStringLiteral("F")), QStringLiteral("11:2 12:5 13:9 14:7"));
        // "OK" numbers the listed nodes 1..3 by list position: 13 gets 1, 11 gets 2 and 12 gets 3.
        // Unlisted node 14 keeps 7, and "OK" is disabled again.
        click(w->Command10);
        QCOMPARE(nodeOrders(*db_, QStringLiteral("F")), QStringLiteral("11:2 12:3 13:1 14:7"));
        QVERIFY(!w->Command10->isEnabled());
        QVERIFY(script.unexpected().isEmpty());
    }

    // F has no nodes. A down move still enables "OK"; "OK" then writes nothing, shows no message
    // and disables itself.
    void okWithAnEmptyListWritesNothing() {
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        click(w->Command4);
        QVERIFY(w->Command10->isEnabled());
        click(w->Command10);
        QVERIFY(!w->Command10->isEnabled());
        QVERIFY(script.messages().isEmpty());
    }

    // A failing write shows the window's box and leaves the table and "OK" as they were.
    void okThatFailsWritesNothing() {
        addNode(*db_, 11, QStringLiteral("F"), 1);
        addNode(*db_, 12, QStringLiteral("F"), 2, QStringLiteral("P03"));
        // Only updates of node 11 abort. The check below shows that node 12 keeps its 2 as well,
        // so no partial numbering is left behind.
        db_->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 签报流程设置 "
                           "WHEN NEW.ID = 11 BEGIN SELECT RAISE(ABORT, '不许改'); END"));
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        testsupport::clickListItem(w->List2, 0);
        click(w->Command4);
        script.expectMessage(QStringLiteral("不许改"));
        click(w->Command10);
        checkErrorBox(script);
        QCOMPARE(nodeOrders(*db_, QStringLiteral("F")), QStringLiteral("11:1 12:2"));
        // "OK" stays enabled after the failure, so the order can be written again.
        QVERIFY(w->Command10->isEnabled());
    }

    void failedInsertLeavesNoItem() {
        addNode(*db_, 11, QStringLiteral("F"), 1);
        // Every node insert aborts with 不许加, so the "→" click fails in the database.
        db_->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 签报流程设置 "
                           "BEGIN SELECT RAISE(ABORT, '不许加'); END"));
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        clickDepartment(w, QStringLiteral("0101"));
        w->List1->setCurrentRow(0);
        script.expectMessage(QStringLiteral("不许加"));
        click(w->Command1);
        checkErrorBox(script);
        // After the failure, List2 still holds only node 11; no item is added for the refused
        // node.
        QCOMPARE(items(w->List2), QStringList{"财务部 会计 [李四]"});
        QCOMPARE(nodeOrders(*db_, QStringLiteral("F")), QStringLiteral("11:1"));
    }

    // A node added to a flow that another program deleted meanwhile is refused and stored
    // nowhere; the flows are listed again.
    void nodeAddedToAFlowGone() {
        // Flow G is stored so that listing again after F is gone has a row to show.
        addFlow(*db_, 2, QStringLiteral("G"));
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        clickDepartment(w, QStringLiteral("0101"));
        w->List1->setCurrentRow(0);
        // F is deleted after the post is chosen, so the "→" click acts on a flow that no longer
        // exists.
        db_->exec(QStringLiteral("DELETE FROM 签报流程 WHERE ID = 1"));
        script.expectMessage(QStringLiteral("该签报流程已不存在，列表将重新读取"));
        click(w->Command1);
        QCOMPARE(count(*db_, QStringLiteral("签报流程设置")), 0);
        QCOMPARE(column(w, 1), QStringList{"G 流程G"});
        QCOMPARE(w->List2->count(), 0);
        QVERIFY(!w->Frame2->isEnabled());
        QVERIFY(script.unexpected().isEmpty());
        // pending() of 0 shows that the expected notice was actually raised and consumed.
        QCOMPARE(script.pending(), 0);
    }

    // Another console deletes the flow and adds another under its code with other nodes; the
    // user then picks the row as listed: none of the new flow's nodes is listed as the flow's,
    // the user is told once and the flows are listed again.
    void pickOfAFlowAddedAgainListsNothing() {
        addNode(*db_, 11, QStringLiteral("F"), 1);
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        // The grid still lists F with ID 1. The flow and its nodes are replaced by flow ID 2 under
        // the same code, with node 21.
        db_->exec(QStringLiteral("DELETE FROM 签报流程设置 WHERE 流程代号 = 'F'"));
        db_->exec(QStringLiteral("DELETE FROM 签报流程 WHERE ID = 1"));
        addFlow(*db_, 2, QStringLiteral("F"));
        addNode(*db_, 21, QStringLiteral("F"), 1, QStringLiteral("P03"));
        script.expectMessage(QStringLiteral("该签报流程已不存在，列表将重新读取"));
        // The pick finds ID 1 gone although code F still exists, so node 21 is not listed. One
        // notice is shown, and the new listing shows ID 2 with no flow picked.
        clickRow(w, 1);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(w->List2->count(), 0);
        QVERIFY(!w->Frame2->isEnabled());
        QCOMPARE(column(w, 5), QStringList{"2"});
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(script.unexpected().isEmpty());
    }

    // Codes stored by another program with a leading blank beside the same code without it:
    // each flow lists its own nodes, and a node added lands under the code picked.
    void codesApartByALeadingBlank_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("node");
        QTest::newRow("with the blank") << 1 << " A"
                                        << "财务部 出纳 [李四]";
        QTest::newRow("without") << 2 << "A"
                                 << "财务部 会计 [李四]";
    }
    void codesApartByALeadingBlank() {
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(QString, node);
        // " A" sorts before "A", so row 1 is the code with the blank. Each flow has one node, with
        // a different post.
        addFlow(*db_, 2, QStringLiteral("A"));
        addFlow(*db_, 3, QStringLiteral(" A"));
        addNode(*db_, 21, QStringLiteral("A"), 1);
        addNode(*db_, 31, QStringLiteral(" A"), 1, QStringLiteral("P03"));
        InteractionScript script;
        frm签报流程设置* w = openFlows();
        chooseType(w, kRelief);
        clickRow(w, row);
        QCOMPARE(w->Text1->text(), code);
        QCOMPARE(items(w->List2), QStringList{node});
        clickDepartment(w, QStringLiteral("0101"));
        w->List1->setCurrentRow(0);
        // The node is added under the exact code picked: that code then has 2 nodes, the table 3
        // in all, and the other code still has 1.
        click(w->Command1);
        QCOMPARE(
            count(*db_, QStringLiteral("签报流程设置"), QStringLiteral("流程代号 = ?"), {code}), 2);
        QCOMPARE(count(*db_, QStringLiteral("签报流程设置")), 3);
        QCOMPARE(w->List2->count(), 2);
        QVERIFY(script.messages().isEmpty());
    }

    // A node removed meanwhile: the removal and "OK" say so and list the nodes again.
    void nodeGoneMeanwhile() {
        addNode(*db_, 11, QStringLiteral("F"), 1);
        addNode(*db_, 12, QStringLiteral("F"), 2, QStringLiteral("P03"));
        InteractionScript script;
        frm签报流程设置* w = showFlow();
        // Node 11 is deleted behind the window. Moving row 1 up and pressing "OK" brings the
        // notice 流转节点已被修改, writes nothing (12 keeps 2), and reloads the list with one node.
        db_->exec(QStringLiteral("DELETE FROM 签报流程设置 WHERE ID = 11"));
        testsupport::clickListItem(w->List2, 1);
        click(w->Command3);
        script.expectMessage(QStringLiteral("流转节点已被修改，列表将重新读取"));
        click(w->Command10);
        QCOMPARE(nodeOrders(*db_, QStringLiteral("F")), QStringLiteral("12:2"));
        QCOMPARE(w->List2->count(), 1);
        testsupport::clickListItem(w->List2, 0);
        // The remaining node is deleted behind the window; removing it with "←" brings the same
        // notice and reloads an empty list.
        db_->exec(QStringLiteral("DELETE FROM 签报流程设置 WHERE ID = 12"));
        script.expectMessage(QStringLiteral("流转节点已被修改，列表将重新读取"));
        click(w->Command2);
        QCOMPARE(w->List2->count(), 0);
        QVERIFY(script.unexpected().isEmpty());
    }
};

// Registers the three test classes in the suite. The moc include is needed because the Q_OBJECT
// classes are declared in this .cpp file.
QELMORA_TEST_SUITE(TestSignoffFlowHeaders)
QELMORA_TEST_SUITE(TestSignoffFlowStates)
QELMORA_TEST_SUITE(TestSignoffFlowNodes)
#include "tst_signoff_flows.moc"
