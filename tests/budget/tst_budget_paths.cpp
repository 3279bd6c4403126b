#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "adjustment_test.h"
#include "fixture_db.h"
#include "interaction_script.h"

using adjusttest::openBudget;
using adjusttest::openOn;
using adjusttest::steps;
using adjusttest::W;
using budgettest::addPath;
using budgettest::addSystem;
using testsupport::click;
using testsupport::clickRow;
using testsupport::column;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::shown;
using testsupport::table;

namespace {

const QString kStored = QStringLiteral(
    "SELECT 审批路径编号, 审批路径名称, 上限, 下限, 说明, 设置日期, 终止日期, 体系编号, 科目类别 "
    "FROM 预算调整审批路径设置 ORDER BY ID");

// S1 with the paths A1 (two steps) and A2 (stopped, category 工程类), S2 with B1 (one step),
// S3 without paths; the categories 工程类 and 管理类.
void addPaths(FixtureDb& db) {
    addSystem(db, {"S1", "一号体系"});
    addSystem(db, {"S2", "二号体系"});
    addSystem(db, {"S3", "三号体系"});
    addPath(db, "A1", "S1", 2);
    addPath(db, "A2", "S1", 0);
    addPath(db, "B1", "S2", 1);
    db.exec(
        "UPDATE 预算调整审批路径设置 SET 终止日期 = '2026-02-01', 科目类别 = '工程类', "
        "说明 = '备注' WHERE 审批路径编号 = 'A2'");
    db.exec("INSERT INTO 预算调整科目类别 (科目类别) VALUES ('工程类')");
    db.exec("INSERT INTO 预算调整科目类别 (科目类别) VALUES ('管理类')");
}

void typePath(W* w, const QString& number, const QString& name, const QString& upper,
              const QString& lower, int category) {
    w->Text7[0]->setText(number);
    w->Text7[1]->setText(name);
    w->Text7[2]->setText(upper);
    w->Text7[3]->setText(lower);
    w->Combo15->setCurrentIndex(category);
}

}  // namespace

class TestBudgetPaths : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::startWindowTest(*db_);
    }
    void cleanup() { testsupport::endWindowTest(db_); }

    void selectingASystemListsItsPaths() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S1");
        QCOMPARE(adjusttest::items(w->Combo15), (QStringList{"全部科目", "工程类", "管理类"}));
        QCOMPARE(gridRows(w->MSFlexGrid6, 0, 8),
                 (QStringList{"1|A1|A1路径|100.00|0.00|全部科目|2026-01-01||",
                              "2|A2|A2路径|100.00|0.00|工程类|2026-01-01|2026-02-01|备注"}));
        // The first path is selected: its number locked, its steps listed.
        QCOMPARE(w->MSFlexGrid6->Row(), 1);
        QCOMPARE(w->MSFlexGrid6->ColSel(), 9);
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("A1"));
        QVERIFY(w->Text7[0]->isReadOnly());
        QCOMPARE(w->Text7[2]->text(), QStringLiteral("100.00"));
        QCOMPARE(w->Combo15->currentText(), QStringLiteral("全部科目"));
        QCOMPARE(w->Command20[0]->text(), QStringLiteral("新增"));
        QVERIFY(w->Command20[2]->isEnabled() && w->Command20[3]->isEnabled());
        QCOMPARE(column(w->MSFlexGrid5, 1), (QStringList{"财务部", "财务部"}));
        QVERIFY(w->Command25[2]->isEnabled());

        clickRow(w->MSFlexGrid6, 2);
        QCOMPARE(w->Text7[4]->text(), QStringLiteral("备注"));
        QCOMPARE(w->Combo15->currentText(), QStringLiteral("工程类"));
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
        QCOMPARE(w->Command25[0]->text(), QStringLiteral("取消"));

        // A system without paths keeps the boxes but unlocks the number.
        clickRow(w->MSFlexGrid1, testsupport::rowOf(w->MSFlexGrid1, 1, "S3"));
        QCOMPARE(w->MSFlexGrid6->Rows(), 1);
        QCOMPARE(w->Command20[0]->text(), QStringLiteral("取消"));
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("A2"));
        QVERIFY(!w->Text7[0]->isReadOnly());
        QVERIFY(!w->Command20[2]->isEnabled() && !w->Command20[3]->isEnabled());
        for (QPushButton* b : w->Command25) {
            QVERIFY(!b->isEnabled());
        }
        QVERIFY(script.messages().isEmpty());
    }

    // Dates with a time of day, as SQL Server returns date columns read as text, are listed as
    // dates and stay as stored when the path is saved.
    void storedDatesWithATimeAreListedAsDates() {
        addPaths(*db_);
        db_->exec(
            "UPDATE 预算调整审批路径设置 SET 设置日期 = '2026-01-01T00:00:00.000', 终止日期 = "
            "'2026-02-01 00:00:00' WHERE 审批路径编号 = 'A2'");
        InteractionScript script;
        W* w = openOn("S1");
        QCOMPARE(gridRows(w->MSFlexGrid6, 6, 7),
                 (QStringList{"2026-01-01|", "2026-01-01|2026-02-01"}));
        clickRow(w->MSFlexGrid6, 2);
        w->Text7[1]->setText("改名");
        click(w->Command20[1]);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_,
                       "SELECT 审批路径名称, 设置日期, 终止日期 FROM 预算调整审批路径设置 WHERE "
                       "审批路径编号 = 'A2'"),
                 QStringList{"改名|2026-01-01T00:00:00.000|2026-02-01 00:00:00"});
        QCOMPARE(gridRows(w->MSFlexGrid6, 6, 7).last(), QStringLiteral("2026-01-01|2026-02-01"));
    }

    void aCategoryNoLongerListedIsAskedFor() {
        addPaths(*db_);
        db_->exec(
            "UPDATE 预算调整审批路径设置 SET 科目类别 = '已删类别' WHERE 审批路径编号 = 'A1'");
        InteractionScript script;
        W* w = openOn("S1");
        clickRow(w->MSFlexGrid6, 2);
        clickRow(w->MSFlexGrid6, 1);
        QCOMPARE(w->Combo15->currentIndex(), -1);
        script.expectMessage("请输入调整科目类别");
        click(w->Command20[1]);
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(table(*db_, "SELECT 科目类别 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'A1'"),
                 QStringList{"已删类别"});
    }

    void insertChecks_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("number and name empty") << ""
                                               << "" << 0 << "0"
                                               << "0"
                                               << "请输入审批路径编号"
                                               << "Text7(0)";
        QTest::newRow("blank number") << "  "
                                      << "名" << 0 << "0"
                                      << "0"
                                      << "请输入审批路径编号"
                                      << "Text7(0)";
        QTest::newRow("name empty") << "N1"
                                    << "" << 0 << "0"
                                    << "0"
                                    << "请输入审批路径名称"
                                    << "Text7(1)";
        QTest::newRow("name before the category") << "N1"
                                                  << "" << -1 << "0"
                                                  << "0"
                                                  << "请输入审批路径名称"
                                                  << "Text7(1)";
        QTest::newRow("category before the limits") << "N1"
                                                    << "名" << -1 << "12abc"
                                                    << "0"
                                                    << "请输入调整科目类别"
                                                    << "Command20(1)";
        QTest::newRow("upper cut short") << "N1"
                                         << "名" << 0 << "12abc"
                                         << "0"
                                         << "只能输入数字"
                                         << "Text7(2)";
        QTest::newRow("lower with an exponent") << "N1"
                                                << "名" << 0 << "1"
                                                << "1e3"
                                                << "只能输入数字"
                                                << "Text7(3)";
        QTest::newRow("thousands") << "N1"
                                   << "名" << 0 << "1,000"
                                   << "0"
                                   << "只能输入数字"
                                   << "Text7(2)";
        QTest::newRow("another system's number") << "B1"
                                                 << "名" << 0 << "0"
                                                 << "0"
                                                 << "B1 已经存在，请输入新的路径编号"
                                                 << "Text7(0)";
        QTest::newRow("a stopped path's number, other case and a trailing blank")
            << "a2 "
            << "名" << 0 << "0"
            << "0"
            << "a2  已经存在，请输入新的路径编号"
            << "Text7(0)";
    }
    void insertChecks() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(int, category);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S1");
        const QStringList before = table(*db_, kStored);
        click(w->Command20[0]);
        QCOMPARE(w->Command20[0]->text(), QStringLiteral("取消"));
        typePath(w, number, name, upper, lower, category);
        script.expectMessage(message);
        click(w->Command20[1]);
        QCOMPARE(script.messageTexts(), QStringList{message});
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(table(*db_, kStored), before);
        QCOMPARE(w->MSFlexGrid6->Rows(), 3);
        // The category message moves no focus: it stays on the button pressed.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            QCOMPARE(box->selectedText(), box->text());
        }
    }

    void limitsAreStoredAsNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("listed");
        QTest::newRow("decimal") << "12.5"
                                 << "12.5"
                                 << "12.50";
        QTest::newRow("negative") << "-100"
                                  << "-100"
                                  << "-100.00";
        QTest::newRow("empty") << ""
                               << "0"
                               << "0.00";
        QTest::newRow("blanks inside") << " 1 2 "
                                       << "12"
                                       << "12.00";
        QTest::newRow("sign and point") << "+.5"
                                        << "0.5"
                                        << "0.50";
    }
    void limitsAreStoredAsNumbers() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S3");
        typePath(w, "N1", "新路径", typed, typed, 0);
        click(w->Command20[1]);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_,
                       "SELECT 上限 || '/' || 下限 FROM 预算调整审批路径设置 WHERE "
                       "审批路径编号 = 'N1'"),
                 QStringList{stored + "/" + stored});
        // Shown as typed until the next listing.
        QCOMPARE(w->MSFlexGrid6->TextMatrix(1, 3), typed);
        w->FillGrid6();
        QCOMPARE(w->MSFlexGrid6->TextMatrix(1, 3), listed);
        QCOMPARE(w->MSFlexGrid6->TextMatrix(1, 4), listed);
    }

    void anInsertSelectsTheNewPath() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S1");
        click(w->Command20[0]);
        // The steps are out of reach while the path is entered.
        for (QPushButton* b : w->Command25) {
            QVERIFY(!b->isEnabled());
        }
        QVERIFY(!w->Command22->isEnabled());
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
        QCOMPARE(w->Text7[2]->text(), QStringLiteral("0"));
        typePath(w, "O'Brien", "它's", "100", "-5", 2);
        w->Text7[4]->setText("说'明");
        click(w->Command20[1]);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, kStored).last(),
                 QStringLiteral("O'Brien|它's|100|-5|说'明|2026-03-09|NULL|S1|管理类"));
        QCOMPARE(w->MSFlexGrid6->Rows(), 4);
        QCOMPARE(w->MSFlexGrid6->Row(), 3);
        QCOMPARE(gridRows(w->MSFlexGrid6, 0, 8).last(),
                 QStringLiteral("3|O'Brien|它's|100|-5|管理类|2026-03-09||说'明"));
        QCOMPARE(w->Command20[0]->text(), QStringLiteral("新增"));
        QVERIFY(w->Text7[0]->isReadOnly());
        // Its steps: none yet, so a first one is proposed.
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
        QCOMPARE(w->Command25[0]->text(), QStringLiteral("取消"));
        QVERIFY(w->Command25[0]->isEnabled() && w->Command25[1]->isEnabled());
        QVERIFY(!w->Command25[2]->isEnabled());
        QCOMPARE(w->Text8[0]->text(), QStringLiteral("1"));

        // The next listing reads it back the same.
        w->FillGrid6();
        clickRow(w->MSFlexGrid6, 3);
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("O'Brien"));
        QCOMPARE(w->Text7[4]->text(), QStringLiteral("说'明"));
        QCOMPARE(w->Combo15->currentText(), QStringLiteral("管理类"));
    }

    void cancelReturnsToTheSelectedPath() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S1");
        clickRow(w->MSFlexGrid6, 2);
        click(w->Command20[0]);
        QVERIFY(w->Text7[0]->text().isEmpty());
        click(w->Command20[0]);
        QCOMPARE(w->Command20[0]->text(), QStringLiteral("新增"));
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("A2"));
        QVERIFY(w->Text7[0]->isReadOnly());
        QVERIFY(w->Command25[0]->isEnabled());
        QVERIFY(script.messages().isEmpty());
    }

    void editWritesTheCurrentPath() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S1");
        w->Text7[1]->setText("改名");
        w->Text7[2]->setText("50");
        w->Text7[3]->setText("");
        w->Text7[4]->setText("新备注");
        w->Combo15->setCurrentIndex(1);
        click(w->Command20[1]);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, kStored).first(),
                 QStringLiteral("A1|改名|50|0|新备注|2026-01-01|NULL|S1|工程类"));
        QCOMPARE(gridRows(w->MSFlexGrid6, 0, 8).first(),
                 QStringLiteral("1|A1|改名|50||工程类|2026-01-01||新备注"));
        QCOMPARE(w->Command20[0]->text(), QStringLiteral("新增"));

        // The path is gone meanwhile: said so, and the list read again.
        db_->exec("DELETE FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'A1'");
        script.expectMessage("该审批路径已不存在，列表将重新读取");
        click(w->Command20[1]);
        QCOMPARE(column(w->MSFlexGrid6, 1), QStringList{"A2"});
    }

    void withoutASystemOrAPathTheEditorDoesNothing() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openBudget();
        w->SSTab1->setCurrentIndex(4);
        typePath(w, "N1", "名", "1", "1", 0);
        for (QPushButton* b : w->Command20) {
            click(b);
        }
        click(w->Command20[1]);
        QCOMPARE(table(*db_, "SELECT COUNT(*) FROM 预算调整审批路径设置"), QStringList{"3"});
        // Not even the editor changes.
        QCOMPARE(w->Command20[0]->text(), QStringLiteral("新增"));
        QStringList typed;
        for (const QLineEdit* box : w->Text7) {
            typed << box->text();
        }
        QCOMPARE(typed, (QStringList{"N1", "名", "1", "1", ""}));

        // A system without paths: "取消" leaves no path to save to.
        clickRow(w->MSFlexGrid1, testsupport::rowOf(w->MSFlexGrid1, 1, "S3"));
        click(w->Command20[0]);
        QCOMPARE(w->Command20[0]->text(), QStringLiteral("新增"));
        click(w->Command20[1]);
        QCOMPARE(table(*db_, "SELECT COUNT(*) FROM 预算调整审批路径设置"), QStringList{"3"});
        QVERIFY(script.messages().isEmpty());
    }

    void stopAsksFirst() {
        addPaths(*db_);
        testsupport::fixClock(QDate(2026, 4, 30));
        InteractionScript script;
        W* w = openOn("S1");
        script.expectMessage("确认要终止A1号审批路径设置？", ui::Answer::No);
        click(w->Command20[2]);
        QCOMPARE(shown(script).buttons, ui::Buttons::YesNo);
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(table(*db_, "SELECT 终止日期 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'A1'"),
                 QStringList{"NULL"});
        script.expectMessage("确认要终止A1号审批路径设置？", ui::Answer::Yes);
        click(w->Command20[2]);
        QCOMPARE(table(*db_, "SELECT 终止日期 FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'A1'"),
                 QStringList{"2026-04-30"});
        QCOMPARE(w->MSFlexGrid6->TextMatrix(1, 7), QStringLiteral("2026-04-30"));
        QCOMPARE(w->MSFlexGrid6->Rows(), 3);
        // A stopped path takes a new date.
        clickRow(w->MSFlexGrid6, 2);
        script.expectMessage("A2", ui::Answer::Yes);
        click(w->Command20[2]);
        QCOMPARE(w->MSFlexGrid6->TextMatrix(2, 7), QStringLiteral("2026-04-30"));
    }

    // Every text of the list shows whole with 90 twips to spare, 说明 and a stop date written
    // later included; the ID column is hidden.
    void listedTextsShowWhole() {
        addPaths(*db_);
        db_->exec(
            "UPDATE 预算调整审批路径设置 SET 说明 = '一年一度的利润调整审批' WHERE "
            "审批路径编号 = 'A1'");
        testsupport::fixClock(QDate(2026, 4, 30));
        InteractionScript script;
        W* w = openOn("S2");
        platform::FlexGrid* grid = w->MSFlexGrid6;
        const auto checkWhole = [&](int row, int col) {
            const QString text = grid->TextMatrix(row, col);
            QVERIFY2(
                grid->ColWidth(col) >= grid->TextWidth(text, w->font()) + 90,
                qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(col).arg(text)));
        };
        script.expectMessage("确认要终止B1号审批路径设置？", ui::Answer::Yes);
        click(w->Command20[2]);
        checkWhole(1, 7);

        clickRow(w->MSFlexGrid1, testsupport::rowOf(w->MSFlexGrid1, 1, "S1"));
        QCOMPARE(grid->Rows(), 3);
        for (int row = 1; row < grid->Rows(); ++row) {
            for (int col = 0; col <= 8; ++col) {
                checkWhole(row, col);
            }
        }
        QCOMPARE(grid->ColWidth(9), 0);
        QVERIFY(grid->isColumnHidden(9));
    }

    void deletingTheOnlyPathEmptiesTheTab() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S2");
        script.expectMessage("确认要删除B1号审批路径设置？", ui::Answer::Yes);
        click(w->Command20[3]);
        QCOMPARE(table(*db_, "SELECT 审批路径编号 FROM 预算调整审批路径设置 ORDER BY ID"),
                 (QStringList{"A1", "A2"}));
        QCOMPARE(steps(*db_, "B1"), QString());
        QCOMPARE(steps(*db_, "A1"), QStringLiteral("1:0101:P02 2:0101:P02"));
        QCOMPARE(w->MSFlexGrid6->Rows(), 1);
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
        QCOMPARE(w->Command20[0]->text(), QStringLiteral("取消"));
        QStringList boxes;
        for (const QLineEdit* box : w->Text7) {
            boxes << box->text();
        }
        QCOMPARE(boxes, (QStringList{"", "", "0", "0", ""}));
        QVERIFY(!w->Text7[0]->isReadOnly());
        QVERIFY(!w->Command20[2]->isEnabled() && !w->Command20[3]->isEnabled());
        for (QPushButton* b : w->Command25) {
            QVERIFY(!b->isEnabled());
        }
    }

    void deletingOneOfSeveralSelectsTheNext() {
        addPaths(*db_);
        addPath(*db_, "A3", "S1", 3);
        InteractionScript script;
        W* w = openOn("S1");
        script.expectMessage("确认要删除A1号审批路径设置？", ui::Answer::No);
        click(w->Command20[3]);
        QCOMPARE(w->MSFlexGrid6->Rows(), 4);
        script.expectMessage("确认要删除A1号审批路径设置？", ui::Answer::Yes);
        click(w->Command20[3]);
        QCOMPARE(steps(*db_, "A1"), QString());
        QCOMPARE(steps(*db_, "A3").count(':'), 6);
        QCOMPARE(gridRows(w->MSFlexGrid6, 0, 1), (QStringList{"1|A2", "2|A3"}));
        QCOMPARE(w->MSFlexGrid6->Row(), 1);
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("A2"));
        // The last row deleted: the one before it is selected with its steps.
        clickRow(w->MSFlexGrid6, 2);
        script.expectMessage("A3", ui::Answer::Yes);
        click(w->Command20[3]);
        QCOMPARE(column(w->MSFlexGrid6, 1), QStringList{"A2"});
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("A2"));
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
    }

    // Another console deletes a record and adds it again under the same code, with a step of
    // its own; the user clicks the row the window still lists: nothing of the new record's is
    // listed, the user is told once and the list is read again.
    void aStaleSystemPickListsNothingOfTheNewOne() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openBudget();
        db_->exec("DELETE FROM 预算体系索引 WHERE 体系编号 = 'S1'");
        db_->exec("DELETE FROM 预算调整审批路径 WHERE 审批路径编号 IN ('A1', 'A2')");
        db_->exec("DELETE FROM 预算调整审批路径设置 WHERE 体系编号 = 'S1'");
        addSystem(*db_, {"S1", "新一号体系"});
        addPath(*db_, "N1", "S1", 1);
        script.expectMessage("该预算体系已不存在，列表将重新读取");
        clickRow(w->MSFlexGrid1, testsupport::rowOf(w->MSFlexGrid1, 1, "S1"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(w->MSFlexGrid6->Rows(), 1);
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
        QCOMPARE(w->SelectedSystemID, 0);
        QCOMPARE(column(w->MSFlexGrid1, 2), (QStringList{"二号体系", "三号体系", "新一号体系"}));
    }

    void aStalePathPickListsNothingOfTheNewOne() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S1");
        db_->exec("DELETE FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'A2'");
        addPath(*db_, "A2", "S1", 0);
        db_->exec(
            "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES "
            "('A2', 1, '0101', 'P03')");
        script.expectMessage("该审批路径已不存在，列表将重新读取");
        clickRow(w->MSFlexGrid6, 2);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(!column(w->MSFlexGrid5, 4).contains(QStringLiteral("P03")));
        // Read again: the first path is shown with its own steps.
        QCOMPARE(column(w->MSFlexGrid6, 1), (QStringList{"A1", "A2"}));
        QCOMPARE(w->Text7[0]->text(), QStringLiteral("A1"));
        QCOMPARE(column(w->MSFlexGrid5, 4), (QStringList{"P02", "P02"}));
    }

    // Another console replaces the system with a new one of the same number, with a path of its
    // own: a click on a path still listed finds the path gone, then the system, and lists none
    // of the new system's paths.
    void aStalePathPickOfASystemAddedAgainListsNoneOfItsPaths() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S1");
        db_->exec("DELETE FROM 预算体系索引 WHERE 体系编号 = 'S1'");
        db_->exec("DELETE FROM 预算调整审批路径设置 WHERE 体系编号 = 'S1'");
        addSystem(*db_, {"S1", "新一号体系"});
        addPath(*db_, "N1", "S1", 1);
        script.expectMessage("该审批路径已不存在，列表将重新读取");
        script.expectMessage("该预算体系已不存在，列表将重新读取");
        clickRow(w->MSFlexGrid6, 2);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(w->MSFlexGrid6->Rows(), 1);
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
        QVERIFY(w->Text7[0]->text().isEmpty());
        QCOMPARE(w->SelectedSystemID, 0);
    }

    // The plan steps cannot be read when another system is picked: one box, once the read's
    // transaction is over, and nothing of the system shown before stays listed or shown.
    void aFailedReadOfAPickShowsNoSystem() {
        addPaths(*db_);
        InteractionScript script;
        W* w = openOn("S2");
        QCOMPARE(column(w->MSFlexGrid6, 1), QStringList{"B1"});
        QCOMPARE(w->MSFlexGrid5->Rows(), 2);
        db_->exec("DROP TABLE 预算审核路径设置");
        script.expectMessage("预算审核路径设置");
        clickRow(w->MSFlexGrid1, testsupport::rowOf(w->MSFlexGrid1, 1, "S3"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(!shown(script).text.contains("程序错误"));
        QCOMPARE(w->MSFlexGrid6->Rows(), 1);
        QCOMPARE(w->MSFlexGrid5->Rows(), 1);
        QVERIFY(w->Text7[0]->text().isEmpty());
        QVERIFY(w->Text2[14]->text().isEmpty());
        QCOMPARE(w->SelectedSystemID, 0);
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));
    }

    // The steps cannot be deleted: path, steps and list stay as they were.
    void aFailedDeleteChangesNothing() {
        addPaths(*db_);
        db_->exec(
            "CREATE TRIGGER keep BEFORE DELETE ON 预算调整审批路径 BEGIN "
            "SELECT RAISE(ABORT, '不能删除'); END");
        InteractionScript script;
        W* w = openOn("S1");
        script.expectMessage("A1", ui::Answer::Yes);
        script.expectMessage("不能删除");
        click(w->Command20[3]);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(table(*db_, "SELECT COUNT(*) FROM 预算调整审批路径设置"), QStringList{"3"});
        QCOMPARE(steps(*db_, "A1"), QStringLiteral("1:0101:P02 2:0101:P02"));
        QCOMPARE(column(w->MSFlexGrid6, 1), (QStringList{"A1", "A2"}));

        // With the connection gone a delete shows its box and the tables stay.
        gConn.close();
        script.expectMessage("A1", ui::Answer::Yes);
        script.expectMessage(QString());
        click(w->Command20[3]);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QVERIFY(script.unexpected().isEmpty());
        gConn.open(gConnString);
        QCOMPARE(table(*db_, "SELECT COUNT(*) FROM 预算调整审批路径设置"), QStringList{"3"});
        QCOMPARE(column(w->MSFlexGrid6, 1), (QStringList{"A1", "A2"}));
    }
};

QELMORA_TEST_SUITE(TestBudgetPaths)
#include "tst_budget_paths.moc"
