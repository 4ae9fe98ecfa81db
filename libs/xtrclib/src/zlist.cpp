// Writing and reading the directory list window through the platform's LB_ messages.
#include "zlist.hpp"

#include "xtrclib.h"

namespace xtrc {

std::int32_t WriteLines(HWND list, const std::vector<LineFields>& lines) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::string text;
    for (const LineFields& line : lines) {
        FormatLine(line, text);
        if (SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())) < 0) {
            SendMessage(list, LB_RESETCONTENT, 0, 0);
            return XTRC_ERR_LIST;
        }
    }
    return XTRC_OK;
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
