// ZipItemRow.h - the texts an archive entry shows: its full path and its listing row.
// Shared by the archive window and arcwell-cli.
#ifndef ARCWELL_ZIPITEMROW_H
#define ARCWELL_ZIPITEMROW_H

#include "UnZip20.h"

#include <cstddef>
#include <string>

// The most characters a listing row shows.
constexpr std::size_t kZipItemRowLimit = 255;

// The entry's full path: Directory followed by Name, whole.
std::string ZipItemPath(const TZipItem& item);

// The listing row, cut to kZipItemRowLimit UTF-8 characters. A file row is
// Name TAB Size TAB Rate "%" TAB date TAB time TAB Directory; a directory row is
// "Directory" TAB TAB TAB date TAB time TAB Directory. The date is year/month/day
// (Stamp[1..3]) and the time hour:minute (Stamp[4..5]), each number with at least two digits.
std::string ZipItemRowText(const TZipItem& item);

#endif
