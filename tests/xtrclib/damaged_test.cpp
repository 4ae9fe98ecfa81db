// Archives whose records lie answer XTRC_ERR_DAMAGED and list nothing; archives that are only
// built unusually list their entries.
#include "support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace xtrctest;

namespace {

// What GETZIPREASON says of the archive at path.
std::string ReasonOf(const std::string& path, std::int32_t& code) {
    char reason[512];
    code = GETZIPREASON(path.c_str(), reason, sizeof reason);
    return reason;
}

TEST(Damaged, LyingRecordsAnswerDamagedWithTheirReasonAndListNothing) {
    const std::string dir = ScratchDir() + "/hostile";
    Shell("mkdir -p " + dir);
    Cases("hostile " + dir);
    Cases("attacks " + dir);
    Cases("odd " + dir);
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"count-larger", "the end record counts 4 entries, more than a central directory of 169"},
        {"count-huge", "the end record counts 65535 entries, more than a central directory of"},
        {"count-smaller", "the end record counts 2 entries, the central directory holds 3"},
        {"offset-past-end", "the central directory's offset lies past where the directory ends"},
        {"offset-into-data", "the central directory stands 7 bytes past its declared offset"},
        {"name-past-end", "entry 3's name runs past the central directory"},
        {"record-cut", "entry 3's record runs past the central directory"},
        {"extra-past-end", "entry 3's extra field runs past the central directory"},
        {"record-signature", "entry 2 of the central directory has no record signature"},
        {"local-offset-past-end", "entry 2's local header lies past the start of the central directory"},
        {"compressed-size-past-end", "entry 1's data runs into the central directory"},
        {"zip64-record-outside", "the zip64 locator points past itself"},
        {"zip64-record-after-locator", "the zip64 locator points past itself"},
        {"zip64-count-huge", "the end record counts 1152921504606846976 entries, more than"},
        {"zip64-offset-outside", "the central directory's offset lies past where the directory ends"},
        {"zip64-extra-offset-outside", "entry 1's local header lies past the start of the central directory"},
        // 98 bytes claiming 4 billion entries: damaged, not out of memory.
        {"zip64-count-billions", "the central directory's size runs past the start of the file"},
        {"zip64-extra-short", "entry 1's zip64 extra field is too short for its sizes and offset"},
        {"bytes-after-records", "10 bytes after the last entry of the central directory are no record"},
        {"data-into-directory", "entry 3's data runs into the central directory"},
        // zip64 end records that CPython's own tests call corrupt.
        {"cpython-zip64-size-0", "the zip64 locator points at no zip64 end record"},
        {"cpython-zip64-size-100", "the zip64 locator points at no zip64 end record"},
        {"cpython-zip64-locator-1000", "the zip64 locator points past itself"},
        {"cpython-zip64-no-record", "the zip64 locator points at no zip64 end record"},
        {"cpython-zip64-extensible-no-record", "the zip64 locator points at no zip64 end record"},
        {"cpython-zip64-extensible-prepended", "the zip64 locator points at no zip64 end record"},
        // A comment cut short, alone and after an end record that would hold.
        {"comment-past-end", "the end record's comment runs past the end of the file"},
        {"comment-cut-after-record", "the end record's comment runs past the end of the file"},
        {"zip64-extensible-covers-directory",
         "the zip64 end record's extensible data holds a central directory record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + "/" + c.file + ".zip";
        const Listing listing = List(path);
        EXPECT_EQ(listing.code, XTRC_ERR_DAMAGED) << xtrc_error_text(listing.code);
        EXPECT_EQ(listing.count, 0);
        EXPECT_EQ(listing.lines, 0);
        std::int32_t code = 0;
        EXPECT_EQ(ReasonOf(path, code).rfind(c.reason, 0), 0u) << ReasonOf(path, code);
        EXPECT_EQ(code, XTRC_ERR_DAMAGED);
    }
}

// A zip64 locator that points elsewhere than the record right before it: the records there
// are the archive's, not those in a comment or in an entry's data. Junk end records in the
// comment are passed over.
TEST(Damaged, EndRecordsThatDoNotHoldGiveWayToThoseThatDo) {
    const std::string dir = ScratchDir() + "/hostile";
    Shell("mkdir -p " + dir);
    Cases("attacks " + dir);
    const struct {
        const char* file;
        std::vector<std::string> paths;
    } cases[] = {
        {"zip64-locator-in-comment", {"one.txt", "dir/two.txt", "dir/three.txt"}},
        {"zip64-locator-in-data", {"one.txt", "carrier.bin"}},
        {"junk-end-records", {"only.txt"}},
        {"zip64-extensible", {"one.txt", "dir/two.txt", "dir/three.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Listing listing = List(dir + "/" + c.file + ".zip");
        ASSERT_EQ(listing.code, XTRC_OK) << xtrc_error_text(listing.code);
        std::vector<std::string> paths;
        for (const Item& item : listing.items) paths.push_back(item.Path());
        EXPECT_EQ(paths, c.paths);
    }
}

// What GETZIPWARNINGS says of the archive at path.
std::string WarningsOf(const std::string& path, std::int32_t& code) {
    char text[4096];
    code = GETZIPWARNINGS(path.c_str(), text, sizeof text);
    return text;
}

std::string Joined(const std::vector<Item>& items) {
    std::string paths;
    for (const Item& item : items) paths += (paths.empty() ? "" : "|") + item.Path();
    return paths;
}

// Archives whose end records are odd but whose directory holds: each lists its own entries,
// tests sound and says in a warning what was odd; where Python's zipfile reads one, it lists
// the same (but where it takes the comment's archive, or a stray empty end record).
TEST(Peculiar, OddEndRecordsAreReadAndSaySoInAWarning) {
    const std::string dir = ScratchDir() + "/peculiar";
    Shell("mkdir -p " + dir);
    std::map<std::string, std::string> python;
    for (const std::string& line : Split(Cases("peculiar " + dir), '\n')) {
        if (line.empty()) continue;
        python[line.substr(0, line.find('\t'))] = line.substr(line.find('\t') + 1);
    }
    Cases("hostile " + dir);
    Cases("attacks " + dir);
    const std::string three = "one.txt|dir/two.txt|dir/three.txt";
    const struct {
        const char* file;
        std::string paths;
        const char* warning;
        bool python_agrees;
    } cases[] = {
        {"archive-in-comment", "outer.txt", "inside the archive comment was passed over", false},
        {"empty-with-archive-in-comment", "", "inside the archive comment was passed over", false},
        {"stray-empty-after", three, "was passed over", false},
        {"locator-in-name", "one.txt|two-PK\6\7abcdefghijklmnop", "look like a zip64 locator", true},
        {"zip64-records-in-comment", "one.txt|two.txt", "look like a zip64 locator", true},
        {"zip64-extra-s", "test.txt", "give different directory sizes", true},
        {"zip64-extra-c", "test.txt", "give different directory sizes", true},
        {"zip64-extra-sc", "test.txt", "give different directory offsets", true},
        {"zip64-extra-o", "test.txt", "give different directory sizes", true},
        {"zip64-extra-so", "test.txt", "give different directory sizes", true},
        {"zip64-extra-co", "test.txt", "give different directory sizes", true},
        {"zip64-extra-sco", "test.txt", "give different directory sizes", true},
        {"zip64-extra-sco-locator-off", "test.txt", "the zip64 locator gives the zip64 end record's offset as 108",
         true},
        {"gap-before-end", three, "32 bytes stand between the central directory and the end record", true},
        {"size-too-small", three, "directory's size as 159 bytes; its records take 169", true},
        {"size-too-large", three, "directory's size as 179 bytes; its records take 169", true},
        {"size-past-end", three, "directory's size as 4294967040 bytes; its records take 169", true},
        {"zip64-size-outside", three, "its records take 169", true},
        {"stub-unadjusted", three, "204 bytes of other data stand before the archive", true},
        {"one-disk-of-a-set", three, "calls the archive disk 2 of a set", true},
        {"zip64-one-disk-of-a-set", three, "the zip64 end record calls the archive disk 2 of a set", true},
        {"zip64-count-disagrees", three, "count different numbers of entries", true},
        {"zip64-size-disagrees", three, "give different directory sizes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + "/" + c.file + ".zip";
        const Listing listing = List(path);
        ASSERT_EQ(listing.code, XTRC_OK) << xtrc_error_text(listing.code);
        EXPECT_EQ(Joined(listing.items), c.paths);
        EXPECT_EQ(TESTZIPFILES(path.c_str(), nullptr), XTRC_OK);
        std::int32_t code = -1;
        const std::string warnings = WarningsOf(path, code);
        EXPECT_EQ(code, XTRC_OK);
        EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
        EXPECT_EQ(warnings.back(), '\n');
        if (c.python_agrees && python.count(c.file) && python[c.file] != "-") {
            EXPECT_EQ(Joined(listing.items), python[c.file]);
        }
    }
    // A plain archive has none; a damaged one answers its code, and stray end-record bytes in
    // its comment do not make it read as empty.
    std::int32_t code = -1;
    EXPECT_EQ(WarningsOf(FixtureDir() + "/python-zip64.zip", code), "");
    EXPECT_EQ(code, XTRC_OK);
    const Listing lost = List(dir + "/stray-empty-in-comment.zip");
    EXPECT_EQ(lost.code, XTRC_ERR_DAMAGED);
    EXPECT_EQ(ReasonOf(dir + "/stray-empty-in-comment.zip", code),
              "entry 1 of the central directory has no record signature");
}

// A Unicode Path field names the entry only when it keeps its kind and stays a relative path
// without "..".
TEST(Damaged, AUnicodePathCannotChangeWhatAnEntryIsOrWhereItGoes) {
    const std::string dir = ScratchDir() + "/hostile";
    Shell("mkdir -p " + dir);
    Cases("attacks " + dir);
    const Listing listing = List(dir + "/unicode-path.zip");
    ASSERT_EQ(listing.code, XTRC_OK);
    std::vector<std::string> paths;
    for (const Item& item : listing.items) paths.push_back(item.Path());
    EXPECT_EQ(paths, (std::vector<std::string>{"dir/", "file.txt", "safe1.txt", "root.txt", "pläin.txt"}));
    EXPECT_TRUE(listing.items[0].is_directory);
    EXPECT_FALSE(listing.items[1].is_directory);
}

// The end record of a sparse 4 GiB file declares a 4 GiB directory: the first piece read
// shows it holds no record, and nothing near its declared size is allocated (the address
// space is capped below it, but for AddressSanitizer, which reserves more).
TEST(Damaged, ADeclaredDirectoryLargerThanMemoryIsRefusedAtItsFirstRecord) {
    const std::string path = ScratchDir() + "/sparse.zip";
    Cases("sparse " + path);
#if defined(__SANITIZE_ADDRESS__)
    const std::string cap;
#else
    const std::string cap = "ulimit -v 1000000; ";
#endif
    const std::string command = cap + ARCWELL_BINARY_DIR "/cli/arcwell-cli list " + path + " 2>&1; true";
    EXPECT_EQ(Shell(command), "arcwell-cli: " + path +
                                  ": the archive is truncated or damaged: entry 1 of the central directory has no "
                                  "record signature\n");
    std::remove(path.c_str());
}

// A directory that really could hold more entries than a list takes (a sparse file of 99 GB)
// has a code of its own, not out of memory.
TEST(Damaged, MoreEntriesThanAListHoldsHaveTheirOwnCode) {
    const std::string path = ScratchDir() + "/too-many.zip";
    Cases("too-many " + path);
    const Listing listing = List(path);
    EXPECT_EQ(listing.code, XTRC_ERR_TOO_MANY);
    EXPECT_EQ(listing.lines, 0);
    std::int32_t code = 0;
    EXPECT_EQ(ReasonOf(path, code), "more entries than a list can hold");
    EXPECT_EQ(code, XTRC_ERR_TOO_MANY);
    std::remove(path.c_str());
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
    std::int32_t code = 0;
    EXPECT_EQ(ReasonOf(Dir() + "/wrapped-off.zip", code),
              "the end record counts 3 entries, the central directory holds 65538");
    // A count stuck at 65,535 stands for the records that fill the directory.
    const Listing saturated = List(Dir() + "/saturated.zip");
    ASSERT_EQ(saturated.code, XTRC_OK) << xtrc_error_text(saturated.code);
    EXPECT_EQ(saturated.count, 65538);
    EXPECT_EQ(saturated.lines, 65538);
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
