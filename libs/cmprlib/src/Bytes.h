// Little-endian fields of ZIP records: reading them from bytes and appending them to a buffer.
#ifndef CMPRLIB_BYTES_H
#define CMPRLIB_BYTES_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cmpr {

using Bytes = std::vector<std::uint8_t>;

// Bytes are joined one at a time, so p needs no alignment and the host's byte order does not
// matter; 50 4B reads as 0x4B50. Two bytes must be readable.
inline std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

inline std::uint32_t Get32(const std::uint8_t* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would
    // shift into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint64_t Get64(const std::uint8_t* p) {
    // The high half is widened first, because shifting a 32-bit value by 32 is undefined.
    return static_cast<std::uint64_t>(Get32(p)) | static_cast<std::uint64_t>(Get32(p + 4)) << 32;
}

// Overwrites bytes that must already exist, unlike Put16, which grows the buffer and may
// invalidate pointers into it.
inline void Set16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void Set32(std::uint8_t* p, std::uint32_t v) {
    Set16(p, static_cast<std::uint16_t>(v));
    Set16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

inline void Set64(std::uint8_t* p, std::uint64_t v) {
    Set32(p, static_cast<std::uint32_t>(v));
    Set32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

inline void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

inline void Put64(Bytes& out, std::uint64_t v) {
    Put32(out, static_cast<std::uint32_t>(v));
    Put32(out, static_cast<std::uint32_t>(v >> 32));
}

// Adds neither length nor terminator, so the text's length has to be recorded separately.
inline void PutText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Record signatures.
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// Stored low byte first, so 0x02014b50 stands in the file as 50 4B 01 02, "PK" and two numbers.
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;

// Fixed sizes of the records, without their variable parts.
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;

// Compression methods.
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// Marks an AES entry; its real compression method stands in the kAesTag extra field.
constexpr std::uint16_t kAesMethod = 99;

// General-purpose flag bits.
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDescriptor = 0x0008;
constexpr std::uint16_t kFlagUtf8 = 0x0800;

// Version made by: Unix, format 3.0.
constexpr std::uint16_t kMadeByUnix = 0x031E;

// Extra field tags.
constexpr std::uint16_t kZip64Tag = 0x0001;
constexpr std::uint16_t kTimestampTag = 0x5455;
constexpr std::uint16_t kUnixTag = 0x7875;
constexpr std::uint16_t kAesTag = 0x9901;

// In a 32-bit size or offset field this value means that the real one is in the Zip64 field, so a
// value equal to it needs Zip64 too.
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
// Also the longest extra field: PaddedHeader accepts 65,531 + 4 bytes but refuses one more.
constexpr std::uint16_t kMax16 = 0xFFFFu;

}  // namespace cmpr

#endif
