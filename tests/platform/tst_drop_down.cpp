/*
 * Tests DropDown, which shows a TreeView or a QListWidget as a popup under a box and reports the
 * user's choice through its picked signal. Bench lays out a window whose buttons sit under and
 * beside the popup, and opens the popup from a button on the box's value. Each data row plays a
 * Gesture on the Bench, then checks what was picked, whether the popup stays open, where focus
 * lands and which node is current. Ledge puts a box at chosen screen points to check where the
 * popup is placed and that it opens scrolled and expanded to the box's value.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/drop_down.h"
#include "platform/list_helpers.h"
#include "platform/tree_view.h"
#include "suite.h"

using platform::DropDown;
using platform::TreeView;

namespace {

// A box with its "…" button and a tree that drops down from the box over a button, on the
// box's value; the next box and another button lie beside it.
struct Bench {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QPushButton* opener = new QPushButton(QStringLiteral("…"), &window);
    // This button lies under the area the drop opens over. That area starts at the box's bottom
    // left (10,33) and spans 235 by 150, so it covers this button from y 34 to 182, and any click
    // passed through the popup would count in coveredClicks.
    QPushButton* covered = new QPushButton(QStringLiteral("删除"), &window);
    QComboBox* next = new QComboBox(&window);
    // It starts at x 300, right of the popup's last column at x 244, so a click here is a click
    // outside the popup.
    QPushButton* beside = new QPushButton(QStringLiteral("关闭"), &window);
    TreeView* tree = new TreeView(&window);
    DropDown* drop = nullptr;
    QStringList picks;
    int coveredClicks = 0;
    int besideClicks = 0;

    Bench() {
        window.resize(400, 300);
        box->setObjectName(QStringLiteral("box"));
        box->setGeometry(10, 10, 200, 24);
        opener->setObjectName(QStringLiteral("opener"));
        opener->setGeometry(215, 10, 30, 24);
        covered->setObjectName(QStringLiteral("covered"));
        covered->setGeometry(10, 34, 235, 150);
        next->setObjectName(QStringLiteral("next"));
        next->setGeometry(10, 200, 235, 24);
        beside->setObjectName(QStringLiteral("beside"));
        beside->setGeometry(300, 200, 80, 30);
        // The rows expect Tab from the open drop to land on next and Shift+Tab to land on box, the
        // widgets after and before the opener it was opened from.
        QWidget::setTabOrder(box, opener);
        QWidget::setTabOrder(opener, next);
        QWidget::setTabOrder(next, covered);
        QWidget::setTabOrder(covered, beside);
        tree->setObjectName(QStringLiteral("tree"));
        tree->Add("", TreeView::tvwLast, "R", "root");
        for (const char* key : {"A", "B", "C"}) {
            tree->Add("R", TreeView::tvwChild, key, key);
        }
        // Expanded so that the root and A, B and C are all visible rows that clickNode can hit.
        tree->Node("R")->setExpanded(true);
        drop = new DropDown(tree);
        // After a pick, focus moves to next; without a next box, focus goes back where it was, as
        // aListDropsDownAlike checks.
        drop->setNext(next);
        // A root is no department to take.
        drop->pickable = [this] { return tree->SelectedItem()->Parent() != nullptr; };
        // Records the key and copies the text to the box; for A, B and C the text and the key are
        // the same, so the test can compare the box's text with the picked key.
        QObject::connect(drop, &DropDown::picked, &window, [this] {
            picks << tree->SelectedItem()->Key();
            box->setText(tree->SelectedItem()->Text());
        });
        QObject::connect(covered, &QPushButton::clicked, &window, [this] { ++coveredClicks; });
        QObject::connect(beside, &QPushButton::clicked, &window, [this] { ++besideClicks; });
        // Opens below the box's bottom left, in window coordinates, with the box's text as the
        // value; with the box holding A, the tree opens with A current and one Down moves to B.
        QObject::connect(opener, &QPushButton::clicked, &window, [this] {
            drop->open(QRect(box->geometry().bottomLeft(), QSize(235, 150)), &window, box,
                       {.text = box->text()});
        });
    }

    bool show() {
        window.show();
        // Key presses and focus checks need the window active; the result tells whether it became
        // so.
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // Opened by its button; the event loop then turns, as it does between two acts of the user.
    void openDrop() {
        QTest::mouseClick(opener, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // A press and release as the platform delivers them: to the window under the pointer.
    void clickAt(QWidget* w, QPoint at, bool twice = false) {
        QWindow* handle = window.windowHandle();
        // The widget's point goes through global coordinates into the window handle's own, and the
        // event is sent to the handle, so Qt's routing, with any open popup, decides which widget
        // gets it.
        const QPoint local = handle->mapFromGlobal(w->mapToGlobal(at));
        if (twice) {
            QTest::mouseDClick(handle, Qt::LeftButton, {}, local);
        } else {
            QTest::mouseClick(handle, Qt::LeftButton, {}, local);
        }
    }

    void clickNode(const char* key, bool twice = false) {
        // Aims at the middle of the node's row in the viewport, the widget that takes an item
        // view's mouse events.
        clickAt(tree->viewport(), tree->visualItemRect(tree->Node(key)).center(), twice);
    }

    // Goes to whichever widget holds focus at that moment, so a key after a pick lands on next,
    // not on the tree.
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

using Gesture = std::function<void(Bench&)>;

Gesture keys(const QList<Qt::Key>& pressed) {
    // The keys are copied into the gesture, so the gesture outlives the list it was built from.
    return [pressed](Bench& b) {
        for (const Qt::Key key : pressed) {
            b.press(key);
        }
    };
}

// A click or a double click on the node, and the key pressed after it, if any.
Gesture click(const char* key, bool twice = false, Qt::Key then = Qt::Key_unknown) {
    return [key, twice, then](Bench& b) {
        b.clickNode(key, twice);
        // Key_unknown stands for no key after the click.
        if (then != Qt::Key_unknown) {
            b.press(then);
        }
    };
}

Gesture clickBeside() {
    return [](Bench& b) { b.clickAt(b.beside, b.beside->rect().center()); };
}

// Where it should stand, from the screen's free area and the box's place on the screen.
using Placement = std::function<QRect(const QRect& screen, const QRect& box)>;

// A box on a window standing anywhere on the screen, with a view that drops down from it.
struct Ledge {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    TreeView* tree = new TreeView(&window);
    QListWidget* list = new QListWidget(&window);
    DropDown* treeDrop = nullptr;
    DropDown* listDrop = nullptr;
    // The primary screen's available area; every expected placement is reckoned inside it.
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    Ledge() {
        window.resize(300, 100);
        box->setGeometry(10, 10, 200, 24);
        // Three closed branches of many departments each.
        tree->Add("", TreeView::tvwLast, "R", "总公司");
        // Three branches of 40 departments make 120 leaves, hidden until their branch opens; with
        // 60 list items, both views must scroll to reach their far end.
        for (int branch = 1; branch <= 3; ++branch) {
            const QString key = QStringLiteral("B%1").arg(branch);
            tree->Add("R", TreeView::tvwChild, key, QStringLiteral("分部%1").arg(branch));
            for (int dept = 1; dept <= 40; ++dept) {
                tree->Add(key, TreeView::tvwChild, QStringLiteral("%1-%2").arg(key).arg(dept),
                          QStringLiteral("部门%1-%2").arg(branch).arg(dept));
            }
        }
        for (int i = 1; i <= 60; ++i) {
            list->addItem(QStringLiteral("岗位%1").arg(i));
        }
        treeDrop = new DropDown(tree);
        listDrop = new DropDown(list);
    }

    // Shows the window with the box's top left at that point of the screen.
    bool showBoxAt(QPoint at) {
        // This first move places the box assuming the window has no frame; box->pos() is the box's
        // offset inside the window.
        window.move(screen.topLeft() + at - box->pos());
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowExposed(&window)) {
            return false;
        }
        // The platform may frame the window: the box lands where asked all the same.
        window.move(window.pos() + screen.topLeft() + at - box->mapToGlobal(QPoint()));
        return box->mapToGlobal(QPoint()) == screen.topLeft() + at;
    }

    // The box's rectangle in global coordinates, which the Placement lambdas take.
    QRect boxOnScreen() const { return {box->mapToGlobal(QPoint()), box->size()}; }
};

}  // namespace

// QTest columns of these std::function types need them registered as metatypes.
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Placement)

class TestDropDown : public QObject {
    Q_OBJECT

private slots:
    void itOpensOverTheAreaWithTheFocus() {
        Bench b;
        QVERIFY(b.show());
        b.opener->setFocus();
        b.openDrop();
        QVERIFY(b.drop->isOpen());
        QVERIFY(b.tree->isVisible());
        // The popup fits on the screen, so it stands exactly where asked: the window rectangle
        // mapped to global coordinates.
        QCOMPARE(b.drop->geometry(),
                 QRect(b.window.mapToGlobal(b.box->geometry().bottomLeft()), QSize(235, 150)));
        // Opening moves focus into the tree and makes the drop the active popup.
        QCOMPARE(QApplication::focusWidget(), b.tree);
        QCOMPARE(QApplication::activePopupWidget(), b.drop);
        // The tree keeps its name where the window's code finds it.
        QCOMPARE(b.window.findChild<TreeView*>(QStringLiteral("tree")), b.tree);
    }

    void gesturesPickOrChangeNothing_data() {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("current");

        // From A, two Downs reach C without picking, so the popup stays open with focus in the
        // tree.
        QTest::newRow("keys move, picking nothing")
            << keys({Qt::Key_Down, Qt::Key_Down}) << "" << true << "tree"
            << "C";
        QTest::newRow("Enter picks the current item")
            << keys({Qt::Key_Down, Qt::Key_Return}) << "B" << false << "next"
            << "B";
        QTest::newRow("a click picks") << click("C") << "C" << false << "next"
                                       << "C";
        // The two presses of a double click must yield one pick, so picks holds B once.
        QTest::newRow("a double click picks once") << click("B", true) << "B" << false << "next"
                                                   << "B";
        // Esc puts focus back on the opener, which held it when the drop opened, and leaves B
        // current.
        QTest::newRow("Esc closes")
            << keys({Qt::Key_Down, Qt::Key_Escape}) << "" << false << "opener"
            << "B";
        QTest::newRow("Tab closes and goes on from the button")
            << keys({Qt::Key_Down, Qt::Key_Tab}) << "" << false << "next"
            << "B";
        QTest::newRow("Shift+Tab closes and goes back from the button")
            << keys({Qt::Key_Backtab}) << "" << false << "box"
            << "A";
        // The press outside only closes the popup; beside never sees it, so besideClicks stays 0
        // and A stays current.
        QTest::newRow("a click outside closes") << clickBeside() << "" << false << "opener"
                                                << "A";
        // A root is no department to take: neither a click nor Enter takes it.
        QTest::newRow("an item it refuses stays open")
            << click("R", false, Qt::Key_Return) << "" << true << "tree"
            << "R";
    }
    void gesturesPickOrChangeNothing() {
        QFETCH(Gesture, gesture);
        QFETCH(QString, picked);
        QFETCH(bool, open);
        QFETCH(QString, focus);
        QFETCH(QString, current);
        Bench b;
        QVERIFY(b.show());
        // A is the value the tree opens on, and what the box must still hold when nothing is
        // picked.
        b.box->setText(QStringLiteral("A"));
        b.opener->setFocus();
        b.openDrop();
        QVERIFY(b.drop->isOpen());
        gesture(b);
        // Joining picks with spaces shows how many picks there were: a second pick would read "B
        // B".
        QCOMPARE(b.picks.join(QLatin1Char(' ')), picked);
        QCOMPARE(b.box->text(), picked.isEmpty() ? QStringLiteral("A") : picked);
        QCOMPARE(b.drop->isOpen(), open);
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The current node shows where the gesture left the selection, whether anything was picked
        // or not.
        QCOMPARE(b.tree->SelectedItem()->Key(), current);
        // Nothing the drop-down covered or stood beside was pressed through it.
        QCOMPARE(b.coveredClicks, 0);
        QCOMPARE(b.besideClicks, 0);
        // Once closed, the drop must no longer be the active popup.
        QCOMPARE(QApplication::activePopupWidget(), open ? b.drop : nullptr);
    }

    // While it is open nothing under it is reached; closed, the window is the user's again.
    void theWindowTakesClicksOnceItIsClosed() {
        Bench b;
        QVERIFY(b.show());
        b.openDrop();
        b.clickNode("C");
        QCOMPARE(b.picks, QStringList{"C"});
        // Waits past the double-click interval, so the next press is not taken as the second half
        // of a double click begun on the tree.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The drop is closed now, so this click reaches the covered button.
        b.clickAt(b.covered, b.covered->rect().center());
        QCOMPARE(b.coveredClicks, 1);
        b.clickAt(b.beside, b.beside->rect().center());
        QCOMPARE(b.besideClicks, 1);
    }

    // As a combo's list: where the window asks while that lies on the screen; else below the
    // box, else above it, else on the larger side as tall as that allows; never wider than the
    // screen.
    void itStaysOnTheScreen_data() {
        QTest::addColumn<QPoint>("box");
        QTest::addColumn<QRect>("asked");
        QTest::addColumn<Placement>("placed");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const int w = screen.width();
        const int h = screen.height();
        // Asked rectangles are relative to the box's top left: below starts 24 pixels down, right
        // under the 24-pixel box, and above ends just over the box's top.
        const QRect below(0, 24, 235, 200);
        const QRect above(0, -200, 235, 200);
        QTest::newRow("below the box, as asked")
            << QPoint(20, 100) << below << Placement([](const QRect&, const QRect& b) {
                   return QRect(b.left(), b.bottom() + 1, 235, 200);
               });
        QTest::newRow("above the box, as asked")
            << QPoint(20, 300) << above << Placement([](const QRect&, const QRect& b) {
                   return QRect(b.left(), b.top() - 200, 235, 200);
               });
        // With the box at h-111, a list asked below would end at h+113, past the foot, so it goes
        // above, starting at h-311.
        QTest::newRow("past the foot: above the box")
            << QPoint(20, h - 111) << below << Placement([](const QRect&, const QRect& b) {
                   return QRect(b.left(), b.top() - 200, 235, 200);
               });
        // At y 50, a list asked above would start at -150, so it goes below instead.
        QTest::newRow("past the top: below the box")
            << QPoint(20, 50) << above << Placement([](const QRect&, const QRect& b) {
                   return QRect(b.left(), b.bottom() + 1, 235, 200);
               });
        // As tall as the screen, it fits on neither side; with the box at 200 there are h-224
        // pixels below and 200 above, so it takes the lower side down to the screen's bottom.
        QTest::newRow("taller than either side: below, as far as the foot")
            << QPoint(20, 200) << QRect(0, 24, 235, h)
            << Placement([](const QRect& s, const QRect& b) {
                   return QRect(QPoint(b.left(), b.bottom() + 1),
                                QPoint(b.left() + 234, s.bottom()));
               });
        // With the box at h-200 there are 176 pixels below and h-200 above, so the list fills from
        // the screen's top to just over the box.
        QTest::newRow("taller than either side: above, from the top")
            << QPoint(20, h - 200) << QRect(0, 24, 235, h)
            << Placement([](const QRect& s, const QRect& b) {
                   return QRect(QPoint(b.left(), s.top()), QPoint(b.left() + 234, b.top() - 1));
               });
        // At 300 pixels wider than the screen, it is cut to the screen's width and moved to the
        // screen's left edge.
        QTest::newRow("wider than the screen: as wide as it")
            << QPoint(20, 100) << QRect(0, 24, w + 300, 200)
            << Placement([](const QRect& s, const QRect& b) {
                   return QRect(s.left(), b.bottom() + 1, s.width(), 200);
               });
        // At w-100, a 235-wide list would run 135 pixels past the right edge, so it moves left
        // until its right edge meets the screen's; QRect's right() is left plus width minus 1,
        // hence right() - 234.
        QTest::newRow("past the right edge: moved in")
            << QPoint(w - 100, 100) << below << Placement([](const QRect& s, const QRect& b) {
                   return QRect(s.right() - 234, b.bottom() + 1, 235, 200);
               });
    }
    void itStaysOnTheScreen() {
        QFETCH(QPoint, box);
        QFETCH(QRect, asked);
        QFETCH(Placement, placed);
        Ledge l;
        QVERIFY(l.showBoxAt(box));
        // asked is moved into window coordinates by the box's offset; the empty options give the
        // drop no value to open on.
        l.listDrop->open(asked.translated(l.box->pos()), &l.window, l.box, {});
        // Where the platform has put it once it is shown.
        QCoreApplication::processEvents();
        QVERIFY(l.listDrop->isOpen());
        const QRect expected = placed(l.screen, l.boxOnScreen());
        QCOMPARE(l.listDrop->geometry(), expected);
        QVERIFY(l.screen.contains(l.listDrop->geometry()));
        // A grid's cell serves as the box alike.
        l.listDrop->hide();
        // Opened again with the box's rectangle in place of the box widget, it must land on the
        // same spot.
        l.listDrop->open(asked.translated(l.box->pos()), &l.window, l.box->geometry(), {});
        QCOMPARE(l.listDrop->geometry(), expected);
    }

    // It opens on the box's value: that item current and selected, its branch expanded and in
    // view. Without a value, or with one it does not hold, nothing is current and its top is
    // shown. Opening picks nothing.
    void itOpensOnTheValue_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("current");
        QTest::newRow("a department far down a closed branch") << false << "部门3-37"
                                                               << "部门3-37";
        QTest::newRow("a root") << false << "总公司"
                                << "总公司";
        QTest::newRow("an empty box") << false << ""
                                      << "";
        QTest::newRow("a value it does not hold") << false << "部门3"
                                                  << "";
        QTest::newRow("a list's item far down") << true << "岗位55"
                                                << "岗位55";
        QTest::newRow("a list on an empty box") << true << ""
                                                << "";
    }
    void itOpensOnTheValue() {
        QFETCH(bool, list);
        QFETCH(QString, value);
        QFETCH(QString, current);
        Ledge l;
        QVERIFY(l.showBoxAt(QPoint(20, 100)));
        DropDown* drop = list ? l.listDrop : l.treeDrop;
        // The cast gives both branches of the conditional one type.
        QAbstractItemView* view = list ? static_cast<QAbstractItemView*>(l.list) : l.tree;
        QSignalSpy picked(drop, &DropDown::picked);
        const QRect area(l.box->geometry().bottomLeft(), QSize(235, 150));
        // Opened before on an item far down, then closed where it stood.
        drop->open(area, &l.window, l.box,
                   {.text = list ? QStringLiteral("岗位60") : QStringLiteral("部门2-40")});
        // The far item scrolled the view; the second open must not keep that scroll when it has no
        // item to show.
        QVERIFY(view->verticalScrollBar()->value() > 0);
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!drop->isOpen());

        l.box->setText(value);
        // The tree's branches start closed, so a department is reached only if the drop expands
        // its branch.
        drop->open(area, &l.window, l.box, {.text = value});
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), view);
        const QModelIndex at = view->currentIndex();
        // data() of an invalid index is an empty string, so this comparison also holds when
        // nothing is current.
        QCOMPARE(at.data().toString(), current);
        if (current.isEmpty()) {
            QVERIFY(!at.isValid());
            QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
            QCOMPARE(view->verticalScrollBar()->value(), 0);
        } else {
            QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList{at});
            // Every ancestor must be expanded; for the list, the parent is invalid at once and the
            // loop checks nothing.
            for (QModelIndex branch = at.parent(); branch.isValid(); branch = branch.parent()) {
                QVERIFY(l.tree->isExpanded(branch));
            }
            // The item lies wholly inside the viewport, so it was scrolled into view.
            QVERIFY(view->viewport()->rect().contains(view->visualRect(at)));
        }
        // Opening alone picks nothing and leaves the box's text as it was set.
        QCOMPARE(picked.count(), 0);
        QCOMPARE(l.box->text(), value);
    }

    // Two items show one text: the box's key finds its own item, the first or the second; the
    // text only tells apart the items carrying one key, and finds the item of a box that holds
    // no key. A key no item carries finds none, whatever its text.
    void itFindsTheItemByItsKey_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        // The tree holds G1 and G2, both showing 出纳, and G3 showing 会计; the list's five items
        // carry the keys 01, 02, 03, 04 and 04.
        QTest::newRow("a node, the first of one text") << false << "G1"
                                                       << "出纳" << 0;
        QTest::newRow("a node, the second of one text") << false << "G2"
                                                        << "出纳" << 1;
        // The key wins over a text that belongs to another node: G2 gives row 1, not the row of
        // 会计.
        QTest::newRow("a node's key, another's text") << false << "G2"
                                                      << "会计" << 1;
        QTest::newRow("a key no node carries") << false << "G9"
                                               << "出纳" << -1;
        QTest::newRow("a node by its text alone") << false << ""
                                                  << "会计" << 2;
        QTest::newRow("an item, the first of one text") << true << "01"
                                                        << "出纳" << 0;
        QTest::newRow("an item, the second of one text") << true << "02"
                                                         << "出纳" << 1;
        // Key 04 is on rows 3 and 4; the text tells them apart, and a text matching neither falls
        // back to the first of them, row 3.
        QTest::newRow("one key on two items, the second's text") << true << "04"
                                                                 << "主管[李四]" << 4;
        QTest::newRow("one key on two items, a text of neither") << true << "04"
                                                                 << "主管" << 3;
        QTest::newRow("a key no item carries") << true << "09"
                                               << "出纳" << -1;
        QTest::newRow("an item by its text alone") << true << ""
                                                   << "会计" << 2;
    }
    void itFindsTheItemByItsKey() {
        QFETCH(bool, list);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, row);
        QWidget window;
        window.resize(300, 200);
        auto* box = new QLineEdit(&window);
        box->setGeometry(10, 10, 200, 24);
        auto* tree = new TreeView(&window);
        tree->Add("", TreeView::tvwLast, "R", "岗位");
        const QStringList texts{"出纳", "出纳", "会计", "主管[张三]", "主管[李四]"};
        const QStringList keys{"01", "02", "03", "04", "04"};
        // Only the first three texts become nodes, G1 to G3, all children of R.
        for (int i = 0; i < 3; ++i) {
            tree->Add("R", TreeView::tvwChild, QStringLiteral("G%1").arg(i + 1), texts[i]);
        }
        auto* items = new QListWidget(&window);
        for (int i = 0; i < texts.size(); ++i) {
            items->addItem(texts[i]);
            platform::setItemKey(items, i, keys[i]);
        }
        QAbstractItemView* view = list ? static_cast<QAbstractItemView*>(items) : tree;
        // Declared after window, so it is destroyed first, while the view it was built on still
        // exists.
        DropDown drop(view);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setText(text);
        // Both key and text go in: the key decides, and the text breaks ties or stands alone when
        // the key is empty.
        drop.open(QRect(10, 34, 200, 150), &window, box, {.key = key, .text = text});
        const QModelIndex at = view->currentIndex();
        if (row < 0) {
            QVERIFY(!at.isValid());
            return;
        }
        QCOMPARE(at.row(), row);
        // Tree rows are children of R; list rows have no parent.
        QCOMPARE(at.parent().isValid(), !list);
        QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList{at});
        QVERIFY(view->viewport()->rect().contains(view->visualRect(at)));
    }

    void aListDropsDownAlike() {
        QWidget window;
        window.resize(300, 200);
        auto* box = new QLineEdit(&window);
        box->setGeometry(10, 10, 200, 24);
        auto* list = new QListWidget(&window);
        list->addItems({QStringLiteral("出纳"), QStringLiteral("会计"), QStringLiteral("主管")});
        DropDown drop(list);
        QSignalSpy picked(&drop, &DropDown::picked);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setText(QStringLiteral("出纳"));
        box->setFocus();
        drop.open(QRect(10, 34, 200, 100), &window, box, {.text = box->text()});
        // Opened on 出纳, the first row is current.
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(picked.count(), 0);
        // Key_Enter, the keypad's key, picks just as Return does.
        QTest::keyClick(list, Qt::Key_Enter);
        QCOMPARE(picked.count(), 1);
        // The earlier Down moved to row 1, and that row is what was picked.
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(!drop.isOpen());
        // Without a next box the focus goes back where it was.
        QCOMPARE(QApplication::focusWidget(), box);
    }
};

QELMORA_TEST_SUITE(TestDropDown)
#include "tst_drop_down.moc"
