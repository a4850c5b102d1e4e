// The company templates as their callers use them: the site lookup and site count of
// maparam.vts, the period captions of madate.vts, and the agreements between templates
// that company and site creation rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/book.h"
#include "support/temp_dir.h"
#include "templates/session_templates.h"
#include "templates/templates.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::templates {
namespace {

using maparam::SiteTable;

// Writes site s into the site table the way site creation does.
void AddSite(Book& b, int s, const std::string& name, const std::string& active) {
    SetCellEntry(b, SiteTable.Label(s), "Site " + std::to_string(s));
    SetCellEntry(b, SiteTable.Name(s), name);
    SetCellEntry(b, SiteTable.Folder(s), "site" + std::to_string(s) + "\\");
    SetCellEntry(b, SiteTable.Active(s), active);
    SetCellEntry(b, SiteTable.Number(s), std::to_string(s));
    // The count takes s itself instead of being raised by one, so callers add sites in ascending
    // order from 1 and the last call leaves the highest site number here.
    SetCellNumber(b, maparam::SiteRows, s);
}

// Both answers to one name query, kept together so that a test can check the folder and the number
// against the same state of the book.
struct Lookup {
    std::string folder;
    double number;
};

// Types the name into the lookup's input cell and reads the two result cells, with no explicit
// recalculation in between. The name stays in the book afterwards, so each call replaces the query
// of the call before it.
Lookup LookUp(Book& b, const std::string& name) {
    SetCellEntry(b, maparam::SiteLookupName, name);
    return {CellText(b, maparam::SiteLookupFolder), CellNumber(b, maparam::SiteLookupNumber)};
}

// Gives each test its own four-site company, so a sort in one test can't reach another. The names
// are deliberately out of alphabetical order by number, and site 2 is inactive yet still has to be
// found by the lookup.
class MaparamSites : public ::testing::Test {
protected:
    void SetUp() override {
        BuildMaparam(book);
        AddSite(book, 1, "Northgate", "Y");
        AddSite(book, 2, "Central", "N");
        AddSite(book, 3, "Abbey Road", "Y");
        AddSite(book, 4, "Docklands", "Y");
    }
    Book book;
};

TEST_F(MaparamSites, LookupFindsFolderAndNumberInNumberOrderAndSortedByName) {
    struct Case { std::string name, folder; double number; };
    // The last entry is a name that no site has: a miss is expected to read as an empty folder and
    // number 0, not as an error or a neighbouring site.
    const std::vector<Case> cases = {
        {"Northgate", "site1\\", 1}, {"Central", "site2\\", 2}, {"Abbey Road", "site3\\", 3},
        {"Docklands", "site4\\", 4}, {"Nowhere", "", 0},
    };
    for (const Case& c : cases) {
        Lookup got = LookUp(book, c.name);
        EXPECT_EQ(got.folder, c.folder) << "number order, " << c.name;
        EXPECT_EQ(got.number, c.number) << "number order, " << c.name;
    }
    // Site selection sorts columns B to E by name in memory before it looks up.
    using maparam::site_col::Name, maparam::site_col::Number;
    // SortRange is given no sheet, so the site sheet is made active first.
    book.SetActiveSheet(maparam::kSheet);
    // The sort key counts columns within the range, not on the sheet: 1 is the name in column B
    // and 4 is the number in column E. The whole range moves together, so Abbey Road arrives in
    // the first row still carrying number 3 and folder site3.
    book.SortRange(SiteTable.Row(1), Name, SiteTable.Row(4), Number, true, {{1, true}});
    // Stops the test if the sort had no effect, because the second pass would then only repeat the
    // number-order pass.
    ASSERT_EQ(CellText(book, SiteTable.Name(1)), "Abbey Road");
    for (const Case& c : cases) {
        Lookup got = LookUp(book, c.name);
        EXPECT_EQ(got.folder, c.folder) << "sorted by name, " << c.name;
        EXPECT_EQ(got.number, c.number) << "sorted by name, " << c.name;
    }
    // Deletion sorts back by number (column E) before writing the flag.
    book.SortRange(SiteTable.Row(1), Name, SiteTable.Row(4), Number, true, {{4, true}});
    EXPECT_EQ(CellText(book, SiteTable.Name(2)), "Central");
    EXPECT_EQ(LookUp(book, "Central").folder, "site2\\");
}

// An empty name has to count as a miss, with the same result as an unknown name, and not as a
// match on a blank name cell.
TEST_F(MaparamSites, LookupWithNoNameGivesNothing) {
    Lookup got = LookUp(book, "");
    EXPECT_EQ(got.folder, "");
    EXPECT_EQ(got.number, 0);
}

TEST(MaparamSiteCount, CountsActiveSites) {
    struct Case { std::vector<std::string> flags; double expected; };
    const std::vector<Case> cases = {
        {{"Y"}, 1},
        {{"Y", "Y"}, 2},
        {{"Y", "N"}, 1},
        {{"Y", "N", "Y", "Y"}, 3},
    };
    for (const Case& c : cases) {
        // A new template for each case keeps the count dependent on that case's flags alone. With
        // Y, N, Y, Y there are four site rows but the expected count is 3.
        Book b;
        BuildMaparam(b);
        for (int s = 1; s <= int(c.flags.size()); ++s)
            AddSite(b, s, "Site name " + std::to_string(s), c.flags[s - 1]);
        EXPECT_EQ(CellNumber(b, maparam::ActiveSites), c.expected) << "sites " << c.flags.size();
    }
}

TEST(MaparamTemplate, NewCompanyDescribesItsFirstSite) {
    // No site is added here: the checks are on the template exactly as built. The stored count is
    // read before LookUp writes its name into the book.
    Book b;
    BuildMaparam(b);
    EXPECT_EQ(CellNumber(b, maparam::SiteRows), 1);
    // stored value, read at load without recalculation
    EXPECT_EQ(CellNumber(b, maparam::ActiveSites), 1);
    EXPECT_EQ(CellText(b, SiteTable.Active(1)), "Y");
    EXPECT_EQ(CellNumber(b, SiteTable.Number(1)), 1);
    // The main window opens the site named in H41 in folder H42; both agree with the table.
    EXPECT_EQ(CellText(b, maparam::SiteName.Of(1)), CellText(b, SiteTable.Name(1)));
    EXPECT_EQ(CellText(b, maparam::SiteFolder.Of(1)), "site1\\");
    Lookup got = LookUp(b, CellText(b, maparam::SiteName.Of(1)));
    EXPECT_EQ(got.folder, "site1\\");
    EXPECT_EQ(got.number, 1);
    EXPECT_EQ(CellText(b, maparam::LayoutGroup), "Standard");
    EXPECT_EQ(CellNumber(b, maparam::ReportStyle), 1);
}

TEST(MaparamTemplate, DepartmentTablesAgree) {
    Book b;
    BuildMaparam(b);
    // The set drops duplicates, which the sum alone can't reveal. The numbers 1 to 25 total 25 *
    // 26 / 2 = 325, but so they would with 1 and 3 both replaced by 2; the set would then hold
    // only 23 values.
    std::set<int> orders;
    double orderSum = 0;
    const maparam::Departments& table = maparam::DepartmentTable;
    for (int d = 1; d <= maparam::kDepartments; ++d) {
        // The marker decides what both site 1 cells must hold: an enabled department has its
        // caption and Y, any other an empty name and N.
        const bool enabled = CellText(b, table.Marker(d)) == "ENABLED";
        // Site 1 starts as a new site: department names only for enabled departments.
        EXPECT_EQ(CellText(b, maparam::SiteDepartmentName(d, 1)),
                  enabled ? CellText(b, table.Caption(d)) : "") << d;
        EXPECT_EQ(CellText(b, table.Site(d, 1)), enabled ? "Y" : "N") << d;
        orderSum += CellNumber(b, table.PrintOrder(d));
        orders.insert(int(CellNumber(b, table.PrintOrder(d))));
    }
    EXPECT_EQ(orderSum, 325);  // the settings refuse any other total
    EXPECT_EQ(orders.size(), 25u);
}

TEST(MaparamTemplate, MarginsSitInTheListsThePageSetupOffers) {
    Book b;
    BuildMaparam(b);
    // Entries count from 0 in quarter steps, so entry 5 is 1.25. Quarters are exact in binary
    // floating point, which is why plain equality is enough.
    for (int p = 0; p < maparam::kMarginEntries; ++p) {
        EXPECT_EQ(CellNumber(b, maparam::MarginPoint(p)), p / 4.0) << p;
        // The comma list must be the point list with only the separator changed, so the expected
        // text is made from the point cell: 1.25 becomes 1,25, and a text without a point stays as
        // it is.
        std::string comma = CellText(b, maparam::MarginPoint(p));
        for (char& c : comma) c = c == '.' ? ',' : c;
        EXPECT_EQ(CellText(b, maparam::MarginComma(p)), comma) << p;
    }
    namespace page = maparam::page;
    for (int col = page::Accounts; col <= page::AcctAnal; ++col) {
        for (int row = page::TopMargin; row <= page::FooterMargin; ++row) {
            // Multiplying by four turns a margin into its position in the quarter-step list. 0.75
            // gives position 3; 0.8 gives 3.2 and fails because it lies between entries, and 2.25
            // gives 9 and fails because it is past position 8.
            const double pos = 4 * CellNumber(b, page::At(col, row));
            EXPECT_TRUE(pos >= 0 && pos <= 8 && pos == std::floor(pos)) << row << "," << col;
        }
    }
}

// The first three fields are typed into the book; the three texts are what its formulas must then
// show.
struct PeriodCase {
    double period, firstMonth, year;
    std::string word, caption, yearLabel;
};

TEST(MadateTemplate, DerivedCellsFollowTheInputs) {
    // The month is counted on from the first month: period 10 from April is 4 + 9 = 13, so January
    // of the next calendar year. The year label follows the start of the financial year instead,
    // as a single year when it begins in January and otherwise as two, with 1999/00 covering the
    // turn of the century.
    const std::vector<PeriodCase> cases = {
        {1, 1, 2026, "JAN", "January 2026", "2026"},
        {4, 4, 2025, "JUL", "July 2025", "2025/26"},
        {10, 4, 2025, "JAN", "January 2026", "2025/26"},
        {12, 10, 2024, "SEP", "September 2025", "2024/25"},
        {13, 1, 2026, "JAN", "January 2027", "2026"},  // briefly, at the month end of period 12
        {3, 12, 1999, "FEB", "February 2000", "1999/00"},
    };
    Book b;
    BuildMadate(b);
    // One book serves all cases, which works because every case rewrites all three inputs before
    // anything is read.
    for (const PeriodCase& c : cases) {
        SetCellNumber(b, madate::CurrentPeriod, c.period);
        SetCellNumber(b, madate::FirstMonth, c.firstMonth);
        SetCellNumber(b, madate::FirstYear, c.year);
        const std::string caption = CellText(b, madate::PeriodCaption);
        EXPECT_EQ(CellText(b, madate::MonthWord), c.word) << c.caption;
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(CellText(b, madate::FinancialYear), c.yearLabel) << c.caption;
        EXPECT_EQ(caption.substr(caption.size() - 2), c.caption.substr(c.caption.size() - 2));
    }
}

TEST(MadateTemplate, MonthTableRunsFromTheFirstPeriod) {
    Book b;
    BuildMadate(b);
    SetCellNumber(b, madate::FirstMonth, 4);
    SetCellNumber(b, madate::FirstYear, 2025);
    struct Row { int period; std::string word; double month; std::string label, caption; };
    // The rows cover both ends of the year and the step from December to January, where the month
    // number falls back from 12 to 1 and the calendar year goes up.
    const std::vector<Row> rows = {
        {1, "APR", 4, "April 2025", "Apr-25"},
        {9, "DEC", 12, "December 2025", "Dec-25"},
        {10, "JAN", 1, "January 2026", "Jan-26"},
        {12, "MAR", 3, "March 2026", "Mar-26"},
    };
    for (const Row& r : rows) {
        const int p = r.period;
        EXPECT_EQ(CellText(b, madate::PeriodWord(p)), r.word) << p;
        EXPECT_EQ(CellNumber(b, madate::PeriodMonth(p)), r.month) << p;
        EXPECT_EQ(CellText(b, madate::PeriodName(p)), r.label) << p;
        EXPECT_EQ(CellText(b, madate::PeriodLabel(p)), r.caption) << p;
        EXPECT_EQ(CellText(b, madate::MonthWordOf(p)), r.word) << p;
        // The header is the month part of the label in mixed case, Apr from Apr-25, whereas the
        // month word is in capitals.
        EXPECT_EQ(CellText(b, madate::MonthHeader(p)), r.caption.substr(0, 3)) << p;
    }
    // The change of year end finds the current month's row by the month word.
    SetCellNumber(b, madate::CurrentPeriod, 7);
    // With April first, period 7 is month 4 + 6 = 10, so both cells should hold the word for
    // October.
    EXPECT_EQ(CellText(b, madate::PeriodWord(7)), CellText(b, madate::MonthWord));
}

TEST(MadateTemplate, DravelFiguresAndRollingCaptions) {
    struct Case { double period, firstMonth, year, days, daysToDate; std::string oldest, newest; };
    // Days to date run from the start of the financial year, not from 1 January: February 2024
    // gives 31 + 29 = 60 in a leap year, while April as period 1 gives just 30.
    const std::vector<Case> cases = {
        {2, 1, 2024, 29, 60, "Feb-23", "Feb-24"},
        {12, 1, 2025, 31, 365, "Dec-24", "Dec-25"},
        {1, 4, 2025, 30, 30, "Apr-24", "Apr-25"},
    };
    Book b;
    BuildMadate(b);
    for (const Case& c : cases) {
        SetCellNumber(b, madate::CurrentPeriod, c.period);
        SetCellNumber(b, madate::FirstMonth, c.firstMonth);
        SetCellNumber(b, madate::FirstYear, c.year);
        EXPECT_EQ(CellNumber(b, madate::DaysInMonth), c.days) << c.newest;
        EXPECT_EQ(CellNumber(b, madate::DaysToMonthEnd), c.daysToDate) << c.newest;
        // The rolling labels span thirteen months, so label 0 is the current month one year
        // earlier and label 12 is the current month itself.
        EXPECT_EQ(CellText(b, madate::RollingLabel(0)), c.oldest);
        EXPECT_EQ(CellText(b, madate::RollingLabel(12)), c.newest);
    }
}

TEST(TemplateAgreement, ReportScheduleSheetsCarryTheScheduleNames) {
    Book param;
    BuildMaparam(param);
    void (*reports[])(Book&) = {BuildMareport, BuildMareport1, BuildMareport2};
    for (auto build : reports) {
        Book report;
        build(report);
        // The sheet count is asserted before any schedule sheet is addressed by index; a mismatch
        // ends the whole test, including the reports still to come.
        ASSERT_EQ(report.SheetCount(), mareport::kSheets);
        for (int k = 1; k <= mareport::kSchedules; ++k)
            EXPECT_EQ(report.SheetName(mareport::ScheduleSheet(k)),
                      CellText(param, maparam::ScheduleTable.Name(k))) << k;
    }
}

TEST(TemplateAgreement, StandardSwitchCellsTakeTheFormulaAbove) {
    struct Case { void (*build)(Book&); int style; };
    for (const Case& c : {Case{BuildMareport1, 1}, Case{BuildMareport2, 2}}) {
        const int switchRow = mareport::SwitchRow(c.style);
        Book report;
        c.build(report);
        for (int sheet = mareport::kFastFitSheet; sheet <= mareport::kLastPartsSheet; ++sheet) {
            // The formula adds one to column R of the row above, and the stored result must be the
            // row number less two. If the switch row were 10, the formula would be R9+1 and the
            // value 8.
            EXPECT_EQ(CellFormula(report, mareport::LineSwitch(sheet, c.style)),
                      "R" + std::to_string(switchRow - 1) + "+1") << sheet;
            EXPECT_EQ(CellNumber(report, mareport::LineSwitch(sheet, c.style)), switchRow - 2) << sheet;
        }
    }
}

TEST(TemplateAgreement, HistoryMonthsAreThoseOfThePeriods) {
    Book hist, dates;
    BuildMahist(hist);
    BuildMadate(dates);
    ASSERT_EQ(hist.SheetCount(), mahist::kSheetCount);
    // Neither book's inputs are changed, so this compares the month order that the two templates
    // start with.
    for (int s = 1; s <= mahist::kLastHeaderSheet; ++s)
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(CellText(hist, mahist::MonthHeader(s, m)), CellText(dates, madate::MonthWordOf(m)))
                << s << "," << m;
}

// One page of the same department in each style: the same lines with the same figures,
// the MA code in the drill column and no formula left to recalculate.
TEST(TemplateAgreement, SampleHasOneSheetPerStyle) {
    Book sample;
    BuildMasample(sample);
    ASSERT_EQ(sample.SheetCount(), masample::kSheets);
    const int one = masample::SheetOfStyle(1), two = masample::SheetOfStyle(2);
    constexpr mareport::Columns cols = mareport::StandardColumns;
    int lines = 0;
    for (int r = 1; r < mareport::kStandardSplitRow; ++r) {
        // Rows without a positive MA code on the style 1 sheet are not report lines and are passed
        // over.
        if (sample.CellNumber(one, r, cols.maCode) <= 0) continue;
        ++lines;
        EXPECT_EQ(sample.CellNumber(two, r, cols.maCode), sample.CellNumber(one, r, cols.maCode)) << r;
        EXPECT_EQ(sample.CellNumber(two, r, cols.monthActual), sample.CellNumber(one, r, cols.monthActual))
            << r;
        EXPECT_FALSE(sample.CellIsFormula(one, r, cols.monthActual)) << r;
    }
    // Guards against an empty pass: if no row had a code, the loop would have compared nothing and
    // still succeeded. The next check does the same for figures, since two sheets full of zeros
    // would also agree.
    EXPECT_GT(lines, 5);
    EXPECT_NE(sample.CellNumber(one, mareport::kFirstLineRow, cols.monthActual), 0);
    EXPECT_EQ(sample.CellText(one, 16, cols.text).empty(), false);
}

TEST(TemplateFiles, EveryTemplateIsBuiltAndReadsBack) {
    // Kept as a named object so that it lasts until the end of the test, as files in the directory
    // are read right up to the last lines.
    const test::TempDir temp("session-templates");
    const std::filesystem::path dir = temp.Path();
    BuildAll(dir.string());
    // This list is kept by hand, so a template added to BuildAll is checked here only once its
    // file name is added too.
    for (const char* name : {"maparam.vts", "madate.vts", "madbase.vts", "mahead.vts",
                             "madata.vts", "mahist.vts", "macons.vts", "mareport.vts",
                             "mareport1.vts", "mareport2.vts", "masample.vts", "maweek.vts"}) {
        Book b;
        EXPECT_EQ(b.ReadFile((dir / name).string()), FileType::Workbook) << name;
    }
    // Stored values are what a reader sees without recalculating.
    Book date;
    date.ReadFile((dir / "madate.vts").string());
    // Nothing is written to the book before this read, so the caption comes from the file as
    // saved.
    EXPECT_EQ(CellText(date, madate::PeriodCaption), "January 2026");
    Book param;
    param.ReadFile((dir / "maparam.vts").string());
    EXPECT_EQ(CellNumber(param, maparam::ActiveSites), 1);
}

}  // namespace
}  // namespace corvanel::templates
