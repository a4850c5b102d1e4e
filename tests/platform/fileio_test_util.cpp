/*
 * Builds books by hand and compares them, so that the file-format tests can write a book, read it
 * back and see what was lost. PutValue and PutFormula place cells straight into the sheet's
 * columns, and PutFormula compiles its text through MakeFormula at the cell's own position.
 * FullBook uses both to fill a book, and ExpectSameBook walks two books side by side. Sheets, rows
 * and columns are counted from 1 in the parameters, and the sheet must exist before a cell is put
 * into it.
 */
#include "fileio_test_util.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvanel::test {

// Binary mode keeps line ends and zero bytes exactly as given, and an existing file is replaced. A
// failed write is reported as a test failure, but the caller goes on.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) ADD_FAILURE() << "cannot write " << path;
}

// A file that cannot be opened gives an empty string and no failure, so a test that expects an
// empty file should make sure that it exists.
std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // The order in which a folder is listed is not defined, so the names are sorted to make them
    // comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Sheet names in the text are looked up in the book, so the sheets must have their names before
// this is called. On a syntax error the test is marked as failed and null is returned. EXPECT is
// used because ASSERT cannot stand in a function that returns a value.
formula::FormulaPtr MakeFormula(BookData& data, std::string_view text, int sheet, int row, int col) {
    BookNames names(data);
    formula::ParseOutcome r = formula::Parse(text, {sheet, row, col}, names);
    EXPECT_NE(r.formula, nullptr) << text << ": " << r.error;
    return r.formula;
}

void PutValue(BookData& data, int sheet, int row, int col, Value v, std::uint32_t format) {
    // Columns are stored from 0, while rows are keyed by their number from 1, so only the column
    // is shifted. The cell is created if it is not there yet.
    Cell& c = data.sheets[sheet - 1].columns.Edit(col - 1)[row];
    c.value = std::move(v);
    c.format = format;
}

// The result is stored as given and not compared with what the formula would yield. The cell's
// format is left alone and can be set separately.
void PutFormula(BookData& data, int sheet, int row, int col, std::string_view text, Value last) {
    Cell& c = data.sheets[sheet - 1].columns.Edit(col - 1)[row];
    c.formula = MakeFormula(data, text, sheet, row, col);
    c.value = std::move(last);
}

BookData FullBook() {
    BookData d;
    d.sheets.resize(2);
    d.sheets[0].name = "Accounts";
    // The literal is split because a hex escape takes in all the hex digits that follow, and the e
    // of "es" is one.
    d.sheets[1].name = "Donn\xC3\xA9" "es 'Q1'";  // non-ASCII and quotes
    d.activeSheet = 2;
    d.showTabs = false;
    d.lockView = true;
    d.defaultColWidth = 3000;
    d.defaultRowHeight = 300;

    CellFormat f;
    f.numberFormat = "#,##0.00;(#,##0.00)";
    f.fontName = "Times New Roman";
    f.fontSize = 12.5;
    f.bold = f.italic = f.underline = true;
    f.fontColour = 0x123456;
    f.fillColour = 0xABCDEF;
    f.hAlign = HAlign::CentreAcross;
    f.vAlign = VAlign::Top;
    f.wrap = true;
    f.borders[0] = 1; f.borders[1] = 2; f.borders[2] = 6; f.borders[3] = 7;
    f.locked = false;
    const std::uint32_t fmt = d.FormatIndex(f);
    CellFormat g;
    g.numberFormat = "0%";
    const std::uint32_t fmt2 = d.FormatIndex(g);

    PutValue(d, 1, 1, 1, Value::Number(1895));
    PutValue(d, 1, 2, 1, Value::Number(-0.1), fmt);
    PutValue(d, 1, 3, 1, Value::Number(12345678901234.0));
    PutValue(d, 1, 4, 1, Value::Text("0123"));
    PutValue(d, 1, 5, 1, Value::Text("tab\there\nline \"q\" \xC2\xA3"));
    // Empty text is still a value of kind Text. A format that stores it as nothing would bring
    // back Empty and fail the comparison of kinds.
    PutValue(d, 1, 6, 1, Value::Text(""));
    PutValue(d, 1, 7, 1, Value::Bool(true), fmt2);
    PutValue(d, 1, 8, 1, Value::Bool(false));
    // The eight error codes fill rows 10 to 17.
    int row = 10;
    for (ErrorCode e : {ErrorCode::Div0, ErrorCode::NA, ErrorCode::Name, ErrorCode::Null,
                        ErrorCode::Num, ErrorCode::Ref, ErrorCode::Value, ErrorCode::Circular})
        PutValue(d, 1, row++, 1, Value::Error(e));
    PutValue(d, 1, 20, 2, Value{}, fmt);  // a format alone
    PutValue(d, 1, formula::kMaxRows, formula::kMaxCols, Value::Text("corner"));
    PutValue(d, 2, 1, 1, Value::Number(7));

    PutFormula(d, 1, 1, 2, "SUM(A1:A3)*2", Value::Number(24469357802258.0));
    PutFormula(d, 1, 2, 2, "LEFT(A5,3)&\"x\"", Value::Text("tabx"));
    PutFormula(d, 1, 3, 2, "1/0", Value::Error(ErrorCode::Div0));
    // Covers an argument that is left out, together with a formula whose last result is empty.
    PutFormula(d, 1, 4, 2, "IF(A7,,2)", Value{});
    // The apostrophes in the sheet name are doubled inside the quotes. The references cover fully
    // absolute, column-absolute and row-absolute forms, and the result is 7 + 1895 - 0.1 = 1901.9.
    PutFormula(d, 1, 5, 2, "'Donn\xC3\xA9" "es ''Q1'''!$A$1+$A1+A$2", Value::Number(1901.9));
    PutFormula(d, 1, 6, 2, "'[madata.vts]Sheet1'!C3", Value::Number(42));
    PutFormula(d, 1, 7, 2, "A1>=2", Value::Bool(true));
    PutFormula(d, 2, 2, 1, "Accounts!A1+SUM(Accounts!A1:A5,Accounts!C1:C5)", Value::Number(3790));
    // Gives the formula in B1 a format: Edit counts columns from 0, so 1 is column B, and the
    // second index is row 1.
    d.sheets[0].columns.Edit(1)[1].format = fmt;

    Sheet& s = d.sheets[0];
    // A width of 0 is an explicit setting and must not be taken for a missing one. Column 256 here
    // and row 16384 below are the last of the sheet.
    s.colWidths = {{1, 4352}, {3, 0}, {256, 100}};
    s.rowHeights = {{1, 400}, {16384, 20}};
    s.hiddenRows = {2, 3, 9000};
    s.hiddenCols = {4, 256};
    PrintSettings& p = s.print;
    p.header = "&L&\"Arial,Bold\"&14Accounts&C&D &T&RPage &P of &N";
    p.footer = "&C&F";
    p.leftMargin = 0.25; p.rightMargin = 0.3; p.topMargin = 0.4;
    p.bottomMargin = 0.45; p.headerMargin = 0.2; p.footerMargin = 0.15;
    p.hCentre = p.vCentre = p.landscape = p.gridLines = p.rowColHeadings = true;
    p.printArea = "A1:H60,A70:H90";
    p.printTitles = "$1:$4,$A:$B";
    p.scale = 85;
    p.fitPagesWide = 1;
    p.fitPagesTall = 3;
    p.rowBreaks = {61, 121};
    p.colBreaks = {9};
    SheetView& v = s.view;
    v.viewScale = 85;
    v.showZeroCells = false;
    v.showGridLines = false;
    v.maxRow = 100;
    v.maxCol = 3;
    v.topRow = 5;
    v.leftCol = 2;
    v.selection = {3, 2, 9, 4};
    v.activeRow = 4;
    v.activeCol = 3;
    d.sheets[1].print.printArea = "B2:C3";
    return d;
}

namespace {

// A cell without a formula gives an empty string, so two cells can be compared without testing for
// null first.
std::string Encoded(const formula::FormulaPtr& f) {
    std::string out;
    if (f) formula::Encode(*f, out);
    return out;
}

// Only the field that belongs to the kind is compared, as the others carry no meaning. If the
// kinds differ, that is reported once and the comparison stops. Enums are cast to int so that a
// failure prints a number.
void ExpectSameValue(const Value& a, const Value& b, const std::string& where) {
    EXPECT_EQ(static_cast<int>(a.kind), static_cast<int>(b.kind)) << where;
    if (a.kind != b.kind) return;
    switch (a.kind) {
        case ValueKind::Number: EXPECT_EQ(a.number, b.number) << where; break;
        case ValueKind::Text: EXPECT_EQ(a.text, b.text) << where; break;
        case ValueKind::Bool: EXPECT_EQ(a.boolean, b.boolean) << where; break;
        case ValueKind::Error: EXPECT_EQ(static_cast<int>(a.error), static_cast<int>(b.error)) << where; break;
        case ValueKind::Empty: break;
    }
}

}  // namespace

// Differences in single fields are collected, while a difference in the number of formats, sheets,
// columns or cells ends the comparison, because the loops after it use both sides in step.
void ExpectSameBook(const BookData& a, const BookData& b) {
    EXPECT_EQ(a.activeSheet, b.activeSheet);
    EXPECT_EQ(a.showTabs, b.showTabs);
    EXPECT_EQ(a.lockView, b.lockView);
    EXPECT_EQ(a.defaultColWidth, b.defaultColWidth);
    EXPECT_EQ(a.defaultRowHeight, b.defaultRowHeight);
    EXPECT_EQ(a.externalNames, b.externalNames);
    ASSERT_EQ(a.formats.size(), b.formats.size());
    for (std::size_t i = 0; i < a.formats.size(); ++i) EXPECT_TRUE(a.formats[i] == b.formats[i]) << "format " << i;
    ASSERT_EQ(a.sheets.size(), b.sheets.size());
    for (std::size_t si = 0; si < a.sheets.size(); ++si) {
        const Sheet& x = a.sheets[si];
        const Sheet& y = b.sheets[si];
        const std::string sheet = "sheet " + std::to_string(si + 1);
        EXPECT_EQ(x.name, y.name) << sheet;
        EXPECT_EQ(x.colWidths, y.colWidths) << sheet;
        EXPECT_EQ(x.rowHeights, y.rowHeights) << sheet;
        EXPECT_EQ(x.hiddenRows, y.hiddenRows) << sheet;
        EXPECT_EQ(x.hiddenCols, y.hiddenCols) << sheet;
        EXPECT_TRUE(x.print == y.print) << sheet << " print settings";
        EXPECT_TRUE(x.view == y.view) << sheet << " view";
        ASSERT_EQ(x.columns.size(), y.columns.size());
        for (std::size_t c = 0; c < x.columns.size(); ++c) {
            // Equal counts are what allow the second iterator to move along with the loop and be
            // dereferenced without a test for the end.
            ASSERT_EQ(x.columns[c].size(), y.columns[c].size()) << sheet << " column " << c + 1;
            auto it = y.columns[c].begin();
            for (const auto& [row, cell] : x.columns[c]) {
                const std::string where = sheet + " " + formula::A1(row, static_cast<int>(c + 1));
                // If the rows differ, the walk goes on in step, so one shifted cell can cause
                // several reports further down the column.
                EXPECT_EQ(row, it->first) << where;
                EXPECT_EQ(cell.format, it->second.format) << where;
                EXPECT_EQ(Encoded(cell.formula), Encoded(it->second.formula)) << where;
                ExpectSameValue(cell.value, it->second.value, where);
                ++it;
            }
        }
    }
}

}  // namespace corvanel::test
