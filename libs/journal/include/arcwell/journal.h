// The journal of an append in place. An add writes its entries over the archive's old
// central directory; before the first byte goes there, the bytes it overwrites (the old
// directory and end records), where they stand and the old file size are written to a journal
// beside the archive (".NAME.arcwell-journal") and synced with its folder. The add removes the
// journal when its new end record is on the disk, or when it has put the old bytes back after
// a failure. A journal found later belongs to an add that was killed or lost to a power
// failure: whoever next holds the archive's exclusive lock puts the old bytes back from it
// and removes it. A journal that does not check (torn, cut, another file's) is removed
// unused: its add had not yet touched the archive.
#ifndef ARCWELL_JOURNAL_H
#define ARCWELL_JOURNAL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace arcwell {

// The journal's path for the archive at path: beside the file a symbolic link names.
std::string JournalPath(const std::string& archive);

// Writes the journal of the archive open at fd: the old size, and the length bytes of tail
// that stood at offset at. Syncs it and its folder. Answers 0 or the errno of the failure
// (no journal is then left).
int WriteJournal(const std::string& journal, int fd, std::uint64_t oldSize, std::uint64_t at,
                 const std::uint8_t* tail, std::size_t length);

// A change made forward in place (a delete that cuts its entries out of the file): the
// archive, oldSize bytes long, loses the cutLength bytes at cutAt (a whole number of the file
// system's blocks, the rest moving down without being copied), then each write's bytes go at
// its offset and the file is cut to newSize, which is less than oldSize - cutLength. The file
// size tells how far it went: oldSize (nothing cut yet), oldSize - cutLength or newSize (cut,
// the writes may be done again).
struct ForwardChange {
    struct Write {
        std::uint64_t at = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::uint64_t oldSize = 0;
    std::uint64_t cutAt = 0;
    std::uint64_t cutLength = 0;
    std::vector<Write> writes;
    std::uint64_t newSize = 0;
};

// Writes the journal of a forward change of the archive open at fd, syncs it and its folder.
// Answers 0 or the errno of the failure (no journal is then left).
int WriteForwardJournal(const std::string& journal, int fd, const ForwardChange& change);

// Makes the change on the archive open at fd from wherever its file size says it stands, and
// syncs it. Answers 0, EBADF when the file stands at none of its sizes (the change is not of
// this file), or the errno of the failed call: EOPNOTSUPP (or EINVAL) when the file system
// cannot cut out a range, the file then as it was.
int CarryForward(int fd, const ForwardChange& change);

// Puts the archive open at fd (for writing, under its exclusive lock) back as the journal
// says (or, for a forward change, completes it), syncs it, and removes the journal; a
// journal that does not check is removed unused.
// Answers 0 (no journal, or done) or the errno of the failure (the journal then stays).
int RollBack(const std::string& journal, int fd);

// Removes the journal once the archive no longer needs it; with durable, the removal is
// synced too (after a completed add, so that a power failure cannot bring the journal back
// to undo it). Answers 0 or the errno.
int RemoveJournal(const std::string& journal, bool durable);

// Writes all length bytes of data at offset of fd, again after an interruption or a short
// write. Answers 0, the errno of the failure, or ENOSPC when the file takes no more.
int WriteAllAt(int fd, std::uint64_t offset, const void* data, std::size_t length);

// Syncs the folder that holds path, so that a name made, renamed or removed there lasts.
// Answers 0 or the errno.
int SyncFolderOf(const std::string& path);

}  // namespace arcwell

#endif
