#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QComboBox;
class QObject;
class QListWidget;
class QTreeWidgetItem;

// The design's ListBox and ComboBox idioms over QListWidget and QComboBox. Item data is kept
// in Qt::UserRole. Reading the text of a missing item gives an empty text, as VB does; any
// other use of a missing index throws std::out_of_range.
namespace platform {

// The new item's index is NewIndex.
void AddItem(QListWidget* list, const QString& text);
void AddItem(QListWidget* list, const QString& text, qint64 itemData);
qint64 ItemData(const QListWidget* list, int index);
void setItemData(QListWidget* list, int index, qint64 itemData);
// The selected item, -1 when none is.
int ListIndex(const QListWidget* list);
// -1 clears the selection.
void setListIndex(QListWidget* list, int index);
int ListCount(const QListWidget* list);
QString ListText(const QListWidget* list, int index);
void setListText(QListWidget* list, int index, const QString& text);
// The index of the item added last, -1 after a removal or a Clear.
int NewIndex(const QListWidget* list);
void RemoveItem(QListWidget* list, int index);
void Clear(QListWidget* list);

void AddItem(QComboBox* combo, const QString& text);
void AddItem(QComboBox* combo, const QString& text, qint64 itemData);
qint64 ItemData(const QComboBox* combo, int index);
void setItemData(QComboBox* combo, int index, qint64 itemData);
// In an editable combo, -1 once the typed text is no longer the current item's.
int ListIndex(const QComboBox* combo);
void setListIndex(QComboBox* combo, int index);
int ListCount(const QComboBox* combo);
QString ListText(const QComboBox* combo, int index);
void setListText(QComboBox* combo, int index, const QString& text);
int NewIndex(const QComboBox* combo);
void RemoveItem(QComboBox* combo, int index);
void Clear(QComboBox* combo);
// Replaces the combo's items with the texts in one step: a list of thousands fills at once,
// not item by item. The combo then keeps texts alone, no item data or values: such a list is
// filled again by SetItems.
void SetItems(QComboBox* combo, const QStringList& texts);
// Each text with the item data at its position, as AddItem gives it.
void SetItems(QComboBox* combo, const QStringList& texts, const QList<qint64>& itemData);
// The edit text of an editable combo, the selected item's text otherwise. A combo that
// cannot be edited takes the text of one of its items, or an empty text that selects none;
// any other text throws std::invalid_argument.
QString ComboText(const QComboBox* combo);
void setComboText(QComboBox* combo, const QString& text);
// Runs `picked` with the item's index whenever the user picks an item of the combo's list: in
// its drop-down, with the arrow keys or the wheel. In an editable combo a typed text equal to
// an item, taken on Enter or on leaving the box, selects that item (Qt's rule) without being a
// pick. The combo's edit box is replaced for this: set the edit box up afterwards.
void onPick(QComboBox* combo, QObject* context, const std::function<void(int index)>& picked);

// A value of any type on an item, beside its ItemData: a code, a key, a whole record. What
// belongs to an item rides on it, never in a container kept in step with the list. Reading
// a value of another type, or none, gives T's empty value.
// A missing index throws std::out_of_range. ItemValue<QVariant> gives the value untyped.
inline constexpr int kItemValueRole = Qt::UserRole + 1;

// The key a list's item stands for (a post's code): a drop-down finds by it the item a box
// refers to, where several items may show one text.
inline constexpr int kItemKeyRole = Qt::UserRole + 2;
QString ItemKey(const QListWidget* list, int index);
void setItemKey(QListWidget* list, int index, const QString& key);

namespace detail {
QVariant itemVariant(const QListWidget* list, int index);
void setItemVariant(QListWidget* list, int index, const QVariant& value);
QVariant itemVariant(const QComboBox* combo, int index);
void setItemVariant(QComboBox* combo, int index, const QVariant& value);
QVariant itemVariant(const QTreeWidgetItem* node);
void setItemVariant(QTreeWidgetItem* node, const QVariant& value);
}  // namespace detail

template <class T>
T ItemValue(const QListWidget* list, int index) {
    return detail::itemVariant(list, index).value<T>();
}
template <class T>
void setItemValue(QListWidget* list, int index, const T& value) {
    detail::setItemVariant(list, index, QVariant::fromValue(value));
}
template <class T>
T ItemValue(const QComboBox* combo, int index) {
    return detail::itemVariant(combo, index).value<T>();
}
template <class T>
void setItemValue(QComboBox* combo, int index, const T& value) {
    detail::setItemVariant(combo, index, QVariant::fromValue(value));
}
// On a tree node (a TreeView's included).
template <class T>
T ItemValue(const QTreeWidgetItem* node) {
    return detail::itemVariant(node).value<T>();
}
template <class T>
void setItemValue(QTreeWidgetItem* node, const T& value) {
    detail::setItemVariant(node, QVariant::fromValue(value));
}

// The first item holding the value, -1 when none does.
template <class T, class List>
int FindItemValue(const List* list, const T& value) {
    for (int i = 0; i < ListCount(list); ++i) {
        if (ItemValue<T>(list, i) == value) {
            return i;
        }
    }
    return -1;
}

}  // namespace platform
