// RowMarks.h - which entries of a listing are selected and which is current, by their paths,
// so that they can be found again once the rows have been listed in another order.
#ifndef ARCWELL_ROWMARKS_H
#define ARCWELL_ROWMARKS_H

#include <cstdint>
#include <string>
#include <unordered_map>

class TTabList;

class TRowMarks {
public:
    // The marks of list, whose rows are the archive window's (RowPath).
    static TRowMarks Take(const TTabList& list);
    // Selects the rows of list holding the selected paths (as many rows per path as were
    // selected) and makes the first row holding the current path the current one.
    void Restore(TTabList& list) const;

private:
    std::unordered_map<std::string, std::int32_t> selected_;
    std::string current_;
    bool hasCurrent_ = false;
};

#endif
