/*
 * Tests the yearly history export against the template company in two stages: first the workbook
 * built in memory, then the full export with its path dialog and messages. A test seeds the
 * company or site workbooks on disk, runs the build or the export, and reads the result back.
 * After a build MaReport holds the filled report and Temp the copy to be exported, so the layout
 * tests compare the two. The session carries the year, label and layout between the steps, and the
 * seeding has to come before the run that reads it.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

#include "exports/hist_export.h"
#include "exports/hist_fixture.h"
#include "exports/hist_transfer.h"
#include "support/named_cells.h"
#include "templates/matrend.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

namespace mt = corvanel::matrend;
namespace mp = corvanel::maparam;
using Y = exports::HistoryYearName;

// A trial-balance line whose figures the report sheets show.
constexpr int kLine = 122;

// The dates set here decide the labels and month counts expected below: with first year 2019 and
// period 4, last year is 2018 with 12 months, while the current year shows 4.
class HistExportTest : public HistTest {
protected:
    // The base constructor has already made the company and entered its site, so Company() gives a
    // usable path here.
    HistExportTest() {
        WithBook(Company("madate.vts"), [](Book& b) {
            SetCellNumber(b, madate::FirstYear, 2019);
            SetCellNumber(b, madate::CurrentPeriod, 4);
        });
        // Shows up again in the page footer as "Revision - 3.28".
        Session().RevisionNumber = "3.28";
    }
    // Builds the export of the year in memory (Temp), as the menu item does.
    void Build(Y name, bool dravel = false) {
        // Read anew for each build, so that settings a test has just written to maparam.vts take
        // effect; the two-page test changes them between two builds.
        MaParam.ReadFile(Company("maparam.vts"));
        // The year has to be resolved first, since the workbook builder takes the result as an
        // argument.
        const exports::HistoryYear& year = exports::TakeHistoryYear(MaDate, name);
        exports::BuildHistoryWorkbook({MaDate, MaParam, MaReport, MaHist, MaHead, Temp}, year, dravel);
    }
};

// The year words give the label, the sheet and the months shown; the label heads every
// report sheet.
TEST_F(HistExportTest, YearTableGivesLabelSheetAndMonths) {
    // The sheet number serves twice: as the mahist sheet to seed and as the last digit of the
    // figure expected from it.
    struct Case {
        Y year;
        const char* word;
        const char* label;
        int sheet;
        double months;
    };
    // Years count back from 2019: Prev1 is 2019 - 2 = 2017 and Prev2 is 2016, while the budget
    // belongs to 2019 itself. The current year alone stops at the period, 4.
    const std::vector<Case> cases = {
        {Y::Current, "Current", "CURRENT YEAR - 2019", 1, 4},
        {Y::LastYear, "Last", "LAST YEAR - 2018", 2, 12},
        {Y::Prev1, "Prev1", "PREVIOUS YEAR - 2017", 3, 12},
        {Y::Prev2, "Prev2", "PREVIOUS YEAR - 2016", 4, 12},
        {Y::Budget, "Budget", "BUDGET - 2019", 5, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each year gets its own figure, 1001 for the current year up to 1005 for the budget, so a
        // build that read the wrong sheet would show a different number.
        WithBook(Site("mahist.vts"), [&](Book& b) { SetCellNumber(b, mahist::Month(c.sheet, kLine, 1), 1000 + c.sheet); });
        Build(c.year);
        const SessionState& s = Session();
        EXPECT_EQ(s.HistoryYearWord, c.word);
        EXPECT_EQ(s.HistoryLabel, c.label);
        EXPECT_EQ(s.HistorySheet, c.sheet);
        // The first and the last report sheet stand for those between them.
        for (int i : {1, mt::kReportSheets}) {
            EXPECT_EQ(MaReport.CellText(i, mt::kTitleRow, mt::kTitleCol), std::string("REPORT FOR ") + c.label);
            EXPECT_EQ(MaReport.CellNumber(i, mt::kMonthCountRow, mt::kMonthCountCol), c.months);
        }
        // Holds for the budget too, although its months are accumulated: the running total after
        // month 1 is month 1 itself, 1005.
        EXPECT_EQ(MaReport.CellNumber(mt::kDataSheet, kLine, mt::kDataFirstMonthCol), 1000 + c.sheet);
        EXPECT_EQ(MaReport.CellText(mt::kDataSheet, 1, 1), "ALPHA MOTORS - MAIN SITE");
    }
}

// The budget's months become running totals, except on a line of month values.
TEST_F(HistExportTest, BudgetMonthsRunUpExceptMonthLines) {
    // Zero means not found yet; the scan below stops at the first line flagged "M".
    int monthLine = 0;
    Book head;
    head.ReadFile(Site("mahead.vts"));
    for (int r = 5; r <= 3160 && !monthLine; ++r)
        if (head.CellText(2, r, mt::kFlagCol) == "M") monthLine = r;
    // Without this stop the test would go on to seed and read row 0.
    ASSERT_GT(monthLine, 0) << "the headings have no line of month values";
    // The usual line must not carry the flag, or both rows would be treated alike and the test
    // could not tell the two rules apart.
    ASSERT_NE(head.CellText(2, kLine, mt::kFlagCol), "M");
    WithBook(Site("mahist.vts"), [&](Book& b) {
        for (int row : {kLine, monthLine}) {
            for (int m = 1; m <= 3; ++m) SetCellNumber(b, mahist::Month(mahist::kBudget, row, m), 10 * m);
            // Deliberately not the sum of the months (10 + 20 + 30 = 60), so the check at the end
            // shows that the year figure is taken over and not added up.
            SetCellNumber(b, mahist::At(mahist::kBudget, row, mahist::kYearCol), 999);
        }
    });
    Build(Y::Budget);
    // Reads the first four months of a row on the data sheet, one more than was seeded, to show
    // what a month without a figure becomes.
    const auto months = [&](int row) {
        std::vector<double> v;
        for (int m = 0; m < 4; ++m) v.push_back(MaReport.CellNumber(mt::kDataSheet, row, mt::kDataFirstMonthCol + m));
        return v;
    };
    // 10, then 10 + 20 = 30, then 30 + 30 = 60; the fourth month adds nothing and carries the 60
    // on. On the flagged line it stays 0.
    EXPECT_EQ(months(kLine), (std::vector<double>{10, 30, 60, 60}));
    EXPECT_EQ(months(monthLine), (std::vector<double>{10, 20, 30, 0}));
    // Twelve columns after month 1 is the column just past month 12, where the year figure stands.
    EXPECT_EQ(MaReport.CellNumber(mt::kDataSheet, kLine, mt::kDataFirstMonthCol + 12), 999);
}

// The exported workbook: one sheet per report sheet, values only, named and sized as the
// template, the marked rows among 1-150 hidden, the columns past the report gone, and the
// page setup of the export; it survives being written as an Excel workbook.
TEST_F(HistExportTest, ReportSheetsExportAsValuesWithTheirLayout) {
    // An unusual amount on last year's sheet, so that finding it in the export cannot be a
    // coincidence with template data.
    WithBook(Site("mahist.vts"), [](Book& b) { SetCellNumber(b, mahist::Month(2, kLine, 1), 123456.78); });
    Build(Y::LastYear);
    // Stops here on a wrong count, because the loop addresses Temp by the report's sheet numbers.
    ASSERT_EQ(Temp.SheetCount(), mt::kReportSheets);
    // Has to be checked before the loop, which moves the active sheet itself.
    EXPECT_EQ(Temp.ActiveSheet(), 1);
    int hiddenMarked = 0;
    bool figureFound = false;
    for (int i = 1; i <= mt::kReportSheets; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Temp.SheetName(i), MaReport.SheetName(i));
        // Widths, heights, hidden rows and the view scale are asked without a sheet number and
        // refer to the active sheet, so both books must be moved together.
        MaReport.SetActiveSheet(i);
        Temp.SetActiveSheet(i);
        EXPECT_EQ(Temp.ColWidth(2), MaReport.ColWidth(2));
        EXPECT_EQ(Temp.RowHeight(5), MaReport.RowHeight(5));
        // Column 29 is AC, the last one the report keeps. The month count lies beyond it, which is
        // why it reads as empty in the file written below.
        EXPECT_LE(Temp.LastCol(i), 29);
        for (int r = 1; r <= Temp.LastRow(i); ++r)
            for (int c = 1; c <= Temp.LastCol(i); ++c) {
                ASSERT_FALSE(Temp.CellIsFormula(i, r, c)) << r << "," << c;
                if (Temp.CellNumber(i, r, c) == 123456.78) figureFound = true;
            }
        // Runs to 300 to cover both sides of the limit: a row marked "H" is hidden up to row 150
        // and stays visible from 151 on. Rows without the mark are not judged here.
        for (int r = 1; r <= 300; ++r) {
            if (MaReport.CellText(i, r, mt::kHideCol) != "H") continue;
            if (r <= 150) {
                EXPECT_TRUE(Temp.RowHidden(r)) << "row " << r;
                ++hiddenMarked;
            } else {
                EXPECT_FALSE(Temp.RowHidden(r)) << "row " << r;
            }
        }
        const PrintSettings& p = Temp.PrintOf(i);
        EXPECT_EQ(p.footer, "&L&09           Printed - &D @ &T&CRevision - 3.28");
        EXPECT_EQ(p.topMargin, 0.25);
        EXPECT_EQ(p.bottomMargin, 0.5);
        EXPECT_FALSE(p.gridLines);
        // The last report sheet is set up differently: the others are landscape and fitted to one
        // page, while it is portrait at 40 percent with a break every 100 rows, from 101 to 1001.
        if (i < mt::kReportSheets) {
            EXPECT_TRUE(p.landscape);
            EXPECT_EQ(p.fitPagesWide, 1);
            EXPECT_EQ(p.fitPagesTall, 1);
            EXPECT_TRUE(p.rowBreaks.empty());
        } else {
            EXPECT_FALSE(p.landscape);
            EXPECT_EQ(p.scale, 40);
            EXPECT_EQ(p.fitPagesWide, 0);
            EXPECT_EQ(p.rowBreaks, (std::vector<int>{101, 201, 301, 401, 501, 601, 701, 801, 901, 1001}));
        }
        EXPECT_EQ(Temp.ViewScale(), 75);
    }
    EXPECT_TRUE(figureFound) << "no report sheet shows the line's figure";
    // Guards the hidden-row check, which would pass without testing anything if no row carried the
    // mark.
    EXPECT_GT(hiddenMarked, 0);
    // Written and read back as Excel.
    const std::string path = root.File("history.xlsx");
    Temp.WriteFile(path, FileType::Excel);
    // A fresh book, so what is checked comes from the file and not from what Temp still holds in
    // memory.
    Book back;
    back.ReadFile(path);
    EXPECT_EQ(back.SheetCount(), mt::kReportSheets);
    EXPECT_EQ(back.SheetName(1), MaReport.SheetName(1));
    EXPECT_EQ(back.CellText(1, mt::kTitleRow, mt::kTitleCol), "REPORT FOR LAST YEAR - 2018");
    EXPECT_EQ(back.CellText(1, mt::kMonthCountRow, mt::kMonthCountCol), "");  // past the report
}

// The Dravel layout: 26 report sheets titled in K1 by the label alone, the months from H on
// the data sheet 27, and nothing kept from column S on.
TEST_F(HistExportTest, DravelLayoutExportsItsOwnSheets) {
    {
        // Puts the Dravel template in place of matrend.vts in the root folder; this has to happen
        // before the build.
        Book trend;
        templates::BuildMatrendDravel(trend);
        trend.WriteFile(root.File("matrend.vts"), FileType::Workbook);
    }
    // The layout is chosen in two places, the session here and the flag given to Build, and the
    // test sets both.
    Session().LayoutGroup = Layout::Dravel;
    WithBook(Site("mahist.vts"), [](Book& b) { SetCellNumber(b, mahist::Month(2, kLine, 1), 4321); });
    Build(Y::LastYear, true);
    EXPECT_EQ(Temp.SheetCount(), mt::kReportSheetsDravel);
    EXPECT_EQ(MaReport.CellText(1, mt::kTitleRow, mt::kTitleColDravel), "LAST YEAR - 2018");
    EXPECT_EQ(MaReport.CellNumber(mt::kDataSheetDravel, kLine, mt::kDravelFirstMonthCol), 4321);
    // Column 18 is R, the last before S.
    for (int i = 1; i <= Temp.SheetCount(); ++i) EXPECT_LE(Temp.LastCol(i), 18) << i;
    EXPECT_EQ(Temp.CellText(1, mt::kTitleRow, mt::kTitleColDravel), "LAST YEAR - 2018");
    EXPECT_FALSE(Temp.PrintOf(mt::kReportSheetsDravel).landscape);
    EXPECT_EQ(Temp.PrintOf(mt::kReportSheetsDravel).scale, 40);
}

// With two-page printing the four rows at each department's split row are hidden on the
// sheet of its print order; without it they are not.
TEST_F(HistExportTest, TwoPagePrintingHidesTheSplitRows) {
    // "N" runs second on the same Temp book, so it also shows that rows hidden by the first pass
    // do not stay hidden.
    for (const char* flag : {"Y", "N"}) {
        SCOPED_TRACE(flag);
        WithBook(Company("maparam.vts"), [&](Book& b) {
            SetCellText(b, mp::TwoPagePrinting, flag);
            // The orders are crossed on purpose: department 1 prints on sheet 2 and department 2
            // on sheet 1. Using the department number as the sheet would hide the wrong rows.
            SetCellText(b, mp::DepartmentTable.PrintOrder(1), "2");
            SetCellText(b, mp::DepartmentTable.PrintOrder(2), "1");
            SetCellNumber(b, mp::DepartmentTable.SplitRow(1), 60);
            SetCellNumber(b, mp::DepartmentTable.SplitRow(2), 80);
        });
        Build(Y::Current);
        const bool on = std::string(flag) == "Y";
        Temp.SetActiveSheet(2);
        MaReport.SetActiveSheet(2);
        // Split row 60 covers rows 60 to 63. A row the report itself marks "H" is hidden with
        // either flag, so the expectation allows for it.
        for (int r = 60; r <= 63; ++r)
            EXPECT_EQ(Temp.RowHidden(r), on || MaReport.CellText(2, r, mt::kHideCol) == "H") << r;
        Temp.SetActiveSheet(1);
        for (int r = 80; r <= 83; ++r)
            EXPECT_EQ(Temp.RowHidden(r), on || MaReport.CellText(1, r, mt::kHideCol) == "H") << r;
    }
}

}  // namespace
}  // namespace corvanel::test

namespace corvanel::test {
namespace {

const MessageInfo kSiteNo{"You must enter a Site No in [utilities] [settings] before you can export "
                          "this file in this name format - (nnnmmmyy)",
                          "", Buttons::OK, Icon::Information, 1};

// Goes through the whole export, dialogs included, on the same dates as the build tests.
class HistExportRunTest : public HistExportTest {
protected:
    // Writes the settings of site 1 that shape the offered name; the export folder is the test's
    // own root, so files land there.
    void Names(const std::string& format, const std::string& siteNo, const std::string& name) {
        WithBook(Company("maparam.vts"), [&](Book& b) {
            SetCellText(b, mp::SiteExportFormat.Of(1), format);
            SetCellText(b, mp::SiteId.Of(1), siteNo);
            SetCellText(b, mp::SiteExportName.Of(1), name);
            SetCellText(b, mp::SiteExportFolder.Of(1), root.Folder());
        });
    }
    void Run(Y name) {
        exports::ExportHistory({MaDate, MaParam, MaReport, MaHist, MaHead, Temp}, name);
    }
};

// The offered name: the year word, and in the site-number form the exported year's last
// two digits; the dialog's caption by year. Cancel writes nothing.
TEST_F(HistExportRunTest, OfferedNameFollowsTheYear) {
    struct Case {
        const char* format;
        Y exported;
        const char* name;
        const char* caption;
        const char* year;  // YearText afterwards: the exported year
    };
    // Format "Y" joins site number, year word and two digits: 012 + Last + -18. The small "y" and
    // the empty format both give site name and year word without a year, so the setting is
    // case-sensitive.
    const std::vector<Case> cases = {
        {"Y", Y::LastYear, "012Last-18.xlsx", "Export History File", "2018"},
        {"Y", Y::Prev2, "012Prev2-16.xlsx", "Export History File", "2016"},
        {"Y", Y::Budget, "012Budget-19.xlsx", "Export Budget File", "2019"},
        {"y", Y::Current, "NorthCurrent.xlsx", "Export History File", "2019"},
        {"", Y::Prev1, "NorthPrev1.xlsx", "Export History File", "2017"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Names(c.format, "012", "North");
        std::string caption, offered;
        dialogs.ExpectModal("FindPath", [&](QDialog& w) {
            caption = w.windowTitle().toStdString();
            offered = TextOf(w, "Text1");
            Click(w, "Cancel");
            return w.result();
        });
        Run(c.exported);
        dialogs.Verify();
        EXPECT_EQ(caption, c.caption);
        // The leading slash pins the whole file name, while the folder before it is left open.
        EXPECT_TRUE(offered.ends_with(std::string("/") + c.name)) << offered;
        // The session keeps the exported year even though the dialog was cancelled.
        EXPECT_EQ(Session().YearText, c.year);
    }
    EXPECT_FALSE(std::filesystem::exists(root.File("012Last-18.xlsx")));
}

// Without a site number the site-number form refuses before the dialog.
TEST_F(HistExportRunTest, SiteNumberFormNeedsASiteNumber) {
    Names("Y", "", "North");
    dialogs.ExpectMessage(kSiteNo, AnswerOK);
    Run(Y::LastYear);
}

// OK writes the workbook where the user said and tells so, the path in lower case; a
// folder that does not exist gives the export's failure message.
TEST_F(HistExportRunTest, WritesTheWorkbookOrSaysItCouldNot) {
    // With format "N" an empty site number is no obstacle, unlike in the test above.
    Names("N", "", "North");
    struct Case {
        std::string typed;
        MessageInfo message;
    };
    const std::string folder = root.Folder();
    // The message repeats the path as typed, capitals included. The second path fails because its
    // folder is absent.
    const std::vector<Case> cases = {
        {folder + "History.XLSX",
         {"The Excel file has been saved as - " + folder + "History.XLSX",
          "File Export", Buttons::OK, Icon::Information, 1}},
        {folder + "missing/History.xlsx",
         {"Export was unsuccessful - the folder that has been set up in utilites settings may not exist - "
          "create folder and retry",
          "File Export", Buttons::OK, Icon::Exclamation, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.ExpectModal("FindPath", [&](QDialog& w) {
            SetText(w, "Text1", c.typed);
            Click(w, "OK");
            return w.result();
        });
        dialogs.ExpectMessage(c.message, AnswerOK);
        Run(Y::Current);
        dialogs.Verify();
    }
    // Read after both cases, so it also shows that the failed export left the earlier file intact.
    Book back;
    back.ReadFile(folder + "History.XLSX");
    EXPECT_EQ(back.SheetCount(), mt::kReportSheets);
    EXPECT_EQ(back.CellText(1, mt::kTitleRow, mt::kTitleCol), "REPORT FOR CURRENT YEAR - 2019");
    // The export does not create a folder that is absent.
    EXPECT_FALSE(std::filesystem::exists(folder + "missing"));
}

}  // namespace
}  // namespace corvanel::test
