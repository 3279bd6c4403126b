#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <stdexcept>

#include "platform/list_helpers.h"
#include "suite.h"

namespace {

// The ListBox and ComboBox idioms behave alike on both widgets.
template <typename Widget>
void itemsKeepTheirDataAndNewIndex() {
    Widget widget;
    platform::AddItem(&widget, QStringLiteral("first"), 10);
    QCOMPARE(platform::NewIndex(&widget), 0);
    platform::AddItem(&widget, QStringLiteral("second"));
    platform::AddItem(&widget, QStringLiteral("third"), 9'000'000'000);
    QCOMPARE(platform::NewIndex(&widget), 2);
    QCOMPARE(platform::ListCount(&widget), 3);
    QCOMPARE(platform::ItemData(&widget, 0), 10);
    QCOMPARE(platform::ItemData(&widget, 1), 0);
    QCOMPARE(platform::ItemData(&widget, 2), 9'000'000'000);
    platform::setItemData(&widget, 1, 22);
    platform::setListText(&widget, 1, QStringLiteral("changed"));
    QCOMPARE(platform::ListText(&widget, 1), QStringLiteral("changed"));

    platform::RemoveItem(&widget, 0);
    QCOMPARE(platform::NewIndex(&widget), -1);
    QCOMPARE(platform::ListText(&widget, 0), QStringLiteral("changed"));
    QCOMPARE(platform::ItemData(&widget, 0), 22);
    // Reading a missing text gives nothing, as VB does; other uses of a bad index throw.
    QCOMPARE(platform::ListText(&widget, -1), QString());
    QCOMPARE(platform::ListText(&widget, 2), QString());
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::ItemData(&widget, 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::setItemData(&widget, -1, 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::RemoveItem(&widget, 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, platform::setListIndex(&widget, 2));
    QCOMPARE(platform::ListCount(&widget), 2);

    platform::setListIndex(&widget, 1);
    QCOMPARE(platform::ListIndex(&widget), 1);
    platform::setListIndex(&widget, -1);
    QCOMPARE(platform::ListIndex(&widget), -1);

    platform::AddItem(&widget, QStringLiteral("fourth"));
    platform::Clear(&widget);
    QCOMPARE(platform::ListCount(&widget), 0);
    QCOMPARE(platform::NewIndex(&widget), -1);
}

}  // namespace

class ListHelperTest : public QObject {
    Q_OBJECT

private slots:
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

    void aSortedListTellsWhereTheItemWent() {
        QListWidget list;
        list.setSortingEnabled(true);
        platform::AddItem(&list, QStringLiteral("m"), 1);
        platform::AddItem(&list, QStringLiteral("c"), 2);
        QCOMPARE(platform::NewIndex(&list), 0);
        QCOMPARE(platform::ItemData(&list, 0), 2);
        QCOMPARE(platform::ItemData(&list, 1), 1);
    }

    void listIndexIsTheSelectedItem() {
        QListWidget list;
        platform::AddItem(&list, QStringLiteral("a"));
        platform::AddItem(&list, QStringLiteral("b"));
        QCOMPARE(platform::ListIndex(&list), -1);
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
        platform::setComboText(&combo, QStringLiteral("plum"));
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("plum"));
        QCOMPARE(platform::ComboText(&combo), QStringLiteral("plum"));
        QCOMPARE(platform::ListIndex(&combo), -1);
        QCOMPARE(platform::ListCount(&combo), 2);
    }

    void listComboTakesOnlyItsOwnTexts() {
        QComboBox combo;
        platform::AddItem(&combo, QStringLiteral("apple"));
        platform::AddItem(&combo, QStringLiteral("pear"));
        platform::setComboText(&combo, QStringLiteral("pear"));
        QCOMPARE(platform::ListIndex(&combo), 1);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 platform::setComboText(&combo, QStringLiteral("plum")));
        QCOMPARE(platform::ListIndex(&combo), 1);
        platform::setComboText(&combo, QString());
        QCOMPARE(platform::ListIndex(&combo), -1);
        QCOMPARE(platform::ComboText(&combo), QString());
    }
};

QELMORA_TEST_SUITE(ListHelperTest)

#include "tst_list_helpers.moc"
