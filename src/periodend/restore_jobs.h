#pragma once
// The jobs of the sites at work in a restore (reading a site's books, staging them), each
// done once: by the worker restoring the site, in the order it needs them, or meanwhile by a
// worker left without a site (the last few sites), from the last one on offer, so that the
// owner and a helper seldom want the same one.
//
// A job's failure is kept and thrown to the owner when it needs that job. A job a helper took
// is waited for before the owner goes on past it or closes the site: the jobs work in the
// owner's books.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace corvanel {

class SiteJobs {
public:
    struct Site {
        std::vector<std::function<void()>> jobs;
        // Under the board's mutex: jobs [0, offered) may be taken; each one's state.
        std::size_t offered = 0;
        std::vector<char> state;                 // free, taken, done
        std::vector<std::exception_ptr> failed;  // each written by the thread that ran the job
        bool open = false;
    };

    // From now on jobs [0, upTo) of the site may be taken.
    void Offer(Site& site, std::size_t upTo);

    // Jobs [0, upTo) done, those no helper has taken here, in order; throws the first of
    // their failures.
    void Need(Site& site, std::size_t upTo);

    // Every job of the site offered and done (as Need).
    void Finish(Site& site) {
        Offer(site, site.jobs.size());
        Need(site, site.jobs.size());
    }

    // No helper takes a job of the site from now on; those taken are waited for.
    void Close(Site& site) noexcept;

    // One job of a site at work done here; false when none is on offer. Never throws.
    bool Help();

private:
    void Run(Site& site, std::size_t i) noexcept;

    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<Site*> open_;
};

// Closes a site when it goes, however its owner leaves.
class SiteJobsClosing {
public:
    SiteJobsClosing(SiteJobs& board, SiteJobs::Site& site) : board_(board), site_(site) {}
    ~SiteJobsClosing() { board_.Close(site_); }
    SiteJobsClosing(const SiteJobsClosing&) = delete;
    SiteJobsClosing& operator=(const SiteJobsClosing&) = delete;

private:
    SiteJobs& board_;
    SiteJobs::Site& site_;
};

}  // namespace corvanel
