// Finding the entries of a damaged archive from their local headers: each entry's data are
// checked (by CRC-32, or for an encrypted entry by lying whole in the file) and central
// records still standing in the file are picked up on the way.
#ifndef CMPRLIB_SCAN_H
#define CMPRLIB_SCAN_H

#include "Directory.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace cmpr {

// One entry whose data checked.
struct FoundEntry {
    std::uint64_t offset = 0;  // of its local header
    std::uint64_t end = 0;     // past its data and data descriptor
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
};

struct ScanResult {
    std::vector<FoundEntry> entries;                  // in file order
    std::map<std::uint64_t, CentralRecord> central;   // intact central records, by local offset
    std::vector<std::uint64_t> damaged;               // local headers whose data did not check
    Bytes comment;                                     // of an end record that ends the file
};

// Scans the bytes of a whole archive. The entries' data are checked on up to eight threads of
// the library's own, which end before it answers.
ScanResult ScanArchive(const std::uint8_t* data, std::size_t size);

}  // namespace cmpr

#endif
