// List.cpp - the list command.
#include "List.h"

#include "Output.h"
#include "UnZip20.h"
#include "ZipItemRow.h"

#include <string>

namespace {

// Reports a failure on the archive as "arcwell-cli: ARCHIVE: text".
int Fail(Output& err, const std::string& archive, std::string_view text) {
    err.Write("arcwell-cli: ");
    err.Write(archive);
    err.Write(": ");
    err.Write(text);
    err.Write('\n');
    return 1;
}

}  // namespace

// One activation reads the directory; each entry is then read into the same TZipItem, so
// its texts keep their storage from line to line.
int RunList(const ListOptions& options, Output& out, Output& err) {
    TUnZip20 unzip;
    unzip.SetFileName(options.archive);
    unzip.SetActive(true);
    if (!unzip.Active()) return Fail(err, options.archive, xtrc_error_text(unzip.LastResult()));

    TZipItem item;
    std::string row;
    for (std::int32_t index = 0; index < unzip.FilesInZip(); ++index) {
        if (!unzip.GetItem(index, item))
            return Fail(err, options.archive, "cannot read entry " + std::to_string(index));
        if (options.rows) {
            out.Write(ZipItemRowText(item));
        } else {  // ZipItemPath, written in two parts to spare a string per line
            out.Write(item.Directory);
            out.Write(item.Name);
        }
        out.Write('\n');
    }
    if (!out.Flush()) return Fail(err, options.archive, "cannot write the listing");
    return 0;
}
