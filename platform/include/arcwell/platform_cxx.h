// platform_cxx.h - the window-message layer, C++ interface: hidden windows whose messages go
// to a callable, list windows and their views, and TStringList.
#ifndef ARCWELL_PLATFORM_CXX_H
#define ARCWELL_PLATFORM_CXX_H

#include "arcwell/platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The window procedure of a hidden window made by AllocateHWnd.
using WindowProcedure = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

// Creates a hidden window whose messages go to procedure; answers its handle.
ARC_PLATFORM_API HWND AllocateHWnd(WindowProcedure procedure);

// Destroys a window made by AllocateHWnd. A handle of 0 or a dead handle is ignored.
ARC_PLATFORM_API void DeallocateHWnd(HWND window);

// Destroys any window. A handle of 0 or a dead handle is ignored. A window destroyed while
// one of its messages is being handled lives until that message returns.
ARC_PLATFORM_API void DestroyWindow(HWND window);

// One line of a list window: its text and its attached pointer-sized value.
struct ListLine {
    std::string text;
    std::uintptr_t data = 0;
};

// What changed in a list window, as told to its view.
struct ListChange {
    enum Kind {
        Inserted,  // count lines now stand at index
        Removed,   // count lines were taken from index
        Reset,     // every line was removed
        TabStops,  // new tab stops were set
    };
    Kind kind;
    std::int32_t index = 0;
    std::int32_t count = 0;
};

// Something that shows a list window (the Qt control) and hears of each change as it happens.
class ARC_PLATFORM_API ListWindowView {
public:
    virtual ~ListWindowView();
    virtual void ListChanged(const ListChange& change) = 0;
};

// Lines that a list window shows without holding their texts: each text is made when it is
// read. A source never changes once it is set (a new order is a new source).
class ARC_PLATFORM_API ListLineSource {
public:
    virtual ~ListLineSource();
    virtual std::int32_t Count() const = 0;
    // Sets text to the line at index (0 <= index < Count()).
    virtual void Text(std::int32_t index, std::string& text) const = 0;
};

// The list-box window class: lines with attached values, answering the LB_ messages of
// platform.h. Reached through its handle; C++ callers may also read it directly. Its lines
// are held texts, or those of a source (SetSource), whose attached values are all 0; a change
// of a single line (add, insert, delete, set a value) first makes the source's lines held ones.
class ARC_PLATFORM_API ListWindow {
public:
    std::int32_t Count() const {
        return source_ ? source_->Count() : static_cast<std::int32_t>(lines_.size());
    }
    // The line at index (0 <= index < Count()), its text made now for a source's line.
    ListLine Line(std::int32_t index) const;
    const std::vector<std::int16_t>& TabStops() const { return tabStops_; }

    // The view told of every change, or none. The view must outlive the window or be unset.
    void SetView(ListWindowView* view) { view_ = view; }

    // Replaces every line by those of source (none when null): the view is told of a reset,
    // then of the lines inserted.
    void SetSource(std::shared_ptr<const ListLineSource> source);
    const std::shared_ptr<const ListLineSource>& Source() const { return source_; }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void HoldSource();
    LRESULT Insert(std::int32_t index, const char* text);
    LRESULT Remove(std::int32_t index);
    LRESULT Reset();
    LRESULT SetTabStops(std::int32_t count, const std::int16_t* stops);
    bool Valid(WPARAM index) const { return index < static_cast<std::size_t>(Count()); }
    void Tell(ListChange::Kind kind, std::int32_t index, std::int32_t count);

    std::vector<ListLine> lines_;
    std::shared_ptr<const ListLineSource> source_;  // when set, lines_ is empty
    std::vector<std::int16_t> tabStops_;
    ListWindowView* view_ = nullptr;
};

// Creates an empty list window; answers its handle. Destroy it with DestroyWindow.
ARC_PLATFORM_API HWND CreateListWindow();

// The list window behind a handle, or nullptr when the handle names none. The pointer is
// valid until the window is destroyed.
ARC_PLATFORM_API ListWindow* FindListWindow(HWND window);

// Sets the lines of the list window behind handle to those of source (ListWindow::SetSource);
// false when the handle names no list window. What the view throws goes on to the caller.
ARC_PLATFORM_API bool SetListSource(HWND window, std::shared_ptr<const ListLineSource> source);

// The source of the list window behind handle, or null (no list window, or lines it holds).
// The source stays valid while it is held, whatever happens to the window.
ARC_PLATFORM_API std::shared_ptr<const ListLineSource> ListSourceOf(HWND window);

// Ordered lines, each with an attached pointer. Assign copies lines and pointers.
class ARC_PLATFORM_API TStringList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(lines_.size()); }
    const std::string& Strings(std::int32_t index) const { return lines_.at(static_cast<std::size_t>(index)).text; }
    void* Objects(std::int32_t index) const { return lines_.at(static_cast<std::size_t>(index)).object; }
    // Appends a line; answers its index.
    std::int32_t Add(std::string_view text, void* object = nullptr);
    void Delete(std::int32_t index);
    void Clear() { lines_.clear(); }
    // Replaces every line with a copy of source's lines and pointers.
    void Assign(const TStringList& source);

private:
    struct Entry {
        std::string text;
        void* object;
    };
    std::vector<Entry> lines_;
};

#endif
