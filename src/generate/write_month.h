#pragma once
// Filing a site's month, shared by the mapped systems (WriteSiteMonth) and the direct
// per-site trial balances of systems "S" and "E". Both load the site's books, change them
// in memory, and only then write them together with WriteSiteFiles.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_set.h"
#include "workbooks/layout_group.h"

namespace corvanel {

class Book;
struct GenerateContext;

// Turns a book's immediate recalculation off for bulk work and puts it back.
class NoAutoRecalc {
public:
    explicit NoAutoRecalc(Book& b);
    ~NoAutoRecalc();
    NoAutoRecalc(const NoAutoRecalc&) = delete;
    NoAutoRecalc& operator=(const NoAutoRecalc&) = delete;

private:
    Book& b_;
    bool was_;
};

// Copies the values of a range of src onto dst at (dstSheet, dstRow, dstCol), through the
// clipboard as pasted values. src keeps its active sheet.
void CopyValuesBetween(Book& src, int srcSheet, int row1, int col1, int row2, int col2,
                       Book& dst, int dstSheet, int dstRow, int dstCol);

// What filing one site's month needs of the session and of maparam.vts, taken on the main
// thread so that the books can be prepared away from it.
struct SiteMonthInput {
    std::string folder;  // the site folder, ending '/'
    std::string siteName;
    Layout layoutGroup = Layout::Other;
    std::string periodText;
    int period = 0;  // 1 to 12
    double roundingCode = 0, interSiteCode = 0;
};
// The site in hand as the session and run.MaParam have it now.
SiteMonthInput SiteMonthInputNow(const GenerateContext& run);

// Y2-Y5 of madata.vts sheet 1: the rounding and inter-site MA codes, the period number and,
// but in the Dravel layout, the period caption.
void WriteCaptions(Book& data, const SiteMonthInput& in);

// The period whose schedule month column a mapped site's Generate freezes, 0 for none (the
// Dravel layout keeps its rolling months).
int ScheduleMonthToFreeze(const SiteMonthInput& in);

// The part of the month that follows the ledger values, all in memory: refills madata's
// formulas and empties the lines out of use (progress from barStarts, when given), freezes
// the schedule totals into the month column of freezePeriod (when not 0), recalculates it
// with A1 active; loads the site's mareport.vts and recalculates it on the madata in hand;
// loads mahist.vts and files this month's column N into the period's column.
void PrepareDataReportHistory(Book& data, Book& report, Book& hist, const SiteMonthInput& in,
                              const std::array<double, 3>& barStarts,
                              const std::function<void(int)>& progress, int freezePeriod);

// The steps of PrepareDataReportHistory, for a caller that holds the books already.
void RefillData(Book& data, const std::array<double, 3>& barStarts,
                const std::function<void(int)>& progress, int freezePeriod);
// The report recalculated on data; it keeps the values and no binding.
void RecalcReport(Book& report, Book& data);
// This month's column N of data into the period's column of hist, as a copy and a paste of
// values would: both books are left with the range selected.
void FileHistoryMonth(Book& data, Book& hist, int period);
// The same in two steps, for a caller that has other threads reading data meanwhile: the
// selection that the copy leaves in data (data changes in nothing else), then the paste,
// which only reads data.
void SelectHistorySource(Book& data);
void FileHistoryMonthFrom(const Book& data, Book& hist, int period);

// A mapped site's month up to the refill: takes the ledger values of dbase (the site's
// nominal database after its lookup) into data (madata.vts as read) and the captions. dbase
// is only read from here on. Only what the refill decides on is recalculated here: the
// caller keeps data in manual calculation until after the refill, whose whole
// recalculation brings up the rest.
void TakeLedgerValues(Book& dbase, Book& data, const SiteMonthInput& in);

// A mapped site's month in memory: reads madata.vts, TakeLedgerValues, then
// PrepareDataReportHistory. Touches neither the session nor the screen.
void PrepareSiteMonth(Book& dbase, Book& data, Book& report, Book& hist,
                      const SiteMonthInput& in);

// For a company whose site loop ends at its first site: the financial lines of the month
// must balance; a difference is reported (it has gone to the inter-site MA code).
void OneSiteBalanceTest(Book& data);

// The period in hand, 1 to 12; anything else would file into a column that belongs to
// something else, so it is refused.
int CheckedPeriod();

struct SiteFile {
    Book* book;
    const char* name;  // file name in the site folder
};

// Writes the books into folder (ending '/') all or none: each goes first to a staged file
// beside its target; only when every one is on disk are they renamed over the targets in
// order, and a failure on the way puts back the files already replaced. Throws
// std::runtime_error naming the file that could not be written.
void WriteSiteFiles(const std::string& folder, const std::vector<SiteFile>& files);

// The two halves of WriteSiteFiles, for a site made ready away from the main thread:
// StageSiteFiles writes every book to its staged file (all or none); CommitSiteFiles
// renames them into place (all or none); DiscardSiteFiles removes staged files never
// committed.
struct StagedSiteFiles {
    FileSet files;
};
StagedSiteFiles StageSiteFiles(const std::string& folder, const std::vector<SiteFile>& files);
void CommitSiteFiles(StagedSiteFiles& files);
void DiscardSiteFiles(StagedSiteFiles& files) noexcept;

}  // namespace corvanel
