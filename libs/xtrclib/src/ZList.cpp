// Writing and reading the directory list window through the platform's LB_ messages.
#include "ZList.h"

#include "xtrclib.h"

namespace xtrc {

namespace {

// Adds text as the line at index. Each line added must land at the next index: a list that
// refuses a line, or a window that is no list, is told apart from success.
bool AddLine(HWND list, std::size_t index, const std::string& text) {
    return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())) ==
           static_cast<LRESULT>(index);
}

// Answers XTRC_OK when the list ended up with all count lines; else empties it again.
std::int32_t Written(HWND list, std::size_t count) {
    if (SendMessage(list, LB_GETCOUNT, 0, 0) == static_cast<LRESULT>(count)) return XTRC_OK;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    return XTRC_ERR_LIST;
}

}  // namespace

std::int32_t WriteSource(HWND list, const ListLineSource& source) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::string text;
    for (std::int32_t i = 0; i < source.Count(); ++i) {
        source.Text(i, text);
        if (!AddLine(list, static_cast<std::size_t>(i), text)) break;
    }
    return Written(list, static_cast<std::size_t>(source.Count()));
}

std::int32_t WriteTexts(HWND list, std::vector<std::string>& texts, const std::vector<std::uint32_t>& order) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!AddLine(list, i, texts[order[i]])) break;
        std::string().swap(texts[order[i]]);
    }
    return Written(list, order.size());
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
