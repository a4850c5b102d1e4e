#pragma once
// The month close roll: every active site's closed month filed into its history, its data
// workbook made ready for the next month, its report recalculated and its nominal database
// rolled; then the company's period advanced (and the year end raised after period 12).
//
// All or nothing for the company: each site's four rolled workbooks are staged on disk as
// soon as they are ready, and only when every site is staged are they put in place
// together with madate.vts (and maparam.vts); any failure leaves every file of the company
// as it was, so a run repeated after a failure gives the files of one clean run.
#include <functional>
#include <string>
#include <vector>

#include "platform/value.h"
#include "workbooks/layout_group.h"

namespace corvanel {

class Book;
class FileSet;
class RollAhead;
struct PeriodEndBooks;
struct PeriodEndServices;

// What one site's roll needs of the company, read once before the sites.
struct MonthCloseInput {
    int period = 0;                 // P, the month being closed (1 to 12)
    Layout layoutGroup = Layout::Other;
    std::string nextCaption;        // madate.vts C5 with C3 = P + 1
    std::vector<Value> rollingCaptions;  // madate.vts F24:F36 with C3 = P + 1 (Dravel)
    double daysInMonth = 0, daysToDate = 0;  // madate.vts C6, D6 likewise (Dravel)
};

// Values of src's range onto dst at (dstSheet, dstRow, dstCol): numbers and texts as they
// are, formulas as their values, empty cells emptied. Neither book's selection changes.
void CopyValues(const Book& src, int srcSheet, int row1, int col1, int row2, int col2,
                Book& dst, int dstSheet, int dstRow, int dstCol);

// The Dravel layout's period captions of madata.vts: Y5:Y17 the thirteen month captions
// (madate.vts F24:F36), Y20 and Y21 the month's days and the days to date, J2950 the latter.
void WriteDravelCaptions(Book& data, const std::vector<Value>& captions, double daysInMonth,
                         double daysToDate);

// One site's roll in memory: reads the folder's madata.vts, mahist.vts, mareport.vts and
// madbase.vts into the books given, rolls them and stages the four into files. progress
// (may be empty) gets the bar's values.
void CloseSiteMonth(const MonthCloseInput& in, const std::string& folder, Book& data,
                    Book& hist, Book& report, Book& dbase, FileSet& files,
                    const std::function<void(int)>& progress);
// The same roll of the site's madata.vts, mahist.vts and madbase.vts already read into data,
// hist and dbase; reads mareport.vts into report unless reportInHand (read there already).
void RollSiteBooks(const MonthCloseInput& in, const std::string& folder, Book& data, Book& hist,
                   Book& report, Book& dbase, FileSet& files,
                   const std::function<void(int)>& progress, bool reportInHand = false);

// The input of the roll from the company's madate.vts in `date` (left as it was).
MonthCloseInput ReadMonthCloseInput(Book& date, int period, Layout layoutGroup);
bool operator==(const MonthCloseInput& a, const MonthCloseInput& b);

// CloseMonth. books.MaDate and books.MaParam hold the company's madate.vts and maparam.vts
// and SiteRowCount is set, as the month end leaves them. True when the month was closed;
// a failure has been reported (naming the site, and `secured`, what the month end wrote
// before the close and keeps, "the backup ... has been kept", when it wrote anything) and
// nothing of the roll was written. Sites that `ahead` rolled already for the same input are
// taken from it rather than read and rolled again.
bool CloseMonth(const PeriodEndBooks& books, const PeriodEndServices& services,
                const std::string& secured = "", RollAhead* ahead = nullptr);

}  // namespace corvanel
