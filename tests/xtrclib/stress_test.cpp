// Five threads at once, each with its own list, notification window and archives, list,
// read, sort and ask about archives 3,000 times each, while one of each thread's archives is
// rewritten under it and the settings of both libraries change. Run under ThreadSanitizer
// and AddressSanitizer, this is what shows the libraries and the message layer safe to call
// from several threads.
#include "support.h"

#include "arcwell/platform_cxx.h"
#include "cmprlib.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace xtrctest;

namespace {

constexpr int kThreads = 5;
constexpr int kRounds = 3000;

struct Archives {
    std::string steady;   // 3 entries, never changed
    std::string changing; // rewritten as 2 or 4 entries
    std::string two, four;
    std::string damaged;
};

Archives MakeArchives(int thread) {
    const std::string base = ScratchDir() + "/stress" + std::to_string(thread);
    Archives a{base + "-steady.zip", base + "-changing.zip", base + "-two.zip", base + "-four.zip",
               base + "-damaged.zip"};
    Cases("entries " + a.steady + " 3");
    Cases("entries " + a.two + " 2");
    Cases("entries " + a.four + " 4");
    Cases("entries " + a.changing + " 2");
    std::filesystem::copy_file(a.steady, a.damaged);
    std::filesystem::resize_file(a.damaged, std::filesystem::file_size(a.damaged) - 30);
    return a;
}

// One round: what a listing window does, plus the calls a second window or a setting makes.
// Answers the number of faults seen.
int Round(const Archives& a, HWND list, int round) {
    int faults = 0;
    if (round % 50 == 0) {  // a rewrite: the cache must see the new file or the old one whole
        const std::string& from = (round / 50) % 2 ? a.four : a.two;
        std::filesystem::copy_file(from, a.changing + ".new", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(a.changing + ".new", a.changing);
    }
    faults += COUNTFILEINZIP(a.steady.c_str()) != 3;
    faults += GETZLIST(a.steady.c_str(), list, 0, round % 7, 1) != XTRC_OK;
    faults += SendMessage(list, LB_GETCOUNT, 0, 0) != 3;
    TRawZipItem item;
    for (int i = 0; i < 3; ++i) faults += GETZIPITEM(list, i, &item) != 1;
    faults += UNZIPSORTZLIST(list, (round + 3) % 7, 1) != XTRC_OK;
    char path[64];
    faults += GETZIPPATH(list, 2, path, sizeof path) != 10;

    const std::int32_t changing = COUNTFILEINZIP(a.changing.c_str());
    faults += changing != 2 && changing != 4;
    if (GETZLIST(a.changing.c_str(), list, 0, XTRC_SORT_SIZE, 1) == XTRC_OK) {
        const LRESULT lines = SendMessage(list, LB_GETCOUNT, 0, 0);
        faults += lines != 2 && lines != 4;
    }
    char reason[128];
    faults += GETZIPREASON(a.damaged.c_str(), reason, sizeof reason) != XTRC_ERR_DAMAGED;

    UNZIPSETLANGUAGE(round % 4);
    UNZIPSETBACKGROUNDMODE(round % 2);
    ZIPSETLANGUAGE(round % 4);
    ZIPSETMODE(round % 4);
    const HWND notify = AllocateHWnd([](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    UNZIPSETRECEIVINGWINDOW(notify);
    faults += SendMessage(notify, WM_USER, 0, 0) != 1;
    DeallocateHWnd(notify);
    return faults;
}

TEST(Stress, FiveThreadsListReadAndSortTheirOwnArchivesAtOnce) {
    std::vector<Archives> archives;
    for (int t = 0; t < kThreads; ++t) archives.push_back(MakeArchives(t));
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ListHandle list;
            int seen = 0;
            for (int round = 0; round < kRounds; ++round) seen += Round(archives[t], list.get(), round);
            faults += seen;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(faults.load(), 0);
}

// Two threads each extract 400 files at once on a pool of four, a window stopping one of
// every three calls at its 100th file: under ThreadSanitizer this shows the pool, the
// planning beside it and the landing in order free of races. The same with 600 files in
// more folders than the destination keeps open, which it lets go as the threads write.
TEST(Stress, TwoExtractionsOnPoolsOfFourThreadsAtOnce) {
    struct Kind {
        const char* name;  // of extract_cases.py
        std::int32_t code;
        const char* last;  // the last file written
    };
    for (const Kind& kind : {Kind{"many", XTRC_ERR_CORRUPT, "d19/f399.txt"},
                             Kind{"folders", XTRC_OK, "f293/file599.txt"}}) {
        SCOPED_TRACE(kind.name);
        const std::string archive = ScratchDir() + "/stress-" + kind.name + ".zip";
        testsupport::Python("tests/xtrclib/extract_cases.py", {kind.name, archive});
        setenv("ARCWELL_THREADS", "4", 1);
        std::atomic<int> faults{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < 6; ++round) {
                    int opened = 0;
                    const bool stops = round % 3 == 2;
                    const HWND window = AllocateHWnd([&](UINT message, WPARAM, LPARAM) -> LRESULT {
                        return stops && message == WM_UNZIP_OPENFILE && ++opened == 100;
                    });
                    UNZIPSETRECEIVINGWINDOW(window);
                    const std::string dest = ScratchDir() + "/stress-many-" + std::to_string(t);
                    std::filesystem::remove_all(dest);
                    const std::int32_t code =
                        EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_ALWAYS, 1);
                    faults += code != (stops ? XTRC_ERR_STOPPED : kind.code);
                    if (!stops) faults += !std::filesystem::exists(dest + "/" + kind.last);
                    UNZIPSETRECEIVINGWINDOW(0);
                    DeallocateHWnd(window);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        unsetenv("ARCWELL_THREADS");
        EXPECT_EQ(faults.load(), 0);
    }
}

}  // namespace
