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
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/schedule_lines.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

using madata::kChecks;
using madata::kControls;
using madata::kData;
using madata::MaCell;
using madata::ShCell;
namespace ma = madata::ma;
namespace sh = madata::sh;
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
constexpr int kDebtorsBf = madata::ScheduleFirstRow(9), kDebtorsName = madata::ScheduleUseRow(9);
// The closing lines, which the schedule controls compare with the ledger.
constexpr int kDebtorsCf = kDebtorsBf + mahead::kClosingScheduleLine;
constexpr int kCreditorsCf = madata::ScheduleFirstRow(16) + mahead::kClosingScheduleLine;
constexpr int kDebtorsControl = 4;  // the fourth schedule control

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
        data.ReadFile(folder + "madata.vts");
    }

    // What a Generate run does with the site's books, in its order: balances into the
    // records, the per-line totals into the data workbook, the template formulas spread.
    void Generate(const std::vector<Record>& records) {
        int row = madbase::kFirstRecordRow;
        for (const Record& r : records) {
            SetCellText(dbase, madbase::Record(row, madbase::rec::Code), r.code);
            if (r.ma) SetCellNumber(dbase, madbase::Record(row, madbase::rec::MaCode), r.ma);
            if (r.sh) SetCellNumber(dbase, madbase::Record(row, madbase::rec::ShCode), r.sh);
            SetCellNumber(dbase, madbase::Record(row, madbase::rec::Balance), r.balance);
            ++row;
        }
        dbase.SetActiveSheet(kRecords);
        const int first = madbase::kFirstRecordRow;
        const int from = madbase::rec::BalanceToDate, to = madbase::rec::Check;
        dbase.CopyRange(first, from, first, to, madbase::kRecordTemplateRow,
                        madbase::RecordTemplate(from).col, madbase::kRecordTemplateRow,
                        madbase::RecordTemplate(to).col);
        if (row > first + 1) dbase.CopyRange(first + 1, from, row - 1, to, first, from, first, to);
        SetCellNumber(dbase, madbase::RecordCount, CellNumber(dbase, madbase::LastRecord));
        dbase.Recalc();
        for (int r = madbase::kFirstListRow; r <= madbase::kLastMaRow; ++r)
            SetCellNumber(data, MaCell(r, ma::Ledger), CellNumber(dbase, madbase::MaTotal(r)));
        for (int r = madbase::kFirstListRow; r <= madbase::kLastShRow; ++r)
            SetCellNumber(data, ShCell(r, sh::Ledger), CellNumber(dbase, madbase::ShTotal(r)));
        Refill();
    }

    void Refill() {
        data.SetAutoRecalc(false);
        FillAndClearLines(data, kFillAllStages, {40, 60, 70}, {});
        data.SetAutoRecalc(true);
        data.Recalc();
    }

    double N(int row) const { return CellNumber(data, MaCell(row, ma::Total)); }
    double AccountsTotal() const {
        double t = 0;
        for (int r = madata::kFirstMaRow; r <= madata::kLastTrialBalanceRow; ++r) t += N(r);
        return t;
    }
    double ControlTotal() const {
        const int row = int(CellNumber(data, madata::ControlTotalRow));
        const auto& controls = madata::ControlTable;
        return CellNumber(data, controls.Difference(row - controls.headRow));
    }
    double Disagreements() const { return CellNumber(data, madata::ChecksFailing); }

    TestRoot root;
    Book dbase, data;
};

// A month's trial balance that balances: sales and salaries against the bank, debtors and
// creditors, with the debtors and creditors schedules fed from the same accounts.
std::vector<Record> BalancedMonth() {
    return {
        {"4000", kRetailSales, 0, -12000.55},
        {"7000", kSalaries, 0, 3000.30},
        {"1100", kTradeDebtors, kDebtorsCf, 5000.25},
        {"1200", kBank, 0, 7000},
        {"2100", kTradeCreditors, kCreditorsCf, -3000},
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
        if (c.manual) SetCellNumber(data, MaCell(c.row, ma::Manual), c.manual);
        SetCellNumber(data, MaCell(c.row, ma::LastMonth), c.lastMonth);
        SetCellNumber(data, MaCell(c.row, ma::BudgetBefore), c.budgetBefore);
        SetCellNumber(data, MaCell(c.row, ma::Budget), c.budget);
    }
    data.Recalc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_DOUBLE_EQ(CellNumber(data, MaCell(c.row, ma::Total)), c.n);
        EXPECT_DOUBLE_EQ(CellNumber(data, MaCell(c.row, ma::Month)), c.p);
        EXPECT_DOUBLE_EQ(CellNumber(data, MaCell(c.row, ma::BudgetToDate)), c.q);
        EXPECT_DOUBLE_EQ(CellNumber(data, MaCell(c.row, ma::MonthVariance)), c.m);
        EXPECT_DOUBLE_EQ(CellNumber(data, MaCell(c.row, ma::YtdVariance)), c.v);
    }
}

TEST_F(SiteData, TextTypedAsManualValueCountsAsNothing) {
    Generate({{"9000", kUnitsSold, 0, 7}});
    SetCellEntry(data, MaCell(kUnitsSold, ma::Manual), "n/a");
    SetCellEntry(data, ShCell(kDebtorsBf, sh::Entry), "see note");
    data.Recalc();
    EXPECT_EQ(CellNumber(data, MaCell(kUnitsSold, ma::Total)), 7);
    EXPECT_EQ(CellText(data, ShCell(kDebtorsBf, sh::Total)), "0");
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
    for (int n = 1; madata::CheckTable.Row(n) <= CellNumber(data, madata::LastCheckRow); ++n)
        EXPECT_EQ(CellText(data, madata::CheckTable.Hide(n)), "H") << madata::CheckTable.Row(n);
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
        SetCellNumber(data, madata::RoundingCode, c.roundingCode);
        Generate(month);
        EXPECT_NEAR(N(kInterSite), c.interSite, 1e-9);
        EXPECT_NEAR(N(kRounding), c.rounding, 1e-9);
        EXPECT_NEAR(AccountsTotal(), 0, 1e-9);
        EXPECT_EQ(Disagreements(), 1);
        EXPECT_NEAR(CellNumber(data, madata::CheckTable.Difference(1)), -(c.sales + 12000.55),
                    1e-9);
        EXPECT_NE(CellText(data, madata::CheckTable.PrintText(1)).find("DOES NOT AGREE"),
                  std::string::npos);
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
        SetCellNumber(data, madata::InterSiteCode, c.interSiteCode);
        if (!c.debtorsScheduleUsed) SetCellText(data, ShCell(kDebtorsName, sh::Use), "Not Used");
        std::vector<Record> month = BalancedMonth();
        month[0].balance += c.salesShift;
        Generate(month);
        if (c.scheduleAdjustment) {
            SetCellNumber(data, ShCell(kDebtorsCf, sh::Entry), c.scheduleAdjustment);
            data.Recalc();
        }
        EXPECT_DOUBLE_EQ(CellNumber(data, madata::ControlTable.Difference(kDebtorsControl)),
                         c.debtorsDifference);
        EXPECT_EQ(CellText(data, madata::ControlTable.Caption(kDebtorsControl)), "TRADE DEBTORS");
        EXPECT_DOUBLE_EQ(ControlTotal(), c.controlTotal);
        EXPECT_EQ(Disagreements(), c.disagreements);
    }
}

TEST_F(SiteData, ControlsDoNotCancelOut) {
    Generate(BalancedMonth());
    SetCellNumber(data, ShCell(kDebtorsCf, sh::Entry), 100);
    SetCellNumber(data, ShCell(kCreditorsCf, sh::Entry), -100);
    data.Recalc();
    EXPECT_EQ(ControlTotal(), 200);
}

TEST_F(SiteData, BalanceOnALineNotInUseIsReported) {
    std::vector<Record> month = BalancedMonth();
    month.push_back({"4500", kForecourtSales, 0, 75});
    month.push_back({"1201", kBank, 0, -75});
    Generate(month);
    ASSERT_EQ(CellText(data, MaCell(kForecourtSales, ma::Use)), "Not Used");
    EXPECT_EQ(N(kForecourtSales), 75);  // the line keeps its formulas while it holds a value
    EXPECT_EQ(Disagreements(), 1);
    // The disagreeing check is the one row the view shows, and its print text says so.
    int shown = 0;
    for (int n = 1; madata::CheckTable.Row(n) <= CellNumber(data, madata::LastCheckRow); ++n) {
        if (CellText(data, madata::CheckTable.Hide(n)) == "H") continue;
        ++shown;
        const std::string text = CellText(data, madata::CheckTable.PrintText(n));
        EXPECT_NE(text.find("DOES NOT AGREE - 75.00"), std::string::npos) << text;
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(SiteData, CaptionsAndControlCellsOfTheTemplate) {
    EXPECT_EQ(CellNumber(data, madata::RoundingCode), kRounding);
    EXPECT_EQ(CellNumber(data, madata::InterSiteCode), kInterSite);
    EXPECT_EQ(CellNumber(data, madata::Period), 1);
    EXPECT_FALSE(CellText(data, madata::PeriodCaption).empty());
    EXPECT_EQ(CellText(data, madata::ControlsTitle), "SCHEDULE CONTROLS:");
    EXPECT_EQ(CellText(data, madata::ControlsPrintArea), "A1:F105");
    EXPECT_EQ(CellNumber(data, madata::ControlTotalRow), 105);
    EXPECT_EQ(CellText(data, madata::ChecksPrintArea),
              "B1:E" + CellText(data, madata::LastCheckRow));
    // The template rows are what FillAndClearLines copies; the personnel lines keep theirs.
    for (int row : {madata::kMaTemplateRow, madata::kStatisticsTemplateRow, kDirectors,
                    madata::kLastPersonnelRow})
        for (int col : {ma::MonthVariance, ma::Total, ma::Month, ma::BudgetToDate, ma::YtdVariance})
            EXPECT_TRUE(data.CellIsFormula(kData, row, col)) << row << "," << col;
    EXPECT_TRUE(data.CellIsFormula(kData, madata::kShTemplateRow, sh::Total));
}

}  // namespace
}  // namespace corvanel::test
