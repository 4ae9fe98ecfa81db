// Reading the end records and the central directory, strictly, and writing end records.
#include "Directory.h"

#include "cmprlib.h"
#include "Extra.h"
#include "Options.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <unistd.h>

namespace cmpr {

namespace {

constexpr std::size_t kMaxComment = 0xFFFF;

// What the end records say about the directory.
struct EndInfo {
    std::uint64_t count = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
    std::uint64_t recordsEnd = 0;  // where the end records begin
    Bytes comment;
};

// Finds the end record that ends the file exactly (its comment reaching the last byte).
int FindEnd(int fd, std::uint64_t fileSize, EndInfo& info, std::uint64_t& endPos) {
    std::size_t tailLength = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kEndSize + kMaxComment));
    Bytes tail(tailLength);
    if (!ReadAt(fd, fileSize - tailLength, tail.data(), tailLength)) return CMPR_ERR_READ;
    bool sawSignature = false;
    for (std::size_t i = tailLength - kEndSize + 1; i-- > 0;) {
        if (Get32(&tail[i]) != kEndSignature) continue;
        sawSignature = true;
        std::size_t commentLength = Get16(&tail[i + 20]);
        if (i + kEndSize + commentLength != tailLength) continue;
        const std::uint8_t* e = &tail[i];
        if (Get16(e + 4) != 0 || Get16(e + 6) != 0 || Get16(e + 8) != Get16(e + 10)) return CMPR_ERR_DAMAGED;
        info.count = Get16(e + 10);
        info.size = Get32(e + 12);
        info.offset = Get32(e + 16);
        info.comment.assign(e + kEndSize, e + kEndSize + commentLength);
        endPos = fileSize - tailLength + i;
        return CMPR_OK;
    }
    if (sawSignature) return CMPR_ERR_DAMAGED;
    std::uint8_t head[4];
    if (fileSize >= 4 && ReadAt(fd, 0, head, 4) && Get32(head) == kLocalSignature) return CMPR_ERR_DAMAGED;
    return CMPR_ERR_NOT_ZIP;
}

// Takes the counts from the zip64 end record when a locator stands before the end record.
int ReadZip64End(int fd, std::uint64_t endPos, EndInfo& info) {
    info.recordsEnd = endPos;
    if (endPos < kZip64LocatorSize) return CMPR_OK;
    std::uint8_t locator[kZip64LocatorSize];
    if (!ReadAt(fd, endPos - kZip64LocatorSize, locator, sizeof locator)) return CMPR_ERR_READ;
    if (Get32(locator) != kZip64LocatorSignature) return CMPR_OK;
    std::uint64_t at = Get64(locator + 8);
    if (Get32(locator + 4) != 0 || Get32(locator + 16) > 1) return CMPR_ERR_DAMAGED;
    if (at > endPos - kZip64LocatorSize || endPos - kZip64LocatorSize - at < kZip64EndSize) return CMPR_ERR_DAMAGED;
    std::uint8_t record[kZip64EndSize];
    if (!ReadAt(fd, at, record, sizeof record)) return CMPR_ERR_READ;
    if (Get32(record) != kZip64EndSignature) return CMPR_ERR_DAMAGED;
    if (at + 12 + Get64(record + 4) != endPos - kZip64LocatorSize) return CMPR_ERR_DAMAGED;
    if (Get32(record + 16) != 0 || Get32(record + 20) != 0 || Get64(record + 24) != Get64(record + 32))
        return CMPR_ERR_DAMAGED;
    info.count = Get64(record + 32);
    info.size = Get64(record + 40);
    info.offset = Get64(record + 48);
    info.recordsEnd = at;
    return CMPR_OK;
}

// Reads the zip64 extra's values for the fields the fixed part marks as overflowed.
bool ReadZip64Extra(const std::uint8_t* extra, std::size_t length, CentralRecord& r, bool sizeMax,
                    bool compressedMax, bool offsetMax) {
    const std::size_t need = 8 * (sizeMax + compressedMax + offsetMax);
    bool found = false, fits = false;
    const bool whole = WalkExtra(extra, length, [&](std::uint16_t tag, const std::uint8_t* v, std::size_t fieldLength) {
        if (tag != kZip64Tag) return true;
        found = true;
        fits = fieldLength >= need;
        if (fits) {
            if (sizeMax) r.size = Get64(v), v += 8;
            if (compressedMax) r.compressedSize = Get64(v), v += 8;
            if (offsetMax) r.offset = Get64(v);
        }
        return false;
    });
    if (!whole) return false;
    return found ? fits : need == 0;
}

// Finds the offset slot of a record: the fixed part, or the zip64 extra when overflowed.
std::uint8_t* OffsetSlot(CentralRecord& r, bool& wide) {
    r.Own();
    std::uint8_t* p = r.own.data();
    wide = false;
    if (Get32(p + 42) != kMax32) return p + 42;
    std::uint8_t* slot = nullptr;
    const std::uint8_t* extra = p + kCentralSize + Get16(p + 28);
    WalkExtra(extra, Get16(p + 30), [&](std::uint16_t tag, const std::uint8_t* v, std::size_t) {
        if (tag != kZip64Tag) return true;
        std::size_t skip = 8 * ((Get32(p + 24) == kMax32) + (Get32(p + 20) == kMax32));
        slot = p + (v - p) + skip;
        return false;
    });
    wide = slot != nullptr;
    return slot;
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
    if (available < kCentralSize || Get32(p) != kCentralSignature) return 0;
    std::size_t nameLength = Get16(p + 28), extraLength = Get16(p + 30), commentLength = Get16(p + 32);
    std::size_t length = kCentralSize + nameLength + extraLength + commentLength;
    if (length > available) return 0;
    r.flags = Get16(p + 8);
    r.method = Get16(p + 10);
    r.dosStamp = static_cast<std::uint32_t>(Get16(p + 14)) << 16 | Get16(p + 12);
    r.crc = Get32(p + 16);
    r.compressedSize = Get32(p + 20);
    r.size = Get32(p + 24);
    r.offset = Get32(p + 42);
    if (!ReadZip64Extra(p + kCentralSize + nameLength, extraLength, r, r.size == kMax32,
                        r.compressedSize == kMax32, r.offset == kMax32))
        return 0;
    r.shared = p;
    r.own.clear();
    r.length = length;
    return length;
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
    if (wide) Set64(slot, offset);
    else Set32(slot, static_cast<std::uint32_t>(offset));
    record.offset = offset;
    return true;
}

int ReadDirectory(int fd, std::uint64_t fileSize, Directory& out) {
    out = Directory{};
    if (fileSize == 0) return CMPR_OK;
    if (fileSize < kEndSize) return CMPR_ERR_NOT_ZIP;
    EndInfo info;
    std::uint64_t endPos = 0;
    if (int r = FindEnd(fd, fileSize, info, endPos); r != CMPR_OK) return r;
    if (int r = ReadZip64End(fd, endPos, info); r != CMPR_OK) return r;
    if (info.offset + info.size != info.recordsEnd || info.size > info.recordsEnd) return CMPR_ERR_DAMAGED;
    if (info.count > info.size / kCentralSize) return CMPR_ERR_DAMAGED;
    try {
        out.tailLength = static_cast<std::size_t>(fileSize - info.offset);
        out.tail.reset(new std::uint8_t[out.tailLength]);
        if (!ReadAt(fd, info.offset, out.tail.get(), out.tailLength)) return CMPR_ERR_READ;
        const std::uint8_t* raw = out.tail.get();
        out.records.reserve(static_cast<std::size_t>(info.count) + 16);
        std::size_t at = 0;
        for (std::uint64_t i = 0; i < info.count; ++i) {
            CentralRecord record;
            std::size_t length = ParseCentralRecord(raw + at, info.size - at, record);
            if (length == 0) return CMPR_ERR_DAMAGED;
            // Differences only: a zip64 offset near 2^64 must not wrap past the bound.
            if (record.offset > info.offset || info.offset - record.offset < kLocalSize ||
                record.compressedSize > info.offset - record.offset)
                return CMPR_ERR_DAMAGED;
            at += length;
            out.records.push_back(std::move(record));
        }
        if (at != info.size) return CMPR_ERR_DAMAGED;
    } catch (const std::bad_alloc&) {
        return CMPR_ERR_MEMORY;
    }
    out.start = info.offset;
    out.comment = std::move(info.comment);
    return CMPR_OK;
}

Bytes EndRecords(std::uint64_t count, std::uint64_t offset, std::uint64_t size, const Bytes& comment) {
    Bytes out;
    bool zip64 = ForcedZip64() || count >= kMax16 || offset >= kMax32 || size >= kMax32;
    if (zip64) {
        std::uint64_t at = offset + size;
        Put32(out, kZip64EndSignature);
        Put64(out, kZip64EndSize - 12);
        Put16(out, kMadeByUnix);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        Put64(out, count);
        Put64(out, count);
        Put64(out, size);
        Put64(out, offset);
        Put32(out, kZip64LocatorSignature);
        Put32(out, 0);
        Put64(out, at);
        Put32(out, 1);
    }
    Put32(out, kEndSignature);
    Put16(out, 0);
    Put16(out, 0);
    std::uint16_t shortCount = count >= kMax16 ? kMax16 : static_cast<std::uint16_t>(count);
    Put16(out, shortCount);
    Put16(out, shortCount);
    Put32(out, size >= kMax32 ? kMax32 : static_cast<std::uint32_t>(size));
    Put32(out, offset >= kMax32 ? kMax32 : static_cast<std::uint32_t>(offset));
    Put16(out, static_cast<std::uint16_t>(comment.size()));
    out.insert(out.end(), comment.begin(), comment.end());
    return out;
}

}  // namespace cmpr
