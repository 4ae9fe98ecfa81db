// View folders: made by mkdtemp (mode 0700), listed, and removed with the library.
#include "ViewFolders.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace xtrc {

namespace {

struct ViewFolders {
    std::vector<std::string> paths;
    ~ViewFolders() {
        for (const std::string& path : paths) {
            std::error_code ignored;
            // A read-only copy is removed with its folder, which stays writable.
            std::filesystem::remove_all(path, ignored);
        }
    }
};

ViewFolders& Folders() {
    static ViewFolders folders;
    return folders;
}

}  // namespace

std::string NewViewFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/arcwell-view-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    Folders().paths.push_back(pattern);
    return pattern;
}

}  // namespace xtrc
