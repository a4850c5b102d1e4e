#pragma once
// How many threads work split by site gets: one per core, fewer when the memory the system
// has available would not hold `bytesEach` for every one of them; never fewer than one.
#include <cstddef>

namespace corvanel {

int SiteThreads(std::size_t bytesEach);

}  // namespace corvanel
