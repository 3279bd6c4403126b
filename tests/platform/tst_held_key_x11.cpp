#include <xcb/xcb.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>

#include "suite.h"

namespace {

// Another program on the display: a window of a client of its own, to take the keyboard.
class AnotherProgram {
public:
    explicit AnotherProgram(const QString& display)
        : connection_(xcb_connect(qPrintable(display), nullptr)) {}
    ~AnotherProgram() { xcb_disconnect(connection_); }
    AnotherProgram(const AnotherProgram&) = delete;
    AnotherProgram& operator=(const AnotherProgram&) = delete;

    // Shows the window beside the console's; whether it is in sight.
    bool show() {
        if (xcb_connection_has_error(connection_) != 0) {
            return false;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 500, 400, 200,
                          100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection_, window_);
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window_), nullptr);
        const bool shown = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return shown;
    }
    QString window() const { return QString::number(window_); }
    bool hasTheKeyboard() const {
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const bool has = focus != nullptr && focus->focus == window_;
        std::free(focus);
        return has;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_ = 0;
};

// Ends a process this test started, and waits for it.
void end(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace

// Enter on a real X display, where the X11 platform flags only some repeats of a held key and
// drops a release that comes before a box has the keyboard, and a release made while another
// program has the keyboard goes to that program.
class TestHeldKeyOnX11 : public QObject {
    Q_OBJECT

private slots:
    void onlyAFreshEnterAnswers_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("held 2 s") << true << false;
        // About 12 ms: the release reaches the window the question has just blocked.
        QTest::newRow("tapped") << false << false;
        // The user turns to another program while Enter is down and lets it go there; the
        // question then takes the keyboard back.
        QTest::newRow("let go in another program") << true << true;
    }
    // Enter on 删除 asks the question and answers nothing, however long it is held; once it is
    // let go, whatever became of its release, one fresh press answers.
    void onlyAFreshEnterAnswers() {
        QFETCH(bool, held);
        QFETCH(bool, elsewhere);
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (server.isEmpty() || xdotool.isEmpty()) {
            QSKIP("needs Xvfb and xdotool");
        }
        QProcess display;
        const auto noDisplay = qScopeGuard([&display] { end(display); });
        QByteArray number;
        connect(&display, &QProcess::readyReadStandardOutput, this,
                [&] { number += display.readAllStandardOutput(); });
        // The server picks a free display and writes its number to the descriptor named.
        display.start(server,
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1024x768x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY2(display.waitForStarted(), qPrintable(display.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(number.endsWith('\n'), 10000);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString displayName = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        environment.insert(QStringLiteral("DISPLAY"), displayName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));

        QProcess program;
        const auto noProgram = qScopeGuard([&program] { end(program); });
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QByteArray said;
        connect(&program, &QProcess::readyReadStandardOutput, this,
                [&] { said += program.readAllStandardOutput(); });
        program.start(QStringLiteral(QELMORA_HELD_KEY_BOX), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QTRY_VERIFY2_WITH_TIMEOUT(said.contains("ready\n"), said.constData(), 10000);

        AnotherProgram other(displayName);
        QVERIFY(other.show());
        const auto xdo = [&](const QStringList& arguments) {
            QProcess run;
            run.setProcessEnvironment(environment);
            run.start(xdotool, arguments);
            return run.waitForFinished(5000) && run.exitStatus() == QProcess::NormalExit &&
                   run.exitCode() == 0;
        };
        const auto key = [&](const char* action) {
            return xdo({QString::fromLatin1(action), QStringLiteral("Return")});
        };
        QVERIFY(key(held ? "keydown" : "key"));
        QTRY_VERIFY2_WITH_TIMEOUT(said.contains("asked\n"), said.constData(), 5000);
        if (elsewhere) {
            // Past the repeat delay, so that X11's repeats come first.
            QTest::qWait(1000);
            // One command: the release is made before the console, which takes the keyboard back
            // once it notices it gone, has it again.
            QVERIFY(xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), other.window(),
                         QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("windowfocus"),
                         QStringLiteral("--sync"), other.window(), QStringLiteral("keyup"),
                         QStringLiteral("Return")}));
            // The question's window takes the keyboard back.
            QTRY_VERIFY_WITH_TIMEOUT(!other.hasTheKeyboard(), 5000);
        } else if (held) {
            // Held well past the keyboard's repeat delay: the repeats come all the while.
            QTest::qWait(2000);
            QVERIFY2(!said.contains("answered"), said.constData());
            QVERIFY(key("keyup"));
        }
        QTest::qWait(300);
        QVERIFY2(!said.contains("answered"), said.constData());
        QVERIFY(key("key"));
        // The answer is what counts; how long the program takes to close its display is not.
        QTRY_VERIFY2_WITH_TIMEOUT(said.contains("answered yes\n"), said.constData(), 5000);
    }
};

QELMORA_TEST_SUITE(TestHeldKeyOnX11)

#include "tst_held_key_x11.moc"
