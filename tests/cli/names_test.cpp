// arcwell-cli list, extract and test with -O over archives whose names Python writes in a
// code page without the UTF-8 flag (tests/xtrclib/names.py).
#include "cli_run.h"
#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clitest::Cli;
using testsupport::Lines;
using testsupport::ReadFile;

const char* const kPages[] = {"CP437", "CP850", "CP866", "CP1251", "CP932", "CP936", "CP949", "CP950"};

const std::string& NamesDir() {
    static const std::string dir = [] {
        const std::string d = testsupport::ScratchDir() + "/names";
        fs::create_directories(d);
        testsupport::Shell(std::string(ARCWELL_PYTHON) + " " ARCWELL_SOURCE_DIR "/tests/xtrclib/names.py " + d);
        return d;
    }();
    return dir;
}

// The files and folders under dir, by their paths from it (folders ending in "/").
std::set<std::string> Tree(const fs::path& dir) {
    std::set<std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        tree.insert(fs::relative(e.path(), dir).string() + (e.is_directory() ? "/" : ""));
    return tree;
}

// The tree that extracting the entries names gives: each file and each folder on the way.
std::set<std::string> TreeOf(const std::vector<std::string>& names) {
    std::set<std::string> tree;
    for (const std::string& name : names) {
        if (!name.ends_with('/')) tree.insert(name);
        for (auto slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            tree.insert(name.substr(0, slash + 1));
    }
    return tree;
}

// -O PAGE lists every name, extracts under it and tests every entry by it (an entry named
// on the command line in UTF-8 is found); -O auto and no -O agree.
TEST(CliNames, ThePageGivenReadsListsExtractsAndTestsEveryName) {
    const std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
    int guessed = 0;
    for (const std::string page : kPages) {
        SCOPED_TRACE(page);
        const std::string archive = NamesDir() + "/" + page + ".zip";
        const std::vector<std::string> expected = Lines(ReadFile(NamesDir() + "/" + page + ".txt"));
        const auto listed = Cli({"list", "-O", page, archive}, {.environment = environment});
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_EQ(Lines(listed.out), expected);

        testsupport::TempDir dest;
        const auto extracted = Cli({"extract", "-O" + page, archive, dest.str()}, {.environment = environment});
        EXPECT_EQ(extracted.status, 0) << extracted.err;
        EXPECT_EQ(Tree(dest.path()), TreeOf(expected));

        const std::string named = expected.back().ends_with('/') ? expected.front() : expected.back();
        const auto tested = Cli({"test", archive, named, "-O", page}, {.environment = environment});
        EXPECT_EQ(tested.status, 0) << tested.err;
        EXPECT_EQ(tested.out, archive + ": 1 entries OK\n");

        const auto automatic = Cli({"list", "-O", "auto", archive}, {.environment = environment});
        EXPECT_EQ(Cli({"list", archive}, {.environment = environment}).out, automatic.out);
        if (Lines(automatic.out) == expected) ++guessed;
    }
    EXPECT_GE(guessed, 7);
}

}  // namespace
