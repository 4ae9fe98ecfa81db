// The extra field of a local header or central record: a run of (tag, size, data) blocks.
//
// The one rule for a block that claims more bytes than the field has left: the walk ends
// there, and that block and whatever follows it are treated as absent, not as damage. Readers
// of the format (unzip among them) list such archives as sound, so listing, testing, adding
// and deleting all read the blocks before the overrun and nothing after it; a writer that
// keeps the record keeps its bytes as they are.
#ifndef ARCWELL_ZIPFORMAT_EXTRA_FIELD_H
#define ARCWELL_ZIPFORMAT_EXTRA_FIELD_H

#include "arcwell/zipformat/Cursor.h"
#include "arcwell/zipformat/Format.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace arcwell::zipformat {

// Calls visit(tag, data) for each whole block of extra in stored order, until visit answers
// false or a block overruns the field (the rule above).
template <class Visit>
void WalkExtra(std::string_view extra, Visit visit) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(extra.data());
    std::size_t at = 0;
    while (extra.size() - at >= 4) {
        const std::uint16_t tag = Le16(p + at);
        const std::size_t size = Le16(p + at + 2);
        at += 4;
        if (size > extra.size() - at) return;
        if (!visit(tag, extra.substr(at, size))) return;
        at += size;
    }
}

// The data of the first block with the given tag, or nothing when there is none.
std::optional<std::string_view> FindExtra(std::string_view extra, std::uint16_t tag);

// Whether the blocks fill extra exactly; zero bytes after the last whole block are padding,
// as aligning tools write it. A local header whose field does not fill leaves where its data
// start in doubt, which a reader reports when the data then fail.
bool BlocksFill(std::string_view extra);

// The modification time of an extended timestamp block (0x5455) whose flags say it holds one:
// unsigned seconds since 1970, as it is written, so a time after 2038 reads as itself.
std::optional<std::int64_t> ExtendedModificationTime(std::string_view extra);

// Appends an extended timestamp block: modification time, and the access time too when given.
// Flags 0x03 in a local header (both present), as Info-ZIP zip writes them, whose central copy
// carries the modification time alone. Answers false and writes nothing when mtime does not fit
// in 32 unsigned bits; an access time that does not fit is written as mtime.
bool PutExtendedTimestamp(Writer& out, std::int64_t mtime, std::optional<std::int64_t> atime);

// WinZip AES as its block (0x9901) gives it.
struct AesField {
    std::uint16_t vendor_version = 0;  // 1: AE-1 (CRC kept), 2: AE-2 (CRC 0, not checked)
    std::uint8_t strength = 0;         // 1, 2, 3: AES-128, 192, 256
    std::uint16_t method = 0;          // the compression method under the encryption
};

// The AES block of extra, when it holds one of at least its 7 bytes.
std::optional<AesField> FindAesField(std::string_view extra);

// Appends an AES block.
void PutAesField(Writer& out, const AesField& field);

// Where a piece of an entry deflated in pieces starts: each piece's deflate data begin on a
// byte boundary with a new block, and may reach back into the 32 KiB before it.
struct PieceStart {
    std::uint64_t compressed = 0;    // offset in the entry's compressed data
    std::uint64_t uncompressed = 0;  // offset in its uncompressed data
};

// The piece starts block (kPieceStartsTag): a version byte (1), then 16 bytes a start (the
// two offsets, 64-bit) in rising order; pairs of zeros after the last are room the writer
// reserved and left unused. Nothing when extra has no such block, or one of another version.
std::vector<PieceStart> FindPieceStarts(std::string_view extra);

// Appends a piece starts block with room for room starts, the first of starts in them.
void PutPieceStarts(Writer& out, const std::vector<PieceStart>& starts, std::size_t room);

// The size of such a block, its head included.
constexpr std::size_t PieceStartsSize(std::size_t room) { return 4 + 1 + 16 * room; }

}  // namespace arcwell::zipformat

#endif
