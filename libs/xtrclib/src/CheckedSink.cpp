// Counting, checking, writing and reporting an entry's decoded bytes.
#include "CheckedSink.h"

#include "Settings.h"
#include "xtrclib.h"

#include <cerrno>
#include <libdeflate.h>
#include <unistd.h>

namespace xtrc {

std::int32_t WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return errno == ENOSPC || errno == EDQUOT ? XTRC_ERR_DISK_FULL : XTRC_ERR_WRITE;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return XTRC_OK;
}

bool Notify(UINT message, WPARAM wParam, const std::string& text) {
    return SendMessage(ReceivingWindow(), message, wParam,
                       reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

CheckedSink::CheckedSink(std::uint64_t size, const std::string& path, bool progress)
    : size_(size), path_(path), progress_(progress) {}

std::int32_t CheckedSink::Take(const unsigned char* data, std::size_t size) {
    if (size == 0) return XTRC_OK;
    if (size > size_ - total_) return XTRC_ERR_SIZE;
    total_ += size;
    crc_ = libdeflate_crc32(crc_, data, size);
    if (fd_ >= 0) {
        if (const std::int32_t code = WriteAll(fd_, data, size)) return code;
    } else if (text_) {
        text_->append(reinterpret_cast<const char*>(data), size);
    }
    if (!progress_ || total_ == size_) return XTRC_OK;
    const int percent = static_cast<int>(total_ * 100 / size_);
    if (percent < sent_ + kProgressStep) return XTRC_OK;
    sent_ = percent;
    return Progress(percent) ? XTRC_ERR_STOPPED : XTRC_OK;
}

bool CheckedSink::Progress(int percent) {
    if (percents_) {
        percents_->push_back(percent);
        return false;
    }
    return Notify(WM_UNZIP_EXPANDING, static_cast<WPARAM>(percent), path_);
}

std::int32_t CheckedSink::Finish(bool check_crc, std::uint32_t crc) {
    if (total_ != size_) return XTRC_ERR_SIZE;
    if (check_crc && crc_ != crc) return XTRC_ERR_CRC;
    if (progress_ && Progress(100)) return XTRC_ERR_STOPPED;
    return XTRC_OK;
}

}  // namespace xtrc
