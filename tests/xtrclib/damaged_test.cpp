// Archives whose records lie answer XTRC_ERR_DAMAGED and list nothing; archives that are only
// built unusually list their entries.
#include "support.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace xtrctest;

namespace {

TEST(Damaged, LyingRecordsAnswerDamagedAndListNothing) {
    const std::string dir = ScratchDir() + "/hostile";
    Shell("mkdir -p " + dir);
    Cases("hostile " + dir);
    const char* const cases[] = {
        "count-larger", "count-huge", "count-smaller", "offset-past-end", "offset-into-data",
        "size-past-end", "name-past-end", "extra-past-end", "record-signature",
        "local-offset-past-end", "compressed-size-past-end", "zip64-record-outside",
        "zip64-record-after-locator", "zip64-count-huge", "zip64-offset-outside",
        "zip64-size-outside", "zip64-extra-offset-outside"};
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        const Listing listing = List(dir + "/" + name + ".zip");
        EXPECT_EQ(listing.code, XTRC_ERR_DAMAGED) << xtrc_error_text(listing.code);
        EXPECT_EQ(listing.count, 0);
        EXPECT_EQ(listing.lines, 0);
    }
}

class Odd : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Shell("mkdir -p " + Dir());
        Cases("odd " + Dir());
    }
    static std::string Dir() { return ScratchDir() + "/odd"; }
};

TEST_F(Odd, StubsAppendedBytesAndOddCommentsStillList) {
    const std::vector<std::string> three = {"one.txt", "dir/two.txt", "dir/three.txt"};
    const struct {
        const char* file;
        std::vector<std::string> paths;
    } cases[] = {
        {"shifted-stub", three},       // a stub before offsets that were not adjusted
        {"shifted-stub64", three},     // the same with zip64 end records
        {"trailing", three},           // bytes after the end record
        {"comment-past-end", three},   // a comment cut short
        {"comment-signature", {"one.txt"}},  // a comment holding an end record's signature
        {"end-only", {}},              // nothing but the end record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Listing listing = List(Dir() + "/" + c.file + ".zip");
        ASSERT_EQ(listing.code, XTRC_OK) << xtrc_error_text(listing.code);
        EXPECT_EQ(listing.count, static_cast<std::int32_t>(c.paths.size()));
        std::vector<std::string> paths;
        for (const Item& item : listing.items) paths.push_back(item.Path());
        EXPECT_EQ(paths, c.paths);
    }
}

// 65,538 entries written without zip64 records: the end record's count wrapped to 2, and the
// directory's records tell the real number. One more or less than a whole wrap is a lie.
TEST_F(Odd, ASixteenBitCountThatWrappedIsReadFromTheDirectory) {
    Cases("wrapped " + Dir());
    const Listing listing = List(Dir() + "/wrapped.zip");
    ASSERT_EQ(listing.code, XTRC_OK) << xtrc_error_text(listing.code);
    EXPECT_EQ(listing.count, 65538);
    EXPECT_EQ(listing.lines, 65538);
    EXPECT_EQ(listing.items.back().Path(), "w65537");
    const Listing off = List(Dir() + "/wrapped-off.zip");
    EXPECT_EQ(off.code, XTRC_ERR_DAMAGED);
    EXPECT_EQ(off.lines, 0);
}

// The record's fields take what fits, cut at a character boundary; the list keeps the whole
// path; backslashes are part of the name.
TEST_F(Odd, LongNamesAreCutInTheRecordOnly) {
    const std::string long_name = std::string(254, 'n') + "é.txt";
    std::string long_dir;
    for (int i = 0; i < 2100; ++i) long_dir += "é";
    long_dir += "/";

    ListHandle list;
    ASSERT_EQ(GETZLIST((Dir() + "/long.zip").c_str(), list.get(), 0, XTRC_SORT_NONE, 1), XTRC_OK);
    const std::vector<Item> items = ReadItems(list.get());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, std::string(254, 'n'));
    EXPECT_EQ(items[0].directory, "d/");
    EXPECT_EQ(items[1].name, "f.txt");
    EXPECT_EQ(items[1].directory, long_dir.substr(0, 4094));
    EXPECT_EQ(items[2].name, "back\\slash\\name.txt");
    EXPECT_EQ(items[2].directory, "");

    // The line itself holds the whole path.
    const auto length = SendMessage(list.get(), LB_GETTEXTLEN, 1, 0);
    std::string line(static_cast<std::size_t>(length), '\0');
    SendMessage(list.get(), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line.data()));
    EXPECT_TRUE(line.ends_with(long_dir + "f.txt"));
}

}  // namespace

namespace {

// Every byte of the central directory and end records of a zip64 archive, set to 0x00, 0xFF
// and its value + 1 in turn: the library answers, lists only what it counted, or nothing.
TEST(Damaged, MutatedDirectoriesAnswerWithoutListingWhatIsNotThere) {
    const std::string original = ReadFile(FixtureDir() + "/python-zip64.zip");
    const std::size_t first = original.find(std::string("PK\1\2", 4));
    ASSERT_NE(first, std::string::npos);
    const std::string dir = ScratchDir() + "/mutated";
    Shell("mkdir -p " + dir);
    int listed = 0, refused = 0;
    for (std::size_t at = first; at < original.size(); ++at) {
        for (const int change : {0, 1, 2}) {
            std::string bytes = original;
            const auto old = static_cast<unsigned char>(bytes[at]);
            bytes[at] = static_cast<char>(change == 0 ? 0x00 : change == 1 ? 0xFF : old + 1);
            if (bytes == original) continue;
            const std::string path = dir + "/" + std::to_string(at) + "-" + std::to_string(change) + ".zip";
            WriteFile(path, bytes);
            SCOPED_TRACE(path);
            const Listing listing = List(path);
            if (listing.code == XTRC_OK) {
                ++listed;
                EXPECT_EQ(listing.lines, listing.count);
                EXPECT_EQ(listing.items.size(), static_cast<std::size_t>(listing.count));
                EXPECT_LE(listing.count, 4);
            } else {
                ++refused;
                EXPECT_TRUE(listing.code == XTRC_ERR_DAMAGED || listing.code == XTRC_ERR_NOT_ZIP)
                    << xtrc_error_text(listing.code);
                EXPECT_EQ(listing.count, 0);
                EXPECT_EQ(listing.lines, 0);
            }
            std::remove(path.c_str());
        }
    }
    EXPECT_GT(listed, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
