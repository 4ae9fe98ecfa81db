// Building the local header and central record of a new entry.
#include "Records.h"

#include "Encryption.h"
#include "Options.h"

#include "arcwell/zipformat/DosTime.h"
#include "arcwell/zipformat/ExtraField.h"
#include "arcwell/zipformat/Records.h"

#include "arcwell/utf8.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace cmpr {

namespace {

bool IsAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

std::uint16_t Flags(const EntryFields& f) {
    std::uint16_t flags = 0;
    if (f.encrypted) flags |= kFlagEncrypted;
    if (!IsAscii(f.name) && IsValidUtf8(f.name)) flags |= kFlagUtf8;  // other names are stored as their bytes
    if (f.method == kDeflated) {
        if (f.level >= 8) flags |= 0x0002;
        else if (f.level <= 1) flags |= 0x0006;
        else if (f.level == 2) flags |= 0x0004;
    }
    return flags;
}

std::uint16_t VersionNeeded(const EntryFields& f) {
    if (IsAes(f)) return 51;
    if (f.encrypted) return 20;
    return f.method == kDeflated ? 20 : 10;
}

// The extra blocks both records carry after any zip64 block: the extended timestamp (read
// as unsigned: a modification time it cannot hold, before 1970 or after 2106, leaves it out
// and the DOS time stands alone; the local header's carries the access time too), the Unix
// owner, and the AES block of an encrypted entry.
Bytes MoreExtra(const EntryFields& f, bool local) {
    Bytes extra;
    Writer out(extra);
    zf::PutExtendedTimestamp(out, f.mtime, local ? std::optional<std::int64_t>(f.atime) : std::nullopt);
    out.U16(kUnixTag);
    out.U16(11);
    out.U8(1);
    out.U8(4);
    out.U32(f.uid);
    out.U8(4);
    out.U32(f.gid);
    if (IsAes(f)) zf::PutAesField(out, zf::AesField{2, 3, f.method});  // AE-2 (no CRC stored), AES-256
    if (local && f.pieceRoom > 0) zf::PutPieceStarts(out, f.pieceStarts, f.pieceRoom);
    return extra;
}

std::string_view Text(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

}  // namespace

std::uint64_t CipherOverhead(const EntryFields& f) {
    if (!f.encrypted) return 0;
    return f.traditional ? kZipCryptoHeaderSize : kAesOverhead;
}

std::time_t RecordTime(const CentralRecord& record, bool& exact) {
    const std::uint8_t* p = record.Raw();
    const std::size_t nameLength = Le16(p + 28), extraLength = Le16(p + 30);
    const std::optional<std::int64_t> modified = zf::ExtendedModificationTime(
        {reinterpret_cast<const char*>(p) + kCentralSize + nameLength, extraLength});
    exact = modified.has_value();
    if (exact) return static_cast<std::time_t>(*modified);
    return static_cast<std::time_t>(zf::DosToUnix(
        zf::DosTime{static_cast<std::uint16_t>(record.dosStamp >> 16), static_cast<std::uint16_t>(record.dosStamp)}));
}

Bytes LocalHeader(const EntryFields& f) {
    const zf::DosTime dos = zf::UnixToDos(f.mtime);
    zf::LocalRecord r;
    r.needed = VersionNeeded(f);
    r.flags = Flags(f);
    r.method = IsAes(f) ? kAesMethod : f.method;
    r.dos_time = dos.time;
    r.dos_date = dos.date;
    r.crc = IsAes(f) ? 0 : f.crc;
    r.compressed_size = f.compressedSize;
    r.size = f.size;
    r.name = f.name;
    Bytes out;
    Writer w(out);
    zf::PutLocalHeader(w, r, f.zip64Local, Text(MoreExtra(f, true)));
    return out;
}

CentralRecord CentralFor(const EntryFields& f) {
    const zf::DosTime dos = zf::UnixToDos(f.mtime);
    const zf::Wide wide = zf::WideOf(f.size, f.compressedSize, f.offset, ForcedZip64());
    zf::CentralRecord r;
    r.made_by = kMadeByUnix;
    r.needed = f.zip64Local ? std::max<std::uint16_t>(VersionNeeded(f), 45) : VersionNeeded(f);
    r.flags = Flags(f);
    r.method = IsAes(f) ? kAesMethod : f.method;
    r.dos_time = dos.time;
    r.dos_date = dos.date;
    r.crc = IsAes(f) ? 0 : f.crc;
    r.compressed_size = f.compressedSize;
    r.size = f.size;
    r.external_attributes = f.mode << 16;
    if (!f.name.empty() && f.name.back() == '/') r.external_attributes |= 0x10;
    r.local_offset = f.offset;
    r.name = f.name;
    Bytes out;
    Writer w(out);
    zf::PutCentralRecord(w, r, wide, Text(MoreExtra(f, false)));
    return RecordOf(std::move(out));
}

}  // namespace cmpr
