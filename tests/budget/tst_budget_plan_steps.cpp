#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "suite.h"

#include "budget/budget_window.h"
#include "budget_fixture.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "window_test.h"

using budgettest::addSystem;
using budgettest::openBudget;
using testsupport::click;
using testsupport::clickRow;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::items;
using testsupport::rowOf;
using testsupport::shown;
using testsupport::table;
using W = Frm预算计划体系设置;

namespace {

const QString kChanged = QStringLiteral("审批环节已被删除或修改，列表将重新读取");

// Selects the system and shows the plan-step tab.
void selectSystem(W* w, const QString& number) {
    budgettest::clickSystem(w, number);
    w->SSTab1->setCurrentIndex(3);
}

// A stopped department with a stopped post, and a department whose code has an apostrophe.
void addMoreOrganization(FixtureDb& db) {
    db.exec(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 终止日期) VALUES "
        "('0103', '停用部', '01', '2025-01-01'), ('X''1', '撇号部', '01', NULL)"));
    db.exec(QStringLiteral(
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES "
        "('P04', '停用岗', '0103', '2025-01-01'), ('P05', '撇号岗', 'X''1', NULL)"));
}

qint64 addStep(FixtureDb& db, qint64 system, qint64 number, const QString& dept,
               const QString& post, const QVariant& remark = QVariant()) {
    return db.conn().insert(
        QStringLiteral("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 备注) "
                       "VALUES (?, ?, ?, ?, ?)"),
        testsupport::typedNulls({system, number, dept, post, remark}));
}

// The system's steps as "ID:number", in the order of their identities.
QString stepNumbers(FixtureDb& db, qint64 system) {
    return testsupport::numberPairs(
        db.conn(),
        QStringLiteral("SELECT ID, 环节序号 FROM 预算审核路径设置 WHERE 体系ID = ? ORDER BY ID"),
        {system});
}

// Five steps of S1 numbered 1..5 on two departments and three posts; their identities.
QList<qint64> addFive(FixtureDb& db, qint64 system) {
    const std::array<std::pair<const char*, const char*>, 5> steps{
        {{"01", "P01"}, {"0101", "P02"}, {"0101", "P03"}, {"01", "P01"}, {"0101", "P02"}}};
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i) {
        ids << addStep(db, system, i + 1, steps[i].first, steps[i].second,
                       QStringLiteral("第%1步").arg(i + 1));
    }
    return ids;
}

// A department and a post chosen from the lists, as the user picks them.
void choose(W* w, const QString& dept, const QString& post) {
    const int d = w->Combo10->findText(dept);
    QVERIFY2(d >= 0, qPrintable(dept));
    w->Combo10->setCurrentIndex(d);
    if (!post.isEmpty()) {
        const int p = w->Combo11->findText(post);
        QVERIFY2(p >= 0, qPrintable(post));
        w->Combo11->setCurrentIndex(p);
    }
}

// The step editor: number, department, post, remark.
QStringList editor(const W* w) {
    return {w->Text5->text(), w->Combo10->currentText(), w->Combo11->currentText(),
            w->Text6->toPlainText()};
}

// The editor as a click on the grid's current row fills it.
QStringList currentRow(const W* w) {
    const platform::FlexGrid* g = w->MSFlexGrid4;
    const int row = g->Row();
    return {g->TextMatrix(row, 1), g->TextMatrix(row, 5) + ' ' + g->TextMatrix(row, 2),
            g->TextMatrix(row, 6) + ' ' + g->TextMatrix(row, 3), g->TextMatrix(row, 4)};
}

bool movesEnabled(const W* w) {
    return w->Command32[0]->isEnabled() && w->Command32[1]->isEnabled();
}

}  // namespace

class TestBudgetPlanSteps : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;
    qint64 s1_ = 0;
    qint64 s2_ = 0;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        addMoreOrganization(*db_);
        s1_ = addSystem(*db_, {"S1", "一号体系"});
        s2_ = addSystem(*db_, {"S2", "二号体系", "02"});
        testsupport::startWindowTest(*db_);
    }
    void cleanup() { testsupport::endWindowTest(db_); }

    // Before a system is selected, and once the systems editor has begun a new one, the tab
    // writes nothing and asks nothing.
    void withoutASelectedSystemNothingHappens() {
        addFive(*db_, s1_);
        InteractionScript script;
        W* w = openBudget();
        w->SSTab1->setCurrentIndex(3);
        QCOMPARE(w->MSFlexGrid4->Rows(), 1);
        QVERIFY(!w->Check2->isEnabled());
        const QString before = stepNumbers(*db_, s1_);
        for (QPushButton* b : {w->Command33, w->Command35, w->Command32[0], w->Command32[1],
                               w->Command34, w->Command36}) {
            click(b);
        }
        QCOMPARE(w->Command33->text(), QStringLiteral("新增"));
        QVERIFY(w->Text5->text().isEmpty());
        QCOMPARE(w->MSFlexGrid4->Rows(), 1);

        // The list still shows S1's steps after the systems editor's "新增".
        selectSystem(w, "S1");
        QVERIFY(w->Check2->isEnabled());
        w->SSTab1->setCurrentIndex(0);
        click(w->Command1);
        QCOMPARE(w->SelectedSystemID, 0);
        QVERIFY(!w->Check2->isEnabled());
        w->SSTab1->setCurrentIndex(3);
        clickRow(w->MSFlexGrid4, 3);
        QCOMPARE(w->Text5->text(), QStringLiteral("3"));
        for (QPushButton* b :
             {w->Command32[0], w->Command32[1], w->Command34, w->Command33, w->Command35}) {
            click(b);
        }
        QCOMPARE(column(w->MSFlexGrid4, 1), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(stepNumbers(*db_, s1_), before);
        QVERIFY(script.messages().isEmpty());
    }

    void listShowsTheSystemsStepsWithNames() {
        const qint64 a = addStep(*db_, s1_, 2, "0101", "P03", QStringLiteral("O'Neil\n第二行"));
        const qint64 b = addStep(*db_, s1_, 1, "01", "P01");
        addStep(*db_, s1_, 3, "9999", "P01");  // no such department
        addStep(*db_, s1_, 4, "0101", "P99");  // no such post
        const qint64 c = addStep(*db_, s1_, 5, "0103", "P04", QStringLiteral("停用"));
        addStep(*db_, s2_, 1, "01", "P01", QStringLiteral("别的体系"));
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        QCOMPARE(gridRows(w->MSFlexGrid4),
                 (QStringList{QStringLiteral("1|1|总公司|总经理||01|P01||%1").arg(b),
                              QStringLiteral("2|2|财务部|出纳|O'Neil\n第二行|0101|P03||%1").arg(a),
                              QStringLiteral("3|5|停用部|停用岗|停用|0103|P04||%1").arg(c)}));
        QCOMPARE(w->MSFlexGrid4->Row(), 3);
        for (int col = 5; col <= 8; ++col) {
            QCOMPARE(w->MSFlexGrid4->ColWidth(col), 0);
        }
        // Selecting a system shows an empty editor; "刷新列表" reads the list again.
        QCOMPARE(editor(w), QStringList(4));
        db_->exec(QStringLiteral("DELETE FROM 预算审核路径设置 WHERE ID = ?"), {c});
        click(w->Command36);
        QCOMPARE(column(w->MSFlexGrid4, 1), (QStringList{"1", "2"}));

        // A click shows the step, the stopped department and post chosen, the remark whole.
        clickRow(w->MSFlexGrid4, 2);
        QCOMPARE(editor(w), (QStringList{"2", "0101 财务部", "P03 出纳", "O'Neil\n第二行"}));
        QCOMPARE(w->MSFlexGrid4->Col(), 0);
        QCOMPARE(w->MSFlexGrid4->ColSel(), 8);
        // Enter on the list shows the current step as a click does.
        w->MSFlexGrid4->setRow(1);
        QTest::keyClick(w->MSFlexGrid4, Qt::Key_Return);
        QCOMPARE(editor(w), (QStringList{"1", "01 总公司", "P01 总经理", ""}));
        QVERIFY(script.messages().isEmpty());
    }

    // Every department is offered, stopped ones too, and a department's posts are read with its
    // code bound, whatever it holds.
    void departmentsAndTheirPosts() {
        InteractionScript script;
        W* w = openBudget();
        QCOMPARE(items(w->Combo10), (QStringList{"01 总公司", "0101 财务部", "0102 物业一部",
                                                 "0103 停用部", "X'1 撇号部"}));
        QCOMPARE(w->Combo10->currentIndex(), -1);
        const qint64 deptId = db_->conn()
                                  .scalar(QStringLiteral("SELECT 职能部门ID FROM 职能部门new "
                                                         "WHERE 职能部门编号 = '0103'"))
                                  .toLongLong();
        QCOMPARE(w->Combo10->itemData(3).toLongLong(), deptId);
        choose(w, "0101 财务部", {});
        QCOMPARE(items(w->Combo11), (QStringList{"P02 会计", "P03 出纳"}));
        QCOMPARE(w->Combo11->currentIndex(), -1);
        choose(w, "0103 停用部", {});
        QCOMPARE(items(w->Combo11), QStringList{"P04 停用岗"});
        choose(w, "X'1 撇号部", {});
        QCOMPARE(items(w->Combo11), QStringList{"P05 撇号岗"});
        w->Combo10->setCurrentIndex(-1);
        QCOMPARE(w->Combo11->count(), 0);
        QVERIFY(script.messages().isEmpty());
    }

    void proposedNumber_data() {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("hidden");  // the step whose department is gone; 0: none
        QTest::addColumn<QString>("proposed");
        QTest::newRow("none") << QList<int>{} << 0 << "1";
        QTest::newRow("three") << QList<int>{1, 2, 3} << 0 << "4";
        // The list does not show a step whose department is gone.
        QTest::newRow("three and a hidden fourth") << QList<int>{1, 2, 3, 4} << 4 << "5";
        QTest::newRow("a gap") << QList<int>{1, 2, 4} << 0 << "5";
    }
    void proposedNumber() {
        QFETCH(QList<int>, stored);
        QFETCH(int, hidden);
        QFETCH(QString, proposed);
        for (int n : stored) {
            addStep(*db_, s1_, n, n == hidden ? QStringLiteral("9999") : QStringLiteral("01"),
                    QStringLiteral("P01"));
        }
        addStep(*db_, s2_, 7, "01", "P01");
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        QCOMPARE(w->MSFlexGrid4->Rows(),
                 static_cast<int>(stored.size()) - (hidden > 0 ? 1 : 0) + 1);
        w->Text6->setPlainText(QStringLiteral("旧备注"));
        click(w->Command33);
        QCOMPARE(w->Command33->text(), QStringLiteral("取消新增"));
        QCOMPARE(editor(w), (QStringList{proposed, "", "", ""}));
        QVERIFY(!w->Command32[0]->isEnabled());
        QVERIFY(!w->Command32[1]->isEnabled());
        QVERIFY(w->Text5->isReadOnly());

        choose(w, "0101 财务部", "P02 会计");
        click(w->Command35);
        QCOMPARE(
            table(*db_, "SELECT 环节序号 FROM 预算审核路径设置 WHERE 体系ID = ? ORDER BY ID", {s1_})
                .last(),
            proposed);
        QCOMPARE(w->MSFlexGrid4->TextMatrix(w->MSFlexGrid4->Rows() - 1, 1), proposed);
        QVERIFY(script.messages().isEmpty());
    }

    void confirmStoresTheNewStep() {
        addFive(*db_, s1_);
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        click(w->Command33);
        choose(w, "0103 停用部", "P04 停用岗");
        w->Text6->setPlainText(QStringLiteral("it's \"引号\"\n第二行"));
        click(w->Command35);
        QVERIFY(script.messages().isEmpty());
        const qint64 id = db_->conn().scalar("SELECT max(ID) FROM 预算审核路径设置").toLongLong();
        QCOMPARE(table(*db_,
                       "SELECT 体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 终止日期, 备注, "
                       "czydh, updatedate FROM 预算审核路径设置 WHERE ID = ?",
                       {id}),
                 QStringList{QStringLiteral("%1|6|0103|P04|2026-03-09|NULL|it's \"引号\"\n第二行|"
                                            "NULL|NULL")
                                 .arg(s1_)});
        QCOMPARE(gridRows(w->MSFlexGrid4).last(),
                 QStringLiteral("6|6|停用部|停用岗|it's \"引号\"\n第二行|0103|P04||%1").arg(id));
        QCOMPARE(w->MSFlexGrid4->Row(), 6);
        QCOMPARE(w->Command33->text(), QStringLiteral("新增"));
        QVERIFY(movesEnabled(w));
        QCOMPARE(editor(w), QStringList(4));
        // Outside add mode "确定" does nothing.
        choose(w, "01 总公司", "P01 总经理");
        click(w->Command35);
        QCOMPARE(w->MSFlexGrid4->Rows(), 7);

        // The stored step reads back as it was typed; an empty remark is stored as NULL.
        click(w->Command36);
        clickRow(w->MSFlexGrid4, 6);
        QCOMPARE(editor(w),
                 (QStringList{"6", "0103 停用部", "P04 停用岗", "it's \"引号\"\n第二行"}));
        click(w->Command33);
        choose(w, "01 总公司", "P01 总经理");
        click(w->Command35);
        QCOMPARE(table(*db_, "SELECT 环节序号, 备注 FROM 预算审核路径设置 WHERE ID > ?", {id}),
                 QStringList{"7|NULL"});
        QVERIFY(script.messages().isEmpty());
    }

    void confirmRefusesWhatIsNoListItem_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("typedDept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("typedPost");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no department") << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "请选择审批部门"
                                       << "Combo10";
        QTest::newRow("a typed unknown department") << ""
                                                    << "9999 无此部门"
                                                    << ""
                                                    << ""
                                                    << "请选择审批部门"
                                                    << "Combo10";
        QTest::newRow("a chosen department typed over") << "0101 财务部"
                                                        << "0101 财务部门"
                                                        << ""
                                                        << ""
                                                        << "请选择审批部门"
                                                        << "Combo10";
        QTest::newRow("no post") << "0101 财务部"
                                 << ""
                                 << ""
                                 << ""
                                 << "请选择审批岗位"
                                 << "Combo11";
        QTest::newRow("a typed post of another department") << "0101 财务部"
                                                            << ""
                                                            << ""
                                                            << "P01 总经理"
                                                            << "请选择审批岗位"
                                                            << "Combo11";
    }
    void confirmRefusesWhatIsNoListItem() {
        QFETCH(QString, dept);
        QFETCH(QString, typedDept);
        QFETCH(QString, post);
        QFETCH(QString, typedPost);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        addStep(*db_, s1_, 1, "01", "P01");
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        click(w->Command33);
        if (!dept.isEmpty()) {
            choose(w, dept, post);
        }
        if (!typedDept.isEmpty()) {
            w->Combo10->setEditText(typedDept);
        }
        if (!typedPost.isEmpty()) {
            w->Combo11->setEditText(typedPost);
        }
        script.expectMessage(message);
        click(w->Command35);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).text, message);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        if (focused->objectName() != focus && focused->parentWidget() != nullptr) {
            focused = focused->parentWidget();  // the edit box of a combo
        }
        QCOMPARE(focused->objectName(), focus);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算审核路径设置"), QStringList{"1"});
        QCOMPARE(w->MSFlexGrid4->Rows(), 2);
        QCOMPARE(w->Command33->text(), QStringLiteral("取消新增"));
    }

    // A failed insert shows the box, appends no row and stays in add mode.
    void aFailedInsertAppendsNoRow() {
        addStep(*db_, s1_, 1, "01", "P01");
        db_->exec(
            QStringLiteral("CREATE TRIGGER no_new BEFORE INSERT ON 预算审核路径设置 "
                           "BEGIN SELECT RAISE(ABORT, '不许新增'); END"));
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        click(w->Command33);
        choose(w, "0101 财务部", "P02 会计");
        script.expectMessage(QStringLiteral("不许新增"));
        click(w->Command35);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(w->MSFlexGrid4->Rows(), 2);
        QCOMPARE(w->Command33->text(), QStringLiteral("取消新增"));
        QCOMPARE(editor(w), (QStringList{"2", "0101 财务部", "P02 会计", ""}));
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算审核路径设置"), QStringList{"1"});
    }

    // "新增" given up shows no step: the moves wait for a pick, whatever row the list marked
    // before. A row click also ends add mode and gives the moves back.
    void leavingAddMode() {
        addFive(*db_, s1_);
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        clickRow(w->MSFlexGrid4, 5);
        const QString stored = stepNumbers(*db_, s1_);
        click(w->Command33);
        click(w->Command33);
        QCOMPARE(w->Command33->text(), QStringLiteral("新增"));
        QCOMPARE(editor(w), (QStringList{"", "", "", ""}));
        QVERIFY(!w->MSFlexGrid4->marksRow());
        QVERIFY(!movesEnabled(w));
        w->Command32[0]->click();
        QCOMPARE(stepNumbers(*db_, s1_), stored);

        click(w->Command33);
        QVERIFY(!movesEnabled(w));
        clickRow(w->MSFlexGrid4, 2);
        QCOMPARE(w->Command33->text(), QStringLiteral("新增"));
        QVERIFY(movesEnabled(w));
        QCOMPARE(editor(w), (QStringList{"2", "0101 财务部", "P02 会计", "第2步"}));
        QVERIFY(script.messages().isEmpty());
    }

    void moveThirdOfFiveUp() {
        const QList<qint64> ids = addFive(*db_, s1_);
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        const QStringList before = gridRows(w->MSFlexGrid4);
        clickRow(w->MSFlexGrid4, 3);
        click(w->Command32[0]);
        QCOMPARE(stepNumbers(*db_, s1_), QStringLiteral("%1:1 %2:3 %3:2 %4:4 %5:5")
                                             .arg(ids[0])
                                             .arg(ids[1])
                                             .arg(ids[2])
                                             .arg(ids[3])
                                             .arg(ids[4]));
        QStringList expected = before;
        expected[1] = QStringLiteral("2|2|财务部|出纳|第3步|0101|P03||%1").arg(ids[2]);
        expected[2] = QStringLiteral("3|3|财务部|会计|第2步|0101|P02||%1").arg(ids[1]);
        QCOMPARE(gridRows(w->MSFlexGrid4), expected);
        QCOMPARE(w->MSFlexGrid4->Row(), 2);
        QCOMPARE(w->MSFlexGrid4->ColSel(), 8);
        QCOMPARE(editor(w), (QStringList{"2", "0101 财务部", "P03 出纳", "第3步"}));
        QCOMPARE(w->Command33->text(), QStringLiteral("新增"));

        // And down again: the list as it was.
        click(w->Command32[1]);
        QCOMPARE(gridRows(w->MSFlexGrid4), before);
        QCOMPARE(w->MSFlexGrid4->Row(), 3);
        QVERIFY(script.messages().isEmpty());
    }

    void movesStopAtTheEnds_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        QTest::newRow("first up") << 1 << 0;
        QTest::newRow("last down") << 5 << 1;
    }
    void movesStopAtTheEnds() {
        QFETCH(int, row);
        QFETCH(int, button);
        addFive(*db_, s1_);
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        const QString stored = stepNumbers(*db_, s1_);
        const QStringList listed = gridRows(w->MSFlexGrid4);
        clickRow(w->MSFlexGrid4, row);
        click(w->Command32[button]);
        QCOMPARE(stepNumbers(*db_, s1_), stored);
        QCOMPARE(gridRows(w->MSFlexGrid4), listed);
        QCOMPARE(w->MSFlexGrid4->Row(), row);
        QVERIFY(script.messages().isEmpty());
    }

    // The steps exchange the numbers they hold, not their positions.
    void moveExchangesTheNumbersHeld() {
        const qint64 a = addStep(*db_, s1_, 1, "01", "P01");
        const qint64 b = addStep(*db_, s1_, 2, "0101", "P02");
        const qint64 c = addStep(*db_, s1_, 4, "0101", "P03");
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        clickRow(w->MSFlexGrid4, 3);
        click(w->Command32[0]);
        QCOMPARE(stepNumbers(*db_, s1_), QStringLiteral("%1:1 %2:4 %3:2").arg(a).arg(b).arg(c));
        QCOMPARE(column(w->MSFlexGrid4, 1), (QStringList{"1", "2", "4"}));
        QCOMPARE(column(w->MSFlexGrid4, 8),
                 (QStringList{QString::number(a), QString::number(c), QString::number(b)}));
        click(w->Command36);
        QCOMPARE(column(w->MSFlexGrid4, 8),
                 (QStringList{QString::number(a), QString::number(c), QString::number(b)}));
        QVERIFY(script.messages().isEmpty());
    }

    // Another writer changed a number since the list was read: nothing is written, the list
    // is read again.
    void aStaleMoveChangesNothing() {
        const QList<qint64> ids = addFive(*db_, s1_);
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        clickRow(w->MSFlexGrid4, 3);
        db_->exec(QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = 9 WHERE ID = ?"),
                  {ids[1]});
        const QString stored = stepNumbers(*db_, s1_);
        script.expectMessage(kChanged);
        click(w->Command32[0]);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(stepNumbers(*db_, s1_), stored);
        QCOMPARE(column(w->MSFlexGrid4, 1), (QStringList{"1", "3", "4", "5", "9"}));
        // Read again, the list shows no step until the user picks one.
        QCOMPARE(editor(w), (QStringList{"", "", "", ""}));
        QVERIFY(!w->MSFlexGrid4->marksRow());
        QVERIFY(!movesEnabled(w) && !w->Command34->isEnabled());
    }

    // A failure of the second statement, or a dropped connection, leaves numbers and list.
    void aFailedMoveChangesNothing() {
        const QList<qint64> ids = addFive(*db_, s1_);
        db_->exec(QStringLiteral("CREATE TRIGGER no_move BEFORE UPDATE ON 预算审核路径设置 WHEN "
                                 "NEW.ID = %1 BEGIN SELECT RAISE(ABORT, '不许改'); END")
                      .arg(ids[1]));
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        const QString stored = stepNumbers(*db_, s1_);
        const QStringList listed = gridRows(w->MSFlexGrid4);
        clickRow(w->MSFlexGrid4, 3);
        script.expectMessage(QStringLiteral("不许改"));
        click(w->Command32[0]);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(stepNumbers(*db_, s1_), stored);
        QCOMPARE(gridRows(w->MSFlexGrid4), listed);
        QCOMPARE(w->MSFlexGrid4->Row(), 3);

        gConn.close();
        script.expectMessage(QString());
        click(w->Command32[1]);
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(gridRows(w->MSFlexGrid4), listed);
        gConn.open(gConnString);
        QCOMPARE(stepNumbers(*db_, s1_), stored);
    }

    void deleteSecondOfFour() {
        const QList<qint64> ids = addFive(*db_, s1_);
        db_->exec(QStringLiteral("UPDATE 预算审核路径设置 SET 部门编号 = '9999' WHERE ID = ?"),
                  {ids[4]});  // step 5, hidden from the list
        const qint64 other = addStep(*db_, s2_, 3, "01", "P01");
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        clickRow(w->MSFlexGrid4, 2);
        script.expectMessage(QStringLiteral("是否要删除 2 财务部的设置？"), ui::Answer::Yes);
        click(w->Command34);
        QCOMPARE(shown(script).text, QStringLiteral("是否要删除 2 财务部的设置？"));
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(shown(script).buttons, ui::Buttons::YesNo);
        QCOMPARE(
            stepNumbers(*db_, s1_),
            QStringLiteral("%1:1 %2:2 %3:3 %4:4").arg(ids[0]).arg(ids[2]).arg(ids[3]).arg(ids[4]));
        QCOMPARE(stepNumbers(*db_, s2_), QStringLiteral("%1:3").arg(other));
        QCOMPARE(column(w->MSFlexGrid4, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(column(w->MSFlexGrid4, 1), (QStringList{"1", "2", "3"}));
        QCOMPARE(column(w->MSFlexGrid4, 8),
                 (QStringList{QString::number(ids[0]), QString::number(ids[2]),
                              QString::number(ids[3])}));
        // No step is shown until the user picks the next one.
        QCOMPARE(editor(w), (QStringList{"", "", "", ""}));
        QVERIFY(!w->MSFlexGrid4->marksRow());
        QVERIFY(!movesEnabled(w) && !w->Command34->isEnabled());
        clickRow(w->MSFlexGrid4, 2);
        QCOMPARE(editor(w), currentRow(w));
        QCOMPARE(editor(w).front(), QStringLiteral("2"));
        QVERIFY(movesEnabled(w) && w->Command34->isEnabled());
        QCOMPARE(script.messages().size(), 1);
    }

    // Another console renumbers the step shown: 刷新列表 keeps it marked and shows its number
    // as listed now.
    void aRefreshShowsTheStepAsListedNow() {
        const QList<qint64> ids = addFive(*db_, s1_);
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        clickRow(w->MSFlexGrid4, 2);
        QCOMPARE(editor(w).front(), QStringLiteral("2"));
        db_->exec(QStringLiteral("DELETE FROM 预算审核路径设置 WHERE ID = ?"), {ids[0]});
        db_->exec(
            QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = 环节序号 - 1 WHERE 体系ID = ?"),
            {s1_});
        click(w->Command36);
        QCOMPARE(w->MSFlexGrid4->Row(), 1);
        QCOMPARE(editor(w), currentRow(w));
        QCOMPARE(editor(w).front(), QStringLiteral("1"));
        QVERIFY(script.messages().isEmpty());
    }

    // "删除" deletes the step the editor shows: none before a row is clicked.
    void deleteTheOnlyStepOrAnswerNo() {
        const qint64 id = addStep(*db_, s1_, 1, "01", "P01");
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        click(w->Command34);
        QVERIFY(script.messages().isEmpty());
        clickRow(w->MSFlexGrid4, 1);
        script.expectMessage(QStringLiteral("是否要删除 1 总公司的设置？"), ui::Answer::No);
        click(w->Command34);
        QCOMPARE(stepNumbers(*db_, s1_), QStringLiteral("%1:1").arg(id));
        QCOMPARE(w->MSFlexGrid4->Rows(), 2);
        script.expectMessage(QStringLiteral("是否要删除 1 总公司的设置？"), ui::Answer::Yes);
        click(w->Command34);
        QCOMPARE(stepNumbers(*db_, s1_), QString());
        QCOMPARE(w->MSFlexGrid4->Rows(), 1);
        // With no step left "删除" asks nothing.
        click(w->Command34);
        QCOMPARE(script.messages().size(), 2);
    }

    // 删除 acts on the step the editor shows: while a new one is entered there is none, and
    // the step the list marks stays.
    void noDeleteInAddMode() {
        addFive(*db_, s1_);
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        clickRow(w->MSFlexGrid4, 5);
        click(w->Command33);
        QCOMPARE(w->Text5->text(), QStringLiteral("6"));
        QVERIFY(!w->Command34->isEnabled());
        w->Command34->click();
        QCOMPARE(w->MSFlexGrid4->Rows(), 6);
        QCOMPARE(w->Command33->text(), QStringLiteral("取消新增"));
        QCOMPARE(w->Text5->text(), QStringLiteral("6"));
        QVERIFY(script.messages().isEmpty());
    }

    // The renumbering fails after the delete: both are undone. A step changed by another
    // writer is not deleted.
    void aFailedDeleteChangesNothing() {
        const QList<qint64> ids = addFive(*db_, s1_);
        db_->exec(
            QStringLiteral("CREATE TRIGGER no_renumber BEFORE UPDATE OF 环节序号 ON "
                           "预算审核路径设置 BEGIN SELECT RAISE(ABORT, '不许改号'); END"));
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        const QString stored = stepNumbers(*db_, s1_);
        const QStringList listed = gridRows(w->MSFlexGrid4);
        clickRow(w->MSFlexGrid4, 2);
        script.expectMessage(QStringLiteral("是否要删除 2 "), ui::Answer::Yes);
        script.expectMessage(QStringLiteral("不许改号"));
        click(w->Command34);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(stepNumbers(*db_, s1_), stored);
        QCOMPARE(gridRows(w->MSFlexGrid4), listed);

        db_->exec(QStringLiteral("DROP TRIGGER no_renumber"));
        db_->exec(QStringLiteral("UPDATE 预算审核路径设置 SET 环节序号 = 7 WHERE ID = ?"),
                  {ids[1]});
        script.expectMessage(QStringLiteral("是否要删除 2 "), ui::Answer::Yes);
        script.expectMessage(kChanged);
        click(w->Command34);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算审核路径设置"), QStringList{"5"});
        QCOMPARE(column(w->MSFlexGrid4, 1), (QStringList{"1", "3", "4", "5", "7"}));

        clickRow(w->MSFlexGrid4, 1);
        gConn.close();
        script.expectMessage(QStringLiteral("是否要删除 1 "), ui::Answer::Yes);
        script.expectMessage(QString());
        click(w->Command34);
        QCOMPARE(script.messages().size(), 6);
        QCOMPARE(column(w->MSFlexGrid4, 1), (QStringList{"1", "3", "4", "5", "7"}));
        gConn.open(gConnString);
        QCOMPARE(table(*db_, "SELECT count(*) FROM 预算审核路径设置"), QStringList{"5"});
    }

    void parallelApprovalStoresTheShownSystemsFlag() {
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        QVERIFY(!w->Check2->isChecked());
        w->Check2->click();
        QCOMPARE(table(*db_, "SELECT 平行审批 FROM 预算体系索引 ORDER BY ID"),
                 (QStringList{"1", "0"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 12), QStringLiteral("1"));
        w->Check2->click();
        QCOMPARE(table(*db_, "SELECT 平行审批 FROM 预算体系索引 ORDER BY ID"),
                 (QStringList{"0", "0"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 12), QStringLiteral("0"));

        // "显示所有体系" keeps S1 marked; the box still means S1.
        w->SSTab1->setCurrentIndex(0);
        click(w->Check1);
        QCOMPARE(w->MSFlexGrid1->Row(), 1);
        w->SSTab1->setCurrentIndex(3);
        w->Check2->click();
        QCOMPARE(table(*db_, "SELECT 平行审批 FROM 预算体系索引 ORDER BY ID"),
                 (QStringList{"1", "0"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 12), QStringLiteral("1"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 12), QStringLiteral("0"));
        QVERIFY(script.messages().isEmpty());
    }

    // The selection sets the box from the list without writing it.
    void selectingASystemWritesNoFlag() {
        InteractionScript script;
        W* w = openBudget();
        db_->exec(QStringLiteral("UPDATE 预算体系索引 SET 平行审批 = 1"));
        selectSystem(w, "S1");
        QVERIFY(!w->Check2->isChecked());
        selectSystem(w, "S2");
        QCOMPARE(table(*db_, "SELECT 平行审批 FROM 预算体系索引 ORDER BY ID"),
                 (QStringList{"1", "1"}));
        QVERIFY(script.messages().isEmpty());
    }

    void aFailedFlagPutsTheBoxBack() {
        db_->exec(
            QStringLiteral("CREATE TRIGGER no_flag BEFORE UPDATE OF 平行审批 ON 预算体系索引 "
                           "BEGIN SELECT RAISE(ABORT, '不许设置'); END"));
        InteractionScript script;
        W* w = openBudget();
        selectSystem(w, "S1");
        script.expectMessage(QStringLiteral("不许设置"));
        w->Check2->click();
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QVERIFY(!w->Check2->isChecked());
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 12), QStringLiteral("0"));

        // A system gone behind the list: said, and the list read again.
        db_->exec(QStringLiteral("DROP TRIGGER no_flag"));
        db_->exec(QStringLiteral("DELETE FROM 预算体系索引 WHERE ID = ?"), {s1_});
        script.expectMessage(QStringLiteral("该预算体系已不存在"));
        w->Check2->click();
        QCOMPARE(w->SelectedSystemID, 0);
        QVERIFY(!w->Check2->isEnabled());
        QVERIFY(!w->Check2->isChecked());
        QCOMPARE(column(w->MSFlexGrid1, 1), QStringList{"S2"});
        QCOMPARE(script.messages().size(), 2);
    }
};

QELMORA_TEST_SUITE(TestBudgetPlanSteps)
#include "tst_budget_plan_steps.moc"
