// The central directory: locating it (with data before the archive) and parsing its records.
#include "CentralDirectory.h"

#include "EndOfDirectory.h"
#include "EntryName.h"
#include "ExtraField.h"
#include "LittleEndian.h"
#include "xtrclib.h"

#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace xtrc {

namespace {

constexpr std::size_t kRecordSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint32_t kUnset32 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64Tag = 0x0001;

bool IsRecordAt(const unsigned char* p) { return HasSignature(p, "PK\1\2"); }

// The central directory bytes of a record being parsed.
struct View {
    const unsigned char* data;
    std::size_t size;
};

// Replaces the 32-bit fields that hold 0xFFFFFFFF by the values of the zip64 extra field,
// which lists them in this order: size, compressed size, local header offset.
void ApplyZip64Extra(std::string_view extra, Entry& entry) {
    const std::optional<std::string_view> block = FindExtraField(extra, kZip64Tag);
    if (!block) return;
    const auto* p = reinterpret_cast<const unsigned char*>(block->data());
    std::size_t field = 0;
    for (std::uint64_t* value : {&entry.size, &entry.compressed_size, &entry.local_offset}) {
        if (*value != kUnset32) continue;
        if (field + 8 > block->size()) return;
        *value = Le64(p + field);
        field += 8;
    }
}

// Parses the record at *at (bounds checked), advances *at past it and fills entry.
std::int32_t ParseRecord(const View& cd, std::size_t& at, Entry& entry) {
    if (cd.size - at < kRecordSize || !IsRecordAt(cd.data + at)) return XTRC_ERR_DAMAGED;
    const unsigned char* r = cd.data + at;
    const std::size_t name_size = Le16(r + 28);
    const std::size_t extra_size = Le16(r + 30);
    const std::size_t comment_size = Le16(r + 32);
    const std::size_t total = kRecordSize + name_size + extra_size + comment_size;
    if (cd.size - at < total) return XTRC_ERR_DAMAGED;

    const auto* text = reinterpret_cast<const char*>(r + kRecordSize);
    const std::string_view name(text, name_size);
    const std::string_view extra(text + name_size, extra_size);
    entry.flags = Le16(r + 8);
    entry.method = Le16(r + 10);
    entry.dos_time = Le16(r + 12);
    entry.dos_date = Le16(r + 14);
    entry.crc = Le32(r + 16);
    entry.compressed_size = Le32(r + 20);
    entry.size = Le32(r + 24);
    entry.local_offset = Le32(r + 42);
    ApplyZip64Extra(extra, entry);
    entry.path = DecodeEntryName(RawName{name, entry.flags, r[5], extra});
    at += total;
    return XTRC_OK;
}

// Where the directory really starts. Offsets count from the start of the archive; data put
// before it (a stub) moves everything by the distance between where the directory ends and
// where its declared offset and size say it ends. An archive whose offsets were adjusted for
// its stub has its directory at the declared offset.
std::int32_t DirectoryStart(const ArchiveFile& file, const DirectoryLocation& location,
                            std::uint64_t& start, std::uint64_t& shift) {
    if (location.offset > location.end || location.size > location.end - location.offset)
        return XTRC_ERR_DAMAGED;
    shift = location.end - location.offset - location.size;
    start = location.offset + shift;
    if (location.count == 0 || shift == 0) return XTRC_OK;
    unsigned char signature[4];
    if (file.ReadAt(location.offset, sizeof signature, signature) == XTRC_OK &&
        IsRecordAt(signature)) {
        shift = 0;
        start = location.offset;
    }
    return XTRC_OK;
}

// Checks an entry's offsets and sizes against the file.
bool FitsFile(const Entry& entry, std::uint64_t file_size) {
    return entry.compressed_size <= file_size && entry.local_offset <= file_size &&
           file_size - entry.local_offset >= kLocalHeaderSize;
}

// Parses the record at at into entry and checks it against the file.
std::int32_t ParseEntry(const View& cd, std::size_t& at, std::uint64_t shift,
                        std::uint64_t file_size, Entry& entry) {
    if (const std::int32_t code = ParseRecord(cd, at, entry)) return code;
    if (entry.local_offset > std::numeric_limits<std::uint64_t>::max() - shift)
        return XTRC_ERR_DAMAGED;
    entry.local_offset += shift;
    return FitsFile(entry, file_size) ? XTRC_OK : XTRC_ERR_DAMAGED;
}

// Records past the count. A 16-bit count that wrapped (65,536 entries or more, written
// without zip64 records) is told by records that fill the directory exactly, in a number
// that differs from the count by a multiple of 65,536; any other such records mean the
// count lies.
std::int32_t ParseWrapped(const View& cd, std::size_t at, const DirectoryLocation& location,
                          std::uint64_t shift, std::uint64_t file_size, Archive& archive) {
    if (!location.count_may_wrap) return XTRC_ERR_DAMAGED;
    while (at < cd.size) {
        Entry& entry = archive.entries.emplace_back();
        if (const std::int32_t code = ParseEntry(cd, at, shift, file_size, entry)) return code;
    }
    return (archive.entries.size() - location.count) % 0x10000 == 0 ? XTRC_OK : XTRC_ERR_DAMAGED;
}

std::int32_t ParseRecords(const View& cd, const DirectoryLocation& location, std::uint64_t shift,
                          std::uint64_t file_size, Archive& archive) {
    archive.entries.resize(location.count);
    std::size_t at = 0;
    for (Entry& entry : archive.entries)
        if (const std::int32_t code = ParseEntry(cd, at, shift, file_size, entry)) return code;
    if (cd.size - at >= kRecordSize && IsRecordAt(cd.data + at))
        return ParseWrapped(cd, at, location, shift, file_size, archive);
    return XTRC_OK;
}

// A shift must land the first entry on its local header; else the directory's declared
// offset and size lie, and no stub explains them.
std::int32_t CheckShift(const ArchiveFile& file, const Archive& archive) {
    if (archive.entries.empty()) return XTRC_OK;
    unsigned char signature[4];
    if (const std::int32_t code = file.ReadAt(archive.entries[0].local_offset, 4, signature))
        return code;
    return HasSignature(signature, "PK\3\4") ? XTRC_OK : XTRC_ERR_DAMAGED;
}

}  // namespace

std::int32_t ReadCentralDirectory(const ArchiveFile& file, Archive& archive) {
    DirectoryLocation location;
    if (const std::int32_t code = FindDirectory(file, location)) return code;
    if (location.count > location.size / kRecordSize) return XTRC_ERR_DAMAGED;
    if (location.count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return XTRC_ERR_MEMORY;  // more entries than a list can hold
    std::uint64_t start = 0, shift = 0;
    if (const std::int32_t code = DirectoryStart(file, location, start, shift)) return code;

    const auto size = static_cast<std::size_t>(location.size);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size > 0 ? size : 1]);
    if (const std::int32_t code = file.ReadAt(start, size, bytes.get())) return code;
    archive.identity = file.Identity();
    if (const std::int32_t code =
            ParseRecords(View{bytes.get(), size}, location, shift, file.Size(), archive))
        return code;
    return shift == 0 ? XTRC_OK : CheckShift(file, archive);
}

}  // namespace xtrc
