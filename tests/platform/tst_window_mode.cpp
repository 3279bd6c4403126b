/*
 * Checks that WindowMode sets each declared control's caption and enabled state from the current
 * mode, both as soon as the control is declared and on every later set(). The first test builds a
 * window with a button, a save button and a line edit, declares them in one chained call, then
 * sets each mode and goes back to Browse. The second starts the state in Add and expects that
 * mode's caption on the button as soon as captions() is called.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/window_mode.h"
#include "suite.h"

using platform::Mode;
using platform::WindowMode;

class WindowModeTest : public QObject {
    Q_OBJECT

private slots:
    void controlsFollowTheMode_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("codeEnabled");
        QTest::addColumn<bool>("saveEnabled");
        // Browse and Add have their own captions; only the code box is limited to Add.
        QTest::newRow("browse") << Mode::Browse << "新增" << false << false;
        QTest::newRow("add") << Mode::Add << "取消" << true << true;
        // No caption of its own: the first one listed.
        QTest::newRow("edit") << Mode::Edit << "新增" << false << true;
    }
    void controlsFollowTheMode() {
        QFETCH(Mode, mode);
        QFETCH(QString, caption);
        QFETCH(bool, codeEnabled);
        QFETCH(bool, saveEnabled);
        QWidget window;
        auto* add = new QPushButton(&window);
        auto* save = new QPushButton(QStringLiteral("保存"), &window);
        auto* code = new QLineEdit(&window);
        // Default-constructed, the state starts in Browse, as the checks before set() show.
        WindowMode state;
        state
            .captions(add,
                      {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}})
            .enabledIn(code, {Mode::Add})
            .enabledIn(save, {Mode::Add, Mode::Edit});
        // Declared, the controls show the mode at once.
        QCOMPARE(add->text(), QStringLiteral("新增"));
        QVERIFY(!code->isEnabled());
        QVERIFY(!save->isEnabled());

        state.set(mode);
        QVERIFY(state.is(mode));
        QCOMPARE(add->text(), caption);
        QCOMPARE(code->isEnabled(), codeEnabled);
        QCOMPARE(save->isEnabled(), saveEnabled);
        // enabledIn never touches text, so the save button keeps the caption it was built with.
        QCOMPARE(save->text(), QStringLiteral("保存"));

        // Going back to Browse undoes whichever mode the row set.
        state.set(Mode::Browse);
        QCOMPARE(add->text(), QStringLiteral("新增"));
        QVERIFY(!code->isEnabled());
    }

    void startsInTheModeGiven() {
        QPushButton add;
        // The starting mode given here, not Browse, picks the caption applied when captions()
        // runs.
        WindowMode state(Mode::Add);
        state.captions(
            &add, {{Mode::Browse, QStringLiteral("新增")}, {Mode::Add, QStringLiteral("取消")}});
        QCOMPARE(state.mode(), Mode::Add);
        QCOMPARE(add.text(), QStringLiteral("取消"));
    }
};

QELMORA_TEST_SUITE(WindowModeTest)
#include "tst_window_mode.moc"
