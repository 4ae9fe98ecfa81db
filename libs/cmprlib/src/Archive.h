// An archive opened for a change, under its exclusive lock, and the two ways a change reaches
// it: appended in place over the old directory (kept in a synced journal and in memory, and
// put back on failure), or written as a new file beside it that is synced and renamed over
// it.
#ifndef CMPRLIB_ARCHIVE_H
#define CMPRLIB_ARCHIVE_H

#include "Directory.h"
#include "Output.h"
#include "Stop.h"

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace cmpr {

struct OpenArchive {
    OpenArchive() = default;
    ~OpenArchive();
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;

    Running running;
    std::string path;
    std::string journal;  // of an append in place
    int fd = -1;          // holds the exclusive lock
    struct stat st {};
    std::string made;     // a new archive's file, until it takes path: removed when the call fails
    bool raced = false;   // another process made a file of the new archive's name meanwhile
    Directory dir;
};

// Opens the archive at path for reading and writing, takes its exclusive lock (waiting for
// it), puts back an add that a killed process left (from its journal), removes the files
// beside it that killed changes left, and reads its directory. With create, a missing
// archive is begun as an empty file beside path, which AppendInPlace renames into place.
// Answers CMPR_OK, CMPR_ERR_IN_USE, CMPR_ERR_CANCELLED (stopped while waiting) or another
// code greater than 1.
int OpenForChange(const char* path, bool create, OpenArchive& archive);

// Writes entries to the archive. It writes at out's position and adds each new entry's
// record to records; answers CMPR_OK, a negative code (some file failed, the rest written)
// or a code greater than 1 (the change is abandoned).
using EntriesWriter = std::function<int(Output& out, std::vector<CentralRecord>& records)>;

// Appends in place: the journal, the entries over the old directory (synced), then the old
// records, the new ones and the end records (synced), and the journal goes. On a failure the
// old directory and end records are put back and the file cut to its old length. A new
// archive is renamed into place instead. Answers what write answered, or the write failure;
// when another process gave a new archive's name to a file meanwhile, archive.raced is set
// and CMPR_ERR_IN_USE answered (nothing was written, the add may begin again). With always, the directory and end records are written anew even when
// write added nothing (a changed comment); otherwise the file is then put back as it was and
// CMPR_SKIPPED answered.
int AppendInPlace(OpenArchive& archive, const EntriesWriter& write, bool always = false);

// Writes a new archive beside the old one holding the entries keep marks (their local
// headers and data copied as they are), then what write adds, and renames it over the old
// one. Answers as AppendInPlace; on a failure the old archive is untouched.
int RewriteBeside(OpenArchive& archive, const std::vector<bool>& keep, const EntriesWriter& write);

// Writes a new file beside the archive with write (at offset 0) and, when write answers 1 or
// less, syncs it, puts it in the archive's place in one step and syncs the folder; otherwise
// removes it.
int WriteBeside(OpenArchive& archive, const std::function<int(Output& out)>& write);

// Writes the records and the end records at out's position and cuts the file after them.
int FinishArchive(Output& out, const std::vector<CentralRecord>& records, const Bytes& comment);

// The records' indices in the order their entries stand in the file; false when two records
// share an offset.
bool FileOrder(const Directory& dir, std::vector<std::size_t>& order);

// Copies length bytes from one file to another, in the kernel where it can.
int CopyRange(int in, std::uint64_t from, int out, std::uint64_t to, std::uint64_t length);

}  // namespace cmpr

#endif
