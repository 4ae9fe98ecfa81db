// A libFuzzer target over what CMPRLIB reads from an archive it changes: the strict directory
// reader, the local-header scan of a repair, and repair and delete on the bytes as a file
// (a memory file named through /proc/self/fd).
#include "Directory.h"
#include "Scan.h"
#include "cmprlib.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fd = memfd_create("archive", 0);
    if (fd < 0) return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return 0;
    }
    cmpr::Directory directory;
    cmpr::ReadDirectory(fd, size, directory);
    cmpr::ScanArchive(data, size);
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    ZIPDELETEFILES(path.c_str(), "a", 0);
    ZIPREPARE(path.c_str(), 0);
    ZIPREPARE(path.c_str(), 0);
    close(fd);
    return 0;
}
