/*
 * Checks the TreeView widget and its TreeNode items: placing nodes by key and relationship, the
 * exceptions and messages for misuse, links between relatives, the 1-based add-order index and its
 * renumbering after removals, building subtrees in a Batch, keys kept apart from the caller's
 * strings, very large and very deep trees, and the signals raised by mouse, keys and code. Most
 * tests start from addSample's seven nodes, look nodes up by key with Node, and read positions
 * with Index and NodeAt. Tests that click or type first show the tree through showTree so rows
 * have places on screen.
 */
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "item_moves.h"
#include "platform/images.h"
#include "platform/text_hash.h"
#include "platform/tree_view.h"
#include "suite.h"

using platform::TreeNode;
using platform::TreeView;

using TreeAction = std::function<void(TreeView&)>;

// The key table's keys are views: a key is refused a temporary text, which would be gone
// before the key is used, and takes a text that outlives it.
static_assert(!std::is_constructible_v<platform::HashedText, QString>);
// The same holds when a precomputed hash is passed along with the text.
static_assert(!std::is_constructible_v<platform::HashedText, QString, size_t>);
static_assert(std::is_constructible_v<platform::HashedText, const QString&>);
static_assert(std::is_constructible_v<platform::HashedText, const QString&, size_t>);
// Registers the action type so misuseThrows_data can carry one lambda per row.
Q_DECLARE_METATYPE(TreeAction)

namespace {

// Returns false when the window is never exposed, so callers wrap it in QVERIFY before using row
// positions.
bool showTree(TreeView& tree, QSize size = {300, 300}) {
    tree.resize(size);
    tree.show();
    return QTest::qWaitForWindowExposed(&tree);
}

// R1 (A (A1, A2), B, C), R2
void addSample(TreeView& tree) {
    // Added in this order, the nodes get indexes 1 to 7: R1, R2, A, B, C, A1, A2.
    tree.Add("", TreeView::tvwLast, "R1", "root one");
    tree.Add("", TreeView::tvwLast, "R2", "root two");
    tree.Add("R1", TreeView::tvwChild, "A", "a");
    tree.Add("R1", TreeView::tvwChild, "B", "b");
    tree.Add("R1", TreeView::tvwChild, "C", "c");
    tree.Add("A", TreeView::tvwChild, "A1", "a1");
    tree.Add("A", TreeView::tvwChild, "A2", "a2");
}

QStringList keysOf(const QList<TreeNode*>& nodes) {
    QStringList keys;
    for (const TreeNode* node : nodes) {
        keys << node->Key();
    }
    return keys;
}

QStringList childKeys(const TreeNode* parent) {
    QList<TreeNode*> children;
    // Sibling order from the first child along Next, which is the order the view shows.
    for (TreeNode* child = parent->Child(); child != nullptr; child = child->Next()) {
        children << child;
    }
    return keysOf(children);
}

QPoint checkBoxOf(TreeView& tree, TreeNode* node) {
    return testsupport::checkBoxIn(&tree, tree.visualItemRect(node));
}

// Renders an icon at 16 by 16 so two icons compare by their pixels rather than as objects.
QImage pictureOf(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

}  // namespace

class TreeViewTest : public QObject {
    Q_OBJECT

private slots:
    // Each row adds N beside relative; level is the parent whose children are checked, empty for
    // the roots. tvwChild appends below relative, tvwFirst and tvwLast go to the ends of
    // relative's siblings, tvwNext and tvwPrevious right after or before it, and an empty relative
    // means the root level.
    void addPlacesNodesByRelationship_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("relationship");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("child") << "R1" << int(TreeView::tvwChild) << "R1"
                               << QStringList{"A", "B", "C", "N"};
        QTest::newRow("first") << "B" << int(TreeView::tvwFirst) << "R1"
                               << QStringList{"N", "A", "B", "C"};
        QTest::newRow("last") << "B" << int(TreeView::tvwLast) << "R1"
                              << QStringList{"A", "B", "C", "N"};
        QTest::newRow("next") << "B" << int(TreeView::tvwNext) << "R1"
                              << QStringList{"A", "B", "N", "C"};
        QTest::newRow("previous") << "B" << int(TreeView::tvwPrevious) << "R1"
                                  << QStringList{"A", "N", "B", "C"};
        QTest::newRow("next to a root")
            << "R1" << int(TreeView::tvwNext) << "" << QStringList{"R1", "N", "R2"};
        QTest::newRow("root, last")
            << "" << int(TreeView::tvwLast) << "" << QStringList{"R1", "R2", "N"};
        QTest::newRow("root, first")
            << "" << int(TreeView::tvwFirst) << "" << QStringList{"N", "R1", "R2"};
    }
    void addPlacesNodesByRelationship() {
        QFETCH(QString, relative);
        QFETCH(int, relationship);
        QFETCH(QString, level);
        QFETCH(QStringList, order);
        TreeView tree;
        addSample(tree);
        TreeNode* node = tree.Add(relative, relationship, "N", "new", 1);
        QCOMPARE(node->Key(), QStringLiteral("N"));
        QCOMPARE(node->Text(), QStringLiteral("new"));
        QCOMPARE(level.isEmpty() ? keysOf(tree.Roots()) : childKeys(tree.Node(level)), order);
        // Walking back from a node that moved along.
        QCOMPARE(tree.Node(order.back())->Previous(), tree.Node(order[order.size() - 2]));
        QCOMPARE(tree.Node("N"), node);
        // Index follows add order, not position: N is the eighth node added, wherever it lands.
        QCOMPARE(node->Index(), 8);
    }

    // Each row's action is a misuse and the std::exception message it must raise. NodeAt counts
    // from 1, so 0 and 8 are out of range for seven nodes; relationship 7 is none of the known
    // ones.
    void misuseThrows_data() {
        QTest::addColumn<TreeAction>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("key in use")
            << TreeAction([](TreeView& t) { t.Add("R1", TreeView::tvwChild, "A1", "again"); })
            << "Key is not unique in collection";
        QTest::newRow("unknown relative")
            << TreeAction([](TreeView& t) { t.Add("nope", TreeView::tvwChild, "N", "n"); })
            << "Element not found";
        QTest::newRow("unknown relationship")
            << TreeAction([](TreeView& t) { t.Add("R1", 7, "N", "n"); })
            << "Invalid procedure call or argument";
        QTest::newRow("removing an unknown key")
            << TreeAction([](TreeView& t) { t.Remove(QStringLiteral("nope")); })
            << "Element not found";
        QTest::newRow("index 0") << TreeAction([](TreeView& t) { t.NodeAt(0); })
                                 << "Index out of bounds";
        QTest::newRow("index past the end")
            << TreeAction([](TreeView& t) { t.NodeAt(8); }) << "Index out of bounds";
    }
    void misuseThrows() {
        QFETCH(TreeAction, action);
        QFETCH(QString, message);
        TreeView tree;
        addSample(tree);
        try {
            action(tree);
            // Reached only when the action returns without throwing.
            QFAIL("no exception");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        // A refused call leaves the tree as it was: seven nodes, two roots and no N.
        QCOMPARE(tree.Count(), 7);
        QCOMPARE(tree.topLevelItemCount(), 2);
        QVERIFY(tree.Node("N") == nullptr);
    }

    void nodesKnowTheirRelatives() {
        TreeView tree;
        addSample(tree);
        TreeNode* r1 = tree.Node("R1");
        TreeNode* r2 = tree.Node("R2");
        TreeNode* a = tree.Node("A");
        TreeNode* b = tree.Node("B");
        TreeNode* c = tree.Node("C");
        TreeNode* a2 = tree.Node("A2");
        QCOMPARE(a->Parent(), r1);
        QCOMPARE(r1->Parent(), nullptr);
        QCOMPARE(r1->Child(), a);
        QCOMPARE(b->Child(), nullptr);
        QCOMPARE(a->Next(), b);
        QCOMPARE(c->Next(), nullptr);
        QCOMPARE(b->Previous(), a);
        QCOMPARE(a->Previous(), nullptr);
        QCOMPARE(r2->Previous(), r1);
        QCOMPARE(c->FirstSibling(), a);
        QCOMPARE(a->LastSibling(), c);
        QCOMPARE(r1->LastSibling(), r2);
        QCOMPARE(a2->Root(), r1);
        QCOMPARE(r2->Root(), r2);
        // Children counts direct children only: A, B and C, not A's two.
        QCOMPARE(r1->Children(), 3);
        // FullPath joins node texts, not keys, from the root down with backslashes.
        QCOMPARE(a2->FullPath(), QStringLiteral("root one\\a\\a2"));
    }

    void indexFollowsAddOrderAndIsRenumberedAfterRemoval() {
        TreeView tree;
        tree.Add("", TreeView::tvwLast, "R1", "r1");
        tree.Add("", TreeView::tvwLast, "R2", "r2");
        tree.Add("R1", TreeView::tvwChild, "A", "a");
        tree.Add("", TreeView::tvwFirst, "X", "x");
        tree.Add("A", TreeView::tvwChild, "A1", "a1");
        tree.Add("A", TreeView::tvwNext, "B", "b");
        // Indexes here: R1=1, R2=2, A=3, X=4 though it is the first root, A1=5, and B=6, a sibling
        // of A under R1.
        QCOMPARE(keysOf({tree.NodeAt(1), tree.NodeAt(4), tree.NodeAt(6)}),
                 (QStringList{"R1", "X", "B"}));
        QCOMPARE(tree.Node("X")->Index(), 4);

        // Removing A also removes its child A1; the nodes after them move down, X from 4 to 3 and
        // B from 6 to 4.
        tree.Remove(QStringLiteral("A"));
        QCOMPARE(tree.Count(), 4);
        QCOMPARE(tree.Node("A1"), nullptr);
        QCOMPARE(childKeys(tree.Node("R1")), QStringList{"B"});
        QCOMPARE(tree.Node("X")->Index(), 3);
        QCOMPARE(tree.Node("B")->Index(), 4);
        QCOMPARE(tree.NodeAt(4), tree.Node("B"));
        // The removed keys are free again.
        QCOMPARE(tree.Add("B", TreeView::tvwChild, "A1", "again")->Index(), 5);

        // After Clear the numbering starts again at 1.
        tree.Clear();
        QCOMPARE(tree.Count(), 0);
        QCOMPARE(tree.topLevelItemCount(), 0);
        QCOMPARE(tree.Add("", TreeView::tvwLast, "R1", "r1")->Index(), 1);
    }

    void aLargeTreeKeepsItsKeysAndIndexes() {
        TreeView tree;
        // 200 roots keyed "$p", each with 100 children keyed "p Kc"; the two key forms never
        // collide.
        for (int p = 0; p < 200; ++p) {
            const QString parent = QStringLiteral("$%1").arg(p);
            tree.Add("", TreeView::tvwLast, parent, parent, 1);
            for (int c = 0; c < 100; ++c) {
                tree.Add(parent, TreeView::tvwChild, QStringLiteral("%1 K%2").arg(p).arg(c),
                         QStringLiteral("child %1").arg(c), 2);
            }
        }
        // 200 roots plus 200 × 100 children make 20,200, and the last child added holds the last
        // index.
        QCOMPARE(tree.Count(), 20200);
        QCOMPARE(tree.Node("199 K99")->Index(), 20200);
        // Root 0 is 1 and its children 2 to 101, so index 102 is root 1.
        QCOMPARE(tree.NodeAt(102)->Key(), QStringLiteral("$1"));
        // Removing $100 drops it and its 100 children, 101 nodes in all.
        tree.Remove(QStringLiteral("$100"));
        QCOMPARE(tree.Count(), 20099);
        for (int p = 0; p < 200; ++p) {
            for (int c = 0; c < 100; ++c) {
                const TreeNode* node = tree.Node(QStringLiteral("%1 K%2").arg(p).arg(c));
                QCOMPARE(node == nullptr, p == 100);
            }
        }
        // $101 was 101 × 101 + 1 = 10,202; the 101 removed nodes came before it, giving 10,101.
        QCOMPARE(tree.Node("$101")->Index(), 10101);
        QCOMPARE(tree.Node("$99")->Next(), tree.Node("$101"));
        QCOMPARE(tree.NodeAt(20099)->Key(), QStringLiteral("199 K99"));
    }

    void batchPutsSubtreesTogetherAndPlacesThemAtTheEnd() {
        TreeView tree;
        addSample(tree);
        QSignalSpy inserted(tree.model(), &QAbstractItemModel::rowsInserted);
        {
            // Nodes added in a Batch under a null parent or under other batch nodes are built
            // apart from the view and put in when the batch ends.
            TreeView::Batch batch(tree, 5);
            TreeNode* x = batch.Add(nullptr, "X", "x", 1);
            TreeNode* x1 = batch.Add(x, "X1", "x1");
            batch.Add(x1, "X11", "x11");
            // A key already in the tree is refused inside a batch too, with std::invalid_argument.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, batch.Add(x, "A1", "again"));
            batch.Add(x, "X2", "x2");
            // Below a node already in the view, a node is placed at once.
            batch.Add(tree.Node("B"), "B1", "b1");
            // The seven sample nodes plus X, X1, X11, X2 and B1 make 12 already, and lookups by
            // key work before the batch ends.
            QCOMPARE(tree.Count(), 12);
            QCOMPARE(tree.Node("X11")->Parent(), x1);
            // X is not yet in the view; the one rowsInserted so far is the one for B1.
            QCOMPARE(x->treeWidget(), nullptr);
            QCOMPARE(inserted.count(), 1);
        }
        // The new subtree enters the view in one step.
        QCOMPARE(inserted.count(), 2);
        // X ends up after the existing roots.
        QCOMPARE(keysOf(tree.Roots()), (QStringList{"R1", "R2", "X"}));
        QCOMPARE(childKeys(tree.Node("X")), (QStringList{"X1", "X2"}));
        QCOMPARE(childKeys(tree.Node("B")), QStringList{"B1"});
        QCOMPARE(tree.Node("X11")->FullPath(), QStringLiteral("x\\x1\\x11"));
        QCOMPARE(tree.Node("X2")->Previous(), tree.Node("X1"));
        QCOMPARE(tree.Node("X")->Image(), 1);
        // Indexes keep add order across the batch: X=8, X1=9, X11=10, X2=11, B1=12.
        QCOMPARE(tree.Node("X2")->Index(), 11);
        QCOMPARE(tree.Node("B1")->Index(), 12);
    }

    // The tree finds nodes by the keys they were given, whatever becomes of the caller's texts.
    void aNodeKeepsTheKeyItWasGiven() {
        TreeView tree;
        QString key = QStringLiteral("K1");
        QString text = QStringLiteral("one");
        tree.Add(nullptr, TreeView::tvwLast, key, text);
        // Changing the caller's strings after Add must change neither the stored key nor the text:
        // K1 is still found with "one", and K2 is not.
        key[1] = QLatin1Char('2');
        text = QStringLiteral("changed");
        {
            TreeView::Batch batch(tree, 2);
            QString batchKey = QStringLiteral("K3");
            // Batch.Add can also take a hash of the key computed beforehand with
            // platform::textHash.
            const size_t hash = platform::textHash(batchKey);
            batch.Add(nullptr, batchKey, hash, QStringLiteral("three"), 0);
            batchKey[1] = QLatin1Char('4');
            // Edited to "K4" after K3 was added, the string is moved in as the next node's key,
            // while K3 keeps the key it had.
            batch.Add(nullptr, std::move(batchKey), QStringLiteral("four"));
        }
        QCOMPARE(tree.Node(QStringLiteral("K1"))->Text(), QStringLiteral("one"));
        QCOMPARE(tree.Node(QStringLiteral("K2")), nullptr);
        QCOMPARE(tree.Node(QStringLiteral("K3"))->Text(), QStringLiteral("three"));
        QCOMPARE(tree.Node(QStringLiteral("K4"))->Text(), QStringLiteral("four"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 tree.Add(nullptr, TreeView::tvwLast, QStringLiteral("K3"), "x"));
        // K1, K3 and K4 had indexes 1, 2 and 3; removing K3 moves K4 to 2.
        tree.Remove(QStringLiteral("K3"));
        QCOMPARE(tree.Node(QStringLiteral("K3")), nullptr);
        QCOMPARE(tree.Node(QStringLiteral("K4"))->Index(), 2);
    }

    void aFailureEndsTheBatchWithWhatWasBuilt() {
        TreeView tree;
        try {
            // The throw runs the batch's destructor during unwinding, and what was built by then,
            // R with its child C, still enters the view.
            TreeView::Batch batch(tree, 2);
            batch.Add(batch.Add(nullptr, "R", "r"), "C", "c");
            throw std::runtime_error("read failed");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(keysOf(tree.Roots()), QStringList{"R"});
        QCOMPARE(tree.Node("C")->Parent(), tree.Node("R"));
    }

    // An item deletes its children recursively, which a chain 100,000 deep would not survive;
    // the view lays out only what is expanded.
    void aDeepChainIsShownCutAndCleared() {
        constexpr int kDepth = 100000;
        const auto buildChain = [](TreeView& tree) {
            // Each node is the child of the one before, so the chain is 100,000 levels deep.
            TreeView::Batch batch(tree, kDepth);
            TreeNode* node = nullptr;
            for (int i = 0; i < kDepth; ++i) {
                node = batch.Add(node, QString::number(i), QString::number(i));
            }
        };
        auto tree = std::make_unique<TreeView>();
        buildChain(*tree);
        QVERIFY(showTree(*tree));
        // Only the first two levels are expanded, so the view has just three rows to lay out.
        tree->Node("0")->setExpanded(true);
        tree->Node("1")->setExpanded(true);
        tree->setSelectedItem(tree->Node("2"));
        // Drawn now: the view lays itself out first.
        QVERIFY(!tree->grab().isNull());
        QCOMPARE(tree->SelectedItem(), tree->Node("2"));

        // Removing "50000" drops it and everything below it, nodes 50000 to 99999, leaving 0 to
        // 49999.
        tree->Remove(QStringLiteral("50000"));
        QCOMPARE(tree->Count(), 50000);
        QCOMPARE(tree->Node("49999")->Children(), 0);
        QCOMPARE(tree->Node("50001"), nullptr);
        tree->Clear();
        QCOMPARE(tree->Count(), 0);
        QCOMPARE(tree->topLevelItemCount(), 0);

        // Once more through the destructor, as a window closing does.
        buildChain(*tree);
        QCOMPARE(tree->Node(QString::number(kDepth - 1))->Root(), tree->Node("0"));
        // Destroying the view with a full chain must get through all 100,000 levels.
        tree.reset();
    }

    void userMarksRaiseNodeCheckButCodeDoesNot() {
        TreeView tree;
        addSample(tree);
        tree.setCheckboxes(true);
        QVERIFY(showTree(tree));
        TreeNode* r1 = tree.Node("R1");
        TreeNode* r2 = tree.Node("R2");
        QSignalSpy checks(&tree, &TreeView::NodeCheck);
        QSignalSpy clicks(&tree, &TreeView::NodeClick);

        // Setting the mark from code changes the state but raises no NodeCheck.
        r1->setChecked(true);
        QCOMPARE(checks.count(), 0);
        QCOMPARE(r1->checkState(0), Qt::Checked);

        // A click on the box raises NodeCheck with the node as its argument.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, checkBoxOf(tree, r2));
        QCOMPARE(checks.count(), 1);
        QCOMPARE(checks.front().front().value<TreeNode*>(), r2);
        QVERIFY(r2->Checked());
        // As in the design's tree, ticking a box neither selects nor clicks the node.
        QCOMPARE(tree.SelectedItem(), nullptr);
        QCOMPARE(clicks.count(), 0);

        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, checkBoxOf(tree, r1));
        QVERIFY(!r1->Checked());
        QCOMPARE(checks.count(), 2);

        tree.setSelectedItem(r2);
        // Space toggles the selected node's box and raises NodeCheck, as a click does.
        QTest::keyClick(&tree, Qt::Key_Space);
        QVERIFY(!r2->Checked());
        QCOMPARE(checks.count(), 3);
        QCOMPARE(checks.back().front().value<TreeNode*>(), r2);

        // Without boxes nothing shows, but the marks set by code come back with them.
        tree.setCheckboxes(false);
        r1->setChecked(true);
        // With boxes off the item carries no check state at all, yet the mark set by code is kept
        // and shows when boxes return, with no NodeCheck raised.
        QVERIFY(!r1->data(0, Qt::CheckStateRole).isValid());
        tree.setCheckboxes(true);
        QCOMPARE(r1->checkState(0), Qt::Checked);
        QCOMPARE(r2->checkState(0), Qt::Unchecked);
        QCOMPARE(checks.count(), 3);
    }

    void clicksAndKeysRaiseNodeClick() {
        TreeView tree;
        addSample(tree);
        QVERIFY(showTree(tree));
        TreeNode* r1 = tree.Node("R1");
        TreeNode* r2 = tree.Node("R2");
        QSignalSpy clicks(&tree, &TreeView::NodeClick);
        QSignalSpy expanded(&tree, &TreeView::Expand);
        QSignalSpy ups(&tree, &TreeView::MouseUp);

        // A click on a row's text selects it and raises NodeClick.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(r2).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.back().front().value<TreeNode*>(), r2);
        QCOMPARE(tree.SelectedItem(), r2);

        // The expand button opens the node without clicking it.
        const QRect row = tree.visualItemRect(r1);
        // The expand button sits in the indentation to the left of the row; half an indentation in
        // from the row's left edge is on it.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          QPoint(row.left() - tree.indentation() / 2, row.center().y()));
        QVERIFY(r1->Expanded());
        QCOMPARE(expanded.count(), 1);
        QCOMPARE(expanded.front().front().value<TreeNode*>(), r1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(tree.SelectedItem(), r2);

        // Selecting from code raises no NodeClick; moving with the Down key does.
        tree.setSelectedItem(r1);
        QCOMPARE(clicks.count(), 1);
        QTest::keyClick(&tree, Qt::Key_Down);
        // R1 is expanded now, so Down from R1 reaches its first child A.
        QCOMPARE(tree.SelectedItem(), tree.Node("A"));
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks.back().front().value<TreeNode*>(), tree.Node("A"));

        // A right click reports where it was and leaves the selection alone.
        const QPoint onB = tree.visualItemRect(tree.Node("B")).center();
        QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, onB);
        // MouseUp has fired for each of the three mouse clicks so far, the two left ones and this
        // right one, carrying the button and the viewport point.
        QCOMPARE(ups.count(), 3);
        QCOMPARE(ups.back().at(0).toInt(), int(Qt::RightButton));
        QCOMPARE(ups.back().at(1).toPoint(), onB);
        QCOMPARE(tree.HitTest(onB), tree.Node("B"));
        QCOMPARE(tree.SelectedItem(), tree.Node("A"));
        QCOMPARE(clicks.count(), 2);
        // A point near the bottom of the viewport lies below the last row, so no node is hit.
        QCOMPARE(tree.HitTest(QPoint(5, tree.viewport()->height() - 2)), nullptr);
    }

    void doubleClickTogglesTheNode() {
        TreeView tree;
        addSample(tree);
        QVERIFY(showTree(tree));
        TreeNode* r1 = tree.Node("R1");
        r1->setExpanded(true);
        QSignalSpy doubles(&tree, &TreeView::DblClick);
        QSignalSpy collapsed(&tree, &TreeView::Collapse);
        // The single click first selects R1; the double click then raises DblClick once and
        // collapses the expanded node.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(r1).center());
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(r1).center());
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(collapsed.count(), 1);
        QVERIFY(!r1->Expanded());
    }

    // Selecting a node inside a closed branch leaves the branch closed; EnsureVisible opens it.
    void ensureVisibleOpensTheWayAndScrolls() {
        TreeView tree;
        // 60 roots in a 200 by 120 view put R59 well below the visible rows.
        for (int i = 0; i < 60; ++i) {
            tree.Add("", TreeView::tvwLast, QStringLiteral("R%1").arg(i),
                     QStringLiteral("root %1").arg(i));
        }
        tree.Add("R59", TreeView::tvwChild, "C", "child");
        TreeNode* deep = tree.Add("C", TreeView::tvwChild, "D", "deep");
        QVERIFY(showTree(tree, {200, 120}));
        QSignalSpy expanded(&tree, &TreeView::Expand);
        // Selecting deep and then C from code expands nothing and does not scroll; SelectedItem
        // follows the later selection.
        tree.setSelectedItem(deep);
        tree.Node("C")->setSelected(true);
        QCOMPARE(tree.SelectedItem(), tree.Node("C"));
        QCOMPARE(expanded.count(), 0);
        QVERIFY(!tree.Node("R59")->Expanded());
        QCOMPARE(tree.verticalScrollBar()->value(), 0);
        deep->EnsureVisible();
        // EnsureVisible opens R59 and C, one Expand each, and scrolls until deep's row lies within
        // the viewport.
        QCOMPARE(expanded.count(), 2);
        QVERIFY(tree.Node("R59")->Expanded());
        QVERIFY(tree.viewport()->rect().contains(tree.visualItemRect(deep)));
    }

    // automatic is the LabelEdit mode, byF2 starts by F2 instead of StartLabelEdit, beforeAllows
    // and afterKeeps are what the two hooks return, opened says whether an editor appears, and
    // result is the final text. F2 opens an editor only in automatic mode, StartLabelEdit in
    // either, a false beforeLabelEdit opens none, and a false afterLabelEdit keeps the old text.
    void labelEditing_data() {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("byF2");
        QTest::addColumn<bool>("beforeAllows");
        QTest::addColumn<bool>("afterKeeps");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("result");
        QTest::newRow("started by code") << false << false << true << true << true << "renamed";
        QTest::newRow("F2 in manual mode") << false << true << true << true << false << "old";
        QTest::newRow("F2 in automatic mode") << true << true << true << true << true << "renamed";
        QTest::newRow("refused before") << false << false << false << true << false << "old";
        QTest::newRow("refused after") << false << false << true << false << true << "old";
    }
    void labelEditing() {
        QFETCH(bool, automatic);
        QFETCH(bool, byF2);
        QFETCH(bool, beforeAllows);
        QFETCH(bool, afterKeeps);
        QFETCH(bool, opened);
        QFETCH(QString, result);
        TreeView tree;
        tree.Add("", TreeView::tvwLast, "R", "old");
        QVERIFY(showTree(tree));
        tree.setLabelEdit(automatic);
        tree.setSelectedItem(tree.Node("R"));
        tree.beforeLabelEdit = [&] { return beforeAllows; };
        QList<QPair<TreeNode*, QString>> afters;
        tree.afterLabelEdit = [&](TreeNode* node, const QString& text) {
            afters.append({node, text});
            return afterKeeps;
        };
        if (byF2) {
            QTest::keyClick(&tree, Qt::Key_F2);
        } else {
            tree.StartLabelEdit();
        }
        // The editor, when there is one, is a line edit on the viewport.
        auto* editor = tree.viewport()->findChild<QLineEdit*>();
        QCOMPARE(editor != nullptr && editor->isVisible(), opened);
        if (opened) {
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("renamed"));
            QTest::keyClick(editor, Qt::Key_Return);
            // The edit ends through the event loop, so the check retries until afterLabelEdit has
            // been called once with the node and the typed text.
            QTRY_COMPARE(afters.size(), 1);
            QCOMPARE(afters.front().first, tree.Node("R"));
            QCOMPARE(afters.front().second, QStringLiteral("renamed"));
        }
        QCOMPARE(tree.Node("R")->Text(), result);
    }

    void picturesComeFromTheImageList() {
        TreeView tree;
        const QList<QIcon> images = platform::standardImageList();
        tree.setImageList(images);
        TreeNode* plain = tree.Add("", TreeView::tvwLast, "P", "plain");
        // Image numbers count from 1: image 1 is images[0] and selected image 2 is images[1]; a
        // node added without one shows no picture.
        TreeNode* dept = tree.Add("", TreeView::tvwLast, "D", "dept", 1, 2);
        QVERIFY(plain->icon(0).isNull());
        QCOMPARE(pictureOf(dept->icon(0)), pictureOf(images[0]));
        tree.setSelectedItem(dept);
        // Selection switches the node to its selected image, and selecting another node switches
        // it back.
        QCOMPARE(pictureOf(dept->icon(0)), pictureOf(images[1]));
        tree.setSelectedItem(plain);
        QCOMPARE(pictureOf(dept->icon(0)), pictureOf(images[0]));
        plain->setImage(4);
        QCOMPARE(pictureOf(plain->icon(0)), pictureOf(images[3]));
        // A list given later redraws the nodes.
        tree.setImageList({images[2]});
        QCOMPARE(pictureOf(dept->icon(0)), pictureOf(images[2]));
        // In the one-picture list image 1 is that picture, and image 4 is past the end, so plain
        // shows none.
        QVERIFY(plain->icon(0).isNull());
    }

    void standardPicturesAreDistinct() {
        const QList<QIcon> images = platform::standardImageList();
        // Four pictures, each 16 by 16 and differing from every other, with Picture::Post as the
        // second.
        QCOMPARE(images.size(), 4);
        for (int i = 0; i < images.size(); ++i) {
            QCOMPARE(pictureOf(images[i]).size(), QSize(16, 16));
            for (int j = 0; j < i; ++j) {
                QVERIFY(pictureOf(images[i]) != pictureOf(images[j]));
            }
        }
        QCOMPARE(pictureOf(platform::pictureIcon(platform::Picture::Post)), pictureOf(images[1]));
    }

    void sortedTreeOrdersEveryLevelByText() {
        TreeView tree;
        // With sorting on, nodes are ordered by text at every level, whatever their add order.
        tree.setSorted(true);
        tree.Add("", TreeView::tvwLast, "b", "b");
        tree.Add("", TreeView::tvwLast, "a", "a");
        tree.Add("b", TreeView::tvwChild, "y", "y");
        tree.Add("b", TreeView::tvwChild, "x", "x");
        QCOMPARE(keysOf(tree.Roots()), (QStringList{"a", "b"}));
        QCOMPARE(childKeys(tree.Node("b")), (QStringList{"x", "y"}));
    }

    void formatsShowOnTheNode() {
        TreeView tree;
        TreeNode* node = tree.Add("", TreeView::tvwLast, "N", "n");
        node->setBackColor(QColor(253, 216, 128));
        node->setForeColor(Qt::red);
        node->setBold(true);
        QCOMPARE(node->background(0).color(), QColor(253, 216, 128));
        QCOMPARE(node->BackColor(), QColor(253, 216, 128));
        QCOMPARE(node->ForeColor(), QColor(Qt::red));
        QVERIFY(node->font(0).bold());
        // Bold changes only the weight; the family stays the tree's.
        QCOMPARE(node->font(0).family(), tree.font().family());
        // An invalid color clears the background to no brush.
        node->setBackColor(QColor());
        QCOMPARE(node->background(0).style(), Qt::NoBrush);
        node->setTag(QStringLiteral("12"));
        QCOMPARE(node->Tag(), QStringLiteral("12"));
    }
};

QELMORA_TEST_SUITE(TreeViewTest)

#include "tst_tree_view.moc"
