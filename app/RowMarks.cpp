// RowMarks.cpp - selection and current row by entry path.
#include "RowMarks.h"

#include "RowPath.h"
#include "Tablist.h"

TRowMarks TRowMarks::Take(const TTabList& list) {
    TRowMarks marks;
    const std::int32_t count = list.Count();
    for (std::int32_t row = 0; row < count; ++row) {
        if (list.Selected(row)) ++marks.selected_[RowPath(list, row)];
    }
    const std::int32_t current = list.ItemIndex();
    marks.hasCurrent_ = current >= 0 && current < count;
    if (marks.hasCurrent_) marks.current_ = RowPath(list, current);
    return marks;
}

void TRowMarks::Restore(TTabList& list) const {
    std::unordered_map<std::string, std::int32_t> left = selected_;
    std::int32_t current = -1;
    const std::int32_t count = list.Count();
    for (std::int32_t row = 0; row < count; ++row) {
        const std::string path = RowPath(list, row);
        if (hasCurrent_ && current < 0 && path == current_) current = row;
        if (left.empty()) {
            if (current >= 0 || !hasCurrent_) break;
            continue;
        }
        auto mark = left.find(path);
        if (mark == left.end()) continue;
        list.SetSelected(row, true);
        if (--mark->second == 0) left.erase(mark);
    }
    if (current >= 0) {
        list.SetItemIndex(current);
        list.scrollTo(list.model()->index(current, 0));
    }
}
