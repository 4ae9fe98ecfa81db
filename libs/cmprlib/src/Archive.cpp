// Opening an archive for a change and writing the change safely.
#include "Archive.h"

#include "cmprlib.h"
#include "Siblings.h"
#include "arcwell/filelock.h"
#include "arcwell/journal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <unistd.h>

namespace cmpr {

bool FileOrder(const Directory& dir, std::vector<std::size_t>& order) {
    order.resize(dir.records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return dir.records[x].offset < dir.records[y].offset; });
    for (std::size_t k = 1; k < order.size(); ++k)
        if (dir.records[order[k]].offset == dir.records[order[k - 1]].offset) return false;
    return true;
}

namespace {

int OpenFailure(int error) {
    if (error == ENOMEM) return CMPR_ERR_MEMORY;
    return CMPR_ERR_OPEN;
}

// Copies the entries keep marks to out, each with everything up to the next entry (or the
// directory), neighbours in one copy; answers each kept record's new offset in moved.
int CopyKept(const OpenArchive& a, const std::vector<bool>& keep, Output& out, std::vector<std::uint64_t>& moved) {
    std::vector<std::size_t> order;
    if (!FileOrder(a.dir, order)) return CMPR_ERR_DAMAGED;
    moved.assign(a.dir.records.size(), 0);
    std::uint64_t runFrom = 0, runTo = 0, runAt = 0;
    bool inRun = false;
    auto flush = [&] {
        inRun = false;
        int r = CopyRange(a.fd, runFrom, out.fd(), runAt, runTo - runFrom);
        out.Advance(runTo - runFrom);
        return r;
    };
    for (std::size_t k = 0; k < order.size(); ++k) {
        std::size_t i = order[k];
        std::uint64_t from = a.dir.records[i].offset;
        std::uint64_t to = k + 1 < order.size() ? a.dir.records[order[k + 1]].offset : a.dir.start;
        if (!keep[i]) {
            if (inRun)
                if (int r = flush(); r != CMPR_OK) return r;
            continue;
        }
        if (!inRun) runFrom = from, runAt = out.Position(), inRun = true;
        moved[i] = runAt + (from - runFrom);
        runTo = to;
    }
    return inRun ? flush() : CMPR_OK;
}

std::uint64_t FirstOffset(const Directory& dir) {
    std::uint64_t first = dir.start;
    for (const CentralRecord& r : dir.records) first = std::min(first, r.offset);
    return first;
}

// Puts the new archive at path in one step: exchanged with the old one, which then goes (the
// path names the whole old archive or the whole new one at every moment). Where the file system
// cannot exchange, a rename over the old one does the same.
int PutInPlace(const std::string& made, const std::string& path) {
    if (renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        unlink(made.c_str());
        return CMPR_OK;
    }
    if (rename(made.c_str(), path.c_str()) != 0) return WriteFailure(errno);
    return CMPR_OK;
}

}  // namespace

OpenArchive::~OpenArchive() {
    if (!made.empty()) unlink(made.c_str());
    if (fd >= 0) close(fd);
}

namespace {

// Begins a new archive as an empty file beside path, to be renamed into place when complete.
int BeginNew(OpenArchive& a) {
    a.fd = MakeSibling(a.path, nullptr, a.made);
    if (a.fd < 0) return errno == ENOSPC || errno == EDQUOT ? CMPR_ERR_NO_SPACE : OpenFailure(errno);
    if (fstat(a.fd, &a.st) != 0) return CMPR_ERR_READ;
    return ReadDirectory(a.fd, 0, a.dir);
}

// Opens the file path names and takes its exclusive lock; answers nothing when there is no
// file there.
std::optional<int> OpenLocked(const char* path, OpenArchive& a) {
    // A delete or a replace renames a new file over the archive: a waiter that got the lock
    // of the old one opens the path again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        a.fd = open(path, O_RDWR | O_CLOEXEC);
        if (a.fd < 0) return errno == ENOENT ? std::nullopt : std::optional<int>(OpenFailure(errno));
        if (fstat(a.fd, &a.st) != 0) return CMPR_ERR_READ;
        if (!S_ISREG(a.st.st_mode)) return CMPR_ERR_OPEN;
        switch (arcwell::LockWhole(a.fd, true, &Stopped)) {
        case arcwell::LockWait::Busy: return CMPR_ERR_IN_USE;
        case arcwell::LockWait::Stopped: return CMPR_ERR_CANCELLED;
        case arcwell::LockWait::Taken:
        case arcwell::LockWait::Unlocked: break;
        }
        if (arcwell::NamesFile(a.path.c_str(), a.fd)) return CMPR_OK;
        close(a.fd);
        a.fd = -1;
    }
    return CMPR_ERR_IN_USE;
}

}  // namespace

int OpenForChange(const char* path, bool create, OpenArchive& a) {
    a.path = path;
    struct stat link {};
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        // A new file renamed into place must replace the archive, not the link to it.
        std::unique_ptr<char, decltype(&std::free)> real(realpath(path, nullptr), &std::free);
        if (real) a.path = real.get();
    }
    std::optional<int> opened = OpenLocked(path, a);
    if (!opened) return create && !S_ISLNK(link.st_mode) ? BeginNew(a) : CMPR_ERR_OPEN;
    if (*opened != CMPR_OK) return *opened;
    a.journal = arcwell::JournalPath(a.path);
    if (int e = arcwell::RollBack(a.journal, a.fd); e != 0) return WriteFailure(e);
    RemoveStaleSiblings(a.path);
    if (fstat(a.fd, &a.st) != 0) return CMPR_ERR_READ;
    return ReadDirectory(a.fd, static_cast<std::uint64_t>(a.st.st_size), a.dir);
}

int FinishArchive(Output& out, const std::vector<CentralRecord>& records, const Bytes& comment) {
    std::uint64_t start = out.Position();
    std::vector<Output::Run> runs;
    runs.reserve(records.size() + 1);
    std::uint64_t size = 0;
    for (const CentralRecord& r : records) {
        runs.emplace_back(r.Raw(), r.RawLength());
        size += r.RawLength();
    }
    const Bytes end = EndRecords(records.size(), start, size, comment);
    runs.emplace_back(end);
    out.WriteRuns(runs);
    if (!out.Flush()) return WriteFailure(out.Error());
    if (ftruncate(out.fd(), static_cast<off_t>(out.Position())) != 0) return WriteFailure(errno);
    return CMPR_OK;
}

constexpr std::uint64_t kCopyStep = 32u << 20;

int CopyRange(int in, std::uint64_t from, int out, std::uint64_t to, std::uint64_t length) {
    bool kernel = true;
    Bytes buffer;
    while (length > 0) {
        std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyStep));
        ssize_t n = -1;
        if (kernel) {
            off_t inAt = static_cast<off_t>(from), outAt = static_cast<off_t>(to);
            n = copy_file_range(in, &inAt, out, &outAt, step, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernel = false;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return WriteFailure(errno);
            if (n == 0) return CMPR_ERR_READ;
        } else {
            buffer.resize(std::min<std::size_t>(step, 1u << 20));
            if (!ReadAt(in, from, buffer.data(), buffer.size())) return CMPR_ERR_READ;
            if (int e = WriteAllAt(out, to, buffer.data(), buffer.size()); e != 0) return WriteFailure(e);
            n = static_cast<ssize_t>(buffer.size());
        }
        // The copy is synced before it takes the archive's name: its writing to the disk
        // begins now, beside the copying of the rest, so that little is left for the sync.
        sync_file_range(out, static_cast<off_t>(to), n, SYNC_FILE_RANGE_WRITE);
        from += static_cast<std::uint64_t>(n);
        to += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return CMPR_OK;
}

namespace {

// Writes the records and end records of an append after its entries, and syncs them all. The
// entries need no sync of their own before the records that point at them: until this sync is
// done the journal stands, and putting it back cuts the file to its old length and writes the
// old directory over whatever of the entries and records reached the disk.
int FinishAppend(OpenArchive& a, Output& out, const std::vector<CentralRecord>& records) {
    if (int r = FinishArchive(out, records, a.dir.comment); r != CMPR_OK) return r;
    if (fdatasync(a.fd) != 0) return WriteFailure(errno);
    return CMPR_OK;
}

// Gives a new archive its name, unless another process made one there meanwhile (then raced
// is set and CMPR_ERR_IN_USE answered).
int NameNew(OpenArchive& a) {
    auto raced = [&] {
        a.raced = true;
        return CMPR_ERR_IN_USE;
    };
    if (renameat2(AT_FDCWD, a.made.c_str(), AT_FDCWD, a.path.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) return raced();
        if (errno != EINVAL && errno != ENOSYS) return WriteFailure(errno);
        if (link(a.made.c_str(), a.path.c_str()) != 0)  // a file system that cannot rename so
            return errno == EEXIST ? raced() : WriteFailure(errno);
        unlink(a.made.c_str());
    }
    a.made.clear();
    arcwell::SyncFolderOf(a.path);
    return CMPR_OK;
}

// The old directory and end records of an append in place, put back over whatever the
// append wrote unless it was kept: on every way out of the append, an exception included.
// They come back from memory, the file cut to its old length first so that they go back into
// space it held before; when they cannot be written the journal stays, and the next call of
// either library puts them back from it.
class OldDirectory {
public:
    OldDirectory(const OpenArchive& a, std::uint64_t oldSize) : a_(a), oldSize_(oldSize) {}
    ~OldDirectory() {
        if (armed_) PutBack();
    }
    OldDirectory(const OldDirectory&) = delete;
    OldDirectory& operator=(const OldDirectory&) = delete;

    // Puts the old bytes back and removes the journal; answers CMPR_OK, or CMPR_ERR_RESTORE
    // when they could not be written (the journal then stays).
    int PutBack() noexcept {
        armed_ = false;
        if (ftruncate(a_.fd, static_cast<off_t>(oldSize_)) != 0 ||
            WriteAllAt(a_.fd, a_.dir.start, a_.dir.tail.get(), a_.dir.tailLength) != 0 || fdatasync(a_.fd) != 0)
            return CMPR_ERR_RESTORE;
        try {
            arcwell::RemoveJournal(a_.journal, false);
        } catch (...) {  // a journal left behind is put back by the next call: the same bytes
        }
        return CMPR_OK;
    }

    // The append is complete: the old bytes are no longer wanted.
    void Keep() { armed_ = false; }

private:
    const OpenArchive& a_;
    const std::uint64_t oldSize_;
    bool armed_ = true;
};

}  // namespace

int AppendInPlace(OpenArchive& a, const EntriesWriter& write, bool always) {
    std::uint64_t oldSize = static_cast<std::uint64_t>(a.st.st_size);
    const bool inPlace = a.made.empty();
    std::optional<OldDirectory> old;
    if (inPlace) {
        if (int e = arcwell::WriteJournal(a.journal, a.fd, oldSize, a.dir.start, a.dir.tail.get(), a.dir.tailLength);
            e != 0)
            return WriteFailure(e);
        old.emplace(a, oldSize);
    }
    Output out(a.fd, a.dir.start);
    std::vector<CentralRecord> records = std::move(a.dir.records);
    const std::size_t oldCount = records.size();
    int result = write(out, records);
    const bool added = records.size() > oldCount || always;
    if (result <= 1 && added) {
        if (int r = FinishAppend(a, out, records); r != CMPR_OK) result = r;
    } else if (result == CMPR_OK) {
        result = CMPR_SKIPPED;  // nothing new: the file is put back as it was
    }
    a.dir.records = std::move(records);
    if (!inPlace) return result > 1 || !added ? result : NameNew(a);  // else the new file goes
    if (result > 1 || !added) return old->PutBack() != CMPR_OK ? CMPR_ERR_RESTORE : result;
    old->Keep();
    arcwell::RemoveJournal(a.journal, true);
    return result;
}

namespace {

// A file begun beside the archive: closed on every way out, and removed unless it took the
// archive's place.
struct BesideFile {
    ~BesideFile() {
        if (fd >= 0) close(fd);
        if (!placed && !path.empty()) unlink(path.c_str());
    }
    int fd = -1;
    std::string path;
    bool placed = false;
};

}  // namespace

int WriteBeside(OpenArchive& a, const std::function<int(Output& out)>& write) {
    BesideFile beside;
    beside.fd = MakeSibling(a.path, &a.st, beside.path);
    if (beside.fd < 0) return errno == ENOSPC || errno == EDQUOT ? CMPR_ERR_NO_SPACE : CMPR_ERR_OPEN;
    Output out(beside.fd, 0);
    int result = write(out);
    if (result <= 1 && fdatasync(beside.fd) != 0) result = WriteFailure(errno);  // whole before it takes the name
    if (result <= 1) result = PutInPlace(beside.path, a.path);
    if (result > 1) return result;
    beside.placed = true;
    arcwell::SyncFolderOf(a.path);
    return result;
}

int RewriteBeside(OpenArchive& a, const std::vector<bool>& keep, const EntriesWriter& write) {
    return WriteBeside(a, [&](Output& out) {
        std::uint64_t first = FirstOffset(a.dir);
        int result = CopyRange(a.fd, 0, out.fd(), 0, first);  // whatever stands before the entries
        out.Advance(first);
        std::vector<std::uint64_t> moved;
        if (result == CMPR_OK) result = CopyKept(a, keep, out, moved);
        std::vector<CentralRecord> records;
        for (std::size_t i = 0; i < a.dir.records.size() && result == CMPR_OK; ++i) {
            if (!keep[i]) continue;
            records.push_back(a.dir.records[i]);
            if (moved[i] != records.back().offset && !SetRecordOffset(records.back(), moved[i]))
                result = CMPR_ERR_DAMAGED;
        }
        if (result != CMPR_OK) return result;
        result = write(out, records);
        if (result > 1) return result;
        int finished = FinishArchive(out, records, a.dir.comment);
        return finished != CMPR_OK ? finished : result;
    });
}

}  // namespace cmpr
