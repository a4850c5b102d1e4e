#pragma once
// How many threads work split by site gets: one per core, fewer when the memory the system
// has available would not hold `bytesEach` for every one of them; never fewer than one.
#include <cstddef>

namespace corvanel {

// The cores this machine gives the program; at least one.
int Cores();

int SiteThreads(std::size_t bytesEach);
// How many sites work that waits on the disk in each of them keeps in hand: one more than the
// cores, so that a site waiting for its files to reach the disk leaves no core idle; fewer
// when the memory available would not hold `bytesEach` for every one; never fewer than one.
int SitesInFlight(std::size_t bytesEach);

}  // namespace corvanel
