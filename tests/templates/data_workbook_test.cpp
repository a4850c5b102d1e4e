// A site's data workbook as generation leaves it: nominal records with balances in the
// site's madbase.vts, their per-line totals carried into madata.vts, the template formulas
// spread down, and the figures, schedule controls and validation checks worked out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapping/fill_and_clear.h"
#include "platform/book.h"
#include "support/template_company.h"
#include "support/test_root.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

constexpr int kData = 1, kControls = 2, kChecks = 3;
using madbase::kRecords;

// MA rows of the template headings.
constexpr int kRetailSales = 122;      // new cars, first trading line
constexpr int kSalaries = 5;           // administration
constexpr int kTradeDebtors = 2298;
constexpr int kBank = 2300;
constexpr int kTradeCreditors = 2305;
constexpr int kInterSite = 2382;
constexpr int kRounding = 2386;
constexpr int kUnitsSold = 2405;       // statistics section 1
constexpr int kStaffNumbers = 2410;    // an "M" statistics line
constexpr int kDirectors = 3006;       // personnel, "M"
constexpr int kForecourtSales = 1742 - 90;  // department 19, not in use
// SH rows: the debtors schedule (section 9) and the creditors schedule (section 16).
constexpr int kDebtorsBf = 30 * 9 - 25, kDebtorsName = 30 * 9 - 26;
constexpr int kCreditorsBf = 30 * 16 - 25;
constexpr int kControlTotalRow = 105;
constexpr int kDebtorsControlRow = 8;  // fourth control

struct Record {
    std::string code;
    int ma = 0, sh = 0;
    double balance = 0;
};

class SiteData : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = MakeTemplateCompany(root, TemplateCompany{}) + "site1/";
        dbase.ReadFile(folder + "madbase.vts");
        madata.ReadFile(folder + "madata.vts");
    }

    // What a Generate run does with the site's books, in its order: balances into the
    // records, the per-line totals into the data workbook, the template formulas spread.
    void Generate(const std::vector<Record>& records) {
        int row = 5;
        for (const Record& r : records) {
            SetCellText(dbase, madbase::Record(row, madbase::rec::Code), r.code);
            if (r.ma) SetCellNumber(dbase, madbase::Record(row, madbase::rec::MaCode), r.ma);
            if (r.sh) SetCellNumber(dbase, madbase::Record(row, madbase::rec::ShCode), r.sh);
            SetCellNumber(dbase, madbase::Record(row, madbase::rec::Balance), r.balance);
            ++row;
        }
        dbase.SetActiveSheet(kRecords);
        dbase.CopyRange(5, 12, 5, 13, 2, 21, 2, 22);
        if (row > 6) dbase.CopyRange(6, 12, row - 1, 13, 5, 12, 5, 13);
        SetCellNumber(dbase, madbase::RecordCount, CellNumber(dbase, madbase::LastRecord));
        dbase.Recalc();
        for (int r = madbase::kFirstListRow; r <= madbase::kLastMaRow; ++r) madata.SetCellNumber(kData, r, 11, CellNumber(dbase, madbase::MaTotal(r)));
        for (int r = madbase::kFirstListRow; r <= madbase::kLastShRow; ++r) madata.SetCellNumber(kData, r, 30, CellNumber(dbase, madbase::ShTotal(r)));
        Refill();
    }

    void Refill() {
        madata.SetAutoRecalc(false);
        FillAndClearLines(madata, kFillAllStages, {40, 60, 70}, {});
        madata.SetAutoRecalc(true);
        madata.Recalc();
    }

    double N(int row) const { return madata.CellNumber(kData, row, 14); }
    double AccountsTotal() const {
        double t = 0;
        for (int r = 5; r <= 2399; ++r) t += N(r);
        return t;
    }
    double ControlTotal() const {
        return madata.CellNumber(kControls, int(madata.CellNumber(kControls, 7, 9)), 5);
    }
    double Disagreements() const { return madata.CellNumber(kChecks, 2, 9); }

    TestRoot root;
    Book dbase, madata;
};

// A month's trial balance that balances: sales and salaries against the bank, debtors and
// creditors, with the debtors and creditors schedules fed from the same accounts.
std::vector<Record> BalancedMonth() {
    return {
        {"4000", kRetailSales, 0, -12000.55},
        {"7000", kSalaries, 0, 3000.30},
        {"1100", kTradeDebtors, kDebtorsBf, 5000.25},
        {"1200", kBank, 0, 7000},
        {"2100", kTradeCreditors, kCreditorsBf, -3000},
    };
}

TEST_F(SiteData, LineFiguresByKindOfLine) {
    Generate({{"4000", kRetailSales, 0, -1500}, {"1100", kTradeDebtors, 0, 900},
              {"9000", kUnitsSold, 0, 7}, {"9100", kStaffNumbers, 0, 12},
              {"9200", kDirectors, 0, 2}});
    struct Case {
        int row;
        double manual, lastMonth, budgetBefore, budget;  // J, O, R, S
        double n, p, q, m, v;
    };
    const Case cases[] = {
        // A profit-and-loss line: cumulative, month = change since last month.
        {kRetailSales, 0, -1000, -2000, -900, -1500, -500, -2900, 400, 1400},
        // A balance-sheet line: balance, month = movement.
        {kTradeDebtors, 0, 1000, 0, 50, 900, -100, 50, -150, 850},
        // A statistics line: ledger plus manual value.
        {kUnitsSold, 3, 6, 8, 4, 10, 4, 12, 0, -2},
        // "M" lines hold month values: the month is the value itself, budget the month's.
        {kStaffNumbers, 0, 11, 10, 13, 12, 12, 13, -1, -1},
        {kDirectors, 1, 3, 0, 3, 3, 3, 3, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.manual) madata.SetCellNumber(kData, c.row, 10, c.manual);
        madata.SetCellNumber(kData, c.row, 15, c.lastMonth);
        madata.SetCellNumber(kData, c.row, 18, c.budgetBefore);
        madata.SetCellNumber(kData, c.row, 19, c.budget);
    }
    madata.Recalc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_DOUBLE_EQ(madata.CellNumber(kData, c.row, 14), c.n);
        EXPECT_DOUBLE_EQ(madata.CellNumber(kData, c.row, 16), c.p);
        EXPECT_DOUBLE_EQ(madata.CellNumber(kData, c.row, 17), c.q);
        EXPECT_DOUBLE_EQ(madata.CellNumber(kData, c.row, 13), c.m);
        EXPECT_DOUBLE_EQ(madata.CellNumber(kData, c.row, 22), c.v);
    }
}

TEST_F(SiteData, TextTypedAsManualValueCountsAsNothing) {
    Generate({{"9000", kUnitsSold, 0, 7}});
    madata.SetCellEntry(kData, kUnitsSold, 10, "n/a");
    madata.SetCellEntry(kData, kDebtorsBf, 31, "see note");
    madata.Recalc();
    EXPECT_EQ(madata.CellNumber(kData, kUnitsSold, 14), 7);
    EXPECT_EQ(madata.CellText(kData, kDebtorsBf, 32), "0");
}

TEST_F(SiteData, BalancedTrialBalanceGivesBalancedAccounts) {
    Generate(BalancedMonth());
    EXPECT_NEAR(AccountsTotal(), 0, 1e-9);
    EXPECT_EQ(N(kInterSite), 0);
    EXPECT_EQ(N(kRounding), 0);
    EXPECT_EQ(N(kTradeDebtors), 5000.25);
    EXPECT_EQ(ControlTotal(), 0);
    EXPECT_EQ(Disagreements(), 0);
    // Every check row agrees, so the view hides them all.
    for (int r = 3; r <= madata.CellNumber(kChecks, 4, 9); ++r)
        EXPECT_EQ(madata.CellText(kChecks, r, 6), "H") << r;
}

// A site whose mapped balances do not total zero (its share of a group trial balance, or
// codes mapped to statistics lines): the pounds go to the inter-site line, the pence to
// the rounding line, and the accounts still total zero. The profit check compares what the
// site mapped, before the difference is posted, so it shows the difference.
TEST_F(SiteData, DifferenceGoesToInterSiteAndRoundingLines) {
    struct Case {
        double sales;           // instead of -12000.55
        double roundingCode;    // Y2
        double interSite, rounding;
    };
    const Case cases[] = {
        {-12000.55 + 12.50, kRounding, -12, -0.5},
        {-12000.55 - 3, kRounding, 3, 0},
        {-12000.55 - 0.07, kRounding, 0, 0.07},
        {-12000.55 + 12.50, 0, -12.5, 0},  // no rounding line: all to inter-site
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sales);
        SetUp();
        std::vector<Record> month = BalancedMonth();
        month[0].balance = c.sales;
        madata.SetCellNumber(kData, 2, 25, c.roundingCode);
        Generate(month);
        EXPECT_NEAR(N(kInterSite), c.interSite, 1e-9);
        EXPECT_NEAR(N(kRounding), c.rounding, 1e-9);
        EXPECT_NEAR(AccountsTotal(), 0, 1e-9);
        EXPECT_EQ(Disagreements(), 1);
        EXPECT_NEAR(madata.CellNumber(kChecks, 3, 5), -(c.sales + 12000.55), 1e-9);
        EXPECT_NE(madata.CellText(kChecks, 3, 1).find("DOES NOT AGREE"), std::string::npos);
    }
}

TEST_F(SiteData, ControlsAndChecksRespondToDisagreements) {
    struct Case {
        const char* what;
        double scheduleAdjustment;  // manual entry on the debtors schedule
        bool debtorsScheduleUsed;
        double interSiteCode;       // Y3; 0 leaves a difference unabsorbed
        double salesShift;          // unbalances the trial balance
        double debtorsDifference, controlTotal, disagreements;
    };
    const Case cases[] = {
        {"agreeing", 0, true, kInterSite, 0, 0, 0, 0},
        {"schedule short", -250, true, kInterSite, 0, -250, 250, 2},
        {"schedule long", 40.5, true, kInterSite, 0, 40.5, 40.5, 2},
        {"schedule not in use", -250, false, kInterSite, 0, 0, 0, 0},
        {"no inter-site line", 0, true, 0, 20, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        madata.SetCellNumber(kData, 3, 25, c.interSiteCode);
        if (!c.debtorsScheduleUsed) madata.SetCellText(kData, kDebtorsName, 28, "Not Used");
        std::vector<Record> month = BalancedMonth();
        month[0].balance += c.salesShift;
        Generate(month);
        if (c.scheduleAdjustment) {
            madata.SetCellNumber(kData, kDebtorsBf + 1, 31, c.scheduleAdjustment);
            madata.Recalc();
        }
        EXPECT_DOUBLE_EQ(madata.CellNumber(kControls, kDebtorsControlRow, 5), c.debtorsDifference);
        EXPECT_EQ(madata.CellText(kControls, kDebtorsControlRow, 2), "TRADE DEBTORS");
        EXPECT_DOUBLE_EQ(ControlTotal(), c.controlTotal);
        EXPECT_EQ(Disagreements(), c.disagreements);
    }
}

TEST_F(SiteData, ControlsDoNotCancelOut) {
    Generate(BalancedMonth());
    madata.SetCellNumber(kData, kDebtorsBf + 1, 31, 100);
    madata.SetCellNumber(kData, kCreditorsBf + 1, 31, -100);
    madata.Recalc();
    EXPECT_EQ(ControlTotal(), 200);
}

TEST_F(SiteData, BalanceOnALineNotInUseIsReported) {
    std::vector<Record> month = BalancedMonth();
    month.push_back({"4500", kForecourtSales, 0, 75});
    month.push_back({"1201", kBank, 0, -75});
    Generate(month);
    ASSERT_EQ(madata.CellText(kData, kForecourtSales, 5), "Not Used");
    EXPECT_EQ(N(kForecourtSales), 75);  // the line keeps its formulas while it holds a value
    EXPECT_EQ(Disagreements(), 1);
    // The disagreeing check is the one row the view shows, and its print text says so.
    int shown = 0;
    for (int r = 3; r <= madata.CellNumber(kChecks, 4, 9); ++r) {
        if (madata.CellText(kChecks, r, 6) == "H") continue;
        ++shown;
        EXPECT_NE(madata.CellText(kChecks, r, 1).find("DOES NOT AGREE - 75.00"), std::string::npos)
            << madata.CellText(kChecks, r, 1);
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(SiteData, CaptionsAndControlCellsOfTheTemplate) {
    EXPECT_EQ(madata.CellNumber(kData, 2, 25), kRounding);
    EXPECT_EQ(madata.CellNumber(kData, 3, 25), kInterSite);
    EXPECT_EQ(madata.CellNumber(kData, 4, 25), 1);
    EXPECT_FALSE(madata.CellText(kData, 5, 25).empty());
    EXPECT_EQ(madata.CellText(kControls, 1, 2), "SCHEDULE CONTROLS:");
    EXPECT_EQ(madata.CellText(kControls, 5, 9), "A1:F105");
    EXPECT_EQ(madata.CellNumber(kControls, 7, 9), kControlTotalRow);
    EXPECT_EQ(madata.CellText(kChecks, 3, 9), "B1:E" + madata.CellText(kChecks, 4, 9));
    // The template rows are what FillAndClearLines copies; the personnel lines keep theirs.
    for (int row : {4, 2404, kDirectors, 3156})
        for (int col : {13, 14, 16, 17, 22})
            EXPECT_TRUE(madata.CellIsFormula(kData, row, col)) << row << "," << col;
    EXPECT_TRUE(madata.CellIsFormula(kData, 4, 32));
}

}  // namespace
}  // namespace corvanel::test
