// Every archive the fixture maker writes with zip, 7z, bsdtar and Python lists as its manifest
// says; every bad file answers its code and lists nothing.
#include "support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace xtrctest;

namespace {

using testsupport::BadFixture;
using testsupport::FixtureArchive;
using testsupport::FixtureEntry;
using testsupport::Manifest;

void ExpectEntry(const Item& item, const FixtureEntry& e) {
    EXPECT_EQ(item.Path(), e.path);
    EXPECT_EQ(item.is_directory, e.is_directory);
    if (e.is_directory) {
        EXPECT_EQ(item.name, "") << "a folder's path is all directory";
    }
    EXPECT_EQ(item.extra, e.encrypted);
    EXPECT_EQ(item.size, e.size);
    const int stamp[6] = {item.stamp[1], item.stamp[2], item.stamp[3],
                          item.stamp[4], item.stamp[5], item.stamp[0]};
    EXPECT_EQ(std::vector<int>(stamp, stamp + 6), std::vector<int>(e.date_time, e.date_time + 6));
    EXPECT_GE(item.rate, 0);
    EXPECT_LE(item.rate, 100);
}

TEST(Conformance, EveryToolAndFeatureListsAsTheManifestSays) {
    const testsupport::FixtureManifest& manifest = Manifest();
    ASSERT_GE(manifest.archives.size(), 30u) << "each tool should have made its archives";
    std::map<std::string, int> tools;
    for (const FixtureArchive& a : manifest.archives) {
        SCOPED_TRACE(a.file);
        ++tools[a.tool];
        const Listing listing = List(FixtureDir() + "/" + a.file);
        ASSERT_EQ(listing.code, XTRC_OK) << xtrc_error_text(listing.code);
        ASSERT_EQ(listing.count, static_cast<std::int32_t>(a.entries.size()));
        ASSERT_EQ(listing.items.size(), a.entries.size());
        for (std::size_t i = 0; i < a.entries.size(); ++i) {
            SCOPED_TRACE(a.entries[i].path);
            ExpectEntry(listing.items[i], a.entries[i]);
        }
    }
    EXPECT_EQ(tools.size(), 4u);
}

// Rates: 0 for stored and empty entries, and a highly compressible text saves most of its size.
TEST(Conformance, RatesFollowTheCompression) {
    for (const FixtureArchive& a : Manifest().archives) {
        SCOPED_TRACE(a.file);
        const Listing listing = List(FixtureDir() + "/" + a.file);
        for (const Item& item : listing.items) {
            if (a.feature == "stored" || item.size == 0) {
                EXPECT_EQ(item.rate, 0) << item.Path();
            }
            if (item.name == "big.txt" && (a.feature == "plain" || a.feature == "deflated")) {
                EXPECT_GT(item.rate, 50) << item.Path();
            }
        }
    }
}

// Random trees archived by each tool in turn list entry for entry as Python's zipfile reads
// them. The seed is fixed so that a run can be repeated; ARCWELL_RANDOM_SEED gives another.
TEST(Conformance, RandomArchivesOfEveryToolListAsZipfileReadsThem) {
    const char* seed = std::getenv("ARCWELL_RANDOM_SEED");
    const std::string dir = ScratchDir() + "/random";
    Shell("mkdir -p " + dir);
    SCOPED_TRACE(std::string("seed ") + (seed ? seed : "2026"));
    std::map<std::string, std::vector<std::pair<std::string, std::int64_t>>> expected;
    for (const std::string& line : Split(Cases("random " + dir + " " + (seed ? seed : "2026") + " 40"), '\n')) {
        const std::vector<std::string> f = Split(line, '\t');
        expected[f.at(0)].emplace_back(f.at(1), std::stoll(f.at(2)));
    }
    ASSERT_GE(expected.size(), 36u);  // a tree of nothing but folders may give an empty archive
    for (const auto& [file, entries] : expected) {
        SCOPED_TRACE(file);
        const Listing listing = List(dir + "/" + file);
        ASSERT_EQ(listing.code, XTRC_OK) << xtrc_error_text(listing.code);
        std::vector<std::pair<std::string, std::int64_t>> listed;
        for (const Item& item : listing.items) listed.emplace_back(item.Path(), item.size);
        EXPECT_EQ(listed, entries);
    }
}

TEST(Conformance, BadFilesAnswerTheirCodeAndListNothing) {
    const testsupport::FixtureManifest& manifest = Manifest();
    ASSERT_GE(manifest.bad.size(), 5u);
    for (const BadFixture& bad : manifest.bad) {
        SCOPED_TRACE(bad.name);
        const Listing listing = List(FixtureDir() + "/" + bad.file);
        EXPECT_EQ(listing.code, bad.code) << xtrc_error_text(listing.code);
        EXPECT_EQ(listing.count, 0);
        EXPECT_EQ(listing.lines, 0);
        char reason[256];
        EXPECT_EQ(GETZIPREASON((FixtureDir() + "/" + bad.file).c_str(), reason, sizeof reason), bad.code);
        if (bad.code == XTRC_ERR_DAMAGED) {  // cut inside its central directory
            EXPECT_STREQ(reason, "the end of central directory record is missing");
        } else {
            EXPECT_STREQ(reason, xtrc_error_text(bad.code));
        }
    }
}

}  // namespace
