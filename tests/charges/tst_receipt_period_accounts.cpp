#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "suite.h"

#include "accounts/account_picker.h"
#include "charges/receipt_period_accounts.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "open_windows.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "session/session.h"
#include "window_test.h"

using testsupport::clickRow;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using W = frm收款年月性质对应科目设置;

namespace {

const QString kDuplicate = QStringLiteral("已经设置相应数据，不需新增！");
const QString kSettings = QStringLiteral(
    "SELECT 收费项目代号, 收费项目名称, 性质, 对应科目代号, 收历年, 收当年, 预收当年, 预收明年 "
    "FROM 收款年月性质对应科目设置 ORDER BY ID");

void addItem(FixtureDb& db, const QString& code, const QString& name, const QString& cls) {
    db.exec(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES (?, ?, ?)"),
            {code, name, cls});
}

void addSetting(FixtureDb& db, const QString& item, const QVariant& nature,
                const QString& account) {
    db.exec(
        QStringLiteral("INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, "
                       "对应科目代号) VALUES (?, '', ?, ?)"),
        {item, nature, account});
}

// Two classes: items "2" and "10" of 日常收费 (10 has a blank in its name), "7" of 停车收费
// sharing a name with "2"; three accounts.
void addCharges(FixtureDb& db) {
    addItem(db, QStringLiteral("2"), QStringLiteral("物业费"), QStringLiteral("日常收费"));
    addItem(db, QStringLiteral("10"), QStringLiteral("公共 能耗"), QStringLiteral("日常收费"));
    addItem(db, QStringLiteral("12"), QStringLiteral("物业费"), QStringLiteral("日常收费"));
    addItem(db, QStringLiteral("7"), QStringLiteral("停车费"), QStringLiteral("停车收费"));
    for (const auto& [code, name] :
         {std::pair{"1122", "应收账款"}, {"6001", "主营业务收入"}, {"2241", "其他应付款"}}) {
        db.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)"),
                {QString::fromUtf8(code), QString::fromUtf8(name)});
    }
}

W* openAccounts() {
    return testsupport::openFromMenu<W>(QStringLiteral("收费年月性质对应科目设置"));
}

void chooseClass(W* w, const QString& cls) {
    w->Combo2->setFocus();
    const int index = w->Combo2->findText(cls);
    QVERIFY(index >= 0);
    w->Combo2->setCurrentIndex(index);
    emit w->Combo2->activated(index);
}

void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

QStringList items(const W* w) {
    QStringList out;
    for (int i = 0; i < w->Combo1->count(); ++i) {
        out << w->Combo1->itemText(i);
    }
    return out;
}

// The grid rows shown highlighted.
QList<int> highlightedRows(const W* w) {
    QList<int> rows;
    for (const QModelIndex& index : w->MSFlexGrid1->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    return rows;
}

// Chooses the item, the nature and the account, as a user does.
void fill(W* w, int item, int nature, const QString& account, const QString& name) {
    w->Combo1->setCurrentIndex(item);
    if (nature >= 0) {
        click(w->Option1[nature]);
    }
    w->Text1[0]->setText(account);
    w->Text1[1]->setText(name);
}

}  // namespace

class TestReceiptPeriodAccounts : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        addCharges(*db_);
        testsupport::signIn();
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void beforeAnyClassNothingCanBeSaved() {
        InteractionScript script;
        W* w = openAccounts();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("收款年月性质对应科目设置"));
        QCOMPARE(w->Combo1->count(), 0);
        QCOMPARE(w->MSFlexGrid1->Rows(), 2);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QVERIFY(w->Command3->isEnabled());
        QCOMPARE(w->MSFlexGrid1->ColWidth(5), 0);
        QCOMPARE(w->MSFlexGrid1->ColWidth(6), 0);

        clickRow(w->MSFlexGrid1, 1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        script.expectMessage(QStringLiteral("请确定对应财务科目"));
        click(w->Command2);
        w->Text1[0]->setText(QStringLiteral("1122"));
        w->Text1[1]->setText(QStringLiteral("应收账款"));
        script.expectMessage(QStringLiteral("请确定日常收费项目"));
        click(w->Command2);
        QCOMPARE(script.messages().back().icon, ui::Icon::None);
        QCOMPARE(script.messages().back().title, QString());
        QVERIFY(testsupport::table(*db_, kSettings).isEmpty());
    }

    void classListsItemsByLengthAndSettingsByCode() {
        addSetting(*db_, QStringLiteral("2"), QStringLiteral("收当年"), QStringLiteral("6001"));
        addSetting(*db_, QStringLiteral("10"), QStringLiteral("收历年"), QStringLiteral("1122"));
        addSetting(*db_, QStringLiteral("2"), QVariant(), QStringLiteral("9999"));
        addSetting(*db_, QStringLiteral("7"), QStringLiteral("收当年"), QStringLiteral("6001"));
        InteractionScript script;
        W* w = openAccounts();
        chooseClass(w, QStringLiteral("日常收费"));
        QCOMPARE(items(w), (QStringList{"2 物业费", "10 公共 能耗", "12 物业费"}));
        QCOMPARE(w->Combo1->currentIndex(), -1);
        // Text order of the item code; an unknown account is listed with an empty name.
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 5),
                 (QStringList{"1|公共 能耗|收历年|1122|应收账款|10",
                              "2|物业费|收当年|6001|主营业务收入|2", "3|物业费||9999||2"}));
        QCOMPARE(w->MSFlexGrid1->Row(), 3);
        // Add mode: the last listed row is current, but nobody chose it.
        QCOMPARE(highlightedRows(w), QList<int>{});

        chooseClass(w, QStringLiteral("停车收费"));
        QCOMPARE(items(w), QStringList{"7 停车费"});
        QCOMPARE(gridRows(w->MSFlexGrid1, 1, 2), QStringList{"停车费|收当年"});

        chooseClass(w, QStringLiteral("押金"));
        QCOMPARE(w->Combo1->count(), 0);
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QVERIFY(script.messages().isEmpty());
    }

    void fourNaturesThenDuplicates() {
        addSetting(*db_, QStringLiteral("10"), QStringLiteral("收当年"), QStringLiteral("ZZZ"));
        InteractionScript script;
        W* w = openAccounts();
        chooseClass(w, QStringLiteral("日常收费"));
        QCOMPARE(w->MSFlexGrid1->Rows(), 2);
        for (int n = 0; n < 4; ++n) {
            fill(w, 0, n, QStringLiteral("1122"), QStringLiteral("应收账款"));
            click(w->Command2);
        }
        QCOMPARE(gridRows(w->MSFlexGrid1, 1, 3).mid(1),
                 (QStringList{"物业费|收历年|1122", "物业费|收当年|1122", "物业费|预收当年|1122",
                              "物业费|预收明年|1122"}));
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(5, 0), QStringLiteral("5"));

        // The same pair again, also against a row whose account is unknown.
        script.expectMessage(kDuplicate);
        click(w->Command2);
        fill(w, 1, 1, QStringLiteral("1122"), QStringLiteral("应收账款"));
        script.expectMessage(kDuplicate);
        click(w->Command2);
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(testsupport::table(*db_, kSettings),
                 (QStringList{"10||收当年|ZZZ|0|0|0|0", "2|物业费|收历年|1122|0|0|0|0",
                              "2|物业费|收当年|1122|0|0|0|0", "2|物业费|预收当年|1122|0|0|0|0",
                              "2|物业费|预收明年|1122|0|0|0|0"}));
    }

    void noNatureIsStoredAsNull() {
        InteractionScript script;
        W* w = openAccounts();
        chooseClass(w, QStringLiteral("日常收费"));
        fill(w, 1, -1, QStringLiteral("9999"), QStringLiteral("手填"));
        click(w->Command2);
        QCOMPARE(testsupport::table(*db_, kSettings),
                 QStringList{"10|公共 能耗|NULL|9999|0|0|0|0"});
        // Shown with the typed name until the class is read again.
        QCOMPARE(gridRows(w->MSFlexGrid1, 1, 5), QStringList{"公共 能耗||9999|手填|10"});
        script.expectMessage(kDuplicate);
        click(w->Command2);
        chooseClass(w, QStringLiteral("日常收费"));
        QCOMPARE(gridRows(w->MSFlexGrid1, 1, 4), QStringList{"公共 能耗||9999|"});
    }

    void rowSelectionAndEdits() {
        addSetting(*db_, QStringLiteral("2"), QStringLiteral("收当年"), QStringLiteral("6001"));
        addSetting(*db_, QStringLiteral("12"), QStringLiteral("收历年"), QStringLiteral("1122"));
        addSetting(*db_, QStringLiteral("12"), QStringLiteral("收当年"), QStringLiteral("1122"));
        InteractionScript script;
        W* w = openAccounts();
        chooseClass(w, QStringLiteral("日常收费"));
        QCOMPARE(gridRows(w->MSFlexGrid1, 5, 5), (QStringList{"12", "12", "2"}));
        // Item 12 shares its name with item 2: chosen by its code.
        clickRow(w->MSFlexGrid1, 1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(highlightedRows(w), QList<int>{1});
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("12 物业费"));
        QVERIFY(w->Option1[0]->isChecked());
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1122"));
        QCOMPARE(w->Text1[1]->text(), QStringLiteral("应收账款"));

        // A nature another row of the item has is refused.
        click(w->Option1[1]);
        script.expectMessage(kDuplicate);
        click(w->Command2);

        click(w->Option1[3]);
        w->Text1[0]->setText(QStringLiteral("2241"));
        w->Text1[1]->setText(QStringLiteral("其他应付款"));
        click(w->Command2);
        QCOMPARE(gridRows(w->MSFlexGrid1, 0, 4).front(),
                 QStringLiteral("1|物业费|预收明年|2241|其他应付款"));
        QCOMPARE(testsupport::table(*db_, kSettings),
                 (QStringList{"2||收当年|6001|0|0|0|0", "12|物业费|预收明年|2241|0|0|0|0",
                              "12||收当年|1122|0|0|0|0"}));
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));

        // 新增 empties the account boxes, keeps item and nature.
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QVERIFY(!w->Command3->isEnabled());
        QVERIFY(w->Text1[0]->text().isEmpty() && w->Text1[1]->text().isEmpty());
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("12 物业费"));
        QCOMPARE(highlightedRows(w), QList<int>{});
        // 取消 shows the current row again.
        click(w->Command1);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("2241"));
        QCOMPARE(highlightedRows(w), QList<int>{1});

        // A class choice ends edit mode and keeps the boxes; no row stays highlighted.
        chooseClass(w, QStringLiteral("日常收费"));
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QCOMPARE(highlightedRows(w), QList<int>{});
        QVERIFY(!w->Command3->isEnabled());
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("2241"));
        QVERIFY(w->Option1[3]->isChecked());
    }

    void editOfADeletedRowSaysSo() {
        addSetting(*db_, QStringLiteral("2"), QStringLiteral("收当年"), QStringLiteral("6001"));
        InteractionScript script;
        W* w = openAccounts();
        chooseClass(w, QStringLiteral("日常收费"));
        clickRow(w->MSFlexGrid1, 1);
        db_->exec(QStringLiteral("DELETE FROM 收款年月性质对应科目设置"));
        script.expectMessage(QStringLiteral("已不存在"));
        click(w->Command2);
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QVERIFY(testsupport::table(*db_, kSettings).isEmpty());
    }

    // A setting is filed under its item as the class listed it: one stored without a name, or
    // renamed by another console only in letters' case or trailing blanks, is the same item on
    // both engines; a new name makes it another item, and nothing is saved under it.
    void aSettingIsFiledUnderTheItemAsListed_data() {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("renamed");
        QTest::addColumn<QStringList>("stored");
        const QVariant null(QMetaType::fromType<QString>());
        const QVariant kept;
        for (const bool odbc : {false, true}) {
            const auto row = [&](const char* name, const QVariant& stored, const QVariant& renamed,
                                 const QStringList& settings) {
                QTest::addRow("%s: %s", odbc ? "odbc" : "sqlite", name)
                    << odbc << stored << renamed << settings;
            };
            row("no name", null, kept, {"30||收当年|1122|0|0|0|0"});
            row("no name, given one", null, QStringLiteral("押金"), {});
            row("letters' case changed", QStringLiteral("Key"), QStringLiteral("KEY"),
                {"30|Key|收当年|1122|0|0|0|0"});
            row("trailing blanks added", QStringLiteral("Key"), QStringLiteral("Key  "),
                {"30|Key|收当年|1122|0|0|0|0"});
            row("renamed", QStringLiteral("Key"), QStringLiteral("Card"), {});
        }
    }
    void aSettingIsFiledUnderTheItemAsListed() {
        QFETCH(bool, odbc);
        QFETCH(QVariant, name);
        QFETCH(QVariant, renamed);
        QFETCH(QStringList, stored);
        db_->exec(
            QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('30', ?, '押金')"),
            {name});
        if (odbc) {
            db_->shareOverOdbc();
        }
        InteractionScript script;
        W* w = openAccounts();
        chooseClass(w, QStringLiteral("押金"));
        QCOMPARE(items(w), QStringList{QStringLiteral("30 ") + name.toString()});
        fill(w, 0, 1, QStringLiteral("1122"), QStringLiteral("应收账款"));
        if (renamed.isValid()) {
            db_->exec(QStringLiteral("UPDATE SetupSFXM SET XM = ? WHERE DH = '30'"), {renamed});
        }
        if (stored.isEmpty()) {
            script.expectMessage(QStringLiteral("收费项目“30 ") + name.toString() +
                                 QStringLiteral("”已被修改或删除，列表将重新读取"));
        }
        click(w->Command2);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(testsupport::table(*db_, kSettings), stored);
        QCOMPARE(w->MSFlexGrid1->Rows() - 1, stored.size());
    }

    // Items " 30" and "30", both stored by another program: a setting is filed under the item
    // picked, and keeps that item's name as it holds it, blanks and all.
    void aSettingIsFiledUnderTheCodeAsStored_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("stored");
        QTest::newRow("30") << 0 << QStringLiteral("30|押金|收当年|1122|0|0|0|0");
        QTest::newRow("' 30'") << 1 << QStringLiteral(" 30| 押 金 |收当年|1122|0|0|0|0");
    }
    void aSettingIsFiledUnderTheCodeAsStored() {
        QFETCH(int, item);
        QFETCH(QString, stored);
        addItem(*db_, QStringLiteral(" 30"), QStringLiteral(" 押 金 "), QStringLiteral("押金"));
        addItem(*db_, QStringLiteral("30"), QStringLiteral("押金"), QStringLiteral("押金"));
        InteractionScript script;
        W* w = openAccounts();
        chooseClass(w, QStringLiteral("押金"));
        QCOMPARE(items(w), (QStringList{QStringLiteral("30 押金"), QStringLiteral(" 30  押 金 ")}));
        fill(w, item, 1, QStringLiteral("1122"), QStringLiteral("应收账款"));
        click(w->Command2);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(testsupport::table(*db_, kSettings), QStringList{stored});
    }

    void pickerFillsBothBoxes() {
        InteractionScript script;
        W* w = openAccounts();
        const bool picked = testsupport::whileModal<frm会计科目浏览>(
            [&] { click(w->Command5); },
            [](frm会计科目浏览& picker) {
                QCOMPARE(picker.Tag, QStringLiteral("年月性质"));
                platform::TreeView* tree = picker.TreeView1;
                platform::TreeNode* node = tree->Node(QStringLiteral("$2241"));
                QVERIFY(node != nullptr);
                node->EnsureVisible();
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                  tree->visualItemRect(node).center());
                QTest::mouseClick(picker.Command1, Qt::LeftButton);
            });
        QVERIFY(picked);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("2241"));
        QCOMPARE(w->Text1[1]->text(), QStringLiteral("其他应付款"));
    }
};

QELMORA_TEST_SUITE(TestReceiptPeriodAccounts)
#include "tst_receipt_period_accounts.moc"
