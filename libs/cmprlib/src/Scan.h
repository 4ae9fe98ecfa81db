// Finding the entries of a damaged archive from their local headers: each entry's data are
// bounded and, where the bounds are in doubt, checked (by CRC-32, or for an encrypted entry
// by lying whole in the file), and central records still standing in the file are picked up
// on the way.
#ifndef CMPRLIB_SCAN_H
#define CMPRLIB_SCAN_H

#include "Directory.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace cmpr {

// One entry whose data checked or are bounded by the chain of records, or whose damaged data
// are bounded.
struct FoundEntry {
    std::uint64_t offset = 0;  // of its local header
    std::uint64_t end = 0;     // past its data and data descriptor
    std::uint32_t crc = 0;     // as recorded for it
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    bool damaged = false;      // its data do not check: kept as they stand
};

struct ScanResult {
    std::vector<FoundEntry> entries;                  // in file order
    std::map<std::uint64_t, CentralRecord> central;   // intact central records, by local offset
    std::vector<std::uint64_t> damaged;               // local headers of entries not recovered
    Bytes comment;                                     // of an end record that ends the file
};

// Scans the bytes of a whole archive once, checking each entry as it meets it. Deflated data
// whose local header gives their sizes, ending just where the next record begins (or the file
// ends), are bounded by that chain and not inflated: damage inside them is left for
// extraction's CRC check to name. Other entries' data are checked (stored data always, by
// their CRC). A large archive is cut into parts scanned on the library's threads (as many as
// the process may use), all ended before it answers; the result is the one a scan of
// the whole file on one thread gives. An entry whose data do not check is kept (damaged) when
// its sound local header bounds them, by its own sizes or (with a data descriptor) by those of
// its intact central record, inside the file, and no other entry found lies among them; it is
// counted in damaged otherwise.
ScanResult ScanArchive(const std::uint8_t* data, std::size_t size);

}  // namespace cmpr

#endif
