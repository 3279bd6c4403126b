/*
 * Drives the 组策略 window (frmRole) through the main window's menu against a fixture database, and
 * checks both what it shows and what it writes. The helpers at the top insert modules, menu items,
 * groups, rights (GroupPrivilege) and post grants (岗位权限设置) through gConn, and read tables back as
 * "a|b|c" rows. The tree helpers flatten TreeView nodes into slash-joined paths, so tree shapes
 * and check marks compare as string lists. Every test gets a fresh FixtureDb with the organization
 * from init(), opens the window with open(), and queues the expected message boxes in an
 * InteractionScript before the click that raises them. cleanup() ends the window test and removes
 * the embedded database file.
 */
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <optional>

#include "suite.h"

#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "open_windows.h"
#include "organization/permission_groups.h"
#include "platform/app_info.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "window_test.h"
#include "write_between.h"

using platform::TreeNode;
using platform::TreeView;
using testsupport::control;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

// The updatedate that rows saved during a test are expected to carry, compared as text; expected
// rows append it after the operator code 1001.
const QString kNow = QStringLiteral("2026/03/09 07:05:01");

// A module is a row whose ApplicationModuleID, Name and Memo all hold its name, with no
// SuperiorModuleID, which modules() shows as NULL. The returned value is what gConn.insert gives;
// one test builds a node key from it.
qint64 addModule(const QString& name) {
    return gConn.insert(QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, "
                                       "Memo) VALUES (?, ?, ?)"),
                        {name, name, name});
}

// An item keeps its name in ApplicationModuleID and Name, its module in Memo and the node it hangs
// under in SuperiorModuleID. For an item directly under a module, superior and module are the
// same: addItem("X", "M", "M") reads back as X|M|M.
qint64 addItem(const QString& name, const QString& superior, const QString& module) {
    return gConn.insert(QStringLiteral("INSERT INTO ApplicationModule (ApplicationModuleID, Name, "
                                       "Memo, SuperiorModuleID) VALUES (?, ?, ?, ?)"),
                        {name, name, module, superior});
}

// The level defaults to 1; opensAsDesigned passes a null QVariant and expects the window to show
// that group's level as 0.
void addGroup(const QString& code, const QString& name, const QVariant& level = 1) {
    gConn.exec(QStringLiteral(
                   "INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel) VALUES (?, ?, ?, ?)"),
               testsupport::typedNulls({code, name, QString(), level}));
}

// One right: FormName holds the node's name, Memo its module, and Popedom 1 or 0. A null module is
// used to store a right that the window does not read.
void addPrivilege(const QString& group, const QString& form, const QVariant& module,
                  const QVariant& popedom) {
    gConn.exec(QStringLiteral("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) "
                              "VALUES (?, ?, ?, ?)"),
               testsupport::typedNulls({group, form, module, popedom}));
}

// Passing granted 0 stores a grant that the posts list leaves out, as
// postsListShowsTheGrantsInFixedWidths expects for P02.
void grantPost(const QString& group, const QString& post, int granted = 1) {
    gConn.exec(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?, ?, ?)"),
               {group, post, granted});
}

// Adds a post of category 'B' in the department dept, held by staff number holder. The tests pass
// 9999 for posts whose list line shows no holder name.
void addPost(const QString& code, const QString& name, const QString& dept, const QString& holder) {
    gConn.exec(QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                              "岗位类别代号, 工号) VALUES (?, ?, ?, 'B', ?)"),
               {code, name, dept, holder});
}

using testsupport::table;

// Reads every row written by addModule and addItem as Name|Memo|SuperiorModuleID, in insert order.
// The filter on Name = ApplicationModuleID holds for all of them, since both columns get the same
// value.
QStringList modules() {
    return table(
        QStringLiteral("SELECT Name, Memo, SuperiorModuleID FROM ApplicationModule "
                       "WHERE Name = ApplicationModuleID ORDER BY UniqueID"));
}

// Every right in ID order, as GroupID|FormName|Memo|Popedom; tests compare it before and after an
// action to show that rights were kept or moved.
QStringList privileges() {
    return table(
        QStringLiteral("SELECT GroupID, FormName, Memo, Popedom FROM GroupPrivilege ORDER BY ID"));
}

// Depth-first, pre-order: a node's path is appended before its children's, so the list reads the
// tree as drawn from the top. A root's path is its text alone; X under M gives "M/X", and X1 under
// that gives "M/X/X1".
void walk(TreeNode* node, const QString& above, QList<QPair<QString, TreeNode*>>& out) {
    const QString path = above.isEmpty() ? node->Text() : above + QLatin1Char('/') + node->Text();
    out.append({path, node});
    for (int i = 0; i < node->childCount(); ++i) {
        walk(static_cast<TreeNode*>(node->child(i)), path, out);
    }
}

// The nodes as the tree shows them from the top, each with the texts of its path ("M/X").
QList<QPair<QString, TreeNode*>> paths(const TreeView* tree) {
    QList<QPair<QString, TreeNode*>> out;
    for (TreeNode* root : tree->Roots()) {
        walk(root, QString(), out);
    }
    return out;
}

// Duplicates stay in the list, so two nodes that share a path both show up and a node drawn twice
// would change the count.
QStringList shape(const TreeView* tree) {
    QStringList out;
    for (const auto& [path, node] : paths(tree)) {
        out << path;
    }
    return out;
}

// Checked() is how the window marks the selected group's rights; the paths come out in tree order,
// which is what the expected lists follow.
QStringList checkedPaths(const TreeView* tree) {
    QStringList out;
    for (const auto& [path, node] : paths(tree)) {
        if (node->Checked()) {
            out << path;
        }
    }
    return out;
}

// Returns the first node in drawing order with that path, or nullptr; every caller verifies the
// result before using it.
TreeNode* nodeAt(const TreeView* tree, const QString& wanted) {
    for (const auto& [path, node] : paths(tree)) {
        if (path == wanted) {
            return node;
        }
    }
    return nullptr;
}

// What a user's click on the node's check box does.
void tick(TreeNode* node, bool checked) {
    QVERIFY(node != nullptr);
    // The check state of column 0 is set directly, not through the mouse;
    // marksWithoutASavedGroupGoBack then reads the state back to see whether the window undid it.
    node->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

using testsupport::items;

// Padding used in the expected post lines, which set the post name and the department in
// blank-filled columns.
QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

using testsupport::shown;

// Answers the boxes of a right-click or rename: "?text|Yes" or "?text|No" for a question,
// "!text" for a refusal, ">answer" for the input box.
void queue(InteractionScript& script, const QStringList& steps) {
    for (const QString& step : steps) {
        // ">" answers the input box; an empty remainder (">") answers with an empty name.
        if (step.startsWith(QLatin1Char('>'))) {
            script.expectInput(step.mid(1));
        } else if (step.startsWith(QLatin1Char('?'))) {
            // "?text|Yes" answers the question Yes; any other word after the bar answers No.
            const QStringList parts = step.mid(1).split(QLatin1Char('|'));
            script.expectMessage(
                parts[0], parts[1] == QLatin1String("Yes") ? ui::Answer::Yes : ui::Answer::No);
        } else {
            // Any step without ">" or "?" (the tests use "!") expects a box that only informs,
            // with no answer to give.
            script.expectMessage(step.mid(1));
        }
    }
}

// The texts of the message boxes that queue() expects, in order.
QStringList boxTexts(const QStringList& steps) {
    QStringList out;
    for (const QString& step : steps) {
        // Input boxes are left out. The text before any bar is kept: "?是否要添加模块？|Yes" gives
        // "是否要添加模块？" and "!X 重复，请核对" gives "X 重复，请核对".
        if (!step.startsWith(QLatin1Char('>'))) {
            out << step.mid(1).section(QLatin1Char('|'), 0, 0);
        }
    }
    return out;
}

}  // namespace

// Each test runs against its own FixtureDb, built in init() and passed to endWindowTest in
// cleanup(), with the window opened through the main window's menu.
class TestPermissionGroups : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

    // The window as the menu item 组策略 opens it.
    frmRole* open() {
        // The window is reached only through the 组策略 menu item, as a user reaches it;
        // existing<frmRole>() then returns the open instance, or null, which opensAsDesigned
        // checks for.
        MDIForm1& main = MDIForm1::instance();
        main.show();
        QApplication::setActiveWindow(&main);
        main.menuItem(QStringLiteral("组策略"))->trigger();
        return platform::forms::existing<frmRole>();
    }

    void reopen(frmRole*& w) {
        // Command4 closes the window, as opensAsDesigned shows. Sending the pending deferred
        // deletes lets the closed window be destroyed before open() looks for an instance, so w
        // then points to a freshly loaded window.
        w->Command4->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = open();
    }

    // Matches the code followed by a blank, so "G1" finds "G1 管理组" but not "G10 …" or " G1 前置组".
    // The item is scrolled into view before clicking the centre of its rectangle, because a hidden
    // item's rectangle cannot take the click. The test fails if no line matches.
    static void select(frmRole* w, const QString& code) {
        for (int i = 0; i < w->List1->count(); ++i) {
            QListWidgetItem* item = w->List1->item(i);
            if (item->text().startsWith(code + QLatin1Char(' '))) {
                w->List1->scrollToItem(item);
                QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                                  w->List1->visualItemRect(item).center());
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no group %1").arg(code)));
    }

    // Clicks a department of TreeView2, which reads its posts, after opening the way to it.
    static void clickDepartment(frmRole* w, const QString& key) {
        // Departments have keys such as "$01" and "$0101", posts keys such as "GP05".
        // EnsureVisible opens the parents so the node has a rectangle to click, and a Tag of "OK"
        // afterwards shows that the click read its posts.
        TreeNode* node = w->TreeView2->Node(key);
        QVERIFY(node != nullptr);
        node->EnsureVisible();
        QTest::mouseClick(w->TreeView2->viewport(), Qt::LeftButton, {},
                          w->TreeView2->visualItemRect(node).center());
        QCOMPARE(node->Tag(), QStringLiteral("OK"));
    }

    // Two modules, M with the items X and Y and N with its own X; group G1 holds rights on
    // M/Y, M/X and N/X.
    void addMenuFixture() {
        addModule(QStringLiteral("M"));
        addModule(QStringLiteral("N"));
        addItem(QStringLiteral("X"), QStringLiteral("M"), QStringLiteral("M"));
        addItem(QStringLiteral("X"), QStringLiteral("N"), QStringLiteral("N"));
        // Y is inserted after X, yet the tree shows M/Y before M/X, because items are hung in
        // reverse of their name order.
        addItem(QStringLiteral("Y"), QStringLiteral("M"), QStringLiteral("M"));
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        addGroup(QStringLiteral("G2"), QStringLiteral("财务组"));
        addPrivilege(QStringLiteral("G1"), QStringLiteral("Y"), QStringLiteral("M"), 1);
        addPrivilege(QStringLiteral("G1"), QStringLiteral("X"), QStringLiteral("M"), 1);
        addPrivilege(QStringLiteral("G1"), QStringLiteral("X"), QStringLiteral("N"), 1);
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        // The tests rely on the departments 01, 0101 and 0102 and the posts P01–P03 from this
        // organization, and on 1001 being the operator code stored with saved rows.
        db_->addOrganization();
        testsupport::signIn();
        testsupport::fixClock();
    }

    void cleanup() {
        // The window test ends while gConn is still open. The embedded database file is removed
        // afterwards because grantedMenuIsOpenAfterASwitch copies the fixture there, and a
        // leftover copy would be found by the next test.
        testsupport::endWindowTest(db_);
        gConn.close();
        QFile::remove(EmbeddedDatabaseFile());
    }

    void opensAsDesigned() {
        // G2 is inserted first and with a NULL level. The list keeps table order rather than
        // sorting by code, and the NULL level is shown as "0".
        addGroup(QStringLiteral("G2"), QStringLiteral("财务组"), QVariant());
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"), 3);
        InteractionScript script;
        frmRole* w = open();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("组策略设置"));
        QVERIFY(w->subWindow() != nullptr);
        // Maximized, with no minimize, system-menu or close button, the sub-window can be left
        // only through Command4.
        QVERIFY(w->subWindow()->isMaximized());
        const Qt::WindowFlags flags = w->subWindow()->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(control<QLabel>(w->StatusBar2, "Panels(2)")->text(), QStringLiteral(" 总公司"));
        QCOMPARE(control<QLabel>(w->StatusBar2, "Panels(4)")->text(), QStringLiteral(" 总经理"));

        QCOMPARE(items(w->List1), (QStringList{"G2 财务组", "G1 管理组"}));
        // The first line's item data is 1, the value belonging to the first group inserted.
        QCOMPARE(platform::ItemData(w->List1, 0), qint64(1));
        // Nothing is selected at first, and Text1 stays disabled until 新增 is pressed.
        QCOMPARE(platform::ListIndex(w->List1), -1);
        QVERIFY(!w->Text1->isEnabled());
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));

        // The department tree is loaded with its first node selected, posts not read yet.
        QCOMPARE(shape(w->TreeView2),
                 (QStringList{"01 总公司", "01 总公司/0101 财务部", "01 总公司/0102 物业一部"}));
        // Only the department nodes are loaded; the root "$01" is selected.
        QCOMPARE(w->TreeView2->SelectedItem(), w->TreeView2->Node("$01"));

        select(w, "G2");
        QCOMPARE(w->Text1->text(), QStringLiteral("G2"));
        QCOMPARE(w->Text2->text(), QStringLiteral("财务组"));
        QCOMPARE(w->Text4->text(), QStringLiteral("0"));
        // Selecting an existing group leaves the code field disabled, so the code of a saved group
        // cannot be edited here.
        QVERIFY(!w->Text1->isEnabled());
        select(w, "G1");
        QCOMPARE(w->Text4->text(), QStringLiteral("3"));

        w->Command4->click();
        QVERIFY(platform::forms::existing<frmRole>() == nullptr);
        // Closing the window raises no box.
        QVERIFY(script.messages().isEmpty());
    }

    // Where the areas end up, in pixels (15 twips each), for a few inner sizes of the window.
    // The window has 1200 x 700 first, so that a step a smaller size refuses leaves the area as
    // that size placed it.
    void resizeLaysOutTheAreas_data() {
        QTest::addColumn<QSize>("inner");
        QTest::addColumn<QStringList>("areas");
        QTest::newRow("1200 x 700")
            << QSize(1200, 700) << QStringList{"StatusBar2 0,675 1200x25", "Frame1 0,0 223x672",
                                               "List1 4,16 215x434",       "Picture1 4,450 215x224",
                                               "TreeView1 223,16 420x659", "Frame2 643,0 557x672",
                                               "List3 8,281 541x350",      "Picture2 8,632 541x37"};
        // From 1200 x 700 to 900 x 400, everything that stretches loses 300 pixels: List1 goes
        // from 434 to 134 high, TreeView1 from 420 to 120 wide, and Frame2 moves from x 643 to
        // 343, keeping its width of 557. Frame2's x is TreeView1's right edge, 223 + 120 = 343.
        QTest::newRow("900 x 400")
            << QSize(900, 400) << QStringList{"StatusBar2 0,375 900x25",  "Frame1 0,0 223x372",
                                              "List1 4,16 215x134",       "Picture1 4,150 215x224",
                                              "TreeView1 223,16 120x359", "Frame2 343,0 557x372",
                                              "List3 8,281 541x50",       "Picture2 8,332 541x37"};
        // Too narrow for the module tree and too low for both lists: those steps are skipped,
        // the steps after them still run.
        QTest::newRow("700 x 260")
            << QSize(700, 260) << QStringList{"StatusBar2 0,235 700x25",  "Frame1 0,0 223x232",
                                              "List1 4,16 215x434",       "Picture1 4,450 215x224",
                                              "TreeView1 223,16 420x219", "Frame2 643,0 557x232",
                                              "List3 8,281 541x350",      "Picture2 8,632 541x37"};
    }
    void resizeLaysOutTheAreas() {
        QFETCH(QSize, inner);
        QFETCH(QStringList, areas);
        InteractionScript script;
        frmRole* w = open();
        // The window fills the main window's client area: the main window takes the difference.
        MDIForm1& main = MDIForm1::instance();
        for (const QSize size : {QSize(1200, 700), inner}) {
            // The main window grows by the difference between the wanted size and the sub-window's
            // size, because the sub-window fills the client area.
            main.resize(main.size() + size - w->size());
            // Processing events lets the resize reach the sub-window and its layout code run
            // before the sizes are compared.
            QCoreApplication::processEvents();
            // The sub-window must really have the wanted size, or the geometries below would be
            // measured for a different size.
            QCOMPARE(w->size(), size);
        }
        QStringList placed;
        // The areas are listed in a fixed order and written as "name x,y wxh", so one comparison
        // checks all of them.
        for (const QWidget* area : std::initializer_list<const QWidget*>{
                 w->StatusBar2, w->Frame1, w->List1, w->Picture1, w->TreeView1, w->Frame2, w->List3,
                 w->Picture2}) {
            const QRect g = area->geometry();
            placed << QStringLiteral("%1 %2,%3 %4x%5")
                          .arg(area->objectName())
                          .arg(g.x())
                          .arg(g.y())
                          .arg(g.width())
                          .arg(g.height());
        }
        QCOMPARE(placed, areas);
    }

    void moduleTreeHangsItemsFromTheLastNodeBack() {
        addModule(QStringLiteral("Zeta"));
        addModule(QStringLiteral("Alpha"));
        addItem(QStringLiteral("B"), QStringLiteral("Alpha"), QStringLiteral("Alpha"));
        addItem(QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("Alpha"));
        addItem(QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("Alpha"));
        addItem(QStringLiteral("E"), QStringLiteral("Zeta"), QStringLiteral("Zeta"));
        addItem(QStringLiteral("F"), QStringLiteral("B"), QStringLiteral("Zeta"));
        addItem(QStringLiteral("甲"), QStringLiteral("Alpha"), QStringLiteral("Alpha"));
        addItem(QStringLiteral("乙"), QStringLiteral("甲"), QStringLiteral("Alpha"));
        addItem(QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("Alpha"));
        const qint64 orphan =
            addItem(QStringLiteral("孤"), QStringLiteral("无此项"), QStringLiteral("Zeta"));
        InteractionScript script;
        frmRole* w = open();
        // Modules by ApplicationModuleID; items by Name (B C D E F 丙 乙 孤 甲), hung from the last
        // back: 甲 before 乙 before 丙 makes a chain of three; C finds B unhung and qualifies by
        // B's Tag; D finds C unhung, whose Tag is no module, and stays at the top, as do F (its
        // superior belongs to another module) and 孤 (its superior is no node).
        QCOMPARE(shape(w->TreeView1),
                 (QStringList{"Alpha", "Alpha/甲", "Alpha/甲/乙", "Alpha/甲/乙/丙", "Alpha/B",
                              "Alpha/B/C", "Zeta", "Zeta/E", "D", "F", "孤"}));
        // Module nodes carry the colour (253, 216, 128); an item left at the top, such as D, has
        // no colour at all.
        QCOMPARE(nodeAt(w->TreeView1, "Alpha")->BackColor(), QColor(253, 216, 128));
        QCOMPARE(nodeAt(w->TreeView1, "Zeta")->BackColor(), QColor(253, 216, 128));
        QVERIFY(!nodeAt(w->TreeView1, "D")->BackColor().isValid());
        // An item's key is the id returned by its insert followed by " K", and its Tag is its
        // superior's name, even when no node has that name.
        QCOMPARE(nodeAt(w->TreeView1, "孤")->Key(), QStringLiteral("%1 K").arg(orphan));
        QCOMPARE(nodeAt(w->TreeView1, "孤")->Tag(), QStringLiteral("无此项"));
        QVERIFY(script.messages().isEmpty());
    }

    // Superiors that run in a loop: the nodes of the loop stay at the top, each with what else
    // hangs under it, and the nodes after them are still hung (A and B come last).
    void moduleTreeLeavesALoopAtTheTop_data() {
        QTest::addColumn<QStringList>("loop");
        QTest::addColumn<QStringList>("shape");
        const QStringList rest = {"M", "M/A", "M/A/B"};
        // Each row is "name|superior|module". P and Q are each other's superior and both stay at
        // the top; R still hangs under P and S under Q.
        QTest::newRow("two nodes") << QStringList{"P|Q|Q", "Q|P|Q", "R|P|Q", "S|Q|Q"}
                                   << rest + QStringList{"P", "P/R", "Q", "Q/S"};
        // C1 → C3 → C2 → C1 form the loop, so all three stay at the top, while D, whose superior
        // is C2, still hangs under it.
        QTest::newRow("three nodes") << QStringList{"C1|C3|C1", "C2|C1|C1", "C3|C2|C1", "D|C2|C1"}
                                     << rest + QStringList{"C1", "C2", "C2/D", "C3"};
        // An item that is its own superior stays a single node at the top.
        QTest::newRow("its own superior") << QStringList{"Z|Z|Z"} << rest + QStringList{"Z"};
    }
    void moduleTreeLeavesALoopAtTheTop() {
        QFETCH(QStringList, loop);
        QFETCH(QStringList, shape);
        addModule(QStringLiteral("M"));
        addItem(QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("M"));
        addItem(QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("M"));
        for (const QString& row : loop) {
            const QStringList v = row.split(QLatin1Char('|'));
            addItem(v[0], v[1], v[2]);
        }
        InteractionScript script;
        frmRole* w = open();
        QCOMPARE(::shape(w->TreeView1), shape);
        // The node count equals the path count, so no node of a loop is created twice or left out.
        QCOMPARE(w->TreeView1->Count(), shape.size());
        QVERIFY(script.messages().isEmpty());
    }

    void groupEditorValidates_data() {
        // adding presses 新增 and types the code; otherwise the selected G1 is edited. message is
        // the expected box ("" for none), focus is the control expected to hold the focus after
        // it, and groups is the table afterwards as code|name.
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("groups");
        const QStringList before = {"G1|管理组", "G2|财务组"};
        QTest::newRow("empty code") << true << ""
                                    << "新组"
                                    << "1"
                                    << "编号不能为空!"
                                    << "Text1" << before;
        QTest::newRow("blanks-only code") << true << "   "
                                          << "新组"
                                          << "1"
                                          << "编号不能为空!"
                                          << "Text1" << before;
        // Eleven characters is one over the limit of 10 on the code.
        QTest::newRow("11 characters") << true << "ABCDEFGHIJK"
                                       << "新组"
                                       << "1"
                                       << "类别编号不能超过10个字符"
                                       << "Text1" << before;
        // " ABCDEFGHI" is ten characters with its leading blank, and is stored trimmed as
        // "ABCDEFGHI".
        QTest::newRow("10 characters with a blank") << true << " ABCDEFGHI"
                                                    << "新组"
                                                    << "1"
                                                    << ""
                                                    << "" << before + QStringList{"ABCDEFGHI|新组"};
        QTest::newRow("empty name") << true << "G3"
                                    << ""
                                    << "1"
                                    << "名称不能为空!"
                                    << "Text2" << before;
        QTest::newRow("blanks-only name") << true << "G3"
                                          << "   "
                                          << "1"
                                          << "名称不能为空!"
                                          << "Text2" << before;
        QTest::newRow("empty level") << true << "G3"
                                     << "新组"
                                     << ""
                                     << "文件级别不能为空!"
                                     << "Text4" << before;
        QTest::newRow("code in use") << true << "G1"
                                     << "新组"
                                     << "1"
                                     << "编号已存在,不能重复！"
                                     << "Text1" << before;
        // " g1 " is refused as G1's code: the comparison ignores letter case and the blanks around
        // the code.
        QTest::newRow("code in use, other case and blanks") << true << " g1 "
                                                            << "新组"
                                                            << "1"
                                                            << "编号已存在,不能重复！"
                                                            << "Text1" << before;
        // A trailing blank does not make a name new.
        QTest::newRow("name in use on add") << true << "G3"
                                            << "财务组 "
                                            << "1"
                                            << "名称已存在,不能重复！"
                                            << "Text2" << before;
        // Apostrophes are stored as typed, in both the code and the name.
        QTest::newRow("apostrophes") << true << "G'3"
                                     << "O'Brien's"
                                     << "1"
                                     << ""
                                     << "" << before + QStringList{"G'3|O'Brien's"};
        // When editing, the code column is unused; G1 cannot take G2's name.
        QTest::newRow("name in use on edit") << false << ""
                                             << "财务组"
                                             << "1"
                                             << "名称已存在,不能重复！"
                                             << "Text2" << before;
        // G1's own name, with a leading blank, is no clash. The save reports success, and the name
        // column still reads 管理组.
        QTest::newRow("own name on edit") << false << ""
                                          << " 管理组"
                                          << "2"
                                          << "修改成功"
                                          << "" << before;
        // An apostrophe in an edited name is stored as typed.
        QTest::newRow("new name on edit") << false << ""
                                          << "管理组'新"
                                          << "2"
                                          << "修改成功"
                                          << "" << QStringList{"G1|管理组'新", "G2|财务组"};
        QTest::newRow("empty name on edit") << false << ""
                                            << ""
                                            << "2"
                                            << "名称不能为空!"
                                            << "Text2" << before;
        QTest::newRow("blanks-only name on edit") << false << ""
                                                  << "  "
                                                  << "2"
                                                  << "名称不能为空!"
                                                  << "Text2" << before;
    }
    void groupEditorValidates() {
        QFETCH(bool, adding);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, level);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QStringList, groups);
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        addGroup(QStringLiteral("G2"), QStringLiteral("财务组"));
        InteractionScript script;
        frmRole* w = open();
        // Focus only moves inside an active window, so the main window must be active before the
        // focus checks mean anything.
        QVERIFY(QTest::qWaitForWindowActive(&MDIForm1::instance()));
        select(w, "G1");
        if (adding) {
            w->Command1->click();
            QCOMPARE(w->Command1->text(), QStringLiteral("取消"));
            w->Text1->setText(code);
        }
        w->Text2->setText(name);
        w->Text4->setText(level);
        // The focus is put on Text2 first, so if it ends on Text1 or Text4 the window moved it
        // there.
        w->Text2->setFocus();
        if (!message.isEmpty()) {
            script.expectMessage(message);
        }
        w->Command2->click();
        if (!message.isEmpty()) {
            QCOMPARE(script.messages().size(), 1);
            QCOMPARE(shown(script, 0).text, message);
            QCOMPARE(shown(script, 0).title, QStringLiteral("提示"));
            QCOMPARE(shown(script, 0).icon, ui::Icon::Information);
        }
        if (!focus.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), control<QWidget>(w, focus));
        }
        QCOMPARE(table("SELECT GroupID, GroupName FROM [Group] ORDER BY UniqueID"), groups);
        // A new group without a box, or an edit that reports 修改成功, counts as saved; only a refused
        // add leaves Command1 reading 取消.
        const bool saved = message.isEmpty() || message == QStringLiteral("修改成功");
        QCOMPARE(w->Command1->text(),
                 adding && !saved ? QStringLiteral("取消") : QStringLiteral("新增"));
    }

    void levelTakesTheLeadingNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // The level is the number the text starts with: "3级" stores 3 and " 4" stores 4. "0", or
        // text without a number, stores 1 and shows "1".
        QTest::newRow("number then text") << "3级" << 3.0 << "3";
        QTest::newRow("zero") << "0" << 1.0 << "1";
        QTest::newRow("no number") << "abc" << 1.0 << "1";
        QTest::newRow("fraction") << "2.5" << 2.5 << "2.5";
        QTest::newRow("leading blank") << " 4" << 4.0 << "4";
    }
    void levelTakesTheLeadingNumber() {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        InteractionScript script;
        frmRole* w = open();
        w->Command1->click();
        w->Text1->setText(QStringLiteral("G5"));
        w->Text2->setText(QStringLiteral("五组"));
        w->Text4->setText(typed);
        w->Command2->click();
        // Read as a double because a fractional level such as 2.5 is stored as it is.
        QCOMPARE(gConn.scalar(QStringLiteral("SELECT FileLevel FROM [Group] WHERE GroupID='G5'"))
                     .toDouble(),
                 stored);
        QCOMPARE(w->Text4->text(), shown);
    }

    void addThenConfirmAgainEditsTheNewGroup() {
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        w->Command1->click();
        QVERIFY(w->Text1->isEnabled());
        QVERIFY(w->Text1->text().isEmpty());
        // The blanks around every field are trimmed on save, as the stored row shows.
        w->Text1->setText(QStringLiteral(" G3 "));
        w->Text2->setText(QStringLiteral(" 三组 "));
        w->Text3->setPlainText(QStringLiteral(" 说明 "));
        w->Text4->setText(QStringLiteral("2"));
        w->Command2->click();
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(items(w->List1), (QStringList{"G1 管理组", "G3 三组"}));
        // After the add, the new group is the selected line, add mode ends and the code field is
        // disabled again.
        QCOMPARE(platform::ListIndex(w->List1), 1);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增"));
        QVERIFY(!w->Text1->isEnabled());
        QCOMPARE(w->Text1->text(), QStringLiteral("G3"));
        // The row carries operator 1001 and the time kNow.
        QCOMPARE(table("SELECT GroupID, GroupName, Memo, FileLevel, CzyDH, updatedate FROM [Group] "
                       "WHERE GroupID='G3'"),
                 QStringList{"G3|三组|说明|2|1001|" + kNow});

        w->Text2->setText(QStringLiteral("三组改"));
        script.expectMessage("修改成功");
        // The second 确定 edits G3 in place, which is why only two groups exist afterwards.
        w->Command2->click();
        QCOMPARE(table("SELECT GroupID, GroupName FROM [Group] ORDER BY UniqueID"),
                 (QStringList{"G1|管理组", "G3|三组改"}));
        // The list names the group as stored.
        QCOMPARE(items(w->List1), (QStringList{"G1 管理组", "G3 三组改"}));
        QCOMPARE(platform::ListIndex(w->List1), 1);
    }

    // Another console deleted the selected group, perhaps adding its code again as another
    // group: neither 确定 nor 删除 reaches that other group or its grants.
    void aVanishedGroupReloadsTheList_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("addedAgain");
        // Each row combines the action, 确定 (Command2) or 删除 (Command3), with whether G1 is stored
        // again as a new group before the click.
        QTest::newRow("确定") << false << false;
        QTest::newRow("确定, code added again") << false << true;
        QTest::newRow("删除") << true << false;
        QTest::newRow("删除, code added again") << true << true;
    }
    void aVanishedGroupReloadsTheList() {
        QFETCH(bool, deleting);
        QFETCH(bool, addedAgain);
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        addGroup(QStringLiteral("G2"), QStringLiteral("财务组"));
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        // Removes G1 behind the window's back while it is still selected.
        gConn.exec(QStringLiteral("DELETE FROM [Group] WHERE GroupID='G1'"));
        QStringList listed = {"G2 财务组"};
        QStringList names = {"财务组"};
        if (addedAgain) {
            addGroup(QStringLiteral("G1"), QStringLiteral("新组"));
            // The new G1 gets a post grant so the test can show that no action on the vanished
            // group touches it.
            grantPost(QStringLiteral("G1"), QStringLiteral("P01"));
            listed << "G1 新组";
            names << "新组";
        }
        if (deleting) {
            // The delete still asks with the old name before it finds the group gone; an edit
            // needs a changed name to save.
            script.expectMessage("是否需要删除组策略：管理组", ui::Answer::Yes);
        } else {
            w->Text2->setText(QStringLiteral("新名"));
        }
        script.expectMessage("该组策略已不存在，列表将重新读取");
        (deleting ? w->Command3 : w->Command2)->click();
        // Every queued box was shown: two for a delete, one for 确定.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), deleting ? 2 : 1);
        QCOMPARE(items(w->List1), listed);
        // After the list is read again nothing is selected and the fields are empty.
        QCOMPARE(platform::ListIndex(w->List1), -1);
        QVERIFY(w->Text2->text().isEmpty());
        QCOMPARE(table("SELECT GroupName FROM [Group] ORDER BY UniqueID"), names);
        QCOMPARE(table("SELECT 组代号, 岗位代号 FROM 岗位权限设置"),
                 addedAgain ? QStringList{"G1|P01"} : QStringList{});
    }

    void confirmWithoutASelectedGroupWritesNothing() {
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        InteractionScript script;
        frmRole* w = open();
        w->Command1->click();
        w->Text1->setText(QStringLiteral("G1"));
        w->Text2->setText(QStringLiteral("别名"));
        w->Text4->setText(QStringLiteral("1"));
        // The second click is 取消, which leaves add mode with no group selected.
        w->Command1->click();
        QVERIFY(!w->Text1->isEnabled());
        script.expectMessage("请先选择组策略");
        // 确定 now refuses, and the table keeps the one G1 unchanged.
        w->Command2->click();
        QCOMPARE(shown(script).title, QStringLiteral("提示"));
        QCOMPARE(table("SELECT GroupID, GroupName FROM [Group]"), QStringList{"G1|管理组"});
    }

    void deleteTakesTheGroupsGrantsAlong() {
        addMenuFixture();
        addPrivilege(QStringLiteral("G2"), QStringLiteral("Y"), QStringLiteral("M"), 1);
        grantPost(QStringLiteral("G1"), QStringLiteral("P01"));
        grantPost(QStringLiteral("G2"), QStringLiteral("P02"));
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        // G1's three rights are marked before the delete.
        QCOMPARE(checkedPaths(w->TreeView1).size(), 3);
        script.expectMessage("是否需要删除组策略：管理组", ui::Answer::Yes);
        w->Command3->click();
        // The question offers Yes and No, with the question icon and the title 提示.
        QCOMPARE(shown(script, 0).buttons, ui::Buttons::YesNo);
        QCOMPARE(shown(script, 0).icon, ui::Icon::Question);
        QCOMPARE(shown(script, 0).title, QStringLiteral("提示"));
        QCOMPARE(table("SELECT GroupID FROM [Group]"), QStringList{"G2"});
        // Only G1's rights and post grants go; G2's stay.
        QCOMPARE(privileges(), QStringList{"G2|Y|M|1"});
        QCOMPARE(table("SELECT 组代号, 岗位代号 FROM 岗位权限设置"), QStringList{"G2|P02"});
        QCOMPARE(items(w->List1), QStringList{"G2 财务组"});
        QCOMPARE(platform::ListIndex(w->List1), -1);
        QVERIFY(w->Text1->text().isEmpty() && w->Text2->text().isEmpty());
        QVERIFY(checkedPaths(w->TreeView1).isEmpty());

        // A new group under the old code starts without rights or posts.
        w->Command1->click();
        w->Text1->setText(QStringLiteral("G1"));
        w->Text2->setText(QStringLiteral("新管理组"));
        w->Text4->setText(QStringLiteral("1"));
        w->Command2->click();
        QCOMPARE(w->Text2->text(), QStringLiteral("新管理组"));
        // The new G1 shows no marks and no posts, because the old group's rows went with it.
        QVERIFY(checkedPaths(w->TreeView1).isEmpty());
        QCOMPARE(w->List3->count(), 0);
    }

    void deleteIsAllOrNothing() {
        addMenuFixture();
        grantPost(QStringLiteral("G1"), QStringLiteral("P01"));
        // Makes deleting any post grant fail, which happens after the delete has begun.
        gConn.exec(
            QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON 岗位权限设置 BEGIN "
                           "SELECT RAISE(ABORT, 'grants are locked'); END"));
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        script.expectMessage("是否需要删除组策略", ui::Answer::Yes)
            .expectMessage("grants are locked");
        w->Command3->click();
        // The error box starts with "错误号：" and is titled with the program's name.
        QVERIFY(shown(script, 1).text.startsWith(QStringLiteral("错误号：")));
        QCOMPARE(shown(script, 1).title, platform::exeName());
        // The group and its three rights are still stored, so the delete is undone as a whole.
        QCOMPARE(table("SELECT GroupID FROM [Group] ORDER BY UniqueID"), (QStringList{"G1", "G2"}));
        QCOMPARE(privileges().size(), 3);
        QCOMPARE(items(w->List1), (QStringList{"G1 管理组", "G2 财务组"}));
    }

    void deleteRefusals() {
        addMenuFixture();
        InteractionScript script;
        frmRole* w = open();
        script.expectMessage("请先选择组策略");
        // The first refusal: no group is selected.
        w->Command3->click();
        QCOMPARE(shown(script).title, QStringLiteral("提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);

        select(w, "G1");
        script.expectMessage("是否需要删除组策略：管理组", ui::Answer::No);
        // The second: the question answered No.
        w->Command3->click();

        w->Command1->click();
        script.expectMessage("现在正处于新增模式不能删除");
        w->Command3->click();
        // The third is add mode; after all three, groups and rights are unchanged.
        QCOMPARE(script.messages().size(), 3);
        QCOMPARE(table("SELECT GroupID FROM [Group] ORDER BY UniqueID"), (QStringList{"G1", "G2"}));
        QCOMPARE(privileges().size(), 3);
    }

    // Another program stored " G1" beside G1, each with a post and a right of its own: each
    // shows its own, and a save keeps the code as stored, with the rows filed under it. The
    // group's own name, kept, is no other group's.
    void aCodeIsKeptAsStored() {
        addMenuFixture();
        addGroup(QStringLiteral(" G1"), QStringLiteral("前置组"));
        addPrivilege(QStringLiteral(" G1"), QStringLiteral("X"), QStringLiteral("N"), 1);
        grantPost(QStringLiteral("G1"), QStringLiteral("P01"));
        grantPost(QStringLiteral(" G1"), QStringLiteral("P02"));
        InteractionScript script;
        frmRole* w = open();
        // The blank before the code picks " G1 前置组" rather than "G1 管理组".
        select(w, QStringLiteral(" G1"));
        QCOMPARE(checkedPaths(w->TreeView1), QStringList{"N/X"});
        QCOMPARE(w->List3->count(), 1);
        QVERIFY(w->List3->item(0)->text().startsWith(QStringLiteral("P02 ")));
        w->Text4->setText(QStringLiteral("2"));
        script.expectMessage("修改成功");
        w->Command2->click();
        QCOMPARE(shown(script).text, QStringLiteral("修改成功"));
        w->Text2->setText(QStringLiteral("前置组二"));
        script.expectMessage("修改成功");
        w->Command2->click();
        // Saving the posts list keeps P02 filed under " G1", leading blank included.
        w->Command7->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(table("SELECT GroupID, GroupName, FileLevel FROM [Group] ORDER BY UniqueID"),
                 (QStringList{"G1|管理组|1", "G2|财务组|1", " G1|前置组二|2"}));
        QCOMPARE(table("SELECT 组代号, 岗位代号 FROM 岗位权限设置 ORDER BY 岗位代号"),
                 (QStringList{"G1|P01", " G1|P02"}));
        select(w, QStringLiteral("G1"));
        QCOMPARE(checkedPaths(w->TreeView1), (QStringList{"M/Y", "M/X", "N/X"}));
        QCOMPARE(w->List3->count(), 1);
        // G1 still shows only its own right and post.
        QVERIFY(w->List3->item(0)->text().startsWith(QStringLiteral("P01 ")));
        QCOMPARE(script.messages().size(), 2);
    }

    // Another program changed the menu while the user deletes the node Y: the database decides,
    // not the tree the window read. An item hung under Y refuses the delete, whenever it came; a
    // second Y of the module keeps every group's rights on Y.
    void nodeDeleteChecksTheDatabase_data() {
        QTest::addColumn<QString>("change");
        // when is "before" the right click, "asked" while the delete question is up, or "begins"
        // as the delete's transaction starts. told is the expected refusal, empty when the delete
        // goes ahead.
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("rowsAfter");
        const QString item = QStringLiteral(
            "INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, SuperiorModuleID) "
            "VALUES ('Z', 'Z', 'M', 'Y')");
        const QString refused = QStringLiteral("“Y”有下级菜单项，不能删除");
        // Z is stored under Y, so every "item added" row keeps all rows, Z included.
        const QStringList kept = {"M|M|NULL", "N|N|NULL", "X|M|M", "X|N|N", "Y|M|M", "Z|M|Y"};
        QTest::newRow("item added before the click") << item << "before" << refused << kept;
        QTest::newRow("item added while asked") << item << "asked" << refused << kept;
        QTest::newRow("item added as the delete begins") << item << "begins" << refused << kept;
        // With a second Y under X in M, the original Y|M|M row is deleted, while the rights on Y
        // in M are all kept.
        QTest::newRow("a second Y of the module")
            << QStringLiteral(
                   "INSERT INTO ApplicationModule (ApplicationModuleID, Name, Memo, "
                   "SuperiorModuleID) VALUES ('Y', 'Y', 'M', 'X')")
            << "before" << QString()
            << QStringList{"M|M|NULL", "N|N|NULL", "X|M|M", "X|N|N", "Y|M|X"};
    }
    void nodeDeleteChecksTheDatabase() {
        QFETCH(QString, change);
        QFETCH(QString, when);
        QFETCH(QString, told);
        QFETCH(QStringList, rowsAfter);
        addMenuFixture();
        addPrivilege(QStringLiteral("G2"), QStringLiteral("Y"), QStringLiteral("M"), 1);
        // Every row expects all rights, G1's and G2's on Y included, to be the same afterwards.
        const QStringList rights = privileges();
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        TreeNode* y = nodeAt(w->TreeView1, "M/Y");
        QVERIFY(y != nullptr);
        y->EnsureVisible();
        w->TreeView1->setSelectedItem(y);
        if (when == QLatin1String("before")) {
            gConn.exec(change);
        }
        // The first question answered No leads to the delete question.
        script.expectMessage("是否要添加模块或菜单项？", ui::Answer::No);
        if (when == QLatin1String("asked")) {
            // The callback writes the change while the delete question is still showing.
            script.expectMessage("是否要删除“Y”项？", ui::Answer::Yes, [&] { gConn.exec(change); });
        } else {
            script.expectMessage("是否要删除“Y”项？", ui::Answer::Yes);
        }
        if (!told.isEmpty()) {
            script.expectMessage(told);
        }
        // The other console writes as the delete's transaction begins: before the node is
        // found still there.
        std::optional<testsupport::WriteBetween> other;
        if (when == QLatin1String("begins")) {
            // WriteBetween is keyed by the start of the count query on ApplicationModule, so the
            // change lands between the transaction's start and that check.
            other.emplace(*db_,
                          QStringLiteral("SELECT COUNT(*) FROM ApplicationModule WHERE (UniqueID"),
                          change);
        }
        // A right button's MouseUp is the signal the tree gives for a right click; emitting it
        // skips locating a node under the mouse.
        emit w->TreeView1->MouseUp(Qt::RightButton, QPoint());
        if (other) {
            QVERIFY(other->ran());
            // Both calls show that the change really went in at that moment.
            QVERIFY(other->written());
            other.reset();
        }
        QCOMPARE(script.pending(), 0);
        // Two boxes when the delete goes ahead, three with the refusal.
        QCOMPARE(script.messages().size(), told.isEmpty() ? 2 : 3);
        QCOMPARE(modules(), rowsAfter);
        QCOMPARE(privileges(), rights);
    }

    // The right click's delete leaves the focus on the tree, where Enter pressed again and
    // again deletes nothing more and asks nothing.
    void enterAfterANodeDeleteDeletesNothing() {
        addMenuFixture();
        InteractionScript script;
        frmRole* w = open();
        TreeNode* y = nodeAt(w->TreeView1, "M/Y");
        QVERIFY(y != nullptr);
        y->EnsureVisible();
        w->TreeView1->setSelectedItem(y);
        // The focus starts on Command3, so finding it on the tree afterwards shows the window put
        // it there.
        w->Command3->setFocus();
        script.expectMessage("是否要添加模块或菜单项？", ui::Answer::No)
            .expectMessage("是否要删除“Y”项？", ui::Answer::Yes);
        emit w->TreeView1->MouseUp(Qt::RightButton, QPoint());
        QCOMPARE(QApplication::focusWidget(), w->TreeView1);
        for (int i = 0; i < 5; ++i) {
            // Five Returns on the tree raise no new box and delete nothing more than Y.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(modules(), (QStringList{"M|M|NULL", "N|N|NULL", "X|M|M", "X|N|N"}));
    }

    void marksShowTheSelectedGroupsRights() {
        addMenuFixture();
        // A top-level node takes a right whatever its module; a row without a module is not read.
        addPrivilege(QStringLiteral("G2"), QStringLiteral("N"), QStringLiteral("其它"), 1);
        // A right with a NULL module is not read, so M stays unmarked.
        addPrivilege(QStringLiteral("G2"), QStringLiteral("M"), QVariant(), 1);
        addPrivilege(QStringLiteral("G2"), QStringLiteral("X"), QStringLiteral("N"), 1);
        // Popedom 0 leaves Y unmarked.
        addPrivilege(QStringLiteral("G2"), QStringLiteral("Y"), QStringLiteral("M"), 0);
        // A right on a name with no node is ignored.
        addPrivilege(QStringLiteral("G2"), QStringLiteral("没有"), QStringLiteral("M"), 1);
        InteractionScript script;
        frmRole* w = open();
        QCOMPARE(shape(w->TreeView1), (QStringList{"M", "M/Y", "M/X", "N", "N/X"}));
        select(w, "G1");
        QCOMPARE(checkedPaths(w->TreeView1), (QStringList{"M/Y", "M/X", "N/X"}));
        select(w, "G2");
        QCOMPARE(checkedPaths(w->TreeView1), (QStringList{"N", "N/X"}));
        QVERIFY(script.messages().isEmpty());
    }

    void checkingWritesOneRowPerNode_data() {
        // withoutId rebuilds GroupPrivilege without an ID column. stored is the number of G2 rows
        // on M/Y, and rights is G2's rows in insert order afterwards.
        QTest::addColumn<bool>("withoutId");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("rights");
        const QString now = "|1001|" + kNow;
        // Ticking X on, off and on leaves a single row G2|X|M|1; unticking Y sets its row to 0 in
        // place; N/X, ticked and unticked, ends as one row with 0.
        QTest::newRow("rights") << false << 1
                                << QStringList{"G2|Y|M|0" + now, "G2|X|M|1" + now,
                                               "G2|X|N|0" + now};
        // The suite's own databases may have no ID column on GroupPrivilege.
        QTest::newRow("table without ID")
            << true << 1 << QStringList{"G2|Y|M|0" + now, "G2|X|M|1" + now, "G2|X|N|0" + now};
        // A right stored twice is revoked whole.
        QTest::newRow("a right stored twice")
            << false << 2
            << QStringList{"G2|Y|M|0" + now, "G2|Y|M|0" + now, "G2|X|M|1" + now, "G2|X|N|0" + now};
    }
    void checkingWritesOneRowPerNode() {
        QFETCH(bool, withoutId);
        QFETCH(int, stored);
        QFETCH(QStringList, rights);
        if (withoutId) {
            gConn.exec(QStringLiteral("DROP TABLE GroupPrivilege"));
            gConn.exec(QStringLiteral(
                "CREATE TABLE GroupPrivilege (GroupID TEXT COLLATE TSQL NOT NULL, FormName TEXT "
                "COLLATE TSQL, Memo TEXT COLLATE TSQL, Popedom INTEGER, czydh TEXT COLLATE TSQL, "
                "updatedate TEXT)"));
        }
        addMenuFixture();
        for (int i = 0; i < stored; ++i) {
            addPrivilege(QStringLiteral("G2"), QStringLiteral("Y"), QStringLiteral("M"), 1);
        }
        InteractionScript script;
        frmRole* w = open();
        select(w, "G2");
        TreeNode* x = nodeAt(w->TreeView1, "M/X");
        tick(x, true);
        tick(x, false);
        tick(x, true);
        tick(nodeAt(w->TreeView1, "M/Y"), false);
        tick(nodeAt(w->TreeView1, "N/X"), true);
        tick(nodeAt(w->TreeView1, "N/X"), false);
        QCOMPARE(table("SELECT GroupID, FormName, Memo, Popedom, czydh, updatedate FROM "
                       "GroupPrivilege WHERE GroupID='G2' ORDER BY rowid"),
                 rights);
        // G1's three rights are untouched.
        QCOMPARE(table("SELECT COUNT(*) FROM GroupPrivilege WHERE GroupID='G1'"), QStringList{"3"});
        QVERIFY(script.messages().isEmpty());
    }

    void marksWithoutASavedGroupGoBack() {
        addMenuFixture();
        InteractionScript script;
        frmRole* w = open();
        TreeNode* y = nodeAt(w->TreeView1, "M/Y");
        QVERIFY(y != nullptr);
        tick(y, true);
        // With no group selected the tick is undone at once.
        QVERIFY(!y->Checked());
        QCOMPARE(y->checkState(0), Qt::Unchecked);

        select(w, "G1");
        w->Command1->click();
        QVERIFY(checkedPaths(w->TreeView1).isEmpty());
        // In add mode the tick is undone as well, and no row is written.
        tick(y, true);
        QVERIFY(!y->Checked());
        QCOMPARE(privileges().size(), 3);

        // Leaving add mode brings back G1's marks.
        w->Command1->click();
        QCOMPARE(checkedPaths(w->TreeView1), (QStringList{"M/Y", "M/X", "N/X"}));
        gConn.exec(
            QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON GroupPrivilege BEGIN "
                           "SELECT RAISE(ABORT, 'rights are locked'); END"));
        // Unticking updates the row, so the trigger makes it fail.
        script.expectMessage("rights are locked");
        tick(y, false);
        QCOMPARE(shown(script).title, platform::exeName());
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        // The failure leaves the mark checked and the row at 1.
        QVERIFY(y->Checked());
        QCOMPARE(privileges().front(), QStringLiteral("G1|Y|M|1"));
    }

    void rightClickAddsAndDeletes_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shapeAfter");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QStringList>("rightsAfter");
        QTest::addColumn<QStringList>("marksAfter");
        QTest::addColumn<QStringList>("shapeReloaded");
        const QStringList shape = {"M", "M/Y", "M/X", "N", "N/X"};
        const QStringList rows = {"M|M|NULL", "N|N|NULL", "X|M|M", "X|N|N", "Y|M|M"};
        const QStringList rights = {"G1|Y|M|1", "G1|X|M|1", "G1|X|N|1"};
        const QStringList marks = {"M/Y", "M/X", "N/X"};
        // Each step is written as queue() takes it; the first question chooses between adding
        // (Yes) and deleting (No).
        const QString addOrDelete = "?是否要添加模块或菜单项？|";
        QTest::newRow("add a module")
            << "" << QStringList{addOrDelete + "Yes", "?是否要添加模块？|Yes", ">新模块"}
            << shape + QStringList{"新模块"} << rows + QStringList{"新模块|新模块|NULL"} << rights
            << marks << shape + QStringList{"新模块"};
        // A module may not share a name with any node, item or module, because two nodes of one
        // name would share their rights.
        QTest::newRow("module named like any node")
            << ""
            << QStringList{addOrDelete + "Yes", "?是否要添加模块？|Yes", ">X", "!X 重复，请核对"}
            << shape << rows << rights << marks << shape;
        // Names compare as the database compares them: letter case and trailing blanks do not
        // count.
        QTest::newRow("module named like a node, other case")
            << ""
            << QStringList{addOrDelete + "Yes", "?是否要添加模块？|Yes", ">y", "!y 重复，请核对"}
            << shape << rows << rights << marks << shape;
        QTest::newRow("module named like a node, trailing blank")
            << ""
            << QStringList{addOrDelete + "Yes", "?是否要添加模块？|Yes", ">N ", "!N  重复，请核对"}
            << shape << rows << rights << marks << shape;
        QTest::newRow("no module name")
            << "" << QStringList{addOrDelete + "Yes", "?是否要添加模块？|Yes", ">"} << shape << rows
            << rights << marks << shape;
        // Z'1 is appended under M for now. Reloaded, it comes first under M, because items are
        // hung in reverse of their name order.
        QTest::newRow("add an item")
            << "M" << QStringList{addOrDelete + "Yes", "?是否要添加模块？|No", ">Z'1"}
            << QStringList{"M", "M/Y", "M/X", "M/Z'1", "N", "N/X"} << rows + QStringList{"Z'1|M|M"}
            << rights << marks << QStringList{"M", "M/Z'1", "M/Y", "M/X", "N", "N/X"};
        QTest::newRow("item named like one of its module")
            << "N/X"
            << QStringList{addOrDelete + "Yes", "?是否要添加模块？|No", ">X", "!X 重复，请核对"}
            << shape << rows << rights << marks << shape;
        QTest::newRow("item named like one of its module, other case")
            << "M"
            << QStringList{addOrDelete + "Yes", "?是否要添加模块？|No", ">y", "!y 重复，请核对"}
            << shape << rows << rights << marks << shape;
        QTest::newRow("item named like one of its module, trailing blank")
            << "M/Y"
            << QStringList{addOrDelete + "Yes", "?是否要添加模块？|No", ">X ", "!X  重复，请核对"}
            << shape << rows << rights << marks << shape;
        // Y under N is allowed, since M's Y belongs to another module.
        QTest::newRow("item named like one of another module")
            << "N" << QStringList{addOrDelete + "Yes", "?是否要添加模块？|No", ">Y"}
            << QStringList{"M", "M/Y", "M/X", "N", "N/X", "N/Y"} << rows + QStringList{"Y|N|N"}
            << rights << marks << QStringList{"M", "M/Y", "M/X", "N", "N/Y", "N/X"};
        // With no node selected, no input box follows and nothing changes.
        QTest::newRow("item with no node selected")
            << "" << QStringList{addOrDelete + "Yes", "?是否要添加模块？|No"} << shape << rows
            << rights << marks << shape;
        // Deleting a leaf removes its row and G1's right on it; the tree then shows no marks,
        // though G1's rights on X remain in the table.
        QTest::newRow("delete a leaf")
            << "M/Y" << QStringList{addOrDelete + "No", "?是否要删除“Y”项？|Yes"}
            << QStringList{"M", "M/X", "N", "N/X"}
            << QStringList{"M|M|NULL", "N|N|NULL", "X|M|M", "X|N|N"}
            << QStringList{"G1|X|M|1", "G1|X|N|1"} << QStringList{}
            << QStringList{"M", "M/X", "N", "N/X"};
        // M has items under it, so the delete is refused.
        QTest::newRow("delete a node with children")
            << "M"
            << QStringList{addOrDelete + "No", "?是否要删除“M”项？|Yes",
                           "!“M”有下级菜单项，不能删除"}
            << shape << rows << rights << marks << shape;
        QTest::newRow("delete answered No")
            << "M/Y" << QStringList{addOrDelete + "No", "?是否要删除“Y”项？|No"} << shape << rows
            << rights << marks << shape;
    }
    void rightClickAddsAndDeletes() {
        QFETCH(QString, selected);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shapeAfter);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QStringList, rightsAfter);
        QFETCH(QStringList, marksAfter);
        QFETCH(QStringList, shapeReloaded);
        addMenuFixture();
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        if (!selected.isEmpty()) {
            TreeNode* node = nodeAt(w->TreeView1, selected);
            QVERIFY(node != nullptr);
            node->EnsureVisible();
            w->TreeView1->setSelectedItem(node);
        }
        queue(script, steps);
        // The click lands on the first root whatever node is selected; the window works from its
        // selected item.
        const TreeNode* first = w->TreeView1->Roots().front();
        QTest::mouseClick(w->TreeView1->viewport(), Qt::RightButton, {},
                          w->TreeView1->visualItemRect(first).center());
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messageTexts(), boxTexts(steps));
        // These boxes have no icon and no title.
        for (const ui::MessageCall& call : script.messages()) {
            QCOMPARE(call.icon, ui::Icon::None);
            QVERIFY(call.title.isEmpty());
        }
        QCOMPARE(shape(w->TreeView1), shapeAfter);
        QCOMPARE(modules(), rowsAfter);
        QCOMPARE(privileges(), rightsAfter);
        QCOMPARE(checkedPaths(w->TreeView1), marksAfter);
        // Read again, the rows build the same nodes, in the order of the load.
        reopen(w);
        QCOMPARE(shape(w->TreeView1), shapeReloaded);
    }

    void failedNodeDeleteKeepsTheNode() {
        addMenuFixture();
        // Deleting rights fails, so removing Y has to stop before it changes anything.
        gConn.exec(
            QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON GroupPrivilege BEGIN "
                           "SELECT RAISE(ABORT, 'rights are locked'); END"));
        InteractionScript script;
        frmRole* w = open();
        TreeNode* y = nodeAt(w->TreeView1, "M/Y");
        QVERIFY(y != nullptr);
        y->EnsureVisible();
        w->TreeView1->setSelectedItem(y);
        script.expectMessage("是否要添加模块或菜单项？", ui::Answer::No)
            .expectMessage("是否要删除“Y”项？", ui::Answer::Yes)
            .expectMessage("rights are locked");
        emit w->TreeView1->MouseUp(Qt::RightButton, QPoint());
        QCOMPARE(shown(script).title, platform::exeName());
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        // Y's row, its rights and its node all remain after the failure.
        QCOMPARE(modules(), (QStringList{"M|M|NULL", "N|N|NULL", "X|M|M", "X|N|N", "Y|M|M"}));
        QCOMPARE(privileges().size(), 3);
        QCOMPARE(shape(w->TreeView1), (QStringList{"M", "M/Y", "M/X", "N", "N/X"}));
        // The error does not end the program.
        QCOMPARE(script.endProgramCalls(), 0);
    }

    // Another console removed the row behind the node: nothing is written, the tree is read
    // again.
    void aVanishedNodeIsReadAgain_data() {
        QTest::addColumn<QString>("act");
        QTest::newRow("delete") << "delete";
        QTest::newRow("rename") << "rename";
        QTest::newRow("add an item under it") << "add";
    }
    void aVanishedNodeIsReadAgain() {
        QFETCH(QString, act);
        const bool rename = act == QLatin1String("rename");
        addMenuFixture();
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        TreeNode* y = nodeAt(w->TreeView1, "M/Y");
        QVERIFY(y != nullptr);
        y->EnsureVisible();
        w->TreeView1->setSelectedItem(y);
        // Removes Y's row while the window still shows and selects its node.
        gConn.exec(QStringLiteral("DELETE FROM ApplicationModule WHERE Name='Y'"));
        const QStringList rights = privileges();
        if (rename) {
            script.expectMessage("是否要更改菜单名称？", ui::Answer::Yes);
            // The edit starts only after the first question is answered Yes.
            w->TreeView1->StartLabelEdit();
            auto* editor = w->TreeView1->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor != nullptr);
            script.expectMessage("是否把菜单名称改成新名称？", ui::Answer::Yes)
                .expectMessage("该菜单项已不存在");
            editor->selectAll();
            editor->insert(QStringLiteral("新"));
            // Return commits the edit; the window asks again, then finds the row gone.
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (act == QLatin1String("add")) {
            // The item Z is typed for Y, which no longer exists, so the window reports it and
            // reads the tree again.
            queue(script, {"?是否要添加模块或菜单项？|Yes", "?是否要添加模块？|No", ">Z",
                           "!该菜单项已不存在"});
            emit w->TreeView1->MouseUp(Qt::RightButton, QPoint());
        } else {
            script.expectMessage("是否要添加模块或菜单项？", ui::Answer::No)
                .expectMessage("是否要删除“Y”项？", ui::Answer::Yes)
                .expectMessage("该菜单项已不存在");
            emit w->TreeView1->MouseUp(Qt::RightButton, QPoint());
        }
        // QTRY_COMPARE lets the event loop run until every box has been shown, because after the
        // editor commits they can come later.
        QTRY_COMPARE(script.pending(), 0);
        // The expectation was given with the start of the text; the full box adds that the menu
        // will be read again.
        QCOMPARE(shown(script).text, QStringLiteral("该菜单项已不存在，菜单将重新读取"));
        QTRY_COMPARE(shape(w->TreeView1), (QStringList{"M", "M/X", "N", "N/X"}));
        QCOMPARE(modules(), (QStringList{"M|M|NULL", "N|N|NULL", "X|M|M", "X|N|N"}));
        // No right was written or removed for the vanished node.
        QCOMPARE(privileges(), rights);
    }

    void renameCarriesTheName_data() {
        QTest::addColumn<QString>("node");
        // before answers the first question, "是否要更改菜单名称？"; boxes follow it. locked makes every
        // update of GroupPrivilege fail.
        QTest::addColumn<bool>("before");
        QTest::addColumn<QString>("typed");
        // The boxes after the first question, written as queue() takes them.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("shapeAfter");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QStringList>("rightsAfter");
        QTest::addColumn<QStringList>("shapeReloaded");
        QTest::addColumn<QStringList>("marksReloaded");
        const QStringList shape = {"M", "M/Y", "M/X", "M/X/X1", "N", "N/X"};
        const QStringList rows = {"M|M|NULL", "N|N|NULL", "X|M|M", "X|N|N", "Y|M|M", "X1|M|X"};
        const QStringList rights = {"G1|Y|M|1", "G1|X|M|1", "G1|X|N|1", "G1|M|M|1"};
        const QStringList marks = {"M", "M/Y", "M/X", "N/X"};
        const QString yes = "?是否把菜单名称改成新名称？|Yes";
        QTest::newRow("refused before") << "M/X" << false << "新" << QStringList{} << false << shape
                                        << rows << rights << shape << marks;
        QTest::newRow("refused after")
            << "M/X" << true << "新" << QStringList{"?是否把菜单名称改成新名称？|No"} << false
            << shape << rows << rights << shape << marks;
        // Renaming X in M to 新 renames its row, sets X1's superior to 新 and moves G1's right on
        // M/X. N's X is untouched.
        QTest::newRow("item") << "M/X" << true << "新" << QStringList{yes} << false
                              << QStringList{"M", "M/Y", "M/新", "M/新/X1", "N", "N/X"}
                              << QStringList{"M|M|NULL", "N|N|NULL", "新|M|M",
                                             "X|N|N",    "Y|M|M",    "X1|M|新"}
                              << QStringList{"G1|Y|M|1", "G1|新|M|1", "G1|X|N|1", "G1|M|M|1"}
                              << QStringList{"M", "M/新", "M/新/X1", "M/Y", "N", "N/X"}
                              << QStringList{"M", "M/新", "M/Y", "N/X"};
        // Renaming the module M to 新 changes the Memo of every item of M and the superior of the
        // items directly under it, while X1 keeps superior X. Reloaded, N comes before 新.
        QTest::newRow("module") << "M" << true << "新" << QStringList{yes} << false
                                << QStringList{"新", "新/Y", "新/X", "新/X/X1", "N", "N/X"}
                                << QStringList{"新|新|NULL", "N|N|NULL", "X|新|新",
                                               "X|N|N",      "Y|新|新",  "X1|新|X"}
                                << QStringList{"G1|Y|新|1", "G1|X|新|1", "G1|X|N|1", "G1|新|新|1"}
                                << QStringList{"N", "N/X", "新", "新/Y", "新/X", "新/X/X1"}
                                << QStringList{"N/X", "新", "新/Y", "新/X"};
        // Moving the rights fails, so the name and the rows stay as they were.
        QTest::newRow("failure changes nothing")
            << "M/X" << true << "新" << QStringList{yes, "!rights are locked"} << true << shape
            << rows << rights << shape << marks;
        // Two nodes of one module, or two modules, of one name would share their rights.
        QTest::newRow("item to a name of its module")
            << "M/X" << true << "Y" << QStringList{"!Y 重复，请核对"} << false << shape << rows
            << rights << shape << marks;
        // "y " matches Y within M, because letter case and trailing blanks do not count.
        QTest::newRow("item to a name of its module, other case, trailing blank")
            << "M/X" << true << "y " << QStringList{"!y  重复，请核对"} << false << shape << rows
            << rights << shape << marks;
        // Within N, the name Y is free; only N's X and its right are renamed.
        QTest::newRow("item to a name of another module")
            << "N/X" << true << "Y" << QStringList{"?是否把菜单名称改成Y名称？|Yes"} << false
            << QStringList{"M", "M/Y", "M/X", "M/X/X1", "N", "N/Y"}
            << QStringList{"M|M|NULL", "N|N|NULL", "X|M|M", "Y|N|N", "Y|M|M", "X1|M|X"}
            << QStringList{"G1|Y|M|1", "G1|X|M|1", "G1|Y|N|1", "G1|M|M|1"}
            << QStringList{"M", "M/Y", "M/X", "M/X/X1", "N", "N/Y"}
            << QStringList{"M", "M/Y", "M/X", "N/Y"};
        QTest::newRow("module to another module's name")
            << "M" << true << "n" << QStringList{"!n 重复，请核对"} << false << shape << rows
            << rights << shape << marks;
        QTest::newRow("module to a name of its module")
            << "M" << true << "Y" << QStringList{"!Y 重复，请核对"} << false << shape << rows
            << rights << shape << marks;
        // A module may take its own name in other letter case, and every row follows.
        QTest::newRow("module to its own name in other case")
            << "M" << true << "m" << QStringList{"?是否把菜单名称改成m名称？|Yes"} << false
            << QStringList{"m", "m/Y", "m/X", "m/X/X1", "N", "N/X"}
            << QStringList{"m|m|NULL", "N|N|NULL", "X|m|m", "X|N|N", "Y|m|m", "X1|m|X"}
            << QStringList{"G1|Y|m|1", "G1|X|m|1", "G1|X|N|1", "G1|m|m|1"}
            << QStringList{"m", "m/Y", "m/X", "m/X/X1", "N", "N/X"}
            << QStringList{"m", "m/Y", "m/X", "N/X"};
        // An empty name or blanks only changes nothing and asks nothing more.
        QTest::newRow("empty name") << "M/X" << true << "" << QStringList{} << false << shape
                                    << rows << rights << shape << marks;
        QTest::newRow("blanks only") << "M/X" << true << "  " << QStringList{} << false << shape
                                     << rows << rights << shape << marks;
    }
    void renameCarriesTheName() {
        QFETCH(QString, node);
        QFETCH(bool, before);
        QFETCH(QString, typed);
        QFETCH(QStringList, boxes);
        QFETCH(bool, locked);
        QFETCH(QStringList, shapeAfter);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QStringList, rightsAfter);
        QFETCH(QStringList, shapeReloaded);
        QFETCH(QStringList, marksReloaded);
        addMenuFixture();
        // X1 under X lets the rows show how a superior follows a renamed item.
        addItem(QStringLiteral("X1"), QStringLiteral("X"), QStringLiteral("M"));
        // A right on the module M itself shows how a module's own right follows a rename.
        addPrivilege(QStringLiteral("G1"), QStringLiteral("M"), QStringLiteral("M"), 1);
        if (locked) {
            gConn.exec(
                QStringLiteral("CREATE TRIGGER no_rename BEFORE UPDATE ON GroupPrivilege "
                               "BEGIN SELECT RAISE(ABORT, 'rights are locked'); END"));
        }
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        TreeNode* target = nodeAt(w->TreeView1, node);
        QVERIFY(target != nullptr);
        target->EnsureVisible();
        w->TreeView1->setSelectedItem(target);
        script.expectMessage("是否要更改菜单名称？", before ? ui::Answer::Yes : ui::Answer::No);
        w->TreeView1->StartLabelEdit();
        auto* editor = w->TreeView1->viewport()->findChild<QLineEdit*>();
        // The editor is shown only when the first question is answered Yes.
        QCOMPARE(editor != nullptr && editor->isVisible(), before);
        if (before) {
            queue(script, boxes);
            editor->selectAll();
            editor->insert(typed);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE(script.pending(), 0);
        }
        QCOMPARE(script.messages().size(), 1 + boxes.size());
        QCOMPARE(shown(script, 0).buttons, ui::Buttons::YesNo);
        if (locked) {
            QCOMPARE(shown(script).title, platform::exeName());
        } else {
            // The first question, then the boxes queued for the row, none of them with an icon or
            // a title.
            QCOMPARE(script.messageTexts(), QStringList{"是否要更改菜单名称？"} + boxTexts(boxes));
            for (const ui::MessageCall& call : script.messages()) {
                QCOMPARE(call.icon, ui::Icon::None);
                QVERIFY(call.title.isEmpty());
            }
        }
        QCOMPARE(shape(w->TreeView1), shapeAfter);
        QCOMPARE(modules(), rowsAfter);
        QCOMPARE(privileges(), rightsAfter);

        // Read again, the tree hangs the same way and the group's marks follow the new name.
        reopen(w);
        // After reopening, G1's marks follow the renamed rows.
        select(w, "G1");
        QCOMPARE(shape(w->TreeView1), shapeReloaded);
        QCOMPARE(checkedPaths(w->TreeView1), marksReloaded);
    }

    void postsListShowsTheGrantsInFixedWidths() {
        gConn.exec(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, "
                                  "职能部门类别代号) VALUES ('0103', ?, '01')"),
                   {QStringLiteral("物业管理服务中心第二分部一二三四五六七八九十")});
        // P04 has a long name with blanks around it, in a department with a long name; its line
        // joins the two fields without padding and shows no holder.
        addPost(QStringLiteral("P04"), QStringLiteral(" 很长很长的岗位名称一二三 "),
                QStringLiteral("0103"), QStringLiteral("9999"));
        // P03 has an end date and is still listed.
        gConn.exec(
            QStringLiteral("UPDATE 岗位信息new SET 终止日期='2024-01-01' WHERE 岗位代号='P03'"));
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P01"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P02"), 0);
        grantPost(QStringLiteral("G1"), QStringLiteral("P04"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P99"));
        // Of G1's grants, P02 (granted 0) and P99 (no such post) are left out of the list.
        grantPost(QStringLiteral("G1"), QStringLiteral("P03"));
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        // The statement has no order: the rows come as the database gives them.
        QStringList shown = items(w->List3);
        shown.sort();
        QCOMPARE(
            shown,
            (QStringList{"P01 总经理" + blanks(16) + "01 总公司" + blanks(38) + "·张三",
                         "P03 出纳" + blanks(18) + "0101 财务部" + blanks(34) + "·李四",
                         "P04 很长很长的岗位名称一二三" +
                             QStringLiteral("0103 物业管理服务中心第二分部一二三四五六七八九十")}));
        for (int i = 0; i < w->List3->count(); ++i) {
            // Each line's item value is the post code, the first three characters of its text.
            QCOMPARE(platform::ItemValue<QString>(w->List3, i), w->List3->item(i)->text().left(3));
        }
    }

    void addingFromTheTree() {
        addPost(QStringLiteral("P05"), QStringLiteral("高级 会计"), QStringLiteral("0101"),
                QStringLiteral("1001"));
        addPost(QStringLiteral("P06"), QStringLiteral("门卫"), QStringLiteral("0101"),
                QStringLiteral("9999"));
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P02"));
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        clickDepartment(w, "$0101");
        TreeView* tree = w->TreeView2;

        // With a department selected rather than a post, 添加 adds nothing.
        w->Command5->click();
        QCOMPARE(w->List3->count(), 1);

        tree->setSelectedItem(tree->Node("GP05"));
        w->Command5->click();
        // Adding P05 twice lists it once.
        w->Command5->click();
        tree->setSelectedItem(tree->Node("GP02"));
        // P02, already listed, is not added again.
        w->Command5->click();
        TreeNode* guard = tree->Node("GP06");
        QVERIFY(guard != nullptr);
        guard->EnsureVisible();
        // A double-click on a post adds it, as 添加 does.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                           tree->visualItemRect(guard).center());
        QCOMPARE(items(w->List3),
                 (QStringList{"P02 会计" + blanks(18) + "0101 财务部" + blanks(34) + "·李四",
                              "P05 高级 会计" + blanks(12) + "0101 财务部" + blanks(34) + "·张三",
                              "P06 门卫" + blanks(18) + "0101 财务部" + blanks(34) + "·"}));
        // Adding leaves no line selected.
        QCOMPARE(platform::ListIndex(w->List3), -1);

        w->Command7->click();
        QCOMPARE(table("SELECT 组代号, 岗位代号, 授权 FROM 岗位权限设置 ORDER BY ID"),
                 (QStringList{"G1|P02|1", "G1|P05|1", "G1|P06|1"}));
        QVERIFY(script.messages().isEmpty());
    }

    void cancelDropsTheSelectedItemOnly_data() {
        QTest::addColumn<bool>("bySpace");
        QTest::newRow("a click") << false;
        // The focus come in by Tab rests on the first post, unmarked; Space marks it.
        QTest::newRow("Space on the post the focus rests on") << true;
    }
    void cancelDropsTheSelectedItemOnly() {
        QFETCH(bool, bySpace);
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P01"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P02"));
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        // With no line selected, 取消 removes nothing.
        w->Command6->click();
        QCOMPARE(w->List3->count(), 2);
        if (bySpace) {
            // The current index moves without being selected, as the focus does when it arrives by
            // Tab; Space then selects that line.
            w->List3->selectionModel()->setCurrentIndex(w->List3->model()->index(0, 0),
                                                        QItemSelectionModel::NoUpdate);
            QTest::keyClick(w->List3, Qt::Key_Space);
        } else {
            testsupport::clickListItem(w->List3, 0);
        }
        w->Command6->click();
        QCOMPARE(w->List3->count(), 1);
        QVERIFY(w->List3->item(0)->text().startsWith(QStringLiteral("P02 ")));
        // The post that takes its place is not marked for a second click: 取消 waits for the
        // user's pick.
        QCOMPARE(platform::ListIndex(w->List3), -1);
        // 取消 is disabled until a post is picked.
        QVERIFY(!w->Command6->isEnabled());
        QTest::mouseClick(w->List3->viewport(), Qt::LeftButton, {},
                          w->List3->visualItemRect(w->List3->item(0)).center());
        QVERIFY(w->Command6->isEnabled());
        w->Command6->click();
        QCOMPARE(w->List3->count(), 0);
        // 取消 only edits the list; the table still holds both grants until a save.
        QCOMPARE(table("SELECT COUNT(*) FROM 岗位权限设置"), QStringList{"2"});
    }

    void savingTheList() {
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        addGroup(QStringLiteral("G2"), QStringLiteral("财务组"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P01"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P99"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P02"), 0);
        grantPost(QStringLiteral("G2"), QStringLiteral("P01"));
        InteractionScript script;
        frmRole* w = open();
        script.expectMessage("请先选择组策略");
        // Saving with no group selected is refused.
        w->Command7->click();
        QCOMPARE(shown(script).title, QStringLiteral("提示"));

        // A failing insert leaves the old grants as they were.
        select(w, "G1");
        clickDepartment(w, "$0101");
        w->TreeView2->setSelectedItem(w->TreeView2->Node("GP02"));
        w->Command5->click();
        w->TreeView2->setSelectedItem(w->TreeView2->Node("GP03"));
        w->Command5->click();
        gConn.exec(
            QStringLiteral("CREATE TRIGGER no_p03 BEFORE INSERT ON 岗位权限设置 WHEN "
                           "NEW.岗位代号 = 'P03' BEGIN SELECT RAISE(ABORT, 'P03 is "
                           "locked'); END"));
        // The rows as they were, for comparison after the failed save.
        const QStringList before = table(QStringLiteral("SELECT * FROM 岗位权限设置 ORDER BY ID"));
        script.expectMessage("P03 is locked");
        w->Command7->click();
        QCOMPARE(shown(script).text, QStringLiteral("P03 is locked"));
        QCOMPARE(shown(script).title, platform::exeName());
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(table(QStringLiteral("SELECT * FROM 岗位权限设置 ORDER BY ID")), before);

        // Saved, the list replaces every row of the group, those it did not show too.
        gConn.exec(QStringLiteral("DROP TRIGGER no_p03"));
        w->Command7->click();
        // The save replaces all of G1's rows, P99 and the ungranted P02 included, and writes each
        // listed post as granted; G2's row stays.
        QCOMPARE(table("SELECT 组代号, 岗位代号, 授权 FROM 岗位权限设置 ORDER BY 组代号, ID"),
                 (QStringList{"G1|P01|1", "G1|P02|1", "G1|P03|1", "G2|P01|1"}));
        // Emptying the list and saving removes all of G1's grants.
        while (w->List3->count() > 0) {
            testsupport::clickListItem(w->List3, 0);
            w->Command6->click();
        }
        w->Command7->click();
        QCOMPARE(table("SELECT 组代号 FROM 岗位权限设置"), QStringList{"G2"});
    }

    // In add mode the list still shows the group selected before: nothing may reach it.
    void postsWaitForASavedGroup_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("adding");
        QTest::newRow("添加 in add mode") << "Command5" << true;
        QTest::newRow("double-click in add mode") << "double-click" << true;
        QTest::newRow("保存 in add mode") << "Command7" << true;
        QTest::newRow("添加 with no group selected") << "Command5" << false;
    }
    void postsWaitForASavedGroup() {
        QFETCH(QString, action);
        QFETCH(bool, adding);
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P01"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P02"));
        InteractionScript script;
        frmRole* w = open();
        if (adding) {
            select(w, "G1");
            // One post is removed before add mode starts, so the list differs from the table; it
            // must stay as it is.
            testsupport::clickListItem(w->List3, 0);
            w->Command6->click();
            w->Command1->click();
        }
        const QStringList list = items(w->List3);
        clickDepartment(w, "$0101");
        TreeNode* post = w->TreeView2->Node("GP03");
        QVERIFY(post != nullptr);
        post->EnsureVisible();
        w->TreeView2->setSelectedItem(post);
        script.expectMessage("请先选择组策略");
        if (action == QLatin1String("double-click")) {
            QTest::mouseDClick(w->TreeView2->viewport(), Qt::LeftButton, {},
                               w->TreeView2->visualItemRect(post).center());
        } else {
            // Clicks the button named by the row, Command5 or Command7.
            control<QPushButton>(w, action)->click();
        }
        QCOMPARE(script.messageTexts(), QStringList{"请先选择组策略"});
        QCOMPARE(shown(script).title, QStringLiteral("提示"));
        QCOMPARE(shown(script).icon, ui::Icon::Information);
        QCOMPARE(items(w->List3), list);
        // The grants are left as they were stored.
        QCOMPARE(table("SELECT 组代号, 岗位代号, 授权 FROM 岗位权限设置 ORDER BY ID"),
                 (QStringList{"G1|P01|1", "G1|P02|1"}));
    }

    void locateFindsTheHolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<int>("row");
        // row: 0 the post of 张三, 1 of 李四, 2 the post without a holder added from the tree.
        QTest::newRow("holder") << "李四" << false << 1;
        // The blanks around the name are ignored.
        QTest::newRow("blanks around") << " 张三 " << true << 0;
        // An empty name matches P07, whose line added from the tree ends in "·"; P06 read from the
        // table has no "·" and does not match.
        QTest::newRow("empty name finds an empty holder") << "" << false << 2;
        QTest::newRow("nobody") << "无此人" << true << -1;
    }
    void locateFindsTheHolder() {
        QFETCH(QString, name);
        QFETCH(bool, byEnter);
        QFETCH(int, row);
        addPost(QStringLiteral("P06"), QStringLiteral("门卫"), QStringLiteral("0101"),
                QStringLiteral("9999"));
        addPost(QStringLiteral("P07"), QStringLiteral("保洁"), QStringLiteral("0101"),
                QStringLiteral("9999"));
        addGroup(QStringLiteral("G1"), QStringLiteral("管理组"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P06"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P01"));
        grantPost(QStringLiteral("G1"), QStringLiteral("P02"));
        InteractionScript script;
        frmRole* w = open();
        select(w, "G1");
        // Read from the table a post without a holder has no "·"; added from the tree it has.
        clickDepartment(w, "$0101");
        w->TreeView2->setSelectedItem(w->TreeView2->Node("GP07"));
        w->Command5->click();
        QStringList codes;
        for (int i = 0; i < w->List3->count(); ++i) {
            codes << platform::ItemValue<QString>(w->List3, i);
        }
        // The expected index is looked up by code, because the list order comes from the database.
        const int expected = row < 0 ? -1 : codes.indexOf(QStringList{"P01", "P02", "P07"}[row]);
        w->Text5->setText(name);
        if (byEnter) {
            QTest::keyClick(w->Text5, Qt::Key_Return);
        } else {
            w->Command8->click();
        }
        // -1 means no line is selected when nobody matches.
        QCOMPARE(platform::ListIndex(w->List3), expected);
    }

    void grantedMenuIsOpenAfterASwitch() {
        const QString program = platform::exeName();
        // The module carries the program's name, with the menu items under it.
        addModule(program);
        addItem(QStringLiteral("基础信息设置"), program, program);
        addItem(QStringLiteral("会计科目设置"), QStringLiteral("基础信息设置"), program);
        addItem(QStringLiteral("系统权限设置"), program, program);
        addItem(QStringLiteral("组策略"), QStringLiteral("系统权限设置"), program);
        testsupport::writeDbSettings(QString(), "sa", "", "demo");
        InteractionScript script;
        frmRole* w = open();

        w->Command1->click();
        w->Text1->setText(QStringLiteral("G7"));
        w->Text2->setText(QStringLiteral("权限组"));
        w->Text4->setText(QStringLiteral("1"));
        w->Command2->click();
        // G7 is given rights on 系统权限设置 and 组策略 only, and the post P03.
        tick(nodeAt(w->TreeView1, program + "/系统权限设置"), true);
        tick(nodeAt(w->TreeView1, program + "/系统权限设置/组策略"), true);
        clickDepartment(w, "$0101");
        w->TreeView2->setSelectedItem(w->TreeView2->Node("GP03"));
        w->Command5->click();
        w->Command7->click();
        QVERIFY(script.messages().isEmpty());

        QFile::remove(EmbeddedDatabaseFile());
        // The fixture, now holding G7, is copied to the embedded database file before the switch.
        QVERIFY(QFile::copy(db_->file(), EmbeddedDatabaseFile()));
        MDIForm1& main = MDIForm1::instance();
        // whileModal runs the logout and fills in the login window while it is shown modally;
        // switched reports whether that happened.
        const bool switched = testsupport::whileModal<frmLogin>(
            [&] { main.注销(); },
            [](frmLogin& login) {
                login.TxtUser->setText(QStringLiteral("1002"));
                login.txtPassword->setText(QStringLiteral("pw2"));
                login.cmdOK->click();
                // Picks the line of the 出纳 post, which is P03.
                for (int i = 0; i < login.List1->count(); ++i) {
                    if (login.List1->item(i)->text().contains(QStringLiteral("出纳"))) {
                        login.List1->setCurrentRow(i);
                    }
                }
                // A double-click on the chosen line confirms it, as a user would.
                emit login.List1->itemDoubleClicked(login.List1->currentItem());
            });
        QVERIFY(switched);
        QCOMPARE(gPostCode, QStringLiteral("P03"));
        // The switch closes the 组策略 window.
        QVERIFY(platform::forms::existing<frmRole>() == nullptr);
        // Only the items granted to G7 are enabled; 基础信息设置 and 会计科目设置, with no right, are not.
        QVERIFY(main.menuItem("系统权限设置")->isEnabled());
        QVERIFY(main.menuItem("组策略")->isEnabled());
        QVERIFY(!main.menuItem("专项权限设置")->isEnabled());
        QVERIFY(!main.menuItem("基础信息设置")->isEnabled());
        QVERIFY(!main.menuItem("会计科目设置")->isEnabled());
    }
};

QELMORA_TEST_SUITE(TestPermissionGroups)
#include "tst_permission_groups.moc"
