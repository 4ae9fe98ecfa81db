// RowPath.h - TFilePath, the full entry path attached to each listing row, and RowPath, which
// reads it back from a row. Apart from the archive window so that what works on rows (their
// marks, the filter, the commands) needs only this.
#ifndef ARCWELL_ROWPATH_H
#define ARCWELL_ROWPATH_H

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

// The entry path that row of list carries, as the archive window lists its entries.
const std::string& RowPath(const TTabList& list, std::int32_t row);

#endif
