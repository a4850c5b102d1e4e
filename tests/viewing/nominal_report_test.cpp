// The nominal balances report built on the database sheet: the MA-code range searches, the
// totals, the nominal order and the month columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "session/session_state.h"
#include "viewing/nominal_report.h"
#include "viewing/viewing_fixture.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

using namespace nomreport;
using madbase::kFirstRecordRow;
using madbase::kRecords;
namespace rec = madbase::rec;

// Each test fills site 1's madbase.vts through Load and then runs the report functions on db, the
// in-memory book, so the checks read the sheet as those functions left it.
class NominalReportTest : public ViewingTest {
protected:
    // Records of the given MA codes, in a shuffled database order, balances 10 x code.
    int Load(const std::vector<int>& codes) {
        std::vector<NominalRecord> records;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // Runs through codes from the back: {90, 120, 150} is stored as 150, 120, 90, so a
            // list given in ascending MA order has to be sorted before a range can be found in it.
            const int ma = codes[codes.size() - 1 - i];
            // The nominal code falls as the MA code rises, so the two orders can't be confused. MA
            // 120 gives code "8880", balance 1200, journal 1 and month 2, hence 1201 for the year
            // to date.
            records.push_back({std::to_string(9000 - ma), "Line " + std::to_string(ma), ma,
                               10.0 * ma, 1, 2});
        }
        WriteRecords(SitePath(1, "madbase.vts"), records);
        db.ReadFile(SitePath(1, "madbase.vts"));
        return Prepare(db, true);
    }
    Book db;
};

struct RangeCase {
    const char* name;
    std::vector<int> codes;
    const char *start, *finish;
    int firstMa, lastMa;  // MA codes of the first and last record of the range
};

TEST_F(NominalReportTest, MaCodeRanges) {
    // In the first case 90 lies below 100 and 250 above 200, which leaves 120 to 150. The second
    // ends on a code held by two records, and both belong to the range.
    const RangeCase cases[] = {
        {"codes between the ones typed", {90, 120, 150, 250}, "100", "200", 120, 150},
        {"finish code in use", {90, 120, 150, 150, 250}, "90", "150", 90, 150},
        {"finish beyond the last code", {90, 120, 150}, "100", "3160", 120, 150},
        {"finish below the next code", {120, 150, 250, 260}, "100", "200", 120, 150},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int lastRow = Load(c.codes);
        const Block b = MaOrder(db, lastRow, c.start, c.finish, false, true, false);
        EXPECT_EQ(db.CellNumber(kRecords, b.firstRow, rec::MaCode), c.firstMa);
        EXPECT_EQ(db.CellNumber(kRecords, b.lastRecord, rec::MaCode), c.lastMa);
        // The row above must hold another code, otherwise the range would have missed an earlier
        // record of its first code.
        EXPECT_NE(db.CellNumber(kRecords, b.firstRow - 1, rec::MaCode), c.firstMa);
        EXPECT_EQ(b.totalsRow, b.lastRecord + 3);
        // Summed from the codes and not from the sheet. This also catches a range that stops at
        // the first of two equal codes: the second case must give 5100, not 3600.
        double expected = 0;
        for (int ma : c.codes)
            if (ma >= c.firstMa && ma <= c.lastMa) expected += 10.0 * ma;
        EXPECT_EQ(db.CellText(kRecords, b.totalsRow, rec::Description), "Totals");
        EXPECT_DOUBLE_EQ(db.CellNumber(kRecords, b.totalsRow, rec::Balance), expected);
        // The total has to stay a formula over exactly the rows of the range, with J as the
        // balance column.
        EXPECT_EQ(db.CellFormula(kRecords, b.totalsRow, rec::Balance),
                  "SUM(J" + std::to_string(b.firstRow) + ":J" + std::to_string(b.lastRecord) + ")");
        EXPECT_EQ(CellText(db, madbase::SortCaption), "Sorted by MA Code");
        // The rows between the range and its totals are cleared.
        EXPECT_TRUE(db.CellIsEmpty(kRecords, b.lastRecord + 1, rec::Code));
    }
}

TEST_F(NominalReportTest, RangesWithoutACodeInUseFail) {
    const struct {
        // 3100 lies past the last code and 130 to 140 falls between two codes. A start without
        // digits fails even though 90, 120 and 150 all lie below 200.
        const char *start, *finish;
    } cases[] = {{"3100", "3160"}, {"abc", "200"}, {"130", "140"}};
    for (const auto& c : cases) {
        // MaOrder sorts and clears db in place, so each case needs a fresh load.
        const int lastRow = Load({90, 120, 150});
        EXPECT_THROW(MaOrder(db, lastRow, c.start, c.finish, false, true, false), MaCodeError)
            << c.start << " to " << c.finish;
    }
}

TEST_F(NominalReportTest, RuledLineUnderRecordsTheFormulaColumnMarks) {
    // The record of code 0 is written second, and its formula column gives 1 because its MA code
    // is 0.
    const int lastRow = Load({0, 120});
    // A typed "0" is a usable start here, since a record holds that code.
    MaOrder(db, lastRow, "0", "3160", false, true, false);
    // Sorted: the record without an MA code (M = 1) first.
    const int first = kFirstRecordRow;
    EXPECT_EQ(db.GetBorder(first, rec::Code, BorderSide::Bottom), 7);
    EXPECT_EQ(db.GetBorder(first, rec::MonthMovement, BorderSide::Bottom), 7);
    EXPECT_EQ(db.GetBorder(first + 1, rec::Code, BorderSide::Bottom), 0);
}

TEST_F(NominalReportTest, NominalOrderTakesTheDatabaseTotals) {
    // Stored as 120, 90, 150, that is nominal codes 8880, 8910, 8850, so neither the first nor the
    // last row is right until the sort has run.
    const int lastRow = Load({150, 90, 120});
    const Block b = NominalOrder(db, lastRow, false, false);
    // Only one row separates the records from their totals here; an MA code range leaves two.
    EXPECT_EQ(b.totalsRow, lastRow + 2);
    // Codes 9000 - ma: ascending codes are descending MA codes.
    EXPECT_EQ(db.CellText(kRecords, kFirstRecordRow, rec::Code), "8850");
    EXPECT_EQ(db.CellText(kRecords, lastRow, rec::Code), "8910");
    EXPECT_EQ(CellText(db, madbase::SortCaption), "Sorted by Nominal Code");
    // 1500 + 900 + 1200. The year to date adds a journal of 1 for each of the three records, and
    // the month movement is 3 x 2.
    EXPECT_DOUBLE_EQ(db.CellNumber(kRecords, b.totalsRow, rec::Balance), 3600);
    EXPECT_DOUBLE_EQ(db.CellNumber(kRecords, b.totalsRow, rec::BalanceToDate), 3603);
    EXPECT_DOUBLE_EQ(db.CellNumber(kRecords, b.totalsRow, rec::MonthMovement), 6);
    EXPECT_TRUE(db.ColHidden(rec::Check));
}

TEST_F(NominalReportTest, MonthColumnStandsBeforeTheBalance) {
    const int lastRow = Load({90, 120});
    // The third argument asks for the month column. MA 120 has the lower nominal code, 8880
    // against 8910, and so comes first.
    const Block b = NominalOrder(db, lastRow, true, false);
    // Every column from J on stands one to the right; the month movement takes J.
    const int r = kFirstRecordRow;
    EXPECT_EQ(b.lastCol, rec::Check + 1);
    EXPECT_DOUBLE_EQ(db.CellNumber(kRecords, r, rec::Balance), 2);                // month movement
    EXPECT_DOUBLE_EQ(db.CellNumber(kRecords, r, rec::Balance + 1), 1200);         // balance of MA 120
    EXPECT_DOUBLE_EQ(db.CellNumber(kRecords, r, rec::BalanceToDate + 1), 1201);   // year to date
    EXPECT_EQ(db.CellText(kRecords, madbase::SortCaption.row, madbase::SortCaption.col + 1),
              "Sorted by Nominal Code");
    EXPECT_DOUBLE_EQ(db.CellNumber(kRecords, b.totalsRow, rec::Balance), 4);
    // The hidden column has to move with the shift.
    EXPECT_TRUE(db.ColHidden(rec::Check + 1));
    EXPECT_EQ(db.ColWidth(rec::Balance), 3328);
}

TEST_F(NominalReportTest, ZeroRowsHidden) {
    // The codes ascend already, so the nominal order leaves each record in the row the checks
    // expect.
    WriteRecords(SitePath(1, "madbase.vts"),
                 {{"100", "Zero", 120, 0, 0, 0}, {"200", "Balance", 120, 5, 0, 0},
                  {"300", "Month only", 120, 0, 0, 3}});
    db.ReadFile(SitePath(1, "madbase.vts"));
    const int lastRow = Prepare(db, true);
    NominalOrder(db, lastRow, false, false);
    // A row goes only when its month movement is zero as well as its balance: 5 in the one or 3 in
    // the other keeps it.
    HideZeroRows(db, kFirstRecordRow, lastRow);
    EXPECT_TRUE(db.RowHidden(kFirstRecordRow));
    EXPECT_FALSE(db.RowHidden(kFirstRecordRow + 1));
    EXPECT_FALSE(db.RowHidden(kFirstRecordRow + 2));
}

// Leading blanks are skipped and reading stops at the first character that is no digit. Text
// without a number gives 0 and no error.
TEST(NominalReportCodes, LeadingNumber) {
    EXPECT_EQ(LeadingNumber("5000"), 5000);
    EXPECT_EQ(LeadingNumber(" 45abc"), 45);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
}

}  // namespace
}  // namespace corvanel::test
