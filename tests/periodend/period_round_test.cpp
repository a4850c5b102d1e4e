// Whole rounds on a company made from the templates: what the period end refuses, and that
// the files it leaves are the ones they must be.
#include <gtest/gtest.h>

#include <QString>

#include <fstream>
#include <map>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "periodend/month_end.h"
#include "round_fixture.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "viewing/drill_down.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// After period 12's month end the period reads 1 again: a Generate then would file the new
// January over the closing year's January, which the year end rolls into last year.
TEST_F(RoundTest, GenerateIsRefusedWhileTheYearEndIsDue) {
    MakeCompany("Standard", 2, 12);
    Generate();
    MonthEnd();
    ASSERT_EQ(CellTextOf(co + "maparam.vts", maparam::YearEndDue), "Y");
    const CellValues closed = SiteValues();

    answers.shown.clear();
    GenerateBooks books;
    GenerateAccounts(books.run);
    EXPECT_TRUE(answers.Saw("Generate Management Accounts: The year end is due - run Year End "
                            "before generating the accounts of the new year."))
        << answers.All();
    EXPECT_FALSE(answers.Saw("Accounts Successfully Generated"));
    EXPECT_EQ(Compare(closed, SiteValues()), "");

    // Once the year end has run, the new January goes into the new year.
    YearEnd();
    Generate();
    // The closed year's months, the one generated at period 12 included, are last year's.
    const CellValues now = SiteValues();
    int months = 0;
    for (const auto& [key, value] : closed) {
        const std::string prefix = "site1/mahist.vts 1!";
        if (key.rfind(prefix, 0) != 0) continue;
        const std::size_t c = key.find('C', prefix.size());
        const int col = std::stoi(key.substr(c + 1));
        if (col < mahist::MonthCol(1) || col > mahist::MonthCol(12)) continue;
        const std::string moved = "site1/mahist.vts 2!" + key.substr(prefix.size());
        EXPECT_EQ(now.count(moved) ? now.at(moved) : "(empty)", value) << moved;
        ++months;
    }
    EXPECT_GT(months, 12);
}


// A restore gives back every cell of the site workbooks as they were at the backup, the
// nominal database's month movements included, after a month end and a Generate of the next
// month have changed them all.
TEST_F(RoundTest, RestoreGivesBackEveryCellOfTheBackup) {
    MakeCompany("Standard", 2, 6);
    Generate();
    const CellValues atBackup = SiteValues();
    Backup();
    MonthEnd();
    Generate();
    ASSERT_NE(Compare(atBackup, SiteValues()), "");
    Restore();
    EXPECT_EQ(Compare(atBackup, SiteValues()), "");
}

// Names are text wherever they reach a cell: a name like a number keeps its zero, one like
// a formula is no formula, and neither stops the company's own backup from being restored.
TEST_F(RoundTest, NamesLikeNumbersOrFormulasComeBackAsText) {
    MakeCompany("Standard", 2, 6);
    Generate();
    for (const std::string name : {"0123", "=Motors", "=I7"}) {
        SCOPED_TRACE(name);
        SetParamText(maparam::CompanyName, name);
        WithBook(root.File("macomp.vts"),
                 [&](Book& reg) { SetCellText(reg, macomp::CompanyTable.Name(1), name); });
        Session().CompanyName = name;
        Backup();
        Restore();
        Book reg;
        reg.ReadFile(root.File("macomp.vts"));
        const Value stored = CellValue(reg, macomp::CompanyTable.Name(1));
        EXPECT_TRUE(stored.IsText()) << ValueToText(stored);
        EXPECT_EQ(ValueToText(stored), name);
        EXPECT_FALSE(CellIsFormula(reg, macomp::CompanyTable.Name(1)));
        const std::string title = QString::fromStdString(name).toUpper().toStdString() + " - SITE A";
        EXPECT_EQ(CellTextOf(SiteFile(1, "madata.vts"), madata::Title), title);
        EXPECT_EQ(Session().CompanyName, name);
    }
}


// A journal of one month: in the next month the report's month reverses it, and so must the
// nominal database's month movement that the drill-down shows, line for line.
TEST_F(RoundTest, DrillDownMonthTiesWithTheReportAfterAJournalMonth) {
    MakeCompany("Standard", 2, 6);
    Generate();
    int row = 0, ma = 0;
    WithBook(SiteFile(1, "madbase.vts"), [&](Book& d) {
        for (int r = madbase::kFirstRecordRow; r < madbase::kFirstRecordRow + 50 && !row; ++r) {
            const double code = CellNumber(d, madbase::Record(r, madbase::rec::MaCode));
            if (code > 0 && code < madata::kFirstBalanceSheetRow) {
                row = r;
                ma = static_cast<int>(code);
                SetCellNumber(d, madbase::Record(r, madbase::rec::Journal), 40);
            }
        }
    });
    ASSERT_GT(row, 0) << "a record of a profit-and-loss line";
    Generate();
    EXPECT_EQ(CellNumberOf(SiteFile(1, "madbase.vts"), madbase::Record(row, madbase::rec::Journal)), 40);
    MonthEnd();
    Generate();

    Book dbase, data;
    dbase.ReadFile(SiteFile(1, "madbase.vts"));
    data.ReadFile(SiteFile(1, "madata.vts"));
    const int records = static_cast<int>(CellNumber(dbase, madbase::RecordCount));
    std::map<int, double> movements;
    for (int r = madbase::kFirstRecordRow; r < madbase::kFirstRecordRow + records; ++r)
        movements[static_cast<int>(CellNumber(dbase, madbase::Record(r, madbase::rec::MaCode)))] +=
            CellNumber(dbase, madbase::Record(r, madbase::rec::MonthMovement));
    ASSERT_TRUE(movements.count(ma));
    EXPECT_NEAR(movements[ma], -40, 1e-9) << "the journal is reversed";
    for (const auto& [line, movement] : movements) {
        if (line <= 0 || line >= madata::kFirstBalanceSheetRow) continue;
        EXPECT_NEAR(CellNumber(data, madata::MaCell(line, madata::ma::Month)), movement, 1e-9)
            << "MA line " << line;
    }
}


// A roll that fails after its backup was written does not claim that nothing was written: it
// says the backup has been kept, and the backup and its dates are there.
TEST_F(RoundTest, AStoppedMonthEndSaysItsBackupHasBeenKept) {
    MakeCompany("Standard", 2, 6);
    Generate();
    std::ofstream(SiteFile(2, "mareport.vts"), std::ios::trunc) << "damaged";
    const CellValues before = SiteValuesExcept("site2/mareport.vts");
    answers.shown.clear();
    corvanel::MonthEnd(PeriodBooks(), PeriodServices());
    EXPECT_TRUE(answers.Saw("Month-End: Month end was stopped (site Site B): "))
        << answers.All();
    EXPECT_TRUE(answers.Saw(" - no figure of the company has been rolled; the backup made before "
                            "it (into " + archives + ") has been kept."))
        << answers.All();
    EXPECT_FALSE(answers.Saw("no file of the company has been changed")) << answers.All();
    EXPECT_EQ(CellNumberOf(co + "madate.vts", madate::CurrentPeriod), 6);
    EXPECT_NE(CellTextOf(co + "maparam.vts", maparam::LastBackupDate), "");
    EXPECT_EQ(Compare(before, SiteValuesExcept("site2/mareport.vts")), "");
}


// The Tolverin month end empties the movements and keeps last month's codes and balances
// beside the records: the drill-down's month is the balance to date less last month's, not
// the year to date.
TEST_F(RoundTest, TolverinDrillDownMonthComesFromLastMonthsBalances) {
    MakeCompany("Tolverin", 2, 6);
    Generate();
    MonthEnd();
    Generate();  // the same balances again: no movement in the month
    Book dbase;
    dbase.ReadFile(SiteFile(1, "madbase.vts"));
    std::map<int, int> lines;  // MA code -> records with a balance
    const int records = static_cast<int>(CellNumber(dbase, madbase::RecordCount));
    for (int r = madbase::kFirstRecordRow; r < madbase::kFirstRecordRow + records; ++r)
        if (CellNumber(dbase, madbase::Record(r, madbase::rec::BalanceToDate)) != 0)
            ++lines[static_cast<int>(CellNumber(dbase, madbase::Record(r, madbase::rec::MaCode)))];
    ASSERT_FALSE(lines.empty());
    for (const auto& [ma, count] : lines) {
        Book list;
        const int listed = drill::FillList(list, dbase, ma);
        ASSERT_GE(listed, count) << "MA line " << ma;
        int withBalance = 0;
        for (int row = 1; row <= listed; ++row) {
            EXPECT_NEAR(list.CellNumber(1, row, 3), 0, 1e-9) << "MA line " << ma << " row " << row;
            if (list.CellNumber(1, row, 4) != 0) ++withBalance;
        }
        EXPECT_EQ(withBalance, count) << "MA line " << ma;
    }
}

}  // namespace
}  // namespace corvanel::test
