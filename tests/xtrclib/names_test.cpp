// Names written in a code page without the UTF-8 flag, in archives Python makes at test time:
// read in the page chosen, in the page guessed, and extracted under those names.
#include "support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace xtrctest;
namespace fs = std::filesystem;

namespace {

const char* const kPages[] = {"CP437", "CP850", "CP866", "CP1251", "CP932", "CP936", "CP949", "CP950"};

// The folder of names.py's archives, made once.
const std::string& NamesDir() {
    static const std::string dir = [] {
        const std::string d = ScratchDir() + "/names";
        fs::create_directories(d);
        Shell(std::string(ARCWELL_PYTHON) + " " ARCWELL_SOURCE_DIR "/tests/xtrclib/names.py " + d);
        return d;
    }();
    return dir;
}

std::string Archive(const std::string& name) { return NamesDir() + "/" + name + ".zip"; }
std::vector<std::string> Expected(const std::string& name) {
    return testsupport::Lines(ReadFile(NamesDir() + "/" + name + ".txt"));
}

std::vector<std::string> Paths(const std::string& archive) {
    std::vector<std::string> paths;
    for (const Item& item : List(archive).items) paths.push_back(item.Path());
    return paths;
}

std::string PageRead(const std::string& archive) {
    char page[32] = "?";
    EXPECT_EQ(GETZIPCODEPAGE(archive.c_str(), page, sizeof page), XTRC_OK);
    return page;
}

// Every file and folder under dir, by its path from dir.
std::set<std::string> Tree(const fs::path& dir) {
    std::set<std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        tree.insert(fs::relative(e.path(), dir).string() + (e.is_directory() ? "/" : ""));
    return tree;
}

class Names : public ::testing::Test {
protected:
    // The guess breaks ties by the locale; these tests read as a C locale does.
    void SetUp() override { setenv("LC_ALL", "C.UTF-8", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

// The page chosen reads every name, and a listing in another page is not taken from the cache
// for it; the files extracted carry those names in UTF-8.
TEST_F(Names, ThePageChosenReadsEveryNameAndExtractsUnderIt) {
    for (const std::string page : kPages) {
        SCOPED_TRACE(page);
        const std::string archive = Archive(page);
        const std::vector<std::string> expected = Expected(page);
        ASSERT_EQ(UNZIPSETCODEPAGE(archive.c_str(), "KOI8-R"), XTRC_OK);
        EXPECT_NE(Paths(archive), expected);
        EXPECT_EQ(PageRead(archive), "KOI8-R");
        ASSERT_EQ(UNZIPSETCODEPAGE(archive.c_str(), page.c_str()), XTRC_OK);
        EXPECT_EQ(Paths(archive), expected);
        EXPECT_EQ(PageRead(archive), page);

        testsupport::TempDir dest;
        ASSERT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.str().c_str(), XTRC_OVERWRITE_ALWAYS, 1), XTRC_OK);
        std::set<std::string> files;
        for (const std::string& name : expected) {
            if (!name.ends_with('/')) files.insert(name);
            for (auto slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
                files.insert(name.substr(0, slash + 1));
        }
        EXPECT_EQ(Tree(dest.path()), files);
        for (const std::string& name : expected)
            if (!name.ends_with('/')) {
                EXPECT_TRUE(ReadFile(dest / name).starts_with("the file called ")) << name;
            }
        UNZIPSETCODEPAGE(archive.c_str(), "auto");
    }
}

// The automatic choice reads at least seven of the eight archives exactly; which did not is
// said.
TEST_F(Names, TheGuessReadsAlmostEveryArchiveExactly) {
    std::vector<std::string> missed;
    for (const std::string page : kPages) {
        const std::string archive = Archive(page);
        if (Paths(archive) != Expected(page)) missed.push_back(page + " read as " + PageRead(archive));
    }
    for (const std::string& miss : missed) std::cout << "guessed wrong: " << miss << "\n";
    EXPECT_LE(missed.size(), 1u);
}

TEST_F(Names, Utf8NamesWithoutTheFlagReadAsUtf8) {
    EXPECT_EQ(Paths(Archive("utf8")), Expected("utf8"));
    EXPECT_EQ(PageRead(Archive("utf8")), "UTF-8");
}

// A name its page cannot read keeps its bytes, so two such names stay two entries and two
// files; whatever page the guess takes, no two names become one.
TEST_F(Names, ANameThePageCannotReadKeepsItsBytes) {
    const std::string archive = Archive("broken");
    std::vector<std::string> broken;
    for (const std::string& hex : Expected("broken")) {
        std::string bytes;
        for (std::size_t i = 0; i < hex.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        broken.push_back(bytes);
    }
    const std::vector<std::string> readable = Expected("CP932");
    ASSERT_EQ(UNZIPSETCODEPAGE(archive.c_str(), "CP932"), XTRC_OK);
    std::vector<std::string> paths = Paths(archive);
    ASSERT_EQ(paths.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 8),
              std::vector<std::string>(readable.begin(), readable.begin() + 8));
    EXPECT_EQ(std::vector<std::string>(paths.begin() + 8, paths.end()), broken);
    testsupport::TempDir dest;
    ASSERT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.str().c_str(), XTRC_OVERWRITE_NEVER, 0), XTRC_OK);
    for (const std::string& name : broken) EXPECT_EQ(ReadFile(dest / name), "the file called " + name);
    EXPECT_EQ(Tree(dest.path()).size(), 9u);

    ASSERT_EQ(UNZIPSETCODEPAGE(archive.c_str(), "auto"), XTRC_OK);
    paths = Paths(archive);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 10u);
    testsupport::TempDir guessed;
    ASSERT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, guessed.str().c_str(), XTRC_OVERWRITE_NEVER, 0), XTRC_OK);
    EXPECT_EQ(Tree(guessed.path()).size(), 9u);  // one of the ten is a folder
}

TEST_F(Names, ThePageIsChosenByItsNameOnly) {
    const std::string archive = Archive("CP866");
    EXPECT_EQ(UNZIPSETCODEPAGE(archive.c_str(), "cp866"), XTRC_OK);
    EXPECT_EQ(PageRead(archive), "CP866");
    EXPECT_EQ(UNZIPSETCODEPAGE(archive.c_str(), "CP9999"), XTRC_ERR_CODE_PAGE);
    EXPECT_EQ(PageRead(archive), "CP866");
    EXPECT_EQ(UNZIPSETCODEPAGE(nullptr, "CP866"), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(UNZIPSETCODEPAGE(archive.c_str(), nullptr), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(GETZIPCODEPAGE(archive.c_str(), nullptr, 8), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(UNZIPSETCODEPAGE(archive.c_str(), "auto"), XTRC_OK);
}

}  // namespace
