#include "periodend/month_close_ahead.h"

#include <algorithm>
#include <utility>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/thread_pool.h"
#include "periodend/backup_set.h"

namespace corvanel {

namespace {
RollAhead* offered = nullptr;
}  // namespace

RollAhead::RollAhead(const std::vector<std::string>& folders, int threads,
                     const std::function<MonthCloseInput()>& input) {
    std::vector<Read*> order;
    for (const std::string& folder : folders) {
        owned_.push_back(std::make_unique<Read>());
        order.push_back(owned_.back().get());
        reads_[WithSlash(folder)] = order.back();
    }
    // Thread t reads the sites t, t + threads, ...: each backup worker's first site is read
    // first, its next one after.
    const std::size_t width = std::min<std::size_t>(std::max(threads, 1), folders.size());
    for (std::size_t t = 0; t < width; ++t)
        readers_.push_back(OnWorker([t, width, order, folders] {
            for (std::size_t i = t; i < folders.size(); i += width) {
                Read& read = *order[i];
                const std::string& folder = folders[i];
                try {
                    fileio::ReadVts(folder + "madbase.vts", read.dbase);
                    fileio::ReadVts(folder + "mahist.vts", read.hist);
                    fileio::ReadVts(folder + "madata.vts", read.data);
                    read.booksRead.set_value();
                } catch (...) {
                    read.booksRead.set_exception(std::current_exception());
                }
                try {
                    ReadWorkbook(read.report, folder + "mareport.vts");
                    read.reportRead.set_value();
                } catch (...) {
                    read.reportRead.set_exception(std::current_exception());
                }
            }
        }));
    in_ = input();
}

RollAhead::~RollAhead() {
    // The reads not taken end before what they fill goes.
    for (Task<void>& reader : readers_)
        if (reader.valid()) reader.wait();
}

bool RollAhead::TakeRead(const std::string& folder, BookData& dbase, BookData& hist,
                         BookData& data) {
    Read* read = nullptr;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto it = reads_.find(WithSlash(folder));
        if (it == reads_.end()) return false;
        read = it->second;
        // The report stays, for the roll to take.
        reports_[it->first] = read;
        reads_.erase(it);
    }
    read->books.get();
    dbase = std::move(read->dbase);
    hist = std::move(read->hist);
    data = std::move(read->data);
    return true;
}

bool RollAhead::TakeReport(const std::string& folder, Book& report) {
    Read* read = nullptr;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto it = reports_.find(WithSlash(folder));
        if (it == reports_.end()) return false;
        read = it->second;
        reports_.erase(it);
    }
    read->reportDone.get();
    report = std::move(read->report);
    return true;
}

void RollAhead::Roll(const std::string& folder, BookData&& data, BookData&& hist,
                     BookData&& dbase) {
    Site site;
    try {
        Book d, h, r, b;
        d.ReplaceData(std::move(data));
        h.ReplaceData(std::move(hist));
        b.ReplaceData(std::move(dbase));
        const bool reportInHand = TakeReport(folder, r);
        RollSiteBooks(in_, folder, d, h, r, b, site.files, {}, reportInHand);
    } catch (...) {
        site.files.Discard();
        site.error = std::current_exception();
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    sites_[WithSlash(folder)] = std::move(site);
}

void RollAhead::Keep(std::future<void> roll) {
    const std::lock_guard<std::mutex> hold(mutex_);
    running_.push_back(std::move(roll));
}

void RollAhead::Settle() {
    std::vector<std::future<void>> running;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        running.swap(running_);
    }
    for (std::future<void>& roll : running) roll.wait();
}

bool RollAhead::Take(const std::string& folder, FileSet& files) {
    Site site;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto it = sites_.find(WithSlash(folder));
        if (it == sites_.end()) return false;
        site = std::move(it->second);
        sites_.erase(it);
    }
    if (site.error) std::rethrow_exception(site.error);
    files.Adopt(std::move(site.files));
    return true;
}

RollAhead* OfferedRollAhead() { return offered; }

OfferRollAhead::OfferRollAhead(RollAhead* ahead) : previous_(offered) { offered = ahead; }

OfferRollAhead::~OfferRollAhead() { offered = previous_; }

}  // namespace corvanel
