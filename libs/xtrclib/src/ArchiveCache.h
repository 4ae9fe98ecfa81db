// The archives opened lately, kept so that the calls of one listing read the directory once.
//
// The cache holds what reading an archive gave, keyed by its path, the code page chosen for
// its names (a listing in another page is another listing) and the identity of the file
// (device, inode, size, modification and change times): the directory, or the failure
// with its reason. It is bounded by bytes, not by archives: a directory too large to keep is
// remembered by its entry count alone. Every function here may be called from several
// threads at once.
#ifndef XTRC_ARCHIVE_CACHE_H
#define XTRC_ARCHIVE_CACHE_H

#include "Archive.h"
#include "CentralDirectory.h"
#include "Status.h"

#include <cstdint>
#include <memory>

namespace xtrc {

// The bytes of directories the cache keeps at most, and the most one archive may take.
constexpr std::size_t kCacheBytes = 64u << 20;
constexpr std::size_t kCachedArchiveBytes = kCacheBytes / 2;

// Sets archive to the directory of the archive at path. A directory read before is used again
// while the file keeps its identity; a changed file is read anew. Answers XTRC_OK or the code
// of ArchiveFile::Open or ReadCentralDirectory.
std::int32_t LoadArchive(const char* path, std::shared_ptr<const Archive>& archive);

// The same for the archive at path opened as file, which takes in the disks of a split set
// when the directory is read. Answers XTRC_OK or the code of ReadCentralDirectory.
Status LoadOpened(const char* path, ArchiveFile& file, std::shared_ptr<const Archive>& archive);

// The same, and the reason of a failure (see Status).
Status LoadArchive(const char* path, std::shared_ptr<const Archive>& archive, std::string& reason);

// The number of entries of the archive at path; reads no more than it must keep. Sets
// *names_page, when given, to the code page its names were read in (null when none needed
// one, or when a directory too large to keep was counted without its names).
Status CountEntries(const char* path, std::uint64_t& count, const CodePage** names_page = nullptr);

// Hands the entries of the archive at path to sink in the archive's order: from the cache,
// or as they are read. Sets archive when the directory is (or now is) cached, else leaves it
// null; sink has then received every entry.
Status StreamArchive(const char* path, EntrySink& sink, std::shared_ptr<const Archive>& archive);

// The estimated bytes an entry takes in memory.
std::size_t EntryBytes(const Entry& entry);

// What the cache has done since the process started, for tests that watch it: outcomes found
// for an unchanged file, directories read from a file, outcomes dropped to stay in the bound.
struct CacheCounts {
    std::uint64_t hits = 0;
    std::uint64_t reads = 0;
    std::uint64_t evictions = 0;
};
CacheCounts CountsOfCache();

}  // namespace xtrc

#endif
