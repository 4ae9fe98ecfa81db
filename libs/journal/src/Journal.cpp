// Writing, checking and applying the journal of an append in place.
//
// The journal's bytes, in the machine's byte order: "ARCWJNL1", the archive's device and
// inode, its old size, the offset of the saved bytes and their length (64 bits each), the
// saved bytes, and a CRC-32 of everything before it.
#include "arcwell/journal.h"

#include "Forward.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace arcwell {

namespace {

constexpr char kMagic[8] = {'A', 'R', 'C', 'W', 'J', 'N', 'L', '1'};
constexpr std::size_t kHeader = 8 + 5 * 8;

struct Header {
    std::uint64_t device, inode, oldSize, at, length;
};

}  // namespace

std::uint32_t JournalChecksum(const std::uint8_t* data, std::size_t length, std::uint32_t from) {
    return libdeflate_crc32(from, data, length);
}

namespace {

bool ReadAll(int fd, std::uint8_t* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = pread(fd, data + done, length - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the journal whole; false when it is missing, unreadable or of no sensible size.
bool ReadWhole(int journal, std::vector<std::uint8_t>& bytes) {
    struct stat st {};
    if (fstat(journal, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size < kHeader + 4 || size > (std::uint64_t{1} << 32)) return false;
    bytes.resize(static_cast<std::size_t>(size));
    return ReadAll(journal, bytes.data(), bytes.size());
}

// Reads an add's journal out of its bytes; false when it does not check.
bool ReadJournal(const std::vector<std::uint8_t>& bytes, Header& header) {
    const std::uint64_t size = bytes.size();
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    std::memcpy(&header, bytes.data() + sizeof kMagic, sizeof header);
    if (header.length != size - kHeader - 4 || header.at > header.oldSize ||
        header.oldSize - header.at != header.length)
        return false;
    std::uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + size - 4, 4);
    return stored == JournalChecksum(bytes.data(), bytes.size() - 4);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int WriteAllAt(int fd, std::uint64_t offset, const void* data, std::size_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (length > 0) {
        ssize_t n = pwrite(fd, p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        p += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::string JournalPath(const std::string& archive) {
    std::string path = archive;
    struct stat link {};
    if (lstat(archive.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> real(realpath(archive.c_str(), nullptr), &std::free);
        if (real) path = real.get();
    }
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, base) + "." + path.substr(base) + ".arcwell-journal";
}

int SyncFolderOf(const std::string& path) {
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno;
    const int result = fsync(folder) == 0 ? 0 : errno;
    close(folder);
    return result == EINVAL ? 0 : result;  // a folder that cannot be synced has nothing to sync
}

int WriteJournalFile(const std::string& journal, mode_t mode, std::initializer_list<JournalPiece> pieces) {
    const int out = open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode & 0666);
    if (out < 0) return errno;
    int error = 0;
    std::uint64_t at = 0;
    for (const JournalPiece& piece : pieces) {
        if (error == 0) error = WriteAllAt(out, at, piece.data(), piece.size());
        at += piece.size();
    }
    if (error == 0 && fdatasync(out) != 0) error = errno;
    close(out);
    if (error == 0) error = SyncFolderOf(journal);
    if (error != 0) unlink(journal.c_str());
    return error;
}

int WriteJournal(const std::string& journal, int fd, std::uint64_t oldSize, std::uint64_t at,
                 const std::uint8_t* tail, std::size_t length) {
    struct stat archive {};
    if (fstat(fd, &archive) != 0) return errno;
    const Header header{static_cast<std::uint64_t>(archive.st_dev), static_cast<std::uint64_t>(archive.st_ino),
                        oldSize, at, length};
    // The saved bytes go from where they stand: the journal is as large as the directory.
    std::uint8_t head[kHeader];
    std::memcpy(head, kMagic, sizeof kMagic);
    std::memcpy(head + sizeof kMagic, &header, sizeof header);
    const std::uint32_t crc = JournalChecksum(tail, length, JournalChecksum(head, kHeader));
    std::uint8_t end[4];
    std::memcpy(end, &crc, 4);
    return WriteJournalFile(journal, archive.st_mode, {{head, kHeader}, {tail, length}, {end, 4}});
}

int RemoveJournal(const std::string& journal, bool durable) {
    if (unlink(journal.c_str()) != 0) return errno == ENOENT ? 0 : errno;
    return durable ? SyncFolderOf(journal) : 0;
}

int RollBack(const std::string& journal, int fd) {
    const int in = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return errno == ENOENT ? 0 : errno;
    std::vector<std::uint8_t> bytes;
    const bool read = ReadWhole(in, bytes);
    close(in);
    if (read && IsForwardJournal(bytes)) return RollForward(journal, bytes, fd);
    Header header{};
    const bool sound = read && ReadJournal(bytes, header);
    struct stat archive {};
    if (fstat(fd, &archive) != 0) return errno;
    if (!sound || header.device != static_cast<std::uint64_t>(archive.st_dev) ||
        header.inode != static_cast<std::uint64_t>(archive.st_ino))
        return RemoveJournal(journal, false);  // its add never touched this archive
    // Cut or grow to the old size first, so that the old bytes go back into space the file
    // held before; both steps may be done again should this one be interrupted too.
    if (ftruncate(fd, static_cast<off_t>(header.oldSize)) != 0) return errno;
    if (int e = WriteAllAt(fd, header.at, bytes.data() + kHeader, static_cast<std::size_t>(header.length)); e != 0)
        return e;
    if (fdatasync(fd) != 0) return errno;
    return RemoveJournal(journal, true);
}

}  // namespace arcwell
