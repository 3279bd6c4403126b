#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/list_box.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "platform/user_pick.h"
#include "suite.h"

using platform::FlexGrid;
using platform::ListBox;
using platform::TreeNode;
using platform::TreeView;

// Whether a list marks the user's own pick: a delete that asks nothing acts on nothing else.
namespace {

// Rows keyed by their text in column 1, each made current as it is listed, as windows list.
void list(FlexGrid& grid, const QStringList& keys) {
    grid.setRows(1);
    for (const QString& key : keys) {
        const int row = grid.Rows();
        grid.setRows(row + 1);
        grid.setTextMatrix(row, 1, key);
        grid.setRow(row);
    }
}

int rowOf(const FlexGrid& grid, const QString& key) {
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, 1) == key) {
            return r;
        }
    }
    return 0;
}

void press(QWidget* viewport, QPoint at) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
}

void pressRow(FlexGrid& grid, const QString& key) {
    press(grid.viewport(), grid.cellRect(rowOf(grid, key), 1).center());
}

enum class Kind { Grid, List, Tree };

// A list of that kind, which the window fills with "a" and "b", marking the first.
class Filled {
public:
    Filled(Kind kind, FlexGrid* grid, QWidget* window) : grid_(grid) {
        if (kind == Kind::List) {
            box_ = new ListBox(window);
            window->layout()->addWidget(box_);
            box_->show();
        } else if (kind == Kind::Tree) {
            tree_ = new TreeView(window);
            window->layout()->addWidget(tree_);
            tree_->show();
        }
    }

    void await() {
        if (box_ != nullptr) {
            box_->awaitUserPick();
        } else if (tree_ != nullptr) {
            tree_->awaitUserPick();
        } else {
            grid_->awaitUserPick();
        }
    }

    void fill() {
        if (box_ != nullptr) {
            box_->clear();
            box_->addItems({"a", "b"});
            box_->setCurrentRow(0);
        } else if (tree_ != nullptr) {
            tree_->Clear();
            TreeNode* first = tree_->Add(QString(), TreeView::tvwLast, "a", "a");
            tree_->Add(QString(), TreeView::tvwLast, "b", "b");
            tree_->setSelectedItem(first);
        } else {
            list(*grid_, {"a", "b"});
        }
    }

    bool marks() const {
        if (box_ == nullptr && tree_ == nullptr) {
            return grid_->marksRow();
        }
        const QAbstractItemView* view = box_ != nullptr ? static_cast<QAbstractItemView*>(box_)
                                                        : static_cast<QAbstractItemView*>(tree_);
        return view->currentIndex().isValid() || view->selectionModel()->hasSelection();
    }

private:
    FlexGrid* grid_;
    ListBox* box_ = nullptr;
    TreeView* tree_ = nullptr;
};

// How the user picks a record in another list of the window: "x" or "y".
enum class Way { GridPress, GridKey, ListPress, TreePress };

class Picker {
public:
    Picker(Way way, FlexGrid* grid, QWidget* window) : way_(way), grid_(grid) {
        if (way == Way::ListPress) {
            box_ = new ListBox(window);
            box_->addItems({"x", "y"});
            window->layout()->addWidget(box_);
            box_->show();
        } else if (way == Way::TreePress) {
            tree_ = new TreeView(window);
            tree_->Add(QString(), TreeView::tvwLast, "x", "x");
            tree_->Add(QString(), TreeView::tvwLast, "y", "y");
            window->layout()->addWidget(tree_);
            tree_->show();
        } else {
            list(*grid_, {"y", "x"});
        }
    }

    void onPick(const std::function<void()>& handler) {
        if (box_ != nullptr) {
            QObject::connect(box_, &ListBox::Click, box_, handler);
        } else if (tree_ != nullptr) {
            QObject::connect(tree_, &TreeView::NodeClick, tree_, handler);
        } else {
            QObject::connect(grid_, &FlexGrid::Click, grid_, handler);
        }
    }

    // The user picks the first record, then the second: a key moves from the one marked.
    void pick(int item) {
        const QString key = item == 0 ? QStringLiteral("y") : QStringLiteral("x");
        switch (way_) {
            case Way::GridPress:
                pressRow(*grid_, key);
                break;
            case Way::GridKey:
                QTest::keyClick(grid_, item == 0 ? Qt::Key_Up : Qt::Key_Down);
                break;
            case Way::ListPress:
                press(box_->viewport(), box_->visualItemRect(box_->item(item)).center());
                break;
            case Way::TreePress:
                press(tree_->viewport(),
                      tree_->visualRect(tree_->indexOf(tree_->Node(key))).center());
                break;
        }
    }

private:
    Way way_;
    FlexGrid* grid_;
    ListBox* box_ = nullptr;
    TreeView* tree_ = nullptr;
};

}  // namespace

class UserPickTest : public QObject {
    Q_OBJECT

    QWidget window_;
    FlexGrid* grid_ = nullptr;
    FlexGrid* other_ = nullptr;

private slots:
    void init() {
        // Shown again, the window shows the lists it gets now.
        window_.hide();
        delete window_.layout();
        qDeleteAll(window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        auto* layout = new QVBoxLayout(&window_);
        grid_ = new FlexGrid(&window_);
        other_ = new FlexGrid(&window_);
        for (FlexGrid* grid : {grid_, other_}) {
            grid->setCols(2);
            grid->setKeyCol(1);
            layout->addWidget(grid);
        }
        window_.resize(400, 600);
        window_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
        list(*grid_, {"a", "b", "c"});
    }

    // A row the window's code marks is nobody's pick; a press on it, or a key onto it, is.
    void onlyTheUserPicks() {
        QCOMPARE(platform::pickedRow(*grid_), 0);
        QVERIFY(grid_->marksRow());
        pressRow(*grid_, "b");
        QCOMPARE(platform::pickedRow(*grid_), 2);
        grid_->setRow(3);
        QCOMPARE(platform::pickedRow(*grid_), 0);
        QTest::keyClick(grid_, Qt::Key_Up);
        QCOMPARE(platform::pickedRow(*grid_), 2);
        // Enter on a row the code marked takes it.
        grid_->setRow(1);
        QTest::keyClick(grid_, Qt::Key_Return);
        QCOMPARE(platform::pickedRow(*grid_), 1);
        // The record the window shows by the user's doing counts as the pick.
        grid_->markShown(3);
        QCOMPARE(platform::pickedRow(*grid_), 3);
        QCOMPARE(platform::pickedRow(*grid_, 0), 0);
        grid_->setTextMatrix(3, 1, QStringLiteral("7"));
        grid_->markShown(3);
        QCOMPARE(platform::pickedRow(*grid_, 7), 3);
        QCOMPARE(platform::pickedRow(*grid_, 8), 0);
    }

    // Read again, the list keeps the pick where its row is marked again, wherever it stands
    // now; another row marked there is no pick.
    void aPickFollowsItsKey() {
        pressRow(*grid_, "b");
        list(*grid_, {"c", "b", "a"});
        QCOMPARE(platform::pickedRow(*grid_), 0);
        grid_->setRow(rowOf(*grid_, "b"));
        QCOMPARE(platform::pickedRow(*grid_), 2);
        list(*grid_, {"a", "c"});
        grid_->setRow(1);
        QCOMPARE(platform::pickedRow(*grid_), 0);
        // The pick's place holds another record now.
        grid_->setRow(2);
        QCOMPARE(platform::pickedRow(*grid_), 0);
    }

    // Waiting for the pick, the grid marks nothing the code marks, read again too; a press on
    // its heading or below its rows picks nothing and raises no Click; a key picks.
    void aGridWaitingMarksNothingUntilThePick() {
        QSignalSpy clicks(grid_, &FlexGrid::Click);
        grid_->awaitUserPick();
        list(*grid_, {"a", "b", "c", "d"});
        grid_->setRow(2);
        QVERIFY(!grid_->marksRow());
        press(grid_->viewport(), grid_->cellRect(0, 1).center());
        press(grid_->viewport(), QPoint(10, grid_->viewport()->height() - 3));
        QVERIFY(!grid_->marksRow());
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(platform::pickedRow(*grid_), 0);
        QTest::keyClick(grid_, Qt::Key_Down);
        QCOMPARE(platform::pickedRow(*grid_), 1);
        QCOMPARE(clicks.count(), 1);
    }

    // A press on the heading, or beside the rows, clicks only where the grid marks the user's
    // pick, which it leaves marked; never a row the code marked.
    void aHeadingClicksOnlyOnThePick() {
        QSignalSpy clicks(grid_, &FlexGrid::Click);
        const QPoint heading = grid_->cellRect(0, 1).center();
        press(grid_->viewport(), heading);
        press(grid_->viewport(), QPoint(10, grid_->viewport()->height() - 3));
        QCOMPARE(clicks.count(), 0);
        pressRow(*grid_, "b");
        press(grid_->viewport(), heading);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(grid_->Row(), 2);
        // An empty grid clicks for any press.
        grid_->setRows(1);
        press(grid_->viewport(), heading);
        QCOMPARE(clicks.count(), 3);
        // Without a key column the pick is known by its place, lost when the grid is emptied:
        // the row marked there in the list read again is no pick.
        grid_->setKeyCol(-1);
        list(*grid_, {"a", "b", "c"});
        pressRow(*grid_, "b");
        list(*grid_, {"a", "b", "c"});
        grid_->setRow(2);
        press(grid_->viewport(), heading);
        QCOMPARE(clicks.count(), 4);
    }

    // A list filled for another record the user picks in another list starts anew: the code
    // marks its items again. Filled in any other handler, it goes on waiting.
    void aListFilledForAnotherPickStartsAnew_data() {
        QTest::addColumn<int>("waiting");
        QTest::addColumn<int>("way");
        const auto row = [](const char* name, Kind waiting, Way way) {
            QTest::newRow(name) << static_cast<int>(waiting) << static_cast<int>(way);
        };
        row("grid, a press on another grid", Kind::Grid, Way::GridPress);
        row("grid, a key in another grid", Kind::Grid, Way::GridKey);
        row("grid, a press on a list box", Kind::Grid, Way::ListPress);
        row("grid, a press on a tree", Kind::Grid, Way::TreePress);
        row("list box, a press on a grid", Kind::List, Way::GridPress);
        row("tree, a press on a grid", Kind::Tree, Way::GridPress);
    }
    void aListFilledForAnotherPickStartsAnew() {
        QFETCH(int, waiting);
        QFETCH(int, way);
        Filled list(static_cast<Kind>(waiting), grid_, &window_);
        Picker other(static_cast<Way>(way), other_, &window_);
        window_.layout()->activate();
        bool fill = false;
        other.onPick([&] {
            if (fill) {
                list.fill();
            }
        });
        list.await();
        list.fill();
        QVERIFY(!list.marks());
        other.pick(0);
        QVERIFY(!list.marks());
        fill = true;
        other.pick(1);
        QVERIFY(list.marks());
        if (static_cast<Kind>(waiting) == Kind::Grid) {
            QCOMPARE(platform::pickedRow(*grid_), 0);
        }
    }

    // A list box waiting for the pick keeps no item the code makes current; the user's pick,
    // or an item the user's search brings forward, is the pick.
    void aListBoxWaitsForThePick() {
        ListBox box(&window_);
        for (const char* text : {"a", "b", "c"}) {
            platform::AddItem(&box, QString::fromUtf8(text));
        }
        window_.layout()->addWidget(&box);
        box.show();
        box.setCurrentRow(1);
        QCOMPARE(platform::pickedIndex(box), -1);
        box.awaitUserPick();
        box.setCurrentRow(2);
        QCOMPARE(box.currentRow(), -1);
        press(box.viewport(), box.visualItemRect(box.item(0)).center());
        QCOMPARE(platform::pickedIndex(box), 0);
        box.awaitUserPick();
        box.markShown(2);
        QCOMPARE(platform::pickedIndex(box), 2);
        // So it waits after the window's delete.
        platform::awaitPick(&box, {});
        box.setCurrentRow(1);
        QCOMPARE(box.currentRow(), -1);
    }

    // Space on the item the focus rests on, unmarked, is the user's pick, clicked as a press
    // on it is; on an item the code marked it takes that item as it stands. A Space held from
    // elsewhere picks nothing, and an item unmarked is no pick.
    void spaceTakesTheFocusedItem() {
        ListBox box(&window_);
        for (const char* text : {"a", "b", "c"}) {
            platform::AddItem(&box, QString::fromUtf8(text));
        }
        window_.layout()->addWidget(&box);
        box.show();
        QSignalSpy clicks(&box, &ListBox::Click);
        // As the focus coming in by Tab leaves it: the first item current, unmarked.
        box.selectionModel()->setCurrentIndex(box.model()->index(0, 0),
                                              QItemSelectionModel::NoUpdate);
        QCOMPARE(box.currentRow(), 0);
        QCOMPARE(platform::pickedIndex(box), -1);
        // Held since it closed a box elsewhere, its repeats mark nothing.
        QTest::keyPress(&window_, Qt::Key_Space);
        QTest::keyPress(&box, Qt::Key_Space);
        QTest::keyRelease(&box, Qt::Key_Space);
        QVERIFY(box.selectedItems().isEmpty());
        QCOMPARE(clicks.size(), 0);
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(platform::pickedIndex(box), 0);
        QCOMPARE(clicks.size(), 1);
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(clicks.size(), 1);
        // Unmarked again, it is nobody's pick.
        QTest::keyClick(&box, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(box.selectedItems().isEmpty());
        QCOMPARE(platform::pickedIndex(box), -1);
        box.setCurrentRow(2);
        QCOMPARE(platform::pickedIndex(box), -1);
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(platform::pickedIndex(box), 2);
        QCOMPARE(clicks.size(), 1);
    }

    // A tree waiting for the pick marks no node the code selects or makes current; the node
    // the user presses is the pick, and the code marks again afterwards.
    void aTreeWaitsForThePick() {
        TreeView tree(&window_);
        window_.layout()->addWidget(&tree);
        for (const char* key : {"a", "b", "c"}) {
            tree.Add(QString(), TreeView::tvwLast, key, key);
        }
        tree.show();
        tree.awaitUserPick();
        tree.setSelectedItem(tree.Node("a"));
        QCOMPARE(tree.SelectedItem(), nullptr);
        tree.setCurrentItem(tree.Node("b"));
        QVERIFY(!tree.currentIndex().isValid());
        QCOMPARE(tree.SelectedItem(), nullptr);
        press(tree.viewport(), tree.visualRect(tree.indexOf(tree.Node("c"))).center());
        QCOMPARE(tree.SelectedItem(), tree.Node("c"));
        tree.setSelectedItem(tree.Node("a"));
        QCOMPARE(tree.SelectedItem(), tree.Node("a"));
    }
};

QELMORA_TEST_SUITE(UserPickTest)
#include "tst_user_pick.moc"
