// The two libraries read an archive alike, run as a user runs them (arcwell-cli): an archive
// that XTRCLIB lists and tests as sound, CMPRLIB adds to and deletes from and leaves sound;
// one that CMPRLIB refuses, XTRCLIB refuses to list or test too, with a reason. Over the
// fixture archives of every tool, the parser's cases and the directory reader's.
#include "zipformat/support.h"

#include "support/files.h"
#include "support/fixtures.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::RunResult;

namespace {

// Archives that XTRCLIB reads as sound and CMPRLIB refuses to change today, with why:
const std::set<std::string> kCmprlibRefuses = {
    // an extra-field block that overruns its field, which CMPRLIB's own walk calls damage
    // (until it reads the records through the format core)
    "extra_overrun.zip", "extra_overrun_zip64.zip",
    // bytes after the end record (bsdtar pads its output to whole blocks), which a change
    // would drop
    "bsdtar-data-descriptor.zip", "trailing.zip"};

RunResult Cli(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{ARCWELL_CLI};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return testsupport::Run(argv);
}

std::vector<fs::path> Archives() {
    std::vector<fs::path> found;
    const std::string mine = testsupport::ScratchDir() + "/reader-cases";
    fs::create_directories(mine);
    for (const char* kind : {"odd", "hostile"}) testsupport::Python("tests/xtrclib/cases.py", {kind, mine});
    for (const std::string& dir : {testsupport::FixtureDir(), zftest::CaseDir(), mine})
        for (const auto& item : fs::recursive_directory_iterator(dir))
            if (item.is_regular_file() && item.path().extension() == ".zip" && item.file_size() < (8u << 20))
                found.push_back(item.path());
    return found;
}

TEST(Agreement, WhatOneLibraryReadsAsSoundTheOtherChangesAndLeavesSound) {
    const testsupport::TempDir dir;
    testsupport::WriteFile(dir / "added-note.txt", "a note that the change adds\n");
    std::size_t sound = 0, refused = 0;
    for (const fs::path& original : Archives()) {
        SCOPED_TRACE(original.string());
        const fs::path copy = dir / "archive.zip";
        fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
        const RunResult listed = Cli({"list", copy.string()});
        const RunResult tested = Cli({"test", copy.string()});
        const bool reads_sound = listed.status == 0 && tested.status == 0;
        testsupport::RunOptions in_dir;
        in_dir.folder = dir.path();
        const RunResult added = testsupport::Run({ARCWELL_CLI, "add", "archive.zip", "added-note.txt"}, in_dir);
        if (!reads_sound) {
            ++refused;
            const RunResult& failed = listed.status != 0 ? listed : tested;
            EXPECT_NE(failed.err, "") << "refused without a reason";
            continue;
        }
        ++sound;
        if (kCmprlibRefuses.count(original.filename().string())) continue;
        EXPECT_EQ(added.status, 0) << added.err;
        EXPECT_EQ(Cli({"test", copy.string()}).status, 0) << "sound after the add";
        const RunResult deleted = Cli({"delete", copy.string(), "added-note.txt"});
        EXPECT_EQ(deleted.status, 0) << deleted.err;
        const RunResult after = Cli({"test", copy.string()});
        EXPECT_EQ(after.status, 0) << after.err;
        EXPECT_EQ(Cli({"list", copy.string()}).out, listed.out) << "the delete gave back the entries listed";
    }
    EXPECT_GT(sound, 20u);
    EXPECT_GT(refused, 10u);
}

}  // namespace
