// The trend report: each line's column from its source year, the department sheets' titles,
// headings, copied formulas and hidden columns, the line texts, in both layouts; and the
// refusals and failures that leave matemp.vts alone.
#include <QDialog>

#include <filesystem>

#include "charts/trend_report.h"
#include "platform/paths.h"
#include "profile_fixture.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
namespace mp = corvanel::maprofile;
namespace mt = corvanel::matrend;
using charts::BuildTrendReport;
using charts::TrendRequest;
constexpr int T = mp::kTrendSheet;
constexpr int kCol = 3;  // the profile's column

struct Line {
    int line;
    std::string year;
    std::string path = "co2\\site2\\";
    bool useHeadings = false;
};

class TrendReportTest : public ProfileTest {
protected:
    TrendReportTest() {
        profile.ReadFile(Profiles());
        SetCellNumber(profile, mp::ProfileCount(T), 1);
        SetCellText(profile, mp::ProfileName(T, kCol), "used cars");
        Session().PeriodNumber = 5;
    }
    void SetLines(const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            SetCellText(profile, mp::LineCell(T, kCol, l.line, mp::field::Year), l.year);
            SetCellText(profile, mp::LineCell(T, kCol, l.line, mp::field::SourcePath), l.path);
            SetCellText(profile, mp::LineCell(T, kCol, l.line, mp::field::UseHeadings), l.useHeadings ? "Y" : "");
        }
    }
    TrendRequest Request() const {
        TrendRequest r;
        r.profile = &profile;
        r.column = kCol;
        r.name = "used cars";
        for (int i = 1; i <= 12; ++i) r.headings.push_back("HEAD " + std::to_string(i));
        return r;
    }
    // The installation holds the Dravel group's own template.
    void UseDravel() { Session().LayoutGroup = Layout::Dravel; }
    std::string Temp() const { return charts::TrendReportPath(); }
    Book profile;
};

// Column 9 of the current year (period 5), column 16 of the past years, the budget's year
// column 17 as a value.
TEST_F(TrendReportTest, EachYearWordReadsItsSheetAndColumn) {
    WithBook(root.File("co2/site2/mahist.vts"), [](Book& h) {
        for (int sheet = 1; sheet <= 5; ++sheet)
            for (int col = 5; col <= 17; ++col) h.SetCellNumber(sheet, 200, col, sheet * 100 + col);
        h.SetCellFormula(mahist::kBudget, 200, mahist::kYearCol, "40+2");
        h.Recalc();
    });
    SetLines({{1, "Current Year"}, {2, "Last Year"}, {3, "Previous Year 1"}, {4, "Previous Year 2"}, {5, "Budget"}});
    EXPECT_EQ(BuildTrendReport(Request()), 5);
    Book out;
    out.ReadFile(Temp());
    const int d = mt::kDataSheet;
    EXPECT_EQ(out.CellNumber(d, 200, 5), 109);    // line 1 in E: sheet 1, column I
    EXPECT_EQ(out.CellNumber(d, 200, 7), 216);    // line 2 in G: sheet 2, column P
    EXPECT_EQ(out.CellNumber(d, 200, 9), 316);
    EXPECT_EQ(out.CellNumber(d, 200, 11), 416);
    EXPECT_EQ(out.CellNumber(d, 200, 13), 42);    // line 5 in M: the budget's value
    EXPECT_FALSE(out.CellIsFormula(d, 200, 13));
    EXPECT_TRUE(out.CellIsEmpty(d, 200, 15));     // line 6 unused
}

TEST_F(TrendReportTest, DepartmentSheetsCarryTitleHeadingsAndEveryLinesFormulas) {
    SetLines({{1, "Last Year"}, {2, "Last Year"}});
    BuildTrendReport(Request());
    Book out;
    out.ReadFile(Temp());
    for (int d : {1, mt::kReportSheets}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(out.CellText(d, 1, 5), "USED CARS TREND");
        EXPECT_EQ(out.CellNumber(d, 3, 42), 1);
        for (int line = 1; line <= 12; ++line) EXPECT_EQ(out.CellText(d, 2, 2 * line + 2), "HEAD " + std::to_string(line));
        // The first line's formulas read data column E; line 2's copy reads G, line 12's AA.
        const std::string first = out.CellFormula(d, mt::kFirstLineRow, 4);
        ASSERT_NE(first.find("!E"), std::string::npos) << first;
        EXPECT_NE(out.CellFormula(d, mt::kFirstLineRow, 6).find("!G"), std::string::npos);
        EXPECT_NE(out.CellFormula(d, mt::kFirstLineRow, 26).find("!AA"), std::string::npos);
    }
    EXPECT_EQ(out.ActiveSheet(), mt::kReportSheets);
}

// Columns hidden from the first one after the used lines' department columns up to 29.
TEST_F(TrendReportTest, ColumnsAfterTheUsedLinesAreHidden) {
    struct Case { std::vector<int> used; bool dravel; int firstHidden; };
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Case cases[] = {{{1, 2, 3}, false, 10}, {all, false, 28}, {{}, false, 4}, {{1, 3}, false, 8},
                          {{1, 2, 3}, true, 8},  {all, true, 17},  {{}, true, 5},  {{1, 3}, true, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.dravel ? "Dravel " : "standard ") << c.used.size() << " lines, first "
                                          << c.firstHidden);
        if (c.dravel) UseDravel();
        for (int line = 1; line <= 12; ++line) SetLines({{line, ""}});
        for (int line : c.used) SetLines({{line, "Last Year"}});
        BuildTrendReport(Request());
        Book out;
        out.ReadFile(Temp());
        const int last = mt::ReportSheets(c.dravel);
        for (int d : {1, last}) {
            out.SetActiveSheet(d);
            EXPECT_FALSE(out.ColHidden(c.firstHidden - 1)) << d;
            for (int col = c.firstHidden; col <= 29; ++col) EXPECT_TRUE(out.ColHidden(col)) << d << " " << col;
            EXPECT_FALSE(out.ColHidden(30));
        }
    }
}

// Standard layout: the line texts of each "Y" line's own history, the later line's staying.
TEST_F(TrendReportTest, LineTextsComeFromTheLastLineThatAsksForThem) {
    WithBook(root.File("co1/site1/mahist.vts"), [](Book& h) { h.SetCellText(1, 300, 1, "Alpha's text"); });
    WithBook(root.File("co2/site2/mahist.vts"), [](Book& h) {
        h.SetCellText(1, 300, 1, "Beta's text");
        h.SetCellText(1, 301, 2, "Beta only");
    });
    SetLines({{1, "Last Year", "co2\\site2\\", true}, {2, "Last Year", "co1\\site1\\", true}});
    BuildTrendReport(Request());
    EXPECT_EQ(CellTextOf(Temp(), mt::kDataSheet, 300, 1), "Alpha's text");
    EXPECT_EQ(CellTextOf(Temp(), mt::kDataSheet, 301, 2), "");
    SetLines({{2, "Last Year", "co1\\site1\\", false}});
    BuildTrendReport(Request());
    EXPECT_EQ(CellTextOf(Temp(), mt::kDataSheet, 301, 2), "Beta only");
}

// Dravel: the open company and site in A1, the line texts from the open site's mahead.vts,
// the figures in column L + 7.
TEST_F(TrendReportTest, DravelLayoutTakesTheOpenSitesCaptionAndLineTexts) {
    UseDravel();
    WithBook(root.File("co1/site1/mahead.vts"), [](Book& h) { h.SetCellText(mahead::kLines, 300, 3, "open site's"); });
    WithBook(root.File("co2/site2/mahead.vts"), [](Book& h) { h.SetCellText(mahead::kLines, 300, 3, "source's"); });
    WithBook(root.File("co2/site2/mahist.vts"), [](Book& h) { h.SetCellNumber(mahist::kLastYear, 300, 16, 77); });
    SetLines({{2, "Last Year", "co2\\site2\\", true}});
    BuildTrendReport(Request());
    const int data = mt::kDataSheetDravel;
    EXPECT_EQ(CellTextOf(Temp(), data, 300, 3), "open site's");
    EXPECT_EQ(CellNumberOf(Temp(), data, 300, 9), 77);  // line 2 in I
    for (int d : {1, mt::kReportSheetsDravel}) {
        EXPECT_EQ(CellTextOf(Temp(), d, 1, 1), "ALPHA MOTORS - MAIN SITE");
        EXPECT_EQ(CellTextOf(Temp(), d, 2, 6), "HEAD 2");  // line 2's heading in column L + 4
    }
}

// An empty path reads the root's history template; a line whose history is missing, or
// whose path leads out of the root, stops the run before matemp.vts is written.
TEST_F(TrendReportTest, UnreadableSourcesLeaveMatempAlone) {
    WithBook(root.File("mahist.vts"), [](Book& h) { h.SetCellNumber(2, 400, 16, 5); });
    SetLines({{1, "Last Year", ""}});
    BuildTrendReport(Request());
    EXPECT_EQ(CellNumberOf(Temp(), mt::kDataSheet, 400, 5), 5);
    fs::remove(Temp());
    for (const char* path : {"co9\\site1\\", "..\\..\\", "co1\\..\\..\\"}) {
        SCOPED_TRACE(path);
        SetLines({{2, "Budget", path}});
        EXPECT_ANY_THROW(BuildTrendReport(Request()));
        EXPECT_FALSE(fs::exists(Temp()));
    }
}

// A line of a company the user may not open is left out, with a word; the report then goes
// to the print dialog in its trends mode.
TEST_F(TrendReportTest, LinesOfCompaniesTheUserMayNotOpenAreLeftOut) {
    WithBook(root.File("macomp.vts"), [](Book& b) {
        SetCellText(b, macomp::CompanyTable.At(1, 8), "F");
        SetCellText(b, macomp::CompanyTable.At(2, 8), "N");
    });
    Session().UserId = "jo";
    Session().UserColumn = 8;
    WithBook(root.File("co2/site2/mahist.vts"), [](Book& h) { h.SetCellNumber(2, 400, 16, 9); });
    WithBook(root.File("co1/site1/mahist.vts"), [](Book& h) { h.SetCellNumber(2, 400, 16, 3); });
    SetLines({{1, "Last Year", "co2\\site2\\"}, {2, "Last Year", "co1\\site1\\"}});
    dialogs.ExpectMessage({"You do not have access to the source company of line 1 of this profile: the report "
                           "leaves it out.",
                           "Trend Report", Buttons::OK, Icon::Information, 1},
                          AnswerOK);
    std::string caption;
    dialogs.ExpectModal("Printcopies", [&](QDialog& w) {
        caption = w.windowTitle().toStdString();
        Click(w, "Cancel");
        return w.result();
    });
    charts::PrintTrend(Request());
    EXPECT_EQ(caption, "Print Trend Reports");
    EXPECT_TRUE(CellTextOf(Temp(), mt::kDataSheet, 400, 5).empty());
    EXPECT_EQ(CellNumberOf(Temp(), mt::kDataSheet, 400, 7), 3);
}

}  // namespace
}  // namespace corvanel::test
