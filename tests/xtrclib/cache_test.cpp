// The directory of an archive is kept across calls, and read again once the file changed;
// the cache's own counts show what it found, read and dropped.
#include "support.h"

#include "ArchiveCache.h"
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

// What the cache did while call ran.
template <typename Call>
xtrc::CacheCounts Counted(Call call) {
    const xtrc::CacheCounts before = xtrc::CountsOfCache();
    call();
    const xtrc::CacheCounts after = xtrc::CountsOfCache();
    return {after.hits - before.hits, after.reads - before.reads, after.evictions - before.evictions};
}

// One call of a scenario and what the cache should do for it.
struct Step {
    const char* archive;  // a file name under the scratch folder
    bool listed;          // GETZLIST, else COUNTFILEINZIP
    std::int32_t entries;
    std::uint64_t hits, reads;
    std::uint64_t evictions;  // at least; outcomes of the program's earlier tests may go first
};

// Runs the steps in turn, each answering its archive's entries with the counts given.
void RunSteps(const std::vector<Step>& steps) {
    for (std::size_t at = 0; at < steps.size(); ++at) {
        const Step& step = steps[at];
        SCOPED_TRACE("step " + std::to_string(at) + ": " + step.archive);
        const std::string path = ScratchDir() + "/" + step.archive;
        std::int32_t answer = -1;
        const xtrc::CacheCounts counts = Counted([&] {
            if (!step.listed) {
                answer = COUNTFILEINZIP(path.c_str());
                return;
            }
            ListHandle list;
            EXPECT_EQ(GETZLIST(path.c_str(), list.get(), 0, XTRC_SORT_NONE, 1), XTRC_OK);
            answer = list.Lines();
        });
        EXPECT_EQ(answer, step.entries);
        EXPECT_EQ(counts.hits, step.hits);
        EXPECT_EQ(counts.reads, step.reads);
        if (step.evictions == 0) EXPECT_EQ(counts.evictions, 0u);
        else EXPECT_GE(counts.evictions, step.evictions);
    }
}

TEST(Cache, ARewrittenArchiveIsReadAgain) {
    const std::string path = ScratchDir() + "/rewritten.zip";
    Cases("entries " + path + " 3");
    RunSteps({{"rewritten.zip", false, 3, 0, 1, 0}, {"rewritten.zip", true, 3, 1, 0, 0}});
    Cases("entries " + path + " 5");
    const Listing listing = List(path);
    EXPECT_EQ(listing.count, 5);
    EXPECT_EQ(listing.lines, 5);
    RunSteps({{"rewritten.zip", true, 5, 1, 0, 0}});
}

// Directories of about 24 MiB each: two fit in the cache's 64 MiB, a third pushes out the
// one used least recently, which is then read again.
TEST(Cache, BeyondItsBoundTheLeastRecentlyUsedDirectoryGoes) {
    for (const char* name : {"wide-a.zip", "wide-b.zip", "wide-c.zip"})
        Cases("wide " + ScratchDir() + "/" + name + " 6000 4000");
    RunSteps({{"wide-a.zip", false, 6000, 0, 1, 0},
         {"wide-b.zip", false, 6000, 0, 1, 0},
         {"wide-a.zip", true, 6000, 1, 0, 0},  // a is now used after b
         {"wide-c.zip", false, 6000, 0, 1, 1},  // b goes
         {"wide-a.zip", false, 6000, 1, 0, 0},
         {"wide-b.zip", true, 6000, 0, 1, 1},  // read again; c goes
         {"wide-a.zip", false, 6000, 1, 0, 0}});
}

// A directory of about 36 MiB, more than one archive may take: its count is kept, and
// every listing reads it again.
TEST(Cache, ADirectoryTooLargeToKeepIsCountedFromTheCacheAndListedAfresh) {
    Cases("wide " + ScratchDir() + "/wider.zip 9000 4000");
    RunSteps({{"wider.zip", false, 9000, 0, 1, 0},
         {"wider.zip", false, 9000, 1, 0, 0},
         {"wider.zip", true, 9000, 1, 1, 0},
         {"wider.zip", true, 9000, 1, 1, 0}});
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
