/*
 * Reads each site's workbooks on worker tasks and serves them twice: the backup collects its
 * columns with TakeRead, and the month close collects the rolled, staged files with Take. A worker
 * publishes a site's columns as soon as they are read, then waits for the close input and rolls
 * the same books. Settle waits until no site is still in work, and belongs before Take, which does
 * not wait. The mutex guards the map of unread sites, the finished count and the handover of
 * rolled files.
 */
#include "periodend/month_close_ahead.h"

#include <algorithm>
#include <utility>

#include "periodend/backup_set.h"
#include "platform/book.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace corvanel {

namespace {
// Not owned; null while no offer is in force.
RollAhead* offered = nullptr;
}  // namespace

RollAhead::RollAhead(const std::vector<std::string>& folders, int threads,
                     const std::function<MonthCloseInput()>& input) {
    // The list is complete before a worker starts, since workers index it without the lock. The
    // map's raw pointers stay good as the list grows because each Site is allocated separately.
    for (const std::string& folder : folders) {
        sites_.push_back(std::make_unique<Site>());
        sites_.back()->folder = WithSlash(folder);
        unread_[sites_.back()->folder] = sites_.back().get();
    }
    // Each worker holds one site's workbooks at a time; the sites are taken in the backup's
    // order, so that each backup worker's next site is the next one read.
    const std::size_t width = std::min<std::size_t>(std::max(threads, 1), sites_.size());
    try {
        // With 3 sites, 8 threads give 3 workers and 0 threads give 1. They start reading while
        // input() still runs on this thread.
        for (std::size_t t = 0; t < width; ++t) workers_.push_back(OnWorker([this] { Work(); }));
        in_ = input();
        // Must follow the assignment to in_: workers read in_ once this releases them.
        inputDone_.set_value();
    } catch (...) {
        stop_ = true;
        // Releases workers waiting for the input; without it the waits below would not end. They
        // are waited for here because the destructor does not run when a constructor throws.
        inputDone_.set_exception(std::current_exception());
        for (Task<void>& worker : workers_) worker.wait();
        throw;
    }
}

RollAhead::~RollAhead() {
    // Looked at between sites, so a site already begun is completed before its worker ends.
    stop_ = true;
    for (Task<void>& worker : workers_)
        if (worker.valid()) worker.wait();
}

void RollAhead::Work() {
    for (;;) {
        if (stop_) return;
        const std::size_t i = next_++;
        if (i >= sites_.size()) return;
        Site& site = *sites_[i];
        try {
            ReadAndRoll(site);
        } catch (...) {
            // No books to be had for it: the backup and the close meet the failure themselves.
            try {
                // The promise may have been fulfilled already, and setting it twice throws
                // future_error, which is ignored here.
                site.readDone.set_exception(std::current_exception());
            } catch (const std::future_error&) {
            }
            Finish(site);
        }
    }
}

void RollAhead::Finish(Site& site) {
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        // A site may be finished again from the handler in Work; counting it once lets finished_
        // match the number of sites in Settle.
        if (site.finished) return;
        site.finished = true;
        ++finished_;
    }
    finishedChanged_.notify_all();
}

void RollAhead::ReadAndRoll(Site& site) {
    Book data, hist, report, dbase;
    try {
        BookData wholeDbase, wholeHist, wholeData;
        fileio::ReadVts(site.folder + "madbase.vts", wholeDbase);
        // The roll does not read the headings: only the backup's columns are kept of them.
        ReadBackupColumns(BackupSource::Head, site.folder + "mahead.vts", site.head);
        fileio::ReadVts(site.folder + "mahist.vts", wholeHist);
        fileio::ReadVts(site.folder + "madata.vts", wholeData);
        // The columns are copied out before the whole data is moved into the books below.
        site.dbase = BackupColumns(BackupSource::Dbase, wholeDbase);
        site.hist = BackupColumns(BackupSource::Hist, wholeHist);
        site.data = BackupColumns(BackupSource::Data, wholeData);
        dbase.ReplaceData(std::move(wholeDbase));
        hist.ReplaceData(std::move(wholeHist));
        data.ReplaceData(std::move(wholeData));
        // From here the backup may take the columns while the roll goes on with its separate
        // books.
        site.readDone.set_value();
    } catch (...) {
        // The backup reports it; the close would roll the site itself.
        site.readDone.set_exception(std::current_exception());
        Finish(site);
        return;
    }
    FileSet files;
    std::exception_ptr error;
    try {
        // Also throws if the input could not be made, which is then kept as this site's error.
        input_.get();
        RollSiteBooks(in_, site.folder, data, hist, report, dbase, files, {});
    } catch (...) {
        files.Discard();
        error = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        site.files = std::move(files);
        site.error = error;
        // Set for a failed roll too, so that Take can pass the error on. A failed read leaves it
        // false, and Take then returns false.
        site.rolled = true;
    }
    // The close may go on now; the site's books are freed here meanwhile.
    Finish(site);
}

bool RollAhead::TakeRead(const std::string& folder, BookData& dbase, BookData& head,
                         BookData& hist, BookData& data) {
    Site* site = nullptr;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto it = unread_.find(WithSlash(folder));
        if (it == unread_.end()) return false;
        site = it->second;
        // Removed before waiting, so a folder is handed out once, even if its read failed.
        unread_.erase(it);
    }
    // Waits without the lock, which workers need to finish their sites, and rethrows a failed
    // read.
    site->read.get();
    dbase = std::move(site->dbase);
    head = std::move(site->head);
    hist = std::move(site->hist);
    data = std::move(site->data);
    return true;
}

void RollAhead::Settle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Failed sites count as finished, so they do not hold this up.
    finishedChanged_.wait(lock, [&] { return finished_ == sites_.size(); });
}

bool RollAhead::Take(const std::string& folder, FileSet& files) {
    Site* site = nullptr;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (const std::unique_ptr<Site>& s : sites_)
            if (s->folder == WithSlash(folder) && s->rolled) site = s.get();
        if (!site) return false;
        // A second call for the same folder returns false.
        site->rolled = false;
    }
    if (site->error) std::rethrow_exception(site->error);
    files.Adopt(std::move(site->files));
    return true;
}

RollAhead* OfferedRollAhead() { return offered; }

// The earlier offer is kept and put back on destruction, so offers can be nested.
OfferRollAhead::OfferRollAhead(RollAhead* ahead) : previous_(offered) { offered = ahead; }

OfferRollAhead::~OfferRollAhead() { offered = previous_; }

}  // namespace corvanel
