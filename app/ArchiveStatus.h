// ArchiveStatus.h - what an archive window's status panel says about the archive it lists:
// the entry count when the archive reads, else why it does not.
#ifndef ARCWELL_ARCHIVESTATUS_H
#define ARCWELL_ARCHIVESTATUS_H

#include <QString>

#include <cstdint>
#include <string>

// How the last activation of a window's extraction component ended.
struct TListingOutcome {
    bool active = false;           // the directory was loaded
    std::int32_t filesInZip = 0;   // the count the library reported
    std::int32_t result = 0;       // the XTRC_ code of the activation
    std::string reason;            // the library's own words for a failure
};

// The status panel's text: "<count> Files" for an archive that reads (also an empty one);
// for a missing file that the window is to create, "New archive"; otherwise the failure in
// words ("Not a ZIP archive", "Damaged: <the library's reason>", ...).
QString ArchiveStatusText(const TListingOutcome& outcome, bool missingIsNew);

// The failure to report to the user, "" when there is none (the archive reads, or it is a
// new archive yet to be written).
QString ArchiveListingError(const TListingOutcome& outcome, bool missingIsNew);

#endif
