/*
 * Index-checked reads and writes of item text, item data, keys and values for QListWidget,
 * QComboBox and tree nodes, plus a per-widget new index: the row of the last item added. Every
 * checked call throws std::out_of_range for a row outside 0 to count-1. AddItem records the row
 * where the item landed, SetItems records the last row, and RemoveItem and Clear reset the new
 * index to -1. Writes of the key and value roles go through setUnseen, so views get no change
 * signals. onPick hands on the combo's activated signal, except where the combo itself took a
 * typed text as an item.
 */
#include "platform/list_helpers.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <stdexcept>

namespace platform {

namespace {

// Kept for each widget in one table, so that every caller sees the same value. A dynamic
// property would cost a search by name on every item of a list filled from thousands of rows.
QHash<const QObject*, int>& newIndexes() {
    // One table for the whole program; an entry lives as long as its widget.
    static QHash<const QObject*, int> indexes;
    return indexes;
}

void setNewIndex(QObject* widget, int index) {
    QHash<const QObject*, int>& indexes = newIndexes();
    const auto found = indexes.find(widget);
    if (found != indexes.end()) {
        *found = index;
        return;
    }
    indexes.insert(widget, index);
    // The destroyed connection is made only when the widget first enters the table, so repeated
    // adds never pile up connections; the entry leaves with the widget, so a later object at the
    // same address starts from -1.
    QObject::connect(widget, &QObject::destroyed, [widget] { newIndexes().remove(widget); });
}

[[noreturn]] void invalidIndex() {
    throw std::out_of_range("Invalid property array index");
}

int newIndexOf(const QObject* widget) {
    // -1 for a widget never added to, or one that was removed from or cleared since.
    return newIndexes().value(widget, -1);
}

void checkIndex(int index, int count) {
    // With count 3, rows 0, 1 and 2 pass; -1 and 3 both throw.
    if (index < 0 || index >= count) {
        invalidIndex();
    }
}

// A value is never shown, so its change is kept from the views: a view would otherwise put
// the item's stored text back into an editor open on it.
void setUnseen(QAbstractItemModel* model, const std::function<void()>& set) {
    // The blocker silences the model for this scope only and restores its earlier state on return,
    // even when set throws.
    const QSignalBlocker quiet(model);
    set();
}

}  // namespace

void AddItem(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text);
    list->addItem(item);
    // A sorted list puts the item in its place.
    setNewIndex(list, list->row(item));
}

void AddItem(QListWidget* list, const QString& text, qint64 itemData) {
    AddItem(list, text);
    // NewIndex returns the row AddItem just recorded, so the data lands on the new item even in a
    // sorted list.
    setItemData(list, NewIndex(list), itemData);
}

qint64 ItemData(const QListWidget* list, int index) {
    checkIndex(index, list->count());
    return list->item(index)->data(Qt::UserRole).toLongLong();
}

void setItemData(QListWidget* list, int index, qint64 itemData) {
    checkIndex(index, list->count());
    list->item(index)->setData(Qt::UserRole, itemData);
}

int ListIndex(const QListWidget* list) {
    const QListWidgetItem* current = list->currentItem();
    // The current row counts only while it is selected: a current item the user unmarked, or one
    // whose selection was cleared, gives -1.
    return current != nullptr && current->isSelected() ? list->currentRow() : -1;
}

void setListIndex(QListWidget* list, int index) {
    // -1 passes unchecked and leaves the list with no current row.
    if (index != -1) {
        checkIndex(index, list->count());
    }
    list->setCurrentRow(index);
}

int ListCount(const QListWidget* list) {
    return list->count();
}

QString ListText(const QListWidget* list, int index) {
    const QListWidgetItem* item = list->item(index);
    // Out of range yields an empty text instead of throwing, unlike setListText.
    return item != nullptr ? item->text() : QString();
}

void setListText(QListWidget* list, int index, const QString& text) {
    checkIndex(index, list->count());
    list->item(index)->setText(text);
}

int NewIndex(const QListWidget* list) {
    return newIndexOf(list);
}

void RemoveItem(QListWidget* list, int index) {
    checkIndex(index, list->count());
    delete list->takeItem(index);
    // The new index is reset, not shifted: after any removal NewIndex is -1.
    setNewIndex(list, -1);
}

void Clear(QListWidget* list) {
    list->clear();
    setNewIndex(list, -1);
}

void AddItem(QComboBox* combo, const QString& text) {
    combo->addItem(text);
    // A combo appends at the end, so the new item is always the last row.
    setNewIndex(combo, combo->count() - 1);
}

void AddItem(QComboBox* combo, const QString& text, qint64 itemData) {
    combo->addItem(text, itemData);
    setNewIndex(combo, combo->count() - 1);
}

qint64 ItemData(const QComboBox* combo, int index) {
    checkIndex(index, combo->count());
    return combo->itemData(index).toLongLong();
}

void setItemData(QComboBox* combo, int index, qint64 itemData) {
    checkIndex(index, combo->count());
    combo->setItemData(index, itemData);
}

int ListIndex(const QComboBox* combo) {
    const int index = combo->currentIndex();
    // An editable combo whose typed text differs from the current item's text reports no item:
    // with "Red" current and "Re" typed, the result is -1.
    if (combo->isEditable() && index >= 0 && combo->currentText() != combo->itemText(index)) {
        return -1;
    }
    return index;
}

void setListIndex(QComboBox* combo, int index) {
    if (index != -1) {
        checkIndex(index, combo->count());
    }
    combo->setCurrentIndex(index);
}

int ListCount(const QComboBox* combo) {
    return combo->count();
}

QString ListText(const QComboBox* combo, int index) {
    return index >= 0 && index < combo->count() ? combo->itemText(index) : QString();
}

void setListText(QComboBox* combo, int index, const QString& text) {
    checkIndex(index, combo->count());
    combo->setItemText(index, text);
}

int NewIndex(const QComboBox* combo) {
    return newIndexOf(combo);
}

void RemoveItem(QComboBox* combo, int index) {
    checkIndex(index, combo->count());
    combo->removeItem(index);
    setNewIndex(combo, -1);
}

void Clear(QComboBox* combo) {
    combo->clear();
    setNewIndex(combo, -1);
}

void SetItems(QComboBox* combo, const QStringList& texts) {
    // An existing string-list model is refilled in place; otherwise a new one, parented to the
    // combo, becomes its model.
    if (auto* model = qobject_cast<QStringListModel*>(combo->model())) {
        model->setStringList(texts);
    } else {
        combo->setModel(new QStringListModel(texts, combo));
    }
    // An empty list records -1.
    setNewIndex(combo, static_cast<int>(texts.size()) - 1);
}

void SetItems(QComboBox* combo, const QStringList& texts, const QList<qint64>& itemData) {
    // Each text needs exactly one item data value, stored under Qt::UserRole.
    if (itemData.size() != texts.size()) {
        throw std::invalid_argument("one item data a text");
    }
    QList<QStandardItem*> items;
    items.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* item = new QStandardItem(texts[i]);
        item->setData(itemData[i], Qt::UserRole);
        items << item;
    }
    // Always a fresh model, parented to the combo, so the data rides along with each row.
    auto* model = new QStandardItemModel(combo);
    model->invisibleRootItem()->appendRows(items);
    combo->setModel(model);
    setNewIndex(combo, static_cast<int>(texts.size()) - 1);
}

QString ComboText(const QComboBox* combo) {
    return combo->currentText();
}

void setComboText(QComboBox* combo, const QString& text) {
    if (combo->isEditable()) {
        combo->setEditText(text);
        return;
    }
    // A non-editable combo only selects: an empty text clears the selection, and a text that
    // matches no item exactly throws.
    const int index = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly);
    if (index < 0 && !text.isEmpty()) {
        throw std::invalid_argument("'Text' property is read-only");
    }
    combo->setCurrentIndex(index);
}

void onPick(QComboBox* combo, QObject* context, const std::function<void(int index)>& picked) {
    // The combo takes a typed text as an item in its own handlers of the edit box's Enter and
    // end of editing. Slots run in the order they were connected: ours, made before the box is
    // handed to the combo and after, enclose the combo's and mark what they select as typed.
    auto typed = std::make_shared<bool>(false);
    if (combo->isEditable()) {
        // A new edit box replaces the combo's own, so that the begin slots connect before the
        // combo's handlers and the end slots after them.
        auto* edit = new QLineEdit(combo);
        const auto begin = [typed] { *typed = true; };
        const auto end = [typed] { *typed = false; };
        QObject::connect(edit, &QLineEdit::returnPressed, edit, begin);
        QObject::connect(edit, &QLineEdit::editingFinished, edit, begin);
        combo->setLineEdit(edit);
        QObject::connect(edit, &QLineEdit::returnPressed, edit, end);
        QObject::connect(edit, &QLineEdit::editingFinished, edit, end);
    }
    // The flag is true only while the combo's own Enter or end-of-editing handlers run, so an
    // activation they raise never reaches picked; a pick from the list or by keys does, with its
    // row.
    QObject::connect(combo, &QComboBox::activated, context, [typed, picked](int index) {
        if (!*typed) {
            picked(index);
        }
    });
}

QString ItemKey(const QListWidget* list, int index) {
    checkIndex(index, list->count());
    // An item with no key gives an empty text.
    return list->item(index)->data(kItemKeyRole).toString();
}

void setItemKey(QListWidget* list, int index, const QString& key) {
    checkIndex(index, list->count());
    setUnseen(list->model(), [&] { list->item(index)->setData(kItemKeyRole, key); });
}

namespace detail {

QVariant itemVariant(const QListWidget* list, int index) {
    checkIndex(index, list->count());
    return list->item(index)->data(kItemValueRole);
}

void setItemVariant(QListWidget* list, int index, const QVariant& value) {
    checkIndex(index, list->count());
    setUnseen(list->model(), [&] { list->item(index)->setData(kItemValueRole, value); });
}

QVariant itemVariant(const QComboBox* combo, int index) {
    checkIndex(index, combo->count());
    return combo->itemData(index, kItemValueRole);
}

void setItemVariant(QComboBox* combo, int index, const QVariant& value) {
    checkIndex(index, combo->count());
    combo->setItemData(index, value, kItemValueRole);
}

QVariant itemVariant(const QTreeWidgetItem* node) {
    // Values live in column 0 only.
    return node->data(0, kItemValueRole);
}

void setItemVariant(QTreeWidgetItem* node, const QVariant& value) {
    QTreeWidget* tree = node->treeWidget();
    // A node not yet in a tree has no model to quiet, so the value is set directly.
    if (tree == nullptr) {
        node->setData(0, kItemValueRole, value);
        return;
    }
    setUnseen(tree->model(), [&] { node->setData(0, kItemValueRole, value); });
}

}  // namespace detail

}  // namespace platform
