// The one pool of threads the libraries' parallel work runs on. Tasks are taken in the order
// they were submitted; each submission answers a handle to wait on. Threads start only as
// tasks wait for them, up to the pool's limit, so an operation with little to do starts
// none. A caller that waits for a task no thread has taken yet runs it itself, so a pool
// whose threads could not start still does all its work, on the waiting thread.
//
// A task may carry a group (0 or more): the tasks of one group run one at a time, while the
// threads take other groups' tasks meanwhile. Extraction groups the files
// it makes in one folder, since threads creating names in one folder only spin on its lock.
#ifndef ARCWELL_POOL_H
#define ARCWELL_POOL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace arcwell {

class Pool {
public:
    enum class State { Waiting, Running, Done, Dropped };

    // When a new task wakes a thread (or starts one): Each wakes one for every task that is
    // free to run, for tasks worth a thread of their own; Behind only when the waiting tasks
    // outnumber the running threads, for many small tasks, which a running thread takes as
    // soon as it is done at less cost than a wake.
    enum class Wake { Each, Behind };

    struct Task;

    // What Submit answers: the task's state, seen from any thread.
    class Handle {
    public:
        Handle() = default;
        State Now() const;
        bool Dropped() const { return Now() == State::Dropped; }
        explicit operator bool() const { return task_ != nullptr; }

    private:
        friend class Pool;
        explicit Handle(std::shared_ptr<Task> task) : task_(std::move(task)) {}
        std::shared_ptr<Task> task_;
    };

    // Up to threads threads beside the callers (0: every task runs on the thread that waits
    // for it).
    explicit Pool(unsigned threads, Wake wake = Wake::Each);
    // Drops the waiting tasks, waits for the running ones and ends the threads.
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Queues work, which must not throw; group -1 for none. What it touches must outlive
    // the task's end (Wait, Cancel or the pool's end), or be owned by the work itself.
    Handle Submit(std::function<void()> work, int group = -1);

    // Returns once the task has run, running it on this thread when no thread has taken it
    // (and its group is free). Answers Done, or Dropped when a Cancel dropped it unrun.
    State Wait(const Handle& task);

    // Drops the tasks no thread has taken (their handles say Dropped, their work is never
    // run) and waits for the running ones. Tasks submitted later run as usual.
    void Cancel();

    // The most threads the pool starts, and how many it has started so far.
    unsigned Limit() const { return limit_; }
    unsigned Started() const;

private:
    void Work();
    std::shared_ptr<Task> Take();  // the oldest task free to run, off the queue; under the mutex
    void Start();                  // one more thread, when it can be had; under the mutex
    void Finished(Task& task);     // a task's end; under the mutex

    const unsigned limit_;
    const Wake wake_;
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::unordered_map<int, std::deque<std::shared_ptr<Task>>> waiting_;  // by group, each in order
    std::unordered_map<int, int> busy_;  // groups with a task running, and how many (one)
    std::size_t waiting_count_ = 0;
    std::uint64_t submitted_ = 0;
    unsigned running_ = 0;  // tasks the pool's threads run
    unsigned idle_ = 0;     // threads waiting for work: only they need waking
    unsigned waiters_ = 0;  // callers waiting for a task's end: only then is done_ told
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace arcwell

#endif
