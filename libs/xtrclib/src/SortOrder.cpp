// Sorting directory lines by full name, name, directory, date, size, rate or archive order.
#include "SortOrder.h"

#include <algorithm>
#include <tuple>

namespace xtrc {

namespace {

using Order = std::vector<std::uint32_t>;

std::uint32_t Stamp(const LineFields& line) {
    return (static_cast<std::uint32_t>(line.dos_date) << 16) | line.dos_time;
}

// Orders by key, then by archive index, which makes the order total and the sort stable
// with respect to the archive, whatever order the lines came in. Each line's key is worked
// out once, not at every comparison, and only the keys are held beside the lines.
template <typename Key>
Order OrderBy(std::size_t count, const LineSource& line, Key key) {
    using Keyed = std::tuple<decltype(key(LineFields())), std::uint32_t, std::uint32_t>;
    std::vector<Keyed> keyed;
    keyed.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const LineFields fields = line(i);
        keyed.emplace_back(key(fields), fields.index, static_cast<std::uint32_t>(i));
    }
    std::sort(keyed.begin(), keyed.end());
    Order order;
    order.reserve(count);
    for (const Keyed& k : keyed) order.push_back(std::get<2>(k));
    return order;
}


// Sorts the positions of the rows by a three-way comparison, then by position: the rows are
// in the archive's order, so ties keep it.
template <typename Compare>
Order OrderRows(std::size_t count, Compare compare) {
    Order order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return order;
}

// Sorts the positions by a key of at most 32 bits, the key and the position packed in one
// word, so that the sort moves plain numbers and never goes back to the rows.
template <typename Key>
Order OrderByWord(std::size_t count, Key key) {
    std::vector<std::uint64_t> keyed(count);
    for (std::size_t i = 0; i < count; ++i)
        keyed[i] = (static_cast<std::uint64_t>(key(static_cast<std::uint32_t>(i))) << 32) | i;
    std::sort(keyed.begin(), keyed.end());
    Order order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(keyed[i]);
    return order;
}

// Each folder's place among the folders' paths in byte order.
std::vector<std::uint32_t> FolderRanks(const DirectoryLines& lines) {
    std::vector<std::uint32_t> folders(lines.Folders()), ranks(lines.Folders());
    for (std::uint32_t i = 0; i < folders.size(); ++i) folders[i] = i;
    std::sort(folders.begin(), folders.end(),
              [&](std::uint32_t a, std::uint32_t b) { return lines.Folder(a) < lines.Folder(b); });
    for (std::uint32_t rank = 0; rank < folders.size(); ++rank) ranks[folders[rank]] = rank;
    return ranks;
}

}  // namespace

Order SortedRows(const DirectoryLines& lines, std::int32_t mode) {
    using Row = DirectoryLines::Row;
    const auto row = [&](std::uint32_t i) -> const Row& { return lines.At(i); };
    const std::size_t count = lines.Count();
    switch (mode) {
    case XTRC_SORT_FULLNAME: {
        const std::vector<std::uint32_t> ranks = FolderRanks(lines);
        return OrderRows(count, [&](std::uint32_t a, std::uint32_t b) {
            const Row &x = row(a), &y = row(b);
            if (x.folder != y.folder) return ranks[x.folder] < ranks[y.folder] ? -1 : 1;
            return lines.Leaf(x).compare(lines.Leaf(y));
        });
    }
    case XTRC_SORT_NAME:
        return OrderRows(count, [&](std::uint32_t a, std::uint32_t b) { return lines.Leaf(row(a)).compare(lines.Leaf(row(b))); });
    case XTRC_SORT_DIRECTORY: {
        const std::vector<std::uint32_t> ranks = FolderRanks(lines);
        return OrderByWord(count, [&](std::uint32_t i) { return ranks[row(i).folder]; });
    }
    case XTRC_SORT_DATE:
        return OrderByWord(count, [&](std::uint32_t i) {
            return (static_cast<std::uint32_t>(row(i).dos_date) << 16) | row(i).dos_time;
        });
    case XTRC_SORT_SIZE:
        return OrderRows(count, [&](std::uint32_t a, std::uint32_t b) {
            return row(a).size == row(b).size ? 0 : row(a).size < row(b).size ? -1 : 1;
        });
    case XTRC_SORT_RATE:
        return OrderByWord(count, [&](std::uint32_t i) { return row(i).rate; });
    default:
        return {};
    }
}

bool IsSortMode(std::int32_t mode) { return mode >= XTRC_SORT_FULLNAME && mode <= XTRC_SORT_NONE; }

std::vector<std::uint32_t> SortedOrder(std::size_t count, const LineSource& line, std::int32_t mode) {
    switch (mode) {
    case XTRC_SORT_FULLNAME:
        return OrderBy(count, line, [](const LineFields& l) { return std::make_pair(l.Directory(), l.Name()); });
    case XTRC_SORT_NAME:
        return OrderBy(count, line, [](const LineFields& l) { return l.Name(); });
    case XTRC_SORT_DIRECTORY:
        return OrderBy(count, line, [](const LineFields& l) { return l.Directory(); });
    case XTRC_SORT_DATE:
        return OrderBy(count, line, Stamp);
    case XTRC_SORT_SIZE:
        return OrderBy(count, line, [](const LineFields& l) { return l.size; });
    case XTRC_SORT_RATE:
        return OrderBy(count, line, [](const LineFields& l) { return l.rate; });
    default:
        return OrderBy(count, line, [](const LineFields&) { return 0; });
    }
}

}  // namespace xtrc
