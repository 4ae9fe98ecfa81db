// ZipItemRow.cpp - an entry's full path and its listing row.
#include "ZipItemRow.h"

#include <charconv>
#include <cstdio>

std::string ZipItemPath(const TZipItem& item) { return item.Directory + item.Name; }

namespace {

// Appends value in decimal.
void AppendNumber(std::string& row, std::int64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    row.append(digits, end);
}

// Appends the date as year/month/day and the time as hour:minute, each number with at
// least two digits, separated by a tab.
void AppendStamp(std::string& row, const TZipItem& item) {
    char text[64];
    int length = std::snprintf(text, sizeof text, "%-2.2d/%-2.2d/%-2.2d\t%-2.2d:%-2.2d",
                               item.Stamp[1], item.Stamp[2], item.Stamp[3], item.Stamp[4], item.Stamp[5]);
    row.append(text, static_cast<std::size_t>(length));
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
