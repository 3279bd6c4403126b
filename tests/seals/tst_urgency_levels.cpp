/*
 * Drives the urgency level window against a fixture database. It covers listing, the editor box
 * that moves over grid cells, saving, adding, deleting, moving levels, and a tree chooser for
 * posts exempt from the time limit. The grid shows a position, the name, the limit and post names,
 * plus hidden post codes and ID. The table stores 序, name and limit, with posts as names and as
 * codes joined by '|'. Helpers reduce the grid, editor and buttons to short strings, so each test
 * compares whole states at once.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "suite.h"

#include "controls.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/flex_grid.h"
#include "platform/tree_view.h"
#include "seals/urgency_levels.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::FixtureDb;
using testsupport::InteractionScript;
using Window = frm文件紧急程度及处理时限设置;

namespace {

// Grid columns. Column 0 is the position, 4 holds the post codes and 5 the ID; the last two are
// hidden.
constexpr int kName = 1;
constexpr int kLimit = 2;
constexpr int kPosts = 3;

// Inserts a level and returns its ID. A null QVariant stores NULL, which is how levels without a
// number, name or limit are made.
qint64 addLevel(const QVariant& number, const QVariant& name, const QVariant& limit,
                const QVariant& posts = {}, const QVariant& codes = {}) {
    return gConn.insert(
        QStringLiteral("INSERT INTO XZ紧急程度 (序, 紧急程度, 时限, 岗位, 岗位编号) "
                       "VALUES (?, ?, ?, ?, ?)"),
        testsupport::typedNulls({number, name, limit, posts, codes}));
}

// The levels as stored, by ID: "序|紧急程度|时限|岗位|岗位编号", NULL written as "NULL".
QStringList stored() {
    return testsupport::table(
        QStringLiteral("SELECT 序, 紧急程度, 时限, 岗位, 岗位编号 FROM XZ紧急程度 ORDER BY ID"));
}

// The grid's rows below the header, every column joined by "|".
QStringList gridRows(const Window* w) {
    return testsupport::gridRows(w->MSFlexGrid1);
}

// One grid column below the header, top to bottom.
QStringList column(const Window* w, int col) {
    return testsupport::column(w->MSFlexGrid1, col);
}

Window* openLevels() {
    return testsupport::openFromMenu<Window>(QStringLiteral("文件紧急程度及处理时限设置"));
}

// A user's click on a cell.
void clickCell(Window* w, int row, int col) {
    testsupport::clickCell(w->MSFlexGrid1, row, col);
}

using testsupport::click;

// Where the editor stands: row, column and whether it can be typed into.
QString editor(const Window* w) {
    // The editor is one box moved over the grid. Hidden means no cell is being edited. Locked
    // means the cell can only change another way, such as a saved level's name or its posts.
    if (w->Text1->isHidden()) {
        return QStringLiteral("hidden");
    }
    return QStringLiteral("%1,%2%3")
        .arg(w->MSFlexGrid1->Row())
        .arg(w->MSFlexGrid1->Col())
        .arg(w->Text1->isReadOnly() ? QStringLiteral(" locked") : QString());
}

// Which of 保存, 删除, up and down are enabled, as "1010".
QString buttons(const Window* w) {
    QString out;
    // Command8 holds up at index 0 and down at index 1.
    for (const QPushButton* b : {w->Command4, w->Command5, w->Command8[0], w->Command8[1]}) {
        out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    }
    return out;
}

// Tree keys of every ticked node, with nodes counted from 1.
QStringList ticked(const platform::TreeView* tree) {
    QStringList out;
    for (int i = 1; i <= tree->Count(); ++i) {
        if (tree->NodeAt(i)->Checked()) {
            out << tree->NodeAt(i)->Key();
        }
    }
    return out;
}

// Sets every node, so any node not named is unticked, departments included.
void tick(platform::TreeView* tree, const QStringList& keys) {
    for (int i = 1; i <= tree->Count(); ++i) {
        platform::TreeNode* node = tree->NodeAt(i);
        node->setChecked(keys.contains(node->Key()));
    }
}

// The connection string points at a folder that does not exist: the next reconnect fails.
void dropConnection() {
    gConnString = QStringLiteral("Provider=SQLite;Data Source=/nonexistent-folder/gone/x.db");
}

// Levels 特急, 加急, 急件 and 平件 (IDs 1 to 4, each with a time limit of 8), as many as numbers
// are given, stored with these numbers; the user then acts on them and answers each question 是.
// Whatever number a level was listed with, however the window wrote it since, each act works on
// the level as it stands.
struct LevelOrder {
    QString name;
    // Stored 序 values in ID order; a null QVariant stores none.
    QVariantList numbers;
    // The user's steps. Every question they raise has to be listed in questions and is answered 是.
    std::function<void(Window*)> act;
    QStringList questions = {};
    // The levels as the grid lists them, and "ID|序" by ID as stored.
    QString listed;
    // Pairs joined by blanks: '1|1 2|2' means IDs 1 and 2 hold 序 1 and 2.
    QString stored;
};

// A user's click on the time limit of the level of that name.
void pickLevel(Window* w, const QString& name) {
    clickCell(w, testsupport::rowOf(w->MSFlexGrid1, kName, name), kLimit);
}

// Picks the level's time limit cell, then presses up or down.
void moveLevel(Window* w, const QString& name, bool up) {
    pickLevel(w, name);
    click(w->Command8[up ? 0 : 1]);
}

const QList<LevelOrder>& levelOrders() {
    static const QList<LevelOrder> all{
        {.name = QStringLiteral("numbers skip: a new level comes after the highest"),
         .numbers = {1, 2, 5},
         .act =
             [](Window* w) {
                 // With numbers 1, 2 and 5 the new level's 序 is 6, one past the highest stored,
                 // not its row 4.
                 click(w->Command3);
                 w->Text1->setText(QStringLiteral("缓件"));
                 click(w->Command4);
             },
         .listed = QStringLiteral("特急 加急 急件 缓件"),
         .stored = QStringLiteral("1|1 2|2 3|5 4|6")},
        {.name = QStringLiteral("1 2 2 3: ↑ on one level, then ↓ on the one it passed"),
         .numbers = {1, 2, 2, 3},
         .act =
             [](Window* w) {
                 // 急件 up swaps it with 加急, and only those two take their new rows: 急件 2, 加急 3. 加急
                 // down then swaps it with 平件: 加急 4, 平件 3. By ID that reads 1, 4, 2, 3.
                 moveLevel(w, QStringLiteral("急件"), true);
                 moveLevel(w, QStringLiteral("加急"), false);
             },
         .listed = QStringLiteral("特急 急件 平件 加急"),
         .stored = QStringLiteral("1|1 2|4 3|2 4|3")},
        {.name = QStringLiteral("1 2 2 3: 保存 on a level, then ↑ on it"),
         .numbers = {1, 2, 2, 3},
         .act =
             [](Window* w) {
                 // 保存 writes 急件's row, 3, as its 序. Up then gives 急件 2 and 加急 3, while 平件 keeps 3.
                 pickLevel(w, QStringLiteral("急件"));
                 click(w->Command4);
                 click(w->Command8[0]);
             },
         .listed = QStringLiteral("特急 急件 加急 平件"),
         .stored = QStringLiteral("1|1 2|3 3|2 4|3")},
        // A level stored without a number comes first, kept without one until a write gives it
        // one.
        {.name = QStringLiteral("no number: ↓ on the level"),
         .numbers = {1, QVariant(), 2},
         .act = [](Window* w) { moveLevel(w, QStringLiteral("加急"), false); },
         .listed = QStringLiteral("特急 加急 急件"),
         .stored = QStringLiteral("1|1 2|2 3|2")},
        {.name = QStringLiteral("no number: ↑ over the level, then ↓ back"),
         .numbers = {1, QVariant(), 2},
         .act =
             [](Window* w) {
                 // The unnumbered 加急 is listed first. 特急 up gives 特急 1 and 加急 2. The editor
                 // follows 特急 to row 1, so the next down gives 特急 2 and 加急 1.
                 moveLevel(w, QStringLiteral("特急"), true);
                 click(w->Command8[1]);
             },
         .listed = QStringLiteral("加急 特急 急件"),
         .stored = QStringLiteral("1|2 2|1 3|2")},
        {.name = QStringLiteral("no number: 删除 of the level"),
         .numbers = {1, QVariant(), 2},
         .act =
             [](Window* w) {
                 // After the delete the rest are numbered by grid row, which here matches their
                 // stored 1 and 2 already.
                 pickLevel(w, QStringLiteral("加急"));
                 click(w->Command5);
             },
         .questions = {QStringLiteral("是否要删除加急?")},
         .listed = QStringLiteral("特急 急件"),
         .stored = QStringLiteral("1|1 3|2")},
        {.name = QStringLiteral("no number: 保存 on the level"),
         .numbers = {1, QVariant(), 2},
         .act =
             [](Window* w) {
                 // The editor is on the limit, so 6 goes there. 保存 writes row 1 as 加急's 序, tying
                 // it with 特急 while the grid keeps its order.
                 pickLevel(w, QStringLiteral("加急"));
                 w->Text1->setText(QStringLiteral("6"));
                 click(w->Command4);
             },
         .listed = QStringLiteral("加急 特急 急件"),
         .stored = QStringLiteral("1|1 2|1 3|2")},
    };
    return all;
}

}  // namespace

class TestUrgencyLevels : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        db_->addOrganization();
        // A post whose name holds a blank, one of no known category, and a stopped one.
        db_->exec(QStringLiteral(
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 终止日期) "
            "VALUES ('P04', '物业 经理', '0102', 'B', NULL), ('P05', '保洁员', '0102', 'Z', NULL), "
            "('P09', '已撤岗', '0101', 'B', '2024-01-01')"));
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void listingInOrder() {
        // Inserted out of order: IDs 1 to 4 hold 序 3, 1, 2 and 9. The grid sorts by 序, so ID 2
        // comes first and ID 4, at 9, comes fourth.
        addLevel(3, QStringLiteral("普通"), 72.5);
        addLevel(1, QStringLiteral("特急"), 4, QStringLiteral("总经理|会计"),
                 QStringLiteral("P01|P02"));
        addLevel(2, QVariant(), QVariant());
        addLevel(9, QStringLiteral("存档"), 0);
        InteractionScript script;
        Window* w = openLevels();
        QVERIFY(w != nullptr);
        QCOMPARE(w->caption(), QStringLiteral("文件紧急程度及处理时限设置"));
        // Positions, not the stored numbers; a NULL name or limit shows as an empty cell.
        QCOMPARE(gridRows(w), (QStringList{"1|特急|4|总经理|会计|P01|P02|2", "2|||||3",
                                           "3|普通|72.5|||1", "4|存档|0|||4"}));
        // The post codes and the ID are hidden by a zero width.
        QCOMPARE(w->MSFlexGrid1->ColWidth(4), 0);
        QCOMPARE(w->MSFlexGrid1->ColWidth(5), 0);
        QCOMPARE(w->MSFlexGrid1->TextMatrix(0, kPosts), QStringLiteral("不限制处理时限的岗位"));
        QCOMPARE(w->Command3->text(), QStringLiteral("添加"));
        // No level is picked yet, so save, delete, up and down are all disabled.
        QCOMPARE(buttons(w), QStringLiteral("0000"));
        QVERIFY(w->Command3->isEnabled() && w->Command6->isEnabled());
        QCOMPARE(editor(w), QStringLiteral("hidden"));
        QVERIFY(!w->Picture1->isVisible());
        QVERIFY(script.messages().isEmpty());
    }

    void emptyTableShowsTheHeaderOnly() {
        InteractionScript script;
        Window* w = openLevels();
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        // A click on the header does nothing when there are no levels.
        QTest::mouseClick(w->MSFlexGrid1->viewport(), Qt::LeftButton, {},
                          w->MSFlexGrid1->cellRect(0, kName).center());
        QCOMPARE(editor(w), QStringLiteral("hidden"));
        QCOMPARE(buttons(w), QStringLiteral("0000"));
    }

    // With the database out of reach the window still opens, after a box for the listing and
    // one for the tree.
    void loadFailuresAreShown() {
        addLevel(1, QStringLiteral("特急"), 4);
        InteractionScript script;
        dropConnection();
        script.expectMessage(QString());
        script.expectMessage(QString());
        Window* w = openLevels();
        QVERIFY(w != nullptr && w->isVisible());
        // Both boxes carry a description but have no title or icon.
        for (const ui::MessageCall& box : script.messages()) {
            QVERIFY(!box.text.isEmpty());
            QCOMPARE(box.icon, ui::Icon::None);
            QVERIFY(box.title.isEmpty());
        }
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        // The tree is empty because its load failed as well.
        QCOMPARE(w->TreeView1->Count(), 0);
        QCOMPARE(w->Command3->text(), QStringLiteral("添加"));
    }

    // Only digits, one decimal point and backspace get into the limit. A point is dropped when the
    // text already has one, so '1.2.3' typed into an empty box gives '1.23'.
    void keyFilter_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("digits") << "12"
                                << "34"
                                << "1234";
        QTest::newRow("a point") << "12"
                                 << "."
                                 << "12.";
        QTest::newRow("a second point") << "1.5"
                                        << "."
                                        << "1.5";
        QTest::newRow("points typed in a row") << ""
                                               << "1.2.3"
                                               << "1.23";
        QTest::newRow("letters") << "12"
                                 << "aB"
                                 << "12";
        QTest::newRow("minus") << "12"
                               << "-"
                               << "12";
        QTest::newRow("blank") << "12"
                               << " "
                               << "12";
        QTest::newRow("backspace") << "12"
                                   << "\b"
                                   << "1";
    }

    void keyFilter() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        addLevel(1, QStringLiteral("特急"), 4);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 1, kLimit);
        QCOMPARE(editor(w), QStringLiteral("1,2"));
        // setText puts the starting text in without the filter; only the typed keys are filtered.
        w->Text1->setText(before);
        QTest::keyClicks(w->Text1, typed);
        QCOMPARE(w->Text1->text(), after);
        // Each accepted key is mirrored into the grid cell at once.
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, kLimit), after);
        QVERIFY(script.messages().isEmpty());
    }

    // Pasted and composed text keeps the time limit's rule as typed text does.
    void pastedAndComposedLimit() {
        addLevel(1, QStringLiteral("特急"), 4);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 1, kLimit);
        w->Text1->setText(QStringLiteral("1"));
        // Starting from '1', pasting 'x2.5.6' keeps 2, the first point, 5 and 6, and drops x and
        // the second point, giving '12.56'. The composed '小时7.' then adds only 7, because its
        // point would be a second one.
        QApplication::clipboard()->setText(QStringLiteral("x2.5.6"));
        QTest::keyClick(w->Text1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->Text1->text(), QStringLiteral("12.56"));
        testsupport::composeText(w->Text1, QStringLiteral("小时7."));
        QCOMPARE(w->Text1->text(), QStringLiteral("12.567"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, kLimit), QStringLiteral("12.567"));
        QVERIFY(script.messages().isEmpty());
    }

    // Enter walks the editor along the row up to the posts, which only the chooser sets.
    void enterMovesAlongTheRow() {
        addLevel(1, QStringLiteral("特急"), 4);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 1, kName);
        QCOMPARE(editor(w), QStringLiteral("1,1 locked"));
        // Typing into a locked editor changes neither the box nor the cell.
        QTest::keyClicks(w->Text1, QStringLiteral("x"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, kName), QStringLiteral("特急"));
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QCOMPARE(editor(w), QStringLiteral("1,2"));
        QCOMPARE(w->Text1->text(), QStringLiteral("4"));
        // The chooser button is only shown while the editor is on the posts column.
        QVERIFY(!w->Command7->isVisible());
        QTest::keyClick(w->Text1, Qt::Key_Enter);
        QCOMPARE(editor(w), QStringLiteral("1,3 locked"));
        QVERIFY(w->Command7->isVisible());
        // Enter on the posts column keeps the editor where it is.
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QCOMPARE(editor(w), QStringLiteral("1,3 locked"));

        // A new level's name is typed in; letters pass outside the time limit.
        click(w->Command3);
        QCOMPARE(editor(w), QStringLiteral("2,1"));
        QTest::keyClicks(w->Text1, QStringLiteral("Ab-1 "));
        // The name keeps every character typed, including the trailing blank.
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, kName), QStringLiteral("Ab-1 "));
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QCOMPARE(editor(w), QStringLiteral("2,2"));
        QVERIFY(script.messages().isEmpty());
    }

    void addAndCancel() {
        addLevel(1, QStringLiteral("特急"), 4);
        addLevel(2, QStringLiteral("普通"), 24);
        InteractionScript script;
        Window* w = openLevels();
        click(w->Command3);
        // The new level is the third row, with an empty name, a limit of 0 and no ID. Only 保存 is
        // enabled.
        QCOMPARE(w->Command3->text(), QStringLiteral("取消添加"));
        QCOMPARE(column(w, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(gridRows(w).last(), QStringLiteral("3||0|||"));
        QCOMPARE(editor(w), QStringLiteral("3,1"));
        QCOMPARE(buttons(w), QStringLiteral("1000"));
        QVERIFY(w->Picture2->isVisible());
        // Any click edits the new level.
        clickCell(w, 1, kLimit);
        // The click on row 1 moves the editor to the same column of row 3.
        QCOMPARE(editor(w), QStringLiteral("3,2"));
        QCOMPARE(buttons(w), QStringLiteral("1000"));

        click(w->Command3);
        QCOMPARE(w->Command3->text(), QStringLiteral("添加"));
        // Cancelling drops the new row, which the table never held.
        QCOMPARE(column(w, kName), (QStringList{"特急", "普通"}));
        QCOMPARE(editor(w), QStringLiteral("hidden"));
        QVERIFY(!w->Picture2->isVisible());
        QVERIFY(!w->Command4->isEnabled() && !w->Command5->isEnabled());
        QCOMPARE(stored().size(), 2);
        // No level is marked while none is shown, and Enter picks none.
        QVERIFY(!w->MSFlexGrid1->marksRow());
        QTest::keyClick(w->MSFlexGrid1, Qt::Key_Return);
        QCOMPARE(editor(w), QStringLiteral("hidden"));
        // The add given up, the last level picked is saved as itself.
        clickCell(w, 2, kLimit);
        w->Text1->setText(QStringLiteral("12"));
        click(w->Command4);
        // 保存 writes the new limit together with row number 2 as 序.
        QCOMPARE(stored(), (QStringList{"1|特急|4|NULL|NULL", "2|普通|12|NULL|NULL"}));
        QVERIFY(script.messages().isEmpty());
    }

    void newLevelIsStoredAsTyped() {
        addLevel(1, QStringLiteral("特急"), 4);
        InteractionScript script;
        Window* w = openLevels();
        click(w->Command3);
        // Set directly, since the name column has no filter. The apostrophes check that the name
        // is written unchanged.
        w->Text1->setText(QStringLiteral("O'Brien's 级"));
        QTest::keyClick(w->Text1, Qt::Key_Return);
        // Enter moved the editor to the limit, which is then typed key by key.
        w->Text1->clear();
        QTest::keyClicks(w->Text1, QStringLiteral("1.5"));
        click(w->Command4);
        // The new level's 序 is 2, and its ID, also 2, shows in the last grid column.
        QCOMPARE(stored().last(), QStringLiteral("2|O'Brien's 级|1.5|NULL|NULL"));
        QCOMPARE(gridRows(w).last(), QStringLiteral("2|O'Brien's 级|1.5|||2"));
        QCOMPARE(w->Command3->text(), QStringLiteral("添加"));
        QCOMPARE(editor(w), QStringLiteral("hidden"));

        // Saved, its name is read-only; its time limit and number follow the grid.
        clickCell(w, 2, kLimit);
        // '08' is read as a number, so it is stored and shown as 8.
        w->Text1->setText(QStringLiteral("08"));
        click(w->Command4);
        QCOMPARE(stored().last(), QStringLiteral("2|O'Brien's 级|8|NULL|NULL"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, kLimit), QStringLiteral("8"));
        QCOMPARE(editor(w), QStringLiteral("hidden"));
        QVERIFY(script.messages().isEmpty());
    }

    // The remaining levels are numbered as the grid shows them, so the next new level, which
    // takes its row number, repeats none.
    void deleteThenAdd_data() {
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("1, 2, 3") << QList<int>{1, 2, 3};
        QTest::newRow("with gaps") << QList<int>{2, 5, 9};
    }

    void deleteThenAdd() {
        QFETCH(QList<int>, numbers);
        // With gaps 2, 5 and 9, the delete renumbers the remaining two to 1 and 2 by grid row. The
        // new level then gets 3 and repeats no number.
        addLevel(numbers[0], QStringLiteral("特急"), 4);
        addLevel(numbers[1], QStringLiteral("加急"), 24);
        addLevel(numbers[2], QStringLiteral("普通"), 72);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 2, kLimit);
        // A middle level can be saved, deleted and moved in both directions.
        QCOMPARE(buttons(w), QStringLiteral("1111"));
        // A No answer keeps all three levels.
        script.expectMessage(QStringLiteral("是否要删除加急?"), ui::Answer::No);
        click(w->Command5);
        QCOMPARE(stored().size(), 3);
        script.expectMessage(QStringLiteral("是否要删除加急?"), ui::Answer::Yes);
        click(w->Command5);
        QCOMPARE(script.messages().last().icon, ui::Icon::None);
        QCOMPARE(script.messages().last().buttons, ui::Buttons::YesNo);
        QCOMPARE(stored(), (QStringList{"1|特急|4|NULL|NULL", "2|普通|72|NULL|NULL"}));
        // The grid's last column still shows IDs 1 and 3 after the middle level is gone.
        QCOMPARE(gridRows(w), (QStringList{"1|特急|4|||1", "2|普通|72|||3"}));
        QCOMPARE(editor(w), QStringLiteral("hidden"));
        QCOMPARE(buttons(w), QStringLiteral("0000"));
        // No level is marked while none is shown.
        QCOMPARE(QApplication::focusWidget(), w->MSFlexGrid1);
        QVERIFY(!testsupport::marksAnItem(w->MSFlexGrid1));

        click(w->Command3);
        w->Text1->setText(QStringLiteral("存档"));
        click(w->Command4);
        QCOMPARE(stored().last(), QStringLiteral("3|存档|0|NULL|NULL"));
        QCOMPARE(column(w, kName), (QStringList{"特急", "普通", "存档"}));
        QVERIFY(script.unexpected().isEmpty());
    }

    // While the question is up another console renames the level: the renamed level stays,
    // and the window lists what is stored.
    void deleteSparesARenamedLevel() {
        addLevel(1, QStringLiteral("特急"), 4);
        addLevel(2, QStringLiteral("普通"), 24);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 1, kLimit);
        // The callback runs while the question is showing. The rename therefore lands before the
        // delete, which finds no 特急 and removes nothing.
        script.expectMessage(QStringLiteral("是否要删除特急?"), ui::Answer::Yes, [] {
            gConn.exec(
                QStringLiteral("UPDATE XZ紧急程度 SET 紧急程度 = '加急' WHERE 紧急程度 = '特急'"));
        });
        script.expectMessage(QStringLiteral("该紧急程度已不存在或已被修改，列表将重新读取"));
        click(w->Command5);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stored(), (QStringList{"1|加急|4|NULL|NULL", "2|普通|24|NULL|NULL"}));
        QCOMPARE(column(w, kName), (QStringList{"加急", "普通"}));
    }

    void deleteTheOnlyLevel() {
        addLevel(1, QStringLiteral("特急"), 4);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 1, kName);
        script.expectMessage(QStringLiteral("是否要删除特急?"), ui::Answer::Yes);
        click(w->Command5);
        // Only the header row is left.
        QCOMPARE(w->MSFlexGrid1->Rows(), 1);
        QVERIFY(stored().isEmpty());
    }

    // Levels A, B and C are stored with 序 2, 5 and 9. Moving the first up or the last down changes
    // nothing. Middle down swaps B and C to rows 3 and 2 while A keeps 2, so by ID the numbers
    // read 2, 3, 2. Middle up gives B 1 and A 2, and C keeps 9.
    void moves_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("editedRow");
        // Stored as 2, 5, 9: only the two levels that change places take their new rows.
        QTest::newRow("first up") << 1 << 0 << QStringList{"A", "B", "C"}
                                  << QStringList{"2", "5", "9"} << 1;
        QTest::newRow("last down")
            << 3 << 1 << QStringList{"A", "B", "C"} << QStringList{"2", "5", "9"} << 3;
        QTest::newRow("middle down")
            << 2 << 1 << QStringList{"A", "C", "B"} << QStringList{"2", "3", "2"} << 3;
        QTest::newRow("middle up")
            << 2 << 0 << QStringList{"B", "A", "C"} << QStringList{"2", "1", "9"} << 1;
    }

    // addCaseRows makes one data row per LevelOrder, carrying the index that the test fetches.
    void actsOnTheLevelAsItStands_data() { testsupport::addCaseRows(levelOrders()); }
    void actsOnTheLevelAsItStands() {
        QFETCH(int, index);
        const LevelOrder& row = levelOrders()[index];
        // IDs 1 to 4 get these names in order, but only as many as the case has numbers.
        const char* names[] = {"特急", "加急", "急件", "平件"};
        for (qsizetype i = 0; i < row.numbers.size(); ++i) {
            addLevel(row.numbers[i], QString::fromUtf8(names[i]), 8);
        }
        InteractionScript script;
        Window* w = openLevels();
        // The act runs with the case's questions answered 是. A failure raised inside it ends the
        // test before the comparison.
        testsupport::actAnswering(script, testsupport::answeredYes(row.questions),
                                  [&] { row.act(w); });
        if (QTest::currentTestFailed()) {
            return;
        }
        const QString stored =
            testsupport::table(QStringLiteral("SELECT ID, 序 FROM XZ紧急程度 ORDER BY ID"))
                .join(QLatin1Char(' '));
        // The grid's names and the stored numbers are compared in a single check, so a mismatch
        // shows both.
        QCOMPARE((testsupport::Seen{testsupport::columnText(w->MSFlexGrid1, kName), stored}),
                 (testsupport::Seen{row.listed, row.stored}));
    }

    void moves() {
        QFETCH(int, row);
        QFETCH(int, button);
        QFETCH(QStringList, names);
        QFETCH(QStringList, numbers);
        QFETCH(int, editedRow);
        addLevel(2, QStringLiteral("A"), 1);
        addLevel(5, QStringLiteral("B"), 2);
        addLevel(9, QStringLiteral("C"), 3);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, row, kLimit);
        click(w->Command8[button]);
        QCOMPARE(column(w, kName), names);
        // Column 0 always counts positions 1 to 3, whatever the stored numbers are.
        QCOMPARE(column(w, 0), (QStringList{"1", "2", "3"}));
        QStringList byId;
        for (const QString& level : stored()) {
            byId << level.section(QLatin1Char('|'), 0, 0);
        }
        QCOMPARE(byId, numbers);
        // The editor follows the level in the same column.
        QCOMPARE(editor(w), QStringLiteral("%1,2").arg(editedRow));
        QCOMPARE(w->Text1->text(), w->MSFlexGrid1->TextMatrix(editedRow, kLimit));
        QVERIFY(script.messages().isEmpty());
    }

    // An edit not yet saved moves with its level and stays unsaved: the table keeps what it
    // held, a 保存 on another level leaves it, and a 保存 on its own level writes it.
    void unsavedEditMovesWithItsLevel_data() {
        QTest::addColumn<bool>("itself");
        QTest::newRow("上移 on the edited level") << true;
        QTest::newRow("下移 of the level above it") << false;
    }
    void unsavedEditMovesWithItsLevel() {
        QFETCH(bool, itself);
        addLevel(1, QStringLiteral("特急"), 4);
        addLevel(2, QStringLiteral("普通"), 72.5);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 2, kLimit);
        w->Text1->clear();
        // 99 goes only into the grid cell of 普通 on row 2.
        QTest::keyClicks(w->Text1, QStringLiteral("99"));
        if (itself) {
            click(w->Command8[0]);
        } else {
            clickCell(w, 1, kLimit);
            // 特急 moves down and takes the editor to row 2. Its 保存 writes 特急 alone, so 普通's 99
            // stays unsaved.
            click(w->Command8[1]);
            QCOMPARE(editor(w), QStringLiteral("2,2"));
            click(w->Command4);
        }
        QCOMPARE(gridRows(w), (QStringList{"1|普通|99|||2", "2|特急|4|||1"}));
        // By ID, 特急 now has 序 2 and 普通 has 1, but 普通's limit is still 72.5.
        QCOMPARE(stored(), (QStringList{"2|特急|4|NULL|NULL", "1|普通|72.5|NULL|NULL"}));
        clickCell(w, 1, kLimit);
        // Back on 普通, the editor picks up the unsaved 99 from its cell.
        QCOMPARE(w->Text1->text(), QStringLiteral("99"));
        click(w->Command4);
        QCOMPARE(stored(), (QStringList{"2|特急|4|NULL|NULL", "1|普通|99|NULL|NULL"}));
        QVERIFY(script.messages().isEmpty());
    }

    // A limit the table cannot take is refused in the save's box before anything is written;
    // the row, the editor and add mode stay.
    void limitThatIsNoNumber_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("limit");
        QTest::newRow("saved level, empty") << false << "";
        QTest::newRow("saved level, pasted text") << false << "12小时";
        QTest::newRow("new level, empty") << true << "";
        QTest::newRow("new level, a lone point") << true << ".";
        QTest::newRow("saved level, a decimal comma") << false << "1,5";
    }

    void limitThatIsNoNumber() {
        QFETCH(bool, adding);
        QFETCH(QString, limit);
        addLevel(1, QStringLiteral("特急"), 4);
        InteractionScript script;
        Window* w = openLevels();
        if (adding) {
            // In add mode a click anywhere edits the new row, so the editor lands on row 2's
            // limit.
            click(w->Command3);
            w->Text1->setText(QStringLiteral("新级别"));
        }
        clickCell(w, 1, kLimit);
        // setText skips the key filter, so texts the filter would block reach the cell exactly as
        // given.
        w->Text1->setText(limit);
        script.expectMessage(QStringLiteral("不是数字"));
        click(w->Command4);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().last().icon, ui::Icon::None);
        QVERIFY(script.messages().last().title.isEmpty());
        QCOMPARE(stored(), QStringList{"1|特急|4|NULL|NULL"});
        const int row = adding ? 2 : 1;
        QCOMPARE(editor(w), QStringLiteral("%1,2").arg(row));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(row, kLimit), limit);
        QCOMPARE(w->Command3->text(), adding ? QStringLiteral("取消添加") : QStringLiteral("添加"));
        // In add mode the new row survives the refusal; otherwise only the saved level is there.
        QCOMPARE(w->MSFlexGrid1->Rows(), row + 1);
    }

    void duplicateNameRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("the same name") << "特急";
        QTest::newRow("trailing blanks") << "特急  ";
        QTest::newRow("other letter case") << "URGENT";
    }

    void duplicateNameRefused() {
        QFETCH(QString, name);
        addLevel(1, QStringLiteral("特急"), 4);
        // 'URGENT' collides with 'Urgent' and '特急  ' with '特急'. Names are compared trimmed and
        // without letter case.
        addLevel(2, QStringLiteral("Urgent"), 8);
        InteractionScript script;
        Window* w = openLevels();
        click(w->Command3);
        w->Text1->setText(name);
        script.expectMessage(QStringLiteral("注意：紧急程度不能名称重复"));
        click(w->Command4);
        QCOMPARE(stored().size(), 2);
        QCOMPARE(w->Command3->text(), QStringLiteral("取消添加"));
        // The refused name stays in the new third row.
        QCOMPARE(w->MSFlexGrid1->TextMatrix(3, kName), name);
    }

    void chooserDropsStoppedPosts() {
        addLevel(1, QStringLiteral("特急"), 4, QStringLiteral("总经理|已撤岗"),
                 QStringLiteral("P01|P09"));
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 1, kPosts);
        QCOMPARE(editor(w), QStringLiteral("1,3 locked"));
        QVERIFY(w->Command7->isVisible());
        click(w->Command7);
        QVERIFY(w->Picture1->isVisible());
        // Every live post, of a known category or not; the stopped one is not offered.
        QVERIFY(w->TreeView1->Node(QStringLiteral("GP05")) != nullptr);
        QVERIFY(w->TreeView1->Node(QStringLiteral("GP09")) == nullptr);
        // Only the live P01 starts ticked, because P09 has no node to tick.
        QCOMPARE(ticked(w->TreeView1), QStringList{"GP01"});
        click(w->Command1);
        QVERIFY(!w->Picture1->isVisible());
        // Confirming writes only what is ticked, so the stopped P09 drops out of both the names
        // and the codes.
        QCOMPARE(stored(), QStringList{"1|特急|4|总经理|P01"});
        QCOMPARE(gridRows(w), QStringList{"1|特急|4|总经理|P01|1"});
        QVERIFY(script.messages().isEmpty());
    }

    // The level's posts are in view when the chooser opens: their departments are open.
    void chooserShowsTheTickedPosts() {
        addLevel(1, QStringLiteral("特急"), 4, QStringLiteral("会计|物业 经理"),
                 QStringLiteral("P02|P04"));
        addLevel(2, QStringLiteral("普通"), 24);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 1, kPosts);
        click(w->Command7);
        for (const QString& key :
             {QStringLiteral("$01"), QStringLiteral("$0101"), QStringLiteral("$0102")}) {
            QVERIFY2(w->TreeView1->Node(key)->Expanded(), qPrintable(key));
        }
        const QRect first =
            w->TreeView1->visualItemRect(w->TreeView1->Node(QStringLiteral("GP02")));
        QVERIFY(!first.isEmpty());
        // The first ticked post lies wholly inside the visible area.
        QVERIFY(w->TreeView1->viewport()->rect().contains(first));
        click(w->Command2);

        // A level without posts opens nothing more than it found.
        w->TreeView1->Node(QStringLiteral("$0101"))->setExpanded(false);
        clickCell(w, 2, kPosts);
        click(w->Command7);
        QVERIFY(!w->TreeView1->Node(QStringLiteral("$0101"))->Expanded());
        QVERIFY(ticked(w->TreeView1).isEmpty());
        QVERIFY(script.messages().isEmpty());
    }

    // Ticks are given as GP04 then GP02, yet the names and the codes come out in matching order,
    // P02 first, so each name pairs with its code. The blank inside '物业 经理' survives. An empty
    // choice, or departments alone, store NULL for both columns.
    void chooserStoresWholeNames_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a name with a blank") << QStringList{"GP04", "GP02"} << "会计|物业 经理"
                                             << "1|特急|4|会计|物业 经理|P02|P04";
        QTest::newRow("nothing ticked") << QStringList{} << ""
                                        << "1|特急|4|NULL|NULL";
        QTest::newRow("departments ticked only") << QStringList{"$01", "$0101"} << ""
                                                 << "1|特急|4|NULL|NULL";
    }

    void chooserStoresWholeNames() {
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        addLevel(1, QStringLiteral("特急"), 4, QStringLiteral("总经理"), QStringLiteral("P01"));
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 1, kPosts);
        click(w->Command7);
        tick(w->TreeView1, keys);
        click(w->Command1);
        QCOMPARE(stored(), QStringList{expected});
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, kPosts), shown);
        // The editor on the posts cell shows them too.
        QCOMPARE(w->Text1->text(), shown);
        QVERIFY(script.messages().isEmpty());
    }

    // 确定 writes the posts of the level the chooser was opened on, whatever cell the user
    // clicked meanwhile, and leaves that cell alone.
    void confirmAfterClickingATimeLimit() {
        addLevel(1, QStringLiteral("特急"), 4);
        addLevel(2, QStringLiteral("普通"), 24);
        InteractionScript script;
        Window* w = openLevels();
        clickCell(w, 1, kPosts);
        click(w->Command7);
        // The chooser stays open while another cell is clicked. The limit typed there is not
        // written by 确定.
        clickCell(w, 2, kLimit);
        QVERIFY(w->Picture1->isVisible());
        w->Text1->setText(QStringLiteral("36"));
        tick(w->TreeView1, {QStringLiteral("GP02")});
        click(w->Command1);
        QCOMPARE(stored(), (QStringList{"1|特急|4|会计|P02", "2|普通|24|NULL|NULL"}));
        QCOMPARE(gridRows(w), (QStringList{"1|特急|4|会计|P02|1", "2|普通|36|||2"}));
        QCOMPARE(w->Text1->text(), QStringLiteral("36"));

        // The chooser follows its level when a move puts it elsewhere.
        clickCell(w, 1, kPosts);
        click(w->Command7);
        // Clicking 特急's limit and then down moves 特急 to row 2 while the chooser is still open on
        // it.
        clickCell(w, 1, kLimit);
        click(w->Command8[1]);
        tick(w->TreeView1, {QStringLiteral("GP03")});
        click(w->Command1);
        // The posts go to 特急, ID 1, now at 序 2. 普通's unsaved 36 was never written, so the table
        // still holds 24.
        QCOMPARE(stored(), (QStringList{"2|特急|4|出纳|P03", "1|普通|24|NULL|NULL"}));
        QVERIFY(script.messages().isEmpty());
    }

    void chooserOnANewLevelInsertsIt() {
        InteractionScript script;
        Window* w = openLevels();
        // No levels are stored, so the new one is row 1.
        click(w->Command3);
        w->Text1->setText(QStringLiteral("特急"));
        clickCell(w, 1, kPosts);
        click(w->Command7);
        QVERIFY(ticked(w->TreeView1).isEmpty());
        tick(w->TreeView1, {QStringLiteral("GP01")});
        click(w->Command1);
        // Confirming the chooser on an unsaved level inserts it with the default limit 0 and ends
        // add mode.
        QCOMPARE(stored(), QStringList{"1|特急|0|总经理|P01"});
        QCOMPARE(w->Command3->text(), QStringLiteral("添加"));
        QVERIFY(!w->Picture1->isVisible());
        QVERIFY(script.messages().isEmpty());
    }

    // Another user deleted a level meanwhile: nothing is written (a move changes neither
    // level), the window says so and lists what is stored.
    void levelGoneMeanwhile_data() {
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("left");
        QTest::newRow("保存") << "特急"
                              << "save"
                              << "2|普通|24|NULL|NULL";
        QTest::newRow("the level moved") << "特急"
                                         << "down"
                                         << "2|普通|24|NULL|NULL";
        QTest::newRow("the level it moves past") << "普通"
                                                 << "down"
                                                 << "1|特急|4|NULL|NULL";
    }
    void levelGoneMeanwhile() {
        QFETCH(QString, gone);
        QFETCH(QString, action);
        QFETCH(QString, left);
        addLevel(1, QStringLiteral("特急"), 4);
        addLevel(2, QStringLiteral("普通"), 24);
        InteractionScript script;
        Window* w = openLevels();
        // Deleted after the window loaded, so the grid still lists both levels.
        gConn.exec(QStringLiteral("DELETE FROM XZ紧急程度 WHERE 紧急程度 = ?"), {gone});
        clickCell(w, 1, kLimit);
        script.expectMessage(QStringLiteral("该紧急程度已不存在或已被修改，列表将重新读取"));
        if (action == QStringLiteral("save")) {
            w->Text1->setText(QStringLiteral("5"));
            click(w->Command4);
        } else {
            // 特急 down would swap it with 普通. With either of them gone, neither row is changed.
            click(w->Command8[1]);
        }
        QCOMPARE(script.pending(), 0);
        QCOMPARE(stored(), QStringList{left});
        // The reload lists only the level that is left, and the editor is hidden.
        QCOMPARE(column(w, kName), QStringList{left.section(QLatin1Char('|'), 1, 1)});
        QCOMPARE(editor(w), QStringLiteral("hidden"));
    }

    // With the connection gone, a save, a delete or a move shows the failure's description;
    // the edits stay on screen and nothing is written.
    void droppedConnection() {
        addLevel(1, QStringLiteral("特急"), 4);
        addLevel(2, QStringLiteral("普通"), 24);
        InteractionScript script;
        Window* w = openLevels();
        // Kept so it can be restored after dropConnection.
        const QString connection = gConnString;
        clickCell(w, 1, kLimit);
        w->Text1->setText(QStringLiteral("9"));
        dropConnection();
        // Any text is accepted, because the failure's description is not fixed.
        script.expectMessage(QString());
        click(w->Command4);
        QCOMPARE(script.messages().last().icon, ui::Icon::None);
        QVERIFY(script.messages().last().title.isEmpty());
        QVERIFY(!script.messages().last().text.isEmpty());
        // The typed 9 stays in the cell, and the editor stays on it.
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, kLimit), QStringLiteral("9"));
        QCOMPARE(editor(w), QStringLiteral("1,2"));

        script.expectMessage(QStringLiteral("是否要删除特急?"), ui::Answer::Yes);
        script.expectMessage(QString());
        click(w->Command5);
        // The header plus both levels remain, so the failed delete removed no row.
        QCOMPARE(w->MSFlexGrid1->Rows(), 3);

        script.expectMessage(QString());
        click(w->Command8[1]);
        // The failed move leaves the order as it was.
        QCOMPARE(column(w, kName), (QStringList{"特急", "普通"}));

        gConnString = connection;
        // Reopened with the saved string so that stored() can read the table and show nothing was
        // written.
        gConn.open(gConnString);
        QCOMPARE(stored(), (QStringList{"1|特急|4|NULL|NULL", "2|普通|24|NULL|NULL"}));
        QVERIFY(script.unexpected().isEmpty());
    }
};

QELMORA_TEST_SUITE(TestUrgencyLevels)
#include "tst_urgency_levels.moc"
