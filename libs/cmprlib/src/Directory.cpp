// The directory of an archive to change, read through the format core, its records kept as stored.
#include "Directory.h"

#include "cmprlib.h"
#include "Options.h"

#include "arcwell/zipformat/Directory.h"
#include "arcwell/zipformat/ExtraField.h"
#include "arcwell/zipformat/Records.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace cmpr {

namespace {

// Finds the offset slot of a record: the fixed part, or the zip64 extra when overflowed.
std::uint8_t* OffsetSlot(CentralRecord& r, bool& wide) {
    r.Own();
    std::uint8_t* p = r.own.data();
    wide = false;
    if (Le32(p + 42) != kMax32) return p + 42;
    const char* text = reinterpret_cast<const char*>(p);
    const std::optional<std::string_view> block =
        zf::FindExtra({text + kCentralSize + Le16(p + 28), Le16(p + 30)}, kZip64Tag);
    const std::size_t skip = 8 * ((Le32(p + 24) == kMax32) + (Le32(p + 20) == kMax32));
    if (!block || block->size() < skip + 8) return nullptr;
    wide = true;
    return p + (block->data() - text) + skip;
}

// Takes the fields CMPRLIB works with from a record the core parsed.
void TakeFields(const zf::CentralRecord& parsed, CentralRecord& r) {
    r.flags = parsed.flags;
    r.method = parsed.method;
    r.dosStamp = static_cast<std::uint32_t>(parsed.dos_date) << 16 | parsed.dos_time;
    r.crc = parsed.crc;
    r.compressedSize = parsed.compressed_size;
    r.size = parsed.size;
    r.offset = parsed.local_offset;
    r.length = parsed.length;
}

}  // namespace

bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t length) {
    auto* p = static_cast<std::uint8_t*>(buffer);
    while (length > 0) {
        ssize_t n = pread(fd, p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

std::size_t ParseCentralRecord(const std::uint8_t* p, std::size_t available, CentralRecord& r) {
    zf::CentralRecord parsed;
    if (zf::ParseCentralRecord(p, available, 0, parsed).Failed()) return 0;
    TakeFields(parsed, r);
    r.shared = p;
    r.own.clear();
    return parsed.length;
}

CentralRecord RecordOf(Bytes bytes) {
    CentralRecord record;
    ParseCentralRecord(bytes.data(), bytes.size(), record);
    record.own = std::move(bytes);  // the buffer moves with its bytes: fields stay right
    record.shared = nullptr;
    return record;
}

bool SetRecordOffset(CentralRecord& record, std::uint64_t offset) {
    bool wide = false;
    std::uint8_t* slot = OffsetSlot(record, wide);
    if (slot == nullptr || (!wide && offset >= kMax32)) return false;
    if (wide) SetLe64(slot, offset);
    else SetLe32(slot, static_cast<std::uint32_t>(offset));
    record.offset = offset;
    return true;
}

namespace {

// The archive's file as the format core reads it. The bytes from where the directory is
// expected to the end can be held in memory, read once: the core's reading of the end records
// and the records, and the tail a change keeps, then all come from them.
class FileSource : public zf::ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    zf::Code ReadAt(std::uint64_t offset, std::size_t length, std::uint8_t* into) const override {
        if (offset > size_ || length > size_ - offset) return zf::Code::kDamaged;
        if (held_ && offset >= heldAt_) {
            std::memcpy(into, held_.get() + (offset - heldAt_), length);
            return zf::Code::kOk;
        }
        return cmpr::ReadAt(fd_, offset, into, length) ? zf::Code::kOk : zf::Code::kRead;
    }
    const std::uint8_t* View(std::uint64_t offset, std::size_t length) const override {
        if (!held_ || offset < heldAt_ || offset > size_ || length > size_ - offset) return nullptr;
        return held_.get() + (offset - heldAt_);
    }
    // Reads the bytes from at to the end into memory; false on a failed read (nothing held).
    bool Hold(std::uint64_t at) {
        auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size_ - at));
        if (!cmpr::ReadAt(fd_, at, bytes.get(), static_cast<std::size_t>(size_ - at))) return false;
        held_ = std::move(bytes);
        heldAt_ = at;
        return true;
    }
    // The bytes from at to the end: those held when they reach back so far, else read.
    bool Tail(std::uint64_t at, std::unique_ptr<std::uint8_t[]>& out) {
        const auto length = static_cast<std::size_t>(size_ - at);
        if (held_ && at == heldAt_) {
            out = std::move(held_);
            return true;
        }
        out = std::make_unique_for_overwrite<std::uint8_t[]>(length);
        return ReadAt(at, length, out.get()) == zf::Code::kOk;
    }

private:
    int fd_;
    std::uint64_t size_;
    std::unique_ptr<std::uint8_t[]> held_;
    std::uint64_t heldAt_ = 0;
};

// Keeps the fields of each record the core reads, and where it stands in the directory; its
// bytes are pointed at once the directory is read whole.
class Collect : public zf::RecordVisitor {
public:
    explicit Collect(Directory& out) : out_(out) {}
    zf::Status Take(const zf::CentralRecord& record, const std::uint8_t*, std::uint64_t) override {
        CentralRecord r;
        TakeFields(record, r);  // its local offset moved by any shift already
        out_.records.push_back(std::move(r));
        return zf::Ok();
    }
    void Clear() override { out_.records.clear(); }

private:
    Directory& out_;
};

int CodeOf(zf::Code code) {
    switch (code) {
    case zf::Code::kOk: return CMPR_OK;
    case zf::Code::kNotZip: return CMPR_ERR_NOT_ZIP;
    case zf::Code::kRead: return CMPR_ERR_READ;
    case zf::Code::kMemory: return CMPR_ERR_MEMORY;
    default: return CMPR_ERR_DAMAGED;
    }
}

// The most bytes of a directory held in memory before the core reads it: a directory larger
// than this is read where the core asks.
constexpr std::uint64_t kHeldMost = std::uint64_t{256} << 20;

int ReadInto(int fd, std::uint64_t fileSize, Directory& out) {
    if (fileSize == 0) return CMPR_OK;
    FileSource file(fd, fileSize);
    // Room for the records the first end record declares and a few an add appends, so that
    // a large directory is not moved as it grows; and the directory it declares, with the
    // end records' search range, read once.
    std::vector<zf::EndCandidate> ends;
    std::uint64_t declared = 0;
    if (!zf::FindEndRecords(file, ends).Failed() && !ends.empty()) {
        declared = ends.front().declared;
        std::uint64_t from = fileSize - std::min<std::uint64_t>(fileSize, zf::kEndSearch);
        for (const zf::EndReading& reading : ends.front().readings) {
            declared = std::max(declared, reading.location.count);
            if (reading.location.size <= reading.location.end) from = std::min(from, reading.location.end - reading.location.size);
        }
        if (fileSize - from <= kHeldMost) file.Hold(from);
    }
    out.records.reserve(static_cast<std::size_t>(std::min(declared, fileSize / kCentralSize)) + 16);
    Collect collect(out);
    zf::DirectoryFound found;
    if (const zf::Status s = zf::ReadDirectory(file, collect, zf::ReadOptions{}, found); s.Failed())
        return CodeOf(s.code);
    // The end record must end the file, but for zeros of a block's padding: a change would
    // lose what follows it.
    if (!found.end.exact && !found.after_end_zeros) return CMPR_ERR_DAMAGED;
    const zf::Placement& placed = found.placement;
    out.start = placed.start;
    out.tailLength = static_cast<std::size_t>(fileSize - placed.start);
    if (!file.Tail(placed.start, out.tail)) return CMPR_ERR_READ;
    const std::size_t commentAt = static_cast<std::size_t>(found.end.at - placed.start) + kEndSize;
    out.comment.assign(out.tail.get() + commentAt, out.tail.get() + commentAt + found.end.comment_size);
    std::size_t at = 0;
    for (CentralRecord& record : out.records) {
        record.shared = out.tail.get() + at;
        at += record.length;
        // Data before an archive whose offsets count from its own start: each offset is held,
        // and written, as it stands in the file.
        if (placed.shift > 0 && !SetRecordOffset(record, record.offset)) return CMPR_ERR_DAMAGED;
        // Of a set of disks only this file's can be changed, and what is written is an archive
        // of one disk: every entry starts on this one (the core checked), and then on the first.
        if (found.location.of_a_set && Le16(record.Raw() + 34) != kMax16) {
            record.Own();
            SetLe16(record.own.data() + 34, 0);
        }
    }
    return CMPR_OK;
}

}  // namespace

// A failed reading leaves no records behind: those collected before the failure would point
// into a tail never read.
int ReadDirectory(int fd, std::uint64_t fileSize, Directory& out) {
    out = Directory{};
    const int code = ReadInto(fd, fileSize, out);
    if (code != CMPR_OK) out = Directory{};
    return code;
}

Bytes EndRecords(std::uint64_t count, std::uint64_t offset, std::uint64_t size, const Bytes& comment) {
    Bytes out;
    Writer w(out);
    zf::PutEndRecords(w, count, offset, size, {reinterpret_cast<const char*>(comment.data()), comment.size()},
                      ForcedZip64());
    return out;
}

}  // namespace cmpr
