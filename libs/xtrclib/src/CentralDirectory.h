// Reading an archive's central directory into its entries.
//
// The records are read here rather than through libzip: one read of the end records and one of
// the central directory, parsed in place, lists 100,000 entries several times faster than
// zip_open and zip_stat_index of each entry, which is what opening a large archive costs.
#ifndef XTRC_CENTRAL_DIRECTORY_H
#define XTRC_CENTRAL_DIRECTORY_H

#include "Archive.h"

#include <cstdint>

namespace xtrc {

// Fills archive with the entries of the open file, in the archive's order. Every count,
// offset and length is checked against the file: a directory that claims more entries than it
// holds, runs past its end, or points outside the file is damaged. Answers XTRC_OK, or
// XTRC_ERR_NOT_ZIP, _DAMAGED, _READ or _MEMORY.
std::int32_t ReadCentralDirectory(const ArchiveFile& file, Archive& archive);

}  // namespace xtrc

#endif
