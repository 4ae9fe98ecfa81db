// The library's settings. Notifications are sent on the calling thread, so each thread has
// its receiving window; the others are atomics shared by all.
#include "Settings.h"

#include <atomic>

namespace xtrc {

namespace {
thread_local HWND t_receiving_window = 0;
std::atomic<std::int32_t> g_language{XTRC_LANG_ENGLISH};
std::atomic<bool> g_background{true};
}  // namespace

HWND ReceivingWindow() { return t_receiving_window; }
void SetReceivingWindow(HWND window) { t_receiving_window = window; }

std::int32_t Language() { return g_language.load(std::memory_order_relaxed); }
void SetLanguage(std::int32_t language) { g_language.store(language, std::memory_order_relaxed); }

bool BackgroundMode() { return g_background.load(std::memory_order_relaxed); }
void SetBackgroundMode(bool on) { g_background.store(on, std::memory_order_relaxed); }

}  // namespace xtrc
