// add_each.cpp - adds each file named on the command line to an archive with its own
// ADDFILETOZIP call, as TZip20.Add does for the names of FilesToZip: the cost of one call
// per name, without a process per name.
#include "Zip20.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_compress_add_each ARCHIVE FILE...\n");
        return 2;
    }
    TZip20 zip;
    zip.SetFileName(argv[1]);
    TStringList names;
    for (int i = 2; i < argc; ++i) names.Add(argv[i]);
    zip.SetFilesToZip(names);
    std::int32_t calls = 0;
    zip.OnWriting = [&](TZip20&, std::string) { ++calls; };
    std::int32_t result = zip.Add();
    std::printf("%d calls, last result %d\n", calls, result);
    return result == 0 ? 0 : 1;
}
