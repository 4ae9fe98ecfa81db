// fixtures.h - the archives of tests/fixtures/make_archives.py, made by the independent tools
// once per test run into the build tree (by CTest's fixture step, or by the first test
// program that finds them missing or older than the script).
#ifndef ARCWELL_TEST_SUPPORT_FIXTURES_H
#define ARCWELL_TEST_SUPPORT_FIXTURES_H

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The folder that holds the archives and their manifest.json. Read only: a test that
// changes an archive copies it into a folder of its own first.
const std::string& FixtureDir();

// An entry of a fixture archive as its manifest gives it, in central-directory order.
struct FixtureEntry {
    std::string path;
    bool is_directory = false;
    bool encrypted = false;
    std::int64_t size = 0;
    int date_time[6] = {};  // year, month, day, hour, minute, second
};

// A good archive of a tool and feature, named as its file in FixtureDir().
struct FixtureArchive {
    std::string file, tool, feature;
    std::vector<FixtureEntry> entries;
};

// A file that is no good archive, and the XTRC_ERR_ code the extraction library answers.
struct BadFixture {
    std::string file, name;
    std::int32_t code = 0;
};

struct FixtureManifest {
    std::vector<FixtureArchive> archives;
    std::vector<BadFixture> bad;
};

// The manifest of the fixture archives (tests/fixtures/manifest.py), read once per program.
const FixtureManifest& Manifest();

}  // namespace testsupport

#endif
