// The pool's rules, each observed from the tasks themselves: which thread ran them, in what
// order, and whether they ran at all.
#include "arcwell/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using arcwell::Pool;

// Spins until flag holds; the tests' threads are few and their waits short.
void Until(const std::atomic<bool>& flag) {
    while (!flag.load()) std::this_thread::yield();
}

TEST(Pool, WithoutThreadsEveryTaskRunsOnTheWaiterInTheOrderWaited) {
    Pool pool(0);
    std::vector<int> ran;
    std::vector<std::thread::id> on;
    std::vector<Pool::Handle> tasks;
    for (int i = 0; i < 3; ++i)
        tasks.push_back(pool.Submit([&, i] {
            ran.push_back(i);
            on.push_back(std::this_thread::get_id());
        }));
    EXPECT_EQ(pool.Started(), 0u);
    EXPECT_EQ(tasks[2].Now(), Pool::State::Waiting);
    EXPECT_EQ(pool.Wait(tasks[2]), Pool::State::Done);
    EXPECT_EQ(pool.Wait(tasks[0]), Pool::State::Done);
    EXPECT_EQ(pool.Wait(tasks[1]), Pool::State::Done);
    EXPECT_EQ(pool.Wait(tasks[1]), Pool::State::Done);  // once run, never again
    EXPECT_EQ(ran, (std::vector<int>{2, 0, 1}));
    for (const std::thread::id& id : on) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(pool.Started(), 0u);
}

// One thread, held by a first task: the tasks behind it are taken in the order given, and a
// waiter runs the one it waits for at once rather than waiting behind the held one.
TEST(Pool, TasksAreTakenInOrderAndAWaiterRunsOneNoThreadTook) {
    Pool pool(1);
    std::atomic<bool> release{false};
    std::atomic<bool> holding{false};
    std::thread::id worker;
    Pool::Handle first = pool.Submit([&] {
        worker = std::this_thread::get_id();
        holding = true;
        Until(release);
    });
    Until(holding);
    std::mutex mutex;
    std::vector<int> order;
    std::vector<Pool::Handle> behind;
    for (int i = 0; i < 5; ++i)
        behind.push_back(pool.Submit([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
        }));
    std::thread::id ran_on;
    Pool::Handle urgent = pool.Submit([&] { ran_on = std::this_thread::get_id(); });
    EXPECT_EQ(pool.Wait(urgent), Pool::State::Done);
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    EXPECT_EQ(first.Now(), Pool::State::Running);
    release = true;
    EXPECT_EQ(pool.Wait(behind.back()), Pool::State::Done);
    for (const Pool::Handle& task : behind) pool.Wait(task);
    // The waits above may have run some of them here, but only ever the last waited for
    // out of turn: the thread took the others in their order.
    std::vector<int> taken = order;
    std::erase(taken, 4);
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
    EXPECT_EQ(order.size(), 5u);
    EXPECT_EQ(pool.Wait(first), Pool::State::Done);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(pool.Started(), 1u);
}

// A cancel drops what no thread took (never run, and said so), waits for the running task,
// and leaves the pool working for tasks after it.
TEST(Pool, CancelDropsTheTasksNotTakenAndWaitsForTheRunningOne) {
    Pool pool(1);
    std::atomic<bool> holding{false};
    std::atomic<bool> running_ended{false};
    std::atomic<int> dropped_ran{0};
    std::vector<Pool::Handle> queued(3);
    std::atomic<bool> queued_known{false};
    Pool::Handle running = pool.Submit([&] {
        holding = true;
        Until(queued_known);
        while (!queued.back().Dropped()) std::this_thread::yield();  // held until the cancel
        running_ended = true;
    });
    Until(holding);
    for (Pool::Handle& task : queued) task = pool.Submit([&] { ++dropped_ran; });
    queued_known = true;
    pool.Cancel();
    EXPECT_TRUE(running_ended);  // Cancel returned after the running task's end
    EXPECT_EQ(running.Now(), Pool::State::Done);
    for (const Pool::Handle& task : queued) {
        EXPECT_TRUE(task.Dropped());
        EXPECT_EQ(pool.Wait(task), Pool::State::Dropped);
    }
    EXPECT_EQ(dropped_ran, 0);
    bool later = false;
    EXPECT_EQ(pool.Wait(pool.Submit([&] { later = true; })), Pool::State::Done);
    EXPECT_TRUE(later);
}

// A waiter on a task behind a held one is woken by the cancel that drops it.
TEST(Pool, AWaiterOnATaskDroppedMeanwhileIsToldSo) {
    Pool pool(1);
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    // One group: the waiter cannot run the second task while the first holds the group.
    Pool::Handle first = pool.Submit([&] {
        holding = true;
        Until(release);
    }, 7);
    Until(holding);
    Pool::Handle second = pool.Submit([] { ADD_FAILURE() << "a dropped task ran"; }, 7);
    Pool::State seen = Pool::State::Waiting;
    std::thread waiter([&] { seen = pool.Wait(second); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the waiter is waiting, most likely
    std::thread canceller([&] { pool.Cancel(); });  // returns once the first ended: released below
    while (!second.Dropped()) std::this_thread::yield();
    release = true;
    canceller.join();
    waiter.join();
    EXPECT_EQ(seen, Pool::State::Dropped);
}

// Threads start as tasks wait for them, never beyond the limit; the tasks of a group never
// run side by side, while other tasks do.
TEST(Pool, ThreadsStartLazilyUpToTheLimitAndAGroupRunsOneAtATime) {
    for (Pool::Wake wake : {Pool::Wake::Each, Pool::Wake::Behind}) {
        Pool pool(3, wake);
        EXPECT_EQ(pool.Started(), 0u);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        std::atomic<int> in_group[2] = {0, 0};
        std::atomic<int> overlaps{0};
        std::vector<Pool::Handle> tasks;
        for (int i = 0; i < 300; ++i) {
            const int group = i % 3 == 2 ? -1 : i % 3;
            tasks.push_back(pool.Submit([&, group] {
                {
                    std::lock_guard lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                if (group < 0) return;
                if (++in_group[group] > 1) ++overlaps;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                --in_group[group];
            }, group));
        }
        for (const Pool::Handle& task : tasks) EXPECT_EQ(pool.Wait(task), Pool::State::Done);
        EXPECT_EQ(overlaps, 0);
        EXPECT_GE(pool.Started(), 1u);
        EXPECT_LE(pool.Started(), 3u);
        EXPECT_LE(threads.size(), 4u);  // the pool's and the waiter
    }
}

}  // namespace
