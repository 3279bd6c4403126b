/*
 * Qt Test suite that drives the supplier-category dialog `D` against a fresh fixture database for
 * each test. Each test seeds rows in 供方类别 and 供方信息, shows the dialog modally through `withDialog`,
 * and clicks cells, types and presses keys on it. It then checks the grid, the button text and the
 * tables afterwards. `InteractionScript` collects message boxes, and expected texts are registered
 * before the dialog opens. The last test opens the supplier window from the menu to check how
 * category codes reach its combo box.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "contracts/supplier_categories.h"
#include "contracts/suppliers.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "platform/form.h"
#include "window_test.h"

using testsupport::click;
using testsupport::clickCell;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::rowOf;
using testsupport::table;
using D = frmKC供应商类别设置;

namespace {

const QString kDuplicate = QStringLiteral("代号重复，请重新输入！");
// Ordered by ID, so `table()` lists rows in insertion order, not by code: in
// listsByCodeAndFlipsMarks "02" is added first and stays first in the table although the grid
// shows "01" first.
const QString kCategories =
    QStringLiteral("SELECT 供方类别编号, 类别名称, 物资, 服务 FROM 供方类别 ORDER BY ID");

// Marks are stored as ints and any nonzero shows as ●: services 7 displays ●, and after flipping
// and saving the row holds 1 or 0.
void addCategory(FixtureDb& db, const QVariant& code, const QVariant& name, int goods,
                 int services) {
    db.exec(QStringLiteral("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES "
                           "(?, ?, ?, ?)"),
            {code, name, goods, services});
}

// The category is a `QVariant` so a test can leave it null or store a variant spelling such as "a1
// ".
void addSupplier(FixtureDb& db, const QString& code, const QVariant& category) {
    db.exec(QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES "
                           "(?, '某公司', ?, '2020-01-01')"),
            {code, category});
}

// Shows the dialog modal, as the supplier window does, and runs the steps while it is up.
void withDialog(const std::function<void(D&)>& steps) {
    // `whileModal` runs the first lambda, which blocks in `ShowModal`, and runs `steps` while the
    // dialog is up; `QVERIFY` fails the calling test if it returns false.
    QVERIFY(testsupport::whileModal<D>(
        [] {
            auto& d = platform::forms::instance<D>();
            d.ShowModal();
        },
        steps));
}

void typeInto(QLineEdit* box, const QString& text) {
    // Selecting all first makes the typed text replace the field: editing "01" to "A2" yields
    // "A2", not "01A2".
    box->selectAll();
    testsupport::typeText(box, text);
}

void pressEnter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}

}  // namespace

class TestSupplierCategories : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        // Each test gets its own `FixtureDb`, so rows one test adds never reach another; `cleanup`
        // hands the same pointer to `endWindowTest`.
        db_ = std::make_unique<FixtureDb>();
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void anEmptyTableOpensInAddMode() {
        InteractionScript script;
        withDialog([&](D& d) {
            QCOMPARE(d.caption(), QStringLiteral("供应商类别设置"));
            // With no categories the grid shows one blank row numbered 1 with both marks ○, and
            // the first button reads 取消, i.e. the dialog is already adding.
            QCOMPARE(gridRows(d.MSFlexGrid1, 0, 4), (QStringList{"1|||○|○"}));
            QCOMPARE(d.Command1->text(), QStringLiteral("取消"));
            QVERIFY(d.Text1->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), d.Text1);
            // The only row stays until it is saved.
            click(d.Command1);
            // Two rows are the header plus the unsaved new row.
            QCOMPARE(d.MSFlexGrid1->Rows(), 2);
            QCOMPARE(d.Command1->text(), QStringLiteral("取消"));

            clickCell(d.MSFlexGrid1, 1, 1);
            QVERIFY(d.Text1->isVisible());
            d.Text1->setFocus();
            typeInto(d.Text1, QStringLiteral("A 1"));
            QCOMPARE(d.MSFlexGrid1->TextMatrix(1, 1), QStringLiteral("A 1"));
            // Return in the code editor hides it and moves to the name editor; Return there hides
            // it and leaves column 3 current.
            pressEnter(d.Text1);
            QVERIFY(!d.Text1->isVisible());
            QVERIFY(d.Text2->isVisible());
            QCOMPARE(QApplication::focusWidget(), d.Text2);
            typeInto(d.Text2, QStringLiteral("O'Brien"));
            pressEnter(d.Text2);
            QVERIFY(!d.Text2->isVisible());
            QCOMPARE(d.MSFlexGrid1->Col(), 3);
            // Clicking column 4 flips the services mark ○ to ●, which is why the saved row reads
            // 0|1.
            clickCell(d.MSFlexGrid1, 1, 4);
            click(d.Command2);
            QCOMPARE(d.Command1->text(), QStringLiteral("新增"));
            // Hidden column 5 receives the row's database ID on save, here the largest ID in the
            // table.
            QCOMPARE(d.MSFlexGrid1->TextMatrix(1, 5),
                     db_->conn().scalar("SELECT max(ID) FROM 供方类别").toString());
            click(d.Command3);
        });
        // The blank in the code and the quote in the name are stored as typed.
        QCOMPARE(table(kCategories), (QStringList{"A 1|O'Brien|0|1"}));
        QVERIFY(script.messages().isEmpty());
    }

    void listsByCodeAndFlipsMarks() {
        addCategory(*db_, QStringLiteral("02"), QStringLiteral("服务"), 0, 7);
        addCategory(*db_, QStringLiteral("01"), QVariant(), 1, 0);
        withDialog([&](D& d) {
            // The grid sorts by code and shows a null name as empty; the last row is current on
            // opening.
            QCOMPARE(gridRows(d.MSFlexGrid1, 0, 4), (QStringList{"1|01||●|○", "2|02|服务|○|●"}));
            QCOMPARE(d.MSFlexGrid1->ColWidth(5), 0);
            QCOMPARE(d.MSFlexGrid1->Row(), 2);
            QCOMPARE(d.Command1->text(), QStringLiteral("新增"));
            clickCell(d.MSFlexGrid1, 2, 3);
            clickCell(d.MSFlexGrid1, 2, 4);
            // Entry 1 of the list is grid row 2, whose marks were flipped from ○|● to ●|○ before
            // saving.
            QCOMPARE(gridRows(d.MSFlexGrid1, 3, 4).at(1), QStringLiteral("●|○"));
            click(d.Command2);
            // Flips row 01's goods 1 to 0, so the second save stores "01||0|0".
            clickCell(d.MSFlexGrid1, 1, 3);
            click(d.Command2);
            click(d.Command3);
        });
        QCOMPARE(table(kCategories), (QStringList{"02|服务|1|0", "01||0|0"}));
    }

    void leavingTheNewRowDropsIt() {
        addCategory(*db_, QStringLiteral("01"), QStringLiteral("物资"), 1, 0);
        addCategory(*db_, QStringLiteral("02"), QStringLiteral("服务"), 0, 1);
        withDialog([&](D& d) {
            click(d.Command1);
            // Header, two stored rows and the new one.
            QCOMPARE(d.MSFlexGrid1->Rows(), 4);
            typeInto(d.Text1, QStringLiteral("03"));
            // A click on another row drops the new one and puts its editor away.
            clickCell(d.MSFlexGrid1, 1, 3);
            QCOMPARE(d.MSFlexGrid1->Rows(), 3);
            QCOMPARE(d.Command1->text(), QStringLiteral("新增"));
            QVERIFY(!d.Text1->isVisible());
            // The click that dropped the new row still flipped 01's goods mark; it is never saved,
            // so the table keeps 1.
            QCOMPARE(d.MSFlexGrid1->TextMatrix(1, 3), QStringLiteral("○"));

            // "取消" removes the new row when others are left.
            click(d.Command1);
            // The second click is 取消 on the new row: three rows remain and the last stored row
            // becomes current.
            click(d.Command1);
            QCOMPARE(d.MSFlexGrid1->Rows(), 3);
            QCOMPARE(d.MSFlexGrid1->Row(), 2);
            QCOMPARE(d.Command1->text(), QStringLiteral("新增"));
            click(d.Command3);
        });
        QCOMPARE(table(kCategories), (QStringList{"01|物资|1|0", "02|服务|0|1"}));
    }

    void editorsBelongToTheirRow() {
        addCategory(*db_, QStringLiteral("01"), QStringLiteral("物资"), 1, 0);
        addCategory(*db_, QStringLiteral("02"), QStringLiteral("服务"), 0, 1);
        withDialog([&](D& d) {
            // Clicking the name column opens `Text2` loaded with that cell's text.
            clickCell(d.MSFlexGrid1, 1, 2);
            QVERIFY(d.Text2->isVisible());
            QCOMPARE(d.Text2->text(), QStringLiteral("物资"));
            // Another row becoming current, by a click or a key, puts the editor away.
            clickCell(d.MSFlexGrid1, 2, 3);
            QVERIFY(!d.Text2->isVisible());
            clickCell(d.MSFlexGrid1, 1, 1);
            QVERIFY(d.Text1->isVisible());
            d.MSFlexGrid1->setFocus();
            QTest::keyClick(d.MSFlexGrid1, Qt::Key_Down);
            QCOMPARE(d.MSFlexGrid1->Row(), 2);
            QVERIFY(!d.Text1->isVisible());
            // The code typed nowhere; the cell keeps its stored value after the key move.
            QCOMPARE(d.MSFlexGrid1->TextMatrix(1, 1), QStringLiteral("01"));
            click(d.Command3);
        });
    }

    void addModeSavesTheNewRowWhereverTheCurrentRowIs() {
        addCategory(*db_, QStringLiteral("01"), QStringLiteral("物资"), 1, 0);
        withDialog([&](D& d) {
            click(d.Command1);
            typeInto(d.Text1, QStringLiteral("05"));
            d.MSFlexGrid1->setFocus();
            // The current row moves to the old row, yet the save below still stores the typed row
            // as a new category with ID 2.
            QTest::keyClick(d.MSFlexGrid1, Qt::Key_Up);
            QCOMPARE(d.MSFlexGrid1->Row(), 1);
            click(d.Command2);
            QCOMPARE(d.MSFlexGrid1->TextMatrix(1, 5), QStringLiteral("1"));
            QCOMPARE(d.MSFlexGrid1->TextMatrix(2, 5), QStringLiteral("2"));
            click(d.Command3);
        });
        QCOMPARE(table(kCategories), (QStringList{"01|物资|1|0", "05||0|0"}));
    }

    // Codes compare as the database compares them: case and trailing blanks do not count.
    void aCodeAnotherCategoryHasIsRefused_data() {
        // Row 0 means a new row via `Command1`; otherwise the code cell of that grid row is
        // edited. The grid sorts ab before cd, so "other row to AB" renames cd and clashes with
        // ab, while "own row to AB" only changes ab's case.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("refused");
        QTest::newRow("new AB ") << 0 << QStringLiteral("AB ") << true;
        QTest::newRow("new ab") << 0 << QStringLiteral("ab") << true;
        QTest::newRow("new ab2") << 0 << QStringLiteral("ab2") << false;
        QTest::newRow("other row to AB") << 2 << QStringLiteral("AB") << true;
        QTest::newRow("own row to AB") << 1 << QStringLiteral("AB") << false;
    }

    void aCodeAnotherCategoryHasIsRefused() {
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(bool, refused);
        addCategory(*db_, QStringLiteral("ab"), QStringLiteral("甲"), 1, 0);
        addCategory(*db_, QStringLiteral("cd"), QStringLiteral("乙"), 0, 1);
        // Snapshot used to prove a refused save leaves the table untouched.
        const QStringList before = table(kCategories);
        InteractionScript script;
        if (refused) {
            script.expectMessage(kDuplicate);
        }
        withDialog([&](D& d) {
            if (row == 0) {
                click(d.Command1);
            } else {
                clickCell(d.MSFlexGrid1, row, 1);
            }
            typeInto(d.Text1, code);
            click(d.Command2);
            // A refused new row stays in add mode (取消); every other case ends back at 新增.
            QCOMPARE(d.Command1->text(),
                     refused && row == 0 ? QStringLiteral("取消") : QStringLiteral("新增"));
            click(d.Command3);
        });
        QCOMPARE(script.messages().size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(table(kCategories), before);
        } else {
            // A loose check: the accepted code appears somewhere in the joined rows.
            QVERIFY(table(kCategories).join(QLatin1Char(',')).contains(code));
        }
    }

    void aChangedCodeIsCarriedToTheSuppliers() {
        addCategory(*db_, QStringLiteral("A1"), QStringLiteral("甲"), 1, 0);
        addCategory(*db_, QStringLiteral("B1"), QStringLiteral("乙"), 0, 1);
        addSupplier(*db_, QStringLiteral("S1"), QStringLiteral("A1"));
        // S2's "a1 " differs from A1 only by case and a trailing blank, and it is renamed too; S3
        // on B1 is left alone.
        addSupplier(*db_, QStringLiteral("S2"), QStringLiteral("a1 "));
        addSupplier(*db_, QStringLiteral("S3"), QStringLiteral("B1"));
        withDialog([&](D& d) {
            clickCell(d.MSFlexGrid1, 1, 1);
            typeInto(d.Text1, QStringLiteral("A2"));
            click(d.Command2);
            click(d.Command3);
        });
        QCOMPARE(table(QStringLiteral("SELECT 类别 FROM 供方信息 ORDER BY ID")),
                 (QStringList{"A2", "A2", "B1"}));
    }

    void aCodeAnotherCategoryKeepsIsNotCarried() {
        // Two categories share a code from before the check existed.
        addCategory(*db_, QStringLiteral("A1"), QStringLiteral("甲"), 1, 0);
        // Same code twice: renaming the first A1 must not move S1, since the second category still
        // holds A1.
        addCategory(*db_, QStringLiteral("A1"), QStringLiteral("甲二"), 1, 0);
        addSupplier(*db_, QStringLiteral("S1"), QStringLiteral("A1"));
        withDialog([&](D& d) {
            clickCell(d.MSFlexGrid1, 1, 1);
            typeInto(d.Text1, QStringLiteral("A2"));
            click(d.Command2);
            click(d.Command3);
        });
        QCOMPARE(table(QStringLiteral("SELECT 类别 FROM 供方信息")), (QStringList{"A1"}));
        // Ordered by ID, the first row is the one renamed.
        QCOMPARE(table(QStringLiteral("SELECT 供方类别编号 FROM 供方类别 ORDER BY ID")),
                 (QStringList{"A2", "A1"}));
    }

    // The suppliers' update failing, the category keeps its old code: both or neither.
    void aFailingSuppliersUpdateKeepsTheOldCode() {
        addCategory(*db_, QStringLiteral("A1"), QStringLiteral("甲"), 1, 0);
        addSupplier(*db_, QStringLiteral("S1"), QStringLiteral("A1"));
        // The trigger aborts every update on 供方信息 with the text 拒绝写入, which the dialog is expected
        // to show.
        db_->exec(
            QStringLiteral("CREATE TRIGGER 拒绝 BEFORE UPDATE ON 供方信息 BEGIN "
                           "SELECT RAISE(ABORT, '拒绝写入'); END"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("拒绝写入"));
        withDialog([&](D& d) {
            clickCell(d.MSFlexGrid1, 1, 1);
            typeInto(d.Text1, QStringLiteral("A2"));
            click(d.Command2);
            click(d.Command3);
        });
        // Zero pending means the expected message was actually shown.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table(kCategories), (QStringList{"A1|甲|1|0"}));
        QCOMPARE(table(QStringLiteral("SELECT 类别 FROM 供方信息")), (QStringList{"A1"}));
    }

    void aCategoryGoneMeanwhileIsReported() {
        addCategory(*db_, QStringLiteral("01"), QStringLiteral("物资"), 1, 0);
        addCategory(*db_, QStringLiteral("02"), QStringLiteral("服务"), 0, 1);
        InteractionScript script;
        script.expectMessage(QStringLiteral("该类别已不存在"));
        withDialog([&](D& d) {
            clickCell(d.MSFlexGrid1, 1, 2);
            typeInto(d.Text2, QStringLiteral("改"));
            // The row is deleted behind the open dialog, so the save finds no category to update.
            db_->exec(QStringLiteral("DELETE FROM 供方类别 WHERE 供方类别编号 = '01'"));
            click(d.Command2);
            // The reported row is dropped from the grid, leaving 02 as row 1.
            QCOMPARE(gridRows(d.MSFlexGrid1, 1, 2), (QStringList{"02|服务"}));
            click(d.Command3);
        });
        QCOMPARE(script.messages().size(), 1);
    }

    void unsavedChangesGoWithExit() {
        addCategory(*db_, QStringLiteral("01"), QStringLiteral("物资"), 1, 0);
        withDialog([&](D& d) {
            clickCell(d.MSFlexGrid1, 1, 2);
            typeInto(d.Text2, QStringLiteral("改"));
            // Flips 01's services mark; neither this nor the name edit is saved before leaving.
            clickCell(d.MSFlexGrid1, 1, 4);
            // Esc puts the editor away first, then leaves.
            clickCell(d.MSFlexGrid1, 1, 1);
            d.Text1->setFocus();
            // The first Esc only hides the editor; the second, on the grid, closes the dialog,
            // after which `existing<D>()` finds no form and the table is unchanged.
            QTest::keyClick(d.Text1, Qt::Key_Escape);
            QVERIFY(!d.Text1->isVisible());
            QTest::keyClick(d.MSFlexGrid1, Qt::Key_Escape);
        });
        QCOMPARE(table(kCategories), (QStringList{"01|物资|1|0"}));
        QVERIFY(platform::forms::existing<D>() == nullptr);
    }

    // A code with an inner blank travels as the item's value: the supplier keeps its link.
    void aCodeWithAnInnerBlankStaysLinked() {
        addCategory(*db_, QStringLiteral("A 1"), QStringLiteral("甲 类"), 1, 0);
        // "A" is a prefix of "A 1", so an item text cut at its first blank would point at the
        // wrong category.
        addCategory(*db_, QStringLiteral("A"), QStringLiteral("乙"), 1, 0);
        addSupplier(*db_, QStringLiteral("S1"), QVariant());
        InteractionScript script;
        auto* w = testsupport::openFromMenu<frm供应商设置>(QStringLiteral("供应商设置"));
        // Each item shows the code and name joined by a blank.
        QCOMPARE(testsupport::items(w->Combo1), (QStringList{"A 1 甲 类", "A 乙"}));
        testsupport::clickRow(w->MSFlexGrid1, 1);
        w->Combo1->setCurrentIndex(0);
        click(w->Command3);
        // After `Command3` the supplier's category is the full code "A 1", and the grid shows the
        // item text.
        QCOMPARE(table(QStringLiteral("SELECT 类别 FROM 供方信息")), (QStringList{"A 1"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 3), QStringLiteral("A 1 甲 类"));
        testsupport::clickRow(w->MSFlexGrid1, 1);
        // Selecting the row again puts the combo back on the "A 1" item, not on "A".
        QCOMPARE(w->Combo1->currentIndex(), 0);
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestSupplierCategories)
#include "tst_supplier_categories.moc"
