// A small cache of archive directories, most recently used first.
#include "ArchiveCache.h"

#include "CentralDirectory.h"
#include "xtrclib.h"

#include <algorithm>
#include <string>
#include <vector>

namespace xtrc {

namespace {

constexpr std::size_t kCapacity = 4;

struct Cached {
    std::string path;
    std::shared_ptr<const Archive> archive;
};

std::vector<Cached>& Cache() {
    static std::vector<Cached> cache;
    return cache;
}

// Moves the cached directory of path to the front when it matches identity; else drops it.
std::shared_ptr<const Archive> Find(const std::string& path, const FileIdentity& identity) {
    std::vector<Cached>& cache = Cache();
    const auto found = std::find_if(cache.begin(), cache.end(),
                                    [&](const Cached& c) { return c.path == path; });
    if (found == cache.end()) return nullptr;
    if (found->archive->identity != identity) {
        cache.erase(found);
        return nullptr;
    }
    std::rotate(cache.begin(), found, found + 1);
    return cache.front().archive;
}

void Keep(std::string path, std::shared_ptr<const Archive> archive) {
    std::vector<Cached>& cache = Cache();
    if (cache.size() == kCapacity) cache.pop_back();
    cache.insert(cache.begin(), Cached{std::move(path), std::move(archive)});
}

}  // namespace

std::int32_t LoadArchive(const char* path, std::shared_ptr<const Archive>& archive) {
    ArchiveFile file;
    if (const std::int32_t code = file.Open(path)) return code;
    std::string key(path);
    if ((archive = Find(key, file.Identity()))) return XTRC_OK;
    auto read = std::make_shared<Archive>();
    if (const std::int32_t code = ReadCentralDirectory(file, *read)) return code;
    archive = read;
    Keep(std::move(key), std::move(read));
    return XTRC_OK;
}

}  // namespace xtrc
