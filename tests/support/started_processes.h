#pragma once

#include <sys/types.h>

#include <vector>

// The processes a suite started, which it ends when a row's time limit ends it.
namespace testsupport {

// A process as /proc showed it: its number, and when it started (clock ticks since boot), which
// tells it from a later process given the same number.
struct FoundProcess {
    pid_t pid = 0;
    unsigned long long started = 0;
};

// Every process this one started, and those they started in turn.
std::vector<FoundProcess> startedProcesses();
// Kills the processes found that are still there; a process given the number of one since is
// not signalled.
void endProcesses(const std::vector<FoundProcess>& found);

}  // namespace testsupport
