// Opening an archive file and reading parts of it.
#include "ArchiveFile.h"

#include "JoinVolumes.h"
#include "xtrclib.h"
#include "arcwell/filelock.h"
#include "arcwell/journal.h"
#include "arcwell/zipformat/Volumes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xtrc {

namespace {

std::int32_t OpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return XTRC_ERR_NOT_FOUND;
    case EACCES:
    case EPERM:
        return XTRC_ERR_ACCESS;
    case EISDIR:
        return XTRC_ERR_IS_FOLDER;
    case ENXIO:  // a socket, or a device with nothing behind it: no archive, as the others
        return XTRC_ERR_NOT_ZIP;
    case ENOMEM:
        return XTRC_ERR_MEMORY;
    default:
        return XTRC_ERR_READ;
    }
}

// What a file's type says of it as an archive: only a regular file is read.
std::int32_t TypeError(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return XTRC_ERR_IS_FOLDER;
    if (!S_ISREG(status.st_mode)) return XTRC_ERR_NOT_ZIP;
    return XTRC_OK;
}

// The most disks a set is read over: the 16-bit disk numbers of the end record.
constexpr std::uint32_t kMaxDisk = 0xFFFE;

constexpr int kReadFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

// Undoes an add that a killed process left half-done, when its journal stands beside the
// archive and the archive may be written (else it is read as it stands). Answers XTRC_OK, or
// XTRC_ERR_IN_USE when a change held the archive for the whole wait.
std::int32_t UndoInterruptedAdd(const char* path) {
    const std::string journal = arcwell::JournalPath(path);
    if (access(journal.c_str(), F_OK) != 0) return XTRC_OK;
    const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return XTRC_OK;
    std::int32_t code = XTRC_OK;
    // Another reader may put it back first and go on reading under its shared lock: the wait
    // ends when the journal is gone.
    const auto undone = [&] { return access(journal.c_str(), F_OK) != 0; };
    switch (arcwell::LockWhole(fd, true, undone)) {
    case arcwell::LockWait::Busy: code = XTRC_ERR_IN_USE; break;
    case arcwell::LockWait::Taken:
        if (arcwell::NamesFile(path, fd)) arcwell::RollBack(journal, fd);  // a live add removed its own
        break;
    default: break;
    }
    close(fd);
    return code;
}

// Opens another volume of a set: a regular, non-empty file, read without a lock (the lock
// of the opened volume stands for the set). Answers its descriptor, or -1 with errno set.
int OpenVolume(const std::string& path, std::uint64_t& size) {
    const int fd = open(path.c_str(), kReadFlags);
    if (fd < 0) return -1;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) {
        close(fd);
        errno = ENOENT;
        return -1;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return fd;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Whether the volume open at fd is none of those taken in: not the opened one, nor a disk
// given before.
bool Fresh(int fd, int main, const std::vector<Volume>& taken) {
    struct stat status {}, other {};
    if (fstat(fd, &status) != 0) return false;
    const auto same = [&](int held) {
        return fstat(held, &other) == 0 && other.st_dev == status.st_dev && other.st_ino == status.st_ino;
    };
    if (same(main)) return false;
    for (const Volume& volume : taken)
        if (same(volume.fd)) return false;
    return true;
}

// Folds what tells a piece's version into hash.
std::uint64_t Fold(std::uint64_t hash, int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return hash;
    for (const std::uint64_t value :
         {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::uint64_t>(status.st_size), static_cast<std::uint64_t>(status.st_mtim.tv_sec),
          static_cast<std::uint64_t>(status.st_mtim.tv_nsec), static_cast<std::uint64_t>(status.st_ctim.tv_nsec)})
        hash = (hash ^ value) * 0x100000001B3ull;
    return hash;
}

}  // namespace

namespace zf = arcwell::zipformat;

ArchiveFile::~ArchiveFile() {
    for (const Volume& volume : volumes_)
        if (volume.fd != fd_) close(volume.fd);
    if (fd_ >= 0) close(fd_);
}

std::int32_t ArchiveFile::Missing(const std::string& path) {
    reason_ = "volume " + std::string(zf::BaseName(path)) + " is missing";
    return XTRC_ERR_MISSING_VOLUME;
}

std::int32_t ArchiveFile::Open(const char* path) {
    reason_.clear();
    const zf::VolumeName name = zf::NameVolume(path);
    if (name.naming == zf::VolumeNaming::kNumbered && !name.last) {
        // NAME.zNN: the set is read from its last disk, NAME.zip, which holds the directory.
        const std::string last = zf::NumberedVolume(name, 0, 0);
        if (!Exists(last)) return Missing(last);
        return OpenMain(last.c_str());
    }
    if (name.naming == zf::VolumeNaming::kPieces) {
        const std::string first = zf::PieceVolume(name, 0);
        if (name.index > 0 && !Exists(first)) return Missing(first);
        if (const std::int32_t code = OpenMain(first.c_str())) return code;
        return OpenPieces();
    }
    return OpenMain(path);
}

std::int32_t ArchiveFile::OpenMain(const char* path) {
    path_ = path;
    struct stat named {};
    if (stat(path, &named) != 0) return OpenError(errno);
    if (const std::int32_t code = TypeError(named)) return code;
    if (const std::int32_t code = UndoInterruptedAdd(path)) return code;
    struct stat status {};
    // A change that renames a new archive over the old one leaves a reader waiting on the
    // old one: it opens the path again.
    for (int attempt = 0;; ++attempt) {
        // No controlling terminal and no wait, should the path change to a device or a pipe
        // between the check and the open.
        fd_ = open(path, kReadFlags);
        if (fd_ < 0) return OpenError(errno);
        if (fstat(fd_, &status) != 0) return XTRC_ERR_READ;
        if (const std::int32_t code = TypeError(status)) return code;
        if (arcwell::LockWhole(fd_, false) == arcwell::LockWait::Busy) return XTRC_ERR_IN_USE;
        if (attempt == 100 || arcwell::NamesFile(path, fd_)) break;
        close(fd_);
    }
    if (fstat(fd_, &status) != 0) return XTRC_ERR_READ;
    if (status.st_size == 0) return XTRC_ERR_EMPTY_FILE;
    identity_ = FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                             static_cast<std::uint64_t>(status.st_ino),
                             static_cast<std::uint64_t>(status.st_size),
                             static_cast<std::int64_t>(status.st_mtim.tv_sec),
                             static_cast<std::int64_t>(status.st_mtim.tv_nsec),
                             static_cast<std::int64_t>(status.st_ctim.tv_sec),
                             static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
    size_ = identity_.size;
    volumes_.push_back(Volume{fd_, 0, size_});
    return XTRC_OK;
}

// Takes in the pieces after the first, in order, up to the first that is not there; one
// missing between two that are is named.
std::int32_t ArchiveFile::OpenPieces() {
    const zf::VolumeName name = zf::NameVolume(path_);
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint32_t index = 1;; ++index) {
        const std::string piece = zf::PieceVolume(name, index);
        std::uint64_t size = 0;
        const int fd = OpenVolume(piece, size);
        if (fd < 0) {
            if (Exists(zf::PieceVolume(name, index + 1))) return Missing(piece);
            break;
        }
        hash = Fold(hash, fd);
        volumes_.push_back(Volume{fd, size_, size});
        size_ += size;
    }
    identity_.size = size_;
    identity_.pieces = volumes_.size() > 1 ? hash : 0;
    return XTRC_OK;
}

// Places the disks before the opened one in front of it, in order.
void ArchiveFile::TakeDisks(const std::vector<Volume>& before) {
    std::vector<Volume> volumes;
    std::uint64_t start = 0;
    for (Volume volume : before) {
        volume.start = start;
        start += volume.size;
        volumes.push_back(volume);
    }
    volumes.push_back(Volume{fd_, start, identity_.size});
    volumes_ = std::move(volumes);
    size_ = start + identity_.size;
    disks_ = true;
}

Status ArchiveFile::GatherDisks(std::uint32_t last) {
    reason_.clear();
    const zf::VolumeName name = zf::NameVolume(path_);
    if (disks_ || volumes_.size() != 1 || name.naming != zf::VolumeNaming::kNumbered || !name.last) return Ok();
    std::vector<Volume> before;
    const auto abandon = [&](std::int32_t code) {
        for (const Volume& volume : before) close(volume.fd);
        return Status{code, reason_, {}};
    };
    // The disks are looked for beside it when its first or last but one is there.
    if (last > kMaxDisk) return Ok();
    const bool beside = Exists(zf::NumberedVolume(name, 0, last)) || Exists(zf::NumberedVolume(name, last - 1, last));
    for (std::uint32_t disk = 0; disk < last; ++disk) {
        const std::string path = zf::NumberedVolume(name, disk, last);
        Volume volume;
        if (beside) {
            volume.fd = OpenVolume(path, volume.size);
        } else {
            // One name for every disk: the host puts each in place at the opened path.
            volume.fd = AskForDisk(path_, disk, last, volume.size, [&](int fd) { return Fresh(fd, fd_, before); });
            if (volume.fd < 0 && disk == 0) return Ok();  // none given: the file is read alone
        }
        if (volume.fd < 0) return abandon(errno == ENOMEM ? XTRC_ERR_MEMORY : Missing(path));
        NotifyJoining(beside ? path : path_, disk, volume.size);
        before.push_back(volume);
    }
    if (!beside) AskForLastDisk(last);
    TakeDisks(before);
    NotifyJoined(size_, path_);
    return Ok();
}

std::string ArchiveFile::VolumeOfDisk(std::uint32_t disk, std::uint32_t last) const {
    const zf::VolumeName name = zf::NameVolume(path_);
    if (name.naming != zf::VolumeNaming::kNumbered || !name.last) return {};
    return std::string(zf::BaseName(zf::NumberedVolume(name, disk, last)));
}

std::string ArchiveFile::PieceAfterLast() const {
    const zf::VolumeName name = zf::NameVolume(path_);
    if (name.naming != zf::VolumeNaming::kPieces || volumes_.size() < 2) return {};
    if (volumes_.back().size != volumes_.front().size) return {};
    return std::string(zf::BaseName(zf::PieceVolume(name, static_cast<std::uint32_t>(volumes_.size()))));
}

std::int32_t ArchiveFile::ReadAt(std::uint64_t offset, std::size_t length,
                                 unsigned char* buffer) const {
    if (offset > Size() || length > Size() - offset) return XTRC_ERR_DAMAGED;
    // The volume that holds offset: the last whose start is not past it.
    std::size_t at = volumes_.size() - 1;
    while (at > 0 && volumes_[at].start > offset) --at;
    std::size_t done = 0;
    while (done < length) {
        const Volume& volume = volumes_[at];
        const std::uint64_t in = offset + done - volume.start;
        if (in >= volume.size) {
            if (++at == volumes_.size()) return XTRC_ERR_DAMAGED;
            continue;
        }
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, volume.size - in));
        const ssize_t got = pread(volume.fd, buffer + done, want, static_cast<off_t>(in));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return XTRC_ERR_READ;
        if (got == 0) return XTRC_ERR_DAMAGED;  // the file shrank under us
        done += static_cast<std::size_t>(got);
    }
    return XTRC_OK;
}

bool ArchiveFile::Region(std::uint64_t offset, std::uint64_t length, int& fd, std::uint64_t& at) const {
    for (const Volume& volume : volumes_) {
        if (offset < volume.start || offset - volume.start >= volume.size) continue;
        if (length > volume.size - (offset - volume.start)) return false;
        fd = volume.fd;
        at = offset - volume.start;
        return true;
    }
    return false;
}

}  // namespace xtrc
