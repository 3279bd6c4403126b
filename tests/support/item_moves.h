#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>
#include <functional>

#include "controls.h"

namespace testsupport {

// The items of a tree or a list as it shows them, from the top.
inline QModelIndexList shownItems(const QAbstractItemView* view) {
    QModelIndexList items;
    const auto* tree = qobject_cast<const QTreeView*>(view);
    for (QModelIndex i = view->model()->index(0, 0, view->rootIndex()); i.isValid();
         i = tree != nullptr ? tree->indexBelow(i) : i.siblingAtRow(i.row() + 1)) {
        items << i;
    }
    return items;
}

// The centre of the check box an item shows in the rectangle.
inline QPoint checkBoxIn(QWidget* view, const QRect& item) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = item;
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    return view->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view)
        .center();
}

inline void clickItem(QAbstractItemView* view, const QModelIndex& item) {
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
}

// A press on one item, a move with the left button held onto another, the release there.
inline void dragOnto(QAbstractItemView* view, const QModelIndex& from, const QModelIndex& onto) {
    QWidget* viewport = view->viewport();
    const QPoint start = view->visualRect(from).center();
    const QPoint end = view->visualRect(onto).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

// A way the user moves the current item of a tree or a list on from the shown item at `from`,
// neither the first nor the last, and where it lands among `count` shown items.
struct ItemMove {
    const char* name;
    std::function<void(QAbstractItemView*, const QModelIndexList& items, int from)> act;
    std::function<int(int from, int count)> to;
    bool inputMethod = false;

    // Input-method text reaches only a view that takes it, one whose current item may be
    // edited (a tree's node); a list's item stays current.
    int landing(const QAbstractItemView* view, int from, int count) const {
        return inputMethod && !view->testAttribute(Qt::WA_InputMethodEnabled) ? from
                                                                              : to(from, count);
    }
};

inline QString firstLetter(const QModelIndex& item) {
    return item.data().toString().left(1);
}

inline ItemMove keyMove(const char* name, Qt::Key key, std::function<int(int, int)> to) {
    return {
        name,
        [key](QAbstractItemView* view, const QModelIndexList&, int) { QTest::keyClick(view, key); },
        std::move(to)};
}

// Every way: a drag, type-ahead by a typed letter and by input-method text, the keys.
inline const QList<ItemMove>& itemMoves() {
    const auto next = [](int from, int) { return from + 1; };
    const auto first = [](int, int) { return 0; };
    const auto last = [](int, int count) { return count - 1; };
    static const QList<ItemMove> all{
        {"drag",
         [](QAbstractItemView* view, const QModelIndexList& items, int from) {
             dragOnto(view, items[from], items[from + 1]);
         },
         next},
        {"typed letter",
         [](QAbstractItemView* view, const QModelIndexList& items, int from) {
             typeText(view, firstLetter(items[from + 1]));
         },
         next},
        {"input-method text",
         [](QAbstractItemView* view, const QModelIndexList& items, int from) {
             composeText(view, firstLetter(items[from + 1]));
         },
         next, true},
        keyMove("Down", Qt::Key_Down, next),
        keyMove("Up", Qt::Key_Up, [](int from, int) { return from - 1; }),
        keyMove("PageDown", Qt::Key_PageDown, last),
        keyMove("PageUp", Qt::Key_PageUp, first),
        keyMove("End", Qt::Key_End, last),
        keyMove("Home", Qt::Key_Home, first)};
    return all;
}

}  // namespace testsupport
