// The generated demo's balance sheet adds up down the page in every layout group: each line
// that net assets counts is printed above it. And the demo consolidates only what one of
// its sites trades in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace mr = mareport;
constexpr int kBalanceSheet = mr::kDepartments;

class DemoBalanceSheet : public RootTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoBalanceSheet, FootsOnThePage) {
    const std::string company = CopyGeneratedDemo(root, GetParam());
    const mr::Columns& c = std::string(GetParam()) == "Standard" ? mr::StandardColumns : mr::OtherColumns;
    for (int site : {1, 2}) {
        SCOPED_TRACE("site " + std::to_string(site));
        Book report;
        report.ReadFile(company + "site" + std::to_string(site) + "/mareport.vts");
        auto rowOf = [&](const std::string& text) {
            for (int r = mr::kFirstLineRow; r <= 250; ++r)
                if (report.CellText(kBalanceSheet, r, c.text) == text) return r;
            ADD_FAILURE() << "no line " << text;
            return 0;
        };
        auto figure = [&](int row) { return report.CellNumber(kBalanceSheet, row, c.ytdActual); };
        const int fixed = rowOf("TOTAL FIXED ASSETS"), current = rowOf("NET CURRENT ASSETS");
        const int longTerm = rowOf("TOTAL LONG TERM LIABILITIES"), net = rowOf("NET ASSETS");
        const int capital = rowOf("TOTAL CAPITAL AND RESERVES"), interSite = rowOf("INTER-SITE BALANCES");
        ASSERT_TRUE(fixed && current && longTerm && net && capital && interSite);
        EXPECT_NE(figure(interSite), 0) << "each demo site holds an inter-site balance";
        EXPECT_LT(interSite, net);
        // What a reader adds going down: the totals above net assets and the lines between
        // the last of them and net assets.
        double added = figure(fixed) + figure(current) + figure(longTerm);
        for (int r = longTerm + 1; r < net; ++r)
            if (!report.CellText(kBalanceSheet, r, c.text).empty()) added += figure(r);
        EXPECT_NEAR(added, figure(net), 0.005);
        EXPECT_NEAR(figure(net) + figure(capital), 0, 0.005);
        // Nothing below capital and reserves holds a figure.
        for (int r = capital + 1; r <= 250; ++r)
            EXPECT_EQ(figure(r), 0) << report.CellText(kBalanceSheet, r, c.text) << " row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DemoBalanceSheet, ::testing::Values("Standard", "Dravel", "Tolverin"),
                         [](const auto& info) { return std::string(info.param); });

// A department the consolidation takes prints figures of one site or the other: none is a
// page of column headings alone.
class DemoConsolidation : public RootTest {};

TEST_F(DemoConsolidation, TakesOnlyDepartmentsWithFigures) {
    const std::string company = CopyGeneratedDemo(root);
    Book param;
    param.ReadFile(company + "maparam.vts");
    Book reports[2];
    for (int s = 0; s < 2; ++s) reports[s].ReadFile(company + "site" + std::to_string(s + 1) + "/mareport.vts");
    const mr::Columns& c = mr::StandardColumns;
    for (int d = 1; d <= mr::kReportSheets; ++d) {
        bool figures = false;
        for (const Book& report : reports)
            for (int r = mr::kFirstLineRow; r <= 250 && !figures; ++r)
                figures = report.CellNumber(d, r, c.ytdActual) != 0 || report.CellNumber(d, r, c.ytdBudget) != 0;
        const bool consolidated = CellText(param, maparam::DepartmentTable.Consolidate(d)) == "Y";
        EXPECT_EQ(consolidated, figures) << reports[0].SheetName(d);
    }
}

}  // namespace
}  // namespace corvanel::test
