/*
 * Drives the default-route settings window through mouse clicks and typed text against a fresh
 * fixture database, then checks both what the window shows and what it stored in XZ文件默认流转路径设置 and
 * XZ文件名称. The helpers in the anonymous namespace do three jobs: they seed documents, posts and
 * route steps; they read the stored route back in route order; and they make chosen statements
 * fail through SQLite triggers. Each test opens the window with open(), acts through run() or the
 * click helpers, and compares the results. Every message box goes through an InteractionScript,
 * and a test queues each expected message before the action that raises it. init builds a new
 * database for every test, and cleanup hands it to endWindowTest.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "documents/default_route.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/app_info.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"
#include "write_between.h"

using platform::TreeNode;
using testsupport::FixtureDb;
using testsupport::InteractionScript;
using Route = frmXZ文件默认流转路径设置;

namespace {

// Two more posts beside the fixture's: one without a holder and one ended; both in 0102.
void addPosts(FixtureDb& fx) {
    // P04 has no holder (工号 is NULL), P05 has holder 1001, and P06 carries an end date.
    // opensOnTheRoute expects only P04 and P05 under 0102 in the tree, while P06 still appears
    // when it is a step of a route.
    fx.exec(QStringLiteral(
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 终止日期) "
        "VALUES ('P04', '值班', '0102', 'B', NULL, NULL), "
        "('P05', '门卫', '0102', 'B', '1001', NULL), "
        "('P06', '保洁', '0102', 'B', '1002', '2025-01-01')"));
}

// The four values are bound to the placeholders in order. change and head go to the 修改路径 and
// 部门主管审批 flags and default to 0; level goes to 流程类型. The name is always 发文, which is why the
// window's label reads like "D1 发文  多级流转".
void addDocument(FixtureDb& fx, const QString& number, const QString& level,
                 const QVariant& change = 0, const QVariant& head = 0) {
    fx.exec(QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 流程类型, 修改路径, "
                           "部门主管审批) VALUES (?, '发文', ?, ?, ?)"),
            {number, level, change, head});
}

// The department of each post of the fixture.
QString deptOf(const QString& post) {
    // Anything that is not P01, P02 or P03 falls to 0102, including P04 to P06, PX and P'7.
    if (post == QStringLiteral("P01")) {
        return QStringLiteral("01");
    }
    if (post == QStringLiteral("P02") || post == QStringLiteral("P03")) {
        return QStringLiteral("0101");
    }
    return QStringLiteral("0102");
}

// The department comes from deptOf. 单级流转 is 1 only for step number 0, which is how the
// single-level tests store their steps, and 需要回复 takes reply. The returned value is the largest ID
// in the table, taken as the row just written; tests keep it so they can later null out or delete
// exactly that step.
qint64 addStep(FixtureDb& fx, const QString& number, const QString& post, int k, int reply = 0) {
    fx.exec(QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, "
                           "环节序号, 单级流转, 需要回复) VALUES (?, ?, ?, ?, ?, ?)"),
            {number, deptOf(post), post, k, k == 0 ? 1 : 0, reply});
    return fx.conn()
        .scalar(QStringLiteral("SELECT MAX(ID) FROM XZ文件默认流转路径设置"))
        .toLongLong();
}

// "post:number" of every stored step of the document, in route order.
QString stored(FixtureDb& fx, const QString& number) {
    QStringList out;
    // Sorting by 环节序号 and then by ID keeps steps that share a number in insertion order, for
    // example several single-level steps numbered 0. A document with no steps yields an empty
    // string, which the tests compare with QString().
    for (const auto& r : fx.conn().query(
             QStringLiteral("SELECT 岗位编号, 环节序号 FROM XZ文件默认流转路径设置 WHERE 文件编号 "
                            "= ? ORDER BY 环节序号, ID"),
             {number})) {
        out << QStringLiteral("%1:%2").arg(r.text(0)).arg(r.toInt(1));
    }
    return out.join(' ');
}

// The stored numbers in order: 1..n when the route is sound.
QList<qint64> numbers(FixtureDb& fx, const QString& number) {
    QList<qint64> out;
    // Only the numbers, sorted, so a comparison with oneToN(n) proves the stored route has no gaps
    // or repeats after a hidden step has been renumbered.
    for (const auto& r :
         fx.conn().query(QStringLiteral("SELECT 环节序号 FROM XZ文件默认流转路径设置 "
                                        "WHERE 文件编号 = ? ORDER BY 环节序号"),
                         {number})) {
        out << r.toInt(0);
    }
    return out;
}

// For example, oneToN(4) gives {1, 2, 3, 4}, and any n below 1 gives an empty list.
QList<qint64> oneToN(int n) {
    QList<qint64> out;
    for (int i = 1; i <= n; ++i) {
        out << i;
    }
    return out;
}

// Every statement of this kind on the table fails from now on (when the condition holds).
void failFrom(FixtureDb& fx, const QString& kind, const QString& table,
              const QString& when = QStringLiteral("1 = 1")) {
    // The trigger is named after the kind, for example fail_UPDATE, and aborts the statement with
    // 连接已断开, the text the tests then expect in the message box. The condition may use NEW columns,
    // as in NEW.岗位编号 = 'P04', so that only writes carrying that post fail.
    fx.exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON %2 WHEN %3 BEGIN "
                           "SELECT RAISE(ABORT, '连接已断开'); END")
                .arg(kind, table, when));
}

// Shows the main window first, then opens the form for the shown document under the type name 发文,
// and returns the single existing instance. A second call returns the same window retargeted, as
// retargetingStartsClean checks.
Route* open(const QString& number, bool multiLevel) {
    testsupport::showMainWindow();
    Route::Open(QStringLiteral("发文"), multiLevel, testsupport::shownDocument(number));
    return platform::forms::existing<Route>();
}

using testsupport::click;

void clickRow(Route* w, int row) {
    // The row is scrolled to the top first so that its cell rectangle lies inside the viewport
    // when it is clicked. Grid rows start at 1.
    w->MSFlexGrid2->setTopRow(row);
    QTest::mouseClick(w->MSFlexGrid2->viewport(), Qt::LeftButton, {},
                      w->MSFlexGrid2->cellRect(row, 1).center());
}

QStringList column(Route* w, int col) {
    QStringList out;
    // Row 0 is the header, so a grid listing nothing has Rows() equal to 1 and this returns an
    // empty list.
    for (int r = 1; r < w->MSFlexGrid2->Rows(); ++r) {
        out << w->MSFlexGrid2->TextMatrix(r, col);
    }
    return out;
}

QPoint centreOf(Route* w, TreeNode* node) {
    // Makes the node visible before its rectangle is measured, because a collapsed or
    // scrolled-away item has no rectangle on screen to click.
    node->EnsureVisible();
    return w->TreeView1->visualItemRect(node).center();
}

// Shows the tree and clicks the department, which loads its posts.
void clickDepartment(Route* w, const QString& dept) {
    // The tree opens as a drop-down from Command10, and only when it is hidden, so calling this
    // twice keeps the tree up.
    if (!w->TreeView1->isVisible()) {
        testsupport::openDropDown(w->Command10);
    }
    // Department nodes are keyed by '$' plus the code and post nodes by 'G' plus the code. A
    // failed QVERIFY2 here returns only from this helper, and the failure is still recorded for
    // the test.
    TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + dept);
    QVERIFY2(node != nullptr, qPrintable(dept));
    QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {}, centreOf(w, node));
}

// Picks a post as the user does: its department clicked, then a click on the post.
void pick(Route* w, const QString& post) {
    clickDepartment(w, deptOf(post));
    // The post node exists only after the department click has loaded it, and picking a post is
    // expected to close the tree.
    TreeNode* node = w->TreeView1->Node(QLatin1Char('G') + post);
    QVERIFY2(node != nullptr, qPrintable(post));
    testsupport::clickOnScreen(w->TreeView1->viewport(), centreOf(w, node));
    QVERIFY(!w->TreeView1->isVisible());
}

// A tick as the user gives it.
void tick(Route* w, const QString& key, bool on = true) {
    TreeNode* node = w->TreeView1->Node(key);
    QVERIFY2(node != nullptr, qPrintable(key));
    // Sets the check state of column 0 directly instead of clicking the box.
    node->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Runs the steps of a case: add, save, del, up, down, row:N, pick:POST, dept:CODE, box:TEXT.
void run(Route* w, const QString& actions) {
    // Actions are separated by spaces, with empty parts skipped. arg is the text after the first
    // colon, so "row:3" gives "3" and "pick:P'7" gives "P'7"; a word without a colon gives an
    // empty arg. Any word not listed fails the test and names the action.
    for (const QString& action : actions.split(' ', Qt::SkipEmptyParts)) {
        const QString arg = action.section(':', 1);
        if (action == QStringLiteral("add")) {
            click(w->Command6);
        } else if (action == QStringLiteral("save")) {
            click(w->Command9);
        } else if (action == QStringLiteral("del")) {
            click(w->Command8);
        } else if (action == QStringLiteral("up")) {
            click(w->Command32[0]);
        } else if (action == QStringLiteral("down")) {
            click(w->Command32[1]);
        } else if (action.startsWith(QStringLiteral("row:"))) {
            clickRow(w, arg.toInt());
        } else if (action.startsWith(QStringLiteral("pick:"))) {
            pick(w, arg);
        } else if (action.startsWith(QStringLiteral("dept:"))) {
            // Typing into Text13 fills the department without the tree, which lets a test reach a
            // save that has a department but no post.
            w->Text13->setText(arg);
        } else if (action.startsWith(QStringLiteral("box:"))) {
            w->Text14->setText(arg);
        } else {
            QFAIL(qPrintable(action));
        }
    }
}

}  // namespace

// db_ is owned by the test class: init replaces it before every test, and cleanup passes it to
// endWindowTest.
class TestDefaultRoute : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    // The organization and the extra posts are in place, and gConnString points at this fixture,
    // before signIn runs.
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        addPosts(*db_);
        gConnString = db_->connectionString();
        testsupport::signIn();
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensOnTheRoute() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"), 1, 1);
        // The reply flag of 1 on this step is what shows as 是 in column 4; the step below keeps 0
        // and shows 否.
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 1, 1);
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P03"), 2);
        // A removed post: stored, not listed. An ended post: listed.
        db_->exec(
            QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, "
                           "岗位编号, 环节序号, 单级流转, 需要回复) "
                           "VALUES ('D1', '0102', 'PX', 3, 0, 0)"));
        // PX has no row in 岗位信息new, so it stays stored but is not listed. P06 has ended but is
        // still listed. Column 3 therefore reads 1, 2, 4, keeping the gap left by PX.
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P06"), 4);
        // Showing the flags writes nothing back.
        failFrom(*db_, QStringLiteral("UPDATE"), QStringLiteral("XZ文件名称"));
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        QCOMPARE(w->caption(), QStringLiteral("文件默认流转路径设置"));
        // Fixed positions: a fixed border, no maximise button, the size of the placed controls.
        QMdiSubWindow* frame = w->subWindow();
        QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(frame->minimumSize(), frame->maximumSize());
        // The fixed size is 9120 by 6540 twips, converted to pixels.
        QCOMPARE(w->size(), QSize(platform::twipsToPixels(9120), platform::twipsToPixels(6540)));
        QCOMPARE(w->Tag, QStringLiteral("D1"));
        QCOMPARE(w->Label1[0]->text(), QStringLiteral("D1 发文  多级流转"));
        QCOMPARE(w->Label1Tag, QStringLiteral("0"));
        QCOMPARE(column(w, 1), (QStringList{"0101 财务部", "0101 财务部", "0102 物业一部"}));
        QCOMPARE(column(w, 2), (QStringList{"P02 会计", "P03 出纳", "P06 保洁"}));
        QCOMPARE(column(w, 3), (QStringList{"1", "2", "4"}));
        QCOMPARE(column(w, 4), (QStringList{"是", "否", "否"}));
        // Column 5 is kept at zero width, so its contents are never seen.
        QCOMPARE(w->MSFlexGrid2->ColWidth(5), 0);
        // On opening, the last listed row, P06 in row 3, is the marked one.
        QCOMPARE(w->MSFlexGrid2->Row(), 3);
        QVERIFY(w->Check1->isChecked());
        QVERIFY(w->Check3->isChecked());
        QVERIFY(!w->Text14->isEnabled());
        QVERIFY(w->Text14->text().isEmpty());
        QVERIFY(!w->TreeView1->isVisible());
        QVERIFY(!w->TreeView1->Checkboxes());
        QVERIFY(w->TreeView1->Node(QStringLiteral("$01"))->Expanded());
        // The list marks the last step, the editor shows none: nothing to pick a post for,
        // save, delete or move.
        for (QWidget* b :
             {static_cast<QWidget*>(w->Command10), static_cast<QWidget*>(w->Command9),
              static_cast<QWidget*>(w->Command8), static_cast<QWidget*>(w->Command32[0])}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        // Clicking a row loads that step into the editor, which enables up and delete.
        clickRow(w, 2);
        QVERIFY(w->Command32[0]->isEnabled());
        QVERIFY(w->Command8->isEnabled());

        // Posts come on a department's first click: code, name and holder, or a trailing blank.
        click(w->Command6);
        clickDepartment(w, QStringLiteral("0102"));
        TreeNode* dept = w->TreeView1->Node(QStringLiteral("$0102"));
        // The department's tag becomes OK once its posts are loaded;
        // activationAfterSwitchingWindows expects it cleared again after reactivation.
        QCOMPARE(dept->Tag(), QStringLiteral("OK"));
        QStringList posts;
        for (int i = 0; i < dept->childCount(); ++i) {
            posts << static_cast<TreeNode*>(dept->child(i))->Text();
        }
        // Each post reads as code, name and holder; P04 has no holder, so its text ends in a
        // space, and P06 has ended and is not loaded at all.
        QCOMPARE(posts, (QStringList{"P04 值班 ", "P05 门卫 张三"}));
        // A double-click on a department picks nothing.
        QTest::mouseDClick(w->TreeView1->viewport(), Qt::LeftButton, {}, centreOf(w, dept));
        QVERIFY(w->Text13->text().isEmpty());
        QVERIFY(w->TreeView1->isVisible());
        QCOMPARE(script.messages().size(), 0);
    }

    // steps gives the numbers stored for P01, P02, P03 and P04 in turn, so at most four. messages
    // lists the expected boxes in order, expected is the stored route, numberBox is Text14
    // afterwards, and addCaption is Command6's text, 新增 when idle and 取消 while adding.
    void editing_data() {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("numberBox");
        QTest::addColumn<QString>("addCaption");
        // Steps are numbered for the posts P01, P02, P03, P04 in turn.
        const QStringList none;
        const QList<int> empty;
        QTest::newRow("empty route: first step gets 1")
            << empty << "add pick:P02 save" << none << "P02:1"
            << "1"
            << "新增";
        // With numbers 1 to 3 stored, the add proposes 4 and Command6 turns into 取消 for giving the
        // add up.
        QTest::newRow("steps 1-3: add shows 4")
            << QList<int>{1, 2, 3} << "add" << none << "P01:1 P02:2 P03:3"
            << "4"
            << "取消";
        QTest::newRow("steps 1-3: new step stored as 4")
            << QList<int>{1, 2, 3} << "add pick:P04 save" << none << "P01:1 P02:2 P03:3 P04:4"
            << "4"
            << "新增";
        // The second add gives up the first; with no steps at all, Text14 is then left showing 0.
        QTest::newRow("取消 without steps") << empty << "add add" << none << ""
                                            << "0"
                                            << "新增";
        // Given up, the add shows no step: the user picks the one to act on.
        QTest::newRow("取消 with steps shows none, 保存 writes nothing")
            << QList<int>{1, 2} << "add add save" << none << "P01:1 P02:2"
            << ""
            << "新增";
        QTest::newRow("取消 with steps, 删除 deletes nothing")
            << QList<int>{1, 2} << "row:1 add add del" << none << "P01:1 P02:2"
            << ""
            << "新增";
        // The refusal leaves the window in add mode, still proposing 3 with the caption 取消.
        QTest::newRow("duplicate post refused on add")
            << QList<int>{1, 2} << "add pick:P02 save" << QStringList{"此岗位信息已存在！"}
            << "P01:1 P02:2"
            << "3"
            << "取消";
        // Rewriting step 1 to P02 is allowed even though P02 already holds step 2.
        QTest::newRow("duplicate post accepted on rewrite")
            << QList<int>{1, 2} << "row:1 pick:P02 save" << none << "P02:1 P02:2"
            << "1"
            << "新增";
        QTest::newRow("no department")
            << QList<int>{1} << "add save" << QStringList{"请选择部门！"} << "P01:1"
            << "2"
            << "取消";
        QTest::newRow("no post") << QList<int>{1} << "add dept:0101 save"
                                 << QStringList{"请选择岗位！"} << "P01:1"
                                 << "2"
                                 << "取消";
        // Typing 7 into the number box and saving keeps the stored number 2.
        QTest::newRow("an edit keeps the stored number")
            << QList<int>{1, 2} << "row:2 box:7 save" << none << "P01:1 P02:2"
            << "2"
            << "新增";
        // After a delete the editor is empty until the user picks a step.
        QTest::newRow("delete step 2 of 4")
            << QList<int>{1, 2, 3, 4} << "row:2 del" << none << "P01:1 P03:2 P04:3"
            << ""
            << "新增";
        QTest::newRow("delete takes the listed number, whatever the box says")
            << QList<int>{1, 2, 3} << "row:2 box:0 del" << none << "P01:1 P03:2"
            << ""
            << "新增";
        QTest::newRow("delete the last step")
            << QList<int>{1, 2, 3} << "row:3 del" << none << "P01:1 P02:2"
            << ""
            << "新增";
        // The down arrow exchanges steps 1 and 2, and the editor follows the moved step, which now
        // shows 2.
        QTest::newRow("↓ on step 1")
            << QList<int>{1, 2, 3} << "row:1 down" << none << "P02:1 P01:2 P03:3"
            << "2"
            << "新增";
        QTest::newRow("↑ on step 3")
            << QList<int>{1, 2, 3} << "row:3 up" << none << "P01:1 P03:2 P02:3"
            << "2"
            << "新增";
        // At an end nothing moves, and the step stays shown for the next move.
        QTest::newRow("↑ on row 1")
            << QList<int>{1, 2, 3} << "row:1 up" << none << "P01:1 P02:2 P03:3"
            << "1"
            << "新增";
        QTest::newRow("↓ on the last row")
            << QList<int>{1, 2, 3} << "row:3 down" << none << "P01:1 P02:2 P03:3"
            << "3"
            << "新增";
        QTest::newRow("↑ on row 1, then ↓")
            << QList<int>{1, 2, 3} << "row:1 up down" << none << "P02:1 P01:2 P03:3"
            << "2"
            << "新增";
        // Trace: P03 up gives P01:1 P03:2 P02:3; up again gives P03:1 P01:2 P02:3; the third up is
        // at row 1 and moves nothing; down then gives P01:1 P03:2 P02:3, with 2 shown.
        QTest::newRow("↑ up to row 1 and on, then ↓")
            << QList<int>{1, 2, 3} << "row:3 up up up down" << none << "P01:1 P03:2 P02:3"
            << "2"
            << "新增";
        // Deleting the shown step leaves no step current, so the down arrow, delete and save that
        // follow act on nothing.
        QTest::newRow("no step current: ↓ does nothing")
            << QList<int>{1, 2, 3} << "row:3 del down" << none << "P01:1 P02:2"
            << ""
            << "新增";
        QTest::newRow("no step current: 删除 does nothing")
            << QList<int>{1, 2, 3} << "row:3 del del" << none << "P01:1 P02:2"
            << ""
            << "新增";
        QTest::newRow("no step current: 保存 does nothing")
            << QList<int>{1, 2, 3} << "row:3 del save" << none << "P01:1 P02:2"
            << ""
            << "新增";
        // The arrows move the step the editor shows: none on opening or while a step is added.
        QTest::newRow("on opening ↑ moves nothing")
            << QList<int>{1, 2, 3} << "up" << none << "P01:1 P02:2 P03:3"
            << ""
            << "新增";
        // While adding, the editor proposes 4 and shows no stored step, so the down arrow leaves
        // the route unchanged.
        QTest::newRow("in add mode ↓ moves nothing")
            << QList<int>{1, 2, 3} << "row:1 add down" << none << "P01:1 P02:2 P03:3"
            << "4"
            << "取消";
    }
    void editing() {
        QFETCH(QList<int>, steps);
        QFETCH(QString, actions);
        QFETCH(QStringList, messages);
        QFETCH(QString, expected);
        QFETCH(QString, numberBox);
        QFETCH(QString, addCaption);
        // Each case starts from document D1 with default flags, and its steps are written before
        // the window opens.
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        const QStringList posts{"P01", "P02", "P03", "P04"};
        for (int i = 0; i < steps.size(); ++i) {
            addStep(*db_, QStringLiteral("D1"), posts[i], steps[i]);
        }
        InteractionScript script;
        // Messages are queued before the window opens. pending() being 0 shows every queued box
        // appeared, and the exact comparison of texts shows that no other box appeared.
        for (const QString& m : messages) {
            script.expectMessage(m);
        }
        Route* w = open(QStringLiteral("D1"), true);
        run(w, actions);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messageTexts(), messages);
        for (const ui::MessageCall& call : script.messages()) {
            QCOMPARE(call.icon, ui::Icon::Information);
            QCOMPARE(call.title, platform::exeName());
        }
        QCOMPARE(stored(*db_, QStringLiteral("D1")), expected);
        QCOMPARE(w->Text14->text(), numberBox);
        QCOMPARE(w->Command6->text(), addCaption);
        // The grid shows what is stored, in route order.
        QStringList shown;
        for (int r = 1; r < w->MSFlexGrid2->Rows(); ++r) {
            // The first word of column 2 is the post code and column 3 holds the number, for
            // example "P02 会计" and "2" give "P02:2", so the grid is compared in the same form as
            // stored().
            shown << w->MSFlexGrid2->TextMatrix(r, 2).section(' ', 0, 0) + ":" +
                         w->MSFlexGrid2->TextMatrix(r, 3);
        }
        QCOMPARE(shown.join(' '), expected);
    }

    void movedStepStaysSelected() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1, 1);
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 2);
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        // After row 1 moves down, the marked row follows it to row 2, and the editor still shows
        // P01 with its department and the reply flag of 1 written by addStep.
        run(w, QStringLiteral("row:1 down"));
        QCOMPARE(w->MSFlexGrid2->Row(), 2);
        QCOMPARE(w->Text13->text(), QStringLiteral("01 总公司"));
        QCOMPARE(w->Text1->text(), QStringLiteral("P01 总经理"));
        QVERIFY(w->Check2->isChecked());
    }

    // Whether the post is on the route is asked of the table when the new step is written, not
    // of the list, which another console may have changed since it was read.
    void aPostOnTheRouteIsAskedOfTheTable_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // Another console has already stored P05 as step 3, so the save is refused as a duplicate
        // and only that console's row is added.
        QTest::newRow("P05, added meanwhile")
            << "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, "
               "单级流转, 需要回复) VALUES ('D1', '0102', 'P05', 3, 0, 0)"
            << "P05"
            << "此岗位信息已存在！"
            << "P01:1 P02:2 P05:3";
        // The list still shows P02: the route changed, and the step is not added.
        QTest::newRow("P02, deleted meanwhile")
            << "DELETE FROM XZ文件默认流转路径设置 WHERE 岗位编号 = 'P02'"
            << "P02"
            << "该流转环节已不存在或已被修改，列表将重新读取"
            << "P01:1";
    }
    // The add and pick run before the other write, and the message is queued only after it, so
    // picking the post raises no box and only the save is checked against the table.
    void aPostOnTheRouteIsAskedOfTheTable() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, post);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 2);
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        run(w, QStringLiteral("add pick:") + post);
        db_->exec(meanwhile);
        script.expectMessage(message);
        run(w, QStringLiteral("save"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messageTexts(), QStringList{message});
        QCOMPARE(stored(*db_, QStringLiteral("D1")), expected);
    }

    // A step stored without a number (by another program of the suite) is listed without one,
    // first, and moved and deleted like any other.
    void aStepOfNoNumber_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("删除") << "row:1 del" << QStringList{"P01|1", "P03|2"};
        // Rows are read as post|number and ordered by post, with NULL shown as NULL. Moving the
        // unnumbered step down exchanges what it and P01 hold, so P01 ends up unnumbered and P02
        // takes 1.
        QTest::newRow("↓") << "row:1 down" << QStringList{"P01|NULL", "P02|1", "P03|2"};
        QTest::newRow("↑ on the step below it")
            << "row:2 up" << QStringList{"P01|NULL", "P02|1", "P03|2"};
    }
    // The route holds P01 at 1, P02 with no number, and P03 at 2. Both P02 and P03 are written
    // with 2; the row ID kept from addStep lets only P02's number be set to NULL.
    void aStepOfNoNumber() {
        QFETCH(QString, actions);
        QFETCH(QStringList, expected);
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        const qint64 none = addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 2);
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P03"), 2);
        db_->exec(QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = NULL WHERE ID = ?"),
                  {none});
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        // The unnumbered step is listed first, with an empty number cell, and clicking it leaves
        // the number box empty.
        QCOMPARE(column(w, 3), (QStringList{"", "1", "2"}));
        clickRow(w, 1);
        QCOMPARE(w->Text1->text(), QStringLiteral("P02 会计"));
        QVERIFY(w->Text14->text().isEmpty());
        run(w, actions);
        QCOMPARE(script.messages().size(), 0);
        QCOMPARE(
            testsupport::table(*db_, QStringLiteral("SELECT 岗位编号, 环节序号 FROM "
                                                    "XZ文件默认流转路径设置 ORDER BY 岗位编号")),
            expected);
    }

    // A step whose post is gone is not listed but keeps its number.
    void hiddenStepKeepsNumbersInOrder() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        db_->exec(
            QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, "
                           "岗位编号, 环节序号, 单级流转, 需要回复) "
                           "VALUES ('D1', '0102', 'PX', 2, 0, 0)"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 3);
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        // The grid shows 1 and 3, because the PX step at 2 is hidden.
        QCOMPARE(column(w, 3), (QStringList{"1", "3"}));

        // The number shown is the one stored: after the hidden step, not after the listed ones.
        run(w, QStringLiteral("add"));
        // The proposed number follows the highest stored number, here 3 held by P02, so it is 4
        // and not 3, the count of listed steps plus one.
        QCOMPARE(w->Text14->text(), QStringLiteral("4"));
        run(w, QStringLiteral("pick:P03 save"));
        QCOMPARE(stored(*db_, QStringLiteral("D1")), QStringLiteral("P01:1 PX:2 P02:3 P03:4"));
        QCOMPARE(numbers(*db_, QStringLiteral("D1")), oneToN(4));

        // Neighbours in the list, not in the numbers: they exchange what they hold.
        run(w, QStringLiteral("row:2 up"));
        // In the list P02 sits right below P01, so moving it up exchanges their numbers 3 and 1
        // while PX keeps 2. The marked row follows P02 to row 1.
        QCOMPARE(stored(*db_, QStringLiteral("D1")), QStringLiteral("P02:1 PX:2 P01:3 P03:4"));
        QCOMPARE(w->MSFlexGrid2->Row(), 1);

        run(w, QStringLiteral("row:1 del"));
        // Deleting P02 at 1 renumbers every remaining step, the hidden one included, to 1 to 3.
        QCOMPARE(stored(*db_, QStringLiteral("D1")), QStringLiteral("PX:1 P01:2 P03:3"));
        QCOMPARE(numbers(*db_, QStringLiteral("D1")), oneToN(3));
        QCOMPARE(script.messages().size(), 0);
    }

    // A step whose post is gone holds the highest number: 新增 shows the number after it, and
    // 保存 stores the number shown.
    void hiddenStepHoldsTheHighestNumber() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 2);
        db_->exec(
            QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, "
                           "岗位编号, 环节序号, 单级流转, 需要回复) "
                           "VALUES ('D1', '0102', 'PX', 3, 0, 0)"));
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        run(w, QStringLiteral("add"));
        QCOMPARE(w->Text14->text(), QStringLiteral("4"));
        run(w, QStringLiteral("pick:P03 save"));
        QCOMPARE(stored(*db_, QStringLiteral("D1")), QStringLiteral("P01:1 P02:2 PX:3 P03:4"));
        // The saved step is listed with the stored 4, right after 2, while PX's 3 stays unlisted.
        QCOMPARE(column(w, 3), (QStringList{"1", "2", "4"}));
        QCOMPARE(script.messages().size(), 0);
    }

    // The number of a new step cannot be worked out (the route's table is gone meanwhile): the
    // window says why and begins no add.
    void aNumberNotWorkedOutBeginsNoAdd() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        InteractionScript script;
        script.expectMessage(QStringLiteral("XZ文件默认流转路径设置"));
        Route* w = open(QStringLiteral("D1"), true);
        // The route's table is dropped after the window has listed it, so working out the next
        // number fails with a message naming the table, and the window stays out of add mode with
        // save disabled.
        db_->exec(QStringLiteral("DROP TABLE XZ文件默认流转路径设置"));
        run(w, QStringLiteral("add"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));
        QVERIFY(!w->Command9->isEnabled());
    }

    void failureChangesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("actions");
        // The renumbering fails after the delete; the swap at its second statement.
        QTest::newRow("delete") << "UPDATE"
                                << "row:2 del";
        QTest::newRow("move") << "UPDATE"
                              << "row:3 down";
        QTest::newRow("add") << "INSERT"
                             << "add pick:P05 save";
    }
    // Any UPDATE carrying P04 fails: deleting row 2 renumbers P04, and moving row 3 down exchanges
    // P03 and P04. Every INSERT fails, so the add of P05 cannot be written.
    void failureChangesNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, actions);
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        const QStringList posts{"P01", "P02", "P03", "P04"};
        for (int i = 0; i < 4; ++i) {
            addStep(*db_, QStringLiteral("D1"), posts[i], i + 1);
        }
        failFrom(*db_, kind, QStringLiteral("XZ文件默认流转路径设置"),
                 kind == QStringLiteral("UPDATE") ? QStringLiteral("NEW.岗位编号 = 'P04'")
                                                  : QStringLiteral("1 = 1"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("连接已断开"));
        Route* w = open(QStringLiteral("D1"), true);
        // The row count and the stored route are taken after opening and before the action.
        // Matching them afterwards shows that the earlier statements of a failed delete or move
        // were undone too, and that the grid gained no row.
        const int rows = w->MSFlexGrid2->Rows();
        const QString listed = stored(*db_, QStringLiteral("D1"));
        run(w, actions);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().front().text, QStringLiteral("连接已断开"));
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(script.messages().front().title, platform::exeName());
        QCOMPARE(stored(*db_, QStringLiteral("D1")), listed);
        // A failed add leaves no grid row.
        QCOMPARE(w->MSFlexGrid2->Rows(), rows);
    }

    // Another user removed the step meanwhile: the window says so and lists what is stored.
    void stepGoneMeanwhile_data() {
        QTest::addColumn<QString>("actions");
        QTest::newRow("保存") << "save";
        QTest::newRow("删除") << "del";
        QTest::newRow("↓") << "down";
    }
    // Row 1 is loaded into the editor, and then its stored row is deleted by ID behind the window.
    // Save, delete and the down arrow on it must each raise the message, list only P02, and leave
    // the editor empty.
    void stepGoneMeanwhile() {
        QFETCH(QString, actions);
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        const qint64 first = addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 2);
        InteractionScript script;
        script.expectMessage(QStringLiteral("该流转环节已不存在"));
        Route* w = open(QStringLiteral("D1"), true);
        clickRow(w, 1);
        db_->exec(QStringLiteral("DELETE FROM XZ文件默认流转路径设置 WHERE ID = ?"), {first});
        run(w, actions);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stored(*db_, QStringLiteral("D1")), QStringLiteral("P02:2"));
        QCOMPARE(column(w, 2), QStringList{"P02 会计"});
        // The user picks the step to act on again: a second click acts on nothing.
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(!w->Command8->isEnabled());
        QVERIFY(!w->Command9->isEnabled());
    }

    // Another console deletes the moved step after the move and before the list is read again:
    // no step is shown, and the user picks the next one.
    void aMovedStepGoneBeforeTheListingIsShownNowhere() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        const qint64 moved = addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 2);
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P03"), 3);
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        clickRow(w, 2);
        // The document's check runs before the move and again before the listing.
        const testsupport::WriteBetween other(
            *db_,
            testsupport::WriteBetween::Before{QStringLiteral("SELECT COUNT(*) FROM XZ文件名称"), 2},
            QStringLiteral("DELETE FROM XZ文件默认流转路径设置 WHERE ID = ?"), {moved});
        run(w, QStringLiteral("down"));
        QVERIFY(other.ran());
        QVERIFY(other.written());
        // The move stored P03 at 2 and P02 at 3, and the other delete removed P02. The window
        // marks no row, clears the editor, disables every button that acts on a step, and shows no
        // message.
        QCOMPARE(stored(*db_, QStringLiteral("D1")), QStringLiteral("P01:1 P03:2"));
        QCOMPARE(column(w, 2), (QStringList{"P01 总经理", "P03 出纳"}));
        QVERIFY(!w->MSFlexGrid2->marksRow());
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(w->Text14->text().isEmpty());
        for (const QPushButton* b : {w->Command8, w->Command9, w->Command32[0], w->Command32[1]}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        QVERIFY(script.messages().isEmpty());
    }

    void singleLevelSelection_data() {
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("expected");
        // D2 already holds P02 at 0. With nothing ticked only that row remains, and every step
        // written here is numbered 0.
        QTest::newRow("nothing ticked") << QStringList{} << "P02:0";
        QTest::newRow("a post on the route is added again") << QStringList{"GP02"} << "P02:0 P02:0";
        // 0101 has been clicked, so both of its posts, P02 and P03, are loaded and get the
        // department's tick.
        QTest::newRow("a department passes its tick to its loaded posts")
            << QStringList{"$0101"} << "P02:0 P02:0 P03:0";
        // One level only: the sub-departments of 01 are ticked, their posts are not.
        QTest::newRow("a tick passes one level") << QStringList{"$01"} << "P02:0 P01:0";
    }
    // Both departments are clicked so that their posts are loaded before any tick. In single-level
    // mode the arrows are disabled, Command6 becomes 选择 for confirming the ticks and Command9
    // becomes 取消.
    void singleLevelSelection() {
        QFETCH(QStringList, ticks);
        QFETCH(QString, expected);
        addDocument(*db_, QStringLiteral("D2"), QStringLiteral("单级"));
        addStep(*db_, QStringLiteral("D2"), QStringLiteral("P02"), 0);
        InteractionScript script;
        Route* w = open(QStringLiteral("D2"), false);
        QCOMPARE(w->Label1[0]->text(), QStringLiteral("D2 发文  单级流转"));
        QCOMPARE(w->Text14->text(), QStringLiteral("1"));
        QVERIFY(!w->Command32[0]->isEnabled());
        QVERIFY(!w->Command32[1]->isEnabled());

        click(w->Command6);
        QCOMPARE(w->Command6->text(), QStringLiteral("选择"));
        QCOMPARE(w->Command9->text(), QStringLiteral("取消"));
        QVERIFY(!w->Command8->isEnabled());
        QVERIFY(w->TreeView1->isVisible());
        QVERIFY(w->TreeView1->Checkboxes());
        clickDepartment(w, QStringLiteral("0101"));
        clickDepartment(w, QStringLiteral("01"));
        // A double-click picks nothing while the tree shows check boxes.
        const QPoint at = centreOf(w, w->TreeView1->Node(QStringLiteral("GP02")));
        QTest::mouseDClick(w->TreeView1->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(w->Text1->text().isEmpty());
        for (const QString& key : ticks) {
            tick(w, key);
        }
        // Ticking 01 reaches its sub-department 0101 but not 0101's post P02, so only P01, the
        // post of 01 itself, is added.
        if (ticks == QStringList{"$01"}) {
            QVERIFY(w->TreeView1->Node(QStringLiteral("$0101"))->Checked());
            QVERIFY(!w->TreeView1->Node(QStringLiteral("GP02"))->Checked());
        }
        click(w->Command6);
        QCOMPARE(stored(*db_, QStringLiteral("D2")), expected);
        // MIN of 1 shows that every row, the new ones included, is stored as single-level, and MAX
        // of 0 shows that none needs a reply.
        const auto flags = db_->conn().query(
            QStringLiteral("SELECT MIN(单级流转), MAX(需要回复) FROM XZ文件默认流转路径设置"));
        QCOMPARE(flags.front().toInt(0), 1);
        QCOMPARE(flags.front().toInt(1), 0);
        // One grid row per stored step, counted by the colons in expected, with the new last row
        // showing 0 and 否.
        QCOMPARE(column(w, 3).size(), expected.count(':'));
        QCOMPARE(column(w, 3).last(), QStringLiteral("0"));
        QCOMPARE(column(w, 4).last(), QStringLiteral("否"));
        QVERIFY(!w->TreeView1->isVisible());
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));
        QCOMPARE(w->Command9->text(), QStringLiteral("保存"));
        // The editor shows no step until one is clicked.
        QVERIFY(!w->Command8->isEnabled());
        clickRow(w, 1);
        QVERIFY(w->Command8->isEnabled());
        QCOMPARE(script.messages().size(), 0);
    }

    void selectionCancelled() {
        addDocument(*db_, QStringLiteral("D2"), QStringLiteral("单级"));
        InteractionScript script;
        Route* w = open(QStringLiteral("D2"), false);
        click(w->Command6);
        clickDepartment(w, QStringLiteral("0101"));
        tick(w, QStringLiteral("GP03"));
        // Command9, shown as 取消, ends the selection: both captions return, save and delete are
        // disabled, and nothing is stored, while the tree stays up with its tick.
        click(w->Command9);
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));
        QCOMPARE(w->Command9->text(), QStringLiteral("保存"));
        QVERIFY(!w->Command9->isEnabled());
        QVERIFY(!w->Command8->isEnabled());
        // The tree stays up with its ticks; nothing is written.
        QVERIFY(w->TreeView1->isVisible());
        QVERIFY(w->TreeView1->Node(QStringLiteral("GP03"))->Checked());
        QCOMPARE(stored(*db_, QStringLiteral("D2")), QString());
    }

    // Every ticked post or none.
    void failedSelectionWritesNothing() {
        addDocument(*db_, QStringLiteral("D2"), QStringLiteral("单级"));
        addStep(*db_, QStringLiteral("D2"), QStringLiteral("P01"), 0);
        // Only the insert of P03 fails. The P02 insert is undone with it, so the route keeps only
        // P01, the grid keeps one row, and the window stays in selection mode under 选择.
        failFrom(*db_, QStringLiteral("INSERT"), QStringLiteral("XZ文件默认流转路径设置"),
                 QStringLiteral("NEW.岗位编号 = 'P03'"));
        InteractionScript script;
        script.expectMessage(QStringLiteral("连接已断开"));
        Route* w = open(QStringLiteral("D2"), false);
        click(w->Command6);
        clickDepartment(w, QStringLiteral("0101"));
        tick(w, QStringLiteral("$0101"));
        click(w->Command6);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stored(*db_, QStringLiteral("D2")), QStringLiteral("P01:0"));
        QCOMPARE(column(w, 2), QStringList{"P01 总经理"});
        QCOMPARE(w->Command6->text(), QStringLiteral("选择"));
    }

    void retargetingStartsClean() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addDocument(*db_, QStringLiteral("D2"), QStringLiteral("单级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 2);
        InteractionScript script;
        Route* w = open(QStringLiteral("D2"), false);
        click(w->Command6);
        clickDepartment(w, QStringLiteral("0101"));
        tick(w, QStringLiteral("GP03"));
        // Reopening for D1 in the middle of D2's selection returns the same window, with the
        // selection undone, the tree closed without check boxes, and the editor empty.
        Route* again = open(QStringLiteral("D1"), true);
        QCOMPARE(again, w);
        QCOMPARE(w->Tag, QStringLiteral("D1"));
        QCOMPARE(w->Command6->text(), QStringLiteral("新增"));
        QCOMPARE(w->Command9->text(), QStringLiteral("保存"));
        QVERIFY(!w->TreeView1->isVisible());
        QVERIFY(!w->TreeView1->Checkboxes());
        QVERIFY(w->Text13->text().isEmpty());
        QVERIFY(w->Text14->text().isEmpty());
        QCOMPARE(column(w, 3), (QStringList{"1", "2"}));
        // No step shown: nothing to save, delete or move until one is clicked.
        for (QWidget* b :
             {static_cast<QWidget*>(w->Command9), static_cast<QWidget*>(w->Command8),
              static_cast<QWidget*>(w->Command10), static_cast<QWidget*>(w->Command32[1])}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        clickRow(w, 1);
        QVERIFY(w->Command8->isEnabled());
        QVERIFY(w->Command32[1]->isEnabled());
        // "新增" starts adding and "保存" saves again.
        click(w->Command6);
        QCOMPARE(w->Command6->text(), QStringLiteral("取消"));
        // The proposed number is 3, after D1's two steps. The save without a department is
        // refused, and neither document gains a step.
        QCOMPARE(w->Text14->text(), QStringLiteral("3"));
        script.expectMessage(QStringLiteral("请选择部门！"));
        click(w->Command9);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stored(*db_, QStringLiteral("D2")), QString());
        QCOMPARE(stored(*db_, QStringLiteral("D1")), QStringLiteral("P01:1 P02:2"));
    }

    void flagsWrittenAtOnce() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        QVERIFY(!w->Check1->isChecked());
        click(w->Command6);
        w->Check1->click();
        w->Check3->click();
        // Reads both flags of the single document as "修改路径 部门主管审批", for example "1 1".
        const auto flags = [this] {
            const auto rows =
                db_->conn().query(QStringLiteral("SELECT 修改路径, 部门主管审批 FROM XZ文件名称"));
            return QStringLiteral("%1 %2").arg(rows.front().toInt(0)).arg(rows.front().toInt(1));
        };
        // The flags are written on each click, during an add and without any save.
        QCOMPARE(flags(), QStringLiteral("1 1"));
        // Command1 closes the window. Reopening it reads the flags back, and unticking Check3
        // writes 0 at once.
        click(w->Command1);
        QVERIFY(platform::forms::existing<Route>() == nullptr);
        w = open(QStringLiteral("D1"), true);
        QVERIFY(w->Check1->isChecked());
        QVERIFY(w->Check3->isChecked());
        w->Check3->click();
        QCOMPARE(flags(), QStringLiteral("1 0"));
    }

    void failedFlagShowsWhatIsStored() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        // The trigger is added after opening, so only the click's write fails. The message appears
        // and the box returns to the stored, unticked state.
        failFrom(*db_, QStringLiteral("UPDATE"), QStringLiteral("XZ文件名称"));
        script.expectMessage(QStringLiteral("连接已断开"));
        w->Check1->click();
        QCOMPARE(script.pending(), 0);
        QVERIFY(!w->Check1->isChecked());
    }

    // Another user deleted the document meanwhile, perhaps adding its number again as another
    // document: nothing is written and the window says so, at the click or when the user comes
    // back to it first. It then lists nothing filed under the number, the new document's steps
    // least of all, also when the user comes back again, and nothing in it writes or asks any
    // more.
    void flagOfADocumentGoneMeanwhile_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("addedAgain");
        // The user went to another window and came back before the click.
        QTest::addColumn<bool>("cameBack");
        QTest::newRow("修改路径") << "Check1" << false << false;
        QTest::newRow("部门主管审批") << "Check3" << false << false;
        QTest::newRow("修改路径, number added again") << "Check1" << true << false;
        QTest::newRow("部门主管审批, number added again") << "Check3" << true << false;
        QTest::newRow("修改路径, number added again, came back") << "Check1" << true << true;
    }
    void flagOfADocumentGoneMeanwhile() {
        QFETCH(QString, box);
        QFETCH(bool, addedAgain);
        QFETCH(bool, cameBack);
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addDocument(*db_, QStringLiteral("D2"), QStringLiteral("多级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        db_->exec(QStringLiteral("DELETE FROM XZ文件名称 WHERE 文件编号 = 'D1'"));
        if (addedAgain) {
            // The new document has both flags set.
            addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"), 1, 1);
        }
        // This step is filed under D1 after the deletion, so it belongs to whichever document now
        // holds the number.
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 2);
        // Nothing of the new document is listed, not even while the box is up.
        script.expectMessage(QStringLiteral("该文件已不存在，列表将重新读取"), ui::Answer::Ok, [&] {
            for (const QString& post : column(w, 2)) {
                QVERIFY2(!post.startsWith(QStringLiteral("P02")), qPrintable(post));
            }
        });
        if (cameBack) {
            // Showing another form and then this window again makes the window find the document
            // gone at activation, where the queued message is used up before any click.
            auto* other = new platform::Form();
            other->setObjectName(QStringLiteral("other"));
            other->Show();
            w->Show();
            // Coming back finds the document gone before the click, and shows neither the new
            // document's flags nor its steps.
            QCOMPARE(script.pending(), 0);
            QVERIFY(!w->Check1->isChecked());
            QVERIFY(!w->Check3->isChecked());
            QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        }
        const QString flags = QStringLiteral(
            "SELECT ID, 文件编号, 修改路径, 部门主管审批 FROM "
            "XZ文件名称 ORDER BY ID");
        // The table is read after the deletion and any re-add, so the final comparison shows that
        // the clicks wrote nothing.
        const QStringList before = testsupport::table(*db_, flags);
        auto* check = w->findChild<QCheckBox*>(box);
        check->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(script.messages().front().title, platform::exeName());
        QVERIFY(!w->Check1->isChecked());
        QVERIFY(!w->Check3->isChecked());
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        QCOMPARE(w->Label1[0]->text(), QStringLiteral("D1 发文  该文件已不存在"));
        // Every control that could write or begin an edit is disabled once the document is found
        // gone.
        const QWidget* writing[] = {w->Command6,  w->Command9,     w->Command8,
                                    w->Command10, w->Command32[0], w->Command32[1],
                                    w->Check1,    w->Check2,       w->Check3};
        for (const QWidget* control : writing) {
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        }
        // A further activation still lists nothing, and the second click on the box adds no
        // message.
        auto* other = new platform::Form();
        other->setObjectName(QStringLiteral("other"));
        other->Show();
        w->Show();
        QCOMPARE(w->MSFlexGrid2->Rows(), 1);
        check->click();
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(testsupport::table(*db_, flags), before);

        // Opened again for a document, the window lists and writes as ever.
        open(QStringLiteral("D2"), true);
        QCOMPARE(w->Label1[0]->text(), QStringLiteral("D2 发文  多级流转"));
        QVERIFY(w->Command6->isEnabled());
        QVERIFY(w->Check1->isEnabled());
    }

    // Opened while another window is maximised, it keeps its size and its place.
    void staysNormalBesideAMaximisedWindow() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        InteractionScript script;
        testsupport::showMainWindow();
        auto* other = new platform::Form();
        other->setObjectName(QStringLiteral("other"));
        other->Show();
        // Another window is maximised before this one opens.
        other->subWindow()->showMaximized();
        Route* w = open(QStringLiteral("D1"), true);
        QVERIFY(!w->subWindow()->isMaximized());
        QCOMPARE(w->size(), QSize(platform::twipsToPixels(9120), platform::twipsToPixels(6540)));
        const QPoint centre = w->subWindow()->mdiArea()->viewport()->rect().center();
        // The window stays unmaximised at its fixed size and is centred horizontally within 2
        // pixels of the MDI viewport's centre.
        QVERIFY(qAbs(w->subWindow()->geometry().center().x() - centre.x()) <= 2);
    }

    void activationAfterSwitchingWindows() {
        addDocument(*db_, QStringLiteral("D1"), QStringLiteral("多级"));
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P01"), 1);
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P02"), 2);
        InteractionScript script;
        Route* w = open(QStringLiteral("D1"), true);
        clickRow(w, 1);
        clickDepartment(w, QStringLiteral("0101"));
        QCOMPARE(w->TreeView1->Node(QStringLiteral("$0101"))->Tag(), QStringLiteral("OK"));

        // While another form is active, a third step and the 修改路径 flag are written behind the
        // window. Showing the window again has to pick up both.
        auto* other = new platform::Form();
        other->setObjectName(QStringLiteral("other"));
        other->Show();
        addStep(*db_, QStringLiteral("D1"), QStringLiteral("P03"), 3);
        db_->exec(QStringLiteral("UPDATE XZ文件名称 SET 修改路径 = 1"));
        w->Show();

        QCOMPARE(column(w, 3), (QStringList{"1", "2", "3"}));
        QVERIFY(w->Check1->isChecked());
        // Reactivation also clears the loaded department, emptying its tag and its posts, while 01
        // stays expanded.
        TreeNode* dept = w->TreeView1->Node(QStringLiteral("$0101"));
        QVERIFY(dept->Tag().isEmpty());
        QCOMPARE(dept->childCount(), 0);
        QVERIFY(w->TreeView1->Node(QStringLiteral("$01"))->Expanded());
        // The editor keeps what it showed.
        QCOMPARE(w->Text1->text(), QStringLiteral("P01 总经理"));
        QCOMPARE(w->Text14->text(), QStringLiteral("1"));
    }

    // Numbers and codes with apostrophes are values like any other.
    void apostrophes() {
        const QString number = QStringLiteral("D'1");
        addDocument(*db_, number, QStringLiteral("多级"));
        // The doubled quote in the literal stores the post code P'7.
        db_->exec(QStringLiteral(
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) "
            "VALUES ('P''7', '司机', '0102', 'B')"));
        addStep(*db_, number, QStringLiteral("P01"), 1);
        InteractionScript script;
        Route* w = open(number, true);
        QCOMPARE(column(w, 3), QStringList{"1"});
        // The add, the move, the flag write and the delete all pass these codes through. After P'7
        // at 1 is deleted, P01 is renumbered to 1.
        run(w, QStringLiteral("add pick:P'7 save"));
        QCOMPARE(stored(*db_, number), QStringLiteral("P01:1 P'7:2"));
        run(w, QStringLiteral("row:2 up"));
        QCOMPARE(stored(*db_, number), QStringLiteral("P'7:1 P01:2"));
        w->Check1->click();
        QCOMPARE(db_->conn()
                     .scalar(QStringLiteral("SELECT 修改路径 FROM XZ文件名称 WHERE 文件编号 = ?"),
                             {number})
                     .toInt(),
                 1);
        run(w, QStringLiteral("row:1 del"));
        QCOMPARE(stored(*db_, number), QStringLiteral("P01:1"));
        QCOMPARE(script.messages().size(), 0);
    }
};

QELMORA_TEST_SUITE(TestDefaultRoute)

#include "tst_default_route.moc"
