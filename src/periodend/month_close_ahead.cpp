#include "periodend/month_close_ahead.h"

#include <utility>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/paths.h"

namespace corvanel {

namespace {
RollAhead* offered = nullptr;
}  // namespace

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
