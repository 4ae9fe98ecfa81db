// The pool's threads take the oldest waiting job; the caller finishing a waiting job takes
// it out of the queue and runs it itself, so no job waits for a busy thread.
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
    {
        std::lock_guard lock(mutex_);
        job.state = 0;
        waiting_.push_back(&job);
    }
    work_.notify_one();
}

void WorkPool::Finish(Job& job) {
    std::unique_lock lock(mutex_);
    if (job.state == 0) {
        waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &job));
        job.state = 1;
        lock.unlock();
        job.run();
        lock.lock();
        job.state = 2;
        return;
    }
    done_.wait(lock, [&] { return job.state == 2; });
}

void WorkPool::Cancel() {
    std::unique_lock lock(mutex_);
    waiting_.clear();
    done_.wait(lock, [&] { return running_ == 0; });
}

void WorkPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return closing_ || !waiting_.empty(); });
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
        done_.notify_all();
    }
}

}  // namespace xtrc
