#include "generate/site_month_pipeline.h"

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
    std::future<void> done;

    // On the worker: the rest of the site's lookup, the month in memory, then on disk
    // beside its targets. The books are freed here too, so the main thread does not spend
    // its time taking them apart.
    void Run() {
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
};

SiteMonthPipeline::SiteMonthPipeline(GenerateContext& run, SiteBackups* backups)
    : run_(run), backups_(backups), width_(static_cast<unsigned>(GenerateWorkers())) {}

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
    while (!jobs_.empty() && (jobs_.size() >= width_ ||
                              jobs_.front()->done.wait_for(std::chrono::seconds(0)) ==
                                  std::future_status::ready))
        CommitOldest();
    Job* raw = job.get();
    job->done = std::async(std::launch::async, [raw] { raw->Run(); });
    jobs_.push_back(std::move(job));
}

void SiteMonthPipeline::CommitOldest() {
    std::unique_ptr<Job> job = std::move(jobs_.front());
    jobs_.pop_front();
    try {
        job->done.get();
        CommitSiteFiles(job->staged);
    } catch (...) {
        DiscardSiteFiles(job->staged);
        throw;
    }
    run_.SitesWritten.push_back(job->in.siteName);
    if (backups_) backups_->Stage(job->in.folder);
    SetBusyText("  Generating " + job->in.siteName + " management accounts - please wait...  ");
    SetBusyProgress(100);
    if (job->oneSite) OneSiteBalanceTest(job->data);
}

void SiteMonthPipeline::Finish() {
    while (!jobs_.empty()) CommitOldest();
}

void SiteMonthPipeline::FinishQuietly() noexcept {
    try {
        Finish();
    } catch (...) {
    }
}

}  // namespace corvanel
