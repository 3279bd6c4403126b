#include <QStandardPaths>
#include <QTest>
#include <vector>

#include "platform/application.h"
#include "suite.h"

namespace testsupport {

namespace {

std::vector<std::function<std::unique_ptr<QObject>()>>& suites() {
    static std::vector<std::function<std::unique_ptr<QObject>()>> list;
    return list;
}

}  // namespace

int registerSuite(std::function<std::unique_ptr<QObject>()> factory) {
    suites().push_back(std::move(factory));
    return static_cast<int>(suites().size());
}

int runSuites(int argc, char** argv) {
    int failures = 0;
    for (const auto& make : suites()) {
        const std::unique_ptr<QObject> suite = make();
        failures += QTest::qExec(suite.get(), argc, argv);
    }
    return failures;
}

}  // namespace testsupport

int main(int argc, char** argv) {
    // The console's own application object, so that its last-resort trap is tested too.
    platform::Application app(argc, argv);
    // Settings and data folders of the test run's own, one set per test executable, so that
    // executables running side by side never share a database or a settings file.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("QelmoraTest"));
    QTEST_SET_MAIN_SOURCE_PATH
    return testsupport::runSuites(argc, argv);
}
