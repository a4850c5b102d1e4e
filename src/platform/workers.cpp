#include "platform/workers.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace corvanel {

namespace {

// MemAvailable of /proc/meminfo in bytes; 0 when it cannot be read.
std::size_t AvailableMemory() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) break;
    std::fclose(f);
    return static_cast<std::size_t>(kb) * 1024;
}

}  // namespace

int SiteThreads(std::size_t bytesEach) {
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t available = AvailableMemory();
    if (available > 0 && bytesEach > 0)
        threads = static_cast<int>(std::min<std::size_t>(threads, available / bytesEach));
    return std::max(1, threads);
}

}  // namespace corvanel
