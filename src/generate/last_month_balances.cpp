/*
 * Indexes the kept Tolverin balances by code once, at construction, so a lookup is a hash search;
 * other layouts read the record's row directly.
 */
#include "generate/last_month_balances.h"

#include "platform/book.h"
#include "workbooks/madbase.h"

namespace corvanel {

namespace rec = madbase::rec;

LastMonthBalances::LastMonthBalances(const Book& dbase, bool tolverin) : tolverin_(tolverin) {
    if (!tolverin) return;
    for (int r = madbase::kFirstRecordRow; r <= madbase::kLastRecordRow; ++r) {
        const std::string code = dbase.CellText(madbase::kRecords, r, rec::LastMonthCode);
        // The first empty code ends the list; rows below it are not read.
        if (code.empty()) break;
        // Of a code listed twice, the later row's balance wins.
        byCode_[code] = dbase.CellNumber(madbase::kRecords, r, rec::LastMonthToDate);
    }
}

double LastMonthBalances::Of(const Book& dbase, int row) const {
    if (!tolverin_) return dbase.CellNumber(madbase::kRecords, row, rec::LastMonthEnd);
    const auto it = byCode_.find(dbase.CellText(madbase::kRecords, row, rec::Code));
    return it == byCode_.end() ? 0 : it->second;
}

}  // namespace corvanel
