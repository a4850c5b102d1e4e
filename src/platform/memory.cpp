#include "platform/memory.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <latch>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/workers.h"

namespace corvanel {

namespace {

#if defined(__GLIBC__) && defined(__linux__)
constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kHugePages[] = "glibc.malloc.hugetlb=1";
// Set while the program starts again with the huge pages asked for: "-" when the user's
// environment had no GLIBC_TUNABLES, else "+" and what it held.
constexpr char kRestarted[] = "CORVANEL_ALLOCATOR_RESTARTED";

// The system gives huge pages only to memory that asks for them ("always" needs no asking,
// "never" gives none).
bool HugePagesOnRequest() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(in, line);
    return line.find("[madvise]") != std::string::npos;
}

std::vector<std::string> CommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    return args;
}

void PutBackTunables(const char* saved) {
    if (saved[0] == '+') setenv(kTunables, saved + 1, 1);
    else unsetenv(kTunables);
    unsetenv(kRestarted);
}

// The allocator asks for huge pages only when told so at start-up, by the environment. Each
// fresh page of a run's workbooks costs a page fault, a large share of a month end's or a
// restore's time: with 2 MB pages there are 512 times fewer. So the program starts itself
// again once with the setting added; the environment is then put back as the user had it,
// so that the programs it starts see no difference.
void AskForHugePages() {
    if (const char* saved = std::getenv(kRestarted)) {
        PutBackTunables(saved);
        return;
    }
    const char* tunables = std::getenv(kTunables);
    if ((tunables && std::strstr(tunables, "glibc.malloc.hugetlb")) || !HugePagesOnRequest()) return;
    const std::vector<std::string> args = CommandLine();
    if (args.empty()) return;
    const std::string saved = tunables ? std::string("+") + tunables : std::string("-");
    const std::string wanted = tunables && *tunables ? std::string(tunables) + ":" + kHugePages : kHugePages;
    setenv(kRestarted, saved.c_str(), 1);
    setenv(kTunables, wanted.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    // Not started again: the program goes on as it is.
    PutBackTunables(saved.c_str());
}
#endif

// The allocator's heaps: two per core, and at least sixteen. Threads that share a heap wait
// for each other's locks, each wait a system call, and one put off its core while it holds
// the lock holds up the others: with one heap per core, a month end spent about a tenth more
// processor time, and on two cores, with four heaps, one restore in three took twice its
// processor time. A run keeps up to seventeen threads on two cores and about forty on eight
// (months side by side, each with its reads, its report and its writes), so some still share
// a heap: more heaps keep more high-water marks apart (twenty-four on two cores took a
// restore 20 MB more and saved no time).
constexpr unsigned kLeastHeaps = 16;
unsigned Heaps() { return std::max(kLeastHeaps, 2 * static_cast<unsigned>(Cores())); }

// What WarmAllocator touches in all: about what a Generate or a month end of twenty sites
// takes afresh, and never more than a sixteenth of the machine's memory.
constexpr std::size_t kWarmBytes = std::size_t(128) << 20;
constexpr std::size_t kWarmBlock = std::size_t(1) << 20;  // served from a heap, not mapped apart

struct Warming {
    std::mutex mutex;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> touched{0};  // bytes
};
Warming& TheWarming() {
    static Warming* w = new Warming;  // never destroyed: joined at exit, not taken apart
    return *w;
}

// Takes `bytes` on this thread's heap, touches every page, and frees it all again: the heap
// keeps the pages (the trim threshold is far above this) for the next thread given it.
void TouchHeap(std::size_t bytes, const std::atomic<bool>& stop, std::atomic<std::size_t>& touched) {
    const long page = std::max(4096L, sysconf(_SC_PAGESIZE));
    std::vector<void*> blocks;
    blocks.reserve(bytes / kWarmBlock);
    for (std::size_t taken = 0; taken + kWarmBlock <= bytes && !stop.load(std::memory_order_relaxed);
         taken += kWarmBlock) {
        void* block = std::malloc(kWarmBlock);
        if (!block) break;
        volatile char* bytesOf = static_cast<volatile char*>(block);
        for (std::size_t i = 0; i < kWarmBlock; i += static_cast<std::size_t>(page)) bytesOf[i] = 0;
        blocks.push_back(block);
        touched.fetch_add(kWarmBlock, std::memory_order_relaxed);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

void StopWarming() {
    Warming& w = TheWarming();
    w.stop = true;
    WaitAllocatorWarm();
}

}  // namespace

void TuneAllocator() {
#if defined(__GLIBC__) && defined(__linux__)
    AskForHugePages();
#endif
#if defined(__GLIBC__)
    // Keep up to 512 MB of freed memory for reuse, grow the heap 64 MB at a time, and serve
    // blocks under 32 MB (the largest this setting takes) from the heap, not from mappings
    // that are returned on every free.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // A bounded number of heaps: a heap for each of a run's many threads would keep each
    // high-water mark apart, so that memory freed by one site is taken afresh from the system
    // (and faulted in) by the next instead of being reused.
    mallopt(M_ARENA_MAX, static_cast<int>(Heaps()));
#endif
}

void WarmAllocator() {
#if defined(__GLIBC__) && defined(__linux__)
    Warming& w = TheWarming();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.thread.joinable()) return;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    const std::size_t memory = pages > 0 && pageSize > 0 ? std::size_t(pages) * std::size_t(pageSize) : 0;
    // One thread a heap (TuneAllocator bounds them): a thread that ends leaves its heap to
    // the next thread started.
    const unsigned heaps = Heaps();
    const std::size_t each = std::min(kWarmBytes, memory / 16) / heaps;
    if (each < kWarmBlock) return;
    try {
        w.thread = std::thread([heaps, each, &w] {
            // A thread that ends hands its heap to the next thread started, which would then
            // warm the same heap again: none ends before every one has taken and warmed its own.
            std::latch warmed(static_cast<std::ptrdiff_t>(heaps));
            // Behind whatever else the program does at the time.
            auto touch = [each, &w, &warmed] {
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
                TouchHeap(each, w.stop, w.touched);
                warmed.arrive_and_wait();
            };
            std::vector<std::thread> touching;
            touching.reserve(heaps);
            for (unsigned i = 1; i < heaps; ++i) {
                try {
                    touching.emplace_back(touch);
                } catch (const std::system_error&) {
                    // No more threads to be had: fewer heaps warmed.
                    warmed.count_down(static_cast<std::ptrdiff_t>(heaps - i));
                    break;
                }
            }
            // This thread has a heap of its own too, which it leaves last, so that the next
            // thread started takes it first: warmed like the others.
            touch();
            for (std::thread& t : touching) t.join();
        });
    } catch (const std::system_error&) {
        return;
    }
    // Ends the warming early rather than letting exit wait for it, and never leaves the
    // thread running into the program's own ending.
    std::atexit(StopWarming);
#endif
}

unsigned AllocatorHeaps() { return Heaps(); }

std::size_t AllocatorWarmedBytes() { return TheWarming().touched.load(std::memory_order_relaxed); }

void WaitAllocatorWarm() {
    Warming& w = TheWarming();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.thread.joinable()) w.thread.join();
}

}  // namespace corvanel
