// The entries' arguments: handles, indices, null pointers and ordinals out of range; the
// settings; and that the library exports its seven entries and nothing else.
#include "support.h"
#include "support/exports.h"

#include "arcwell/platform_cxx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <cstring>

using namespace xtrctest;

namespace {

class Entries : public testing::Test {
protected:
    void SetUp() override {
        archive_ = ScratchDir() + "/three.zip";
        Cases("entries " + archive_ + " 3");
        ASSERT_EQ(GETZLIST(archive_.c_str(), list_.get(), 0, XTRC_SORT_NONE, 1), XTRC_OK);
    }

    std::string archive_;
    ListHandle list_;
};

// A refused GETZIPITEM answers 0 and leaves the caller's record as it was.
TEST_F(Entries, GetzipitemRefusesBadHandlesAndIndices) {
    TRawZipItem item;
    std::memset(&item, 0x5A, sizeof item);
    const TRawZipItem before = item;
    ListHandle foreign;
    SendMessage(foreign.get(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a line of another kind"));
    const struct {
        const char* what;
        HWND list;
        std::int32_t index;
    } cases[] = {
        {"no window", 0, 0},        {"a dead window", 0x7FFFFFF0, 0},
        {"index -1", list_.get(), -1}, {"index past the end", list_.get(), 3},
        {"a foreign line", foreign.get(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GETZIPITEM(c.list, c.index, &item), 0);
        EXPECT_EQ(std::memcmp(&item, &before, sizeof item), 0);
    }
    EXPECT_EQ(GETZIPITEM(list_.get(), 0, nullptr), 0);
    EXPECT_EQ(GETZIPITEM(list_.get(), 2, &item), 1);
    EXPECT_STREQ(item.name, "e00002.txt");
}

// GETZIPPATH answers the whole path's length and fills what the buffer holds, cut at a
// character boundary; a refusal answers -1 and leaves the buffer as it was.
TEST_F(Entries, GetzippathGivesTheWholeLengthAndWhatTheBufferHolds) {
    char buffer[16];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(GETZIPPATH(list_.get(), 1, buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "e00001.txt");
    EXPECT_EQ(GETZIPPATH(list_.get(), 1, buffer, 4), 10);
    EXPECT_STREQ(buffer, "e00");

    const std::string dir = ScratchDir() + "/entries-attacks";
    Shell("mkdir -p " + dir);
    Cases("attacks " + dir);
    ListHandle named;
    ASSERT_EQ(GETZLIST((dir + "/unicode-path.zip").c_str(), named.get(), 0, XTRC_SORT_NONE, 1), XTRC_OK);
    EXPECT_EQ(GETZIPPATH(named.get(), 4, buffer, 4), 10);  // "pläin.txt": "ä" takes two bytes
    EXPECT_STREQ(buffer, "pl");

    std::memset(buffer, 'Z', sizeof buffer);
    for (const auto& [list, index, size] : {std::tuple{list_.get(), 3, 16}, std::tuple{list_.get(), -1, 16},
                                            std::tuple{HWND(0), 0, 16}, std::tuple{list_.get(), 0, 0}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GETZIPPATH(list, index, buffer, size), -1);
        EXPECT_EQ(buffer[0], 'Z');
    }
    EXPECT_EQ(GETZIPPATH(list_.get(), 0, nullptr, 16), -1);
}

TEST_F(Entries, GetzlistRefusesBadArgumentsWithoutTouchingTheList) {
    const HWND notify = AllocateHWnd([](UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    EXPECT_EQ(GETZLIST(nullptr, list_.get(), 0, XTRC_SORT_NONE, 1), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(GETZLIST(archive_.c_str(), 0, 0, XTRC_SORT_NONE, 1), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(GETZLIST(archive_.c_str(), 0x7FFFFFF0, 0, XTRC_SORT_NONE, 1), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(GETZLIST(archive_.c_str(), list_.get(), 1, XTRC_SORT_NONE, 1), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(list_.Lines(), 3);
    // A window that is no list takes no line: the failure is told, not taken for success.
    EXPECT_EQ(GETZLIST(archive_.c_str(), notify, 0, XTRC_SORT_NONE, 1), XTRC_ERR_LIST);
    DeallocateHWnd(notify);
    EXPECT_EQ(COUNTFILEINZIP(nullptr), 0);
}

// A failed listing leaves no line of an earlier one.
TEST_F(Entries, AFailedListingEmptiesTheList) {
    EXPECT_EQ(GETZLIST((ScratchDir() + "/none.zip").c_str(), list_.get(), 0, XTRC_SORT_NONE, 1),
              XTRC_ERR_NOT_FOUND);
    EXPECT_EQ(list_.Lines(), 0);
}

// Reading a pipe or a device would wait for a writer or never end, and a socket cannot even be
// opened: they are no archives.
TEST(NotArchives, PipesDevicesAndSocketsAreRefusedAndNeverWaitedOn) {
    const std::string pipe = ScratchDir() + "/pipe.zip";
    Shell("mkfifo " + pipe);
    const std::string socket = ScratchDir() + "/socket.zip";
    Shell(std::string(ARCWELL_PYTHON) + " -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' " +
          socket);
    for (const std::string& path : {pipe, std::string("/dev/zero"), socket}) {
        SCOPED_TRACE(path);
        const Listing listing = List(path);
        EXPECT_EQ(listing.code, XTRC_ERR_NOT_ZIP);
        EXPECT_EQ(listing.count, 0);
    }
}

TEST(Settings, LanguageTakesItsFourOrdinalsOnly) {
    for (const std::int32_t language : {XTRC_LANG_FRENCH, XTRC_LANG_ENGLISH, XTRC_LANG_GERMAN,
                                        XTRC_LANG_NONE})
        EXPECT_EQ(UNZIPSETLANGUAGE(language), XTRC_OK);
    EXPECT_EQ(UNZIPSETLANGUAGE(-1), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(UNZIPSETLANGUAGE(4), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(UNZIPSETBACKGROUNDMODE(0), XTRC_OK);
    EXPECT_EQ(UNZIPSETBACKGROUNDMODE(1), XTRC_OK);
    EXPECT_EQ(UNZIPSETRECEIVINGWINDOW(0), XTRC_OK);
}

TEST(Exports, TheLibraryExportsItsEntriesAndNothingElse) {
    EXPECT_EQ(testsupport::ExportedSymbols(ARCWELL_BINARY_DIR "/lib/libxtrclib.so"),
              (std::set<std::string>{"COUNTFILEINZIP", "EXTRACTZIPFILELIST", "EXTRACTZIPFILES", "GETQUERYFLAG",
                                     "GETZIPITEM", "GETZIPPATH", "GETZIPREASON", "GETZIPWARNINGS", "GETZLIST",
                                     "TESTZIPFILES", "UNZIPSETBACKGROUNDMODE", "UNZIPSETLANGUAGE",
                                     "UNZIPSETRECEIVINGWINDOW", "UNZIPSORTZLIST",
                                     "VIEWFILEFROMZIP", "GETZIPINFO", "GETZIPENTRYFACTS", "UNZIPSETCODEPAGE",
                                     "GETZIPCODEPAGE", "UNZIPSETJOINTEXTS"}));
}

}  // namespace
