// Reading the central directory piece by piece.
#include "DirectoryReader.h"

#include <algorithm>
#include <cstring>

namespace xtrc {

DirectoryReader::DirectoryReader(const ArchiveFile& file, std::uint64_t start, std::uint64_t size)
    : file_(file), next_(start), left_(size) {}

Status DirectoryReader::Need(std::size_t length, const unsigned char*& at) {
    if (length > left_ || length > kPiece) return Damaged("a record runs past the central directory");
    if (back_ - front_ < length) {
        if (!buffer_) buffer_.reset(new unsigned char[kPiece]);
        std::memmove(buffer_.get(), buffer_.get() + front_, back_ - front_);
        back_ -= front_;
        front_ = 0;
        const std::size_t more = static_cast<std::size_t>(
            std::min<std::uint64_t>(kPiece - back_, left_ - back_));
        if (const std::int32_t code = file_.ReadAt(next_, more, buffer_.get() + back_)) {
            if (code == XTRC_ERR_DAMAGED) return Damaged("the central directory runs past the end of the file");
            return Fail(code);
        }
        next_ += more;
        back_ += more;
    }
    at = buffer_.get() + front_;
    return Ok();
}

Status DirectoryReader::Skip(std::uint64_t length) {
    const unsigned char* ignored = nullptr;
    if (length > kPiece) return Damaged("a record runs past the central directory");
    if (const Status s = Need(static_cast<std::size_t>(length), ignored); s.Failed()) return s;
    front_ += static_cast<std::size_t>(length);
    left_ -= length;
    return Ok();
}

}  // namespace xtrc
