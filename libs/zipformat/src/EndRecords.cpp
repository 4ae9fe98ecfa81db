// The end records: end of central directory, zip64 locator and zip64 end record; finding
// them at the end of a file, parsing and writing them.
#include "arcwell/zipformat/Directory.h"

#include <algorithm>
#include <cstring>

namespace arcwell::zipformat {

namespace {

constexpr std::uint64_t kMaxExtensibleData = 0xFFFF;

Status ReadStatus(const ByteSource& file, std::uint64_t at, std::size_t length, std::uint8_t* into, const char* what) {
    const Code code = file.ReadAt(at, length, into);
    if (code == Code::kDamaged) return Damaged(std::string(what) + " runs past the end of the file");
    return Fail(code);
}

// The positions in tail of end record signatures, in the order they are to be tried, and
// whether each one's comment reaches exactly to the end of the file.
std::vector<std::pair<std::size_t, bool>> SearchEndRecords(const std::vector<std::uint8_t>& tail) {
    std::vector<std::pair<std::size_t, bool>> exact, other;
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        if (Le32(&tail[at]) != kEndSignature) continue;
        if (at + kEndSize + Le16(&tail[at + 20]) == tail.size()) exact.emplace_back(at, true);
        else other.emplace_back(at, false);
    }
    std::reverse(exact.begin(), exact.end());
    exact.insert(exact.end(), other.begin(), other.end());
    if (exact.size() > kMaxEndCandidates) exact.resize(kMaxEndCandidates);
    return exact;
}

// What a record's disk fields say when they call the archive one disk of a set: the reader
// takes everything from this file, and the directory's records show whether it is all here.
void WarnOfDisks(std::uint64_t disk, std::uint64_t directory_disk, std::uint64_t on_disk, std::uint64_t total,
                 const char* record, std::vector<std::string>& warnings) {
    if (disk != 0 || directory_disk != 0)
        warnings.push_back(std::string(record) + " calls the archive disk " + std::to_string(disk + 1) +
                           " of a set, its directory on disk " + std::to_string(directory_disk + 1) +
                           "; everything is read from this file");
    if (on_disk != total)
        warnings.push_back(std::string(record) + " counts " + std::to_string(on_disk) + " entries on this disk and " +
                           std::to_string(total) + " in all; " + std::to_string(total) + " are read");
}

// No end record: a file that starts as an archive has lost its end, anything else is none.
Status MissingEndRecord(const ByteSource& file) {
    std::uint8_t start[4] = {};
    if (file.Size() < sizeof start) return Fail(Code::kNotZip);
    if (const Status s = ReadStatus(file, 0, sizeof start, start, "the file"); s.Failed()) return s;
    if (Le32(start) == kLocalSignature || Le32(start) == kCentralSignature)
        return Damaged("the end of central directory record is missing");
    return Fail(Code::kNotZip);
}

// Checks the extensible data of a zip64 end record, between its fixed part at at and the
// locator: a little, and no central directory record among it, so that a record planted in
// an entry's data cannot claim the archive's own directory as its extensible data.
Status CheckExtensibleData(const ByteSource& file, std::uint64_t at, std::uint64_t locator_at) {
    const std::uint64_t size = locator_at - at - kZip64EndSize;
    if (size > kMaxExtensibleData) return Damaged("the zip64 end record's extensible data is too large");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (const Status s = ReadStatus(file, at + kZip64EndSize, data.size(), data.data(), "the zip64 end record");
        s.Failed())
        return s;
    for (std::size_t i = 0; i + 4 <= data.size(); ++i)
        if (Le32(&data[i]) == kCentralSignature)
            return Damaged("the zip64 end record's extensible data holds a central directory record");
    return Ok();
}

// Finds the zip64 end record for the locator at locator_at. The record that stands right
// before the locator, where writers put it, is taken first; data put before the archive moves
// it past its declared offset. Else the record at the declared offset, which must end at the
// locator. A declared offset past the locator is a lie.
Status LocateZip64End(const ByteSource& file, std::uint64_t locator_at, const Zip64Locator& locator,
                      std::uint64_t& at, Zip64End& record) {
    std::uint8_t bytes[kZip64EndSize];
    if (locator_at < kZip64EndSize || locator.offset > locator_at - kZip64EndSize)
        return Damaged("the zip64 locator points past itself");
    at = locator_at - kZip64EndSize;
    if (const Status s = ReadStatus(file, at, kZip64EndSize, bytes, "the zip64 end record"); s.Failed()) return s;
    if (ParseZip64End(bytes, record) && record.record_size == kZip64EndRecordSize) return Ok();
    at = locator.offset;
    if (const Status s = ReadStatus(file, at, kZip64EndSize, bytes, "the zip64 end record"); s.Failed()) return s;
    if (!ParseZip64End(bytes, record) || record.record_size < kZip64EndRecordSize ||
        record.record_size != locator_at - at - 12)
        return Damaged("the zip64 locator points at no zip64 end record");
    return CheckExtensibleData(file, at, locator_at);
}

// Whether a field of the end record agrees with the zip64 record: it holds its saturated
// value, or the zip64 value in its low bits.
bool Agrees(std::uint64_t field, std::uint64_t saturated, std::uint64_t zip64) {
    return field == saturated || field == (zip64 & saturated);
}

// Reads the zip64 end record that the locator points to. Its values stand for the archive's;
// where the end record's own fields disagree (some writers put the 32-bit values there), or
// the records call the archive one disk of a set, reading goes on and says so, and the
// directory's records show whether the values hold.
EndReading ReadZip64Reading(const ByteSource& file, std::uint64_t locator_at, const Zip64Locator& locator,
                            const EndRecord& end) {
    EndReading reading;
    Zip64End record;
    std::uint64_t at = 0;
    reading.status = LocateZip64End(file, locator_at, locator, at, record);
    if (reading.status.Failed()) return reading;
    DirectoryLocation& location = reading.location;
    location.count = record.count;
    location.size = record.size;
    location.offset = record.offset;
    location.end = at;
    location.count_may_wrap = false;
    location.zip64 = true;
    std::vector<std::string>& warnings = reading.warnings;
    // Data before the archive moves the record and the directory alike; else the locator's
    // offset is wrong.
    const std::uint64_t shift = at - locator.offset;
    if (locator.offset != at && (location.size > at || location.offset + shift != at - location.size))
        warnings.push_back("the zip64 locator gives the zip64 end record's offset as " +
                           std::to_string(locator.offset) + "; it stands at " + std::to_string(at));
    location.disk = record.disk;
    location.of_a_set = locator.disk != 0 || locator.disks > 1 || record.disk != 0 || record.directory_disk != 0;
    location.directory_disk = record.directory_disk;
    location.disk_agreed = Agrees(end.disk, kMax16, record.disk) && record.disk < kMax16;
    if (locator.disk != 0 || locator.disks > 1)
        reading.set_warnings.push_back("the zip64 locator gives the archive " + std::to_string(locator.disks) +
                                       " disks, the zip64 end record on disk " + std::to_string(locator.disk + 1ull) +
                                       "; everything is read from this file");
    WarnOfDisks(record.disk, record.directory_disk, record.on_disk, location.count, "the zip64 end record",
                reading.set_warnings);
    if (!Agrees(end.count, kMax16, location.count) || !Agrees(end.on_disk, kMax16, location.count))
        warnings.push_back("the end record and the zip64 end record count different numbers of entries; the zip64 "
                           "end record's count is read");
    if (!Agrees(end.size, kMax32, location.size))
        warnings.push_back("the end record and the zip64 end record give different directory sizes; the zip64 end "
                           "record's is read");
    if (!Agrees(end.offset, kMax32, location.offset))
        warnings.push_back("the end record and the zip64 end record give different directory offsets; the zip64 "
                           "end record's is read");
    return reading;
}

// The end record read through its own fields.
EndReading ReadPlainReading(std::uint64_t end_at, const EndRecord& end) {
    EndReading reading;
    reading.location = DirectoryLocation{end.count, end.size, end.offset, end_at, true,
                                         end.disk != 0 || end.directory_disk != 0, end.disk};
    reading.location.directory_disk = end.directory_disk;
    WarnOfDisks(end.disk, end.directory_disk, end.on_disk, end.count, "the end record", reading.set_warnings);
    return reading;
}

// The readings of the end record at end_at: through the zip64 records when a locator stands
// before it, then through its own fields, so that bytes which only look like a locator (inside
// a name, or by chance) still let the archive be read; saturated fields then do not hold.
EndCandidate ReadCandidate(const ByteSource& file, std::uint64_t end_at, const std::uint8_t* bytes, bool exact) {
    EndRecord end;
    ParseEndRecord(bytes, end);
    EndCandidate candidate;
    candidate.at = end_at;
    candidate.declared = end.count;
    candidate.comment_size = end.comment_size;
    candidate.exact = exact;
    candidate.truncated = end_at + kEndSize + end.comment_size > file.Size();
    std::uint8_t locator_bytes[kZip64LocatorSize];
    Zip64Locator locator;
    bool has_locator = false;
    if (end_at >= kZip64LocatorSize) {
        const Status s =
            ReadStatus(file, end_at - kZip64LocatorSize, sizeof locator_bytes, locator_bytes, "the zip64 locator");
        if (s.Failed()) {
            candidate.readings.push_back(EndReading{{}, s, {}, {}});
            return candidate;
        }
        has_locator = ParseZip64Locator(locator_bytes, locator);
    }
    if (has_locator) candidate.readings.push_back(ReadZip64Reading(file, end_at - kZip64LocatorSize, locator, end));
    candidate.readings.push_back(ReadPlainReading(end_at, end));
    if (has_locator) {
        candidate.readings.back().may_stand_apart = false;
        candidate.readings.back().warnings.push_back(
            "the bytes before the end record look like a zip64 locator, but the archive reads without zip64 records");
    }
    for (EndReading& reading : candidate.readings) reading.location.end_record = end_at;
    return candidate;
}

}  // namespace

Code MemorySource::ReadAt(std::uint64_t offset, std::size_t length, std::uint8_t* into) const {
    if (offset > size_ || length > size_ - offset) return Code::kDamaged;
    if (length > 0) std::memcpy(into, data_ + offset, length);
    return Code::kOk;
}

bool ParseEndRecord(const std::uint8_t* p, EndRecord& out) {
    Cursor c(p, kEndSize);
    if (c.U32() != kEndSignature) return false;
    out.disk = c.U16();
    out.directory_disk = c.U16();
    out.on_disk = c.U16();
    out.count = c.U16();
    out.size = c.U32();
    out.offset = c.U32();
    out.comment_size = c.U16();
    return true;
}

bool ParseZip64End(const std::uint8_t* p, Zip64End& out) {
    Cursor c(p, kZip64EndSize);
    if (c.U32() != kZip64EndSignature) return false;
    out.record_size = c.U64();
    out.made_by = c.U16();
    out.needed = c.U16();
    out.disk = c.U32();
    out.directory_disk = c.U32();
    out.on_disk = c.U64();
    out.count = c.U64();
    out.size = c.U64();
    out.offset = c.U64();
    return true;
}

bool ParseZip64Locator(const std::uint8_t* p, Zip64Locator& out) {
    Cursor c(p, kZip64LocatorSize);
    if (c.U32() != kZip64LocatorSignature) return false;
    out.disk = c.U32();
    out.offset = c.U64();
    out.disks = c.U32();
    return true;
}

void PutEndRecords(Writer& out, std::uint64_t count, std::uint64_t offset, std::uint64_t size,
                   std::string_view comment, bool force_zip64) {
    if (force_zip64 || count >= kMax16 || offset >= kMax32 || size >= kMax32) {
        out.U32(kZip64EndSignature);
        out.U64(kZip64EndRecordSize);
        out.U16(kMadeByUnix);
        out.U16(45);
        out.U32(0);
        out.U32(0);
        out.U64(count);
        out.U64(count);
        out.U64(size);
        out.U64(offset);
        out.U32(kZip64LocatorSignature);
        out.U32(0);
        out.U64(offset + size);
        out.U32(1);
    }
    const auto short_count = static_cast<std::uint16_t>(count >= kMax16 ? kMax16 : count);
    out.U32(kEndSignature);
    out.U16(0);
    out.U16(0);
    out.U16(short_count);
    out.U16(short_count);
    out.U32(size >= kMax32 ? kMax32 : static_cast<std::uint32_t>(size));
    out.U32(offset >= kMax32 ? kMax32 : static_cast<std::uint32_t>(offset));
    out.U16(static_cast<std::uint16_t>(comment.size()));
    out.Text(comment);
}

Status FindEndRecords(const ByteSource& file, std::vector<EndCandidate>& candidates) {
    candidates.clear();
    const std::uint64_t tail_size = std::min<std::uint64_t>(file.Size(), kEndSearch);
    if (tail_size < kEndSize) return MissingEndRecord(file);
    std::vector<std::uint8_t> tail(tail_size);
    const std::uint64_t tail_at = file.Size() - tail_size;
    if (const Status s = ReadStatus(file, tail_at, tail.size(), tail.data(), "the end record"); s.Failed()) return s;
    for (const auto& [at, exact] : SearchEndRecords(tail)) {
        candidates.push_back(ReadCandidate(file, tail_at + at, &tail[at], exact));
        for (const EndReading& reading : candidates.back().readings) {
            const Code code = reading.status.code;
            if (code != Code::kOk && code != Code::kDamaged) return reading.status;
        }
    }
    if (candidates.empty()) return MissingEndRecord(file);
    return Ok();
}

}  // namespace arcwell::zipformat
