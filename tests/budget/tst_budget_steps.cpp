/*
 * Tests the window's editor for the approval steps of a budget adjustment path by driving it with
 * clicks and keys against a fixture database. Each test checks both the stored rows of 预算调整审批路径
 * and what the grid, boxes and buttons show. Every test function, and every data row, gets a fresh
 * database from init, and cleanup closes it; addSteps then seeds system S1 with path A1. An
 * InteractionScript is created before the window opens so that message boxes are matched against
 * answers queued with expectMessage and recorded in messages(). Steps stored with department 9999
 * are kept in the table but left out of the grid, so grid positions and stored step numbers can
 * differ.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "adjustment_test.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/list_helpers.h"

using adjusttest::clickNode;
using adjusttest::items;
using adjusttest::nodePoint;
using adjusttest::openOn;
using adjusttest::steps;
using adjusttest::W;
using budgettest::addPath;
using budgettest::addSystem;
using testsupport::click;
using testsupport::clickOnScreen;
using testsupport::clickRow;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::openDropDown;
using testsupport::shown;
using testsupport::table;

namespace {

// S1 with the path A1 of `count` steps (0101 会计), and a stopped post of 0101.
void addSteps(FixtureDb& db, int count) {
    // Every test builds on S1 and its path A1; with count 0 the path exists but has no steps, and
    // addStep can fill it by hand.
    addSystem(db, {"S1", "一号体系"});
    addPath(db, "A1", "S1", count);
    // P09 carries an end date under 0101, so the post lists checked later (only P02 and P03 for
    // 0101) prove that stopped posts are not offered.
    db.exec(
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES "
        "('P09', '停用岗', '0101', '2025-01-01')");
}

// Writes one step of A1 straight into the table, bypassing the window, so tests can create gaps,
// hidden departments or an unusual order; IDs follow insertion order, which the ID-ordered checks
// rely on.
void addStep(FixtureDb& db, int number, const QString& dept, const QString& post) {
    db.exec(
        "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES "
        "('A1', ?, ?, ?)",
        {number, dept, post});
}

// Opens the tree, picks the department and the post.
void choose(W* w, const QString& dept, const QString& post) {
    testsupport::openDropDown(w->Command22);
    // Tree node keys are the department code prefixed with "$", matching the selected key "$0101"
    // checked later.
    clickNode(w->TreeView1, "$" + dept);
    // An empty post leaves the post box as the department pick refilled it, so a test can check
    // that nothing is chosen.
    if (!post.isEmpty()) {
        w->Combo16->setCurrentIndex(platform::FindItemValue(w->Combo16, post));
    }
}

}  // namespace

class TestBudgetSteps : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    // A new database per run keeps inserts, updates and triggers from one test out of the next.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::startWindowTest(*db_);
    }
    // endWindowTest is handed the owning pointer itself.
    void cleanup() { testsupport::endWindowTest(db_); }

    // A path with no steps opens directly in add mode: only the header row, number 1 proposed,
    // delete disabled and save enabled; clicking the first button leaves it in that mode because
    // there is no step to fall back to, and shows no message.
    void aPathWithoutStepsWaitsForTheFirst() {
        addSteps(*db_, 0);
        InteractionScript script;
        W* w = openOn("S1");
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
        QCOMPARE(w->Command25[0]->text(), QStringLiteral("取消"));
        QCOMPARE(w->Text8[0]->text(), QStringLiteral("1"));
        QVERIFY(!w->Command25[2]->isEnabled());
        QVERIFY(w->Command25[1]->isEnabled());
        click(w->Command25[0]);
        QCOMPARE(w->Command25[0]->text(), QStringLiteral("取消"));
        QVERIFY(script.messages().isEmpty());
    }

    // The proposal is the greatest stored number plus one, not the listed count plus one: "hidden
    // fourth" stores 1 to 4, lists 3 and proposes 5; "a gap" stores 1, 2, 4 and proposes 5; "only
    // a hidden step" lists nothing and proposes 2.
    void theProposedNumberFollowsTheGreatestStored_data() {
        QTest::addColumn<QStringList>("departments");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("three steps")
            << QStringList{"0101", "0101", "0101"} << QList<int>{1, 2, 3} << 3 << "4";
        QTest::newRow("hidden fourth")
            << QStringList{"0101", "0101", "0101", "9999"} << QList<int>{1, 2, 3, 4} << 3 << "5";
        QTest::newRow("only a hidden step") << QStringList{"9999"} << QList<int>{1} << 0 << "2";
        QTest::newRow("a gap") << QStringList{"0101", "0101", "0101"} << QList<int>{1, 2, 4} << 3
                               << "5";
    }
    void theProposedNumberFollowsTheGreatestStored() {
        QFETCH(QStringList, departments);
        QFETCH(QList<int>, numbers);
        QFETCH(int, listed);
        QFETCH(QString, proposed);
        addSteps(*db_, 0);
        for (int i = 0; i < departments.size(); ++i) {
            addStep(*db_, numbers[i], departments[i], "P02");
        }
        InteractionScript script;
        W* w = openOn("S1");
        QCOMPARE(w->MSFlexGrid5->Rows(), listed + 1);
        // With listed steps the window opens on step 1 and the add button has to be clicked; with
        // none it is already adding, as in the empty-path test.
        if (listed > 0) {
            QCOMPARE(w->Text8[0]->text(), QStringLiteral("1"));
            click(w->Command25[0]);
        }
        QCOMPARE(w->Text8[0]->text(), proposed);
        QCOMPARE(w->Command25[0]->text(), QStringLiteral("取消"));
        QVERIFY(!w->Command25[2]->isEnabled());
        QVERIFY(w->Text8[1]->text().isEmpty());
        // The step is stored under that number.
        choose(w, "0102", QString());
        // Choosing 0102 must leave the post box empty before 0101 refills it.
        QVERIFY(items(w->Combo16).isEmpty());
        choose(w, "0101", "P03");
        click(w->Command25[1]);
        QVERIFY(script.messages().isEmpty());
        // The newest row by ID carries the proposed number, not its grid position.
        QCOMPARE(table(*db_,
                       "SELECT 审批序号, 部门编号, 岗位编号 FROM 预算调整审批路径 ORDER BY "
                       "ID DESC LIMIT 1"),
                 QStringList{proposed + "|0101|P03"});
        // The new grid row is numbered by position (listed + 1) while the stored number can be
        // larger; in "a gap" the grid shows 4 while the table holds 5.
        QCOMPARE(gridRows(w->MSFlexGrid5, 0, 4).last(),
                 QStringLiteral("%1|0101 财务部|出纳|0101|P03").arg(listed + 1));
        QCOMPARE(w->Command25[0]->text(), QStringLiteral("新增"));
        QVERIFY(!w->Command25[2]->isEnabled());
        QVERIFY(!w->TreeView1->isVisible());
    }

    void aDepartmentAndAPostAreRequired_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new step") << true;
        QTest::newRow("change") << false;
    }
    // Saving checks the department before the post, and a refused save shows an untitled, iconless
    // message and leaves the table exactly as captured in before.
    void aDepartmentAndAPostAreRequired() {
        QFETCH(bool, adding);
        addSteps(*db_, 1);
        InteractionScript script;
        W* w = openOn("S1");
        const QStringList before = table(*db_, "SELECT * FROM 预算调整审批路径");
        // Only a new step can lack a department; a change starts from step 1's stored 0101, so
        // only the post check can fire.
        if (adding) {
            click(w->Command25[0]);
            script.expectMessage("请选择审批部门");
            click(w->Command25[1]);
        }
        // Another department refills the posts with none chosen.
        choose(w, "01", QString());
        QCOMPARE(items(w->Combo16), QStringList{"P01 总经理"});
        QCOMPARE(w->Combo16->currentIndex(), -1);
        QCOMPARE(w->Text8[1]->text(), QStringLiteral("01 总公司"));
        script.expectMessage("请选择审批岗位");
        click(w->Command25[1]);
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(table(*db_, "SELECT * FROM 预算调整审批路径"), before);
    }

    // Picking grid row 2 loads its number, its department as code and name, and the live posts of
    // that department with the step's post selected.
    void aChangeWritesDepartmentAndPost() {
        addSteps(*db_, 2);
        InteractionScript script;
        W* w = openOn("S1");
        clickRow(w->MSFlexGrid5, 2);
        QCOMPARE(w->Text8[0]->text(), QStringLiteral("2"));
        QCOMPARE(w->Text8[1]->text(), QStringLiteral("0101 财务部"));
        // Live posts only, the step's chosen.
        QCOMPARE(items(w->Combo16), (QStringList{"P02 会计", "P03 出纳"}));
        QCOMPARE(w->Combo16->currentText(), QStringLiteral("P02 会计"));
        choose(w, "01", "P01");
        click(w->Command25[1]);
        QVERIFY(script.messages().isEmpty());
        // Only step 2 is rewritten; step 1 keeps 0101 and P02.
        QCOMPARE(steps(*db_, "A1"), QStringLiteral("1:0101:P02 2:01:P01"));
        QCOMPARE(gridRows(w->MSFlexGrid5, 0, 4).last(),
                 QStringLiteral("2|01 总公司|总经理|01|P01"));
        // A change leaves the mode as it was.
        QCOMPARE(w->Command25[0]->text(), QStringLiteral("新增"));

        // With the row removed behind the window's back, the save finds nothing to change, reports
        // it, and reloads the list down to one step (header plus one row).
        db_->exec("DELETE FROM 预算调整审批路径 WHERE 审批序号 = 2");
        script.expectMessage("该审批环节已不存在，列表将重新读取");
        click(w->Command25[1]);
        QCOMPARE(w->MSFlexGrid5->Rows(), 2);
    }

    // With 0101 ended, the grid and the department box still show the step's department by name
    // alone, no post is offered, so the save stops at the post check and the stored step stays as
    // it was.
    void aDepartmentOutsideTheTreeOffersNoPost() {
        addSteps(*db_, 1);
        db_->exec("UPDATE 职能部门new SET 终止日期 = '2025-01-01' WHERE 职能部门编号 = '0101'");
        InteractionScript script;
        W* w = openOn("S1");
        QCOMPARE(column(w->MSFlexGrid5, 1), QStringList{"财务部"});
        QCOMPARE(w->Text8[1]->text(), QStringLiteral("财务部"));
        QVERIFY(items(w->Combo16).isEmpty());
        script.expectMessage("请选择审批岗位");
        click(w->Command25[1]);
        QCOMPARE(steps(*db_, "A1"), QStringLiteral("1:0101:P02"));
    }

    // Step 5 under 9999 is stored but not listed, so the grid shows four rows while renumbering
    // must also reach the hidden step.
    void deletingRenumbersTheLaterSteps() {
        addSteps(*db_, 4);
        // A fifth step the list hides.
        addStep(*db_, 5, "9999", "P02");
        InteractionScript script;
        W* w = openOn("S1");
        clickRow(w->MSFlexGrid5, 2);
        // Answering No must leave every ID and number untouched, checked by the first numberPairs
        // comparison.
        script.expectMessage("确认要删除第2审批环节?", ui::Answer::No);
        click(w->Command25[2]);
        QCOMPARE(shown(script).buttons, ui::Buttons::YesNo);
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(testsupport::numberPairs(db_->conn(),
                                          "SELECT ID, 审批序号 FROM 预算调整审批路径 "
                                          "ORDER BY ID"),
                 QStringLiteral("1:1 2:2 3:3 4:4 5:5"));
        script.expectMessage("确认要删除第2审批环节?", ui::Answer::Yes);
        click(w->Command25[2]);
        // Deleting step 2 (ID 2) moves each later number down by one, hidden step 5 included: 3→2,
        // 4→3, 5→4.
        QCOMPARE(testsupport::numberPairs(db_->conn(),
                                          "SELECT ID, 审批序号 FROM 预算调整审批路径 "
                                          "ORDER BY ID"),
                 QStringLiteral("1:1 3:2 4:3 5:4"));
        QCOMPARE(column(w->MSFlexGrid5, 0), (QStringList{"1", "2", "3"}));
        // Column 5 holds the row IDs, which shows that ID 2 is the row that went.
        QCOMPARE(column(w->MSFlexGrid5, 5), (QStringList{"1", "3", "4"}));
        // Step 3 now holds the place the question named: it is shown only once picked.
        QVERIFY(!w->MSFlexGrid5->marksRow());
        QCOMPARE(w->Text8[0]->text(), QString());
        QVERIFY(!w->Command25[2]->isEnabled());
        clickRow(w->MSFlexGrid5, 2);
        QCOMPARE(w->Text8[0]->text(), QStringLiteral("2"));
        QVERIFY(w->Command25[2]->isEnabled());
    }

    // The list's rows are not the step numbers: the delete renumbers from the stored one.
    void deletingWithAHiddenStepFirst() {
        addSteps(*db_, 0);
        addStep(*db_, 1, "9999", "P02");
        addStep(*db_, 2, "0101", "P02");
        addStep(*db_, 3, "0101", "P03");
        addStep(*db_, 4, "0101", "P02");
        InteractionScript script;
        W* w = openOn("S1");
        QCOMPARE(column(w->MSFlexGrid5, 5), (QStringList{"2", "3", "4"}));
        clickRow(w->MSFlexGrid5, 1);
        script.expectMessage("确认要删除第1审批环节?", ui::Answer::Yes);
        click(w->Command25[2]);
        // Only the confirmation appears; no error follows the renumbering.
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(testsupport::numberPairs(db_->conn(),
                                          "SELECT ID, 审批序号 FROM 预算调整审批路径 "
                                          "ORDER BY ID"),
                 QStringLiteral("1:1 3:2 4:3"));
        QCOMPARE(column(w->MSFlexGrid5, 5), (QStringList{"3", "4"}));
        QCOMPARE(w->MSFlexGrid5->Row(), 1);
    }

    // Removing the last step puts the window back into the empty-path state: add mode, number 1
    // proposed, empty department, delete disabled.
    void deletingTheOnlyStepWaitsForANewOne() {
        addSteps(*db_, 1);
        InteractionScript script;
        W* w = openOn("S1");
        script.expectMessage("确认要删除第1审批环节?", ui::Answer::Yes);
        click(w->Command25[2]);
        QCOMPARE(steps(*db_, "A1"), QString());
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
        QCOMPARE(w->Command25[0]->text(), QStringLiteral("取消"));
        QCOMPARE(w->Text8[0]->text(), QStringLiteral("1"));
        QVERIFY(w->Text8[1]->text().isEmpty());
        QVERIFY(!w->Command25[2]->isEnabled());
    }

    // The renumbering fails: the deleted step comes back and no number moves.
    void aFailedDeleteChangesNothing() {
        // The trigger aborts every UPDATE on the steps table, so the renumbering after the delete
        // fails; the pairs check shows the deleted ID 1 is back along with it.
        addSteps(*db_, 3);
        db_->exec(
            "CREATE TRIGGER keep BEFORE UPDATE ON 预算调整审批路径 BEGIN "
            "SELECT RAISE(ABORT, '不能修改'); END");
        InteractionScript script;
        W* w = openOn("S1");
        script.expectMessage("确认要删除第1审批环节?", ui::Answer::Yes);
        script.expectMessage("不能修改");
        click(w->Command25[2]);
        // A database error is titled, unlike the validation messages, which have no title.
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(testsupport::numberPairs(db_->conn(),
                                          "SELECT ID, 审批序号 FROM 预算调整审批路径 "
                                          "ORDER BY ID"),
                 QStringLiteral("1:1 2:2 3:3"));
        QCOMPARE(w->MSFlexGrid5->Rows(), 4);
    }

    // Step 3's department replaced from the tree: the pick closes it, the focus goes on to the
    // post box, which the tree covered and which takes the next click.
    void aPickClosesTheTreeForThePostBox_data() {
        QTest::addColumn<bool>("twice");
        QTest::newRow("click") << false;
        QTest::newRow("double click") << true;
    }
    void aPickClosesTheTreeForThePostBox() {
        QFETCH(bool, twice);
        addSteps(*db_, 3);
        InteractionScript script;
        W* w = openOn("S1");
        // Opening the tree on step 3 preselects the step's department node and gives the tree the
        // focus.
        clickRow(w->MSFlexGrid5, 3);
        openDropDown(w->Command22);
        QVERIFY(w->TreeView1->isVisible());
        QCOMPARE(w->TreeView1->SelectedItem()->Key(), QStringLiteral("$0101"));
        QCOMPARE(QApplication::focusWidget(), w->TreeView1);
        // With twice set, the second click of the double click lands where the tree was after it
        // has closed; the popup check below shows it opened nothing there.
        clickOnScreen(w->TreeView1->viewport(), nodePoint(w->TreeView1, "$01"), twice);
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text8[1]->text(), QStringLiteral("01 总公司"));
        QCOMPARE(items(w->Combo16), QStringList{"P01 总经理"});
        QCOMPARE(QApplication::focusWidget(), w->Combo16);
        // Nothing the tree covered took the second click of a double click.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // One click on the post box must open its list, proving the box is reachable once the tree
        // is gone.
        clickOnScreen(w->Combo16);
        QVERIFY(w->Combo16->view()->isVisible());
        // The list is closed before a post is set, so the save click reaches the save button
        // rather than the open popup.
        w->Combo16->hidePopup();
        w->Combo16->setCurrentIndex(0);
        click(w->Command25[1]);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(steps(*db_, "A1"), QStringLiteral("1:0101:P02 2:0101:P02 3:01:P01"));
    }

    // Keys move through the tree and Esc, Tab or a click beside it close it: the step keeps its
    // department and post until a pick.
    void movingOrLeavingTheTreeChangesNothing_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("clickBeside");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("focus");
        // Arrow keys keep the tree open and focused; Esc returns the focus to Command22, Tab moves
        // it on to Combo16, and a click beside the tree returns it to Command22.
        QTest::newRow("Down") << QList<int>{Qt::Key_Down} << false << true << "TreeView1";
        QTest::newRow("Up, Down") << QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Down} << false
                                  << true << "TreeView1";
        QTest::newRow("Esc") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << false << false
                             << "Command22";
        QTest::newRow("Tab") << QList<int>{Qt::Key_Down, Qt::Key_Tab} << false << false
                             << "Combo16";
        QTest::newRow("a click beside") << QList<int>{Qt::Key_Down} << true << false << "Command22";
    }
    void movingOrLeavingTheTreeChangesNothing() {
        QFETCH(QList<int>, keys);
        QFETCH(bool, clickBeside);
        QFETCH(bool, open);
        QFETCH(QString, focus);
        addSteps(*db_, 3);
        InteractionScript script;
        W* w = openOn("S1");
        clickRow(w->MSFlexGrid5, 3);
        openDropDown(w->Command22);
        for (const int key : keys) {
            // After openDropDown the tree has the focus, so the keys go to the tree until one of
            // them closes it.
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        }
        if (clickBeside) {
            // Cell (1, 1) lies outside the tree; the click there only closes it, so the grid row
            // stays 3.
            clickOnScreen(w->MSFlexGrid5->viewport(), w->MSFlexGrid5->cellRect(1, 1).center());
        }
        QCOMPARE(w->TreeView1->isVisible(), open);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(w->Text8[1]->text(), QStringLiteral("0101 财务部"));
        // The department box keeps the code in its Tag property apart from the shown text.
        QCOMPARE(w->Text8[1]->property("Tag").toString(), QStringLiteral("0101"));
        QCOMPARE(items(w->Combo16), (QStringList{"P02 会计", "P03 出纳"}));
        QCOMPARE(w->Combo16->currentText(), QStringLiteral("P02 会计"));
        // The click beside the tree only closed it: the list keeps its row.
        QCOMPARE(w->MSFlexGrid5->Row(), 3);
        QCOMPARE(w->Text8[0]->text(), QStringLiteral("3"));
        if (open) {
            // Enter picks the department the keys reached.
            QTest::keyClick(w->TreeView1, Qt::Key_Return);
            QVERIFY(!w->TreeView1->isVisible());
            QCOMPARE(w->Text8[1]->text(), w->TreeView1->SelectedItem()->Text());
            QVERIFY(w->Text8[1]->text() != QStringLiteral("0101 财务部"));
            QCOMPARE(QApplication::focusWidget(), w->Combo16);
        }
        QVERIFY(script.messages().isEmpty());
        // No save happens in any row, so even after an Enter pick all three stored steps keep 0101
        // and P02.
        QCOMPARE(steps(*db_, "A1"), QStringLiteral("1:0101:P02 2:0101:P02 3:0101:P02"));
    }

    // It drops down from the department box, deep enough for eight departments and more,
    // within the tab.
    void theTreeOpensBelowTheDepartmentBoxAndDeep() {
        addSteps(*db_, 1);
        InteractionScript script;
        W* w = openOn("S1");
        openDropDown(w->Command22);
        // The tree must stay within the page that holds the department button.
        QWidget* page = w->Command22->parentWidget();
        const QRect tree(w->TreeView1->mapToGlobal(QPoint()), w->TreeView1->size());
        const QRect box(w->Text8[1]->mapToGlobal(QPoint()), w->Text8[1]->size());
        QVERIFY(QRect(page->mapToGlobal(QPoint()), page->size()).contains(tree));
        // The tree opens below the department box and must not cover it.
        QVERIFY(!tree.intersects(box));
        QCOMPARE(tree.left(), testsupport::dropDownLeft(w->TreeView1, w->Text8[1]));
        // Eight rows' height is the minimum depth, and the measured height is printed when the
        // check fails.
        QVERIFY2(tree.height() >= 8 * w->TreeView1->sizeHintForRow(0),
                 qPrintable(QString::number(tree.height())));
    }

    void theStepsAreOutOfReachWhileAPathIsAdded() {
        addSteps(*db_, 1);
        InteractionScript script;
        W* w = openOn("S1");
        // The first click of Command20[0] disables the department button and all three step
        // buttons; the second gives the new path up and reloads A1's one step.
        click(w->Command20[0]);
        QVERIFY(!w->Command22->isEnabled());
        for (QPushButton* b : w->Command25) {
            QVERIFY(!b->isEnabled());
        }
        click(w->Command20[0]);
        QCOMPARE(w->MSFlexGrid5->Rows(), 2);
        QVERIFY(w->Command25[0]->isEnabled());
        QVERIFY(w->Command22->isEnabled());
        // Given up, the path's steps wait for the user's pick.
        QVERIFY(!w->MSFlexGrid5->marksRow());
        QVERIFY(!w->Command25[2]->isEnabled());
        // The arrows move nothing.
        click(w->Command21[0]);
        click(w->Command21[1]);
        QCOMPARE(steps(*db_, "A1"), QStringLiteral("1:0101:P02"));
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestBudgetSteps)
#include "tst_budget_steps.moc"
