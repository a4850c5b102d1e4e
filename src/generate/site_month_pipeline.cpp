#include "generate/site_month_pipeline.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <utility>

#include "generate/generate_phases.h"
#include "generate/site_backups.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "platform/file_set.h"
#include "platform/workers.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
// What one month in flight holds at its peak: its four workbooks and their graphs.
constexpr std::size_t kMonthBytes = 160u << 20;
}  // namespace

int GenerateWorkers() { return SiteThreads(kMonthBytes); }

SiteMonthReads ReadSiteMonthBooks(const std::string& folder) {
    auto promises = std::make_shared<std::array<std::promise<Book>, 3>>();
    SiteMonthReads r;
    r.data = (*promises)[0].get_future();
    r.report = (*promises)[1].get_future();
    r.hist = (*promises)[2].get_future();
    r.reader = std::async(std::launch::async, [promises, folder] {
        const char* names[] = {"madata.vts", "mareport.vts", "mahist.vts"};
        for (std::size_t i = 0; i < promises->size(); ++i) {
            try {
                Book b;
                b.ReadFile(folder + names[i]);
                (*promises)[i].set_value(std::move(b));
            } catch (...) {
                (*promises)[i].set_exception(std::current_exception());
            }
        }
    });
    return r;
}

namespace {

// The book written to its staged file beside target on a thread of its own, then freed
// there, so that the month does not spend its own time taking it apart.
std::future<FileSet> StageAside(Book& book, std::string target) {
    return std::async(std::launch::async, [&book, target = std::move(target)] {
        FileSet files;
        files.StageBook(book, target);
        book = Book();
        return files;
    });
}

}  // namespace

struct SiteMonthPipeline::Job {
    SiteMonthInput in;
    bool oneSite = false;
    SiteMonthReads reads;
    Book dbase, data, report, hist;
    StagedSiteFiles staged;
    // Set once the month is in place or has failed; the next month waits for it, so the
    // months go in in site order and none goes in after one that failed.
    std::promise<void> placed;
    std::shared_future<void> before;  // the previous month's; none for the first
    std::future<void> done;

    // On the worker: the rest of the site's lookup, the month in memory, then on disk
    // beside its targets, in the steps of PrepareSiteMonth and StageSiteFiles. A failure
    // is the one those would meet first: each read or write is awaited in their order. The
    // threads of the steps are waited for before Make returns, whatever happens.
    void Make() {
        SiteMonthReads books = std::move(reads);
        if (!books.Started()) books = ReadSiteMonthBooks(in.folder);
        SettleLookup(dbase);
        data = books.data.get();
        std::future<FileSet> dbaseFiles, histFiles, reportFiles;
        {
            NoAutoRecalc quiet(data);
            TakeLedgerValues(dbase, data, in);
            dbaseFiles = StageAside(dbase, in.folder + "madbase.vts");
            // Away from the main thread: no progress bar to move.
            RefillData(data, {40, 60, 70}, {});
            report = books.report.get();
            hist = books.hist.get();
            FileHistoryMonth(data, hist, in.period);
        }
        histFiles = StageAside(hist, in.folder + "mahist.vts");
        // The report reads data as the data's own write does: neither changes it.
        reportFiles = std::async(std::launch::async, [this] {
            RecalcReport(report, data);
            FileSet files;
            files.StageBook(report, in.folder + "mareport.vts");
            report = Book();
            return files;
        });
        FileSet dataFiles;
        std::exception_ptr dataFailed;
        try {
            dataFiles.StageBook(data, in.folder + "madata.vts");
        } catch (...) {
            dataFailed = std::current_exception();
        }
        FileSet all = dbaseFiles.get();
        if (dataFailed) std::rethrow_exception(dataFailed);
        all.Adopt(std::move(dataFiles));
        all.Adopt(reportFiles.get());
        all.Adopt(histFiles.get());
        staged.files = std::move(all);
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

void SiteMonthPipeline::Submit(SiteMonthReads reads) {
    auto job = std::make_unique<Job>();
    job->in = SiteMonthInputNow(run_);
    job->reads = std::move(reads);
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
