#include <sys/resource.h>

#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "suite.h"

#include "db/connection.h"
#include "fixture_db.h"
#include "organization/department_tree.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"

using platform::TreeNode;
using platform::TreeView;
using testsupport::FixtureDb;

Q_DECLARE_METATYPE(DeptTree::Order)
Q_DECLARE_METATYPE(DeptTree::Posts)
Q_DECLARE_METATYPE(DeptTree::PostText)

namespace {

DeptTree::Options withPosts(DeptTree::Posts posts,
                            DeptTree::PostText text = DeptTree::PostText::NameAndHolder) {
    DeptTree::Options options;
    options.posts = posts;
    options.postText = text;
    return options;
}

void addDept(const QString& code, const QVariant& name, bool stopped = false,
             const QVariant& sequence = {}, const QVariant& position = {}) {
    gConn.exec(
        QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, "
                       "职能部门类别代号, 序号, 显示协调位置, 终止日期) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        testsupport::typedNulls({code, name, QStringLiteral("01"), sequence, position,
                                 stopped ? QVariant(QStringLiteral("2023-01-01")) : QVariant()}));
}

void addSuperior(const QString& code, const QVariant& superior, const QString& date) {
    gConn.exec(QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) "
                              "VALUES (?, ?, ?)"),
               testsupport::typedNulls({code, superior, date}));
}

void addPost(const QString& code, const QString& name, const QString& dept, const QString& holder,
             const QString& category = QStringLiteral("A"), bool stopped = false) {
    gConn.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                       "岗位类别代号, 工号, 终止日期) VALUES (?, ?, ?, ?, ?, ?)"),
        testsupport::typedNulls({code, name, dept, category, holder,
                                 stopped ? QVariant(QStringLiteral("2023-01-01")) : QVariant()}));
}

// Departments written "code", "code!" (stopped) or "code?" (no name); superior rows
// "code>superior@date", with "-" for a NULL superior. Returns the departments with a name that
// are live.
int addDepartments(const QStringList& departments, const QStringList& superiors) {
    int listed = 0;
    for (QString dept : departments) {
        const bool stopped = dept.endsWith(QLatin1Char('!'));
        const bool unnamed = dept.endsWith(QLatin1Char('?'));
        if (stopped || unnamed) {
            dept.chop(1);
        }
        addDept(dept, unnamed ? QVariant() : QVariant(QStringLiteral("部门") + dept), stopped);
        listed += stopped || unnamed ? 0 : 1;
    }
    for (const QString& row : superiors) {
        const QString code = row.section(QLatin1Char('>'), 0, 0);
        const QString rest = row.section(QLatin1Char('>'), 1);
        const QString superior = rest.section(QLatin1Char('@'), 0, 0);
        addSuperior(code, superior == QLatin1String("-") ? QVariant() : QVariant(superior),
                    rest.section(QLatin1Char('@'), 1));
    }
    return listed;
}

// "01{0101 0102} 02": department codes (post keys as they are), children in braces.
QString outline(const TreeNode* node) {
    QString text = node->Key().startsWith(QLatin1Char('$')) ? node->Key().mid(1) : node->Key();
    if (node->Children() > 0) {
        QStringList below;
        for (const TreeNode* child = node->Child(); child != nullptr; child = child->Next()) {
            below << outline(child);
        }
        text += QLatin1Char('{') + below.join(QLatin1Char(' ')) + QLatin1Char('}');
    }
    return text;
}

QString outline(const TreeView& tree) {
    QStringList roots;
    for (const TreeNode* root : tree.Roots()) {
        roots << outline(root);
    }
    return roots.join(QLatin1Char(' '));
}

QStringList childTexts(const TreeNode* node) {
    QStringList texts;
    for (const TreeNode* child = node->Child(); child != nullptr; child = child->Next()) {
        texts << child->Text();
    }
    return texts;
}

QStringList postKeys(const TreeView& tree) {
    QStringList keys;
    for (int i = 1; i <= tree.Count(); ++i) {
        if (tree.NodeAt(i)->Key().startsWith(QLatin1Char('G'))) {
            keys << tree.NodeAt(i)->Key();
        }
    }
    keys.sort();
    return keys;
}

// Clicks every department node, as a user opening the whole tree would.
void clickAllDepartments(DeptTree& dept, const TreeView& tree) {
    for (int i = 1; i <= tree.Count(); ++i) {
        dept.nodeClicked(tree.NodeAt(i));
    }
}

// Posts of the small organization (01 总公司 > 0101 财务部, 0102 物业一部) that must never
// show: a stopped post, a post of an unknown category, a post of a live department hidden
// below a stopped one.
void addPostsNeverShown() {
    addPost(QStringLiteral("P06"), QStringLiteral("已撤岗"), QStringLiteral("0101"),
            QStringLiteral("1001"), QStringLiteral("A"), true);
    addPost(QStringLiteral("P07"), QStringLiteral("无类别"), QStringLiteral("0101"),
            QStringLiteral("1001"), QStringLiteral("Z"));
    addDept(QStringLiteral("02"), QStringLiteral("撤销公司"), true);
    addDept(QStringLiteral("0201"), QStringLiteral("留守处"));
    addSuperior(QStringLiteral("0201"), QStringLiteral("02"), QStringLiteral("2020-01-01"));
    addPost(QStringLiteral("P08"), QStringLiteral("留守"), QStringLiteral("0201"),
            QStringLiteral("1001"));
}

}  // namespace

class TestDepartmentTree : public QObject {
    Q_OBJECT

private slots:
    void shape_data() {
        QTest::addColumn<QStringList>("departments");
        QTest::addColumn<QStringList>("superiors");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no live department") << QStringList{"01!"} << QStringList{} << "";
        QTest::newRow("no superior row, NULL or empty latest superior are roots")
            << QStringList{"01", "02", "03"}
            << QStringList{"02>01@2019-01-01", "02>-@2020-01-01", "03>@2020-01-01"} << "01 02 03";
        QTest::newRow("depth first, root by root")
            << QStringList{"01", "02", "0101", "0201", "010101"}
            << QStringList{"0101>01@2020-01-01", "0201>02@2020-01-01", "010101>0101@2020-01-01"}
            << "01{0101{010101}} 02{0201}";
        QTest::newRow("future-dated superior wins")
            << QStringList{"01", "02", "0101"}
            << QStringList{"0101>01@2020-01-01", "0101>02@2999-12-31"} << "01 02{0101}";
        QTest::newRow("stopped department hides its live subtree")
            << QStringList{"01", "0101!", "010101", "01010101"}
            << QStringList{"0101>01@2020-01-01", "010101>0101@2020-01-01",
                           "01010101>010101@2020-01-01"}
            << "01";
        QTest::newRow("mutual superiors and what hangs below are hidden")
            << QStringList{"01", "A", "B", "C", "D"}
            << QStringList{"A>B@2020-01-01", "B>A@2020-01-01", "C>A@2020-01-01", "D>D@2020-01-01"}
            << "01";
        QTest::newRow("superior that names no department")
            << QStringList{"01", "0101", "010101"}
            << QStringList{"0101>99@2020-01-01", "010101>0101@2020-01-01"} << "01";
        QTest::newRow("department without a name is left out with its subtree")
            << QStringList{"01", "0101?", "010101", "0102"}
            << QStringList{"0101>01@2020-01-01", "010101>0101@2020-01-01", "0102>01@2020-01-01"}
            << "01{0102}";
        // The smallest code is neither the first nor the last of the rows on the latest date.
        QTest::newRow("superior rows on one latest date: the smallest code wins")
            << QStringList{"01", "02", "03", "X"}
            << QStringList{"X>02@2020-01-01", "X>01@2020-01-01", "X>03@2020-01-01",
                           "X>-@2019-01-01"}
            << "01{X} 02 03";
        QTest::newRow("superior rows name the department as the database compares codes")
            << QStringList{"01", "02", "AB"}
            << QStringList{"ab>01@2019-01-01", "AB  >02@2020-01-01", "Ab>01@2018-01-01"}
            << "01 02{AB}";
        QTest::newRow("superior rows name the department in another letter case")
            << QStringList{"01", "02", "Ab"} << QStringList{"Ab>01@2019-01-01", "aB>02@2020-01-01"}
            << "01 02{Ab}";
        QTest::newRow("a superior is named by the department's exact code")
            << QStringList{"ab", "X", "Y", "Z"}
            << QStringList{"X>ab@2020-01-01", "Y>AB@2020-01-01", "Z>ab @2020-01-01"} << "ab{X}";
        QTest::newRow("an upper-case code is named exactly too")
            << QStringList{"AB", "X", "Y", "Z"}
            << QStringList{"X>AB@2020-01-01", "Y>ab@2020-01-01", "Z>AB @2020-01-01"} << "AB{X}";
        QTest::newRow("two latest superior rows, one NULL: a root")
            << QStringList{"01", "02", "X"} << QStringList{"X>01@2020-01-01", "X>-@2020-01-01"}
            << "X 01 02";
    }
    void shape() {
        QFETCH(QStringList, departments);
        QFETCH(QStringList, superiors);
        QFETCH(QString, expected);
        FixtureDb fixture;
        const int listed = addDepartments(departments, superiors);
        TreeView tree;
        DeptTree dept(tree, {});
        dept.RefreshDeptTree();
        QCOMPARE(outline(tree), expected);
        QCOMPARE(static_cast<int>(dept.DeptCount()), listed);
        const QList<TreeNode*> roots = tree.Roots();
        QCOMPARE(tree.SelectedItem(), roots.isEmpty() ? nullptr : roots.front());
    }

    // Databases made without the unique code let in codes that compare as one: the first in
    // the window's order stands for them, the others are left out with what hangs below them.
    void aCodeTheDatabaseTakesForAnEarlierOneIsLeftOut() {
        FixtureDb fixture;
        gConn.exec(QStringLiteral("DROP TABLE 职能部门new"));
        gConn.exec(
            QStringLiteral("CREATE TABLE 职能部门new (职能部门编号 TEXT COLLATE TSQL, "
                           "职能部门名称 TEXT, 职能部门类别代号 TEXT, 序号 INTEGER, "
                           "显示协调位置 INTEGER, 终止日期 TEXT)"));
        const QStringList codes{"AB", "ab", "X", "Ab  ", "Y", "Z", "W"};
        for (int i = 0; i < codes.size(); ++i) {
            addDept(codes[i], QStringLiteral("部门%1").arg(i), false, i + 1);
        }
        addSuperior(QStringLiteral("X"), QStringLiteral("AB"), QStringLiteral("2020-01-01"));
        addSuperior(QStringLiteral("Y"), QStringLiteral("X"), QStringLiteral("2020-01-01"));
        addSuperior(QStringLiteral("Z"), QStringLiteral("Y"), QStringLiteral("2020-01-01"));
        addSuperior(QStringLiteral("W"), QStringLiteral("ab"), QStringLiteral("2020-01-01"));
        // The superior rows of a left-out code are the first one's.
        addSuperior(QStringLiteral("ab"), QStringLiteral("W"), QStringLiteral("2021-01-01"));
        TreeView tree;
        DeptTree::Options options;
        options.order = DeptTree::Order::Sequence;
        DeptTree dept(tree, options);
        dept.LoadDeptTree();
        QCOMPARE(dept.DeptCount(), size_t{5});
        QCOMPARE(outline(tree), QStringLiteral(""));
        // Without that row the first code is a root again.
        gConn.exec(QStringLiteral("DELETE FROM 上级部门new WHERE 职能部门编号 = 'ab'"));
        tree.Clear();
        dept.LoadDeptTree();
        QCOMPARE(outline(tree), QStringLiteral("AB{X{Y{Z}}}"));
        QCOMPARE(tree.Node(QStringLiteral("$Z"))->Text(), QStringLiteral("Z 部门5"));
    }

    void siblingOrder_data() {
        QTest::addColumn<DeptTree::Order>("order");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code length then code")
            << DeptTree::Order::CodeLengthThenCode << "2 9{091 0920} 10";
        QTest::newRow("sequence") << DeptTree::Order::Sequence << "10 9{0920 091} 2";
        QTest::newRow("display position") << DeptTree::Order::DisplayPosition << "2 10 9{091 0920}";
        QTest::newRow("code") << DeptTree::Order::Code << "10 2 9{091 0920}";
    }
    void siblingOrder() {
        QFETCH(DeptTree::Order, order);
        QFETCH(QString, expected);
        FixtureDb fixture;
        addDept(QStringLiteral("2"), QStringLiteral("二"), false, 3, 1);
        addDept(QStringLiteral("10"), QStringLiteral("十"), false, 1, 2);
        addDept(QStringLiteral("9"), QStringLiteral("九"), false, 2, 3);
        addDept(QStringLiteral("0920"), QStringLiteral("九二"), false, 4, 5);
        addDept(QStringLiteral("091"), QStringLiteral("九一"), false, 5, 4);
        addSuperior(QStringLiteral("0920"), QStringLiteral("9"), QStringLiteral("2020-01-01"));
        addSuperior(QStringLiteral("091"), QStringLiteral("9"), QStringLiteral("2020-01-01"));
        TreeView tree;
        DeptTree::Options options;
        options.order = order;
        DeptTree dept(tree, options);
        dept.LoadDeptTree();
        QCOMPARE(outline(tree), expected);
    }

    void departmentNodesAndList() {
        FixtureDb fixture;
        fixture.addOrganization();
        TreeView tree;
        DeptTree::Options options;
        options.departmentImage = 2;
        options.checkboxes = true;
        DeptTree dept(tree, options);
        QVERIFY(tree.Checkboxes());
        dept.LoadDeptTree();

        const TreeNode* node = tree.Node(QStringLiteral("$0101"));
        QVERIFY(node != nullptr);
        QCOMPARE(node->Text(), QStringLiteral("0101 财务部"));
        QCOMPARE(node->Image(), 2);
        QCOMPARE(node->Tag(), QString());
        QCOMPARE(node->Parent()->Key(), QStringLiteral("$01"));
        QCOMPARE(tree.SelectedItem(), nullptr);

        QCOMPARE(static_cast<int>(dept.DeptCount()), 3);
        QCOMPARE(tree.Node(QStringLiteral("$01"))->Text(), QStringLiteral("01 总公司"));
        QCOMPARE(tree.Node(QStringLiteral("$01"))->Parent(), nullptr);

        // A second load replaces the list instead of adding to it.
        tree.Clear();
        dept.LoadDeptTree();
        QCOMPARE(static_cast<int>(dept.DeptCount()), 3);
        QCOMPARE(tree.Count(), 3);
    }

    void postsOnDemandAreReadOncePerLoad() {
        FixtureDb fixture;
        fixture.addOrganization();
        TreeView tree;
        DeptTree dept(tree, withPosts(DeptTree::Posts::OnDemand));
        QObject::connect(&tree, &TreeView::NodeClick, &tree,
                         [&dept](TreeNode* node) { dept.nodeClicked(node); });
        dept.RefreshDeptTree();

        // The selection made by the refresh reads no posts.
        TreeNode* first = tree.SelectedItem();
        QCOMPARE(first->Key(), QStringLiteral("$01"));
        QCOMPARE(outline(tree), QStringLiteral("01{0101 0102}"));
        QCOMPARE(first->Tag(), QString());

        TreeNode* finance = tree.Node(QStringLiteral("$0101"));
        dept.nodeClicked(finance);
        QCOMPARE(childTexts(finance), (QStringList{"会计 李四", "出纳 李四"}));
        QCOMPARE(finance->Child()->Key(), QStringLiteral("GP02"));
        QCOMPARE(finance->Child()->Image(), 2);
        QCOMPARE(finance->Tag(), QStringLiteral("OK"));

        addPost(QStringLiteral("P04"), QStringLiteral("稽核"), QStringLiteral("0101"),
                QStringLiteral("1001"));
        dept.nodeClicked(finance);
        dept.添加岗位信息(finance->Key());
        QCOMPARE(childTexts(finance), (QStringList{"会计 李四", "出纳 李四"}));

        // Posts come after the department's own sub-departments.
        dept.nodeClicked(first);
        QCOMPARE(outline(tree), QStringLiteral("01{0101{GP02 GP03} 0102 GP01}"));

        TreeNode* property = tree.Node(QStringLiteral("$0102"));
        dept.nodeClicked(property);
        QCOMPARE(property->Children(), 0);
        QCOMPARE(property->Tag(), QStringLiteral("OK"));

        // Clicking a post does nothing.
        const int count = tree.Count();
        dept.nodeClicked(tree.Node(QStringLiteral("GP02")));
        QCOMPARE(tree.Count(), count);

        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, dept.添加岗位信息(QStringLiteral("$99")));

        // A new load forgets what was read.
        dept.RefreshDeptTree();
        finance = tree.Node(QStringLiteral("$0101"));
        QCOMPARE(finance->Tag(), QString());
        dept.nodeClicked(finance);
        QCOMPARE(childTexts(finance), (QStringList{"会计 李四", "出纳 李四", "稽核 张三"}));
    }

    void clickWithoutPostsOnDemandReadsNothing_data() {
        QTest::addColumn<DeptTree::Posts>("posts");
        QTest::newRow("none") << DeptTree::Posts::None;
        QTest::newRow("all at load") << DeptTree::Posts::AllAtLoad;
    }
    void clickWithoutPostsOnDemandReadsNothing() {
        QFETCH(DeptTree::Posts, posts);
        FixtureDb fixture;
        fixture.addOrganization();
        TreeView tree;
        DeptTree dept(tree, withPosts(posts));
        dept.LoadDeptTree();
        const QString before = outline(tree);
        clickAllDepartments(dept, tree);
        QCOMPARE(outline(tree), before);
    }

    void postText_data() {
        QTest::addColumn<DeptTree::Posts>("posts");
        QTest::addColumn<DeptTree::PostText>("text");
        QTest::addColumn<QStringList>("expected");
        const QList<std::pair<const char*, DeptTree::Posts>> modes = {
            {"on demand", DeptTree::Posts::OnDemand}, {"all at load", DeptTree::Posts::AllAtLoad}};
        for (const auto& [mode, posts] : modes) {
            QTest::addRow("%s, name and holder", mode)
                << posts << DeptTree::PostText::NameAndHolder
                << QStringList{"会计 李四", "出纳 李四", "值班 ", "门卫 "};
            QTest::addRow("%s, name", mode)
                << posts << DeptTree::PostText::Name << QStringList{"会计", "出纳", "值班", "门卫"};
            QTest::addRow("%s, code and name", mode)
                << posts << DeptTree::PostText::CodeAndName
                << QStringList{"P02 会计", "P03 出纳", "P04 值班", "P05 门卫"};
            QTest::addRow("%s, code, name and holder", mode)
                << posts << DeptTree::PostText::CodeNameAndHolder
                << QStringList{"P02 会计 李四", "P03 出纳 李四", "P04 值班 ", "P05 门卫 "};
        }
    }
    void postText() {
        QFETCH(DeptTree::Posts, posts);
        QFETCH(DeptTree::PostText, text);
        QFETCH(QStringList, expected);
        FixtureDb fixture;
        fixture.addOrganization();
        // Holders that match no employee: a missing number and none at all.
        addPost(QStringLiteral("P04"), QStringLiteral("值班"), QStringLiteral("0101"),
                QStringLiteral("9999"));
        gConn.exec(QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                                  "岗位类别代号) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("P05"), QStringLiteral("门卫"), QStringLiteral("0101"),
                    QStringLiteral("B")});
        TreeView tree;
        DeptTree dept(tree, withPosts(posts, text));
        dept.LoadDeptTree();
        TreeNode* finance = tree.Node(QStringLiteral("$0101"));
        dept.nodeClicked(finance);
        QCOMPARE(childTexts(finance), expected);
        QCOMPARE(finance->Tag(), QStringLiteral("OK"));
    }

    void onlyLivePostsOfLiveDepartments_data() {
        QTest::addColumn<DeptTree::Posts>("posts");
        QTest::newRow("on demand") << DeptTree::Posts::OnDemand;
        QTest::newRow("all at load") << DeptTree::Posts::AllAtLoad;
    }
    void onlyLivePostsOfLiveDepartments() {
        QFETCH(DeptTree::Posts, posts);
        FixtureDb fixture;
        fixture.addOrganization();
        addPostsNeverShown();
        TreeView tree;
        DeptTree dept(tree, withPosts(posts));
        dept.LoadDeptTree();
        clickAllDepartments(dept, tree);
        QCOMPARE(postKeys(tree), (QStringList{"GP01", "GP02", "GP03"}));
        for (const QString& key : QStringList{"$01", "$0101", "$0102"}) {
            QCOMPARE(tree.Node(key)->Tag(), QStringLiteral("OK"));
        }
    }

    void departmentStoppedAfterLoadShowsNoPosts() {
        FixtureDb fixture;
        fixture.addOrganization();
        TreeView tree;
        DeptTree dept(tree, withPosts(DeptTree::Posts::OnDemand));
        dept.LoadDeptTree();
        gConn.exec(QStringLiteral("UPDATE 职能部门new SET 终止日期 = ? WHERE 职能部门编号 = ?"),
                   {QStringLiteral("2024-01-01"), QStringLiteral("0101")});
        TreeNode* finance = tree.Node(QStringLiteral("$0101"));
        dept.nodeClicked(finance);
        QCOMPARE(finance->Children(), 0);
        QCOMPARE(finance->Tag(), QStringLiteral("OK"));
    }

    // Read from the post table alone, a live post shows whatever its category; stopped posts
    // and posts of departments not in the tree still do not.
    void postTableOnly_data() {
        QTest::addColumn<DeptTree::Posts>("posts");
        QTest::newRow("on demand") << DeptTree::Posts::OnDemand;
        QTest::newRow("all at load") << DeptTree::Posts::AllAtLoad;
    }
    void postTableOnly() {
        QFETCH(DeptTree::Posts, posts);
        FixtureDb fixture;
        fixture.addOrganization();
        addPostsNeverShown();
        DeptTree::Options options = withPosts(posts, DeptTree::PostText::CodeAndName);
        options.postTableOnly = true;
        TreeView tree;
        DeptTree dept(tree, options);
        dept.LoadDeptTree();
        clickAllDepartments(dept, tree);
        QCOMPARE(postKeys(tree), (QStringList{"GP01", "GP02", "GP03", "GP07"}));
        QCOMPARE(childTexts(tree.Node(QStringLiteral("$0101"))),
                 (QStringList{"P02 会计", "P03 出纳", "P07 无类别"}));
    }

    // A chain of 20,000 departments, or as many in a forest mixed with cycles, departments
    // below cycles, orphans and stopped departments with live children. The chain is shown,
    // opened at its top, cleared, and loaded again for the tree's destructor. The stack is held
    // to 1 MB meanwhile (the main thread's stack grows on demand up to its limit): work that
    // recursed once per level of the chain would overflow it, as it would the usual 8 MB at the
    // benchmark's 100,000 levels.
    void largeTrees_data() {
        QTest::addColumn<bool>("chain");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("listed");
        QTest::newRow("one chain") << true << 20000 << 20000;
        QTest::newRow("forest, cycles and orphans") << false << 10000 << 19000;
    }
    void largeTrees() {
        QFETCH(bool, chain);
        QFETCH(int, shown);
        QFETCH(int, listed);
        FixtureDb fixture;
        const auto code = [](int i) {
            return QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'));
        };
        if (chain) {
            gConn.exec(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i + 1 < ?) INSERT INTO 职能部门new (职能部门编号, 职能部门名称, "
                           "职能部门类别代号) SELECT printf('D%05d', i), '部门' || i, '01' FROM n"),
                       {shown});
            gConn.exec(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i + 1 < ?) INSERT INTO 上级部门new (职能部门编号, 上级部门编号, "
                           "起始日期) SELECT printf('D%05d', i), printf('D%05d', i - 1), "
                           "'2020-01-01' FROM n"),
                       {shown});
        } else {
            constexpr int kDepartments = 20000;
            db::Transaction tx(gConn);
            for (int i = 0; i < kDepartments; ++i) {
                addDept(code(i), QStringLiteral("部门%1").arg(i), i >= 18000 && i < 19000);
                QVariant superior;
                if (i >= 20 && i < 10000) {
                    superior = code(static_cast<int>((i * 2654435761ULL >> 7) % i));
                } else if (i >= 10000 && i < 14000) {
                    superior = code(i ^ 1);
                } else if (i >= 14000 && i < 16000) {
                    superior = code(10000 + i % 4000);
                } else if (i >= 16000 && i < 18000) {
                    superior = QStringLiteral("X%1").arg(i);
                } else if (i >= 18000 && i < 19000) {
                    superior = code(i % 20);
                } else if (i >= 19000) {
                    superior = code(18000 + i % 1000);
                }
                if (!superior.isNull()) {
                    addSuperior(code(i), superior, QStringLiteral("2020-01-01"));
                }
            }
            tx.commit();
        }
        rlimit stack{};
        QVERIFY(getrlimit(RLIMIT_STACK, &stack) == 0);
        const rlimit usual = stack;
        stack.rlim_cur = std::min<rlim_t>(stack.rlim_cur, 1 << 20);
        QVERIFY(setrlimit(RLIMIT_STACK, &stack) == 0);
        const auto restore = qScopeGuard([usual] { setrlimit(RLIMIT_STACK, &usual); });
        auto tree = std::make_unique<TreeView>();
        DeptTree dept(*tree, {});
        dept.RefreshDeptTree();
        QCOMPARE(tree->Count(), shown);
        QCOMPARE(static_cast<int>(dept.DeptCount()), listed);
        if (chain) {
            int depth = 0;
            for (const TreeNode* node = tree->Node(QLatin1Char('$') + code(shown - 1));
                 node != nullptr; node = node->Parent()) {
                ++depth;
            }
            QCOMPARE(depth, shown);
            tree->resize(300, 300);
            tree->show();
            QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
            tree->Roots().front()->setExpanded(true);
            tree->Roots().front()->Child()->setExpanded(true);
            QVERIFY(!tree->grab().isNull());
            QCOMPARE(tree->SelectedItem(), tree->Roots().front());
        }
        tree->Clear();
        QCOMPARE(tree->Count(), 0);
        dept.LoadDeptTree();
        QCOMPARE(tree->Count(), shown);
        tree.reset();
    }

    void databaseFailuresReachTheCaller() {
        FixtureDb fixture;
        fixture.addOrganization();
        TreeView tree;
        DeptTree dept(tree, withPosts(DeptTree::Posts::OnDemand));
        dept.LoadDeptTree();
        gConn.exec(QStringLiteral("DROP TABLE 岗位类别"));
        TreeNode* finance = tree.Node(QStringLiteral("$0101"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, dept.nodeClicked(finance));
        QCOMPARE(finance->Tag(), QString());

        gConn.exec(QStringLiteral("DROP TABLE 上级部门new"));
        tree.Clear();
        QVERIFY_THROWS_EXCEPTION(db::DbError, dept.RefreshDeptTree());
        QCOMPARE(tree.Count(), 0);
    }
};

QELMORA_TEST_SUITE(TestDepartmentTree)
#include "tst_department_tree.moc"
