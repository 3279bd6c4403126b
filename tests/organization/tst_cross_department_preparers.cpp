#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "organization/cross_department_preparers.h"
#include "platform/form.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

using platform::TreeNode;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

const QString kListed = QStringLiteral("已经在列表之中，不需要再添加");

// Every row of a statement, its values joined by "|".
QStringList table(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    for (const db::Row& row : gConn.query(sql, params)) {
        QStringList values;
        for (int i = 0; i < row.columnCount(); ++i) {
            values << row.text(i);
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QStringList pairs() {
    return table(QStringLiteral("SELECT 岗位编号, 部门编号 FROM 报销部门设置 ORDER BY rowid"));
}

QStringList marked() {
    return table(QStringLiteral(
        "SELECT 岗位代号 FROM 岗位信息new WHERE 非本部门制单 = 1 ORDER BY 岗位代号"));
}

void addPost(const QString& code, const QString& name, const QString& dept, int marked = 0) {
    gConn.exec(QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                              "岗位类别代号, 非本部门制单) VALUES (?, ?, ?, 'B', ?)"),
               {code, name, dept, marked});
}

void addPair(const QString& post, const QString& dept) {
    gConn.exec(QStringLiteral("INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES (?, ?)"),
               {post, dept});
}

using testsupport::items;

QStringList childTexts(const TreeNode* node) {
    QStringList out;
    for (TreeNode* c = node->Child(); c != nullptr; c = c->Next()) {
        out << c->Text();
    }
    return out;
}

}  // namespace

class TestCrossDepartmentPreparers : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

    // The window as the menu item 非本部门制单人设置 opens it.
    Frm非本部门制单人设置* open() {
        return testsupport::openFromMenu<Frm非本部门制单人设置>(
            QStringLiteral("非本部门制单人设置"));
    }

    // Clicks a node of the tree; a department's posts are read by its first click.
    static TreeNode* clickNode(Frm非本部门制单人设置* w, const QString& key) {
        TreeNode* node = w->TreeView1->Node(key);
        if (node == nullptr) {
            QTest::qFail(qPrintable(QStringLiteral("no node %1").arg(key)), __FILE__, __LINE__);
            return nullptr;
        }
        node->EnsureVisible();
        QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                          w->TreeView1->visualItemRect(node).center());
        return node;
    }

    // Selects a post in the tree: its department is clicked first, which hangs its posts.
    static void clickPost(Frm非本部门制单人设置* w, const QString& dept, const QString& post) {
        clickNode(w, QLatin1Char('$') + dept);
        clickNode(w, QLatin1Char('G') + post);
    }

    static void choosePost(Frm非本部门制单人设置* w, const QString& text) {
        const int index = w->Combo1->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        w->Combo1->setCurrentIndex(index);
        emit w->Combo1->activated(index);
    }

    static void chooseDepartment(Frm非本部门制单人设置* w, const QString& text) {
        const QList<QListWidgetItem*> found = w->List1->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                          w->List1->visualItemRect(found.front()).center());
    }

private slots:
    // The fixture's organization, the department 0102 first by its sequence number, plus: two
    // posts of one name in 0101 and one in 0102 whose code is the same number; a stopped
    // department 0103 with a marked post holding departments; a marked post of a department
    // that has no row.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        gConn.exec(QStringLiteral("UPDATE 职能部门new SET 序号 = 0 WHERE 职能部门编号 = '0102'"));
        addPost("0042", "审核员", "0101");
        addPost("0043", "审核员", "0101");
        addPost("42", "审核员", "0102");
        gConn.exec(
            QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, "
                           "序号, 终止日期) "
                           "VALUES ('0103', '保安部', '02', 4, '2025-12-31')"));
        addPost("0050", "门卫", "0103", 1);
        addPost("P09", "外派", "0199", 1);
        addPair("0050", "0101");
        addPair("0050", "0103");
        addPair("0050", "0199");
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensWithTheMarkedPosts() {
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("非本部门报销单制单人设置"));
        QMdiSubWindow* frame = w->subWindow();
        QVERIFY(frame != nullptr);
        QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(frame->minimumSize(), frame->maximumSize());
        const QPoint centre = frame->mdiArea()->viewport()->rect().center();
        QVERIFY(qAbs(frame->geometry().center().x() - centre.x()) <= 2);
        QVERIFY(qAbs(frame->geometry().center().y() - centre.y()) <= 2);

        // Stopped departments and their posts stay; a post whose department has no row does not.
        QCOMPARE(items(w->Combo1), QStringList{"0103 保安部-门卫"});
        QCOMPARE(w->Combo1->currentIndex(), -1);
        QCOMPARE(w->List1->count(), 0);

        // By sequence number, the first node selected; posts by their name alone, on demand.
        const TreeNode* root = w->TreeView1->Roots().front();
        QCOMPARE(root->Text(), QStringLiteral("01 总公司"));
        QVERIFY(w->TreeView1->SelectedItem() == root);
        QCOMPARE(childTexts(root), QStringList({"0102 物业一部", "0101 财务部"}));
        const TreeNode* dept = clickNode(w, "$0101");
        QCOMPARE(childTexts(dept), QStringList({"审核员", "审核员", "会计", "出纳"}));
        QVERIFY(script.messages().isEmpty());
    }

    void aPostListsItsDepartments() {
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        choosePost(w, "0103 保安部-门卫");
        QCOMPARE(items(w->List1), QStringList({"0101 财务部", "0103 保安部"}));
    }

    // The flag is written by the post's own code: "0042" is not "42".
    void markingAPost_data() {
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("yes") << ui::Answer::Yes << QStringList({"0042", "0050", "P09"})
                             << QStringList({"0103 保安部-门卫", "0101 财务部-审核员"});
        QTest::newRow("no") << ui::Answer::No << QStringList({"0050", "P09"})
                            << QStringList{"0103 保安部-门卫"};
    }
    void markingAPost() {
        QFETCH(ui::Answer, answer);
        QFETCH(QStringList, marked);
        QFETCH(QStringList, listed);
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        clickPost(w, "0101", "0042");
        script.expectMessage("是否要添加 [0101 财务部部门的审核员] 为新的非本部门制单人？", answer);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(script.messages().front().icon, ui::Icon::Exclamation);
        QCOMPARE(script.messages().front().buttons, ui::Buttons::YesNo);
        QCOMPARE(::marked(), marked);
        QCOMPARE(items(w->Combo1), listed);
        QCOMPARE(w->Combo1->currentIndex(), answer == ui::Answer::Yes ? 1 : -1);
        QCOMPARE(w->List1->count(), 0);
    }

    // A post already listed is selected instead; two posts of one name are two posts.
    void markingListedPostsAndNamesakes() {
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        clickPost(w, "0101", "0042");
        script.expectMessage("是否要添加", ui::Answer::Yes);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        clickNode(w, "G0043");
        script.expectMessage("是否要添加", ui::Answer::Yes);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(marked(), QStringList({"0042", "0043", "0050", "P09"}));
        QCOMPARE(w->Combo1->count(), 3);

        choosePost(w, "0103 保安部-门卫");
        clickNode(w, "G0042");
        script.expectMessage("是否要添加", ui::Answer::Yes);
        script.expectMessage("审核员" + kListed);
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(w->Combo1->currentIndex(), 1);
        QCOMPARE(w->Combo1->count(), 3);
        QCOMPARE(marked(), QStringList({"0042", "0043", "0050", "P09"}));
    }

    // Only a post node can be marked, only a department node added.
    void buttonsNeedTheRightNode() {
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        clickNode(w, "$0101");
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        choosePost(w, "0103 保安部-门卫");
        clickNode(w, "G0042");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(marked(), QStringList({"0050", "P09"}));
        QCOMPARE(pairs().size(), 3);
    }

    void markingAPostThatHasGone() {
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        clickPost(w, "0101", "0042");
        gConn.exec(QStringLiteral("DELETE FROM 岗位信息new WHERE 岗位代号 = '0042'"));
        script.expectMessage("是否要添加", ui::Answer::Yes);
        script.expectMessage("该岗位已不存在，列表将重新读取");
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(items(w->Combo1), QStringList{"0103 保安部-门卫"});
        clickNode(w, "$0101");
        QVERIFY(w->TreeView1->Node("G0042") == nullptr);
    }

    // Unmarking deletes the post's departments and clears its flag, and nothing of a post
    // whose code is the same number.
    void unmarkingAPost() {
        gConn.exec(
            QStringLiteral("UPDATE 岗位信息new SET 非本部门制单 = 1 WHERE 岗位代号 IN "
                           "('0042', '42')"));
        addPair("0042", "0102");
        addPair("42", "0102");
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        QCOMPARE(items(w->Combo1),
                 QStringList({"0101 财务部-审核员", "0103 保安部-门卫", "0102 物业一部-审核员"}));
        choosePost(w, "0101 财务部-审核员");
        script.expectMessage("是否删除 [0101 财务部-审核员] 非本部门制单人？", ui::Answer::No);
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QCOMPARE(marked(), QStringList({"0042", "0050", "42", "P09"}));

        script.expectMessage("是否删除 [0101 财务部-审核员] 非本部门制单人？", ui::Answer::Yes);
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QCOMPARE(script.messages().back().icon, ui::Icon::Exclamation);
        QCOMPARE(marked(), QStringList({"0050", "42", "P09"}));
        QCOMPARE(pairs(), QStringList({"0050|0101", "0050|0103", "0050|0199", "42|0102"}));
        QCOMPARE(items(w->Combo1), QStringList({"0103 保安部-门卫", "0102 物业一部-审核员"}));
        QCOMPARE(w->Combo1->currentIndex(), -1);
        QCOMPARE(w->List1->count(), 0);
    }

    // A failure half-way leaves the flag and the departments as they were.
    void unmarkingIsAllOrNothing() {
        gConn.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE OF 非本部门制单 ON 岗位信息new BEGIN "
            "SELECT RAISE(ABORT, '标记不能清除'); END"));
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        choosePost(w, "0103 保安部-门卫");
        script.expectMessage("是否删除", ui::Answer::Yes);
        script.expectMessage("标记不能清除");
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QCOMPARE(marked(), QStringList({"0050", "P09"}));
        QCOMPARE(pairs().size(), 3);
        QCOMPARE(w->Combo1->count(), 1);
        QCOMPARE(w->List1->count(), 2);
    }

    void addingAndRemovingDepartments() {
        addPair("0042", "0102");
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        choosePost(w, "0103 保安部-门卫");
        clickNode(w, "$0102");
        script.expectMessage("是否要添加[0102 物业一部]？", ui::Answer::Yes);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(items(w->List1), QStringList({"0101 财务部", "0103 保安部", "0102 物业一部"}));
        QCOMPARE(w->List1->currentRow(), 2);
        QCOMPARE(pairs().last(), QStringLiteral("0050|0102"));

        clickNode(w, "$0101");
        script.expectMessage("是否要添加[0101 财务部]？", ui::Answer::Yes);
        script.expectMessage("0101 财务部" + kListed);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(w->List1->currentRow(), 0);
        QCOMPARE(pairs().size(), 5);

        chooseDepartment(w, "0102 物业一部");
        script.expectMessage("是否取消 [0102 物业一部] 非本部门设置？", ui::Answer::Yes);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(items(w->List1), QStringList({"0101 财务部", "0103 保安部"}));
        QCOMPARE(pairs(), QStringList({"0050|0101", "0050|0103", "0050|0199", "0042|0102"}));
    }

    // A department that could not be written is not listed.
    void aDepartmentIsListedOnlyOnceWritten() {
        gConn.exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 报销部门设置 BEGIN "
                           "SELECT RAISE(ABORT, '不能写入'); END"));
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        choosePost(w, "0103 保安部-门卫");
        clickNode(w, "$0102");
        script.expectMessage("是否要添加", ui::Answer::Yes);
        script.expectMessage("不能写入");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(items(w->List1), QStringList({"0101 财务部", "0103 保安部"}));
    }

    // Another console unmarks the post the window shows (its departments go with it, but for
    // the delete's case): a department added or cancelled, or the post's unmarking, afterwards
    // writes nothing, and the posts are read again.
    void nothingIsWrittenForAPostUnmarkedMeanwhile_data() {
        QTest::addColumn<QString>("act");
        QTest::newRow("添加") << QStringLiteral("是否要添加");
        QTest::newRow("取消") << QStringLiteral("是否取消");
        QTest::newRow("删除非本部门制单人") << QStringLiteral("是否删除");
    }
    void nothingIsWrittenForAPostUnmarkedMeanwhile() {
        QFETCH(QString, act);
        const bool unmarking = act == QStringLiteral("是否删除");
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        choosePost(w, "0103 保安部-门卫");
        if (!unmarking) {
            gConn.exec(QStringLiteral("DELETE FROM 报销部门设置 WHERE 岗位编号 = '0050'"));
        }
        gConn.exec(
            QStringLiteral("UPDATE 岗位信息new SET 非本部门制单 = 0 WHERE 岗位代号 = '0050'"));
        const QStringList before = pairs();
        script.expectMessage(act, ui::Answer::Yes);
        script.expectMessage("该岗位已不存在，列表将重新读取");
        if (act == QStringLiteral("是否要添加")) {
            clickNode(w, "$0102");
            QTest::mouseClick(w->Command1, Qt::LeftButton);
        } else if (unmarking) {
            QTest::mouseClick(w->Command4, Qt::LeftButton);
        } else {
            chooseDepartment(w, "0101 财务部");
            QTest::mouseClick(w->Command2, Qt::LeftButton);
        }
        QCOMPARE(script.pending(), 0);
        QCOMPARE(pairs(), before);
        // The only marked post left has no department row: none is listed.
        QCOMPARE(w->Combo1->count(), 0);
        QCOMPARE(w->List1->count(), 0);
    }

    // Another program stored the post " 0050" beside 0050: each lists its own departments, and
    // a department added lands under the post picked.
    void aCodeIsKeptAsStored() {
        addPost(" 0050", "门卫乙", "0101", 1);
        addPair(" 0050", "0102");
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        choosePost(w, "0101 财务部-门卫乙");
        QCOMPARE(items(w->List1), QStringList({"0102 物业一部"}));
        choosePost(w, "0103 保安部-门卫");
        QCOMPARE(items(w->List1), QStringList({"0101 财务部", "0103 保安部"}));
        choosePost(w, "0101 财务部-门卫乙");
        clickNode(w, "$0101");
        script.expectMessage("是否要添加[0101 财务部]？", ui::Answer::Yes);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(pairs().last(), QStringLiteral(" 0050|0101"));
        QCOMPARE(items(w->List1), QStringList({"0102 物业一部", "0101 财务部"}));
    }

    void anUnmarkedPostIsGoneWhenOpenedAgain() {
        InteractionScript script;
        Frm非本部门制单人设置* w = open();
        choosePost(w, "0103 保安部-门卫");
        script.expectMessage("是否删除", ui::Answer::Yes);
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = open();
        QCOMPARE(w->Combo1->count(), 0);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(script.messages().size() == 1);
    }
};

QELMORA_TEST_SUITE(TestCrossDepartmentPreparers)
#include "tst_cross_department_preparers.moc"
