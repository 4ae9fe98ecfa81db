// Every order of the directory, whether GETZLIST makes it or UNZIPSORTZLIST, on an archive
// whose entries each order puts differently.
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace xtrctest;

namespace {

// sort.zip (cases.py sorting), in the archive's order:
//   0 b/zeta.txt     30 bytes  2021-05-05 05:05:04  stored
//   1 a/c/alpha.txt  1000      2023-01-01 00:00:00  deflated, ~99 %
//   2 a/beta.txt     1024      2020-01-01 00:00:02  deflated, ~73 %
//   3 top.txt        0         2022-12-31 23:59:58
//   4 a/             folder    2019-06-01 12:00:00
//   5 b/zeta.txt     the twin of 0 in every key, told apart by its encrypted flag
//   6 A.txt          5         2021-05-05 05:05:02
struct SortCase {
    std::int32_t mode;
    const char* name;
    std::vector<int> order;
};

const SortCase kOrders[] = {
    {XTRC_SORT_FULLNAME, "full name", {6, 3, 4, 2, 1, 0, 5}},
    {XTRC_SORT_NAME, "name", {4, 6, 1, 2, 3, 0, 5}},
    {XTRC_SORT_DIRECTORY, "directory", {3, 6, 2, 4, 1, 0, 5}},
    {XTRC_SORT_DATE, "date", {4, 2, 6, 0, 5, 3, 1}},
    {XTRC_SORT_SIZE, "size", {3, 4, 6, 0, 5, 1, 2}},
    {XTRC_SORT_RATE, "rate", {0, 3, 4, 5, 6, 2, 1}},
    {XTRC_SORT_NONE, "archive", {0, 1, 2, 3, 4, 5, 6}},
};

class Sorting : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const std::string& rate : Split(Cases("sorting " + ScratchDir()), '\n'))
            rates_.push_back(std::stoi(rate));
    }

    std::string archive_ = ScratchDir() + "/sort.zip";
    static std::vector<int> rates_;

    // The archive index of each item, known by its path and encrypted flag.
    static std::vector<int> Order(const std::vector<Item>& items) {
        static const char* const paths[] = {"b/zeta.txt", "a/c/alpha.txt", "a/beta.txt",
                                            "top.txt", "a/", "b/zeta.txt", "A.txt"};
        std::vector<int> order;
        for (const Item& item : items) {
            int index = -1;
            for (int i = 0; i < 7; ++i)
                if (item.Path() == paths[i] && item.extra == (i == 5)) index = i;
            order.push_back(index);
        }
        return order;
    }
};

std::vector<int> Sorting::rates_;

TEST_F(Sorting, GetzlistListsInEveryOrder) {
    for (const SortCase& c : kOrders) {
        SCOPED_TRACE(c.name);
        const Listing listing = List(archive_, c.mode);
        ASSERT_EQ(listing.code, XTRC_OK);
        EXPECT_EQ(Order(listing.items), c.order);
    }
}

// Each order from each other order: ties come back in the archive's order, not the last one's.
TEST_F(Sorting, UnzipsortzlistReordersFromAnyOrder) {
    for (const SortCase& from : kOrders) {
        ListHandle list;
        ASSERT_EQ(GETZLIST(archive_.c_str(), list.get(), 0, from.mode, 1), XTRC_OK);
        for (const SortCase& to : kOrders) {
            SCOPED_TRACE(std::string(from.name) + " to " + to.name);
            EXPECT_EQ(UNZIPSORTZLIST(list.get(), to.mode, 0), XTRC_OK);
            EXPECT_EQ(Order(ReadItems(list.get())), to.order);
        }
    }
}

// A listing whose lines the list came to hold as texts (a line changed) reads and sorts as
// the listing did.
TEST_F(Sorting, ListingLinesHeldAsTextsReadAndSortAlike) {
    ListHandle list;
    ASSERT_EQ(GETZLIST(archive_.c_str(), list.get(), 0, XTRC_SORT_DATE, 1), XTRC_OK);
    const std::vector<Item> before = ReadItems(list.get());
    ASSERT_EQ(SendMessage(list.get(), LB_SETITEMDATA, 0, 7), 0);
    const std::vector<Item> held = ReadItems(list.get());
    ASSERT_EQ(held.size(), before.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i].Path(), before[i].Path());
        EXPECT_EQ(held[i].size, before[i].size);
        EXPECT_EQ(held[i].rate, before[i].rate);
        EXPECT_EQ(held[i].extra, before[i].extra);
        EXPECT_TRUE(std::equal(std::begin(held[i].stamp), std::end(held[i].stamp), std::begin(before[i].stamp)));
    }
    for (const SortCase& to : kOrders) {
        SCOPED_TRACE(to.name);
        EXPECT_EQ(UNZIPSORTZLIST(list.get(), to.mode, 0), XTRC_OK);
        EXPECT_EQ(Order(ReadItems(list.get())), to.order);
    }
}

TEST_F(Sorting, RatesAreTheRoundedPercentageSaved) {
    const Listing listing = List(archive_);
    ASSERT_EQ(listing.items.size(), rates_.size());
    for (std::size_t i = 0; i < rates_.size(); ++i) EXPECT_EQ(listing.items[i].rate, rates_[i]) << i;
}

TEST_F(Sorting, UnknownOrdersAreRefusedAndLeaveTheListAsItWas) {
    ListHandle list;
    ASSERT_EQ(GETZLIST(archive_.c_str(), list.get(), 0, XTRC_SORT_SIZE, 1), XTRC_OK);
    for (const std::int32_t mode : {-1, 7, 1000}) {
        EXPECT_EQ(UNZIPSORTZLIST(list.get(), mode, 0), XTRC_ERR_ARGUMENT);
        EXPECT_EQ(GETZLIST(archive_.c_str(), list.get(), 0, mode, 0), XTRC_ERR_ARGUMENT);
    }
    EXPECT_EQ(Order(ReadItems(list.get())), kOrders[4].order);
}

TEST_F(Sorting, AListOfOtherLinesIsNotSorted) {
    ListHandle list;
    for (const char* text : {"not a line of ours", "Z1 neither"})
        SendMessage(list.get(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(UNZIPSORTZLIST(list.get(), XTRC_SORT_NAME, 0), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(list.Lines(), 2);
    EXPECT_EQ(UNZIPSORTZLIST(0, XTRC_SORT_NAME, 0), XTRC_ERR_ARGUMENT);
}

}  // namespace
