#include "periodend/backup_parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/book.h"
#include "platform/workers.h"

namespace corvanel {

namespace {
std::atomic<int> workersForTest{0};
// A site in hand holds its workbooks (a backup only some of their columns) at most.
constexpr std::size_t kSiteBytes = 160u << 20;
}  // namespace

void SetSiteWorkersForTest(int workers) { workersForTest = workers; }

int SiteWorkers() {
    if (const int workers = workersForTest; workers > 0) return workers;
    return SiteThreads(kSiteBytes);
}

int RollWorkers() {
    if (const int workers = workersForTest; workers > 0) return workers;
    return SitesInFlight(kSiteBytes);
}

void ForEachSite(int count, int width, const std::function<void(int, int)>& work,
                 const std::function<void(int)>& done, const std::function<bool()>& help) {
    if (count <= 0) return;
    width = std::clamp(width, 1, count);
    // The calling thread works too, and its clipboard is the user's: copies and pastes made
    // for a site leave it as it was.
    struct KeepClipboard {
        std::shared_ptr<Clipboard::Content> content = Clipboard::Instance().content;
        ~KeepClipboard() { Clipboard::Instance().content = std::move(content); }
    } keepClipboard;
    std::atomic<int> next{0}, finished{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    int failedItem = -1;
    std::exception_ptr failure;

    int shown = 0;  // worker 0's, on the calling thread
    auto worker = [&](int w) {
        for (;;) {
            if (stop) return;
            const int item = next++;
            if (item >= count) {
                while (help && !stop && finished < count) {
                    if (!help()) std::this_thread::sleep_for(std::chrono::microseconds(200));
                    if (const int now = finished; w == 0 && done && now != shown) done(shown = now);
                }
                return;
            }
            try {
                work(w, item);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (failedItem < 0 || item < failedItem) {
                    failedItem = item;
                    failure = std::current_exception();
                }
                stop = true;
            }
            ++finished;
            if (w == 0 && done) done(shown = finished);
        }
    };
    std::vector<std::future<void>> workers;
    for (int w = 1; w < width; ++w) workers.push_back(std::async(std::launch::async, worker, w));
    if (width == 1) {
        // One worker: the calling thread itself, reporting after each site.
        for (int item = 0; item < count; ++item) {
            work(0, item);
            if (done) done(item + 1);
        }
        return;
    }
    // The calling thread is worker 0: one thread more than the cores would share a heap with
    // another (the allocator keeps one per core), and the two would queue at it.
    worker(0);
    for (;;) {
        bool all = true;
        for (auto& f : workers)
            if (f.wait_for(std::chrono::milliseconds(all ? 20 : 0)) != std::future_status::ready)
                all = false;
        if (const int now = finished; now != shown && done) done(shown = now);
        if (all) break;
    }
    for (auto& f : workers) f.get();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace corvanel
