// ZIPDELETEFILES: deletes an entry, or a folder and everything under it: cut out of the
// archive's own file where the file system can and it pays, else by writing the archive anew
// beside itself without them.
#include "cmprlib.h"

#include "Answer.h"
#include "Archive.h"
#include "DeleteInPlace.h"
#include "Notify.h"

#include <string>

namespace cmpr {

namespace {

// Marks the records that name deletes: the entry of that name, and every entry under it as
// a folder. Answers how many it marked.
std::size_t Mark(const Directory& dir, std::string name, std::vector<bool>& keep) {
    while (!name.empty() && name.back() == '/') name.pop_back();
    std::string folder = name + "/";
    std::size_t marked = 0;
    keep.assign(dir.records.size(), true);
    for (std::size_t i = 0; i < dir.records.size(); ++i) {
        std::string_view entry = dir.records[i].Name();
        if (entry == name || entry.compare(0, folder.size(), folder) == 0) {
            keep[i] = false;
            ++marked;
        }
    }
    return marked;
}

int Delete(const char* path, const char* name, HWND window) {
    if (path == nullptr || name == nullptr || *path == '\0' || *name == '\0') return CMPR_ERR_ARGUMENT;
    OpenArchive archive;
    if (int r = OpenForChange(path, false, archive); r != CMPR_OK) return r;
    std::vector<bool> keep;
    if (Mark(archive.dir, name, keep) == 0) return CMPR_SKIPPED;
    for (std::size_t i = 0; i < keep.size(); ++i)
        if (!keep[i] && !Notify(window, WM_ZIP_DELETING, 0, std::string(archive.dir.records[i].Name()).c_str()))
            return CMPR_ERR_CANCELLED;
    if (!Notify(window, WM_ZIP_WRITING, 0, path)) return CMPR_ERR_CANCELLED;
    if (std::optional<int> r = DeleteInPlace(archive, keep)) return *r;
    return RewriteBeside(archive, keep, [](Output&, std::vector<CentralRecord>&) { return CMPR_OK; });
}

}  // namespace

}  // namespace cmpr

extern "C" int32_t ZIPDELETEFILES(const char* path, const char* name, HWND window) {
    return cmpr::Answer([&] { return cmpr::Delete(path, name, window); });
}
