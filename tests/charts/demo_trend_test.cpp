// The trend report on the demo company after a real Generate: two profile lines of the two
// sites, each line's own annual figures and descriptions under its heading, in the
// standard and the Dravel layout.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <string>

#include "charts/trend_profile.h"
#include "charts/trend_report.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/screen_check.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/maprofile.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

namespace mp = corvanel::maprofile;
namespace mt = corvanel::matrend;
namespace tr = corvanel::matrend::trend;
constexpr int T = mp::kTrendSheet;
constexpr int kCol = 3;  // the profile's column

class DemoTrendTest : public RootTest {
protected:
    // Line 1: last year of the main dealership; line 2: the used car centre's budget.
    DemoTrendTest() {
        CopyGeneratedDemo(root);
        profile.ReadFile(root.File("maprofile.vts"));
        SetCellNumber(profile, mp::ProfileCount(T), 1);
        SetCellText(profile, mp::ProfileName(T, kCol), "Two sites");
        Line(1, "Last Year", "co1\\site1\\");
        Line(2, "Budget", "co1\\site2\\");
        Session().PeriodNumber = 1;
    }
    void Line(int line, const std::string& year, const std::string& path, bool headings = false) {
        SetCellText(profile, mp::LineCell(T, kCol, line, mp::field::Year), year);
        SetCellText(profile, mp::LineCell(T, kCol, line, mp::field::SourcePath), path);
        SetCellText(profile, mp::LineCell(T, kCol, line, mp::field::UseHeadings), headings ? "Y" : "");
    }
    Book Build() {
        charts::TrendRequest r;
        r.profile = &profile;
        r.column = kCol;
        r.name = "Two sites";
        r.headings = {"MAIN LAST YEAR", "USED BUDGET"};
        EXPECT_EQ(charts::BuildTrendReport(r), 2);
        Book out;
        out.ReadFile(charts::TrendReportPath());
        return out;
    }
    // The line of MA row ma on report sheet d; 0 when the sheet has none.
    static int RowOf(const Book& out, int d, int ma) {
        for (int row = tr::kFirstLineRow; row <= out.LastRow(d); ++row)
            if (out.CellValue(d, row, tr::kMaCodeCol).IsNumber() && out.CellNumber(d, row, tr::kMaCodeCol) == ma)
                return row;
        return 0;
    }
    Book profile;
};

TEST_F(DemoTrendTest, EachLineShowsItsOwnFiguresAndDescriptionsInBothLayouts) {
    Book main, used;
    main.ReadFile(root.File("co1/site1/mahist.vts"));
    used.ReadFile(root.File("co1/site2/mahist.vts"));
    // New car retail sales at the main dealership, used car retail sales at the centre.
    struct Case { int d, ma; };
    const Case cases[] = {{3, mahead::DepartmentFirstRow(3)}, {6, mahead::DepartmentFirstRow(6)}};
    for (const bool dravel : {false, true}) {
        SCOPED_TRACE(dravel ? "Dravel" : "standard");
        Session().LayoutGroup = dravel ? Layout::Dravel : Layout::Standard;
        const Book out = Build();
        ASSERT_EQ(out.SheetCount(), mt::DataSheet(dravel));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.d);
            const int row = RowOf(out, c.d, c.ma);
            ASSERT_GT(row, 0);
            const double lastYear = main.CellNumber(mahist::kLastYear, c.ma, mahist::kLastMonthCol);
            const double budget = used.CellNumber(mahist::kBudget, c.ma, mahist::kYearCol);
            // Sales are credits: the report shows them as positive figures, once per line.
            EXPECT_NEAR(out.CellNumber(c.d, row, tr::LineCol(1, dravel)), -lastYear, 0.005);
            EXPECT_NEAR(out.CellNumber(c.d, row, tr::LineCol(2, dravel)), -budget, 0.005);
            EXPECT_FALSE(out.CellText(c.d, row, tr::kTextCol).empty());
            EXPECT_EQ(out.CellText(c.d, tr::kLineHeadingRow, tr::LineCol(1, dravel)), "MAIN LAST YEAR");
            EXPECT_EQ(out.CellText(c.d, tr::kLineHeadingRow, tr::LineCol(2, dravel)), "USED BUDGET");
            EXPECT_EQ(out.CellText(c.d, tr::kTitleRow, tr::TitleCol(dravel, 2)), "TWO SITES TREND");
        }
        // The main dealership sells new cars and the centre does not: the two columns differ.
        const int row = RowOf(out, 3, mahead::DepartmentFirstRow(3));
        EXPECT_NE(out.CellNumber(3, row, tr::LineCol(1, dravel)), 0);
        EXPECT_NE(out.CellNumber(3, row, tr::LineCol(1, dravel)), out.CellNumber(3, row, tr::LineCol(2, dravel)));
    }
}

// Without a "Use Headings" line the report keeps the template's descriptions; with one, the
// line's source gives them.
TEST_F(DemoTrendTest, DescriptionsWithAndWithoutAUseHeadingsLine) {
    WithBook(root.File("co1/site1/mahist.vts"), [](Book& h) {
        h.SetCellText(mahist::kCurrentYear, mahead::DepartmentFirstRow(12), 1, "MAIN'S OWN TEXT");
    });
    const int ma = mahead::DepartmentFirstRow(12);
    Book out = Build();
    int row = RowOf(out, 12, ma);
    ASSERT_GT(row, 0);
    const std::string standing = out.CellText(12, row, tr::kTextCol);
    EXPECT_FALSE(standing.empty());
    EXPECT_NE(standing, "MAIN'S OWN TEXT");
    Line(1, "Last Year", "co1\\site1\\", true);
    out = Build();
    EXPECT_EQ(out.CellText(12, RowOf(out, 12, ma), tr::kTextCol), "MAIN'S OWN TEXT");
}

// The profile window shows each line's company and site whole ("Main Dealership", not
// "ealership" or "Main...ship").
TEST_F(DemoTrendTest, TheProfileWindowShowsItsSourcesWhole) {
    const std::string company = Session().CompanyName;
    for (int line : {1, 2}) {
        const std::string site = CellTextOf(root.File("co1/maparam.vts"), maparam::SiteTable.Name(line));
        SetCellText(profile, mp::LineCell(T, kCol, line, mp::field::Company), company);
        SetCellText(profile, mp::LineCell(T, kCol, line, mp::field::Site), site);
    }
    profile.WriteFile(root.File("maprofile.vts"), FileType::Workbook);
    charts::TrendProfileEditor w;
    ASSERT_TRUE(w.Load());
    w.show();
    emit w.profileList_->itemClicked(w.profileList_->item(0));
    QApplication::processEvents();
    for (int line : {1, 2}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(w.companyCombos_[line - 1]->currentText().toStdString(), company);
        EXPECT_FALSE(w.siteCombos_[line - 1]->currentText().isEmpty());
    }
    const std::vector<std::string> faults = ScreenFaults(w);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

}  // namespace
}  // namespace corvanel::test
