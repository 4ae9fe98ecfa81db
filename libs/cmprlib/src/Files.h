// Reading the files that are added.
#ifndef CMPRLIB_FILES_H
#define CMPRLIB_FILES_H

#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <unistd.h>

namespace cmpr {

// Reads up to length bytes, as many as the file holds; -1 on a read error.
ssize_t ReadFull(int fd, std::uint8_t* buffer, std::size_t length);

// Closes a file descriptor when it goes.
class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() {
        if (fd_ >= 0) close(fd_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int fd_;
};

}  // namespace cmpr

#endif
