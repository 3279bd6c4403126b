#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/drop_down.h"
#include "platform/tree_view.h"
#include "suite.h"

using platform::DropDown;
using platform::TreeView;

namespace {

// A box with its "…" button and a tree that drops down from the box over a button; the next
// box and another button lie beside it.
struct Bench {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QPushButton* opener = new QPushButton(QStringLiteral("…"), &window);
    QPushButton* covered = new QPushButton(QStringLiteral("删除"), &window);
    QComboBox* next = new QComboBox(&window);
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
        QWidget::setTabOrder(box, opener);
        QWidget::setTabOrder(opener, next);
        QWidget::setTabOrder(next, covered);
        QWidget::setTabOrder(covered, beside);
        tree->setObjectName(QStringLiteral("tree"));
        tree->Add("", TreeView::tvwLast, "R", "root");
        for (const char* key : {"A", "B", "C"}) {
            tree->Add("R", TreeView::tvwChild, key, key);
        }
        tree->Node("R")->setExpanded(true);
        drop = new DropDown(tree);
        drop->setNext(next);
        // A root is no department to take.
        drop->pickable = [this] { return tree->SelectedItem()->Parent() != nullptr; };
        QObject::connect(drop, &DropDown::picked, &window, [this] {
            picks << tree->SelectedItem()->Key();
            box->setText(tree->SelectedItem()->Text());
        });
        QObject::connect(covered, &QPushButton::clicked, &window, [this] { ++coveredClicks; });
        QObject::connect(beside, &QPushButton::clicked, &window, [this] { ++besideClicks; });
        QObject::connect(opener, &QPushButton::clicked, &window, [this] {
            drop->open(QRect(box->geometry().bottomLeft(), QSize(235, 150)), &window);
            tree->setSelectedItem(tree->Node("A"));
        });
    }

    bool show() {
        window.show();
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
        const QPoint local = handle->mapFromGlobal(w->mapToGlobal(at));
        if (twice) {
            QTest::mouseDClick(handle, Qt::LeftButton, {}, local);
        } else {
            QTest::mouseClick(handle, Qt::LeftButton, {}, local);
        }
    }

    void clickNode(const char* key, bool twice = false) {
        clickAt(tree->viewport(), tree->visualItemRect(tree->Node(key)).center(), twice);
    }

    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

using Gesture = std::function<void(Bench&)>;

Gesture keys(const QList<Qt::Key>& pressed) {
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
        if (then != Qt::Key_unknown) {
            b.press(then);
        }
    };
}

Gesture clickBeside() {
    return [](Bench& b) { b.clickAt(b.beside, b.beside->rect().center()); };
}

}  // namespace

Q_DECLARE_METATYPE(Gesture)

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
        QCOMPARE(b.drop->geometry(),
                 QRect(b.window.mapToGlobal(b.box->geometry().bottomLeft()), QSize(235, 150)));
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

        QTest::newRow("keys move, picking nothing")
            << keys({Qt::Key_Down, Qt::Key_Down}) << "" << true << "tree"
            << "C";
        QTest::newRow("Enter picks the current item")
            << keys({Qt::Key_Down, Qt::Key_Return}) << "B" << false << "next"
            << "B";
        QTest::newRow("a click picks") << click("C") << "C" << false << "next"
                                       << "C";
        QTest::newRow("a double click picks once") << click("B", true) << "B" << false << "next"
                                                   << "B";
        QTest::newRow("Esc closes")
            << keys({Qt::Key_Down, Qt::Key_Escape}) << "" << false << "opener"
            << "B";
        QTest::newRow("Tab closes and goes on from the button")
            << keys({Qt::Key_Down, Qt::Key_Tab}) << "" << false << "next"
            << "B";
        QTest::newRow("Shift+Tab closes and goes back from the button")
            << keys({Qt::Key_Backtab}) << "" << false << "box"
            << "A";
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
        b.box->setText(QStringLiteral("before"));
        b.opener->setFocus();
        b.openDrop();
        QVERIFY(b.drop->isOpen());
        gesture(b);
        QCOMPARE(b.picks.join(QLatin1Char(' ')), picked);
        QCOMPARE(b.box->text(), picked.isEmpty() ? QStringLiteral("before") : picked);
        QCOMPARE(b.drop->isOpen(), open);
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(b.tree->SelectedItem()->Key(), current);
        // Nothing the drop-down covered or stood beside was pressed through it.
        QCOMPARE(b.coveredClicks, 0);
        QCOMPARE(b.besideClicks, 0);
        QCOMPARE(QApplication::activePopupWidget(), open ? b.drop : nullptr);
    }

    // While it is open nothing under it is reached; closed, the window is the user's again.
    void theWindowTakesClicksOnceItIsClosed() {
        Bench b;
        QVERIFY(b.show());
        b.openDrop();
        b.clickNode("C");
        QCOMPARE(b.picks, QStringList{"C"});
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        b.clickAt(b.covered, b.covered->rect().center());
        QCOMPARE(b.coveredClicks, 1);
        b.clickAt(b.beside, b.beside->rect().center());
        QCOMPARE(b.besideClicks, 1);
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
        box->setFocus();
        drop.open(QRect(10, 34, 200, 100), &window);
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(picked.count(), 0);
        QTest::keyClick(list, Qt::Key_Enter);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(!drop.isOpen());
        // Without a next box the focus goes back where it was.
        QCOMPARE(QApplication::focusWidget(), box);
    }
};

QELMORA_TEST_SUITE(TestDropDown)
#include "tst_drop_down.moc"
