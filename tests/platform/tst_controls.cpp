/*
 * Tests the platform's control builders and focus helpers on plain Qt widgets. The builders place
 * controls from sizes in twips, name them and link labels to boxes. Status bar panels follow a
 * replaceable clock, and a date box gives up the focus on the first Tab. awaitPick and
 * focusAfterRelist decide where the focus goes after a list changes. Each test builds its own
 * window. Tests that swap the clock or the host for form windows undo the swap with a scope guard.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "suite.h"

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/date_box.h"
#include "platform/form.h"
#include "platform/placement.h"
#include "platform/stored_date_picker.h"

Q_DECLARE_METATYPE(platform::ClockPanel)

class TestControls : public QObject {
    Q_OBJECT

private slots:
    // At 15 twips to a pixel, left 960, top 60 and width 2145 become 64, 4 and 143 pixels. No
    // height is passed, and the box comes out 22 pixels high. The check box is given no height
    // either, and it must take kCheckBoxHeight.
    void controlsAreNamedAndPlacedInTwips() {
        QWidget window;
        QLineEdit* box = platform::newTextBox(&window, QStringLiteral("Text1(0)"), 960, 60, 2145);
        QCOMPARE(box->objectName(), QStringLiteral("Text1(0)"));
        QCOMPARE(box->geometry(), QRect(64, 4, 143, 22));
        QCheckBox* check = platform::newCheckBox(&window, QStringLiteral("Check1"),
                                                 QStringLiteral("终止"), 0, 450, 1500);
        QCOMPARE(check->text(), QStringLiteral("终止"));
        QCOMPARE(platform::heightOf(check), platform::kCheckBoxHeight);
    }

    // Return on a focused button must emit clicked exactly once, with no default button in the
    // window.
    void aFocusedButtonTakesEnter() {
        QWidget window;
        QPushButton* b = platform::newButton(&window, QStringLiteral("Command1"),
                                             QStringLiteral("新增"), 60, 60, 735, 435);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        b->setFocus();
        QSignalSpy clicked(b, &QPushButton::clicked);
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    // labelFor makes the box the label's buddy and gives the box the label's text as its
    // accessible name, spaces included.
    void aLabelNamesItsBox() {
        QWidget window;
        QLabel* l = platform::newLabel(&window, QStringLiteral("组 编 号"), 60, 105, 900, 255);
        QLineEdit* box = platform::newTextBox(&window, QStringLiteral("Text1"), 960, 60, 2145);
        platform::labelFor(l, box);
        QCOMPARE(l->buddy(), box);
        QCOMPARE(box->accessibleName(), QStringLiteral("组 编 号"));
    }

    // A frame, inside another frame or not, is announced by its own caption as it shows from
    // the moment it is made, before it is first shown as after.
    void framesAreAnnouncedByTheirOwnCaptions_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("announced");
        QTest::newRow("plain") << "印章销毁记录"
                               << "印章销毁记录";
        QTest::newRow("doubled ampersand") << "收款 && 付款"
                                           << "收款 & 付款";
        QTest::newRow("mnemonic") << "&A 设置"
                                  << "A 设置";
        QTest::newRow("both") << "&B && C"
                              << "B & C";
        QTest::newRow("last ampersand") << "设置&"
                                        << "设置";
    }
    // The inner frame sits inside another frame whose caption differs, so it must not be announced
    // by its parent's caption. Both frames are read before the window is shown and again after.
    void framesAreAnnouncedByTheirOwnCaptions() {
        QFETCH(QString, caption);
        QFETCH(QString, announced);
        QWidget window;
        QGroupBox* outer =
            platform::newFrame(&window, QStringLiteral("Frame1"), QStringLiteral("外框"));
        QGroupBox* inner = platform::newFrame(outer, QStringLiteral("Frame2"), caption);
        QGroupBox* alone = platform::newFrame(&window, QStringLiteral("Frame3"), caption);
        // The name screen readers get, asked through Qt's accessibility interface.
        const auto name = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        QCOMPARE(name(inner), announced);
        QCOMPARE(name(alone), announced);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(name(inner), announced);
        QCOMPARE(name(alone), announced);
    }

    // Both rows move the clock from the last minute of 2026 to the first of 2027, so the year,
    // month and day all change together.
    void clockPanelsFollowTheClock_data() {
        QTest::addColumn<platform::ClockPanel>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("date") << platform::ClockPanel::Date << "2026-12-31"
                              << "2027-01-01";
        QTest::newRow("time") << platform::ClockPanel::Time << "23:59"
                              << "00:00";
    }
    // The clock is held still and moved by hand: the panel must follow it when the minute
    // turns, without anyone setting its text again.
    void clockPanelsFollowTheClock() {
        QFETCH(platform::ClockPanel, kind);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // The clock function captures time by reference, so assigning time later changes what the
        // panel reads on its next update. The guard removes the fixed clock again.
        QDateTime time(QDate(2026, 12, 31), QTime(23, 59, 59));
        platform::setClock([&time] { return time; });
        const auto restore = qScopeGuard([] { platform::setClock(nullptr); });
        QWidget window;
        // Panel 1 keeps its text, and panel 2 starts blank and is handed to the clock.
        QStatusBar* bar = platform::newStatusBar(&window, QStringLiteral("StatusBar1"),
                                                 {QStringLiteral("部门"), QString()}, 1);
        platform::showClock(bar, 2, kind);
        QLabel* panel = platform::statusPanel(bar, 2);
        QCOMPARE(panel->text(), before);
        QCOMPARE(platform::statusPanel(bar, 1)->text(), QStringLiteral("部门"));
        time = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        // QTRY_COMPARE polls for up to its default five seconds. The panel must take the new
        // minute from its own timer within that time.
        QTRY_COMPARE(panel->text(), after);
        // At the turn of a minute the next update is a minute away.
        auto* timer = panel->findChild<QTimer*>();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 60000);
    }

    // Tab and Shift+Tab leave a date box at once, whether it shows a date or stands blank for
    // none; Qt's own box would walk its day, month and year first, and a blank one never lets
    // Tab go.
    void tabLeavesADateBoxAtOnce_data() {
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("forward");
        QTest::newRow("a date, Tab") << false << true;
        QTest::newRow("a date, Shift+Tab") << false << false;
        QTest::newRow("blank, Tab") << true << true;
        QTest::newRow("blank, Shift+Tab") << true << false;
    }
    // Creation order puts before, the box and after in that tab order. A null QVariant leaves the
    // box blank. The focus enters with a Tab or Backtab reason, as if it came by keyboard, before
    // the key is sent.
    void tabLeavesADateBoxAtOnce() {
        QFETCH(bool, blank);
        QFETCH(bool, forward);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* box = new platform::DateBox(&window);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        platform::StoredDatePicker stored(box);
        stored.showStored(blank ? QVariant() : QVariant(QStringLiteral("2026-03-09")));
        auto* after = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        QTest::keyClick(box, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), forward ? after : before);
    }

    // After a delete the list marks no item: Enter and Space there select none, and the
    // buttons that act on a shown record are out until the user moves onto an item.
    void aListAwaitingAPickMarksNothing() {
        QWidget window;
        auto* list = new QListWidget(&window);
        list->addItems({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
        QPushButton* remove = platform::newButton(&window, QStringLiteral("Command2"),
                                                  QStringLiteral("删除"), 0, 2000, 735, 435);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setCurrentRow(2);
        remove->setFocus();
        // awaitPick must take the focus to the list, disable the listed buttons and clear the
        // current item. Enter and Space must then leave it cleared, and Down must give the list a
        // current item again.
        platform::awaitPick(list, {remove});
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(!remove->isEnabled());
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            QTest::keyClick(list, key);
            QCOMPARE(list->currentItem(), nullptr);
            QVERIFY(list->selectedItems().isEmpty());
        }
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(list->currentItem() != nullptr);
    }

    // After a window read its lists again: the focus stays on a control of the window still in
    // sight; otherwise the window's list takes it, also from a control of another window.
    void aRelistingLeavesTheFocusInItsWindow_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("stays");
        QTest::newRow("a control of the window in sight") << "Window" << true;
        QTest::newRow("a control hidden with its frame") << "" << false;
        QTest::newRow("a control of the other window") << "Other" << false;
    }
    // Two forms are opened in an 800 by 600 area, Other at x 300 and Window at x 0. Window is
    // opened last. Each form has a list, plus a frame holding Text1 at 120, 240 twips with a width
    // of 2000.
    void aRelistingLeavesTheFocusInItsWindow() {
        QFETCH(QString, focused);
        QFETCH(bool, stays);
        QMdiArea area;
        area.resize(800, 600);
        platform::setMdiHost(&area);
        const auto noHost = qScopeGuard([] { platform::setMdiHost(nullptr); });
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        const auto open = [](const QString& name, int left) {
            auto* w = new platform::Form;
            w->setObjectName(name);
            auto* list = new QListWidget(w);
            list->addItems({QStringLiteral("甲"), QStringLiteral("乙")});
            list->setGeometry(0, 0, 200, 100);
            auto* frame = new QGroupBox(w);
            frame->setObjectName(QStringLiteral("Frame1"));
            frame->setGeometry(0, 110, 200, 60);
            platform::newTextBox(frame, QStringLiteral("Text1"), 120, 240, 2000);
            w->resize(220, 180);
            w->Show();
            w->subWindow()->move(left, 0);
            return w;
        };
        platform::Form* other = open(QStringLiteral("Other"), 300);
        platform::Form* window = open(QStringLiteral("Window"), 0);
        auto* list = window->findChild<QListWidget*>();
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        // Hiding the frame makes Qt pass the focus on from the box inside it, as it would after a
        // relist.
        if (focused != QStringLiteral("Window")) {
            // The relisting closed the frame that held the focus; Qt passed it on.
            window->findChild<QGroupBox*>(QStringLiteral("Frame1"))->hide();
        }
        // The focus is moved to the same-named box in the other form.
        if (focused == QStringLiteral("Other")) {
            other->findChild<QLineEdit*>(QStringLiteral("Text1"))->setFocus();
        }
        platform::focusAfterRelist(list);
        // The cast gives both branches of the conditional one pointer type; QLineEdit* and
        // QListWidget* have none in common otherwise.
        QTRY_COMPARE(QApplication::focusWidget(), stays ? static_cast<QWidget*>(box) : list);
    }
};

QELMORA_TEST_SUITE(TestControls)

#include "tst_controls.moc"
