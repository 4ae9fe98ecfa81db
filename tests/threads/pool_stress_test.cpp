// Many tasks at once on pools of both wake rules, in groups and not, waited for by their
// callers, cancelled halfway or dropped with the pool: every task runs once or is dropped,
// its handle says which, and a group's tasks never overlap. Run under ThreadSanitizer too.
#include "arcwell/pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using arcwell::Pool;

constexpr int kTasks = 3000;
constexpr int kGroups = 6;

struct Round {
    std::vector<std::atomic<int>> ran = std::vector<std::atomic<int>>(kTasks);
    std::atomic<int> in_group[kGroups] = {};
    std::atomic<int> overlaps{0};
    std::vector<int> shared = std::vector<int>(kTasks);  // each written by its task only
};

// One caller's rounds: cancel says when it cancels (at the middle, or never: -1) and whether
// it leaves the rest to the pool's end.
void Rounds(Pool::Wake wake, int seed, int failures[3]) {
    for (int cancel_at : {-1, kTasks / 2, 0}) {
        Round round;
        std::vector<Pool::Handle> tasks(kTasks);
        {
            Pool pool(4, wake);
            for (int i = 0; i < kTasks; ++i) {
                // Mostly grouped, as a folder's files are, with ungrouped ones between.
                const int group = (i * 7 + seed) % (kGroups + 2) - 2;
                tasks[i] = pool.Submit([&round, i, group] {
                    if (group >= 0 && ++round.in_group[group] > 1) ++round.overlaps;
                    round.shared[i] = i;
                    ++round.ran[i];
                    if (group >= 0) --round.in_group[group];
                }, group < 0 ? -1 : group);
                if (cancel_at > 0 && i % 5 == 0) pool.Wait(tasks[i / 2]);
            }
            if (cancel_at > 0) pool.Cancel();
            if (cancel_at < 0)
                for (const Pool::Handle& task : tasks) pool.Wait(task);
            // cancel_at 0: the pool's end drops and waits
        }
        for (int i = 0; i < kTasks; ++i) {
            const Pool::State state = tasks[i].Now();
            const int ran = round.ran[i].load();
            if (!((state == Pool::State::Done && ran == 1 && round.shared[i] == i) ||
                  (state == Pool::State::Dropped && ran == 0)))
                ++failures[0];
            if (cancel_at < 0 && state != Pool::State::Done) ++failures[1];
        }
        failures[2] += round.overlaps.load();
    }
}

TEST(Stress, FourCallersOnTheirOwnPoolsRunCancelAndDropManyGroupedTasks) {
    int failures[4][3] = {};
    std::vector<std::thread> callers;
    for (int k = 0; k < 4; ++k)
        callers.emplace_back(Rounds, k % 2 ? Pool::Wake::Behind : Pool::Wake::Each, k, failures[k]);
    for (std::thread& caller : callers) caller.join();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(failures[k][0], 0) << "caller " << k << ": a task's handle and its running disagree";
        EXPECT_EQ(failures[k][1], 0) << "caller " << k << ": a task waited for did not run";
        EXPECT_EQ(failures[k][2], 0) << "caller " << k << ": a group's tasks ran side by side";
    }
}

}  // namespace
