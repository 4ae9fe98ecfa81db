// libFuzzer target of extraction and testing: the input is an archive file. It is tested,
// then extracted with paths and without into a folder of its own, through the library's
// entries. The library's promise is checked: nothing appears outside the destination, and
// no temporary file stays in it.
#include "xtrclib.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void Check(bool holds, const char* what, const fs::path& path) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s: %s\n", what, path.c_str());
    std::abort();
}

const fs::path& Root() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "arcwell-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return root;
}

// Every input gets a path of its own, so that no directory read for another is used again.
fs::path WriteInput(const std::uint8_t* data, std::size_t size) {
    static unsigned long count = 0;
    const fs::path path = Root() / ("input-" + std::to_string(count++) + ".zip");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

void CheckOnlyDestination(const fs::path& out) {
    for (const auto& item : fs::directory_iterator(out))
        Check(item.path().filename() == "dest", "written outside the destination", item.path());
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(out / "dest", error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        Check(it->path().filename().string().find(".arcwell-") == std::string::npos,
              "a temporary file stayed", it->path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path input = WriteInput(data, size);
    const fs::path out = Root() / "out";
    fs::create_directories(out);
    const std::string dest = (out / "dest").string();
    TESTZIPFILES(input.c_str(), nullptr);
    EXTRACTZIPFILES(input.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_ALWAYS, 1);
    EXTRACTZIPFILES(input.c_str(), "*", dest.c_str(), XTRC_OVERWRITE_ASK, 0);
    CheckOnlyDestination(out);
    fs::remove_all(out);
    fs::remove(input);
    return 0;
}
