// A few threads running jobs in the order given, beside the calling thread, which takes each
// job's end in that order (and runs the jobs itself when no thread could be started).
#ifndef XTRC_WORK_POOL_H
#define XTRC_WORK_POOL_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace xtrc {

class WorkPool {
public:
    // A job: run once, on some thread. Its state is the pool's.
    struct Job {
        std::function<void()> run;
        int state = 0;  // 0 waiting, 1 running, 2 done
    };

    // threads: how many threads beside the caller (0: the caller runs every job).
    explicit WorkPool(unsigned threads);
    ~WorkPool();  // drops the waiting jobs, waits for the running ones
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Hands job over; it must live until Finish(job) or the pool's end.
    void Add(Job& job);
    // Returns once job has run: run here when the pool has no thread.
    void Finish(Job& job);
    // Drops the jobs no thread took, and waits for the running ones.
    void Cancel();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<Job*> waiting_;
    int running_ = 0;
    int idle_ = 0;               // threads waiting for work: only they need waking
    bool caller_waits_ = false;  // the caller waits for a job's end: only then is it woken
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace xtrc

#endif
