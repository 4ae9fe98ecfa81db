// The thread count: the process's CPU affinity, so that a process pinned to two cores
// (taskset) uses two, lowered by ARCWELL_THREADS.
#include "arcwell/threads.h"

#include <algorithm>
#include <cstdlib>
#include <sched.h>
#include <thread>

namespace arcwell {

namespace {

unsigned Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

}  // namespace

unsigned ThreadCount() {
    unsigned count = std::max(1u, Cores());
    if (const char* text = std::getenv("ARCWELL_THREADS")) {
        char* end = nullptr;
        const long asked = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && asked > 0 && static_cast<unsigned long>(asked) < count)
            count = static_cast<unsigned>(asked);
    }
    return count;
}

}  // namespace arcwell
