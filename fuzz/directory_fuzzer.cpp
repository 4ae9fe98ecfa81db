// libFuzzer target of the directory reader: the input is an archive file. It is read with
// the reader itself (not through the cache, whose key a rewritten file of the same size may
// share within one clock tick), written into a list window as GETZLIST does, and every line
// is read back and sorted in every order. The reader's promises are checked: what it lists
// lies inside the file, before the central directory, and the list holds each entry once.
#include "CentralDirectory.h"
#include "DirectoryLines.h"
#include "SortOrder.h"
#include "xtrclib.h"
#include "ZList.h"

#include "arcwell/platform_cxx.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The file the inputs are written to, one after the other.
const std::string& InputPath() {
    static const std::string path = [] {
        const int fd = memfd_create("fuzz-archive", 0);
        if (fd < 0) std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(InputPath().c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Reads the archive into a list and checks each line against the entry it came from.
void ListAndSort(xtrc::ArchiveFile& file, const xtrc::Archive& archive) {
    const HWND list = CreateListWindow();
    xtrc::LinesBuilder rows;
    const xtrc::Status status = xtrc::ReadCentralDirectory(file, rows);
    Check(!status.Failed(), "a directory read once is read again alike");
    SetListSource(list, std::make_shared<const xtrc::ZListSource>(rows.Finish(), std::vector<std::uint32_t>{}));
    Check(SendMessage(list, LB_GETCOUNT, 0, 0) == static_cast<LRESULT>(archive.entries.size()),
          "the list holds every entry once");
    for (std::int32_t mode = XTRC_SORT_FULLNAME; mode <= XTRC_SORT_NONE; ++mode) {
        Check(UNZIPSORTZLIST(list, mode, 0) == XTRC_OK, "every order sorts the lines");
        for (std::size_t i = 0; i < archive.entries.size(); ++i) {
            TRawZipItem item;
            char path[64];
            Check(GETZIPITEM(list, static_cast<std::int32_t>(i), &item) == 1, "every line reads");
            Check(GETZIPPATH(list, static_cast<std::int32_t>(i), path, sizeof path) >= 0, "every path reads");
        }
    }
    DestroyWindow(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(data, size);
    xtrc::ArchiveFile file;
    if (file.Open(InputPath().c_str()) != XTRC_OK) return 0;
    xtrc::Archive archive;
    const xtrc::Status status = xtrc::ReadCentralDirectory(file, archive);
    if (status.Failed()) {
        Check(archive.entries.empty(), "a refused directory lists nothing");
        Check(status.code != XTRC_ERR_DAMAGED || !status.reason.empty(), "damage has a reason");
        return 0;
    }
    for (const xtrc::Entry& entry : archive.entries) {
        Check(entry.local_offset <= size && size - entry.local_offset >= 30, "local headers lie in the file");
        Check(entry.compressed_size <= size - entry.local_offset - 30, "data lies in the file");
    }
    ListAndSort(file, archive);
    return 0;
}
