#include "generate/site_month_pipeline.h"

#include <array>
#include <chrono>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generate/generate_phases.h"
#include "generate/site_backups.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "platform/file_set.h"
#include "platform/thread_pool.h"
#include "platform/workers.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
// What one month in flight holds at its peak: its four workbooks and their graphs.
constexpr std::size_t kMonthBytes = 160u << 20;
}  // namespace

int GenerateWorkers() { return SiteThreads(kMonthBytes); }

// Each month waits for its staged books to reach the disk: with one more month in flight than
// cores, another month's work keeps the cores busy meanwhile (on two cores three months took
// 6% less time than two).
int MonthsAtOnce() { return SitesInFlight(kMonthBytes); }

SiteMonthReads SiteMonthBookReads(const std::string& folder, std::function<void()>& read) {
    auto promises = std::make_shared<std::array<std::promise<Book>, 3>>();
    auto finished = std::make_shared<std::promise<void>>();
    SiteMonthReads r;
    r.data = (*promises)[0].get_future();
    r.report = (*promises)[1].get_future();
    r.hist = (*promises)[2].get_future();
    r.reader = Task<void>(finished->get_future());
    // Dropped without having run, the read lets go of its promises: the waits end.
    read = [promises, finished, folder] {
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
        finished->set_value();
    };
    return r;
}

SiteMonthReads ReadSiteMonthBooks(const std::string& folder) {
    std::function<void()> read;
    SiteMonthReads r = SiteMonthBookReads(folder, read);
    RunOnPooledThread(std::move(read));
    return r;
}

namespace {

// The book written to its staged file beside target on a thread of its own, then freed
// there, so that the month does not spend its own time taking it apart.
Task<FileSet> StageAside(Book& book, std::string target) {
    return OnWorker([&book, target = std::move(target)] {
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
    Book* withBook = nullptr;
    std::string withTarget;
    StagedSiteFiles staged;
    std::size_t index = 0;  // of the month in the run, from 0
    std::exception_ptr madeFailed;
    // Set once the month has joined the run's commit or never will: the months join in
    // site order and none joins after one that failed.
    std::promise<void> placed;
    std::shared_future<void> placedFuture;
    Task<void> done;  // the worker's

    // On the worker: the rest of the site's lookup, the month in memory, then on disk
    // beside its targets, in the steps of PrepareSiteMonth and StageSiteFiles. A failure
    // is the one those would meet first: each read or write is awaited in their order. The
    // threads of the steps are waited for before Make returns, whatever happens.
    void Make() {
        SiteMonthReads books = std::move(reads);
        if (!books.Started()) books = ReadSiteMonthBooks(in.folder);
        Task<FileSet> withFiles;
        if (withBook)
            withFiles = OnWorker([book = withBook, target = withTarget] {
                FileSet files;
                files.StageBook(*book, target);
                return files;
            });
        SettleLookup(dbase, in.layoutGroup == Layout::Tolverin);
        data = books.data.get();
        Task<FileSet> dbaseFiles, histFiles, reportFiles;
        {
            NoAutoRecalc quiet(data);
            TakeLedgerValues(dbase, data, in);
            dbaseFiles = StageAside(dbase, in.folder + "madbase.vts");
            // Away from the main thread: no progress bar to move.
            RefillData(data, {40, 60, 70}, {}, ScheduleMonthToFreeze(in));
            SelectHistorySource(data);
        }
        // From here on data is only read: the report, the history and data's own write read it
        // side by side, the report, the longest, from the start.
        report = books.report.get();
        reportFiles = OnWorker([this] {
            RecalcReport(report, data);
            FileSet files;
            files.StageBook(report, in.folder + "mareport.vts");
            report = Book();
            return files;
        });
        hist = books.hist.get();
        FileHistoryMonthFrom(data, hist, in.period);
        histFiles = StageAside(hist, in.folder + "mahist.vts");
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
        if (withFiles.valid()) all.Adopt(withFiles.get());
        // The links to the files the month replaces are made and synced here, beside the
        // other months' work, rather than by the run's one commit at its end.
        all.KeepOldFiles();
        staged.files = std::move(all);
        if (!oneSite) data = Book();
    }
};

struct SiteMonthPipeline::Placing {
    std::mutex mutex;
    std::map<std::size_t, Job*> arrived;  // by index, made or failed, not yet taken
    std::size_t next = 0;                 // the index whose turn it is
    std::exception_ptr failure;           // once set, no month is taken any more
    FileSet months;                       // the months taken, to go in together
};

void SiteMonthPipeline::Arrive(Placing& p, Job* job) {
    std::lock_guard<std::mutex> lock(p.mutex);
    p.arrived.emplace(job->index, job);
    // Taken in site order: the months before the first that failed join the run's commit;
    // that one and every later one never do. A job is not touched once its `placed` is set:
    // the run may free it.
    for (auto it = p.arrived.find(p.next); it != p.arrived.end(); it = p.arrived.find(p.next)) {
        Job* j = it->second;
        p.arrived.erase(it);
        ++p.next;
        if (!p.failure && !j->madeFailed) {
            try {
                p.months.Adopt(std::move(j->staged.files));
                j->placed.set_value();
                continue;
            } catch (...) {
                p.failure = std::current_exception();
            }
        }
        if (!p.failure) p.failure = j->madeFailed;
        DiscardSiteFiles(j->staged);
        j->placed.set_exception(p.failure);
    }
}

SiteMonthPipeline::SiteMonthPipeline(GenerateContext& run, SiteBackups* backups)
    : run_(run),
      backups_(backups),
      width_(static_cast<unsigned>(MonthsAtOnce())),
      making_(std::make_shared<Making>()),
      placing_(std::make_shared<Placing>()) {}

SiteMonthPipeline::~SiteMonthPipeline() {
    for (auto& job : jobs_) {
        if (job->done.valid()) job->done.wait();
        DiscardSiteFiles(job->staged);
    }
    for (auto& worker : retired_) worker.wait();
    placing_->months.Discard();
}

void SiteMonthPipeline::Submit(SiteMonthReads reads, Book* withBook, std::string withTarget) {
    auto job = std::make_unique<Job>();
    job->in = SiteMonthInputNow(run_);
    // A second site row naming a folder the run files into already makes its month from
    // the first's: the months before it go in first.
    if (!folders_.insert(job->in.folder).second) Finish();
    job->reads = std::move(reads);
    job->withBook = withBook;
    job->withTarget = std::move(withTarget);
    job->oneSite = Session().SiteRowCount == 1;
    job->dbase = std::exchange(run_.MaDbase, Book());
    // A worker for the month as soon as any is free: the oldest month may well be the last
    // to be ready, and the months made ready hold no books any more.
    {
        std::unique_lock<std::mutex> lock(making_->mutex);
        making_->freed.wait(lock, [&] { return making_->count < width_; });
        ++making_->count;
    }
    job->index = submitted_++;
    job->placedFuture = job->placed.get_future().share();
    Job* raw = job.get();
    job->done = OnWorker([raw, making = making_, placing = placing_] {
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
            raw->madeFailed = std::current_exception();
        }
        Arrive(*placing, raw);
    });
    jobs_.push_back(std::move(job));
    // What the months put in place tell the run, while the workers go on.
    while (!jobs_.empty() && !failed_ &&
           jobs_.front()->placedFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        CommitOldest();
}

void SiteMonthPipeline::CommitOldest() {
    std::unique_ptr<Job> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Its worker may still be handing later months over: waited for at the end.
    std::erase_if(retired_, [](const Task<void>& w) {
        return w.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    retired_.push_back(std::move(job->done));
    try {
        job->placedFuture.get();
    } catch (...) {
        // The months after this one were not put in place either.
        failed_ = true;
        throw;
    }
    made_.push_back({job->in.siteName, job->in.folder});
    SetBusyText("  Generating " + job->in.siteName + " management accounts - please wait...  ");
    SetBusyProgress(100);
    if (job->oneSite) OneSiteBalanceTest(job->data);
}

void SiteMonthPipeline::Finish() {
    std::exception_ptr failure;
    try {
        while (!jobs_.empty() && !failed_) CommitOldest();
    } catch (...) {
        failure = std::current_exception();
    }
    PlaceMonths();
    if (failure) std::rethrow_exception(failure);
}

void SiteMonthPipeline::PlaceMonths() {
    // Every month taken is in the set by now: the later ones are made and dropped by their
    // workers on their own.
    FileSet months;
    {
        std::lock_guard<std::mutex> lock(placing_->mutex);
        months.Adopt(std::move(placing_->months));
    }
    std::vector<std::pair<std::string, std::string>> made = std::move(made_);
    made_.clear();
    // One commit for the company's month: a run killed on the way leaves every site in the
    // month before or every site in the new one, never some of each.
    months.Commit();
    for (const auto& [name, folder] : made) {
        run_.SitesWritten.push_back(name);
        if (backups_) backups_->Stage(folder);
    }
}

void SiteMonthPipeline::FinishQuietly() noexcept {
    try {
        Finish();
    } catch (...) {
    }
}

}  // namespace corvanel
