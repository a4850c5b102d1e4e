// The composite extract's lines: the period, the shortened codes, the fixed-layout detail
// lines and both layouts over the template's data and nominal workbooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exports/comp_extract_lines.h"
#include "platform/book.h"
#include "support/harness.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

using namespace compextract;

TEST(CompExtractPeriod, MonthWordAndTheCaptionsYear) {
    struct Case {
        const char* word;
        const char* caption;
        const char* previous;
        const char* period;
    };
    const Case cases[] = {
        {"JAN", "January 2026", "", "0126"},
        {"SEP", "September 2019", "0126", "0919"},
        {"OCT", "Oct 19", "", "1019"},
        {"DEC", "December 2030", "", "1230"},
        {"Jan", "January 2026", "0725", "0725"},  // compared exactly, upper case
        {"", "January 2026", "", ""},
        {"XYZ", "January 2026", "1125", "1125"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeriodOf(c.word, c.caption, c.previous), c.period) << c.word << " " << c.caption;
}

TEST(CompExtractCodes, LeadingCharactersDroppedAndTwentyKept) {
    struct Case {
        const char* code;
        double digits;
        const char* shortened;
    };
    const Case cases[] = {
        {"10012345", 3, "12345"},
        {"10012345", 0, "10012345"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, "ABCDEFGHIJKLMNOPQRST"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2, "CDEFGHIJKLMNOPQRSTUV"},
        {"123", 3, ""},
        {"12", 5, ""},
        {"", 2, ""},
        {"0012345", 2, "12345"},
        // The position digits + 1 is rounded, halves to the even number.
        {"ABCDEF", 1.5, "BCDEF"},  // 2.5 -> 2
        {"ABCDEF", 2.5, "DEF"},    // 3.5 -> 4
        {"ABCDEF", 0.4, "ABCDEF"},
        {"ABCDEF", -2, "ABCDEF"},  // a negative count removes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenCode(c.code, c.digits), c.shortened) << c.code << " less " << c.digits;
}

TEST(CompExtractCodes, DetailLinesFillTheCodeToSeventeen) {
    struct Case {
        const char* code;
        const char* amount;
        const char* line;
    };
    const Case cases[] = {
        {"12345", "250.5", "12345            250.5"},
        {"", "-3", "                 -3"},
        {"ABCDEFGHIJKLMNOPQ", "7", "ABCDEFGHIJKLMNOPQ7"},      // 17: no blank after it
        {"ABCDEFGHIJKLMNOPQRST", "-1.25", "ABCDEFGHIJKLMNOPQRST-1.25"},
        {"XX42F0126", "", "XX42F0126        "},
    };
    for (const Case& c : cases) EXPECT_EQ(DetailLine(c.code, c.amount), c.line) << c.code;
}

// The template site's workbooks in memory, filled by each test.
class CompExtractLayoutTest : public RootTest {
protected:
    CompExtractLayoutTest() {
        data.ReadFile(root.File("madata.vts"));
        dbase.ReadFile(root.File("madbase.vts"));
    }
    void Nominal(int row, const std::string& code, double balance, bool asNumber = false) {
        if (asNumber) dbase.SetCellEntry(madbase::kRecords, row, madbase::rec::Code, code);
        else dbase.SetCellText(madbase::kRecords, row, madbase::rec::Code, code);
        dbase.SetCellNumber(madbase::kRecords, row, madbase::rec::Balance, balance);
    }
    void Data(int row, int col, double n) { data.SetCellNumber(madata::kData, row, col, n); }
    Book data, dbase;
};

TEST_F(CompExtractLayoutTest, FixedLayoutListsEveryNonZeroAmountInWorkingOrder) {
    Nominal(5, "10012345", 1234.5, true);    // a code stored as a number
    Nominal(6, "200ABC", 0);                 // zero: no line
    Nominal(7, "30", -99.99);                // shorter than the digits: an empty code
    Nominal(8, "400ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10);
    Nominal(9, "500XYZ", 42);                // beyond the records counted: not read
    // Statistics and personnel lines: the manual value by MA row.
    for (int row : {2405, 2406, 2407, 3100}) Data(row, madata::ma::Code, row);
    Data(2405, madata::ma::Manual, 12.5);
    Data(2406, madata::ma::Manual, 0);
    data.SetCellText(madata::kData, 2407, madata::ma::Manual, "12");  // a text: no line
    Data(3100, madata::ma::Manual, -7);
    // Ledger lines: line 2385 is minus their sum and its own value.
    Data(5, madata::ma::Ledger, 100);
    Data(2276, madata::ma::Ledger, -30);
    Data(2277, madata::ma::Ledger, 1000);   // outside the lines summed
    Data(2385, madata::ma::Ledger, 5);
    // Schedule lines: the SH code raised by 5000, a text code counting as 0.
    Data(33, madata::sh::Code, 33);
    Data(33, madata::sh::Total, 250);
    Data(34, madata::sh::Code, 34);
    Data(34, madata::sh::Total, 0);
    data.SetCellText(madata::kData, 35, madata::sh::Code, "SPARE");
    Data(35, madata::sh::Total, -1.5);
    data.ClearCell(madata::kData, 36, madata::sh::Code);
    Data(36, madata::sh::Total, 8);          // no code, still a line
    Data(3600, madata::sh::Code, 3600);
    Data(3600, madata::sh::Total, 3);
    Data(3601, madata::sh::Code, 3601);
    Data(3601, madata::sh::Total, 4);        // below the schedule lines: not read

    const std::vector<std::string> lines =
        FixedLayout(dbase, data, 8, FixedHeader{"0042", "0126", 3});
    const std::vector<std::string> expected = {
        "AA0042F0126 .17",
        "12345            1234.5",
        "                 -99.99",
        "ABCDEFGHIJKLMNOPQRST10",
        std::string("2405") + std::string(13, ' ') + "12.5",
        std::string("3100") + std::string(13, ' ') + "-7",
        std::string("2385") + std::string(13, ' ') + "-75",
        std::string("5033") + std::string(13, ' ') + "250",
        std::string("5000") + std::string(13, ' ') + "-1.5",
        std::string(17, ' ') + '8',
        std::string("8600") + std::string(13, ' ') + "3",
        "XX0042F0126      ",
    };
    EXPECT_EQ(lines, expected);
    // The loaded data workbook keeps the work cell's formula and the raised codes.
    EXPECT_EQ(data.CellNumber(madata::kData, 2400, madata::ma::Ledger), -75);
    EXPECT_EQ(data.CellNumber(madata::kData, 34, madata::sh::Code), 5034);
    EXPECT_EQ(data.CellNumber(madata::kData, 3601, madata::sh::Code), 3601);
    EXPECT_TRUE(data.CellIsEmpty(madata::kData, 36, madata::sh::Code));
}

TEST_F(CompExtractLayoutTest, FixedLayoutWithNoAmountsIsHeaderAndTrailer) {
    Nominal(5, "100", 0);
    const std::vector<std::string> lines = FixedLayout(dbase, data, 5, FixedHeader{"", "0126", 0});
    EXPECT_EQ(lines, (std::vector<std::string>{"AAF0126 .17", "XXF0126" + std::string(10, ' ')}));
    // A trailer of 17 or more characters is written whole.
    const std::vector<std::string> longer =
        FixedLayout(dbase, data, 4, FixedHeader{"DEALER12345", "0126", 0});
    EXPECT_EQ(longer.back(), "XXDEALER12345F0126");
}

TEST_F(CompExtractLayoutTest, CommaLayoutWritesCodedLinesWithAnAmount) {
    using namespace madata;
    auto line = [&](int row, const std::string& text, const std::string& second, double month, double total) {
        data.SetCellNumber(kData, row, ma::Code, row);
        data.SetCellText(kData, row, ma::Text, text);
        data.SetCellText(kData, row, ma::Text + 1, second);
        data.SetCellNumber(kData, row, ma::Month, month);
        data.SetCellNumber(kData, row, ma::Total, total);
    };
    line(122, "New car sales", "SALES", -1500.25, -4000);
    line(123, "Used car sales", "", 0, 250);        // first amount zero: still written
    line(124, "Parts", "SALES", 0, 0);              // both zero: left out
    line(130, "Tyres, batteries", "COST", 12, 12);  // a comma in the text
    line(131, "Oil \"bulk\"", "", 1, 2);
    data.SetCellText(kData, 140, ma::Code, "MA CODE");  // a heading row
    data.SetCellNumber(kData, 140, ma::Month, 5);
    data.ClearCell(kData, 141, ma::Code);
    data.SetCellNumber(kData, 141, ma::Total, 5);
    line(2405, "Cars sold", "NEW", 0, 3.5);
    data.SetCellNumber(kData, 3161, ma::Code, 3161);   // beyond the MA lines
    data.SetCellNumber(kData, 3161, ma::Total, 9);

    const std::vector<std::string> expected = {
        "122,New car sales SALES,-1500.25,-4000",
        "123,Used car sales ,0,250",
        "130,\"Tyres, batteries COST\",12,12",
        "131,\"Oil \"\"bulk\"\" \",1,2",
        "2405,Cars sold NEW,0,3.5",
    };
    EXPECT_EQ(CommaLayout(data), expected);
}

TEST_F(CompExtractLayoutTest, CommaLayoutOfAnEmptyMonthHasNoLines) {
    EXPECT_TRUE(CommaLayout(data).empty());
}

}  // namespace
}  // namespace corvanel::test
