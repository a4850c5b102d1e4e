#pragma once
// A two-site company made from the installed templates with a month of known figures in
// each site, the main window's books, and stand-ins for the backup and the balances print
// that record their calls.
#include <map>
#include <string>
#include <vector>

#include "periodend/month_end_context.h"
#include "platform/book.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/cell.h"

namespace corvanel::test {

// MA lines the figures sit on: sales and cost of sales (cumulative lines), the bank (a
// balance-sheet line) and a line flagged "M" in the history.
constexpr int kSales = 122, kCost = 133, kBank = 2300, kMonthLine = 2410;
// A schedule line with last year's month-ends.
constexpr int kShLine = 40;

// The known figure of a site (1, 2) on a line, for a history sheet and period, as the
// fixture writes it: distinct for every site, line, sheet and period.
double HistFigure(int site, int line, int sheet, int period);

// Every file under a folder, by path relative to it, with its bytes.
using FolderBytes = std::map<std::string, std::string>;
FolderBytes ReadFolder(const std::string& folder);
// The files that differ between two readings (present in one only, or with other bytes).
std::vector<std::string> Differences(const FolderBytes& a, const FolderBytes& b);

class PeriodEndTest : public RootTest {
protected:
    PeriodEndTest();
    // The company stands in period, with the month's figures generated in both sites.
    void SetUpCompany(int period, const std::string& layoutGroup = "Standard");
    std::string SiteFile(int site, const std::string& name) const;
    std::string CompanyFile(const std::string& name) const;
    void SetParam(workbooks::Cell cell, const std::string& entry) const;

    PeriodEndServices Services();
    PeriodEndBooks Books() {
        return {MaDate, MaParam, MaData, MaHist, MaReport, MaDbase};
    }
    // The messages of a month end that the user answers through to the close.
    void ExpectMonthEndQuestions(const std::string& periodText);

    TemplateCompany company;
    std::string companyFolder;
    Book MaDate, MaParam, MaData, MaHist, MaReport, MaDbase;

    // What the stand-ins saw and answer.
    std::vector<BackupOccasion> backupOccasions;  // of each backup asked for
    BackupOutcome backupAnswer = BackupOutcome::Completed;
    int prints = 0;
    std::vector<bool> periodShown;  // ShowPeriod's argument per call
    std::vector<bool> yearEndItem;  // EnableYearEnd's argument per call
};

}  // namespace corvanel::test
