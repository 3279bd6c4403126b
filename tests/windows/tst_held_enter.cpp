#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include "suite.h"

#include "held_enter.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::HeldEnterRow;
using testsupport::table;

namespace {

const QList<HeldEnterRow>& heldEnterRows() {
    static const QList<HeldEnterRow> rows = [] {
        QList<HeldEnterRow> all;
        all << testsupport::heldEnterOrganization() << testsupport::heldEnterAccounts()
            << testsupport::heldEnterApprovals() << testsupport::heldEnterSeals()
            << testsupport::heldEnterDocuments() << testsupport::heldEnterCharges()
            << testsupport::heldEnterContracts() << testsupport::heldEnterBudget();
        return all;
    }();
    return rows;
}

// Enter as the keyboard sends it to the focused control, each event with the time it came.
void sendEnter(QEvent::Type type, quint64 at) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    event.setTimestamp(at);
    QApplication::sendEvent(focus, &event);
}

quint64 keyboardClock = 1000;

void pressEnter() {
    keyboardClock += 200;
    sendEnter(QEvent::KeyPress, keyboardClock);
    sendEnter(QEvent::KeyRelease, keyboardClock + 80);
}

// Enter held down, repeating as X11 sends it: a release and a press of one time stamp, neither
// flagged as a repeat.
void holdEnter(int repeats) {
    keyboardClock += 200;
    sendEnter(QEvent::KeyPress, keyboardClock);
    keyboardClock += 500;
    for (int i = 0; i < repeats; ++i, keyboardClock += 30) {
        sendEnter(QEvent::KeyRelease, keyboardClock);
        sendEnter(QEvent::KeyPress, keyboardClock);
    }
    sendEnter(QEvent::KeyRelease, keyboardClock);
}

}  // namespace

class TestHeldEnter : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    // The user presses the delete with Enter and answers its question with Enter; then presses
    // Enter five more times and holds it: the delete leaves the focus on its list, one record is
    // gone (none, where the delete is refused or finds its record gone), no second question came,
    // and the window is open. A save pressed then stores nothing the Enters typed.
    void oneDeletePerPress_data() { testsupport::addCaseRows(heldEnterRows()); }
    void oneDeletePerPress() {
        QFETCH(int, index);
        const HeldEnterRow& row = heldEnterRows()[index];
        testsupport::RowWindow opened(db(), row);
        QWidget* w = opened.window();
        QVERIFY(w != nullptr);
        // Gone, if an Enter closed it.
        const QPointer<QWidget> window = w;
        if (!row.meanwhile.isEmpty()) {
            db().exec(row.meanwhile);
        }
        const QStringList before = table(row.records);
        QAbstractButton* remove = row.remove(w);
        QVERIFY(remove->isEnabled());
        opened.act(testsupport::answeredYes(row.messages), [remove] {
            remove->setFocus(Qt::TabFocusReason);
            pressEnter();
        });
        if (QTest::currentTestFailed()) {
            return;
        }
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr && w->isAncestorOf(focus) && focus->isEnabled());
        if (row.focus) {
            QCOMPARE(focus, row.focus(w));
        } else {
            QVERIFY2(qobject_cast<QAbstractItemView*>(focus) != nullptr,
                     qPrintable(focus->objectName()));
        }
        for (int i = 0; i < 5; ++i) {
            pressEnter();
        }
        holdEnter(20);
        QCOMPARE(opened.script().messages().size(), row.messages.size());
        QVERIFY(window != nullptr && window->isVisible());
        if (row.save) {
            opened.act(testsupport::answeredYes(row.saveMessages),
                       [&] { testsupport::click(row.save(w)); });
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        QStringList after = table(row.records);
        QCOMPARE(after.size(), before.size() - row.deletes);
        for (const QString& record : after) {
            QVERIFY2(before.contains(record), qPrintable(record));
        }
    }
};

QELMORA_TEST_SUITE(TestHeldEnter)
#include "tst_held_enter.moc"
