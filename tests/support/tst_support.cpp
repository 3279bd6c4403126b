#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>

#include "db/connection.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "platform/form.h"
#include "platform/interaction.h"
#include "session/shared_connection.h"
#include "suite.h"

using testsupport::InteractionScript;
using testsupport::whileModal;

namespace {

// A top-level window with a button that asks a question.
class Dialog : public platform::Form {
public:
    Dialog() : Form(Kind::TopLevel), ask(new QPushButton(QStringLiteral("询问"), this)) {
        setObjectName(QStringLiteral("Dialog"));
        connect(ask, &QPushButton::clicked, this, [] { ui::MsgBox(QStringLiteral("确定吗？")); });
    }
    QPushButton* ask;
    bool mayClose = true;
    bool askOnClose = false;

protected:
    bool Form_QueryUnload() override {
        if (askOnClose) {
            ui::MsgBox(QStringLiteral("保存修改吗？"), ui::Buttons::YesNo);
        }
        return mayClose;
    }
};

void deleteLeftovers() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// As on a busy machine: every other thread of this process (a time limit's watch among them)
// runs only while this one waits, on the one processor they now share.
void slowOtherThreads() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    const pid_t self = gettid();
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        const pid_t thread = task.toInt();
        QCOMPARE(sched_setaffinity(thread, sizeof one, &one), 0);
        if (thread != self) {
            const sched_param none{};
            QCOMPARE(sched_setscheduler(thread, SCHED_IDLE, &none), 0);
        }
    }
}

// The cases below that run in a child process of their own are switched on by this variable;
// the child writes its process number to the file named by the second.
const char* const kChildCases = "QELMORA_CHILD_CASES";
const char* const kPidFile = "QELMORA_PID_FILE";

// Starts this test executable with the child cases on. A child that hangs is ended by its
// own row time limit (milliseconds), set well before or well after the caller's.
void startChild(QProcess& process, const QStringList& arguments, int timeLimit,
                const QString& pidFile = QString()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildCases), QStringLiteral("1"));
    environment.insert(QStringLiteral("QELMORA_TEST_ROW_TIMEOUT"), QString::number(timeLimit));
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    if (!pidFile.isEmpty()) {
        environment.insert(QString::fromLatin1(kPidFile), pidFile);
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), arguments);
}

}  // namespace

class TestModalSupport : public QObject {
    Q_OBJECT

private slots:
    void stepsRunWhileTheWindowIsUp_data() {
        QTest::addColumn<bool>("form");
        QTest::newRow("window of the console") << true;
        QTest::newRow("Qt dialog") << false;
    }
    void stepsRunWhileTheWindowIsUp() {
        QFETCH(bool, form);
        QPointer<QWidget> window = form ? static_cast<QWidget*>(new Dialog) : new QDialog;
        const auto open = [&] {
            if (auto* f = dynamic_cast<Dialog*>(window.data())) {
                f->ShowModal();
            } else {
                static_cast<QDialog*>(window.data())->exec();
            }
        };
        bool seen = false;
        QVERIFY(whileModal(open, [&](QWidget& shown) {
            seen = &shown == window && shown.isVisible() && shown.isModal();
        }));
        QVERIFY(seen);
        QVERIFY(!window->isVisible());
        if (form) {
            deleteLeftovers();
            QVERIFY(window.isNull());
        } else {
            delete window;
        }
    }

    // A failure counts only when it is really recorded (an expected failure is not one), so
    // the failing steps run in a child process whose failures are the expected outcome.
    void aFailedStepStillUnloadsTheWindow() {
        QProcess child;
        startChild(child, {QStringLiteral("ChildCases"), QStringLiteral("failingStep")}, 15000);
        QVERIFY(child.waitForFinished(25000));
        const QString out = QString::fromUtf8(child.readAll());
        // Ended by itself, not by its time limit: the step stopped at the failed check, the
        // window was unloaded (its question answered quietly) and the test went on.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(out));
        QVERIFY2(out.count(QStringLiteral("FAIL!")) == 2, qPrintable(out));
        QVERIFY2(out.count(QStringLiteral("the step fails on purpose")) == 2, qPrintable(out));
        QVERIFY2(out.count(QStringLiteral("after the step: passed 0, went on 0, unloaded 1, "
                                          "unexpected boxes 0")) == 2,
                 qPrintable(out));
    }

    void aWindowThatRefusesToCloseIsHidden() {
        auto* dialog = new Dialog;
        dialog->mayClose = false;
        QVERIFY(whileModal<Dialog>([&] { dialog->ShowModal(); }, [](Dialog&) {}));
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialog->isLoaded());
        dialog->mayClose = true;
        QVERIFY(dialog->Unload());
        deleteLeftovers();
    }

    void noModalWindowFailsTheTest() {
        bool stepsRan = false;
        QEXPECT_FAIL("", "nothing opens a window", Continue);
        QVERIFY(!whileModal([] {}, [&](QWidget&) { stepsRan = true; }));
        QVERIFY(!stepsRan);
    }

    void anUnexpectedBoxEndsTheModalLoop() {
        InteractionScript script;
        auto* dialog = new Dialog;
        QTimer::singleShot(0, dialog->ask, &QPushButton::click);
        QEXPECT_FAIL("", "nobody expects the box", Continue);
        dialog->ShowModal();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(script.unexpected(), QStringList{"message box \"确定吗？\" (expected nothing)"});
        QVERIFY(dialog->Unload());
        deleteLeftovers();
    }
};

// The scripted responder's own rules.
class TestInteractionScript : public QObject {
    Q_OBJECT

private slots:
    // A box shown while a transaction is open fails the test, and is answered as queued so
    // that the test shows what followed; once the transaction is over, the same box passes.
    // A script that only records unexpected boxes fails on this one all the same.
    void aBoxInsideATransactionFailsTheTest_data() {
        QTest::addColumn<bool>("strict");
        QTest::newRow("strict") << true;
        QTest::newRow("recording only") << false;
    }
    void aBoxInsideATransactionFailsTheTest() {
        QFETCH(bool, strict);
        testsupport::FixtureDb fixture;
        InteractionScript script;
        script.setFailOnUnexpected(strict);
        script.expectMessage(QStringLiteral("删除吗？"), ui::Answer::Yes)
            .expectMessage(QStringLiteral("删除吗？"), ui::Answer::Yes);
        {
            db::Transaction t(gConn);
            QEXPECT_FAIL("", "the transaction is open", Continue);
            QCOMPARE(ui::MsgBox(QStringLiteral("删除吗？"), ui::Buttons::YesNo), ui::Answer::Yes);
            QCOMPARE(script.unexpected(),
                     QStringList{"box \"删除吗？\" while a transaction is open"});
            t.commit();
        }
        QCOMPARE(ui::MsgBox(QStringLiteral("删除吗？"), ui::Buttons::YesNo), ui::Answer::Yes);
        QCOMPARE(script.unexpected().size(), 1);
    }
};

// The runner that starts one process per suite.
class TestSuiteRunner : public QObject {
    Q_OBJECT

private slots:
    void anEndedRunnerEndsTheSuiteItRuns() {
        QTemporaryDir folder;
        const QString pidFile = folder.filePath(QStringLiteral("suite.pid"));
        QProcess runner;
        // A function name without its suite's: the runner starts that suite's process. The
        // suite's own time limit lies beyond this test's, so only the signal can end it.
        startChild(runner, {QStringLiteral("blocksUntilEnded")}, 300000, pidFile);
        QVERIFY(runner.waitForStarted());
        // Should the test stop early, the runner is ended the way it passes on.
        const auto stopRunner = qScopeGuard([&runner] {
            if (runner.state() != QProcess::NotRunning) {
                runner.terminate();
                runner.waitForFinished(5000);
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 20000);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto suite = static_cast<pid_t>(file.readAll().toLongLong());
        QVERIFY(suite > 0 && suite != runner.processId());
        bool suiteGone = false;
        const auto leftOver = qScopeGuard([&] {
            if (!suiteGone) {
                kill(suite, SIGKILL);
            }
        });
        QCOMPARE(kill(static_cast<pid_t>(runner.processId()), SIGTERM), 0);
        QVERIFY(runner.waitForFinished(20000));
        // The runner ends by the signal it was sent, after its suite.
        QCOMPARE(runner.exitStatus(), QProcess::CrashExit);
        suiteGone = kill(suite, 0) != 0 && errno == ESRCH;
        QVERIFY(suiteGone);
    }

    // Each row has its own time: many fast rows pass, however long they take together; a row
    // that hangs is ended and named. The limit is lowered for the child.
    void eachRowHasItsOwnTimeLimit_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("rows past the limit together")
            << QStringLiteral("manyFastRows") << true
            << QStringList{QStringLiteral("Totals: 302 passed")};
        QTest::newRow("a row that hangs")
            << QStringLiteral("hangingRow") << false
            << QStringList{QStringLiteral("PASS   : ChildCases::hangingRow(quick)"),
                           QStringLiteral("ChildCases::hangingRow(forever) Test row timed out")};
    }
    void eachRowHasItsOwnTimeLimit() {
        QFETCH(QString, function);
        QFETCH(bool, passes);
        QFETCH(QStringList, named);
        QProcess child;
        startChild(child, {QStringLiteral("ChildCases"), function}, 1000);
        // A hang caught only by this test's own limit fails here, not by waiting.
        QVERIFY(child.waitForFinished(20000));
        const QString out = QString::fromUtf8(child.readAll());
        QVERIFY2((child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) == passes,
                 qPrintable(out));
        for (const QString& text : named) {
            QVERIFY2(out.contains(text), qPrintable(out));
        }
    }
};

// Cases that need a process of their own, started by the tests above: steps that fail on
// purpose, a suite that never ends by itself. Skipped unless such a test starts them.
class ChildCases : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!qEnvironmentVariableIsSet(kChildCases)) {
            QSKIP("started by TestModalSupport and TestSuiteRunner only");
        }
    }

    void failingStep_data() {
        QTest::addColumn<bool>("hideFirst");
        QTest::newRow("window up") << false;
        QTest::newRow("window hidden") << true;
    }
    void failingStep() {
        QFETCH(bool, hideFirst);
        InteractionScript script;
        QPointer<Dialog> dialog(new Dialog);
        dialog->askOnClose = true;
        bool wentOn = false;
        const bool passed = whileModal<Dialog>([&] { dialog->ShowModal(); },
                                               [&](Dialog& shown) {
                                                   if (hideFirst) {
                                                       shown.Hide();
                                                   }
                                                   QVERIFY2(false, "the step fails on purpose");
                                                   wentOn = true;
                                               });
        deleteLeftovers();
        qInfo("after the step: passed %d, went on %d, unloaded %d, unexpected boxes %d",
              int(passed), int(wentOn), int(dialog.isNull()), int(script.unexpected().size()));
    }

    void manyFastRows_data() {
        slowOtherThreads();
        QTest::addColumn<int>("row");
        for (int row = 0; row < 300; ++row) {
            QTest::addRow("%d", row) << row;
        }
    }
    // 300 rows of 10 ms: three times the child's limit in all.
    void manyFastRows() {
        QFETCH(int, row);
        QTest::qSleep(10);
        QVERIFY(row >= 0);
    }

    void hangingRow_data() {
        QTest::addColumn<bool>("hangs");
        QTest::newRow("quick") << false;
        QTest::newRow("forever") << true;
    }
    void hangingRow() {
        QFETCH(bool, hangs);
        if (hangs) {
            QEventLoop().exec();
        }
    }

    void blocksUntilEnded() {
        QSaveFile file(qEnvironmentVariable(kPidFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(QCoreApplication::applicationPid()));
        QVERIFY(file.commit());
        QEventLoop().exec();
    }
};

QELMORA_TEST_SUITE(TestModalSupport)
QELMORA_TEST_SUITE(TestInteractionScript)
QELMORA_TEST_SUITE(TestSuiteRunner)
QELMORA_TEST_SUITE(ChildCases)
#include "tst_support.moc"
