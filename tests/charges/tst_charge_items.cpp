#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include "suite.h"

#include "charges/charge_items.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"
#include "window_test.h"

using testsupport::click;
using testsupport::clickRow;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::shown;
using W = frm收费项目设置;

namespace {

const QString kItems = QStringLiteral(
    "SELECT DH, XM, 显示名称, 收费类别, 对应科目, 票据类型, 税率, 应税科目, bz FROM SetupSFXM "
    "ORDER BY len(DH), DH");
const QString kGone = QStringLiteral("已不存在");

void addItem(FixtureDb& db, const QString& code, const QString& name, const QVariant& category,
             const QVariant& account, const QVariant& billKind, const QVariant& rate,
             const QVariant& tax = {}, const QVariant& remark = {}) {
    db.exec(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称, 收费类别, 对应科目, 票据类型, "
                           "税率, 应税科目, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, name, name.left(2), category, account, billKind, rate, tax, remark});
}

void addAccount(FixtureDb& db, const QString& code, const QString& name, const QVariant& parent,
                const QVariant& ended = {}) {
    db.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 终止日期) "
                           "VALUES (?, ?, ?, ?)"),
            {code, name, parent, ended});
}

// Accounts: 6001 with the children 600101, 600102 and the ended 600199; 2221 with 222101;
// 2241 alone.
void addAccounts(FixtureDb& db) {
    addAccount(db, QStringLiteral("6001"), QStringLiteral("主营业务收入"), {});
    addAccount(db, QStringLiteral("600102"), QStringLiteral("停车服务收入"),
               QStringLiteral("6001"));
    addAccount(db, QStringLiteral("600101"), QStringLiteral("物业管理费收入"),
               QStringLiteral("6001"));
    addAccount(db, QStringLiteral("600199"), QStringLiteral("旧收入"), QStringLiteral("6001"),
               QStringLiteral("2025-01-01"));
    addAccount(db, QStringLiteral("2221"), QStringLiteral("应交税费"), {});
    addAccount(db, QStringLiteral("222101"), QStringLiteral("销项税额"), QStringLiteral("2221"));
    addAccount(db, QStringLiteral("2241"), QStringLiteral("其他应付款"), {});
}

// Items 1 (a tax account), 2 (no rate, a remark) and 10 (a category and bill kind no option
// shows).
void addItems(FixtureDb& db) {
    addItem(db, QStringLiteral("1"), QStringLiteral("物业管理费"), QStringLiteral("日常收费"),
            QStringLiteral("600101"), QStringLiteral("发票"), 6, QStringLiteral("222101"));
    addItem(db, QStringLiteral("2"), QStringLiteral("停车费"), QStringLiteral("停车收费"),
            QStringLiteral("600102"), QStringLiteral("收据"), {}, {}, QStringLiteral("月租"));
    addItem(db, QStringLiteral("10"), QStringLiteral("代收水费"), QStringLiteral("旧类别"),
            QStringLiteral("2241"), QStringLiteral("旧票据"), 0);
}

W* openItems() {
    return testsupport::openFromMenu<W>(QStringLiteral("收费项目设置"));
}

QLineEdit* line(W* w, int index) {
    return static_cast<QLineEdit*>(w->Text1Box(index));
}

QString modeWord(W* w) {
    return platform::statusPanel(w->StatusBar1, 2)->text();
}

// The checked option's caption of a group; empty when none is checked.
template <size_t N>
QString checked(const std::array<QRadioButton*, N>& options) {
    for (const QRadioButton* o : options) {
        if (o->isChecked()) {
            return o->text();
        }
    }
    return {};
}

// The code, name, display name and revenue account a save needs.
void fillRequired(W* w, const QString& code, const QString& name) {
    w->setText1(0, code);
    w->setText1(1, name);
    w->Text3->setText(name);
    w->Text2->setText(QStringLiteral("600101 物业管理费收入"));
}

void doubleClickNode(platform::TreeView* tree, const QString& code) {
    platform::TreeNode* node = tree->Node(QLatin1Char('$') + code);
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    testsupport::clickOnScreen(tree->viewport(), tree->visualItemRect(node).center(), true);
}

void checkMessage(const InteractionScript& script, const QString& text) {
    const ui::MessageCall call = shown(script);
    QCOMPARE(call.text, text);
    QCOMPARE(call.title, platform::exeName());
    QCOMPARE(call.icon, ui::Icon::None);
    QCOMPARE(call.buttons, ui::Buttons::Ok);
}

}  // namespace

class TestChargeItems : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        addAccounts(*db_);
        testsupport::signIn();
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensOnTheNewItemRow() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("收费项目设置"));
        QCOMPARE(gridRows(w->Grid1, 0, 0).join(QLatin1Char(' ')), QStringLiteral("1 2 3 →"));
        QCOMPARE(gridRows(w->Grid1, 1, 9),
                 (QStringList{"1|物业管理费|物业|日常收费|600101|发票|6.00|222101|",
                              "2|停车费|停车|停车收费|600102|收据|0||月租",
                              "10|代收水费|代收|旧类别|2241|旧票据|0.00||", "||||||||"}));
        QCOMPARE(w->Grid1->TextMatrix(0, 4), QStringLiteral("收费项目类别"));
        QCOMPARE(w->Grid1->FixedAlignment(4), platform::FlexGrid::flexAlignCenterCenter);
        QCOMPARE(w->NewRow(), 4);
        QCOMPARE(w->Grid1->Row(), 4);
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
        QVERIFY(!w->Command2->isEnabled());
        QVERIFY(!line(w, 0)->isReadOnly());
        QVERIFY(w->Option3[0]->isChecked());
        QVERIFY(script.messages().isEmpty());
    }

    // A cell wider than its column widens it to the text plus 100 twips; the remarks do not.
    void openingWidensColumnsToTheirText() {
        const QString name = QStringLiteral("物业管理费（含公共区域能耗分摊及电梯运行维护）");
        const QString remark = QStringLiteral("按建筑面积计收，每月一次，逾期加收滞纳金，另行通知");
        addItem(*db_, QStringLiteral("1"), name, QStringLiteral("日常收费"),
                QStringLiteral("600101"), QStringLiteral("发票"), 6, {}, remark);
        InteractionScript script;
        W* w = openItems();
        const platform::FlexGrid* grid = w->Grid1;
        QCOMPARE(grid->ColWidth(2), grid->TextWidth(name, w->font()) + 100);
        QVERIFY(grid->ColWidth(9) < grid->TextWidth(remark, w->font()));
        // Listed again by a sort, every cell counts, the remarks too.
        click(w->Option3[1]);
        QCOMPARE(grid->ColWidth(9), grid->TextWidth(remark, w->font()) + 100);
    }

    void rowSelectionFillsTheEditArea() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        QCOMPARE(w->Grid1->TextMatrix(1, 0), QStringLiteral("→"));
        QCOMPARE(w->Grid1->TextMatrix(4, 0), QStringLiteral("4"));
        QCOMPARE(modeWord(w), QStringLiteral("修正"));
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(line(w, 0)->isReadOnly());
        QCOMPARE(w->Text1(0), QStringLiteral("1"));
        QCOMPARE(w->Text1(3), QStringLiteral("6.00"));
        QCOMPARE(w->Text2->text(), QStringLiteral("600101 物业管理费收入"));
        QCOMPARE(w->Text4->text(), QStringLiteral("222101 销项税额"));
        QCOMPARE(checked(w->Option1), QStringLiteral("日常收费"));
        QCOMPARE(checked(w->Option2), QStringLiteral("发票"));
        QCOMPARE(w->Grid1->RowSel(), 1);
        QCOMPARE(w->Grid1->ColSel(), 9);

        // A stored category or bill kind that no option shows leaves its group empty.
        clickRow(w->Grid1, 3);
        QCOMPARE(checked(w->Option1), QString());
        QCOMPARE(checked(w->Option2), QString());
        QCOMPARE(w->Text4->text(), QString());
        clickRow(w->Grid1, 2);
        QCOMPARE(w->Text1(3), QStringLiteral("0"));
        QCOMPARE(w->Text1(2), QStringLiteral("月租"));
        QVERIFY(script.messages().isEmpty());
    }

    void saveChecksInOrder_data() {
        QTest::addColumn<QStringList>("boxes");  // code, name, revenue account, display, rate
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focused");  // the Text1 box that takes the focus; -1 any
        const QString account = QStringLiteral("600101 物业管理费收入");
        QTest::newRow("all empty")
            << QStringList{"", "", "", "", "abc"} << QStringLiteral("请输入代号") << -1;
        QTest::newRow("blanks are empty")
            << QStringList{"  ", "名", account, "显示", ""} << QStringLiteral("请输入代号") << -1;
        QTest::newRow("name") << QStringList{"5", "", account, "", "abc"}
                              << QStringLiteral("请输入项目") << -1;
        QTest::newRow("account") << QStringList{"5", "名", "", "显示", "abc"}
                                 << QStringLiteral("请输入对应科目") << -1;
        QTest::newRow("account before display")
            << QStringList{"5", "名", "", "", "abc"} << QStringLiteral("请输入对应科目") << -1;
        QTest::newRow("display") << QStringList{"5", "名", account, "", "abc"}
                                 << QStringLiteral("请输入显示名称") << -1;
        QTest::newRow("rate abc") << QStringList{"5", "名", account, "显示", "abc"}
                                  << QStringLiteral("请输入数字") << 3;
        QTest::newRow("rate inf") << QStringList{"5", "名", account, "显示", "inf"}
                                  << QStringLiteral("请输入数字") << 3;
        QTest::newRow("rate decimal comma")
            << QStringList{"5", "名", account, "显示", "0,6"} << QStringLiteral("请输入数字") << 3;
    }

    void saveChecksInOrder() {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(int, focused);
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        w->setText1(0, boxes[0]);
        w->setText1(1, boxes[1]);
        w->Text2->setText(boxes[2]);
        w->Text3->setText(boxes[3]);
        w->setText1(3, boxes[4]);
        const QStringList before = testsupport::table(*db_, kItems);
        script.expectMessage(message);
        click(w->Command1);
        checkMessage(script, message);
        if (focused >= 0) {
            QCOMPARE(QApplication::focusWidget(), w->Text1Box(focused));
        }
        QCOMPARE(testsupport::table(*db_, kItems), before);
        QCOMPARE(w->Grid1->Rows(), 5);
        // The message took nothing of what was typed.
        QCOMPARE(w->Text1(1), boxes[1]);
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
    }

    void duplicateCodeIsRefused_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("same") << QStringLiteral("A1");
        QTest::newRow("other case") << QStringLiteral("a1");
        QTest::newRow("trailing blanks") << QStringLiteral("A1  ");
        QTest::newRow("full width") << QStringLiteral("ａ１");
    }

    void duplicateCodeIsRefused() {
        QFETCH(QString, code);
        addItem(*db_, QStringLiteral("A1"), QStringLiteral("押金"), QStringLiteral("押金"),
                QStringLiteral("2241"), QStringLiteral("收据"), 0);
        InteractionScript script;
        W* w = openItems();
        fillRequired(w, code, QStringLiteral("新项目"));
        const QStringList before = testsupport::table(*db_, kItems);
        script.expectMessage(QStringLiteral("该代号已存在,不能新增!"));
        click(w->Command1);
        checkMessage(script, QStringLiteral("该代号已存在,不能新增!"));
        QCOMPARE(testsupport::table(*db_, kItems), before);
        QCOMPARE(w->NewRow(), 2);
        QCOMPARE(w->Text1(1), QStringLiteral("新项目"));
    }

    void newItemWithoutOptionsStoresNulls() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        fillRequired(w, QStringLiteral("3"), QStringLiteral("垃圾清运费"));
        click(w->Command1);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT * FROM SetupSFXM WHERE DH='3'")),
                 QStringList{"3|垃圾清运费|垃圾清运费|NULL|600101|NULL|0|NULL|NULL|NULL"});
        // The new item took the new-item row; a new one stands below it, current and empty.
        QCOMPARE(gridRows(w->Grid1).mid(3),
                 (QStringList{"4|3|垃圾清运费|垃圾清运费||600101||||", "→|||||||||"}));
        QCOMPARE(w->NewRow(), 5);
        QCOMPARE(w->Grid1->Row(), 5);
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
        QVERIFY(!line(w, 0)->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), w->Text1Box(0));
        QCOMPARE(w->Text1(0), QString());
        QCOMPARE(checked(w->Option1), QString());

        // Listed again, the stored 0 shows with two decimals.
        click(w->Option3[1]);
        QCOMPARE(w->Grid1->TextMatrix(testsupport::rowOf(w->Grid1, 1, "3"), 7),
                 QStringLiteral("0.00"));
    }

    void newItemWithEverything() {
        InteractionScript script;
        W* w = openItems();
        fillRequired(w, QStringLiteral("O'K"), QStringLiteral("' OR '1'='1"));
        w->setText1(2, QStringLiteral("第一行\n第二行"));
        w->setText1(3, QStringLiteral("6.5"));
        w->Text4->setText(QStringLiteral("222101 销项税额"));
        click(w->Option1[7]);
        click(w->Option2[1]);
        click(w->Command1);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(
            testsupport::table(*db_, kItems),
            QStringList{"O'K|' OR '1'='1|' OR '1'='1|押金|600101|收据|6.5|222101|第一行\n第二行"});
        QCOMPARE(gridRows(w->Grid1, 1, 9).front(),
                 QStringLiteral("O'K|' OR '1'='1|' OR '1'='1|押金|600101|收据|6.50|222101|"
                                "第一行\n第二行"));
    }

    void correctionKeepsWhatNoOptionChooses() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 3);
        w->setText1(1, QStringLiteral("代收自来水费"));
        w->setText1(3, QString());
        click(w->Command1);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(testsupport::table(*db_, kItems).at(2),
                 QStringLiteral("10|代收自来水费|代收|旧类别|2241|旧票据|0|NULL|NULL"));
        QCOMPARE(gridRows(w->Grid1, 1, 9).at(2),
                 QStringLiteral("10|代收自来水费|代收|旧类别|2241|旧票据|||"));
        QCOMPARE(w->Grid1->TextMatrix(3, 0), QStringLiteral("3"));
        QCOMPARE(w->Grid1->TextMatrix(4, 0), QStringLiteral("→"));
        QCOMPARE(modeWord(w), QStringLiteral("新增"));

        // Options chosen are written, and the grid shows them.
        clickRow(w->Grid1, 3);
        click(w->Option1[1]);
        click(w->Option2[0]);
        click(w->Command1);
        QCOMPARE(testsupport::table(*db_, kItems).at(2),
                 QStringLiteral("10|代收自来水费|代收|代收费|2241|发票|0|NULL|NULL"));
        QCOMPARE(w->Grid1->TextMatrix(3, 4), QStringLiteral("代收费"));
        QCOMPARE(w->Grid1->TextMatrix(3, 6), QStringLiteral("发票"));
    }

    void emptyTaxBoxStoresNull() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        w->Text4->clear();
        click(w->Command1);
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT 应税科目 FROM SetupSFXM WHERE "
                                                         "DH='1'")),
                 QStringList{"NULL"});
        QCOMPARE(w->Grid1->TextMatrix(1, 8), QString());
    }

    void unknownTaxAccountIsKept() {
        addItem(*db_, QStringLiteral("7"), QStringLiteral("装修管理费"), QStringLiteral("装修收费"),
                QStringLiteral("600101"), QStringLiteral("收据"), 3, QStringLiteral("9999"));
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        QCOMPARE(w->Text4->text(), QStringLiteral("9999"));
        w->setText1(1, QStringLiteral("装修管理费（新）"));
        click(w->Command1);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(testsupport::table(*db_, kItems),
                 QStringList{"7|装修管理费（新）|装修|装修收费|600101|收据|3|9999|NULL"});
        QCOMPARE(w->Grid1->TextMatrix(1, 8), QStringLiteral("9999"));
    }

    void unknownRevenueAccountMustBePicked() {
        addItem(*db_, QStringLiteral("7"), QStringLiteral("装修管理费"), QStringLiteral("装修收费"),
                QStringLiteral("9999"), QStringLiteral("收据"), 3);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        QCOMPARE(w->Text2->text(), QString());
        script.expectMessage(QStringLiteral("请输入对应科目"));
        click(w->Command1);
        checkMessage(script, QStringLiteral("请输入对应科目"));
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT 对应科目 FROM SetupSFXM")),
                 QStringList{"9999"});
    }

    void ctrlUnlocksTheCodeForAnotherItem() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        QVERIFY(line(w, 0)->isReadOnly());
        QTest::keyClick(line(w, 0), Qt::Key_Control, Qt::ControlModifier);
        QVERIFY(!line(w, 0)->isReadOnly());
        w->setText1(0, QStringLiteral("2"));
        w->setText1(1, QStringLiteral("临时停车费"));
        click(w->Command1);
        QVERIFY(script.messages().isEmpty());
        // Item 2 took the edit, with item 1's options; item 1 stays as stored.
        QCOMPARE(testsupport::table(*db_, kItems).mid(0, 2),
                 (QStringList{"1|物业管理费|物业|日常收费|600101|发票|6|222101|NULL",
                              "2|临时停车费|物业|日常收费|600101|发票|6|222101|NULL"}));
        QCOMPARE(gridRows(w->Grid1, 1, 9).mid(0, 2),
                 (QStringList{"1|物业管理费|物业|日常收费|600101|发票|6.00|222101|",
                              "2|临时停车费|物业|日常收费|600101|发票|6.00|222101|"}));
        QCOMPARE(modeWord(w), QStringLiteral("新增"));

        // The row selection of an item locks the code again.
        clickRow(w->Grid1, 2);
        QVERIFY(line(w, 0)->isReadOnly());
    }

    void ctrlAndACodeNoItemHas() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        QTest::keyClick(line(w, 0), Qt::Key_Control, Qt::ControlModifier);
        w->setText1(0, QStringLiteral("99"));
        w->setText1(1, QStringLiteral("改名"));
        // Another program added an item meanwhile; the list read again shows it.
        addItem(*db_, QStringLiteral("5"), QStringLiteral("电梯费"), QStringLiteral("分等收费"),
                QStringLiteral("600101"), QStringLiteral("发票"), 6);
        const QStringList before = testsupport::table(*db_, kItems);
        script.expectMessage(kGone);
        click(w->Command1);
        QVERIFY(shown(script).text.contains(QStringLiteral("99")));
        QCOMPARE(testsupport::table(*db_, kItems), before);
        QCOMPARE(testsupport::column(w->Grid1, 1), (QStringList{"1", "2", "5", "10", ""}));
        QCOMPARE(w->Grid1->TextMatrix(1, 2), QStringLiteral("物业管理费"));
        QCOMPARE(w->Grid1->TextMatrix(5, 0), QStringLiteral("→"));
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
    }

    void itemDeletedMeanwhile() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 2);
        db_->exec(QStringLiteral("DELETE FROM SetupSFXM WHERE DH='2'"));
        w->setText1(1, QStringLiteral("停车费（新）"));
        script.expectMessage(kGone);
        click(w->Command1);
        QCOMPARE(testsupport::column(w->Grid1, 1), (QStringList{"1", "10", ""}));
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT DH FROM SetupSFXM ORDER BY DH")),
                 (QStringList{"1", "10"}));

        clickRow(w->Grid1, 2);
        db_->exec(QStringLiteral("DELETE FROM SetupSFXM WHERE DH='10'"));
        script.expectMessage(QStringLiteral("确认要删除（10）项目"), ui::Answer::Yes);
        script.expectMessage(kGone);
        click(w->Command2);
        QCOMPARE(testsupport::column(w->Grid1, 1), (QStringList{"1", ""}));
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
    }

    // Another console renamed the shown item, or removed it and added its code again: the
    // delete takes neither, says so and lists the items as stored now.
    void deleteOfAnItemChangedMeanwhile_data() {
        QTest::addColumn<QStringList>("meanwhile");
        QTest::newRow("renamed") << QStringList{
            QStringLiteral("UPDATE SetupSFXM SET XM = '停车月租' WHERE DH = '2'")};
        QTest::newRow("removed and added again") << QStringList{
            QStringLiteral("DELETE FROM SetupSFXM WHERE DH = '2'"),
            QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称) VALUES ('2', '装修押金', "
                           "'押金')")};
    }
    void deleteOfAnItemChangedMeanwhile() {
        QFETCH(QStringList, meanwhile);
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 2);
        for (const QString& sql : meanwhile) {
            db_->exec(sql);
        }
        const QStringList before = testsupport::table(*db_, kItems);
        script.expectMessage(QStringLiteral("确认要删除（2）项目"), ui::Answer::Yes);
        script.expectMessage(QStringLiteral("代号为（2）的收费项目已不存在，列表将重新读取。"));
        click(w->Command2);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(testsupport::table(*db_, kItems), before);
        QCOMPARE(testsupport::column(w->Grid1, 2),
                 testsupport::table(*db_, QStringLiteral("SELECT XM FROM SetupSFXM ORDER BY "
                                                         "len(DH), DH")) +
                     QStringList{QString()});
    }

    // An item stored without a name is deleted as listed.
    void deleteOfAnItemWithoutAName() {
        addItems(*db_);
        db_->exec(
            QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 显示名称) VALUES ('3', NULL, '无')"));
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 3);
        script.expectMessage(QStringLiteral("确认要删除（3）项目"), ui::Answer::Yes);
        click(w->Command2);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT DH FROM SetupSFXM ORDER BY DH")),
                 (QStringList{"1", "10", "2"}));
    }

    void duplicateKeyFailure() {
        addItems(*db_);
        db_->exec(QStringLiteral("CREATE UNIQUE INDEX 项目名称唯一 ON SetupSFXM (XM)"));
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 2);
        w->setText1(1, QStringLiteral("物业管理费"));
        const QStringList before = testsupport::table(*db_, kItems);
        script.expectMessage(QStringLiteral("代号重复"));
        click(w->Command1);
        checkMessage(script, QStringLiteral("代号重复"));
        QCOMPARE(testsupport::table(*db_, kItems), before);

        db_->exec(QStringLiteral("DROP TABLE SetupSFXM"));
        script.expectMessage(QStringLiteral("Command1_Click"));
        click(w->Command1);
        QVERIFY(shown(script).text.endsWith(QStringLiteral(" Command1_Click")));
        QCOMPARE(shown(script).title, QString());
    }

    void deleteAsksAndRemovesTheRow() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 2);
        script.expectMessage(QStringLiteral("确认要删除（2）项目"), ui::Answer::No);
        click(w->Command2);
        const ui::MessageCall question = shown(script);
        QCOMPARE(question.text, QStringLiteral("确认要删除（2）项目"));
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        QCOMPARE(question.icon, ui::Icon::None);
        QCOMPARE(question.title, platform::exeName());
        QCOMPARE(testsupport::table(*db_, kItems).size(), 3);

        script.expectMessage(QStringLiteral("确认要删除（2）项目"), ui::Answer::Yes);
        click(w->Command2);
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT DH FROM SetupSFXM ORDER BY DH")),
                 (QStringList{"1", "10"}));
        QCOMPARE(gridRows(w->Grid1, 0, 1), (QStringList{"1|1", "2|10", "→|"}));
        QCOMPARE(w->NewRow(), 3);
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
        QVERIFY(!w->Command2->isEnabled());
        // The focus goes to the list, not on through the boxes to the buttons with Enter.
        QCOMPARE(QApplication::focusWidget(), w->Grid1);
    }

    // The window made so low that its grid shows 8 rows: far below the top visible row, the
    // new-item row is brought up to 7 rows under it, the last row shown.
    void deleteScrollsTheNewItemRowUp() {
        for (int i = 1; i <= 20; ++i) {
            addItem(*db_, QString::number(i), QStringLiteral("项目%1").arg(i),
                    QStringLiteral("日常收费"), QStringLiteral("600101"), QStringLiteral("发票"),
                    6);
        }
        InteractionScript script;
        W* w = openItems();
        platform::FlexGrid* grid = w->Grid1;
        QCoreApplication::sendPostedEvents();
        const int around = grid->height() - grid->viewport()->height();
        grid->setFixedHeight(around + grid->rowHeight(0) + 8 * grid->rowHeight(1));
        w->layout()->activate();
        grid->setTopRow(1);
        QCOMPARE(grid->rowAt(grid->viewport()->height() - 1), 8);
        clickRow(grid, 2);
        script.expectMessage(QStringLiteral("确认要删除（2）项目"), ui::Answer::Yes);
        click(w->Command2);
        QCOMPARE(w->NewRow(), 20);
        QCOMPARE(grid->Row(), 20);
        QCOMPARE(grid->TopRow(), 13);
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
    }

    void deletingTheOnlyItem() {
        addItem(*db_, QStringLiteral("1"), QStringLiteral("物业管理费"), QStringLiteral("日常收费"),
                QStringLiteral("600101"), QStringLiteral("发票"), 6);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        script.expectMessage(QStringLiteral("确认要删除（1）项目"), ui::Answer::Yes);
        click(w->Command2);
        QVERIFY(testsupport::table(*db_, kItems).isEmpty());
        QCOMPARE(w->Grid1->Rows(), 2);
        QCOMPARE(gridRows(w->Grid1), QStringList{"→|||||||||"});
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
        QVERIFY(!line(w, 0)->isReadOnly());
        QCOMPARE(w->Text1(0), QString());
    }

    void emptyTable() {
        InteractionScript script;
        W* w = openItems();
        QCOMPARE(w->Grid1->Rows(), 2);
        QCOMPARE(gridRows(w->Grid1), QStringList{"→|||||||||"});
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
        QVERIFY(!w->Command2->isEnabled());
        QVERIFY(script.messages().isEmpty());
    }

    void activationRefillsTheEditArea() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        w->setText1(1, QStringLiteral("未保存的名称"));
        click(w->Option1[3]);
        MDIForm1& main = MDIForm1::instance();
        main.menuItem(QStringLiteral("房屋性质设置"))->trigger();
        QVERIFY(main.area()->activeSubWindow() != w->subWindow());
        QCOMPARE(w->Text1(1), QStringLiteral("未保存的名称"));
        main.area()->setActiveSubWindow(w->subWindow());
        QCOMPARE(w->Text1(1), QStringLiteral("物业管理费"));
        QCOMPARE(checked(w->Option1), QStringLiteral("日常收费"));
        QCOMPARE(modeWord(w), QStringLiteral("修正"));
        QVERIFY(script.messages().isEmpty());
    }

    void sortOrders_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("项目代号") << 0 << QStringList{"9", "B", "10", ""};
        QTest::newRow("项目名称") << 1 << QStringList{"10", "9", "B", ""};
        QTest::newRow("对应科目") << 2 << QStringList{"10", "B", "9", ""};
        QTest::newRow("项目类别") << 3 << QStringList{"B", "10", "9", ""};
        QTest::newRow("票据类型") << 4 << QStringList{"B", "9", "10", ""};
    }

    void sortOrders() {
        QFETCH(int, option);
        QFETCH(QStringList, codes);
        addItem(*db_, QStringLiteral("10"), QStringLiteral("水费"), QStringLiteral("代收费"),
                QStringLiteral("2241"), QStringLiteral("收据"), {});
        addItem(*db_, QStringLiteral("9"), QStringLiteral("停车费"), QStringLiteral("停车收费"),
                QStringLiteral("600102"), QStringLiteral("发票"), 0);
        addItem(*db_, QStringLiteral("B"), QStringLiteral("物业管理费"), QStringLiteral("其它"),
                QStringLiteral("6001"), {}, 6.5);
        InteractionScript script;
        W* w = openItems();
        // An item shown for correction, with other options than the rows listed last.
        clickRow(w->Grid1, 2);
        w->setText1(1, QStringLiteral("改了一半"));
        w->Grid1->setColAlignment(7, platform::FlexGrid::flexAlignRightCenter);
        click(w->Option3[option]);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(testsupport::column(w->Grid1, 1), codes);
        QCOMPARE(testsupport::column(w->Grid1, 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(w->Grid1->TextMatrix(testsupport::rowOf(w->Grid1, 1, "10"), 7),
                 QStringLiteral("0"));
        QCOMPARE(w->Grid1->TextMatrix(testsupport::rowOf(w->Grid1, 1, "B"), 7),
                 QStringLiteral("6.50"));
        QCOMPARE(w->Grid1->ColAlignment(7), platform::FlexGrid::flexAlignLeftBottom);
        QCOMPARE(w->Grid1->Row(), 4);
        QCOMPARE(w->NewRow(), 4);
        // The edit area, its options and the mode stay as they were.
        QCOMPARE(w->Text1(0), QStringLiteral("B"));
        QCOMPARE(w->Text1(1), QStringLiteral("改了一半"));
        QCOMPARE(checked(w->Option1), QStringLiteral("其它"));
        QCOMPARE(checked(w->Option2), QString());
        QCOMPARE(modeWord(w), QStringLiteral("修正"));
        QVERIFY(w->Command2->isEnabled());
    }

    void sortThenSaveAndDeleteActOnTheShownItem() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        click(w->Option3[1]);
        // By name: 停车费 (2), 代收水费 (10), 物业管理费 (1).
        QCOMPARE(testsupport::column(w->Grid1, 1), (QStringList{"2", "10", "1", ""}));
        w->setText1(1, QStringLiteral("物业服务费"));
        click(w->Command1);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(testsupport::table(*db_, kItems).front(),
                 QStringLiteral("1|物业服务费|物业|日常收费|600101|发票|6|222101|NULL"));
        QCOMPARE(gridRows(w->Grid1, 0, 2),
                 (QStringList{"1|2|停车费", "2|10|代收水费", "3|1|物业服务费", "→||"}));
        QCOMPARE(w->NewRow(), 4);

        clickRow(w->Grid1, 2);
        click(w->Option3[0]);
        QCOMPARE(testsupport::column(w->Grid1, 1), (QStringList{"1", "2", "10", ""}));
        script.expectMessage(QStringLiteral("确认要删除（10）项目"), ui::Answer::Yes);
        click(w->Command2);
        QCOMPARE(testsupport::column(w->Grid1, 1), (QStringList{"1", "2", ""}));
        QCOMPARE(testsupport::table(*db_, QStringLiteral("SELECT DH FROM SetupSFXM ORDER BY DH")),
                 (QStringList{"1", "2"}));
    }

    void failuresShowTheirBoxes() {
        addItems(*db_);
        db_->exec(QStringLiteral("DROP TABLE 财务科目"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("Form_Load"));
        W* w = openItems();
        QVERIFY(w != nullptr);
        QVERIFY(shown(script).text.endsWith(QStringLiteral(" Form_Load")));
        QCOMPARE(shown(script).icon, ui::Icon::None);
        // The items are listed, the tree is empty.
        QCOMPARE(w->Grid1->Rows(), 5);
        QCOMPARE(w->TreeView1->Count(), 0);

        db_->exec(QStringLiteral("DROP TABLE SetupSFXM"));
        script.expectMessage(QStringLiteral("错误号"));
        click(w->Option3[1]);
        QCOMPARE(shown(script).title, QStringLiteral("Pardune2008版"));
        QVERIFY(shown(script).text.contains(QStringLiteral("错误描述：")));
        QCOMPARE(gridRows(w->Grid1, 0, 1), QStringList{"1|"});
    }

    void loadFailureOpensEmpty() {
        db_->exec(QStringLiteral("DROP TABLE SetupSFXM"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("Form_Load"));
        W* w = openItems();
        QVERIFY(w != nullptr);
        QCOMPARE(gridRows(w->Grid1, 0, 1), QStringList{"→|"});
        QCOMPARE(modeWord(w), QStringLiteral("新增"));
        QVERIFY(w->TreeView1->Count() > 0);
    }

    void treeFromTheRootsDown() {
        InteractionScript script;
        W* w = openItems();
        platform::TreeView* tree = w->TreeView1;
        QCOMPARE(tree->Count(), 7);
        QStringList roots;
        for (const platform::TreeNode* n : tree->Roots()) {
            roots << n->Text();
            QVERIFY(!n->Expanded());
        }
        QCOMPARE(roots, (QStringList{"2221 应交税费", "2241 其他应付款", "6001 主营业务收入"}));
        const platform::TreeNode* income = tree->Node(QStringLiteral("$6001"));
        QCOMPARE(income->Child()->Text(), QStringLiteral("600101 物业管理费收入"));
        QCOMPARE(income->Child()->Next()->Text(), QStringLiteral("600102 停车服务收入"));
        QCOMPARE(income->Child()->Next()->Next()->Text(), QStringLiteral("600199 旧收入"));
        QCOMPARE(income->Child()->Image(), 1);
        QCOMPARE(w->显示科目(QStringLiteral("222101")), QStringLiteral("222101 销项税额"));
        QCOMPARE(w->显示科目(QStringLiteral("9")), QString());
        QCOMPARE(w->显示科目(QString()), QString());
    }

    void pickingTheRevenueAccount_data() {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty name") << QString() << QStringLiteral("停车服务收入");
        QTest::newRow("typed name") << QStringLiteral("临停") << QStringLiteral("临停");
    }

    void pickingTheRevenueAccount() {
        QFETCH(QString, typedName);
        QFETCH(QString, name);
        InteractionScript script;
        W* w = openItems();
        w->setText1(1, typedName);
        testsupport::openDropDown(w->Command5);
        QVERIFY(w->TreeView1->isVisible());
        QCOMPARE(w->TreeView1Tag, QStringLiteral("5"));
        // The tree holds the keyboard and the mouse: the buttons it covers are out of reach.
        QCOMPARE(QApplication::activePopupWidget(), w->TreeView1->window());
        doubleClickNode(w->TreeView1, QStringLiteral("600102"));
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->Text1Box(3));
        QCOMPARE(w->Text2->text(), QStringLiteral("600102 停车服务收入"));
        QCOMPARE(w->Text1(1), name);
        QCOMPARE(w->Text4->text(), QString());
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(!w->Command2->isEnabled());
    }

    void accountButtons() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        // The revenue account's node is selected and shown inside its collapsed parent.
        testsupport::openDropDown(w->Command5);
        const platform::TreeNode* revenue = w->TreeView1->Node(QStringLiteral("$600101"));
        QCOMPARE(w->TreeView1->SelectedItem(), revenue);
        QVERIFY(revenue->Parent()->Expanded());
        // A click on the other button puts the tree away; pressed again it shows the tree for
        // its own box.
        testsupport::clickOnScreen(w->Command4);
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text2->text(), QStringLiteral("600101 物业管理费收入"));
        QVERIFY(w->Command2->isEnabled());
        testsupport::openDropDown(w->Command4);
        QCOMPARE(w->TreeView1Tag, QStringLiteral("4"));
        // The tax account's node is selected and shown inside its collapsed parent alike.
        QCOMPARE(w->TreeView1->SelectedItem(), w->TreeView1->Node(QStringLiteral("$222101")));
        QVERIFY(w->TreeView1->Node(QStringLiteral("$2221"))->Expanded());
        doubleClickNode(w->TreeView1, QStringLiteral("2241"));
        QCOMPARE(w->Text4->text(), QStringLiteral("2241 其他应付款"));
        QCOMPARE(QApplication::focusWidget(), w->Text1Box(2));
        QCOMPARE(w->Text1(1), QStringLiteral("物业管理费"));
        QVERIFY(w->Command2->isEnabled());

        // A double click beside the nodes does nothing; Esc puts the tree away.
        testsupport::openDropDown(w->Command5);
        w->TreeView1->setSelectedItem(nullptr);
        QTest::mouseDClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                           QPoint(5, w->TreeView1->viewport()->height() - 5));
        QVERIFY(w->TreeView1->isVisible());
        QCOMPARE(w->Text2->text(), QStringLiteral("600101 物业管理费收入"));
        QTest::keyClick(w->TreeView1, Qt::Key_Escape);
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->Command5);
    }

    void keys() {
        addItems(*db_);
        InteractionScript script;
        W* w = openItems();
        clickRow(w->Grid1, 1);
        QCOMPARE(QApplication::focusWidget(), w->Text1Box(1));
        QTRY_COMPARE(line(w, 1)->selectedText(), QStringLiteral("物业管理费"));
        // Enter moves on along the boxes, past the account shown read-only to the button that
        // chooses it; in the remarks it also starts a new line.
        QTest::keyClick(line(w, 1), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), w->Text3);
        QTest::keyClick(w->Text3, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), w->Command5);
        w->Text1Box(2)->setFocus();
        w->setText1(2, QStringLiteral("备注"));
        static_cast<QPlainTextEdit*>(w->Text1Box(2))->moveCursor(QTextCursor::End);
        QTest::keyClick(w->Text1Box(2), Qt::Key_Return);
        QTRY_VERIFY(QApplication::focusWidget() != w->Text1Box(2));
        QCOMPARE(w->Text1(2), QStringLiteral("备注\n"));
        // Enter on a row of the grid selects it.
        w->Grid1->setFocus();
        w->Grid1->setRow(2);
        QTest::keyClick(w->Grid1, Qt::Key_Return);
        QCOMPARE(w->Text1(0), QStringLiteral("2"));
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestChargeItems)
#include "tst_charge_items.moc"
