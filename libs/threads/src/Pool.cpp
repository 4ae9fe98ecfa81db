// The pool's threads take the oldest waiting task that is free to run: of no group, or of a
// group no thread is in. A task's state changes under the mutex, and is also kept atomic so
// that a handle can be asked without it.
#include "arcwell/pool.h"

#include <algorithm>
#include <system_error>

namespace arcwell {

struct Pool::Task {
    std::function<void()> work;
    std::atomic<State> state{State::Waiting};
    int group = -1;
    std::uint64_t order = 0;

    void Set(State to) { state.store(to, std::memory_order_release); }
    State Get() const { return state.load(std::memory_order_acquire); }
};

Pool::State Pool::Handle::Now() const { return task_ ? task_->Get() : State::Done; }

Pool::Pool(unsigned threads, Wake wake) : limit_(threads), wake_(wake) {}

Pool::~Pool() {
    Cancel();
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

unsigned Pool::Started() const {
    std::lock_guard lock(mutex_);
    return static_cast<unsigned>(threads_.size());
}

void Pool::Start() {
    if (threads_.size() >= limit_ || closing_) return;
    try {
        threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {  // the waiting caller runs the task, then
    }
}

Pool::Handle Pool::Submit(std::function<void()> work, int group) {
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    task->group = group;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        task->order = submitted_++;
        std::deque<std::shared_ptr<Task>>& queue = waiting_[group];
        queue.push_back(task);
        ++waiting_count_;
        // A task of a group waits for the group's thread, unless it is the group's first.
        const bool free = group < 0 || (!busy_.contains(group) && queue.size() == 1);
        const bool wanted = wake_ == Wake::Each || waiting_count_ > running_;
        if (free && wanted) {
            if (idle_ > 0) wake = true;
            else Start();
        }
    }
    if (wake) work_.notify_one();
    return Handle(std::move(task));
}

Pool::State Pool::Wait(const Handle& handle) {
    if (!handle) return State::Done;
    Task& task = *handle.task_;
    std::unique_lock lock(mutex_);
    if (task.Get() == State::Waiting && (task.group < 0 || !busy_.contains(task.group))) {
        std::deque<std::shared_ptr<Task>>& queue = waiting_[task.group];
        queue.erase(std::find(queue.begin(), queue.end(), handle.task_));
        if (queue.empty()) waiting_.erase(task.group);
        --waiting_count_;
        task.Set(State::Running);
        if (task.group >= 0) ++busy_[task.group];
        lock.unlock();
        task.work();
        task.work = nullptr;
        lock.lock();
        Finished(task);
        // The group's next task may now run: a thread that passed it over is told.
        if (task.group >= 0 && idle_ > 0 && waiting_.contains(task.group)) work_.notify_one();
        return State::Done;
    }
    ++waiters_;
    done_.wait(lock, [&] { return task.Get() == State::Done || task.Get() == State::Dropped; });
    --waiters_;
    return task.Get();
}

void Pool::Cancel() {
    std::vector<std::shared_ptr<Task>> dropped;
    std::unique_lock lock(mutex_);
    for (auto& [group, queue] : waiting_)
        for (std::shared_ptr<Task>& task : queue) {
            task->Set(State::Dropped);
            dropped.push_back(std::move(task));
        }
    waiting_.clear();
    waiting_count_ = 0;
    if (waiters_ > 0) done_.notify_all();  // a caller waiting on a dropped task
    ++waiters_;
    done_.wait(lock, [&] { return running_ == 0; });
    --waiters_;
    lock.unlock();
    for (std::shared_ptr<Task>& task : dropped) task->work = nullptr;  // its captures go, unlocked
}

void Pool::Finished(Task& task) {
    task.Set(State::Done);
    if (task.group >= 0 && --busy_[task.group] == 0) busy_.erase(task.group);
    if (waiters_ > 0) done_.notify_all();
}

void Pool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        std::shared_ptr<Task> task;
        ++idle_;
        work_.wait(lock, [&] { return closing_ || (task = Take()) != nullptr; });
        --idle_;
        if (!task) return;  // closing
        task->Set(State::Running);
        ++running_;
        if (task->group >= 0) ++busy_[task->group];
        lock.unlock();
        task->work();
        task->work = nullptr;
        lock.lock();
        --running_;
        Finished(*task);
    }
}

// The groups are few (the folders being written), so a look at each group's first task is
// cheap. The oldest free task goes first: the one a caller waits for next is never starved,
// since a group's thread takes the group's next task as soon as it is done with one.
std::shared_ptr<Pool::Task> Pool::Take() {
    std::deque<std::shared_ptr<Task>>* best = nullptr;
    for (auto& [group, queue] : waiting_) {
        if (queue.empty() || (group >= 0 && busy_.contains(group))) continue;
        if (best == nullptr || queue.front()->order < best->front()->order) best = &queue;
    }
    if (best == nullptr) return nullptr;
    std::shared_ptr<Task> task = std::move(best->front());
    best->pop_front();
    --waiting_count_;
    if (best->empty()) waiting_.erase(task->group);
    return task;
}

}  // namespace arcwell
