// Name lookup through the entry paths sorted once per archive; data order through the sorted
// local header offsets.
#include "NameIndex.h"

#include <algorithm>
#include <fnmatch.h>
#include <mutex>
#include <string>

namespace xtrc {

NameIndex::NameIndex(std::shared_ptr<const Archive> archive)
    : keep_(std::move(archive)), archive_(*keep_) {
        const auto count = static_cast<std::uint32_t>(archive_.entries.size());
    by_path_.resize(count);
    offsets_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        by_path_[i] = i;
        offsets_[i] = archive_.entries[i].local_offset;
    }
    std::stable_sort(by_path_.begin(), by_path_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return archive_.entries[a].path < archive_.entries[b].path;
    });
    std::sort(offsets_.begin(), offsets_.end());
}

void NameIndex::AddPrefixed(std::string_view prefix, std::vector<std::uint32_t>& found) const {
    auto it = std::lower_bound(by_path_.begin(), by_path_.end(), prefix,
                               [&](std::uint32_t i, std::string_view p) {
                                   return std::string_view(archive_.entries[i].path) < p;
                               });
    for (; it != by_path_.end() && archive_.entries[*it].path.starts_with(prefix); ++it)
        found.push_back(*it);
}

std::vector<std::uint32_t> NameIndex::Find(std::string_view name) const {
    std::vector<std::uint32_t> found;
    if (name.empty()) return found;
    if (name.back() == '/') {
        AddPrefixed(name, found);
    } else {
        auto [first, last] = std::equal_range(
            by_path_.begin(), by_path_.end(), name, [&](auto a, auto b) {
                auto text = [&](auto v) -> std::string_view {
                    if constexpr (std::is_same_v<decltype(v), std::string_view>) return v;
                    else return archive_.entries[v].path;
                };
                return text(a) < text(b);
            });
        found.assign(first, last);
        if (found.empty()) AddPrefixed(std::string(name) + "/", found);
    }
    if (found.empty() && name.find_first_of("*?[") != std::string_view::npos) {
        const std::string pattern(name);
        for (std::uint32_t i = 0; i < archive_.entries.size(); ++i)
            if (fnmatch(pattern.c_str(), archive_.entries[i].path.c_str(), 0) == 0)
                found.push_back(i);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::uint32_t> NameIndex::All() const {
    std::vector<std::uint32_t> all(archive_.entries.size());
    for (std::uint32_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

std::uint64_t NameIndex::NextOffset(std::uint64_t offset, std::uint64_t file_size) const {
    auto next = std::upper_bound(offsets_.begin(), offsets_.end(), offset);
    return next == offsets_.end() ? file_size : *next;
}

bool NameIndex::SharesOffset(std::uint64_t offset) const {
    auto [first, last] = std::equal_range(offsets_.begin(), offsets_.end(), offset);
    return last - first > 1;
}

std::shared_ptr<const NameIndex> IndexOf(const std::shared_ptr<const Archive>& archive) {
    static std::mutex lock;
    static std::shared_ptr<const NameIndex> kept;
    std::lock_guard<std::mutex> guard(lock);
    if (!kept || &kept->archive_ != archive.get()) kept = std::make_shared<NameIndex>(archive);
    return kept;
}

}  // namespace xtrc
