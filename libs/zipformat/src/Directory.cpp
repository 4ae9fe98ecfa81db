// Reading the central directory: placing it (with data before the archive), reading its
// records piece by piece, and choosing among the end records.
#include "arcwell/zipformat/Directory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace arcwell::zipformat {

namespace {

constexpr std::uint64_t kWrap16 = 0x10000;

std::string EntryText(std::uint64_t number) { return "entry " + std::to_string(number); }

// The directory's bytes, read in pieces of a fixed size as the records are parsed, so that
// memory never follows the size the end records declare.
class PieceReader {
public:
    // Room for the largest record: 46 bytes and three fields of up to 65,535 bytes each.
    static constexpr std::size_t kPiece = 256 * 1024;

    // A directory the source holds in memory is read where it stands, not copied piece by piece.
    PieceReader(const ByteSource& file, std::uint64_t start, std::uint64_t size)
        : file_(file), next_(start), left_(size) {
        if (size <= SIZE_MAX) data_ = file.View(start, static_cast<std::size_t>(size));
        if (data_ != nullptr) {
            back_ = static_cast<std::size_t>(size);
            next_ += size;
        }
    }

    std::uint64_t Left() const { return left_; }

    // Sets at to the next length bytes (at most kPiece, at most Left()), reading what is missing.
    // Most records stand whole in the piece read: they cost two comparisons here, inline.
    Status Need(std::size_t length, const std::uint8_t*& at) {
        if (length <= left_ && length <= back_ - front_) {
            at = data_ + front_;
            return Ok();
        }
        return Refill(length, at);
    }

    // Passes over length bytes (at most Left()).
    Status Skip(std::uint64_t length) {
        if (length <= left_ && length <= back_ - front_) {
            front_ += static_cast<std::size_t>(length);
            left_ -= length;
            return Ok();
        }
        const std::uint8_t* ignored = nullptr;
        if (length > kPiece) return Damaged("a record runs past the central directory");
        if (const Status s = Need(static_cast<std::size_t>(length), ignored); s.Failed()) return s;
        front_ += static_cast<std::size_t>(length);
        left_ -= length;
        return Ok();
    }

private:
    Status Refill(std::size_t length, const std::uint8_t*& at) {
        if (length > left_ || length > kPiece) return Damaged("a record runs past the central directory");
        if (back_ - front_ < length) {
            if (!buffer_) data_ = (buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kPiece)).get();
            std::memmove(buffer_.get(), buffer_.get() + front_, back_ - front_);
            back_ -= front_;
            front_ = 0;
            const auto more = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece - back_, left_ - back_));
            if (const Code code = file_.ReadAt(next_, more, buffer_.get() + back_); code != Code::kOk) {
                if (code == Code::kDamaged) return Damaged("the central directory runs past the end of the file");
                return Fail(code);
            }
            next_ += more;
            back_ += more;
        }
        at = data_ + front_;
        return Ok();
    }

    const ByteSource& file_;
    std::uint64_t next_;  // file offset of the first byte not yet in the buffer
    std::uint64_t left_;  // directory bytes from the front of the buffer on
    std::unique_ptr<std::uint8_t[]> buffer_;
    const std::uint8_t* data_ = nullptr;  // buffer_, or the whole directory where the source holds it
    std::size_t front_ = 0, back_ = 0;    // the bytes held: data_[front_, back_)
};

// What the records must agree with while they are read.
struct Frame {
    const ByteSource& file;
    DirectoryLocation location;
    Placement place;
};

// Whether the file holds every disk of the set that location calls the archive one disk of,
// so that the records' disk numbers and offsets place each entry in it.
bool ReadsWhole(const ByteSource& file, const DirectoryLocation& location) {
    return location.of_a_set && location.disk_agreed && location.disk > 0 && file.Disks() == location.disk + 1ull;
}

// Parses the record in front of reader as entry number (from 1) and passes it over.
Status ParseNext(PieceReader& reader, std::uint64_t number, CentralRecord& record, const std::uint8_t*& raw) {
    if (reader.Left() < kCentralSize) return Damaged(EntryText(number) + "'s record runs past the central directory");
    if (const Status s = reader.Need(kCentralSize, raw); s.Failed()) return s;
    const std::size_t length = kCentralSize + Le16(raw + 28) + Le16(raw + 30) + Le16(raw + 32);
    if (reader.Left() >= length)
        if (const Status s = reader.Need(length, raw); s.Failed()) return s;
    return ParseCentralRecord(raw, static_cast<std::size_t>(std::min<std::uint64_t>(reader.Left(), length)), number,
                              record);
}

// Moves the entry by the shift and checks that its local header and data lie in the file
// before the central directory.
Status PlaceEntry(const Frame& frame, std::uint64_t number, CentralRecord& record) {
    const Placement& p = frame.place;
    if (record.local_offset > p.start || p.start - record.local_offset < p.shift + kLocalSize)
        return Damaged(EntryText(number) + "'s local header lies past the start of the central directory");
    record.local_offset += p.shift;
    if (record.compressed_size > p.start - record.local_offset - kLocalSize)
        return Damaged(EntryText(number) + "'s data runs into the central directory");
    return Ok();
}

// A shift must land the first entry on its local header; else the directory's declared
// offset and size lie, and no data before the archive explains them.
Status CheckShift(const Frame& frame, const CentralRecord& first) {
    if (frame.place.shift == 0) return Ok();
    std::uint8_t signature[4];
    const Code code = frame.file.ReadAt(first.local_offset, sizeof signature, signature);
    if (code != Code::kOk && code != Code::kDamaged) return Fail(code);
    if (code == Code::kOk && Le32(signature) == kLocalSignature) return Ok();
    return Damaged("the central directory stands " + std::to_string(frame.place.shift) +
                   " bytes past its declared offset, and no data before the archive explains it");
}

// Whether found records fill a directory whose end record counts count. A 16-bit count
// that wrapped (65,536 entries or more, written without zip64 records) differs from the
// number by a multiple of 65,536; one saturated at 65,535 stands for any number from there.
bool CountHolds(const DirectoryLocation& location, std::uint64_t found) {
    if (found == location.count) return true;
    if (!location.count_may_wrap || found < location.count) return false;
    return (found - location.count) % kWrap16 == 0 || location.count == kMax16;
}

// Where the directory stands when it ends where the (zip64) end record stands: offsets count
// from the start of the archive, and data put before it moves everything by the distance
// between where the directory stands and its declared offset.
Status PlaceBeforeEnd(const DirectoryLocation& location, Placement& place) {
    if (location.size > location.end) return Damaged("the central directory's size runs past the start of the file");
    place.start = location.end - location.size;
    place.length = location.size;
    if (location.offset > place.start) return Damaged("the central directory's offset lies past where the directory ends");
    place.shift = place.start - location.offset;
    place.at_offset = false;
    return Ok();
}

// Where the directory stands when it starts at its declared offset, whatever its declared
// size: bytes between its records and the end record, or a size that is wrong.
Status PlaceAtOffset(const DirectoryLocation& location, Placement& place) {
    if (location.offset > location.end) return Damaged("the central directory's offset lies past where the directory ends");
    place.start = location.offset;
    place.length = location.end - location.offset;
    place.shift = 0;
    place.at_offset = true;
    return Ok();
}

// Checks that the directory can hold the entries counted, and that the caller's list can.
Status CheckCount(const DirectoryLocation& location, std::uint64_t length, const ReadOptions& options) {
    if (location.count > length / kCentralSize)
        return Damaged("the end record counts " + std::to_string(location.count) +
                       " entries, more than a central directory of " + std::to_string(length) + " bytes can hold");
    if (location.count > options.max_entries) return Fail(Code::kTooMany);
    return Ok();
}

// What was odd in where the directory stood, once its records held.
void WarnOfPlace(const Frame& frame, std::uint64_t records_end, std::vector<std::string>& warnings) {
    const Placement& p = frame.place;
    if (p.shift > 0)
        warnings.push_back(std::to_string(p.shift) +
                           " bytes of other data stand before the archive; its offsets count from where it starts");
    if (!p.at_offset) return;
    const std::uint64_t taken = records_end - p.start;
    if (taken != frame.location.size)
        warnings.push_back("the end records give the central directory's size as " +
                           std::to_string(frame.location.size) + " bytes; its records take " + std::to_string(taken));
    if (records_end < frame.location.end)
        warnings.push_back(std::to_string(frame.location.end - records_end) +
                           " bytes stand between the central directory and the end record");
}

// The outcome of one reading: its status, the records it found, and its warnings.
struct Attempt {
    Status status;
    std::uint64_t found = 0;
    std::vector<std::string> warnings;
    DirectoryLocation location;
    Placement place;
};

// Reads the records of a directory placed in frame into visitor. A record that does not
// start with its signature ends the records: the end of a directory placed at its offset,
// bytes after the counted ones in one placed before the end record, or a missing record.
void ReadPlaced(const Frame& frame, RecordVisitor& visitor, const ReadOptions& options, Attempt& attempt) {
    const DirectoryLocation& location = frame.location;
    attempt.found = 0;
    if (attempt.status = CheckCount(location, frame.place.length, options); attempt.status.Failed()) return;
    PieceReader reader(frame.file, frame.place.start, frame.place.length);
    std::uint64_t& found = attempt.found;
    // A failure is kept in attempt; a success, once a record, is not copied about.
    const auto failed = [&](Status status) {
        if (!status.Failed()) return false;
        attempt.status = std::move(status);
        return true;
    };
    for (; reader.Left() > 0; ++found) {
        const std::uint8_t* raw = nullptr;
        if (reader.Left() < 4 || reader.Need(4, raw).Failed() || Le32(raw) != kCentralSignature) {
            if (CountHolds(location, found) && frame.place.at_offset) break;
            if (CountHolds(location, found))
                attempt.status = Damaged(std::to_string(reader.Left()) +
                                         " bytes after the last entry of the central directory are no record");
            else
                attempt.status = Damaged(EntryText(found + 1) + " of the central directory has no record signature");
            return;
        }
        if (found == options.max_entries) {
            attempt.status = Fail(Code::kTooMany);
            return;
        }
        CentralRecord record;
        if (failed(ParseNext(reader, found + 1, record, raw))) return;
        // Of a set read whole, an entry's offset counts from the start of its disk; of a
        // set read alone, every entry must start on the disk this file is.
        if (ReadsWhole(frame.file, location) && record.disk != kMax16) {
            if (record.disk > location.disk) {
                attempt.status = Damaged(EntryText(found + 1) + " starts on disk " + std::to_string(record.disk + 1) +
                                         " of a set of " + std::to_string(location.disk + 1) + " disks");
                return;
            }
            record.local_offset += frame.file.DiskStart(record.disk);
        } else if (location.of_a_set && record.disk != kMax16 && record.disk != location.disk) {
            // A disk that both end records give is a set's, its volume named; else damage.
            const std::string volume =
                location.disk_agreed ? frame.file.VolumeOfDisk(record.disk, location.disk) : std::string();
            if (!volume.empty())
                attempt.status = Status{Code::kMissingVolume, "volume " + volume + " is missing"};
            else
                attempt.status = Damaged(EntryText(found + 1) + " starts on disk " + std::to_string(record.disk + 1) +
                                         " of a set, and this file is disk " + std::to_string(location.disk + 1));
            return;
        }
        if (failed(PlaceEntry(frame, found + 1, record))) return;
        if (found == 0)
            if (failed(CheckShift(frame, record))) return;
        if (failed(visitor.Take(record, raw, found + 1))) {
            attempt.status.code = Code::kStopped;
            return;
        }
        if (failed(reader.Skip(record.length))) return;
    }
    if (!CountHolds(location, found)) {
        attempt.status = Damaged("the end record counts " + std::to_string(location.count) +
                                 " entries, the central directory holds " + std::to_string(found));
        return;
    }
    attempt.status = Ok();
    attempt.place = frame.place;
    WarnOfPlace(frame, frame.place.start + frame.place.length - reader.Left(), attempt.warnings);
}

bool Retries(const Status& status) { return status.code == Code::kDamaged || status.code == Code::kTooMany; }

// Reads the records of one reading of an end record: the directory right before the end
// record first (as writers put it, data before the archive explained by a shift), then at
// its declared offset, where peers look when the declared size is wrong or bytes stand
// between the directory and the end record. Answers the first placement's failure when
// neither holds; visitor is then cleared.
void ReadRecords(const ByteSource& file, const EndReading& reading, RecordVisitor& visitor, const ReadOptions& options,
                 Attempt& attempt) {
    DirectoryLocation location = reading.location;
    if (ReadsWhole(file, location)) {
        // The directory's offset counts from the start of the disk it starts on.
        if (location.directory_disk > location.disk) {
            attempt.status = Damaged("the central directory starts on disk " + std::to_string(location.directory_disk + 1ull) +
                                     " of a set of " + std::to_string(location.disk + 1ull) + " disks");
            return;
        }
        location.offset += file.DiskStart(location.directory_disk);
        location.disks = file.Disks();
    }
    Frame before{file, location, {}};
    attempt.status = PlaceBeforeEnd(location, before.place);
    if (!attempt.status.Failed()) ReadPlaced(before, visitor, options, attempt);
    if (!Retries(attempt.status)) return;
    visitor.Clear();
    Frame at_offset{file, location, {}};
    if (!reading.may_stand_apart || location.count == 0 || PlaceAtOffset(location, at_offset.place).Failed() ||
        at_offset.place.start == before.place.start)
        return;
    Attempt second;
    ReadPlaced(at_offset, visitor, options, second);
    if (second.status.Failed()) {
        visitor.Clear();
        if (!Retries(second.status)) attempt = std::move(second);
        return;
    }
    attempt = std::move(second);
}

// Reads the directory that one end record declares, trying its readings in turn; answers
// the first that holds with the warnings of its reading and placement, or the failure of the
// first reading.
Attempt ReadCandidate(const ByteSource& file, const EndCandidate& candidate, RecordVisitor& visitor,
                      const ReadOptions& options) {
    Attempt first_failure;
    for (const EndReading& reading : candidate.readings) {
        Attempt attempt;
        attempt.status = reading.status;
        if (!attempt.status.Failed()) ReadRecords(file, reading, visitor, options, attempt);
        if (!attempt.status.Failed()) {
            if (!ReadsWhole(file, reading.location))
                attempt.warnings.insert(attempt.warnings.begin(), reading.set_warnings.begin(),
                                        reading.set_warnings.end());
            attempt.warnings.insert(attempt.warnings.begin(), reading.warnings.begin(), reading.warnings.end());
            attempt.location = reading.location;
            if (ReadsWhole(file, reading.location)) attempt.location.disks = file.Disks();
            return attempt;
        }
        visitor.Clear();
        if (attempt.status.code != Code::kDamaged) return attempt;
        if (!first_failure.status.Failed()) first_failure = std::move(attempt);
    }
    return first_failure;
}

// Says which end records were passed over for the one taken: those tried before it, and
// those inside its comment.
void WarnOfPassedOver(const std::vector<EndCandidate>& candidates, std::size_t tried, std::size_t taken,
                      std::vector<std::string>& warnings) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const EndCandidate& other = candidates[i];
        if (i == taken) continue;
        const bool in_comment = candidates[taken].exact && other.at > candidates[taken].at;
        if (i >= tried && !in_comment) continue;
        warnings.push_back("an end record signature at offset " + std::to_string(other.at) +
                           (in_comment ? " inside the archive comment" : "") + " was passed over");
    }
}

// Keeps the reading of the end record taken, and what follows its comment. Zeros there are a
// block's padding and no news; other bytes are named, as a writer would not keep them.
void Take(const ByteSource& file, const std::vector<EndCandidate>& candidates, std::size_t index,
          Attempt&& attempt, DirectoryFound& found) {
    found.end = candidates[index];
    found.location = attempt.location;
    found.placement = attempt.place;
    found.entries = attempt.found;
    found.warnings = std::move(attempt.warnings);
    const std::uint64_t end = found.end.at + kEndSize + found.end.comment_size;
    if (found.end.exact || end >= file.Size()) return;
    found.after_end = file.Size() - end;  // under kEndSearch: the end record stands in the last bytes
    std::vector<std::uint8_t> after(static_cast<std::size_t>(found.after_end));
    found.after_end_zeros = file.ReadAt(end, after.size(), after.data()) == Code::kOk &&
                            std::all_of(after.begin(), after.end(), [](std::uint8_t b) { return b == 0; });
    if (!found.after_end_zeros)
        found.warnings.push_back(std::to_string(found.after_end) +
                                 " bytes after the end record are no part of the archive");
}

// Has the file take in the other disks of the set that the first end record calls the
// archive one disk of, and finds the end records again over the whole set when it did.
Status GatherSet(const ByteSource& file, std::vector<EndCandidate>& candidates) {
    if (candidates.empty() || candidates.front().readings.empty()) return Ok();
    const EndReading& reading = candidates.front().readings.front();
    const DirectoryLocation& location = reading.location;
    if (reading.status.Failed() || !location.of_a_set || location.disk == 0 || !location.disk_agreed ||
        ReadsWhole(file, location))
        return Ok();
    const std::uint32_t held = file.Disks();
    if (const Status s = file.GatherDisks(location.disk); s.Failed()) return s;
    if (file.Disks() == held) return Ok();
    return FindEndRecords(file, candidates);
}

Status Choose(const ByteSource& file, RecordVisitor& visitor, const ReadOptions& options, DirectoryFound& found) {
    std::vector<EndCandidate> candidates;
    if (const Status s = FindEndRecords(file, candidates); s.Failed()) return s;
    if (const Status s = GatherSet(file, candidates); s.Failed()) return s;
    // An empty directory is taken only when no candidate lists entries, and none that
    // declares entries failed outside its comment: the signature of an end record with
    // nothing before it is easily found in a comment or in data. Once an empty one that ends
    // the file exactly holds, what follows it is its comment.
    std::size_t empty = candidates.size();
    Attempt empty_attempt;
    Status first_failure;
    std::vector<std::uint64_t> failed_declaring;
    std::size_t tried = 0;
    std::uint64_t nearest = 0;  // the end record signature nearest the end of the file
    for (const EndCandidate& candidate : candidates) nearest = std::max(nearest, candidate.at);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const EndCandidate& candidate = candidates[i];
        ++tried;
        if (empty < candidates.size() && candidates[empty].exact && candidate.at > candidates[empty].at) continue;
        // A comment cut short makes the last end record unreadable; one further back is not
        // taken in its place, as readers would then disagree on what the archive holds.
        if (candidate.truncated) {
            Status cut = Damaged("the end record's comment runs past the end of the file");
            if (candidate.at == nearest) return cut;
            if (!first_failure.Failed()) first_failure = std::move(cut);
            continue;
        }
        Attempt attempt = ReadCandidate(file, candidate, visitor, options);
        if (!attempt.status.Failed() && attempt.found > 0) {
            WarnOfPassedOver(candidates, tried - 1, i, attempt.warnings);
            Take(file, candidates, i, std::move(attempt), found);
            return Ok();
        }
        if (!attempt.status.Failed()) {
            if (empty == candidates.size()) {
                empty = i;
                empty_attempt = std::move(attempt);
            }
            continue;
        }
        visitor.Clear();
        if (attempt.status.code != Code::kDamaged) return attempt.status;
        if (candidate.declared > 0) failed_declaring.push_back(candidate.at);
        if (!first_failure.Failed()) first_failure = std::move(attempt.status);
    }
    if (empty == candidates.size()) return first_failure;
    for (const std::uint64_t at : failed_declaring)
        if (!(candidates[empty].exact && at > candidates[empty].at)) return first_failure;
    WarnOfPassedOver(candidates, tried, empty, empty_attempt.warnings);
    Take(file, candidates, empty, std::move(empty_attempt), found);
    return Ok();
}

}  // namespace

Status ReadDirectory(const ByteSource& file, RecordVisitor& visitor, const ReadOptions& options,
                     DirectoryFound& found) {
    found = DirectoryFound{};
    try {
        return Choose(file, visitor, options, found);
    } catch (const std::bad_alloc&) {
        visitor.Clear();
        return Fail(Code::kMemory);
    }
}

}  // namespace arcwell::zipformat
