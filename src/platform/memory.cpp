#include "platform/memory.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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
    // At most one heap per core: the workers of a run are threads of their own, and a heap
    // for each keeps its high-water mark apart, so that memory freed by one site is taken
    // afresh from the system (and faulted in) by the next instead of being reused.
    mallopt(M_ARENA_MAX, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
#endif
}

}  // namespace corvanel
