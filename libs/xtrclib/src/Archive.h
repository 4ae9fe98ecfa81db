// An archive's directory as read from its central directory.
#ifndef XTRC_ARCHIVE_H
#define XTRC_ARCHIVE_H

#include "ArchiveFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xtrc {

// One entry of the central directory, with zip64 values and the stub shift applied.
struct Entry {
    std::string path;                 // UTF-8, "/"-separated as stored; ends in "/" for a folder
    std::uint64_t size = 0;           // uncompressed
    std::uint64_t compressed_size = 0;
    std::uint64_t local_offset = 0;   // of the local header, from the start of the file
    std::uint32_t crc = 0;
    std::uint16_t flags = 0;          // general-purpose bits; bit 0: encrypted
    std::uint16_t method = 0;
    std::uint16_t dos_date = 0;
    std::uint16_t dos_time = 0;
    std::uint8_t host = 0;            // high byte of "version made by"; 3 is Unix
    // What the local header's name is matched against: path itself when it holds the stored
    // bytes as they are (most names), else their CRC-32. Placed to fill the gaps between
    // the other fields, so that an entry takes no more memory.
    bool name_is_path = false;
    bool name_has_nul = false;        // the stored bytes hold a NUL byte, where path ends
    std::uint8_t made_version = 0;    // low byte of "version made by": 10 x major + minor
    std::uint32_t external_attributes = 0;  // on Unix the mode in the high 16 bits
    std::uint32_t name_crc = 0;

    bool IsDirectory() const { return !path.empty() && path.back() == '/'; }
    bool IsEncrypted() const { return (flags & 1) != 0; }
};

// The directory of one version of an archive file; entries in the archive's order.
struct CodePage;

struct Archive {
    FileIdentity identity;
    std::vector<Entry> entries;
    std::uint32_t disks = 1;  // of a split set read whole: its disks, which entries' offsets span
    const CodePage* names_page = nullptr;  // the page names were read in; null when none needed one
};

}  // namespace xtrc

#endif
