#pragma once
// Year end: Process > Year End, and the change of year end's run (ChangingYearEnd,
// reading newmadate.vts). Reminds of the budgets, secures the data, and on
// confirmation rolls every active site's history years (or realigns them on the new first
// period), resets its data workbook for period 1 and starts the new financial year.
//
// All or nothing for the company, like the month close: every site's workbooks are staged
// and put in place together with madate.vts and maparam.vts, so a failure leaves every
// file of the company as it was.
#include <functional>
#include <string>
#include <vector>

#include "platform/value.h"
#include "workbooks/layout_group.h"

namespace corvanel {

class Book;
class FileSet;
struct PeriodEndBooks;
struct PeriodEndServices;

// What one site's steps need of the company's new period workbook.
struct YearEndInput {
    Layout layoutGroup = Layout::Other;
    std::string newCaption;               // madate.vts C5 of the new year's period 1
    std::vector<Value> rollingCaptions;   // F24:F36 (Dravel)
    double daysInMonth = 0, daysToDate = 0;  // C6, D6 (Dravel)
    bool change = false;                  // the change of year end's realignment
    int shift = 0;                        // its months, 0 to 11
    std::vector<std::string> monthNames;  // B9:B20, the months of the new year
};

// One site's year end in memory, staged into files; in change mode it asks the site's
// budget question.
void YearEndSite(const YearEndInput& in, const std::string& folder, const std::string& siteName,
                 Book& dbase, Book& data, Book& hist, Book& report, FileSet& files,
                 const std::function<void(int)>& progress);

void YearEnd(const PeriodEndBooks& books, const PeriodEndServices& services);

}  // namespace corvanel
