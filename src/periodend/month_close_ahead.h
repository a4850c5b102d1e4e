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
#include "platform/book_data.h"
#include "platform/file_set.h"

namespace corvanel {

class RollAhead {
public:
    explicit RollAhead(MonthCloseInput in) : in_(std::move(in)) {}
    // Starts reading the madbase.vts, mahist.vts and madata.vts of each of `folders` (the
    // sites the backup takes first), a thread each, while input() works out the roll's input
    // and the backup starts; the backup takes them with TakeRead.
    RollAhead(const std::vector<std::string>& folders, const std::function<MonthCloseInput()>& input);
    const MonthCloseInput& Input() const { return in_; }

    // The site's three workbooks as read ahead, once they are read; false when the site was
    // not read ahead. Rethrows the failure of the read.
    bool TakeRead(const std::string& folder, BookData& dbase, BookData& hist, BookData& data);

    // From a backup worker: rolls the site of `folder` from its madata.vts, mahist.vts and
    // madbase.vts as read whole. A failure is kept, for the close to report at the site's turn.
    void Roll(const std::string& folder, BookData&& data, BookData&& hist, BookData&& dbase);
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
        std::future<void> done;
    };
    // Reads not taken are waited for as the RollAhead goes.
    std::map<std::string, std::unique_ptr<Read>> reads_;  // by folder, ending '/'
    MonthCloseInput in_;
    std::mutex mutex_;
    std::map<std::string, Site> sites_;  // by folder, ending '/'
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
