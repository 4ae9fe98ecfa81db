// Scanning an archive for local headers, bounding each entry's data and checking those the
// chain of records does not bound.
#include "Scan.h"

#include "arcwell/zipformat/ExtraField.h"
#include "arcwell/zipformat/Records.h"
#include "arcwell/threads.h"
#include "arcwell/pool.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>

namespace cmpr {

namespace {

constexpr std::uint64_t kWholeInflateLimit = 16u << 20;  // per thread: larger entries stream
constexpr std::size_t kStreamStep = 1u << 20;
constexpr std::uint64_t kBatchBytes = 1u << 20;  // of data checked as one task
constexpr std::uint64_t kEntryCost = 4096;       // an entry's own work, as bytes of data: small ones spread too
constexpr std::size_t kStretch = 4u << 20;        // of the file, walked ahead of the scan as one task
constexpr unsigned kWalkers = 4;                  // past a few, threads faulting one mapping only contend

// Follows the chain of local headers through the stretch [from, to) of the file, from the
// first signature in it, only touching them: their pages are mapped, and their bytes cached,
// before the scan comes to them. A scan alone waits on a page fault at nearly every entry of
// an archive of many small ones; walkers take that wait on other threads, ahead of it. What
// they meet is never used, so a stretch that starts inside data costs nothing but a look.
// Data with a descriptor are searched through for the next signature, as the scan searches
// them. Stops where the scan (its position in scanned) has passed.
void WalkAhead(const std::uint8_t* data, std::size_t size, std::size_t from, std::size_t to,
               const std::atomic<std::size_t>& scanned) {
    for (std::size_t pos = from; pos < to;) {
        const void* hit = memmem(data + pos, to - pos, "PK\3\4", 4);
        if (hit == nullptr) return;
        pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
        if (size - pos < kLocalSize || scanned.load(std::memory_order_relaxed) > pos) return;
        std::size_t next = pos + kLocalSize + Le16(data + pos + 26) + Le16(data + pos + 28);
        if (!(Le16(data + pos + 6) & kFlagDescriptor)) next += Le32(data + pos + 18);
        pos = next;
    }
}

// A local header's fields, as the format core reads them (zip64 sizes from its extra field).
struct LocalFields {
    std::uint16_t flags, method;
    std::uint32_t crc;
    std::uint64_t compressedSize, size;
    std::size_t dataStart;  // from the header's start
    bool zip64;
};

bool ParseLocal(const std::uint8_t* p, std::size_t available, LocalFields& f) {
    zf::LocalRecord r;
    if (zf::ParseLocalHeader(p, available, r).Failed() || r.name_size == 0 || r.HeaderSize() > available) return false;
    f.flags = r.flags;
    f.method = r.method;
    f.crc = r.crc;
    f.compressedSize = r.compressed_size;
    f.size = r.size;
    f.dataStart = r.HeaderSize();
    f.zip64 = zf::FindExtra(r.extra, kZip64Tag).has_value();
    return true;
}

// The data descriptor at p, by the format core: its length, or 0 when it is not whole.
std::size_t ReadDescriptor(const std::uint8_t* p, std::size_t available, bool zip64, LocalFields& f) {
    zf::Descriptor d;
    const std::size_t length = zf::ParseDescriptor(p, available, zip64, d);
    if (length == 0) return 0;
    f.crc = d.crc;
    f.compressedSize = d.compressed_size;
    f.size = d.size;
    return length;
}

struct Checker {
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    std::unique_ptr<std::uint8_t[]> scratch;  // for a stream, made on its first use
    std::vector<std::uint8_t> whole;
    ~Checker() { libdeflate_free_decompressor(decompressor); }

    // Inflates from data until the stream ends; answers the bytes it took, or 0 on damage.
    std::uint64_t Inflate(const std::uint8_t* data, std::uint64_t available, std::uint32_t& crc, std::uint64_t& size) {
        if (!scratch) scratch.reset(new std::uint8_t[kStreamStep]);
        z_stream z{};
        if (inflateInit2(&z, -15) != Z_OK) return 0;
        crc = 0;
        size = 0;
        std::uint64_t taken = 0;
        int r = Z_OK;
        while (r == Z_OK) {  // with the input all taken, inflate may still have output to give
            if (z.avail_in == 0 && taken < available) {
                std::uint64_t step = std::min<std::uint64_t>(available - taken, 1u << 30);
                z.next_in = const_cast<std::uint8_t*>(data + taken);
                z.avail_in = static_cast<uInt>(step);
                taken += step;
            }
            z.next_out = scratch.get();
            z.avail_out = kStreamStep;
            r = inflate(&z, Z_NO_FLUSH);
            std::size_t produced = kStreamStep - z.avail_out;
            crc = static_cast<std::uint32_t>(libdeflate_crc32(crc, scratch.get(), produced));
            size += produced;
        }
        std::uint64_t used = taken - z.avail_in;
        inflateEnd(&z);
        return r == Z_STREAM_END ? used : 0;
    }

    // Checks data of known sizes against the crc.
    bool Check(const std::uint8_t* data, const LocalFields& f) {
        if (f.method == kStored) {
            return f.compressedSize == f.size &&
                   static_cast<std::uint32_t>(libdeflate_crc32(0, data, f.size)) == f.crc;
        }
        if (f.method != kDeflated) return true;  // cannot check: kept as it stands
        if (f.size <= kWholeInflateLimit && decompressor) {
            whole.resize(f.size + 1);
            std::size_t in = 0, out = 0;
            if (libdeflate_deflate_decompress_ex(decompressor, data, f.compressedSize, whole.data(), whole.size(), &in,
                                                 &out) != LIBDEFLATE_SUCCESS)
                return false;
            return in == f.compressedSize && out == f.size &&
                   static_cast<std::uint32_t>(libdeflate_crc32(0, whole.data(), out)) == f.crc;
        }
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        return Inflate(data, f.compressedSize, crc, size) == f.compressedSize && size == f.size && crc == f.crc;
    }
};

// Data whose check is handed to another thread: where they start, what they must give, and
// the entry they belong to.
struct Deferred {
    std::size_t start;
    LocalFields fields;
    std::size_t entry;
};

// The checks one task makes, and the entries whose data did not check.
struct Batch {
    std::vector<Deferred> work;
    std::uint64_t bytes = 0;
    std::vector<std::size_t> failed;
    arcwell::Pool::Handle handle;

    void Run(const std::uint8_t* data) {
        try {
            Checker checker;
            for (const Deferred& d : work)
                if (!checker.Check(data + d.start, d.fields)) failed.push_back(d.entry);
        } catch (...) {  // out of memory: the scan checks them again itself, where it can answer so
            failed.clear();
            for (const Deferred& d : work) failed.push_back(d.entry);
        }
    }
};

class Scanner {
public:
    // With threads beside the caller (threads > 1), the data of entries whose sizes are known
    // (from their headers, or from a signed data descriptor at the distance it gives) are
    // checked on them while the scan goes on, and the scan takes them as sound meanwhile:
    // Failed() tells afterwards which were not. With one thread every check is made as the
    // entry comes, so that what a damaged entry's supposed data hid is found.
    // The scan's position is kept in progress, when given, for walkers ahead of it.
    Scanner(const std::uint8_t* data, std::size_t size, unsigned threads, std::atomic<std::size_t>* progress = nullptr)
        : data_(data), size_(size), progress_(progress) {
        // A thread starts or wakes only as checks wait: as many as keep up with the scan.
        if (threads > 1) pool_ = std::make_unique<arcwell::Pool>(threads - 1, arcwell::Pool::Wake::Behind);
    }

    // Scans from from to the end of the file, or to the first of sync (offsets in file order)
    // past from that it reaches: from there on the scan would go as the one that gave sync.
    ScanResult Run(std::size_t from, std::span<const std::uint64_t> sync = {}) {
        std::size_t pos = from;
        stoppedAt_ = size_;
        auto s = sync.begin();
        while (pos + 4 <= size_) {
            const void* hit = memmem(data_ + pos, size_ - pos, "PK", 2);
            if (hit == nullptr) break;
            pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data_);
            if (pos + 4 > size_) break;
            if (progress_) progress_->store(pos, std::memory_order_relaxed);
            while (s != sync.end() && *s < pos) ++s;
            if (s != sync.end() && *s == pos && pos != from) {
                stoppedAt_ = pos;
                break;
            }
            std::uint32_t signature = Le32(data_ + pos);
            std::size_t next = pos + 1;
            if (signature == kLocalSignature) next = Local(pos);
            else if (signature == kCentralSignature) next = Central(pos);
            else if (signature == kEndSignature) End(pos);
            pos = next;
        }
        if (!batches_.empty() && !batches_.back().handle) batches_.back().Run(data_);  // the last, unsent
        // From the last: the pool's threads take the first ones, this thread the rest.
        for (auto b = batches_.rbegin(); b != batches_.rend(); ++b)
            if (b->handle) pool_->Wait(b->handle);
        return std::move(result_);
    }

    // Where the end records that end the file stand, of those the scan met, in file order.
    const std::vector<std::size_t>& Ends() const { return ends_; }

    // Where Run stopped: a sync offset, or the file's size.
    std::size_t StoppedAt() const { return stoppedAt_; }

    // After Run: the entries (by their index) whose deferred check failed, in file order.
    std::vector<std::size_t> Failed() const {
        std::vector<std::size_t> failed;
        for (const Batch& b : batches_) failed.insert(failed.end(), b.failed.begin(), b.failed.end());
        std::sort(failed.begin(), failed.end());
        return failed;
    }

private:
    // Answers where the scan goes on.
    std::size_t Local(std::size_t pos) {
        LocalFields f = next_;  // parsed already when the last entry's data proved to end here
        if (pos != nextAt_ && !ParseLocal(data_ + pos, size_ - pos, f)) return pos + 1;
        std::size_t start = pos + f.dataStart;
        std::uint64_t end = 0;
        if (Whole(start, f, end)) {
            result_.entries.push_back(FoundEntry{pos, end, f.crc, f.compressedSize, f.size});
            return static_cast<std::size_t>(end);
        }
        result_.damaged.push_back(pos);
        return pos + 1;  // what its supposed data hid may be found
    }

    // Finds and checks (or hands on the check of) the data of the entry whose data begin at
    // start; deflated data that the chain of records bounds are taken unread.
    bool Whole(std::size_t start, LocalFields& f, std::uint64_t& end) {
        bool encrypted = f.flags & kFlagEncrypted;
        if (!(f.flags & kFlagDescriptor)) {
            if (f.compressedSize > size_ - start) return false;
            end = start + f.compressedSize;
            if (encrypted) return true;
            if (f.method == kDeflated && RecordAt(static_cast<std::size_t>(end))) return true;  // proven by the chain
            if (pool_) {
                Defer(start, f);
                return true;
            }
            return checker_.Check(data_ + start, f);
        }
        if (encrypted) return Descriptor(start, f, end);
        if (pool_ && (f.method == kStored || f.method == kDeflated) && SignedDescriptor(start, f, end)) return true;
        if (f.method == kDeflated) {
            std::uint32_t crc = 0;
            std::uint64_t size = 0;
            std::uint64_t used = checker_.Inflate(data_ + start, size_ - start, crc, size);
            if (used == 0) return false;
            std::size_t length = ReadDescriptor(data_ + start + used, size_ - start - used, f.zip64, f);
            if (length == 0 || f.compressedSize != used || f.size != size || f.crc != crc) return false;
            end = start + used + length;
            return true;
        }
        return Descriptor(start, f, end);
    }

    // True when a record begins at pos, or the file ends there: a local header that parses, a
    // central record, an end record or zip64 end record. Data whose header sizes end them just
    // there are bounded by the chain of records, which their damage cannot fake: a deflated
    // entry so bounded is kept unread (extraction checks its CRC), since the rebuilt
    // directory needs only its bounds.
    bool RecordAt(std::size_t pos) {
        if (pos == size_) return true;
        if (size_ - pos < 4) return false;
        switch (Le32(data_ + pos)) {
        case kLocalSignature:
            if (!ParseLocal(data_ + pos, size_ - pos, next_)) return false;
            nextAt_ = pos;
            return true;
        case kCentralSignature: {
            CentralRecord record;
            return ParseCentralRecord(data_ + pos, size_ - pos, record) != 0;
        }
        case kEndSignature: return size_ - pos >= kEndSize;
        case zf::kZip64EndSignature: return size_ - pos >= kZip64EndSize;
        default: return false;
        }
    }

    // Stored or deflated data ending in a data descriptor, found without inflating them: the
    // first signed descriptor before the next record's signature whose compressed size is its
    // distance from the data start. Their check is deferred; a failed one sends the scan
    // back to inflating them (or to the next descriptor of stored data), as Whole does with
    // one thread. False when none is found so: the caller looks the way Whole does.
    bool SignedDescriptor(std::size_t start, LocalFields& f, std::uint64_t& end) {
        for (std::size_t pos = start; pos + 4 <= size_; ++pos) {
            const void* hit = memmem(data_ + pos, size_ - pos, "PK", 2);
            if (hit == nullptr) return false;
            pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data_);
            if (pos + 4 > size_) return false;
            const std::uint32_t signature = Le32(data_ + pos);
            if (signature == kLocalSignature || signature == kCentralSignature || signature == kEndSignature ||
                signature == zf::kZip64EndSignature)
                return false;
            if (signature != kDescriptorSignature) continue;
            LocalFields d = f;
            std::size_t length = ReadDescriptor(data_ + pos, size_ - pos, f.zip64, d);
            if (length == 0 || d.compressedSize != pos - start || (f.method == kStored && d.size != d.compressedSize))
                continue;
            f = d;
            end = pos + length;
            Defer(start, f);
            return true;
        }
        return false;
    }

    // Stored or encrypted data ending in a data descriptor: the first signed descriptor whose
    // compressed size matches its distance from the data.
    bool Descriptor(std::size_t start, LocalFields& f, std::uint64_t& end) {
        for (std::size_t pos = start; pos + 16 <= size_;) {
            const void* hit = memmem(data_ + pos, size_ - pos, "PK\x07\x08", 4);
            if (hit == nullptr) return false;
            pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data_);
            LocalFields d = f;
            std::size_t length = ReadDescriptor(data_ + pos, size_ - pos, f.zip64, d);
            if (length != 0 && d.compressedSize == pos - start) {
                bool encrypted = f.flags & kFlagEncrypted;
                if (encrypted || (d.size == d.compressedSize &&
                                  static_cast<std::uint32_t>(libdeflate_crc32(0, data_ + start, d.size)) == d.crc)) {
                    f = d;
                    end = pos + length;
                    return true;
                }
            }
            pos += 1;
        }
        return false;
    }

    // Queues the check of the data at start for the entry about to be found; a batch full
    // enough goes to the pool.
    void Defer(std::size_t start, const LocalFields& f) {
        if (batches_.empty() || batches_.back().handle) batches_.emplace_back();
        Batch& b = batches_.back();
        b.work.push_back(Deferred{start, f, result_.entries.size()});
        b.bytes += f.compressedSize + kEntryCost;
        if (b.bytes >= kBatchBytes) b.handle = pool_->Submit([&b, data = data_] { b.Run(data); });
    }

    std::size_t Central(std::size_t pos) {
        CentralRecord record;
        std::size_t length = ParseCentralRecord(data_ + pos, size_ - pos, record);
        if (length == 0) return pos + 1;
        result_.central.emplace(record.offset, std::move(record));
        return pos + length;
    }

    void End(std::size_t pos) {
        if (pos + kEndSize > size_) return;
        std::size_t commentLength = Le16(data_ + pos + 20);
        if (pos + kEndSize + commentLength == size_) {
            result_.comment.assign(data_ + pos + kEndSize, data_ + size_);
            ends_.push_back(pos);
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::atomic<std::size_t>* progress_;
    std::size_t nextAt_ = SIZE_MAX;  // where the local header next_ holds was parsed by RecordAt
    LocalFields next_{};
    std::size_t stoppedAt_ = 0;
    Checker checker_;
    ScanResult result_;
    std::vector<std::size_t> ends_;
    std::deque<Batch> batches_;  // stable: the pool's tasks hold them
    std::unique_ptr<arcwell::Pool> pool_;  // ends (its tasks done) before the batches
};

// The scan of one thread, from the first entry whose check failed to where it meets the
// quick scan again (an entry of it that checked), spliced in place of that stretch, for each
// such entry: the result the scan of one thread gives for the whole file.
ScanResult Mend(const std::uint8_t* data, std::size_t size, ScanResult quick, const std::vector<std::size_t>& failed,
               const std::vector<std::size_t>& quickEnds) {
    std::vector<bool> bad(quick.entries.size());
    for (std::size_t k : failed) bad[k] = true;
    std::vector<std::uint64_t> sound;  // where the scan can meet the quick one again
    for (std::size_t i = 0; i < quick.entries.size(); ++i)
        if (!bad[i]) sound.push_back(quick.entries[i].offset);
    ScanResult out;
    out.central = std::move(quick.central);
    std::vector<std::size_t> ends;  // met by the scan of one thread: the last gives the comment
    auto quickEnd = quickEnds.begin();
    std::size_t i = 0;  // the next of quick's entries to take
    auto damaged = quick.damaged.begin();
    for (std::size_t k : failed) {
        if (k < i) continue;  // inside a stretch already scanned again
        const std::uint64_t from = quick.entries[k].offset;
        out.entries.insert(out.entries.end(), quick.entries.begin() + i, quick.entries.begin() + k);
        for (; damaged != quick.damaged.end() && *damaged < from; ++damaged) out.damaged.push_back(*damaged);
        for (; quickEnd != quickEnds.end() && *quickEnd < from; ++quickEnd) ends.push_back(*quickEnd);
        Scanner again(data, size, 1);
        auto meet = std::upper_bound(sound.begin(), sound.end(), from);
        ScanResult part = again.Run(from, {meet, sound.end()});
        const std::uint64_t stop = again.StoppedAt();
        out.entries.insert(out.entries.end(), part.entries.begin(), part.entries.end());
        out.damaged.insert(out.damaged.end(), part.damaged.begin(), part.damaged.end());
        for (auto& [offset, record] : part.central) {  // the first in the file stands, as in one scan
            auto [at, added] = out.central.emplace(offset, record);
            if (!added && record.shared < at->second.shared) at->second = record;
        }
        ends.insert(ends.end(), again.Ends().begin(), again.Ends().end());
        while (damaged != quick.damaged.end() && *damaged < stop) ++damaged;
        while (quickEnd != quickEnds.end() && *quickEnd < stop) ++quickEnd;
        while (i < quick.entries.size() && quick.entries[i].offset < stop) ++i;
    }
    out.entries.insert(out.entries.end(), quick.entries.begin() + i, quick.entries.end());
    out.damaged.insert(out.damaged.end(), damaged, quick.damaged.end());
    ends.insert(ends.end(), quickEnd, quickEnds.end());
    if (!ends.empty()) out.comment.assign(data + ends.back() + kEndSize, data + size);
    return out;
}

// Where the damaged data of the entry at offset end, by its local header's sizes or, with a
// data descriptor, its intact central record's; false when they cannot be bounded.
bool Bound(const std::uint8_t* data, std::size_t size, const ScanResult& scan, std::uint64_t offset,
           FoundEntry& e) {
    LocalFields f;
    if (!ParseLocal(data + offset, size - offset, f)) return false;
    const std::uint64_t start = offset + f.dataStart;
    if (f.flags & kFlagDescriptor) {
        auto found = scan.central.find(offset);
        std::string_view name(reinterpret_cast<const char*>(data + offset + kLocalSize), Le16(data + offset + 26));
        if (found == scan.central.end() || found->second.Name() != name) return false;
        const CentralRecord& r = found->second;
        f.crc = r.crc;
        f.compressedSize = r.compressedSize;
        f.size = r.size;
    }
    if (f.compressedSize > size - start) return false;
    // No data where the sizes or method call for some: an entry whose writing never ended
    // (its header still as first written), not one that was damaged.
    if (f.compressedSize == 0 && (f.size != 0 || f.method != kStored)) return false;
    if (f.method == kStored && !(f.flags & kFlagEncrypted) && f.compressedSize != f.size) return false;
    e = FoundEntry{offset, start + f.compressedSize, f.crc, f.compressedSize, f.size, true};
    if (f.flags & kFlagDescriptor) {
        LocalFields d = f;
        std::size_t length = ReadDescriptor(data + e.end, size - e.end, f.zip64, d);
        if (length != 0 && d.compressedSize == f.compressedSize) e.end += length;
    }
    return true;
}

// Keeps the damaged entries whose data are bounded and hold no other entry found, in file
// order; a damaged header among the data of one kept is part of those data.
void KeepBounded(const std::uint8_t* data, std::size_t size, ScanResult& scan) {
    if (scan.damaged.empty()) return;
    std::vector<FoundEntry> kept;
    std::uint64_t keptEnd = 0;
    for (std::uint64_t offset : scan.damaged) {  // in file order
        FoundEntry e;
        if (offset < keptEnd || !Bound(data, size, scan, offset, e)) continue;
        // The first entry that checked after the damaged one's start must begin past its data,
        // and the one before must end before it.
        auto next = std::lower_bound(scan.entries.begin(), scan.entries.end(), offset,
                                     [](const FoundEntry& x, std::uint64_t at) { return x.offset < at; });
        if (next != scan.entries.end() && next->offset < e.end) continue;
        if (next != scan.entries.begin() && std::prev(next)->end > offset) continue;
        kept.push_back(e);
        keptEnd = e.end;
    }
    if (kept.empty()) return;
    std::erase_if(scan.damaged, [&](std::uint64_t at) {
        auto k = std::upper_bound(kept.begin(), kept.end(), at,
                                  [](std::uint64_t x, const FoundEntry& y) { return x < y.offset; });
        return k != kept.begin() && at < std::prev(k)->end;
    });
    std::vector<FoundEntry> merged;
    merged.reserve(scan.entries.size() + kept.size());
    std::merge(scan.entries.begin(), scan.entries.end(), kept.begin(), kept.end(), std::back_inserter(merged),
               [](const FoundEntry& x, const FoundEntry& y) { return x.offset < y.offset; });
    scan.entries = std::move(merged);
}

}  // namespace

// One pass over the file, the checks on every thread the process may use; an entry whose data
// do not check has the stretch from it scanned again by one thread, so that what its
// supposed data hid is found.
ScanResult ScanArchive(const std::uint8_t* data, std::size_t size) {
    const unsigned threads = arcwell::ThreadCount();
    std::atomic<std::size_t> scanned{0};
    Scanner quick(data, size, threads, &scanned);
    ScanResult result;
    {
        // Walkers on the stretches past the first, which the scan starts on itself; they end
        // (those not begun dropped) with the scan. A small archive is scanned alone.
        const std::size_t stretches = size / kStretch;
        std::unique_ptr<arcwell::Pool> walkers;
        if (threads > 1 && stretches >= 4) {
            walkers = std::make_unique<arcwell::Pool>(std::min(threads - 1, kWalkers));
            for (std::size_t k = 1; k <= stretches; ++k)
                walkers->Submit([=, &scanned] { WalkAhead(data, size, k * kStretch, std::min(size, (k + 1) * kStretch), scanned); });
        }
        result = quick.Run(0);
    }
    if (std::vector<std::size_t> failed = quick.Failed(); !failed.empty())
        result = Mend(data, size, std::move(result), failed, quick.Ends());
    KeepBounded(data, size, result);
    return result;
}

}  // namespace cmpr
