// The list-box window class: lines with attached values, driven by LB_ messages.
#include "arcwell/platform_cxx.h"

#include <limits>

ListWindowView::~ListWindowView() = default;

ListLineSource::~ListLineSource() = default;

namespace {

// The text of a source's line, made for the message that reads it.
const std::string& SourceText(const ListLineSource& source, std::int32_t index) {
    thread_local std::string text;
    source.Text(index, text);
    return text;
}

// The index or count that wParam gives, read as a signed value so that -1 stays -1. A value
// that no 32-bit integer holds answers as INT32_MIN, which every check refuses, rather than
// being cut to its low bits and naming a line that is there.
std::int32_t Int32Of(WPARAM wParam) {
    const auto value = static_cast<std::intptr_t>(wParam);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

ListLine ListWindow::Line(std::int32_t index) const {
    if (!source_) return lines_[static_cast<std::size_t>(index)];
    ListLine line;
    source_->Text(index, line.text);
    return line;
}

void ListWindow::SetSource(std::shared_ptr<const ListLineSource> source) {
    Reset();
    source_ = std::move(source);
    if (source_ && source_->Count() > 0) Tell(ListChange::Inserted, 0, source_->Count());
}

// A single line is about to change: the source's lines become held ones, unseen by the view.
void ListWindow::HoldSource() {
    if (!source_) return;
    const std::shared_ptr<const ListLineSource> source = std::move(source_);  // source_ is null now
    lines_.resize(static_cast<std::size_t>(source->Count()));
    for (std::int32_t i = 0; i < source->Count(); ++i) source->Text(i, lines_[static_cast<std::size_t>(i)].text);
}

LRESULT ListWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (source_) {
        switch (message) {
        case LB_GETTEXTLEN:
            return Valid(wParam) ? static_cast<LRESULT>(SourceText(*source_, static_cast<std::int32_t>(wParam)).size())
                                 : LB_ERR;
        case LB_GETTEXT: {
            if (!Valid(wParam) || lParam == 0) return LB_ERR;
            const std::string& text = SourceText(*source_, static_cast<std::int32_t>(wParam));
            char* buffer = reinterpret_cast<char*>(lParam);
            text.copy(buffer, text.size());
            buffer[text.size()] = '\0';
            return static_cast<LRESULT>(text.size());
        }
        case LB_GETITEMDATA:
            return Valid(wParam) ? 0 : LB_ERR;
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_SETITEMDATA:
            HoldSource();
            break;
        default:
            break;
        }
    }
    switch (message) {
    case LB_ADDSTRING:
        return Insert(-1, reinterpret_cast<const char*>(lParam));
    case LB_INSERTSTRING:
        return Insert(Int32Of(wParam), reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING:
        return Remove(Int32Of(wParam));
    case LB_RESETCONTENT:
        return Reset();
    case LB_GETCOUNT:
        return Count();
    case LB_GETTEXTLEN:
        return Valid(wParam) ? static_cast<LRESULT>(lines_[wParam].text.size()) : LB_ERR;
    case LB_GETTEXT: {
        if (!Valid(wParam) || lParam == 0) return LB_ERR;
        const std::string& text = lines_[wParam].text;
        char* buffer = reinterpret_cast<char*>(lParam);
        text.copy(buffer, text.size());
        buffer[text.size()] = '\0';
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETITEMDATA:
        return Valid(wParam) ? static_cast<LRESULT>(lines_[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(wParam)) return LB_ERR;
        lines_[wParam].data = static_cast<std::uintptr_t>(lParam);
        return 0;
    case LB_SETTABSTOPS:
        return SetTabStops(Int32Of(wParam), reinterpret_cast<const std::int16_t*>(lParam));
    default:
        return DefWindowProc(0, message, wParam, lParam);
    }
}

// Inserts text before index (-1: at the end); answers the new line's index.
LRESULT ListWindow::Insert(std::int32_t index, const char* text) {
    if (index < -1 || index > Count()) return LB_ERR;
    if (lines_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return LB_ERRSPACE;
    if (index == -1) index = Count();
    lines_.insert(lines_.begin() + index, ListLine{text ? std::string(text) : std::string(), 0});
    Tell(ListChange::Inserted, index, 1);
    return index;
}

LRESULT ListWindow::Remove(std::int32_t index) {
    if (index < 0 || index >= Count()) return LB_ERR;
    lines_.erase(lines_.begin() + index);
    Tell(ListChange::Removed, index, 1);
    return Count();
}

LRESULT ListWindow::Reset() {
    source_.reset();
    lines_.clear();
    lines_.shrink_to_fit();
    Tell(ListChange::Reset, 0, 0);
    return 0;
}

LRESULT ListWindow::SetTabStops(std::int32_t count, const std::int16_t* stops) {
    if (count < 0 || (count > 0 && stops == nullptr)) return 0;
    tabStops_.assign(stops, stops + count);
    Tell(ListChange::TabStops, 0, count);
    return 1;
}

void ListWindow::Tell(ListChange::Kind kind, std::int32_t index, std::int32_t count) {
    if (view_) view_->ListChanged(ListChange{kind, index, count});
}
