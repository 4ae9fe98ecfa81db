// scratch.h - private temporary folders, removed with everything in them.
#ifndef ARCWELL_TEST_SUPPORT_SCRATCH_H
#define ARCWELL_TEST_SUPPORT_SCRATCH_H

#include <filesystem>
#include <string>

namespace testsupport {

// A new folder of its own under the system's temporary folder, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A path inside the folder.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The test program's own folder, made at first use and removed when the program ends.
const std::string& ScratchDir();

}  // namespace testsupport

#endif
