#pragma once
// One site's restore in memory: the headings, history, nominal database and data
// workbooks refilled from the backup workbook, the line definitions of the restored headings
// carried into the others, and the report workbook recalculated. Nothing is written here:
// the restore run stages and commits the books of every site together.
#include <functional>
#include <string>
#include "workbooks/layout_group.h"

namespace corvanel {

class Book;

struct SiteRestoreBooks {
    Book& MaHead;
    Book& MaHist;
    Book& MaDbase;
    Book& MaData;
    Book& MaReport;
    const Book& MaBackup;
};

struct SiteRestoreContext {
    Layout layoutGroup = Layout::Other;   // Tolverin and Dravel have their own steps
    int periodNumber = 1;      // the period before the restore
    std::string periodText;
    std::string companyName;   // the restored company name
    std::string siteName;      // the restored site name
    std::function<void(int)> progress;
    bool recalcReport = true;  // false when the caller rebuilds the data first
    // Called before each book is first used (may be empty): a caller that reads the books
    // while the restore goes on waits here for the one needed.
    std::function<void(const Book&)> ready;
};

void RestoreSiteBooks(const SiteRestoreBooks& books, const SiteRestoreContext& context);

// Whether the backup carries the Dravel layout's rolling months (archives made before they
// were carried do not).
bool CarriesRollingMonths(const Book& backup);
// The Dravel layout's rolling months of data as the backup carries them, over what a rebuild
// from the history made of them; false (data left alone) for an archive made before they
// were carried. The caller recalculates.
bool RestoreRollingMonths(Book& data, const Book& backup);

}  // namespace corvanel
