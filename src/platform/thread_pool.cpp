#include "platform/thread_pool.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/book.h"

namespace corvanel {

namespace {

class Pool {
public:
    void Run(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (waiting_ > int(jobs_.size())) {
                jobs_.push_back(std::move(job));
                ready_.notify_one();
                return;
            }
            ++threads_;
        }
        try {
            std::thread([this, job = std::move(job)]() mutable { Serve(std::move(job)); }).detach();
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            --threads_;
            throw;
        }
    }

    PoolCounts Counts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return {threads_, waiting_ - int(jobs_.size())};
    }

private:
    // More idle threads than this end instead of waiting: a burst of tasks leaves no crowd.
    static constexpr int kMostIdle = 64;

    void Serve(std::function<void()> job) {
        for (;;) {
            try {
                job();
            } catch (...) {
                // OnWorker's jobs keep their own failures; nothing else comes here.
            }
            job = nullptr;
            // What a task copied is no business of the next one on this thread.
            Clipboard::Instance().Clear();
            std::unique_lock<std::mutex> lock(mutex_);
            if (waiting_ - int(jobs_.size()) >= kMostIdle) {
                --threads_;
                return;
            }
            ++waiting_;
            ready_.wait(lock, [&] { return !jobs_.empty(); });
            --waiting_;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;  // handed to waiting threads, not yet taken
    int waiting_ = 0;                         // threads waiting for a job
    int threads_ = 0;
};

std::atomic<Pool*> current{nullptr};

// Never destroyed: threads still waiting when the process ends simply end with it. A child
// made by fork has none of its parent's threads (only the one that forked): it starts a pool
// of its own rather than hand its tasks to threads it does not have.
Pool& ThePool() {
    static const bool made = [] {
        current = new Pool;
        pthread_atfork(nullptr, nullptr, [] { current = new Pool; });
        return true;
    }();
    (void)made;
    return *current.load();
}

}  // namespace

void RunOnPooledThread(std::function<void()> job) { ThePool().Run(std::move(job)); }

PoolCounts PooledThreads() { return ThePool().Counts(); }

}  // namespace corvanel
