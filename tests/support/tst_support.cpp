#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "db/connection.h"
#include "fixture_db.h"
#include "interaction_script.h"
#include "modal.h"
#include "platform/form.h"
#include "platform/interaction.h"
#include "session/shared_connection.h"
#include "started_processes.h"
#include "suite.h"
#include "window_rows.h"
#include "window_test.h"

using testsupport::Box;
using testsupport::InteractionScript;
using testsupport::Seen;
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
// the child writes a process number to the file named by the second.
const char* const kChildCases = "QELMORA_CHILD_CASES";
const char* const kPidFile = "QELMORA_PID_FILE";

// Starts this test executable with the child cases on, and the settings ("NAME=value") given;
// through the program and arguments `through` names first, if any. A child that hangs is ended by
// its own row time limit (milliseconds), set well before or well after the caller's. It holds
// none of this process's descriptors but the standard three, so that what the processes it
// starts hold comes from the child alone.
void startChild(QProcess& process, const QStringList& arguments, int timeLimit,
                const QStringList& settings = {}, const QStringList& through = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildCases), QStringLiteral("1"));
    environment.insert(QStringLiteral("QELMORA_TEST_ROW_TIMEOUT"), QString::number(timeLimit));
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    // The limit this suite put out of Qt Test's reach for itself is no setting of the child's.
    environment.remove(QStringLiteral("QTEST_FUNCTION_TIMEOUT"));
    for (const QString& setting : settings) {
        const qsizetype is = setting.indexOf(QLatin1Char('='));
        environment.insert(setting.left(is), setting.mid(is + 1));
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([] { close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
    const QString self = QCoreApplication::applicationFilePath();
    if (through.isEmpty()) {
        process.start(self, arguments);
    } else {
        process.start(through.first(), through.mid(1) << self << arguments);
    }
}

QString pidFileSetting(const QString& file) {
    return QString::fromLatin1(kPidFile) + QLatin1Char('=') + file;
}

// A process number a child wrote; 0 when it wrote none.
pid_t writtenPid(const QString& file) {
    QFile written(file);
    return written.open(QIODevice::ReadOnly) ? static_cast<pid_t>(written.readAll().toLongLong())
                                             : 0;
}

void writePid(qint64 pid) {
    QSaveFile file(qEnvironmentVariable(kPidFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid));
    QVERIFY(file.commit());
}

// Whether the process has ended: gone, or ended and not yet reaped.
bool hasEnded(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray text = stat.readAll();
    const qsizetype name = text.lastIndexOf(')');
    return name < 0 || text.mid(name + 2, 1) == "Z";
}

// ---- The row driver's own rules: rows that pass or fail as named, run in a child process ----

// The window of a row: a label "A", with the steps 10 (numbered 1) and 11 (stored without a number)
// under it; it shows a box as it opens when the row says so.
struct LabelRow {
    QString opening;
    void fixture(testsupport::FixtureDb& db) const {
        db.exec(
            QStringLiteral("INSERT INTO 奖金类审批流程详细 (ID, 编号, 序) VALUES (10, 'JL', 1), "
                           "(11, 'JL', NULL)"));
    }
    QWidget* open() const {
        if (!opening.isEmpty()) {
            ui::MsgBox(opening);
        }
        return new QLabel(QStringLiteral("A"));
    }
};

struct BoxCase {
    QString name;
    bool passes;
    // The boxes the row expects its act to show, and the act.
    QList<Box> expected;
    std::function<void()> act = {};
    // The script fails on a box it has no answer for itself, as a row's own does; or it only
    // records it, as a row's may be told to.
    bool strict = true;
    QString opening = {};
};

void asks(const QString& text) {
    ui::MsgBox(text, ui::Buttons::YesNo);
}

const QList<BoxCase>& boxCases() {
    static const QList<BoxCase> all{
        {
            QStringLiteral("each box expected"),
            true,
            {Box{QStringLiteral("删除"), ui::Answer::Yes},
             Box::input(QStringLiteral("名称"), QStringLiteral("甲")),
             Box::file(QStringLiteral("图片"), QStringLiteral("/tmp/甲.png"))},
            [] {
                QCOMPARE(ui::MsgBox(QStringLiteral("确定删除吗？"), ui::Buttons::YesNo),
                         ui::Answer::Yes);
                QCOMPARE(ui::InputBox(QStringLiteral("请输入名称")), QStringLiteral("甲"));
                QCOMPARE(ui::GetOpenFileName(QStringLiteral("选择图片"), QString()),
                         QStringLiteral("/tmp/甲.png"));
            },
        },
        {QStringLiteral("a box as the window opens"), false, {}, {}, true, QStringLiteral("欢迎")},
        {QStringLiteral("a box nobody expects"),
         false,
         {},
         [] { asks(QStringLiteral("确定删除吗？")); }},
        {QStringLiteral("a box expected, not shown"), false, {Box{QStringLiteral("删除")}}},
        {QStringLiteral("a box of other text"),
         false,
         {Box{QStringLiteral("保存")}},
         [] { asks(QStringLiteral("确定删除吗？")); }},
        {QStringLiteral("an input box of another prompt"),
         false,
         {Box::input(QStringLiteral("名称"), QStringLiteral("甲"))},
         [] { ui::InputBox(QStringLiteral("请输入编号")); }},
        {QStringLiteral("a file dialog of another title"),
         false,
         {Box::file(QStringLiteral("图片"), QStringLiteral("/tmp/甲.png"))},
         [] { ui::GetOpenFileName(QStringLiteral("导出到"), QString()); }},
        // The act's own checks, when the script only records what it has no answer for.
        {QStringLiteral("a box nobody expects, only recorded"),
         false,
         {},
         [] { asks(QStringLiteral("确定删除吗？")); },
         false},
        {QStringLiteral("a box of other text, only recorded"),
         false,
         {Box{QStringLiteral("保存")}},
         [] { asks(QStringLiteral("确定删除吗？")); },
         false},
    };
    return all;
}

struct SeenCase {
    QString name;
    bool passes;
    Seen expected;
};

const QList<SeenCase>& seenCases() {
    static const QList<SeenCase> all{
        {QStringLiteral("as seen"), true, {QStringLiteral("A"), QStringLiteral("10:1 11:NULL")}},
        {QStringLiteral("another text shown"),
         false,
         {QStringLiteral("B"), QStringLiteral("10:1 11:NULL")}},
        {QStringLiteral("other numbers stored"),
         false,
         {QStringLiteral("A"), QStringLiteral("10:1 11:2")}},
        {QStringLiteral("no number taken for 0"),
         false,
         {QStringLiteral("A"), QStringLiteral("10:1 11:0")}},
    };
    return all;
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
        startChild(runner, {QStringLiteral("blocksUntilEnded")}, 300000, {pidFileSetting(pidFile)});
        QVERIFY(runner.waitForStarted());
        // Should the test stop early, the runner is ended the way it passes on.
        const auto stopRunner = qScopeGuard([&runner] {
            if (runner.state() != QProcess::NotRunning) {
                runner.terminate();
                runner.waitForFinished(5000);
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 20000);
        const pid_t suite = writtenPid(pidFile);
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

    // Each row has its own time: many fast rows pass, however long they take together, also
    // when Qt Test's own limit is set (its watchdog, left in reach, counts on over fast rows); a
    // row's time starts again after a failed row as after a passed one; a row that hangs is
    // ended and named. The limit is lowered for the child; QTEST_FUNCTION_TIMEOUT, when it is
    // the shorter, is the row's limit.
    void eachRowHasItsOwnTimeLimit_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("named");
        const QStringList qtLimit{QStringLiteral("QTEST_FUNCTION_TIMEOUT=1000")};
        QTest::newRow("rows past the limit together")
            << QStringLiteral("manyFastRows") << 1000 << QStringList() << true
            << QStringList{QStringLiteral("Totals: 302 passed")};
        QTest::newRow("rows past Qt Test's limit together")
            << QStringLiteral("manyFastRows") << 1000 << qtLimit << true
            << QStringList{QStringLiteral("Totals: 302 passed")};
        QTest::newRow("a slow failing row, then another slow row")
            << QStringLiteral("twoSlowRows") << 3000 << QStringList() << false
            << QStringList{QStringLiteral("FAIL!  : ChildCases::twoSlowRows(failing)"),
                           QStringLiteral("PASS   : ChildCases::twoSlowRows(passing)"),
                           QStringLiteral("Totals: 3 passed, 1 failed")};
        QTest::newRow("a row that hangs")
            << QStringLiteral("hangingRow") << 1000 << QStringList() << false
            << QStringList{QStringLiteral("PASS   : ChildCases::hangingRow(quick)"),
                           QStringLiteral("ChildCases::hangingRow(forever) Test row timed out "
                                          "after 1000 ms")};
        QTest::newRow("a row that hangs past Qt Test's limit")
            << QStringLiteral("hangingRow") << 60000 << qtLimit << false
            << QStringList{QStringLiteral("ChildCases::hangingRow(forever) Test row timed out "
                                          "after 1000 ms")};
    }
    void eachRowHasItsOwnTimeLimit() {
        QFETCH(QString, function);
        QFETCH(int, limit);
        QFETCH(QStringList, settings);
        QFETCH(bool, passes);
        QFETCH(QStringList, named);
        QProcess child;
        startChild(child, {QStringLiteral("ChildCases"), function}, limit, settings);
        // A hang caught only by this test's own limit fails here, not by waiting.
        QVERIFY(child.waitForFinished(20000));
        const QString out = QString::fromUtf8(child.readAll());
        QVERIFY2((child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) == passes,
                 qPrintable(out));
        for (const QString& text : named) {
            QVERIFY2(out.contains(text), qPrintable(out));
        }
    }

    // A suite ended by a row's time limit ends the processes it started, also one whose own
    // parent has ended: left running, they hold the suite's output, and CTest waits for them
    // past its own limit.
    void aRowTimeLimitEndsWhatTheSuiteStarted_data() {
        QTest::addColumn<QString>("row");
        QTest::newRow("its own child") << QStringLiteral("child");
        QTest::newRow("left by a child that ended") << QStringLiteral("orphan");
    }
    void aRowTimeLimitEndsWhatTheSuiteStarted() {
        QFETCH(QString, row);
        QTemporaryDir folder;
        const QString pidFile = folder.filePath(QStringLiteral("started.pid"));
        QProcess child;
        startChild(child, {QStringLiteral("ChildCases"), QStringLiteral("leavesAProcess:") + row},
                   1000, {pidFileSetting(pidFile)});
        QVERIFY(child.waitForFinished(20000));
        const QString out = QString::fromUtf8(child.readAll());
        QVERIFY2(out.contains(
                     QStringLiteral("ChildCases::leavesAProcess(%1) Test row timed out").arg(row)),
                 qPrintable(out));
        const pid_t started = writtenPid(pidFile);
        QVERIFY2(started > 0, qPrintable(out));
        const auto leftOver = qScopeGuard([started] {
            if (!hasEnded(started)) {
                kill(started, SIGKILL);
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(hasEnded(started), 5000);
    }

    // A process the suite found, which ended before the suite ended what it found, may have
    // given its number to another process meanwhile: that one is not ended. Staged in a process
    // namespace of the child's own, whose next number the child sets.
    void aNumberGivenAgainEndsNothing() {
        // Its own user namespace gives a user other than root the right to set the number.
        QStringList ownNamespace{QStringLiteral("unshare"), QStringLiteral("--pid"),
                                 QStringLiteral("--fork"), QStringLiteral("--mount-proc")};
        if (geteuid() != 0) {
            ownNamespace << QStringLiteral("--user") << QStringLiteral("--map-root-user");
        }
        QProcess probe;
        probe.start(ownNamespace.first(), ownNamespace.mid(1) << QStringLiteral("true"));
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0) {
            QSKIP("this machine gives a test no process namespace of its own");
        }
        QProcess child;
        startChild(child, {QStringLiteral("ChildCases"), QStringLiteral("givesANumberAgain")},
                   10000, {}, ownNamespace);
        QVERIFY(child.waitForFinished(20000));
        const QString out = QString::fromUtf8(child.readAll());
        QVERIFY2(out.contains(QStringLiteral("PASS   : ChildCases::givesANumberAgain()")),
                 qPrintable(out));
    }

    // Qt Test reopens its TAP output to the row watch by a name, so its descriptor is none of
    // the watch's own; a process the suite starts holds it all the same only if it is left
    // open across the start.
    void aStartedProcessHoldsNoneOfTheSuitesDescriptors() {
        QProcess child;
        startChild(child, {QStringLiteral("ChildCases"), QStringLiteral("listsWhatItsChildHolds")},
                   10000);
        QVERIFY(child.waitForFinished(20000));
        const QString out = QString::fromUtf8(child.readAll());
        QVERIFY2(out.contains(QStringLiteral("PASS   : ChildCases::listsWhatItsChildHolds()")),
                 qPrintable(out));
    }

    // Outputs are taken as Qt Test takes them: an older "-o file" with a format option writes
    // there; with an output of the newer form the format option is ignored; a final "-o" with no
    // file is refused in Qt Test's words. "%1" stands for a file in a folder of the test's own.
    void outputsAreTakenAsQtTestTakesThem_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("inFile");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("notSaid");
        const QString xml = QStringLiteral("<TestFunction name=\"hangingRow\">");
        const QString text = QStringLiteral("PASS   : ChildCases::hangingRow(quick)");
        QTest::newRow("-o file -xml")
            << QStringList{QStringLiteral("-o"), QStringLiteral("%1"), QStringLiteral("-xml")} << 0
            << xml << QString() << text;
        QTest::newRow("-o file,txt -xml")
            << QStringList{QStringLiteral("-o"), QStringLiteral("%1,txt"), QStringLiteral("-xml")}
            << 0 << text << QString() << QStringLiteral("<?xml");
        QTest::newRow("-xml") << QStringList{QStringLiteral("-xml")} << 0 << QString() << xml
                              << text;
        // Qt Test's own name for it, which the newer form cannot give.
        QTest::newRow("-o file, with a comma in its name")
            << QStringList{QStringLiteral("-o"), QStringLiteral("%1,")} << 1 << QString()
            << QStringLiteral("a file whose name holds a comma is not taken")
            << QStringLiteral("output format must be");
        QTest::newRow("a final -o")
            << QStringList{QStringLiteral("-o")} << 1 << QString()
            << QStringLiteral("-o needs an extra parameter specifying the filename")
            << QStringLiteral("Unknown option");
    }
    void outputsAreTakenAsQtTestTakesThem() {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, inFile);
        QFETCH(QString, said);
        QFETCH(QString, notSaid);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("results"));
        QStringList arguments{QStringLiteral("ChildCases"), QStringLiteral("hangingRow:quick")};
        for (const QString& option : options) {
            arguments << QString(option).replace(QStringLiteral("%1"), file);
        }
        QProcess child;
        startChild(child, arguments, 10000);
        QVERIFY(child.waitForFinished(20000));
        const QString out = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == exitCode,
                 qPrintable(out));
        QFile results(file);
        QCOMPARE(results.open(QIODevice::ReadOnly), !inFile.isEmpty());
        QVERIFY2(QString::fromUtf8(results.readAll()).contains(inFile), qPrintable(out));
        QVERIFY2(out.contains(said), qPrintable(out));
        QVERIFY2(!out.contains(notSaid), qPrintable(out));
    }

    // The row driver fails a row on each box that is not as the row expects it, and compares
    // what is shown and what is stored alike; a step stored without a number is no step
    // numbered 0.
    void theRowDriverFailsWhatIsNotAsExpected() {
        QProcess child;
        startChild(child, {QStringLiteral("RowDriverCases")}, 10000);
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAll());
        QStringList wrong;
        const auto check = [&](const QString& function, const QString& name, bool passes) {
            const QString row = QStringLiteral("RowDriverCases::%1(%2)").arg(function, name);
            if (!out.contains((passes ? QStringLiteral("PASS   : ") : QStringLiteral("FAIL!  : ")) +
                              row)) {
                wrong << row + (passes ? QStringLiteral(" did not pass")
                                       : QStringLiteral(" did not fail"));
            }
        };
        for (const BoxCase& c : boxCases()) {
            check(QStringLiteral("boxes"), c.name, c.passes);
        }
        for (const SeenCase& c : seenCases()) {
            check(QStringLiteral("seen"), c.name, c.passes);
        }
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(wrong.join(QLatin1Char('\n')) + QLatin1Char('\n') + out));
        // A failed comparison shows both what is shown and what is stored.
        QVERIFY2(out.contains(QStringLiteral("\"shown A, stored 10:1 11:NULL\"")), qPrintable(out));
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

    // Each row takes six tenths of the child's row limit: the two together pass it.
    void twoSlowRows_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("failing") << true;
        QTest::newRow("passing") << false;
    }
    void twoSlowRows() {
        QFETCH(bool, fails);
        QTest::qSleep(qEnvironmentVariableIntValue("QELMORA_TEST_ROW_TIMEOUT") * 6 / 10);
        QVERIFY2(!fails, "the row fails on purpose");
    }

    // Starts a process that holds this suite's output, as a display server or a program under
    // test does, and hangs. An orphan is left by a shell that ends at once.
    void leavesAProcess_data() {
        QTest::addColumn<bool>("orphan");
        QTest::newRow("child") << false;
        QTest::newRow("orphan") << true;
    }
    void leavesAProcess() {
        QFETCH(bool, orphan);
        QProcess started;
        if (orphan) {
            started.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            started.start(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $!")});
            QVERIFY(started.waitForFinished(5000));
            writePid(started.readAllStandardOutput().trimmed().toLongLong());
        } else {
            started.setProcessChannelMode(QProcess::ForwardedChannels);
            started.start(QStringLiteral("sleep"), {QStringLiteral("600")});
            QVERIFY(started.waitForStarted(5000));
            writePid(started.processId());
        }
        QEventLoop().exec();
    }

    // The descriptors a process this suite starts holds: its standard three alone.
    void listsWhatItsChildHolds() {
        QProcess started;
        started.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("ls /proc/$$/fd; true")});
        QVERIFY(started.waitForFinished(5000));
        QCOMPARE(QString::fromLatin1(started.readAllStandardOutput()).simplified(),
                 QStringLiteral("0 1 2"));
    }

    // Finds a process it started, ends it, and starts another under its number; then ends what
    // it found. Run as the first process of a process namespace of its own.
    void givesANumberAgain() {
        QProcess first;
        first.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(first.waitForStarted(5000));
        const auto pid = static_cast<pid_t>(first.processId());
        const std::vector<testsupport::FoundProcess> found = testsupport::startedProcesses();
        QVERIFY(std::any_of(found.begin(), found.end(),
                            [pid](const testsupport::FoundProcess& p) { return p.pid == pid; }));
        first.kill();
        QVERIFY(first.waitForFinished(5000));
        // A clock tick later, as a number comes round again only after every other one.
        QTest::qSleep(50);
        QFile lastGiven(QStringLiteral("/proc/sys/kernel/ns_last_pid"));
        QVERIFY(lastGiven.open(QIODevice::WriteOnly));
        QVERIFY(lastGiven.write(QByteArray::number(pid - 1)) > 0);
        lastGiven.close();
        QProcess second;
        second.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(second.waitForStarted(5000));
        const auto stop = qScopeGuard([&second] {
            second.kill();
            second.waitForFinished(5000);
        });
        QCOMPARE(static_cast<pid_t>(second.processId()), pid);
        testsupport::endProcesses(found);
        QVERIFY(!second.waitForFinished(500));
    }

    void blocksUntilEnded() {
        writePid(QCoreApplication::applicationPid());
        QEventLoop().exec();
    }
};

// The row driver's rows, started by TestSuiteRunner in a child process: each passes or fails as
// its case says.
class RowDriverCases : public testsupport::WindowRowSuite {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!qEnvironmentVariableIsSet(kChildCases)) {
            QSKIP("started by TestSuiteRunner only");
        }
    }

    void boxes_data() { testsupport::addCaseRows(boxCases()); }
    void boxes() {
        QFETCH(int, index);
        const BoxCase& c = boxCases()[index];
        testsupport::RowWindow opened(db(), LabelRow{c.opening});
        const std::unique_ptr<QWidget> window(opened.window());
        opened.script().setFailOnUnexpected(c.strict);
        opened.act(c.expected, [&c] {
            if (c.act) {
                c.act();
            }
        });
    }

    void seen_data() { testsupport::addCaseRows(seenCases()); }
    void seen() {
        QFETCH(int, index);
        testsupport::RowWindow opened(db(), LabelRow{});
        const std::unique_ptr<QWidget> window(opened.window());
        QCOMPARE(testsupport::seenIn(
                     window.get(), [](QWidget* w) { return static_cast<QLabel*>(w)->text(); },
                     QStringLiteral("SELECT ID, 序 FROM 奖金类审批流程详细 ORDER BY ID")),
                 seenCases()[index].expected);
    }
};

QELMORA_TEST_SUITE(TestModalSupport)
QELMORA_TEST_SUITE(TestInteractionScript)
QELMORA_TEST_SUITE(TestSuiteRunner)
QELMORA_TEST_SUITE(ChildCases)
QELMORA_TEST_SUITE(RowDriverCases)
#include "tst_support.moc"
