// A window of the archive read ahead of the local headers: entries visited in the file's
// order find their header, and a small entry its data too, in bytes already read, so one
// read serves many entries.
#ifndef XTRC_READ_AHEAD_H
#define XTRC_READ_AHEAD_H

#include "ArchiveFile.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace xtrc {

class ReadAhead {
public:
    // How much a refill reads at most, and the largest span taken from a window whole.
    static constexpr std::size_t kWindow = 256 << 10;
    static constexpr std::size_t kTakeWhole = 64 << 10;

    // Sets span to the size bytes of file at offset, which must lie inside the file: a
    // pointer into the current window, which it keeps alive, after a refill at offset when
    // they are not all in it. Answers XTRC_OK, XTRC_ERR_MEMORY or what the read answered.
    std::int32_t Take(const ArchiveFile& file, std::uint64_t offset, std::size_t size,
                      std::shared_ptr<unsigned char[]>& span);

    // The bytes read by refills since the last call: what the windows held by spans cost.
    std::size_t TakeRead() { return std::exchange(read_, 0); }

private:
    std::shared_ptr<unsigned char[]> window_;
    std::uint64_t start_ = 0;
    std::size_t size_ = 0;
    std::size_t read_ = 0;
};

}  // namespace xtrc

#endif
