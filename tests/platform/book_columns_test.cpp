// A sheet keeps room only for the columns up to the last one written, and its widths and
// heights in a sorted array: edits that reach past that room, or write widths out of
// order, must act as on a sheet of every column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "tests/platform/fileio_test_util.h"

namespace corvanel {
namespace {

std::string TextAt(const Book& b, const std::string& at) {
    int row1, col1, row2, col2;
    if (!formula::ParseA1Range(at, row1, col1, row2, col2)) return "bad address " + at;
    return b.CellText(1, row1, col1);
}

// Each case starts from a book whose only cells are A1 = 1 and C1 = "=A1+1", so that the
// sheet holds three columns, runs one edit and reads the cells that matter.
TEST(BookColumns, EditsReachColumnsBeyondTheOnesHeld) {
    struct Case {
        const char* name;
        void (*edit)(Book&);
        std::vector<std::pair<std::string, std::string>> expect;  // A1 address, text
    };
    const Case cases[] = {
        {"write the last column", [](Book& b) { b.SetCellNumber(1, 1, 256, 7); },
         {{"IV1", "7"}, {"C1", "2"}}},
        {"read past the held columns", [](Book&) {}, {{"D1", ""}, {"IV9", ""}, {"C1", "2"}}},
        {"insert columns: cells move past the held ones",
         [](Book& b) { b.InsertRange(1, 1, 1, 4, ShiftDirection::Columns); },
         {{"E1", "1"}, {"G1", "2"}, {"A1", ""}}},
        {"insert cells right",
         [](Book& b) { b.InsertRange(1, 1, 1, 200, ShiftDirection::Right); },
         {{"GS1", "1"}, {"GU1", "2"}, {"A1", ""}}},
        {"delete columns: cells come back from the far end",
         [](Book& b) {
             b.SetCellNumber(1, 1, 256, 5);
             b.SetCellFormula(1, 2, 1, "IV1*2");
             b.DeleteRange(1, 2, 1, 2, ShiftDirection::Columns);
         },
         {{"IU1", "5"}, {"A2", "10"}, {"B1", "2"}, {"IV1", ""}}},
        {"move a block past the held columns", [](Book& b) { b.MoveRange(1, 1, 1, 3, 4, 250); },
         {{"IQ5", "1"}, {"IS5", "2"}, {"A1", ""}}},
        {"copy past the held columns", [](Book& b) { b.CopyRange(1, 250, 1, 252, 1, 1, 1, 3); },
         {{"IP1", "1"}, {"IR1", "2"}}},
        {"clear and freeze a whole sheet",
         [](Book& b) {
             b.FreezeSheet(1);
             b.ClearRange(1, 2, 16384, 256, ClearKind::All);
         },
         {{"A1", "1"}, {"C1", ""}}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        for (bool loaded : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (loaded ? ", loaded" : ", as made"));
            Book made;
            made.SetCellNumber(1, 1, 1, 1);
            made.SetCellFormula(1, 1, 3, "A1+1");
            Book read;
            Book* b = &made;
            if (loaded) {
                const std::string path = dir.File("columns.vts");
                made.WriteFile(path, FileType::Workbook);
                read.ReadFile(path);
                b = &read;
            }
            c.edit(*b);
            for (const auto& [at, text] : c.expect) EXPECT_EQ(TextAt(*b, at), text) << at;
            b->Recalc();
            for (const auto& [at, text] : c.expect) EXPECT_EQ(TextAt(*b, at), text) << at << " after Recalc";
        }
    }
}

// Widths written out of order, over and again, and removed by a column delete: each column
// reads what was written last, before and after a save.
TEST(BookColumns, WidthsAndHeightsWrittenInAnyOrder) {
    Book b;
    b.SetColWidth(9, 9, 900);
    b.SetColWidth(2, 4, 400);
    b.SetColWidth(3, 3, 300);
    b.SetColWidth(256, 256, 2560);
    b.SetColWidth(1, 1, 100);
    b.SetRowHeight(500, 500, 50);
    b.SetRowHeight(1, 3, 10);
    b.SetRowHeight(2, 2, 20);
    b.DeleteRange(1, 4, 16384, 4, ShiftDirection::Columns);  // D goes; I becomes H
    const int def = b.ColWidth(5);
    const std::vector<std::pair<int, int>> widths = {{1, 100}, {2, 400}, {3, 300}, {4, def}, {8, 900},
                                                     {9, def}, {255, 2560}, {256, def}};
    const std::vector<std::pair<int, int>> heights = {{1, 10}, {2, 20}, {3, 10}, {500, 50}};
    test::TempDir dir;
    const std::string path = dir.File("widths.vts");
    b.WriteFile(path, FileType::Workbook);
    Book read;
    read.ReadFile(path);
    for (const Book* x : {&b, &read}) {
        for (const auto& [col, w] : widths) EXPECT_EQ(x->ColWidth(col), w) << "column " << col;
        for (const auto& [row, h] : heights) EXPECT_EQ(x->RowHeight(row), h) << "row " << row;
    }
}

}  // namespace
}  // namespace corvanel
