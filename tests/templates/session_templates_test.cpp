// The company templates as their callers use them: the site lookup and site count of
// maparam.vts, the period captions of madate.vts, and the agreements between templates
// that company and site creation rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "templates/templates.h"
#include "workbooks/maparam.h"
#include "workbooks/madate.h"

namespace corvanel::templates {
namespace {

// Writes site s into the site table the way site creation does.
void AddSite(Book& b, int s, const std::string& name, const std::string& active) {
    const int row = 95 + s;
    b.SetCellEntry(1, row, 1, "Site " + std::to_string(s));
    b.SetCellEntry(1, row, 2, name);
    b.SetCellEntry(1, row, 3, "site" + std::to_string(s) + "\\");
    b.SetCellEntry(1, row, 4, active);
    b.SetCellEntry(1, row, 5, std::to_string(s));
    b.SetCellNumber(1, 91, 2, s);
}

struct Lookup {
    std::string folder;
    double number;
};

Lookup LookUp(Book& b, const std::string& name) {
    b.SetCellEntry(1, 90, 5, name);
    return {b.CellText(1, 91, 5), b.CellNumber(1, 92, 5)};
}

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
    book.SetActiveSheet(1);
    book.SortRange(96, 2, 99, 5, true, {{1, true}});
    ASSERT_EQ(book.CellText(1, 96, 2), "Abbey Road");
    for (const Case& c : cases) {
        Lookup got = LookUp(book, c.name);
        EXPECT_EQ(got.folder, c.folder) << "sorted by name, " << c.name;
        EXPECT_EQ(got.number, c.number) << "sorted by name, " << c.name;
    }
    // Deletion sorts back by number (column E) before writing the flag.
    book.SortRange(96, 2, 99, 5, true, {{4, true}});
    EXPECT_EQ(book.CellText(1, 97, 2), "Central");
    EXPECT_EQ(LookUp(book, "Central").folder, "site2\\");
}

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
        Book b;
        BuildMaparam(b);
        for (int s = 1; s <= int(c.flags.size()); ++s)
            AddSite(b, s, "Site name " + std::to_string(s), c.flags[s - 1]);
        EXPECT_EQ(b.CellNumber(1, 93, 2), c.expected) << "sites " << c.flags.size();
    }
}

TEST(MaparamTemplate, NewCompanyDescribesItsFirstSite) {
    Book b;
    BuildMaparam(b);
    EXPECT_EQ(b.CellNumber(1, 91, 2), 1);
    EXPECT_EQ(b.CellNumber(1, 93, 2), 1);  // stored value, read at load without recalculation
    EXPECT_EQ(b.CellText(1, 96, 4), "Y");
    EXPECT_EQ(b.CellNumber(1, 96, 5), 1);
    // The main window opens the site named in H41 in folder H42; both agree with the table.
    EXPECT_EQ(b.CellText(1, 41, 8), b.CellText(1, 96, 2));
    EXPECT_EQ(b.CellText(1, 42, 8), "site1\\");
    Lookup got = LookUp(b, b.CellText(1, 41, 8));
    EXPECT_EQ(got.folder, "site1\\");
    EXPECT_EQ(got.number, 1);
    EXPECT_EQ(b.CellText(1, 4, 2), "Standard");
    EXPECT_EQ(b.CellNumber(1, 7, 2), 1);
}

TEST(MaparamTemplate, DepartmentTablesAgree) {
    Book b;
    BuildMaparam(b);
    std::set<int> orders;
    double orderSum = 0;
    for (int d = 1; d <= 25; ++d) {
        const bool enabled = b.CellText(1, 44 + d, 7) == "ENABLED";
        // Site 1 starts as a new site: department names only for enabled departments.
        EXPECT_EQ(b.CellText(1, 94 + d, 8), enabled ? b.CellText(1, 44 + d, 1) : "") << d;
        EXPECT_EQ(b.CellText(1, 44 + d, 8), enabled ? "Y" : "N") << d;
        orderSum += b.CellNumber(1, 44 + d, 4);
        orders.insert(int(b.CellNumber(1, 44 + d, 4)));
    }
    EXPECT_EQ(orderSum, 325);  // the settings refuse any other total
    EXPECT_EQ(orders.size(), 25u);
}

TEST(MaparamTemplate, MarginsSitInTheListsThePageSetupOffers) {
    Book b;
    BuildMaparam(b);
    for (int p = 0; p < 9; ++p) {
        EXPECT_EQ(b.CellNumber(1, 14 + p, 9), p / 4.0) << p;
        std::string comma = b.CellText(1, 14 + p, 9);
        for (char& c : comma) c = c == '.' ? ',' : c;
        EXPECT_EQ(b.CellText(1, 14 + p, 10), comma) << p;
    }
    for (int col = 6; col <= 10; ++col) {
        for (int row = 2; row <= 6; ++row) {
            const double pos = 4 * b.CellNumber(1, row, col);
            EXPECT_TRUE(pos >= 0 && pos <= 8 && pos == std::floor(pos)) << row << "," << col;
        }
    }
}

struct PeriodCase {
    double period, firstMonth, year;
    std::string word, caption, yearLabel;
};

TEST(MadateTemplate, DerivedCellsFollowTheInputs) {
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
    for (const PeriodCase& c : cases) {
        b.SetCellNumber(1, 3, 3, c.period);
        b.SetCellNumber(1, 5, 8, c.firstMonth);
        b.SetCellNumber(1, 6, 8, c.year);
        const std::string caption = b.CellText(1, 5, 3);
        EXPECT_EQ(b.CellText(1, 4, 3), c.word) << c.caption;
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(b.CellText(1, 4, 8), c.yearLabel) << c.caption;
        EXPECT_EQ(caption.substr(caption.size() - 2), c.caption.substr(c.caption.size() - 2));
    }
}

TEST(MadateTemplate, MonthTableRunsFromTheFirstPeriod) {
    Book b;
    BuildMadate(b);
    b.SetCellNumber(1, 5, 8, 4);
    b.SetCellNumber(1, 6, 8, 2025);
    struct Row { int period; std::string word; double month; std::string label, caption; };
    const std::vector<Row> rows = {
        {1, "APR", 4, "April 2025", "Apr-25"},
        {9, "DEC", 12, "December 2025", "Dec-25"},
        {10, "JAN", 1, "January 2026", "Jan-26"},
        {12, "MAR", 3, "March 2026", "Mar-26"},
    };
    for (const Row& r : rows) {
        const int row = 8 + r.period;
        EXPECT_EQ(b.CellText(1, row, 2), r.word) << r.period;
        EXPECT_EQ(b.CellNumber(1, row, 4), r.month) << r.period;
        EXPECT_EQ(b.CellText(1, row, 6), r.label) << r.period;
        EXPECT_EQ(b.CellText(1, row, 9), r.caption) << r.period;
        EXPECT_EQ(b.CellText(1, 3, 13 + r.period), r.word) << r.period;
        EXPECT_EQ(b.CellText(1, 1, 13 + r.period), r.caption.substr(0, 3)) << r.period;
    }
    // The change of year end finds the current month's row by the month word.
    b.SetCellNumber(1, 3, 3, 7);
    EXPECT_EQ(b.CellText(1, 15, 2), b.CellText(1, 4, 3));
}

TEST(MadateTemplate, DravelFiguresAndRollingCaptions) {
    struct Case { double period, firstMonth, year, days, daysToDate; std::string oldest, newest; };
    const std::vector<Case> cases = {
        {2, 1, 2024, 29, 60, "Feb-23", "Feb-24"},
        {12, 1, 2025, 31, 365, "Dec-24", "Dec-25"},
        {1, 4, 2025, 30, 30, "Apr-24", "Apr-25"},
    };
    Book b;
    BuildMadate(b);
    for (const Case& c : cases) {
        b.SetCellNumber(1, 3, 3, c.period);
        b.SetCellNumber(1, 5, 8, c.firstMonth);
        b.SetCellNumber(1, 6, 8, c.year);
        EXPECT_EQ(b.CellNumber(1, 6, 3), c.days) << c.newest;
        EXPECT_EQ(b.CellNumber(1, 6, 4), c.daysToDate) << c.newest;
        EXPECT_EQ(b.CellText(1, 24, 6), c.oldest);
        EXPECT_EQ(b.CellText(1, 36, 6), c.newest);
    }
}

TEST(TemplateAgreement, ReportScheduleSheetsCarryTheScheduleNames) {
    Book param;
    BuildMaparam(param);
    void (*reports[])(Book&) = {BuildMareport, BuildMareport1, BuildMareport2};
    for (auto build : reports) {
        Book report;
        build(report);
        ASSERT_EQ(report.SheetCount(), 37);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(report.SheetName(25 + k), CellText(param, maparam::ScheduleTable.Name(k))) << k;
    }
}

TEST(TemplateAgreement, StandardSwitchCellsTakeTheFormulaAbove) {
    struct Case { void (*build)(Book&); int switchRow; };
    for (const Case& c : {Case{BuildMareport1, 18}, Case{BuildMareport2, 19}}) {
        Book report;
        c.build(report);
        for (int sheet = 15; sheet <= 17; ++sheet) {
            EXPECT_EQ(report.CellFormula(sheet, c.switchRow, 18),
                      "R" + std::to_string(c.switchRow - 1) + "+1") << sheet;
            EXPECT_EQ(report.CellNumber(sheet, c.switchRow, 18), c.switchRow - 2) << sheet;
        }
    }
}

TEST(TemplateAgreement, HistoryMonthsAreThoseOfThePeriods) {
    Book hist, dates;
    BuildMahist(hist);
    BuildMadate(dates);
    ASSERT_EQ(hist.SheetCount(), 7);
    for (int s = 1; s <= 6; ++s)
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(hist.CellText(s, 1, 4 + m), CellText(dates, madate::MonthWordOf(m))) << s << "," << m;
}

// One page of the same department in each style: the same lines with the same figures,
// the MA code in the drill column and no formula left to recalculate.
TEST(TemplateAgreement, SampleHasOneSheetPerStyle) {
    Book sample;
    BuildMasample(sample);
    ASSERT_EQ(sample.SheetCount(), 2);
    int lines = 0;
    for (int r = 1; r <= 100; ++r) {
        if (sample.CellNumber(1, r, 17) <= 0) continue;
        ++lines;
        EXPECT_EQ(sample.CellNumber(2, r, 17), sample.CellNumber(1, r, 17)) << r;
        EXPECT_EQ(sample.CellNumber(2, r, 1), sample.CellNumber(1, r, 1)) << r;
        EXPECT_FALSE(sample.CellIsFormula(1, r, 1)) << r;
    }
    EXPECT_GT(lines, 5);
    EXPECT_NE(sample.CellNumber(1, 5, 1), 0);
    EXPECT_EQ(sample.CellText(1, 16, 16).empty(), false);
}

TEST(TemplateFiles, EveryTemplateIsBuiltAndReadsBack) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corvanel_session_templates_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    BuildAll(dir.string());
    for (const char* name : {"maparam.vts", "madate.vts", "madbase.vts", "mahead.vts",
                             "madata.vts", "mahist.vts", "macons.vts", "mareport.vts",
                             "mareport1.vts", "mareport2.vts", "masample.vts", "maweek.vts"}) {
        Book b;
        EXPECT_EQ(b.ReadFile((dir / name).string()), FileType::Workbook) << name;
    }
    // Stored values are what a reader sees without recalculating.
    Book date;
    date.ReadFile((dir / "madate.vts").string());
    EXPECT_EQ(date.CellText(1, 5, 3), "January 2026");
    Book param;
    param.ReadFile((dir / "maparam.vts").string());
    EXPECT_EQ(CellNumber(param, maparam::ActiveSites), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace corvanel::templates
