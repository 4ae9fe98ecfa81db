// An archive file opened for reading: what it is, who it is, and reads at an offset. The file
// may be the volumes of a split set, read as one file in place.
#ifndef XTRC_ARCHIVE_FILE_H
#define XTRC_ARCHIVE_FILE_H

#include "Status.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xtrc {

// What tells one version of a file from another: a changed file differs in one of these.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtime_seconds = 0;
    std::int64_t mtime_nanoseconds = 0;
    std::int64_t ctime_seconds = 0;  // the change time, which no user can set back
    std::int64_t ctime_nanoseconds = 0;
    std::uint64_t pieces = 0;  // of a set cut into pieces: what tells the other pieces' versions

    bool operator==(const FileIdentity&) const = default;
};

// One volume of the file: an open descriptor and where its bytes stand in the file read.
struct Volume {
    int fd = -1;
    std::uint64_t start = 0;
    std::uint64_t size = 0;
};

// A regular, non-empty file open for reading, under a shared lock. Closed (and unlocked)
// when destroyed.
//
// Split sets are read in place, their volumes found beside the one named: pieces of bytes
// (NAME.001, NAME.002, ...) are taken in at Open as one file; the disks of a set (NAME.z01,
// ..., NAME.zip) when its end records call for them (GatherDisks), the volumes then standing
// in the order of their disks.
class ArchiveFile {
public:
    ArchiveFile() = default;
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Opens path. Its type is checked before it is opened, so a device, pipe or socket is
    // never opened (XTRC_ERR_NOT_ZIP), and again on the descriptor, which must name the file
    // checked. An add that a killed process left half-done is undone first (from its
    // journal); then the shared lock is taken, waiting while a change holds the archive.
    // A volume NAME.zNN of a set opens the set's NAME.zip; a piece NAME.NNN opens every piece
    // from NAME.001 on, up to the first that is not there.
    // Answers XTRC_OK, or XTRC_ERR_NOT_FOUND, _IS_FOLDER, _ACCESS, _EMPTY_FILE, _NOT_ZIP,
    // _MEMORY, _READ, _IN_USE or _MISSING_VOLUME (Reason() names it: NAME.zip of a disk
    // named, a piece between two that are there).
    std::int32_t Open(const char* path);

    // Identity of the file opened (of every piece); the disks a set gathers change it not.
    const FileIdentity& Identity() const { return identity_; }
    std::uint64_t Size() const { return size_; }
    // The reason of the last failure of Open or GatherDisks, empty when it has none.
    const std::string& Reason() const { return reason_; }

    // Reads length bytes at offset into buffer, across volumes. Answers XTRC_OK,
    // XTRC_ERR_DAMAGED when the range is not inside the file, or XTRC_ERR_READ.
    std::int32_t ReadAt(std::uint64_t offset, std::size_t length, unsigned char* buffer) const;

    // Whether the range lies in one volume, and then that volume's descriptor and the range's
    // offset in it, for mapping.
    bool Region(std::uint64_t offset, std::uint64_t length, int& fd, std::uint64_t& at) const;

    // The disks of a set the file holds (one unless GatherDisks took them in), and where each
    // starts in the file.
    std::uint32_t Disks() const { return disks_ ? static_cast<std::uint32_t>(volumes_.size()) : 1; }
    std::uint64_t DiskStart(std::uint32_t disk) const { return disks_ ? volumes_[disk].start : 0; }

    // Takes in the disks before the opened NAME.zip of a set whose last disk is last (from
    // 0): NAME.z01 ... beside it, or, when none of them is there, the volumes the host gives
    // one by one at the same path (a set spanned over removable disks that all bear one name),
    // asked for with the join title and message, and then the last disk asked back in place. Tells the receiving window of each volume
    // (WM_UNZIP_JOINING, WM_UNZIP_JOINED) and of the whole (WM_UNZIP_JOINDONESIZE,
    // WM_UNZIP_JOINDONENAME). A file of another name, or of a set that nothing of is found or
    // given, is left alone (answers XTRC_OK). Answers XTRC_OK, or XTRC_ERR_MISSING_VOLUME with
    // its reason "volume NAME.z03 is missing", XTRC_ERR_READ or _MEMORY.
    Status GatherDisks(std::uint32_t last);

    // The file name of the volume that holds disk of the opened NAME.zip's set whose last
    // disk is last (NAME.z01 ...); empty for a file of another name.
    std::string VolumeOfDisk(std::uint32_t disk, std::uint32_t last) const;

    // Of pieces whose end records are not found: the file name of the piece after the last
    // when the last is as long as the first, so that the set was likely cut there; else empty.
    std::string PieceAfterLast() const;

private:
    std::int32_t OpenMain(const char* path);
    std::int32_t OpenPieces();
    void TakeDisks(const std::vector<Volume>& before);
    std::int32_t Missing(const std::string& path);

    int fd_ = -1;                 // the volume opened and locked
    std::string path_;            // its path
    std::vector<Volume> volumes_;  // every volume, in the order of the file
    bool disks_ = false;           // the volumes are the disks of a set, not pieces of bytes
    std::uint64_t size_ = 0;
    FileIdentity identity_;
    std::string reason_;
};

}  // namespace xtrc

#endif
