// The worker pool.
#include "Pool.h"

#include <algorithm>
#include <system_error>

namespace cmpr {

// Runs queued tasks on worker threads or on the thread that waits for them. Whoever takes a task
// off the queue marks it Running under the one mutex, then runs it unlocked, so it runs at most
// once.
struct WorkerPool::Task {
    std::function<void()> work;
    enum class State { Queued, Running, Done } state = State::Queued;
};

WorkerPool::WorkerPool(unsigned threads) : limit_(threads) {}

void WorkerPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Done without having run, so a Wait on a dropped task returns instead of blocking.
        for (const Handle& task : queue_) task->state = Task::State::Done;
        queue_.clear();
    }
    queued_.notify_all();
    // Joined with the mutex released, since workers need it to finish.
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

WorkerPool::Handle WorkerPool::Submit(std::function<void()> work) {
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(task);
    // A new thread needs no notify: its first wait finds the queue filled.
    if (idle_ == 0 && threads_.size() < limit_ && !stopping_) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {  // the waiting thread runs it, then
        }
    } else {
        queued_.notify_one();
    }
    return task;
}

void WorkerPool::Wait(const Handle& task) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (task->state == Task::State::Queued) {
        // Queued, seen under the lock, means the task is still in queue_, so find succeeds.
        queue_.erase(std::find(queue_.begin(), queue_.end(), task));
        task->state = Task::State::Running;
        lock.unlock();
        task->work();
        lock.lock();
        task->state = Task::State::Done;
        return;
    }
    finished_.wait(lock, [&] { return task->state == Task::State::Done; });
}

void WorkerPool::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        --idle_;
        // Checked before front(), as Stop leaves the queue empty.
        if (stopping_) return;
        Handle task = std::move(queue_.front());
        queue_.pop_front();
        task->state = Task::State::Running;
        lock.unlock();
        task->work();
        lock.lock();
        task->state = Task::State::Done;
        finished_.notify_all();
    }
}

}  // namespace cmpr
