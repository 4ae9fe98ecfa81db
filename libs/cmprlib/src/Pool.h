// A bounded pool of worker threads for one operation. Threads start only as tasks wait for
// them, up to the limit, so an operation with little to do starts none. A caller that waits
// for a task nobody has taken yet runs it itself, so a pool of no threads runs every task on
// the calling thread, in the order they are waited for.
#ifndef CMPRLIB_POOL_H
#define CMPRLIB_POOL_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cmpr {

class WorkerPool {
public:
    struct Task;
    using Handle = std::shared_ptr<Task>;

    // Up to threads workers; 0 runs everything on the waiting thread.
    explicit WorkerPool(unsigned threads);
    ~WorkerPool() { Stop(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues work, which must not throw. What it touches must outlive the pool or be owned
    // by the work itself.
    Handle Submit(std::function<void()> work);

    // Returns once the task has run (running it here when no worker has taken it).
    void Wait(const Handle& task);

    // Drops the tasks not yet taken and waits for the running ones; later tasks run on the
    // waiting thread.
    void Stop();

    unsigned Threads() const { return limit_; }

private:
    void Work();

    const unsigned limit_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Handle> queue_;
    std::vector<std::thread> threads_;
    unsigned idle_ = 0;
    bool stopping_ = false;
};

}  // namespace cmpr

#endif
