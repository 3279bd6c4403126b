/*
 * Checks the platform helpers that give QListWidget and QComboBox the item idioms of a VB list:
 * item data wide enough for 64-bit numbers, the index of the item added last, indexed text,
 * selection, removal, refilling and a typed value kept on each item. The two templates in the
 * anonymous namespace run the same checks on both widget types, and each slot picks one through a
 * boolean "combo" data column. The other slots cover sorted lists, an open item editor, an
 * editable combo's pick handler, and how combo text maps to ListIndex. A bad index throws
 * std::out_of_range, while a text or data list the helpers cannot take throws
 * std::invalid_argument.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <new>
#include <stdexcept>

#include "controls.h"
#include "platform/list_helpers.h"
#include "suite.h"

namespace {

// The ListBox and ComboBox idioms behave alike on both widgets.
template <typename Widget>
void itemsKeepTheirDataAndNewIndex() {
    Widget widget;
    // The data 10 goes with the first item; NewIndex then reports 0 because that item was the last
    // one added.
    platform::AddItem(&widget, QStringLiteral("first"), 10);
    QCOMPARE(platform::NewIndex(&widget), 0);
    // No data is given here, so ItemData reads 0 for this item further down.
    platform::AddItem(&widget, QStringLiteral("second"));
    // 9'000'000'000 is larger than a 32-bit int can hold, so reading it back unchanged shows that
    // item data keeps 64 bits.
    platform::AddItem(&widget, QStringLiteral("third"), 9'000'000'000);
    QCOMPARE(platform::NewIndex(&widget), 2);
    QCOMPARE(platform::ListCount(&widget), 3);
    QCOMPARE(platform::ItemData(&widget, 0), 10);
    QCOMPARE(platform::ItemData(&widget, 1), 0);
    QCOMPARE(platform::ItemData(&widget, 2), 9'000'000'000);
    // The data and the text of one item change separately; the RemoveItem below then shows both
    // moving down to index 0 together.
    platform::setItemData(&widget, 1, 22);
    platform::setListText(&widget, 1, QStringLiteral("changed"));
    QCOMPARE(platform::ListText(&widget, 1), QStringLiteral("changed"));

    platform::RemoveItem(&widget, 0);
    // Removing an item resets NewIndex to -1 rather than shifting it: the last added item stood at
    // 2 and would now be at 1.
    QCOMPARE(platform::NewIndex(&widget), -1);
    QCOMPARE(platform::ListText(&widget, 0), QStringLiteral("changed"));
    QCOMPARE(platform::ItemData(&widget, 0), 22);
    // Reading a missing text gives nothing, as VB does; other uses of a bad index throw.
    QCOMPARE(platform::ListText(&widget, -1), QString());
    QCOMPARE(platform::ListText(&widget, 2), QString());
    // With two items left, index 2 is one past the end; unlike ListText, every other accessor and
    // setter throws std::out_of_range for it.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::ItemData(&widget, 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::setItemData(&widget, -1, 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::RemoveItem(&widget, 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::setListIndex(&widget, 2));
    // None of the failed calls above removed anything, so both items are still there.
    QCOMPARE(platform::ListCount(&widget), 2);

    platform::setListIndex(&widget, 1);
    QCOMPARE(platform::ListIndex(&widget), 1);
    // Unlike an index past the end, -1 is accepted and leaves no item selected.
    platform::setListIndex(&widget, -1);
    QCOMPARE(platform::ListIndex(&widget), -1);

    platform::AddItem(&widget, QStringLiteral("fourth"));
    // Clear empties the list and also resets NewIndex to -1, as RemoveItem does.
    platform::Clear(&widget);
    QCOMPARE(platform::ListCount(&widget), 0);
    QCOMPARE(platform::NewIndex(&widget), -1);

    // Each widget keeps its own, and one made where a destroyed one stood starts with none.
    alignas(Widget) unsigned char place[sizeof(Widget)];
    // Widgets built with placement new in a local buffer get a fixed address and must be destroyed
    // by hand; the stack widget above still exists, so its NewIndex must stay -1 while this one
    // gets two items.
    auto* other = new (place) Widget;
    platform::AddItem(other, QStringLiteral("a"));
    platform::AddItem(other, QStringLiteral("b"));
    QCOMPARE(platform::NewIndex(other), 1);
    QCOMPARE(platform::NewIndex(&widget), -1);
    other->~Widget();
    // Reusing the buffer gives next the address other had, so a NewIndex of -1 here shows that the
    // recorded index does not outlive the widget it was recorded for.
    auto* next = new (place) Widget;
    QCOMPARE(platform::NewIndex(next), -1);
    platform::AddItem(next, QStringLiteral("c"));
    QCOMPARE(platform::NewIndex(next), 0);
    next->~Widget();
}

// What a window may keep on an item.
struct Account {
    // The defaulted operator== compares code and id, which lets QCOMPARE and FindItemValue match
    // whole Account values.
    QString code;
    qint64 id = 0;
    bool operator==(const Account&) const = default;
};

template <typename Widget>
void valuesRideOnTheirItems() {
    Widget widget;
    platform::AddItem(&widget, QStringLiteral("cash"), 7);
    // NewIndex supplies the index of the item just added, so the value lands on that item even
    // when the widget sorts its items.
    platform::setItemValue(&widget, platform::NewIndex(&widget), Account{"1001", 9'000'000'001});
    platform::AddItem(&widget, QStringLiteral("bank"), 8);
    platform::setItemValue(&widget, platform::NewIndex(&widget), Account{"1002", 2});
    platform::AddItem(&widget, QStringLiteral("none"));
    // The value is no ItemData, and ItemData is no value.
    QCOMPARE(platform::ItemData(&widget, 0), 7);
    QCOMPARE(platform::ItemValue<Account>(&widget, 0), (Account{"1001", 9'000'000'001}));
    // The third item has no value, so ItemValue returns a default-built Account, and a default
    // QString when asked for that type.
    QCOMPARE(platform::ItemValue<Account>(&widget, 2), Account{});
    QCOMPARE(platform::ItemValue<QString>(&widget, 2), QString());

    // After removing item 0, the second Account moves to index 0 with its item; FindItemValue then
    // finds it there and reports -1 for the removed one.
    platform::RemoveItem(&widget, 0);
    QCOMPARE(platform::ItemValue<Account>(&widget, 0), (Account{"1002", 2}));
    QCOMPARE(platform::FindItemValue(&widget, Account{"1002", 2}), 0);
    QCOMPARE(platform::FindItemValue(&widget, Account{"1001", 9'000'000'001}), -1);

    // One widget can hold values of different types on different items; a QString value on item 1
    // leaves its ItemData at the 0 it was added with.
    platform::setItemValue(&widget, 1, QStringLiteral("P01"));
    QCOMPARE(platform::ItemValue<QString>(&widget, 1), QStringLiteral("P01"));
    QCOMPARE(platform::FindItemValue(&widget, QStringLiteral("P01")), 1);
    QCOMPARE(platform::ItemData(&widget, 1), 0);
    // Only two items remain, so index 2 throws for reading a value and -1 throws for setting one.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::ItemValue<QString>(&widget, 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::setItemValue(&widget, -1, 1));
}

}  // namespace

class ListHelperTest : public QObject {
    Q_OBJECT

private slots:
    // One row per widget type; the "combo" column picks QComboBox when true and QListWidget when
    // false.
    void itemsKeepTheirDataAndNewIndex_data() {
        QTest::addColumn<bool>("combo");
        QTest::newRow("list") << false;
        QTest::newRow("combo") << true;
    }
    void itemsKeepTheirDataAndNewIndex() {
        QFETCH(bool, combo);
        if (combo) {
            ::itemsKeepTheirDataAndNewIndex<QComboBox>();
        } else {
            ::itemsKeepTheirDataAndNewIndex<QListWidget>();
        }
    }

    // The same two rows as the first test, reused so that both templated checks run on both
    // widgets.
    void valuesRideOnTheirItems_data() { itemsKeepTheirDataAndNewIndex_data(); }
    void valuesRideOnTheirItems() {
        QFETCH(bool, combo);
        if (combo) {
            ::valuesRideOnTheirItems<QComboBox>();
        } else {
            ::valuesRideOnTheirItems<QListWidget>();
        }
    }

    void aSortedListTakesTheValueAlong() {
        QListWidget list;
        // With sorting on, "c" is placed before "m". NewIndex is 0 after the second AddItem, so
        // "C1" attaches to "c" and "M1" ends up at index 1.
        list.setSortingEnabled(true);
        platform::AddItem(&list, QStringLiteral("m"));
        platform::setItemValue(&list, platform::NewIndex(&list), QStringLiteral("M1"));
        platform::AddItem(&list, QStringLiteral("c"));
        platform::setItemValue(&list, platform::NewIndex(&list), QStringLiteral("C1"));
        QCOMPARE(platform::ItemValue<QString>(&list, 0), QStringLiteral("C1"));
        QCOMPARE(platform::ItemValue<QString>(&list, 1), QStringLiteral("M1"));
    }

    // A window may change what a node carries while the user is renaming that node.
    void aValueChangeLeavesAnOpenEditorAlone_data() {
        QTest::addColumn<bool>("tree");
        QTest::newRow("tree node") << true;
        QTest::newRow("list item") << false;
    }
    void aValueChangeLeavesAnOpenEditorAlone() {
        QFETCH(bool, tree);
        QTreeWidget treeWidget;
        QListWidget list;
        // The two operands of the conditional are different pointer types with no common type, so
        // one is cast to the shared base QAbstractItemView.
        QAbstractItemView* view = tree ? static_cast<QAbstractItemView*>(&treeWidget) : &list;
        if (tree) {
            auto* node = new QTreeWidgetItem(&treeWidget, QStringList{"old"});
            // Without Qt::ItemIsEditable, editItem opens no editor and findChild below would
            // return null.
            node->setFlags(node->flags() | Qt::ItemIsEditable);
            platform::setItemValue(node, Account{"A", 1});
            treeWidget.editItem(node);
        } else {
            platform::AddItem(&list, QStringLiteral("old"));
            list.item(0)->setFlags(list.item(0)->flags() | Qt::ItemIsEditable);
            list.editItem(list.item(0));
        }
        view->show();
        // The open editor is a QLineEdit child of the view's viewport; "typed" stands for an edit
        // the user has not yet committed.
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        editor->setText(QStringLiteral("typed"));
        if (tree) {
            QTreeWidgetItem* node = treeWidget.topLevelItem(0);
            platform::setItemValue(node, Account{"B", 2});
            QCOMPARE(platform::ItemValue<Account>(node), (Account{"B", 2}));
        } else {
            platform::setItemValue(&list, 0, 5);
            QCOMPARE(platform::ItemValue<int>(&list, 0), 5);
        }
        // The editor still shows the uncommitted text after the value change, whether the node is
        // a tree item or a list item.
        QCOMPARE(editor->text(), QStringLiteral("typed"));
    }

    void aSortedListTellsWhereTheItemWent() {
        QListWidget list;
        list.setSortingEnabled(true);
        // "c" sorts before "m", so NewIndex reports 0, the place the item ended up, and the data 2
        // and 1 follow their items.
        platform::AddItem(&list, QStringLiteral("m"), 1);
        platform::AddItem(&list, QStringLiteral("c"), 2);
        QCOMPARE(platform::NewIndex(&list), 0);
        QCOMPARE(platform::ItemData(&list, 0), 2);
        QCOMPARE(platform::ItemData(&list, 1), 1);
    }

    // The user's pick from the list runs the handler; a typed text that is an item selects it
    // all the same, but is no pick.
    void onlyAPickFromTheListIsAPick_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QList<int>>("picks");
        QTest::newRow("an item typed, then Tab") << "Tab" << QList<int>{};
        QTest::newRow("an item typed, then Enter") << "Enter" << QList<int>{};
        QTest::newRow("the arrow key") << "Down" << QList<int>{2};
        QTest::newRow("the drop-down") << "drop-down" << QList<int>{2};
    }
    void onlyAPickFromTheListIsAPick() {
        QFETCH(QString, way);
        QFETCH(QList<int>, picks);
        QWidget window;
        auto* combo = new QComboBox(&window);
        combo->setEditable(true);
        // NoInsert keeps typed text out of the item list, so the typed texts below can only select
        // an item that already exists.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems({QStringLiteral("6001"), QStringLiteral("收入"), QStringLiteral("文具")});
        // The combo starts on item 1, so each way of moving ends on item 2, whose index the
        // handler receives when the move counts as a pick.
        combo->setCurrentIndex(1);
        // The line edit gives Tab a widget to move the focus to.
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        QList<int> picked;
        platform::onPick(combo, &window, [&picked](int index) { picked << index; });
        window.show();
        // Key clicks reach only the widget with focus, and focus needs an active window, so the
        // test waits until the window is active.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
        QVERIFY(combo->hasFocus());
        if (way == "Down") {
            QTest::keyClick(combo, Qt::Key_Down);
        } else if (way == "drop-down") {
            combo->showPopup();
            // Down then Return inside the popup view picks the next item from the drop-down list.
            QTest::keyClick(combo->view(), Qt::Key_Down);
            QTest::keyClick(combo->view(), Qt::Key_Return);
        } else {
            // Selecting all first makes the typed text replace the current item's text instead of
            // being appended to it.
            combo->lineEdit()->selectAll();
            testsupport::typeText(combo->lineEdit(), QStringLiteral("文具"));
            if (way == "Tab") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QVERIFY(next->hasFocus());
            } else {
                QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
            }
            // Typing an item's text and leaving or confirming still selects that item, yet the
            // expected picks for these rows are empty.
            QCOMPARE(combo->currentIndex(), 2);
        }
        QCOMPARE(picked, picks);
        QCOMPARE(combo->currentText(), QStringLiteral("文具"));
    }

    void listIndexIsTheSelectedItem() {
        QListWidget list;
        platform::AddItem(&list, QStringLiteral("a"));
        platform::AddItem(&list, QStringLiteral("b"));
        QCOMPARE(platform::ListIndex(&list), -1);
        // setListIndex selects the item, and ListIndex reads the selection back, so clearing the
        // selection directly on the widget gives -1.
        platform::setListIndex(&list, 1);
        QVERIFY(list.item(1)->isSelected());
        list.clearSelection();
        QCOMPARE(platform::ListIndex(&list), -1);
    }

    void editableComboLosesItsIndexWhenTextIsTyped() {
        QComboBox combo;
        combo.setEditable(true);
        platform::AddItem(&combo, QStringLiteral("apple"));
        platform::AddItem(&combo, QStringLiteral("pear"));
        platform::setListIndex(&combo, 1);
        QCOMPARE(platform::ComboText(&combo), QStringLiteral("pear"));
        QCOMPARE(platform::ListIndex(&combo), 1);
        // On an editable combo a text that matches no item goes into the line edit, drops the
        // index to -1 and adds no item, so ListCount stays 2.
        platform::setComboText(&combo, QStringLiteral("plum"));
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("plum"));
        QCOMPARE(platform::ComboText(&combo), QStringLiteral("plum"));
        QCOMPARE(platform::ListIndex(&combo), -1);
        QCOMPARE(platform::ListCount(&combo), 2);
    }

    // A list filled in one step reads as one filled item by item; filled again, it holds its
    // new items alone.
    void setItemsReplacesTheItems() {
        QComboBox combo;
        combo.setEditable(true);
        platform::AddItem(&combo, QStringLiteral("old"), 1);
        // The item "old" is replaced. The second data value, 9'000'000'000, checks that SetItems
        // keeps 64 bits just as AddItem does.
        platform::SetItems(&combo, {QStringLiteral("0101 财务部"), QStringLiteral("0102 工程部")},
                           {7, 9'000'000'000});
        QCOMPARE(platform::ListCount(&combo), 2);
        QCOMPARE(platform::NewIndex(&combo), 1);
        QCOMPARE(platform::ListText(&combo, 1), QStringLiteral("0102 工程部"));
        QCOMPARE(platform::ItemData(&combo, 0), 7);
        QCOMPARE(platform::ItemData(&combo, 1), 9'000'000'000);
        QCOMPARE(combo.findText(QStringLiteral("0102 工程部")), 1);
        // One text with an empty data list is a mismatch, so SetItems throws
        // std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 platform::SetItems(&combo, {QStringLiteral("x")}, {}));

        // Three items and then two: after the second fill only the two new items remain, NewIndex
        // is 1, and without a data list ItemData reads 0.
        for (const QStringList& texts : {QStringList{"a", "b", "c"}, QStringList{"d", "e"}}) {
            platform::SetItems(&combo, texts);
            QCOMPARE(platform::ListCount(&combo), texts.size());
            QCOMPARE(platform::NewIndex(&combo), texts.size() - 1);
            QCOMPARE(platform::ListText(&combo, 0), texts.first());
            QCOMPARE(platform::ItemData(&combo, 0), 0);
        }
        platform::setListIndex(&combo, 1);
        QCOMPARE(platform::ComboText(&combo), QStringLiteral("e"));
        platform::Clear(&combo);
        QCOMPARE(platform::ListCount(&combo), 0);
    }

    void listComboTakesOnlyItsOwnTexts() {
        // This combo is not editable, so setComboText can only select one of its own items.
        QComboBox combo;
        platform::AddItem(&combo, QStringLiteral("apple"));
        platform::AddItem(&combo, QStringLiteral("pear"));
        platform::setComboText(&combo, QStringLiteral("pear"));
        QCOMPARE(platform::ListIndex(&combo), 1);
        // An unknown text throws std::invalid_argument and leaves the selection on "pear".
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 platform::setComboText(&combo, QStringLiteral("plum")));
        QCOMPARE(platform::ListIndex(&combo), 1);
        // An empty text is accepted and clears the selection, leaving no current text.
        platform::setComboText(&combo, QString());
        QCOMPARE(platform::ListIndex(&combo), -1);
        QCOMPARE(platform::ComboText(&combo), QString());
    }
};

QELMORA_TEST_SUITE(ListHelperTest)

#include "tst_list_helpers.moc"
