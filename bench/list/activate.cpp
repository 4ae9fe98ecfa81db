// activate.cpp - what the archive window does to list an archive, without the window:
// activates a TUnZip20 on the archive, sorts it in each order named after it (XTRC_SORT_
// ordinals), and reads every entry with GetItem. Prints the entry count so that the work
// cannot be skipped.
#include "UnZip20.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_list_activate ARCHIVE [SORT_MODE...]\n");
        return 2;
    }
    TUnZip20 unzip;
    unzip.SetFileName(argv[1]);
    unzip.SetActive(true);
    if (!unzip.Active()) {
        std::fprintf(stderr, "bench_list_activate: %s: cannot be listed\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) unzip.SetSortMode(static_cast<TUnZipSortOptions>(std::atoi(argv[i])));
    TZipItem item;
    std::int64_t bytes = 0;
    const std::int32_t count = unzip.FilesInZip();
    for (std::int32_t i = 0; i < count; ++i) {
        if (unzip.GetItem(i, item)) bytes += item.Size;
    }
    std::printf("%d entries, %lld bytes\n", count, static_cast<long long>(bytes));
    return 0;
}
