// Scanning an archive for local headers and checking each entry's data.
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
#include <iterator>
#include <string_view>
#include <memory>

namespace cmpr {

namespace {

constexpr std::uint64_t kWholeInflateLimit = 16u << 20;  // per thread: larger entries stream
constexpr unsigned kMaxThreads = 8;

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

struct Checker {
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    std::unique_ptr<std::uint8_t[]> scratch{new std::uint8_t[1u << 20]};
    std::vector<std::uint8_t> whole;
    ~Checker() { libdeflate_free_decompressor(decompressor); }

    // Inflates from data until the stream ends; answers the bytes it took, or 0 on damage.
    std::uint64_t Inflate(const std::uint8_t* data, std::uint64_t available, std::uint32_t& crc, std::uint64_t& size) {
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
            z.avail_out = 1u << 20;
            r = inflate(&z, Z_NO_FLUSH);
            std::size_t produced = (1u << 20) - z.avail_out;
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

// Reads a data descriptor at p: answers its length, or 0 when it does not match.
std::size_t ReadDescriptor(const std::uint8_t* p, std::size_t available, bool zip64, LocalFields& f) {
    std::size_t at = available >= 4 && Le32(p) == kDescriptorSignature ? 4 : 0;
    std::size_t length = at + (zip64 ? 20 : 12);
    if (length > available) return 0;
    f.crc = Le32(p + at);
    f.compressedSize = zip64 ? Le64(p + at + 4) : Le32(p + at + 4);
    f.size = zip64 ? Le64(p + at + 12) : Le32(p + at + 8);
    return length;
}

// Data whose check waits for the end of the scan: where they start and what they must give.
struct Deferred {
    std::size_t start;
    LocalFields fields;
};

// Checks the deferred data on a few threads; answers whether every one checked.
bool CheckAll(const std::uint8_t* data, const std::vector<Deferred>& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> allChecked{true};
    auto check = [&] {
        Checker checker;
        for (std::size_t i; allChecked && (i = next++) < work.size();)
            if (!checker.Check(data + work[i].start, work[i].fields)) allChecked = false;
    };
    unsigned count = std::min<unsigned>(arcwell::ThreadCount(), kMaxThreads);
    count = static_cast<unsigned>(std::min<std::size_t>(count, work.size() / 16 + 1));
    arcwell::Pool pool(count - 1);
    std::vector<arcwell::Pool::Handle> helpers;
    for (unsigned k = 1; k < count; ++k) helpers.push_back(pool.Submit(check));
    check();
    for (const arcwell::Pool::Handle& helper : helpers) pool.Wait(helper);  // one not taken finds nothing left
    return allChecked;
}

class Scanner {
public:
    // With defer, the data of entries whose sizes their headers give are checked after the
    // scan, on several threads; the scan takes them as sound meanwhile.
    Scanner(const std::uint8_t* data, std::size_t size, bool defer) : data_(data), size_(size), defer_(defer) {}

    // False when a deferred check failed: the scan's result is then not to be used.
    bool Checked() const { return checked_; }

    ScanResult Run() {
        std::size_t pos = 0;
        while (pos + 4 <= size_) {
            const void* hit = memmem(data_ + pos, size_ - pos, "PK", 2);
            if (hit == nullptr) break;
            pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data_);
            if (pos + 4 > size_) break;
            std::uint32_t signature = Le32(data_ + pos);
            std::size_t next = pos + 1;
            if (signature == kLocalSignature) next = Local(pos);
            else if (signature == kCentralSignature) next = Central(pos);
            else if (signature == kEndSignature) End(pos);
            pos = next;
        }
        checked_ = deferred_.empty() || CheckAll(data_, deferred_);
        return std::move(result_);
    }

private:
    // Answers where the scan goes on.
    std::size_t Local(std::size_t pos) {
        LocalFields f;
        if (!ParseLocal(data_ + pos, size_ - pos, f)) return pos + 1;
        std::size_t start = pos + f.dataStart;
        std::uint64_t end = 0;
        if (Whole(start, f, end)) {
            result_.entries.push_back(FoundEntry{pos, end, f.crc, f.compressedSize, f.size});
            return static_cast<std::size_t>(end);
        }
        result_.damaged.push_back(pos);
        return pos + 1;  // what its supposed data hid may be found
    }

    // Finds and checks the data of the entry whose data begin at start.
    bool Whole(std::size_t start, LocalFields& f, std::uint64_t& end) {
        bool encrypted = f.flags & kFlagEncrypted;
        if (!(f.flags & kFlagDescriptor)) {
            if (f.compressedSize > size_ - start) return false;
            end = start + f.compressedSize;
            if (encrypted) return true;
            if (defer_) {
                deferred_.push_back(Deferred{start, f});
                return true;
            }
            return checker_.Check(data_ + start, f);
        }
        if (f.method == kDeflated && !encrypted) {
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
        result_.central.emplace(record.offset, std::move(record));
        return pos + length;
    }

    void End(std::size_t pos) {
        if (pos + kEndSize > size_) return;
        std::size_t commentLength = Le16(data_ + pos + 20);
        if (pos + kEndSize + commentLength == size_)
            result_.comment.assign(data_ + pos + kEndSize, data_ + size_);
    }

    const std::uint8_t* data_;
    std::size_t size_;
    bool defer_;
    bool checked_ = true;
    Checker checker_;
    ScanResult result_;
    std::vector<Deferred> deferred_;
};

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

// Checks in parallel first; when an entry's data do not check, scans again checking each entry
// as it comes, so that what its supposed data hid is found.
ScanResult ScanArchive(const std::uint8_t* data, std::size_t size) {
    Scanner quick(data, size, true);
    ScanResult result = quick.Run();
    if (!quick.Checked()) result = Scanner(data, size, false).Run();
    KeepBounded(data, size, result);
    return result;
}

}  // namespace cmpr
