// Writing and reading the directory list window through the platform's LB_ messages.
#include "ZList.h"

#include "xtrclib.h"

namespace xtrc {

// Each line added must land at the next index and the list must end up with them all: a list
// that refuses a line, or a window that is no list, is told apart from success.
std::int32_t WriteLines(HWND list, const std::vector<LineFields>& lines) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FormatLine(lines[i], text);
        const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (at != static_cast<LRESULT>(i)) break;
    }
    if (SendMessage(list, LB_GETCOUNT, 0, 0) == static_cast<LRESULT>(lines.size())) return XTRC_OK;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    return XTRC_ERR_LIST;
}

ListSink::ListSink(HWND list) : list_(list) { SendMessage(list_, LB_RESETCONTENT, 0, 0); }

// A line must land at the next index: a list that refuses it, or a window that is no list,
// stops the reading.
Status ListSink::Take(Entry&& entry) {
    FormatLine(FieldsOf(entry, next_), text_);
    const LRESULT at = SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text_.c_str()));
    if (at != static_cast<LRESULT>(next_)) return Fail(XTRC_ERR_LIST);
    ++next_;
    return Ok();
}

void ListSink::Clear() {
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
    next_ = 0;
}

bool ReadText(HWND list, std::int32_t index, std::string& text) {
    if (index < 0) return false;
    const auto wparam = static_cast<WPARAM>(index);
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, wparam, 0);
    if (length < 0) return false;
    text.resize(static_cast<std::size_t>(length));  // resize keeps room for the NUL
    if (SendMessage(list, LB_GETTEXT, wparam, reinterpret_cast<LPARAM>(text.data())) != length)
        return false;
    return true;
}

bool ReadTexts(HWND list, std::vector<std::string>& texts) {
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    if (count < 0) return false;
    texts.resize(static_cast<std::size_t>(count));
    for (LRESULT i = 0; i < count; ++i)
        if (!ReadText(list, static_cast<std::int32_t>(i), texts[static_cast<std::size_t>(i)]))
            return false;
    return true;
}

}  // namespace xtrc
