#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "suite.h"

#include "charges/bill_types.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "window_test.h"

using testsupport::clickRow;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;

namespace {

const QString kStored = QStringLiteral(
    "SELECT 票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 类别, 说明, 行数, 无票据编号 "
    "FROM 票据类型 ORDER BY ID");

void addType(FixtureDb& db, const QVariantList& values) {
    db.exec(
        QStringLiteral("INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, "
                       "类别, 说明, 行数, 无票据编号) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        values);
}

// An invoice type, a fixed-denomination receipt type, and one with NULL columns.
void addTypes(FixtureDb& db) {
    addType(db, {"01", "普通发票", 0, 0, 50, 1000, "发票", "物业费", 8, 0});
    addType(db, {"02", "定额收据", 1, 10, 100, 10, "收据", "停车", 0, 1});
    addType(db, {"03", "旧票", 0, QVariant(), 20, 0, QVariant(), QVariant(), 0, 0});
}

frm票据类型设置* openTypes() {
    return testsupport::openFromMenu<frm票据类型设置>(QStringLiteral("票据类型设置"));
}

using testsupport::click;

// The boxes of a new type, as a user fills them.
void fill(frm票据类型设置* w, const QString& code, const QString& count = QStringLiteral("50")) {
    w->Text1->setText(code);
    w->Text2->setText(QStringLiteral("类型") + code);
    w->Text4->setText(count);
}

}  // namespace

class TestBillTypes : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        testsupport::signIn();
        testsupport::fixClock();
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void listsTypesAndShowsTheFirst() {
        addTypes(*db_);
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("票据类型设置"));
        // A fixed border that fits the window.
        QCOMPARE(w->subWindow()->maximumSize(), w->subWindow()->minimumSize());
        QCOMPARE(w->subWindow()->width(), w->width() + w->subWindow()->contentsMargins().left() +
                                              w->subWindow()->contentsMargins().right());
        QVERIFY(!w->subWindow()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(
            gridRows(w->MSFlexGrid1, 0, 10),
            (QStringList{"1|01|普通发票|否|0|50|1000|发票|物业费|8|",
                         "2|02|定额收据|是|10|100|10|收据|停车|0|是", "3|03|旧票|否||20|0|||0|"}));
        QCOMPARE(w->MSFlexGrid1->ColWidth(11), 0);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(0, 1), QStringLiteral("类型代号"));
        QCOMPARE(w->Text1->text(), QStringLiteral("01"));
        QVERIFY(w->Text1->isReadOnly());
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QVERIFY(w->Command2->isEnabled() && w->Command3->isEnabled());
        QCOMPARE(platform::statusPanel(w->StatusBar2, 2)->text(), QStringLiteral(" 总公司"));
        QCOMPARE(platform::statusPanel(w->StatusBar2, 4)->text(), QStringLiteral(" 总经理"));

        // A fixed-denomination row: 面值 editable, 最大金额 not; its own maximum kept.
        clickRow(w->MSFlexGrid1, 2);
        QVERIFY(w->Check1->isChecked() && w->Check4->isChecked());
        QVERIFY(w->Text3->isEnabled() && !w->Text5->isEnabled());
        QCOMPARE(w->Text5->text(), QStringLiteral("10"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("收据"));
        QVERIFY(script.messages().isEmpty());
    }

    void emptyTableStaysInAddModeUntilTheFirstSave() {
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        QVERIFY(!w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled() && !w->Command3->isEnabled());
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("发票"));
        QCOMPARE(w->Text7->text(), QStringLiteral("0"));

        fill(w, QStringLiteral(" X1 "));
        click(w->Command2);
        // Stored as typed, blanks around the code included; empty numbers as 0, no purpose NULL.
        QCOMPARE(testsupport::table(*db_, kStored),
                 QStringList{" X1 |类型 X1 |0|0|50|0|发票|NULL|0|0"});
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 2), QStringList{"1| X1 |类型 X1 "});
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Text1->isReadOnly());
        QVERIFY(script.messages().isEmpty());
    }

    void saveChecksRunInOrder_data() {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QStringList>("boxes");  // code, name, face, count, max, lines
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QStringList good{"A", "名", "5", "50", "", "0"};
        auto with = [&good](int i, const QString& v) {
            QStringList b = good;
            b[i] = v;
            return b;
        };
        QTest::newRow("blank code") << false << with(0, "   ") << "请输入发票类型代号"
                                    << "Text1";
        QTest::newRow("no name") << false << with(1, "") << "请输入发票类型"
                                 << "Text2";
        QTest::newRow("fixed, no face") << true << with(2, "") << "请输入面值"
                                        << "Text3";
        QTest::newRow("fixed, face no number") << true << with(2, "5元") << "请输入数字"
                                               << "Text3";
        QTest::newRow("no count") << false << with(3, " ") << "请输入每本（箱）票据的份数"
                                  << "Text4";
        QTest::newRow("letters in count") << false << with(3, "abc") << "请输入数字"
                                          << "Text4";
        QTest::newRow("face no number, not fixed") << false << with(2, "nan") << "请输入数字"
                                                   << "Text3";
        QTest::newRow("count infinite") << false << with(3, "inf") << "请输入数字"
                                        << "Text4";
        QTest::newRow("count beyond double") << false << with(3, "1e999") << "请输入数字"
                                             << "Text4";
        QTest::newRow("max minus infinity") << false << with(4, "-inf") << "请输入数字"
                                            << "Text5";
        QTest::newRow("lines nan") << false << with(5, "NaN") << "请输入数字"
                                   << "Text7";
        QTest::newRow("max no number") << false << with(4, "x") << "请输入数字"
                                       << "Text5";
        QTest::newRow("lines no number") << false << with(5, "1.5行") << "请输入数字"
                                         << "Text7";
        // The earlier check wins.
        QTest::newRow("count checked before max")
            << false << QStringList{"A", "名", "", "abc", "x", "0"} << "请输入数字"
            << "Text4";
    }

    void saveChecksRunInOrder() {
        QFETCH(bool, fixed);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        w->Check1->setChecked(fixed);
        QList<QLineEdit*> edits{w->Text1, w->Text2, w->Text3, w->Text4, w->Text5, w->Text7};
        for (int i = 0; i < edits.size(); ++i) {
            edits[i]->setText(boxes[i]);
        }
        script.expectMessage(message);
        click(w->Command2);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().text, message);
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(script.messages().front().title, platform::exeName());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(db_->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM 票据类型")).toInt(), 0);
    }

    void takenCodeIsRefused_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("same") << "01";
        QTest::newRow("trailing blank") << "01 ";
        QTest::newRow("letter case") << "ab";
        QTest::newRow("full width") << "ＡＢ";
        QTest::newRow("full width, other case") << "ａｂ";
        QTest::newRow("full-width digits") << "０１";
    }

    void takenCodeIsRefused() {
        QFETCH(QString, code);
        addTypes(*db_);
        addType(*db_, {"AB", "字母", 0, 0, 1, 0, "发票", QVariant(), 0, 0});
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        click(w->Command1);
        fill(w, code);
        script.expectMessage(QStringLiteral("票据类型编号已经存在，请输入新的编号"));
        click(w->Command2);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().text,
                 code + QStringLiteral("票据类型编号已经存在，请输入新的编号"));
        QCOMPARE(script.messages().front().icon, ui::Icon::None);
        QCOMPARE(w->Text1->selectedText(), code);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        QCOMPARE(db_->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM 票据类型")).toInt(), 4);
        QCOMPARE(w->MSFlexGrid1->Rows(), 5);
    }

    void faceValueKeysAndMaximum() {
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        fill(w, QStringLiteral("D1"));
        w->Check1->setChecked(true);
        QVERIFY(!w->Text5->isEnabled());
        w->Text3->setFocus();
        QTest::keyClicks(w->Text3, QStringLiteral("2.-a5"));
        QCOMPARE(w->Text3->text(), QStringLiteral("25"));
        QCOMPARE(w->Text5->text(), QStringLiteral("25"));
        QTest::keyClick(w->Text3, Qt::Key_Backspace);
        QCOMPARE(w->Text3->text(), QStringLiteral("2"));
        QTest::keyClick(w->Text3, Qt::Key_5);
        click(w->Command2);
        QCOMPARE(
            testsupport::table(*db_, QStringLiteral("SELECT 定额, 面值, 最大额 FROM 票据类型")),
            QStringList{"1|25|25"});
        QVERIFY(script.messages().isEmpty());
    }

    void newKeepsFlagsAndKindAndCancelKeepsBoxes() {
        addTypes(*db_);
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        clickRow(w->MSFlexGrid1, 2);
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        QVERIFY(w->Check1->isChecked() && w->Check4->isChecked());
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("收据"));
        QCOMPARE(w->Text7->text(), QStringLiteral("0"));
        for (QLineEdit* box : {w->Text1, w->Text2, w->Text3, w->Text4, w->Text5, w->Text6}) {
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        }
        QVERIFY(!w->Text1->isReadOnly() && !w->Command3->isEnabled());

        w->Text2->setText(QStringLiteral("半填"));
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(w->Text2->text(), QStringLiteral("半填"));
        QVERIFY(!w->Command2->isEnabled() && !w->Command3->isEnabled());

        // A click on a row leaves add mode and shows that row.
        click(w->Command1);
        clickRow(w->MSFlexGrid1, 1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(w->Text2->text(), QStringLiteral("普通发票"));
    }

    void newTypeStandsAtTheEnd() {
        addTypes(*db_);
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        click(w->Command1);
        fill(w, QStringLiteral("00"));
        click(w->Command2);
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 1), (QStringList{"1|01", "2|02", "3|03", "4|00"}));
        QCOMPARE(w->MSFlexGrid1->Row(), 4);
        // The new row is shown: a second 确定 edits it instead of adding another.
        w->Text2->setText(QStringLiteral("改名"));
        click(w->Command2);
        QCOMPARE(testsupport::table(
                     *db_, QStringLiteral("SELECT 票据类型 FROM 票据类型 WHERE 票据类型代号='00'")),
                 QStringList{"改名"});
        QCOMPARE(w->MSFlexGrid1->TextMatrix(4, 2), QStringLiteral("改名"));
    }

    void editWritesTheShownRowOnly() {
        addTypes(*db_);
        addType(*db_, {"O'1' OR '1'='1", "注入", 0, 0, 1, 0, "发票", QVariant(), 0, 0});
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        QCOMPARE(w->MSFlexGrid1->TextMatrix(4, 1), QStringLiteral("O'1' OR '1'='1"));
        clickRow(w->MSFlexGrid1, 4);
        QVERIFY(w->Text1->isReadOnly());
        w->Text2->setText(QStringLiteral("改过"));
        w->Text6->clear();
        click(w->Command2);
        QCOMPARE(
            testsupport::table(*db_, QStringLiteral("SELECT 票据类型, 说明 FROM 票据类型 ORDER "
                                                    "BY ID")),
            (QStringList{"普通发票|物业费", "定额收据|停车", "旧票|NULL", "改过|NULL"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(4, 2), QStringLiteral("改过"));
        QVERIFY(script.messages().isEmpty());
    }

    void editOfADeletedRowSaysSoAndReloads() {
        addTypes(*db_);
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        clickRow(w->MSFlexGrid1, 2);
        db_->exec(QStringLiteral("DELETE FROM 票据类型 WHERE 票据类型代号='02'"));
        w->Text2->setText(QStringLiteral("改过"));
        script.expectMessage(QStringLiteral("已不存在"));
        click(w->Command2);
        QCOMPARE(gridRows(w->MSFlexGrid1, 1, 1), (QStringList{"01", "03"}));
        QCOMPARE(db_->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM 票据类型")).toInt(), 2);
    }

    // Codes that the database compares as equal: the shown row alone is written and deleted.
    void editAndDeleteFindTheRowByItsIdentity() {
        addType(*db_, {"A1", "大写", 0, 0, 1, 0, "发票", QVariant(), 0, 0});
        addType(*db_, {"a1 ", "小写", 0, 0, 2, 0, "发票", QVariant(), 0, 0});
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        const int lower = w->MSFlexGrid1->TextMatrix(1, 1) == QStringLiteral("a1 ") ? 1 : 2;
        clickRow(w->MSFlexGrid1, lower);
        w->Text2->setText(QStringLiteral("改过"));
        click(w->Command2);
        const QString byId =
            QStringLiteral("SELECT 票据类型代号, 票据类型 FROM 票据类型 ORDER BY ID");
        QCOMPARE(testsupport::table(*db_, byId), (QStringList{"A1|大写", "a1 |改过"}));
        script.expectMessage(QStringLiteral("是否确认要删除a1 ?"), ui::Answer::Yes);
        click(w->Command3);
        QCOMPARE(testsupport::table(*db_, byId), QStringList{"A1|大写"});
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 2), QStringList{"1|A1|大写"});
        QVERIFY(script.unexpected().isEmpty());
    }

    // Numbers are bound as numbers: a thousands separator or an exponent never reaches a
    // number column as text.
    void numbersAreStoredAsNumbers() {
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        fill(w, QStringLiteral("N1"), QStringLiteral(" 1,000 "));
        w->Text3->setText(QStringLiteral("12.50"));
        w->Text5->setText(QStringLiteral("1e3"));
        w->Text7->setText(QStringLiteral("+2"));
        click(w->Command2);
        QCOMPARE(testsupport::table(*db_, kStored),
                 QStringList{"N1|类型N1|0|12.5|1000|1000|发票|NULL|2|0"});
        QVERIFY(script.messages().isEmpty());
    }

    void codeBoxLooksReadOnlyWhileARowIsShown() {
        addTypes(*db_);
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        // The colour of a box's blank right end.
        const auto shade = [](QLineEdit* box) {
            const QImage image = box->grab().toImage();
            return image.pixelColor(image.width() - 6, image.height() / 2);
        };
        QVERIFY(w->Text1->isReadOnly());
        QCOMPARE(shade(w->Text1), w->palette().color(QPalette::Window));
        QVERIFY(shade(w->Text1) != shade(w->Text2));
        click(w->Command1);
        QVERIFY(!w->Text1->isReadOnly());
        QCOMPARE(shade(w->Text1), shade(w->Text2));
    }

    void deleteAsksAndRenumbers() {
        addTypes(*db_);
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        clickRow(w->MSFlexGrid1, 2);
        script.expectMessage(QStringLiteral("是否确认要删除02?"), ui::Answer::No);
        click(w->Command3);
        QCOMPARE(w->MSFlexGrid1->Rows(), 4);
        script.expectMessage(QStringLiteral("是否确认要删除02?"), ui::Answer::Yes);
        click(w->Command3);
        QCOMPARE(script.messages().back().buttons, ui::Buttons::YesNo);
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 1), (QStringList{"1|01", "2|03"}));
        QCOMPARE(w->Text1->text(), QStringLiteral("03"));
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT 票据类型代号 FROM 票据类型")),
                 (QStringList{"01", "03"}));
        // In add mode 删除 does nothing.
        click(w->Command1);
        click(w->Command3);
        QCOMPARE(script.messages().size(), 2);
    }

    void deletingTheOnlyTypeKeepsItsValues() {
        addType(*db_, {"01", "普通发票", 0, 0, 50, 1000, "发票", "物业费", 8, 0});
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        script.expectMessage(QStringLiteral("是否确认要删除01?"), ui::Answer::Yes);
        click(w->Command3);
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        QVERIFY(!w->Command1->isEnabled() && w->Command2->isEnabled());
        QCOMPARE(w->Text1->text(), QStringLiteral("01"));
        QVERIFY(!w->Text1->isReadOnly());
        // 确定 adds it again.
        click(w->Command2);
        QCOMPARE(testsupport::table(*db_, kStored),
                 QStringList{"01|普通发票|0|0|50|1000|发票|物业费|8|0"});
        QCOMPARE(w->MSFlexGrid1->Rows(), 2);
    }

    void droppedConnectionKeepsTheInput() {
        addTypes(*db_);
        InteractionScript script;
        frm票据类型设置* w = openTypes();
        click(w->Command1);
        fill(w, QStringLiteral("N1"));
        gConn.close();
        script.expectMessage(QString());
        click(w->Command2);
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(script.messages().front().title, platform::exeName());
        QCOMPARE(w->Text1->text(), QStringLiteral("N1"));
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增"));
        QCOMPARE(w->MSFlexGrid1->Rows(), 4);
    }
};

QELMORA_TEST_SUITE(TestBillTypes)
#include "tst_bill_types.moc"
