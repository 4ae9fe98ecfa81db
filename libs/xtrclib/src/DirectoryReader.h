// The central directory's bytes, read from the file in pieces of a fixed size as the records
// are parsed, so that memory never follows the size the end records declare.
#ifndef XTRC_DIRECTORY_READER_H
#define XTRC_DIRECTORY_READER_H

#include "ArchiveFile.h"
#include "Status.h"

#include <cstdint>
#include <memory>

namespace xtrc {

class DirectoryReader {
public:
    // Room for the largest record: 46 bytes and three fields of up to 65,535 bytes each.
    static constexpr std::size_t kPiece = 256 * 1024;

    // The size bytes of file from start on, none read yet.
    DirectoryReader(const ArchiveFile& file, std::uint64_t start, std::uint64_t size);

    // Bytes of the directory not yet skipped.
    std::uint64_t Left() const { return left_; }

    // Sets at to the next length bytes (at most kPiece, at most Left()), reading what is
    // missing. Answers XTRC_OK, XTRC_ERR_DAMAGED when the file is shorter, or XTRC_ERR_READ.
    Status Need(std::size_t length, const unsigned char*& at);

    // Passes over length bytes (at most Left()).
    Status Skip(std::uint64_t length);

private:
    const ArchiveFile& file_;
    std::uint64_t next_;  // file offset of the first byte not yet in the buffer
    std::uint64_t left_;  // directory bytes from the front of the buffer on
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t front_ = 0, back_ = 0;  // the bytes held: buffer_[front_, back_)
};

}  // namespace xtrc

#endif
