#pragma once
// Whole runs over a company made from the installed templates: the installed parser
// workbook, the sample trial balances, a registered mapping matrix, and the site's stored
// month read back (madata.vts, mahist.vts, mareport.vts).
#include <string>
#include <vector>

#include "generate/generate_fixture.h"

namespace corvanel::test {

// MA lines of the Standard template the tests map the samples' accounts to.
constexpr int kBank = 2300, kCreditors = 2305;
constexpr int kRetailSales = 122, kFleetSales = 124, kCostOfRetail = 133;
// Lines whose figures the report works out from others.
constexpr int kTotalAdministration = 27, kTotalSales = 132, kGrossProfit = 144;
// madata.vts sheet 1: ledger value of the mapped systems, direct value of systems S and E,
// the cumulative total, last month's total.
constexpr int kLedgerCol = 11, kDirectCol = 12, kCumulativeCol = 14, kPreviousCol = 15;
// The period the company stands in, and the mahist.vts sheet 1 column of its month.
constexpr int kPeriod = 6, kHistCol = kPeriod + 4;
// The Standard report (style 1): sheets by department, the figures' columns.
constexpr int kAdministrationSheet = 1, kNewCarsSheet = 3;
constexpr int kMonthActual = 1, kMonthBudget = 5, kYearToDate = 20, kYearToDateBudget = 24;

// One cell of a registered mapping matrix: the MA code of an account in a department.
struct MatrixCell {
    std::string account, department;
    int ma;
};
// The samples' accounts: cash and creditors in department 00, sales and cost in 10.
std::vector<MatrixCell> StandardMatrix();

// A site's stored month, read from disk.
struct StoredMonth {
    Book data, hist, report;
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
