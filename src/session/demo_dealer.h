#pragma once
// The demo company's figures: a two-site franchised dealer (new cars, service, parts and
// bodyshop at the main dealership, used cars at a separate centre) with about 120 nominal
// codes, each mapped to the management-accounts line it belongs on. The figures come from
// a table of accounts and a seeded generator of monthly amounts, so that last year, the
// budget and this year agree with one another month by month.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvanel {

class Book;

struct DemoAccount {
    std::string code, name;
    int site;                 // 1 main dealership, 2 used car centre
    int ma;                   // the MA line it maps to
    int sh;                   // the schedule line it feeds, 0 none
    double balance;           // the trial balance: year to date, debit positive
    double lastMonthEnd;      // the same at the end of the previous month
};

struct DemoDealer {
    int period = 1;                         // the month of the trial balance (1-12)
    std::vector<DemoAccount> accounts;      // in code order; they total zero
    // By site and MA line, month 1-12 in [0-11]: last year's cumulative values (balances for
    // the balance sheet), this year's budget month by month, this year's cumulative values
    // up to the period.
    using Months = std::array<double, 12>;
    std::map<std::pair<int, int>, Months> lastYear, budget, thisYear;
};

// The codes of heading lines named by their text: the MA code of a department's line
// (department 1-21) and the SH code of a heading schedule's line (schedule 1-30).
struct DemoLines {
    std::function<int(int department, const std::string& text)> ma;
    std::function<int(int schedule, const std::string& text)> sh;
};
// The lines of the headings workbook (mahead.vts) as the site has them; the book must
// outlive the functions. They throw std::runtime_error for a line the headings lack.
DemoLines HeadingLines(const Book& mahead);

// The dealer at `period` (1-12), each account mapped to its line of the headings; the same
// seed gives the same figures on every machine.
DemoDealer MakeDemoDealer(int period, const DemoLines& lines, unsigned seed = 2026);

// The trial balance as Sage 50 exports its Period Trial Balance report: every field quoted,
// thousands separators, title lines, the column headings, a totals line, CRLF line ends.
std::string SageReportExport(const std::string& company, const std::string& periodText,
                             const std::vector<DemoAccount>& accounts);

// Puts the site's history into mahist.vts (last year on sheet 2, the budget on sheet 5, this
// year's earlier months on sheet 1), the columns of madata.vts that month end would
// have filled for the period (previous month, budget, last year), and the schedules as the
// schedule entry holds them (WriteDemoSchedules).
void WriteDemoHistory(const std::string& siteFolder, int site, const DemoDealer& dealer);

}  // namespace corvanel
