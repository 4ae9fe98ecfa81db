// The handle table: every window of the process, named by a handle that is never reused.
// The table is shared by every thread and guarded by one lock, held only to look a handle up
// or change the table, never while a message is handled.
#include "arcwell/platform_cxx.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// A window of either class: a hidden window with a procedure, or a list window.
struct Window {
    WindowProcedure procedure;
    std::unique_ptr<ListWindow> list;
};

struct Table {
    std::mutex mutex;
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    HWND last = 0;
};

Table& table() {
    static Table instance;
    return instance;
}

HWND Register(std::shared_ptr<Window> window) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    HWND handle = ++t.last;
    t.windows.emplace(handle, std::move(window));
    return handle;
}

std::shared_ptr<Window> Find(HWND handle) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.windows.find(handle);
    return it == t.windows.end() ? nullptr : it->second;
}

}  // namespace

HWND AllocateHWnd(WindowProcedure procedure) {
    auto window = std::make_shared<Window>();
    window->procedure = std::move(procedure);
    return Register(std::move(window));
}

void DeallocateHWnd(HWND window) { DestroyWindow(window); }

void DestroyWindow(HWND window) {
    // The table's reference goes; a message being handled keeps its own until it returns.
    // The window itself is freed outside the lock, as its procedure may destroy others.
    std::shared_ptr<Window> gone;
    {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.windows.find(window);
        if (it == t.windows.end()) return;
        gone = std::move(it->second);
        t.windows.erase(it);
    }
}

HWND CreateListWindow() {
    auto window = std::make_shared<Window>();
    window->list = std::make_unique<ListWindow>();
    return Register(std::move(window));
}

ListWindow* FindListWindow(HWND handle) {
    std::shared_ptr<Window> window = Find(handle);
    return window ? window->list.get() : nullptr;
}

bool SetListSource(HWND handle, std::shared_ptr<const ListLineSource> source) {
    std::shared_ptr<Window> window = Find(handle);  // held while the view hears of it
    if (!window || !window->list) return false;
    window->list->SetSource(std::move(source));
    return true;
}

std::shared_ptr<const ListLineSource> ListSourceOf(HWND handle) {
    std::shared_ptr<Window> window = Find(handle);
    if (!window || !window->list) return nullptr;
    return window->list->Source();
}

extern "C" LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Window> window = Find(handle);
    if (!window) return 0;
    if (window->list) return window->list->Handle(message, wParam, lParam);
    if (window->procedure) return window->procedure(message, wParam, lParam);
    return DefWindowProc(handle, message, wParam, lParam);
}

extern "C" int IsWindow(HWND handle) { return handle != 0 && Find(handle) != nullptr; }

extern "C" LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
