// The orders of a directory listing (XTRC_SORT_ of xtrclib.h).
#ifndef XTRC_SORT_ORDER_H
#define XTRC_SORT_ORDER_H

#include "ZListLine.h"

#include <cstdint>
#include <vector>

namespace xtrc {

// True for XTRC_SORT_FULLNAME .. XTRC_SORT_NONE.
bool IsSortMode(std::int32_t mode);

// Puts lines in the order of mode; lines equal in that order keep the archive's order.
void SortLines(std::vector<LineFields>& lines, std::int32_t mode);

}  // namespace xtrc

#endif
