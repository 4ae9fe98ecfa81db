// RowPath.h - TFilePath, the full entry path attached to each listing row, TPathRows, rows
// that answer their paths themselves, and RowPath, which reads a row's path back. Apart from
// the archive window so that what works on rows (their marks, the filter, the commands)
// needs only this.
#ifndef ARCWELL_ROWPATH_H
#define ARCWELL_ROWPATH_H

#include "TabRows.h"

#include <cstdint>
#include <string>

class TTabList;

// The full path inside the archive of the entry a listing row shows: its directory part
// followed by its name part, held whole.
class TFilePath {
public:
    explicit TFilePath(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Rows of entries that answer each row's entry path without making an object per row.
class TPathRows : public TTabRows {
public:
    virtual std::string Path(std::int32_t row) const = 0;
};

// The entry path of row of list: its TPathRows' answer, or else the path of the TFilePath
// object the row carries. Throws std::out_of_range for a row that does not exist.
std::string RowPath(const TTabList& list, std::int32_t row);

#endif
