#include "periodend/month_close_ahead.h"

#include <utility>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace corvanel {

namespace {
RollAhead* offered = nullptr;
}  // namespace

RollAhead::RollAhead(const std::vector<std::string>& folders,
                     const std::function<MonthCloseInput()>& input) {
    for (const std::string& folder : folders) {
        auto read = std::make_unique<Read>();
        Read* raw = read.get();
        read->done = std::async(std::launch::async, [raw, folder] {
            fileio::ReadVts(folder + "madbase.vts", raw->dbase);
            fileio::ReadVts(folder + "mahist.vts", raw->hist);
            fileio::ReadVts(folder + "madata.vts", raw->data);
        });
        reads_[WithSlash(folder)] = std::move(read);
    }
    in_ = input();
}

bool RollAhead::TakeRead(const std::string& folder, BookData& dbase, BookData& hist,
                         BookData& data) {
    std::unique_ptr<Read> read;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto it = reads_.find(WithSlash(folder));
        if (it == reads_.end()) return false;
        read = std::move(it->second);
        reads_.erase(it);
    }
    read->done.get();
    dbase = std::move(read->dbase);
    hist = std::move(read->hist);
    data = std::move(read->data);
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
        RollSiteBooks(in_, folder, d, h, r, b, site.files, {});
    } catch (...) {
        site.files.Discard();
        site.error = std::current_exception();
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    sites_[WithSlash(folder)] = std::move(site);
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
