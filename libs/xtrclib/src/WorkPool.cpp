// The pool's threads take the oldest waiting job. The caller runs jobs itself only when it
// has no threads: otherwise it stays free for its own share, the planning and the landing.
#include "WorkPool.h"

#include <algorithm>
#include <system_error>

namespace xtrc {

WorkPool::WorkPool(unsigned threads) {
    try {
        for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {  // fewer threads, then
    }
}

WorkPool::~WorkPool() {
    Cancel();
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkPool::Add(Job& job) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        job.state = 0;
        waiting_.push_back(&job);
        // A running thread takes the next job when it is done; an idle one is woken only
        // when the waiting jobs outnumber the running ones, so that a caller handing out
        // small jobs faster than one thread could take them wakes more, and one slower does
        // not pay a wake for each.
        wake = idle_ > 0 && waiting_.size() > static_cast<std::size_t>(running_);
    }
    if (wake) work_.notify_one();
}

void WorkPool::Finish(Job& job) {
    std::unique_lock lock(mutex_);
    if (job.state == 0 && threads_.empty()) {
        waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &job));
        job.state = 1;
        lock.unlock();
        job.run();
        lock.lock();
        job.state = 2;
        return;
    }
    caller_waits_ = true;
    done_.wait(lock, [&] { return job.state == 2; });
    caller_waits_ = false;
}

void WorkPool::Cancel() {
    std::unique_lock lock(mutex_);
    waiting_.clear();
    caller_waits_ = true;
    done_.wait(lock, [&] { return running_ == 0; });
    caller_waits_ = false;
}

void WorkPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        work_.wait(lock, [&] { return closing_ || !waiting_.empty(); });
        --idle_;
        if (closing_) return;
        Job* job = waiting_.front();
        waiting_.pop_front();
        job->state = 1;
        ++running_;
        lock.unlock();
        job->run();
        lock.lock();
        job->state = 2;
        --running_;
        if (caller_waits_) done_.notify_one();
    }
}

}  // namespace xtrc
