// The local header and central record of a new entry, with the extra fields Info-ZIP zip
// writes on Unix: the extended timestamp (0x5455), the Unix owner (0x7875), zip64 sizes and
// offset where they overflow, and the AES field (0x9901) for an encrypted entry.
#ifndef CMPRLIB_RECORDS_H
#define CMPRLIB_RECORDS_H

#include "ZipNames.h"
#include "Directory.h"

#include "arcwell/zipformat/ExtraField.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace cmpr {

// What the records of a new entry say.
struct EntryFields {
    std::string name;                 // stored name; a folder's ends in "/"
    std::uint16_t method = kStored;   // kStored or kDeflated: the data's own method
    int level = 6;                    // deflate level, for the flag bits
    bool encrypted = false;           // AES-256, AE-2; with traditional, ZipCrypto
    bool traditional = false;         // the encryption is the traditional PKWARE one
    bool zip64Local = false;          // the local header carries zip64 sizes
    std::uint32_t mode = 0;           // st_mode
    std::time_t mtime = 0;
    std::time_t atime = 0;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;  // everything stored, with the AES salt and code
    std::uint64_t size = 0;
    std::uint64_t offset = 0;          // of the local header
    // A large file deflated in pieces: where some of them start, in the local header's piece
    // starts block, which has room for pieceRoom (none when 0) whatever the count.
    std::vector<arcwell::zipformat::PieceStart> pieceStarts;
    std::size_t pieceRoom = 0;
};

// Whether the entry is encrypted with AES (its method 99 and its 0x9901 field).
inline bool IsAes(const EntryFields& f) { return f.encrypted && !f.traditional; }

// The bytes that encryption adds to the stored data: AES's salt, verifier and code, or the
// traditional 12-byte header.
std::uint64_t CipherOverhead(const EntryFields& f);

// The local header, whose length depends only on the name, zip64Local and encryption, so it
// can be written again over itself once the sizes are known.
Bytes LocalHeader(const EntryFields& fields);

// The central record, read back into a CentralRecord.
CentralRecord CentralFor(const EntryFields& fields);

// The modification time a central record holds: its extended timestamp when it has one, else
// its DOS fields read as local time (the format core's one rule for both). Sets exact when it came from the timestamp.
std::time_t RecordTime(const CentralRecord& record, bool& exact);

}  // namespace cmpr

#endif
