#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "suite.h"

#include "charges/payment_methods.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/app_info.h"
#include "platform/controls.h"
#include "platform/tree_view.h"
#include "window_test.h"

using testsupport::click;
using testsupport::clickRow;
using testsupport::FixtureDb;
using testsupport::gridRows;
using testsupport::InteractionScript;
using testsupport::rowOf;
using testsupport::shown;
using testsupport::table;
using W = frm收费方式设置;

namespace {

const QString kStored =
    QStringLiteral("SELECT 收款方式, 手续费, 费率, 对应科目, 备注 FROM 收款方式列表 ORDER BY ID");
const QString kFeeMissing = QStringLiteral("请输入费率和对应科目");
const QString kNotNumber = QStringLiteral("请输入数字");
const QString kGone = QStringLiteral("该收款方式已不存在，列表将重新读取");
const QString kFeeAccount = QStringLiteral("660301 银行手续费");

qint64 addMethod(FixtureDb& db, const QString& name, int fee, const QVariant& rate,
                 const QVariant& account, const QVariant& remark) {
    db.exec(QStringLiteral("INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {name, fee, rate, account, remark});
    return db.conn().scalar(QStringLiteral("SELECT max(ID) FROM 收款方式列表")).toLongLong();
}

// 6603 财务费用 with 660301 银行手续费 and 660302 利息支出; 1002 银行存款.
void addAccounts(FixtureDb& db) {
    for (const auto& [code, name, parent] : {std::tuple{"1002", "银行存款", ""},
                                             {"6603", "财务费用", ""},
                                             {"660301", "银行手续费", "6603"},
                                             {"660302", "利息支出", "6603"}}) {
        db.exec(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES "
                               "(?, ?, ?)"),
                {QString::fromUtf8(code), QString::fromUtf8(name),
                 *parent ? QVariant(QString::fromUtf8(parent)) : QVariant()});
    }
}

// 现金 without a fee, POS机 with a fee and a remark, 网银 with an account the chart lacks.
void addMethods(FixtureDb& db) {
    addMethod(db, QStringLiteral("现金"), 0, QVariant(), QVariant(), QVariant());
    addMethod(db, QStringLiteral("POS机"), 1, 0.6, QStringLiteral("660301"),
              QStringLiteral("刷卡"));
    addMethod(db, QStringLiteral("网银"), 1, 0.3, QStringLiteral("9999"), QVariant());
}

W* openMethods() {
    return testsupport::openFromMenu<W>(QStringLiteral("收费方式设置"));
}

void clickMethod(W* w, const QString& name) {
    const int row = rowOf(w->MSFlexGrid2, 1, name);
    QVERIFY2(row > 0, qPrintable(name));
    clickRow(w->MSFlexGrid2, row);
}

// The boxes as the user fills them; the fee box clicked only when it must change.
void fill(W* w, const QString& name, bool fee, const QString& rate, const QString& account,
          const QString& remark) {
    if (!w->Text1[0]->isReadOnly()) {
        w->Text1[0]->setText(name);
    }
    if (w->Check1->isChecked() != fee) {
        click(w->Check1);
    }
    w->Text1[1]->setText(rate);
    w->Text1[2]->setText(account);
    w->Text1[3]->setText(remark);
}

QStringList boxes(const W* w) {
    QStringList out;
    for (const QLineEdit* box : w->Text1) {
        out << box->text();
    }
    return out;
}

void expectSelected(W* w, const QString& name) {
    const int row = rowOf(w->MSFlexGrid2, 1, name);
    QVERIFY(row > 0);
    QCOMPARE(w->MSFlexGrid2->Row(), row);
    QCOMPARE(w->MSFlexGrid2->ColSel(), w->MSFlexGrid2->Cols() - 1);
    QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
    QVERIFY(w->Text1[0]->isReadOnly());
    QCOMPARE(w->Text1[0]->text(), name);
    QVERIFY(w->Command2->isEnabled());
    QVERIFY(w->Command3->isEnabled());
}

void expectNothingSelected(W* w) {
    QVERIFY(w->MSFlexGrid2->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
    QVERIFY(!w->Command2->isEnabled());
    QVERIFY(!w->Command3->isEnabled());
    QVERIFY(!w->Text1[0]->isReadOnly());
}

// The fee fields follow the fee box: its three labels, the rate and account boxes, "…".
void expectFeeFields(W* w, bool on) {
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(w->Label1[i]->isEnabled(), on);
    }
    QCOMPARE(w->Text1[1]->isReadOnly(), !on);
    QCOMPARE(w->Text1[2]->isReadOnly(), !on);
    QCOMPARE(w->Command4->isEnabled(), on);
}

void pressKey(QWidget* w, Qt::Key key) {
    QTest::keyClick(w, key);
}

}  // namespace

class TestPaymentMethods : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        addAccounts(*db_);
        testsupport::startWindowTest(*db_);
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void openingShowsMethodsWithTheirAccounts() {
        addMethods(*db_);
        InteractionScript script;
        W* w = openMethods();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("收款方式设置"));
        QCOMPARE(w->Frame1->title(), QStringLiteral("收款方式列表"));
        QVERIFY(
            w->Label5->text().startsWith(QStringLiteral("收款方式是指业户在缴纳费时付款的形式")));
        QStringList headings;
        for (int c = 0; c < w->MSFlexGrid2->Cols(); ++c) {
            headings << w->MSFlexGrid2->TextMatrix(0, c);
        }
        QCOMPARE(headings, (QStringList{"序", "收款方式", "手续费", "手续费费率", "手续费对应科目",
                                        "备注", ""}));
        QCOMPARE(w->MSFlexGrid2->ColWidth(6), 0);
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 5),
                 (QStringList{"1|现金||||", "2|POS机|有|0.6|660301 银行手续费|刷卡",
                              "3|网银|有|0.3||"}));

        QStringList panels;
        for (int i = 1; i <= 6; ++i) {
            panels << platform::statusPanel(w->StatusBar1, i)->text();
        }
        QCOMPARE(panels,
                 (QStringList{"部门", " 总公司", "岗位", " 总经理", "2026-03-09", "07:05"}));

        // The design state: nothing selected, the fee fields locked, the tree hidden.
        expectNothingSelected(w);
        QVERIFY(!w->Check1->isChecked());
        expectFeeFields(w, false);
        QVERIFY(!w->TreeView1->isVisible());
        // The flat account tree: every account, hung under its parent, nothing expanded.
        QCOMPARE(w->TreeView1->Count(), 4);
        const platform::TreeNode* fee = w->TreeView1->Node(QStringLiteral("$660301"));
        QVERIFY(fee != nullptr);
        QCOMPARE(fee->Parent()->Key(), QStringLiteral("$6603"));
        QCOMPARE(fee->Tag(), QStringLiteral("6603"));
        QCOMPARE(fee->Image(), 1);
        QVERIFY(!fee->Parent()->Expanded());

        // An account the chart lacks leaves the account box empty, and the save asks for it.
        clickMethod(w, QStringLiteral("网银"));
        expectSelected(w, QStringLiteral("网银"));
        QVERIFY(w->Check1->isChecked());
        expectFeeFields(w, true);
        QCOMPARE(boxes(w), (QStringList{"网银", "0.3", "", ""}));
        script.expectMessage(kFeeMissing);
        click(w->Command2);

        clickMethod(w, QStringLiteral("现金"));
        QVERIFY(!w->Check1->isChecked());
        expectFeeFields(w, false);
        QCOMPARE(boxes(w), (QStringList{"现金", "", "", ""}));
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.pending(), 0);
    }

    // Each save message in its turn: every check before it passes, and nothing is written.
    void saveChecksInOrder_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fee");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("message");

        const QString pos = QStringLiteral("POS机");
        QTest::newRow("blank name before all") << ""
                                               << "   " << true << "abc"
                                               << ""
                                               << "请输入收款方式";
        QTest::newRow("same name before the fee") << "" << pos << true << ""
                                                  << ""
                                                  << "“POS机”收款方式已经设置";
        QTest::newRow("other letter case") << ""
                                           << "pos机" << false << ""
                                           << ""
                                           << "“pos机”收款方式已经设置";
        QTest::newRow("trailing blank") << ""
                                        << "POS机 " << false << ""
                                        << ""
                                        << "“POS机 ”收款方式已经设置";
        QTest::newRow("no rate") << ""
                                 << "扫码" << true << "" << kFeeAccount << kFeeMissing;
        QTest::newRow("no account") << ""
                                    << "扫码" << true << "0.5"
                                    << "" << kFeeMissing;
        QTest::newRow("empty rate before its number") << ""
                                                      << "扫码" << true << ""
                                                      << "" << kFeeMissing;
        QTest::newRow("rate not a number") << ""
                                           << "扫码" << true << "abc" << kFeeAccount << kNotNumber;
        QTest::newRow("rate not finite") << ""
                                         << "扫码" << true << "1e999" << kFeeAccount << kNotNumber;
        QTest::newRow("edit without a rate") << "现金"
                                             << "" << true << "" << kFeeAccount << kFeeMissing;
        QTest::newRow("edit rate not a number")
            << "POS机"
            << "" << true << "0,6%" << kFeeAccount << kNotNumber;
        QTest::newRow("edit rate decimal comma")
            << "POS机"
            << "" << true << "0,6" << kFeeAccount << kNotNumber;
        QTest::newRow("add rate decimal comma")
            << ""
            << "扫码" << true << "1,5" << kFeeAccount << kNotNumber;
    }

    void saveChecksInOrder() {
        QFETCH(QString, method);
        QFETCH(QString, name);
        QFETCH(bool, fee);
        QFETCH(QString, rate);
        QFETCH(QString, account);
        QFETCH(QString, message);
        addMethods(*db_);
        const QStringList before = table(*db_, kStored);
        InteractionScript script;
        W* w = openMethods();
        if (method.isEmpty()) {
            click(w->Command1);
        } else {
            clickMethod(w, method);
        }
        fill(w, name, fee, rate, account, QStringLiteral("备注"));
        const QString caption = w->Command1->text();
        const QStringList typed = boxes(w);
        script.expectMessage(message);
        click(w->Command2);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(shown(script).text, message);
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(shown(script).buttons, ui::Buttons::Ok);
        QCOMPARE(table(*db_, kStored), before);
        QCOMPARE(w->Command1->text(), caption);
        QCOMPARE(boxes(w), typed);
        if (message == kNotNumber) {
            QVERIFY(w->Text1[1]->hasFocus());
        }
    }

    // What an add writes and how the window shows the new method afterwards.
    void addWritesAndSelectsTheNewMethod_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fee");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("listed");

        // With the fee off the boxes keep their text, a rate that is no number included.
        QTest::newRow("fee off") << "扫码" << false << "abc" << kFeeAccount << ""
                                 << "扫码|0|NULL|NULL|NULL"
                                 << "4|扫码||||";
        QTest::newRow("fee on") << "扫码" << true << " 0.55 " << kFeeAccount << "微信、支付宝"
                                << "扫码|1|0.55|660301|微信、支付宝"
                                << "4|扫码|有|0.55|660301 银行手续费|微信、支付宝";
        QTest::newRow("account without a name") << "扫码" << true << "1"
                                                << "660302"
                                                << ""
                                                << "扫码|1|1|660302|NULL"
                                                << "4|扫码|有|1|660302 利息支出|";
        QTest::newRow("thousands in the rate") << "扫码" << true << "1,000" << kFeeAccount << ""
                                               << "扫码|1|1000|660301|NULL"
                                               << "4|扫码|有|1000|660301 银行手续费|";
        // Only the name's check trims it: the method is stored and listed as typed.
        QTest::newRow("blanks around the name") << " 微信 " << false << ""
                                                << ""
                                                << ""
                                                << " 微信 |0|NULL|NULL|NULL"
                                                << "4| 微信 ||||";
    }

    void addWritesAndSelectsTheNewMethod() {
        QFETCH(QString, name);
        QFETCH(bool, fee);
        QFETCH(QString, rate);
        QFETCH(QString, account);
        QFETCH(QString, remark);
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        addMethods(*db_);
        InteractionScript script;
        W* w = openMethods();
        clickMethod(w, QStringLiteral("POS机"));
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QVERIFY(w->MSFlexGrid2->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(boxes(w), (QStringList{"", "", "", ""}));
        QVERIFY(!w->Check1->isChecked());
        expectFeeFields(w, false);
        QVERIFY(!w->Text1[0]->isReadOnly());
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(!w->Command3->isEnabled());

        fill(w, name, true, rate, account, remark);
        if (!fee) {
            click(w->Check1);
            expectFeeFields(w, false);
            QCOMPARE(w->Text1[1]->text(), rate);
        }
        script.expectMessage(QStringLiteral("新增成功"));
        click(w->Command2);
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(table(*db_, kStored).back(), stored);
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 5).back(), listed);
        expectSelected(w, name);
        QCOMPARE(w->Check1->isChecked(), fee);
        expectFeeFields(w, fee);
        QCOMPARE(script.messages().size(), 1);

        // The new method's row is the one "确定" changes now.
        w->Text1[3]->setText(QStringLiteral("改"));
        script.expectMessage(QStringLiteral("修改成功"));
        click(w->Command2);
        QCOMPARE(table(*db_, kStored).size(), 4);
        QCOMPARE(table(*db_, kStored).back().section(QLatin1Char('|'), 4), QStringLiteral("改"));
    }

    void editWritesTheFeeAndTheRemark() {
        addMethods(*db_);
        InteractionScript script;
        W* w = openMethods();

        // Fee off: 0, NULL, NULL, while the boxes keep their text; an empty remark is "".
        clickMethod(w, QStringLiteral("POS机"));
        click(w->Check1);
        QCOMPARE(boxes(w), (QStringList{"POS机", "0.6", kFeeAccount, "刷卡"}));
        w->Text1[3]->clear();
        script.expectMessage(QStringLiteral("修改成功"));
        click(w->Command2);
        QCOMPARE(table(*db_, kStored).at(1), QStringLiteral("POS机|0|NULL|NULL|"));
        expectSelected(w, QStringLiteral("POS机"));
        QCOMPARE(boxes(w), (QStringList{"POS机", "", "", ""}));

        // Fee on, the account taken from the tree.
        clickMethod(w, QStringLiteral("现金"));
        click(w->Check1);
        w->Text1[1]->setText(QStringLiteral("1.2"));
        QVERIFY(!w->TreeView1->isVisible());
        testsupport::openDropDown(w->Command4);
        QVERIFY(w->TreeView1->isVisible());
        const QPoint tree = w->TreeView1->mapToGlobal(QPoint());
        const QPoint box = w->Text1[2]->mapToGlobal(QPoint());
        QCOMPARE(tree.x(), testsupport::dropDownLeft(w->TreeView1, w->Text1[2]));
        QVERIFY(tree.y() + w->TreeView1->height() <= box.y());
        platform::TreeNode* node = w->TreeView1->Node(QStringLiteral("$660302"));
        node->EnsureVisible();
        QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                          w->TreeView1->visualItemRect(node).center());
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("660302 利息支出"));
        QCOMPARE(QApplication::focusWidget(), w->Text1[3]);
        script.expectMessage(QStringLiteral("修改成功"));
        click(w->Command2);
        QCOMPARE(table(*db_, kStored).front(), QStringLiteral("现金|1|1.2|660302|"));
        QCOMPARE(gridRows(w->MSFlexGrid2, 1, 4).front(),
                 QStringLiteral("现金|有|1.2|660302 利息支出"));
        expectSelected(w, QStringLiteral("现金"));
        QCOMPARE(script.messages().size(), 2);
    }

    // Texts the statements must carry unchanged, and names that must not match each other.
    void awkwardTextsRoundTrip() {
        addMethods(*db_);
        const QString name = QStringLiteral("O'Brien & Co? 第一行\n第二行");
        const QString remark = QStringLiteral("a'b&c?\n") + QString(1993, QChar(u'长'));
        InteractionScript script;
        W* w = openMethods();
        click(w->Command1);
        fill(w, name, true, QStringLiteral("0.1"), QStringLiteral("660301' OR '1'='1"), remark);
        QCOMPARE(w->Text1[0]->text(), name);
        script.expectMessage(QStringLiteral("新增成功"));
        click(w->Command2);
        QCOMPARE(table(*db_, kStored).back(),
                 QStringLiteral("%1|1|0.1|660301'|%2").arg(name, remark));
        expectSelected(w, name);
        QCOMPARE(w->Text1[3]->text(), remark);

        // The stored account is no account of the chart: the fee goes off for the edit.
        QCOMPARE(w->Text1[2]->text(), QString());
        click(w->Check1);
        w->Text1[3]->setText(remark + QStringLiteral("'"));
        script.expectMessage(QStringLiteral("修改成功"));
        click(w->Command2);
        QCOMPARE(
            db_->conn()
                .scalar(QStringLiteral("SELECT 备注 FROM 收款方式列表 WHERE 收款方式 = ?"), {name})
                .toString(),
            remark + QStringLiteral("'"));
        QCOMPARE(table(*db_, kStored).size(), 4);
    }

    void deleteAsksThenForgetsTheMethod() {
        addMethods(*db_);
        InteractionScript script;
        W* w = openMethods();
        clickMethod(w, QStringLiteral("POS机"));
        const QStringList before = table(*db_, kStored);
        script.expectMessage(QStringLiteral("确定要删除POS机"), ui::Answer::No);
        click(w->Command3);
        QCOMPARE(shown(script).text, QStringLiteral("确定要删除POS机"));
        QCOMPARE(shown(script).buttons, ui::Buttons::YesNo);
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(shown(script).title, platform::exeName());
        QCOMPARE(table(*db_, kStored), before);
        expectSelected(w, QStringLiteral("POS机"));

        script.expectMessage(QStringLiteral("确定要删除POS机"), ui::Answer::Yes)
            .expectMessage(QStringLiteral("删除成功!"));
        click(w->Command3);
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(table(*db_, kStored),
                 (QStringList{"现金|0|NULL|NULL|NULL", "网银|1|0.3|9999|NULL"}));
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 1), (QStringList{"1|现金", "2|网银"}));
        // Nothing selected: the boxes emptied, nothing left to save or delete.
        expectNothingSelected(w);
        QCOMPARE(boxes(w), (QStringList{"", "", "", ""}));
        QVERIFY(!w->Check1->isChecked());
        // The list marks nothing: Enter there picks no method.
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid2));
        QTest::keyClick(w->MSFlexGrid2, Qt::Key_Return);
        QCOMPARE(boxes(w), (QStringList{"", "", "", ""}));
        QVERIFY(!w->Command3->isEnabled());
        QCOMPARE(script.messages().size(), 3);
    }

    // Another console renamed the shown method: the delete takes nothing, says so and lists
    // the methods as stored now.
    void deleteOfAMethodRenamedMeanwhile() {
        addMethods(*db_);
        InteractionScript script;
        W* w = openMethods();
        clickMethod(w, QStringLiteral("POS机"));
        db_->exec(
            QStringLiteral("UPDATE 收款方式列表 SET 收款方式 = '刷卡' WHERE 收款方式 = 'POS机'"));
        const QStringList before = table(*db_, kStored);
        script.expectMessage(QStringLiteral("确定要删除POS机"), ui::Answer::Yes);
        script.expectMessage(kGone);
        click(w->Command3);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table(*db_, kStored), before);
        QCOMPARE(gridRows(w->MSFlexGrid2, 1, 1), (QStringList{"现金", "刷卡", "网银"}));
        QVERIFY(!w->Command3->isEnabled());
    }

    void deleteFailureNamesTheProcedure() {
        addMethods(*db_);
        db_->exec(
            QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON 收款方式列表 BEGIN "
                           "SELECT RAISE(ABORT, '不能删除'); END"));
        InteractionScript script;
        W* w = openMethods();
        clickMethod(w, QStringLiteral("现金"));
        script.expectMessage(QStringLiteral("确定要删除现金"), ui::Answer::Yes)
            .expectMessage(QStringLiteral(" SFFS_Del"));
        click(w->Command3);
        QVERIFY(shown(script).text.endsWith(QStringLiteral(" SFFS_Del")));
        QCOMPARE(shown(script).icon, ui::Icon::None);
        QCOMPARE(shown(script).title, QString());
        QCOMPARE(table(*db_, kStored).size(), 3);
        expectSelected(w, QStringLiteral("现金"));
    }

    // A method deleted by another console: the edit and the delete say so and list again.
    void goneMethodIsListedAgain_data() {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("edit") << false;
        QTest::newRow("delete") << true;
    }

    void goneMethodIsListedAgain() {
        QFETCH(bool, deleting);
        addMethods(*db_);
        InteractionScript script;
        W* w = openMethods();
        clickMethod(w, QStringLiteral("POS机"));
        w->Text1[3]->setText(QStringLiteral("改过"));
        db_->exec(QStringLiteral("DELETE FROM 收款方式列表 WHERE 收款方式 = 'POS机'"));
        if (deleting) {
            script.expectMessage(QStringLiteral("确定要删除POS机"), ui::Answer::Yes);
        }
        script.expectMessage(kGone);
        click(deleting ? w->Command3 : w->Command2);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(gridRows(w->MSFlexGrid2, 0, 1), (QStringList{"1|现金", "2|网银"}));
        expectNothingSelected(w);
        QCOMPARE(w->Text1[3]->text(), QStringLiteral("改过"));
        QCOMPARE(table(*db_, kStored).size(), 2);
    }

    void emptyTableClickLeavesAddModeOnly() {
        InteractionScript script;
        W* w = openMethods();
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        click(w->Command1);
        fill(w, QStringLiteral("现金"), true, QStringLiteral("1"), kFeeAccount, QString());
        QTest::mouseClick(w->MSFlexGrid2->viewport(), Qt::LeftButton, {},
                          w->MSFlexGrid2->cellRect(0, 1).center());
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(boxes(w), (QStringList{"现金", "1", kFeeAccount, ""}));
        QVERIFY(w->Check1->isChecked());
        // "确定" stays as add mode left it, but no method is selected: nothing is written.
        QVERIFY(w->Command2->isEnabled());
        click(w->Command2);
        QVERIFY(table(*db_, kStored).isEmpty());
        QVERIFY(script.messages().isEmpty());
    }

    void cancelKeepsTheTextAndDisablesBoth() {
        addMethods(*db_);
        InteractionScript script;
        W* w = openMethods();
        clickMethod(w, QStringLiteral("现金"));
        click(w->Command1);
        fill(w, QStringLiteral("新方式"), true, QStringLiteral("2"), kFeeAccount,
             QStringLiteral("说明"));
        click(w->Command1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        expectNothingSelected(w);
        QCOMPARE(boxes(w), (QStringList{"新方式", "2", kFeeAccount, "说明"}));
        // "新增" again starts from empty boxes.
        click(w->Command1);
        QCOMPARE(boxes(w), (QStringList{"", "", "", ""}));
        QVERIFY(!w->Check1->isChecked());
        QVERIFY(script.messages().isEmpty());
    }

    void failuresShowTheWindowsBox() {
        addMethods(*db_);
        InteractionScript script;
        W* w = openMethods();
        click(w->Command1);
        fill(w, QStringLiteral("断线"), true, QStringLiteral("0.2"), kFeeAccount,
             QStringLiteral("x"));
        const QStringList typed = boxes(w);
        gConn.close();
        script.expectMessage(QStringLiteral("错误号："));
        click(w->Command2);
        QVERIFY(shown(script).text.contains(QStringLiteral("描述：")));
        QVERIFY(!shown(script).text.contains(QLatin1Char('\n')));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        gConn.open(db_->connectionString());
        QCOMPARE(table(*db_, kStored).size(), 3);
        QCOMPARE(boxes(w), typed);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));

        // A refused insert writes nothing either; the next try goes through.
        db_->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 收款方式列表 BEGIN "
                           "SELECT RAISE(ABORT, '不许新增'); END"));
        script.expectMessage(QStringLiteral("不许新增"));
        click(w->Command2);
        QCOMPARE(table(*db_, kStored).size(), 3);
        db_->exec(QStringLiteral("DROP TRIGGER refuse"));
        script.expectMessage(QStringLiteral("新增成功"));
        click(w->Command2);
        QCOMPARE(table(*db_, kStored).size(), 4);
    }

    void loadFailureStillOpensTheWindow() {
        db_->exec(QStringLiteral("DROP TABLE 收款方式列表"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("错误号："));
        W* w = openMethods();
        QVERIFY(w != nullptr && w->isVisible());
        QCOMPARE(shown(script).title, QStringLiteral("系统提示"));
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->TreeView1->Count(), 4);
    }

    void keyboardPicksRowsAndAccounts() {
        addMethods(*db_);
        InteractionScript script;
        W* w = openMethods();
        w->MSFlexGrid2->setFocus();
        // An arrow selects the row it moves to, as a click does; Enter too. Nothing is marked
        // on opening: the first arrow moves onto the first row.
        pressKey(w->MSFlexGrid2, Qt::Key_Down);
        expectSelected(w, QStringLiteral("现金"));
        pressKey(w->MSFlexGrid2, Qt::Key_Down);
        expectSelected(w, QStringLiteral("POS机"));
        pressKey(w->MSFlexGrid2, Qt::Key_Return);
        expectSelected(w, QStringLiteral("POS机"));

        // Arrows move through the tree without taking an account; Esc puts it away.
        testsupport::openDropDown(w->Command4);
        QVERIFY(w->TreeView1->hasFocus());
        pressKey(w->TreeView1, Qt::Key_Down);
        QVERIFY(w->TreeView1->isVisible());
        pressKey(w->TreeView1, Qt::Key_Escape);
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text1[2]->text(), kFeeAccount);
        QCOMPARE(QApplication::focusWidget(), w->Command4);

        testsupport::openDropDown(w->Command4);
        w->TreeView1->setSelectedItem(w->TreeView1->Node(QStringLiteral("$1002")));
        QVERIFY(w->TreeView1->isVisible());
        pressKey(w->TreeView1, Qt::Key_Return);
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("1002 银行存款"));
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestPaymentMethods)
#include "tst_payment_methods.moc"
