#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "suite.h"

#include "db/connection.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "platform/app_info.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/interaction.h"

namespace {

QImage pictureOf(const QIcon& icon) {
    return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A key as the keyboard sends it: pressed or released, when, and whether flagged as a repeat;
// Enter unless named.
struct Stroke {
    QEvent::Type type;
    quint64 at;
    bool flagged = false;
    Qt::Key key = Qt::Key_Return;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Strokes = QList<Stroke>;

Stroke press(quint64 at, bool flagged = false) {
    return {QEvent::KeyPress, at, flagged};
}
Stroke release(quint64 at, bool flagged = false) {
    return {QEvent::KeyRelease, at, flagged};
}
Stroke with(Stroke stroke, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    stroke.key = key;
    stroke.modifiers = modifiers;
    return stroke;
}

// Once a box of type Box is up and has the keyboard, runs `act` on it and the control it
// focuses; the timer, started, looks for it.
template <class Box>
void whenBoxUp(QTimer& timer, QObject* context, std::function<void(Box*, QWidget*)> act) {
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, context, [&timer, act] {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        timer.stop();
        if (!QTest::qWaitFor([box] { return box->isActiveWindow(); })) {
            return;
        }
        act(box, box->focusWidget() != nullptr ? box->focusWidget() : box);
    });
}

// A held key on X11: a release and a press of one time stamp every 30 ms, each pair flagged as
// a repeat only where X11 had the press queued in time; then the key's release.
Strokes x11Repeats(quint64 from, const QList<bool>& flagged, Qt::Key key = Qt::Key_Return,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Strokes strokes;
    quint64 at = from;
    for (const bool f : flagged) {
        strokes << with(release(at, f), key, modifiers) << with(press(at, f), key, modifiers);
        at += 30;
    }
    return strokes << with(release(at), key, modifiers);
}

QString textOf(Qt::Key key) {
    switch (key) {
        case Qt::Key_Return:
            return QStringLiteral("\r");
        case Qt::Key_Space:
            return QStringLiteral(" ");
        case Qt::Key_Y:
            return QStringLiteral("y");
        default:
            return {};
    }
}

// As the platform sends a key: a press after the shortcut check that may take it (a button's
// mnemonic).
void send(QWidget* to, const Stroke& stroke) {
    if (stroke.type == QEvent::KeyPress &&
        qt_sendShortcutOverrideEvent(to, stroke.at, stroke.key, stroke.modifiers,
                                     textOf(stroke.key), stroke.flagged)) {
        return;
    }
    QKeyEvent event(stroke.type, stroke.key, stroke.modifiers, textOf(stroke.key), stroke.flagged);
    event.setTimestamp(stroke.at);
    QApplication::sendEvent(to, &event);
}

// Enter and Space as X11 sends them, with their key codes on the usual keyboard map.
constexpr quint8 returnCode = 36;
constexpr quint8 spaceCode = 65;

// What the X display sends the console, as Qt reads it before it delivers anything; with the
// flag of an event another client sent, if asked.
void displaySends(QEvent::Type type, quint64 at, bool sentByAClient = false,
                  quint8 code = returnCode) {
    xcb_key_press_event_t event{};
    event.response_type = type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    if (sentByAClient) {
        event.response_type |= 0x80;
    }
    event.detail = code;
    event.time = static_cast<xcb_timestamp_t>(at);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent(
        QByteArrayLiteral("xcb_generic_event_t"), &event, &result);
}

// The keys the display reports down when a window of the console gets the keyboard.
void displayReportsDown(const QList<quint8>& codes) {
    xcb_keymap_notify_event_t event{};
    event.response_type = XCB_KEYMAP_NOTIFY;
    for (const quint8 code : codes) {
        event.keys[code / 8 - 1] |= static_cast<quint8>(1U << (code % 8));
    }
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent(
        QByteArrayLiteral("xcb_generic_event_t"), &event, &result);
}

// The event Qt makes of X11's Enter, or Space; with Qt's flag of a repeat, if asked.
void deliver(QObject* to, QEvent::Type type, quint64 at, quint8 code = returnCode,
             bool flagged = false) {
    const bool space = code == spaceCode;
    QKeyEvent event(type, space ? Qt::Key_Space : Qt::Key_Return, Qt::NoModifier, code, 0, 0,
                    space ? QStringLiteral(" ") : QStringLiteral("\r"), flagged);
    event.setTimestamp(at);
    QApplication::sendEvent(to, &event);
}

// An X11 key as the display sends it and Qt delivers it (Enter unless named), flagged by Qt as
// a repeat or not; or the keys the display reports down when the console gets the keyboard.
struct Native {
    enum Kind { Press, Release, KeysDown } kind;
    quint64 at = 0;
    quint8 code = returnCode;
    bool flagged = false;
    QList<quint8> down = {};
};
using Natives = QList<Native>;

Native pressed(quint64 at, quint8 code = returnCode, bool flagged = false) {
    return {Native::Press, at, code, flagged};
}
Native released(quint64 at, quint8 code = returnCode) {
    return {Native::Release, at, code};
}
Native reportedDown(const QList<quint8>& codes) {
    return {Native::KeysDown, 0, 0, false, codes};
}

void play(QObject* to, const Native& native) {
    if (native.kind == Native::KeysDown) {
        displayReportsDown(native.down);
        return;
    }
    const QEvent::Type type = native.kind == Native::Press ? QEvent::KeyPress : QEvent::KeyRelease;
    displaySends(type, native.at, false, native.code);
    deliver(to, type, native.at, native.code, native.flagged);
}

// The desktop's own boxes (no script) while it lives, and a window whose 删除 asks whether to
// delete 02.
class DeleteQuestion {
public:
    DeleteQuestion()
        : script_(ui::setHandler(nullptr)),
          remove(platform::newButton(&window, QStringLiteral("Command2"), QStringLiteral("删除"),
                                     600, 600, 1000, 400)) {
        QObject::connect(remove, &QPushButton::clicked, &window, [this] {
            answer = ui::MsgBox(QStringLiteral("是否确认要删除02?"), ui::Buttons::YesNo,
                                ui::Icon::Question);
        });
    }
    ~DeleteQuestion() { ui::setHandler(script_); }
    DeleteQuestion(const DeleteQuestion&) = delete;
    DeleteQuestion& operator=(const DeleteQuestion&) = delete;

    // Runs `act` once a question is up, then closes it with 否 if the act left it open.
    void whileAsked(const std::function<void(QMessageBox& box)>& act) {
        asker_.setInterval(0);
        QObject::connect(&asker_, &QTimer::timeout, &window, [this, act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            asker_.stop();
            act(*box);
            if (box->isVisible()) {
                box->done(QMessageBox::No);
            }
        });
        asker_.start();
    }

private:
    ui::Handler* script_;

public:
    QWidget window;
    QPushButton* remove;
    std::optional<ui::Answer> answer;

private:
    QTimer asker_;
};

}  // namespace

Q_DECLARE_METATYPE(Strokes)
Q_DECLARE_METATYPE(Natives)

// What the application object gives every window and box.
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void untitledBoxesBearTheProgramName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("input");
        QTest::newRow("message without a title") << QString() << false;
        QTest::newRow("message titled with the program name") << platform::exeName() << false;
        QTest::newRow("input box without a title") << QString() << true;
    }
    // The real boxes, as the desktop shows them: one program name whether a window leaves a
    // box untitled or titles it with the name.
    void untitledBoxesBearTheProgramName() {
        QFETCH(QString, title);
        QFETCH(bool, input);
        ui::Handler* script = ui::setHandler(nullptr);
        const auto restore = qScopeGuard([script] { ui::setHandler(script); });
        QString shown;
        QTimer closer;
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = box->windowTitle();
                closer.stop();
                box->reject();
            }
        });
        closer.start();
        if (input) {
            ui::InputBox(QStringLiteral("名称"), title);
        } else {
            ui::MsgBox(QStringLiteral("已保存"), ui::Buttons::Ok, ui::Icon::Information, title);
        }
        QCOMPARE(shown, platform::exeName());
        QVERIFY(!shown.isEmpty());
    }

    // A key pressed in a window before a question appears, held or let go: nothing the platform
    // sends of the held key, flagged as a repeat or not, answers the question, by itself or by
    // a button's mnemonic; a fresh press does, and a fresh Space with its release.
    void aQuestionTakesNoRepeatedKeyAsItsAnswer_data() {
        QTest::addColumn<Strokes>("before");
        QTest::addColumn<Strokes>("meanwhile");
        QTest::addColumn<Strokes>("fresh");
        const Strokes enter{press(5000)};
        QTest::newRow("X11's release/press pairs, two of them unflagged")
            << Strokes{press(100)}
            << x11Repeats(600, {true, true, false, true, true, true, false, true}) << enter;
        QTest::newRow("presses with no release between them")
            << Strokes{press(100)} << Strokes{press(600), press(630), press(660), release(700)}
            << enter;
        QTest::newRow("presses flagged as repeats")
            << Strokes{press(100)}
            << Strokes{press(600, true), press(630, true), press(660, true), release(700)} << enter;
        QTest::newRow("pressed and released before the question")
            << Strokes{press(100), release(160)} << Strokes{} << enter;
        // Made up by a program, as a test tool sends them.
        QTest::newRow("no time stamps")
            << Strokes{press(0), release(0)} << Strokes{} << Strokes{press(0)};
        // A button takes Space on its release.
        QTest::newRow("a fresh Space")
            << Strokes{} << Strokes{}
            << Strokes{with(press(5000), Qt::Key_Space), with(release(5080), Qt::Key_Space)};
        // 是(&Y), pressed in the box or held from before it: the repeats come with Alt, each
        // after the shortcut check.
        QTest::newRow("a fresh Alt+Y") << Strokes{} << Strokes{}
                                       << Strokes{with(press(5000), Qt::Key_Alt),
                                                  with(press(5030), Qt::Key_Y, Qt::AltModifier)};
        QTest::newRow("Alt+Y held")
            << Strokes{with(press(100), Qt::Key_Alt), with(press(130), Qt::Key_Y, Qt::AltModifier)}
            << x11Repeats(630, {true, false, true, false}, Qt::Key_Y, Qt::AltModifier) +
                   Strokes{with(release(800), Qt::Key_Alt, Qt::AltModifier)}
            << enter;
    }
    void aQuestionTakesNoRepeatedKeyAsItsAnswer() {
        QFETCH(Strokes, before);
        QFETCH(Strokes, meanwhile);
        QFETCH(Strokes, fresh);
        DeleteQuestion asking;
        QWidget& window = asking.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (const Stroke& stroke : before) {
            send(&window, stroke);
        }
        bool openAfterHeldKey = false;
        bool answeredByFreshKey = false;
        asking.whileAsked([&](QMessageBox& question) {
            QMessageBox* box = &question;
            // Keys go to the active window, as on a desktop.
            if (!QTest::qWaitFor([box] { return box->isActiveWindow(); })) {
                return;
            }
            const auto focus = [box] {
                return box->focusWidget() != nullptr ? box->focusWidget() : box;
            };
            for (const Stroke& stroke : meanwhile) {
                send(focus(), stroke);
            }
            // A mnemonic clicks its button a moment later.
            QTest::qWait(250);
            openAfterHeldKey = box->isVisible();
            for (const Stroke& stroke : fresh) {
                send(focus(), stroke);
            }
            QTest::qWait(250);
            answeredByFreshKey = !box->isVisible();
            // The keys left down are let go, for the rows after.
            QList<Qt::Key> down;
            for (const Stroke& stroke : fresh) {
                down.removeAll(stroke.key);
                if (stroke.type == QEvent::KeyPress) {
                    down << stroke.key;
                }
            }
            for (const Qt::Key key : down) {
                send(focus(), with(release(fresh.last().at), key));
            }
        });
        const ui::Answer answer =
            ui::MsgBox(QStringLiteral("确认要删除01?"), ui::Buttons::YesNo, ui::Icon::Question);
        QVERIFY(openAfterHeldKey);
        QVERIFY(answeredByFreshKey);
        QCOMPARE(answer, ui::Answer::Yes);
    }

    void aTappedKeyAnswersWithItsFirstFreshPress_data() {
        QTest::addColumn<quint64>("at");
        QTest::addColumn<bool>("batched");
        QTest::addColumn<bool>("sent");
        QTest::newRow("its release read while the question is up") << 10000ULL << false << false;
        // Qt reads what the display sent before it delivers any of it.
        QTest::newRow("its release read before the press went in") << 20000ULL << true << false;
        // As a test tool sends keys to a window: each event flagged as sent by another client.
        QTest::newRow("sent by another client") << 30000ULL << false << true;
    }
    // Enter tapped on 删除: the question comes up, and X11 sends the release to the window it now
    // blocks, where Qt drops it. The first fresh press answers all the same.
    void aTappedKeyAnswersWithItsFirstFreshPress() {
        QFETCH(quint64, at);
        QFETCH(bool, batched);
        QFETCH(bool, sent);
        DeleteQuestion asking;
        QWidget& window = asking.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        asking.remove->setFocus();
        bool answeredByFreshPress = false;
        asking.whileAsked([&](QMessageBox& question) {
            QMessageBox* box = &question;
            if (!batched) {
                displaySends(QEvent::KeyRelease, at + 12, sent);
            }
            qt_handleKeyEvent(window.windowHandle(), QEvent::KeyRelease, Qt::Key_Return,
                              Qt::NoModifier, QStringLiteral("\r"));
            QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
            displaySends(QEvent::KeyPress, at + 500, sent);
            deliver(focus, QEvent::KeyPress, at + 500);
            answeredByFreshPress = !box->isVisible();
            displaySends(QEvent::KeyRelease, at + 560, sent);
            deliver(focus, QEvent::KeyRelease, at + 560);
        });
        displaySends(QEvent::KeyPress, at, sent);
        if (batched) {
            displaySends(QEvent::KeyRelease, at + 12, sent);
        }
        deliver(window.windowHandle(), QEvent::KeyPress, at);
        QVERIFY(asking.answer.has_value());
        QVERIFY(answeredByFreshPress);
        QCOMPARE(*asking.answer, ui::Answer::Yes);
    }

    void theDisplaysOwnEventsTellAFreshKey_data() {
        QTest::addColumn<Natives>("meanwhile");
        QTest::addColumn<Natives>("fresh");
        const Natives enter{pressed(1500), released(1560)};
        // Enter on 删除 asks the question; the focus goes to another program, Enter is let go
        // there, and the question gets the keyboard back.
        QTest::newRow("let go in another program") << Natives{reportedDown({})} << enter;
        QTest::newRow("let go in another program, the keys beside it held")
            << Natives{reportedDown({28, 35, 37, 44})} << enter;
        // Qt flags the key's next press too, having seen no release since the pair.
        QTest::newRow("let go in another program after a repeat Qt flagged")
            << Natives{released(1300), pressed(1300, returnCode, true), reportedDown({})}
            << Natives{pressed(1500, returnCode, true), released(1560)};
        // Pressed in another program and held as the question gets the keyboard back; X11 sends
        // its repeats as presses with no release between them.
        QTest::newRow("held from another program")
            << Natives{released(1012), reportedDown({returnCode}), pressed(1300), pressed(1330),
                       released(1360)}
            << enter;
        // One time stamp, two keys: the verdict goes with the key.
        QTest::newRow("a held Enter's repeat and a fresh Space at once")
            << Natives{released(1300), pressed(1300)}
            << Natives{pressed(1300, spaceCode), released(1380, spaceCode)};
    }
    // Enter pressed on 删除 asks the question; whatever comes after (its release going to another
    // program, a key held from elsewhere, another key's press of one time stamp) answers
    // nothing, and the fresh key answers.
    void theDisplaysOwnEventsTellAFreshKey() {
        QFETCH(Natives, meanwhile);
        QFETCH(Natives, fresh);
        // The keys left down are let go, for the rows after.
        const auto letGo = qScopeGuard([] { displayReportsDown({}); });
        DeleteQuestion asking;
        QWidget& window = asking.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        asking.remove->setFocus();
        bool openAfterwards = false;
        bool answeredByFreshKey = false;
        asking.whileAsked([&](QMessageBox& question) {
            QMessageBox* box = &question;
            // Space goes to the focused button, once the box is the active window.
            if (!QTest::qWaitFor([box] { return box->isActiveWindow(); })) {
                return;
            }
            QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
            for (const Native& native : meanwhile) {
                play(focus, native);
            }
            openAfterwards = box->isVisible();
            for (const Native& native : fresh) {
                play(focus, native);
            }
            answeredByFreshKey = !box->isVisible();
        });
        play(window.windowHandle(), pressed(1000));
        QVERIFY(asking.answer.has_value());
        QVERIFY(openAfterwards);
        QVERIFY(answeredByFreshKey);
        QCOMPARE(*asking.answer, ui::Answer::Yes);
    }

    // Enter pressed on a modal window's 确定 shows a box; the box takes the next fresh Enter, and
    // the key is held: its repeats, which now come to the modal window, press none of its
    // buttons. The key pressed in the box is not the window's own, whatever was pressed there
    // before. A fresh Enter then presses 确定 again.
    void aKeyABoxTookRepeatsNothingInTheModalWindowBehind() {
        ui::Handler* script = ui::setHandler(nullptr);
        const auto restore = qScopeGuard([script] { ui::setHandler(script); });
        platform::Form window(platform::Form::Kind::TopLevel);
        QPushButton* ok = platform::newButton(&window, QStringLiteral("cmdOK"),
                                              QStringLiteral("确定"), 600, 600, 1000, 400);
        int pressed = 0;
        connect(ok, &QPushButton::clicked, &window, [&pressed] {
            if (++pressed == 1) {
                ui::MsgBox(QStringLiteral("请输入名称"), ui::Buttons::Ok, ui::Icon::Information);
            }
        });
        // Enter is up as the user begins, whatever the rows before left down.
        send(ok, release(900));
        bool boxAnswered = false;
        QTimer answer;
        whenBoxUp<QMessageBox>(answer, &window, [&](QMessageBox* box, QWidget* focus) {
            // The Enter that pressed 确定 is let go, and pressed again in the box.
            send(focus, release(1080));
            send(focus, press(5000));
            boxAnswered = !box->isVisible();
        });
        QVERIFY(testsupport::whileModal<platform::Form>(
            [&] { window.ShowModal(); },
            [&](platform::Form& shown) {
                QApplication::setActiveWindow(&shown);
                QVERIFY(QTest::qWaitForWindowActive(&shown));
                ok->setFocus();
                answer.start();
                send(ok, press(1000));
                QVERIFY(boxAnswered);
                QCOMPARE(pressed, 1);
                QCOMPARE(shown.focusWidget(), ok);
                for (const Stroke& stroke : x11Repeats(5500, QList<bool>(20, false))) {
                    send(shown.focusWidget(), stroke);
                }
                QCOMPARE(pressed, 1);
                send(ok, press(9000));
                send(ok, release(9080));
                QCOMPARE(pressed, 2);
            }));
    }

    // Backspace held in a modal window deletes as it repeats; an input box shows meanwhile and
    // takes some repeats, and is answered with the mouse. The key was last pressed afresh in the
    // window: its repeats, once they come back, delete there again.
    void aKeyHeldThroughABoxStaysTheModalWindowsOwn() {
        ui::Handler* script = ui::setHandler(nullptr);
        const auto restore = qScopeGuard([script] { ui::setHandler(script); });
        platform::Form window(platform::Form::Kind::TopLevel);
        auto* name = new QLineEdit(QStringLiteral("abcdef"), &window);
        bool asked = false;
        connect(name, &QLineEdit::textChanged, &window, [&asked](const QString& text) {
            if (text == QStringLiteral("abcd") && !asked) {
                asked = true;
                ui::InputBox(QStringLiteral("备注"), {}, QStringLiteral("xyz"));
            }
        });
        const auto backspace = [](Stroke stroke) { return with(stroke, Qt::Key_Backspace); };
        // Backspace is up as the user begins.
        send(name, backspace(release(900)));
        bool boxAnswered = false;
        QTimer answer;
        whenBoxUp<QInputDialog>(answer, &window, [&](QInputDialog* box, QWidget* focus) {
            for (const quint64 at : {1530, 1560}) {
                send(focus, backspace(release(at)));
                send(focus, backspace(press(at)));
            }
            const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
            const auto ok = std::find_if(buttons.begin(), buttons.end(),
                                         [](QPushButton* b) { return b->isDefault(); });
            if (ok != buttons.end()) {
                QTest::mouseClick(*ok, Qt::LeftButton);
            }
            boxAnswered = !box->isVisible();
        });
        QVERIFY(testsupport::whileModal<platform::Form>(
            [&] { window.ShowModal(); },
            [&](platform::Form& shown) {
                QApplication::setActiveWindow(&shown);
                QVERIFY(QTest::qWaitForWindowActive(&shown));
                name->setFocus();
                name->end(false);
                answer.start();
                send(name, backspace(press(1000)));
                QCOMPARE(name->text(), QStringLiteral("abcde"));
                send(name, backspace(release(1500)));
                send(name, backspace(press(1500)));
                QVERIFY(boxAnswered);
                QCOMPARE(name->text(), QStringLiteral("abcd"));
                for (const quint64 at : {1590, 1620}) {
                    send(name, backspace(release(at)));
                    send(name, backspace(press(at)));
                }
                send(name, backspace(release(1650)));
                QCOMPARE(name->text(), QStringLiteral("ab"));
            }));
    }

    void boxesWaitForTheTransactionsEnd_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("refused");
        for (const char* box : {"message", "input", "open file", "save file", "font"}) {
            QTest::newRow(box) << QString::fromLatin1(box) << true;
        }
        QTest::newRow("last-resort trap") << QStringLiteral("untrapped") << false;
    }
    // A box waits for a person, and a transaction open meanwhile would hold every other user's
    // writes as long: the desktop refuses the box before anything shows, and the failure goes
    // to the trap that unwinds the transaction. The last-resort trap's own box is where such a
    // failure ends up, so it shows regardless.
    void boxesWaitForTheTransactionsEnd() {
        QFETCH(QString, box);
        QFETCH(bool, refused);
        testsupport::FixtureDb fixture(false);
        ui::Handler* script = ui::setHandler(nullptr);
        const auto restore = qScopeGuard([script] { ui::setHandler(script); });
        int shown = 0;
        QTimer closer;
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++shown;
                dialog->reject();
            }
        });
        closer.start();
        const QString text = QStringLiteral("名称");
        const std::function<void()> ask = [&] {
            QFont font;
            if (box == QLatin1String("message")) {
                ui::MsgBox(text);
            } else if (box == QLatin1String("input")) {
                ui::InputBox(text);
            } else if (box == QLatin1String("open file")) {
                ui::GetOpenFileName(text, QStringLiteral("*.txt"));
            } else if (box == QLatin1String("save file")) {
                ui::GetSaveFileName(text, QStringLiteral("*.txt"));
            } else if (box == QLatin1String("font")) {
                ui::ChooseFont(font);
            } else {
                platform::showUntrappedFailure(text);
            }
        };
        {
            db::Transaction t(fixture.conn());
            QString refusal;
            try {
                ask();
            } catch (const std::logic_error& e) {
                refusal = QString::fromUtf8(e.what());
            }
            QCOMPARE(shown, refused ? 0 : 1);
            QCOMPARE(refusal.isEmpty(), !refused);
            // The refusal names the box it stands for.
            QVERIFY2(
                refusal.isEmpty() ||
                    refusal.contains(box == QLatin1String("font") ? QStringLiteral("字体") : text),
                qPrintable(refusal));
        }
        shown = 0;
        ask();
        QCOMPARE(shown, 1);
    }

    void windowsShowTheConsoleIcon() {
        const QImage console = pictureOf(QIcon(QStringLiteral(":/platform/console_icon.png")));
        QVERIFY(!console.isNull());
        QCOMPARE(pictureOf(QApplication::windowIcon()), console);
        QMdiArea area;
        platform::setMdiHost(&area);
        const auto noHost = qScopeGuard([] { platform::setMdiHost(nullptr); });
        auto* child = new platform::Form;
        child->Show();
        QCOMPARE(pictureOf(child->subWindow()->windowIcon()), console);
        QVERIFY(child->Unload());
        platform::Form window(platform::Form::Kind::TopLevel);
        QCOMPARE(pictureOf(window.windowIcon()), console);
    }

    void aRefusalShowsItsBoxThenFocusesTheBox_data() {
        QTest::addColumn<std::optional<ui::RefuseOptions>>("options");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("title");
        QTest::addColumn<ui::Icon>("icon");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("selected");
        using Options = std::optional<ui::RefuseOptions>;
        QTest::newRow("as most windows refuse")
            << Options() << true << platform::exeName() << ui::Icon::Information << true << false;
        QTest::newRow("titled") << Options({.title = QStringLiteral("提示")}) << true << "提示"
                                << ui::Icon::Information << true << false;
        QTest::newRow("untitled, no icon, the text selected")
            << Options({.icon = ui::Icon::None, .selectText = true}) << true << "" << ui::Icon::None
            << true << true;
        // A disabled box cannot take the focus: it stays where it was.
        QTest::newRow("a disabled box")
            << Options() << false << platform::exeName() << ui::Icon::Information << false << false;
    }
    void aRefusalShowsItsBoxThenFocusesTheBox() {
        QFETCH(std::optional<ui::RefuseOptions>, options);
        QFETCH(bool, enabled);
        QFETCH(QString, title);
        QFETCH(ui::Icon, icon);
        QFETCH(bool, focused);
        QFETCH(bool, selected);
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* refused = new QLineEdit(QStringLiteral("12abc"), &window);
        refused->setEnabled(enabled);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        testsupport::InteractionScript script;
        const QString text = QStringLiteral("只能输入数字");
        script.expectMessage(text);
        if (options) {
            ui::Refuse(text, refused, *options);
        } else {
            ui::Refuse(text, refused);
        }
        const ui::MessageCall box = testsupport::shown(script);
        QCOMPARE(box.text, text);
        QCOMPARE(box.title, title);
        QCOMPARE(box.icon, icon);
        QCOMPARE(box.buttons, ui::Buttons::Ok);
        QCOMPARE(QApplication::focusWidget(), focused ? refused : other);
        QCOMPARE(refused->selectedText(), selected ? QStringLiteral("12abc") : QString());
    }

    // Tab passes a read-only box by and stops on it again once it takes typing; a click
    // still reaches it. A drop-down list keeps its stop whatever its text box is.
    void readOnlyBoxesTakeNoTabFocus() {
        QWidget window;
        auto* first = new QLineEdit(&window);
        auto* shown = new QLineEdit(&window);
        auto* combo = new QComboBox(&window);
        combo->setEditable(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto tabFrom = [](QWidget* from) {
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Tab);
            return QApplication::focusWidget();
        };
        shown->setReadOnly(true);
        combo->lineEdit()->setReadOnly(true);
        tabFrom(first);
        QVERIFY(combo->hasFocus());
        QTest::mouseClick(shown, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), shown);
        shown->setReadOnly(false);
        QCOMPARE(tabFrom(first), shown);
    }
};

QELMORA_TEST_SUITE(TestApplication)

#include "tst_application.moc"
