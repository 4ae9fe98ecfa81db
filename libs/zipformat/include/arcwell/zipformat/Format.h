// The ZIP format's constants: record signatures and sizes, flag bits, methods, extra-field
// tags and the zip64 sentinels. Every record reader and writer of the project takes them here.
#ifndef ARCWELL_ZIPFORMAT_FORMAT_H
#define ARCWELL_ZIPFORMAT_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace arcwell::zipformat {

// Record signatures, as the little-endian 32-bit value that starts each record.
constexpr std::uint32_t kLocalSignature = 0x04034b50;        // "PK\3\4"
constexpr std::uint32_t kCentralSignature = 0x02014b50;      // "PK\1\2"
constexpr std::uint32_t kEndSignature = 0x06054b50;          // "PK\5\6"
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;     // "PK\6\6"
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50; // "PK\6\7"
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;   // "PK\7\10"

// Fixed sizes of the records, without their variable parts.
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kDescriptorMax = 24;  // signature, CRC-32 and two 8-byte sizes
constexpr std::uint64_t kZip64EndRecordSize = kZip64EndSize - 12;  // its own size field, without extensible data
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::size_t kEndSearch = kEndSize + kMaxComment;  // the tail an end record can stand in

// General-purpose flag bits.
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDescriptor = 0x0008;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kFlagUtf8 = 0x0800;

// Compression methods.
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kShrunk = 1;
constexpr std::uint16_t kImploded = 6;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDeflate64 = 9;
constexpr std::uint16_t kBzip2 = 12;
constexpr std::uint16_t kLzma = 14;
constexpr std::uint16_t kZstd = 93;
constexpr std::uint16_t kXz = 95;
constexpr std::uint16_t kPpmd = 98;
constexpr std::uint16_t kAesMethod = 99;

// Hosts of "version made by" (its high byte).
constexpr std::uint8_t kHostUnix = 3;
// Version made by: Unix, format 3.0.
constexpr std::uint16_t kMadeByUnix = 0x031E;

// Extra-field tags.
constexpr std::uint16_t kZip64Tag = 0x0001;
constexpr std::uint16_t kTimestampTag = 0x5455;
constexpr std::uint16_t kUnicodePathTag = 0x7075;
constexpr std::uint16_t kUnixTag = 0x7875;
constexpr std::uint16_t kAesTag = 0x9901;
// Arcwell's own, in the local header of an entry deflated in pieces: where the pieces start
// (see PieceStarts in ExtraField.h). Other tools skip it, as they skip any tag they do not know.
constexpr std::uint16_t kPieceStartsTag = 0x7761;
// Arcwell's own, in the local header after entries deleted in place: zeros that fill what is
// left of the deleted entries' bytes before that header.
constexpr std::uint16_t kPaddingTag = 0x7762;

// Sentinels: a 16- or 32-bit field holding these stands for a value given in zip64 records.
constexpr std::uint16_t kMax16 = 0xFFFF;
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;

// WinZip AES's stored overhead: salt (8, 12 or 16 bytes), 2-byte verifier, 10-byte code.
constexpr std::size_t kAesVerifierSize = 2;
constexpr std::size_t kAesCodeSize = 10;
// ZipCrypto's encrypted header before the data.
constexpr std::size_t kZipCryptoHeaderSize = 12;

}  // namespace arcwell::zipformat

#endif
