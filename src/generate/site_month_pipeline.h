#pragma once
// The mapped sites' months made ready side by side. The run looks up one site after another
// on the main thread (each site hands its unmapped codes to the next); once a site's codes
// are placed its month no longer depends on the others, so its database is recalculated and
// its books are read, recalculated and staged on disk by a worker while the run goes on
// with the next site. The workers hand the months over strictly in site order, none after
// one that failed; the main thread takes them in the same order for the progress, and puts
// every month taken in place at the end, in one commit (one journal for the company's
// month): a run killed on the way leaves every site in the old month or every site in the
// new one. The files and the sites named by the endings are those of a run that wrote one
// site after another and stopped where this one stopped.
//
// Inside a month the steps that do not wait for each other run side by side: madata,
// mareport and mahist are read while the lookup settles, and each book is written to its
// staged file as soon as nothing changes it any more, the report being recalculated beside
// the others' writes. A site that ends the run is so ready sooner, not only the run as a whole.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/book.h"
#include "platform/thread_pool.h"

namespace corvanel {

struct GenerateContext;
class SiteBackups;

// The threads a run's work is split over on this machine.
int GenerateWorkers();
// How many months the pipeline has in flight at most.
int MonthsAtOnce();

// The books of a site's month that do not wait for its lookup (madata.vts, mareport.vts,
// mahist.vts in the site folder), read one after another on a thread of their own, in the
// order the month takes them: the months side by side keep the machine busy already, and a
// thread per book would only crowd the run's own thread. A read that fails fails at its
// get(), in the month's own order of steps.
struct SiteMonthReads {
    std::future<Book> data, report, hist;
    Task<void> reader;  // last: waited for before the books go
    bool Started() const { return data.valid(); }
};
SiteMonthReads ReadSiteMonthBooks(const std::string& folder);
// The same reads for a caller that starts the thread itself: read, run once on any thread,
// fulfils the futures given back.
SiteMonthReads SiteMonthBookReads(const std::string& folder, std::function<void()>& read);

class SiteMonthPipeline {
public:
    // backups, when given, stages each site's backup copies once its month is in place.
    explicit SiteMonthPipeline(GenerateContext& run, SiteBackups* backups = nullptr);
    // Waits for every worker and removes staged files never put in place.
    ~SiteMonthPipeline();
    SiteMonthPipeline(const SiteMonthPipeline&) = delete;
    SiteMonthPipeline& operator=(const SiteMonthPipeline&) = delete;

    // Takes the site in hand (the session's site, run.MaDbase after its lookup, which is
    // left empty) and starts its month, once fewer months are being made than the machine
    // runs at once; then takes, in order, the earlier months already in place. Throws the
    // first failure, as Finish does. reads: the site's books if their reads were started
    // earlier (from its folder as it is now); otherwise the month starts them.
    // withBook, when given, is staged as withTarget beside the month's own files and goes in
    // with them, in their commit; it is read meanwhile, so it is not changed until the month
    // is in place (Finish).
    void Submit(SiteMonthReads reads = {}, Book* withBook = nullptr, std::string withTarget = {});
    // Waits for every month, takes them in site order and puts those before the first
    // failure in place together. Throws the first failure (then the sites before it are
    // written, none after it), or the commit's (then none is).
    void Finish();
    // For a loop that is ending in failure anyway: the same, stopping silently at the first
    // failure.
    void FinishQuietly() noexcept;

private:
    struct Job;
    // The months being made (not yet ready), shared with the workers.
    struct Making {
        std::mutex mutex;
        std::condition_variable freed;
        unsigned count = 0;
    };
    // The months made ready and not yet in place, shared with the workers.
    struct Placing;
    // On a worker, once the month is made (or has failed): puts it in place when its turn
    // has come, with every month after it that is ready by then.
    static void Arrive(Placing& placing, Job* job);
    void CommitOldest();
    // The months taken put in place, all in one commit.
    void PlaceMonths();

    GenerateContext& run_;
    SiteBackups* backups_;
    std::deque<std::unique_ptr<Job>> jobs_;
    std::vector<Task<void>> retired_;  // workers of the months taken
    unsigned width_;
    std::shared_ptr<Making> making_;
    std::shared_ptr<Placing> placing_;
    std::size_t submitted_ = 0;
    bool failed_ = false;
    std::vector<std::pair<std::string, std::string>> made_;  // sites taken: name, folder
    std::set<std::string> folders_;                         // of the sites submitted
};

}  // namespace corvanel
