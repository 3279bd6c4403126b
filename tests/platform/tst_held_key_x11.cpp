#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include "suite.h"

namespace {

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
// drops a release that comes before a box has the keyboard.
class TestHeldKeyOnX11 : public QObject {
    Q_OBJECT

private slots:
    void onlyAFreshEnterAnswers_data() {
        QTest::addColumn<bool>("held");
        QTest::newRow("held 2 s") << true;
        // About 12 ms: the release reaches the window the question has just blocked.
        QTest::newRow("tapped") << false;
    }
    // Enter on 删除 asks the question and answers nothing, however long it is held; once it is
    // let go, whatever became of its release, one fresh press answers.
    void onlyAFreshEnterAnswers() {
        QFETCH(bool, held);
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
        environment.insert(QStringLiteral("DISPLAY"),
                           QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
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

        const auto key = [&](const char* action) {
            QProcess run;
            run.setProcessEnvironment(environment);
            run.start(xdotool, {QString::fromLatin1(action), QStringLiteral("Return")});
            return run.waitForFinished(5000) && run.exitStatus() == QProcess::NormalExit &&
                   run.exitCode() == 0;
        };
        QVERIFY(key(held ? "keydown" : "key"));
        QTRY_VERIFY2_WITH_TIMEOUT(said.contains("asked\n"), said.constData(), 5000);
        if (held) {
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
