/*
 * Runs the bonus approval flow window against a fresh fixture database for each test, driving it
 * through its buttons, grids and department tree, and then checking both the widgets and the
 * stored rows of 奖金类审批流程设置 (flows) and 奖金类审批流程详细 (steps). The helpers in the anonymous namespace
 * seed rows with explicit IDs, read back what was saved and imitate user picks, so every test
 * follows the same path: seed, open the window, act, compare. Several tests change the database
 * behind the open window to stand for another console, or close the shared connection gConn to
 * force failures. An InteractionScript lists the message boxes each test expects, so any other box
 * shows up as unexpected.
 */
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "approvals/bonus_flows.h"
#include "controls.h"
#include "fixture_db.h"
#include "focus_frame.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// Inserts one flow with a fixed ID and serial. The departments are a QVariant so that a test can
// store SQL NULL, an empty string or any '|'-separated text exactly as given.
void addFlow(FixtureDb& fx, qint64 id, const QString& number, const QVariant& departments,
             qint64 serial) {
    // The values are bound as parameters, so department names holding quotes or bars are stored
    // unchanged.
    fx.exec(QStringLiteral(
                "INSERT INTO 奖金类审批流程设置 (ID, 编号, 提交部门, 流水号) VALUES (?, ?, ?, ?)"),
            {id, number, departments, serial});
}

// Inserts one step of the flow numbered `flow`, at position `number`. By default the step sits in
// department 0101 with post P02, the pair that the fixture organization lists as valid.
void addStep(FixtureDb& fx, qint64 id, const QString& flow, int number,
             const QString& department = QStringLiteral("0101"),
             const QString& post = QStringLiteral("P02")) {
    // The step table has no link to the flow's ID, only to its number text. Tests rely on this to
    // build steps for numbers that differ only by a leading blank.
    fx.exec(QStringLiteral(
                "INSERT INTO 奖金类审批流程详细 (ID, 编号, 序, 部门, 岗位) VALUES (?, ?, ?, ?, ?)"),
            {id, flow, number, department, post});
}

// "ID:序" of every step of the flow, by ID.
QString stepNumbers(FixtureDb& fx, const QString& flow) {
    // Ordering by ID rather than by 序 lets the checks see a renumbering. For example, after the
    // second of four steps is deleted, the text is "11:1 13:2 14:3", and a flow with no steps
    // gives an empty string.
    return testsupport::numberPairs(
        fx.conn(),
        QStringLiteral("SELECT ID, 序 FROM 奖金类审批流程详细 WHERE 编号 = ? ORDER BY ID"), {flow});
}

// Returns a null QVariant when the stored value is NULL, so callers can tell NULL apart from an
// empty text.
QVariant departmentsOf(FixtureDb& fx, const QString& flow) {
    return fx.conn().scalar(
        QStringLiteral("SELECT 提交部门 FROM 奖金类审批流程设置 WHERE 编号 = ?"), {flow});
}

// The table name is joined into the SQL text instead of being bound, because a table cannot be a
// parameter. Callers pass only literal table names.
qint64 count(FixtureDb& fx, const QString& table) {
    return fx.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

// Opens the window through the shell menu entry at a fixed size, so the drop-down geometry checks
// in postPicker measure against the same layout every run.
frm奖金类审批流程设置* openFlows() {
    return testsupport::openFromMenu<frm奖金类审批流程设置>(QStringLiteral("奖金类审批流程设置"),
                                                            {1400, 1000});
}

using testsupport::click;

// Sets the current row and then emits the grid's Click signal directly. This runs the window's
// click handler without a mouse event, so it does not depend on row geometry or focus.
// testsupport::clickRow is used where those matter.
void clickFlow(frm奖金类审批流程设置* w, int row) {
    w->MSFlexGrid1->setRow(row);
    emit w->MSFlexGrid1->Click();
}

// The same as clickFlow, for the step grid.
void clickStep(frm奖金类审批流程设置* w, int row) {
    w->MSFlexGrid2->setRow(row);
    emit w->MSFlexGrid2->Click();
}

using testsupport::column;

// The user ticks or unticks a department of the panel.
void tick(frm奖金类审批流程设置* w, const QString& code) {
    // Nodes of the department tree are keyed by '$' followed by the department code, for example
    // "$0101".
    platform::TreeNode* node = w->TreeView2->Node(QLatin1Char('$') + code);
    // QVERIFY in a void helper only returns from the helper. The calling test keeps running, and
    // its own checks then fail.
    QVERIFY(node != nullptr);
    w->TreeView2->setSelectedItem(node);
    // Space toggles the selected node's check box, as a keyboard user would. The window's reaction
    // to a changed tick, which may refuse the department, therefore runs as it would for a real
    // user.
    QTest::keyClick(w->TreeView2, Qt::Key_Space);
}

// Reports the check state that is shown now, after any refusal has unticked the node again.
bool ticked(frm奖金类审批流程设置* w, const QString& code) {
    return w->TreeView2->Node(QLatin1Char('$') + code)->Checked();
}

// The rows on which the grid paints a focus frame.
QList<int> framedRows(platform::FlexGrid* g) {
    QList<int> rows;
    // Collects the row of each cell that testsupport::focusFramed reports as framed. An empty list
    // means no focus frame is painted.
    for (const QModelIndex& cell : testsupport::focusFramed(g)) {
        rows << cell.row();
    }
    return rows;
}

// Moves the grid's current row and column to the cell before reading its back colour. Because of
// that side effect, the tests read colours only after the clicks they want to check.
QColor cellColour(platform::FlexGrid* g, int row, int col) {
    g->setRow(row);
    g->setCol(col);
    return g->CellBackColor();
}

}  // namespace

// Each test slot runs between init and cleanup, so it starts from its own database and a signed-in
// session.
class TestBonusFlows : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    // A new FixtureDb for every test keeps rows and triggers from one test out of the next.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        // The window connects through the global connection string. Tests that close gConn reopen
        // it with this same string.
        gConnString = db_->connectionString();
        testsupport::signIn();
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    // Each row gives the SQL run before the window opens, then the number and serial that the new
    // flow must get.
    void numbering_data() {
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("serial");
        QTest::newRow("empty table") << QStringList{} << "JL-000001" << qint64(1);
        // The highest serial, 7, would lead to JL-000008, but that number is already taken by a
        // row whose serial is 2. The expected result, JL-000009 with serial 9, therefore requires
        // the window to skip over taken numbers as well as serials.
        QTest::newRow("the next number taken")
            << QStringList{"INSERT INTO 奖金类审批流程设置 (编号, 流水号) VALUES ('JL-000007', 7)",
                           "INSERT INTO 奖金类审批流程设置 (编号, 流水号) VALUES ('JL-000008', 2)"}
            << "JL-000009" << qint64(9);
        // With serial 999999 stored, the next number has seven digits, JL-1000000. The six-digit
        // padding must not cut the number short.
        QTest::newRow("seven digits")
            << QStringList{"INSERT INTO 奖金类审批流程设置 (编号, 流水号) VALUES ('JL-999999', "
                           "999999)"}
            << "JL-1000000" << qint64(1000000);
        // Another console inserts the number between the test and the insert.
        QTest::newRow("taken meanwhile")
            << QStringList{"CREATE TRIGGER race BEFORE INSERT ON 奖金类审批流程设置 WHEN "
                           "NEW.编号 = 'JL-000001' AND NEW.流水号 = 1 BEGIN INSERT INTO "
                           "奖金类审批流程设置 (编号, 流水号) VALUES ('JL-000001', 0); END"}
            << "JL-000002" << qint64(2);
    }
    // Command4 opens the panel Picture1 in "新增" mode. Command9 saves with no department ticked, so
    // the new flow must have NULL departments.
    void numbering() {
        QFETCH(QStringList, fixture);
        QFETCH(QString, number);
        QFETCH(qint64, serial);
        for (const QString& sql : fixture) {
            db_->exec(sql);
        }
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        click(w->Command4);
        QVERIFY(w->Picture1->isVisible());
        QCOMPARE(w->Picture1Tag(), QStringLiteral("新增"));
        click(w->Command9);
        QVERIFY(!w->Picture1->isVisible());
        const db::Rows rows = db_->conn().query(
            QStringLiteral("SELECT 流水号, 提交部门 FROM 奖金类审批流程设置 WHERE 编号 = ?"),
            {number});
        // Exactly one row has the expected number. In the race row, this also shows the window did
        // not store a second JL-000001.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().value(0).toLongLong(), serial);
        QVERIFY(rows.front().value(1).isNull());
        // The new flow is listed in one row and selected.
        QCOMPARE(column(w->MSFlexGrid1, 1).count(number), 1);
        QCOMPARE(w->SelectedFlow(), number);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(w->MSFlexGrid1->Row(), 2), QString());
        QVERIFY(w->Command6->isEnabled());
        QVERIFY(script.unexpected().isEmpty());
    }

    // Each row pairs a stored department text with the department cells the grid must show for
    // flow 1, in order. NULL, an empty text and a lone bar all give one row with an empty cell.
    void listing_data() {
        QTest::addColumn<QVariant>("departments");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("NULL") << QVariant() << QStringList{""};
        QTest::newRow("empty text") << QVariant(QString()) << QStringList{""};
        QTest::newRow("one") << QVariant("|0101 财务部") << QStringList{"0101 财务部"};
        // A missing leading bar must not lose the first department.
        QTest::newRow("without the leading bar")
            << QVariant("0101 财务部|0102 物业一部") << QStringList{"0101 财务部", "0102 物业一部"};
        QTest::newRow("empty pieces skipped") << QVariant("|0101 财务部||0102 物业一部|")
                                              << QStringList{"0101 财务部", "0102 物业一部"};
        QTest::newRow("a bar only") << QVariant("|") << QStringList{""};
    }
    // Flow 2, listed after flow 1, gives every case a fixed last row "01 总公司", so the checks also
    // catch rows that are added or lost.
    void listing() {
        QFETCH(QVariant, departments);
        QFETCH(QStringList, rows);
        addFlow(*db_, 1, "JL-000001", departments, 1);
        addFlow(*db_, 2, "JL-000002", "|01 总公司", 2);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        QCOMPARE(column(w->MSFlexGrid1, 2), rows + QStringList{"01 总公司"});
        // Columns 0 and 3 repeat flow 1's value "1" on each of its department rows. The counts
        // therefore equal the number of department rows.
        QCOMPARE(column(w->MSFlexGrid1, 0).count("1"), rows.size());
        QCOMPARE(column(w->MSFlexGrid1, 3).count("1"), rows.size());
        // Column 3 is kept at zero width, so it holds data without being shown.
        QCOMPARE(w->MSFlexGrid1->ColWidth(3), 0);
    }

    // Three departments: three rows whose 序 and 编号 show as one cell; a click paints the flow.
    void threeDepartmentsMergeAndSelect() {
        // Rows 1 to 3 belong to JL-000001 and row 4 to JL-000002, with row 0 as the header.
        addFlow(*db_, 1, "JL-000001", "|01 总公司|0101 财务部|0102 物业一部", 1);
        addFlow(*db_, 2, "JL-000002", QVariant(), 2);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        platform::FlexGrid* g = w->MSFlexGrid1;
        // Five rows: the header, three department rows and one row for the flow with no
        // departments.
        QCOMPARE(g->Rows(), 5);
        // QTRY_COMPARE waits, because the merged spans may be set after the window has shown.
        // Columns 0 and 1 are merged across the three rows, while column 2 keeps one cell for each
        // department.
        QTRY_COMPARE(g->rowSpan(1, 0), 3);
        QCOMPARE(g->rowSpan(1, 1), 3);
        QCOMPARE(g->rowSpan(1, 2), 1);
        QCOMPARE(g->rowSpan(4, 1), 1);
        // Before any flow is picked, the edit, delete and new-step buttons are all disabled.
        QVERIFY(!w->Command7->isEnabled());
        QVERIFY(!w->Command5->isEnabled());
        QVERIFY(!w->Command6->isEnabled());

        // Clicking the middle row of the merged group must pick the whole flow. The blue colour
        // must then cover all three rows in both the number and department columns.
        clickFlow(w, 2);
        QCOMPARE(w->SelectedFlow(), QStringLiteral("JL-000001"));
        const QColor blue(128, 128, 255);
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(cellColour(g, r, 1), blue);
            QCOMPARE(cellColour(g, r, 2), blue);
        }
        QVERIFY(cellColour(g, 4, 1) != blue);
        QVERIFY(w->Command7->isEnabled());
        QVERIFY(w->Command5->isEnabled());
        QVERIFY(w->Command6->isEnabled());
        // No step is picked yet, so saving a step (Command2) and moving one (Command8[0]) stay
        // disabled.
        QVERIFY(!w->Command2->isEnabled());
        QVERIFY(!w->Command8[0]->isEnabled());

        // Picking another flow must clear the colour from the first flow's rows.
        clickFlow(w, 4);
        QVERIFY(cellColour(g, 1, 1) != blue);
        QCOMPARE(cellColour(g, 4, 2), blue);

        // Command1 closes the window, and no instance of the form may remain.
        click(w->Command1);
        QCOMPARE(platform::forms::existing<frm奖金类审批流程设置>(), nullptr);
    }

    // No grid frames a row before the user picks one: neither the flow grid, which has the
    // focus when the window opens, nor the step grid, whose list leaves its current row on the
    // last step. The row the user clicks is framed until the list is read again.
    void noRowFramedBeforeTheUserPicksOne() {
        // Two steps, so that the step list has a current row on the last step once the flow is
        // picked.
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        addStep(*db_, 10, "JL-000001", 1);
        addStep(*db_, 11, "JL-000001", 2);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        // The flow grid takes focus when the window opens. A focus frame there would suggest a
        // pick the user never made.
        QTRY_VERIFY(w->MSFlexGrid1->hasFocus());
        QCOMPARE(framedRows(w->MSFlexGrid1), QList<int>{});
        // This is a real click on the row, not an emitted signal, so focus and framing behave as
        // they would for a mouse pick.
        testsupport::clickRow(w->MSFlexGrid1, 1);
        QCOMPARE(w->SelectedFlow(), QStringLiteral("JL-000001"));
        // The step grid has the header and both steps.
        QCOMPARE(w->MSFlexGrid2->Rows(), 3);
        w->MSFlexGrid2->setFocus();
        QTRY_VERIFY(w->MSFlexGrid2->hasFocus());
        QCOMPARE(framedRows(w->MSFlexGrid2), QList<int>{});
        // Picking step 1 fills the editor with its number and frames only that row.
        testsupport::clickRow(w->MSFlexGrid2, 1);
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("1"));
        QCOMPARE(framedRows(w->MSFlexGrid2), QList<int>{1});
        // Listed again, the steps start with no row picked.
        testsupport::clickRow(w->MSFlexGrid1, 1);
        w->MSFlexGrid2->setFocus();
        QTRY_VERIFY(w->MSFlexGrid2->hasFocus());
        QCOMPARE(framedRows(w->MSFlexGrid2), QList<int>{});
        QVERIFY(script.unexpected().isEmpty());
    }

    // A failed read of the flows leaves the grid shown, empty, and the window in use.
    void failedListShowsAnEmptyGrid() {
        // One flow is picked first, so the test can check that the failed read also drops the
        // selection.
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        // With the shared connection closed, calling 刷新审批流程 directly must show one error box whose
        // text holds "错误描述：".
        gConn.close();
        script.expectMessage(QStringLiteral("错误描述："));
        w->刷新审批流程();
        QVERIFY(script.unexpected().isEmpty());
        QVERIFY(w->MSFlexGrid1->isVisible());
        // Only the header row is left, and the grid is still visible, not hidden.
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QVERIFY(w->SelectedFlow().isEmpty());
        // After reconnecting, the same window must add a flow normally. The new flow gets the next
        // number after JL-000001 and is selected.
        gConn.open(gConnString);
        click(w->Command4);
        tick(w, "0102");
        click(w->Command9);
        QCOMPARE(column(w->MSFlexGrid1, 1), (QStringList{"JL-000001", "JL-000002"}));
        QCOMPARE(w->SelectedFlow(), QStringLiteral("JL-000002"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // The one-flow rule: a department that another flow lists is refused at once.
    void oneFlowPerDepartment_data() {
        // edit picks whether the panel is opened for flow JL-000001 (Command7) or for a new flow
        // (Command4). owner names the flow that already lists the department, or is empty when the
        // tick is allowed.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("owner");
        QTest::newRow("new flow, listed elsewhere") << false << "0101"
                                                    << "JL-000001";
        QTest::newRow("new flow, free") << false << "01"
                                        << "";
        QTest::newRow("edit, another flow's") << true << "0102"
                                              << "JL-000002";
        QTest::newRow("edit, its own again") << true << "0101"
                                             << "";
    }
    void oneFlowPerDepartment() {
        QFETCH(bool, edit);
        QFETCH(QString, department);
        QFETCH(QString, owner);
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        addFlow(*db_, 2, "JL-000002", "|0102 物业一部", 2);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        // In edit mode the panel opens with the flow's own departments ticked. An already ticked
        // department is unticked first, so that the tick below is a fresh tick.
        if (edit) {
            clickFlow(w, 1);
            click(w->Command7);
            QCOMPARE(w->Picture1Tag(), QStringLiteral("JL-000001"));
            QVERIFY(ticked(w, "0101"));
            QVERIFY(!ticked(w, "0102"));
            if (ticked(w, department)) {
                tick(w, department);
            }
        } else {
            click(w->Command4);
        }
        // A refused tick must leave the node unticked and show Picture2 with the reason. An
        // allowed tick stays ticked with no box shown.
        tick(w, department);
        QCOMPARE(ticked(w, department), owner.isEmpty());
        QCOMPARE(w->Picture2->isVisible(), !owner.isEmpty());
        if (!owner.isEmpty()) {
            const QString text = w->TreeView2->Node("$" + department)->Text();
            // The message combines the tree node's text with the owning flow's number.
            QCOMPARE(w->Label1[8]->text(), text + "已经在" + owner + "提交部门之中，不能重复");
            // Command12 dismisses the reason panel without re-ticking the department.
            click(w->Command12);
            QVERIFY(!w->Picture2->isVisible());
            QVERIFY(!ticked(w, department));
        }
    }

    // Another console gives a department to another flow while the panel edits a flow's
    // departments: ticked there, as the list read before allows, and saved, it is refused, and
    // neither flow changes. The panel stays open with the department unticked.
    void aDepartmentTakenMeanwhileIsRefusedOnEdit() {
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        addFlow(*db_, 2, "JL-000002", QVariant(), 2);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        click(w->Command7);
        QCOMPARE(w->Picture1Tag(), QStringLiteral("JL-000001"));
        // Flow 2 takes 0102 after the panel has opened, so the tick is allowed by the list the
        // panel read. Only the check at save time can refuse it.
        db_->exec(QStringLiteral(
            "UPDATE 奖金类审批流程设置 SET 提交部门 = '|0102 物业一部' WHERE ID = 2"));
        tick(w, "0102");
        QVERIFY(ticked(w, "0102"));
        // The save must change neither flow, must show the same reason text as a refused tick, and
        // must keep the panel open with 0102 unticked and 0101 still ticked.
        click(w->Command9);
        QCOMPARE(departmentsOf(*db_, "JL-000001").toString(), QStringLiteral("|0101 财务部"));
        QCOMPARE(departmentsOf(*db_, "JL-000002").toString(), QStringLiteral("|0102 物业一部"));
        QVERIFY(w->Picture2->isVisible());
        QCOMPARE(w->Label1[8]->text(),
                 QStringLiteral("0102 物业一部已经在JL-000002提交部门之中，不能重复"));
        QVERIFY(w->Picture1->isVisible());
        QVERIFY(!ticked(w, "0102"));
        QVERIFY(ticked(w, "0101"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // A refused tick is never stored, also when "保存" is pressed while the panel tells why.
    void refusedTickNeverSaved() {
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        click(w->Command4);
        // 01 is free and stays ticked, while 0101 is refused because JL-000001 lists it.
        tick(w, "01");
        tick(w, "0101");
        QVERIFY(w->Picture2->isVisible());
        // Saving while the reason panel is still shown must store only the allowed tick in the new
        // flow, JL-000002.
        click(w->Command9);
        QCOMPARE(departmentsOf(*db_, "JL-000002").toString(), QStringLiteral("|01 总公司"));
        QCOMPARE(departmentsOf(*db_, "JL-000001").toString(), QStringLiteral("|0101 财务部"));
        QCOMPARE(w->SelectedFlow(), QStringLiteral("JL-000002"));
    }

    // Departments are known by code: a renamed one is still the flow's, still refused
    // elsewhere, and is saved with its present name.
    void renamedDepartment() {
        // The stored name of 0101 differs from the name the tree shows. The flow must still own
        // the department by its code.
        addFlow(*db_, 1, "JL-000001", "|0101 旧财务部|0102 物业一部", 1);
        addFlow(*db_, 2, "JL-000002", QVariant(), 2);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        // Row 3 is JL-000002, after flow 1's two department rows.
        clickFlow(w, 3);
        click(w->Command7);
        // 0101 is refused for JL-000002 although the stored text "0101 旧财务部" does not match the
        // tree's name. The rule compares codes.
        tick(w, "0101");
        QVERIFY(w->Picture2->isVisible());
        QVERIFY(!ticked(w, "0101"));
        click(w->Command12);
        // Command10 closes the department panel without saving.
        click(w->Command10);
        QVERIFY(!w->Picture1->isVisible());

        // Editing flow 1 shows both departments ticked. Unticking 0102 and saving rewrites 0101
        // with the name the tree shows now.
        clickFlow(w, 1);
        click(w->Command7);
        QVERIFY(ticked(w, "0101"));
        QVERIFY(ticked(w, "0102"));
        tick(w, "0102");
        click(w->Command9);
        QCOMPARE(departmentsOf(*db_, "JL-000001").toString(), QStringLiteral("|0101 财务部"));
        QCOMPARE(column(w->MSFlexGrid1, 2), (QStringList{"0101 财务部", ""}));
    }

    // The ticks the window sets when it opens the panel are not put to the rule, neither when
    // they are shown nor when they are saved: a department the flow lists already stays.
    void ownTicksAreNotRefused() {
        // Both flows list 0101, which the rule would refuse if it were ticked now. Opening flow
        // 1's panel must not raise the reason panel for its own ticks.
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        addFlow(*db_, 2, "JL-000002", "|0101 财务部", 2);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        click(w->Command7);
        QVERIFY(ticked(w, "0101"));
        QVERIFY(!w->Picture2->isVisible());
        // Adding 0102 and saving keeps 0101, so the check at save time also leaves the flow's
        // existing departments alone.
        tick(w, "0102");
        click(w->Command9);
        QVERIFY(!w->Picture2->isVisible());
        QVERIFY(!w->Picture1->isVisible());
        QCOMPARE(departmentsOf(*db_, "JL-000001").toString(),
                 QStringLiteral("|0101 财务部|0102 物业一部"));
        QVERIFY(script.unexpected().isEmpty());
    }

    void departmentsUntickedOrQuoted() {
        // Adds department 0103 under 01, with an apostrophe in its name, so the test can check how
        // saving handles quotes.
        db_->exec(QStringLiteral(
            "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, "
            "显示协调位置) VALUES ('0103', 'O''Neil 服务部', '02', 4, 4)"));
        db_->exec(
            QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) "
                           "VALUES ('0103', '01', '2020-01-01')"));
        addFlow(*db_, 1, "JL-000001", "|0101 财务部|0102 物业一部", 1);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        click(w->Command7);
        // Unticking every department and saving must store NULL, not an empty string. The flow
        // then takes one grid row and stays selected.
        tick(w, "0101");
        tick(w, "0102");
        click(w->Command9);
        QVERIFY(departmentsOf(*db_, "JL-000001").isNull());
        QCOMPARE(w->MSFlexGrid1->Rows(), 2);
        QCOMPARE(w->SelectedFlow(), QStringLiteral("JL-000001"));

        click(w->Command7);
        // 0103 is ticked before 0101, but the stored text follows tree order. The apostrophe must
        // also come back unchanged.
        tick(w, "0103");
        tick(w, "0101");
        click(w->Command9);
        // Tree order, whatever the order of the ticks.
        QCOMPARE(departmentsOf(*db_, "JL-000001").toString(),
                 QStringLiteral("|0101 财务部|0103 O'Neil 服务部"));
        QVERIFY(script.unexpected().isEmpty());
    }

    void newStepInAnEmptyFlow() {
        addFlow(*db_, 1, "JL-000001", QVariant(), 1);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        // The flow has no steps, so the step grid has only its header.
        clickFlow(w, 1);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        // Command6 switches between "新增" and "取消". In new-step mode it proposes number 1, enables
        // saving, and disables Command3, since there is no stored step to delete.
        click(w->Command6);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("1"));
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(!w->Command3->isEnabled());
        // The post box takes the picker's form "code name[holder]". Only the code P02 is stored,
        // as the query below checks.
        w->Text1[0]->setText(QStringLiteral("0101 财务部"));
        w->Text1[1]->setText(QStringLiteral("P02 会计[李四]"));
        click(w->Command2);
        const db::Rows steps = db_->conn().query(
            QStringLiteral("SELECT 编号, 序, 部门, 岗位 FROM 奖金类审批流程详细"));
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.front().text(0), QStringLiteral("JL-000001"));
        QCOMPARE(steps.front().toInt(1), 1);
        QCOMPARE(steps.front().text(2), QStringLiteral("0101"));
        QCOMPARE(steps.front().text(3), QStringLiteral("P02"));
        // After the save, the editor leaves new-step mode, and the new step becomes the current
        // row with its number still shown.
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));
        QCOMPARE(w->MSFlexGrid2->Row(), 1);
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("1"));
        QCOMPARE(column(w->MSFlexGrid2, 1), QStringList{"0101 财务部"});
        // The grid splits the post into "code name" in column 2 and the holder in column 3.
        QCOMPARE(column(w->MSFlexGrid2, 2), QStringList{"P02 会计"});
        QCOMPARE(column(w->MSFlexGrid2, 3), QStringList{"李四"});
        QVERIFY(w->Command3->isEnabled());
        QVERIFY(w->Command8[1]->isEnabled());

        // A change of the selected step updates it in place.
        w->Text1[1]->setText(QStringLiteral("P03"));
        click(w->Command2);
        QCOMPARE(count(*db_, "奖金类审批流程详细"), 1);
        QCOMPARE(column(w->MSFlexGrid2, 2), QStringList{"P03 出纳"});
        QVERIFY(script.unexpected().isEmpty());
    }

    // Every step is listed, also one whose post or department is gone; a new step is numbered
    // after the highest stored number.
    void proposedNumber_data() {
        // numbers are the 序 values stored for the flow's steps. proposed is the number the editor
        // must offer for a new step. For {1, 1} the expected proposal is 3.
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("in order") << QList<int>{1, 2, 3} << "4";
        QTest::newRow("a gap") << QList<int>{1, 5} << "6";
        QTest::newRow("a shared number") << QList<int>{1, 1} << "3";
    }
    void proposedNumber() {
        QFETCH(QList<int>, numbers);
        QFETCH(QString, proposed);
        addFlow(*db_, 1, "JL-000001", QVariant(), 1);
        // Steps get IDs 10, 11 and so on in order, so grid row 2 is always the step whose post is
        // PX.
        for (int i = 0; i < numbers.size(); ++i) {
            // The second step's post is gone.
            addStep(*db_, 10 + i, "JL-000001", numbers[i], QStringLiteral("0101"),
                    i == 1 ? QStringLiteral("PX") : QStringLiteral("P02"));
        }
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        // All stored steps are listed, including the one whose post PX has no record.
        QCOMPARE(w->MSFlexGrid2->Rows(), numbers.size() + 1);
        // A post with no record is shown as its bare code, with no holder.
        QCOMPARE(w->MSFlexGrid2->TextMatrix(2, 2), QStringLiteral("PX"));
        QCOMPARE(w->MSFlexGrid2->TextMatrix(2, 3), QString());
        click(w->Command6);
        QCOMPARE(w->Text1[2]->text(), proposed);
        w->Text1[0]->setText(QStringLiteral("0101 财务部"));
        w->Text1[1]->setText(QStringLiteral("P02 会计[李四]"));
        click(w->Command2);
        // The newest step has the highest ID, and its stored number must equal the proposed one.
        QCOMPARE(db_->conn()
                     .scalar(QStringLiteral("SELECT 序 FROM 奖金类审批流程详细 WHERE ID = "
                                            "(SELECT MAX(ID) FROM 奖金类审批流程详细)"))
                     .toString(),
                 proposed);
    }

    // The department column names the step's own department, not its post's.
    void stepOfAnotherDepartmentsPost() {
        addFlow(*db_, 1, "JL-000001", QVariant(), 1);
        // P02 belongs to 0101 in the fixture, but this step's department is 0102. Department 0199
        // has no record and is shown as its code alone.
        addStep(*db_, 10, "JL-000001", 1, QStringLiteral("0102"), QStringLiteral("P02"));
        addStep(*db_, 11, "JL-000001", 2, QStringLiteral("0199"), QStringLiteral("P01"));
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        QCOMPARE(column(w->MSFlexGrid2, 1), (QStringList{"0102 物业一部", "0199"}));
        // The holder column still shows each post's holder.
        QCOMPARE(column(w->MSFlexGrid2, 3), (QStringList{"李四", "张三"}));
    }

    void moveFirstDownAndBack() {
        addFlow(*db_, 1, "JL-000001", QVariant(), 1);
        addStep(*db_, 10, "JL-000001", 1, QStringLiteral("0101"), QStringLiteral("P02"));
        addStep(*db_, 11, "JL-000001", 2, QStringLiteral("01"), QStringLiteral("P01"));
        addStep(*db_, 12, "JL-000001", 3, QStringLiteral("0101"), QStringLiteral("P03"));
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        // Step 1 is picked. Command8[1] must then leave the order unchanged, and Command8[0] must
        // swap it with step 2.
        clickStep(w, 1);
        click(w->Command8[1]);
        QCOMPARE(stepNumbers(*db_, "JL-000001"), QStringLiteral("10:1 11:2 12:3"));
        click(w->Command8[0]);
        QCOMPARE(stepNumbers(*db_, "JL-000001"), QStringLiteral("10:2 11:1 12:3"));
        // Column 4 lists the steps' IDs in grid order. ID 10 is now second.
        QCOMPARE(column(w->MSFlexGrid2, 4), (QStringList{"11", "10", "12"}));
        // The moved step stays selected at its new row. The editor shows its new number and its
        // post without the holder suffix.
        QCOMPARE(w->MSFlexGrid2->Row(), 2);
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("2"));
        QCOMPARE(w->Text1[1]->text(), QStringLiteral("P02 会计"));
        // Command8[1] moves the step back to the top, and the selection follows it.
        click(w->Command8[1]);
        QCOMPARE(stepNumbers(*db_, "JL-000001"), QStringLiteral("10:1 11:2 12:3"));
        QCOMPARE(w->MSFlexGrid2->Row(), 1);
        // Command8[0] on the last step must leave the order unchanged.
        clickStep(w, 3);
        click(w->Command8[0]);
        QCOMPARE(stepNumbers(*db_, "JL-000001"), QStringLiteral("10:1 11:2 12:3"));
        QVERIFY(script.unexpected().isEmpty());
    }

    void deleteTheSecondOfFour() {
        addFlow(*db_, 1, "JL-000001", QVariant(), 1);
        addFlow(*db_, 2, "JL-000002", QVariant(), 2);
        for (int i = 1; i <= 4; ++i) {
            addStep(*db_, 10 + i, "JL-000001", i);
        }
        // Flow 2 also has a step numbered 3. Renumbering after the delete must touch only flow 1's
        // steps.
        addStep(*db_, 20, "JL-000002", 3);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        clickStep(w, 2);
        // The confirmation text names the step's number, and the answer Yes lets the delete go
        // ahead.
        script.expectMessage(QStringLiteral("确认要删除第 2 个审批环节？ "), ui::Answer::Yes);
        click(w->Command3);
        QCOMPARE(script.messages().size(), 1);
        // The confirmation is the only box shown, and it has no icon.
        QCOMPARE(script.messages().front().icon, ui::Icon::None);
        // The steps after the deleted one move up: 13 becomes 2 and 14 becomes 3.
        QCOMPARE(stepNumbers(*db_, "JL-000001"), QStringLiteral("11:1 13:2 14:3"));
        QCOMPARE(stepNumbers(*db_, "JL-000002"), QStringLiteral("20:3"));
        QCOMPARE(w->MSFlexGrid2->Rows(), 4);
        // Header plus three steps. The editor is cleared, and the buttons that need a picked step
        // are disabled.
        QVERIFY(w->Text1[0]->text().isEmpty());
        QVERIFY(w->Text1[2]->text().isEmpty());
        QVERIFY(!w->Command2->isEnabled());
        QVERIFY(!w->Command3->isEnabled());
        // The order buttons wait for a step to be chosen, in the list, which marks none.
        QVERIFY(!w->Command8[0]->isEnabled());
        QVERIFY(!w->Command8[1]->isEnabled());
        // The step grid keeps focus but marks no item, so the user has to pick a step again.
        QCOMPARE(QApplication::focusWidget(), w->MSFlexGrid2);
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid2));
        clickStep(w, 3);
        QVERIFY(w->Command8[1]->isEnabled());
        QVERIFY(script.unexpected().isEmpty());
    }

    // The post picker lists current holders of the department's live posts, one item each.
    void postPicker() {
        // Makes employee 1001 a second holder of P02, so P02 gives two picker items.
        db_->exec(
            QStringLiteral("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES "
                           "('1001', 'P02', 0)"));
        // Three more posts in 0101 held by 1001. The next statements make P10's holding end on a
        // leave date and P11's post itself end, so only P4 counts as live.
        db_->exec(QStringLiteral(
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES "
            "('P10', '审计', '0101', 'B', '1001'), ('P4', '稽核', '0101', 'B', '1001'), "
            "('P11', '旧岗', '0101', 'B', '1001')"));
        db_->exec(QStringLiteral(
            "INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 离岗日期) VALUES "
            "('1001', 'P10', 0, '2025-01-01'), ('1001', 'P4', 0, NULL), ('1001', 'P11', 0, NULL)"));
        db_->exec(QStringLiteral(
            "UPDATE 岗位信息new SET 终止日期 = '2025-01-01' WHERE 岗位代号 = 'P11'"));
        addFlow(*db_, 1, "JL-000001", QVariant(), 1);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        click(w->Command6);
        // Each picker drops over the step grid, directly above its box.
        testsupport::openDropDown(w->Command11[0]);
        QVERIFY(w->TreeView1->isVisible());
        const QRect deptBox(w->Text1[0]->mapToGlobal(QPoint()), w->Text1[0]->size());
        const QRect tree(w->TreeView1->mapToGlobal(QPoint()), w->TreeView1->size());
        QCOMPARE(tree.width(), deptBox.width());
        QCOMPARE(tree.x(), testsupport::dropDownLeft(w->TreeView1, w->Text1[0]));
        QCOMPARE(tree.bottom() + 1, deptBox.y());
        platform::TreeNode* finance = w->TreeView1->Node("$0101");
        finance->EnsureVisible();
        // A click at the node's centre on screen picks the department as a mouse would. It closes
        // the tree, fills the box and moves focus to the post box.
        testsupport::clickOnScreen(w->TreeView1->viewport(),
                                   w->TreeView1->visualItemRect(finance).center());
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("0101 财务部"));
        QCOMPARE(QApplication::focusWidget(), w->Text1[1]);
        QStringList items;
        for (int i = 0; i < w->List1->count(); ++i) {
            items << w->List1->item(i)->text();
        }
        // Sorted for the comparison: each live post and holder pair appears once, while the ended
        // holding of P10 and the ended post P11 are absent.
        items.sort();
        QCOMPARE(items, (QStringList{"P02 会计[张三]", "P02 会计[李四]", "P03 出纳[李四]",
                                     "P4 稽核[张三]"}));
        // The list's own order starts with P4.
        QCOMPARE(w->List1->item(0)->text(), QStringLiteral("P4 稽核[张三]"));
        testsupport::openDropDown(w->Command11[1]);
        QVERIFY(w->List1->isVisible());
        const QPoint postBox = w->Text1[1]->mapToGlobal(QPoint());
        // The post list's bottom left corner must sit exactly at the post box's top, at the
        // drop-down's left.
        QCOMPARE(w->List1->mapToGlobal(QPoint(0, w->List1->height())),
                 QPoint(testsupport::dropDownLeft(w->List1, w->Text1[1]), postBox.y()));
        // Item 2 is one of the P02 items, as the stored post checked below shows.
        testsupport::clickOnScreen(w->List1->viewport(),
                                   w->List1->visualItemRect(w->List1->item(2)).center());
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(w->Text1[1]->text(), w->List1->item(2)->text());
        click(w->Command2);
        QCOMPARE(
            db_->conn().scalar(QStringLiteral("SELECT 岗位 FROM 奖金类审批流程详细")).toString(),
            QStringLiteral("P02"));
    }

    // message is the expected box text, or empty when the input must be saved. A department or
    // post given as a code alone is looked up by that code.
    void stepInputRefused_data() {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("message");
        QTest::newRow("no department") << ""
                                       << "P02"
                                       << "部门信息不能为空!";
        QTest::newRow("no post") << "0101 财务部"
                                 << ""
                                 << "岗位信息不能为空!";
        QTest::newRow("unknown department") << "9999 无此部门"
                                            << "P02"
                                            << "部门代号 9999";
        // 0102 is given an end date below, so it counts as stopped.
        QTest::newRow("stopped department") << "0102"
                                            << "P02"
                                            << "部门代号 0102";
        QTest::newRow("unknown post") << "0101"
                                      << "PX 无此岗位"
                                      << "岗位代号 PX";
        // P02 belongs to 0101, not to 01.
        QTest::newRow("post of another department") << "01 总公司"
                                                    << "P02 会计[李四]"
                                                    << "岗位代号 P02 不属于部门 01!";
        QTest::newRow("post of the department") << "0101 财务部"
                                                << "P03 出纳[李四]"
                                                << "";
    }
    void stepInputRefused() {
        QFETCH(QString, department);
        QFETCH(QString, post);
        QFETCH(QString, message);
        // Stops 0102. For the accepted case all end dates are cleared, so nothing is stopped
        // there.
        db_->exec(QStringLiteral(
            "UPDATE 职能部门new SET 终止日期 = '2025-01-01' WHERE 职能部门编号 = '0102'"));
        if (message.isEmpty()) {
            db_->exec(QStringLiteral("UPDATE 职能部门new SET 终止日期 = NULL"));
        }
        addFlow(*db_, 1, "JL-000001", QVariant(), 1);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        click(w->Command6);
        w->Text1[0]->setText(department);
        w->Text1[1]->setText(post);
        if (!message.isEmpty()) {
            script.expectMessage(message);
        }
        click(w->Command2);
        // A refused input stores nothing and leaves the editor in new-step mode, with Command6
        // reading "取消".
        QCOMPARE(count(*db_, "奖金类审批流程详细"), message.isEmpty() ? 1 : 0);
        QCOMPARE(w->Command6->text(),
                 message.isEmpty() ? QStringLiteral("新增") : QStringLiteral("取消"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // The post list holds the posts of the department the editor shows, shown with a step,
    // picked or typed; a post of another department is refused.
    void postsOfTheDepartmentShown() {
        // P05 is a post of 0102, held by 1001, so each department offers a different post list.
        db_->exec(QStringLiteral(
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES "
            "('P05', '主管', '0102', 'B', '1001')"));
        db_->exec(
            QStringLiteral("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES "
                           "('1001', 'P05', 0)"));
        addFlow(*db_, 1, "JL-000001", QVariant(), 1);
        addStep(*db_, 10, "JL-000001", 1, QStringLiteral("0101"), QStringLiteral("P02"));
        addStep(*db_, 11, "JL-000001", 2, QStringLiteral("0102"), QStringLiteral("P05"));
        const QString steps =
            QStringLiteral("SELECT ID, 部门, 岗位 FROM 奖金类审批流程详细 ORDER BY ID");
        const QStringList stored{"10|0101|P02", "11|0102|P05"};
        const QStringList ofFinance{"P02 会计[李四]", "P03 出纳[李四]"};
        const QStringList ofBranch{"P05 主管[张三]"};
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        // Picking a step fills the post list from the step's department. Picking the same
        // department again in the tree leaves the list as it is.
        clickStep(w, 1);
        QCOMPARE(testsupport::items(w->List1), ofFinance);
        testsupport::openDropDown(w->Command11[0]);
        platform::TreeNode* finance = w->TreeView1->Node("$0101");
        finance->EnsureVisible();
        testsupport::clickOnScreen(w->TreeView1->viewport(),
                                   w->TreeView1->visualItemRect(finance).center());
        QCOMPARE(testsupport::items(w->List1), ofFinance);

        // Picking a step of 0102 swaps the list to 0102's posts, and opening the drop-down does
        // not reload it from elsewhere.
        clickStep(w, 2);
        QCOMPARE(testsupport::items(w->List1), ofBranch);
        testsupport::openDropDown(w->Command11[1]);
        QVERIFY(w->List1->isVisible());
        QCOMPARE(testsupport::items(w->List1), ofBranch);
        // Escape closes the post list without picking an item.
        QTest::keyClick(w->List1, Qt::Key_Escape);
        // A post typed from another department's list is refused with an information box that has
        // no title, and no stored step changes.
        w->Text1[1]->setText(ofFinance[1]);
        script.expectMessage(QStringLiteral("岗位代号 P03 不属于部门 0102!"));
        click(w->Command2);
        QCOMPARE(script.messages().back().icon, ui::Icon::Information);
        QCOMPARE(script.messages().back().title, QString());
        QCOMPARE(testsupport::table(*db_, steps), stored);

        // A new step starts without a department, and so without posts.
        click(w->Command6);
        QVERIFY(testsupport::items(w->List1).isEmpty());
        // A typed department offers its posts when the post list opens.
        w->Text1[0]->setText(QStringLiteral("0102"));
        testsupport::openDropDown(w->Command11[1]);
        QCOMPARE(testsupport::items(w->List1), ofBranch);
        testsupport::clickOnScreen(w->List1->viewport(),
                                   w->List1->visualItemRect(w->List1->item(0)).center());
        QCOMPARE(w->Text1[1]->text(), ofBranch[0]);
        click(w->Command2);
        // The new step gets ID 12 and the typed department.
        QCOMPARE(testsupport::table(*db_, steps), stored + QStringList{"12|0102|P05"});
        QVERIFY(script.unexpected().isEmpty());
    }

    void deleteAFlowWithItsSteps() {
        addFlow(*db_, 1, "JL-000001", "|0101 财务部|0102 物业一部", 1);
        addFlow(*db_, 2, "JL-000002", QVariant(), 2);
        addStep(*db_, 10, "JL-000001", 1);
        addStep(*db_, 11, "JL-000001", 2);
        addStep(*db_, 20, "JL-000002", 1);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        // Row 2 is one of flow 1's merged department rows.
        clickFlow(w, 2);
        // Answering No keeps both flows. Answering Yes then deletes flow 1 and its steps, and flow
        // 2's step remains.
        script.expectMessage(QStringLiteral("确认要删除第 JL-000001 个审批流程？ "),
                             ui::Answer::No);
        click(w->Command5);
        QCOMPARE(count(*db_, "奖金类审批流程设置"), 2);
        script.expectMessage(QStringLiteral("确认要删除第 JL-000001 个审批流程？ "),
                             ui::Answer::Yes);
        click(w->Command5);
        QCOMPARE(count(*db_, "奖金类审批流程设置"), 1);
        QCOMPARE(stepNumbers(*db_, "JL-000001"), QString());
        QCOMPARE(stepNumbers(*db_, "JL-000002"), QStringLiteral("20:1"));
        QCOMPARE(column(w->MSFlexGrid1, 1), QStringList{"JL-000002"});
        // After the delete, no flow is selected, the step grid is empty, and the flow-dependent
        // buttons are disabled.
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(w->SelectedFlow().isEmpty());
        QVERIFY(!w->Command5->isEnabled());
        QVERIFY(!w->Command7->isEnabled());
        QVERIFY(!w->Command6->isEnabled());
        // No flow is marked while none is shown; the next one waits for the user's pick.
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
        QCOMPARE(QApplication::focusWidget(), w->MSFlexGrid1);
        QVERIFY(script.unexpected().isEmpty());
    }

    // A change aimed at a flow or step that another console removed says so and lists again.
    void rowGoneMeanwhile_data() {
        // action selects the button pressed from the buttons array below. removed is the row
        // another console deletes first. message is the box the window must then show.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("message");
        const QString flow = "DELETE FROM 奖金类审批流程设置 WHERE ID = 1";
        const QString step = "DELETE FROM 奖金类审批流程详细 WHERE ID = 10";
        QTest::newRow("departments saved") << 0 << flow << "该审批流程已不存在";
        QTest::newRow("flow deleted") << 1 << flow << "该审批流程已不存在";
        QTest::newRow("step saved") << 2 << step << "该审批环节已不存在";
        QTest::newRow("step deleted") << 3 << step << "该审批环节已不存在";
        // Removing step 11, the neighbour that step 10 would swap with, makes the move itself
        // fail.
        QTest::newRow("step moved") << 4 << "DELETE FROM 奖金类审批流程详细 WHERE ID = 11"
                                    << "审批环节已被修改";
    }
    void rowGoneMeanwhile() {
        QFETCH(int, action);
        QFETCH(QString, removed);
        QFETCH(QString, message);
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        addFlow(*db_, 2, "JL-000002", QVariant(), 2);
        addStep(*db_, 10, "JL-000001", 1);
        addStep(*db_, 11, "JL-000001", 2);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        clickStep(w, 1);
        // For the department save, the panel is opened before the flow is removed.
        if (action == 0) {
            click(w->Command7);
        }
        db_->exec(removed);
        // The two deletes ask for confirmation before they find the row gone.
        if (action == 1 || action == 3) {
            script.expectMessage(QStringLiteral("确认要删除"), ui::Answer::Yes);
        }
        script.expectMessage(message);
        QPushButton* const buttons[] = {w->Command9, w->Command5, w->Command2, w->Command3,
                                        w->Command8[0]};
        click(buttons[action]);
        QVERIFY(script.unexpected().isEmpty());
        // Every expected box was shown, none was left waiting.
        QCOMPARE(script.pending(), 0);
        // Actions on a flow reread the flow list. Actions on a step reread the step list of the
        // flow that is still shown, which holds one step.
        if (action <= 1) {
            QCOMPARE(column(w->MSFlexGrid1, 1), QStringList{"JL-000002"});
            QVERIFY(!w->Picture1->isVisible());
            QCOMPARE(count(*db_, "奖金类审批流程设置"), 1);
        } else {
            QCOMPARE(w->MSFlexGrid2->Rows(), 2);
            // After the move, step 10 keeps number 1. Deleting step 10 leaves step 11 at number 2,
            // with no renumbering.
            QCOMPARE(stepNumbers(*db_, "JL-000001"), QString(action == 4 ? "10:1" : "11:2"));
        }
    }

    // Another console deletes the flow and adds another under its number with other steps; the
    // user then picks the row as listed: none of the new flow's steps is listed as the flow's,
    // the user is told once and the flows are listed again.
    void pickOfAFlowAddedAgainListsNothing() {
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        addStep(*db_, 10, "JL-000001", 1);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        // The listed row's flow is deleted and another row with the same number is added. The grid
        // still shows the old row, so the pick must be checked against that row, not just its
        // number.
        db_->exec(QStringLiteral("DELETE FROM 奖金类审批流程详细 WHERE 编号 = 'JL-000001'"));
        db_->exec(QStringLiteral("DELETE FROM 奖金类审批流程设置 WHERE ID = 1"));
        addFlow(*db_, 2, "JL-000001", "|0102 物业一部", 1);
        addStep(*db_, 20, "JL-000001", 1, QStringLiteral("0102"), QStringLiteral("P05"));
        script.expectMessage(QStringLiteral("该审批流程已不存在，列表将重新读取"));
        clickFlow(w, 1);
        // One box, no steps listed, no flow selected. The reread list shows the new flow's
        // department.
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(w->SelectedFlow().isEmpty());
        QVERIFY(!w->Command6->isEnabled());
        QCOMPARE(column(w->MSFlexGrid1, 2), QStringList{"0102 物业一部"});
        QVERIFY(script.unexpected().isEmpty());
    }

    // Numbers stored by another program with a leading blank beside the same number without
    // it: each flow lists its own steps, and a step added lands under the number picked.
    void numbersApartByALeadingBlank_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("post");
        // Row 1 is the flow without the blank and row 2 the flow with it. Each has one department
        // row, and each has one step with a different post.
        QTest::newRow("without") << 1 << "JL-000001"
                                 << "P02 会计";
        QTest::newRow("with the blank") << 2 << " JL-000001"
                                        << "P03 出纳";
    }
    void numbersApartByALeadingBlank() {
        QFETCH(int, row);
        QFETCH(QString, number);
        QFETCH(QString, post);
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        addFlow(*db_, 2, " JL-000001", "|0102 物业一部", 2);
        addStep(*db_, 10, "JL-000001", 1);
        addStep(*db_, 20, " JL-000001", 1, QStringLiteral("0101"), QStringLiteral("P03"));
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, row);
        QCOMPARE(w->SelectedFlow(), number);
        QCOMPARE(column(w->MSFlexGrid2, 2), QStringList{post});
        // The added step must be stored under the exact number picked, blank included. That flow
        // then has two steps, and the other keeps its one.
        click(w->Command6);
        w->Text1[0]->setText(QStringLiteral("0101 财务部"));
        w->Text1[1]->setText(QStringLiteral("P03 出纳[李四]"));
        click(w->Command2);
        QCOMPARE(stepNumbers(*db_, number).count(QLatin1Char(':')), 2);
        QCOMPARE(count(*db_, "奖金类审批流程详细"), 3);
        QCOMPARE(w->MSFlexGrid2->Rows(), 3);
        // No box at all is shown, so the two numbers are never taken for each other.
        QVERIFY(script.messages().isEmpty());
    }

    // Another console deleted the flow whose departments the panel edits and added its number
    // again: the new flow keeps its departments.
    void departmentsOfANumberAddedAgain() {
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        click(w->Command7);
        // The edited flow is deleted, and another flow is added under its number with NULL
        // departments.
        db_->exec(QStringLiteral("DELETE FROM 奖金类审批流程设置 WHERE ID = 1"));
        addFlow(*db_, 2, "JL-000001", QVariant(), 1);
        script.expectMessage(QStringLiteral("该审批流程已不存在"));
        // The save is refused with a box. The new flow keeps NULL, the list is read again, and the
        // panel closes.
        click(w->Command9);
        QCOMPARE(script.pending(), 0);
        QVERIFY(departmentsOf(*db_, "JL-000001").isNull());
        QCOMPARE(column(w->MSFlexGrid1, 1), QStringList{"JL-000001"});
        QCOMPARE(column(w->MSFlexGrid1, 2), QStringList{""});
        QVERIFY(!w->Picture1->isVisible());
    }

    // A failure in the second statement of a change leaves the first undone as well.
    void failureLeavesEverything_data() {
        // Each trigger makes the second statement of a change abort, while the first statement has
        // already run.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("flow");
        // The flow's row is deleted first and its steps second. The step delete fails, so the flow
        // row must come back too.
        QTest::newRow("flow delete, its steps refused")
            << "CREATE TRIGGER refuse BEFORE DELETE ON 奖金类审批流程详细 BEGIN "
               "SELECT RAISE(ABORT, '不能删除'); END"
            << true;
        // The step is deleted first and the remaining steps are renumbered second. The renumbering
        // fails, so the deleted step must come back.
        QTest::newRow("step delete, renumbering refused")
            << "CREATE TRIGGER refuse BEFORE UPDATE ON 奖金类审批流程详细 BEGIN "
               "SELECT RAISE(ABORT, '不能修改'); END"
            << false;
    }
    void failureLeavesEverything() {
        QFETCH(QString, trigger);
        QFETCH(bool, flow);
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        addStep(*db_, 10, "JL-000001", 1);
        addStep(*db_, 11, "JL-000001", 2);
        db_->exec(trigger);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        // In each case the confirmation is answered Yes, then one error box follows.
        if (flow) {
            script.expectMessage(QStringLiteral("审批流程"), ui::Answer::Yes);
            script.expectMessage(QStringLiteral("错误描述："));
            click(w->Command5);
        } else {
            clickStep(w, 1);
            script.expectMessage(QStringLiteral("审批环节"), ui::Answer::Yes);
            script.expectMessage(QStringLiteral("错误描述："));
            click(w->Command3);
        }
        // The error box has title "系统提示" and its text starts with "错误号：".
        QCOMPARE(script.messages().last().title, QStringLiteral("系统提示"));
        QVERIFY(script.messages().last().text.startsWith(QStringLiteral("错误号：")));
        // The flow and both steps, with their numbers, are as they were before.
        QCOMPARE(count(*db_, "奖金类审批流程设置"), 1);
        QCOMPARE(stepNumbers(*db_, "JL-000001"), QStringLiteral("10:1 11:2"));
        QVERIFY(script.unexpected().isEmpty());
    }

    // With the connection gone the panel's save, a delete and a move show their box and the
    // tables stay as they were.
    void droppedConnection() {
        addFlow(*db_, 1, "JL-000001", "|0101 财务部", 1);
        addStep(*db_, 10, "JL-000001", 1);
        addStep(*db_, 11, "JL-000001", 2);
        InteractionScript script;
        frm奖金类审批流程设置* w = openFlows();
        clickFlow(w, 1);
        clickStep(w, 1);
        // The panel is open and step 1 is picked before the connection closes.
        click(w->Command7);
        gConn.close();
        tick(w, "0102");
        script.expectMessage(QStringLiteral("错误描述："));
        // The failed save shows one error box and keeps the panel open. Command10 then closes it.
        click(w->Command9);
        QVERIFY(w->Picture1->isVisible());
        click(w->Command10);
        // The move, then the steps read again: a read that fails leaves no flow shown, so
        // nothing is left to delete.
        script.expectMessage(QStringLiteral("错误描述："));
        script.expectMessage(QStringLiteral("错误描述："));
        // Command8[0] shows two error boxes, one from the move and one from reading the steps
        // again.
        click(w->Command8[0]);
        // The failed read leaves no flow shown, so Command5 is disabled and a click on it shows no
        // box.
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QVERIFY(w->SelectedFlow().isEmpty());
        QVERIFY(!w->Command5->isEnabled());
        click(w->Command5);
        QCOMPARE(script.pending(), 0);
        QVERIFY(script.unexpected().isEmpty());
        // After reconnecting, the stored departments and step numbers are the same as when the
        // test began.
        gConn.open(gConnString);
        QCOMPARE(departmentsOf(*db_, "JL-000001").toString(), QStringLiteral("|0101 财务部"));
        QCOMPARE(stepNumbers(*db_, "JL-000001"), QStringLiteral("10:1 11:2"));
    }
};

// Registers the test class with the suite's runner. The generated moc file supplies the Qt
// meta-object code for the slots.
QELMORA_TEST_SUITE(TestBonusFlows)
#include "tst_bonus_flows.moc"
