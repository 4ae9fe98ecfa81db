// The selected flag of every row of a list, kept in step with the rows.
#include "RowSelection.h"

#include <algorithm>

// Holds one char per row as its selected flag and keeps the flags lined up with the rows as these
// come and go. Set and SetRange change flags in place, Inserted and Removed shift the flags behind
// the change, and Runs reads them back as ranges. Out-of-range rows are ignored or clamped.
bool TRowSelection::Set(std::int32_t row, bool selected) {
    if (!Valid(row) || Selected(row) == selected) return false;
    flags_[static_cast<std::size_t>(row)] = selected;
    return true;
}

void TRowSelection::SetRange(std::int32_t first, std::int32_t last, bool selected) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<std::int32_t>(flags_.size()) - 1);
    if (first > last) return;
    std::fill(flags_.begin() + first, flags_.begin() + last + 1, selected);
}

// New rows come unselected.
void TRowSelection::Inserted(std::int32_t index, std::int32_t count) {
    if (index < 0 || static_cast<std::size_t>(index) > flags_.size() || count <= 0) return;
    flags_.insert(flags_.begin() + index, static_cast<std::size_t>(count), 0);
}

void TRowSelection::Removed(std::int32_t index, std::int32_t count) {
    if (!Valid(index) || count <= 0) return;
    // Clamped to the end of the list: with 5 flags, index 3 and count 10 erase rows 3 and 4.
    const auto end = std::min(flags_.size(), static_cast<std::size_t>(index) + static_cast<std::size_t>(count));
    flags_.erase(flags_.begin() + index, flags_.begin() + static_cast<std::ptrdiff_t>(end));
}

std::vector<std::pair<std::int32_t, std::int32_t>> TRowSelection::Runs() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;
    const auto count = static_cast<std::int32_t>(flags_.size());
    for (std::int32_t row = 0; row < count; ++row) {
        if (!flags_[static_cast<std::size_t>(row)]) continue;
        const std::int32_t first = row;
        while (row + 1 < count && flags_[static_cast<std::size_t>(row) + 1]) ++row;
        // Flags 0 1 1 0 1 give (1, 2) and (4, 4).
        runs.emplace_back(first, row);
    }
    return runs;
}
