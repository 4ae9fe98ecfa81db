// Extracts every file entry of an archive through TUnZip20.Extract, one name per library
// call, as the archive window does for a selection of every row.
//   bench_extract_component ARCHIVE DEST
#include "UnZip20.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ARCHIVE DEST\n", argv[0]);
        return 2;
    }
    TUnZip20 unzip;
    unzip.SetFileName(argv[1]);
    unzip.SetActive(true);
    if (!unzip.Active()) return 1;
    TStringList names;
    TZipItem item;
    for (std::int32_t i = 0; i < unzip.FilesInZip(); ++i)
        if (unzip.GetItem(i, item) && !item.IsDirectory) names.Add(item.Directory + item.Name);
    unzip.SetFilesToExtract(names);
    unzip.SetDestDir(argv[2]);
    unzip.SetWithPaths(true);
    unzip.SetOverwriteMode(umTrue);
    return unzip.Extract() == XTRC_OK ? 0 : 1;
}
