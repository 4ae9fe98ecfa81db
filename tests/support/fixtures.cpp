// fixtures.cpp - the fixture archives, made where missing into a folder of their own and then
// renamed into place, so that programs running side by side never see half of them.
#include "support/fixtures.h"

#include "support/files.h"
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

const FixtureManifest& Manifest() {
    static const FixtureManifest manifest = [] {
        FixtureManifest m;
        for (const std::string& line : Lines(Python("tests/fixtures/manifest.py", {FixtureDir()}))) {
            const std::vector<std::string> f = Split(line, '\t');
            if (f[0] == "A") {
                m.archives.push_back(FixtureArchive{f.at(1), f.at(2), f.at(3), {}});
            } else if (f[0] == "E") {
                FixtureEntry e{f.at(10), f[1] == "1", f[2] == "1", std::stoll(f[3]), {}};
                for (int k = 0; k < 6; ++k) e.date_time[k] = std::stoi(f[4 + k]);
                m.archives.back().entries.push_back(e);
            } else if (f[0] == "B") {
                m.bad.push_back(BadFixture{f.at(1), f.at(2), std::stoi(f.at(3))});
            }
        }
        return m;
    }();
    return manifest;
}

}  // namespace testsupport
