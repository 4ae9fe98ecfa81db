// ZIPREPARE: leaves a sound archive alone; otherwise rebuilds the central directory from the
// entries found by their local headers and writes it after the last of them. The rebuild
// needs the entries' bounds: deflated data that their header's sizes end where the next
// record begins are not inflated, so damage inside them is named by a test or an extraction
// (which check every CRC), not by the repair. Stored data are checked by their CRC, and
// deflated data whose bounds the chain leaves in doubt are inflated.
#include "cmprlib.h"

#include "Answer.h"
#include "Archive.h"
#include "Notify.h"
#include "Scan.h"

#include "arcwell/journal.h"
#include "arcwell/mapguard.h"
#include "arcwell/pool.h"
#include "arcwell/threads.h"
#include "arcwell/zipformat/ExtraField.h"
#include "arcwell/zipformat/Records.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cmpr {

namespace {

constexpr std::uint16_t kMadeByDos = 20;

// True when every record of a directory that read consistently points at a local header
// of its own name's length.
bool LocalHeadersAgree(int fd, const Directory& dir) {
    for (const CentralRecord& r : dir.records) {
        std::uint8_t bytes[kLocalSize];
        zf::LocalRecord header;
        if (!ReadAt(fd, r.offset, bytes, sizeof bytes) || zf::ParseLocalHeader(bytes, sizeof bytes, header).Failed() ||
            header.name_size != r.Name().size())
            return false;
    }
    return true;
}

// Appends the central form of a local extra field: the extended timestamp keeps its
// modification time alone, a zip64 field is left for the record to rebuild, the rest are
// copied.
void CentralExtra(std::string_view extra, Bytes& out, bool& fromUnix) {
    Writer w(out);
    zf::WalkExtra(extra, [&](std::uint16_t tag, std::string_view v) {
        if (tag == kTimestampTag && !v.empty()) {
            fromUnix = true;
            const bool hasTime = (v[0] & 1) && v.size() >= 5;
            w.U16(kTimestampTag);
            w.U16(hasTime ? 5 : 1);
            w.Text(v.substr(0, hasTime ? 5 : 1));
        } else if (tag != kZip64Tag) {
            if (tag == kUnixTag) fromUnix = true;
            w.U16(tag);  // the field with its tag and length
            w.U16(static_cast<std::uint16_t>(v.size()));
            w.Text(v);
        }
        return true;
    });
}

// Appends to out a central record for an entry that has none left, built from its local
// header; extra is room for its extra field.
void PutRecordFromLocal(Bytes& out, Bytes& extra, const std::uint8_t* local, const FoundEntry& e) {
    zf::LocalRecord header;
    zf::ParseLocalHeader(local, kLocalSize + Le16(local + 26) + Le16(local + 28), header);  // the scan found it whole
    bool fromUnix = false;
    extra.clear();
    CentralExtra(header.extra, extra, fromUnix);
    zf::CentralRecord r;
    r.made_by = fromUnix ? kMadeByUnix : kMadeByDos;
    r.needed = header.needed;
    r.flags = header.flags;
    r.method = header.method;
    r.dos_time = header.dos_time;
    r.dos_date = header.dos_date;
    r.crc = e.crc;
    r.compressed_size = e.compressedSize;
    r.size = e.size;
    const bool folder = !header.name.empty() && header.name.back() == '/';
    r.external_attributes = folder ? (fromUnix ? (040755u << 16 | 0x10) : 0x10) : (fromUnix ? 0100644u << 16 : 0);
    r.local_offset = e.offset;
    r.name = header.name;
    Writer w(out);
    zf::PutCentralRecord(w, r, zf::WideOf(e.size, e.compressedSize, e.offset),
                         {reinterpret_cast<const char*>(extra.data()), extra.size()});
}

// The old record of an entry when it still stands whole and agrees with what was found.
const CentralRecord* OldRecord(const ScanResult& scan, const std::uint8_t* local, const FoundEntry& e) {
    auto found = scan.central.find(e.offset);
    if (found == scan.central.end()) return nullptr;
    const CentralRecord& r = found->second;
    std::size_t nameLength = Le16(local + 26);
    if (r.Name() != std::string_view(reinterpret_cast<const char*>(local + kLocalSize), nameLength)) return nullptr;
    if (r.crc != e.crc || r.compressedSize != e.compressedSize || r.size != e.size) return nullptr;
    return &r;
}

// The names of the entries found or listed that were not recovered, by their central
// record or their local header; taken before the new directory may be written over the old.
std::vector<std::string> DroppedNames(const ScanResult& scan, const std::uint8_t* data) {
    std::set<std::uint64_t> lost(scan.damaged.begin(), scan.damaged.end());
    for (const auto& [offset, record] : scan.central) lost.insert(offset);
    for (const FoundEntry& e : scan.entries) lost.erase(e.offset);
    std::vector<std::string> names;
    names.reserve(lost.size());
    for (std::uint64_t offset : lost) {
        auto record = scan.central.find(offset);
        if (record != scan.central.end()) {
            names.emplace_back(record->second.Name());
        } else {  // a damaged header, whose name the scan found whole in the file
            names.emplace_back(reinterpret_cast<const char*>(data + offset + kLocalSize), Le16(data + offset + 26));
        }
    }
    return names;
}

// Makes the new archive's bytes durable: a power cut after the repair answers must not leave
// a file that the old directory no longer describes, nor the folder without the new name.
int SyncFile(int fd) { return fdatasync(fd) == 0 ? CMPR_OK : WriteFailure(errno); }

// Writes the rebuilt directory and end records at end, in the archive's own file, and syncs
// them. A write that fails puts back the bytes it went over and the file's old size, so that
// the archive is as it was; only the sync's failure, after the file was cut to its new size,
// leaves it rebuilt. Answers CMPR_OK, CMPR_ERR_READ or the write's failure.
int WriteInPlace(OpenArchive& archive, const std::vector<CentralRecord>& records, const Bytes& comment,
                 std::uint64_t end) {
    const std::uint64_t oldSize = static_cast<std::uint64_t>(archive.st.st_size);
    std::uint64_t length = kEndSize + kZip64EndSize + kZip64LocatorSize + comment.size();
    for (const CentralRecord& r : records) length += r.RawLength();
    Bytes old(static_cast<std::size_t>(std::min(oldSize - std::min(end, oldSize), length)));
    if (!ReadAt(archive.fd, end, old.data(), old.size())) return CMPR_ERR_READ;
    Output out(archive.fd, end);
    int r = FinishArchive(out, records, comment);
    if (r != CMPR_OK) {
        WriteAllAt(archive.fd, end, old.data(), old.size());
        if (ftruncate(archive.fd, static_cast<off_t>(oldSize)) == 0) fdatasync(archive.fd);
        return r;
    }
    return SyncFile(archive.fd);
}

// Writes the rebuilt directory after the last entry recovered. When a dropped entry stands
// before that, the recovered entries are copied without it into a new file put in the
// archive's place, so that no reader meets its remains.
int WriteRecovered(OpenArchive& archive, const ScanResult& scan, std::vector<CentralRecord>& records,
                   std::uint64_t end) {
    bool gaps = std::any_of(scan.damaged.begin(), scan.damaged.end(), [&](std::uint64_t at) { return at < end; });
    if (!gaps) return WriteInPlace(archive, records, scan.comment, end);
    int r = WriteBeside(archive, [&](Output& out) {
        std::uint64_t first = std::min(scan.entries.front().offset, *std::min_element(scan.damaged.begin(), scan.damaged.end()));
        int r = CopyRange(archive.fd, 0, out.fd(), 0, first);  // whatever stood before the entries
        out.Advance(first);
        for (std::size_t i = 0; i < scan.entries.size() && r == CMPR_OK; ++i) {
            const FoundEntry& e = scan.entries[i];
            std::uint64_t at = out.Position();
            r = CopyRange(archive.fd, e.offset, out.fd(), at, e.end - e.offset);
            out.Advance(e.end - e.offset);
            if (r == CMPR_OK && !SetRecordOffset(records[i], at)) r = CMPR_ERR_DAMAGED;
        }
        if (r == CMPR_OK) r = FinishArchive(out, records, scan.comment);
        return r == CMPR_OK ? SyncFile(out.fd()) : r;  // before it takes the archive's place
    });
    if (r != CMPR_OK) return r;
    const int e = arcwell::SyncFolderOf(archive.path);
    return e == 0 ? CMPR_OK : WriteFailure(e);
}

constexpr std::size_t kRecordsPerTask = 2048;
constexpr std::size_t kRecordRoom = kCentralSize + 96;  // a record's bytes, as most are: more grow the part
constexpr std::size_t kAhead = 16;  // entries whose local headers are fetched ahead of their use

// The new directory's records, in the order of the entries found: an entry's old record when
// it still stands whole and agrees with what was found, or one made from its local header.
// Runs of entries are built on the library's threads; their bytes are kept in parts, apart
// from the archive (the new directory may be written over where the old one stood). Throws
// std::bad_alloc when memory runs out.
std::vector<CentralRecord> BuildRecords(const ScanResult& scan, const std::uint8_t* data, std::vector<Bytes>& parts) {
    const std::size_t count = scan.entries.size();
    const std::size_t tasks = (count + kRecordsPerTask - 1) / kRecordsPerTask;
    parts.assign(tasks, Bytes());
    std::vector<CentralRecord> records(count);
    std::atomic<bool> failed{false};
    auto build = [&](std::size_t task) {
        try {
            const std::size_t first = task * kRecordsPerTask, last = std::min(count, first + kRecordsPerTask);
            Bytes& bytes = parts[task];
            bytes.reserve((last - first) * kRecordRoom);
            std::vector<std::size_t> starts;
            starts.reserve(last - first);
            Bytes extra;
            for (std::size_t i = first; i < last; ++i) {
                if (i + kAhead < last) __builtin_prefetch(data + scan.entries[i + kAhead].offset);
                const FoundEntry& e = scan.entries[i];
                const std::uint8_t* local = data + e.offset;
                starts.push_back(bytes.size());
                if (const CentralRecord* old = OldRecord(scan, local, e))
                    bytes.insert(bytes.end(), old->Raw(), old->Raw() + old->RawLength());
                else
                    PutRecordFromLocal(bytes, extra, local, e);
            }
            for (std::size_t i = first; i < last; ++i)  // the bytes stay where they are from here on
                ParseCentralRecord(bytes.data() + starts[i - first], bytes.size() - starts[i - first], records[i]);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    };
    {
        arcwell::Pool pool(static_cast<unsigned>(std::min<std::size_t>(arcwell::ThreadCount(), tasks)) - 1);
        std::vector<arcwell::Pool::Handle> handles;
        for (std::size_t task = 1; task < tasks; ++task) handles.push_back(pool.Submit([&build, task] { build(task); }));
        build(0);
        for (auto h = handles.rbegin(); h != handles.rend(); ++h) pool.Wait(*h);  // the last ones here
    }
    if (failed) throw std::bad_alloc();
    return records;
}

int Rebuild(OpenArchive& archive, HWND window) {
    if (!Notify(window, WM_ZIP_REPAIRING, 0)) return CMPR_ERR_CANCELLED;
    std::size_t size = static_cast<std::size_t>(archive.st.st_size);
    // Guarded: an archive cut short meanwhile reads as zeros past its end, told by Cut().
    const arcwell::GuardedMapping map(archive.fd, 0, size, PROT_READ, MAP_SHARED);
    if (map.data() == nullptr) return size == 0 ? CMPR_ERR_NOTHING_FOUND : CMPR_ERR_READ;
    madvise(map.data(), size, MADV_SEQUENTIAL);  // read once, in order: large read-ahead
    ScanResult scan = ScanArchive(map.data(), size);
    if (map.Cut()) return CMPR_ERR_READ;
    if (scan.entries.empty()) return CMPR_ERR_NOTHING_FOUND;
    std::vector<Bytes> parts;
    std::vector<CentralRecord> records = BuildRecords(scan, map.data(), parts);
    std::uint64_t end = 0;
    for (const FoundEntry& e : scan.entries) end = std::max(end, e.end);
    std::string name;  // one buffer for every name
    for (const CentralRecord& r : records)
        if (!Notify(window, WM_ZIP_WRITING, 0, name.assign(r.Name()).c_str())) return CMPR_ERR_CANCELLED;
    struct stat now {};  // a file cut short meanwhile, by a process that ignores the lock
    if (map.Cut() || fstat(archive.fd, &now) != 0 || static_cast<std::size_t>(now.st_size) != size) return CMPR_ERR_READ;
    if (!Notify(window, WM_ZIP_COMPUTE, records.size())) return CMPR_ERR_CANCELLED;
    const std::vector<std::string> dropped = DroppedNames(scan, map.data());
    if (int r = WriteRecovered(archive, scan, records, end); r != CMPR_OK) return r;
    bool damaged = false;
    for (std::size_t i = 0; i < scan.entries.size(); ++i) {
        if (!scan.entries[i].damaged) continue;
        damaged = true;
        if (!Reason(window, CMPR_ERR_KEPT_DAMAGED, records[i].Name(),
                    "kept with damaged data: they do not match the CRC recorded for them"))
            break;
    }
    for (const std::string& name : dropped)
        if (!Reason(window, CMPR_ERR_DROPPED, name, "dropped: its data are damaged or missing, and cannot be bounded"))
            break;
    if (!dropped.empty()) return CMPR_ERR_DROPPED;
    return damaged ? CMPR_ERR_KEPT_DAMAGED : CMPR_OK;
}

// A repair needs to write the archive; one that cannot be opened so is said to be read-only
// when it can be read, which is why the open failed.
int OpenFailed(const char* path, HWND window, int r) {
    if (r != CMPR_ERR_OPEN || access(path, R_OK) != 0 || access(path, W_OK) == 0) return r;
    if (errno != EACCES && errno != EROFS && errno != EPERM) return r;
    Reason(window, CMPR_ERR_OPEN, path, std::string("the archive is read-only: ") + std::strerror(errno));
    return r;
}

int Repair(const char* path, HWND window) {
    if (path == nullptr || *path == '\0') return CMPR_ERR_ARGUMENT;
    OpenArchive archive;
    int r = OpenForChange(path, false, archive);
    if (r == CMPR_OK && LocalHeadersAgree(archive.fd, archive.dir)) return CMPR_OK;
    if (r == CMPR_OK || r == CMPR_ERR_DAMAGED || r == CMPR_ERR_NOT_ZIP) return Rebuild(archive, window);
    return OpenFailed(path, window, r);
}

}  // namespace

}  // namespace cmpr

extern "C" int32_t ZIPREPARE(const char* path, HWND window) {
    return cmpr::Answer([&] { return cmpr::Repair(path, window); });
}
