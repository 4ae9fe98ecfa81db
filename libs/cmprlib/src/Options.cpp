// Choices that only tests change.
#include "Options.h"

#include <atomic>

namespace cmpr {

namespace {
std::atomic<bool> g_forcedZip64{false};
}

bool ForcedZip64() { return g_forcedZip64.load(std::memory_order_relaxed); }
void SetForcedZip64(bool forced) { g_forcedZip64.store(forced, std::memory_order_relaxed); }

}  // namespace cmpr
