// ZipItemRow.cpp - an entry's full path and its listing row.
#include "ZipItemRow.h"

#include "arcwell/utf8.h"

#include <charconv>

std::string ZipItemPath(const TZipItem& item) { return item.Directory + item.Name; }

namespace {

// Appends value in decimal.
void AppendNumber(std::string& row, std::int64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    row.append(digits, end);
}

// Appends value in decimal with at least two digits, as "%-2.2d" prints it: 5 as 05,
// -5 as -05, 1996 as 1996.
void AppendTwoDigits(std::string& row, std::int16_t value) {
    int magnitude = value < 0 ? -value : value;
    if (value < 0) row += '-';
    if (magnitude < 10) row += '0';
    AppendNumber(row, magnitude);
}

// Appends the date as year/month/day and the time as hour:minute, separated by a tab.
void AppendStamp(std::string& row, const TZipItem& item) {
    AppendTwoDigits(row, item.Stamp[1]);
    row += '/';
    AppendTwoDigits(row, item.Stamp[2]);
    row += '/';
    AppendTwoDigits(row, item.Stamp[3]);
    row += '\t';
    AppendTwoDigits(row, item.Stamp[4]);
    row += ':';
    AppendTwoDigits(row, item.Stamp[5]);
}

}  // namespace

std::string ZipItemRowText(const TZipItem& item) {
    std::string row;
    row.reserve(item.Name.size() + item.Directory.size() + 48);
    if (item.IsDirectory) {
        row += "Directory\t\t\t";
    } else {
        row += item.Name;
        row += '\t';
        AppendNumber(row, item.Size);
        row += '\t';
        AppendNumber(row, item.Rate);
        row += "%\t";
    }
    AppendStamp(row, item);
    row += '\t';
    row += item.Directory;
    row.resize(Utf8PrefixLength(row, kZipItemRowLimit));
    return row;
}
