// Site work gets a thread per core, fewer when the memory available would not hold them.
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
        std::size_t bytesEach;
        int expected;
    } cases[] = {
        {1, cores},                          // memory is no limit
        {std::size_t(1) << 62, 1},           // not even one fits: one all the same
    };
    for (const Case& c : cases) EXPECT_EQ(SiteThreads(c.bytesEach), c.expected) << c.bytesEach;
    const int some = SiteThreads(std::size_t(64) << 20);
    EXPECT_GE(some, 1);
    EXPECT_LE(some, cores);
}

}  // namespace
}  // namespace corvanel
