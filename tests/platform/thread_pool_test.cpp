// Pooled threads: a task always gets a thread at once, finished threads take the next task,
// and a task's future behaves as std::async's (waits when it goes, carries failures).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/book.h"
#include "platform/thread_pool.h"

namespace corvanel {
namespace {

using namespace std::chrono_literals;

// Waits (up to a few seconds) until some pooled thread is waiting for work.
bool SomeThreadIdle() {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (PooledThreads().idle == 0) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(ThreadPool, TasksWaitingForEachOtherAllRun) {
    // Each task waits until every one has started: a pool with a fixed number of threads
    // (fewer than the tasks) would never let the last ones start.
    constexpr int kTasks = 24;
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    std::vector<Task<bool>> tasks;
    for (int i = 0; i < kTasks; ++i)
        tasks.push_back(OnWorker([&] {
            std::unique_lock<std::mutex> lock(m);
            ++arrived;
            cv.notify_all();
            return cv.wait_for(lock, 10s, [&] { return arrived == kTasks; });
        }));
    int together = 0;
    for (Task<bool>& t : tasks) together += t.get() ? 1 : 0;
    EXPECT_EQ(together, kTasks);
}

TEST(ThreadPool, FinishedThreadsTakeTheNextTasksWithAClearClipboard) {
    // One task after another: the threads already made serve them (more tasks than
    // threads, so some thread serves several), and a task never finds what an earlier one
    // left on its thread's clipboard.
    ASSERT_TRUE(PooledThreads().threads == 0 || SomeThreadIdle());
    const int before = PooledThreads().threads;
    const int tasks = before + 8;
    std::map<std::thread::id, int> served;
    int foundFilled = 0;
    for (int i = 0; i < tasks; ++i) {
        Task<std::pair<std::thread::id, bool>> t = OnWorker([] {
            const bool empty = Clipboard::Instance().IsEmpty();
            Book b;
            b.SetCellNumber(1, 1, 1, 42);
            b.SetSelection(1, 1, 1, 1);
            b.CopySelection();
            return std::make_pair(std::this_thread::get_id(), empty);
        });
        const auto [id, empty] = t.get();
        ++served[id];
        if (!empty) ++foundFilled;
        ASSERT_TRUE(SomeThreadIdle()) << "task " << i;
    }
    EXPECT_EQ(foundFilled, 0);
    EXPECT_LE(PooledThreads().threads - before, 1);
    EXPECT_LT(int(served.size()), tasks) << "no thread served a second task";
}

TEST(ThreadPool, ATaskGoneOutOfScopeHasFinished) {
    for (const bool assign : {false, true}) {
        SCOPED_TRACE(assign ? "replaced by another task" : "destroyed");
        std::atomic<bool> finished{false};
        {
            Task<void> t = OnWorker([&] {
                std::this_thread::sleep_for(50ms);
                finished = true;
            });
            if (assign) {
                t = OnWorker([] {});
                EXPECT_TRUE(finished.load());
            }
        }
        EXPECT_TRUE(finished.load());
    }
}

// What a result does as it goes (a staged file removed) is done when its Task goes, on the
// thread that lets the Task go: never later, from the worker.
TEST(ThreadPool, AResultNeverTakenGoesWithItsTask) {
    struct Probe {
        std::atomic<int>* gone;
        std::thread::id* where;
        explicit Probe(std::atomic<int>* g, std::thread::id* w) : gone(g), where(w) {}
        Probe(Probe&& o) noexcept : gone(std::exchange(o.gone, nullptr)), where(o.where) {}
        ~Probe() {
            if (!gone) return;
            *where = std::this_thread::get_id();
            ++*gone;
        }
    };
    for (int i = 0; i < 2000; ++i) {
        std::atomic<int> gone{0};
        std::thread::id where;
        { Task<Probe> t = OnWorker([&] { return Probe(&gone, &where); }); }
        ASSERT_EQ(gone.load(), 1) << "round " << i;
        ASSERT_EQ(where, std::this_thread::get_id()) << "round " << i;
    }
}

TEST(ThreadPool, FailureReachesGetAndTheCallableGoesFirst) {
    // What the task holds is let go before its result can be taken, however long that takes.
    struct SlowToGo {
        std::shared_ptr<std::atomic<bool>> gone;
        explicit SlowToGo(std::shared_ptr<std::atomic<bool>> g) : gone(std::move(g)) {}
        SlowToGo(SlowToGo&&) = default;
        ~SlowToGo() {
            if (!gone) return;  // moved from
            std::this_thread::sleep_for(50ms);
            *gone = true;
        }
    };
    auto gone = std::make_shared<std::atomic<bool>>(false);
    Task<int> ok = OnWorker([s = SlowToGo(gone)] { return 7; });
    EXPECT_EQ(ok.get(), 7);
    EXPECT_TRUE(gone->load()) << "the task's callable outlived its result";

    Task<int> failing = OnWorker([]() -> int { throw std::runtime_error("no such file"); });
    try {
        failing.get();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no such file");
    }
}

TEST(ThreadPool, AForkedChildRunsTasksOfItsOwn) {
    // The parent's threads are idle in the pool; the child has none of them.
    for (int i = 0; i < 4; ++i) OnWorker([] {}).get();
    ASSERT_TRUE(SomeThreadIdle());
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(20);
        const int got = OnWorker([] { return 42; }).get();
        ::_exit(got == 42 ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the child's task never ran (status " << status << ")";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

}  // namespace
}  // namespace corvanel
