#pragma once

#include <QObject>
#include <functional>
#include <memory>

// Several Qt Test classes in one executable: each registers itself, one main runs them all.
namespace testsupport {

int registerSuite(std::function<std::unique_ptr<QObject>()> factory);
int runSuites(int argc, char** argv);

}  // namespace testsupport

#define QELMORA_TEST_SUITE(Class)                                            \
    namespace {                                                              \
    const int registered##Class = testsupport::registerSuite(                \
        [] { return std::unique_ptr<QObject>(std::make_unique<Class>()); }); \
    }
