// The period-end operations on a company of each layout group, made from the templates and
// taken through real runs: every stored cell of every site's madbase, madata, mahist and
// mareport is compared with what it must be. Constant cells are worked out from the cells
// before the run by the roll's own rules; formula cells must hold what a fresh
// recalculation of the stored file gives (nothing stale is saved).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "platform/book_data.h"
#include "platform/fileio.h"
#include "round_fixture.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace ma = madata::ma;
namespace sh = madata::sh;
namespace rec = madbase::rec;

std::string Key(const std::string& label, int sheet, int row, int col) {
    return label + " " + std::to_string(sheet) + "!R" + std::to_string(row) + "C" + std::to_string(col);
}

std::string Text(const Value& v) { return (v.IsNumber() ? "n:" : "t:") + ValueToText(v); }

// The stored cells of a file: constants apart from formulas' values.
struct Stored {
    CellValues constants, all;
};
Stored Read(const std::string& path, const std::string& label) {
    Stored out;
    BookData data;
    fileio::ReadVts(path, data);
    for (std::size_t s = 0; s < data.sheets.size(); ++s)
        for (std::size_t c = 0; c < data.sheets[s].columns.size(); ++c)
            for (const auto& [row, cell] : data.sheets[s].columns[c]) {
                if (cell.value.IsEmpty() || (cell.value.IsText() && cell.value.text.empty())) continue;
                // A stored zero is the figure of an empty cell: the rolls copy either.
                if (!cell.IsFormula() && cell.value.IsNumber() && cell.value.number == 0) continue;
                const std::string key = Key(label, static_cast<int>(s) + 1, row, static_cast<int>(c) + 1);
                out.all[key] = Text(cell.value);
                if (!cell.IsFormula()) out.constants[key] = Text(cell.value);
            }
    return out;
}

// The formula cells whose stored value differs from a fresh recalculation of the file (the
// report read over the site's stored madata.vts).
std::string StaleFormulas(const std::string& folder, const std::string& name) {
    BookData stored;
    fileio::ReadVts(folder + name, stored);
    Book book, data;
    book.ReadFile(folder + name);
    if (name == "mareport.vts") {
        data.ReadFile(folder + "madata.vts");
        book.BindExternal("madata.vts", &data);
    }
    book.Recalc();
    std::string out;
    int n = 0;
    for (std::size_t s = 0; s < stored.sheets.size(); ++s)
        for (std::size_t c = 0; c < stored.sheets[s].columns.size(); ++c)
            for (const auto& [row, cell] : stored.sheets[s].columns[c]) {
                if (!cell.IsFormula()) continue;
                const Value now = book.CellValue(static_cast<int>(s) + 1, row, static_cast<int>(c) + 1);
                const bool same = now.kind == cell.value.kind &&
                                  (now.IsNumber() ? std::abs(now.number - cell.value.number) < 1e-6
                                                  : ValueToText(now) == ValueToText(cell.value));
                if (!same && n++ < 5)
                    out += name + " " + Key("", static_cast<int>(s) + 1, row, static_cast<int>(c) + 1) +
                           " stored " + ValueToText(cell.value) + ", recalculated " + ValueToText(now) + "\n";
            }
    return out;
}

// What the cells must be, built from the cells before the run.
class Expect {
public:
    Expect(const std::map<std::string, Stored>& before) : before_(before) {
        for (const auto& [label, s] : before) want.insert(s.constants.begin(), s.constants.end());
    }
    // Any value before the run, a formula's included.
    std::optional<std::string> Was(const std::string& label, int sheet, int row, int col) const {
        const auto& all = before_.at(label).all;
        const auto it = all.find(Key(label, sheet, row, col));
        if (it == all.end()) return std::nullopt;
        return it->second;
    }
    void Put(const std::string& label, int sheet, int row, int col, std::optional<std::string> v) {
        if (v && *v != "n:0") want[Key(label, sheet, row, col)] = *v;
        else want.erase(Key(label, sheet, row, col));
    }
    void Clear(const std::string& label, int sheet, int row1, int row2, int col1, int col2) {
        for (int c = col1; c <= col2; ++c)
            for (int r = row1; r <= row2; ++r) want.erase(Key(label, sheet, r, c));
    }
    // Values of a column before the run onto another, rows row1 to row2 (formulas as values).
    void Copy(const std::string& from, int fromSheet, int fromCol, const std::string& to, int toSheet,
              int toCol, int row1, int row2) {
        for (int r = row1; r <= row2; ++r) Put(to, toSheet, r, toCol, Was(from, fromSheet, r, fromCol));
    }
    CellValues want;

private:
    const std::map<std::string, Stored>& before_;
};

class LayoutTest : public RoundTest {
protected:
    const char* kFiles[4] = {"madbase.vts", "madata.vts", "mahist.vts", "mareport.vts"};
    std::string Label(int site, const std::string& name) const {
        return "site" + std::to_string(site) + "/" + name;
    }
    std::map<std::string, Stored> ReadAll() const {
        std::map<std::string, Stored> all;
        for (int site = 1; site <= siteCount; ++site)
            for (const char* name : kFiles) all[Label(site, name)] = Read(SiteFile(site, name), Label(site, name));
        return all;
    }
    CellValues Constants(const std::map<std::string, Stored>& all) const {
        CellValues out;
        for (const auto& [label, s] : all) out.insert(s.constants.begin(), s.constants.end());
        return out;
    }
    void ExpectFresh() const {
        for (int site = 1; site <= siteCount; ++site)
            for (const char* name : kFiles)
                EXPECT_EQ(StaleFormulas(co + "site" + std::to_string(site) + "/", name), "")
                    << "site " << site;
    }
    // Dravel's captions of madata from the company's madate.vts as it stands.
    void DravelCaptions(Expect& e, const std::string& data) const {
        Book date;
        date.ReadFile(co + "madate.vts");
        for (int i = 0; i <= 12; ++i) {
            const Value v = CellValue(date, madate::RollingLabel(i));
            const workbooks::Cell c = madata::RollingLabel(i);
            e.Put(data, c.sheet, c.row, c.col, v.IsEmpty() ? std::nullopt : std::optional<std::string>(Text(v)));
        }
        const std::string days = Text(CellValue(date, madate::DaysInMonth));
        const std::string toDate = Text(CellValue(date, madate::DaysToMonthEnd));
        e.Put(data, madata::DaysInMonth.sheet, madata::DaysInMonth.row, madata::DaysInMonth.col, days);
        e.Put(data, madata::DaysToMonthEnd.sheet, madata::DaysToMonthEnd.row, madata::DaysToMonthEnd.col, toDate);
        e.Put(data, madata::YearDaysLine.sheet, madata::YearDaysLine.row, madata::YearDaysLine.col, toDate);
    }
};

class Layouts : public LayoutTest, public ::testing::WithParamInterface<std::string> {};
class RestoredLayouts : public Layouts {};

constexpr int kPeriod = 6;

// The month end of period 6, then Generate of period 7 on the same trial balance.
TEST_P(Layouts, MonthEndThenGenerate) {
    const std::string layout = GetParam();
    MakeCompany(layout, 2, kPeriod);
    Generate();
    const auto before = ReadAll();
    MonthEnd();
    // The rolled workbooks agree with their own formulas as the month end leaves them.
    ExpectFresh();
    Generate();
    const std::string caption = CellTextOf(co + "madate.vts", madate::PeriodCaption);

    Expect e(before);
    const int p = kPeriod;
    for (int site = 1; site <= siteCount; ++site) {
        const std::string data = Label(site, "madata.vts"), hist = Label(site, "mahist.vts"),
                          dbase = Label(site, "madbase.vts");
        // The closed month's cumulative, and the same again for the new month's (same balances).
        e.Copy(data, 1, ma::Total, hist, mahist::kCurrentYear, mahist::MonthCol(p), 5, 3160);
        e.Copy(data, 1, ma::Total, hist, mahist::kCurrentYear, mahist::MonthCol(p + 1), 5, 3160);
        e.Copy(data, 1, ma::Total, data, 1, ma::LastMonth, 5, 3160);
        e.Copy(data, 1, ma::BudgetToDate, data, 1, ma::BudgetBefore, 5, 3160);
        e.Copy(hist, mahist::kBudget, mahist::MonthCol(p + 1), data, 1, ma::Budget, 5, 3160);
        e.Copy(hist, mahist::kLastYear, mahist::MonthCol(p + 1), data, 1, ma::LastYear, 5, 3160);
        e.Copy(hist, mahist::kLastYear, mahist::MonthCol(p), data, 1, ma::LastYearBefore, 5, 3160);
        e.Copy(hist, mahist::kLastYear, mahist::MonthCol(12), data, 1, ma::LastYearWhole, 5, 3160);
        if (layout != "Dravel") {
            e.Copy(hist, mahist::kLastYear, mahist::ScheduleMonthCol(p + 1), data, 1, sh::LastYear, 5, 6100);
            e.Copy(hist, mahist::kLastYear, mahist::ScheduleMonthCol(p), data, 1, sh::LastYearBefore, 5, 6100);
        }
        e.Put(data, 1, madata::Period.row, madata::Period.col, "n:" + std::to_string(p + 1));
        e.Put(data, 1, madata::PeriodCaption.row, madata::PeriodCaption.col, "t:" + caption);
        if (layout == "Dravel") {
            // The last twelve months move on by one; the newest is the closed month's.
            for (int col = madata::kFirstMonthTotalCol; col < madata::kLastMonthTotalCol; ++col)
                e.Copy(data, 1, col + 1, data, 1, col, 5, 6100);
            e.Copy(data, 1, sh::Total, data, 1, madata::kLastMonthTotalCol, 5, 6100);
            for (int col = madata::kOldestRollingCol; col < madata::kNewestRollingCol; ++col)
                e.Copy(data, 1, col + 1, data, 1, col, 5, 3160);
            e.Copy(data, 1, ma::Month, data, 1, madata::kNewestRollingCol, 5, madata::kFirstBalanceSheetRow - 1);
            e.Copy(data, 1, ma::Total, data, 1, madata::kNewestRollingCol, madata::kFirstBalanceSheetRow,
                   madata::kLastBalanceSheetRow);
            e.Copy(data, 1, ma::Month, data, 1, madata::kNewestRollingCol, madata::kLastBalanceSheetRow + 1, 3160);
            DravelCaptions(e, data);
            // The new month's cumulative takes the days to its end (J2950) that the roll wrote.
            const workbooks::Cell days = madata::YearDaysLine;
            e.Put(hist, mahist::kCurrentYear, days.row, mahist::MonthCol(p + 1),
                  e.want.count(Key(data, days.sheet, days.row, days.col))
                      ? std::optional<std::string>(e.want.at(Key(data, days.sheet, days.row, days.col)))
                      : std::nullopt);
        }
        // The records' balances to date (with their journals) become last month's; the
        // journals go; the same balances again make no month movement.
        const int records = static_cast<int>(CellNumberOf(SiteFile(site, "madbase.vts"), madbase::RecordCount));
        for (int r = 5; r < 5 + records; ++r) {
            e.Put(dbase, 2, r, rec::Journal, std::nullopt);
            if (layout == "Tolverin") {
                e.Put(dbase, 2, r, rec::LastMonthCode, e.Was(dbase, 2, r, rec::Code));
                e.Put(dbase, 2, r, rec::LastMonthToDate, e.Was(dbase, 2, r, rec::BalanceToDate));
            } else {
                e.Put(dbase, 2, r, rec::LastMonthEnd, e.Was(dbase, 2, r, rec::BalanceToDate));
            }
            e.Put(dbase, 2, r, rec::MonthMovement, std::nullopt);
        }
    }
    const CellValues after = Constants(ReadAll());
    if (layout == "Dravel") {
        // The balancing line of the newest month takes what the month does not total to.
        for (int site = 1; site <= siteCount; ++site) {
            const std::string key = Key(Label(site, "madata.vts"), 1, madata::kRollingBalanceRow,
                                        madata::kNewestRollingCol);
            if (after.count(key)) e.want[key] = after.at(key);
        }
    }
    EXPECT_EQ(Compare(e.want, after), "");
    ExpectFresh();
}

// The year end after period 12's month end.
TEST_P(Layouts, YearEnd) {
    const std::string layout = GetParam();
    MakeCompany(layout, 2, 12);
    Generate();
    MonthEnd();
    const auto before = ReadAll();
    YearEnd();
    const std::string caption = CellTextOf(co + "madate.vts", madate::PeriodCaption);

    Expect e(before);
    for (int site = 1; site <= siteCount; ++site) {
        const std::string data = Label(site, "madata.vts"), hist = Label(site, "mahist.vts"),
                          dbase = Label(site, "madbase.vts");
        // The last month's balances go, with their codes where the layout keeps them so.
        if (layout == "Tolverin") e.Clear(dbase, 2, 5, 16384, rec::LastMonthCode, rec::LastMonthToDate);
        else e.Clear(dbase, 2, 5, 16384, rec::LastMonthEnd, rec::LastMonthEnd);
        for (int col = mahist::kFirstMonthCol; col <= mahist::kLastMonthCol; ++col) {
            e.Copy(hist, mahist::kPrev1, col, hist, mahist::kPrev2, col, 5, 3160);
            e.Copy(hist, mahist::kLastYear, col, hist, mahist::kPrev1, col, 5, 3160);
            e.Copy(hist, mahist::kCurrentYear, col, hist, mahist::kLastYear, col, 5, 3160);
        }
        e.Clear(hist, mahist::kCurrentYear, 5, 3160, mahist::kFirstMonthCol, mahist::kLastMonthCol);
        e.Clear(data, 1, 5, 3160, ma::Manual, ma::Direct);
        e.Clear(data, 1, 5, 3160, ma::LastMonth, ma::LastMonth);
        e.Clear(data, 1, 5, 3160, ma::BudgetBefore, ma::LastYearBefore);
        e.Clear(data, 1, 5, 3160, ma::LastYearWhole, ma::LastYearWhole);
        e.Copy(hist, mahist::kBudget, mahist::MonthCol(1), data, 1, ma::Budget, 5, 3160);
        e.Copy(hist, mahist::kCurrentYear, mahist::MonthCol(1), data, 1, ma::LastYear, 5, 3160);
        e.Copy(hist, mahist::kCurrentYear, mahist::MonthCol(12), data, 1, ma::LastYearWhole, 5, 3160);
        if (layout != "Dravel") {
            for (int m = 1; m <= 12; ++m)
                e.Copy(data, 1, madata::MonthTotalCol(m), hist, mahist::kLastYear, mahist::ScheduleMonthCol(m), 5, 6100);
            e.Clear(data, 1, 5, 6100, sh::Ledger, sh::Ledger + 1);
            e.Clear(data, 1, 5, 6100, madata::kFirstMonthTotalCol, sh::LastYear);
            e.Copy(data, 1, madata::MonthTotalCol(1), data, 1, sh::LastYear, 5, 6100);
        }
        e.Put(data, 1, madata::Period.row, madata::Period.col, "n:1");
        e.Put(data, 1, madata::PeriodCaption.row, madata::PeriodCaption.col, "t:" + caption);
        if (layout == "Dravel") DravelCaptions(e, data);
    }
    EXPECT_EQ(Compare(e.want, Constants(ReadAll())), "");
    ExpectFresh();
}

// A company in use (a month closed already), backed up; then a month end and a Generate,
// then the restore: every cell as at the backup.
TEST_P(RestoredLayouts, BackupThenRestore) {
    const std::string layout = GetParam();
    MakeCompany(layout, 2, kPeriod - 1);
    Generate();
    MonthEnd();
    Generate();
    const CellValues atBackup = SiteValues();
    Backup();
    MonthEnd();
    Generate();
    Restore();
    EXPECT_EQ(Compare(atBackup, SiteValues()), "");
    ExpectFresh();
}

INSTANTIATE_TEST_SUITE_P(PeriodEnd, Layouts, ::testing::Values("Standard", "Dravel", "Tolverin"));
INSTANTIATE_TEST_SUITE_P(PeriodEnd, RestoredLayouts, ::testing::Values("Standard", "Dravel", "Tolverin"));

}  // namespace
}  // namespace corvanel::test
