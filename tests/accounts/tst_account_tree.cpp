#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "suite.h"

#include "accounts/account_tree.h"
#include "accounts_fixture.h"
#include "db/connection.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"

Q_DECLARE_METATYPE(accounts::Build)

using platform::TreeNode;
using platform::TreeView;
using testaccounts::addAccounts;
using testaccounts::outline;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

accounts::TreeOptions options(accounts::Build build, accounts::Scope scope = accounts::Scope::All) {
    return {scope, build, true, 1};
}

QString load(accounts::Build build, accounts::Scope scope = accounts::Scope::All) {
    TreeView tree;
    accounts::LoadAccountTree(tree, options(build, scope));
    return outline(tree);
}

int depth(const TreeNode* node) {
    int d = 0;
    for (; node->Parent() != nullptr; node = node->Parent()) {
        ++d;
    }
    return d;
}

}  // namespace

class TestAccountTree : public QObject {
    Q_OBJECT

private slots:
    void shape_data() {
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<QString>("flat");
        QTest::addColumn<QString>("recursive");

        QTest::newRow("empty chart") << QStringList{} << ""
                                     << "";
        QTest::newRow("1, 101, 102, 10101")
            << QStringList{"10101>101", "102>1", "1", "101>1"} << "1{102 101{10101}}"
            << "1{101{10101} 102}";
        QTest::newRow("a child code shorter than its parent's")
            << QStringList{"2001", "3>2001", "40>2001"} << "2001{40 3}"
            << "2001{3 40}";
        QTest::newRow("empty parent text is a top-level account")
            << QStringList{"1", "2>", "201>2"} << "1 2{201}"
            << "1 2{201}";
        QTest::newRow("orphan: at the top in the flat build, left out in the recursive")
            << QStringList{"1", "2>9", "201>2", "101>1"} << "1{101} 2{201}"
            << "1{101}";
        QTest::newRow("duplicate code shown once")
            << QStringList{"1", "101>1", "101>1", "10101>101"} << "1{101{10101}}"
            << "1{101{10101}}";
        QTest::newRow("loop of parents: its first account stays at the top")
            << QStringList{"1", "7>8", "8>7", "801>8", "101>1"} << "1{101} 7{8{801}}"
            << "1{101}";
        QTest::newRow("account that is its own parent")
            << QStringList{"1", "5>5", "501>5"} << "1 5{501}"
            << "1";
        QTest::newRow("terminated accounts are in the whole chart")
            << QStringList{"1!", "101>1", "102>1!"} << "1{102 101}"
            << "1{101 102}";
    }
    void shape() {
        QFETCH(QStringList, accounts);
        QFETCH(QString, flat);
        QFETCH(QString, recursive);
        FixtureDb fixture;
        addAccounts(accounts);
        QCOMPARE(load(accounts::Build::Flat), flat);
        QCOMPARE(load(accounts::Build::Recursive), recursive);
    }

    void liveScope() {
        FixtureDb fixture;
        addAccounts({"1", "101>1!", "10101>101", "102>1", "2!"});
        QCOMPARE(load(accounts::Build::Flat, accounts::Scope::All),
                 QStringLiteral("1{102 101{10101}} 2"));
        // The live account under a terminated parent is shown at the top.
        QCOMPARE(load(accounts::Build::Flat, accounts::Scope::Live),
                 QStringLiteral("1{102} 10101"));
        QCOMPARE(load(accounts::Build::Recursive, accounts::Scope::Live), QStringLiteral("1{102}"));
    }

    void nodes_data() {
        QTest::addColumn<accounts::Build>("build");
        QTest::newRow("flat") << accounts::Build::Flat;
        QTest::newRow("recursive") << accounts::Build::Recursive;
    }
    void nodes() {
        QFETCH(accounts::Build, build);
        FixtureDb fixture;
        addAccounts({"1", "101>1", "102>1", "10101>101", "3?", "4>"});
        gConn.exec(QStringLiteral("UPDATE 财务科目 SET 科目名称 = ? WHERE 科目代号 = '102'"),
                   {QStringLiteral("银行 存款's")});
        TreeView tree;
        accounts::LoadAccountTree(tree, {accounts::Scope::All, build, true, 2});
        QCOMPARE(tree.Count(), 6);
        QCOMPARE(tree.Node("$101")->Text(), QStringLiteral("101 科目101"));
        QCOMPARE(tree.Node("$102")->Text(), QStringLiteral("102 银行 存款's"));
        QCOMPARE(tree.Node("$3")->Text(), QStringLiteral("3 "));
        const bool flat = build == accounts::Build::Flat;
        QCOMPARE(tree.Node("$10101")->Tag(), flat ? QStringLiteral("101") : QString());
        QCOMPARE(tree.Node("$1")->Tag(), QString());
        QCOMPARE(tree.Node("$4")->Tag(), QString());
        for (int i = 1; i <= tree.Count(); ++i) {
            QCOMPARE(tree.NodeAt(i)->Image(), 2);
            QVERIFY(!tree.NodeAt(i)->Expanded());
        }
    }

    void deepAndWideCharts_data() {
        QTest::addColumn<accounts::Build>("build");
        QTest::addColumn<bool>("chain");
        QTest::newRow("flat, one chain") << accounts::Build::Flat << true;
        QTest::newRow("recursive, one chain") << accounts::Build::Recursive << true;
        QTest::newRow("flat, wide") << accounts::Build::Flat << false;
        QTest::newRow("recursive, wide") << accounts::Build::Recursive << false;
    }
    void deepAndWideCharts() {
        QFETCH(accounts::Build, build);
        QFETCH(bool, chain);
        constexpr int kAccounts = 20000;
        FixtureDb fixture;
        {
            db::Transaction t(gConn);
            for (int i = 0; i < kAccounts; ++i) {
                const QVariant parent = i == 0  ? QVariant()
                                        : chain ? QVariant(QString::number(100000 + i - 1))
                                                : QVariant(QString::number(100000 + i % 100));
                testaccounts::addAccount(QString::number(100000 + i), QStringLiteral("科目"),
                                         i < 100 && !chain ? QVariant() : parent);
            }
            t.commit();
        }
        TreeView tree;
        accounts::LoadAccountTree(tree, options(build));
        QCOMPARE(tree.Count(), kAccounts);
        const TreeNode* last = tree.Node(QString::number(100000 + kAccounts - 1).prepend('$'));
        QCOMPARE(depth(last), chain ? kAccounts - 1 : 1);
        QCOMPARE(tree.topLevelItemCount(), chain ? 1 : 100);
    }

    void failuresReachTheCaller() {
        FixtureDb fixture;
        addAccounts({"1"});
        gConn.close();
        TreeView tree;
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 accounts::LoadAccountTree(tree, options(accounts::Build::Flat)));
        QCOMPARE(tree.Count(), 0);
    }

    void keyNum_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("passes");
        for (const char c : QByteArray("0123456789.-")) {
            QTest::addRow("'%c'", c) << int(c) << true;
        }
        QTest::newRow("Backspace") << 8 << true;
        QTest::newRow("Enter") << 13 << true;
        QTest::newRow("letter") << int('a') << false;
        QTest::newRow("capital letter") << int('E') << false;
        QTest::newRow("blank") << int(' ') << false;
        QTest::newRow("comma") << int(',') << false;
        QTest::newRow("Ctrl+V") << 22 << false;
        QTest::newRow("Chinese character") << 0x79d1 << false;
    }
    void keyNum() {
        QFETCH(int, key);
        QFETCH(bool, passes);
        InteractionScript script;
        int keyAscii = key;
        QCOMPARE(accounts::KeyNum(keyAscii), passes ? key : 0);
        QCOMPARE(keyAscii, passes ? key : 0);
        QCOMPARE(script.beeps(), passes ? 0 : 1);
    }

    void codeBoxTakesOnlyWhatKeyNumPasses() {
        InteractionScript script;
        QLineEdit box;
        accounts::filterCodeKeys(&box);
        QTest::keyClicks(&box, QStringLiteral("10a2.3 -x,9"));
        QCOMPARE(box.text(), QStringLiteral("102.3-9"));
        QCOMPARE(script.beeps(), 4);
        // Pasted text keeps what passes, without a beep.
        QApplication::clipboard()->setText(QStringLiteral("x4 "));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("102.3-94"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Left);
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.text(), QStringLiteral("102.3-"));
        QCOMPARE(script.beeps(), 4);
    }
};

QELMORA_TEST_SUITE(TestAccountTree)
#include "tst_account_tree.moc"
