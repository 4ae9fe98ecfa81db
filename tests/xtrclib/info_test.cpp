// GETZIPINFO on archives made by Python's zipfile, Info-ZIP zip and 7z, against what
// zipfile reads of the same archives; and its refusals.
#include "support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <sstream>

using namespace xtrctest;

namespace {

// The facts as one line in the oracle's form, then the comment.
std::string Facts(const std::string& archive) {
    TZipInfo info{};
    // A ZIP archive comment has a 16-bit length, so at most 65535 bytes; 70000 holds the longest
    // one with its NUL, and nothing is cut here.
    char comment[70000];
    const std::int32_t code = GETZIPINFO(archive.c_str(), &info, comment, sizeof comment);
    // The refusal comes back as text such as "code 5", so a failed call shows its number in the
    // caller's comparison.
    if (code != XTRC_OK) return "code " + std::to_string(code);
    std::ostringstream out;
    out << info.entries << ' ' << info.folders << ' ' << info.size << ' ' << info.compressed_size << ' '
        << info.encrypted << ' ';
    // The comma goes before every method but the first, so methods 0 and 8 print as "0,8"; their
    // order counts in the comparison.
    for (int i = 0; i < info.method_count; ++i) out << (i ? "," : "") << info.methods[i];
    out << ' ' << info.made_by_host << ' ' << info.made_by_version << '\n' << comment << '\n';
    // Holds only because the buffer takes the whole comment; a cut one would make strlen the
    // smaller. EXPECT lets the line still be returned.
    EXPECT_EQ(info.comment_length, static_cast<std::int32_t>(std::strlen(comment)));
    return out.str();
}

// The script's output is compared as it stands, so its spacing and line ends must match those of
// Facts.
std::string Oracle(const std::string& archive) {
    return testsupport::Python("tests/xtrclib/info.py", {"facts", archive});
}

// GoogleTest builds a new fixture for each test, so each has its own directory and the archive
// names can repeat.
class Info : public testing::Test {
protected:
    testsupport::TempDir dir;
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(Info, FactsAgreeWithZipfileForEveryTool) {
    const std::string python = Path("python.zip");
    testsupport::Python("tests/xtrclib/info.py", {"make", python});
    WriteFile(Path("a.txt"), std::string(3000, 'a'));
    WriteFile(Path("b.bin"), "binary\x01\x02");
    const std::string d = dir.str();
    const std::string crypt = Path("crypt.zip"), aes = Path("aes.zip"), wide = Path("wide.zip");
    // The second zip call reads the archive comment from standard input, which gives the oracle a
    // comment to compare.
    Shell("cd " + d + " && zip -q -P secret crypt.zip a.txt b.bin && echo 'made by zip' | zip -q -z crypt.zip");
    Shell("cd " + d + " && 7z a -tzip -mem=AES256 -psecret aes.zip a.txt b.bin >/dev/null");
    // -fz forces ZIP64 records on an archive far too small to need them.
    Shell("cd " + d + " && zip -q -fz wide.zip a.txt");
    for (const std::string& archive : {python, crypt, aes, wide}) {
        SCOPED_TRACE(archive);
        EXPECT_EQ(Facts(archive), Oracle(archive));
    }
    // Facts leaves out zip64 and aes, so they are checked here. One record serves all four calls:
    // aes must go from 2 back to 0 for crypt.zip, whose two entries use zip's traditional
    // encryption.
    TZipInfo info{};
    ASSERT_EQ(GETZIPINFO(python.c_str(), &info, nullptr, 0), XTRC_OK);
    EXPECT_EQ(info.zip64, 0);
    EXPECT_EQ(info.aes, 0);
    ASSERT_EQ(GETZIPINFO(wide.c_str(), &info, nullptr, 0), XTRC_OK);
    EXPECT_NE(info.zip64, 0);
    ASSERT_EQ(GETZIPINFO(aes.c_str(), &info, nullptr, 0), XTRC_OK);
    EXPECT_EQ(info.aes, 2);
    ASSERT_EQ(GETZIPINFO(crypt.c_str(), &info, nullptr, 0), XTRC_OK);
    EXPECT_EQ(info.aes, 0);
    EXPECT_EQ(info.encrypted, 2);
}

TEST_F(Info, TheCommentIsCutAtACharacterAndFailuresLeaveTheRecordAlone) {
    const std::string python = Path("python.zip");
    testsupport::Python("tests/xtrclib/info.py", {"make", python});
    TZipInfo info{};
    char comment[11];  // "Archiv fü" is 10 bytes and its NUL: with one byte less the "ü" goes whole
    // ASSERT, since the buffer is not initialised and must not be read after a failed call.
    ASSERT_EQ(GETZIPINFO(python.c_str(), &info, comment, 11), XTRC_OK);
    EXPECT_STREQ(comment, "Archiv f\xC3\xBC");
    ASSERT_EQ(GETZIPINFO(python.c_str(), &info, comment, 10), XTRC_OK);
    EXPECT_STREQ(comment, "Archiv f");

    WriteFile(Path("empty.zip"), "");
    WriteFile(Path("text.zip"), "no archive at all");
    const std::string bytes = ReadFile(python);
    // The cut takes the tail, where a ZIP keeps its directory, and leaves the start whole; hence
    // "damaged" and not "not a ZIP" as for text.zip. The archive must be longer than 60 bytes, or
    // the subtraction wraps and substr copies it all.
    WriteFile(Path("cut.zip"), bytes.substr(0, bytes.size() - 60));
    const struct {
        std::string path;
        std::int32_t code;
    } refused[] = {{Path("missing.zip"), XTRC_ERR_NOT_FOUND},
                   {Path("empty.zip"), XTRC_ERR_EMPTY_FILE},
                   {Path("text.zip"), XTRC_ERR_NOT_ZIP},
                   {Path("cut.zip"), XTRC_ERR_DAMAGED},
                   {dir.str(), XTRC_ERR_IS_FOLDER}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path);
        TZipInfo untouched{};
        // A marker no refused call would write: still 77 afterwards means the field was left
        // alone.
        untouched.entries = 77;
        EXPECT_EQ(GETZIPINFO(r.path.c_str(), &untouched, nullptr, 0), r.code);
        EXPECT_EQ(untouched.entries, 77);
    }
    EXPECT_EQ(GETZIPINFO(nullptr, &info, nullptr, 0), XTRC_ERR_ARGUMENT);
    // The path is a good one, so only the null record can be the reason for the refusal.
    EXPECT_EQ(GETZIPINFO(python.c_str(), nullptr, nullptr, 0), XTRC_ERR_ARGUMENT);
}

// GETZIPENTRYFACTS gives each entry's recorded facts by its index in the archive's order, a
// range alike from the file and from the cache, and refuses what lies past the last entry.
TEST_F(Info, EntryFactsGiveEachEntrysRecordByIndex) {
    WriteFile(Path("a.txt"), std::string(3000, 'a'));
    WriteFile(Path("b.bin"), "binary\x01\x02");
    // Two runs fix the order and the methods: b.bin is stored (0) at index 0, then a.txt is
    // appended and deflated (8) at index 1.
    Shell("cd " + dir.str() + " && zip -q -0 plain.zip b.bin && zip -q plain.zip a.txt");
    Shell("cd " + dir.str() + " && 7z a -tzip -mem=AES256 -psecret aes.zip a.txt >/dev/null");
    const std::string plain = Path("plain.zip");
    TZipEntryFacts facts[3] = {};
    for (int pass = 0; pass < 2; ++pass) {  // read, then cached
        ASSERT_EQ(GETZIPENTRYFACTS(plain.c_str(), 0, 2, facts), XTRC_OK);
        EXPECT_EQ(facts[0].method, 0);
        EXPECT_EQ(facts[0].size, 8);
        EXPECT_EQ(facts[0].compressed_size, 8);
        EXPECT_EQ(facts[1].method, 8);
        EXPECT_EQ(facts[1].size, 3000);
        // 3000 equal bytes deflate to a few dozen.
        EXPECT_LT(facts[1].compressed_size, 100);
        EXPECT_EQ(facts[1].encrypted, 0);
    }
    TZipEntryFacts second{};
    // Results are placed from the start of the output, so entry 1 lands in the first slot, not the
    // second.
    ASSERT_EQ(GETZIPENTRYFACTS(plain.c_str(), 1, 1, &second), XTRC_OK);
    EXPECT_EQ(second.crc, facts[1].crc);
    // Indexes 1 and 2 are asked for and only 1 exists. Slot 0 held b.bin's facts until now, so
    // finding a.txt's crc there proves that this refused call wrote it.
    EXPECT_EQ(GETZIPENTRYFACTS(plain.c_str(), 1, 2, facts), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(facts[0].crc, second.crc) << "the entry in range is filled";
    EXPECT_EQ(GETZIPENTRYFACTS(plain.c_str(), -1, 1, facts), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(GETZIPENTRYFACTS(plain.c_str(), 0, 1, nullptr), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(GETZIPENTRYFACTS(Path("none.zip").c_str(), 0, 1, facts), XTRC_ERR_NOT_FOUND);
    ASSERT_EQ(GETZIPENTRYFACTS(Path("aes.zip").c_str(), 0, 1, facts), XTRC_OK);
    // An AES entry carries 99 in its method field as a marker; the real compression method is kept
    // in an extra field.
    EXPECT_EQ(facts[0].method, 99);
    EXPECT_NE(facts[0].encrypted, 0);
}

}  // namespace
