// Reading the trial-balance file, its copy import.txt, refusing files that are no trial
// balance, and the clean-up of each accounting system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generate/generate_fixture.h"

namespace corvanel::test {
namespace {

class ImportTest : public GenerateTest {
protected:
    std::string ImportTxt() const { return companyFolder + "import.txt"; }
    // Column A of Temp's first sheet, row by row, up to its last row.
    std::vector<std::string> ColumnA() const {
        std::vector<std::string> lines;
        for (int r = 1; r <= books.Temp.LastRow(1); ++r) lines.push_back(books.Temp.CellText(1, r, 1));
        return lines;
    }
};

TEST_F(ImportTest, CleanUpBySystemKeepsImportTxtAsRead) {
    struct Case {
        std::string system;
        std::vector<std::string> remaining;
    };
    const std::vector<Case> cases = {
        {"B", {"L2", "L3", "L4", "L5"}},  {"M", {"L2", "L3", "L4", "L5"}},
        {"A", {"L2", "L3", "L4", "L5"}},  {"N", {"L2", "L3", "L4", "L5"}},
        {"G", {"L4", "L5"}},              {"K", {"L1", "L2", "L3", "L4", "L5"}},
        {"SA", {"L1", "L2", "L3", "L4", "L5"}}, {"IR", {"L1", "L2", "L3", "L4", "L5"}},
        {"S", {"L1", "L2", "L3", "L4", "L5"}},  {"E", {"L1", "L2", "L3", "L4", "L5"}},
    };
    // As wide as the widest layout (six fields), as a spreadsheet saved as tab-delimited text.
    const std::string file = "L1\t1\t\t\t\t\nL2\t2\t\t\t\t\nL3\t3\t\t\t\t\nL4\t4\t\t\t\t\nL5\t5\t\t\t\t\n";
    const std::string copied = "L1\t1\nL2\t2\nL3\t3\nL4\t4\nL5\t5\n";  // the fields; empty ones are none
    const std::vector<std::string> asRead = {"L1", "L2", "L3", "L4", "L5"};
    WriteTrialBalance(file);
    for (const Case& c : cases) {
        Session().SystemCode = c.system;
        std::filesystem::remove(ImportTxt());
        // As the run does: the copy is still being written while the lines are cleaned up.
        Task<void> copy = ImportTrialBalance(books.run);
        CleanUpTrialBalance(books.run);
        copy.get();
        EXPECT_EQ(ColumnA(), c.remaining) << c.system;
        // A clean-up that changes the lines takes the copy's lines before it does.
        EXPECT_EQ(CleanUpChangesLines(c.system), c.remaining != asRead) << c.system;
        // The line's other fields go with it.
        EXPECT_EQ(books.Temp.CellText(1, 1, 2), c.remaining.front().substr(1)) << c.system;
        EXPECT_EQ(Bytes(ImportTxt()), copied) << c.system;
    }
}

TEST_F(ImportTest, FilesThatAreNoTrialBalanceAreRefusedBeforeImportTxt) {
    static const char kBinary[] = "\x7f" "ELF\x02\x01\x00\x00 binary \x00\xff\xfe";
    struct Case {
        std::string name;
        std::string bytes;  // "" with missing: no file at all
        bool missing = false;
    };
    const std::vector<Case> cases = {
        {"missing", "", true},
        {"empty", ""},
        {"blank lines only", "\n\n\n"},
        {"binary", std::string(kBinary, sizeof(kBinary) - 1)},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(tbPath);
        if (!c.missing) WriteTrialBalance(c.bytes);
        std::ofstream(ImportTxt()) << "previous month\n";
        EXPECT_THROW(ImportTrialBalance(books.run), std::exception) << c.name;
        EXPECT_EQ(Bytes(ImportTxt()), "previous month\n") << c.name;
    }
}

TEST_F(ImportTest, OversizedFileIsRefusedWithoutReadingIt) {
    WriteTrialBalance("1000\t5\n");
    std::filesystem::resize_file(tbPath, 65ull * 1024 * 1024);  // sparse: costs no disk
    EXPECT_THROW(ImportTrialBalance(books.run), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(ImportTxt()));
}

TEST_F(ImportTest, FormulaInTheFileStaysText) {
    WriteTrialBalance("=1+1\t=SUM(B2:B3)\t\n4000\t5\t\n");
    ImportTrialBalance(books.run);
    EXPECT_FALSE(books.Temp.CellIsFormula(1, 1, 1));
    EXPECT_FALSE(books.Temp.CellIsFormula(1, 1, 2));
    EXPECT_EQ(books.Temp.CellText(1, 1, 1), "=1+1");
    EXPECT_EQ(books.Temp.CellText(1, 1, 2), "=SUM(B2:B3)");
}

// System P: the quotes go, then the first three commas; nothing else of a line is lost.
// Lines that arrive whole in column A (a sheet holding the export's lines in one column)
// lose their quotes and first three commas; lines the reader has split into their fields
// need none of it and keep them.
TEST_F(ImportTest, SystemPQuoteAndCommaCleanUp) {
    struct Case {
        std::string line, cleaned;
    };
    const std::vector<Case> cases = {
        {R"("1234","x","y","z")", "1234xyz"},
        {R"("40100","Sales, new cars","-1500.25")", "40100Sales new cars-1500.25"},
        {"1,2,3,4,5", "1234,5"},
        {"ab,c,d,e", "abcde"},          // a first comma before position 5 loses nothing
        {"4000,250", "4000250"},        // fewer commas than three: only those there go
        {R"("0123")" "x", "0123x"},
        {"no commas here", "no commas here"},
    };
    Session().SystemCode = "P";
    tbPath = companyFolder + "tb.xlsx";
    Session().ImportFilePath = tbPath;
    Book sheet;
    sheet.NewBook();
    for (size_t i = 0; i < cases.size(); ++i) sheet.SetCellText(1, int(i) + 1, 1, cases[i].line);
    sheet.SetCellText(1, int(cases.size()) + 2, 1, cases.front().line);  // after a blank row
    sheet.WriteFile(tbPath, FileType::Excel);
    EXPECT_TRUE(CleanUpChangesLines("P"));
    Task<void> copy = ImportTrialBalance(books.run);
    CleanUpTrialBalance(books.run);
    copy.get();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(books.Temp.CellText(1, int(i) + 1, 1), cases[i].cleaned) << cases[i].line;
    EXPECT_EQ(books.Temp.CellText(1, int(cases.size()) + 2, 1), cases.front().cleaned);
    // import.txt holds the lines as read: read back, its first line is the line whole.
    Book kept;
    kept.ReadFile(ImportTxt());
    EXPECT_EQ(kept.CellText(1, 1, 1), cases.front().line);

    tbPath = companyFolder + "tb.csv";
    Session().ImportFilePath = tbPath;
    WriteTrialBalance(R"("40100","Sales, new cars","-1000.00","0.00","500.25","-1500.25")" "\n");
    ImportTrialBalance(books.run);
    CleanUpTrialBalance(books.run);
    EXPECT_EQ(books.Temp.CellText(1, 1, 1), "40100");
    EXPECT_EQ(books.Temp.CellText(1, 1, 2), "Sales, new cars");
    EXPECT_EQ(books.Temp.CellNumber(1, 1, 6), -1500.25);
}

}  // namespace
}  // namespace corvanel::test
