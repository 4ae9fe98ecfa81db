// Local headers: the data's place, overlap with other entries, the local extra fields, and
// what the local header and data descriptor must repeat of the central record.
#include "LocalHeader.h"

#include "xtrclib.h"

#include "arcwell/zipformat/Records.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace xtrc {

namespace zf = arcwell::zipformat;

namespace {

constexpr std::size_t kHeaderSize = zf::kLocalSize;
constexpr std::size_t kHeadRead = 4096;     // read at most at a local header: small entries whole
constexpr std::size_t kExtraAllowance = 128;  // for a local extra field, read with the header

// Checks the data descriptor after the data at end against the central record, taking its
// bytes from data's head where they are in it. Answers "" when it agrees (or the writer left
// it out), else what differs.
std::string CheckDescriptor(const ArchiveFile& file, const EntryData& data, std::uint64_t end,
                            const Entry& entry, std::int32_t& code) {
    unsigned char d[zf::kDescriptorMax] = {};
    const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(zf::kDescriptorMax, file.Size() - end));
    if (got < 12) return "the data descriptor runs past the end of the file";
    const std::uint64_t in_head = end - entry.local_offset;
    if (in_head + got <= data.head_size) std::memcpy(d, data.head.get() + in_head, got);
    else if ((code = file.ReadAt(end, got, d))) return {};
    switch (zf::CheckDescriptor(d, got, entry.crc, entry.compressed_size, entry.size)) {
    case zf::DescriptorVerdict::kMatches:
    case zf::DescriptorVerdict::kLeftOut: return {};
    case zf::DescriptorVerdict::kSizesDiffer: return "the data descriptor's sizes differ from the central record's";
    case zf::DescriptorVerdict::kShort: return "the data descriptor runs past the end of the file";
    case zf::DescriptorVerdict::kCrcDiffers: break;
    }
    return "the data descriptor's CRC-32 differs from the central record's";
}

// What to read at the local header: its fields as the central record foretells them (with
// room for a longer local extra field), and the data and a descriptor when that stays small.
std::size_t HeadSize(const Entry& entry) {
    const std::uint64_t fields = kHeaderSize + entry.path.size() + kExtraAllowance;
    if (entry.compressed_size <= kHeadRead && fields + entry.compressed_size + zf::kDescriptorMax <= kHeadRead)
        return static_cast<std::size_t>(fields + entry.compressed_size + zf::kDescriptorMax);
    return static_cast<std::size_t>(std::min<std::uint64_t>(fields, kHeadRead));
}

bool SameStoredName(std::string_view local, const Entry& entry) {
    if (entry.name_is_path) return local == entry.path;
    return libdeflate_crc32(0, local.data(), local.size()) == entry.name_crc;
}

// Read ahead, a small entry is taken whole, with its data and descriptor.
std::size_t AheadSize(const Entry& entry) {
    const std::uint64_t whole = kHeaderSize + entry.path.size() + kExtraAllowance + zf::kDescriptorMax;
    if (entry.compressed_size <= ReadAhead::kTakeWhole && whole + entry.compressed_size <= ReadAhead::kTakeWhole)
        return static_cast<std::size_t>(whole + entry.compressed_size);
    return HeadSize(entry);
}

}  // namespace

// Costs a comparison for most names, read once per listing; a CRC only for the others.
void NoteStoredName(std::string_view bytes, Entry& entry) {
    entry.name_is_path = bytes == entry.path;
    if (entry.name_is_path) return;
    entry.name_crc = libdeflate_crc32(0, bytes.data(), bytes.size());
    entry.name_has_nul = bytes.find('\0') != std::string_view::npos;
}

std::int32_t ReadLocalHeader(const ArchiveFile& file, const NameIndex& index, const Entry& entry,
                             EntryData& data, ReadAhead* ahead) {
    const auto damaged = [&](std::string what) {
        data.damage = std::move(what);
        return XTRC_ERR_DAMAGED;
    };
    // One read takes the header, its fields and (for a small entry) the data and descriptor.
    if (file.Size() < kHeaderSize || entry.local_offset > file.Size() - kHeaderSize)
        return damaged("its local header runs past the end of the file");
    const std::size_t wanted = ahead ? AheadSize(entry) : HeadSize(entry);
    data.head_size = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, file.Size() - entry.local_offset));
    std::int32_t read = XTRC_OK;
    if (ahead) {
        read = ahead->Take(file, entry.local_offset, data.head_size, data.head);
    } else {
        data.head = std::make_unique_for_overwrite<unsigned char[]>(data.head_size);
        read = file.ReadAt(entry.local_offset, data.head_size, data.head.get());
    }
    if (read != XTRC_OK)
        return read == XTRC_ERR_DAMAGED ? damaged("its local header runs past the end of the file") : read;
    zf::LocalRecord local;
    if (const zf::Status s = zf::ParseLocalHeader(data.head.get(), data.head_size, local); s.Failed())
        return damaged(s.reason);
    const unsigned char* header = data.head.get();
    const std::uint16_t flags = local.flags;
    const std::size_t name_size = local.name_size;
    const std::size_t extra_size = local.extra_size;
    std::string_view fields(reinterpret_cast<const char*>(header) + kHeaderSize, data.head_size - kHeaderSize);
    std::string spilled;  // fields longer than the first read
    if (kHeaderSize + name_size + extra_size > data.head_size) {
        spilled.resize(name_size + extra_size);
        if (const std::int32_t code = file.ReadAt(entry.local_offset + kHeaderSize, spilled.size(),
                                                  reinterpret_cast<unsigned char*>(spilled.data())))
            return code == XTRC_ERR_DAMAGED ? damaged("its local header runs past the end of the file") : code;
        fields = spilled;
    }
    const std::string_view name = fields.substr(0, name_size);
    const std::string_view extra = fields.substr(name_size, extra_size);
    // Two records that share one local header are one stream for many files, whatever it names.
    if (index.SharesOffset(entry.local_offset)) return XTRC_ERR_OVERLAP;
    if (!SameStoredName(name, entry))
        return damaged("its local header gives another name than its central record");
    if ((flags & zf::kFlagEncrypted) && !entry.IsEncrypted())
        return damaged("its local header marks it encrypted, its central record does not");
    if (!zf::BlocksFill(extra))
        data.suspect = "its local header's extra field length (" + std::to_string(extra_size) +
                       " bytes) disagrees with the fields it holds, so where its data start is unknown";
    // A failure that a wrong extra field length explains is reported as that.
    const auto misplaced = [&](std::int32_t code) {
        return data.suspect.empty() ? code : damaged(data.suspect);
    };
    data.offset = entry.local_offset + kHeaderSize + name_size + extra_size;
    data.length = entry.compressed_size;
    if (data.offset > file.Size() || data.length > file.Size() - data.offset)
        return misplaced(damaged("its data run past the end of the file"));
    if (data.offset + data.length > index.NextOffset(entry.local_offset, file.Size()))
        return misplaced(XTRC_ERR_OVERLAP);
    if (flags & zf::kFlagDescriptor) {
        std::int32_t code = XTRC_OK;
        std::string differs = CheckDescriptor(file, data, data.offset + data.length, entry, code);
        if (code) return code;
        if (!differs.empty()) return misplaced(damaged(std::move(differs)));
    }
    data.mtime = zf::ExtendedModificationTime(extra);
    data.method = entry.method;
    if (entry.method == zf::kAesMethod) {
        data.aes = zf::FindAesField(extra);
        if (!data.aes) return XTRC_ERR_METHOD;
        data.method = data.aes->method;
    }
    if (data.method == zf::kDeflated && !entry.IsEncrypted())
        for (const zf::PieceStart& start : zf::FindPieceStarts(extra)) data.piece_starts.push_back(start.compressed);
    return XTRC_OK;
}

}  // namespace xtrc
