// One pread fills a window that the next local headers (and small entries' data) are taken
// from; the window goes once no span points into it.
#include "ReadAhead.h"

#include "xtrclib.h"

#include <algorithm>
#include <new>

namespace xtrc {

// A span wholly in the window aliases it; else a new window is read at offset, as large as
// kWindow or the span, cut at the file's end. The old window stays with the spans in it.
std::int32_t ReadAhead::Take(const ArchiveFile& file, std::uint64_t offset, std::size_t size,
                             std::shared_ptr<unsigned char[]>& span) {
    if (!window_ || offset < start_ || offset - start_ > size_ || size > size_ - (offset - start_)) {
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(std::max(size, kWindow), file.Size() - offset));
        window_.reset();
        try {
            window_ = std::make_shared_for_overwrite<unsigned char[]>(length);
        } catch (const std::bad_alloc&) {
            return XTRC_ERR_MEMORY;
        }
        if (const std::int32_t code = file.ReadAt(offset, length, window_.get())) {
            window_.reset();
            return code;
        }
        start_ = offset;
        size_ = length;
        read_ += length;
    }
    span = std::shared_ptr<unsigned char[]>(window_, window_.get() + (offset - start_));
    return XTRC_OK;
}

}  // namespace xtrc
