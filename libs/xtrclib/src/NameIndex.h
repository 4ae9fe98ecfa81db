// The index that finds an archive's entries by name without a scan, and the order of their
// data in the file.
#ifndef XTRC_NAME_INDEX_H
#define XTRC_NAME_INDEX_H

#include "Archive.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace xtrc {

class NameIndex {
public:
    // Keeps archive, which the index refers to.
    explicit NameIndex(std::shared_ptr<const Archive> archive);

    // The entries that name stands for, in the archive's order: those of that exact path;
    // a folder's path (with or without its "/"): the folder and everything under it; else
    // every entry matching name as a wildcard pattern. Empty when none matches.
    std::vector<std::uint32_t> Find(std::string_view name) const;

    // Every entry, in the archive's order.
    std::vector<std::uint32_t> All() const;

    // Where the next entry's local header starts after offset (the file's size when none),
    // and whether another entry shares offset: what the data at offset may not run past.
    std::uint64_t NextOffset(std::uint64_t offset, std::uint64_t file_size) const;
    bool SharesOffset(std::uint64_t offset) const;

private:
    friend std::shared_ptr<const NameIndex> IndexOf(const std::shared_ptr<const Archive>&);

    // The indices of entries whose path starts with prefix, through the sorted paths.
    void AddPrefixed(std::string_view prefix, std::vector<std::uint32_t>& found) const;

    std::shared_ptr<const Archive> keep_;
    const Archive& archive_;
    std::vector<std::uint32_t> by_path_;   // entry indices, paths in byte order
    std::vector<std::uint64_t> offsets_;   // local header offsets, sorted
};

// The index of archive, kept with it while it is the one last asked for (by any thread).
std::shared_ptr<const NameIndex> IndexOf(const std::shared_ptr<const Archive>& archive);

}  // namespace xtrc

#endif
