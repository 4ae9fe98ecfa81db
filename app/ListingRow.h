// ListingRow.h - the row an archive window shows for an entry: the entry's fields with every
// control character of its name made visible, so that no name breaks the row's columns.
#ifndef ARCWELL_LISTINGROW_H
#define ARCWELL_LISTINGROW_H

#include "UnZip20.h"

#include <string>
#include <string_view>

// text (UTF-8) with each control character shown: a tab as "→", any other C0 or C1 control
// and DEL as "\xNN" with its code in hexadecimal. Every other character stays as it is.
std::string VisibleText(std::string_view text);

// The listing row of item (ZipItemRowText) with its name and directory made visible.
std::string ListingRowText(const TZipItem& item);

#endif
