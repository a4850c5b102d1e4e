#pragma once
// Sites worked on side by side: backup and restore read, build and write each site's books
// with no user in between, so a few workers take the sites in turn, each with its own books
// (memory grows with the workers, not with the sites). Everything the user sees stays on
// the calling thread: progress is reported there as sites finish.
#include <functional>

namespace corvanel {

// Runs work(worker, item) for items 0..count-1 on up to `width` workers (worker from 0 to
// width-1, each used by one thread at a time). done(finished) runs on the calling thread as
// items finish. After the first failure no further item starts; the failure of the
// lowest-numbered failed item is rethrown once every worker has stopped.
// help (may be empty): a worker left without an item calls it until every item has ended,
// so that it can take over a piece of the items still at work; it returns whether it did
// anything (help must not throw).
void ForEachSite(int count, int width, const std::function<void(int worker, int item)>& work,
                 const std::function<void(int finished)>& done,
                 const std::function<bool()>& help = {});

// The number of workers for site work on this machine: one per core, as memory allows.
int SiteWorkers();
// The number of sites rolled side by side: one more than SiteWorkers, as each waits for its
// staged files to reach the disk, and as memory allows.
int RollWorkers();

// Tests: site work on `workers` workers whatever the machine (one worker then takes every
// site in turn), the roll's too; 0 goes back to SiteWorkers' and RollWorkers' own counts.
void SetSiteWorkersForTest(int workers);

}  // namespace corvanel
