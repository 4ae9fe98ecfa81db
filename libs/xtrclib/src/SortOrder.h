// The orders of a directory listing (XTRC_SORT_ of xtrclib.h).
#ifndef XTRC_SORT_ORDER_H
#define XTRC_SORT_ORDER_H

#include "DirectoryLines.h"
#include "ZListLine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace xtrc {

// True for XTRC_SORT_FULLNAME .. XTRC_SORT_NONE.
bool IsSortMode(std::int32_t mode);

// The fields of the line at a position; called once for each.
using LineSource = std::function<LineFields(std::size_t)>;

// The positions of count lines in the order of mode: the k-th of the result is the position
// of the line that comes k-th. Lines equal in that order keep the archive's order.
std::vector<std::uint32_t> SortedOrder(std::size_t count, const LineSource& line, std::int32_t mode);

// The positions of the rows of lines in the order of mode, as SortedOrder gives them; none
// (the archive's order) for XTRC_SORT_NONE.
std::vector<std::uint32_t> SortedRows(const DirectoryLines& lines, std::int32_t mode);

}  // namespace xtrc

#endif
