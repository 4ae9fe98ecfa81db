// RowSelection.h - the selected flag of every row of a list, kept in step with the rows.
#ifndef ARCWELL_ROWSELECTION_H
#define ARCWELL_ROWSELECTION_H

#include <cstdint>
#include <utility>
#include <vector>

// One flag per row, so that reading or setting a row's flag costs the same with 100,000 rows
// as with ten. Rows outside the list read as not selected and ignore a new flag.
class TRowSelection {
public:
    bool Selected(std::int32_t row) const { return Valid(row) && flags_[static_cast<std::size_t>(row)]; }
    // Sets one row's flag; answers whether it changed.
    bool Set(std::int32_t row, bool selected);
    // Sets the flags of rows first to last.
    void SetRange(std::int32_t first, std::int32_t last, bool selected);

    void Inserted(std::int32_t index, std::int32_t count);
    void Removed(std::int32_t index, std::int32_t count);
    void Reset() { flags_.clear(); }

    // The selected rows as runs of consecutive rows (first, last), in ascending order.
    std::vector<std::pair<std::int32_t, std::int32_t>> Runs() const;

private:
    bool Valid(std::int32_t row) const { return row >= 0 && static_cast<std::size_t>(row) < flags_.size(); }

    std::vector<char> flags_;
};

#endif
