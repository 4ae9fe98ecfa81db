// Finding the central directory from the records at the end of an archive.
#ifndef XTRC_END_OF_DIRECTORY_H
#define XTRC_END_OF_DIRECTORY_H

#include "ArchiveFile.h"

#include <cstdint>

namespace xtrc {

// Where the central directory stands, as the end records declare it.
struct DirectoryLocation {
    std::uint64_t count = 0;   // entries
    std::uint64_t size = 0;    // bytes of the central directory
    std::uint64_t offset = 0;  // declared offset of its first record
    std::uint64_t end = 0;     // where the directory ends in the file: the (zip64) end record
    bool count_may_wrap = false;  // the count is the 16-bit one of the end record
};

// Reads the end-of-central-directory record (searched over the last 65,557 bytes) and, when a
// zip64 locator precedes it, the zip64 end record. Answers XTRC_OK with location filled,
// XTRC_ERR_NOT_ZIP when there is no end record and the file does not start as an archive,
// XTRC_ERR_DAMAGED when it does, or the records are inconsistent, or XTRC_ERR_READ.
std::int32_t FindDirectory(const ArchiveFile& file, DirectoryLocation& location);

}  // namespace xtrc

#endif
