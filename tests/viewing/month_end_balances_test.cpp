// The month-end nominal balances print: every active site, titled, zero records left out,
// the current site put back also when a site fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "support/pdf_prints.h"
#include "viewing/month_end_balances.h"
#include "viewing/viewing_fixture.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using madbase::kRecords;
using madbase::Record;
namespace rec = madbase::rec;

// Only Quay Street's state varies. The other two leave the flag at its default, which the tests
// count as active.
TemplateCompany ThreeSites(bool secondActive) {
    TemplateCompany c;
    c.sites = {{"North Road"}, {"Quay Street", secondActive}, {"West Park"}};
    return c;
}

// Every site gets the same three records with its own number in codes and descriptions, so a
// printed line or a cell shows which site it came from. The session stands on site 2, which is
// inactive unless a derived fixture says otherwise.
class MonthEndBalancesTest : public ViewingTest {
protected:
    // The base class gets the company first, so its sites exist when the body writes their
    // records.
    explicit MonthEndBalancesTest(bool secondActive = false)
        : ViewingTest(ThreeSites(secondActive)) {
        for (int s = 1; s <= 3; ++s) {
            const std::string tag = std::to_string(s);
            // For site 3 the codes are 7300, 3300 and 1300 under MA codes 122, 130 and 2300. The
            // middle record is all zero, to be hidden.
            WriteRecords(SitePath(s, "madbase.vts"),
                         {{"7" + tag + "00", "Sales site " + tag, 122, -1500, 0, -500},
                          {"3" + tag + "00", "Unused site " + tag, 130, 0, 0, 0},
                          {"1" + tag + "00", "Bank site " + tag, 2300, 1500, 0, 500}});
        }
        SessionState& s = Session();
        s.SiteFolder = SitePath(2, "");
        s.SiteName = "Quay Street";
        s.PeriodText = "June 2026";
    }
    Book param, dbase;
};

TEST_F(MonthEndBalancesTest, PrintsEveryActiveSiteAndPutsTheSiteBack) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    PdfPrints prints(root.File("prints"));
    PrintNominalBalances(param, dbase);

    // One file each for sites 1 and 3; site 2 is inactive.
    ASSERT_EQ(prints.Files().size(), 2u);
    const std::string text = AllPdfText(prints.Files());
    EXPECT_NE(text.find("ALPHA MOTORS - NORTH ROAD"), std::string::npos) << text;
    EXPECT_NE(text.find("ALPHA MOTORS - WEST PARK"), std::string::npos) << text;
    EXPECT_EQ(text.find("Quay Street"), std::string::npos) << text;
    EXPECT_NE(text.find("Nominal Database Balances for June 2026"), std::string::npos);
    EXPECT_NE(text.find("Sales site 3"), std::string::npos);
    EXPECT_EQ(text.find("Unused site"), std::string::npos) << "zero records are always hidden";
    // The run ends on site 3, so the session must have been put back to site 2.
    EXPECT_EQ(Session().SiteFolder, SitePath(2, ""));
    EXPECT_EQ(Session().SiteName, "Quay Street");
    // The last site's reshaped sheet stays in the book: MA order, totals two rows below.
    EXPECT_EQ(CellText(dbase, madbase::SortCaption), "Sorted by MA Code");
    // The records stand in rows 5 to 7 with the zero one, 3300, hidden in row 6, and the totals
    // follow in row 9.
    EXPECT_EQ(CellText(dbase, Record(5, rec::Code)), "7300");
    EXPECT_EQ(CellText(dbase, Record(7, rec::Code)), "1300");
    EXPECT_EQ(CellText(dbase, Record(9, rec::Description)), "Totals");
    EXPECT_TRUE(dbase.RowHidden(6));
    // The files are unchanged.
    const std::string file = SitePath(3, "madbase.vts");
    // The caption is still missing on disk, so the sorting touched only the book in memory.
    EXPECT_EQ(CellTextOf(file, madbase::SortCaption), "");
    EXPECT_EQ(CellTextOf(file, Record(5, rec::Code)), "7300");
    EXPECT_EQ(CellTextOf(file, Record(6, rec::Code)), "3300");
}

class MonthEndBalancesFailureTest : public MonthEndBalancesTest {
protected:
    // Makes site 2 active, so the run reaches it and fails there.
    MonthEndBalancesFailureTest() : MonthEndBalancesTest(true) {}
};

TEST_F(MonthEndBalancesFailureTest, AFailingSiteStopsTheRunAndPutsTheSiteBack) {
    PdfPrints prints(root.File("prints"));
    // Site 1 prints before the missing workbook is met and site 3 is never reached, which leaves
    // one file.
    std::filesystem::remove(SitePath(2, "madbase.vts"));
    EXPECT_THROW(PrintNominalBalances(param, dbase), std::exception);
    EXPECT_EQ(prints.Files().size(), 1u);
    EXPECT_EQ(Session().SiteFolder, SitePath(2, ""));
    EXPECT_EQ(Session().SiteName, "Quay Street");
}

TEST_F(MonthEndBalancesTest, MonthBalancesOnlyWithAnExactY) {
    // The lower-case flag must count as no, so only the second round has the extra column.
    for (const char* flag : {"y", "Y"}) {
        WithBook(companyFolder + "maparam.vts", [&](Book& b) { SetCellText(b, maparam::ShowMonthBalances, flag); });
        // A folder for each flag keeps the prints of the two rounds apart.
        PdfPrints prints(root.File(std::string("prints-") + flag));
        PrintNominalBalances(param, dbase);
        const bool month = std::string(flag) == "Y";
        // With the month column the movement stands in J and the balance in K.
        const int shift = month ? 1 : 0;
        // Row 7 is the bank record of site 3, the last one printed, with balance 1500 and movement
        // 500. With the month column the balance moves one column right and the movement takes its
        // old place.
        EXPECT_EQ(dbase.CellNumber(kRecords, 7, rec::Balance + shift), 1500) << flag;
        EXPECT_EQ(dbase.CellNumber(kRecords, 7, month ? rec::Balance : rec::MonthMovement), 500) << flag;
        // The caption moves right together with the balance column.
        EXPECT_EQ(dbase.CellText(kRecords, madbase::SortCaption.row, madbase::SortCaption.col + shift),
                  "Sorted by MA Code")
            << flag;
    }
}

}  // namespace
}  // namespace corvanel::test
