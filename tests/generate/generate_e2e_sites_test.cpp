// Whole runs over companies of several sites, and Rebuild System after a user's change,
// checked in what each site stores. The figures are those of the Kerridge sample: cash at
// bank 1250.10, trade creditors -750.20, new car sales -1500.30, their cost 1000.40.
#include <gtest/gtest.h>

#include <cmath>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "generate/e2e_fixture.h"
#include "generate/rebuild.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

constexpr int kCashInHand = 2301;

struct Figure {
    int ma;
    double value;  // its ledger value and cumulative total this month
};

struct SiteExpect {
    std::vector<Record> records;        // the site's nominal records before the run
    std::vector<std::string> balances;  // their stored balances after it ("" none)
    std::vector<Figure> lines;
    double ledgerTotal;  // what the rounding and inter-site lines take back
    double grossProfit;  // the New Cars report's month figure and the site's profit
};

// A site left out of the run: inactive, nothing of it written.
const SiteExpect kLeftAlone = {{}, {}, {}, 0, 0};

// Codes go to the first active site that holds them; what a site does not map is handed
// on to the next active site. An inactive site takes no part: the first active site
// looks up the whole trial balance, and a trailing inactive site does not count as the
// last one.
TEST_F(EndToEndTest, CodesHandedOnFromSiteToSiteAreStoredWhereTheyAreMapped) {
    MakeCompany({{"North"}, {"South"}, {"West"}});
    SetPeriod(kPeriod);
    UseSample("kerridge.csv");
    struct Case {
        const char* what;
        SiteExpect sites[3];
    };
    // Maps the cash and the creditors, hands the sales and their cost on.
    const SiteExpect cashAndCreditors = {
        {{"1000", "2300"}, {"2100", "2305"}},
        {"1250.1", "-750.2"},
        {{kBank, 1250.10}, {kCreditors, -750.20}, {kRetailSales, 0}},
        1250.10 - 750.20,
        0};
    const std::vector<Case> cases = {
        {"site 2 maps the sales (its own cash record is never offered) and hands the cost on",
         {cashAndCreditors,
          {{{"4000", "122"}, {"1000", "2301"}},
           {"-1500.3", ""},
           {{kRetailSales, -1500.30}, {kCashInHand, 0}, {kCostOfRetail, 0}},
           -1500.30,
           1500.30},
          {{{"5000", "133"}},
           {"1000.4"},
           {{kCostOfRetail, 1000.40}, {kRetailSales, 0}},
           1000.40,
           -1000.40}}},
        {"site 2 maps the rest, site 3 takes nothing",
         {cashAndCreditors,
          {{{"4000", "122"}, {"1000", "2301"}, {"5000", "133"}},
           {"-1500.3", "", "1000.4"},
           {{kRetailSales, -1500.30}, {kCashInHand, 0}, {kCostOfRetail, 1000.40}},
           -1500.30 + 1000.40,
           1500.30 - 1000.40},
          {{{"5000", "134"}}, {""}, {{kCostOfRetail + 1, 0}}, 0, 0}}},
        {"site 1 inactive: site 2 looks up the whole trial balance",
         {kLeftAlone,
          {{{"2100", "2305"}, {"1000", "2300"}, {"4000", "122"}},
           {"-750.2", "1250.1", "-1500.3"},
           {{kBank, 1250.10}, {kCreditors, -750.20}, {kRetailSales, -1500.30}},
           1250.10 - 750.20 - 1500.30,
           1500.30},
          {{{"5000", "133"}}, {"1000.4"}, {{kCostOfRetail, 1000.40}}, 1000.40, -1000.40}}},
        {"site 3 inactive: site 2 is the last and maps the rest",
         {cashAndCreditors,
          {{{"4000", "122"}, {"5000", "133"}},
           {"-1500.3", "1000.4"},
           {{kRetailSales, -1500.30}, {kCostOfRetail, 1000.40}},
           -1500.30 + 1000.40,
           1500.30 - 1000.40},
          kLeftAlone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> written;
        for (int site = 1; site <= 3; ++site) {
            const SiteExpect& e = c.sites[site - 1];
            const bool active = !e.records.empty();
            FreshSite(site);
            SetParam(maparam::SiteTable.Active(site), active ? "Y" : "N");
            if (active) {
                PutRecords(site, e.records);
                written.push_back(company.sites[site - 1].name);
            }
        }
        EXPECT_EQ(RunToSuccess(), written);

        for (int site = 1; site <= 3; ++site) {
            SCOPED_TRACE("site " + std::to_string(site));
            const SiteExpect& e = c.sites[site - 1];
            if (e.records.empty()) {
                for (const char* name : {"madbase.vts", "madata.vts", "mahist.vts"})
                    EXPECT_TRUE(Bytes(SiteFile(site, name)) == Bytes(root.File(name))) << name;
                EXPECT_TRUE(Bytes(SiteFile(site, "mareport.vts")) ==
                            Bytes(root.File("mareport1.vts")));
                continue;
            }
            Book dbase;
            dbase.ReadFile(SiteFile(site, "madbase.vts"));
            for (std::size_t i = 0; i < e.balances.size(); ++i)
                EXPECT_EQ(CellText(dbase, madbase::Record(madbase::kFirstRecordRow + static_cast<int>(i),
                                                          madbase::rec::Balance)),
                          e.balances[i])
                    << e.records[i].code;
            const StoredMonth month = ReadMonth(site);
            EXPECT_EQ(CellNumber(month.data, madata::Period), kPeriod);  // the month was filed
            for (const Figure& f : e.lines) {
                SCOPED_TRACE(f.ma);
                EXPECT_NEAR(month.Data(f.ma, kLedgerCol), f.value, 1e-9);
                EXPECT_NEAR(month.Data(f.ma, kCumulativeCol), f.value, 1e-9);
                EXPECT_NEAR(month.History(f.ma), f.value, 1e-9);
            }
            const double balancing = month.Data(kRounding, kCumulativeCol) +
                                     month.Data(kInterSite, kCumulativeCol);
            EXPECT_NEAR(balancing, -e.ledgerTotal, 1e-6);
            // The validation's profit check compares what the site mapped before that
            // posting: a site whose share does not balance shows its difference.
            const madata::Checks& checks = madata::CheckTable;
            EXPECT_NEAR(CellNumber(month.data, checks.Amount(kProfitCheck)), e.grossProfit, 1e-6);
            EXPECT_NEAR(CellNumber(month.data, checks.Difference(kProfitCheck)), -e.ledgerTotal, 1e-6);
            EXPECT_EQ(CellNumber(month.data, checks.Disagrees(kProfitCheck)),
                      std::fabs(e.ledgerTotal) > 0.005 ? 1 : 0)
                << CellText(month.data, checks.PrintText(kProfitCheck));
            EXPECT_NEAR(ReportFigure(month.report, kNewCarsSheet, kGrossProfit, kMonthActual),
                        e.grossProfit, 1e-6);
        }
    }
}

// Systems S and E: the samples hold a column per site, and each site stores its own. The
// rows are MA lines: 10 and 11 (staff welfare, advertising) and 20 (rates) of
// Administration, and row 30, which carries no line.
TEST_F(EndToEndTest, DirectSystemsStoreEachSitesOwnColumn) {
    MakeCompany({{"North"}, {"South"}});
    SetPeriod(kPeriod);
    const std::vector<Figure> northLines = {
        {10, 1250.10}, {11, -750.20}, {20, -1500.30}, {30, 1000.40}};
    const std::vector<Figure> southLines = {{10, 500}, {11, -200}, {20, -300}, {30, 0}};
    for (const auto& [system, file] : {std::pair{"S", "kerridge-si.txt"}, {"E", "excel.xlsx"}}) {
        SCOPED_TRACE(system);
        for (int site = 1; site <= 2; ++site) FreshSite(site);
        Session().SystemCode = system;
        UseSample(file);
        RunToSuccess();
        for (int site = 1; site <= 2; ++site) {
            SCOPED_TRACE("site " + std::to_string(site));
            const StoredMonth month = ReadMonth(site);
            double administration = 0;
            for (const Figure& f : site == 1 ? northLines : southLines) {
                SCOPED_TRACE(f.ma);
                EXPECT_NEAR(month.Data(f.ma, kDirectCol), f.value, 1e-9);
                EXPECT_NEAR(month.Data(f.ma, kCumulativeCol), f.value, 1e-9);
                EXPECT_NEAR(month.History(f.ma), f.value, 1e-9);
                if (f.ma < kTotalAdministration) administration += f.value;
            }
            // Credits read as positive in the report.
            EXPECT_NEAR(ReportFigure(month.report, kAdministrationSheet, 10, kMonthActual),
                        -(site == 1 ? 1250.10 : 500), 1e-6);
            EXPECT_NEAR(ReportFigure(month.report, kAdministrationSheet, kTotalAdministration,
                                     kMonthActual),
                        -administration, 1e-6);
        }
    }
}

// A month generated, the period moved on and the next month generated; the user then
// enters a budget. Rebuild takes last month's figures from the history the first run
// filed and the budget from the budget year, and the report follows; the ledger figures
// of the month stay as generated.
TEST_F(EndToEndTest, RebuildAfterAChangeBringsTheReportInLine) {
    Session().SystemCode = "K";
    PutRecords(1, {{"1000", "2300"}, {"2100", "2305"}, {"4000", "122"}, {"5000", "133"}});
    SetPeriod(kPeriod - 1);
    WriteTrialBalance("1000,Cash at bank,1000.00\r\n4000,New car sales,-1000.00\r\n");
    RunToSuccess();
    SetPeriod(kPeriod);
    UseSample("kerridge.csv");
    RunToSuccess();

    const std::string hist = SiteFile(1, "mahist.vts");
    EXPECT_EQ(CellNumberOf(hist, mahist::Month(mahist::kCurrentYear, kRetailSales, kPeriod - 1)), -1000);
    {
        const StoredMonth before = ReadMonth(1);
        EXPECT_NEAR(ReportFigure(before.report, kNewCarsSheet, kRetailSales, kMonthActual),
                    1500.30, 1e-6);
        EXPECT_EQ(ReportFigure(before.report, kNewCarsSheet, kRetailSales, kMonthBudget), 0);
    }
    // The budget of the sales line: 1400.00 a month, entered as credits.
    WithBook(hist, [](Book& b) {
        for (int month = 1; month <= 12; ++month)
            b.SetCellNumber(5, kRetailSales, 4 + month, -1400);
    });

    Book date, param, data, histBook, report;
    EXPECT_EQ(RebuildSystem({date, param, data, histBook, report}),
              std::vector<std::string>{"North"});
    dialogs.Verify();

    const StoredMonth after = ReadMonth(1);
    EXPECT_EQ(after.Data(kRetailSales, kPreviousCol), -1000);
    EXPECT_EQ(after.Data(kBank, kPreviousCol), 1000);
    EXPECT_NEAR(after.Data(kRetailSales, kCumulativeCol), -1500.30, 1e-9);
    EXPECT_NEAR(after.History(kRetailSales), -1500.30, 1e-9);
    struct Expect { int ma, col; double value; };
    const Expect expects[] = {
        {kRetailSales, kMonthActual, 1500.30 - 1000},
        {kRetailSales, kMonthBudget, 1400},
        {kRetailSales, kYearToDate, 1500.30},
        {kRetailSales, kYearToDateBudget, 1400 * kPeriod},
        {kGrossProfit, kMonthActual, 1500.30 - 1000 - 1000.40},
        {kGrossProfit, kYearToDate, 1500.30 - 1000.40},
    };
    for (const Expect& e : expects)
        EXPECT_NEAR(ReportFigure(after.report, kNewCarsSheet, e.ma, e.col), e.value, 1e-6)
            << "line " << e.ma << " column " << e.col;
}

}  // namespace
}  // namespace corvanel::test
