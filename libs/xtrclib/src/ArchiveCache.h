// The archives opened lately, kept so that the calls of one listing read the directory once.
#ifndef XTRC_ARCHIVE_CACHE_H
#define XTRC_ARCHIVE_CACHE_H

#include "Archive.h"

#include <cstdint>
#include <memory>

namespace xtrc {

// Sets archive to the directory of the archive at path. A directory read before is used again
// while the file keeps its device, inode, size and modification time; a changed file is read
// anew. Answers XTRC_OK or the code of ArchiveFile::Open or ReadCentralDirectory.
std::int32_t LoadArchive(const char* path, std::shared_ptr<const Archive>& archive);

}  // namespace xtrc

#endif
