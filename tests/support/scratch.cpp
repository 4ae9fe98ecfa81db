// scratch.cpp - temporary folders.
#include "support/scratch.h"

#include <cstdlib>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arcwell-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::string& ScratchDir() {
    static const TempDir folder;
    static const std::string path = folder.str();
    return path;
}

}  // namespace testsupport
