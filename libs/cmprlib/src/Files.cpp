// Reading the files that are added.
#include "Files.h"

#include <cerrno>

namespace cmpr {

ssize_t ReadFull(int fd, std::uint8_t* buffer, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = read(fd, buffer + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace cmpr
