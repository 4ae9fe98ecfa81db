// Reading an archive's central directory into its entries.
//
// The records are read by the format core: the end records, then the central directory in
// pieces of a fixed size, parsed in place, so that opening an archive of 100,000 entries costs
// one pass over its directory. Memory grows with the entries found, never with what the end records
// declare.
#ifndef XTRC_CENTRAL_DIRECTORY_H
#define XTRC_CENTRAL_DIRECTORY_H

#include "Archive.h"
#include "CodePage.h"
#include "Status.h"

#include "arcwell/zipformat/Directory.h"

#include <cstdint>

namespace xtrc {

using DirectoryLocation = arcwell::zipformat::DirectoryLocation;

// What the entries go to as they are read and checked, one by one in the archive's order.
class EntrySink {
public:
    virtual ~EntrySink() = default;
    // Takes the next entry. A failure stops the reading with that status.
    virtual Status Take(Entry&& entry) = 0;
    // Forgets every entry taken: the directory they came from did not hold.
    virtual void Clear() = 0;
    // Told, before the first entry, how many the end records declare (DeclaredEntries).
    virtual void Expect(std::uint64_t) {}
    // Whether the entries to come need their paths; a sink that only counts says no.
    virtual bool WantsNames() const { return true; }
    // Told, once every entry was taken, which end records the directory came from.
    virtual void Located(const DirectoryLocation&) {}
    // Told, once every entry was taken, the code page the names were read in: the page
    // chosen, or the one guessed; null when no name needed one (or none was read).
    virtual void NamesRead(const CodePage*) {}
};

// Reads the directory of the open file into sink, as the format core chooses and checks it
// (arcwell::zipformat::ReadDirectory): the end records in their order, the first whose
// directory holds taken (one with entries before an empty one), every count, offset and
// length checked against the file as each record comes. When none holds, sink is cleared and
// the failure of the first is answered. Names that need a code page (see NameOutsidePage) are
// read in page, or, when it is null, in the page guessed from the first few hundred of them:
// the entries are then held from the first such name on, and handed to sink once the page
// is known. Before the first entry sink is told how many the end records declare.
// Answers XTRC_OK, or XTRC_ERR_NOT_ZIP, _DAMAGED (with its reason), _TOO_MANY, _READ,
// _MEMORY, _MISSING_VOLUME, or the failure of sink.
// Of a split set, the file takes in the set's disks as the end records call for them
// (ArchiveFile::GatherDisks), and a volume not there answers XTRC_ERR_MISSING_VOLUME.
Status ReadCentralDirectory(ArchiveFile& file, EntrySink& sink, const CodePage* page = nullptr);

// The entries the first end record of the open file declares, no more than the directory it
// declares could hold (one record takes 46 bytes at least); 0 when none is found. Only a
// guess of what reading will find, for reserving room: a count may lie or have wrapped.
std::uint64_t DeclaredEntries(ArchiveFile& file);

// Fills archive with the entries of the open file, in the archive's order; answers as above.
Status ReadCentralDirectory(ArchiveFile& file, Archive& archive, const CodePage* page = nullptr);

}  // namespace xtrc

#endif
