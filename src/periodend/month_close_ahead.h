#pragma once
// The month close of the sites done while the month end's backup runs, each site's
// workbooks read once for both. The roll does not wait for the backup: it starts as soon as
// the month end has asked, while the backup's folder is chosen, and the backup takes the
// columns it keeps of each site as the roll read it. The rolled workbooks are staged and
// wait for the close, which takes them once the user has confirmed it; whatever is not
// taken is discarded with the RollAhead.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "periodend/month_close.h"
#include "platform/book_data.h"
#include "platform/file_set.h"
#include "platform/thread_pool.h"

namespace corvanel {

class RollAhead {
public:
    // Reads and rolls each site of `folders` (the sites the backup takes, in its order), up
    // to `threads` sites at a time, while input() works out the roll's input on the calling
    // thread and the backup starts.
    RollAhead(const std::vector<std::string>& folders, int threads,
              const std::function<MonthCloseInput()>& input);
    // Takes no further site, and waits for those in hand.
    ~RollAhead();
    RollAhead(const RollAhead&) = delete;
    RollAhead& operator=(const RollAhead&) = delete;
    const MonthCloseInput& Input() const { return in_; }

    // The columns the backup takes (BackupColumns) of the site's madbase.vts, mahead.vts,
    // mahist.vts and madata.vts, once they are read; false when the site is not one of the
    // RollAhead's or was taken already. Rethrows the failure of the read.
    bool TakeRead(const std::string& folder, BookData& dbase, BookData& head, BookData& hist,
                  BookData& data);

    // Every site has been rolled (or has failed): whatever was rolled is there to be taken,
    // and nothing more is staged. The workers may still be freeing the last sites' books,
    // beside what the caller does next.
    void Settle();
    // The site's staged files into `files`; false when the site was not rolled here.
    // Rethrows the failure of its roll.
    bool Take(const std::string& folder, FileSet& files);

private:
    struct Site {
        std::string folder;
        // What the backup takes, set before `read` is.
        BookData dbase, head, hist, data;
        std::promise<void> readDone;
        std::future<void> read = readDone.get_future();
        // The roll's outcome, under mutex_.
        bool rolled = false;
        bool finished = false;  // rolled, failed, or never to be
        FileSet files;
        std::exception_ptr error;
    };
    // Takes sites in order until none is left or the RollAhead goes.
    void Work();
    void ReadAndRoll(Site& site);
    void Finish(Site& site);

    std::vector<std::unique_ptr<Site>> sites_;
    std::map<std::string, Site*> unread_;  // by folder, ending '/': those the backup has not taken
    MonthCloseInput in_;
    std::promise<void> inputDone_;
    std::shared_future<void> input_ = inputDone_.get_future().share();
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    std::size_t finished_ = 0;  // sites finished, under mutex_
    // Last: the workers end before what they fill goes.
    std::vector<Task<void>> workers_;
};

// The roll ahead a running month end offers its backup, nullptr when none. Set and read on
// the thread that runs the month end.
RollAhead* OfferedRollAhead();

// Offers `ahead` (may be nullptr) for its lifetime.
class OfferRollAhead {
public:
    explicit OfferRollAhead(RollAhead* ahead);
    ~OfferRollAhead();
    OfferRollAhead(const OfferRollAhead&) = delete;
    OfferRollAhead& operator=(const OfferRollAhead&) = delete;

private:
    RollAhead* previous_;
};

}  // namespace corvanel
