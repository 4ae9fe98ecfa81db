// activate.cpp - what the archive window does to list an archive, without the window:
// activates a TUnZip20 on the archive and reads every entry with GetItem. Prints the entry
// count so that the work cannot be skipped.
#include "UnZip20.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_list_activate ARCHIVE\n");
        return 2;
    }
    TUnZip20 unzip;
    unzip.SetFileName(argv[1]);
    unzip.SetActive(true);
    if (!unzip.Active()) {
        std::fprintf(stderr, "bench_list_activate: %s: cannot be listed\n", argv[1]);
        return 1;
    }
    TZipItem item;
    std::int64_t bytes = 0;
    const std::int32_t count = unzip.FilesInZip();
    for (std::int32_t i = 0; i < count; ++i) {
        if (unzip.GetItem(i, item)) bytes += item.Size;
    }
    std::printf("%d entries, %lld bytes\n", count, static_cast<long long>(bytes));
    return 0;
}
