#pragma once
// The month close of a site done while the month end's backup has the site's workbooks in
// hand, so that each workbook is read once. The rolled workbooks are staged and wait for
// the close, which takes them once the user has confirmed it; whatever is not taken is
// discarded with the RollAhead.
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "periodend/month_close.h"
#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/file_set.h"
#include "platform/thread_pool.h"

namespace corvanel {

class RollAhead {
public:
    explicit RollAhead(MonthCloseInput in) : in_(std::move(in)) {}
    // Starts reading the madbase.vts, mahist.vts and madata.vts of each of `folders` (the
    // sites the backup takes first, in its order), then its mareport.vts, on up to `threads`
    // threads, while input() works out the roll's input and the backup starts; the backup
    // takes the first three with TakeRead, the roll the report.
    RollAhead(const std::vector<std::string>& folders, int threads,
              const std::function<MonthCloseInput()>& input);
    ~RollAhead();
    RollAhead(const RollAhead&) = delete;
    RollAhead& operator=(const RollAhead&) = delete;
    const MonthCloseInput& Input() const { return in_; }

    // The site's three workbooks as read ahead, once they are read; false when the site was
    // not read ahead. Rethrows the failure of the read.
    bool TakeRead(const std::string& folder, BookData& dbase, BookData& hist, BookData& data);

    // From a backup worker: rolls the site of `folder` from its madata.vts, mahist.vts and
    // madbase.vts as read whole. A failure is kept, for the close to report at the site's turn.
    void Roll(const std::string& folder, BookData&& data, BookData&& hist, BookData&& dbase);
    // A roll (one of Roll's) still running as the backup ends, for Settle to wait for.
    void Keep(std::future<void> roll);
    // Every roll has ended: whatever was rolled ahead is there to be taken, and nothing more
    // is staged.
    void Settle();
    // The site's staged files into `files`; false when the site was not rolled ahead.
    // Rethrows the failure of its roll.
    bool Take(const std::string& folder, FileSet& files);

private:
    struct Site {
        FileSet files;
        std::exception_ptr error;
    };
    struct Read {
        BookData dbase, hist, data;
        Book report;
        std::promise<void> booksRead, reportRead;
        std::future<void> books = booksRead.get_future(), reportDone = reportRead.get_future();
    };
    // The site's report as read ahead, once it is read; false when it was not read ahead.
    // Rethrows the failure of the read.
    bool TakeReport(const std::string& folder, Book& report);
    // Every read lives as long as the RollAhead: its reader may still be setting it as the
    // roll takes what it read.
    std::vector<std::unique_ptr<Read>> owned_;
    std::map<std::string, Read*> reads_;    // by folder, ending '/'
    std::map<std::string, Read*> reports_;  // the reads taken, their reports not
    std::vector<Task<void>> readers_;  // waited for as the RollAhead goes
    MonthCloseInput in_;
    std::mutex mutex_;
    std::map<std::string, Site> sites_;  // by folder, ending '/'
    // Last: the rolls end before what they fill goes.
    std::vector<std::future<void>> running_;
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
