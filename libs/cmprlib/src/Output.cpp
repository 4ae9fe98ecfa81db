// The buffered positional writer.
#include "Output.h"

#include "cmprlib.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace cmpr {

int WriteFailure(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return CMPR_ERR_NO_SPACE;
    case EFBIG: return CMPR_ERR_TOO_LARGE;
    case ENOMEM: return CMPR_ERR_MEMORY;
    default: return CMPR_ERR_WRITE;
    }
}

bool Output::Fail(int error) {
    if (error_ == 0) error_ = error;
    return false;
}

bool Output::Write(const void* data, std::size_t length) {
    if (error_ != 0) return false;
    if (buffer_.size() + length > kBufferSize) {
        if (!Flush()) return false;
        if (length >= kBufferSize) {
            if (int e = WriteAllAt(fd_, position_, data, length); e != 0) return Fail(e);
            position_ += length;
            return true;
        }
    }
    // Room for a whole buffer at once: growing it step by step would copy it over and over.
    if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
    const auto* p = static_cast<const std::uint8_t*>(data);
    buffer_.insert(buffer_.end(), p, p + length);
    return true;
}

bool Output::WriteRuns(std::span<const Run> runs) {
    if (!Flush()) return false;
    std::vector<iovec> pieces;
    for (const Run& run : runs) {
        if (!pieces.empty() && static_cast<const std::uint8_t*>(pieces.back().iov_base) + pieces.back().iov_len == run.data())
            pieces.back().iov_len += run.size();  // neighbours in memory go as one
        else
            pieces.push_back(iovec{const_cast<std::uint8_t*>(run.data()), run.size()});
    }
    std::size_t next = 0;
    while (next < pieces.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(pieces.size() - next, IOV_MAX));
        ssize_t n = pwritev(fd_, pieces.data() + next, count, static_cast<off_t>(position_));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(errno);
        if (n == 0) return Fail(ENOSPC);
        position_ += static_cast<std::uint64_t>(n);
        for (auto done = static_cast<std::size_t>(n); done > 0;) {  // past what went, a piece perhaps in part
            const std::size_t step = std::min(done, pieces[next].iov_len);
            pieces[next].iov_base = static_cast<std::uint8_t*>(pieces[next].iov_base) + step;
            pieces[next].iov_len -= step;
            done -= step;
            if (pieces[next].iov_len == 0) ++next;
        }
        while (next < pieces.size() && pieces[next].iov_len == 0) ++next;
    }
    return true;
}

bool Output::Flush() {
    if (error_ != 0) return false;
    if (buffer_.empty()) return true;
    if (int e = WriteAllAt(fd_, position_, buffer_.data(), buffer_.size()); e != 0) return Fail(e);
    position_ += buffer_.size();
    buffer_.clear();
    return true;
}

bool Output::WriteAt(std::uint64_t position, const void* data, std::size_t length) {
    if (!Flush()) return false;
    if (int e = WriteAllAt(fd_, position, data, length); e != 0) return Fail(e);
    return true;
}

bool Output::Rewind(std::uint64_t position) {
    if (error_ != 0) return false;
    if (position >= position_ && position - position_ <= buffer_.size()) {
        buffer_.resize(static_cast<std::size_t>(position - position_));  // keep what came before
    } else {
        buffer_.clear();
        position_ = position;
    }
    return true;
}

}  // namespace cmpr
