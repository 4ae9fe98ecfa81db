// Walking extra fields, and the blocks that more than one reader looks for.
#include "arcwell/zipformat/ExtraField.h"

#include "arcwell/zipformat/Format.h"

#include <algorithm>

namespace arcwell::zipformat {

std::optional<std::string_view> FindExtra(std::string_view extra, std::uint16_t tag) {
    std::optional<std::string_view> found;
    WalkExtra(extra, [&](std::uint16_t block_tag, std::string_view data) {
        if (block_tag != tag) return true;
        found = data;
        return false;
    });
    return found;
}

bool BlocksFill(std::string_view extra) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(extra.data());
    const auto all_zero = [](std::string_view bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
    };
    std::size_t at = 0;
    while (extra.size() - at >= 4) {
        const std::size_t size = Le16(p + at + 2);
        if (size > extra.size() - at - 4) return all_zero(extra.substr(at));
        at += 4 + size;
    }
    return all_zero(extra.substr(at));
}

std::optional<std::int64_t> ExtendedModificationTime(std::string_view extra) {
    const auto block = FindExtra(extra, kTimestampTag);
    if (!block || block->size() < 5 || ((*block)[0] & 1) == 0) return std::nullopt;
    return static_cast<std::int64_t>(Le32(reinterpret_cast<const std::uint8_t*>(block->data()) + 1));
}

namespace {
bool FitsTimestamp(std::int64_t t) { return t >= 0 && static_cast<std::uint64_t>(t) <= kMax32; }
}  // namespace

bool PutExtendedTimestamp(Writer& out, std::int64_t mtime, std::optional<std::int64_t> atime) {
    if (!FitsTimestamp(mtime)) return false;
    out.U16(kTimestampTag);
    out.U16(atime ? 9 : 5);
    out.U8(0x03);  // modification and access times present (the central copy has the first)
    out.U32(static_cast<std::uint32_t>(mtime));
    if (atime) out.U32(static_cast<std::uint32_t>(FitsTimestamp(*atime) ? *atime : mtime));
    return true;
}

std::optional<AesField> FindAesField(std::string_view extra) {
    const auto block = FindExtra(extra, kAesTag);
    if (!block || block->size() < 7) return std::nullopt;
    Cursor c(*block);
    AesField field;
    field.vendor_version = c.U16();
    c.Skip(2);  // "AE"
    field.strength = c.U8();
    field.method = c.U16();
    return field;
}

void PutAesField(Writer& out, const AesField& field) {
    out.U16(kAesTag);
    out.U16(7);
    out.U16(field.vendor_version);
    out.Text("AE");
    out.U8(field.strength);
    out.U16(field.method);
}

std::vector<PieceStart> FindPieceStarts(std::string_view extra) {
    std::vector<PieceStart> starts;
    const auto block = FindExtra(extra, kPieceStartsTag);
    if (!block || block->empty() || static_cast<std::uint8_t>((*block)[0]) != 1) return starts;
    Cursor c(block->substr(1));
    for (std::size_t left = (block->size() - 1) / 16; left > 0; --left) {
        PieceStart start;
        start.compressed = c.U64();
        start.uncompressed = c.U64();
        if (start.compressed == 0 && start.uncompressed == 0) break;
        starts.push_back(start);
    }
    return starts;
}

void PutPieceStarts(Writer& out, const std::vector<PieceStart>& starts, std::size_t room) {
    out.U16(kPieceStartsTag);
    out.U16(static_cast<std::uint16_t>(PieceStartsSize(room) - 4));
    out.U8(1);
    for (std::size_t i = 0; i < room; ++i) {
        const PieceStart start = i < starts.size() ? starts[i] : PieceStart{};
        out.U64(start.compressed);
        out.U64(start.uncompressed);
    }
}

}  // namespace arcwell::zipformat
