/*
 * Hands out the jobs of open sites one at a time under a single mutex and runs them outside it, so
 * an owner and its helpers work side by side. Each job moves from free to taken under the lock, so
 * exactly one thread runs it, and to done once its outcome is stored. Need works forward from job
 * 0 and Help backward from the last job offered. Need and Close then sleep until the completions
 * signalled by Run satisfy them.
 */
#include "periodend/restore_jobs.h"

#include <algorithm>

namespace corvanel {

namespace {
constexpr char kFree = 0, kTaken = 1, kDone = 2;
}  // namespace

void SiteJobs::Offer(Site& site, std::size_t upTo) {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (!site.open) {
        site.state.assign(site.jobs.size(), kFree);
        site.failed.assign(site.jobs.size(), nullptr);
        site.open = true;
        open_.push_back(&site);
    }
    // The range only grows here: after an offer of 4 jobs, an offer of 2 leaves 4 on offer.
    site.offered = std::max(site.offered, std::min(upTo, site.jobs.size()));
}

void SiteJobs::Need(Site& site, std::size_t upTo) {
    upTo = std::min(upTo, site.jobs.size());
    Offer(site, upTo);
    for (std::size_t i = 0; i < upTo; ++i) {
        bool mine = false;
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            if (site.state[i] == kFree) {
                site.state[i] = kTaken;
                mine = true;
            }
        }
        if (mine) Run(site, i);
    }
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [&] {
        return std::all_of(site.state.begin(), site.state.begin() + static_cast<std::ptrdiff_t>(upTo),
                           [](char s) { return s == kDone; });
    });
    // An early failure does not stop the later jobs; the lowest failed index is thrown once all of
    // them are done.
    for (std::size_t i = 0; i < upTo; ++i)
        if (site.failed[i]) std::rethrow_exception(site.failed[i]);
}

void SiteJobs::Close(Site& site) noexcept {
    std::unique_lock<std::mutex> hold(mutex_);
    if (const auto it = std::find(open_.begin(), open_.end(), &site); it != open_.end()) open_.erase(it);
    site.offered = 0;
    done_.wait(hold, [&] { return std::find(site.state.begin(), site.state.end(), kTaken) == site.state.end(); });
}

bool SiteJobs::Help() {
    Site* site = nullptr;
    std::size_t i = 0;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (Site* s : open_) {
            for (std::size_t j = s->offered; j-- > 0;)
                if (s->state[j] == kFree) {
                    site = s;
                    i = j;
                    break;
                }
            if (site) break;
        }
        if (!site) return false;
        site->state[i] = kTaken;
    }
    Run(*site, i);
    return true;
}

void SiteJobs::Run(Site& site, std::size_t i) noexcept {
    std::exception_ptr failure;
    try {
        site.jobs[i]();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        // The failure is stored before the state says done, under the same lock, so a waiter that
        // sees done can read it.
        site.failed[i] = failure;
        site.state[i] = kDone;
    }
    done_.notify_all();
}

}  // namespace corvanel
