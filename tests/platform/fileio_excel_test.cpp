// Excel files: .xlsx written and read back, .ods and .xls read, page setup in the written
// package, sheet-name rules, and a check of the written file by LibreOffice where present.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>

#include "fileio_test_util.h"
#include "fileio_xls_fixture.h"
#include "platform/book.h"
#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"
#include "support/hand_xlsx.h"

namespace corvanel::test {
namespace {

// Returns one part of the package as text. A package that will not open or a part that is not
// there gives a marker in angle brackets instead of an exception, so a later search in the text
// fails and prints the reason.
std::string ZipEntry(const std::string& path, const char* name) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) return "<cannot open " + path + ">";
    std::string out;
    if (zip_file_t* f = zip_fopen(za, name, 0)) {
        char buf[8192];
        // zip_fread gives the number of bytes read, 0 at the end and a negative number on an
        // error, so the loop ends on both and the cast sees only positive counts. A part longer
        // than the 8192-byte buffer is gathered in several rounds.
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
        zip_fclose(f);
    } else {
        out = std::string("<no entry ") + name + ">";
    }
    // Closes the archive without writing anything back, which suits a handle that was opened only
    // to read.
    zip_discard(za);
    return out;
}

// Sheets are numbered from 1 here and stored from 0, hence the subtraction. A sheet number out of
// range throws through at(), while a position that holds no cell gives null, so a missing cell can
// be told from an empty one.
const Cell* At(const BookData& d, int sheet, int row, int col) { return d.sheets.at(sheet - 1).Find(row, col); }

// The book behind the round trip, the page setup, the damaged packages and the LibreOffice check.
// Those tests look for its exact values, names and settings, so a change here has to be carried
// into their expectations. Results of formulas are written by hand, as nothing calculates here: B3
// is 1234.5 - 20.25 = 1214.25, and the formula on the second sheet adds 1 to give 1215.25.
BookData ExportBook() {
    BookData d;
    d.sheets.resize(3);
    d.sheets[0].name = "Profit & Loss";
    // The characters / : * ? [ and ] may not stand in an Excel sheet name. Each becomes an
    // underscore, so this name is read back as a_b_c_d__e_, with two underscores where ? and [
    // meet.
    d.sheets[1].name = "a/b:c*d?[e]";
    d.sheets[2].name = "A/B:C*D?[E]";  // the same once made valid, ignoring case
    CellFormat money;
    money.numberFormat = "#,##0.00";
    money.bold = true;
    money.fontName = "Courier New";
    money.fontSize = 11;
    money.hAlign = HAlign::Right;
    // The only border the book sets. The styles test finds it again as style="double".
    money.borders[3] = 6;
    // The styles part shows this as FFFFFF00, with an opaque alpha byte in front. Red and blue
    // exchanged would give FF00FFFF, so the value also checks the order of the colour bytes.
    money.fillColour = 0xFFFF00;
    // Cells hold an index into the book's table of formats, not the format itself, so the format
    // must be complete before it is registered here.
    const std::uint32_t fmt = d.FormatIndex(money);
    PutValue(d, 1, 1, 1, Value::Text("Sales"));
    PutValue(d, 1, 1, 2, Value::Number(1234.5), fmt);
    // Digits with a leading zero, stored as text. A writer or reader that took them for a number
    // would bring back 123.
    PutValue(d, 1, 2, 1, Value::Text("0123"));
    PutValue(d, 1, 2, 2, Value::Number(-20.25), fmt);
    PutValue(d, 1, 3, 1, Value::Bool(true));
    PutFormula(d, 1, 3, 2, "SUM(B1:B2)", Value::Number(1214.25));
    PutFormula(d, 1, 4, 2, "A1&\"!\"", Value::Text("Sales!"));
    // The result 84 matters more than the formula, because it is what the written file keeps of a
    // reference to another workbook.
    PutFormula(d, 1, 5, 2, "'[madata.vts]Sheet1'!A1*2", Value::Number(84));
    PutFormula(d, 2, 1, 1, "'Profit & Loss'!B3+1", Value::Number(1215.25));
    PutValue(d, 3, 1, 1, Value::Text("third"));
    Sheet& s = d.sheets[0];
    s.colWidths = {{1, 20 * 256}, {2, 12 * 256}};
    s.rowHeights = {{1, 600}};
    s.hiddenRows = {7, 8};
    s.hiddenCols = {5};
    PrintSettings& p = s.print;
    p.header = "&CAccounts";
    p.footer = "&RPage &P";
    p.leftMargin = 0.5;
    p.hCentre = true;
    p.landscape = true;
    p.gridLines = true;
    p.printArea = "A1:F40";
    p.printTitles = "$1:$2";
    // Only the width is fixed. The number of pages in height stays open, which the package states
    // as fitToHeight="0".
    p.fitPagesWide = 1;
    // A break before row 21. The package names the row above the break, so the page setup test
    // looks for id 20.
    p.rowBreaks = {21};
    // Two areas on a sheet whose name has to be changed for Excel. The page setup test looks for
    // both ranges in the workbook part, with absolute references.
    d.sheets[1].print.printArea = "A1:B5,A10:B12";
    d.activeSheet = 1;
    return d;
}

TEST(FileioExcel, XlsxWrittenThenReadBack) {
    TempDir dir;
    const std::string path = dir.File("export.xlsx");
    fileio::WriteXlsx(ExportBook(), path);
    // The folder must hold the finished file and nothing else, so a temporary file left behind by
    // the writer would fail here.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"export.xlsx"});
    EXPECT_EQ(fileio::DetectKind(path), FileType::Excel);

    BookData d;
    // Starts as true, so the check below passes only if the reader clears it. The formulas in this
    // file all came with results, so nothing needs calculating.
    bool needsRecalc = true;
    fileio::ReadExcel(path, d, &needsRecalc);
    EXPECT_FALSE(needsRecalc);
    ASSERT_EQ(d.sheets.size(), 3u);
    EXPECT_EQ(d.sheets[0].name, "Profit & Loss");
    EXPECT_EQ(d.sheets[1].name, "a_b_c_d__e_");
    // Once its characters are replaced, the third name equals the second except for case, and
    // Excel compares sheet names without case. The later sheet therefore takes the suffix.
    EXPECT_EQ(d.sheets[2].name, "A_B_C_D__E_ (2)");

    ASSERT_NE(At(d, 1, 1, 1), nullptr);
    EXPECT_EQ(At(d, 1, 1, 1)->value.text, "Sales");
    // Exact comparison is fine here, since 1234.5 and -20.25 have exact binary forms.
    EXPECT_EQ(At(d, 1, 1, 2)->value.number, 1234.5);
    EXPECT_EQ(At(d, 1, 2, 1)->value.text, "0123");
    EXPECT_EQ(At(d, 1, 2, 2)->value.number, -20.25);
    EXPECT_TRUE(At(d, 1, 3, 1)->value.IsBool());
    // Formulas come back as formulas with the values they had.
    const Cell* sum = At(d, 1, 3, 2);
    ASSERT_NE(sum, nullptr);
    ASSERT_TRUE(sum->IsFormula());
    // Made after the read, because it turns the sheets that formulas refer to into names and needs
    // the sheets of the book that was read.
    BookNames names(d);
    // The position is the cell's own sheet, row and column. The text is worked out relative to it,
    // so a wrong position would shift the references.
    EXPECT_EQ(formula::ToText(*sum->formula, {1, 3, 2}, names), "SUM(B1:B2)");
    EXPECT_EQ(sum->value.number, 1214.25);
    EXPECT_EQ(At(d, 1, 4, 2)->value.text, "Sales!");
    // A reference to another workbook cannot travel: its value does.
    const Cell* external = At(d, 1, 5, 2);
    ASSERT_NE(external, nullptr);
    EXPECT_FALSE(external->IsFormula());
    EXPECT_EQ(external->value.number, 84);
    const Cell* crossSheet = At(d, 2, 1, 1);
    ASSERT_TRUE(crossSheet && crossSheet->IsFormula());
    // The ampersand in the sheet name has to be escaped in the XML and restored, and the space and
    // ampersand make the quotes necessary.
    EXPECT_EQ(formula::ToText(*crossSheet->formula, {2, 1, 1}, names), "'Profit & Loss'!B3+1");
    EXPECT_EQ(crossSheet->value.number, 1215.25);

    const Sheet& s = d.sheets[0];
    EXPECT_EQ(s.colWidths.at(1), 20 * 256);
    EXPECT_EQ(s.colWidths.at(2), 12 * 256);
    EXPECT_EQ(s.rowHeights.at(1), 600);
    EXPECT_EQ(s.hiddenRows, (std::set<int>{7, 8}));
    EXPECT_EQ(s.hiddenCols, (std::set<int>{5}));
}

// Searches the raw parts of the package instead of reading the file back, so an error that writer
// and reader share cannot hide. On a failure the whole part is printed beside the text that was
// not found.
TEST(FileioExcel, XlsxCarriesFormatsAndPageSetup) {
    TempDir dir;
    const std::string path = dir.File("export.xlsx");
    fileio::WriteXlsx(ExportBook(), path);
    const std::string sheet1 = ZipEntry(path, "xl/worksheets/sheet1.xml");
    const std::string workbook = ZipEntry(path, "xl/workbook.xml");
    const std::string styles = ZipEntry(path, "xl/styles.xml");
    // An ampersand introduces a code in headers and footers, and XML has to escape it, so
    // &CAccounts appears as &amp;CAccounts. The hidden and customHeight attributes come from the
    // hidden rows and columns and from the height set for row 1.
    const char* inSheet[] = {
        "<pageMargins left=\"0.5\"", "horizontalCentered=\"1\"", "gridLines=\"1\"",
        "orientation=\"landscape\"", "fitToPage=\"1\"", "fitToHeight=\"0\"", "<oddHeader>&amp;CAccounts</oddHeader>",
        "<oddFooter>&amp;RPage &amp;P</oddFooter>", "<brk id=\"20\"", "hidden=\"1\"", "customHeight=\"1\""};
    for (const char* s : inSheet) EXPECT_NE(sheet1.find(s), std::string::npos) << s << "\n" << sheet1;
    // Excel keeps print areas and titles as defined names in the workbook part, not in the sheet.
    // A1:F40 must therefore carry its sheet name, in quotes, and turn absolute.
    const char* inBook[] = {"_xlnm.Print_Area", "'Profit &amp; Loss'!$A$1:$F$40", "_xlnm.Print_Titles",
                            "$A$1:$B$5", "$A$10:$B$12"};
    for (const char* s : inBook) EXPECT_NE(workbook.find(s), std::string::npos) << s << "\n" << workbook;
    // The book names only Courier New, so Arial must come from the default font, which the styles
    // part has to list as well.
    const char* inStyles[] = {"formatCode=\"#,##0.00\"", "Courier New", "<b/>", "horizontal=\"right\"",
                              "style=\"double\"", "FFFFFF00", "Arial"};
    for (const char* s : inStyles) EXPECT_NE(styles.find(s), std::string::npos) << s << "\n" << styles;
}

TEST(FileioExcel, SheetNamesFollowExcelRules) {
    // The first row shows that case is ignored when names are compared but kept in the result, and
    // that the suffix counts up. The second gives an empty name a default and replaces apostrophes
    // at the ends and a tab. In the third, names are cut to 31 characters, and the suffix has to
    // fit inside that limit: 27 letters and the 4 characters of " (2)" make 31.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"Sheet1", "sheet1", "SHEET1"}, {"Sheet1", "sheet1 (2)", "SHEET1 (3)"}},
        {{"", "'quoted'", "x\ty"}, {"Sheet1", "_quoted_", "x_y"}},
        {{std::string(40, 'n'), std::string(40, 'n')}, {std::string(31, 'n'), std::string(27, 'n') + " (2)"}},
        {{"\xC3\xA9t\xC3\xA9 2024 comptes de r\xC3\xA9sultat mensuels"},
         {"\xC3\xA9t\xC3\xA9 2024 comptes de r\xC3\xA9sultat me"}},  // 31 characters, more bytes
    };
    for (const auto& [in, expected] : cases) EXPECT_EQ(fileio::detail::ExcelSheetNames(in), expected);
}

TEST(FileioExcel, OpenDocumentFormulasBecomeA1) {
    // References lose their brackets and the leading dot, and semicolons between arguments become
    // commas, while text in double quotes is left alone, brackets and semicolons included. Sheet
    // names come out in quotes even where they need none, as in 'Budget'!A1. The last pair shows
    // that the of: prefix may be absent.
    const std::pair<const char*, const char*> cases[] = {
        {"of:=[.A1]*2", "A1*2"},
        {"of:=SUM([.A1:.B5];[.$C$3])", "SUM(A1:B5,$C$3)"},
        {"of:=[$Budget.A1]+['My ''Q'' Sheet'.B2]", "'Budget'!A1+'My ''Q'' Sheet'!B2"},
        {"of:=SUM([$Sheet2.A1:.A9])", "SUM('Sheet2'!A1:A9)"},
        {"of:=IF([.A1]=\"a;[b]\";1;2)", "IF(A1=\"a;[b]\",1,2)"},
        {"of:=[#REF!]+1", "#REF!+1"},
        {"=[.A1]", "A1"},
    };
    for (const auto& [ods, a1] : cases) {
        std::string out;
        EXPECT_TRUE(fileio::detail::OdsFormulaToA1(ods, out)) << ods;
        EXPECT_EQ(out, a1) << ods;
    }
    // Refused are a reference into another file, a range that ends on a different sheet, a string
    // that is never closed and a bracket that is never closed. The function reports this by
    // returning false, not by throwing.
    for (const char* refused : {"of:=['file:///x.ods'#$Sheet1.A1]", "of:=[.A1:Other.B2]", "of:=\"open", "of:=[.A1"}) {
        std::string out;
        EXPECT_FALSE(fileio::detail::OdsFormulaToA1(refused, out)) << refused;
    }
}

TEST(FileioExcel, OdsIsRead) {
    TempDir dir;
    // Two sheets whose stored results agree with their formulas: 12.5 * 2 = 25 in C1 of Budget,
    // and 12.5 + 1 = 13.5 on Later. The second formula also crosses sheets and passes two
    // arguments.
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet>"
        "<table:table table:name=\"Budget\"><table:table-row>"
        "<table:table-cell office:value-type=\"float\" office:value=\"12.5\"><text:p>12.5</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>Sales</text:p></table:table-cell>"
        "<table:table-cell table:formula=\"of:=[.A1]*2\" office:value-type=\"float\" office:value=\"25\">"
        "<text:p>25</text:p></table:table-cell>"
        "</table:table-row></table:table>"
        "<table:table table:name=\"Later\"><table:table-row>"
        "<table:table-cell table:formula=\"of:=SUM([$Budget.A1:.A1];1)\" office:value-type=\"float\""
        " office:value=\"13.5\"><text:p>13.5</text:p></table:table-cell>"
        "</table:table-row></table:table>"
        "</office:spreadsheet></office:body></office:document-content>";
    // The name says text; the content says OpenDocument.
    const std::string path = dir.File("budget.txt");
    // OpenDocument packages name their format in an entry called mimetype, expected first in the
    // archive, so it heads the list here.
    WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                    {"content.xml", content},
                    {"META-INF/manifest.xml",
                     "<?xml version=\"1.0\"?><manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>"}});
    EXPECT_EQ(fileio::DetectKind(path), FileType::Excel);
    BookData d;
    fileio::ReadExcel(path, d);
    ASSERT_EQ(d.sheets.size(), 2u);
    EXPECT_EQ(d.sheets[0].name, "Budget");
    EXPECT_EQ(d.sheets[1].name, "Later");
    ASSERT_NE(At(d, 1, 1, 1), nullptr);
    EXPECT_EQ(At(d, 1, 1, 1)->value.number, 12.5);
    EXPECT_EQ(At(d, 1, 1, 2)->value.text, "Sales");
    const Cell* f = At(d, 1, 1, 3);
    ASSERT_TRUE(f && f->IsFormula());
    EXPECT_EQ(f->value.number, 25);
    BookNames names(d);
    EXPECT_EQ(formula::ToText(*f->formula, {1, 1, 3}, names), "A1*2");
    const Cell* g = At(d, 2, 1, 1);
    ASSERT_TRUE(g && g->IsFormula());
    // The quotes that the conversion puts round Budget are gone, because the text is made anew
    // from the parsed formula and this name needs none.
    EXPECT_EQ(formula::ToText(*g->formula, {2, 1, 1}, names), "SUM(Budget!A1:A1,1)");
    EXPECT_EQ(g->value.number, 13.5);
}

TEST(FileioExcel, SharedFormulasInlineStringsAndMissingResults) {
    TempDir dir;
    const std::string path = dir.File("shared.xlsx");
    // B1 holds the text of the shared formula for B1:B3, and B2 and B3 point to it only by the
    // index si. The second row ends with a cell that has no address and whose text is split into
    // two runs, one with a character reference for the pound sign. C3 holds a formula that cannot
    // be parsed, next to a stored 9.
    WriteMinimalXlsx(path,
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f t=\"shared\" ref=\"B1:B3\" si=\"0\">A1*2</f><v>2</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>inline</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"><f t=\"shared\" si=\"0\"/><v>4</v></c>"
        "<c t=\"inlineStr\"><is><r><t>Sales &amp; </t></r><r><t xml:space=\"preserve\">Parts &#163;</t></r></is></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/></c>"
        "<c r=\"C3\"><f>NOSUCHFUNCTION(</f><v>9</v></c></row>");
    BookData d;
    bool needsRecalc = false;
    fileio::ReadExcel(path, d, &needsRecalc);
    EXPECT_TRUE(needsRecalc);  // B3 came without a result
    BookNames names(d);
    // The shared text is written for B1 and has to move with the row, so A1*2 becomes A2*2 in B2
    // and A3*2 in B3.
    const std::pair<int, const char*> shared[] = {{1, "A1*2"}, {2, "A2*2"}, {3, "A3*2"}};
    for (const auto& [row, text] : shared) {
        const Cell* c = At(d, 1, row, 2);
        ASSERT_TRUE(c && c->IsFormula()) << row;
        EXPECT_EQ(formula::ToText(*c->formula, {1, row, 2}, names), text);
    }
    EXPECT_EQ(At(d, 1, 2, 2)->value.number, 4);
    // The reader itself calculates nothing: B3 has its formula but an empty value, and the flag
    // tells the caller so.
    EXPECT_TRUE(At(d, 1, 3, 2)->value.IsEmpty());
    ASSERT_NE(At(d, 1, 1, 3), nullptr);
    EXPECT_EQ(At(d, 1, 1, 3)->value.text, "inline");
    ASSERT_NE(At(d, 1, 2, 3), nullptr);  // a cell without an address follows the one before
    EXPECT_EQ(At(d, 1, 2, 3)->value.text, "Sales & Parts \xC2\xA3");
    // A formula our engine cannot read keeps the result the file stored.
    const Cell* unreadable = At(d, 1, 3, 3);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_FALSE(unreadable->IsFormula());
    EXPECT_EQ(unreadable->value.number, 9);

    // Through the book, the missing result is calculated at once.
    Book book;
    EXPECT_EQ(book.ReadFile(path), FileType::Excel);
    // A3 holds 3, so B3 must become 3 * 2 = 6, although the file gives no result for it.
    EXPECT_EQ(book.CellNumber(1, 3, 2), 6);
    EXPECT_EQ(book.CellNumber(1, 2, 2), 4);
}

// Relationships that name their parts from the package root (as openpyxl writes them) reach
// the same cells as relative ones.
TEST(FileioExcel, AbsoluteRelationshipTargetsAreFollowed) {
    TempDir dir;
    // The second row is number 7 and starts in column E, so the cells must be placed by their
    // addresses and not by counting elements.
    const std::string cells =
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Sales</t></is></c><c r=\"B1\"><v>1234.5</v></c></row>"
        "<row r=\"7\"><c r=\"E7\"><v>-42</v></c><c r=\"F7\"><f>E7*2</f><v>-84</v></c></row>";
    for (const bool absolute : {false, true}) {
        SCOPED_TRACE(absolute ? "absolute targets" : "relative targets");
        const std::string path = dir.File(absolute ? "absolute.xlsx" : "relative.xlsx");
        WriteMinimalXlsx(path, cells, absolute);
        Book book;
        EXPECT_EQ(book.ReadFile(path), FileType::Excel);
        ASSERT_EQ(book.SheetCount(), 1);
        EXPECT_EQ(book.SheetName(1), "Data");
        EXPECT_EQ(book.CellText(1, 1, 1), "Sales");
        EXPECT_EQ(book.CellNumber(1, 1, 2), 1234.5);
        EXPECT_EQ(book.CellNumber(1, 7, 5), -42);
        EXPECT_EQ(book.CellNumber(1, 7, 6), -84);
        // Looks for the formula inside the returned text, so a leading equals sign would make no
        // difference.
        EXPECT_NE(book.CellFormula(1, 7, 6).find("E7*2"), std::string::npos);
    }
}

// A sheet that cannot be read is refused by name, never read as an empty sheet.
TEST(FileioExcel, ASheetThatCannotBeReadIsRefused) {
    TempDir dir;
    const std::string path = dir.File("missing.xlsx");
    WriteMinimalXlsx(path, "<row r=\"1\"><c r=\"A1\"><v>5</v></c></row>");
    std::vector<std::pair<std::string, std::string>> entries;
    // Copies the parts that describe the package unchanged, so the workbook still points to
    // xl/worksheets/sheet1.xml.
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels"})
        entries.push_back({part, ZipEntry(path, part)});
    // The sheet's data is still in the package but under a name that nothing refers to. The reader
    // must not pick it up as a replacement.
    entries.push_back({"xl/worksheets/other.xml", ZipEntry(path, "xl/worksheets/sheet1.xml")});
    // Replaces the file the parts came from, which works because their text is already held in
    // memory.
    WriteZip(path, entries);
    BookData d;
    try {
        fileio::ReadExcel(path, d);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path + ": cannot be read: its sheet 1 (\"Data\") names the part "
                                                    "xl/worksheets/sheet1.xml, which the file does not hold"),
                  std::string::npos)
            << e.what();
    }
    // A refused file leaves no half-read sheets in the caller's book.
    EXPECT_TRUE(d.sheets.empty());
}

TEST(FileioExcel, ValuesBeyondTheSheetAreRefusedNotDropped) {
    TempDir dir;
    const std::string path = dir.File("big.xlsx");
    // Row 1 is valid and row 20000 lies beyond the limit of 16384, so the whole file must be
    // refused, not just the one cell.
    WriteMinimalXlsx(path, "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"20000\"><c r=\"A20000\"><v>5</v></c></row>");
    BookData d;
    try {
        fileio::ReadExcel(path, d);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("beyond row 16384"), std::string::npos) << e.what();
    }
    // IW is column 9 * 26 + 23 = 257, the first one past IV, which is column 256.
    WriteMinimalXlsx(path, "<row r=\"1\"><c r=\"IW1\"><v>1</v></c></row>");
    EXPECT_THROW(fileio::ReadExcel(path, d), std::runtime_error);
}

// The package of `good` with one part cut to a fraction of its length.
void WriteWithPartCut(const std::string& good, const std::string& path, const char* part, double keep) {
    std::vector<std::pair<std::string, std::string>> entries;
    int err = 0;
    zip_t* za = zip_open(good.c_str(), ZIP_RDONLY, &err);
    // Ends only this helper, not the test that called it. ASSERT macros need a function that
    // returns void, which is why the result goes to a file.
    ASSERT_NE(za, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        std::string name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        entries.push_back({name, ZipEntry(good, name.c_str())});
        // The length is rounded down: keeping 0.9 of 1005 bytes leaves 904.
        if (name == part) entries.back().second.resize(static_cast<std::size_t>(entries.back().second.size() * keep));
    }
    zip_discard(za);
    WriteZip(path, entries);
}

TEST(FileioExcel, DamagedOrForeignPackagesAreRefused) {
    TempDir dir;
    const std::string goodPath = dir.File("good.xlsx");
    fileio::WriteXlsx(ExportBook(), goodPath);
    const std::string good = ReadBytes(goodPath);
    // Each case writes its own damaged file to the path it is given, so the loop below can treat
    // them alike.
    struct Case { const char* name; std::function<void(const std::string&)> make; };
    // A zip keeps its directory at the end, so half a file has none. The cases that cut one part
    // leave the zip intact and break the XML inside it, at an early or a late point. The last case
    // starts with the real OLE2 signature, which alone must not be enough for the file to be
    // accepted.
    const Case cases[] = {
        {"xlsx cut in half", [&](const std::string& p) { WriteBytes(p, good.substr(0, good.size() / 2)); }},
        {"workbook part is not XML", [&](const std::string& p) {
             WriteZip(p, {{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "\x01\x02 not xml <<"}});
         }},
        {"sheet part cut short", [&](const std::string& p) { WriteWithPartCut(goodPath, p, "xl/worksheets/sheet1.xml", 0.9); }},
        {"shared strings cut early", [&](const std::string& p) { WriteWithPartCut(goodPath, p, "xl/sharedStrings.xml", 0.3); }},
        {"shared strings cut late", [&](const std::string& p) { WriteWithPartCut(goodPath, p, "xl/sharedStrings.xml", 0.9); }},
        {"workbook part cut short", [&](const std::string& p) { WriteWithPartCut(goodPath, p, "xl/workbook.xml", 0.5); }},
        {"ods without content", [&](const std::string& p) {
             WriteZip(p, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}});
         }},
        {"xls cut short", [&](const std::string& p) {
             std::string x = xls::Xls({{"S", {{0, 0, false, 1, ""}, {1, 0, true, 0, "t"}}}});
             WriteBytes(p, x.substr(0, x.size() - 600));
         }},
        {"OLE2 signature, then garbage", [&](const std::string& p) {
             WriteBytes(p, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(3000, '\x7f'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name serves each case, so every file written here replaces the one before.
        const std::string path = dir.File("bad.xlsx");
        c.make(path);
        BookData d;
        try {
            fileio::ReadExcel(path, d);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            // The message has to name the file, so that a user who opens several can tell which
            // one was refused.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_TRUE(d.sheets.empty());
    }
}

// LibreOffice, where installed, opens what we write and computes the same values.
TEST(FileioExcel, LibreOfficeReadsTheWrittenFile) {
    // The shell's command lookup returns a status other than 0 when the program is missing. The
    // test is then skipped, not failed.
    if (std::system("command -v libreoffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "libreoffice is not on PATH";
    TempDir dir;
    BookData d = ExportBook();
    // Keeps only the first sheet. No formula on it refers to the other two, so they can go without
    // breaking a reference.
    d.sheets.resize(1);
    fileio::WriteXlsx(d, dir.File("check.xlsx"));
    // The converter puts its output in the current folder, hence the cd. HOME points to the
    // scratch folder too, so the user's own profile is neither read nor changed.
    const std::string cmd = "cd '" + dir.Path() + "' && HOME='" + dir.Path() +
                            "' libreoffice --headless --convert-to "
                            "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' "
                            "check.xlsx >/dev/null 2>&1";
    // Without a converted file the checks below would have nothing to look at, so a failure stops
    // the test here.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The filter options ask for the cells as shown (the last true), whatever the version's
    // default: the number formats written must survive.
    const std::string csv = ReadBytes(dir.File("check.csv"));
    // 1234.5 shown with the format #,##0.00 is 1,234.50, and CSV puts it in quotes because it now
    // contains a comma.
    EXPECT_NE(csv.find("Sales,\"1,234.50\""), std::string::npos) << csv;
    // The formula cell has no format of its own; some versions lend it its inputs' format.
    EXPECT_TRUE(csv.find("TRUE,1214.25") != std::string::npos ||
                csv.find("TRUE,\"1,214.25\"") != std::string::npos)
        << csv;
    EXPECT_NE(csv.find("Sales!"), std::string::npos) << csv;
}

}  // namespace
}  // namespace corvanel::test

namespace corvanel::test {
namespace {

TEST(FileioExcel, LegacyXlsIsRead) {
    TempDir dir;
    const std::string path = dir.File("mapping list.vts");  // the content decides, not the name
    // Each cell of the fixture gives row and column from 0, whether it is text, then the number
    // and the text, of which only one is used. The cell {3, 2, false, 7, ""} on Other is therefore
    // row 4, column 3 when read back.
    WriteBytes(path, xls::Xls({{"Mapping", {{0, 0, true, 0, "Code"}, {0, 1, true, 0, "Name"},
                                            {1, 0, false, 1001, ""}, {1, 1, true, 0, "Sales"},
                                            {2, 0, false, -2.5, ""}}},
                               {"Other", {{3, 2, false, 7, ""}}}}));
    EXPECT_EQ(fileio::DetectKind(path), FileType::Excel);
    BookData d;
    fileio::ReadExcel(path, d);
    ASSERT_EQ(d.sheets.size(), 2u);
    EXPECT_EQ(d.sheets[0].name, "Mapping");
    EXPECT_EQ(d.sheets[1].name, "Other");
    ASSERT_NE(At(d, 1, 1, 1), nullptr);
    EXPECT_EQ(At(d, 1, 1, 1)->value.text, "Code");
    EXPECT_EQ(At(d, 1, 2, 1)->value.number, 1001);
    EXPECT_EQ(At(d, 1, 2, 2)->value.text, "Sales");
    EXPECT_EQ(At(d, 1, 3, 1)->value.number, -2.5);
    // The fixture has no cell at this place, and the reader must not create an empty one for it.
    EXPECT_EQ(At(d, 1, 3, 2), nullptr);
    ASSERT_NE(At(d, 2, 4, 3), nullptr);
    EXPECT_EQ(At(d, 2, 4, 3)->value.number, 7);
}

}  // namespace
}  // namespace corvanel::test
