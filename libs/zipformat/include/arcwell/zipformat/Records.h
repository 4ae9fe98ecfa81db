// Central records and local headers, with their zip64 values: parsing them from bytes and
// writing them.
//
// A size, compressed size or offset of 0xFFFFFFFF stands for the zip64 block's value. With no zip64 block the field is read as the 32-bit value it holds, as unzip
// reads it; a zip64 block too short for the values it must give is damage.
#ifndef ARCWELL_ZIPFORMAT_RECORDS_H
#define ARCWELL_ZIPFORMAT_RECORDS_H

#include "arcwell/zipformat/Cursor.h"
#include "arcwell/zipformat/Format.h"
#include "arcwell/zipformat/Status.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace arcwell::zipformat {

// One central-directory record; name, extra and comment point into the bytes it was parsed from.
struct CentralRecord {
    std::uint16_t made_by = kMadeByUnix;  // high byte: host (3 is Unix); low: 10 x major + minor
    std::uint16_t needed = 20;            // version needed to extract
    std::uint16_t flags = 0;
    std::uint16_t method = kStored;
    std::uint16_t dos_time = 0;
    std::uint16_t dos_date = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t size = 0;
    std::uint16_t disk = 0;               // where the entry starts, of a set of disks; 0xFFFF: any
    std::uint16_t internal_attributes = 0;
    std::uint32_t external_attributes = 0;  // on Unix the mode in the high 16 bits
    std::uint64_t local_offset = 0;       // of the local header
    std::string_view name, extra, comment;
    std::size_t length = 0;               // of the whole record as stored

    std::uint8_t Host() const { return static_cast<std::uint8_t>(made_by >> 8); }
    bool IsEncrypted() const { return (flags & kFlagEncrypted) != 0; }
};

// Parses the record at p, of which available bytes may be read; number (from 1) names the
// entry in the reason. Answers Ok, or kDamaged when it has no signature, runs past available
// (its fixed part, name, extra field or comment: said in the reason), or its zip64 block is too
// short.
Status ParseCentralRecord(const std::uint8_t* p, std::size_t available, std::uint64_t number, CentralRecord& out);

// Replaces the fields of record that hold their sentinel by the values of the zip64 block of
// its extra field, in the block's order: size, compressed size, local offset (when given).
// False when the block is there and too short.
bool ApplyZip64(std::string_view extra, std::uint64_t& size, std::uint64_t& compressed_size,
                std::uint64_t* local_offset);

// Which of a record's values go into its zip64 block (their 32-bit fields then hold 0xFFFFFFFF).
struct Wide {
    bool size = false;
    bool compressed_size = false;
    bool local_offset = false;
    bool Any() const { return size || compressed_size || local_offset; }
};

// The values that do not fit their 32-bit fields, or all of them when forced.
Wide WideOf(std::uint64_t size, std::uint64_t compressed_size, std::uint64_t local_offset, bool forced = false);

// Appends the central record of r (its name and comment; extra ignored): a zip64 block first
// for the values wide marks, then more_extra as it is. needed is raised to 45 under zip64.
void PutCentralRecord(Writer& out, const CentralRecord& r, Wide wide, std::string_view more_extra);

// The fixed part of a local header, and its name and extra field.
struct LocalRecord {
    std::uint16_t needed = 20;
    std::uint16_t flags = 0;
    std::uint16_t method = kStored;
    std::uint16_t dos_time = 0;
    std::uint16_t dos_date = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed_size = 0;  // 32-bit fields, or the zip64 block's when they overflow
    std::uint64_t size = 0;
    std::size_t name_size = 0;
    std::size_t extra_size = 0;
    std::string_view name, extra;  // set when the bytes given hold them

    std::size_t HeaderSize() const { return kLocalSize + name_size + extra_size; }
};

// Parses the local header at p (available bytes). Answers Ok; kDamaged with "no local header"
// when the signature is not there, or "its local header runs past" when the fixed part is not
// whole. Name and extra are set only when available holds them whole (check HeaderSize()).
Status ParseLocalHeader(const std::uint8_t* p, std::size_t available, LocalRecord& out);

// Appends the local header of r: with zip64 its sizes stand in a zip64 block of both
// (size, compressed size) and the fixed fields hold 0xFFFFFFFF, so its length never depends
// on the sizes and it can be written again over itself once they are known.
void PutLocalHeader(Writer& out, const LocalRecord& r, bool zip64, std::string_view more_extra);

// What a data descriptor after an entry's data says against its central record. Its signature
// is optional and its sizes 4 or 8 bytes wide, so each reading is tried; the 4-byte field of a
// larger size holds its low bits or 0xFFFFFFFF.
enum class DescriptorVerdict { kMatches, kCrcDiffers, kSizesDiffer, kLeftOut, kShort };

// d: the bytes right after the data (at most kDescriptorMax are looked at). kLeftOut when a
// record signature stands there instead (the writer left the descriptor out), kShort when
// fewer than 12 bytes are given.
DescriptorVerdict CheckDescriptor(const std::uint8_t* d, std::size_t available, std::uint32_t crc,
                                  std::uint64_t compressed_size, std::uint64_t size);

// The values of a data descriptor.
struct Descriptor {
    std::uint32_t crc = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t size = 0;
};

// Reads the data descriptor at d (available bytes), with its signature when one stands there;
// its sizes 8 bytes wide when zip64 (the entry's local header holds a zip64 block). Answers its
// length (12 to 24), or 0 when available does not hold it whole.
std::size_t ParseDescriptor(const std::uint8_t* d, std::size_t available, bool zip64, Descriptor& out);

// Appends a data descriptor with its signature; sizes 8 bytes wide when zip64.
void PutDescriptor(Writer& out, std::uint32_t crc, std::uint64_t compressed_size, std::uint64_t size, bool zip64);

}  // namespace arcwell::zipformat

#endif
