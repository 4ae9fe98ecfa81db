// The directory list window, reached through its LB_ messages.
#ifndef XTRC_ZLIST_H
#define XTRC_ZLIST_H

#include "CentralDirectory.h"
#include "ZListLine.h"

#include "arcwell/platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xtrc {

// Replaces the list's lines by those of lines, in that order. Answers XTRC_OK, or
// XTRC_ERR_LIST (the list emptied again) when the list refused a line.
std::int32_t WriteLines(HWND list, const std::vector<LineFields>& lines);

// Writes each entry it takes as the next line of a list window, the list emptied first.
class ListSink : public EntrySink {
public:
    explicit ListSink(HWND list);
    Status Take(Entry&& entry) override;
    void Clear() override;

private:
    HWND list_;
    std::uint32_t next_ = 0;
    std::string text_;
};

// Replaces the list's lines by texts in the given order (positions in texts), releasing each
// text once written. Answers as WriteLines.
std::int32_t WriteTexts(HWND list, std::vector<std::string>& texts, const std::vector<std::uint32_t>& order);

// Reads the list's lines as texts. False when the list answered no count.
bool ReadTexts(HWND list, std::vector<std::string>& texts);

// Reads the line at index into text. False for an index the list does not hold.
bool ReadText(HWND list, std::int32_t index, std::string& text);

}  // namespace xtrc

#endif
