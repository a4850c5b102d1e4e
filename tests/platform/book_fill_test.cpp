// FillDownValues: a band computed line by line must leave exactly the cells a fill of the
// first row's formulas followed by pasting the lines' values over themselves leaves, and
// must refuse (writing nothing) where that order cannot give the same values.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/book.h"
#include "tests/platform/book_test_util.h"

namespace corvanel {
namespace {

using test::Put;

// An address that starts with "2!" lies on the second sheet, any other on the first. Both members
// are bare pointers, so the text behind them must outlive every use of the entry.
struct Entry {
    const char* at;
    const char* entry;
};

// Both ends are included. Row row1 already holds the formulas; rows row1 + 1 to row2 receive
// values.
struct Band {
    int row1, col1, row2, col2;
};

struct BandCase {
    const char* what;
    std::vector<Entry> entries;
    Band band;
};

// Starts from a new book with two sheets, so two books given the same entries can be compared cell
// by cell.
void Write(Book& b, const std::vector<Entry>& entries) {
    b.NewBook();
    b.SetSheetCount(2);
    for (const Entry& e : entries) {
        const std::string at = e.at;
        // rfind with position 0 matches only at the start, so this is a prefix test: "2!A5" goes
        // to sheet 2 as "A5", while "A5" stays whole and goes to sheet 1.
        const int sheet = at.rfind("2!", 0) == 0 ? 2 : 1;
        Put(b, sheet == 2 ? at.substr(2) : at, e.entry, sheet);
    }
}

// The fill and the paste of values, as the parse did it.
void FillAndFreeze(Book& b, const Band& band) {
    b.SetActiveSheet(1);
    b.FillDown(band.row1, band.col1, band.row2, band.col2);
    // The selection starts one row below row1, so the first row keeps its formulas and only the
    // filled lines become values.
    b.SetSelection(band.row1 + 1, band.col1, band.row2, band.col2);
    b.CopySelection();
    b.PasteValues();
    // The clipboard is one instance shared by all books, so it is emptied before the next case.
    Clipboard::Instance().Clear();
}

// Every cell of the first sheet as entry, shown text and boldness.
std::vector<std::string> Cells(const Book& b) {
    // The window is rows 1 to 30 of columns A to H, wider than the bands compared through it, so a
    // stray write beside or below a band shows too. A band reaching past it would go partly
    // unchecked.
    std::vector<std::string> out;
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 8; ++c)
            out.push_back(std::to_string(r) + "," + std::to_string(c) + ": " + b.CellEntry(1, r, c) +
                          " | " + b.CellText(1, r, c) + (b.Format(1, r, c).bold ? " bold" : ""));
    return out;
}

TEST(BookFill, BandComputedLineByLineLeavesTheCellsOfAFillAndFreeze) {
    // In the first case B reads C, a later column, so a line cannot simply be computed left to
    // right: in row 4 Sheet2!A4 is empty, C4 is 1, B4 is 1*3 = 3 and D4 is "3-1". In the running
    // total each line needs the one above: B3 is 100+1 = 101, B4 is 103, B5 is 106.
    const std::vector<BandCase> cases = {
        {"another sheet's line, a later column of the row, an absolute cell",
         {{"2!A1", "10"}, {"2!A2", "-4.5"}, {"2!A3", "x"}, {"2!A5", "7"}, {"G1", "3"},
          {"B1", "=C1*$G$1"}, {"C1", "=IFERROR(Sheet2!A1+1,\"bad\")"}, {"D1", "=B1&\"-\"&C1"}},
         {1, 2, 6, 4}},
        {"the line above, computed already (a running total)",
         {{"A2", "0"}, {"A3", "1"}, {"A4", "2"}, {"A5", "3"}, {"A6", "4"}, {"B2", "100"},
          {"B3", "=B2+A3"}},
         {3, 2, 8, 2}},
        {"mixed references and whole columns outside the band",
         {{"A1", "2"}, {"A2", "3"}, {"A3", "5"}, {"E1", "4"}, {"E2", "6"}, {"B1", "=$A1*E$1"},
          {"C1", "=COUNT(E:E)+B1"}},
         {1, 2, 4, 3}},
        {"texts, empty results and errors",
         {{"A1", "5"}, {"A2", "x"}, {"A3", ""}, {"B1", "=IF(A1>2,\"big\",\"\")"},
          {"C1", "=A1/0"}, {"D1", "=TRIM(A1&\"  \")"}},
         {1, 2, 4, 4}},
        {"a total beside the band that reads it",
         {{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"B1", "=A1*10"}, {"F1", "=SUM(B1:B10)"}},
         {1, 2, 5, 2}},
        {"one line below the formulas", {{"A1", "1"}, {"A2", "5"}, {"B1", "=A1+1"}}, {1, 2, 2, 2}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        Book direct, filled;
        Write(direct, c.entries);
        Write(filled, c.entries);
        for (Book* b : {&direct, &filled}) {
            b->SetActiveSheet(1);
            // Only the band's top left cell is made bold, in both books, so the comparison also
            // covers what each way does with the format of the first row.
            b->SetSelection(c.band.row1, c.band.col1, c.band.row1, c.band.col1);
            b->SetFontBold(true);
        }
        // A refusal ends the test here, since there would be no computed band to compare.
        ASSERT_TRUE(direct.FillDownValues(1, c.band.row1, c.band.col1, c.band.row2, c.band.col2));
        FillAndFreeze(filled, c.band);
        EXPECT_EQ(Cells(direct), Cells(filled));
        // Checked apart from the comparison, which would also pass if both books had kept formulas
        // below the first row.
        for (int r = c.band.row1 + 1; r <= c.band.row2; ++r)
            EXPECT_FALSE(direct.CellIsFormula(1, r, c.band.col1)) << r;
    }
}

// Bands long enough to be computed on several threads: lines that read only their own row
// (and areas outside the band, which the threads scan rather than index) are computed side
// by side, a running total line by line; either way the cells are those of a fill.
TEST(BookFill, LongBandsLeaveTheCellsOfAFillAndFreeze) {
    constexpr int kLast = 1500;
    const std::vector<BandCase> cases = {
        {"own line, another sheet, absolute cells, areas outside the band",
         {{"B1", "=IF(A1=\"\",\"\",A1&\"-\"&C1)"}, {"C1", "=IFERROR(Sheet2!A1*$G$1,\"bad\")"},
          {"D1", "=COUNT(F:F)+IFERROR(MATCH(A1,$H$1:$H$20,0),0)"}, {"E1", "=AND(A1,C1)"}},
         {1, 2, kLast, 5}},
        {"the line above (a running total)", {{"B1", "=A1"}, {"B2", "=B1+A2"}}, {2, 2, kLast, 2}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Entry> entries = c.entries;
        std::deque<std::string> texts;  // the entries point into them: never moved
        // Appending to a deque leaves its elements where they are, so the pointer taken from the
        // first text survives the second push. In a growing vector, short strings would move
        // together with their characters.
        auto add = [&](std::string at, std::string entry) {
            texts.push_back(std::move(at));
            const char* a = texts.back().c_str();
            texts.push_back(std::move(entry));
            entries.push_back({a, texts.back().c_str()});
        };
        for (int r = 1; r <= kLast; ++r) {
            const std::string n = std::to_string(r);
            // The test for 7 comes first, so row 77 holds "x77" and not an empty entry. Numbers
            // run from 0 to 22: row 4 holds 4, found second in H1:H20, and with two numbers in
            // column F its D4 is 2+2 = 4. Row 5 holds 5, which H lacks, so D5 is 2.
            add("A" + n, r % 7 == 0 ? "x" + n : r % 11 == 0 ? "" : std::to_string(r % 23));
            add("2!A" + n, r % 13 == 0 ? "y" : std::to_string(r * 3 % 17));
        }
        for (int r = 1; r <= 20; ++r) add("H" + std::to_string(r), std::to_string(r * 2));
        add("G1", "4");
        add("F3", "1");
        add("F9", "2");
        Book direct, filled;
        Write(direct, entries);
        Write(filled, entries);
        ASSERT_TRUE(direct.FillDownValues(1, c.band.row1, c.band.col1, c.band.row2, c.band.col2));
        FillAndFreeze(filled, c.band);
        int differing = 0;
        // One row past the band is compared as well, to catch a write beyond its end. Differences
        // are all counted, but only the first five are printed.
        for (int r = 1; r <= kLast + 1; ++r)
            for (int col = 1; col <= 8; ++col)
                if (direct.CellEntry(1, r, col) != filled.CellEntry(1, r, col) ||
                    direct.CellText(1, r, col) != filled.CellText(1, r, col))
                    if (++differing <= 5)
                        ADD_FAILURE() << "row " << r << " column " << col << ": " << direct.CellEntry(1, r, col)
                                      << " != " << filled.CellEntry(1, r, col);
        EXPECT_EQ(differing, 0);
    }
}

TEST(BookFill, BandThatCannotBeComputedInLineOrderIsRefusedUntouched) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        Band band;
    };
    // Each band needs a value that line order has not produced yet, or one that depends on itself.
    // The last two close the loop outside the band: B1 reads F1, directly or through G1, and F1
    // sums column B. A total that merely reads the band, with no formula of the band reading it
    // back, is accepted in the first test.
    const std::vector<Case> cases = {
        {"reads the line below", {{"A1", "1"}, {"B1", "=C2+1"}, {"C1", "=A1"}}, {1, 2, 5, 3}},
        {"reads a fixed cell further down the band", {{"A1", "1"}, {"B1", "=$B$4+A1"}}, {1, 2, 5, 2}},
        {"a cycle within the line", {{"B1", "=C1+1"}, {"C1", "=B1+1"}}, {1, 2, 3, 3}},
        {"a total of its own column up to its line", {{"B1", "=SUM($B$1:B1)"}}, {1, 2, 4, 2}},
        {"a cell outside that reads the band",
         {{"A1", "1"}, {"F1", "=SUM(B1:B9)"}, {"B1", "=A1/$F$1"}},
         {1, 2, 5, 2}},
        {"a cell outside that reads the band through another",
         {{"A1", "1"}, {"F1", "=SUM(B1:B9)"}, {"G1", "=F1*2"}, {"B1", "=A1+$G$1"}},
         {1, 2, 5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second book never sees the call, so it shows what the first must still hold after
        // the refusal, formulas included.
        Book b, untouched;
        Write(b, c.entries);
        Write(untouched, c.entries);
        EXPECT_FALSE(b.FillDownValues(1, c.band.row1, c.band.col1, c.band.row2, c.band.col2));
        EXPECT_EQ(Cells(b), Cells(untouched));
    }
}

}  // namespace
}  // namespace corvanel
