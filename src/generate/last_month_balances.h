#pragma once
// The balance each record of a nominal database had at the last month end, which its month
// movement is measured from.
#include <string>
#include <unordered_map>

namespace corvanel {

class Book;

class LastMonthBalances {
public:
    // Every layout but Tolverin keeps it in the record's own row (column P). The Tolverin
    // month end keeps the codes and balances beside the records (AA, AB) instead, and its
    // records keep no order from month to month: there a record's balance is the one kept
    // for its code, and a code not kept had none.
    LastMonthBalances(const Book& dbase, bool tolverin);
    double Of(const Book& dbase, int row) const;

private:
    bool tolverin_;
    std::unordered_map<std::string, double> byCode_;
};

}  // namespace corvanel
