/*
 * Drives the adjustment category dialog as a user would, against a fresh fixture database with the
 * organization loaded before each test. Command1 toggles between 新增 and 取消 (entering add mode and
 * going back), and Command2 saves the boxes Text1[0] and Text1[1]. Command4 deletes the selected
 * row after a Yes/No question. The InteractionScript records and answers the message boxes. Each
 * test compares the stored rows read through kStored with the grid and the button states, and the
 * last test opens the dialog modally from the budget window.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "adjustment_test.h"
#include "budget/adjustment_categories.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "platform/flex_grid.h"

using adjusttest::items;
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
using D = frm预算调整科目类别设置;

namespace {

// Ordered by ID, so a deleted row leaves a gap in the IDs; a NULL description reads back as the
// text NULL.
const QString kStored =
    QStringLiteral("SELECT ID, 科目类别, 说明 FROM 预算调整科目类别 ORDER BY ID");

// In a fresh database the names get IDs 1, 2, and so on in list order, which the expected rows
// rely on.
void addCategories(FixtureDb& db, const QStringList& names) {
    for (const QString& name : names) {
        db.exec("INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES (?, ?)",
                {name, name + QStringLiteral("说明")});
    }
}

// The test keeps driving the dialog after Show returns.
D* openDialog() {
    D& dialog = platform::forms::instance<D>();
    dialog.Show();
    return &dialog;
}

}  // namespace

class TestBudgetCategories : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        // A new database per test keeps identities starting at 1 in every test.
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::startWindowTest(*db_);
    }
    void cleanup() { testsupport::endWindowTest(db_); }

    void anEmptyTableOpensInAddMode() {
        // With no rows the grid holds only its header, and the dialog starts in add mode with
        // delete disabled. A name containing a quote is stored unchanged, an empty description is
        // kept as NULL, and the save leaves add mode.
        InteractionScript script;
        D* d = openDialog();
        QCOMPARE(d->caption(), QStringLiteral("预算调整科目类别设置"));
        QCOMPARE(d->size(), QSize(337, 252));
        QCOMPARE(d->MSFlexGrid1->Rows(), 1);
        QCOMPARE(d->MSFlexGrid1->TextMatrix(0, 1), QStringLiteral("科目类型   "));
        QCOMPARE(d->Command1->text(), QStringLiteral("取消"));
        QVERIFY(!d->Command4->isEnabled());
        d->Text1[0]->setText("材料'类");
        click(d->Command2);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, kStored), QStringList{"1|材料'类|NULL"});
        QCOMPARE(gridRows(d->MSFlexGrid1), QStringList{"1|材料'类||1"});
        QCOMPARE(d->Command1->text(), QStringLiteral("新增"));
        QVERIFY(d->Command4->isEnabled());
    }

    void opensShowingTheRowItMarks() {
        addCategories(*db_, {"工程类", "管理类"});
        InteractionScript script;
        D* d = openDialog();
        QCOMPARE(gridRows(d->MSFlexGrid1),
                 (QStringList{"1|工程类|工程类说明|1", "2|管理类|管理类说明|2"}));
        // The last row is the one selected on opening, and its texts fill the boxes.
        QCOMPARE(d->MSFlexGrid1->Row(), 2);
        QCOMPARE(d->Command1->text(), QStringLiteral("新增"));
        QVERIFY(d->Command4->isEnabled());
        QCOMPARE(d->Text1[0]->text(), QStringLiteral("管理类"));
        QCOMPARE(d->Text1[1]->text(), QStringLiteral("管理类说明"));
        d->Text1[0]->setText("覆盖");
        click(d->Command2);
        // Saving outside add mode overwrites row 2 rather than adding a third row.
        QCOMPARE(table(*db_, kStored), (QStringList{"1|工程类|工程类说明", "2|覆盖|管理类说明"}));
        QCOMPARE(gridRows(d->MSFlexGrid1).last(), QStringLiteral("2|覆盖|管理类说明|2"));
        QVERIFY(script.messages().isEmpty());

        // A loaded row is changed, its description emptied to NULL.
        clickRow(d->MSFlexGrid1, 1);
        QCOMPARE(d->Text1[1]->text(), QStringLiteral("工程类说明"));
        d->Text1[0]->setText("工程'类");
        d->Text1[1]->clear();
        click(d->Command2);
        QCOMPARE(table(*db_, kStored).first(), QStringLiteral("1|工程'类|NULL"));
        QCOMPARE(gridRows(d->MSFlexGrid1).first(), QStringLiteral("1|工程'类||1"));
        QCOMPARE(d->Command1->text(), QStringLiteral("新增"));
        // "新增" twice returns to the row.
        click(d->Command1);
        QVERIFY(!d->Command4->isEnabled());
        d->Text1[0]->setText("别的");
        // The second click discards 别的 and refills the boxes from the selected row.
        click(d->Command1);
        QCOMPARE(d->Text1[0]->text(), QStringLiteral("工程'类"));
        QVERIFY(d->Command4->isEnabled());
    }

    // The duplicate check ignores case and a trailing space ("AB " matches ab), and blank text
    // counts as empty. 全部科目 is refused although no stored row holds it. The message repeats the
    // text exactly as typed, trailing space included.
    void refusedTexts_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("add empty") << true << ""
                                   << "请输入科目类别";
        QTest::newRow("add blank") << true << "  "
                                   << "请输入科目类别";
        QTest::newRow("add duplicate") << true << "AB "
                                       << "AB 科目类别已经设置";
        QTest::newRow("add 全部科目") << true << "全部科目"
                                      << "全部科目科目类别已经设置";
        QTest::newRow("edit empty") << false << ""
                                    << "请输入科目类别";
        QTest::newRow("edit to another row's") << false << "ab"
                                               << "ab科目类别已经设置";
        QTest::newRow("edit to 全部科目") << false << "全部科目 "
                                          << "全部科目 科目类别已经设置";
    }
    void refusedTexts() {
        QFETCH(bool, adding);
        QFETCH(QString, text);
        QFETCH(QString, message);
        addCategories(*db_, {"ab", "cd"});
        InteractionScript script;
        D* d = openDialog();
        // Row 2 (cd) is selected first, so the edit rows rename cd, and "ab" collides with row 1.
        clickRow(d->MSFlexGrid1, 2);
        if (adding) {
            click(d->Command1);
        }
        d->Text1[0]->setText(text);
        script.expectMessage(message);
        click(d->Command2);
        QCOMPARE(script.messageTexts(), QStringList{message});
        // The refusal box has no title and no icon, nothing is written, and the dialog stays in
        // its mode.
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(table(*db_, kStored), (QStringList{"1|ab|ab说明", "2|cd|cd说明"}));
        QCOMPARE(d->Command1->text(), adding ? QStringLiteral("取消") : QStringLiteral("新增"));
    }

    // Changing only the case of a row's own name is accepted, so the duplicate check leaves out
    // the row being edited.
    void aRowKeepsItsOwnText() {
        addCategories(*db_, {"ab"});
        InteractionScript script;
        D* d = openDialog();
        clickRow(d->MSFlexGrid1, 1);
        d->Text1[0]->setText("AB");
        click(d->Command2);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(table(*db_, kStored), QStringList{"1|AB|ab说明"});
    }

    // The path stores its category as text, so renaming ab and deleting cd leave the path's 'ab'
    // as it was. Answering No keeps all three rows plus the header. After Yes the grid renumbers,
    // while ID 3 stays in the table.
    void renamesAndDeletesChangeNoPath() {
        addSystem(*db_, {"S1", "一号体系"});
        addPath(*db_, "A1", "S1", 0);
        db_->exec("UPDATE 预算调整审批路径设置 SET 科目类别 = 'ab'");
        addCategories(*db_, {"ab", "cd", "ef"});
        InteractionScript script;
        D* d = openDialog();
        clickRow(d->MSFlexGrid1, 1);
        d->Text1[0]->setText("新名");
        click(d->Command2);
        // The middle one of three: the last becomes 2.
        clickRow(d->MSFlexGrid1, 2);
        script.expectMessage("确认删除“cd”科目类别?", ui::Answer::No);
        click(d->Command4);
        QCOMPARE(d->MSFlexGrid1->Rows(), 4);
        script.expectMessage("确认删除“cd”科目类别?", ui::Answer::Yes);
        click(d->Command4);
        QCOMPARE(shown(script).buttons, ui::Buttons::YesNo);
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(gridRows(d->MSFlexGrid1, 0, 1), (QStringList{"1|新名", "2|ef"}));
        // The selection stays at position 2, now held by the row that was third.
        QCOMPARE(d->MSFlexGrid1->Row(), 2);
        QVERIFY(d->Command4->isEnabled());
        QCOMPARE(table(*db_, kStored), (QStringList{"1|新名|ab说明", "3|ef|ef说明"}));
        QCOMPARE(table(*db_, "SELECT 科目类别 FROM 预算调整审批路径设置"), QStringList{"ab"});
        // The boxes show the row that took the deleted one's place.
        QCOMPARE(d->Text1[0]->text(), QStringLiteral("ef"));
        QCOMPARE(d->Text1[1]->text(), QStringLiteral("ef说明"));
    }

    void deletingTheLastRowEntersAddMode() {
        addCategories(*db_, {"ab"});
        InteractionScript script;
        D* d = openDialog();
        clickRow(d->MSFlexGrid1, 1);
        script.expectMessage("ab", ui::Answer::Yes);
        click(d->Command4);
        // Deleting the only row leaves just the header and switches to add mode. Saving empty is
        // then refused, and the next save inserts cd with a NULL description.
        QCOMPARE(d->MSFlexGrid1->Rows(), 1);
        QCOMPARE(d->Command1->text(), QStringLiteral("取消"));
        QVERIFY(!d->Command4->isEnabled());
        // Nothing to go back to, and nothing of the deleted category to add again.
        QVERIFY(!d->Command1->isEnabled());
        QCOMPARE(d->Text1[0]->text(), QString());
        QCOMPARE(d->Text1[1]->text(), QString());
        script.expectMessage("请输入科目类别");
        click(d->Command2);
        QVERIFY(table(*db_, kStored).isEmpty());
        d->Text1[0]->setText("cd");
        click(d->Command2);
        QCOMPARE(table(*db_, "SELECT 科目类别, 说明 FROM 预算调整科目类别"),
                 QStringList{"cd|NULL"});
        QCOMPARE(d->Command1->text(), QStringLiteral("新增"));
        QVERIFY(d->Command1->isEnabled());
        QVERIFY(script.unexpected().isEmpty());
    }

    void aRowGoneMeanwhileIsReported() {
        addCategories(*db_, {"ab", "cd"});
        InteractionScript script;
        D* d = openDialog();
        clickRow(d->MSFlexGrid1, 1);
        // The row is deleted behind the dialog's back, so saving row 1 finds it gone, reports it
        // and rereads the list, leaving only cd.
        db_->exec("DELETE FROM 预算调整科目类别 WHERE ID = 1");
        script.expectMessage("该科目类别已不存在，列表将重新读取");
        click(d->Command2);
        QCOMPARE(column(d->MSFlexGrid1, 1), QStringList{"cd"});
        // A failing statement shows the window's box.
        gConn.close();
        script.expectMessage(QString());
        click(d->Command1);
        d->Text1[0]->setText("新");
        click(d->Command2);
        // With the connection closed the insert fails and the box carries the 系统提示 title; after
        // reopening, the grid still holds only the header and cd.
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        gConn.open(gConnString);
        QCOMPARE(d->MSFlexGrid1->Rows(), 2);
    }

    void theBudgetWindowRefillsItsListAfterClosing() {
        addSystem(*db_, {"S1", "一号体系"});
        addCategories(*db_, {"ab"});
        InteractionScript script;
        Frm预算计划体系设置* w = adjusttest::openOn("S1");
        // Index 1 selects ab before the dialog opens; after the refill no entry is selected.
        w->Combo15->setCurrentIndex(1);
        const bool shownModal = testsupport::whileModal<D>([&] { click(w->Command19); },
                                                           [](D& d) {
                                                               QVERIFY(d.isModal());
                                                               // Enter add mode, type cd, save, then leave through
                                                               // Command3.
                                                               click(d.Command1);
                                                               d.Text1[0]->setText("cd");
                                                               click(d.Command2);
                                                               click(d.Command3);
                                                           });
        QVERIFY(shownModal);
        QVERIFY(platform::forms::existing<D>() == nullptr);
        // The list is reread with 全部科目 first, then the stored categories, including the new cd.
        QCOMPARE(items(w->Combo15), (QStringList{"全部科目", "ab", "cd"}));
        QCOMPARE(w->Combo15->currentIndex(), -1);
        // Esc leaves as "退出" does.
        QVERIFY(testsupport::whileModal<D>([&] { click(w->Command19); },
                                           [](D& d) {
                                               d.Text1[0]->setFocus();
                                               QTest::keyClick(d.Text1[0], Qt::Key_Escape);
                                               QVERIFY(platform::forms::existing<D>() == nullptr);
                                           }));
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestBudgetCategories)
#include "tst_budget_categories.moc"
