// Reading the end records and the central directory, strictly, and writing end records.
#include "Directory.h"

#include "cmprlib.h"
#include "Options.h"

#include "arcwell/zipformat/Directory.h"
#include "arcwell/zipformat/ExtraField.h"
#include "arcwell/zipformat/Records.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace cmpr {

namespace {

constexpr std::size_t kMaxComment = 0xFFFF;

constexpr std::size_t kMaxEndCandidates = 16;
constexpr std::uint64_t kZip64EndRecordSize = kZip64EndSize - 12;  // its own size field
constexpr std::uint64_t kMaxExtensible = 0xFFFF;  // a zip64 end record's extensible data

// What one reading of the end records says about the directory.
struct EndInfo {
    std::uint64_t count = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
    std::uint64_t recordsEnd = 0;  // where the end records begin
    bool mayStandApart = true;     // the directory may stand at its offset, away from them
    bool ofASet = false;           // they call the archive one disk of a set
    std::uint32_t disk = 0;        // and this file that disk
};

// An end record found near the end of the file, as the extraction library finds it: where it
// stands, whether its comment reaches exactly to the end of the file, and its comment (what
// of it the file holds).
struct EndSpot {
    std::uint64_t at = 0;
    bool exact = false;
    std::uint16_t declared = 0;  // the entries its own count declares
    const std::uint8_t* record = nullptr;
    Bytes comment;
};

// The end records in the order they are tried: those whose comment reaches exactly to the end
// of the file, the one farthest from the end first (any later one stands in its comment), then
// the others from the end backwards; at most kMaxEndCandidates.
std::vector<EndSpot> FindEnds(const Bytes& tail, std::uint64_t tailAt) {
    std::vector<EndSpot> exact, other;
    for (std::size_t i = tail.size() - kEndSize + 1; i-- > 0;) {
        if (Le32(&tail[i]) != kEndSignature) continue;
        const std::size_t commentLength = Le16(&tail[i + 20]);
        EndSpot spot{tailAt + i, i + kEndSize + commentLength == tail.size(), Le16(&tail[i + 10]), &tail[i], {}};
        const std::size_t kept = std::min(commentLength, tail.size() - i - kEndSize);
        spot.comment.assign(&tail[i + kEndSize], &tail[i + kEndSize] + kept);
        (spot.exact ? exact : other).push_back(std::move(spot));
    }
    std::reverse(exact.begin(), exact.end());
    for (EndSpot& spot : other) exact.push_back(std::move(spot));
    if (exact.size() > kMaxEndCandidates) exact.resize(kMaxEndCandidates);
    return exact;
}

// Checks the extensible data of a zip64 end record, from from to the locator, as the
// extraction library does: a little, and no central record among it, so that a record planted
// in an entry's data cannot claim the archive's own directory as its extensible data.
int CheckExtensibleData(int fd, std::uint64_t from, std::uint64_t locatorAt) {
    if (locatorAt - from > kMaxExtensible) return CMPR_ERR_DAMAGED;
    Bytes data(static_cast<std::size_t>(locatorAt - from));
    if (!ReadAt(fd, from, data.data(), data.size())) return CMPR_ERR_READ;
    for (std::size_t i = 0; i + 4 <= data.size(); ++i)
        if (Le32(&data[i]) == kCentralSignature) return CMPR_ERR_DAMAGED;
    return CMPR_OK;
}

// Reads the zip64 end record for the locator before the end record at endPos: the one right
// before the locator, where writers put it, else the one at the locator's offset, which must
// end at the locator. Disk numbers are read past, and its values stand for the archive's,
// whatever the end record's own fields say: the records must then fill the directory.
int ReadZip64End(int fd, std::uint64_t endPos, const std::uint8_t* locator, EndInfo& info) {
    const std::uint64_t locatorAt = endPos - kZip64LocatorSize;
    const std::uint64_t declared = Le64(locator + 8);
    if (locatorAt < kZip64EndSize || declared > locatorAt - kZip64EndSize) return CMPR_ERR_DAMAGED;
    std::uint8_t record[kZip64EndSize];
    std::uint64_t at = locatorAt - kZip64EndSize;
    if (!ReadAt(fd, at, record, sizeof record)) return CMPR_ERR_READ;
    if (Le32(record) != kZip64EndSignature || Le64(record + 4) != kZip64EndRecordSize) {
        at = declared;
        if (!ReadAt(fd, at, record, sizeof record)) return CMPR_ERR_READ;
        if (Le32(record) != kZip64EndSignature || Le64(record + 4) < kZip64EndRecordSize ||
            at + 12 + Le64(record + 4) != locatorAt)
            return CMPR_ERR_DAMAGED;
        if (int r = CheckExtensibleData(fd, at + kZip64EndSize, locatorAt); r != CMPR_OK) return r;
    }
    info.count = Le64(record + 32);
    info.size = Le64(record + 40);
    info.offset = Le64(record + 48);
    info.recordsEnd = at;
    info.disk = Le32(record + 16);
    info.ofASet = Le32(locator + 4) != 0 || Le32(locator + 16) > 1 || info.disk != 0 || Le32(record + 20) != 0;
    return CMPR_OK;
}

// The readings of an end record in the order they are tried: through the zip64 records when
// a locator stands before it, then through its own fields (bytes that only look like a
// locator).
int ReadingsOf(int fd, const EndSpot& spot, std::vector<EndInfo>& readings) {
    readings.clear();
    const std::uint8_t* e = spot.record;
    bool locator = false;
    if (spot.at >= kZip64LocatorSize) {
        std::uint8_t bytes[kZip64LocatorSize];
        if (!ReadAt(fd, spot.at - kZip64LocatorSize, bytes, sizeof bytes)) return CMPR_ERR_READ;
        locator = Le32(bytes) == kZip64LocatorSignature;
        EndInfo info;
        if (locator) {
            const int r = ReadZip64End(fd, spot.at, bytes, info);
            if (r == CMPR_ERR_READ) return r;
            if (r == CMPR_OK) readings.push_back(info);
        }
    }
    // Under bytes that look like a locator the directory must end at the end record, so that
    // they are part of it (a name), not broken zip64 records left between.
    readings.push_back(EndInfo{Le16(e + 10), Le32(e + 12), Le32(e + 16), spot.at, !locator,
                               Le16(e + 4) != 0 || Le16(e + 6) != 0, Le16(e + 4)});
    return CMPR_OK;
}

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
    r.flags = parsed.flags;
    r.method = parsed.method;
    r.dosStamp = static_cast<std::uint32_t>(parsed.dos_date) << 16 | parsed.dos_time;
    r.crc = parsed.crc;
    r.compressedSize = parsed.compressed_size;
    r.size = parsed.size;
    r.offset = parsed.local_offset;
    r.shared = p;
    r.own.clear();
    r.length = parsed.length;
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

// Reads the directory of one reading into out, placed right before the end records (data
// before the archive shifting every offset, which are then written as they stand in the file)
// or, with atOffset, at its declared offset, its records ending where they end (a wrong
// declared size, or bytes before the end records). Answers CMPR_OK when it holds: exactly the
// records counted, each one's data before the directory, each on this disk when the end
// records call the archive one disk of a set.
int ReadPlaced(int fd, std::uint64_t fileSize, const EndInfo& info, bool atOffset, Directory& out) {
    out.records.clear();
    if (!atOffset && info.size > info.recordsEnd) return CMPR_ERR_DAMAGED;
    const std::uint64_t start = atOffset ? info.offset : info.recordsEnd - info.size;
    if (info.offset > start || start > info.recordsEnd) return CMPR_ERR_DAMAGED;
    const std::uint64_t shift = start - info.offset;
    const std::uint64_t length = atOffset ? info.recordsEnd - start : info.size;
    if (info.count > length / kCentralSize) return CMPR_ERR_DAMAGED;
    out.tailLength = static_cast<std::size_t>(fileSize - start);
    out.tail.reset(new std::uint8_t[out.tailLength]);
    if (!ReadAt(fd, start, out.tail.get(), out.tailLength)) return CMPR_ERR_READ;
    const std::uint8_t* raw = out.tail.get();
    out.records.reserve(static_cast<std::size_t>(info.count) + 16);
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < info.count; ++i) {
        CentralRecord record;
        std::size_t recordLength = ParseCentralRecord(raw + at, static_cast<std::size_t>(length) - at, record);
        if (recordLength == 0) return CMPR_ERR_DAMAGED;
        // Differences only: a zip64 offset near 2^64 must not wrap past the bound.
        if (record.offset > start || start - record.offset < shift + kLocalSize ||
            record.compressedSize > start - record.offset - shift)
            return CMPR_ERR_DAMAGED;
        if (shift > 0 && !SetRecordOffset(record, record.offset + shift)) return CMPR_ERR_DAMAGED;
        // Of a set of disks only this file's can be changed, and what is written is an archive
        // of one disk: every entry must start on this one, and then starts on the first.
        if (info.ofASet && Le16(record.Raw() + 34) != kMax16) {
            if (Le16(record.Raw() + 34) != info.disk) return CMPR_ERR_DAMAGED;
            record.Own();
            SetLe16(record.own.data() + 34, 0);
        }
        at += recordLength;
        out.records.push_back(std::move(record));
    }
    if (!atOffset && at != info.size) return CMPR_ERR_DAMAGED;
    if (shift > 0) {  // the shift must land the first entry on its local header
        std::uint8_t signature[4];
        if (!ReadAt(fd, out.records[0].offset, signature, 4) || Le32(signature) != kLocalSignature)
            return CMPR_ERR_DAMAGED;
    }
    out.start = start;
    return CMPR_OK;
}

// Reads the directory one end record declares, trying its readings and placements in turn;
// answers CMPR_OK for the first that holds, else the first failure.
int ReadSpot(int fd, std::uint64_t fileSize, const EndSpot& spot, Directory& out) {
    std::vector<EndInfo> readings;
    if (int r = ReadingsOf(fd, spot, readings); r != CMPR_OK) return r;
    for (const EndInfo& info : readings) {
        for (const bool atOffset : {false, true}) {
            const bool samePlace = info.size <= info.recordsEnd && info.offset == info.recordsEnd - info.size;
            if (atOffset && (!info.mayStandApart || info.count == 0 || samePlace)) continue;
            const int r = ReadPlaced(fd, fileSize, info, atOffset, out);
            if (r == CMPR_OK) {
                out.comment = spot.comment;
                return r;
            }
            if (r != CMPR_ERR_DAMAGED) return r;
        }
    }
    return CMPR_ERR_DAMAGED;
}

}  // namespace

int ReadDirectory(int fd, std::uint64_t fileSize, Directory& out) {
    out = Directory{};
    if (fileSize == 0) return CMPR_OK;
    if (fileSize < kEndSize) return CMPR_ERR_NOT_ZIP;
    try {
        const std::size_t tailLength = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kEndSize + kMaxComment));
        Bytes tail(tailLength);
        if (!ReadAt(fd, fileSize - tailLength, tail.data(), tailLength)) return CMPR_ERR_READ;
        const std::vector<EndSpot> spots = FindEnds(tail, fileSize - tailLength);
        if (spots.empty()) {
            std::uint8_t head[4];
            if (fileSize >= 4 && ReadAt(fd, 0, head, 4) && Le32(head) == kLocalSignature) return CMPR_ERR_DAMAGED;
            return CMPR_ERR_NOT_ZIP;
        }
        // The same choice as the extraction library's: the first that lists entries; an empty
        // one only when no record declaring entries failed outside its comment, and once an
        // empty one that ends the file holds, what follows it is its comment. The one chosen
        // must end the file: bytes after it would be lost by the change.
        const EndSpot* empty = nullptr;
        Directory emptyDir;
        std::vector<std::uint64_t> failedDeclaring;
        for (const EndSpot& spot : spots) {
            if (empty && empty->exact && spot.at > empty->at) continue;
            Directory dir;
            const int r = ReadSpot(fd, fileSize, spot, dir);
            if (r == CMPR_OK && !dir.records.empty()) {
                if (!spot.exact) return CMPR_ERR_DAMAGED;  // a change would drop what follows it
                out = std::move(dir);
                return CMPR_OK;
            }
            if (r == CMPR_OK) {
                if (!empty) empty = &spot, emptyDir = std::move(dir);
                continue;
            }
            if (r != CMPR_ERR_DAMAGED) return r;
            if (spot.declared > 0) failedDeclaring.push_back(spot.at);
        }
        if (!empty || !empty->exact) return CMPR_ERR_DAMAGED;
        for (const std::uint64_t at : failedDeclaring)
            if (!(empty->exact && at > empty->at)) return CMPR_ERR_DAMAGED;
        out = std::move(emptyDir);
        return CMPR_OK;
    } catch (const std::bad_alloc&) {
        return CMPR_ERR_MEMORY;
    }
}

Bytes EndRecords(std::uint64_t count, std::uint64_t offset, std::uint64_t size, const Bytes& comment) {
    Bytes out;
    Writer w(out);
    zf::PutEndRecords(w, count, offset, size, {reinterpret_cast<const char*>(comment.data()), comment.size()},
                      ForcedZip64());
    return out;
}

}  // namespace cmpr
