#pragma once
// Whole runs over a company made from the installed templates: the installed parser
// workbook, the sample trial balances, a registered mapping matrix, and the site's stored
// month read back (madata.vts, mahist.vts, mareport.vts).
#include <string>
#include <vector>

#include "generate/generate_fixture.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"
#include "workbooks/mareport.h"

namespace corvanel::test {

// MA lines of the Standard template the tests map the samples' accounts to.
constexpr int kBank = 2300, kCreditors = 2305;
constexpr int kRetailSales = 122, kFleetSales = 124, kCostOfRetail = 133;
// The lines a site's accounts are balanced on when they do not total zero by themselves:
// the pence go to the rounding line, the rest to the inter-site line (maparam B17, B19).
constexpr int kRounding = 2386, kInterSite = 2382;
// Lines whose figures the report works out from others.
constexpr int kTotalAdministration = 27, kTotalSales = 132, kGrossProfit = 144;
// madata.vts sheet 1: ledger value of the mapped systems, direct value of systems S and E,
// the cumulative total, last month's total.
constexpr int kLedgerCol = madata::ma::Ledger, kDirectCol = madata::ma::Direct;
constexpr int kCumulativeCol = madata::ma::Total, kPreviousCol = madata::ma::LastMonth;
// The period the company stands in, and the mahist.vts sheet 1 column of its month.
constexpr int kPeriod = 6, kHistCol = mahist::MonthCol(kPeriod);
// The Standard report (style 1): sheets by department, the figures' columns.
constexpr int kAdministrationSheet = 1, kNewCarsSheet = 3;
constexpr int kMonthActual = mareport::StandardColumns.monthActual;
constexpr int kMonthBudget = mareport::StandardColumns.monthBudget;
constexpr int kYearToDate = mareport::StandardColumns.ytdActual;
constexpr int kYearToDateBudget = mareport::StandardColumns.ytdBudget;

// One cell of a registered mapping matrix: the MA code of an account in a department.
struct MatrixCell {
    std::string account, department;
    int ma;
};
// The samples' accounts: cash and creditors in department 00, sales and cost in 10.
std::vector<MatrixCell> StandardMatrix();

// The validation's first check (madata.vts sheet 3): the gross profit the site mapped.
constexpr int kProfitCheck = 1;

// A site's stored month, read from disk.
struct StoredMonth {
    Book data, hist, report;
    // Column col of MA line ma of the data workbook.
    double Data(int ma, int col) const { return CellNumber(data, madata::MaCell(ma, col)); }
    // MA line ma's figure of a month of this year's history.
    double History(int ma, int period = kPeriod) const {
        return CellNumber(hist, mahist::Month(mahist::kCurrentYear, ma, period));
    }
};

// The figure in column col of the report sheet's line for MA code ma; fails the test
// when the sheet shows no such line.
double ReportFigure(const Book& report, int sheet, int ma, int col);

class EndToEndTest : public GenerateTest {
protected:
    EndToEndTest();  // the company stands in period kPeriod
    void SetPeriod(int period) const;
    // The site's workbooks as the templates make them, nothing of earlier runs left.
    void FreshSite(int site) const;
    // A sample of tests/fixtures/tb as the company's trial-balance file.
    void UseSample(const std::string& file) const;
    // "Nominal code length" as the company settings store it: F1 of the system's parser sheet.
    void SetCodeLength(const std::string& system, const std::string& length) const;
    // The matrix written to the root and registered for site 1.
    void RegisterMatrix(const std::vector<MatrixCell>& cells) const;
    // A whole run that the user confirms and that ends in success, with these messages,
    // each answered OK, shown on the way. Gives the sites written.
    std::vector<std::string> RunToSuccess(const std::vector<MessageInfo>& onTheWay = {});
    StoredMonth ReadMonth(int site) const;
};

}  // namespace corvanel::test
