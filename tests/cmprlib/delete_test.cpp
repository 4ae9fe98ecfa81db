// ZIPDELETEFILES: entries and folders go, with their bytes; the rest stays readable.
#include "cmprlib.h"
#include "support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace cmprtest;

class DeleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "src" / "folder" / "inner");
        WriteFile(dir / "src" / "a.bin", Noise(1, 5000));
        WriteFile(dir / "src" / "folder" / "b.bin", Noise(2, 5000));
        WriteFile(dir / "src" / "folder" / "inner" / "c.bin", Noise(3, 5000));
        WriteFile(dir / "src" / "folderish.bin", Noise(4, 5000));
        archive = dir / "d.zip";
        // Made by Info-ZIP zip, so that deleting meets another tool's records.
        RunResult r = Sh("cd " + Quote((dir / "src").string()) + " && zip -qr " + Quote(archive.string()) + " .");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    // The entries' names, sorted, each followed by a space.
    std::string Names() {
        std::vector<std::string> names;
        for (const std::string& line : testsupport::Lines(Peers({"info", archive.string()}))) names.push_back(line.substr(0, line.find('\t')));
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names) joined += name + " ";
        return joined;
    }
    TempDir dir;
    fs::path archive;
};

TEST_F(DeleteTest, AnEntryOrAFolderGoesWithItsBytes) {
    struct Case {
        const char* name;
        const char* left;
        std::vector<unsigned> gone;  // seeds of the files whose bytes must be gone
        std::size_t deleted;
    } cases[] = {
        {"a.bin", "folder/ folder/b.bin folder/inner/ folder/inner/c.bin folderish.bin ", {1}, 1},
        {"folder", "a.bin folderish.bin ", {2, 3}, 4},
        {"folder/", "a.bin folderish.bin ", {2, 3}, 4},
        {"folder/inner/c.bin", "a.bin folder/ folder/b.bin folder/inner/ folderish.bin ", {3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        NotificationLog log;
        EXPECT_EQ(ZIPDELETEFILES(archive.c_str(), c.name, log.Handle()), CMPR_OK);
        EXPECT_EQ(Names(), c.left);
        ExpectPeersPass(archive);
        std::string bytes = ReadFile(archive);
        for (unsigned seed : c.gone) EXPECT_EQ(bytes.find(Noise(seed, 5000).substr(100, 64)), std::string::npos) << seed;
        EXPECT_EQ(log.Of(WM_ZIP_DELETING).size(), c.deleted);
        EXPECT_EQ(log.Of(WM_ZIP_WRITING).size(), 1u);
        RunResult r = Sh("unzip -qo " + Quote(archive.string()) + " -d " + Quote((dir / "out").string()));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(ReadFile(dir / "out" / "folderish.bin"), Noise(4, 5000));
        fs::remove_all(dir / "out");
    }
}

TEST_F(DeleteTest, AnArchiveNamedThroughALinkIsChangedWhereItIs) {
    fs::create_symlink(archive, dir / "link.zip");
    ASSERT_EQ(ZIPDELETEFILES((dir / "link.zip").c_str(), "a.bin", 0), CMPR_OK);
    EXPECT_TRUE(fs::is_symlink(dir / "link.zip"));
    EXPECT_EQ(Names(), "folder/ folder/b.bin folder/inner/ folder/inner/c.bin folderish.bin ");
}

TEST_F(DeleteTest, DeletingEverythingLeavesAnEmptyArchive) {
    for (const char* name : {"a.bin", "folder", "folderish.bin"}) ASSERT_EQ(ZIPDELETEFILES(archive.c_str(), name, 0), CMPR_OK);
    EXPECT_EQ(fs::file_size(archive), 22u);
    EXPECT_EQ(Peers({"info", archive.string()}), "");
    WriteFile(dir / "again.txt", "again");
    EXPECT_EQ(ADDFILETOZIP(archive.c_str(), (dir / "again.txt").c_str(), 0, 0, 0, 0, nullptr), CMPR_OK);
    ExpectPeersPass(archive);
}

TEST_F(DeleteTest, ANameNotThereOrABadArchiveChangesNothing) {
    std::string before = ReadFile(archive);
    EXPECT_EQ(ZIPDELETEFILES(archive.c_str(), "fold", 0), CMPR_SKIPPED);
    EXPECT_EQ(ZIPDELETEFILES(archive.c_str(), "missing.txt", 0), CMPR_SKIPPED);
    EXPECT_EQ(ReadFile(archive), before);
    WriteFile(dir / "cut.zip", before.substr(0, before.size() - 30));
    EXPECT_EQ(ZIPDELETEFILES((dir / "cut.zip").c_str(), "a.bin", 0), CMPR_ERR_DAMAGED);
    EXPECT_EQ(ReadFile(dir / "cut.zip"), before.substr(0, before.size() - 30));
    EXPECT_EQ(ZIPDELETEFILES((dir / "none.zip").c_str(), "a.bin", 0), CMPR_ERR_OPEN);
    EXPECT_EQ(ZIPDELETEFILES(nullptr, "a.bin", 0), CMPR_ERR_ARGUMENT);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"cut.zip", "d.zip", "src"}));  // no file left beside them
}

}  // namespace
