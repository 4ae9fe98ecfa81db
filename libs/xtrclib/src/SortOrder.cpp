// Sorting directory lines by full name, name, directory, date, size, rate or archive order.
#include "SortOrder.h"

#include <algorithm>
#include <tuple>

namespace xtrc {

namespace {

std::uint32_t Stamp(const LineFields& line) {
    return (static_cast<std::uint32_t>(line.dos_date) << 16) | line.dos_time;
}

// Orders by key, then by archive index, which makes the order total and the sort stable
// with respect to the archive, whatever order the lines came in. Each line's key is worked
// out once, not at every comparison.
template <typename Key>
void SortBy(std::vector<LineFields>& lines, Key key) {
    using Keyed = std::tuple<decltype(key(lines.front())), std::uint32_t, std::size_t>;
    std::vector<Keyed> keyed;
    keyed.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) keyed.emplace_back(key(lines[i]), lines[i].index, i);
    std::sort(keyed.begin(), keyed.end());
    std::vector<LineFields> sorted;
    sorted.reserve(lines.size());
    for (const Keyed& k : keyed) sorted.push_back(lines[std::get<2>(k)]);
    lines.swap(sorted);
}

}  // namespace

bool IsSortMode(std::int32_t mode) { return mode >= XTRC_SORT_FULLNAME && mode <= XTRC_SORT_NONE; }

void SortLines(std::vector<LineFields>& lines, std::int32_t mode) {
    if (lines.empty()) return;
    switch (mode) {
    case XTRC_SORT_FULLNAME:
        SortBy(lines, [](const LineFields& l) { return std::make_pair(l.Directory(), l.Name()); });
        break;
    case XTRC_SORT_NAME:
        SortBy(lines, [](const LineFields& l) { return l.Name(); });
        break;
    case XTRC_SORT_DIRECTORY:
        SortBy(lines, [](const LineFields& l) { return l.Directory(); });
        break;
    case XTRC_SORT_DATE:
        SortBy(lines, Stamp);
        break;
    case XTRC_SORT_SIZE:
        SortBy(lines, [](const LineFields& l) { return l.size; });
        break;
    case XTRC_SORT_RATE:
        SortBy(lines, [](const LineFields& l) { return l.rate; });
        break;
    default:
        SortBy(lines, [](const LineFields&) { return 0; });
        break;
    }
}

}  // namespace xtrc
