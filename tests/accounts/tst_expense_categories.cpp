#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "suite.h"

#include "accounts/account_picker.h"
#include "accounts/expense_categories.h"
#include "accounts_fixture.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "open_windows.h"
#include "platform/flex_grid.h"
#include "platform/form.h"
#include "platform/tree_view.h"
#include "session/shared_connection.h"
#include "shell/main_window.h"
#include "window_test.h"
#include "write_between.h"

using platform::FlexGrid;
using testaccounts::addAccount;
using testaccounts::addCategory;
using testaccounts::table;
using testsupport::FixtureDb;
using testsupport::InteractionScript;

namespace {

using Window = frm会计科目类别设置;

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

Window* open() {
    MDIForm1& main = MDIForm1::instance();
    main.show();
    QApplication::setActiveWindow(&main);
    main.menuItem(QStringLiteral("会计科目类别设置"))->trigger();
    return platform::forms::existing<Window>();
}

void clickCell(FlexGrid* grid, int row, int col) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
}

// A row's texts joined by "|".
QString rowText(const FlexGrid* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->Cols(); ++c) {
        cells << grid->TextMatrix(row, c);
    }
    return cells.join(QLatin1Char('|'));
}

QStringList rows(const FlexGrid* grid) {
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r) {
        out << rowText(grid, r);
    }
    return out;
}

QColor colour(const FlexGrid* grid, int row, int col) {
    const QVariant v = grid->model()->index(row, col).data(Qt::ForegroundRole);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

// Where a floating control stands, against the cell it belongs to (window coordinates).
QRect inWindow(const QWidget* w, const QWidget* window) {
    return {w->mapTo(window, QPoint()), w->size()};
}

QRect cellInWindow(const FlexGrid* grid, int row, int col, const QWidget* window) {
    const QRect cell = grid->cellRect(row, col);
    return {grid->viewport()->mapTo(window, cell.topLeft()), cell.size()};
}

frm会计科目浏览* picker() {
    return platform::forms::existing<frm会计科目浏览>();
}

void choose(const QString& code) {
    platform::TreeView* tree = picker()->TreeView1;
    platform::TreeNode* node = tree->Node(QLatin1Char('$') + code);
    QVERIFY(node != nullptr);
    node->EnsureVisible();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    picker()->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList categories() {
    return table(QStringLiteral("SELECT 类别, 终止, 税额科目 FROM 科目类别 ORDER BY ID"));
}

QStringList links() {
    return table(
        QStringLiteral("SELECT 类别, 科目代号, 科目名称 FROM 科目类别对应科目 ORDER BY ID"));
}

void addLink(const QString& category, const QString& code, const QString& name) {
    gConn.exec(
        QStringLiteral("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES (?, ?, ?)"),
        {category, code, name});
}

}  // namespace

class TestExpenseCategories : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> db_;

private slots:
    void init() {
        db_ = std::make_unique<FixtureDb>();
        addAccount(QStringLiteral("2221"), QStringLiteral("应交税费"));
        addAccount(QStringLiteral("222101"), QStringLiteral("进项税额"), QStringLiteral("2221"));
        addAccount(QStringLiteral("6602"), QStringLiteral("管理费用"));
        addAccount(QStringLiteral("660201"), QStringLiteral("办公费"), QStringLiteral("6602"));
        addAccount(QStringLiteral("660202"), QStringLiteral("差旅费"), QStringLiteral("6602"));
        addAccount(QStringLiteral("66020301"), QStringLiteral("招待费"), QStringLiteral("6602"));
    }

    void cleanup() { testsupport::endWindowTest(db_); }

    void emptyTableOpensWithTheEmptyRow() {
        InteractionScript script;
        Window* w = open();
        QVERIFY(w != nullptr && w->isVisible());
        QCOMPARE(w->caption(), QStringLiteral("费用类别设置"));
        QCOMPARE(rowText(w->MSFlexGrid1, 0),
                 QStringLiteral("序|科目类别|税额科目|对应科目|处理|处理"));
        QCOMPARE(rows(w->MSFlexGrid1), QStringList{"1||||保存|"});
        QCOMPARE(colour(w->MSFlexGrid1, 1, 4), QColor());
        QCOMPARE(w->MSFlexGrid1->RowData(1), 0);
        QVERIFY(w->Text1->isVisible());
        QCOMPARE(inWindow(w->Text1, w), cellInWindow(w->MSFlexGrid1, 1, 1, w));
        QVERIFY(!w->Picture1->isVisible());
        QVERIFY(!w->Command2->isVisible());
        QCOMPARE(w->Check1->text(), QStringLiteral("显示已终止的类别"));

        // The menu item again brings the window forward without reading the table again.
        addCategory(QStringLiteral("办公费用"), QVariant());
        QCOMPARE(open(), w);
        QCOMPARE(rows(w->MSFlexGrid1), QStringList{"1||||保存|"});
    }

    void listing_data() {
        QTest::addColumn<bool>("stoppedToo");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("live only") << false
                                   << QStringList{"1|办公费用|222101 进项税额|设置|保存|终止",
                                                  "2|失效税额|9999 |设置|保存|终止",
                                                  "3|差旅费用| |设置|保存|终止", "4||||保存|"};
        // A NULL flag is listed as live among all, and left out of the live list.
        QTest::newRow("stopped too") << true
                                     << QStringList{"1|办公费用|222101 进项税额|设置|保存|终止",
                                                    "2|失效税额|9999 |设置|保存|终止",
                                                    "3|差旅费用| |设置|保存|终止",
                                                    "4|无标记| |设置|保存|终止",
                                                    "5|旧类别| |设置|保存|启用",
                                                    "6||||保存|"};
    }
    void listing() {
        QFETCH(bool, stoppedToo);
        QFETCH(QStringList, expected);
        InteractionScript script;
        addCategory(QStringLiteral("失效税额"), QStringLiteral("9999"));
        addCategory(QStringLiteral("旧类别"), QVariant(), 1);
        addCategory(QStringLiteral("办公费用"), QStringLiteral("222101"));
        addCategory(QStringLiteral("差旅费用"), QVariant());
        gConn.exec(QStringLiteral("INSERT INTO 科目类别 (类别, 终止) VALUES ('无标记', NULL)"));
        Window* w = open();
        if (stoppedToo) {
            QTest::mouseClick(w->Check1, Qt::LeftButton);
        }
        QCOMPARE(rows(w->MSFlexGrid1), expected);
        const int last = w->MSFlexGrid1->Rows() - 1;
        for (int r = 1; r < last; ++r) {
            QCOMPARE(colour(w->MSFlexGrid1, r, 3), kBlue);
            QCOMPARE(colour(w->MSFlexGrid1, r, 4), kBlue);
            const bool stopped = w->MSFlexGrid1->TextMatrix(r, 5) == QStringLiteral("启用");
            QCOMPARE(colour(w->MSFlexGrid1, r, 5), stopped ? kGreen : kRed);
            QVERIFY(w->MSFlexGrid1->RowData(r) > 0);
        }
        QCOMPARE(inWindow(w->Text1, w), cellInWindow(w->MSFlexGrid1, last, 1, w));
    }

    // The empty row below a long list is brought into view with its editor over it.
    void aLongList() {
        InteractionScript script;
        for (int i = 10; i < 60; ++i) {
            addCategory(QStringLiteral("类别%1").arg(i), QVariant());
            addLink(QStringLiteral("类别10"), QString::number(6602000 + i), QStringLiteral("科目"));
        }
        Window* w = open();
        const int last = w->MSFlexGrid1->Rows() - 1;
        QCOMPARE(last, 51);
        const QRect editor = inWindow(w->Text1, w);
        QCOMPARE(editor, cellInWindow(w->MSFlexGrid1, last, 1, w));
        QVERIFY(inWindow(w->MSFlexGrid1->viewport(), w).contains(editor));
        w->Text1->setText(QStringLiteral("类别60"));
        clickCell(w->MSFlexGrid1, last, 4);
        QCOMPARE(inWindow(w->Text1, w), cellInWindow(w->MSFlexGrid1, last + 1, 1, w));
        QVERIFY(inWindow(w->MSFlexGrid1->viewport(), w).contains(inWindow(w->Text1, w)));
        QCOMPARE(categories().last(), QStringLiteral("类别60|0|NULL"));

        w->MSFlexGrid1->setTopRow(1);
        clickCell(w->MSFlexGrid1, 1, 3);
        FlexGrid* g = w->MSFlexGrid2;
        QCOMPARE(g->Rows(), 52);
        const QRect button = inWindow(w->Command1, w);
        QVERIFY(w->Command1->isVisible());
        QCOMPARE(button.right(), cellInWindow(g, 51, 2, w).right());
        QCOMPARE(button.top(), cellInWindow(g, 51, 2, w).top());
        QVERIFY(inWindow(g->viewport(), w).contains(button.topRight()));
    }

    void savingANewCategory() {
        InteractionScript script;
        addCategory(QStringLiteral("差旅费用"), QVariant());
        Window* w = open();
        QCOMPARE(w->Text1->text(), QString());
        w->Text1->setText(QStringLiteral(" 办公费用 "));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 1), QStringLiteral(" 办公费用 "));
        clickCell(w->MSFlexGrid1, 2, 4);
        QCOMPARE(categories(), (QStringList{"差旅费用|0|NULL", " 办公费用 |0|NULL"}));
        const qint64 id =
            gConn.scalar(QStringLiteral("SELECT ID FROM 科目类别 WHERE 类别 = ' 办公费用 '"))
                .toLongLong();
        QCOMPARE(w->MSFlexGrid1->RowData(2), id);
        // It stays at the bottom until the list is read again; the new empty row has no number.
        QCOMPARE(rows(w->MSFlexGrid1), (QStringList{"1|差旅费用| |设置|保存|终止",
                                                    "2| 办公费用 ||设置|保存|终止", "||||保存|"}));
        QCOMPARE(colour(w->MSFlexGrid1, 2, 5), kRed);
        QCOMPARE(colour(w->MSFlexGrid1, 3, 4), QColor());
        QCOMPARE(w->MSFlexGrid1->RowData(3), 0);
        QVERIFY(w->Text1->isVisible());
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(inWindow(w->Text1, w), cellInWindow(w->MSFlexGrid1, 3, 1, w));

        // Its links work at once: it is stopped by its own identity's name.
        script.expectMessage(QStringLiteral("确认要终止 办公费用 这个类别?"), ui::Answer::Yes);
        clickCell(w->MSFlexGrid1, 2, 5);
        QCOMPARE(categories(), (QStringList{"差旅费用|0|NULL", " 办公费用 |1|NULL"}));

        QTest::mouseClick(w->Check1, Qt::LeftButton);
        QCOMPARE(rows(w->MSFlexGrid1), (QStringList{"1| 办公费用 | |设置|保存|启用",
                                                    "2|差旅费用| |设置|保存|终止", "3||||保存|"}));
        QCOMPARE(script.pending(), 0);
    }

    void refusedNames_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name on the empty row") << 3 << ""
                                                     << "请输入类别";
        QTest::newRow("blanks only") << 3 << "   "
                                     << "请输入类别";
        QTest::newRow("a listed name") << 3 << "差旅费用"
                                       << "差旅费用有重复，请输入新的类别";
        QTest::newRow("another row's name on a saved row") << 1 << "差旅费用"
                                                           << "差旅费用有重复，请输入新的类别";
        QTest::newRow("a stopped category not listed") << 3 << "培训费用"
                                                       << "培训费用有重复，请输入新的类别";
        QTest::newRow("differing only by case and trailing blanks")
            << 3 << "abc  "
            << "abc  有重复，请输入新的类别";
    }
    void refusedNames() {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, message);
        InteractionScript script;
        addCategory(QStringLiteral("ABC"), QVariant());
        addCategory(QStringLiteral("差旅费用"), QVariant());
        addCategory(QStringLiteral("培训费用"), QVariant(), 1);
        Window* w = open();
        const QStringList before = categories();
        clickCell(w->MSFlexGrid1, row, 1);
        w->Text1->setText(name);
        script.expectMessage(message);
        clickCell(w->MSFlexGrid1, row, 4);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().front().text, message);
        QCOMPARE(script.messages().front().title, QString());
        QCOMPARE(script.messages().front().icon, ui::Icon::None);
        QCOMPARE(categories(), before);
        QCOMPARE(w->MSFlexGrid1->Rows(), 4);
    }

    void savingASavedRow() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QStringLiteral("222101"));
        addCategory(QStringLiteral("失效税额"), QStringLiteral("9999"));
        addLink(QStringLiteral("办公费用"), QStringLiteral("660201"), QStringLiteral("办公费"));
        Window* w = open();
        // Unchanged rows are written all the same, and a tax code the chart lost is kept.
        gConn.exec(QStringLiteral("UPDATE 科目类别 SET 税额科目 = '2221'"));
        clickCell(w->MSFlexGrid1, 1, 4);
        clickCell(w->MSFlexGrid1, 2, 4);
        QCOMPARE(categories(), (QStringList{"办公费用|0|222101", "失效税额|0|9999"}));

        // A rename changes the one row; its accounts stay under the old name.
        clickCell(w->MSFlexGrid1, 1, 1);
        w->Text1->setText(QStringLiteral("行政费用"));
        clickCell(w->MSFlexGrid1, 1, 4);
        QCOMPARE(categories(), (QStringList{"行政费用|0|222101", "失效税额|0|9999"}));
        QCOMPARE(links(), QStringList{"办公费用|660201|办公费"});
        clickCell(w->MSFlexGrid1, 1, 3);
        QVERIFY(w->Picture1->isVisible());
        QCOMPARE(w->Label1->text(), QStringLiteral("【行政费用】 对应科目设置"));
        QCOMPARE(rows(w->MSFlexGrid2), QStringList{"1|||保存"});
    }

    void taxAccountThroughThePicker() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        addCategory(QStringLiteral("差旅费用"), QStringLiteral("222101"));
        Window* w = open();
        clickCell(w->MSFlexGrid1, 1, 2);
        QVERIFY(w->Command2->isVisible());
        QVERIFY(!w->Text1->isVisible());
        const QRect cell = cellInWindow(w->MSFlexGrid1, 1, 2, w);
        const QRect button = inWindow(w->Command2, w);
        QCOMPARE(button.right(), cell.right());
        QCOMPARE(button.top(), cell.top());

        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QVERIFY(!w->Command2->isVisible());
        QVERIFY(picker() != nullptr && picker()->isVisible());
        QCOMPARE(picker()->Tag, QStringLiteral("科目类别设置(税额)"));
        choose(QStringLiteral("222101"));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 2), QStringLiteral("222101 进项税额"));
        QCOMPARE(categories(), (QStringList{"办公费用|0|NULL", "差旅费用|0|222101"}));
        clickCell(w->MSFlexGrid1, 1, 4);
        QCOMPARE(categories(), (QStringList{"办公费用|0|222101", "差旅费用|0|222101"}));

        // 取消 empties the cell of the row whose button opened the picker, wherever the current
        // cell has gone since; saving then stores NULL.
        clickCell(w->MSFlexGrid1, 1, 2);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        clickCell(w->MSFlexGrid1, 2, 1);
        picker()->Command2->click();
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 2), QString());
        QCOMPARE(w->MSFlexGrid1->TextMatrix(2, 2), QStringLiteral("222101 进项税额"));
        clickCell(w->MSFlexGrid1, 1, 4);
        QCOMPARE(categories(), (QStringList{"办公费用|0|NULL", "差旅费用|0|222101"}));
    }

    void stopAndRestart() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        addCategory(QStringLiteral("差旅费用"), QVariant());
        Window* w = open();

        script.expectMessage(QStringLiteral("确认要终止办公费用这个类别?"), ui::Answer::No);
        clickCell(w->MSFlexGrid1, 1, 5);
        QCOMPARE(categories(), (QStringList{"办公费用|0|NULL", "差旅费用|0|NULL"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 5), QStringLiteral("终止"));

        // An unsaved edit of the name changes nothing of what is stopped.
        clickCell(w->MSFlexGrid1, 1, 1);
        w->Text1->setText(QStringLiteral("差旅费用"));
        script.expectMessage(QStringLiteral("确认要终止办公费用这个类别?"), ui::Answer::Yes);
        clickCell(w->MSFlexGrid1, 1, 5);
        QCOMPARE(categories(), (QStringList{"办公费用|1|NULL", "差旅费用|0|NULL"}));
        // Hidden stopped categories or not, the row stays, its link now green "启用".
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 5), QStringLiteral("启用"));
        QCOMPARE(colour(w->MSFlexGrid1, 1, 5), kGreen);

        script.expectMessage(QStringLiteral("确认要再次启用办公费用这个类别?"), ui::Answer::Yes);
        clickCell(w->MSFlexGrid1, 1, 5);
        QCOMPARE(categories(), (QStringList{"办公费用|0|NULL", "差旅费用|0|NULL"}));
        QCOMPARE(w->MSFlexGrid1->TextMatrix(1, 5), QStringLiteral("终止"));
        QCOMPARE(colour(w->MSFlexGrid1, 1, 5), kRed);
        QCOMPARE(script.messages().size(), 3);
        for (const ui::MessageCall& call : script.messages()) {
            QCOMPARE(call.buttons, ui::Buttons::YesNo);
            QCOMPARE(call.icon, ui::Icon::None);
            QCOMPARE(call.title, QString());
        }
    }

    // Clicks that must leave every row alone: the empty row's empty links, the headings.
    void clicksThatDoNothing() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        Window* w = open();
        gConn.exec(QStringLiteral("UPDATE 科目类别 SET 税额科目 = '2221'"));
        clickCell(w->MSFlexGrid1, 2, 3);
        clickCell(w->MSFlexGrid1, 2, 5);
        // The current cell is a live one (the name, the stop link): a click on a heading or a
        // row number must not act on it.
        clickCell(w->MSFlexGrid1, 1, 1);
        QVERIFY(w->Text1->isVisible());
        clickCell(w->MSFlexGrid1, 0, 1);
        QVERIFY(!w->Text1->isVisible());
        clickCell(w->MSFlexGrid1, 1, 0);
        QVERIFY(!w->Text1->isVisible());
        w->MSFlexGrid1->setCol(5);
        clickCell(w->MSFlexGrid1, 0, 4);
        clickCell(w->MSFlexGrid1, 0, 5);
        QVERIFY(!w->Picture1->isVisible());
        QCOMPARE(categories(), QStringList{"办公费用|0|2221"});
        QVERIFY(script.messages().isEmpty());
    }

    void reloadDropsUnsavedEdits() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        Window* w = open();
        clickCell(w->MSFlexGrid1, 1, 1);
        w->Text1->setText(QStringLiteral("改名"));
        clickCell(w->MSFlexGrid1, 1, 3);
        QVERIFY(w->Picture1->isVisible());
        QCOMPARE(w->Label1->text(), QStringLiteral("【办公费用】 对应科目设置"));
        QTest::mouseClick(w->Check1, Qt::LeftButton);
        QVERIFY(!w->Picture1->isVisible());
        QCOMPARE(rows(w->MSFlexGrid1), (QStringList{"1|办公费用| |设置|保存|终止", "2||||保存|"}));
        QCOMPARE(categories(), QStringList{"办公费用|0|NULL"});
    }

    void aRowGoneIsReadAgain() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        addCategory(QStringLiteral("差旅费用"), QVariant());
        Window* w = open();
        gConn.exec(QStringLiteral("DELETE FROM 科目类别 WHERE 类别 = '办公费用'"));
        script.expectMessage(QStringLiteral("该类别已不存在"));
        clickCell(w->MSFlexGrid1, 1, 4);
        QCOMPARE(rows(w->MSFlexGrid1), (QStringList{"1|差旅费用| |设置|保存|终止", "2||||保存|"}));
        QCOMPARE(categories(), QStringList{"差旅费用|0|NULL"});
    }

    // Between the read of the clicked category and the read of its accounts another console
    // removes it and adds its name again, as another category: the accounts filed under the name
    // are now the new one's, and none is listed; the user is told once and the list is read
    // again.
    void accountsOfANameAddedAgainAreNotListed() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        addLink(QStringLiteral("办公费用"), QStringLiteral("660202"), QStringLiteral("差旅费"));
        Window* w = open();
        const testsupport::WriteBetween other(
            *db_,
            testsupport::WriteBetween::After{QStringLiteral("Select 类别 From 科目类别 Where ID")},
            QStringLiteral("UPDATE 科目类别 SET ID = ID + 100 WHERE 类别 = '办公费用'"));
        script.expectMessage(QStringLiteral("该类别已不存在，列表将重新读取"));
        clickCell(w->MSFlexGrid1, 1, 3);
        QVERIFY(other.written());
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(!w->Picture1->isVisible());
        QVERIFY(!rows(w->MSFlexGrid2).join(QLatin1Char(' ')).contains(QStringLiteral("660202")));
        QCOMPARE(rows(w->MSFlexGrid1), (QStringList{"1|办公费用| |设置|保存|终止", "2||||保存|"}));
    }

    // While the question is up another console deletes the category and adds its name again:
    // the new category is not stopped.
    void stoppingSparesANameAddedAgain() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        addCategory(QStringLiteral("差旅费用"), QVariant());
        Window* w = open();
        script.expectMessage(QStringLiteral("确认要终止办公费用这个类别?"), ui::Answer::Yes, [] {
            gConn.exec(QStringLiteral("DELETE FROM 科目类别 WHERE 类别 = '办公费用'"));
            addCategory(QStringLiteral("办公费用"), QStringLiteral("2221"));
        });
        script.expectMessage(QStringLiteral("该类别已不存在"));
        clickCell(w->MSFlexGrid1, 1, 5);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(categories(), (QStringList{"差旅费用|0|NULL", "办公费用|0|2221"}));
        QCOMPARE(rows(w->MSFlexGrid1), (QStringList{"1|办公费用|2221 应交税费|设置|保存|终止",
                                                    "2|差旅费用| |设置|保存|终止", "3||||保存|"}));
    }

    // While the question is up another console removes the panel's category and adds its name
    // again: the account stays filed under the new category, the panel closes and the list is
    // read again.
    void deletingAnAccountOfACategoryAddedAgain() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        addLink(QStringLiteral("办公费用"), QStringLiteral("660202"), QStringLiteral("差旅费"));
        Window* w = open();
        clickCell(w->MSFlexGrid1, 1, 3);
        QVERIFY(w->Picture1->isVisible());
        script.expectMessage(
            QStringLiteral("确认要删除 660202 差旅费 这个对应科目？"), ui::Answer::Yes, [] {
                gConn.exec(QStringLiteral("DELETE FROM 科目类别 WHERE 类别 = '办公费用'"));
                addCategory(QStringLiteral("办公费用"), QVariant());
            });
        script.expectMessage(QStringLiteral("该类别已不存在，列表将重新读取"));
        clickCell(w->MSFlexGrid2, 1, 3);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(links(), QStringList{"办公费用|660202|差旅费"});
        QVERIFY(!w->Picture1->isVisible());
        QCOMPARE(rows(w->MSFlexGrid1), (QStringList{"1|办公费用| |设置|保存|终止", "2||||保存|"}));
    }

    // Another program stored " 差旅费用" beside "差旅费用": each lists its own accounts, and an
    // account added lands under the one picked, with no message that it is gone.
    void categoryWithALeadingBlank_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("own");
        QTest::newRow("差旅费用") << "差旅费用"
                                  << "660202";
        QTest::newRow("leading blank") << " 差旅费用"
                                       << "6602";
    }
    void categoryWithALeadingBlank() {
        QFETCH(QString, name);
        QFETCH(QString, own);
        InteractionScript script;
        addCategory(QStringLiteral("差旅费用"), QVariant());
        addCategory(QStringLiteral(" 差旅费用"), QVariant());
        addLink(QStringLiteral("差旅费用"), QStringLiteral("660202"), QStringLiteral("差旅费"));
        addLink(QStringLiteral(" 差旅费用"), QStringLiteral("6602"), QStringLiteral("管理费用"));
        Window* w = open();
        const int row = testsupport::rowOf(w->MSFlexGrid1, 1, name);
        QVERIFY(row > 0);
        clickCell(w->MSFlexGrid1, row, 3);
        QVERIFY(w->Picture1->isVisible());
        FlexGrid* g = w->MSFlexGrid2;
        QCOMPARE(rows(g).size(), 2);
        QCOMPARE(g->TextMatrix(1, 1), own);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        choose(QStringLiteral("660201"));
        clickCell(g, 2, 3);
        QCOMPARE(table(QStringLiteral("SELECT 科目代号 FROM 科目类别对应科目 WHERE 类别 = ? "
                                      "ORDER BY ID"),
                       {name}),
                 (QStringList{own, "660201"}));
        QCOMPARE(links().size(), 3);
        QVERIFY(script.messages().isEmpty());
    }

    void accountsPanel() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        addCategory(QStringLiteral("差旅费用"), QVariant());
        addLink(QStringLiteral("办公费用"), QStringLiteral("66020301"), QStringLiteral("招待费"));
        addLink(QStringLiteral("办公费用"), QStringLiteral("660202"), QStringLiteral("差旅费"));
        addLink(QStringLiteral("办公费用"), QStringLiteral("6602"), QStringLiteral("管理费用"));
        addLink(QStringLiteral("差旅费用"), QStringLiteral("660202"), QStringLiteral("差旅费"));
        Window* w = open();
        clickCell(w->MSFlexGrid1, 1, 3);
        QVERIFY(w->Picture1->isVisible());
        QCOMPARE(w->Label1->text(), QStringLiteral("【办公费用】 对应科目设置"));
        FlexGrid* g = w->MSFlexGrid2;
        QCOMPARE(rowText(g, 0), QStringLiteral("序|科目编号|科目名称|处理"));
        QCOMPARE(rows(g), (QStringList{"1|6602|管理费用|删除", "2|660202|差旅费|删除",
                                       "3|66020301|招待费|删除", "4|||保存"}));
        QCOMPARE(colour(g, 1, 3), kRed);
        QCOMPARE(colour(g, 4, 3), QColor());
        QVERIFY(w->Command1->isVisible());
        QCOMPARE(inWindow(w->Command1, w).right(), cellInWindow(g, 4, 2, w).right());
        QCOMPARE(inWindow(w->Command1, w).top(), cellInWindow(g, 4, 2, w).top());

        script.expectMessage(QStringLiteral("请选择科目"));
        clickCell(g, 4, 3);

        // The picker's answer goes to the empty row, even while a saved row is current.
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(picker()->Tag, QStringLiteral("科目类别设置"));
        clickCell(g, 1, 1);
        QVERIFY(!w->Command1->isVisible());
        choose(QStringLiteral("660202"));
        QCOMPARE(rows(g), (QStringList{"1|6602|管理费用|删除", "2|660202|差旅费|删除",
                                       "3|66020301|招待费|删除", "4|660202|差旅费|保存"}));
        script.expectMessage(QStringLiteral("660202 差旅费已经存在"));
        clickCell(g, 4, 3);

        clickCell(g, 4, 1);
        QVERIFY(w->Command1->isVisible());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        choose(QStringLiteral("660201"));
        clickCell(g, 4, 3);
        QCOMPARE(links().last(), QStringLiteral("办公费用|660201|办公费"));
        const qint64 id =
            gConn.scalar(QStringLiteral("SELECT MAX(ID) FROM 科目类别对应科目")).toLongLong();
        QCOMPARE(g->RowData(4), id);
        QCOMPARE(rows(g),
                 (QStringList{"1|6602|管理费用|删除", "2|660202|差旅费|删除",
                              "3|66020301|招待费|删除", "4|660201|办公费|删除", "|||保存"}));
        QCOMPARE(colour(g, 4, 3), kRed);

        // Deleted at once; the rows below are numbered again, the empty row included.
        script.expectMessage(QStringLiteral("确认要删除 660202 差旅费 这个对应科目？"),
                             ui::Answer::No);
        clickCell(g, 2, 3);
        QCOMPARE(links().size(), 5);
        // A click on a heading or a row number leaves the current 删除 cell alone.
        clickCell(g, 0, 3);
        clickCell(g, 2, 0);
        QVERIFY(w->Picture1->isVisible());
        QCOMPARE(script.messages().size(), 3);
        script.expectMessage(QStringLiteral("确认要删除 660201 办公费 这个对应科目？"),
                             ui::Answer::Yes);
        clickCell(g, 4, 3);
        script.expectMessage(QStringLiteral("确认要删除 660202 差旅费 这个对应科目？"),
                             ui::Answer::Yes);
        clickCell(g, 2, 3);
        QCOMPARE(rows(g),
                 (QStringList{"1|6602|管理费用|删除", "2|66020301|招待费|删除", "3|||保存"}));
        QCOMPARE(links(), (QStringList{"办公费用|66020301|招待费", "办公费用|6602|管理费用",
                                       "差旅费用|660202|差旅费"}));

        // A click in the category grid closes the panel; so does the close picture.
        clickCell(w->MSFlexGrid1, 2, 1);
        QVERIFY(!w->Picture1->isVisible());
        clickCell(w->MSFlexGrid1, 2, 3);
        QCOMPARE(rows(g), (QStringList{"1|660202|差旅费|删除", "2|||保存"}));
        QTest::mouseClick(w->Image1, Qt::LeftButton);
        QVERIFY(!w->Picture1->isVisible());
        QCOMPARE(script.pending(), 0);
    }

    void panelOfACategoryWithoutAccounts() {
        InteractionScript script;
        addCategory(QStringLiteral("办公费用"), QVariant());
        addLink(QStringLiteral("差旅费用"), QStringLiteral("660202"), QStringLiteral("差旅费"));
        Window* w = open();
        clickCell(w->MSFlexGrid1, 1, 3);
        QCOMPARE(rows(w->MSFlexGrid2), QStringList{"1|||保存"});
        QVERIFY(w->Command1->isVisible());
        QCOMPARE(inWindow(w->Command1, w).top(), cellInWindow(w->MSFlexGrid2, 1, 2, w).top());
        // The same account under another category is accepted.
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        choose(QStringLiteral("660202"));
        clickCell(w->MSFlexGrid2, 1, 3);
        QCOMPARE(links(), (QStringList{"差旅费用|660202|差旅费", "办公费用|660202|差旅费"}));
    }
};

QELMORA_TEST_SUITE(TestExpenseCategories)
#include "tst_expense_categories.moc"
