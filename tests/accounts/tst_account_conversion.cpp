#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "suite.h"

#include "accounts/account_conversion.h"
#include "accounts/account_picker.h"
#include "accounts_fixture.h"
#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

using testaccounts::addAccount;
using testaccounts::table;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

using Window = frm会计科目转换;

const QString kNow = QStringLiteral("2026/03/09 07:05:01");

// Reached from nothing but its tests: shown as a child of the main window.
Window* open() {
    MDIForm1& main = MDIForm1::instance();
    main.show();
    QApplication::setActiveWindow(&main);
    platform::forms::instance<Window>().Show();
    return platform::forms::existing<Window>();
}

void addEntry(const QVariant& code, const QVariant& name, const QVariant& account = "5502",
              const QVariant& accountName = "管理费用", const QVariant& remark = "") {
    gConn.exec(QStringLiteral("INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, "
                              "会计科目名称, 备注, CzyDH, updatedate) "
                              "VALUES (?, ?, ?, ?, ?, '0000', '2020/01/01 00:00:00')"),
               testsupport::typedNulls({code, name, account, accountName, remark}));
}

QStringList entries() {
    return table(
        QStringLiteral("SELECT 发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, "
                       "备注, CzyDH, updatedate FROM 票据科目转换 ORDER BY 发票科目代号"));
}

using testsupport::items;

// Code, name, account and remark boxes.
QStringList boxes(const Window* w) {
    return {w->Text1->text(), w->Text2->text(), w->Text3->text(), w->Text4->toPlainText()};
}

void select(Window* w, int index) {
    QListWidget* list = w->List1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(index)).center());
}

void pickAccount(Window* w, const QString& code) {
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    auto* picker = platform::forms::existing<frm会计科目浏览>();
    QVERIFY(picker != nullptr && picker->isVisible());
    QCOMPARE(picker->Tag, QStringLiteral("会计科目转换"));
    platform::TreeView* tree = picker->TreeView1;
    platform::TreeNode* node = tree->Node(QLatin1Char('$') + code);
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    picker->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestAccountConversion : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        testsupport::signIn();
        testsupport::fixClock();
        addAccount(QStringLiteral("5502"), QStringLiteral("管理费用"));
        addAccount(QStringLiteral("550201"), QStringLiteral("办公费"), QStringLiteral("5502"));
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensWithTheFirstEntryShown() {
        InteractionScript script;
        addEntry("100", "百");
        addEntry("10", "十", "550201", "办公费", "月结");
        addEntry("9", "九");
        Window* w = open();
        QVERIFY(w != nullptr && w->isVisible());
        QCOMPARE(w->caption(), QStringLiteral("会计科目转换"));
        QCOMPARE(w->size(), QSize(platform::twipsToPixels(7110), platform::twipsToPixels(5625)));
        QCOMPARE(items(w->List1), (QStringList{"9 九", "10 十", "100 百"}));
        QCOMPARE(platform::ListIndex(w->List1), 0);
        QCOMPARE(boxes(w), (QStringList{"9", "九", "5502 管理费用", ""}));
        QVERIFY(w->Text1->isReadOnly());
        QVERIFY(w->Text3->isReadOnly());
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(w->StatusBar1->findChild<QLabel*>("Panels(2)")->text(), QStringLiteral(" 总公司"));
        QCOMPARE(w->StatusBar1->findChild<QLabel*>("Panels(4)")->text(), QStringLiteral(" 总经理"));
        select(w, 1);
        QCOMPARE(boxes(w), (QStringList{"10", "十", "550201 办公费", "月结"}));
        QVERIFY(script.messages().isEmpty());
    }

    void emptyTable() {
        InteractionScript script;
        Window* w = open();
        QCOMPARE(w->List1->count(), 0);
        QCOMPARE(boxes(w), (QStringList{"", "", "", ""}));
        script.expectMessage(QStringLiteral("发票科目代号不能为空!"));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        script.expectMessage(QStringLiteral("没有可以删除的信息!"));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(script.messages().size(), 2);
        for (const ui::MessageCall& call : script.messages()) {
            QCOMPARE(call.icon, ui::Icon::Information);
            QCOMPARE(call.title, QString());
        }
    }

    void addingAnEntry() {
        InteractionScript script;
        addEntry("9", "九");
        Window* w = open();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QCOMPARE(boxes(w), (QStringList{"", "", "", ""}));
        QCOMPARE(platform::ListIndex(w->List1), -1);
        QVERIFY(!w->Text1->isReadOnly());

        w->Text1->setText(QStringLiteral(" 20 "));
        w->Text2->setText(QStringLiteral(" 办公用品 "));
        pickAccount(w, QStringLiteral("5502"));
        QCOMPARE(w->Text3->text(), QStringLiteral("5502 管理费用"));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(entries(), (QStringList{"20|办公用品|5502|管理费用||1001|" + kNow,
                                         "9|九|5502|管理费用||0000|2020/01/01 00:00:00"}));
        // Back in add mode, ready for the next entry.
        QCOMPARE(items(w->List1), (QStringList{"9 九", "20 办公用品"}));
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
        QCOMPARE(boxes(w), (QStringList{"", "", "", ""}));
        QCOMPARE(platform::ListIndex(w->List1), -1);
        QVERIFY(!w->Text1->isReadOnly());

        // 取消 keeps the boxes and selects nothing.
        w->Text1->setText(QStringLiteral("30"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QCOMPARE(w->Text1->text(), QStringLiteral("30"));
        QVERIFY(!w->Text1->isReadOnly());
        QCOMPARE(platform::ListIndex(w->List1), -1);
        QVERIFY(script.messages().isEmpty());
    }

    void refused_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << ""
                                 << "名"
                                 << "5502 管理费用"
                                 << "发票科目代号不能为空!";
        QTest::newRow("no name") << "20"
                                 << ""
                                 << "5502 管理费用"
                                 << "发票科目名称不能为空!";
        QTest::newRow("no account") << "20"
                                    << "名"
                                    << ""
                                    << "会计科目不能为空!";
        QTest::newRow("code of blanks") << "   "
                                        << "名"
                                        << "5502 管理费用"
                                        << "发票科目代号不能为空!";
        QTest::newRow("code holding a blank") << "2 0"
                                              << "名"
                                              << "5502 管理费用"
                                              << "发票科目代号不能含有空格!";
        QTest::newRow("code already there") << " 9 "
                                            << "名"
                                            << "5502 管理费用"
                                            << "发票科目代号9已经存在!";
        QTest::newRow("code already there, other case") << "ab"
                                                        << "名"
                                                        << "5502 管理费用"
                                                        << "发票科目代号ab已经存在!";
    }
    void refused() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, account);
        QFETCH(QString, message);
        InteractionScript script;
        addEntry("9", "九");
        addEntry("AB", "字母");
        Window* w = open();
        const QStringList before = entries();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        w->Text1->setText(code);
        w->Text2->setText(name);
        w->Text3->setText(account);
        script.expectMessage(message);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().text, message);
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(script.messages().front().title, QString());
        QCOMPARE(entries(), before);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
    }

    void changingAnEntry() {
        InteractionScript script;
        addEntry("9", "九");
        addEntry("10", "十");
        // The account's name has blanks of its own: it is stored whole.
        addAccount(QStringLiteral("550202"), QStringLiteral("差旅 及 交通"),
                   QStringLiteral("5502"));
        Window* w = open();
        select(w, 1);
        w->Text2->setText(QStringLiteral("拾"));
        w->Text4->setPlainText(QStringLiteral(" 备注 "));
        pickAccount(w, QStringLiteral("550202"));
        QCOMPARE(w->Text3->text(), QStringLiteral("550202 差旅 及 交通"));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(entries(), (QStringList{"10|拾|550202|差旅 及 交通|备注|1001|" + kNow,
                                         "9|九|5502|管理费用||0000|2020/01/01 00:00:00"}));
        // The list is read again and its first entry, not the changed one, is shown.
        QCOMPARE(items(w->List1), (QStringList{"9 九", "10 拾"}));
        QCOMPARE(platform::ListIndex(w->List1), 0);
        QCOMPARE(boxes(w), (QStringList{"9", "九", "5502 管理费用", ""}));
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));

        // 新增 then 取消: nothing is selected, so nothing can be changed.
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        w->Text1->setText(QStringLiteral("11"));
        w->Text2->setText(QStringLiteral("十一"));
        pickAccount(w, QStringLiteral("5502"));
        const QStringList before = entries();
        script.expectMessage(QStringLiteral("没有可以修改的科目!"));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(entries(), before);
    }

    void changingAnEntryGoneMeanwhile() {
        InteractionScript script;
        addEntry("9", "九");
        addEntry("10", "十");
        Window* w = open();
        select(w, 1);
        gConn.exec(QStringLiteral("DELETE FROM 票据科目转换 WHERE 发票科目代号 = '10'"));
        script.expectMessage(QStringLiteral("该发票科目已不存在"));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(items(w->List1), QStringList{"9 九"});
        QCOMPARE(entries().size(), 1);
    }

    // Another console removed the entry while the user was asked, perhaps adding another
    // under its code: nothing is deleted and the list is read again.
    void deletingAnEntryGoneMeanwhile_data() {
        QTest::addColumn<bool>("addedAgain");
        QTest::newRow("removed") << false;
        QTest::newRow("removed and added again") << true;
    }
    void deletingAnEntryGoneMeanwhile() {
        QFETCH(bool, addedAgain);
        InteractionScript script;
        addEntry("9", "九");
        addEntry("10", "十");
        Window* w = open();
        select(w, 1);
        script.expectMessage(
            QStringLiteral("是否要删除  发票科目为= 10 十的信息？"), ui::Answer::Yes, [addedAgain] {
                gConn.exec(QStringLiteral("DELETE FROM 票据科目转换 WHERE 发票科目代号 = '10'"));
                if (addedAgain) {
                    addEntry("10", "拾");
                }
            });
        script.expectMessage(QStringLiteral("该发票科目已不存在，列表将重新读取"));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(script.pending(), 0);
        const QStringList listed = addedAgain ? QStringList{"9 九", "10 拾"} : QStringList{"9 九"};
        QCOMPARE(items(w->List1), listed);
        QCOMPARE(entries().size(), listed.size());
    }

    // The code before the first blank may be another entry's: each entry keeps its own code.
    void entriesWrittenElsewhereStayApart() {
        InteractionScript script;
        addEntry("7", "七");
        addEntry("7 B", QVariant(), "5502", QVariant(), QVariant());
        Window* w = open();
        QCOMPARE(items(w->List1), (QStringList{"7 七", "7 B "}));
        select(w, 1);
        QCOMPARE(boxes(w), (QStringList{"7 B", "", "5502 ", ""}));
        QVERIFY(w->Text1->isReadOnly());
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        script.expectMessage(QStringLiteral("是否要删除  发票科目为= 7 B 的信息？"),
                             ui::Answer::Yes);
        script.expectMessage(QStringLiteral("删除成功!"));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(entries(), QStringList{"7|七|5502|管理费用||0000|2020/01/01 00:00:00"});
    }

    void deletingAnEntry() {
        InteractionScript script;
        addEntry("9", "九");
        addEntry("10", "十");
        Window* w = open();
        select(w, 1);
        script.expectMessage(QStringLiteral("是否要删除  发票科目为= 10 十的信息？"),
                             ui::Answer::No);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(entries().size(), 2);

        script.expectMessage(QStringLiteral("是否要删除  发票科目为= 10 十的信息？"),
                             ui::Answer::Yes);
        script.expectMessage(QStringLiteral("删除成功!"));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(entries(), QStringList{"9|九|5502|管理费用||0000|2020/01/01 00:00:00"});
        QCOMPARE(items(w->List1), QStringList{"9 九"});
        QCOMPARE(platform::ListIndex(w->List1), -1);
        QCOMPARE(boxes(w), (QStringList{"", "", "", ""}));
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        const ui::MessageCall& question = script.messages().at(1);
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        QCOMPARE(question.icon, ui::Icon::Information);
        QCOMPARE(question.title, QString());

        // With nothing selected there is nothing to delete, and nothing is asked.
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(script.messages().size(), 3);
        QCOMPARE(entries().size(), 1);
    }

    void failuresAreShown() {
        InteractionScript script;
        gConn.exec(QStringLiteral("DROP TABLE 票据科目转换"));
        script.expectMessage(QStringLiteral("错误描述："));
        Window* w = open();
        QCOMPARE(w->List1->count(), 0);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().front().text.startsWith(QStringLiteral("错误号：")));
        QCOMPARE(script.messages().front().title, QStringLiteral("提示"));
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
    }

    void exitCloses() {
        InteractionScript script;
        Window* w = open();
        QPointer<Window> alive(w);
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull() || !alive->isVisible());
        QVERIFY(platform::forms::existing<Window>() == nullptr);
    }
};

QELMORA_TEST_SUITE(TestAccountConversion)
#include "tst_account_conversion.moc"
