#include "generate/site_month_pipeline.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <utility>

#include "generate/generate_phases.h"
#include "generate/site_backups.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "platform/workers.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
// What one month in flight holds at its peak: its four workbooks and their graphs.
constexpr std::size_t kMonthBytes = 160u << 20;
}  // namespace

int GenerateWorkers() { return SiteThreads(kMonthBytes); }

struct SiteMonthPipeline::Job {
    SiteMonthInput in;
    bool oneSite = false;
    Book dbase, data, report, hist;
    StagedSiteFiles staged;
    // Set once the month is in place or has failed; the next month waits for it, so the
    // months go in in site order and none goes in after one that failed.
    std::promise<void> placed;
    std::shared_future<void> before;  // the previous month's; none for the first
    std::future<void> done;

    // On the worker: the rest of the site's lookup, the month in memory, then on disk
    // beside its targets. The books are freed here too, so the main thread does not spend
    // its time taking them apart.
    void Make() {
        SettleLookup(dbase);
        PrepareSiteMonth(dbase, data, report, hist, in);
        staged = StageSiteFiles(in.folder, {{&dbase, "madbase.vts"},
                                            {&data, "madata.vts"},
                                            {&report, "mareport.vts"},
                                            {&hist, "mahist.vts"}});
        dbase = Book();
        report = Book();
        hist = Book();
        if (!oneSite) data = Book();
    }
    // On the worker, after Make: the staged files renamed into place once the months before
    // are. Whatever happens, `placed` is set.
    void Place() {
        try {
            if (before.valid()) before.get();
            CommitSiteFiles(staged);
        } catch (...) {
            DiscardSiteFiles(staged);
            placed.set_exception(std::current_exception());
            throw;
        }
        placed.set_value();
    }
};

SiteMonthPipeline::SiteMonthPipeline(GenerateContext& run, SiteBackups* backups)
    : run_(run),
      backups_(backups),
      width_(static_cast<unsigned>(std::max(1, GenerateWorkers()))),
      making_(std::make_shared<Making>()) {}

SiteMonthPipeline::~SiteMonthPipeline() {
    for (auto& job : jobs_) {
        if (job->done.valid()) job->done.wait();
        DiscardSiteFiles(job->staged);
    }
}

void SiteMonthPipeline::Submit() {
    auto job = std::make_unique<Job>();
    job->in = SiteMonthInputNow(run_);
    job->oneSite = Session().SiteRowCount == 1;
    // The lookups' find-hit handler belongs to the run's book, not to the month.
    auto onFindHit = std::move(run_.MaDbase.OnFindHit);
    job->dbase = std::exchange(run_.MaDbase, Book());
    job->dbase.OnFindHit = nullptr;
    run_.MaDbase.OnFindHit = std::move(onFindHit);
    // A worker for the month as soon as any is free: the oldest month may well be the last
    // to be ready, and the months made ready hold no books any more.
    {
        std::unique_lock<std::mutex> lock(making_->mutex);
        making_->freed.wait(lock, [&] { return making_->count < width_; });
        ++making_->count;
    }
    job->before = lastPlaced_;
    lastPlaced_ = job->placed.get_future().share();
    Job* raw = job.get();
    job->done = std::async(std::launch::async, [raw, making = making_] {
        struct Free {
            Making& m;
            ~Free() {
                {
                    std::lock_guard<std::mutex> lock(m.mutex);
                    --m.count;
                }
                m.freed.notify_all();
            }
        };
        try {
            Free free{*making};
            raw->Make();
        } catch (...) {
            DiscardSiteFiles(raw->staged);
            raw->placed.set_exception(std::current_exception());
            throw;
        }
        raw->Place();
    });
    jobs_.push_back(std::move(job));
    // What the months put in place tell the run, while the workers go on.
    while (!jobs_.empty() && !failed_ &&
           jobs_.front()->done.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        CommitOldest();
}

void SiteMonthPipeline::CommitOldest() {
    std::unique_ptr<Job> job = std::move(jobs_.front());
    jobs_.pop_front();
    try {
        job->done.get();
    } catch (...) {
        // The months after this one were not put in place either.
        failed_ = true;
        throw;
    }
    run_.SitesWritten.push_back(job->in.siteName);
    if (backups_) backups_->Stage(job->in.folder);
    SetBusyText("  Generating " + job->in.siteName + " management accounts - please wait...  ");
    SetBusyProgress(100);
    if (job->oneSite) OneSiteBalanceTest(job->data);
}

void SiteMonthPipeline::Finish() {
    while (!jobs_.empty() && !failed_) CommitOldest();
}

void SiteMonthPipeline::FinishQuietly() noexcept {
    try {
        Finish();
    } catch (...) {
    }
}

}  // namespace corvanel
