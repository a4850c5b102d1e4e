// The program the allocator tests start: the application's start-up alone (no Qt, no
// tests), reporting to the file named by CORVANEL_TEST_ALLOCATOR_REPORT what it left behind.
#include <cstdlib>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory.h"

namespace {

// Whether NAME was in the environment the process was started with: /proc/self/environ
// keeps that environment whatever setenv changed since.
bool InStartingEnvironment(const std::string& name) {
    std::ifstream in("/proc/self/environ", std::ios::binary);
    for (std::string entry; std::getline(in, entry, '\0');)
        if (entry.compare(0, name.size() + 1, name + "=") == 0) return true;
    return false;
}

// Starts up as the application does, then reports what the allocator's restart left behind.
int ReportAllocatorStart(const char* out, int argc, char** argv) {
    corvanel::TuneAllocator();
    std::ofstream report(out, std::ios::binary | std::ios::trunc);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    report << "tunables=" << (tunables ? "set:" + std::string(tunables) : "unset") << '\n'
           << "restarted=" << (InStartingEnvironment("CORVANEL_ALLOCATOR_RESTARTED") ? "yes" : "no") << '\n'
           << "marker_left=" << (std::getenv("CORVANEL_ALLOCATOR_RESTARTED") ? "yes" : "no") << '\n';
    for (int i = 1; i < argc; ++i) report << "arg=" << argv[i] << '\n';
    return report.good() ? 0 : 1;
}

// The process's anonymous memory now, in kB.
long AnonymousKb() {
    std::ifstream in("/proc/self/smaps_rollup");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Anonymous:", 0) == 0) return std::atol(line.c_str() + 10);
    return -1;
}

// Takes and touches `bytes` in blocks of 256 kB, and frees them again.
void TakeAndTouch(int bytes) {
    std::vector<char*> blocks;
    for (int taken = 0; taken < bytes; taken += 256 * 1024) {
        auto* block = static_cast<char*>(std::malloc(256 * 1024));
        for (int j = 0; j < 256 * 1024; j += 4096) static_cast<volatile char*>(block)[j] = 1;
        blocks.push_back(block);
    }
    for (char* block : blocks) std::free(block);
}

// Starts up as the application does, warming the allocator or not ("warm", "cold"), or ends
// while it is still warming ("exit");
// then a run's thread takes and touches 8 MB, or ("-every") as many threads as the allocator
// keeps heaps take 4 MB each at the same time, and the memory the system had to hand over for
// it is written to the file named by the variable.
// What the warming had touched when main returned; the rest is touched while the program ends.
std::size_t warmedAtEnd = 0;
const char* endReport = nullptr;

int ReportAllocatorWarming(const char* out, const std::string& how) {
    corvanel::TuneAllocator();
    if (how == "exit") {
        // Its ending is what the test watches: it must not wait for the warming, nor abort.
        // Registered first, this runs last, once the warming has been stopped.
        endReport = out;
        std::atexit([] {
            std::ofstream(endReport, std::ios::binary | std::ios::app)
                << "touched_while_ending_kb=" << (corvanel::AllocatorWarmedBytes() - warmedAtEnd) / 1024 << '\n';
        });
        corvanel::WarmAllocator();
        std::ofstream(out, std::ios::binary | std::ios::trunc) << "ending\n";
        warmedAtEnd = corvanel::AllocatorWarmedBytes();
        return 0;
    }
    if (how.rfind("cold", 0) != 0) corvanel::WarmAllocator();
    corvanel::WaitAllocatorWarm();
    const long before = AnonymousKb();
    if (how.find("-every") != std::string::npos) {
        const unsigned heaps = corvanel::AllocatorHeaps();
        // All at once and none ending early, so that no two share a heap.
        std::latch started(static_cast<std::ptrdiff_t>(heaps)), touched(static_cast<std::ptrdiff_t>(heaps));
        std::vector<std::thread> run;
        for (unsigned i = 0; i < heaps; ++i)
            run.emplace_back([&started, &touched] {
                started.arrive_and_wait();
                TakeAndTouch(4 << 20);
                touched.arrive_and_wait();
            });
        for (std::thread& t : run) t.join();
    } else {
        std::thread([] { TakeAndTouch(8 << 20); }).join();
    }
    std::ofstream report(out, std::ios::binary | std::ios::trunc);
    report << "fresh_kb=" << AnonymousKb() - before << '\n';
    return report.good() && before >= 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = std::getenv("CORVANEL_TEST_ALLOCATOR_REPORT");
    if (!out) return 2;
    if (const char* how = std::getenv("CORVANEL_TEST_ALLOCATOR_WARMING")) return ReportAllocatorWarming(out, how);
    return ReportAllocatorStart(out, argc, argv);
}
