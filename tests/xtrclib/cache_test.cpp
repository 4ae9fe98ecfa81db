// The directory of an archive is kept across calls, and read again once the file changed.
#include "support.h"

#include "arcwell/platform_cxx.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace xtrctest;

namespace {

std::vector<std::string> Paths(const Listing& listing) {
    std::vector<std::string> paths;
    for (const Item& item : listing.items) paths.push_back(item.Path());
    return paths;
}

TEST(Cache, ARewrittenArchiveIsReadAgain) {
    const std::string path = ScratchDir() + "/rewritten.zip";
    Cases("entries " + path + " 3");
    EXPECT_EQ(List(path).count, 3);
    Cases("entries " + path + " 5");
    const Listing listing = List(path);
    EXPECT_EQ(listing.count, 5);
    EXPECT_EQ(listing.lines, 5);
}

// Same path, size and modification time: the new inode alone tells the files apart.
TEST(Cache, AnArchiveReplacedByAnotherOfTheSameSizeAndTimeIsReadAgain) {
    const std::string path = ScratchDir() + "/replaced.zip";
    Cases("entries " + path + " 2");
    EXPECT_EQ(Paths(List(path)), (std::vector<std::string>{"e00000.txt", "e00001.txt"}));
    Cases("replace " + path + " 2");
    EXPECT_EQ(Paths(List(path)), (std::vector<std::string>{"r00000.txt", "r00001.txt"}));
}

// Rewritten in place with the size and modification time it had: only the change time,
// which no user can set, tells the versions apart.
TEST(Cache, AnArchiveRewrittenInPlaceWithItsSizeAndTimeIsReadAgain) {
    const std::string path = ScratchDir() + "/in-place.zip", other = ScratchDir() + "/other.zip";
    Cases("entries " + path + " 2");
    Cases("entries " + other + " 2");
    Cases("replace " + other + " 2");
    Shell("touch -r " + path + " " + other);
    EXPECT_EQ(Paths(List(path)), (std::vector<std::string>{"e00000.txt", "e00001.txt"}));
    Shell("cp -p " + other + " " + path);
    EXPECT_EQ(Paths(List(path)), (std::vector<std::string>{"r00000.txt", "r00001.txt"}));
}

// A list window whose view throws: the listing fails as the list's, not as memory.
TEST(Cache, AListWhoseViewFailsAnswersTheListsCode) {
    struct Thrower : ListWindowView {
        void ListChanged(const ListChange& change) override {
            if (change.kind == ListChange::Inserted) throw std::runtime_error("view");
        }
    } thrower;
    const std::string path = ScratchDir() + "/viewed.zip";
    Cases("entries " + path + " 3");
    for (int time = 0; time < 2; ++time) {  // written as it is read, then from the cache
        if (time == 1) {
            ASSERT_EQ(COUNTFILEINZIP(path.c_str()), 3);
        }
        ListHandle list;
        FindListWindow(list.get())->SetView(&thrower);
        EXPECT_EQ(GETZLIST(path.c_str(), list.get(), 0, XTRC_SORT_NONE, 1), XTRC_ERR_LIST);
        FindListWindow(list.get())->SetView(nullptr);
    }
}

TEST(Cache, AnArchiveThatGoesAwayIsNotFoundThoughItWasRead) {
    const std::string path = ScratchDir() + "/gone.zip";
    Cases("entries " + path + " 2");
    EXPECT_EQ(List(path).count, 2);
    Shell("rm " + path);
    const Listing listing = List(path);
    EXPECT_EQ(listing.code, XTRC_ERR_NOT_FOUND);
    EXPECT_EQ(listing.count, 0);
}

// Items come from the list's lines alone: the archive may be gone by then.
TEST(Cache, ItemsAreReadWithoutTheArchive) {
    const std::string path = ScratchDir() + "/listed-then-gone.zip";
    Cases("entries " + path + " 4");
    ListHandle list;
    ASSERT_EQ(GETZLIST(path.c_str(), list.get(), 0, XTRC_SORT_SIZE, 1), XTRC_OK);
    Shell("rm " + path);
    const std::vector<Item> items = ReadItems(list.get());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3].name, "e00003.txt");
    EXPECT_EQ(items[3].size, 3);
    EXPECT_EQ(UNZIPSORTZLIST(list.get(), XTRC_SORT_NONE, 0), XTRC_OK);
    EXPECT_EQ(ReadItems(list.get()).size(), 4u);
}

// More archives than the cache keeps, each listed right every time it comes back.
TEST(Cache, ManyArchivesInTurnEachListTheirOwn) {
    for (int n = 1; n <= 6; ++n)
        Cases("entries " + ScratchDir() + "/turn" + std::to_string(n) + ".zip " + std::to_string(n));
    for (int round = 0; round < 2; ++round)
        for (int n = 6; n >= 1; --n)
            EXPECT_EQ(List(ScratchDir() + "/turn" + std::to_string(n) + ".zip").count, n);
}

}  // namespace
