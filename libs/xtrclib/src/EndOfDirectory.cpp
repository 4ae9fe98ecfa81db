// The end records of an archive: end of central directory, zip64 locator and zip64 end record.
#include "EndOfDirectory.h"

#include "LittleEndian.h"
#include "xtrclib.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace xtrc {

namespace {

constexpr std::size_t kEndSize = 22;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;

// The position in tail of the end record: the last one whose comment reaches exactly to the
// end of the file, so that a signature inside a comment is not taken for it; else (bytes
// appended after the archive, or a comment cut short) the last one.
std::optional<std::size_t> SearchEndRecord(const std::vector<unsigned char>& tail) {
    std::optional<std::size_t> last;
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        if (!HasSignature(&tail[at], "PK\5\6")) continue;
        if (at + kEndSize + Le16(&tail[at + 20]) == tail.size()) return at;
        if (!last) last = at;
    }
    return last;
}

// No end record: a file that starts as an archive has lost its end, anything else is none.
std::int32_t MissingEndRecord(const ArchiveFile& file) {
    unsigned char start[4] = {};
    if (file.Size() < sizeof start) return XTRC_ERR_NOT_ZIP;
    if (const std::int32_t code = file.ReadAt(0, sizeof start, start)) return code;
    return HasSignature(start, "PK\3\4") || HasSignature(start, "PK\1\2") ? XTRC_ERR_DAMAGED
                                                                          : XTRC_ERR_NOT_ZIP;
}

// Reads the zip64 end record that the locator at locator_at points to. Data put before the
// archive moves the record past its declared offset, never before it: then the record is
// looked for right before the locator, where writers put it. A declared offset past the
// locator is a lie.
std::int32_t ReadZip64End(const ArchiveFile& file, std::uint64_t locator_at,
                          const unsigned char* locator, DirectoryLocation& location) {
    const std::uint64_t declared = Le64(locator + 8);
    if (locator_at < kZip64EndSize || declared > locator_at - kZip64EndSize)
        return XTRC_ERR_DAMAGED;
    unsigned char record[kZip64EndSize];
    std::uint64_t at = declared;
    if (const std::int32_t code = file.ReadAt(at, sizeof record, record)) return code;
    if (!HasSignature(record, "PK\6\6")) {
        at = locator_at - kZip64EndSize;
        if (const std::int32_t code = file.ReadAt(at, sizeof record, record)) return code;
        if (!HasSignature(record, "PK\6\6")) return XTRC_ERR_DAMAGED;
    }
    location.count = Le64(record + 32);
    location.size = Le64(record + 40);
    location.offset = Le64(record + 48);
    location.end = at;
    location.count_may_wrap = false;
    return XTRC_OK;
}

}  // namespace

std::int32_t FindDirectory(const ArchiveFile& file, DirectoryLocation& location) {
    const std::uint64_t tail_size = std::min<std::uint64_t>(file.Size(), kEndSize + kMaxComment);
    if (tail_size < kEndSize) return MissingEndRecord(file);
    std::vector<unsigned char> tail(tail_size);
    const std::uint64_t tail_at = file.Size() - tail_size;
    if (const std::int32_t code = file.ReadAt(tail_at, tail.size(), tail.data())) return code;
    const std::optional<std::size_t> found = SearchEndRecord(tail);
    if (!found) return MissingEndRecord(file);

    const unsigned char* end = &tail[*found];
    const std::uint64_t end_at = tail_at + *found;
    location = DirectoryLocation{Le16(end + 10), Le32(end + 12), Le32(end + 16), end_at, true};
    if (end_at < kLocatorSize) return XTRC_OK;
    unsigned char locator[kLocatorSize];
    if (const std::int32_t code = file.ReadAt(end_at - kLocatorSize, sizeof locator, locator))
        return code;
    if (!HasSignature(locator, "PK\6\7")) return XTRC_OK;
    return ReadZip64End(file, end_at - kLocatorSize, locator, location);
}

}  // namespace xtrc
