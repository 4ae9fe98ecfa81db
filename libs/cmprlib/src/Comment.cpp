// ZIPSETCOMMENT: sets the archive comment by writing the central directory and end records
// anew in place, as an add ends, so a failure puts the old ones back.
#include "cmprlib.h"

#include "Answer.h"
#include "Archive.h"
#include "Notify.h"

#include <cstring>

namespace cmpr {

namespace {

constexpr std::size_t kMostComment = 0xFFFF;  // the end record's 16-bit length field

int SetComment(const char* path, const char* comment, HWND window) {
    if (path == nullptr || *path == '\0') return CMPR_ERR_ARGUMENT;
    const std::size_t length = comment == nullptr ? 0 : std::strlen(comment);
    if (length > kMostComment) return CMPR_ERR_COMMENT_LENGTH;
    OpenArchive archive;
    if (int r = OpenForChange(path, false, archive); r != CMPR_OK) return r;
    const Bytes wanted(comment, comment + length);
    if (wanted == archive.dir.comment) return CMPR_SKIPPED;
    if (!Notify(window, WM_ZIP_WRITING, 0, path)) return CMPR_ERR_CANCELLED;
    archive.dir.comment = wanted;
    return AppendInPlace(archive, [](Output&, std::vector<CentralRecord>&) { return CMPR_OK; }, true);
}

}  // namespace

}  // namespace cmpr

extern "C" int32_t ZIPSETCOMMENT(const char* path, const char* comment, HWND window) {
    return cmpr::Answer([&] { return cmpr::SetComment(path, comment, window); });
}
