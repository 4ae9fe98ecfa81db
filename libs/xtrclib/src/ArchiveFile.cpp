// Opening an archive file and reading parts of it.
#include "ArchiveFile.h"

#include "xtrclib.h"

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

}  // namespace

ArchiveFile::~ArchiveFile() {
    if (fd_ >= 0) close(fd_);
}

std::int32_t ArchiveFile::Open(const char* path) {
    struct stat named {};
    if (stat(path, &named) != 0) return OpenError(errno);
    if (const std::int32_t code = TypeError(named)) return code;
    // No controlling terminal and no wait, should the path change to a device or a pipe
    // between the check and the open.
    fd_ = open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return OpenError(errno);
    struct stat status {};
    if (fstat(fd_, &status) != 0) return XTRC_ERR_READ;
    if (const std::int32_t code = TypeError(status)) return code;
    if (status.st_size == 0) return XTRC_ERR_EMPTY_FILE;
    identity_ = FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                             static_cast<std::uint64_t>(status.st_ino),
                             static_cast<std::uint64_t>(status.st_size),
                             static_cast<std::int64_t>(status.st_mtim.tv_sec),
                             static_cast<std::int64_t>(status.st_mtim.tv_nsec),
                             static_cast<std::int64_t>(status.st_ctim.tv_sec),
                             static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
    return XTRC_OK;
}

std::int32_t ArchiveFile::ReadAt(std::uint64_t offset, std::size_t length,
                                 unsigned char* buffer) const {
    if (offset > Size() || length > Size() - offset) return XTRC_ERR_DAMAGED;
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = pread(fd_, buffer + done, length - done,
                                  static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return XTRC_ERR_READ;
        if (got == 0) return XTRC_ERR_DAMAGED;  // the file shrank under us
        done += static_cast<std::size_t>(got);
    }
    return XTRC_OK;
}

}  // namespace xtrc
