// The library's settings. Notifications are sent on the calling thread, so each thread has
// its receiving window; the others are shared by all, atomics or under a lock.
#include "Settings.h"

#include <atomic>
#include <map>
#include <mutex>

namespace xtrc {

namespace {
thread_local HWND t_receiving_window = 0;
std::atomic<std::int32_t> g_language{XTRC_LANG_ENGLISH};
std::atomic<bool> g_background{true};

// Only archives given a page are here; most calls find the map empty.
std::mutex g_pages_mutex;
std::map<std::string, const CodePage*, std::less<>> g_pages;
}  // namespace

HWND ReceivingWindow() { return t_receiving_window; }
void SetReceivingWindow(HWND window) { t_receiving_window = window; }

std::int32_t Language() { return g_language.load(std::memory_order_relaxed); }
void SetLanguage(std::int32_t language) { g_language.store(language, std::memory_order_relaxed); }

bool BackgroundMode() { return g_background.load(std::memory_order_relaxed); }
void SetBackgroundMode(bool on) { g_background.store(on, std::memory_order_relaxed); }

const CodePage* ChosenCodePage(std::string_view path) {
    std::lock_guard<std::mutex> lock(g_pages_mutex);
    const auto found = g_pages.find(path);
    return found == g_pages.end() ? nullptr : found->second;
}

void ChooseCodePage(std::string path, const CodePage* page) {
    std::lock_guard<std::mutex> lock(g_pages_mutex);
    if (page == nullptr) g_pages.erase(path);
    else g_pages.insert_or_assign(std::move(path), page);
}

}  // namespace xtrc
