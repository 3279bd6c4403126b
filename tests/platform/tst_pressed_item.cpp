#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "item_moves.h"
#include "platform/flex_grid.h"
#include "platform/list_box.h"
#include "platform/tree_view.h"
#include "suite.h"

using platform::FlexGrid;
using platform::ListBox;
using platform::TreeNode;
using platform::TreeView;

// A press on a grid, tree or list whose items are read again after the press arrived and before
// the control handles it (the focus the press gives activates a window that reads its list
// then) picks the item that was under the pointer, wherever the list holds it now, and none when
// it is gone; a press beside the items picks none, whatever the list holds there now.
namespace {

// A grid keeps its pressed row by its key column; one without a key column keeps it by its place.
enum class Kind { Grid, KeylessGrid, Tree, List };

const QList<Kind> keyed{Kind::Grid, Kind::Tree, Kind::List};

// Many items, then the one named last: it stands far out of sight.
QStringList outOfSight(const QString& last) {
    QStringList items;
    for (int i = 1; i <= 60; ++i) {
        items << QStringLiteral("n%1").arg(i);
    }
    return items << last;
}

struct Refill {
    const char* name;
    QStringList before;
    QStringList after;
    // The item pressed, counted in `before`; one past the last presses beside the items.
    int pressed;
    // The item the control marks and clicks afterwards, in sight; empty for none.
    QString picked;
    QList<Kind> kinds = keyed;
};

const QList<Refill>& refills() {
    static const QList<Refill> all{
        {"the item moved", {"a", "b", "c", "d"}, {"d", "c", "b", "a"}, 1, "b"},
        {"the item moved to the end", {"a", "b", "c", "d"}, {"a", "c", "d", "b"}, 1, "b"},
        {"the item moved to the front", {"a", "b", "c", "d"}, {"c", "a", "b", "d"}, 2, "c"},
        {"the item moved out of sight", {"a", "b", "c", "d"}, outOfSight("b"), 1, "b"},
        {"the item gone", {"a", "b", "c", "d"}, {"a", "c", "d"}, 1, ""},
        {"the last item gone", {"a", "b", "c", "d"}, {"a", "b", "c"}, 3, ""},
        {"beside the items, where one stands now", {"a", "b"}, {"a", "b", "c", "d"}, 2, ""},
        // Nothing tells where its row went: where it stood is no row now.
        {"the last row gone", {"a", "b", "c", "d"}, {"b", "d"}, 3, "", {Kind::KeylessGrid}},
    };
    return all;
}

// A control of that kind with the texts as its items, each the key of its item; the clicks it
// raises recorded by the item they name.
class Control {
public:
    Control(Kind kind, QWidget* parent, QStringList& clicks) : kind_(kind) {
        switch (kind) {
            case Kind::Grid:
            case Kind::KeylessGrid: {
                grid_ = new FlexGrid(parent);
                grid_->setCols(2);
                if (kind == Kind::Grid) {
                    grid_->setKeyCol(1);
                }
                QObject::connect(grid_, &FlexGrid::Click, parent,
                                 [this, &clicks] { clicks << marked(); });
                view_ = grid_;
                break;
            }
            case Kind::Tree: {
                tree_ = new TreeView(parent);
                QObject::connect(tree_, &TreeView::NodeClick, parent,
                                 [&clicks](TreeNode* node) { clicks << node->Text(); });
                view_ = tree_;
                break;
            }
            case Kind::List: {
                list_ = new ListBox(parent);
                QObject::connect(list_, &ListBox::Click, parent,
                                 [this, &clicks] { clicks << marked(); });
                view_ = list_;
                break;
            }
        }
    }

    QAbstractItemView* view() const { return view_; }

    // The items read again; nothing is marked afterwards.
    void fill(const QStringList& texts) {
        switch (kind_) {
            case Kind::Grid:
            case Kind::KeylessGrid:
                grid_->setRows(1);
                for (const QString& text : texts) {
                    grid_->setRows(grid_->Rows() + 1);
                    grid_->setTextMatrix(grid_->Rows() - 1, 1, text);
                }
                grid_->markNoRow();
                break;
            case Kind::Tree:
                tree_->Clear();
                for (const QString& text : texts) {
                    tree_->Add(QString(), TreeView::tvwLast, text, text);
                }
                break;
            case Kind::List:
                list_->clear();
                list_->addItems(texts);
                break;
        }
    }

    // Where the user presses the item, one past the last beside the items.
    QPoint spot(int item) const {
        if (grid_ != nullptr) {
            const QRect last = grid_->cellRect(grid_->Rows() - 1, 1);
            return item + 1 < grid_->Rows() ? grid_->cellRect(item + 1, 1).center()
                                            : last.center() + QPoint(0, last.height());
        }
        const QModelIndexList items = testsupport::shownItems(view_);
        const QRect last = view_->visualRect(items.back());
        return item < items.size() ? view_->visualRect(items[item]).center()
                                   : last.center() + QPoint(0, last.height());
    }

    QString marked() const {
        if (grid_ != nullptr) {
            return grid_->marksRow() && grid_->Row() >= 1 ? grid_->TextMatrix(grid_->Row(), 1)
                                                          : QString();
        }
        const QModelIndex current = view_->currentIndex();
        return current.isValid() ? current.data().toString() : QString();
    }

    // Whether the marked item is whole in sight.
    bool markedInSight() const {
        const QRect shown = grid_ != nullptr ? grid_->cellRect(grid_->Row(), 1)
                                             : view_->visualRect(view_->currentIndex());
        return view_->viewport()->rect().contains(shown);
    }

private:
    Kind kind_;
    QAbstractItemView* view_ = nullptr;
    FlexGrid* grid_ = nullptr;
    TreeView* tree_ = nullptr;
    ListBox* list_ = nullptr;
};

// Adds the nodes to the tree, emptied first unless told otherwise: each by its key, a child
// after its parent as "parent/key".
void build(TreeView* tree, const QStringList& nodes, bool empty = true) {
    if (empty) {
        tree->Clear();
    }
    for (const QString& node : nodes) {
        const QString parent = node.section(QLatin1Char('/'), 0, -2);
        const QString key = node.section(QLatin1Char('/'), -1);
        tree->Add(parent, parent.isEmpty() ? TreeView::tvwLast : TreeView::tvwChild, key, key);
    }
}

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::Grid:
            return "FlexGrid";
        case Kind::KeylessGrid:
            return "FlexGrid without a key column";
        case Kind::Tree:
            return "TreeView";
        case Kind::List:
            return "ListBox";
    }
    return "";
}

}  // namespace

class TestPressedItem : public QObject {
    Q_OBJECT

private slots:
    void thePressPicksTheItemUnderThePointer_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        for (int i = 0; i < refills().size(); ++i) {
            for (const Kind kind : refills()[i].kinds) {
                QTest::addRow("%s, %s", nameOf(kind), refills()[i].name)
                    << static_cast<int>(kind) << i;
            }
        }
    }
    void thePressPicksTheItemUnderThePointer() {
        QFETCH(int, kind);
        QFETCH(int, index);
        const Refill& row = refills()[index];
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        layout->addWidget(box);
        QStringList clicks;
        Control control(static_cast<Kind>(kind), &window, clicks);
        layout->addWidget(control.view());
        window.resize(300, 400);
        control.fill(row.before);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        const QPoint at = control.spot(row.pressed);
        // The press gives the control the focus, and the list is read again then.
        QObject::connect(qApp, &QApplication::focusChanged, &window, [&](QWidget*, QWidget* now) {
            if (now == control.view()) {
                control.fill(row.after);
            }
        });
        QTest::mouseClick(control.view()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(control.view(), QApplication::focusWidget());
        QCOMPARE(control.marked(), row.picked);
        QVERIFY(row.picked.isEmpty() || control.markedInSight());
        QCOMPARE(clicks, row.picked.isEmpty() ? QStringList() : QStringList{row.picked});
    }

    // A tree built again ticks the node whose check box was pressed, in sight; a node of a branch
    // read on demand is read for the press when the tree built again has not read it yet.
    void theCheckBoxPressedIsTicked_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // The nodes the tree reads when asked for the one pressed; none where it holds that node.
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("the node moved") << QStringList{"a", "b", "c"} << QStringList{"c", "a", "b"}
                                        << QStringList{} << QStringList{"b"};
        // The branch stands out of sight, collapsed.
        const QStringList branch{"p", "p/b", "a"};
        QStringList unread = outOfSight("p");
        unread.removeFirst();
        QTest::newRow("its branch not read yet")
            << branch << unread << QStringList{"p/c", "p/b"} << QStringList{"b"};
        QTest::newRow("its branch read, the node gone")
            << branch << unread << QStringList{"p/c"} << QStringList{};
    }
    void theCheckBoxPressedIsTicked() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, read);
        QFETCH(QStringList, ticked);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        auto* tree = new TreeView(&window);
        layout->addWidget(box);
        layout->addWidget(tree);
        tree->setCheckboxes(true);
        build(tree, before);
        tree->expandAll();
        QStringList asked;
        tree->loadNode = [&](const QString& key) {
            asked << key;
            build(tree, read, false);
        };
        window.resize(300, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        const QPoint at = testsupport::checkBoxIn(tree, tree->visualItemRect(tree->Node("b")));
        QObject::connect(qApp, &QApplication::focusChanged, &window, [&](QWidget*, QWidget* now) {
            if (now == tree) {
                build(tree, after);
            }
        });
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QStringList checked;
        for (int i = 1; i <= tree->Count(); ++i) {
            if (tree->NodeAt(i)->Checked()) {
                checked << tree->NodeAt(i)->Key();
            }
        }
        QCOMPARE(checked, ticked);
        for (const QString& key : ticked) {
            QVERIFY(tree->viewport()->rect().contains(tree->visualItemRect(tree->Node(key))));
        }
        QCOMPARE(asked, read.isEmpty() ? QStringList() : QStringList{"b"});
    }
};

QELMORA_TEST_SUITE(TestPressedItem)
#include "tst_pressed_item.moc"
