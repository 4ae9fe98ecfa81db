// TStringList: ordered lines with an attached pointer each.
#include "arcwell/platform_cxx.h"

#include <stdexcept>

std::int32_t TStringList::Add(std::string_view text, void* object) {
    lines_.push_back(Entry{std::string(text), object});
    return Count() - 1;
}

void TStringList::Delete(std::int32_t index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("TStringList::Delete: index out of bounds");
    lines_.erase(lines_.begin() + index);
}

void TStringList::Assign(const TStringList& source) {
    if (&source != this) lines_ = source.lines_;
}
