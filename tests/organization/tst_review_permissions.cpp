#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "suite.h"

#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "organization/review_permissions.h"
#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/placement.h"
#include "platform/tree_view.h"
#include "platform/twips.h"
#include "session/session.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"

using platform::TreeNode;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

const QString kStale = QStringLiteral("已经终止或被删除，该项权限设置已经作废，请删除。");
const QString kNotFound = QStringLiteral("未找到对应的[");
const QString kDeptGone = QStringLiteral("部门也被撤消，请删除本权限");
const QString kApostrophe = QStringLiteral("O'Brien 专项");

using testsupport::table;

QStringList grants() {
    return table(QStringLiteral("SELECT 类型, 部门代号, 岗位代号 FROM 专项审核权限表 ORDER BY ID"));
}

qint64 grant(const QVariant& type, const QString& dept, const QString& post) {
    return gConn.insert(
        QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (?, ?, ?)"),
        testsupport::typedNulls({type, dept, post}));
}

void addPost(const QString& code, const QString& name, const QString& dept, const QVariant& holder,
             const QString& start, const QVariant& end = {}) {
    gConn.exec(
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, "
                       "岗位类别代号, 工号, 起始日期, 终止日期) VALUES (?, ?, ?, 'B', ?, ?, ?)"),
        testsupport::typedNulls({code, name, dept, holder, start, end}));
}

// The grid's data rows, every column joined by "|".
QStringList gridRows(const frm专项权限设置* w) {
    return testsupport::gridRows(w->MSFlexGrid1);
}

using testsupport::items;

}  // namespace

class TestReviewPermissions : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

    // The fixture's organization, its posts started in 2020, plus: in 0102 a post that ended
    // today and one that starts tomorrow; a stopped department 0103 with a post; a post
    // without a holder in 01.
    void addOrganization() {
        db_->addOrganization();
        gConn.exec(QStringLiteral("UPDATE 岗位信息new SET 起始日期 = '2020-01-01'"));
        addPost("P04", "保洁", "0102", "1002", "2020-01-01", "2026-03-09");
        addPost("P06", "维修", "0102", {}, "2026-03-10");
        gConn.exec(
            QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, "
                           "序号, 终止日期) VALUES ('0103', '保安部', '02', 4, '2025-12-31')"));
        gConn.exec(
            QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) "
                           "VALUES ('0103', '01', '2020-01-01')"));
        addPost("P05", "保安", "0103", "1001", "2020-01-01");
        addPost("P07", "秘书", "01", {}, "2020-01-01");
    }

    // The window as the menu item 专项权限设置 opens it.
    frm专项权限设置* open() {
        MDIForm1& main = MDIForm1::instance();
        main.show();
        main.menuItem(QStringLiteral("专项权限设置"))->trigger();
        return platform::forms::existing<frm专项权限设置>();
    }

    frm专项权限设置* reopen(frm专项权限设置* w) {
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return open();
    }

    // Picks a type from the list, as a click on it does.
    static void chooseType(frm专项权限设置* w, const QString& type) {
        const int index = w->Combo1->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(index >= 0, qPrintable(type));
        w->Combo1->setCurrentIndex(index);
        emit w->Combo1->activated(index);
    }

    // Types a new type and confirms it.
    static void addType(frm专项权限设置* w, const QString& type) {
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        w->Combo1->lineEdit()->insert(type);
        QTest::mouseClick(w->Command8, Qt::LeftButton);
    }

    static void clickCell(frm专项权限设置* w, int row, int col) {
        testsupport::clickCell(w->MSFlexGrid1, row, col);
    }

    // Chooses a department for the current row: its drop button, then a click on it.
    static void chooseDepartment(frm专项权限设置* w, const QString& code) {
        clickCell(w, w->MSFlexGrid1->Row(), 1);
        testsupport::openDropDown(w->Command5);
        QVERIFY(w->TreeView1->isVisible());
        TreeNode* node = w->TreeView1->Node(QLatin1Char('$') + code);
        QVERIFY2(node != nullptr, qPrintable(code));
        node->EnsureVisible();
        testsupport::clickOnScreen(w->TreeView1->viewport(),
                                   w->TreeView1->visualItemRect(node).center());
        QVERIFY(!w->TreeView1->isVisible());
    }

    // Opens the post list of the current row.
    static void openPosts(frm专项权限设置* w) {
        clickCell(w, w->MSFlexGrid1->Row(), 2);
        testsupport::openDropDown(w->Command6);
    }

    // Chooses a post of the open post list by a double-click.
    static void choosePost(frm专项权限设置* w, const QString& code) {
        QVERIFY(w->List1->isVisible());
        for (int i = 0; i < w->List1->count(); ++i) {
            QListWidgetItem* item = w->List1->item(i);
            if (item->text().startsWith(code + QLatin1Char(' '))) {
                testsupport::clickOnScreen(w->List1->viewport(),
                                           w->List1->visualItemRect(item).center(), true);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no post %1").arg(code)));
    }

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        addOrganization();
        testsupport::fixClock();
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void opensAsAFixedDialogOnTheScreen() {
        grant("乙类", "0101", "P02");
        grant("甲类", "0101", "P03");
        grant("乙类", "01", "P01");
        grant({}, "01", "P01");
        InteractionScript script;
        frm专项权限设置* w = open();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("专项权限设置"));
        QVERIFY(w->subWindow() == nullptr);
        QVERIFY(w->isWindow());
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->size(), QSize(platform::twipsToPixels(7290), platform::twipsToPixels(5220)));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(qAbs(w->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(w->geometry().center().y() - screen.center().y()) <= 1);

        QCOMPARE(items(w->Combo1), QStringList({"乙类", "甲类"}));
        QCOMPARE(w->Combo1->currentIndex(), -1);
        QCOMPARE(w->Combo1->currentText(), QString());
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QCOMPARE(w->MSFlexGrid1->Cols(), 6);
        for (int c : {3, 4, 5}) {
            QCOMPARE(w->MSFlexGrid1->ColWidth(c), 0);
        }
        QCOMPARE(w->MSFlexGrid1->TextMatrix(0, 0).trimmed(), QStringLiteral("序"));
        QCOMPARE(w->Command1->text(), QStringLiteral("新增专项"));
        QVERIFY(!w->Command8->isEnabled());
        QVERIFY(!w->Command2->isEnabled());
        QVERIFY(!w->Command7->isEnabled());
        for (QWidget* hidden :
             std::initializer_list<QWidget*>{w->Command5, w->Command6, w->TreeView1, w->List1}) {
            QVERIFY(!hidden->isVisible());
        }
        // Departments by code length, then code; the stopped one is left out; picture 2.
        QCOMPARE(w->TreeView1->Count(), 3);
        QCOMPARE(w->TreeView1->Roots().front()->Text(), QStringLiteral("01 总公司"));
        QVERIFY(w->TreeView1->Node("$0103") == nullptr);
        QCOMPARE(w->TreeView1->Node("$0101")->Image(), 2);
        QVERIFY(w->TreeView1->SelectedItem() == nullptr);
        QVERIFY(script.messages().isEmpty());
    }

    // The grants of the type, by post code: grants whose department or post row has gone are
    // left out, those of stopped departments and posts listed; an apostrophe in the type is
    // just a character.
    void listsTheGrantsOfTheType_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("plain") << "甲类";
        QTest::newRow("apostrophe") << kApostrophe;
    }
    void listsTheGrantsOfTheType() {
        QFETCH(QString, type);
        const qint64 a = grant(type, "0101", "P03");
        const qint64 b = grant(type, "0103", "P05");
        const qint64 c = grant(type, "01", "P07");
        grant(type, "0199", "P01");
        grant(type, "01", "P99");
        grant("其他", "01", "P01");
        InteractionScript script;
        frm专项权限设置* w = open();
        chooseType(w, type);
        QCOMPARE(gridRows(w), QStringList({QStringLiteral("1|财务部|出纳[李四]|0101|P03|%1").arg(a),
                                           QStringLiteral("2|保安部|保安[张三]|0103|P05|%1").arg(b),
                                           QStringLiteral("3|总公司|秘书[]|01|P07|%1").arg(c)}));
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(script.messages().isEmpty());
    }

    // The grid is out of sight (height 0) while it fills, and comes back afterwards.
    void gridIsHiddenWhileItFills() {
        grant("甲类", "0101", "P02");
        grant("甲类", "0101", "P03");
        InteractionScript script;
        frm专项权限设置* w = open();
        const int height = w->MSFlexGrid1->height();
        QList<int> seen;
        connect(w->MSFlexGrid1->model(), &QAbstractItemModel::rowsInserted, this,
                [&] { seen << w->MSFlexGrid1->height(); });
        chooseType(w, "甲类");
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen, QList<int>(seen.size(), 0));
        QCOMPARE(w->MSFlexGrid1->height(), height);
    }

    // Outside add mode a type is chosen, never typed; in add mode 确定 takes the typed text,
    // selecting an item only when it matches exactly.
    void typesAreChosenOrAdded_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("rows");
        // A type of another letter case is an item of its own; its grants are read as the
        // database compares texts, without regard to letter case.
        QTest::newRow("existing") << "甲类" << QStringList({"abc", "甲类"}) << 1 << 1;
        QTest::newRow("new") << "乙类" << QStringList({"abc", "甲类", "乙类"}) << 2 << 0;
        QTest::newRow("other letter case")
            << "ABC" << QStringList({"abc", "甲类", "ABC"}) << 2 << 1;
        QTest::newRow("empty") << "" << QStringList({"abc", "甲类", ""}) << 2 << 0;
    }
    void typesAreChosenOrAdded() {
        QFETCH(QString, typed);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(int, rows);
        grant("甲类", "0101", "P02");
        grant("abc", "01", "P01");
        InteractionScript script;
        frm专项权限设置* w = open();
        QTest::keyClicks(w->Combo1, "xyz");
        testsupport::composeText(w->Combo1->lineEdit(), "类");
        QCOMPARE(w->Combo1->currentText(), QString());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(w->Command1->text(), QStringLiteral("取消新增专项"));
        QVERIFY(w->Command8->isEnabled());
        testsupport::composeText(w->Combo1->lineEdit(), typed);
        QCOMPARE(w->Combo1->currentText(), typed);
        QTest::mouseClick(w->Command8, Qt::LeftButton);

        QCOMPARE(::items(w->Combo1), items);
        QCOMPARE(w->Combo1->currentIndex(), selected);
        QCOMPARE(w->MSFlexGrid1->Rows() - 1, rows);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增专项"));
        QVERIFY(!w->Command8->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        QTest::keyClicks(w->Combo1, "q");
        testsupport::composeText(w->Combo1->lineEdit(), "类");
        QCOMPARE(w->Combo1->currentText(), typed);
        QVERIFY(script.messages().isEmpty());
    }

    void cancellingAddModeEmptiesTheWindow() {
        grant("甲类", "0101", "P02");
        InteractionScript script;
        frm专项权限设置* w = open();
        chooseType(w, "甲类");
        clickCell(w, 1, 1);
        QVERIFY(w->Command7->isEnabled());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QVERIFY(!w->Command2->isEnabled());
        QVERIFY(!w->Command7->isEnabled());
        QVERIFY(w->Command5->isHidden());
        w->Combo1->lineEdit()->insert("半截");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(w->Command1->text(), QStringLiteral("新增专项"));
        QCOMPARE(w->Combo1->currentText(), QString());
        QVERIFY(!w->Command8->isEnabled());
        QCOMPARE(w->Combo1->count(), 1);
    }

    // 新增权限 adds a row only when the last one is saved.
    void newGrantRows() {
        grant("甲类", "0101", "P02");
        InteractionScript script;
        frm专项权限设置* w = open();
        addType(w, "乙类");
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(w->MSFlexGrid1->Rows(), 2);
        QCOMPARE(w->MSFlexGrid1->Row(), 1);
        QCOMPARE(w->MSFlexGrid1->Col(), 1);
        QVERIFY(w->Command5->isVisible());
        QVERIFY(w->Command7->isEnabled());

        chooseType(w, "甲类");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(w->MSFlexGrid1->Rows(), 3);
        QCOMPARE(w->MSFlexGrid1->Row(), 2);
        QCOMPARE(gridRows(w).last(), QStringLiteral("|||||"));
        QCOMPARE(grants().size(), 1);
    }

    // A department alone writes nothing; the post writes the grant at once, under the type
    // listed; the same post twice is two grants.
    void choosingAPostSavesTheGrant() {
        InteractionScript script;
        frm专项权限设置* w = open();
        addType(w, kApostrophe);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        chooseDepartment(w, "0101");
        QCOMPARE(gridRows(w), QStringList{"|财务部||0101||"});
        QVERIFY(!w->TreeView1->isVisible());
        QVERIFY(grants().isEmpty());

        openPosts(w);
        QCOMPARE(items(w->List1), QStringList({"P02 会计[李四]", "P03 出纳[李四]"}));
        choosePost(w, "P03");
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(grants(), QStringList{kApostrophe + "|0101|P03"});
        const QString id = table("SELECT ID FROM 专项审核权限表").front();
        QCOMPARE(gridRows(w), QStringList{"|财务部|出纳[李四]|0101|P03|" + id});

        QTest::mouseClick(w->Command2, Qt::LeftButton);
        chooseDepartment(w, "0101");
        openPosts(w);
        choosePost(w, "P03");
        QCOMPARE(grants(), QStringList({kApostrophe + "|0101|P03", kApostrophe + "|0101|P03"}));
        QVERIFY(script.messages().isEmpty());

        w = reopen(w);
        chooseType(w, kApostrophe);
        QCOMPARE(w->MSFlexGrid1->Rows(), 3);
    }

    // The grant its post just saved is still the user's pick, now known by its identity: 删除
    // removes it.
    void aGrantSavedByItsPostIsThePick() {
        InteractionScript script;
        frm专项权限设置* w = open();
        addType(w, "甲类");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        chooseDepartment(w, "0101");
        openPosts(w);
        choosePost(w, "P03");
        QCOMPARE(grants(), QStringList{"甲类|0101|P03"});
        script.expectMessage("确认要删除？", ui::Answer::Yes);
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        QCOMPARE(script.pending(), 0);
        QVERIFY(grants().isEmpty());
    }

    // Whatever the type box holds after the list was read, the grant goes to the listed type.
    void aPostIsGrantedUnderTheListedType() {
        grant("甲类", "0101", "P02");
        InteractionScript script;
        frm专项权限设置* w = open();
        chooseType(w, "甲类");
        w->Combo1->setEditText("别的");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        chooseDepartment(w, "01");
        openPosts(w);
        choosePost(w, "P01");
        QCOMPARE(grants(), QStringList({"甲类|0101|P02", "甲类|01|P01"}));
    }

    // A new department for a saved grant waits for its post: closing the window keeps the
    // stored grant; a new post rewrites the grant in place.
    void aSavedGrantChangesWithItsPost() {
        const qint64 id = grant("甲类", "0101", "P02");
        InteractionScript script;
        frm专项权限设置* w = open();
        chooseType(w, "甲类");
        clickCell(w, 1, 1);
        chooseDepartment(w, "01");
        QCOMPARE(gridRows(w), QStringList{QStringLiteral("1|总公司|会计[李四]|01|P02|%1").arg(id)});
        QCOMPARE(grants(), QStringList{"甲类|0101|P02"});

        w = reopen(w);
        chooseType(w, "甲类");
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 1), QStringLiteral("财务部"));
        clickCell(w, 1, 1);
        chooseDepartment(w, "01");
        // The old post is not one of the new department's.
        script.expectMessage(kNotFound + "P02 会计[李四]]岗位");
        openPosts(w);
        choosePost(w, "P01");
        QCOMPARE(table("SELECT ID, 类型, 部门代号, 岗位代号 FROM 专项审核权限表"),
                 QStringList{QStringLiteral("%1|甲类|01|P01").arg(id)});
    }

    void aGrantDeletedMeanwhileIsWrittenAgain() {
        const qint64 id = grant("甲类", "0101", "P02");
        InteractionScript script;
        frm专项权限设置* w = open();
        chooseType(w, "甲类");
        gConn.exec(QStringLiteral("DELETE FROM 专项审核权限表"));
        clickCell(w, 1, 2);
        openPosts(w);
        choosePost(w, "P03");
        const QStringList rows = table("SELECT ID, 类型, 部门代号, 岗位代号 FROM 专项审核权限表");
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.front().endsWith("|甲类|0101|P03"));
        QVERIFY(!rows.front().startsWith(QString::number(id) + "|"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 5), rows.front().section('|', 0, 0));
    }

    // A failed save shows the failure and leaves the row as it was, and the table too.
    void aFailedSaveLeavesTheRowUnsaved() {
        InteractionScript script;
        frm专项权限设置* w = open();
        addType(w, "甲类");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        chooseDepartment(w, "0101");
        openPosts(w);
        gConn.close();
        script.expectMessage("");
        choosePost(w, "P02");
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().icon, ui::Icon::Information);
        QCOMPARE(gridRows(w), QStringList{"|财务部||0101||"});
        gConn.open(db_->connectionString());
        QVERIFY(grants().isEmpty());
    }

    // The post list offers the department's posts valid today, with the hourglass while it
    // fills; a grant whose post or department is no longer valid is warned about.
    void postPickerWarnings_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("shown");
        const QString notFound = kNotFound +
                                 "%1]岗位\r\n\r\n可能是：\r\n1、该岗位已经终止或被删除；"
                                 "\r\n2、所选择部门没有对应岗位";
        QTest::newRow("valid post")
            << "0101"
            << "P02" << QStringList({"P02 会计[李四]", "P03 出纳[李四]"}) << QStringList() << true;
        QTest::newRow("post ended today")
            << "0102"
            << "P04" << QStringList() << QStringList({notFound.arg("P04 保洁[李四]"), kDeptGone})
            << false;
        QTest::newRow("post of another department")
            << "0101"
            << "P01" << QStringList({"P02 会计[李四]", "P03 出纳[李四]"})
            << QStringList({notFound.arg("P01 总经理[张三]")}) << true;
        QTest::newRow("department stopped")
            << "0103"
            << "P05" << QStringList() << QStringList({notFound.arg("P05 保安[张三]"), kDeptGone})
            << false;
    }
    void postPickerWarnings() {
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, messages);
        QFETCH(bool, shown);
        grant("甲类", dept, post);
        InteractionScript script;
        for (const QString& m : messages) {
            script.expectMessage(m);
        }
        frm专项权限设置* w = open();
        chooseType(w, "甲类");
        QList<bool> hourglass;
        connect(w->List1->model(), &QAbstractItemModel::rowsInserted, this,
                [&] { hourglass << ui::hourglassShown(); });
        openPosts(w);
        QCOMPARE(items(w->List1), offered);
        QCOMPARE(hourglass, QList<bool>(offered.size(), true));
        QCOMPARE(script.messageTexts(), messages);
        QCOMPARE(w->List1->isVisible(), shown);
        QVERIFY(!ui::hourglassShown());
        if (shown && messages.isEmpty()) {
            QCOMPARE(w->List1->currentItem()->text(), offered.front());
            QVERIFY(w->List1->currentItem()->isSelected());
        }
    }

    // A new row of a department with no post valid today opens an empty list, silently.
    void emptyPostListForANewRow() {
        InteractionScript script;
        frm专项权限设置* w = open();
        addType(w, "甲类");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        chooseDepartment(w, "0102");
        openPosts(w);
        QVERIFY(w->List1->isVisible());
        QCOMPARE(w->List1->count(), 0);
        QVERIFY(script.messages().isEmpty());
        // A double-click in the empty list chooses nothing.
        QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(grants().isEmpty());
        QCOMPARE(gridRows(w), QStringList{"|物业一部||0102||"});
    }

    void departmentPickerWarnings() {
        grant("甲类", "0103", "P05");
        grant("甲类", "0101", "P02");
        InteractionScript script;
        frm专项权限设置* w = open();
        chooseType(w, "甲类");
        TreeNode* root = w->TreeView1->Roots().front();
        root->setExpanded(true);
        // The department of the grant is selected and the way to it opened; the nodes
        // passed on the way are closed.
        clickCell(w, 1, 1);
        testsupport::openDropDown(w->Command5);
        QVERIFY(w->TreeView1->isVisible());
        QCOMPARE(w->TreeView1->SelectedItem()->Key(), QStringLiteral("$0101"));
        QVERIFY(root->isExpanded());
        testsupport::clickOnScreen(w->Command5);
        QVERIFY(!w->TreeView1->isVisible());

        // The refusal is told and the tree stays closed.
        script.expectMessage("0103" + kStale);
        clickCell(w, 2, 1);
        testsupport::openDropDown(w->Command5);
        QCOMPARE(script.messageTexts(), QStringList{"0103" + kStale});
        QVERIFY(!w->TreeView1->isVisible());
        QVERIFY(!root->isExpanded());
        QCOMPARE(grants(), QStringList({"甲类|0103|P05", "甲类|0101|P02"}));
    }

    void postsNeedADepartmentFirst() {
        InteractionScript script;
        frm专项权限设置* w = open();
        addType(w, "甲类");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        clickCell(w, 1, 2);
        script.expectMessage("请先确定部门");
        testsupport::openDropDown(w->Command6);
        QVERIFY(!w->List1->isVisible());
        QCOMPARE(w->MSFlexGrid1->Col(), 1);
        QVERIFY(w->Command5->isVisible());
        QVERIFY(w->Command6->isHidden());
    }

    // A double-click in the department tree with no node selected leaves the row alone.
    void treeDoubleClickWithoutASelection() {
        InteractionScript script;
        frm专项权限设置* w = open();
        addType(w, "甲类");
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        testsupport::openDropDown(w->Command5);
        QVERIFY(w->TreeView1->isVisible());
        QVERIFY(w->TreeView1->SelectedItem() == nullptr);
        QTest::mouseDClick(w->TreeView1->viewport(), Qt::LeftButton, {},
                           QPoint(10, w->TreeView1->viewport()->height() - 5));
        QCOMPARE(gridRows(w), QStringList{"|||||"});
        QVERIFY(script.messages().isEmpty());
    }

    // The drop button sits against the cell's right edge; its picker opens below the cell,
    // or above it when it would pass the window's bottom.
    void dropButtonsAndPickersFollowTheCell() {
        for (int i = 0; i < 20; ++i) {
            grant("甲类", "0101", "P02");
        }
        InteractionScript script;
        frm专项权限设置* w = open();
        chooseType(w, "甲类");
        using platform::heightOf;
        using platform::leftOf;
        using platform::topOf;
        using platform::widthOf;
        const auto click = [w](int row, int col) {
            QTest::mouseClick(w->MSFlexGrid1->viewport(), Qt::LeftButton, {},
                              w->MSFlexGrid1->cellRect(row, col).center());
        };
        const auto cellLeft = [w] { return leftOf(w->MSFlexGrid1) + w->MSFlexGrid1->CellLeft(); };
        const auto cellTop = [w] { return topOf(w->MSFlexGrid1) + w->MSFlexGrid1->CellTop(); };
        // Where a picker stands in the window, in pixels, and the twips it should stand at.
        const auto shownAt = [w](const QWidget* picker) {
            return w->mapFromGlobal(picker->mapToGlobal(QPoint()));
        };
        const auto pixels = [](int left, int top) {
            return QPoint(platform::twipsToPixels(left), platform::twipsToPixels(top));
        };

        click(1, 1);
        QVERIFY(w->Command5->isVisible());
        QVERIFY(w->Command6->isHidden());
        QCOMPARE(leftOf(w->Command5) + widthOf(w->Command5),
                 cellLeft() + w->MSFlexGrid1->CellWidth());
        QCOMPARE(topOf(w->Command5), cellTop());
        testsupport::openDropDown(w->Command5);
        QCOMPARE(shownAt(w->TreeView1),
                 pixels(cellLeft(), cellTop() + w->MSFlexGrid1->CellHeight()));
        QTest::keyClick(w->TreeView1, Qt::Key_Escape);

        click(6, 2);
        QVERIFY(w->Command5->isHidden());
        QVERIFY(w->Command6->isVisible());
        QCOMPARE(leftOf(w->Command6) + widthOf(w->Command6),
                 cellLeft() + w->MSFlexGrid1->CellWidth());
        QCOMPARE(topOf(w->Command6), cellTop());
        testsupport::openDropDown(w->Command6);
        QVERIFY(w->List1->isVisible());
        QVERIFY(topOf(w->Command6) + heightOf(w->Command6) + heightOf(w->List1) > w->ScaleHeight());
        QCOMPARE(shownAt(w->List1), pixels(cellLeft(), cellTop() - heightOf(w->List1)));
        QTest::keyClick(w->List1, Qt::Key_Escape);

        // Scrolling the grid puts the drop buttons away.
        QScrollBar* bar = w->MSFlexGrid1->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QVERIFY(w->Command5->isHidden());
        QVERIFY(w->Command6->isHidden());
    }

    // Delete asks first; the row goes, the numbers stay; the last row leaves an empty row;
    // an unsaved row touches no table row.
    void deletingGrants() {
        const qint64 a = grant("甲类", "0101", "P02");
        const qint64 b = grant("甲类", "0101", "P03");
        InteractionScript script;
        frm专项权限设置* w = open();
        chooseType(w, "甲类");
        clickCell(w, 1, 2);
        script.expectMessage("确认要删除？", ui::Answer::No);
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        QCOMPARE(grants().size(), 2);
        QCOMPARE(script.messages().front().buttons, ui::Buttons::YesNo);
        QCOMPARE(script.messages().front().title, QString());

        script.expectMessage("确认要删除？", ui::Answer::Yes);
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        QCOMPARE(grants(), QStringList{"甲类|0101|P03"});
        QCOMPARE(gridRows(w),
                 QStringList{QStringLiteral("2|财务部|出纳[李四]|0101|P03|%1").arg(b)});
        QVERIFY(w->Command6->isHidden());

        QTest::mouseClick(w->Command2, Qt::LeftButton);
        script.expectMessage("确认要删除？", ui::Answer::Yes);
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        QCOMPARE(grants(), QStringList{"甲类|0101|P03"});
        QCOMPARE(w->MSFlexGrid1->Rows(), 2);

        clickCell(w, 1, 1);
        script.expectMessage("确认要删除？", ui::Answer::Yes);
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        QVERIFY(grants().isEmpty());
        QCOMPARE(gridRows(w), QStringList{"|||||"});
        QCOMPARE(w->Combo1->count(), 1);
        Q_UNUSED(a);
    }

    // 删除 acts only on a grant the user clicked: a type listed afresh has none picked.
    void aTypeListedAfreshHasNoGrantPicked() {
        grant("甲类", "0101", "P02");
        grant("乙类", "0101", "P03");
        InteractionScript script;
        frm专项权限设置* w = open();
        chooseType(w, "甲类");
        clickCell(w, 1, 1);
        QVERIFY(w->Command7->isEnabled());
        chooseType(w, "乙类");
        QVERIFY(!w->Command7->isEnabled());
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        QCOMPARE(grants().size(), 2);
        QVERIFY(script.messages().isEmpty());
    }

    // A type given no grant is gone once the window is closed.
    void anUnusedTypeIsForgotten() {
        InteractionScript script;
        frm专项权限设置* w = open();
        addType(w, "甲类");
        QCOMPARE(w->Combo1->count(), 1);
        w = reopen(w);
        QCOMPARE(w->Combo1->count(), 0);
    }
};

QELMORA_TEST_SUITE(TestReviewPermissions)
#include "tst_review_permissions.moc"
