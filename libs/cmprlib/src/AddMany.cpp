// ADDFILESTOZIP: the files of several names added in one call, so the archive's directory is
// written once, not once per name.
#include "cmprlib.h"

#include "AddSources.h"
#include "Answer.h"
#include "Archive.h"
#include "Notify.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace cmpr {

namespace {

// Appends what one name stands for to all. A name that stands for nothing is a file that is
// not there (gone since it was chosen): a failure of its own, with the system's reason.
void Gather(Collected& all, Collected&& one) {
    for (Source& source : one.sources) all.sources.push_back(std::move(source));
    for (Failure& failed : one.failed) all.failed.push_back(std::move(failed));
    for (std::string& name : one.missing) {
        all.failed.push_back(Failure{std::move(name), CMPR_ERR_FILE_READ, std::strerror(ENOENT)});
        all.failures = CMPR_ERR_FILE_READ;
    }
    if (one.failures != 0) all.failures = one.failures;
}

// WM_ZIP_TOTAL: the files and links of all names, and the bytes of their data.
bool NotifyTotal(HWND window, const Collected& all) {
    std::uint64_t files = 0, bytes = 0;
    for (const Source& source : all.sources) {
        if (S_ISDIR(source.st.st_mode)) continue;
        ++files;
        if (S_ISREG(source.st.st_mode)) bytes += static_cast<std::uint64_t>(source.st.st_size);
    }
    return Notify(window, WM_ZIP_TOTAL, files, std::to_string(bytes).c_str());
}

}  // namespace

}  // namespace cmpr

extern "C" int32_t ADDFILESTOZIP(const char* path, const char* const* names, int32_t count, int32_t overwrite,
                                 int32_t store_paths, int32_t recurse, HWND window, const char* password) {
    if (path == nullptr || *path == '\0' || names == nullptr || count < 0 || overwrite < CMPR_OVERWRITE_ALWAYS ||
        overwrite > CMPR_OVERWRITE_UPDATE)
        return CMPR_ERR_ARGUMENT;
    for (int32_t i = 0; i < count; ++i)
        if (names[i] == nullptr || *names[i] == '\0') return CMPR_ERR_ARGUMENT;
    return cmpr::Answer([&] {
        // Another process may create the archive between the look and the creation: gather
        // again and append to what it made.
        for (int attempt = 0; attempt < 3; ++attempt) {
            cmpr::Collected all;
            for (int32_t i = 0; i < count; ++i)
                cmpr::Gather(all, cmpr::CollectSources(names[i], store_paths != 0, recurse != 0));
            if (!cmpr::NotifyTotal(window, all)) return CMPR_ERR_CANCELLED;
            if (std::optional<int> result = cmpr::AddCollected(path, all, overwrite, window, password)) return *result;
        }
        return CMPR_ERR_IN_USE;
    });
}
