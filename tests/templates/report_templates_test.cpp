// The report templates computing a site's report from its data workbook: a site made from
// the templates, a few data values set, the report bound to the data and recalculated.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/book.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "templates/session_templates.h"
#include "workbooks/madata.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

using templates::layout::DepartmentAt;
using templates::layout::ScheduleReportName;

// The column positions of one report template, gathered in one flat record so that the same test
// body can run over templates with different layouts. Columns are numbers, except lastCol, which
// is given in letters because it is matched against print area text such as "A1:AG".
struct Layout {
    const char* group;       // company layout group
    const char* file;        // the template the site's report is copied from
    int style;               // report style of the Standard group (maparam B7)
    int text;                // description
    int maCode, lineNo;      // drill and line-number columns
    int monthActual, monthBudget, monthVar, monthLy;
    int ytdActual, ytdBudget, ytdVar, ytdLy;
    int marker1, marker2, tall;
    const char* lastCol;
    int codeCol, codeMonthCol;  // summary-code view: the code and its month figure
};

// Fills the record by position, so the values here must follow the order of the fields in Layout.
// Nearly all are plain ints, and two swapped ones would still compile and make the tests read the
// wrong column.
constexpr Layout Of(const char* group, const char* file, int style, const mareport::Columns& c,
                    const char* lastCol, const mareport::CodeColumns& codes) {
    return {group, file, style, c.text, c.maCode, c.lineNo, c.monthActual, c.monthBudget,
            c.monthVar, c.monthLy, c.ytdActual, c.ytdBudget, c.ytdVar, c.ytdLy, c.marker1,
            c.marker2, c.tall, lastCol, codes.code, codes.monthActual};
}
// Some tests pick entries by index: 0 and 1 are the two Standard templates, which share their
// columns and differ in file and style, and 2 is the template with the other columns. Keep that
// order when adding a layout.
const Layout kLayouts[] = {
    Of("Standard", "mareport1.vts", 1, mareport::StandardColumns, "AG",
       mareport::StandardCodeColumns),
    Of("Standard", "mareport2.vts", 2, mareport::StandardColumns, "AG",
       mareport::StandardCodeColumns),
    Of("Tolverin", "mareport.vts", 0, mareport::OtherColumns, "Z", mareport::OtherCodeColumns),
};

// New Cars (sheet 3): retail sales (MA 122), trade sales (123, no values), fleet sales
// (124), the unused line 129, total sales (132), cost of retail sales (133), gross profit
// (144), salaries (158) and net profit (202).
constexpr int kNewCars = 3;
constexpr int kRetail = 122, kTrade = 123, kFleet = 124, kEmpty = 129, kTotalSales = 132;
constexpr int kCostRetail = 133, kGrossProfit = 144, kSalaries = 158, kNetProfit = 202;
// Trading departments lie 90 MA codes apart, so Forecourt's net profit is the New Cars code moved
// on by 16 departments: 202 + 16 * 90 = 1642.
constexpr int kForecourt = 19, kForecourtNetProfit = 1642;

// Column numbers of the data workbook (sheet 1).
constexpr int kCum = madata::ma::Total, kMonth = madata::ma::Month;
constexpr int kBudgetToDate = madata::ma::BudgetToDate, kBudget = madata::ma::Budget;
constexpr int kLastYear = madata::ma::LastYear, kLastYearPrev = madata::ma::LastYearBefore;
constexpr int kVehicleSummary = mareport::SummarySheet(1);
constexpr int kCompanySummary = mareport::kCompanySummarySheet;

// lastYearPrev is last year's running total up to the month before, so last year's month is the
// difference of the two. For retail sales that is -5000 - (-4200) = -800, shown as 800 in the
// report.
struct DataLine { int ma; double cum, month, budgetToDate, budget, lastYear, lastYearPrev; };

// Ledger signs: sales are credits, costs debits.
const DataLine kLines[] = {
    {kRetail, -5000, -1000, -4500, -900, -5000, -4200},
    {kFleet, -2000, -500, 0, 0, 0, 0},
    {kCostRetail, 3000, 700, 2800, 650, 3100, 2500},
    {kSalaries, 400, 100, 450, 90, 0, 0},
};

class ReportTemplates : public RootTest {
protected:
    // Builds the company for the layout's group, puts the ledger values into the site's data
    // workbook and computes the report from it. The values go into the open book only and are not
    // written back to the file. Tests call it again for each layout: both books are then read
    // afresh, so edits made for an earlier layout do not carry over.
    void Make(const Layout& l) {
        company.layoutGroup = l.group;
        MakeTemplateCompany(root, company);
        const std::string site = root.File("co1/site1/");
        data.ReadFile(site + "madata.vts");
        for (const DataLine& d : kLines) {
            SetCellNumber(data, madata::MaCell(d.ma, kCum), d.cum);
            SetCellNumber(data, madata::MaCell(d.ma, kMonth), d.month);
            SetCellNumber(data, madata::MaCell(d.ma, kBudgetToDate), d.budgetToDate);
            SetCellNumber(data, madata::MaCell(d.ma, kBudget), d.budget);
            SetCellNumber(data, madata::MaCell(d.ma, kLastYear), d.lastYear);
            SetCellNumber(data, madata::MaCell(d.ma, kLastYearPrev), d.lastYearPrev);
        }
        report.ReadFile(root.File(l.file));
        // The report is given the address of the fixture's own data book. A test may therefore
        // change data afterwards and see the effect with another Recalc, without binding again.
        report.BindExternal("madata.vts", &data);
        report.Recalc();
    }

    // The row of a sheet whose drill column holds the MA code; 0 when none does.
    int RowOf(const Layout& l, int sheet, int ma) const {
        for (int row = 1; row <= 400; ++row)
            if (report.CellNumber(sheet, row, l.maCode) == ma &&
                !report.CellText(sheet, row, l.maCode).empty())
                return row;
        // Rows count from 1, so 0 cannot be mistaken for a row. Callers that assert on it stop
        // before reading cells.
        return 0;
    }

    TemplateCompany company;
    // Members are destroyed in reverse order, so report goes before data, the book it is bound to.
    // Keep data declared first.
    Book data, report;
};

TEST_F(ReportTemplates, DepartmentLinesShowMonthYearAndVariances) {
    // The totals follow from the values in kLines. Month: sales 1000 + 500 = 1500, less cost 700
    // gives gross profit 800, less salaries 100 gives net profit 700. Budget: 900 - 650 = 250,
    // then 250 - 90 = 160. Last year has no salaries, so gross and net profit agree there: 800 -
    // 600 = 200.
    struct Expect { int ma; double month, budget, ly, ytd, ytdBudget, ytdLy; };
    // Profit and loss lines read credits as positive, so sales and profit are positive
    // and costs negative; a variance is actual less budget.
    const Expect expects[] = {
        {kRetail, 1000, 900, 800, 5000, 4500, 5000},
        {kTotalSales, 1500, 900, 800, 7000, 4500, 5000},
        {kGrossProfit, 800, 250, 200, 4000, 1700, 1900},
        {kNetProfit, 700, 160, 200, 3600, 1250, 1900},
    };
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.file);
        Make(l);
        for (const Expect& e : expects) {
            SCOPED_TRACE(e.ma);
            const int row = RowOf(l, kNewCars, e.ma);
            ASSERT_GT(row, 0);
            EXPECT_EQ(report.CellNumber(kNewCars, row, l.monthActual), e.month);
            EXPECT_EQ(report.CellNumber(kNewCars, row, l.monthBudget), e.budget);
            EXPECT_EQ(report.CellNumber(kNewCars, row, l.monthVar), e.month - e.budget);
            EXPECT_EQ(report.CellNumber(kNewCars, row, l.monthLy), e.ly);
            EXPECT_EQ(report.CellNumber(kNewCars, row, l.ytdActual), e.ytd);
            EXPECT_EQ(report.CellNumber(kNewCars, row, l.ytdBudget), e.ytdBudget);
            EXPECT_EQ(report.CellNumber(kNewCars, row, l.ytdVar), e.ytd - e.ytdBudget);
            EXPECT_EQ(report.CellNumber(kNewCars, row, l.ytdLy), e.ytdLy);
        }
        const int retail = RowOf(l, kNewCars, kRetail);
        EXPECT_EQ(report.CellText(kNewCars, retail, l.lineNo), "1");
        EXPECT_EQ(report.CellText(kNewCars, RowOf(l, kNewCars, kFleet), l.lineNo), "3");
        // The description is the data workbook's line text.
        EXPECT_EQ(report.CellText(kNewCars, retail, l.text),
                  CellText(data, madata::MaCell(kRetail, madata::ma::Text)));
    }
}

TEST_F(ReportTemplates, ZeroAndUnusedLinesCarryTheHideMarkers) {
    // The first marker is set on a row that is zero or out of use, the second only on one that is
    // out of use. Together they let a zero line be told from an unused one.
    struct Case { int ma; const char* first; const char* second; };
    const Case cases[] = {
        {kRetail, "", ""},       // values
        {kTrade, "H", ""},       // in use, all zero
        {kEmpty, "H", "H"},      // no text: out of use
        {kGrossProfit, "", ""},  // a total with values
    };
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.file);
        Make(l);
        for (const Case& c : cases) {
            const int row = RowOf(l, kNewCars, c.ma);
            ASSERT_GT(row, 0) << c.ma;
            EXPECT_EQ(report.CellText(kNewCars, row, l.marker1), c.first) << c.ma;
            EXPECT_EQ(report.CellText(kNewCars, row, l.marker2), c.second) << c.ma;
        }
        // A department out of use (Forecourt) hides whole, totals too.
        const int forecourtNet = RowOf(l, kForecourt, kForecourtNetProfit);
        ASSERT_GT(forecourtNet, 0);
        EXPECT_EQ(report.CellText(kForecourt, forecourtNet, l.marker1), "H");
        EXPECT_EQ(report.CellText(kForecourt, forecourtNet, l.marker2), "H");
    }
}

TEST_F(ReportTemplates, SummariesAddUpTheDepartments) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.file);
        Make(l);
        // The vehicle summary's sales line of New Cars, and its sales total.
        const int salesLine = RowOf(l, kVehicleSummary, kTotalSales);
        ASSERT_GT(salesLine, 0);
        EXPECT_EQ(report.CellNumber(kVehicleSummary, salesLine, l.monthActual), 1500);
        EXPECT_EQ(report.CellNumber(kVehicleSummary, salesLine, l.ytdActual), 7000);
        bool totalFound = false;
        for (int row = salesLine; row < salesLine + 20 && !totalFound; ++row) {
            if (report.CellText(kVehicleSummary, row, l.text) != "TOTAL SALES") continue;
            totalFound = true;
            // Equal to the New Cars line because no other department is given values in these
            // tests.
            EXPECT_EQ(report.CellNumber(kVehicleSummary, row, l.monthActual), 1500);
        }
        // Without this check a missing total row would let the loop end quietly with nothing
        // compared.
        EXPECT_TRUE(totalFound);
        // The company summary's net profit is the only trading result.
        bool netFound = false;
        for (int row = mareport::kFirstLineRow; row < 100 && !netFound; ++row) {
            if (report.CellText(kCompanySummary, row, l.text) != "NET PROFIT") continue;
            netFound = true;
            EXPECT_EQ(report.CellNumber(kCompanySummary, row, l.monthActual), 700);
            EXPECT_EQ(report.CellNumber(kCompanySummary, row, l.ytdActual), 3600);
        }
        EXPECT_TRUE(netFound);
        // The summary-code view adds the group's lines up by their codes.
        struct Code { int row; const char* code; double month; };
        // The rows are fixed places in the view. By their amounts, S1 takes the retail sales, S3
        // the fleet sales, C1 the cost of retail sales and E1 the salaries; their sum, 1000 + 500
        // - 700 - 100 = 700, is again the net profit.
        for (const Code& c : {Code{5, "S1", 1000}, Code{7, "S3", 500}, Code{12, "C1", -700},
                              Code{18, "E1", -100}}) {
            EXPECT_EQ(report.CellText(kVehicleSummary, c.row, l.codeCol), c.code);
            EXPECT_EQ(report.CellNumber(kVehicleSummary, c.row, l.codeMonthCol), c.month) << c.code;
        }
    }
}

TEST_F(ReportTemplates, ColumnsAndPrintAreasOfEachTemplate) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.file);
        Make(l);
        for (int d = 1; d <= mareport::kReportSheets; ++d) {
            const std::string area = report.PrintOf(d).printArea;
            const std::string prefix = std::string("A1:") + l.lastCol;
            ASSERT_GE(area.size(), prefix.size()) << d;
            EXPECT_EQ(area.substr(0, prefix.size()), prefix) << d;
            // The character after the column letters must be a digit, so that "A1:Z" does not also
            // accept column ZA. If the area ends right after the letters, indexing at size()
            // yields a null character and the check fails. The cast is needed because isdigit is
            // undefined for negative char values.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(area[prefix.size()]))) << d;
            EXPECT_TRUE(report.PrintOf(d).landscape) << d;
        }
        // The column headings carry the tall-row marker.
        constexpr int heading = mareport::kHeadingRow, split = mareport::kStandardSplitRow;
        EXPECT_EQ(report.CellText(1, heading, l.maCode), "MA Code");
        EXPECT_EQ(report.CellText(1, heading, l.lineNo), "Line No");
        EXPECT_EQ(report.CellText(1, heading, l.tall), "W");
        // Second-page heading at the split row.
        EXPECT_FALSE(CellText(report, mareport::SecondTitle(kNewCars, split)).empty());
        EXPECT_EQ(report.CellText(kNewCars, split + mareport::kSecondHeadingOffset, l.tall), "W");
    }
}

TEST_F(ReportTemplates, OtherGroupsTemplateServesBothDrillColumnPairs) {
    Make(kLayouts[2]);
    const int row = RowOf(kLayouts[2], kNewCars, kRetail);
    ASSERT_GT(row, 0);
    const mareport::Columns& standard = mareport::StandardColumns;
    const mareport::Columns& other = mareport::OtherColumns;
    // This template repeats the code and the line number in a second pair of columns, and the pair
    // must show the same line.
    EXPECT_EQ(report.CellNumber(kNewCars, row, other.maCode2), kRetail);
    EXPECT_EQ(report.CellText(kNewCars, row, other.lineNo2), "1");
    // The weekly controls of one customer read sheet 25 by the Standard marker columns.
    for (int r = mareport::kFirstLineRow; r < 100; ++r) {
        EXPECT_EQ(report.CellText(kCompanySummary, r, standard.marker1),
                  report.CellText(kCompanySummary, r, other.marker1)) << r;
        EXPECT_EQ(report.CellText(kCompanySummary, r, standard.marker2),
                  report.CellText(kCompanySummary, r, other.marker2)) << r;
    }
}

TEST_F(ReportTemplates, UnboundReportShowsReferenceErrors) {
    Make(kLayouts[0]);
    report.BindExternal("madata.vts", nullptr);
    report.Recalc();
    // The row can still be found with the data gone, so the codes in the drill column do not
    // depend on the data workbook.
    const int row = RowOf(kLayouts[0], kNewCars, kRetail);
    EXPECT_EQ(report.CellText(kNewCars, row, mareport::StandardColumns.monthActual), "#REF!");
}

TEST_F(ReportTemplates, SwitchCellRestartsTheLineNumbersAfterTheBlock) {
    struct Case { const Layout* l; int switchRow, headingRow; };
    const Case cases[] = {{&kLayouts[0], 18, 20}, {&kLayouts[1], 19, 23}};
    constexpr int lineNo = mareport::StandardColumns.lineNo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l->file);
        Make(*c.l);
        for (int sheet = mareport::kFastFitSheet; sheet <= mareport::kLastPartsSheet; ++sheet) {
            EXPECT_EQ(mareport::SwitchRow(c.l->style), c.switchRow);
            EXPECT_EQ(report.CellText(sheet, c.headingRow, lineNo), "Line No") << sheet;
            const int first = c.headingRow + 1;
            // With the switch cell untouched the numbering runs on across the heading: the first
            // line below it is 18 - 1 = 17 for style 1 and 19 - 1 = 18 for style 2.
            EXPECT_EQ(report.CellNumber(sheet, first, lineNo), c.switchRow - 1) << sheet;
            // The switch cell is addressed by sheet, so the sheets are set and recalculated in
            // turn. The value -1 makes the lines below the heading count from 1 again.
            SetCellNumber(report, mareport::LineSwitch(sheet, c.l->style), -1);
            report.Recalc();
            EXPECT_EQ(report.CellNumber(sheet, first, lineNo), 1) << sheet;
            EXPECT_EQ(report.CellNumber(sheet, first + 1, lineNo), 2) << sheet;
        }
    }
}

TEST_F(ReportTemplates, ScheduleSheetsShowTheirShLines) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.file);
        Make(l);
        // SH line 5, the first of schedule section 1 (new retail stock).
        namespace sh = madata::sh;
        namespace col = mareport::schedule;
        constexpr int kLine = 5;
        // All four figures are entered, the total 100 + 20 = 120 included, so each report column
        // is checked against its own data column. Make has already calculated the report, hence
        // the further Recalc below.
        SetCellNumber(data, madata::ShCell(kLine, sh::Ledger), 100);
        SetCellNumber(data, madata::ShCell(kLine, sh::Entry), 20);
        SetCellNumber(data, madata::ShCell(kLine, sh::Total), 120);
        SetCellNumber(data, madata::ShCell(kLine, madata::kFirstMonthTotalCol), 90);
        report.Recalc();
        const int sheet = mareport::ScheduleSheet(1);
        ASSERT_EQ(report.SheetName(sheet), "New Retail Schedule");
        int row = 0;
        // RowOf cannot serve here, because it searches l.maCode, while schedule sheets keep the
        // line code in a column of their own, kCode.
        for (int r = 1; r <= 60 && !row; ++r)
            if (report.CellNumber(sheet, r, col::kCode) == kLine &&
                !report.CellText(sheet, r, col::kCode).empty())
                row = r;
        ASSERT_GT(row, 0);
        EXPECT_EQ(report.CellText(sheet, row, col::kText),
                  CellText(data, madata::ShCell(kLine, sh::Text)));
        // Schedule figures keep their ledger sign: a debit of 100 stays 100, while on the
        // department sheets a cost of 700 shows as -700.
        EXPECT_EQ(report.CellNumber(sheet, row, col::kLedger), 100);
        EXPECT_EQ(report.CellNumber(sheet, row, col::kAdjust), 20);
        EXPECT_EQ(report.CellNumber(sheet, row, col::kTotal), 120);
        EXPECT_EQ(report.CellNumber(sheet, row, col::kFirstMonth), 90);
        EXPECT_EQ(report.CellText(sheet, row, col::kMarker1), "");
        EXPECT_EQ(report.CellText(sheet, row + 1, col::kMarker1), "H");  // zero line in use
        EXPECT_EQ(report.CellText(sheet, row + 1, col::kMarker2), "");
        EXPECT_EQ(report.CellText(sheet, row + 5, col::kMarker1), "H");  // no text: out of use
        EXPECT_EQ(report.CellText(sheet, row + 5, col::kMarker2), "H");
        for (int k = 1; k <= 12; ++k) {
            const std::string name = ScheduleReportName(k);
            const std::string area = report.PrintOf(mareport::ScheduleSheet(k)).printArea;
            if (name == "Road Map") {
                // Its columns, department to variance, down to its total row: no blank page.
                EXPECT_EQ(area, "A1:N25");
            } else {
                // Only the columns are fixed here; the last row may differ from schedule to
                // schedule.
                EXPECT_EQ(area.substr(0, 4), "A1:R") << name;
            }
        }
    }
}

}  // namespace
}  // namespace corvanel::test
