// Parsing and writing central records, local headers and data descriptors.
#include "arcwell/zipformat/Records.h"

#include "arcwell/zipformat/ExtraField.h"

namespace arcwell::zipformat {

namespace {

std::string EntryText(std::uint64_t number) { return "entry " + std::to_string(number); }

std::uint32_t Narrow(std::uint64_t value, bool wide) { return wide ? kMax32 : static_cast<std::uint32_t>(value); }

bool IsRecordSignature(std::uint32_t s) {
    return s == kLocalSignature || s == kCentralSignature || s == kEndSignature || s == kZip64EndSignature;
}

}  // namespace

bool ApplyZip64(std::string_view extra, std::uint64_t& size, std::uint64_t& compressed_size,
                std::uint64_t* local_offset) {
    const bool wide_size = size == kMax32, wide_compressed = compressed_size == kMax32;
    const bool wide_offset = local_offset && *local_offset == kMax32;
    if (!wide_size && !wide_compressed && !wide_offset) return true;
    const std::optional<std::string_view> block = FindExtra(extra, kZip64Tag);
    if (!block) return true;
    Cursor c(*block);
    if (wide_size) size = c.U64();
    if (wide_compressed) compressed_size = c.U64();
    if (wide_offset) *local_offset = c.U64();
    return c.Ok();
}

// The fields a central record and a local header both hold, in the same order: from the
// version needed to the 32-bit size.
template <class Record>
void ReadSharedFields(Cursor& c, Record& r) {
    r.needed = c.U16();
    r.flags = c.U16();
    r.method = c.U16();
    r.dos_time = c.U16();
    r.dos_date = c.U16();
    r.crc = c.U32();
    r.compressed_size = c.U32();
    r.size = c.U32();
}

Status ParseCentralRecord(const std::uint8_t* p, std::size_t available, std::uint64_t number, CentralRecord& r) {
    if (available < kCentralSize) return Damaged(EntryText(number) + "'s record runs past the central directory");
    Cursor c(p, available);
    if (c.U32() != kCentralSignature) return Damaged(EntryText(number) + " of the central directory has no record signature");
    r.made_by = c.U16();
    ReadSharedFields(c, r);
    const std::size_t name_size = c.U16(), extra_size = c.U16(), comment_size = c.U16();
    r.disk = c.U16();
    r.internal_attributes = c.U16();
    r.external_attributes = c.U32();
    r.local_offset = c.U32();
    if (available - kCentralSize < name_size) return Damaged(EntryText(number) + "'s name runs past the central directory");
    if (available - kCentralSize - name_size < extra_size)
        return Damaged(EntryText(number) + "'s extra field runs past the central directory");
    if (available - kCentralSize - name_size - extra_size < comment_size)
        return Damaged(EntryText(number) + "'s comment runs past the central directory");
    r.name = c.Text(name_size);
    r.extra = c.Text(extra_size);
    r.comment = c.Text(comment_size);
    r.length = kCentralSize + name_size + extra_size + comment_size;
    if (!ApplyZip64(r.extra, r.size, r.compressed_size, &r.local_offset))
        return Damaged(EntryText(number) + "'s zip64 extra field is too short for its sizes and offset");
    return Ok();
}

Wide WideOf(std::uint64_t size, std::uint64_t compressed_size, std::uint64_t local_offset, bool forced) {
    return Wide{forced || size >= kMax32, forced || compressed_size >= kMax32, forced || local_offset >= kMax32};
}

void PutCentralRecord(Writer& out, const CentralRecord& r, Wide wide, std::string_view more_extra) {
    out.U32(kCentralSignature);
    out.U16(r.made_by);
    out.U16(wide.Any() && r.needed < 45 ? 45 : r.needed);
    out.U16(r.flags);
    out.U16(r.method);
    out.U16(r.dos_time);
    out.U16(r.dos_date);
    out.U32(r.crc);
    out.U32(Narrow(r.compressed_size, wide.compressed_size));
    out.U32(Narrow(r.size, wide.size));
    out.U16(static_cast<std::uint16_t>(r.name.size()));
    const std::size_t zip64_size = 8 * (wide.size + wide.compressed_size + wide.local_offset);
    out.U16(static_cast<std::uint16_t>((wide.Any() ? 4 + zip64_size : 0) + more_extra.size()));
    out.U16(static_cast<std::uint16_t>(r.comment.size()));
    out.U16(r.disk);
    out.U16(r.internal_attributes);
    out.U32(r.external_attributes);
    out.U32(Narrow(r.local_offset, wide.local_offset));
    out.Text(r.name);
    if (wide.Any()) {
        out.U16(kZip64Tag);
        out.U16(static_cast<std::uint16_t>(zip64_size));
        if (wide.size) out.U64(r.size);
        if (wide.compressed_size) out.U64(r.compressed_size);
        if (wide.local_offset) out.U64(r.local_offset);
    }
    out.Text(more_extra);
    out.Text(r.comment);
}

Status ParseLocalHeader(const std::uint8_t* p, std::size_t available, LocalRecord& r) {
    if (available < 4 || Le32(p) != kLocalSignature) {
        if (available < 4) return Damaged("its local header runs past the end of the file");
        return Damaged("no local header where its central record points");
    }
    if (available < kLocalSize) return Damaged("its local header runs past the end of the file");
    Cursor c(p + 4, kLocalSize - 4);
    ReadSharedFields(c, r);
    r.name_size = c.U16();
    r.extra_size = c.U16();
    r.name = {};
    r.extra = {};
    if (r.HeaderSize() <= available) {
        const auto* text = reinterpret_cast<const char*>(p + kLocalSize);
        r.name = std::string_view(text, r.name_size);
        r.extra = std::string_view(text + r.name_size, r.extra_size);
        // A local zip64 block lists both sizes whenever either overflows.
        if (const auto block = FindExtra(r.extra, kZip64Tag); block && block->size() >= 16 &&
                                                                 (r.size == kMax32 || r.compressed_size == kMax32)) {
            Cursor z(*block);
            r.size = z.U64();
            r.compressed_size = z.U64();
        }
    }
    return Ok();
}

void PutLocalHeader(Writer& out, const LocalRecord& r, bool zip64, std::string_view more_extra) {
    out.U32(kLocalSignature);
    out.U16(zip64 && r.needed < 45 ? 45 : r.needed);
    out.U16(r.flags);
    out.U16(r.method);
    out.U16(r.dos_time);
    out.U16(r.dos_date);
    out.U32(r.crc);
    out.U32(Narrow(r.compressed_size, zip64));
    out.U32(Narrow(r.size, zip64));
    out.U16(static_cast<std::uint16_t>(r.name.size()));
    out.U16(static_cast<std::uint16_t>((zip64 ? 20 : 0) + more_extra.size()));
    out.Text(r.name);
    if (zip64) {
        out.U16(kZip64Tag);
        out.U16(16);
        out.U64(r.size);
        out.U64(r.compressed_size);
    }
    out.Text(more_extra);
}

DescriptorVerdict CheckDescriptor(const std::uint8_t* d, std::size_t available, std::uint32_t crc,
                                  std::uint64_t compressed_size, std::uint64_t size) {
    if (available > kDescriptorMax) available = kDescriptorMax;
    if (available < 12) return DescriptorVerdict::kShort;
    if (IsRecordSignature(Le32(d)) && Le32(d) != crc) return DescriptorVerdict::kLeftOut;
    const auto fits = [](std::uint32_t field, std::uint64_t value) {
        return field == static_cast<std::uint32_t>(value) || field == kMax32;
    };
    bool crc_matched = false;
    for (const std::size_t at : {std::size_t{4}, std::size_t{0}}) {
        if (at == 4 && Le32(d) != kDescriptorSignature) continue;
        if (Le32(d + at) != crc) continue;
        crc_matched = true;
        const std::uint8_t* s = d + at + 4;
        const std::size_t left = available - at - 4;
        if (left >= 8 && fits(Le32(s), compressed_size) && fits(Le32(s + 4), size)) return DescriptorVerdict::kMatches;
        if (left >= 16 && Le64(s) == compressed_size && Le64(s + 8) == size) return DescriptorVerdict::kMatches;
    }
    return crc_matched ? DescriptorVerdict::kSizesDiffer : DescriptorVerdict::kCrcDiffers;
}

std::size_t ParseDescriptor(const std::uint8_t* d, std::size_t available, bool zip64, Descriptor& out) {
    const std::size_t at = available >= 4 && Le32(d) == kDescriptorSignature ? 4 : 0;
    const std::size_t length = at + (zip64 ? 20 : 12);
    if (length > available) return 0;
    out.crc = Le32(d + at);
    out.compressed_size = zip64 ? Le64(d + at + 4) : Le32(d + at + 4);
    out.size = zip64 ? Le64(d + at + 12) : Le32(d + at + 8);
    return length;
}

void PutDescriptor(Writer& out, std::uint32_t crc, std::uint64_t compressed_size, std::uint64_t size, bool zip64) {
    out.U32(kDescriptorSignature);
    out.U32(crc);
    if (zip64) {
        out.U64(compressed_size);
        out.U64(size);
    } else {
        out.U32(static_cast<std::uint32_t>(compressed_size));
        out.U32(static_cast<std::uint32_t>(size));
    }
}

}  // namespace arcwell::zipformat
