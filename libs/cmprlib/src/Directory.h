// The end records and the raw central directory of an archive CMPRLIB changes. The records are
// kept as stored, so that an add or a delete writes the others back byte for byte.
#ifndef CMPRLIB_DIRECTORY_H
#define CMPRLIB_DIRECTORY_H

#include "ZipNames.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cmpr {

// One central-directory record, its fields read out of the raw bytes. The bytes stay where
// they were read (in the directory read from the archive) until the record is changed or
// made anew; then the record holds its own copy.
struct CentralRecord {
    const std::uint8_t* Raw() const { return own.empty() ? shared : own.data(); }
    std::size_t RawLength() const { return length; }
    std::string_view Name() const {
        return {reinterpret_cast<const char*>(Raw()) + kCentralSize, Le16(Raw() + 28)};
    }
    // Takes a copy of the bytes, so that they can be changed.
    void Own() {
        if (own.empty()) own.assign(shared, shared + length);
    }

    const std::uint8_t* shared = nullptr;  // the whole record: fixed part, name, extra field, comment
    Bytes own;                             // or the record's own copy of it
    std::size_t length = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t dosStamp = 0;  // DOS date in the high 16 bits, time in the low
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;  // of the local header
};

// An archive's directory: its records in stored order, where the directory begins (where
// the entries' data end), the archive comment, and the bytes from the directory to the end of
// the file as they were read (the records point into them).
struct Directory {
    Directory() = default;
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    Directory(Directory&&) = default;
    Directory& operator=(Directory&&) = default;

    std::vector<CentralRecord> records;
    std::uint64_t start = 0;
    Bytes comment;
    std::unique_ptr<std::uint8_t[]> tail;
    std::size_t tailLength = 0;
};

// Reads the directory of the archive open at fd, size bytes long, as the format core reads
// it for both libraries (the same end record chosen, the same placements tried, every record
// checked against the file), with one rule of a writer's own: the end record must end the
// file, or the change would lose what follows it. Data before an archive whose offsets count
// from its own start shift every record's offset, which is then held (and written) as it
// stands in the file; of a set of disks, this file's is read when every entry starts on it
// (and is then written as the first). Answers CMPR_OK, CMPR_ERR_NOT_ZIP, CMPR_ERR_DAMAGED,
// CMPR_ERR_READ or CMPR_ERR_MEMORY, and on a failure leaves out empty. A file of 0 bytes reads
// as an empty archive.
int ReadDirectory(int fd, std::uint64_t size, Directory& out);

// Parses one central record at p (available bytes), pointing at it; answers its length, or 0
// when it is no whole record.
std::size_t ParseCentralRecord(const std::uint8_t* p, std::size_t available, CentralRecord& out);

// A record made of its own bytes.
CentralRecord RecordOf(Bytes bytes);

// Rewrites the local-header offset a record holds (in its fixed part or its zip64 extra).
// Answers false when the new offset needs a zip64 field the record lacks.
bool SetRecordOffset(CentralRecord& record, std::uint64_t offset);

// The end records for a directory of count records, size bytes long, starting at offset:
// the zip64 end record and locator when a field overflows (or zip64 is forced), then the
// end record with the comment.
Bytes EndRecords(std::uint64_t count, std::uint64_t offset, std::uint64_t size, const Bytes& comment);

// Reads exactly length bytes at offset; false on a read error or a short file.
bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t length);

}  // namespace cmpr

#endif
