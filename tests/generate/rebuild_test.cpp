// Rebuild System over companies made from the installed templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QAction>
#include <QDialog>

#include "generate/rebuild.h"
#include "platform/book.h"
#include "session/main_window_fixture.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/template_company.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
using madata::MaCell;
using madata::ShCell;
namespace ma = madata::ma;
namespace sh = madata::sh;

// These numbers are rows of the data sheet, and Make also writes each of them as the line's code,
// kUncodedLine excepted. A changed number must stay inside the range its own comment names, or the
// line falls under another rule of the rebuild.
constexpr int kPlLine = 100;      // a profit-and-loss line
constexpr int kMonthLine = 200;   // an "M" line: month values as stored
constexpr int kBsLine = 2300;     // a balance-sheet line
constexpr int kUncodedLine = 150; // a line the headings leave without a code
constexpr int kShLine = 40;       // an SH line below row 3000
constexpr int kLateShLine = 3010; // an SH line beyond the rebuilt SH rows
// A formula of the test's own in the site's report, reading the data workbook.
constexpr workbooks::Cell kReportProbe{1, 16000, 200};

// Builds a company on disk, lets a test adjust its workbooks, runs the rebuild and then reads the
// saved files back. Every change and nearly every check goes through files, so the results show
// what the rebuild wrote and not what it held in memory. Make comes first, because the other
// helpers build their paths from the folder it sets.
class RebuildTest : public RootTest {
public:  // the cases' damage steps use the helpers
    // Sets up the company and enters its first site, then gives the test lines known codes in
    // every site, whatever the template holds on those rows. Tests that loop over cases call it
    // again for each one, since a case changes or removes files.
    void Make(const TemplateCompany& c) {
        company_ = c;
        folder_ = MakeTemplateCompany(root, c);
        EnterTemplateSite(root, c, 1);
        for (int s = 1; s <= static_cast<int>(c.sites.size()); ++s) {
            WithBook(File(s, "madata.vts"), [](Book& b) {
                // An empty Kind marks an ordinary line. Kind is cleared on all three rows here, so
                // the "M" that follows makes kMonthLine the exception.
                for (int row : {kPlLine, kMonthLine, kBsLine}) {
                    SetCellNumber(b, MaCell(row, ma::Code), row);
                    ClearCell(b, MaCell(row, ma::Kind));
                    ClearCell(b, MaCell(row, ma::Use));
                }
                SetCellText(b, MaCell(kMonthLine, ma::Kind), "M");
                for (int col : {ma::Code, ma::Kind, ma::Use}) ClearCell(b, MaCell(kUncodedLine, col));
                for (int row : {kShLine, kLateShLine}) {
                    SetCellNumber(b, ShCell(row, sh::Code), row);
                    ClearCell(b, ShCell(row, sh::Use));
                }
            });
            // S100 lies on kPlLine. The probe can show a new figure only if the report is
            // recalculated after the data workbook has been rebuilt and then saved.
            WithBook(File(s, "mareport.vts"), [](Book& b) {
                SetCellFormula(b, kReportProbe, "'[madata.vts]AccountsData'!S100");
            });
        }
    }
    // Sites count from 1, as in the site table. The folder already ends in a separator, so names
    // are appended directly.
    std::string File(int site, const std::string& name) const {
        return folder_ + "site" + std::to_string(site) + "/" + name;
    }
    std::string Company(const std::string& name) const { return folder_ + name; }

    // The period is written as given, without a range check, which lets a test store 0 or 13 to
    // see them refused.
    void SetPeriod(int period, const std::string& caption) {
        WithBook(Company("madate.vts"), [&](Book& b) {
            SetCellNumber(b, madate::CurrentPeriod, period);
            SetCellText(b, madate::PeriodCaption, caption);
        });
    }
    // History of a line: sheet, row, month values from column firstCol on.
    void SetHistory(int site, int sheet, int row, int firstCol, const std::vector<double>& values) {
        WithBook(File(site, "mahist.vts"), [&](Book& b) {
            // The values go into consecutive columns, one per month. A list shorter than twelve
            // leaves the later months as the workbook had them.
            for (size_t i = 0; i < values.size(); ++i)
                b.SetCellNumber(sheet, row, firstCol + static_cast<int>(i), values[i]);
        });
    }
    // Each run gets five new books, so it cannot lean on workbooks loaded by an earlier one. The
    // list is positional and all five have the same type, so a swapped pair would still compile.
    // The result names the rebuilt sites in order.
    std::vector<std::string> Run() {
        Book date, param, data, hist, report;
        return RebuildSystem({date, param, data, hist, report});
    }
    // Reads the saved file on each call. SH columns are passed through here as well, which relies
    // on MaCell and ShCell giving the same cell for the same row and column.
    double Data(int site, int row, int col) {
        return CellNumberOf(File(site, "madata.vts"), MaCell(row, col));
    }
    // An empty cell also reads as the number 0, so a test that a figure was cleared has to ask for
    // emptiness and not compare with 0.
    bool DataEmpty(int site, int row, int col) {
        Book b;
        b.ReadFile(File(site, "madata.vts"));
        return CellIsEmpty(b, MaCell(row, col));
    }

    // The file's size and a digest of its bytes: a workbook left alone is the same file
    // afterwards.
    static std::string Bytes(const std::string& path) {
        // A file that cannot be opened gives the same result as an empty one, size 0. This lets a
        // test compare a site whose report it has removed: the file must still be absent or empty
        // afterwards.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
    }
    // Covers the data workbook and the report, the two files whose bytes the tests require to stay
    // the same when a site is not rebuilt.
    std::vector<std::string> SiteFiles(int site) const {
        std::vector<std::string> out;
        for (const char* name : {"madata.vts", "mareport.vts"}) out.push_back(Bytes(File(site, name)));
        return out;
    }

    TemplateCompany company_;
    std::string folder_;
};

// Gives base + 1 to base + 12, so the last digits of a figure tell which month it came from: 2003
// is month 3 of the list with base 2000.
std::vector<double> Months(double base) {
    std::vector<double> v;
    for (int m = 1; m <= 12; ++m) v.push_back(base + m);
    return v;
}

// For each period, checks that the comparison columns are picked from the right month of history.
// Periods 1 and 12 are the ends of the year, and 3 is an ordinary month.
TEST_F(RebuildTest, StandardLayoutTakesTheComparisonsOfThePeriod) {
    struct Case {
        int period;
        double previousMonth, budgetToDate, lastYearPrevious;  // -1: empty
    };
    // Period 3 takes month 2 of this year, 1002, and of last year, 2002, and the budget of months
    // 1 and 2, 10 + 20 = 30. Period 12 sums the budget of months 1 to 11, 10 * 66 = 660. Period 1
    // has no month before it, so all three must end up empty.
    const Case cases[] = {
        {1, -1, -1, -1},
        {3, 1002, 10 + 20, 2002},
        {12, 1011, 10 * 66, 2011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        Make({});
        SetPeriod(c.period, "Period caption");
        SetHistory(1, mahist::kCurrentYear, kPlLine, mahist::kFirstMonthCol, Months(1000));
        SetHistory(1, mahist::kLastYear, kPlLine, mahist::kFirstMonthCol, Months(2000));
        std::vector<double> budget;
        for (int m = 1; m <= 12; ++m) budget.push_back(10 * m);
        SetHistory(1, mahist::kBudget, kPlLine, mahist::kFirstMonthCol, budget);
        // Month 0: read as the month before by period 1.
        SetHistory(1, mahist::kLastYear, kShLine, mahist::ScheduleMonthCol(0), {-1});
        SetHistory(1, mahist::kLastYear, kShLine, mahist::ScheduleMonthCol(1), Months(3000));
        // What an earlier period left, which period 1 must not keep.
        WithBook(File(1, "madata.vts"), [](Book& b) {
            // The 77s must be gone in period 1, where there is no earlier month to replace them.
            // The 7s stand on a row beyond the rebuilt SH rows and must survive in every period.
            for (int col : {ma::LastMonth, ma::BudgetBefore, ma::LastYearBefore})
                SetCellNumber(b, MaCell(kPlLine, col), 77);
            for (int col : {sh::LastYearBefore, sh::LastYear}) SetCellNumber(b, ShCell(kLateShLine, col), 7);
        });

        EXPECT_EQ(Run(), std::vector<std::string>{"Main Site"});

        const int p = c.period;
        EXPECT_EQ(CellNumberOf(File(1, "madata.vts"), madata::Period), p);
        EXPECT_EQ(CellTextOf(File(1, "madata.vts"), madata::PeriodCaption), "Period caption");
        const std::pair<int, double> expected[] = {
            {ma::LastMonth, c.previousMonth},
            {ma::BudgetBefore, c.budgetToDate},
            {ma::Budget, 10.0 * p},
            {ma::LastYear, 2000.0 + p},
            {ma::LastYearBefore, c.lastYearPrevious},
            {ma::LastYearWhole, 2012},
        };
        // A negative expectation means an empty cell. That works because every real figure in this
        // table is positive; the -1 expected on the SH line further down is a stored value, not
        // this mark.
        for (const auto& [col, value] : expected) {
            SCOPED_TRACE(col);
            if (value < 0) EXPECT_TRUE(DataEmpty(1, kPlLine, col));
            else EXPECT_EQ(Data(1, kPlLine, col), value);
        }
        EXPECT_EQ(Data(1, kShLine, sh::LastYear), 3000 + p);
        // For period 1 the month before is month 0, whose column was given -1 above. For period 3
        // it is month 2, 3002.
        EXPECT_EQ(Data(1, kShLine, sh::LastYearBefore), p == 1 ? -1 : 3000 + p - 1);
        EXPECT_EQ(Data(1, kLateShLine, sh::LastYearBefore), 7);
        EXPECT_EQ(Data(1, kLateShLine, sh::LastYear), 7);
        // The template formulas are spread, and the report was recalculated against the
        // rebuilt data.
        Book data;
        data.ReadFile(File(1, "madata.vts"));
        for (int col : {ma::MonthVariance, ma::Total, ma::Month, ma::BudgetToDate, ma::YtdVariance})
            EXPECT_FALSE(CellFormula(data, MaCell(kPlLine, col)).empty()) << "column " << col;
        // The probe must show the budget of the period, 30 for period 3, the same figure expected
        // in the Budget column of kPlLine.
        EXPECT_EQ(CellNumberOf(File(1, "mareport.vts"), kReportProbe), 10.0 * p);
    }
}

// With this customer word, last year's twelve schedule months are copied side by side onto the SH
// line, whatever the period. The two comparison columns that the standard layout fills are then
// left alone, so both keep their 5. The row limit still holds: the late SH line gets nothing
// although it has history.
TEST_F(RebuildTest, CustomerQuenmorTakesLastYearsScheduleMonths) {
    Make({});
    SetPeriod(5, "May");
    WithBook(Company("maparam.vts"), [](Book& b) { SetCellText(b, maparam::CustomerWord, "Quenmor"); });
    SetHistory(1, mahist::kLastYear, kShLine, mahist::ScheduleMonthCol(1), Months(3000));
    SetHistory(1, mahist::kLastYear, kLateShLine, mahist::ScheduleMonthCol(1), Months(4000));
    WithBook(File(1, "madata.vts"), [](Book& b) {
        for (int col : {sh::LastYearBefore, sh::LastYear}) SetCellNumber(b, ShCell(kShLine, col), 5);
    });
    Run();
    for (int m = 1; m <= 12; ++m) {
        const int col = sh::FirstLastYearMonth - 1 + m;
        EXPECT_EQ(Data(1, kShLine, col), 3000 + m) << "month " << m;
        EXPECT_TRUE(DataEmpty(1, kLateShLine, col)) << "month " << m;
    }
    EXPECT_EQ(Data(1, kShLine, sh::LastYearBefore), 5);
    EXPECT_EQ(Data(1, kShLine, sh::LastYear), 5);
}

// The twelve columns hold the months before the period, oldest first. Profit-and-loss history is
// cumulative and is turned into monthly movements, while balance-sheet and "M" lines keep their
// figures as stored. Every column must also add up to zero.
TEST_F(RebuildTest, DravelLayoutRollsTwelveMonthsAndBalancesThem) {
    struct Case {
        int period;
        std::vector<double> plLine;  // the rolling month columns of the profit-and-loss line
    };
    // Last year cumulative 10, 30, 60, ... (movements 10, 20, ..., 120); this year 100, 250,
    // 400 for months 1 to 3.
    const Case cases[] = {
        {1, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}},
        {4, {40, 50, 60, 70, 80, 90, 100, 110, 120, 100, 150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        TemplateCompany company;
        company.layoutGroup = "Dravel";
        Make(company);
        SetPeriod(c.period, "unused");
        WithBook(Company("madate.vts"), [](Book& b) {
            // Thirteen labels, 0 to 12, holding 124 to 136: one more than there are month columns.
            for (int i = 0; i <= 12; ++i) SetCellNumber(b, madate::RollingLabel(i), 124 + i);
            SetCellNumber(b, madate::DaysInMonth, 31);
            SetCellNumber(b, madate::DaysToMonthEnd, 59);
        });
        std::vector<double> lastYear;
        double sum = 0;
        // Adds up as it goes, giving 10, 30, 60 and so on to 780, so the movement of month m is 10
        // * m.
        for (int m = 1; m <= 12; ++m) lastYear.push_back(sum += 10 * m);
        constexpr int kFirstMonth = mahist::kFirstMonthCol;
        SetHistory(1, mahist::kLastYear, kPlLine, kFirstMonth, lastYear);
        SetHistory(1, mahist::kCurrentYear, kPlLine, kFirstMonth, {100, 250, 400});
        SetHistory(1, mahist::kLastYear, kBsLine, kFirstMonth, Months(500));
        SetHistory(1, mahist::kCurrentYear, kBsLine, kFirstMonth, {901, 902, 903});
        SetHistory(1, mahist::kLastYear, kMonthLine, kFirstMonth, Months(600));
        SetHistory(1, mahist::kCurrentYear, kMonthLine, kFirstMonth, {701, 702, 703});
        // Figures the ledger put on a line without a code roll as any other line's; what its
        // month columns held before goes.
        SetHistory(1, mahist::kLastYear, kUncodedLine, kFirstMonth, lastYear);
        SetHistory(1, mahist::kCurrentYear, kUncodedLine, kFirstMonth, {100, 250, 400});
        WithBook(File(1, "madata.vts"), [](Book& b) {
            for (int col = madata::kOldestRollingCol; col <= madata::kNewestRollingCol; ++col)
                SetCellNumber(b, MaCell(kUncodedLine, col), 999);
        });

        Run();

        Book data;
        data.ReadFile(File(1, "madata.vts"));
        for (int col = madata::kOldestRollingCol; col <= madata::kNewestRollingCol; ++col) {
            SCOPED_TRACE(col);
            const int k = col - madata::kOldestRollingCol + 1;  // 1 the oldest, 12 the newest
            // In period 4, k = 1 gives (3 + 0) % 12 + 1 = 4 and k = 9 gives month 12, both of last
            // year. At k = 10 the month wraps to 1, and 10 > 13 - 4 marks it as this year's. In
            // period 1 no k passes 12, so no column is this year's.
            const int month = (c.period - 1 + k - 1) % 12 + 1;  // month shown
            const bool thisYear = k > 13 - c.period;
            EXPECT_EQ(CellNumber(data, MaCell(kPlLine, col)), c.plLine[k - 1]);
            EXPECT_EQ(CellNumber(data, MaCell(kUncodedLine, col)), c.plLine[k - 1]);
            EXPECT_EQ(CellNumber(data, MaCell(kBsLine, col)), thisYear ? 900 + month : 500 + month);
            EXPECT_EQ(CellNumber(data, MaCell(kMonthLine, col)), thisYear ? 700 + month : 600 + month);
            double total = 0;
            // The test lines do not balance by themselves. In the oldest column of period 4 they
            // bring 40 + 40 + 504 + 604 = 1188, so the rebuild has to place an offsetting amount
            // within these rows.
            for (int r = madata::kFirstMaRow; r <= madata::kLastBalanceSheetRow; ++r)
                total += CellNumber(data, MaCell(r, col));
            EXPECT_NEAR(total, 0, 1e-9);
        }
        // Looks at the first and last of the twelve columns, AT and BE. The total must be a live
        // formula, not a value.
        EXPECT_EQ(CellFormula(data, MaCell(madata::kMaTotalsRow, madata::kOldestRollingCol)),
                  "SUM(AT5:AT2396)");
        EXPECT_EQ(CellFormula(data, MaCell(madata::kMaTotalsRow, madata::kNewestRollingCol)),
                  "SUM(BE5:BE2396)");
        // Captions of the layout, and no schedule columns of last year.
        for (int i = 0; i <= 12; ++i) EXPECT_EQ(CellNumber(data, madata::RollingLabel(i)), 124 + i);
        EXPECT_EQ(CellNumber(data, madata::DaysInMonth), 31);
        EXPECT_EQ(CellNumber(data, madata::DaysToMonthEnd), 59);
        EXPECT_EQ(CellNumber(data, madata::YearDaysLine), 59);
        EXPECT_TRUE(CellIsEmpty(data, ShCell(kShLine, sh::LastYear)));
    }
}

// The mark is compared exactly: "N", an empty cell and a lower-case "y" all leave the site's files
// byte for byte as they were.
TEST_F(RebuildTest, OnlySitesMarkedExactlyYAreRebuilt) {
    TemplateCompany c;
    c.sites = {{"North"}, {"South"}, {"East"}, {"West"}};
    Make(c);
    SetPeriod(2, "February");
    WithBook(Company("maparam.vts"), [](Book& b) {
        SetCellText(b, maparam::SiteTable.Active(2), "N");
        ClearCell(b, maparam::SiteTable.Active(3));
        SetCellText(b, maparam::SiteTable.Active(4), "y");
    });
    // Invented values that match no site. If the rebuild left the session pointing at a site it
    // worked on, the checks at the end would show it.
    Session().SiteFolder = "somewhere/";
    Session().SiteName = "Current";
    std::vector<std::vector<std::string>> before;
    // Taken after the settings are changed and before the run. Index 0 belongs to site 2, hence
    // before[s - 2] below.
    for (int s = 2; s <= 4; ++s) before.push_back(SiteFiles(s));

    EXPECT_EQ(Run(), std::vector<std::string>{"North"});

    EXPECT_EQ(CellNumberOf(File(1, "madata.vts"), madata::Period), 2);
    for (int s = 2; s <= 4; ++s) EXPECT_EQ(SiteFiles(s), before[s - 2]) << "site " << s;
    EXPECT_EQ(Session().SiteFolder, "somewhere/");
    EXPECT_EQ(Session().SiteName, "Current");
    // Unlike the site folder and name, the period and the number of site rows do stay in the
    // session. The row count includes the three sites that were passed over.
    EXPECT_EQ(Session().PeriodNumber, 2);
    EXPECT_EQ(Session().SiteRowCount, 4);
}

// The pass goes in site order and ends at the first failure: North stays rebuilt, South is
// unchanged and East is not reached. With the report missing, South's data workbook must be
// unchanged too, so nothing of a site may be saved before its report has been read.
TEST_F(RebuildTest, AFailingSiteStopsThePassAndIsLeftAsItWas) {
    TemplateCompany c;
    c.sites = {{"North"}, {"South"}, {"East"}};
    struct Case {
        const char* what;
        std::function<void(RebuildTest&)> damage;
    };
    const Case cases[] = {
        {"history missing", [](RebuildTest& t) { fs::remove(t.File(2, "mahist.vts")); }},
        {"report missing", [](RebuildTest& t) { fs::remove(t.File(2, "mareport.vts")); }},
        {"folder leads outside",
         [](RebuildTest& t) {
             // Only the site table is changed. South's real files stay in site2, where SiteFiles
             // still finds them.
             WithBook(t.Company("maparam.vts"), [](Book& b) { SetCellText(b, maparam::SiteTable.Folder(2), "..\\"); });
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Make(c);
        SetPeriod(2, "February");
        k.damage(*this);
        // Taken after the damage, so a removed file counts as part of the state that must be kept.
        const auto south = SiteFiles(2), east = SiteFiles(3);
        Session().SiteFolder = "somewhere/";
        Session().SiteName = "Current";
        dialogs.ExpectMessageContaining(
            {"The files of South could not be rebuilt: ", "Rebuild System", Buttons::OK,
             Icon::Critical, 1},
            AnswerOK);

        EXPECT_EQ(Run(), std::vector<std::string>{"North"});

        dialogs.Verify();
        // The expected message gives only its beginning, as the cause that follows differs by
        // case. The promises about South and North are therefore looked up in the text that was
        // shown.
        const std::string shown = dialogs.Messages().back().text;
        EXPECT_NE(shown.find("Nothing of South has been changed"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Rebuilt: North."), std::string::npos) << shown;
        EXPECT_EQ(CellNumberOf(File(1, "madata.vts"), madata::Period), 2);
        EXPECT_EQ(SiteFiles(2), south);
        EXPECT_EQ(SiteFiles(3), east);
        EXPECT_EQ(Session().SiteFolder, "somewhere/");
        EXPECT_EQ(Session().SiteName, "Current");
    }
}

// Faults in the company's own files are found before any site is touched, so the result is empty
// and the message names no site. Periods 0 and 13 are the nearest values outside the twelve
// months.
TEST_F(RebuildTest, CompanyFilesThatCannotServeChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(RebuildTest&)> damage;
    };
    const Case cases[] = {
        {"period file missing", [](RebuildTest& t) { fs::remove(t.Company("madate.vts")); }},
        {"settings missing", [](RebuildTest& t) { fs::remove(t.Company("maparam.vts")); }},
        {"period 0", [](RebuildTest& t) { t.SetPeriod(0, "x"); }},
        {"period 13", [](RebuildTest& t) { t.SetPeriod(13, "x"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Make({});
        k.damage(*this);
        const auto site = SiteFiles(1);
        dialogs.ExpectMessageContaining({"The system could not be rebuilt: ", "Rebuild System",
                                         Buttons::OK, Icon::Critical, 1},
                                        AnswerOK);
        EXPECT_TRUE(Run().empty());
        dialogs.Verify();
        EXPECT_EQ(SiteFiles(1), site);
    }
}

// The main window's menu items: Rebuild System at once, without a question; Data
// Validation over the window's current site.
TEST_F(MainWindowTest, RebuildAndValidationRunFromTheirMenuItems) {
    TemplateCompany c;
    c.sites = {{"North"}, {"South"}};
    const std::string folder = MakeTemplateCompany(root, c);
    // Written before the window opens. Period 4 then serves as the sign, in both sites' data, that
    // the menu item ran the rebuild.
    WithBook(folder + "madate.vts", [](Book& b) { SetCellNumber(b, madate::CurrentPeriod, 4); });
    WithBook(folder + "site1/madata.vts", [](Book& b) { SetCellNumber(b, madata::ChecksFailing, 2); });
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);

    w->Item("mnuRebuild")->trigger();
    for (const char* site : {"site1", "site2"})
        EXPECT_EQ(CellNumberOf(folder + site + "/madata.vts", madata::Period), 4) << site;
    EXPECT_TRUE(dialogs.Messages().empty());

    // The answer has to be registered before the item is triggered, because a modal window holds
    // up trigger() until it is closed.
    dialogs.ExpectModal("Validation", [](QDialog& window) {
        Click(window, "Close");
        return window.result();
    });
    w->Item("mnuValidation")->trigger();
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
