// The directory list window, reached through its LB_ messages.
#ifndef XTRC_ZLIST_H
#define XTRC_ZLIST_H

#include "ZListLine.h"

#include "arcwell/platform_cxx.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xtrc {

// Replaces the lines of a window that is no list window of this process by those of source,
// through LB_ messages. Answers XTRC_OK, or XTRC_ERR_LIST (the window emptied again) when it
// refused a line.
std::int32_t WriteSource(HWND list, const ListLineSource& source);

// Replaces the list's lines by texts in the given order (positions in texts), releasing each
// text once written. Answers XTRC_OK, or XTRC_ERR_LIST (the list emptied again) when the
// list refused a line.
std::int32_t WriteTexts(HWND list, std::vector<std::string>& texts, const std::vector<std::uint32_t>& order);

// Reads the list's lines as texts. False when the list answered no count.
bool ReadTexts(HWND list, std::vector<std::string>& texts);

// Reads the line at index into text. False for an index the list does not hold.
bool ReadText(HWND list, std::int32_t index, std::string& text);

}  // namespace xtrc

#endif
