// Text files: reading tab- and comma-separated lines into cells, writing a sheet as lines.
#include <gtest/gtest.h>

#include "fileio_test_util.h"
#include "platform/book.h"
#include "platform/fileio.h"

namespace corvanel::test {
namespace {

// The cells a text read gives: "A1=n:12" (number), "B1=t:abc" (text), row-major.
std::string Describe(const BookData& d) {
    // Takes the first sheet only. A value that is neither number nor text shows as "?", so a field
    // wrongly read as a boolean or an error would stand out.
    std::string out;
    std::vector<std::pair<std::pair<int, int>, std::string>> cells;
    const Sheet& s = d.sheets.at(0);
    for (int c = 1; c <= formula::kMaxCols; ++c)
        for (const auto& [row, cell] : s.columns[c - 1]) {
            std::string v = cell.value.IsNumber() ? "n:" + NumberToText(cell.value.number)
                            : cell.value.IsText() ? "t:" + cell.value.text : "?";
            cells.push_back({{row, c}, formula::A1(row, c) + "=" + v});
        }
    // The cells were gathered column by column. Sorting by the pair of row and column gives the
    // row-major order in which the expected strings are written.
    std::sort(cells.begin(), cells.end());
    for (const auto& [pos, text] : cells) out += (out.empty() ? "" : " ") + text;
    return out;
}

// The input is a std::string and not a char pointer, because the UTF-16 cases contain zero bytes
// and are built with an explicit length.
struct ReadCase {
    const char* name;
    std::string bytes;
    fileio::TextSeparator separator;
    const char* cells;
};

TEST(FileioText, ReadsLinesIntoCells) {
    using fileio::TextSeparator;
    // A field becomes a number only if nothing is lost: 0123 and 00.5 stay text, while 0.5, +5 and
    // -0123 are numbers. Quotes count only when they open a field and are closed properly;
    // otherwise they are ordinary characters. Bytes that are not valid UTF-8 are taken as
    // Windows-1252, so \x80 becomes the euro sign. With Detect, a tab outweighs commas, and commas
    // inside quotes do not count.
    const ReadCase cases[] = {
        {"tabs and LF", "a\tb\n1\t2.5\n", TextSeparator::Tab, "A1=t:a B1=t:b A2=n:1 B2=n:2.5"},
        {"CRLF and no final line end", "x\t1\r\ny\t-2", TextSeparator::Tab, "A1=t:x B1=n:1 A2=t:y B2=n:-2"},
        {"lone CR ends a line too", "a\rb", TextSeparator::Tab, "A1=t:a A2=t:b"},
        {"empty fields and lines keep positions", "\t\tc\n\nd", TextSeparator::Tab, "C1=t:c A3=t:d"},
        {"UTF-8 byte-order mark skipped", "\xEF\xBB\xBFname\t5", TextSeparator::Tab, "A1=t:name B1=n:5"},
        {"leading zeros stay text", "0123\t007\t0\t0.5\t00.5\t-0123", TextSeparator::Tab,
         "A1=t:0123 B1=t:007 C1=n:0 D1=n:0.5 E1=t:00.5 F1=n:-123"},
        {"spaces around a number", " 12 \t 0123 ", TextSeparator::Tab, "A1=n:12 B1=t: 0123 "},
        {"long codes keep every digit", "12345678901234", TextSeparator::Tab, "A1=n:12345678901234"},
        {"formulas stay text", "=SUM(A1:A3)\t=1+1\t+5", TextSeparator::Tab, "A1=t:=SUM(A1:A3) B1=t:=1+1 C1=n:5"},
        {"quoted field with tab, newline and quotes", "\"a\tb\nc \"\"q\"\"\"\tz", TextSeparator::Tab,
         "A1=t:a\tb\nc \"q\" B1=t:z"},
        {"commas are text in a tab file", "1,234.50\tx,y", TextSeparator::Tab, "A1=t:1,234.50 B1=t:x,y"},
        {"a line of quoted comma fields stays whole", "\"1234\",\"x\",\"y\",\"z\"", TextSeparator::Tab,
         "A1=t:\"1234\",\"x\",\"y\",\"z\""},
        {"unclosed quote is literal", "\"abc\tdef\nghi", TextSeparator::Tab, "A1=t:\"abc B1=t:def A2=t:ghi"},
        {"quotes inside a field are literal", "12\" monitor\tx", TextSeparator::Tab, "A1=t:12\" monitor B1=t:x"},
        {"Latin-1 pound and Windows-1252 euro", "\xA3" "5\t\x80\tcaf\xE9", TextSeparator::Tab,
         "A1=t:\xC2\xA3" "5 B1=t:\xE2\x82\xAC C1=t:caf\xC3\xA9"},
        {"UTF-16 little-endian", std::string("\xFF\xFE" "a\0\t\0\xA3\0\r\0\n\0" "=\0" "\x3D\xD8\x00\xDE", 18),
         TextSeparator::Tab, "A1=t:a B1=t:\xC2\xA3 A2=t:=\xF0\x9F\x98\x80"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0" "1\0" "2\0\t\0x", 10), TextSeparator::Tab, "A1=n:12 B1=t:x"},
        {"valid UTF-8 untouched", "\xC2\xA3\t\xE2\x82\xAC", TextSeparator::Tab, "A1=t:\xC2\xA3 B1=t:\xE2\x82\xAC"},
        {"comma file detected", "code,name,amount\n\"0100\",\"Sales, new\",\"-1,234.5\"\n200,Cars,12.5\n",
         TextSeparator::Detect,
         "A1=t:code B1=t:name C1=t:amount A2=t:0100 B2=t:Sales, new C2=t:-1,234.5 A3=n:200 B3=t:Cars C3=n:12.5"},
        {"tabs win over commas", "a,b\tc\n", TextSeparator::Detect, "A1=t:a,b B1=t:c"},
        {"comma inside quotes does not count", "\"a,b\"\n", TextSeparator::Detect, "A1=t:a,b"},
        {"empty file", "", TextSeparator::Tab, ""},
    };
    TempDir dir;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is rewritten for each case, and a new book is filled from it.
        WriteBytes(dir.File("in.txt"), c.bytes);
        BookData d;
        fileio::ReadText(dir.File("in.txt"), d, c.separator);
        ASSERT_EQ(d.sheets.size(), 1u);
        EXPECT_EQ(d.sheets[0].name, "Sheet1");
        EXPECT_EQ(Describe(d), c.cells);
    }
}

TEST(FileioText, TooManyColumnsOrLinesAreRefused) {
    TempDir dir;
    std::string wide;
    // The 257th x falls one column beyond the sheet's 256, so a real value would be lost.
    for (int i = 0; i < 257; ++i) wide += "x\t";
    WriteBytes(dir.File("wide.txt"), wide);
    BookData d;
    EXPECT_THROW(fileio::ReadText(dir.File("wide.txt"), d), std::runtime_error);
    // Trailing empty fields and lines beyond the sheet hold nothing and are no reason to refuse.
    WriteBytes(dir.File("trailing.txt"), "a" + std::string(400, '\t') + std::string(20000, '\n'));
    // The book from the refused read is used again, and only A1 may be found in it afterwards.
    fileio::ReadText(dir.File("trailing.txt"), d);
    EXPECT_EQ(Describe(d), "A1=t:a");
    std::string tall;
    // One line more than a sheet has rows, each with a value, so the last one has no place to go.
    for (int i = 0; i < formula::kMaxRows + 1; ++i) tall += "1\n";
    WriteBytes(dir.File("tall.txt"), tall);
    EXPECT_THROW(fileio::ReadText(dir.File("tall.txt"), d), std::runtime_error);
}

TEST(FileioText, WritesTheUsedRangeAsTabSeparatedLines) {
    TempDir dir;
    BookData d;
    d.sheets.resize(2);
    // Only sheet 2 is filled, and sheet 1 stays empty for the last check. The written range starts
    // at A1 even though row 1 is empty, and it reaches to D, the last column with a value, so each
    // line has three tabs. Text that contains a tab or starts with a quote is put in quotes, with
    // its own quotes doubled.
    PutValue(d, 2, 2, 2, Value::Number(1895));
    PutValue(d, 2, 2, 4, Value::Number(-1234.5));
    PutValue(d, 2, 3, 1, Value::Text("0123"));
    PutValue(d, 2, 4, 3, Value::Text("a\tb"));
    PutValue(d, 2, 5, 1, Value::Bool(true));
    PutValue(d, 2, 5, 2, Value::Error(ErrorCode::NA));
    PutValue(d, 2, 5, 3, Value::Text("\"quoted\""));
    PutValue(d, 2, 5, 4, Value::Text("\"1\",\"2\""));
    PutValue(d, 2, 9, 9, Value{}, 0);  // an empty cell does not widen the range
    // The text file gets the stored result 3790, not the formula.
    PutFormula(d, 2, 6, 1, "B2*2", Value::Number(3790));
    fileio::WriteText(d, 2, dir.File("out.txt"));
    EXPECT_EQ(ReadBytes(dir.File("out.txt")),
              "\t\t\t\n"
              "\t1895\t\t-1234.5\n"
              "0123\t\t\t\n"
              "\t\t\"a\tb\"\t\n"
              "TRUE\t#N/A\t\"\"\"quoted\"\"\"\t\"\"\"1\"\",\"\"2\"\"\"\n"
              "3790\t\t\t\n");
    // The book has two sheets, so sheet 3 is refused.
    EXPECT_THROW(fileio::WriteText(d, 3, dir.File("none.txt")), std::runtime_error);
    fileio::WriteText(d, 1, dir.File("empty.txt"));
    EXPECT_EQ(ReadBytes(dir.File("empty.txt")), "");
}

// Whatever a cell holds as text comes back as the same text.
TEST(FileioText, TextsSurviveAWriteAndARead) {
    // Each text is one that a careless writer or reader would change: numbers with leading zeros,
    // something like a formula, quotes in several places, and a tab, a line feed and a carriage
    // return, which would otherwise split the field or the line.
    const std::vector<std::string> texts = {
        "plain", "with space ", "\"starts and ends\"", "\"open", "mid\"dle", "tab\there",
        "line\nbreak", "cr\rreturn", "\"\"", "=A1+1", "\xC2\xA3 10", "0123", "x,y",
        "\"Special\" Sales", "\"A\",\"B\""};
    TempDir dir;
    BookData d;
    d.sheets.resize(1);
    // The texts go into column B, so each line begins with an empty field that the reader has to
    // count.
    for (std::size_t i = 0; i < texts.size(); ++i) PutValue(d, 1, static_cast<int>(i + 1), 2, Value::Text(texts[i]));
    fileio::WriteText(d, 1, dir.File("t.txt"));
    BookData back;
    fileio::ReadText(dir.File("t.txt"), back);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each text must also be in its old row. A line break that was not quoted would push the
        // later ones down.
        const Cell* c = back.sheets[0].Find(static_cast<int>(i + 1), 2);
        ASSERT_NE(c, nullptr) << texts[i];
        EXPECT_EQ(c->value.text, texts[i]);
    }
}

TEST(FileioText, BinaryDataIsNotText) {
    TempDir dir;
    // The length is given because the literal would otherwise end at the zero byte, leaving the
    // harmless text "ab". Zero bytes are accepted in the UTF-16 cases above, which start with a
    // byte-order mark, but this file has none.
    WriteBytes(dir.File("bin.txt"), std::string("ab\0cd", 5));
    BookData d;
    EXPECT_THROW(fileio::ReadText(dir.File("bin.txt"), d), std::runtime_error);
}

}  // namespace
}  // namespace corvanel::test
