// Finding an archive's central directory from the records at its end, and reading its records.
//
// Both libraries read a directory through ReadDirectory, so they make the same choice of end
// record and placement on every archive: the farthest end record whose comment reaches the end
// of the file first, one that lists entries before an empty one, the end records passed over
// said as warnings.
#ifndef ARCWELL_ZIPFORMAT_DIRECTORY_H
#define ARCWELL_ZIPFORMAT_DIRECTORY_H

#include "arcwell/zipformat/Cursor.h"
#include "arcwell/zipformat/Records.h"
#include "arcwell/zipformat/Status.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace arcwell::zipformat {

// A file read at offsets.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads length bytes at offset into into. Answers kOk, kDamaged (the range is not inside
    // the file; no reason given), kRead or kMemory.
    virtual Code ReadAt(std::uint64_t offset, std::size_t length, std::uint8_t* into) const = 0;
    // The length bytes at offset where the source holds them in memory, for as long as the
    // source lives; nullptr when it does not (they are then read with ReadAt).
    virtual const std::uint8_t* View(std::uint64_t /*offset*/, std::size_t /*length*/) const { return nullptr; }

    // The disks of a set that the file holds, one after another from offset 0; one for a
    // single file (a set cut into pieces of bytes is one disk).
    virtual std::uint32_t Disks() const { return 1; }
    // Where disk (from 0, below Disks()) starts in the file.
    virtual std::uint64_t DiskStart(std::uint32_t) const { return 0; }
    // Called when the end records call the archive disk last (from 0) of a set and the file
    // holds another number of disks. The source may take in the set's other disks, so that
    // Disks() becomes last + 1 and the directory is read over all of them; or answer Ok as it
    // is, the file then read alone (every entry must start on its disk). Answers Ok, or
    // kMissingVolume (the reason names the volume), kRead or kMemory.
    virtual Status GatherDisks(std::uint32_t /*last*/) const { return Ok(); }
    // The name of the volume that holds disk of a set whose last disk is last, when the file
    // knows how its set's volumes are named; else empty.
    virtual std::string VolumeOfDisk(std::uint32_t /*disk*/, std::uint32_t /*last*/) const { return {}; }
};

// Bytes in memory as a ByteSource.
class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    Code ReadAt(std::uint64_t offset, std::size_t length, std::uint8_t* into) const override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// The end of central directory record.
struct EndRecord {
    std::uint16_t disk = 0;            // this disk's number
    std::uint16_t directory_disk = 0;  // the disk the directory starts on
    std::uint16_t on_disk = 0;         // entries on this disk
    std::uint16_t count = 0;           // entries in all
    std::uint32_t size = 0;            // of the directory
    std::uint32_t offset = 0;          // of its first record
    std::uint16_t comment_size = 0;
};

// The zip64 end record, without its extensible data.
struct Zip64End {
    std::uint64_t record_size = kZip64EndRecordSize;  // past its size field
    std::uint16_t made_by = kMadeByUnix;
    std::uint16_t needed = 45;
    std::uint32_t disk = 0;
    std::uint32_t directory_disk = 0;
    std::uint64_t on_disk = 0;
    std::uint64_t count = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
};

// The zip64 locator, between the zip64 end record and the end record.
struct Zip64Locator {
    std::uint32_t disk = 0;     // of the zip64 end record
    std::uint64_t offset = 0;   // of the zip64 end record
    std::uint32_t disks = 1;    // in the set
};

// Each parser reads a record of its fixed size at p (the caller checked the bounds); false when
// its signature is not there.
bool ParseEndRecord(const std::uint8_t* p, EndRecord& out);
bool ParseZip64End(const std::uint8_t* p, Zip64End& out);
bool ParseZip64Locator(const std::uint8_t* p, Zip64Locator& out);

// Appends the end records of a directory of count records, size bytes long, at offset: the
// zip64 end record and its locator when a field overflows (or force_zip64), then the end
// record with the comment (at most 65,535 bytes).
void PutEndRecords(Writer& out, std::uint64_t count, std::uint64_t offset, std::uint64_t size,
                   std::string_view comment, bool force_zip64 = false);

// Where the central directory stands, as one set of end records declares it.
struct DirectoryLocation {
    std::uint64_t count = 0;   // entries
    std::uint64_t size = 0;    // bytes of the central directory
    std::uint64_t offset = 0;  // declared offset of its first record
    std::uint64_t end = 0;     // where the directory ends in the file: the (zip64) end record
    bool count_may_wrap = false;  // the count is the 16-bit one of the end record
    bool of_a_set = false;        // the records call the archive one disk of a set
    std::uint32_t disk = 0;       // and this file that disk: every entry must start on it
    std::uint64_t end_record = 0;  // where the end record (with the archive comment) stands
    bool zip64 = false;            // the location comes from a zip64 end record
    std::uint32_t directory_disk = 0;  // the disk the directory starts on, of a set
    std::uint32_t disks = 1;       // the disks read: more than one when the set was read whole
    bool disk_agreed = true;       // the end record gives this disk as the zip64 end record does
};

// One way of reading an end record: where it puts the directory (through its zip64 records,
// or through its own fields), why that cannot be believed, and what was odd in it.
struct EndReading {
    DirectoryLocation location;
    Status status;
    std::vector<std::string> warnings;
    std::vector<std::string> set_warnings;  // what the disk fields say: not said of a set read whole
    // Whether the directory may stand at its declared offset, away from the end record: not
    // when bytes that look like a locator stand between them, which would then be left over.
    bool may_stand_apart = true;
};

// One end record found near the end of the file, with its readings in the order they are to
// be tried: through the zip64 records when a locator stands before it, then through its own
// fields (bytes that only look like a locator).
struct EndCandidate {
    std::uint64_t at = 0;        // where the end record stands
    std::uint64_t declared = 0;  // the entries its own count declares
    std::uint16_t comment_size = 0;
    bool exact = false;          // its comment reaches exactly to the end of the file
    bool truncated = false;      // its comment runs past the end of the file
    std::vector<EndReading> readings;
};

constexpr std::size_t kMaxEndCandidates = 16;

// Looks for end records over the last 65,557 bytes, and reads the zip64 end record that a
// zip64 locator before one points to. Candidates come in the order they are to be tried:
// first those whose comment reaches exactly to the end of the file, the one farthest from the
// end first (any later one stands inside its comment), then the others from the end
// backwards; at most kMaxEndCandidates. Answers Ok, kNotZip (no end record, and the file does
// not start as an archive), kDamaged ("the end of central directory record is missing"),
// kRead or kMemory.
Status FindEndRecords(const ByteSource& file, std::vector<EndCandidate>& candidates);

// Where a directory is read from: start and length in the file, and the shift that data put
// before the archive gave every offset.
struct Placement {
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    std::uint64_t shift = 0;
    bool at_offset = false;  // placed at its declared offset: the records end where they end
};

// What the records go to as they are read and checked, one by one in the archive's order.
class RecordVisitor {
public:
    virtual ~RecordVisitor() = default;
    // Takes entry number (from 1): its record with local_offset already moved by the shift,
    // and raw, its stored bytes (record.length of them, valid during the call only). A failure
    // stops the reading with kStopped; the visitor keeps its own reason.
    virtual Status Take(const CentralRecord& record, const std::uint8_t* raw, std::uint64_t number) = 0;
    // Forgets every record taken: the directory they came from did not hold.
    virtual void Clear() = 0;
};

// How strictly a reader reads.
struct ReadOptions {
    // More entries than a caller's list can hold are refused with kTooMany rather than read.
    std::uint64_t max_entries = std::numeric_limits<std::uint64_t>::max();
};

// What was taken: the end record, the reading and placement of the directory, what it held.
struct DirectoryFound {
    EndCandidate end;
    DirectoryLocation location;
    Placement placement;
    std::uint64_t entries = 0;
    std::vector<std::string> warnings;  // what was odd but could be read, a short sentence each
    // Bytes after the end record's comment, no part of the archive: zeros (a tape block's
    // padding, as bsdtar writes it) or other data (appended text), which a warning names.
    std::uint64_t after_end = 0;
    bool after_end_zeros = true;
};

// Reads the directory of file into visitor. The end records are tried as FindEndRecords
// orders them, and the first whose directory holds is taken (one with entries before an empty
// one, which is taken only when no candidate that declares entries failed outside its
// comment); each is read right before its end record (data before the archive explained by
// a shift) and then at its declared offset. Every count, offset and length is checked as each
// record comes: each entry's local header and data before the directory, on this disk of a
// set, the count of records as declared (a 16-bit count may have wrapped). When none holds,
// visitor is cleared and the failure of the first is answered.
// Of a set: when the first end record calls the archive a later disk of a set than the file
// holds, the file is asked to gather the set's disks (ByteSource::GatherDisks); over a whole
// set each entry's offset counts from the start of its disk, the directory's from the disk
// it starts on, and the disk fields are said in no warning.
// Answers Ok, kNotZip, kDamaged (with its reason), kTooMany, kRead, kMemory, kStopped or
// kMissingVolume.
Status ReadDirectory(const ByteSource& file, RecordVisitor& visitor, const ReadOptions& options,
                     DirectoryFound& found);

}  // namespace arcwell::zipformat

#endif
