// Writing, checking and completing the journal of a change made forward in place.
//
// The journal's bytes, in the machine's byte order: "ARCWJNL2", the archive's device and
// inode, its old size, where the cut begins and its length, the new size and the count of
// writes (64 bits each); then each write's offset and length (64 bits each) and its bytes;
// and a CRC-32 of everything before it.
#include "arcwell/journal.h"

#include "Forward.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arcwell {

namespace {

constexpr char kForwardMagic[8] = {'A', 'R', 'C', 'W', 'J', 'N', 'L', '2'};
constexpr std::size_t kFields = 7;  // device, inode, old size, cut at, cut length, new size, count
constexpr std::size_t kForwardHeader = 8 + kFields * 8;

void Put(std::vector<std::uint8_t>& out, std::uint64_t value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + 8);
}

// Reads 64 bits at at, moving on; false past the end.
bool Take(const std::vector<std::uint8_t>& in, std::size_t end, std::size_t& at, std::uint64_t& value) {
    if (end - at < 8) return false;
    std::memcpy(&value, in.data() + at, 8);
    at += 8;
    return true;
}

// Reads a forward journal out of its bytes; false when it does not check.
bool Parse(const std::vector<std::uint8_t>& bytes, std::uint64_t& device, std::uint64_t& inode,
           ForwardChange& change) {
    if (bytes.size() < kForwardHeader + 4 || !IsForwardJournal(bytes)) return false;
    const std::size_t end = bytes.size() - 4;
    std::uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + end, 4);
    if (stored != JournalChecksum(bytes.data(), end)) return false;
    std::size_t at = sizeof kForwardMagic;
    std::uint64_t count = 0;
    Take(bytes, end, at, device), Take(bytes, end, at, inode), Take(bytes, end, at, change.oldSize);
    Take(bytes, end, at, change.cutAt), Take(bytes, end, at, change.cutLength);
    Take(bytes, end, at, change.newSize), Take(bytes, end, at, count);
    if (change.cutLength > change.oldSize || change.newSize >= change.oldSize - change.cutLength) return false;
    for (std::uint64_t k = 0; k < count; ++k) {
        ForwardChange::Write write;
        std::uint64_t length = 0;
        if (!Take(bytes, end, at, write.at) || !Take(bytes, end, at, length) || end - at < length) return false;
        write.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += static_cast<std::size_t>(length);
        change.writes.push_back(std::move(write));
    }
    return at == end;
}

}  // namespace

bool IsForwardJournal(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= sizeof kForwardMagic && std::memcmp(bytes.data(), kForwardMagic, sizeof kForwardMagic) == 0;
}

int WriteForwardJournal(const std::string& journal, int fd, const ForwardChange& change) {
    struct stat archive {};
    if (fstat(fd, &archive) != 0) return errno;
    std::vector<std::uint8_t> bytes(kForwardMagic, kForwardMagic + sizeof kForwardMagic);
    Put(bytes, static_cast<std::uint64_t>(archive.st_dev));
    Put(bytes, static_cast<std::uint64_t>(archive.st_ino));
    Put(bytes, change.oldSize);
    Put(bytes, change.cutAt);
    Put(bytes, change.cutLength);
    Put(bytes, change.newSize);
    Put(bytes, change.writes.size());
    for (const ForwardChange::Write& write : change.writes) {
        Put(bytes, write.at);
        Put(bytes, write.bytes.size());
        bytes.insert(bytes.end(), write.bytes.begin(), write.bytes.end());
    }
    const std::uint32_t crc = JournalChecksum(bytes.data(), bytes.size());
    const auto* c = reinterpret_cast<const std::uint8_t*>(&crc);
    bytes.insert(bytes.end(), c, c + 4);

    return WriteJournalFile(journal, archive.st_mode, {bytes});
}

int CarryForward(int fd, const ForwardChange& change) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return errno;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size == change.oldSize && change.cutLength > 0) {
        // One call of the file system: done whole or not at all, and the size says which.
        if (fallocate(fd, FALLOC_FL_COLLAPSE_RANGE, static_cast<off_t>(change.cutAt),
                      static_cast<off_t>(change.cutLength)) != 0)
            return errno == ENOSYS ? EOPNOTSUPP : errno;
    } else if (size != change.oldSize - change.cutLength && size != change.newSize) {
        return EBADF;
    }
    for (const ForwardChange::Write& write : change.writes)
        if (int e = WriteAllAt(fd, write.at, write.bytes.data(), write.bytes.size()); e != 0) return e;
    if (ftruncate(fd, static_cast<off_t>(change.newSize)) != 0) return errno;
    if (fdatasync(fd) != 0) return errno;
    return 0;
}

int RollForward(const std::string& journal, const std::vector<std::uint8_t>& bytes, int fd) {
    std::uint64_t device = 0, inode = 0;
    ForwardChange change;
    struct stat archive {};
    if (fstat(fd, &archive) != 0) return errno;
    if (!Parse(bytes, device, inode, change) || device != static_cast<std::uint64_t>(archive.st_dev) ||
        inode != static_cast<std::uint64_t>(archive.st_ino))
        return RemoveJournal(journal, false);  // its change never touched this archive
    int e = CarryForward(fd, change);
    if (e == EBADF) return RemoveJournal(journal, false);
    if (e != 0) return e;
    return RemoveJournal(journal, true);
}

}  // namespace arcwell
