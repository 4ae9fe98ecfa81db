// A buffered writer to a file at a position: records and data gather in memory and go out in
// large positional writes. The first failure is remembered with its errno.
#ifndef CMPRLIB_OUTPUT_H
#define CMPRLIB_OUTPUT_H

#include "ZipNames.h"
#include "arcwell/journal.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace cmpr {

class Output {
public:
    Output(int fd, std::uint64_t position) : fd_(fd), position_(position) {}

    // Appends bytes at the current position.
    bool Write(const void* data, std::size_t length);
    bool Write(const Bytes& bytes) { return Write(bytes.data(), bytes.size()); }

    // Writes runs of bytes one after another at the current position, from where they stand
    // (the buffer written out first): a directory of many records goes without a copy.
    using Run = std::span<const std::uint8_t>;
    bool WriteRuns(std::span<const Run> runs);

    // Writes out what is buffered.
    bool Flush();

    // Writes bytes at an earlier position (a header patched once its data are written).
    bool WriteAt(std::uint64_t position, const void* data, std::size_t length);

    // Drops what was written from an earlier position on and goes on there.
    bool Rewind(std::uint64_t position);

    // Goes on past length bytes written straight to the file at the current position (the
    // buffer must be empty: Flush first).
    void Advance(std::uint64_t length) { position_ += length; }

    std::uint64_t Position() const { return position_ + buffer_.size(); }
    int Error() const { return error_; }
    int fd() const { return fd_; }

private:
    static constexpr std::size_t kBufferSize = 1 << 20;

    bool Fail(int error);

    int fd_;
    std::uint64_t position_;  // where the buffer goes
    Bytes buffer_;
    int error_ = 0;
};

// Writes all of data at offset; answers 0 or the errno of the failure.
using arcwell::WriteAllAt;

// The result code for a failed write's errno.
int WriteFailure(int error);

}  // namespace cmpr

#endif
