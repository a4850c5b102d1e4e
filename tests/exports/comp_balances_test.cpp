// Composite balances: the print with its total line, and the workbook the export builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exports/comp_balances.h"
#include "exports/comp_fixture.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "support/pdf_prints.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

using madbase::kBmBalanceCol;
using madbase::kBmCodeCol;
using madbase::kBmDescCol;
using madbase::kLists;

// The balances add up to 1234.5 - 200 + 0 = 1034.5, the total the tests expect. The negative and
// the zero are there to show that both still print, as -200.00 and 0.00.
const std::vector<CompRecord> kThree = {
    {"BM01", "Vehicle sales", 1234.5}, {"BM02", "Workshop", -200}, {"BM03", "Parts", 0}};

// Each page ends in a form feed, so a searched word cannot be matched across the end of one page
// and the start of the next.
std::string PdfText(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& f : files)
        for (const std::string& page : PdfPageTexts(f)) text += page + "\f";
    return text;
}

class CompBalancesTest : public CompTest {
protected:
    Book dbase, temp;
};

TEST_F(CompBalancesTest, PrintShowsTheRecordsAndTheirTotal) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    // The records fill rows 5 to 7, so 999 lands in row 8 and the empty string leaves row 9 alone.
    // If the spacer row were summed, the total would be 2033.5 instead of 1034.5.
    WriteComposites(kThree, {"999", ""});  // the spacer row is outside the total
    PdfPrints prints(root.File("prints"));
    PrintCompositeBalances(dbase);

    ASSERT_EQ(prints.Files().size(), 1u);
    const std::string text = PdfText(prints.Files());
    for (const char* word : {"BM Code", "Description", "Balance", "BM01", "Vehicle sales", "1,234.50",
                             "BM02", "-200.00", "Parts", "0.00", "999.00", "Total", "1,034.50"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    EXPECT_EQ(text.find("Composites"), std::string::npos) << "only AA:AC print";

    // Three records from row 5 end at row 7, and the total goes two rows lower, in row 9.
    EXPECT_EQ(Session().LastRow, 7);
    EXPECT_EQ(dbase.CellFormula(kLists, 9, kBmBalanceCol), "SUM(AC5:AC7)");
    EXPECT_EQ(dbase.CellNumber(kLists, 9, kBmBalanceCol), 1034.5);
    EXPECT_EQ(dbase.PrintAreaRef(), "AA5:AC9");
    EXPECT_EQ(dbase.Print().printTitles, "$A$1:$IV$4");
    EXPECT_EQ(dbase.Print().leftMargin, 0.75);
    // The bottom border of row 8 is the line above the total, and that of row 9 the line below it.
    for (int r : {8, 9}) EXPECT_EQ(dbase.GetBorder(r, kBmBalanceCol, BorderSide::Bottom), 1) << r;
    EXPECT_EQ(dbase.GetBorder(7, kBmBalanceCol, BorderSide::Bottom), 0);
    const CellFormat f = dbase.Format(kLists, 5, kBmCodeCol);
    EXPECT_EQ(f.fontName, "Arial Narrow");
    EXPECT_EQ(f.fontSize, 11);
    EXPECT_EQ(dbase.Format(kLists, 9, kBmBalanceCol).numberFormat, "#,##0.00");
    // The database on disk is untouched.
    EXPECT_EQ(CellTextOf(SiteFile("madbase.vts"), 1, 9, kBmDescCol), "");
    EXPECT_EQ(CellTextOf(SiteFile("madbase.vts"), 1, 9, kBmBalanceCol), "");
}

TEST_F(CompBalancesTest, TheTotalLineSitsTwoRowsBelowTheRecords) {
    struct Case {
        std::vector<CompRecord> records;
        int totalRow;
        const char* formula;
        double total;
    };
    const std::vector<Case> cases = {
        // No records: the range written as AC5:AC4 reads back in order, over the heading
        // text and the empty spacer row.
        {{}, 6, "SUM(AC4:AC5)", 0},
        {{{"BM09", "Only", -12.25}}, 7, "SUM(AC5:AC5)", -12.25},
        {kThree, 9, "SUM(AC5:AC7)", 1034.5},
    };
    // WriteComposites does not clear rows left by an earlier, longer list, so the cases must run
    // from the fewest records to the most. With the empty case last, AC5 would still hold the
    // balance of BM01 and the sum would not be 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalRow);
        WriteComposites(c.records);
        // The total row makes the folder name unique, so the file count below covers this case
        // alone.
        PdfPrints prints(root.File("prints" + std::to_string(c.totalRow)));
        PrintCompositeBalances(dbase);
        EXPECT_EQ(prints.Files().size(), 1u);
        EXPECT_EQ(dbase.CellText(kLists, c.totalRow, kBmDescCol), "Total");
        EXPECT_EQ(dbase.CellFormula(kLists, c.totalRow, kBmBalanceCol), c.formula);
        EXPECT_EQ(dbase.CellNumber(kLists, c.totalRow, kBmBalanceCol), c.total);
    }
}

TEST_F(CompBalancesTest, ACountThatIsNoNumberIsReported) {
    WithBook(SiteFile("madbase.vts"), [](Book& b) { SetCellText(b, madbase::CompositeCount, "many"); });
    PdfPrints prints(root.File("prints"));
    try {
        PrintCompositeBalances(dbase);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"many\""), std::string::npos) << e.what();
    }
    // The count has to be rejected before anything is printed, so a bad count leaves no partial
    // print behind.
    EXPECT_TRUE(prints.Files().empty());
}

TEST_F(CompBalancesTest, ExportTakesTheRecordsAsValuesFromRowOne) {
    // These go into database rows 8 and 9, the first as a number and the second as text. Database
    // row 5 becomes export row 1, so they arrive in rows 4 and 5.
    WriteComposites(kThree, {"7", "Spare"});
    BuildCompositeExport(dbase, temp);

    const struct {
        const char* code;
        const char* description;
        double balance;
    } rows[] = {{"BM01", "Vehicle sales", 1234.5}, {"BM02", "Workshop", -200}, {"BM03", "Parts", 0}};
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(temp.CellText(1, r, 1), rows[r - 1].code);
        EXPECT_EQ(temp.CellText(1, r, 2), rows[r - 1].description);
        EXPECT_EQ(temp.CellNumber(1, r, 3), rows[r - 1].balance);
        // In the database the balance is a SUMIF formula over the nominal records, which could not
        // be worked out in a workbook without that sheet.
        EXPECT_FALSE(temp.CellIsFormula(1, r, 3));
    }
    // The two database rows below the records come along as stored.
    EXPECT_EQ(temp.CellNumber(1, 4, 3), 7);
    EXPECT_EQ(temp.CellText(1, 5, 3), "Spare");
    EXPECT_EQ(temp.LastRow(1), 5);
    // The balance format reaches row n + 14.
    EXPECT_EQ(temp.Format(1, 17, 3).numberFormat, "#,##0.00");
    // With three records the format ends at row 3 + 14 = 17, so row 18 is the first without it.
    EXPECT_EQ(temp.Format(1, 18, 3).numberFormat, "");
    EXPECT_GT(temp.ColWidth(2), Book().ColWidth(2)) << "the description column is fitted";
}

TEST_F(CompBalancesTest, ExportAfterAPrintReadsTheDatabaseAgain) {
    WriteComposites(kThree);
    PdfPrints prints(root.File("prints"));
    PrintCompositeBalances(dbase);
    BuildCompositeExport(dbase, temp);
    // The print leaves its total in row 9 of the loaded workbook, which would become row 5 of the
    // export. Finding no such text, and a last row of 3, shows that the export did not start from
    // the printed copy.
    for (int r = 1; r <= 16; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_NE(temp.CellText(1, r, c), "Total") << r << "," << c;
    EXPECT_EQ(temp.LastRow(1), 3);
}

}  // namespace
}  // namespace corvanel::test
