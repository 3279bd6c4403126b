#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTestEventLoop>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "interaction_script.h"
#include "platform/application.h"
#include "started_processes.h"
#include "suite.h"

extern char** environ;

namespace testsupport {

namespace {

struct Suite {
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<Suite>& suites() {
    static std::vector<Suite> list;
    return list;
}

const Suite* findSuite(const char* name) {
    for (const Suite& s : suites()) {
        if (qstrcmp(s.name, name) == 0) {
            return &s;
        }
    }
    return nullptr;
}

// Home, settings, data, cache and runtime folders of this process alone, removed at its end,
// so that runs side by side (two checkouts, a build server beside a developer) never share a
// settings file or a database. Set before the application object reads any of them.
class PrivateFolders {
public:
    PrivateFolders() : home_(QDir::tempPath() + QStringLiteral("/qelmora-test-XXXXXX")) {
        if (!home_.isValid()) {
            std::fprintf(stderr, "cannot create a private home folder: %s\n",
                         qPrintable(home_.errorString()));
            std::exit(2);
        }
        point("HOME", QString());
        point("XDG_CONFIG_HOME", QStringLiteral("/.config"));
        point("XDG_DATA_HOME", QStringLiteral("/.local/share"));
        point("XDG_CACHE_HOME", QStringLiteral("/.cache"));
        point("XDG_RUNTIME_DIR", QStringLiteral("/runtime"));
        QFile::setPermissions(home_.path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    void point(const char* variable, const QString& below) {
        const QString path = home_.path() + below;
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }

    QTemporaryDir home_;
};

// The process of this number as /proc shows it now, with its parent's number; none when there is
// none.
std::optional<std::pair<FoundProcess, pid_t>> readProcess(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", long(pid));
    FILE* file = std::fopen(path, "re");
    if (file == nullptr) {
        return std::nullopt;
    }
    char stat[1024];
    const std::size_t got = std::fread(stat, 1, sizeof stat - 1, file);
    std::fclose(file);
    stat[got] = '\0';
    // "pid (name) state ppid … starttime …": the name may hold blanks and parentheses itself;
    // the start is the twentieth field after it.
    const char* name = std::strrchr(stat, ')');
    char state = 0;
    long parent = 0;
    unsigned long long started = 0;
    if (name == nullptr ||
        std::sscanf(name + 1,
                    " %c %ld %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s "
                    "%llu",
                    &state, &parent, &started) != 3) {
        return std::nullopt;
    }
    return std::pair{FoundProcess{.pid = pid, .started = started}, pid_t(parent)};
}

}  // namespace

// Found by their parents in /proc. This process is their reaper (PR_SET_CHILD_SUBREAPER), so that
// one whose parent has ended is still found here and not under init.
std::vector<FoundProcess> startedProcesses() {
    std::vector<std::pair<FoundProcess, pid_t>> parentOf;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid <= 0 || *end != '\0') {
                continue;
            }
            if (const auto process = readProcess(pid_t(pid))) {
                parentOf.push_back(*process);
            }
        }
        closedir(proc);
    }
    std::vector<FoundProcess> found{{.pid = getpid()}};
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (const auto& [process, parent] : parentOf) {
            if (parent == found[i].pid) {
                found.push_back(process);
            }
        }
    }
    found.erase(found.begin());
    return found;
}

// A number is given again once its process has ended and been reaped, which may happen any time
// after it was found: the process is held by a descriptor first, and signalled through it only
// when the number still names the process found, started when it was.
void endProcesses(const std::vector<FoundProcess>& found) {
    for (const FoundProcess& process : found) {
        // By the system call: glibc 2.36 declares its pidfd functions without C linkage.
        const auto held = static_cast<int>(syscall(SYS_pidfd_open, process.pid, 0));
        if (held < 0) {
            continue;
        }
        const auto now = readProcess(process.pid);
        if (now && now->first.started == process.started) {
            syscall(SYS_pidfd_send_signal, held, SIGKILL, nullptr, 0);
        }
        ::close(held);
    }
}

namespace {

// Kills every process the suite started, as it ends on a fatal message (a row's time limit among
// them): left running, a display server or a program under test keeps the suite's output open,
// CTest waits for it past its own limit and reports that instead of the named row. Again until
// none is new: one may have started another before it was killed, which then comes here.
void endStartedProcesses() {
    std::vector<FoundProcess> ended;
    for (bool more = true; more;) {
        std::vector<FoundProcess> fresh;
        for (const FoundProcess& process : startedProcesses()) {
            if (std::none_of(ended.begin(), ended.end(), [&process](const FoundProcess& e) {
                    return e.pid == process.pid && e.started == process.started;
                })) {
                fresh.push_back(process);
            }
        }
        endProcesses(fresh);
        ended.insert(ended.end(), fresh.begin(), fresh.end());
        more = !fresh.empty();
    }
}

QtMessageHandler testLibHandler = nullptr;

// Qt Test's own handler names the row and closes its outputs; then the started processes go,
// before the process aborts. In this order a hung row cannot go on, woken by a process that
// ended under it, before it is named.
void endStartedProcessesOnFatal(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    testLibHandler(type, context, message);
    if (type == QtFatalMsg) {
        endStartedProcesses();
    }
}

// A row that hangs is ended well before the test run's own time limit, and named. Qt Test's own
// watchdog (QTEST_FUNCTION_TIMEOUT) cannot do it on Qt 6.4: when one row ends and the next
// begins before its thread wakes, it goes on counting from the earlier row, and so ends a suite
// of many fast rows once their total passes the limit. Here each row's time starts when Qt Test
// reports the result of the one before, passed or failed, which it writes, as TAP, to a pipe this
// watch reads.
class RowTimeLimit {
public:
    explicit RowTimeLimit(int milliseconds) : limit_(milliseconds) {
        if (pipe2(results_, O_CLOEXEC) != 0 || pipe2(stop_, O_CLOEXEC) != 0) {
            std::perror("cannot watch the rows' time");
            std::exit(2);
        }
        watch_ = std::thread([this] { watch(); });
    }
    ~RowTimeLimit() {
        // Told to stop: the results' pipe ends only once every descriptor of it is closed, this
        // watch's own write end among them.
        ::close(stop_[1]);
        watch_.join();
        for (int end : {results_[0], results_[1], stop_[0]}) {
            ::close(end);
        }
    }
    RowTimeLimit(const RowTimeLimit&) = delete;
    RowTimeLimit& operator=(const RowTimeLimit&) = delete;

    // The output, in Qt Test's "-o file,format" form, that reports each row's result to the watch.
    QByteArray output() const {
        return "/proc/self/fd/" + QByteArray::number(results_[1]) + ",tap";
    }

    // Qt Test opens that output again by its name, which gives a descriptor of the pipe without
    // close-on-exec, whatever its own ends say; every process a test starts would hold it. Made
    // close-on-exec too, once Qt Test has opened its outputs and before any test runs.
    void keepFromStartedProcesses() const {
        struct stat pipe = {};
        fstat(results_[1], &pipe);
        DIR* descriptors = opendir("/proc/self/fd");
        if (descriptors == nullptr) {
            return;
        }
        while (const dirent* entry = readdir(descriptors)) {
            char* end = nullptr;
            const int fd = int(std::strtol(entry->d_name, &end, 10));
            struct stat held = {};
            if (*end == '\0' && end != entry->d_name && fd != dirfd(descriptors) &&
                fstat(fd, &held) == 0 && held.st_dev == pipe.st_dev && held.st_ino == pipe.st_ino) {
                fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
            }
        }
        closedir(descriptors);
    }

private:
    void watch() {
        using Clock = std::chrono::steady_clock;
        auto deadline = Clock::now() + std::chrono::milliseconds(limit_);
        QByteArray line;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ends[] = {{results_[0], POLLIN, 0}, {stop_[0], POLLIN, 0}};
            const int ready = poll(ends, 2, int(std::max<qint64>(0, left.count())));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready == 0) {
                // Qt Test's message handler names the row and ends the process, as its own
                // watchdog does; the processes the suite started end with it.
                std::fflush(stdout);
                qFatal("Test row timed out after %d ms", limit_);
            }
            if (ready < 0 || ends[1].revents != 0) {
                return;
            }
            char buffer[4096];
            const ssize_t got = ::read(results_[0], buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                return;
            }
            for (ssize_t i = 0; i < got; ++i) {
                if (buffer[i] != '\n') {
                    line += buffer[i];
                    continue;
                }
                // "ok 12 - function(tag)" or "not ok 12 - …": a row is over.
                if (line.startsWith("ok ") || line.startsWith("not ok ")) {
                    deadline = Clock::now() + std::chrono::milliseconds(limit_);
                }
                line.clear();
            }
        }
    }

    const int limit_;
    int results_[2] = {-1, -1};
    int stop_[2] = {-1, -1};
    std::thread watch_;
};

// Whether Qt Test takes "-o" with this argument as an output of the newer form ("file,format"),
// read as it reads it: a file name, a comma, and a format after it.
bool isNewForm(const QByteArray& output) {
    const qsizetype comma = output.indexOf(',');
    return output.isEmpty() || comma == 0 ||
           (comma > 0 && !output.mid(comma + 1).trimmed().isEmpty());
}

// Qt Test's arguments with the watch's output put first. Qt Test takes the older form of an
// output ("-o file", a format option such as "-xml") only when no output of the newer form is
// given, and the watch's is one: so when the caller gives none, the older form's output (by
// default the text on standard output) is added in the newer form. The caller's arguments follow
// as given, so that Qt Test reads them as it does without the watch, and refuses what it refuses
// (a final "-o" with no file) in its own words.
class WatchedArguments {
public:
    WatchedArguments(int argc, char** argv, const QByteArray& watch) {
        static const QByteArrayList formats{"txt",      "csv",      "xml",      "lightxml",
                                            "junitxml", "xunitxml", "teamcity", "tap"};
        QByteArray oldFile("-");
        QByteArray oldFormat("txt");
        bool newForm = false;
        for (int i = 1; i < argc; ++i) {
            const QByteArray argument(argv[i]);
            if (argument == "-o" && i + 1 < argc) {
                const QByteArray file(argv[++i]);
                if (isNewForm(file)) {
                    newForm = true;
                } else {
                    oldFile = file;
                }
            } else if (argument.startsWith('-') && formats.contains(argument.mid(1))) {
                oldFormat = argument.mid(1);
            }
        }
        add({argc > 0 ? QByteArray(argv[0]) : QByteArray(), "-o", watch});
        if (!newForm && oldFile.contains(',')) {
            // Qt Test takes it as a file's name, but the newer form ends a name at its comma.
            std::fprintf(stderr,
                         "-o %s: a file whose name holds a comma is not taken beside the "
                         "row time limit; name it in the form \"file,format\"\n",
                         oldFile.constData());
            std::exit(1);
        }
        if (!newForm) {
            add({"-o", oldFile + ',' + oldFormat});
        }
        for (int i = 1; i < argc; ++i) {
            add({argv[i]});
        }
        for (QByteArray& a : arguments_) {
            pointers_.push_back(a.data());
        }
        pointers_.push_back(nullptr);
    }

    int count() const { return int(arguments_.size()); }
    char** values() { return pointers_.data(); }

private:
    void add(std::initializer_list<QByteArray> arguments) {
        arguments_.insert(arguments_.end(), arguments);
    }

    std::vector<QByteArray> arguments_;
    std::vector<char*> pointers_;
};

// Each row's time limit, in milliseconds. Qt Test's QTEST_FUNCTION_TIMEOUT limits each row too,
// but its watchdog must stay out of reach (see RowTimeLimit), so the variable is honoured here:
// beside QELMORA_TEST_ROW_TIMEOUT, which CTest sets below a suite's own limit, the shorter of the
// two ends a row. A caller's limit thus holds, and never lets a row outlast the suite's.
int rowTimeLimit() {
    int limit = 0;
    for (const char* variable : {"QELMORA_TEST_ROW_TIMEOUT", "QTEST_FUNCTION_TIMEOUT"}) {
        bool given = false;
        const int value = qEnvironmentVariableIntValue(variable, &given);
        if (given && value > 0) {
            limit = limit == 0 ? value : std::min(limit, value);
        }
    }
    return limit > 0 ? limit : QELMORA_TEST_ROW_TIMEOUT;
}

int runSuite(const Suite& suite, int& argc, char** argv) {
    PrivateFolders folders;
    const int rowLimit = rowTimeLimit();
    // Qt Test's own limit is put out of reach; the row time limit ends a hang instead.
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(24 * 60 * 60 * 1000));
    // A process a test started stays this one's descendant when its own parent ends first, so
    // that a fatal end finds it (endStartedProcesses).
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // The console's own application object, so that its last-resort trap is tested too.
    platform::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Qelmora"));
    // A box that no test expects fails that test instead of waiting for a click.
    InteractionScript nothingExpected;
    QTEST_SET_MAIN_SOURCE_PATH
    const std::unique_ptr<QObject> object = suite.make();
    // Made in this thread: Qt Test reaches for it when the watch's thread reports a hang.
    QTestEventLoop::instance();
    RowTimeLimit watch(rowLimit);
    WatchedArguments arguments(argc, argv, watch.output());
    // qExec in its three steps, to act between Qt Test's opening of its outputs and the tests.
    QTest::qInit(object.get(), arguments.count(), arguments.values());
    watch.keepFromStartedProcesses();
    testLibHandler = qInstallMessageHandler(endStartedProcessesOnFatal);
    const int failed = QTest::qRun();
    QTest::qCleanup();
    return failed;
}

// The signals that end a run, passed on to the suite running in its child process: a runner
// killed by its caller (a time limit, Ctrl+C, a closed terminal) must not leave it running.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t runningChild = 0;
volatile sig_atomic_t endedBy = 0;

void passOn(int number) {
    endedBy = number;
    if (runningChild > 0) {
        kill(static_cast<pid_t>(runningChild), number);
    }
}

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : kEndingSignals) {
        sigaddset(&set, number);
    }
    return set;
}

void passEndingSignalsOn() {
    struct sigaction action = {};
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    for (int number : kEndingSignals) {
        sigaction(number, &action, nullptr);
    }
}

// Runs one suite's process to its end; false when it could not be started. An ending signal
// that arrives meanwhile goes on to the child, which is still waited for.
bool runChild(char** args, int& status) {
    // Blocked until the child's number is known, so that no signal falls between the two.
    const sigset_t ending = endingSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &previous);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const bool started =
        posix_spawn(&child, "/proc/self/exe", nullptr, &attributes, args, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    if (started) {
        runningChild = child;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!started) {
        return false;
    }
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    runningChild = 0;
    return waited == child;
}

bool hasFunction(const QObject& suite, const char* argument) {
    QByteArray name(argument);
    name.truncate(name.indexOf(':') < 0 ? name.size() : name.indexOf(':'));
    return suite.metaObject()->indexOfMethod(name + "()") >= 0;
}

// Runs every suite in a child process of its own. A test function named on the command line
// goes to its own suite only, and only the suites named that way run.
int runEachInItsOwnProcess(int argc, char** argv) {
    std::vector<std::unique_ptr<QObject>> objects;
    for (const Suite& s : suites()) {
        objects.push_back(s.make());
    }
    const auto anySuiteHas = [&objects](const char* argument) {
        for (const auto& o : objects) {
            if (hasFunction(*o, argument)) {
                return true;
            }
        }
        return false;
    };
    bool functionsNamed = false;
    for (int i = 1; i < argc; ++i) {
        functionsNamed = functionsNamed || anySuiteHas(argv[i]);
    }
    passEndingSignalsOn();
    int failedSuites = 0;
    for (std::size_t s = 0; s < suites().size() && endedBy == 0; ++s) {
        std::vector<char*> args{argv[0], const_cast<char*>(suites()[s].name)};
        bool named = false;
        for (int i = 1; i < argc; ++i) {
            const bool function = anySuiteHas(argv[i]);
            if (function && !hasFunction(*objects[s], argv[i])) {
                continue;
            }
            named = named || function;
            args.push_back(argv[i]);
        }
        if (functionsNamed && !named) {
            continue;
        }
        args.push_back(nullptr);
        std::fflush(stdout);
        int status = 0;
        if (!runChild(args.data(), status)) {
            std::fprintf(stderr, "cannot run the suite %s\n", suites()[s].name);
            ++failedSuites;
        } else if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "the suite %s ended by signal %d\n", suites()[s].name,
                         WTERMSIG(status));
            ++failedSuites;
        } else if (WEXITSTATUS(status) != 0) {
            ++failedSuites;
        }
    }
    if (endedBy != 0) {
        // Ends the way the caller asked, now that the suite's process is gone.
        const int number = endedBy;
        signal(number, SIG_DFL);
        raise(number);
    }
    return failedSuites;
}

}  // namespace

int registerSuite(const char* name, std::function<std::unique_ptr<QObject>()> factory) {
    suites().push_back(Suite{name, std::move(factory)});
    return static_cast<int>(suites().size());
}

}  // namespace testsupport

// "--list-suites" prints the suites' names, one a line (CTest registers one entry per suite).
// One Qt Test class per process: a second qExec in one process leaves Qt Test's crash handler
// chained to itself, and a fatal signal (the watchdog's abort, a SIGTERM) then loops through
// stack dumps instead of ending the process.
int main(int argc, char** argv) {
    using namespace testsupport;
    if (argc == 2 && qstrcmp(argv[1], "--list-suites") == 0) {
        for (const Suite& s : suites()) {
            std::printf("%s\n", s.name);
        }
        return 0;
    }
    if (argc > 1) {
        if (const Suite* suite = findSuite(argv[1])) {
            std::vector<char*> rest(argv, argv + argc);
            rest.erase(rest.begin() + 1);
            rest.push_back(nullptr);
            int restCount = argc - 1;
            return runSuite(*suite, restCount, rest.data());
        }
    }
    if (suites().size() == 1) {
        return runSuite(suites().front(), argc, argv);
    }
    return runEachInItsOwnProcess(argc, argv);
}
