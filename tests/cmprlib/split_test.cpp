// Splitting an archive into a set and joining a set back, against Info-ZIP zip: a set that
// zip -s writes joins into the same bytes as zip -s 0 gives, and an archive that zip writes
// whole splits into a set whose disks zip -s 0 joins back into that archive.
#include "cmprlib.h"

#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

// A tree of text and random files of about 600 KB in folder/tree, each below 64 KiB so that
// no stored entry spans three disks (zip -s 0 joins those wrongly).
void MakeTree(const fs::path& folder) {
    std::mt19937 random(5);
    fs::create_directories(folder / "tree" / "sub");
    for (int i = 0; i < 24; ++i) {
        std::string bytes;
        if (i % 2 == 0)
            for (int k = 0; k < 40000; ++k) bytes.push_back(static_cast<char>(random()));
        else
            while (bytes.size() < 50000) bytes += "split " + std::to_string(random() % 1000) + " ";
        testsupport::WriteFile(folder / "tree" / (i % 3 ? "sub/" : "") / ("f" + std::to_string(i)), bytes);
    }
}

TEST(SplitAndJoin, AZipSetJoinsIntoTheBytesZipJoinsItInto) {
    testsupport::TempDir dir;
    MakeTree(dir.path());
    testsupport::Shell("cd '" + dir.str() + "' && zip -qr -s 64k set.zip tree && zip -q -s 0 set.zip --out joined.zip");
    ASSERT_TRUE(fs::exists(dir / "set.z03"));
    std::int64_t volume = 0;
    ASSERT_EQ(ZIPJOINARCHIVE((dir / "set.zip").c_str(), &volume, 0), CMPR_OK);
    EXPECT_EQ(volume, 64 * 1024);
    EXPECT_TRUE(ReadFile(dir / "set.zip") == ReadFile(dir / "joined.zip"));
    EXPECT_FALSE(fs::exists(dir / "set.z01"));
    EXPECT_EQ(ZIPJOINARCHIVE((dir / "set.zip").c_str(), nullptr, 0), CMPR_SKIPPED);  // whole now
}

TEST(SplitAndJoin, AWholeArchiveSplitsIntoDisksZipJoinsBack) {
    testsupport::TempDir dir;
    MakeTree(dir.path());
    testsupport::Shell("cd '" + dir.str() + "' && zip -qr whole.zip tree && cp whole.zip set.zip");
    const std::string set = (dir / "set.zip").string();
    EXPECT_EQ(ZIPSPLITARCHIVE(set.c_str(), 65535, 65536, 0), CMPR_ERR_ARGUMENT);
    EXPECT_EQ(ZIPSPLITARCHIVE(set.c_str(), 1 << 30, 1 << 30, 0), CMPR_SKIPPED);  // fits in one
    ASSERT_EQ(ZIPSPLITARCHIVE(set.c_str(), 100000, 70000, 0), CMPR_OK);
    EXPECT_LE(fs::file_size(dir / "set.z01"), 100000u);
    for (const char* disk : {"set.z02", "set.z03", "set.zip"}) {
        ASSERT_TRUE(fs::exists(dir / disk)) << disk;
        EXPECT_LE(fs::file_size(dir / disk), 70000u) << disk;
    }
    testsupport::Shell("cd '" + dir.str() + "' && zip -q -s 0 set.zip --out joined.zip && unzip -tq joined.zip");
    EXPECT_TRUE(ReadFile(dir / "joined.zip") == ReadFile(dir / "whole.zip"));
}

}  // namespace
