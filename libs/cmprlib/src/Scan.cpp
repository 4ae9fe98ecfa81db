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
#include <exception>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>

namespace cmpr {

namespace {

constexpr std::uint64_t kWholeInflateLimit = 16u << 20;  // per thread: larger entries stream
constexpr std::size_t kStreamStep = 1u << 20;
constexpr std::size_t kPart = 1u << 20;  // the least of the file a thread scans as one part
constexpr unsigned kPartsPerThread = 4;  // parts of a large file, that a slow one holds up little

// The first "PK" (every record's signature begins so) in [from, end), or nullptr. A search for
// the 'P' alone runs some eight times as fast as one for the pair through deflated data.
const std::uint8_t* FindPK(const std::uint8_t* from, const std::uint8_t* end) {
    while (end - from >= 2) {
        from = static_cast<const std::uint8_t*>(std::memchr(from, 'P', static_cast<std::size_t>(end - from - 1)));
        if (from == nullptr || from[1] == 'K') return from;
        ++from;
    }
    return nullptr;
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

class Scanner {
public:
    // Every check is made as the entry comes, so that what a damaged entry's supposed data hid
    // is found. Where the scan goes from a place in the file depends on that place alone: two
    // scans that meet at one go on alike.
    Scanner(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Beside scans of later parts of the file, each in its own Run: the one that leads (its
    // scan the whole file's) keeps its place in frontier; the others give up (Abandoned) once
    // the place is past their limit, since the whole scan went over all they would find.
    Scanner(const std::uint8_t* data, std::size_t size, std::atomic<std::size_t>& frontier, bool leads)
        : data_(data), size_(size), frontier_(&frontier), leads_(leads) {}

    // Scans from from to the end of the file, to the first of sync (offsets in file order)
    // past from that it reaches, or to the first signature at or past limit, whichever comes
    // first: from a sync offset on the scan would go as the one that gave sync.
    ScanResult Run(std::size_t from, std::span<const std::uint64_t> sync = {}, std::size_t limit = SIZE_MAX) {
        std::size_t pos = from;
        stoppedAt_ = size_;
        auto s = sync.begin();
        while (pos + 4 <= size_) {
            const std::uint8_t* hit = FindPK(data_ + pos, data_ + size_);
            if (hit == nullptr) break;
            pos = static_cast<std::size_t>(hit - data_);
            if (pos + 4 > size_) break;
            if (frontier_ && leads_) {
                frontier_->store(pos, std::memory_order_relaxed);
            } else if (frontier_ && frontier_->load(std::memory_order_relaxed) >= limit) {
                abandoned_ = true;
                break;
            }
            while (s != sync.end() && *s < pos) ++s;
            if ((s != sync.end() && *s == pos && pos != from) || pos >= limit) {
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
        if (frontier_ && leads_) frontier_->store(stoppedAt_, std::memory_order_relaxed);
        return std::move(result_);
    }

    bool Abandoned() const { return abandoned_; }

    // Where the end records that end the file stand, of those the scan met, in file order.
    const std::vector<std::size_t>& Ends() const { return ends_; }

    // The intact central records the scan met, in file order.
    std::vector<CentralRecord>& Centrals() { return centrals_; }

    // Where Run stopped: a sync offset, a signature at or past the limit, or the file's size.
    std::size_t StoppedAt() const { return stoppedAt_; }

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

    // Finds and checks the data of the entry whose data begin at start; deflated data that
    // the chain of records bounds are taken unread.
    bool Whole(std::size_t start, LocalFields& f, std::uint64_t& end) {
        bool encrypted = f.flags & kFlagEncrypted;
        if (!(f.flags & kFlagDescriptor)) {
            if (f.compressedSize > size_ - start) return false;
            end = start + f.compressedSize;
            if (encrypted) return true;
            if (f.method == kDeflated && RecordAt(static_cast<std::size_t>(end))) return true;  // proven by the chain
            return checker_.Check(data_ + start, f);
        }
        if (encrypted) return Descriptor(start, f, end);
        if (f.method == kDeflated) {
            if (SignedDescriptor(start, f, end)) return true;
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

    // Deflated data ending in a data descriptor, found without inflating them to their end:
    // the first signed descriptor before the next record's signature whose compressed size is
    // its distance from the data start, when the data check by its sizes and CRC (inflated
    // whole, the fastest way). A stream so checked ends just there, so this finds what
    // inflating to the stream's end would; false otherwise, and the caller inflates.
    bool SignedDescriptor(std::size_t start, LocalFields& f, std::uint64_t& end) {
        for (std::size_t pos = start; pos + 4 <= size_; ++pos) {
            const std::uint8_t* hit = FindPK(data_ + pos, data_ + size_);
            if (hit == nullptr) return false;
            pos = static_cast<std::size_t>(hit - data_);
            if (pos + 4 > size_) return false;
            const std::uint32_t signature = Le32(data_ + pos);
            if (signature == kLocalSignature || signature == kCentralSignature || signature == kEndSignature ||
                signature == zf::kZip64EndSignature)
                return false;
            if (signature != kDescriptorSignature) continue;
            LocalFields d = f;
            const std::size_t length = ReadDescriptor(data_ + pos, size_ - pos, f.zip64, d);
            if (length == 0 || d.compressedSize != pos - start) continue;
            if (!checker_.Check(data_ + start, d)) return false;
            f = d;
            end = pos + length;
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

    std::size_t Central(std::size_t pos) {
        CentralRecord record;
        std::size_t length = ParseCentralRecord(data_ + pos, size_ - pos, record);
        if (length == 0) return pos + 1;
        centrals_.push_back(std::move(record));
        return pos + length;
    }

    void End(std::size_t pos) {
        if (pos + kEndSize > size_) return;
        std::size_t commentLength = Le16(data_ + pos + 20);
        if (pos + kEndSize + commentLength == size_) ends_.push_back(pos);
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::atomic<std::size_t>* frontier_ = nullptr;
    bool leads_ = false;
    bool abandoned_ = false;
    std::size_t nextAt_ = SIZE_MAX;  // where the local header next_ holds was parsed by RecordAt
    LocalFields next_{};
    std::size_t stoppedAt_ = 0;
    Checker checker_;
    ScanResult result_;  // its central records and comment are left to the caller: Centrals, Ends
    std::vector<CentralRecord> centrals_;
    std::vector<std::size_t> ends_;
};

// What a scan of one part of the file found: from the part's start to the first signature at
// or past the next part's start (the part's stop), or to the end of the file.
struct Part {
    std::size_t from = 0;
    std::size_t limit = SIZE_MAX;  // the next part's start
    std::size_t stop = 0;
    bool abandoned = false;  // the scan of the file went past the limit first: nothing is known
    ScanResult result;  // its entries and damaged headers
    std::vector<CentralRecord> centrals;
    std::vector<std::size_t> ends;
    std::exception_ptr failure;  // out of memory: thrown again where the parts are joined

    // Scans from from as Scanner::Run does, to limit.
    void Scan(Scanner scanner, std::span<const std::uint64_t> sync = {}) {
        result = scanner.Run(from, sync, limit);
        stop = scanner.StoppedAt();
        abandoned = scanner.Abandoned();
        centrals = std::move(scanner.Centrals());
        ends = scanner.Ends();
    }
};

// The first of entries (in file order) whose local header stands at or after at.
std::vector<FoundEntry>::const_iterator FirstFrom(const std::vector<FoundEntry>& entries, std::uint64_t at) {
    return std::lower_bound(entries.begin(), entries.end(), at,
                            [](const FoundEntry& e, std::uint64_t offset) { return e.offset < offset; });
}

// Appends to out what part found from at on, where a scan from at goes as the part's went;
// the central records in file order, the first of those for one local header standing, as in
// a scan of the whole file.
void Take(ScanResult& out, std::vector<std::size_t>& ends, const std::uint8_t* data, Part& part, std::size_t at) {
    const auto& entries = part.result.entries;
    auto entry = FirstFrom(entries, at);
    out.entries.insert(out.entries.end(), entry, entries.end());
    const auto& damaged = part.result.damaged;
    out.damaged.insert(out.damaged.end(), std::lower_bound(damaged.begin(), damaged.end(), at), damaged.end());
    for (CentralRecord& record : part.centrals)
        if (record.shared >= data + at) out.central.emplace(record.offset, std::move(record));
    ends.insert(ends.end(), std::lower_bound(part.ends.begin(), part.ends.end(), at), part.ends.end());
}

// Joins the parts' scans, in file order, into the scan of the whole file: a part's scan, begun
// inside some entry's data, goes as the whole scan from where the two first meet (an entry
// the part found, where the whole scan comes to it); up to there the stretch is scanned again.
ScanResult Stitch(const std::uint8_t* data, std::size_t size, std::vector<Part>& parts) {
    ScanResult out;
    std::size_t most = 0;  // entries the scan may take: room made once
    for (const Part& part : parts) most += part.result.entries.size();
    out.entries.reserve(most);
    std::vector<std::size_t> ends;
    std::size_t at = 0;  // where the whole scan has come to
    for (Part& part : parts) {
        if (part.abandoned) {  // the scan goes over its stretch itself, where it has not yet
            if (at < part.limit) {
                Part alone;
                alone.from = at;
                alone.limit = part.limit;
                alone.Scan(Scanner(data, size));
                Take(out, ends, data, alone, at);
                at = alone.stop;
            }
            continue;
        }
        if (at >= part.stop) continue;  // all the part found lies in what the scan went over
        const auto& entries = part.result.entries;
        auto meet = FirstFrom(entries, at);
        if (at != part.from && (meet == entries.end() || meet->offset != at)) {
            std::vector<std::uint64_t> sync;
            for (auto e = meet; e != entries.end(); ++e) sync.push_back(e->offset);
            Part between;
            between.from = at;
            between.limit = part.stop;
            between.Scan(Scanner(data, size), sync);
            Take(out, ends, data, between, at);
            at = between.stop;
            if (at >= part.stop) continue;  // it went past the part without meeting it
        }
        Take(out, ends, data, part, at);
        at = part.stop;
    }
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
        auto next = FirstFrom(scan.entries, offset);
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

// The file is cut into parts, scanned on the threads the process may use, and their scans
// joined into the one scan of the whole file; a small file, or one thread, scans it whole.
ScanResult ScanArchive(const std::uint8_t* data, std::size_t size) {
    const unsigned threads = arcwell::ThreadCount();
    const std::size_t count =
        threads == 1 ? 1 : std::clamp<std::size_t>(size / kPart, 1, std::size_t{kPartsPerThread} * threads);
    std::vector<Part> parts(count);
    for (std::size_t k = 0; k < count; ++k) parts[k].from = size / count * k;
    for (std::size_t k = 0; k + 1 < count; ++k) parts[k].limit = parts[k + 1].from;
    std::atomic<std::size_t> frontier{0};  // where the first part's scan, the whole file's, has come to
    auto scan = [&](std::size_t k) {
        try {
            parts[k].Scan(Scanner(data, size, frontier, k == 0));
        } catch (...) {
            parts[k].failure = std::current_exception();
        }
    };
    if (count > 1) {
        // From the last: the threads take the first ones, this thread the rest.
        arcwell::Pool pool(static_cast<unsigned>(std::min<std::size_t>(threads, count)) - 1);
        std::vector<arcwell::Pool::Handle> handles;
        for (std::size_t k = 1; k < count; ++k) handles.push_back(pool.Submit([&scan, k] { scan(k); }));
        scan(0);
        for (auto h = handles.rbegin(); h != handles.rend(); ++h) pool.Wait(*h);
    } else {
        scan(0);
    }
    for (const Part& part : parts)
        if (part.failure) std::rethrow_exception(part.failure);
    ScanResult result = Stitch(data, size, parts);
    KeepBounded(data, size, result);
    return result;
}

}  // namespace cmpr
