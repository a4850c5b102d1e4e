#include "platform/kept_formulas.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/book.h"

namespace corvanel {

namespace {

struct Keeping {
    std::mutex mutex;
    std::thread thread;
    bool started = false;
    std::atomic<bool> stop{false};
};
Keeping& TheKeeping() {
    static Keeping* k = new Keeping;  // never destroyed: joined at exit, not taken apart
    return *k;
}

void StopKeeping() {
    TheKeeping().stop = true;
    WaitFormulasKept();
}

}  // namespace

void KeepFormulasOf(std::vector<std::string> paths, std::function<void()> then) {
    Keeping& k = TheKeeping();
    std::lock_guard<std::mutex> lock(k.mutex);
    if (k.started || paths.empty()) return;
    k.started = true;
    try {
        k.thread = std::thread([paths = std::move(paths), then = std::move(then), &k] {
            // Behind whatever else the program does at the time.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
            for (const std::string& path : paths) {
                if (k.stop.load(std::memory_order_relaxed)) return;
                try {
                    Book book;
                    book.ReadFile(path);
                } catch (const std::exception&) {
                    // Its formulas are decoded when a run first reads them instead.
                }
            }
            if (then && !k.stop.load(std::memory_order_relaxed)) then();
        });
    } catch (const std::system_error&) {
        return;
    }
    // Stops early rather than letting exit wait for the rest of the files.
    std::atexit(StopKeeping);
}

void WaitFormulasKept() {
    Keeping& k = TheKeeping();
    std::lock_guard<std::mutex> lock(k.mutex);
    if (k.thread.joinable()) k.thread.join();
}

}  // namespace corvanel
