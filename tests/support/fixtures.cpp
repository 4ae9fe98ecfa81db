// fixtures.cpp - the fixture archives, made where missing into a folder of their own and then
// renamed into place, so that programs running side by side never see half of them.
#include "support/fixtures.h"

#include "support/run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace testsupport {

namespace {

namespace fs = std::filesystem;

const char* const kScript = "tests/fixtures/make_archives.py";

// The archives are there and no older than what makes them.
bool Current(const fs::path& folder) {
    std::error_code error;
    const auto made = fs::last_write_time(folder / "manifest.json", error);
    if (error) return false;
    for (const char* source : {kScript, "tests/fixtures/header_codes.py", "libs/xtrclib/include/xtrclib.h"})
        if (fs::last_write_time(fs::path(ARCWELL_SOURCE_DIR) / source, error) > made) return false;
    return true;
}

std::string Make() {
    const fs::path folder = fs::path(ARCWELL_BINARY_DIR) / "tests" / "fixtures" / "archives";
    if (Current(folder)) return folder.string();
    const fs::path fresh = folder.string() + ".new." + std::to_string(::getpid());
    Python(kScript, {fresh.string()});
    std::error_code error;
    if (!Current(folder)) fs::remove_all(folder, error);
    fs::rename(fresh, folder, error);
    if (error) fs::remove_all(fresh, error);  // another program put them in place first
    EXPECT_TRUE(Current(folder)) << "no fixture archives in " << folder;
    return folder.string();
}

}  // namespace

const std::string& FixtureDir() {
    static const std::string folder = Make();
    return folder;
}

}  // namespace testsupport
