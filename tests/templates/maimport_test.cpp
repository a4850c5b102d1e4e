// The parser workbook against one sample trial balance per system, taken the way a run
// takes it: the file read and split by the system's layout, the run's clean-up, the copy onto
// the input sheet, the sort of its lines by column A, the fill-down of the parser sheet
// over F2 rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "generate/generate_phases.h"
#include "generate/trial_balance_read.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/temp_dir.h"
#include "templates/maimport.h"
#include "workbooks/maimport.h"

using namespace corvanel;
namespace mi = corvanel::maimport;

namespace {

constexpr int kIn = mi::kInputSheet;

std::string Fixture(const std::string& name) {
    return CORVANEL_FIXTURES_DIR "/tb/" + name;
}

// The installed template as the run loads it: written to disk and read back. The file
// goes when the program ends.
const std::string& TemplatePath() {
    struct File {
        test::TempDir dir{"maimport"};
        std::string path = dir.File("maimport.vts");
        File() {
            Book book;
            templates::BuildMaimport(book);
            book.WriteFile(path, FileType::Workbook);
        }
    };
    static const File file;
    return file.path;
}

// The run's own clean-up, on a book standing in for the run's Temp.
void CleanUp(Book& temp, const std::string& system) {
    Book unused;
    GenerateContext run{unused, unused, temp, unused, unused, unused, unused, unused, unused, {}, {}};
    const std::string before = Session().SystemCode;
    Session().SystemCode = system;
    CleanUpTrialBalance(run);
    Session().SystemCode = before;
}

struct Parsed {
    std::string code;
    double balance;
    double movement;
    bool operator<(const Parsed& o) const { return code < o.code; }
};

struct Parsing {
    Book book;
    int sheet = 0;
    int lastRow = 0;
};

// Copy, sort and fill down as the run does; F1 as the company settings would type it.
void Parse(Parsing& run, const Book& temp, const std::string& system, const char* codeLength) {
    run.book.ReadFile(TemplatePath());
    run.sheet = mi::ParserSheet(system);
    ASSERT_GT(run.sheet, 0);
    if (codeLength) SetCellEntry(run.book, mi::CodeLength(run.sheet), codeLength);
    run.book.SetActiveSheet(kIn);
    run.book.CopyRangeFrom(kIn, mi::kFirstLineRow, 1, mi::kLastRow, mi::kInputCols, temp, 1, 1, 1,
                           mi::kLastRow, mi::kInputCols);
    run.lastRow = static_cast<int>(CellNumber(run.book, mi::LineCount(run.sheet)));
    if (run.lastRow < 1) return;
    run.book.SortRange(mi::kFirstLineRow, 1, run.lastRow, mi::kInputCols, true, {{1, true}});
    run.book.SetActiveSheet(run.sheet);
    run.book.FillDown(mi::kFirstLineRow, mi::col::Code, run.lastRow, mi::col::LastFilled);
    if (system == "EG")
        run.book.FillDown(mi::kFirstLineRow, mi::col::ExtraFirst, run.lastRow, mi::col::ExtraLast);
}

// Every parsed line with a balance or a movement; fails on a code that is not text or a
// balance that is not a number.
std::vector<Parsed> Lines(const Parsing& run) {
    std::vector<Parsed> out;
    for (int r = mi::kFirstLineRow; r <= run.lastRow; ++r) {
        const Value code = CellValue(run.book, mi::Line(run.sheet, r, mi::col::Code));
        const Value balance = CellValue(run.book, mi::Line(run.sheet, r, mi::col::Balance));
        EXPECT_TRUE(code.IsText()) << "row " << r;
        EXPECT_TRUE(balance.IsNumber())
            << "row " << r << ": " << CellText(run.book, mi::Line(run.sheet, r, mi::col::Balance));
        const double movement = run.sheet == mi::ParserSheet("IR")
                                    ? CellNumber(run.book, mi::Line(run.sheet, r, mi::col::Movement))
                                    : 0;
        if (balance.IsNumber() && (balance.number != 0 || movement != 0))
            out.push_back(
                {CellText(run.book, mi::Line(run.sheet, r, mi::col::Code)), balance.number, movement});
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct SystemCase {
    const char* system;
    const char* file;
    const char* codeLength;  // typed into F1, nullptr to keep the template's
    int lines;               // F2 after the clean-up
    std::vector<Parsed> expected;  // sorted by code
    const char* oddLine;     // a line of the layout with text for its amount (tab splits)
    const char* oddCode;     // the code it parses to
};

const std::vector<Parsed> kPlain = {{"1000", 1250.10, 0}, {"2100", -750.20, 0},
                                    {"4000", -1500.30, 0}, {"5000", 1000.40, 0}};

std::vector<Parsed> WithCodes(std::vector<std::string> codes) {
    std::vector<Parsed> out = kPlain;
    for (std::size_t i = 0; i < out.size(); ++i) out[i].code = codes[i];
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<SystemCase>& Cases() {
    static const std::vector<SystemCase> cases = {
        {"K", "kerridge.csv", nullptr, 4, kPlain, "7777,Odd,abc", "7777"},
        {"F", "darts.txt", nullptr, 4, kPlain,
         "7777      Odd                           abc            xyz", "7777"},
        {"D", "datawork.txt", nullptr, 4, WithCodes({"0100", "2100", "4000", "5000"}),
         "7777\tabc", "7777"},
        {"B", "bmw.csv", nullptr, 4, WithCodes({"10000", "21000", "40000", "50000"}),
         "7777,Odd,abc,", "7777"},
        {"M", "mercedes.csv", nullptr, 4, WithCodes({"100000", "210000", "400000", "500000"}),
         "7777;Odd;abc", "7777"},
        {"A", "adp.csv", nullptr, 4, kPlain, "7777,Odd,abc,CR", "7777"},
        {"L", "elite.csv", nullptr, 4, kPlain, "7777,Odd,abc,xyz", "7777"},
        {"G", "global.csv", nullptr, 4, WithCodes({"A1000", "L2100", "S4000", "C5000"}),
         "7777,Odd,abc", "7777"},
        {"X", "special.txt", nullptr, 4, kPlain, "7777\tabc", "7777"},
        {"P", "axapta.csv", "5", 4, WithCodes({"10100", "21000", "40000", "50000"}),
         "\"77777\",\"Odd\",\"x\",\"y\",\"z\",\"abc\"", "77777"},
        {"P", "axapta.csv", "", 4, WithCodes({"10100", "21000", "40000", "50000"}),
         "\"77777\",\"Odd\",\"x\",\"y\",\"z\",\"abc\"", "77777"},
        {"I", "kerridge-ir.csv", nullptr, 4,
         WithCodes({"100001000", "100002100", "110004000", "110005000"}), "1,5,7777,Odd,abc",
         "105007777"},
        {"C", "pinnacle.xlsx", "4", 5, WithCodes({"0100", "2100", "4000", "5000"}),
         "7777\tabc", "7777"},
        {"N", "navigator.csv", nullptr, 4, kPlain, "7777,Odd,abc,xyz", "7777"},
        {"SP", "sap.txt", nullptr, 8,
         WithCodes({"0000100000", "0000210000", "0000400000", "0000500000"}), "|7777|Odd|abc|",
         "7777"},
        {"SP", "sap.txt", "6", 8, WithCodes({"100000", "210000", "400000", "500000"}),
         "|7777|Odd|abc|", "007777"},
        {"EG", "ego.csv", nullptr, 4, kPlain, "BR1,7777,Odd,abc,xyz", "7777"},
        {"IR", "kerridge-ir2012.csv", nullptr, 4,
         {{"100001000", 1250.10, 250.10}, {"100002100", -750.20, -250.20},
          {"110004000", -1500.30, -500.30}, {"110005000", 1000.40, 500.40}},
         "1,00,7777,Odd,abc,xyz", "100007777"},
        {"SA", "sage.csv", nullptr, 5, WithCodes({"0010", "2100", "4000", "5000"}),
         "\"7777\",\"Odd\",\"abc\",", "7777"},
    };
    return cases;
}

std::string Label(const SystemCase& c) {
    return std::string(c.system) + " (" + c.file + ", F1 " + (c.codeLength ? c.codeLength : "template") + ")";
}

void ExpectLines(const std::vector<Parsed>& got, const std::vector<Parsed>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].code, want[i].code);
        EXPECT_DOUBLE_EQ(got[i].balance, want[i].balance) << want[i].code;
        EXPECT_DOUBLE_EQ(got[i].movement, want[i].movement) << want[i].code;
    }
}

// Puts a line into a row as the reader splits it for the system; "" puts it whole into
// column A, as a sheet holding an export's lines in one column has it.
void PutLine(Book& book, int row, const std::string& line, const std::string& system) {
    if (system.empty()) {
        book.SetCellText(1, row, 1, line);
        return;
    }
    Book split;
    SplitTrialBalanceText(line, system, split);
    const int cols = split.LastCol(1);
    if (cols > 0) book.CopyRangeFrom(1, row, 1, row, cols, split, 1, 1, 1, 1, cols);
}

}  // namespace

TEST(MaimportTemplate, EverySystemParsesItsSampleToABalancedList) {
    for (const SystemCase& c : Cases()) {
        SCOPED_TRACE(Label(c));
        Book temp;
        ReadTrialBalanceFile(Fixture(c.file), c.system, temp);
        CleanUp(temp, c.system);
        Parsing run;
        Parse(run, temp, c.system, c.codeLength);
        EXPECT_EQ(run.lastRow, c.lines);
        ExpectLines(Lines(run), c.expected);
        EXPECT_EQ(CellNumber(run.book, mi::Total(run.sheet)), 0.0);
    }
}

// Blank lines inside the file, text where an amount belongs, a line that looks like a
// formula, an error value and lines short of fields parse to nothing and leave the total
// alone.
TEST(MaimportTemplate, OddLinesNeitherBreakTheParseNorTheTotal) {
    for (const SystemCase& c : Cases()) {
        SCOPED_TRACE(Label(c));
        Book temp;
        ReadTrialBalanceFile(Fixture(c.file), c.system, temp);
        CleanUp(temp, c.system);
        temp.SetActiveSheet(1);
        temp.InsertRange(2, 1, 2, 1, ShiftDirection::Rows);  // a blank line among the others
        const int last = temp.LastRow(1);
        PutLine(temp, last + 2, c.oddLine, c.system);        // and one before this line
        temp.SetCellFormula(1, last + 3, 1, "NA()");
        temp.SetCellFormula(1, last + 3, 2, "1/0");
        temp.SetCellText(1, last + 4, 1, "=SUM(A1:A3)");
        temp.SetCellText(1, last + 4, 2, "=1000");
        temp.SetCellText(1, last + 5, 1, "1000,500");  // too few fields
        temp.SetCellNumber(1, last + 6, 1, 9999);
        Parsing run;
        Parse(run, temp, c.system, c.codeLength);
        EXPECT_EQ(run.lastRow, last + 6);
        ExpectLines(Lines(run), c.expected);
        EXPECT_EQ(CellNumber(run.book, mi::Total(run.sheet)), 0.0);
        int oddRows = 0;
        for (int r = mi::kFirstLineRow; r <= run.lastRow; ++r) {
            if (CellText(run.book, mi::Line(run.sheet, r, mi::col::Code)) != c.oddCode) continue;
            ++oddRows;
            EXPECT_EQ(CellNumber(run.book, mi::Line(run.sheet, r, mi::col::Balance)), 0.0);
        }
        EXPECT_EQ(oddRows, 1) << "no row parsed to " << c.oddCode;
    }
}

// F3 is the total to the penny: what a run offers to post to the balancing code.
TEST(MaimportTemplate, TotalIsTheDifferenceToThePenny) {
    struct Case {
        std::vector<std::tuple<const char*, const char*>> lines;  // code, balance
        double total;
    };
    const Case cases[] = {
        {{{"1000", "0.1"}, {"2000", "0.2"}, {"3000", "-0.3"}}, 0.0},
        {{{"1000", "1250.10"}, {"2000", "-750.20"}}, 499.9},
        {{{"1000", "100.004"}, {"2000", "-100"}}, 0.0},
        {{{"1000", "100.006"}, {"2000", "-100"}}, 0.01},
        {{{"1000", "-1234.5"}}, -1234.5},
        {{{"", "500"}, {"1000", "-20"}}, -20.0},  // an amount without a code counts nothing
    };
    for (const Case& c : cases) {
        Book temp;
        int row = 0;
        for (const auto& [code, amount] : c.lines)
            PutLine(temp, ++row, std::string(code) + "\t" + amount, "X");
        Parsing run;
        Parse(run, temp, "X", nullptr);
        EXPECT_DOUBLE_EQ(CellNumber(run.book, mi::Total(run.sheet)), c.total) << c.lines.size();
    }
}

// F1 gives codes of digits their length: leading zeros that Excel dropped come back, the
// padding of longer exports goes, and nothing else about a code changes.
TEST(MaimportTemplate, CodeLengthNormalisesCodesOfDigitsOnly) {
    struct Case {
        const char* system;
        const char* codeLength;
        const char* input;  // the input row, tab-split
        const char* code;
    };
    const Case cases[] = {
        {"C", "4", "100\t5", "0100"},
        {"C", "4", "12345\t5", "12345"},
        {"C", "4", "AB1\t5", "AB1"},
        {"C", "", "100\t5", "100"},
        {"C", "x", "0100\t5", "0100"},
        {"SP", "6", "|0000100000|Cash|5.00|", "100000"},
        {"SP", "4", "|0000100000|Cash|5.00|", "0000100000"},
        {"SP", "8", "|1-200|Cash|5.00|", "1-200"},
        {"SA", nullptr, "30,Cash,5.00,", "0030"},
        {"SA", nullptr, "\"0030\",\"Cash\",5.00,", "0030"},
        {"SA", nullptr, "10000,Cash,5.00,", "10000"},
        {"P", "5", "101002nd hand stock5.00,1.00,6.00", "10100"},
        {"P", "", "10100Stock5.00,1.00,6.00", "10100"},
        {"P", "0", "101002nd hand stock5.00,1.00,6.00", "101002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.input);
        Book temp;
        temp.NewBook();
        PutLine(temp, 1, c.input, c.system == std::string("P") ? "" : c.system);
        Parsing run;
        Parse(run, temp, c.system, c.codeLength);
        EXPECT_EQ(CellText(run.book, mi::Line(run.sheet, mi::kFirstLineRow, mi::col::Code)), c.code);
        EXPECT_EQ(CellNumber(run.book, mi::Line(run.sheet, mi::kFirstLineRow, mi::col::Balance)),
                  c.system == std::string("P") ? 6.0 : 5.0);
    }
}

TEST(MaimportTemplate, SystemsMapToTheirParserSheets) {
    const std::tuple<const char*, int> cases[] = {
        {"K", 2},  {"F", 3},  {"D", 4},  {"B", 5},   {"M", 6},   {"A", 7},   {"L", 8},
        {"G", 9},  {"X", 10}, {"P", 11}, {"I", 12},  {"C", 13},  {"N", 14},  {"SP", 15},
        {"EG", 16}, {"IR", 17}, {"SA", 18}, {"S", 0}, {"E", 0},   {"sa", 0},  {"", 0}};
    for (const auto& [code, sheet] : cases) EXPECT_EQ(mi::ParserSheet(code), sheet) << code;
    Book book;
    book.ReadFile(TemplatePath());
    EXPECT_EQ(book.SheetCount(), mi::kLastParserSheet);
    // Sage keeps the template's code length
    EXPECT_EQ(CellText(book, mi::CodeLength(mi::ParserSheet("SA"))), "4");
}

// Systems S and E skip the parser: their samples hold a column per site that totals 0 by
// the run's own check.
TEST(MaimportTemplate, SiteColumnSamplesBalance) {
    const std::tuple<const char*, const char*, int> cases[] = {
        {"kerridge-si.txt", "ROUND(SUM(A1:Z10000),2)", 1},
        {"excel.xlsx", "ROUND(SUM(D1:Z3160),2)", 4},
    };
    for (const auto& [file, check, site1] : cases) {
        SCOPED_TRACE(file);
        Book temp;
        temp.ReadFile(Fixture(file));
        temp.SetCellFormula(1, 10001, 1, check);
        EXPECT_EQ(temp.CellNumber(1, 10001, 1), 0.0);
        EXPECT_DOUBLE_EQ(temp.CellNumber(1, 10, site1), 1250.10);
        EXPECT_DOUBLE_EQ(temp.CellNumber(1, 10, site1 + 1), 500.0);
    }
}
