#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "suite.h"

#include "accounts/account_editor.h"
#include "accounts_fixture.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

using platform::TreeNode;
using platform::TreeView;
using testaccounts::addAccount;
using testaccounts::addCategory;
using testaccounts::outline;
using testaccounts::table;
using testsupport::control;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

using Editor = frm会计科目设置;

const QString kNow = QStringLiteral("2026/03/09 07:05:01");

using testsupport::items;

// What the record area shows: code, name, parent, remark, the three flags, 是/否.
QStringList record(const Editor* w) {
    return {w->Text1[0]->text(),
            w->Text1[1]->text(),
            w->Text1[2]->text(),
            w->Text1[3]->text(),
            QStringLiteral("%1%2%3")
                .arg(w->Check2->isChecked())
                .arg(w->Check3->isChecked())
                .arg(w->Check6->isChecked()),
            w->Option1->isChecked() ? QStringLiteral("是") : QStringLiteral("否")};
}

QStringList account(const QString& code) {
    return table(
        QStringLiteral("SELECT 科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, 支出项, "
                       "费用类别, 备注, CzyDH, updatedate FROM 财务科目 WHERE 科目代号 = ?"),
        {code});
}

QStringList categories() {
    return table(QStringLiteral("SELECT 类别, 终止, 税额科目 FROM 科目类别 ORDER BY ID"));
}

void clickNode(TreeView* tree, const QString& code) {
    TreeNode* node = tree->Node(QLatin1Char('$') + code);
    QVERIFY2(node != nullptr, qPrintable(code));
    node->EnsureVisible();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// Types into the box as the user does; Qt Test types ASCII only, other text is inserted.
void type(QLineEdit* box, const QString& text) {
    box->clear();
    box->setFocus();
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            box->insert(c);
        }
    }
}

// Picks the category from the drop-down of the category box, as the user does.
void pickCategory(Editor* w, const QString& category) {
    testsupport::openDropDown(w->Command5);
    const QList<QListWidgetItem*> found = w->List1->findItems(category, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    testsupport::clickOnScreen(w->List1->viewport(), w->List1->visualItemRect(found[0]).center());
    QCOMPARE(w->Text3[0]->text(), category);
}

}  // namespace

class TestAccountEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

    // The window as the menu item 会计科目设置 opens it.
    static Editor* open() {
        MDIForm1& main = MDIForm1::instance();
        main.show();
        QApplication::setActiveWindow(&main);
        main.menuItem(QStringLiteral("会计科目设置"))->trigger();
        return platform::forms::existing<Editor>();
    }

    static void addChart() {
        addAccount(QStringLiteral("1001"), QStringLiteral("库存现金"));
        addAccount(QStringLiteral("1002"), QStringLiteral("银行存款"));
        addAccount(QStringLiteral("100201"), QStringLiteral("工商银行"), QStringLiteral("1002"));
        addAccount(QStringLiteral("2221"), QStringLiteral("应交税费"));
        addAccount(QStringLiteral("222101"), QStringLiteral("进项税额"), QStringLiteral("2221"));
        addAccount(QStringLiteral("6602"), QStringLiteral("管理费用"));
        addAccount(QStringLiteral("660201"), QStringLiteral("办公费"), QStringLiteral("6602"),
                   false, QStringLiteral("办公费用"));
        addAccount(QStringLiteral("660206"), QStringLiteral("会议费"), QStringLiteral("6602"),
                   true);
        gConn.exec(
            QStringLiteral("UPDATE 财务科目 SET 其他 = 1, 支出项 = 1, 备注 = '月度' "
                           "WHERE 科目代号 = '660201'"));
        addCategory(QStringLiteral("办公费用"), QStringLiteral("222101"));
        addCategory(QStringLiteral("差旅费用"), QVariant());
        addCategory(QStringLiteral("旧类别"), QVariant(), 1);
        addCategory(QStringLiteral("幽灵类别"), QStringLiteral("9999"));
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        testsupport::signIn();
        testsupport::fixClock();
    }

    void cleanup() {
        testsupport::endWindowTest(db_);
        gConn.close();
        QFile::remove(EmbeddedDatabaseFile());
    }

    void opensAsDesigned() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("会计科目设置"));
        QVERIFY(w->subWindow() != nullptr);
        const Qt::WindowFlags flags = w->subWindow()->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(control<QLabel>(w->StatusBar1, "Panels(2)")->text(), QStringLiteral(" 总公司"));
        QCOMPARE(control<QLabel>(w->StatusBar1, "Panels(4)")->text(), QStringLiteral(" 总经理"));

        QCOMPARE(outline(*w->TreeView1), QStringLiteral("1001 1002{100201} 2221{222101} "
                                                        "6602{660206 660201}"));
        QCOMPARE(outline(*w->TreeView2),
                 QStringLiteral("1001 1002{100201} 2221{222101} 6602{660201}"));
        QVERIFY(!w->TreeView1->Node("$6602")->Expanded());
        QVERIFY(!w->TreeView2->isVisible());
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(items(w->List1), (QStringList{"办公费用", "差旅费用", "幽灵类别"}));
        QCOMPARE(platform::ListIndex(w->List1), 0);

        QCOMPARE(record(w), (QStringList{"", "", "", "", "100", "否"}));
        QVERIFY(w->Text1[0]->isEnabled());
        QVERIFY(!w->Text1[2]->isEnabled());
        QVERIFY(w->Text1[2]->font().bold());
        QVERIFY(!w->Frame2->isEnabled());
        QVERIFY(!w->comDel->isEnabled());
        QCOMPARE(w->comAdd->text(), QStringLiteral("一级新增"));
        QCOMPARE(w->Command3->text(), QStringLiteral("新增类别"));
        QVERIFY(w->Text3[0]->isReadOnly() && w->Text3[1]->isReadOnly());
        QCOMPARE(w->Label1[5]->text(), QStringLiteral("*注意：科目代号只能输入数字和小数点号。"));
        QCOMPARE(w->Text1[0]->accessibleName(), QStringLiteral("科目代号"));
        QCOMPARE(w->Text3[1]->accessibleName(), QStringLiteral("对应税额科目"));
        QVERIFY(script.messages().isEmpty());
    }

    void nodeClickShowsTheRecord_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("categoryShown");
        QTest::addColumn<QString>("taxShown");
        QTest::newRow("category with a tax account") << "办公费用"
                                                     << "办公费用"
                                                     << "222101 进项税额";
        QTest::newRow("category without one") << "差旅费用"
                                              << "差旅费用"
                                              << "";
        QTest::newRow("tax account that names no account shows its code") << "幽灵类别"
                                                                          << "幽灵类别"
                                                                          << "9999 ";
        QTest::newRow("category that is no category") << "无此类别"
                                                      << ""
                                                      << "";
    }
    void nodeClickShowsTheRecord() {
        QFETCH(QString, category);
        QFETCH(QString, categoryShown);
        QFETCH(QString, taxShown);
        addChart();
        gConn.exec(QStringLiteral("UPDATE 财务科目 SET 费用类别 = ? WHERE 科目代号 = '660201'"),
                   {category});
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        QCOMPARE(record(w), (QStringList{"660201", "办公费", "6602", "月度", "101", "是"}));
        QCOMPARE(w->Text3[0]->text(), categoryShown);
        QCOMPARE(w->Text3[1]->text(), taxShown);
        QVERIFY(!w->Text1[0]->isEnabled());
        QVERIFY(w->Text1[0]->font().bold());
        QVERIFY(w->Frame2->isEnabled());
        QVERIFY(w->comDel->isEnabled());
        QVERIFY(script.messages().isEmpty());

        // Another account: the boxes follow, a parent-less account shows an empty parent.
        clickNode(w->TreeView1, QStringLiteral("1001"));
        QCOMPARE(record(w), (QStringList{"1001", "库存现金", "", "", "100", "否"}));
        QCOMPARE(w->Text3[0]->text(), QString());
    }

    void addTopLevelAccounts() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        w->comAdd->click();
        QCOMPARE(w->comAdd->text(), QStringLiteral("取消"));
        QCOMPARE(record(w), (QStringList{"", "", "", "", "100", "是"}));
        QVERIFY(w->Text1[0]->isEnabled());
        QVERIFY(!w->comDel->isEnabled());

        type(w->Text1[0], QStringLiteral("12a3 4"));
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1234"));
        QCOMPARE(script.beeps(), 2);
        type(w->Text1[1], QStringLiteral("现金's 等价物"));
        w->Check3->setChecked(true);
        type(w->Text1[3], QStringLiteral("备注'"));
        script.expectMessage(QStringLiteral("会计科目信息已经保存完毕,是否继续新增!"),
                             ui::Answer::Yes);
        w->comSave->click();
        QCOMPARE(account("1234"),
                 QStringList{"1234|现金's 等价物|NULL|1|1|0|1|NULL|备注'|1001|" + kNow});
        QCOMPARE(w->TreeView1->Roots().back()->Key(), QStringLiteral("$1234"));
        QCOMPARE(w->TreeView1->Node("$1234")->Text(), QStringLiteral("1234 现金's 等价物"));
        QVERIFY(w->TreeView2->Node("$1234") != nullptr);
        // Yes: on with the next account, the flags kept.
        QCOMPARE(w->comAdd->text(), QStringLiteral("取消"));
        QCOMPARE(record(w), (QStringList{"", "", "", "", "110", "是"}));

        type(w->Text1[0], QStringLiteral("1235"));
        type(w->Text1[1], QStringLiteral("第二"));
        script.expectMessage(QStringLiteral("是否继续新增"), ui::Answer::No);
        w->comSave->click();
        QCOMPARE(account("1235").size(), 1);
        QCOMPARE(w->comAdd->text(), QStringLiteral("一级新增"));
        QCOMPARE(record(w), (QStringList{"", "", "", "", "100", "是"}));
        w->comAdd->click();
        QCOMPARE(w->comAdd->text(), QStringLiteral("取消"));
        QCOMPARE(script.pending(), 0);
    }

    void addChildAccounts() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("1002"));
        w->Check1->click();
        QVERIFY(w->Check1->isChecked());
        QCOMPARE(w->comAdd->text(), QStringLiteral("取消"));
        QVERIFY(!w->comAdd->isEnabled());
        QVERIFY(!w->comDel->isEnabled());
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("1002"));
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1002"));
        QCOMPARE(w->Text1[1]->text(), QString());
        QVERIFY(w->Text1[0]->isEnabled());
        QCOMPARE(w->Text1[0]->cursorPosition(), 4);

        QTest::keyClicks(w->Text1[0], QStringLiteral("03"));
        type(w->Text1[1], QStringLiteral("农业银行"));
        script.expectMessage(QStringLiteral("是否继续新增"), ui::Answer::Yes);
        w->comSave->click();
        QCOMPARE(outline(w->TreeView1->Node("$1002")), QStringLiteral("1002{100201 100203}"));
        QCOMPARE(w->TreeView1->Node("$100203")->Tag(), QStringLiteral("1002"));
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1002"));
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("1002"));

        // Another node is another parent; the code need not start with the parent's.
        clickNode(w->TreeView1, QStringLiteral("2221"));
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("2221"));
        type(w->Text1[0], QStringLiteral("777"));
        type(w->Text1[1], QStringLiteral("任意代号"));
        script.expectMessage(QStringLiteral("是否继续新增"), ui::Answer::No);
        w->comSave->click();
        QCOMPARE(account("777"), QStringList{"777|任意代号|2221|1|0|0|0|NULL||1001|" + kNow});
        QCOMPARE(account("100203").front().section(QLatin1Char('|'), 2, 2), QStringLiteral("1002"));
        QVERIFY(!w->Check1->isChecked());
        QCOMPARE(w->comAdd->text(), QStringLiteral("一级新增"));
        QVERIFY(w->comAdd->isEnabled());
        QCOMPARE(record(w), (QStringList{"", "", "", "", "100", "否"}));
        QCOMPARE(w->TreeView1->Node("$777")->Parent(), w->TreeView1->Node("$2221"));
    }

    void childCheckBoxWithoutAParent() {
        InteractionScript script;
        Editor* w = open();
        script.expectMessage(QStringLiteral("请在科目列表框中选择要添加的下级科目科目!"));
        w->Check1->click();
        QVERIFY(w->Check1->isChecked());
        QCOMPARE(w->comAdd->text(), QStringLiteral("一级新增"));
        w->Check1->click();

        addChart();
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = open();
        script.expectMessage(QStringLiteral("请选择上级科目"));
        w->Check1->click();
        QCOMPARE(script.messages().back().icon, ui::Icon::None);
        QCOMPARE(w->TreeView1->SelectedItem(), w->TreeView1->Node("$1001"));
        QCOMPARE(w->Text1[2]->text(), QStringLiteral("1001"));
        w->Check1->click();
        QCOMPARE(record(w), (QStringList{"", "", "", "", "100", "否"}));
        QCOMPARE(w->comAdd->text(), QStringLiteral("一级新增"));
    }

    void saveRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty code") << ""
                                    << "名称"
                                    << "科目代号不为空!";
        QTest::newRow("empty name") << "3001"
                                    << ""
                                    << "科目名称不能为空!";
        QTest::newRow("code in use") << "1001"
                                     << "名称"
                                     << "科目代号重复,请重新输入!";
    }
    void saveRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        addChart();
        InteractionScript script;
        Editor* w = open();
        w->comAdd->click();
        type(w->Text1[0], code);
        type(w->Text1[1], name);
        const QStringList before = table(QStringLiteral("SELECT * FROM 财务科目 ORDER BY ID"));
        script.expectMessage(message);
        w->comSave->click();
        QCOMPARE(script.messages().back().icon, ui::Icon::Information);
        QCOMPARE(table(QStringLiteral("SELECT * FROM 财务科目 ORDER BY ID")), before);
        QCOMPARE(w->TreeView1->Count(), 8);
    }

    void editSavesTheShownAccount() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        type(w->Text1[1], QStringLiteral("办公's 费"));
        w->Check2->setChecked(false);
        w->Check3->setChecked(true);
        w->Option2->setChecked(true);
        type(w->Text1[3], QString());
        w->comSave->click();
        QCOMPARE(account("660201"),
                 QStringList{"660201|办公's 费|6602|0|1|1|0|办公费用||1001|" + kNow});
        QCOMPARE(w->TreeView1->Node("$660201")->Text(), QStringLiteral("660201 办公's 费"));
        QCOMPARE(w->TreeView2->Node("$660201")->Text(), QStringLiteral("660201 办公's 费"));
        QVERIFY(script.messages().isEmpty());
    }

    // The tree marks an account whose record failed to show: 确定 and 删除科目 act on the
    // account the boxes still show, never on the marked one.
    void writesActOnTheShownAccount_data() {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("确定") << false;
        QTest::newRow("删除科目") << true;
    }
    void writesActOnTheShownAccount() {
        QFETCH(bool, deleting);
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("1001"));
        gConn.exec(QStringLiteral("ALTER TABLE 科目类别 RENAME TO 科目类别旧"));
        script.expectMessage(QStringLiteral("错误号"));
        clickNode(w->TreeView1, QStringLiteral("660206"));
        gConn.exec(QStringLiteral("ALTER TABLE 科目类别旧 RENAME TO 科目类别"));
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1001"));
        const QStringList marked = account("660206");
        if (deleting) {
            script.expectMessage(QStringLiteral("科目代号为= 1001的信息"), ui::Answer::Yes);
            script.expectMessage(QStringLiteral("删除成功!"));
            w->comDel->click();
            QVERIFY(account("1001").isEmpty());
        } else {
            type(w->Text1[1], QStringLiteral("改名"));
            w->comSave->click();
            QCOMPARE(account("1001").front().section(QLatin1Char('|'), 0, 1),
                     QStringLiteral("1001|改名"));
        }
        QCOMPARE(script.pending(), 0);
        QCOMPARE(account("660206"), marked);
    }

    // While the boxes show no stored account (the window just opened, or add mode left without
    // showing one), 确定 writes them over no account, not even the one whose code was typed, and
    // changes no code or parent.
    void confirmWithoutAShownAccountWritesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("code");
        for (const char* how :
             {"opened", "一级新增 then 取消", "新增下级科目 ticked then cleared"}) {
            QTest::addRow("%s, a code of no account", how) << how << "9999";
            QTest::addRow("%s, another account's code", how) << how << "1001";
        }
    }
    void confirmWithoutAShownAccountWritesNothing() {
        QFETCH(QString, how);
        QFETCH(QString, code);
        addChart();
        InteractionScript script;
        Editor* w = open();
        const QStringList before = table(QStringLiteral("SELECT * FROM 财务科目 ORDER BY ID"));
        if (how == QStringLiteral("新增下级科目 ticked then cleared")) {
            clickNode(w->TreeView1, QStringLiteral("660201"));
            w->Check1->click();
            w->Check1->click();
        } else if (how == QStringLiteral("一级新增 then 取消")) {
            clickNode(w->TreeView1, QStringLiteral("660201"));
            w->comAdd->click();
        }
        type(w->Text1[0], code);
        type(w->Text1[1], QStringLiteral("新名"));
        if (how == QStringLiteral("一级新增 then 取消")) {
            w->comAdd->click();
            QCOMPARE(w->Text1[0]->text(), code);
        }
        QCOMPARE(w->comAdd->text(), QStringLiteral("一级新增"));
        QVERIFY(w->Text1[0]->isEnabled());
        script.expectMessage(QStringLiteral("请在科目列表框中选择要修改的科目!"));
        w->comSave->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table(QStringLiteral("SELECT * FROM 财务科目 ORDER BY ID")), before);
        QCOMPARE(w->TreeView1->Node("$1001")->Text(), QStringLiteral("1001 库存现金"));
        QCOMPARE(w->TreeView1->Node("$660201")->Text(), QStringLiteral("660201 办公费"));
        // Showing the account again makes it editable.
        clickNode(w->TreeView1, QStringLiteral("660201"));
        type(w->Text1[1], QStringLiteral("新名"));
        w->comSave->click();
        QCOMPARE(account("660201").front().section(QLatin1Char('|'), 0, 2),
                 QStringLiteral("660201|新名|6602"));
    }

    void deleteAccounts() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("6602"));
        script.expectMessage(QStringLiteral("你所选择的科目有下级科目不能删除"));
        w->comDel->click();
        QCOMPARE(script.messages().back().icon, ui::Icon::Exclamation);
        QCOMPARE(account("6602").size(), 1);

        clickNode(w->TreeView1, QStringLiteral("222101"));
        script.expectMessage(QStringLiteral("是否要删除  科目代号为= 222101的信息？"),
                             ui::Answer::No);
        w->comDel->click();
        QCOMPARE(account("222101").size(), 1);

        // A leaf that a category names as its tax account goes all the same.
        script
            .expectMessage(QStringLiteral("是否要删除  科目代号为= 222101的信息？"),
                           ui::Answer::Yes)
            .expectMessage(QStringLiteral("删除成功!"));
        w->comDel->click();
        QVERIFY(account("222101").isEmpty());
        QCOMPARE(categories().front(), QStringLiteral("办公费用|0|222101"));
        QVERIFY(w->TreeView1->Node("$222101") == nullptr);
        QVERIFY(w->TreeView2->Node("$222101") == nullptr);
        QCOMPARE(w->TreeView1->SelectedItem(), w->TreeView1->Node("$1001"));
        QCOMPARE(record(w), (QStringList{"1001", "库存现金", "", "", "100", "否"}));
        QVERIFY(!w->Text1[0]->isEnabled());
    }

    void deleteTheLastAccount() {
        addAccount(QStringLiteral("1001"), QStringLiteral("库存现金"));
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("1001"));
        script.expectMessage(QStringLiteral("是否要删除"), ui::Answer::Yes)
            .expectMessage(QStringLiteral("删除成功!"));
        w->comDel->click();
        QCOMPARE(w->TreeView1->Count(), 0);
        QCOMPARE(w->comAdd->text(), QStringLiteral("一级新增"));
        QCOMPARE(record(w).mid(0, 4), (QStringList{"", "", "", ""}));
        QVERIFY(w->Text1[0]->isEnabled());
        QVERIFY(!w->comDel->isEnabled());
    }

    // Another program deleted the shown account and added one, perhaps under the same code:
    // the write says so, writes nothing and reads the chart again.
    void accountGoneMeanwhile_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("added");
        QTest::newRow("edit") << false << "1003";
        QTest::newRow("delete") << true << "1003";
        QTest::newRow("edit, code added again") << false << "222101";
        QTest::newRow("delete, code added again") << true << "222101";
    }
    void accountGoneMeanwhile() {
        QFETCH(bool, deleting);
        QFETCH(QString, added);
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("222101"));
        gConn.exec(QStringLiteral("DELETE FROM 财务科目 WHERE 科目代号 = '222101'"));
        addAccount(added, QStringLiteral("其他货币资金"));
        if (deleting) {
            script.expectMessage(QStringLiteral("是否要删除  科目代号为= 222101的信息？"),
                                 ui::Answer::Yes);
        } else {
            type(w->Text1[1], QStringLiteral("改名"));
        }
        script.expectMessage(QStringLiteral("该科目已不存在，科目列表将重新读取"));
        (deleting ? w->comDel : w->comSave)->click();
        QCOMPARE(script.messages().size(), deleting ? 2 : 1);
        QCOMPARE(script.messages().back().icon, ui::Icon::Information);
        QCOMPARE(table(QStringLiteral("SELECT 科目名称 FROM 财务科目 WHERE 科目代号 = '222101'")),
                 added == "222101" ? QStringList{"其他货币资金"} : QStringList{});
        QCOMPARE(w->TreeView1->Node("$222101") != nullptr, added == "222101");
        QVERIFY(w->TreeView1->Node(QLatin1Char('$') + added) != nullptr);
        QCOMPARE(w->TreeView1->Count(), 8);
        QCOMPARE(record(w).mid(0, 4), (QStringList{"", "", "", ""}));
        QCOMPARE(w->comAdd->text(), QStringLiteral("一级新增"));
        QVERIFY(w->Text1[0]->isEnabled());
        QVERIFY(!w->comDel->isEnabled());
    }

    // Another console changed the chart while the user deletes the leaf 2202: the database
    // decides, not the tree the window read. Nothing is deleted and the chart is read again.
    void deleteChecksTheDatabase_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("whileAsked");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("left");
        const QString child = QStringLiteral(
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, 支出项, "
            "备注) VALUES ('220201', '货款', '2202', 1, 0, 0, 0, '')");
        const QString blankChild = QStringLiteral(
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, 支出项, "
            "备注) VALUES (' 220201', '货款', ' 2202', 1, 0, 0, 0, '')");
        const QString refused =
            QStringLiteral("你所选择的科目有下级科目不能删除，请删除了全部下级科目后再删除");
        const QString gone = QStringLiteral("该科目已不存在，科目列表将重新读取");
        QTest::newRow("child added")
            << "2202" << child << false << refused << QStringList{"2202|NULL", "220201|2202"};
        QTest::newRow("child added while asked")
            << "2202" << child << true << refused << QStringList{"2202|NULL", "220201|2202"};
        // Stored so by another program: the children are those filed under the code as stored.
        QTest::newRow("child added while asked, code with a leading blank")
            << " 2202" << blankChild << true << refused
            << QStringList{" 2202|NULL", " 220201| 2202"};
        QTest::newRow("code changed while asked")
            << "2202"
            << QStringLiteral("UPDATE 财务科目 SET 科目代号 = '2203' WHERE 科目代号 = '2202'")
            << true << gone << QStringList{"2203|NULL"};
    }
    void deleteChecksTheDatabase() {
        QFETCH(QString, code);
        QFETCH(QString, change);
        QFETCH(bool, whileAsked);
        QFETCH(QString, told);
        QFETCH(QStringList, left);
        addChart();
        addAccount(code, QStringLiteral("应付账款"));
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, code);
        const QString question =
            QStringLiteral("是否要删除  科目代号为= ") + code + QStringLiteral("的信息？");
        if (whileAsked) {
            script.expectMessage(question, ui::Answer::Yes, [&] { gConn.exec(change); });
        } else {
            gConn.exec(change);
            script.expectMessage(question, ui::Answer::Yes);
        }
        script.expectMessage(told);
        w->comDel->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(table(QStringLiteral("SELECT 科目代号, 上级科目代号 FROM 财务科目 "
                                      "WHERE LTRIM(科目代号) LIKE '220%' ORDER BY 科目代号")),
                 left);
        // The chart as read again: the new child under its parent, or the code as changed.
        for (const QString& row : left) {
            const QString account = row.section(QLatin1Char('|'), 0, 0);
            const QString parent = row.section(QLatin1Char('|'), 1);
            TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + account);
            QVERIFY2(node != nullptr, qPrintable(account));
            QCOMPARE(node->Parent() != nullptr ? node->Parent()->Key() : QStringLiteral("$NULL"),
                     QLatin1Char('$') + parent);
        }
        QCOMPARE(w->TreeView1->Node(QLatin1Char('$') + code) != nullptr,
                 left.contains(code + QStringLiteral("|NULL")));
    }

    // Another program stored " 2202" beside "2202": each is its own parent, and a child added
    // under the one picked is filed under it, with no message that it is gone.
    void childUnderACodeWithALeadingBlank_data() {
        QTest::addColumn<QString>("parent");
        QTest::newRow("2202") << "2202";
        QTest::newRow("leading blank") << " 2202";
    }
    void childUnderACodeWithALeadingBlank() {
        QFETCH(QString, parent);
        addAccount(QStringLiteral("2202"), QStringLiteral("应付账款"));
        addAccount(QStringLiteral(" 2202"), QStringLiteral("应付账款旧"));
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, parent);
        w->Check1->click();
        QCOMPARE(w->Text1[2]->text(), parent);
        w->Text1[0]->setText(parent + QStringLiteral("09"));
        w->Text1[1]->setText(QStringLiteral("暂估"));
        script.expectMessage(QStringLiteral("会计科目信息已经保存完毕,是否继续新增!"),
                             ui::Answer::No);
        w->comSave->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(table(QStringLiteral("SELECT 科目代号, 上级科目代号 FROM 财务科目 "
                                      "WHERE 上级科目代号 IS NOT NULL")),
                 QStringList{parent + QStringLiteral("09|") + parent});
        TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + parent + QStringLiteral("09"));
        QVERIFY(node != nullptr && node->Parent() != nullptr);
        QCOMPARE(node->Parent()->Key(), QLatin1Char('$') + parent);
    }

    // Only key presses reach the code box: text an input method composes never does.
    void codeBoxRefusesComposedText() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        w->comAdd->click();
        QVERIFY(w->Text1[0]->isEnabled());
        testsupport::composeText(w->Text1[0], QStringLiteral("一二"));
        testsupport::composeText(w->Text1[0], QStringLiteral("12"));
        QCOMPARE(w->Text1[0]->text(), QString());
        // After the code box was disabled for a shown account and enabled again.
        clickNode(w->TreeView1, QStringLiteral("660201"));
        QVERIFY(!w->Text1[0]->isEnabled());
        w->comAdd->click();
        testsupport::composeText(w->Text1[0], QStringLiteral("科目"));
        QCOMPARE(w->Text1[0]->text(), QString());
        type(w->Text1[0], QStringLiteral("6a6.0-2"));
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("66.0-2"));
    }

    void droppedConnectionLeavesTheTree_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("edit") << "edit";
        QTest::newRow("add") << "add";
        QTest::newRow("delete") << "delete";
    }
    void droppedConnectionLeavesTheTree() {
        QFETCH(QString, action);
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        const QString before = outline(*w->TreeView1);
        if (action == QLatin1String("add")) {
            w->comAdd->click();
            type(w->Text1[0], QStringLiteral("3001"));
        }
        type(w->Text1[1], QStringLiteral("改名"));
        gConn.close();
        if (action == QLatin1String("delete")) {
            script.expectMessage(QStringLiteral("是否要删除"), ui::Answer::Yes);
        }
        script.expectMessage(QStringLiteral("错误号："));
        (action == QLatin1String("delete") ? w->comDel : w->comSave)->click();
        QCOMPARE(script.messages().back().title, QStringLiteral("提示"));
        QCOMPARE(script.messages().back().icon, ui::Icon::Information);
        QCOMPARE(outline(*w->TreeView1), before);
        QCOMPARE(w->TreeView1->Node("$660201")->Text(), QStringLiteral("660201 办公费"));
    }

    // Each drop-down stands on its box; a click or a double click picks and closes it, Enter
    // picks the item the keys reached, Esc or a click beside it closes it.
    void dropDownsStandAboveTheirBoxes() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));

        testsupport::openDropDown(w->Command5);
        QVERIFY(w->List1->isVisible());
        const QRect box(w->Text3[0]->mapToGlobal(QPoint()), w->Text3[0]->size());
        QCOMPARE(w->List1->mapToGlobal(QPoint(0, w->List1->height())), box.topLeft());
        testsupport::clickOnScreen(w->comSave);
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(w->Text3[0]->text(), QStringLiteral("办公费用"));
        testsupport::openDropDown(w->Command5);
        QListWidgetItem* travel = w->List1->item(1);
        testsupport::clickOnScreen(w->List1->viewport(), w->List1->visualItemRect(travel).center(),
                                   true);
        QCOMPARE(w->Text3[0]->text(), QStringLiteral("差旅费用"));
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->Command6);

        testsupport::openDropDown(w->Command6);
        QVERIFY(w->TreeView2->isVisible());
        const QPoint treeFoot = w->TreeView2->mapToGlobal(QPoint(0, w->TreeView2->height()));
        QCOMPARE(treeFoot.y(), w->Text3[1]->mapToGlobal(QPoint()).y());
        QCOMPARE(treeFoot.x(), w->Frame2->mapToGlobal(QPoint()).x());
        TreeNode* cash = w->TreeView2->Node(QStringLiteral("$1001"));
        cash->EnsureVisible();
        testsupport::clickOnScreen(w->TreeView2->viewport(),
                                   w->TreeView2->visualItemRect(cash).center());
        QCOMPARE(w->Text3[1]->text(), QStringLiteral("1001 库存现金"));
        QVERIFY(!w->TreeView2->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->Command4);

        // Keyboard: Enter takes the item, Esc closes.
        testsupport::openDropDown(w->Command6);
        w->TreeView2->setSelectedItem(w->TreeView2->Node(QStringLiteral("$2221")));
        QTest::keyClick(w->TreeView2, Qt::Key_Return);
        QCOMPARE(w->Text3[1]->text(), QStringLiteral("2221 应交税费"));
        testsupport::openDropDown(w->Command5);
        QTest::keyClick(w->List1, Qt::Key_Down);
        QTest::keyClick(w->List1, Qt::Key_Escape);
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(w->Text3[0]->text(), QStringLiteral("差旅费用"));
        QVERIFY(script.messages().isEmpty());
    }

    void categorySave_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QStringList>("categoriesAfter");
        QTest::addColumn<QString>("accountCategory");
        QTest::newRow("same category, new tax account")
            << "办公费用"
            << "1001 库存现金"
            << QStringList{"办公费用|0|1001", "差旅费用|0|NULL", "旧类别|1|NULL", "幽灵类别|0|9999"}
            << "办公费用";
        QTest::newRow("empty tax box stores NULL")
            << "办公费用"
            << ""
            << QStringList{"办公费用|0|NULL", "差旅费用|0|NULL", "旧类别|1|NULL", "幽灵类别|0|9999"}
            << "办公费用";
        QTest::newRow("other category") << "差旅费用"
                                        << "2221 应交税费"
                                        << QStringList{"办公费用|0|222101", "差旅费用|0|2221",
                                                       "旧类别|1|NULL", "幽灵类别|0|9999"}
                                        << "差旅费用";
    }
    void categorySave() {
        QFETCH(QString, category);
        QFETCH(QString, tax);
        QFETCH(QStringList, categoriesAfter);
        QFETCH(QString, accountCategory);
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        const QString stamp = account("660201").front().section(QLatin1Char('|'), 10);
        w->Text3[0]->setText(category);
        w->Text3[1]->setText(tax);
        w->Command4->click();
        QCOMPARE(categories(), categoriesAfter);
        QCOMPARE(account("660201").front().section(QLatin1Char('|'), 7, 7), accountCategory);
        // Only the category column of the account is written.
        QCOMPARE(account("660201").front().section(QLatin1Char('|'), 10), stamp);
        QVERIFY(script.messages().isEmpty());
    }

    // 保存 writes the tax box into the category the category box names: a pick shows that
    // category's own tax account, and 保存 then changes no category's.
    void categoryPickShowsItsTaxAccount_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("taxShown");
        QTest::newRow("from a category with a tax account to one without") << "660201" << 1 << "";
        QTest::newRow("from an empty tax box to a category with a tax account")
            << "1001" << 0 << "222101 进项税额";
        QTest::newRow("tax account that names no account") << "660201" << 2 << "9999 ";
    }
    void categoryPickShowsItsTaxAccount() {
        QFETCH(QString, code);
        QFETCH(int, pick);
        QFETCH(QString, taxShown);
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, code);
        const QStringList before = categories();
        testsupport::openDropDown(w->Command5);
        QListWidgetItem* item = w->List1->item(pick);
        testsupport::clickOnScreen(w->List1->viewport(), w->List1->visualItemRect(item).center());
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(w->Text3[0]->text(), item->text());
        QCOMPARE(w->Text3[1]->text(), taxShown);
        w->Command4->click();
        QCOMPARE(categories(), before);
        QCOMPARE(account(code).front().section(QLatin1Char('|'), 7, 7), item->text());
        QVERIFY(script.messages().isEmpty());
    }

    // Whatever a save wrote is the account's stored category from then on: changed back and
    // saved again it is written, and 取消新增 brings it back with its own tax account.
    void categoryChangedAfterASave_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("changedBack");
        const struct {
            const char* code;
            const char* from;
            const char* to;
        } directions[] = {{"660201", "办公费用", "差旅费用"}, {"660202", "差旅费用", "办公费用"}};
        for (const auto& d : directions) {
            for (const char* saved : {"保存", "确定", "新增类别"}) {
                for (const bool changedBack : {true, false}) {
                    QTest::addRow("%s to %s by %s, then %s", d.from, d.to, saved,
                                  changedBack ? "changed back" : "取消新增")
                        << d.code << d.from << d.to << saved << changedBack;
                }
            }
        }
    }
    void categoryChangedAfterASave() {
        QFETCH(QString, code);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, saved);
        QFETCH(bool, changedBack);
        addChart();
        addAccount(QStringLiteral("660202"), QStringLiteral("差旅费"), QStringLiteral("6602"),
                   false, QStringLiteral("差旅费用"));
        InteractionScript script;
        Editor* w = open();
        const auto stored = [&code] {
            return table(QStringLiteral("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = ?"),
                         {code});
        };
        clickNode(w->TreeView1, code);
        QCOMPARE(w->Text3[0]->text(), from);
        if (saved == QStringLiteral("新增类别")) {
            to = QStringLiteral("培训费用");
            w->Command3->click();
            type(w->Text3[0], to);
            w->Text3[1]->setText(QStringLiteral("1001 库存现金"));
            w->Command4->click();
        } else {
            pickCategory(w, to);
            (saved == QStringLiteral("保存") ? w->Command4 : w->comSave)->click();
        }
        QCOMPARE(stored(), QStringList{to});
        const QString toTax = w->Text3[1]->text();

        if (changedBack) {
            pickCategory(w, from);
            w->Command4->click();
            QCOMPARE(stored(), QStringList{from});
        } else {
            w->Command3->click();
            w->Text3[1]->setText(QStringLiteral("2221 应交税费"));
            w->Command3->click();
            QCOMPARE(w->Text3[0]->text(), to);
            QCOMPARE(w->Text3[1]->text(), toTax);
            QCOMPARE(stored(), QStringList{to});
        }
        // The boxes show the account as another look at it does.
        const QStringList shown{w->Text3[0]->text(), w->Text3[1]->text()};
        clickNode(w->TreeView1, QStringLiteral("1001"));
        clickNode(w->TreeView1, code);
        QCOMPARE((QStringList{w->Text3[0]->text(), w->Text3[1]->text()}), shown);
        QVERIFY(script.messages().isEmpty());
    }

    // Once the code box names another account than the one shown, neither saving nor removing
    // the category writes an account.
    void categoryWritesNeedTheShownAccount_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("removing");
        for (const char* how : {"一级新增 then 取消", "新增下级科目 ticked then cleared"}) {
            QTest::addRow("%s, 保存", how) << how << false;
            QTest::addRow("%s, 删除对应类别", how) << how << true;
        }
    }
    void categoryWritesNeedTheShownAccount() {
        QFETCH(QString, how);
        QFETCH(bool, removing);
        addChart();
        InteractionScript script;
        Editor* w = open();
        const QStringList before = table(QStringLiteral("SELECT * FROM 财务科目 ORDER BY ID"));
        const QStringList categoriesBefore = categories();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        if (how == QStringLiteral("一级新增 then 取消")) {
            w->comAdd->click();
            type(w->Text1[0], QStringLiteral("1001"));
            w->comAdd->click();
        } else {
            w->Check1->click();
            w->Check1->click();
            type(w->Text1[0], QStringLiteral("1001"));
        }
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1001"));
        if (removing) {
            script.expectMessage(QStringLiteral("的对应费用类别吗?"), ui::Answer::Yes);
        } else {
            pickCategory(w, QStringLiteral("差旅费用"));
        }
        script.expectMessage(QStringLiteral("请在科目列表框中选择要修改的科目!"));
        (removing ? w->Command7 : w->Command4)->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table(QStringLiteral("SELECT * FROM 财务科目 ORDER BY ID")), before);
        QCOMPARE(categories(), categoriesBefore);
    }

    void categorySaveRefusals() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        const QStringList before = categories();

        w->Text3[0]->setText(QStringLiteral("  "));
        script.expectMessage(QStringLiteral("对应费用类别不能为空,请设置对应费用类别!"));
        w->Command4->click();
        QCOMPARE(script.messages().back().title, QStringLiteral("系统提示"));
        QVERIFY(w->Text3[0]->isReadOnly());

        // The account went away behind the window's back: nothing of the save stays.
        gConn.exec(QStringLiteral("DELETE FROM 财务科目 WHERE 科目代号 = '660201'"));
        w->Text3[0]->setText(QStringLiteral("差旅费用"));
        w->Text3[1]->setText(QStringLiteral("1001 库存现金"));
        script.expectMessage(QStringLiteral("科目【660201】已不存在,请核对!"));
        w->Command4->click();
        QCOMPARE(categories(), before);

        // So did the category.
        w->Text3[0]->setText(QStringLiteral("已删类别"));
        script.expectMessage(QStringLiteral("费用类别【已删类别】已不存在,请核对!"));
        w->Command4->click();
        QCOMPARE(categories(), before);
    }

    // Another program deleted the shown account and added its code again: neither saving nor
    // removing the category reaches the new account.
    void categoryOfACodeAddedAgain_data() {
        QTest::addColumn<bool>("removing");
        QTest::newRow("保存") << false;
        QTest::newRow("删除对应类别") << true;
    }
    void categoryOfACodeAddedAgain() {
        QFETCH(bool, removing);
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        gConn.exec(QStringLiteral("DELETE FROM 财务科目 WHERE 科目代号 = '660201'"));
        addAccount(QStringLiteral("660201"), QStringLiteral("新办公费"), QStringLiteral("6602"),
                   false, QStringLiteral("旧类别"));
        if (removing) {
            script.expectMessage(QStringLiteral("你确定要删除科目【办公费】的对应费用类别吗?"),
                                 ui::Answer::Yes);
        } else {
            w->Text3[0]->setText(QStringLiteral("差旅费用"));
        }
        script.expectMessage(QStringLiteral("科目【660201】已不存在,请核对!"));
        (removing ? w->Command7 : w->Command4)->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table(QStringLiteral("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '660201'")),
                 QStringList{"旧类别"});
    }

    void addNewCategory() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        w->Command3->click();
        QCOMPARE(w->Command3->text(), QStringLiteral("取消新增"));
        QCOMPARE(w->Text3[0]->text(), QString());
        QVERIFY(!w->Text3[0]->isReadOnly());
        // 取消新增 brings the account's category back, with its own tax account in place of
        // the one meant for the new category.
        w->Text3[1]->setText(QStringLiteral("1001 库存现金"));
        w->Command3->click();
        QCOMPARE(w->Text3[0]->text(), QStringLiteral("办公费用"));
        QCOMPARE(w->Text3[1]->text(), QStringLiteral("222101 进项税额"));
        QVERIFY(w->Text3[0]->isReadOnly());

        w->Command3->click();
        type(w->Text3[0], QStringLiteral("培训's 费用"));
        w->Text3[1]->setText(QStringLiteral("2221 应交税费"));
        w->Command4->click();
        QCOMPARE(categories().back(), QStringLiteral("培训's 费用|0|2221"));
        QCOMPARE(account("660201").front().section(QLatin1Char('|'), 7, 7),
                 QStringLiteral("培训's 费用"));
        QCOMPARE(w->Command3->text(), QStringLiteral("新增类别"));
        QVERIFY(items(w->List1).contains(QStringLiteral("培训's 费用")));

        // A name in use is refused and ends the mode; the next 保存 works on that category.
        w->Command3->click();
        type(w->Text3[0], QStringLiteral("差旅费用"));
        script.expectMessage(QStringLiteral("新增的费用类别名称已存在,请核对!"));
        w->Command4->click();
        QCOMPARE(w->Command3->text(), QStringLiteral("新增类别"));
        QCOMPARE(w->Text3[0]->text(), QStringLiteral("差旅费用"));
        QCOMPARE(categories().size(), 5);
        w->Command4->click();
        QCOMPARE(categories().at(1), QStringLiteral("差旅费用|0|2221"));
        QCOMPARE(account("660201").front().section(QLatin1Char('|'), 7, 7),
                 QStringLiteral("差旅费用"));
    }

    // 确定 while a new category is typed and not saved: the account would name a category
    // that has no row.
    void confirmRefusesAnUnsavedCategory() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        const QStringList before = account("660201");
        w->Command3->click();
        type(w->Text3[0], QStringLiteral("未保存类别"));
        type(w->Text1[1], QStringLiteral("改名"));
        script.expectMessage(QStringLiteral("费用类别【未保存类别】已不存在,请核对!"));
        w->comSave->click();
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().back().icon, ui::Icon::Information);
        QCOMPARE(script.messages().back().title, QStringLiteral("系统提示"));
        QCOMPARE(account("660201"), before);
        QCOMPARE(w->TreeView1->Node("$660201")->Text(), QStringLiteral("660201 办公费"));

        // Once the category is saved, 确定 writes it with the account.
        w->Command4->click();
        QCOMPARE(categories().back(), QStringLiteral("未保存类别|0|222101"));
        w->comSave->click();
        QCOMPARE(account("660201").front().section(QLatin1Char('|'), 0, 7),
                 QStringLiteral("660201|改名|6602|1|0|1|1|未保存类别"));
        QCOMPARE(script.messages().size(), 1);
    }

    void removeTheCategory() {
        addChart();
        InteractionScript script;
        Editor* w = open();
        clickNode(w->TreeView1, QStringLiteral("660201"));
        script.expectMessage(QStringLiteral("你确定要删除科目【办公费】的对应费用类别吗?"),
                             ui::Answer::No);
        w->Command7->click();
        QCOMPARE(script.messages().back().icon, ui::Icon::Exclamation);
        QCOMPARE(account("660201").front().section(QLatin1Char('|'), 7, 7),
                 QStringLiteral("办公费用"));

        w->Command3->click();
        w->Command7->click();
        w->Command3->click();

        script.expectMessage(QStringLiteral("的对应费用类别吗?"), ui::Answer::Yes);
        w->Command7->click();
        QCOMPARE(account("660201").front().section(QLatin1Char('|'), 7, 7), QStringLiteral("NULL"));
        QCOMPARE(w->Text3[0]->text(), QString());
        QCOMPARE(w->Text3[1]->text(), QString());
        // The emptied category is the one 取消新增 brings back.
        w->Command3->click();
        w->Command3->click();
        QCOMPARE(w->Text3[0]->text(), QString());
    }

    void chartWithFaultsOpens() {
        addChart();
        testaccounts::addAccounts({"5>9", "501>5", "7>8", "8>7"});
        addAccount(QStringLiteral("660601"), QStringLiteral("活科目"), QStringLiteral("660206"));
        InteractionScript script;
        Editor* w = open();
        QCOMPARE(outline(*w->TreeView1),
                 QStringLiteral("5{501} 7{8} 1001 1002{100201} 2221{222101} 6602{660206{660601} "
                                "660201}"));
        QVERIFY(w->TreeView2->Node("$660601")->Parent() == nullptr);
        QVERIFY(script.messages().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestAccountEditor)
#include "tst_account_editor.moc"
