// Whole Generate Accounts runs over companies made from the installed templates, checked in
// what the sites store: the month in madata.vts, its column of mahist.vts and the report in
// mareport.vts. Every sample trial balance holds the same four accounts: cash at bank
// 1250.10 debit, trade creditors 750.20 credit, new car sales 1500.30 credit and their cost
// 1000.40 debit; the figures below are those of the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generate/e2e_fixture.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

// The direct systems' samples give the lines by row: cash on MA line 10, creditors on 11,
// sales on 20 (all Administration lines of the template) and the cost on row 30, which
// carries no line.
constexpr int kDirectCash = 10, kDirectCreditors = 11, kDirectSales = 20, kDirectCost = 30;

enum class Road { Lookup, Matrix, Direct };

struct SystemCase {
    std::string system, file;
    Road road;
    std::vector<std::string> codes;  // as the parser gives them: cash, creditors, sales, cost
};

std::string Label(const SystemCase& c) { return c.system + " " + c.file; }

const std::vector<SystemCase>& SystemCases() {
    static const std::vector<SystemCase> cases = {
        {"K", "kerridge.csv", Road::Lookup, {"1000", "2100", "4000", "5000"}},
        {"F", "darts.txt", Road::Lookup, {"1000", "2100", "4000", "5000"}},
        {"D", "datawork.txt", Road::Lookup, {"0100", "2100", "4000", "5000"}},
        {"B", "bmw.csv", Road::Lookup, {"10000", "21000", "40000", "50000"}},
        {"M", "mercedes.csv", Road::Lookup, {"100000", "210000", "400000", "500000"}},
        {"A", "adp.csv", Road::Lookup, {"1000", "2100", "4000", "5000"}},
        {"L", "elite.csv", Road::Lookup, {"1000", "2100", "4000", "5000"}},
        {"G", "global.csv", Road::Lookup, {"A1000", "L2100", "S4000", "C5000"}},
        {"X", "special.txt", Road::Lookup, {"1000", "2100", "4000", "5000"}},
        {"P", "axapta.csv", Road::Lookup, {"10100", "21000", "40000", "50000"}},
        {"I", "kerridge-ir.csv", Road::Lookup,
         {"100001000", "100002100", "110004000", "110005000"}},
        // Excel dropped the leading zero of 0100; the code length of the settings puts it back.
        {"C", "pinnacle.xlsx", Road::Lookup, {"0100", "2100", "4000", "5000"}},
        {"N", "navigator.csv", Road::Lookup, {"1000", "2100", "4000", "5000"}},
        {"SP", "sap.txt", Road::Lookup, {"0000100000", "0000210000", "0000400000", "0000500000"}},
        {"EG", "ego.csv", Road::Lookup, {"1000", "2100", "4000", "5000"}},
        {"IR", "kerridge-ir2012.csv", Road::Matrix, {}},
        {"SA", "sage.csv", Road::Lookup, {"0010", "2100", "4000", "5000"}},
        {"S", "kerridge-si.txt", Road::Direct, {}},
        {"E", "excel.xlsx", Road::Direct, {}},
    };
    return cases;
}

class SystemsEndToEnd : public EndToEndTest {};

TEST_F(SystemsEndToEnd, EachSystemsSampleReachesTheStoredMonth) {
    RegisterMatrix(StandardMatrix());
    SetCodeLength("C", "4");
    for (const SystemCase& c : SystemCases()) {
        SCOPED_TRACE(Label(c));
        FreshSite(1);
        Session().SystemCode = c.system;
        UseSample(c.file);
        if (c.road == Road::Lookup)
            PutRecords(1, {{c.codes[0], "2300"}, {c.codes[1], "2305"}, {c.codes[2], "122"},
                           {c.codes[3], "133"}});
        RunToSuccess();

        const StoredMonth month = ReadMonth(1);
        const bool direct = c.road == Road::Direct;
        // The mapped systems' ledger values go to column K, the direct ones' to L; the
        // other column is left empty.
        const int filled = direct ? kDirectCol : kLedgerCol;
        const int emptied = direct ? kLedgerCol : kDirectCol;
        struct Expect { int ma; double value; };
        const std::vector<Expect> lines =
            direct ? std::vector<Expect>{{kDirectCash, 1250.10}, {kDirectCreditors, -750.20},
                                         {kDirectSales, -1500.30}, {kDirectCost, 1000.40}}
                   : std::vector<Expect>{{kBank, 1250.10}, {kCreditors, -750.20},
                                         {kRetailSales, -1500.30}, {kCostOfRetail, 1000.40}};
        for (const Expect& e : lines) {
            SCOPED_TRACE(e.ma);
            EXPECT_NEAR(month.Data(e.ma, filled), e.value, 1e-9);
            EXPECT_TRUE(month.data.CellIsEmpty(1, e.ma, emptied));
            EXPECT_NEAR(month.Data(e.ma, kCumulativeCol), e.value, 1e-9);
            EXPECT_NEAR(month.History(e.ma), e.value, 1e-9);
        }
        // The validation sheet's first check: the profit of the profit-and-loss lines is
        // the profit of the balance sheet.
        EXPECT_NEAR(CellNumber(month.data, madata::CheckTable.Amount(kProfitCheck)), direct ? 0 : 1500.30 - 1000.40, 1e-6);
        EXPECT_EQ(CellNumber(month.data, madata::CheckTable.Disagrees(kProfitCheck)), 0) << CellText(month.data, madata::CheckTable.PrintText(kProfitCheck));
        // The report, credits read as positive: the direct samples' Administration lines
        // total -(1250.10 - 750.20 - 1500.30); the mapped ones' new car sales less their
        // cost make the gross profit.
        if (direct) {
            EXPECT_NEAR(ReportFigure(month.report, kAdministrationSheet, kTotalAdministration,
                                     kMonthActual),
                        -(1250.10 - 750.20 - 1500.30), 1e-6);
        } else {
            EXPECT_NEAR(ReportFigure(month.report, kNewCarsSheet, kTotalSales, kMonthActual),
                        1500.30, 1e-6);
            EXPECT_NEAR(ReportFigure(month.report, kNewCarsSheet, kGrossProfit, kMonthActual),
                        1500.30 - 1000.40, 1e-6);
            EXPECT_NEAR(ReportFigure(month.report, kNewCarsSheet, kGrossProfit, kYearToDate),
                        1500.30 - 1000.40, 1e-6);
        }
    }
}

// A one-site company whose cost of sales is mapped to a statistics line: the financial
// lines miss its 1000.40. The run says so, naming the inter-site line (maparam B19), and
// the stored month bears the message out: the inter-site and rounding lines take the
// difference, so the account lines still total zero.
TEST_F(EndToEndTest, MappingDifferenceIsReportedAndTakenByTheInterSiteLine) {
    constexpr int kStatistic = 2405;
    Session().SystemCode = "K";
    UseSample("kerridge.csv");
    PutRecords(1, {{"1000", "2300"}, {"2100", "2305"}, {"4000", "122"}, {"5000", "2405"}});
    RunToSuccess({{"The financial nominal codes of the trial balance total to £ -1000.40 - this "
                   "means that you may have financial nominal codes mapped to statistical MA "
                   "codes or statistical nominal codes mapped to financial MA codes - you need "
                   "to investigate the mapping for statistics to identify and correct this "
                   "situation - this balance has been mapped to MA code 2382 to force the "
                   "management accounts to balance",
                   "Mapping Error", Buttons::OK, Icon::Information}});

    const StoredMonth month = ReadMonth(1);
    EXPECT_NEAR(month.Data(kStatistic, kCumulativeCol), 1000.40, 1e-9);
    EXPECT_NEAR(month.History(kStatistic), 1000.40, 1e-9);
    EXPECT_NEAR(month.Data(kInterSite, kCumulativeCol), 1000, 1e-6);
    EXPECT_NEAR(month.Data(kRounding, kCumulativeCol), 0.40, 1e-6);
    double accounts = 0;
    for (int r = madata::kFirstMaRow; r <= madata::kLastTrialBalanceRow; ++r)
        accounts += month.Data(r, kCumulativeCol);
    EXPECT_NEAR(accounts, 0, 1e-6);
    // The validation's profit check sees the difference the posting hides.
    EXPECT_EQ(CellNumber(month.data, madata::CheckTable.Disagrees(kProfitCheck)), 1) << CellText(month.data, madata::CheckTable.PrintText(kProfitCheck));
    EXPECT_NEAR(CellNumber(month.data, madata::CheckTable.Difference(kProfitCheck)), 1000.40, 1e-6);
    EXPECT_GE(CellNumber(month.data, madata::ChecksFailing), 1);
}

// "IR": the site's records are made afresh by every run from the registered matrix, with
// the descriptions of its account rows and the month movements of the file; a matrix
// registered again moves the lines at the next run.
TEST_F(EndToEndTest, RegisteredMatrixPlacesTheLinesOfSystemIR) {
    Session().SystemCode = "IR";
    UseSample("kerridge-ir2012.csv");
    // Last month's records of the site, which the run replaces.
    PutRecords(1, {{"4000", "122", 99}, {"9000", "2300"}});
    RegisterMatrix(StandardMatrix());
    RunToSuccess();

    struct Expect { std::string code, description; double ma, balance, movement; };
    const std::vector<Expect> records = {
        {"100001000", "Cash at bank", kBank, 1250.10, 250.10},
        {"100002100", "Trade creditors", kCreditors, -750.20, -250.20},
        {"110004000", "New car sales", kRetailSales, -1500.30, -500.30},
        {"110005000", "New car cost of sales", kCostOfRetail, 1000.40, 500.40},
    };
    Book dbase;
    dbase.ReadFile(SiteFile(1, "madbase.vts"));
    std::vector<std::string> stored;
    for (int r = 5; !dbase.CellIsEmpty(2, r, 5); ++r) stored.push_back(dbase.CellText(2, r, 5));
    std::vector<std::string> expectedCodes;
    for (const Expect& e : records) expectedCodes.push_back(e.code);
    EXPECT_EQ(stored, expectedCodes);
    for (int r = 5; r < 5 + static_cast<int>(records.size()); ++r) {
        const Expect& e = records[r - 5];
        SCOPED_TRACE(e.code);
        EXPECT_EQ(dbase.CellText(2, r, 6), e.description);
        EXPECT_EQ(dbase.CellNumber(2, r, 7), e.ma);
        EXPECT_NEAR(dbase.CellNumber(2, r, 10), e.balance, 1e-9);
        EXPECT_NEAR(dbase.CellNumber(2, r, 14), e.movement, 1e-9);
    }
    StoredMonth month = ReadMonth(1);
    EXPECT_NEAR(month.Data(kRetailSales, kLedgerCol), -1500.30, 1e-9);
    EXPECT_NEAR(month.History(kCostOfRetail), 1000.40, 1e-9);
    EXPECT_NEAR(ReportFigure(month.report, kNewCarsSheet, kGrossProfit, kMonthActual),
                1500.30 - 1000.40, 1e-6);

    // The sales account now maps to fleet sales.
    MatrixCell moved = {"4000", "10", kFleetSales};
    std::vector<MatrixCell> matrix = StandardMatrix();
    for (MatrixCell& m : matrix)
        if (m.account == moved.account) m = moved;
    RegisterMatrix(matrix);
    RunToSuccess();
    month = ReadMonth(1);
    EXPECT_EQ(CellNumberOf(SiteFile(1, "madbase.vts"), madbase::Record(7, madbase::rec::MaCode)), kFleetSales);
    EXPECT_EQ(month.Data(kRetailSales, kCumulativeCol), 0);
    EXPECT_NEAR(month.Data(kFleetSales, kCumulativeCol), -1500.30, 1e-9);
    EXPECT_EQ(month.History(kRetailSales), 0);
    EXPECT_NEAR(month.History(kFleetSales), -1500.30, 1e-9);
    EXPECT_NEAR(ReportFigure(month.report, kNewCarsSheet, kGrossProfit, kMonthActual),
                1500.30 - 1000.40, 1e-6);
    EXPECT_EQ(ReportFigure(month.report, kNewCarsSheet, kRetailSales, kMonthActual), 0);
}

// "IR" over two sites: the first digit of a code is the site's number. North maps its own
// lines through the registered matrix and hands South's on; South places them through the
// same matrix under its own number.
TEST_F(EndToEndTest, RegisteredMatrixServesEachSiteUnderItsNumber) {
    MakeCompany({{"North"}, {"South"}});
    SetPeriod(kPeriod);
    Session().SystemCode = "IR";
    RegisterMatrix(StandardMatrix());
    WriteTrialBalance(
        "1,00,1000,Cash at bank,1250.10,250.10\r\n"
        "1,10,4000,New car sales,-1500.30,-500.30\r\n"
        "2,00,2100,Trade creditors,-750.20,-250.20\r\n"
        "2,10,5000,New car cost of sales,1000.40,500.40\r\n");
    EXPECT_EQ(RunToSuccess(), (std::vector<std::string>{"North", "South"}));

    struct Expect {
        int site;
        std::string code, description;
        int ma;
        double balance;
    };
    const Expect expects[] = {
        {1, "100001000", "Cash at bank", kBank, 1250.10},
        {1, "110004000", "New car sales", kRetailSales, -1500.30},
        {2, "200002100", "Trade creditors", kCreditors, -750.20},
        {2, "210005000", "New car cost of sales", kCostOfRetail, 1000.40},
    };
    for (int site = 1; site <= 2; ++site) {
        SCOPED_TRACE("site " + std::to_string(site));
        Book dbase;
        dbase.ReadFile(SiteFile(site, "madbase.vts"));
        std::vector<std::string> codes, wanted;
        namespace rec = madbase::rec;
        using madbase::Record;
        for (int r = madbase::kFirstRecordRow; r <= 20; ++r)
            if (!CellIsEmpty(dbase, Record(r, rec::Code))) codes.push_back(CellText(dbase, Record(r, rec::Code)));
        for (const Expect& e : expects)
            if (e.site == site) wanted.push_back(e.code);
        EXPECT_EQ(codes, wanted);
        EXPECT_EQ(CellNumber(dbase, madbase::UnmappedCount), 0);  // nothing left unmapped
        const StoredMonth month = ReadMonth(site);
        double ledger = 0;
        for (const Expect& e : expects) {
            if (e.site != site) continue;
            SCOPED_TRACE(e.code);
            for (int r = madbase::kFirstRecordRow; r <= 20; ++r)
                if (CellText(dbase, Record(r, rec::Code)) == e.code) {
                    EXPECT_EQ(CellText(dbase, Record(r, rec::Description)), e.description);
                    EXPECT_EQ(CellNumber(dbase, Record(r, rec::MaCode)), e.ma);
                    EXPECT_NEAR(CellNumber(dbase, Record(r, rec::Balance)), e.balance, 1e-9);
                }
            EXPECT_NEAR(month.Data(e.ma, kLedgerCol), e.balance, 1e-9);
            EXPECT_NEAR(month.History(e.ma), e.balance, 1e-9);
            ledger += e.balance;
        }
        // Each site's accounts are balanced on its inter-site and rounding lines; the
        // validation's profit check, made before that posting, shows the site's share.
        EXPECT_NEAR(month.Data(kInterSite, kCumulativeCol) + month.Data(kRounding, kCumulativeCol),
                    -ledger, 1e-6);
        EXPECT_NEAR(CellNumber(month.data, madata::CheckTable.Difference(kProfitCheck)), -ledger, 1e-6);
        EXPECT_EQ(CellNumber(month.data, madata::CheckTable.Disagrees(kProfitCheck)), 1) << CellText(month.data, madata::CheckTable.PrintText(kProfitCheck));
    }
}

}  // namespace
}  // namespace corvanel::test
