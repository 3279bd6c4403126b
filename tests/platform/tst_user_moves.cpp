#include <QTest>
#include <functional>
#include <memory>

#include "item_moves.h"
#include "platform/list_box.h"
#include "platform/tree_view.h"
#include "suite.h"

using platform::ListBox;
using platform::TreeNode;
using platform::TreeView;
using testsupport::shownItems;

// A tree or a list raises its click for every move of the current item the user makes, never
// for one made by code: an editor filled on the click shows the item the view marks.
namespace {

const QStringList kTexts{"apple", "banana", "berry", "cherry", "date"};

// The view with the texts as its items, each click recorded by the clicked item's text and
// then answered by `handler`, as a window's handler answers it.
std::unique_ptr<QAbstractItemView> makeView(
    bool tree, QStringList& clicks, const std::function<void()>& handler = [] {}) {
    if (tree) {
        auto view = std::make_unique<TreeView>();
        for (const QString& text : kTexts) {
            view->Add(QString(), TreeView::tvwLast, text, text);
        }
        QObject::connect(view.get(), &TreeView::NodeClick, [&clicks, handler](TreeNode* node) {
            clicks << node->Text();
            handler();
        });
        return view;
    }
    auto view = std::make_unique<ListBox>();
    view->addItems(kTexts);
    QObject::connect(view.get(), &ListBox::Click, [&clicks, handler, list = view.get()] {
        clicks << list->currentItem()->text();
        handler();
    });
    return view;
}

bool show(QAbstractItemView& view) {
    view.resize(300, 300);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

void addViews() {
    QTest::addColumn<bool>("tree");
    QTest::addRow("TreeView") << true;
    QTest::addRow("ListBox") << false;
}

}  // namespace

class UserMovesTest : public QObject {
    Q_OBJECT

private slots:
    void everyMoveOfTheUserClicks_data() {
        QTest::addColumn<bool>("tree");
        QTest::addColumn<int>("move");
        for (const bool tree : {true, false}) {
            for (int m = 0; m < testsupport::itemMoves().size(); ++m) {
                QTest::addRow("%s, %s", tree ? "TreeView" : "ListBox",
                              testsupport::itemMoves()[m].name)
                    << tree << m;
            }
        }
    }
    void everyMoveOfTheUserClicks() {
        QFETCH(bool, tree);
        QFETCH(int, move);
        QStringList clicks;
        std::unique_ptr<QAbstractItemView> view = makeView(tree, clicks);
        QVERIFY(show(*view));
        const QModelIndexList items = shownItems(view.get());
        QCOMPARE(items.size(), kTexts.size());
        testsupport::clickItem(view.get(), items[1]);
        QCOMPARE(clicks, QStringList{"banana"});

        clicks.clear();
        view->setFocus();
        const testsupport::ItemMove& m = testsupport::itemMoves()[move];
        m.act(view.get(), items, 1);
        const int to = m.landing(view.get(), 1, static_cast<int>(items.size()));
        const QModelIndex landed = items[to];
        QCOMPARE(view->currentIndex(), landed);
        QVERIFY(view->selectionModel()->isSelected(landed));
        if (to == 1) {
            QCOMPARE(clicks, QStringList());
            return;
        }
        // A drag clicks the item it starts on as well.
        QVERIFY(!clicks.isEmpty() && clicks.size() <= 2);
        QCOMPARE(clicks.back(), landed.data().toString());
    }

    void codeClicksNothing_data() { addViews(); }
    void codeClicksNothing() {
        QFETCH(bool, tree);
        QStringList clicks;
        QAbstractItemView* shown = nullptr;
        QPersistentModelIndex handlerMovesTo;
        std::unique_ptr<QAbstractItemView> view = makeView(tree, clicks, [&] {
            if (handlerMovesTo.isValid()) {
                shown->setCurrentIndex(handlerMovesTo);
            }
        });
        shown = view.get();
        QVERIFY(show(*view));
        const QModelIndexList items = shownItems(view.get());
        view->setCurrentIndex(items[2]);
        QCOMPARE(clicks, QStringList());

        // The window's handler moving the current item is no move of the user's.
        handlerMovesTo = items.back();
        testsupport::clickItem(view.get(), items[1]);
        QCOMPARE(clicks, QStringList{"banana"});
        QCOMPARE(view->currentIndex(), items.back());
        handlerMovesTo = QModelIndex();
        QTest::keyClick(view.get(), Qt::Key_Up);
        QCOMPARE(clicks, (QStringList{"banana", "cherry"}));
    }
};

QELMORA_TEST_SUITE(UserMovesTest)
#include "tst_user_moves.moc"
