#pragma once

#include <QObject>
#include <functional>
#include <memory>

// Several Qt Test classes in one executable: each registers itself under its class name. The
// executable runs one of them per process: "tst_x Class [Qt Test options and functions]" runs
// that class; without a class name it runs every class, each in a child process of its own,
// and passes SIGTERM, SIGINT and SIGHUP on to the running child before it ends by the signal.
namespace testsupport {

int registerSuite(const char* name, std::function<std::unique_ptr<QObject>()> factory);

}  // namespace testsupport

#define QELMORA_TEST_SUITE(Class)                                                    \
    namespace {                                                                      \
    const int registered##Class = testsupport::registerSuite(                        \
        #Class, [] { return std::unique_ptr<QObject>(std::make_unique<Class>()); }); \
    }
