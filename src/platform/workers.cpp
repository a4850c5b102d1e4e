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

// `wanted`, or fewer when the memory available would not hold `bytesEach` for each; at least one.
int AsMemoryAllows(int wanted, std::size_t bytesEach) {
    const std::size_t available = AvailableMemory();
    if (available > 0 && bytesEach > 0)
        wanted = static_cast<int>(std::min<std::size_t>(wanted, available / bytesEach));
    return std::max(1, wanted);
}

}  // namespace

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

int SiteThreads(std::size_t bytesEach) { return AsMemoryAllows(Cores(), bytesEach); }

int SitesInFlight(std::size_t bytesEach) { return AsMemoryAllows(Cores() + 1, bytesEach); }

}  // namespace corvanel
