// Evaluation takes short cuts for the report's most frequent forms: a one-cell argument of
// OR, SUM and the like is looked up rather than walked, a text literal is compared where
// the formula holds it, and text joined with "" is that text. Each must give what the
// general path gives, which the same formula written another way still takes: over a
// two-cell area whose second cell is empty, or with the literal held in a cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/book.h"
#include "tests/platform/book_test_util.h"

namespace corvanel {
namespace {

using test::Put;
using test::Text;

// Column A of Sheet1 (rows 1-9): what a cell can hold. Column B stays empty.
const std::vector<std::string> kKinds = {
    "",          // A1: empty
    "0",         // A2
    "5",         // A3
    "abc",       // A4: text
    "=TRUE()",   // A5: a boolean
    "=1/0",      // A6: an error
    "'5",        // A7: text spelling a number
    "=\"\"",     // A8: empty text
    "=FALSE()",  // A9
};
constexpr int kRows = 9;

void FillKinds(Book& b) {
    for (int r = 1; r <= kRows; ++r) {
        const std::string& entry = kKinds[std::size_t(r - 1)];
        if (entry.empty()) continue;
        if (entry[0] == '\'') b.SetCellText(1, r, 1, entry.substr(1));
        else Put(b, "A" + std::to_string(r), entry);
    }
}

// Row r of the output column holds the formula and the next column its general form.
struct Pair {
    std::string fast, general;
};

void ExpectSame(Book& b, const std::vector<Pair>& pairs) {
    const int sheet = b.SheetCount();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        b.SetCellFormula(sheet, int(i) + 1, 1, pairs[i].fast);
        b.SetCellFormula(sheet, int(i) + 1, 2, pairs[i].general);
    }
    b.Recalc();
    for (std::size_t i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(b.CellValue(sheet, int(i) + 1, 1), b.CellValue(sheet, int(i) + 1, 2))
            << pairs[i].fast << " against " << pairs[i].general << ": "
            << b.CellText(sheet, int(i) + 1, 1) << " / " << b.CellText(sheet, int(i) + 1, 2);
}

const char* const kWalkers[] = {"OR", "AND", "SUM", "COUNT", "COUNTA", "MAX", "AVERAGE"};

std::vector<Pair> OneCellPairs(const std::string& prefix) {
    std::vector<Pair> pairs;
    for (const char* f : kWalkers)
        for (int r = 1; r <= kRows; ++r) {
            const std::string row = std::to_string(r);
            pairs.push_back({std::string(f) + "(" + prefix + "A" + row + ")",
                             std::string(f) + "(" + prefix + "A" + row + ":B" + row + ")"});
        }
    return pairs;
}

TEST(BookEvalPaths, OneCellArgumentsReadAsTheirAreaDoes) {
    Book b;
    b.SetSheetCount(2);
    FillKinds(b);
    ExpectSame(b, OneCellPairs("Sheet1!"));
    // The values themselves, for the cells whose kind the walk skips or stops at.
    EXPECT_EQ(b.CellText(2, 1, 1), "#VALUE!");  // OR(empty): nothing to judge
    EXPECT_EQ(b.CellText(2, 4, 1), "#VALUE!");  // OR(text in a reference): skipped
    EXPECT_EQ(b.CellText(2, 5, 1), "TRUE");
    EXPECT_EQ(b.CellText(2, 6, 1), "#DIV/0!");
    EXPECT_EQ(b.CellText(2, 2 * kRows + 7, 1), "0");  // SUM of "5" as text: skipped
    EXPECT_EQ(b.CellText(2, 4 * kRows + 8, 1), "1");  // COUNTA of empty text counts it
}

TEST(BookEvalPaths, OneCellArgumentsInABoundBookAndAfterWrites) {
    Book data, report;
    FillKinds(data);
    report.BindExternal("data.vts", &data);
    ExpectSame(report, OneCellPairs("'[data.vts]Sheet1'!"));
    EXPECT_EQ(report.CellText(1, 3, 1), "TRUE");  // OR(5)

    // Own cells rewritten: the formulas reading them follow, by either path.
    Book b;
    b.SetSheetCount(2);
    FillKinds(b);
    ExpectSame(b, OneCellPairs("Sheet1!"));
    b.SetCellNumber(1, 3, 1, 0);
    b.SetCellText(1, 4, 1, "");
    b.SetCellNumber(1, 1, 1, 7);
    for (int i = 0; i < int(std::size(kWalkers)) * kRows; ++i)
        EXPECT_EQ(b.CellValue(2, i + 1, 1), b.CellValue(2, i + 1, 2)) << b.CellFormula(2, i + 1, 1);
    EXPECT_EQ(b.CellText(2, 3, 1), "FALSE");   // OR(0)
    EXPECT_EQ(b.CellText(2, 1, 1), "TRUE");    // OR(7)

    // A book not bound is #REF! either way.
    Book lone;
    lone.SetCellFormula(1, 1, 1, "OR('[gone.vts]Sheet1'!A1)");
    lone.SetCellFormula(1, 1, 2, "SUM('[gone.vts]Sheet1'!A1)");
    lone.Recalc();
    EXPECT_EQ(lone.CellText(1, 1, 1), "#REF!");
    EXPECT_EQ(lone.CellText(1, 1, 2), "#REF!");
}

// Recalculation resolves a reference and reads its cell in one step; INDEX over the same
// cell, and an area walked whole, resolve and read it step by step. Every kind of reference
// (own sheet named or not, another sheet, a sheet name the book lacks, a sheet dropped, a
// bound book, a sheet it lacks, a book not bound), each kind of value, and both ways of
// reading must agree. The formulas stand on Sheet1 in rows 1-9, beside the values.
TEST(BookEvalPaths, EachKindOfReferenceReadsAsResolvedStepByStep) {
    Book data;
    FillKinds(data);
    Book b;
    b.SetSheetCount(3);
    FillKinds(b);
    b.SetSheetName(3, "Dropped");
    b.BindExternal("data.vts", &data);
    const std::vector<std::string> sheets = {"",
                                             "Sheet1!",
                                             "Sheet2!",
                                             "'Nosuch'!",
                                             "Dropped!",
                                             "'[data.vts]Sheet1'!",
                                             "'[data.vts]Nosuch'!",
                                             "'[gone.vts]Sheet1'!"};
    struct Read {
        std::string fast, general;
    };
    std::vector<std::vector<Read>> rows(kRows);
    for (int r = 1; r <= kRows; ++r) {
        const std::string n = std::to_string(r);
        for (const std::string& s : sheets) {
            for (const std::string& cell : {"A" + n, "$A$" + n}) {
                const std::string area = s + cell + ":" + cell;
                rows[std::size_t(r - 1)].push_back({"=" + s + cell, "=INDEX(" + area + ",1,1)"});
                rows[std::size_t(r - 1)].push_back({"=-" + s + cell, "=-INDEX(" + area + ",1,1)"});
                for (const char* f : {"OR", "SUM", "COUNTA"})
                    rows[std::size_t(r - 1)].push_back(
                        {std::string("=") + f + "(" + s + cell + ")",
                         std::string("=") + f + "(" + s + cell + ":B" + n + ")"});
            }
            // A column's area read in the formula's row.
            rows[std::size_t(r - 1)].push_back({"=" + s + "A1:A9", "=INDEX(" + s + "A1:A9," + n + ",1)"});
        }
    }
    for (int r = 1; r <= kRows; ++r) {
        const std::vector<Read>& reads = rows[std::size_t(r - 1)];
        for (std::size_t i = 0; i < reads.size(); ++i) {
            b.SetCellFormula(1, r, 4 + 2 * int(i), reads[i].fast);
            b.SetCellFormula(1, r, 5 + 2 * int(i), reads[i].general);
        }
    }
    b.DeleteSheets(3, 1);
    b.Recalc();
    for (int r = 1; r <= kRows; ++r) {
        const std::vector<Read>& reads = rows[std::size_t(r - 1)];
        for (std::size_t i = 0; i < reads.size(); ++i)
            EXPECT_EQ(b.CellText(1, r, 4 + 2 * int(i)), b.CellText(1, r, 5 + 2 * int(i)))
                << reads[i].fast << " against " << reads[i].general << " in row " << r;
    }
    // Some by value. Each kind of sheet takes 11 reads: five of A<row>, five of $A$<row>
    // (plain, negated, OR, SUM, COUNTA), then the column's area.
    auto at = [](int kind, int read) { return 4 + 2 * (11 * kind + read); };
    EXPECT_EQ(b.CellText(1, 3, at(0, 0)), "5");      // =A3
    EXPECT_EQ(b.CellText(1, 1, at(0, 0)), "0");      // =A1, empty
    EXPECT_EQ(b.CellText(1, 4, at(1, 5)), "abc");    // =Sheet1!$A$4
    EXPECT_EQ(b.CellText(1, 3, at(2, 0)), "0");      // =Sheet2!A3, an empty sheet
    EXPECT_EQ(b.CellText(1, 3, at(3, 0)), "#REF!");  // a sheet the book lacks
    EXPECT_EQ(b.CellText(1, 3, at(4, 0)), "#REF!");  // a sheet dropped
    EXPECT_EQ(b.CellText(1, 4, at(5, 0)), "abc");    // the bound book's A4
    EXPECT_EQ(b.CellText(1, 3, at(5, 1)), "-5");
    EXPECT_EQ(b.CellText(1, 3, at(5, 10)), "5");     // its A1:A9 in row 3
    EXPECT_EQ(b.CellText(1, 3, at(6, 2)), "#REF!");  // OR over a sheet it lacks
    EXPECT_EQ(b.CellText(1, 3, at(7, 3)), "#REF!");  // SUM in a book not bound

    // An area the formula's row or column does not meet is #VALUE!, unless its sheet or book
    // cannot be resolved: that is #REF! first.
    Book c;
    c.SetSheetCount(2);
    c.BindExternal("data.vts", &data);
    const std::vector<std::pair<std::string, std::string>> apart = {
        {"=A1:B1", "#VALUE!"},
        {"=Sheet2!A1:A3", "#VALUE!"},
        {"='[data.vts]Sheet1'!A1:B2", "#VALUE!"},
        {"='Nosuch'!A1:A3", "#REF!"},
        {"='[data.vts]Nosuch'!A1:A3", "#REF!"},
        {"='[gone.vts]Sheet1'!A1:A3", "#REF!"},
    };
    for (std::size_t i = 0; i < apart.size(); ++i) c.SetCellFormula(1, 10 + int(i), 5, apart[i].first);
    c.Recalc();
    for (std::size_t i = 0; i < apart.size(); ++i)
        EXPECT_EQ(c.CellText(1, 10 + int(i), 5), apart[i].second) << apart[i].first;
}

TEST(BookEvalPaths, ComparisonsWithATextLiteralAsWithTheTextInACell) {
    Book b;
    b.SetSheetCount(2);
    FillKinds(b);
    const std::vector<std::string> literals = {"", "abc", "ABD", "5", "école", "ÉCOLE"};
    for (std::size_t k = 0; k < literals.size(); ++k)
        Put(b, "D" + std::to_string(k + 1), "=\"" + literals[k] + "\"");
    Put(b, "A10", "école");
    std::vector<Pair> pairs;
    for (const char* op : {"=", "<>", "<", "<=", ">", ">="})
        for (int r = 1; r <= kRows + 1; ++r)
            for (std::size_t k = 0; k < literals.size(); ++k) {
                const std::string a = "Sheet1!A" + std::to_string(r);
                const std::string d = "Sheet1!D" + std::to_string(k + 1);
                const std::string lit = "\"" + literals[k] + "\"";
                pairs.push_back({a + op + lit, a + op + d});
                pairs.push_back({lit + op + a, d + op + a});
            }
    ExpectSame(b, pairs);
    // Some of them by value: text compares without case, an error stays the error.
    Book c;
    Put(c, "A1", "Not Used");
    Put(c, "A2", "=1/0");
    Put(c, "B1", "=A1=\"NOT USED\"");
    Put(c, "B2", "=\"x\"<>A2");
    Put(c, "B3", "=A3=\"\"");
    Put(c, "B4", "=IF(OR(A1=\"Not Used\",A3=\"\"),\"H\",\"\")");
    EXPECT_EQ(Text(c, "B1"), "TRUE");
    EXPECT_EQ(Text(c, "B2"), "#DIV/0!");
    EXPECT_EQ(Text(c, "B3"), "TRUE");
    EXPECT_EQ(Text(c, "B4"), "H");
}

TEST(BookEvalPaths, TextJoinedWithEmptyTextAsWithAnEmptyCell) {
    Book b;
    b.SetSheetCount(2);
    FillKinds(b);
    Put(b, "A10", "1E+20");
    Put(b, "D1", "=\"\"");
    std::vector<Pair> pairs;
    for (int r = 1; r <= kRows + 1; ++r) {
        const std::string a = "Sheet1!A" + std::to_string(r);
        pairs.push_back({a + "&\"\"", a + "&Sheet1!D1"});
        pairs.push_back({"\"\"&" + a, "Sheet1!D1&" + a});
        pairs.push_back({a + "&\"\"&\"\"", a + "&Sheet1!D1&Sheet1!D1"});
    }
    ExpectSame(b, pairs);
    EXPECT_EQ(b.CellValue(2, 3 * 3 + 1, 1), Value::Text("abc"));   // A4&""
    EXPECT_EQ(b.CellValue(2, 3 * 2 + 1, 1), Value::Text("5"));     // the number 5 as text
    EXPECT_EQ(b.CellValue(2, 3 * 9 + 1, 1), Value::Text("1E+20"));
    EXPECT_EQ(b.CellText(2, 3 * 5 + 1, 1), "#DIV/0!");
    EXPECT_EQ(b.CellValue(2, 1, 1), Value::Text(""));              // empty cell: empty text
}

// A recalculated cell whose result is what it held tells nobody; one whose result changed
// in any way (number, kind, case of a text) renews the column's copy and indexes. Each
// reader of the column must read what a book gets that meets the final cells afresh.
TEST(BookEvalPaths, ResultsThatStayOrChangeAsTheColumnsReadersSeeThem) {
    // Column C repeats column A; 40 rows, so that the areas are indexed.
    constexpr int kLines = 40;
    auto fill = [](Book& b, const std::vector<std::string>& inputs) {
        for (int r = 1; r <= kLines; ++r) {
            const std::string& entry = inputs[std::size_t(r - 1)];
            if (entry[0] == '\'') b.SetCellText(1, r, 1, entry.substr(1));
            else Put(b, "A" + std::to_string(r), entry);
            Put(b, "C" + std::to_string(r), "=A" + std::to_string(r));
        }
    };
    const std::vector<std::string> readers = {
        "=SUM(C1:C40)",        "=COUNTIF(C1:C40,\"abc\")", "=COUNTIF(C1:C40,5)",
        "=SUMIF(C1:C40,5,A1:A40)", "=MATCH(\"abc\",C1:C40,0)", "=MATCH(5,C1:C40,0)",
        "=COUNTIF(C1:C40,\"ABC\")", "=SUMIF(C1:C40,7,A1:A40)", "=COUNTA(C1:C40)"};
    auto addReaders = [&](Book& b) {
        for (std::size_t i = 0; i < readers.size(); ++i) Put(b, "E" + std::to_string(i + 1), readers[i]);
    };
    std::vector<std::string> inputs(kLines);
    for (int r = 1; r <= kLines; ++r) inputs[std::size_t(r - 1)] = std::to_string(100 + r);
    inputs[0] = inputs[1] = inputs[4] = "5";
    inputs[2] = inputs[3] = "abc";
    Book b;
    fill(b, inputs);
    addReaders(b);
    b.Recalc();

    // Each write of column A in turn; the readers are compared after every one.
    const std::vector<std::pair<int, std::string>> writes = {
        {1, "5"},     // the same number: C1 stays
        {2, "7"},     // another number
        {3, "abc"},   // the same text
        {4, "ABC"},   // the text in another case
        {5, "'5"},    // the number's text
        {2, "5"},     // back
        {6, "abc"},   // a number becomes text
        {4, "abc"},   // back to the first case
    };
    for (const auto& [row, entry] : writes) {
        inputs[std::size_t(row - 1)] = entry;
        if (entry[0] == '\'') b.SetCellText(1, row, 1, entry.substr(1));
        else Put(b, "A" + std::to_string(row), entry);
        b.Recalc();
        Book fresh;
        fill(fresh, inputs);
        addReaders(fresh);
        fresh.Recalc();
        for (std::size_t i = 0; i < readers.size(); ++i) {
            const std::string at = "E" + std::to_string(i + 1);
            EXPECT_EQ(Text(b, at), Text(fresh, at)) << readers[i] << " after A" << row << " := " << entry;
        }
        for (const char* key : {"abc", "ABC", "5", "7"})
            EXPECT_EQ(b.FindInRange(key, 1, 1, 3, kLines, 3), fresh.FindInRange(key, 1, 1, 3, kLines, 3))
                << key << " after A" << row << " := " << entry;
    }
    EXPECT_EQ(Text(b, "E2"), "3");  // C3, C4 and C6 hold abc at the end
    EXPECT_EQ(Text(b, "E3"), "3");  // 5 in C1 and C2, and its text in C5
}

}  // namespace
}  // namespace corvanel
