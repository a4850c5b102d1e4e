#pragma once
// Work handed to other threads. On this machine a thread made for a task costs more than many
// of the tasks it runs (a fresh stack, a fresh heap cache, pages faulted in one by one, and its
// stack unmapped again when it ends), so the process keeps the threads that have finished a
// task and gives them the next one. A task never waits for a thread: with none idle, one more
// is made, so tasks that wait for each other cannot starve.
//
// OnWorker is std::async(std::launch::async, fn) with those threads; like async's, the future
// it gives (Task) waits for the task when it goes, so a task may refer to what its caller
// holds, and a result not taken goes with it. The task's callable is destroyed before its
// result is published, and the thread's clipboard is emptied after each task, so nothing of
// one task reaches the next.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace corvanel {

// Runs job on an idle pooled thread, or on a new one. Throws std::system_error when there is
// none to be had, as std::async does.
void RunOnPooledThread(std::function<void()> job);

// Threads of the pool: all of them, and those waiting for a task (for tests).
struct PoolCounts {
    int threads = 0;
    int idle = 0;
};
PoolCounts PooledThreads();

// The result of a task run by OnWorker; the same calls as std::future.
template <class T>
class Task {
public:
    Task() = default;
    explicit Task(std::future<T> f) : f_(std::move(f)) {}
    Task(Task&&) noexcept = default;
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Settle();
            f_ = std::move(o.f_);
        }
        return *this;
    }
    ~Task() { Settle(); }

    T get() { return f_.get(); }
    void wait() const { f_.wait(); }
    bool valid() const { return f_.valid(); }
    template <class Rep, class Period>
    std::future_status wait_for(const std::chrono::duration<Rep, Period>& d) const {
        return f_.wait_for(d);
    }

private:
    // A result never taken goes here, not later on the worker, whose job still holds the
    // shared state for a moment after publishing it: what letting it go does (staged files
    // removed, say) is done when the Task is.
    void Settle() noexcept {
        if (!f_.valid()) return;
        try {
            f_.get();
        } catch (...) {
            // The caller gave the task up, failure and all.
        }
    }
    std::future<T> f_;
};

template <class F>
auto OnWorker(F&& fn) -> Task<std::invoke_result_t<std::decay_t<F>>> {
    using R = std::invoke_result_t<std::decay_t<F>>;
    auto promise = std::make_shared<std::promise<R>>();
    std::future<R> result = promise->get_future();
    // Held by pointer, so that a callable that cannot be copied still goes into the job.
    auto callable = std::make_shared<std::decay_t<F>>(std::forward<F>(fn));
    RunOnPooledThread([promise, callable]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                (*callable)();
                callable.reset();
                promise->set_value();
            } else {
                R value = (*callable)();
                callable.reset();
                promise->set_value(std::move(value));
            }
        } catch (...) {
            callable.reset();
            promise->set_exception(std::current_exception());
        }
    });
    return Task<R>(std::move(result));
}

}  // namespace corvanel
