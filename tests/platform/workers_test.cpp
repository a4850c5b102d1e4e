// Site work gets a thread per core, fewer when the memory available would not hold them; work
// that waits on the disk keeps one site more in hand, under the same bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <thread>

#include "platform/workers.h"

namespace corvanel {
namespace {

TEST(SiteThreads, OnePerCoreWhenMemoryAllowsAndOneWhenItDoesNot) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    struct Case {
        const char* name;
        int (*count)(std::size_t);
        std::size_t bytesEach;
        int expected;
    } cases[] = {
        {"threads, memory no limit", SiteThreads, 1, cores},
        {"threads, not even one fits", SiteThreads, std::size_t(1) << 62, 1},
        {"sites in flight, memory no limit", SitesInFlight, 1, cores + 1},
        {"sites in flight, not even one fits", SitesInFlight, std::size_t(1) << 62, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.count(c.bytesEach), c.expected) << c.name;
    const int some = SiteThreads(std::size_t(64) << 20);
    EXPECT_GE(some, 1);
    EXPECT_LE(some, cores);
}

}  // namespace
}  // namespace corvanel
