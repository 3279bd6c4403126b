#pragma once

#include <QString>

class QComboBox;
class QListWidget;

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
// The edit text of an editable combo, the selected item's text otherwise. A combo that
// cannot be edited takes the text of one of its items, or an empty text that selects none;
// any other text throws std::invalid_argument.
QString ComboText(const QComboBox* combo);
void setComboText(QComboBox* combo, const QString& text);

}  // namespace platform
