#pragma once
// Book: one spreadsheet workbook in memory, the engine behind every .vts file.
//
// Sheets of 16384 rows x 256 columns, counted from 1, stored sparsely. A cell holds empty,
// a number, a text, or a formula with its last computed value. Loading a file does not
// recalculate; a write recalculates the cells that depend on it at once; Recalc
// recalculates everything. Cycles give the error value Err:522, never a hang.
//
// Most range, selection and layout operations act on the active sheet, as the component
// they stand in for did; cell access names its sheet.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace corvanel {

class BookImpl;
struct BookData;

enum class FileType { Text = 3, Excel = 4, Workbook = 5 };

struct CellRange {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    bool operator==(const CellRange&) const = default;
};

enum class ClearKind { All = 1, Formats = 2, Contents = 3 };
enum class ShiftDirection { Up, Left, Down, Right, Rows, Columns };
enum class HAlign : unsigned char { General, Left, Centre, Right, Fill, Justify, CentreAcross };
enum class VAlign : unsigned char { Bottom, Centre, Top };
enum class BorderSide { Left, Right, Top, Bottom };
// 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair.
using BorderStyle = unsigned char;

// The format of one cell. Books keep a table of distinct formats; cells refer to it.
struct CellFormat {
    std::string numberFormat;        // "" = General; "0", "0.00", "#,##0.00", "0%", "#,##0;(#,##0)" ...
    std::string fontName;            // "" = the book default (Arial)
    double fontSize = 0;             // 0 = the book default (10)
    bool bold = false, italic = false, underline = false;
    std::uint32_t fontColour = 0;    // 0xRRGGBB
    std::uint32_t fillColour = 0xFFFFFF;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    BorderStyle borders[4] = {0, 0, 0, 0};  // by BorderSide
    bool locked = true;
    bool operator==(const CellFormat&) const = default;
};

// Print settings, data of each sheet. Margins in inches.
struct PrintSettings {
    std::string header, footer;      // codes &L &C &R &D &T &P &N &F &A &B &I &"font" &nn
    double leftMargin = 0.75, rightMargin = 0.75, topMargin = 1.0, bottomMargin = 1.0;
    double headerMargin = 0.5, footerMargin = 0.5;
    bool hCentre = false, vCentre = false;
    std::string printArea;           // "" = used area; "A1:H60" or "A1:H60,A70:H90"
    std::string printTitles;         // rows and/or columns repeated: "$1:$4", "$A:$B", "$1:$4,$A:$B"
    bool landscape = false;
    bool gridLines = false;
    bool rowColHeadings = false;
    int scale = 100;                 // percent
    int fitPagesWide = 0, fitPagesTall = 0;  // both 0: print at `scale`
    std::vector<int> rowBreaks;      // a page starts at each of these rows
    std::vector<int> colBreaks;      // a page starts at each of these columns
    bool operator==(const PrintSettings&) const = default;
};

// The clipboard: one object shared by every book of a thread (the user's is the main
// thread's).
class Clipboard {
public:
    static Clipboard& Instance();
    void Clear();
    bool IsEmpty() const;
    // The platform's wait around clipboard copies: ours is settled at once, so it does nothing.
    static void Wait(int milliseconds = 100);
    struct Content;                  // defined with the book's internals (book_impl.h)
    std::shared_ptr<Content> content;
};

class Book {
public:
    Book();
    ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;
    Book(Book&&) noexcept;
    Book& operator=(Book&&) noexcept;

    // ---- Files ------------------------------------------------------------------------
    // Reads a workbook, Excel file (.xlsx, .ods, .xls) or text file; the kind comes from the
    // content. Throws std::runtime_error with a clear message (naming the file) on failure,
    // leaving the book as it was.
    FileType ReadFile(const std::string& path);
    // 5: .vts, written atomically; 4: .xlsx; 3: tab-separated text. Throws on failure; a
    // failed write leaves any earlier file whole.
    void WriteFile(const std::string& path, FileType type);
    void NewBook();  // one empty sheet "Sheet1"

    // ---- Cells ------------------------------------------------------------------------
    // Entry as typed: formula with "=", number in plain form, else text.
    std::string CellEntry(int sheet, int row, int col) const;
    void SetCellEntry(int sheet, int row, int col, std::string_view entry);
    // Display text of any cell (number in plain form, formula's value, "" when empty).
    std::string CellText(int sheet, int row, int col) const;
    void SetCellText(int sheet, int row, int col, std::string_view text);  // stays text
    // Number of a cell: a number, a formula's number, text spelling a number; else 0.
    double CellNumber(int sheet, int row, int col) const;
    void SetCellNumber(int sheet, int row, int col, double n);
    // Formula text without "=", "" when the cell holds no formula.
    std::string CellFormula(int sheet, int row, int col) const;
    // Sets a formula ("=" optional). Throws std::invalid_argument on a syntax error.
    void SetCellFormula(int sheet, int row, int col, std::string_view formula);
    // Display text with the cell's number format applied.
    std::string CellFormattedText(int sheet, int row, int col) const;
    // The number of a cell, addressed "A1" on the sheet.
    double CellNumberAt(int sheet, std::string_view a1) const;
    Value CellValue(int sheet, int row, int col) const;
    bool CellIsFormula(int sheet, int row, int col) const;
    bool CellIsEmpty(int sheet, int row, int col) const;  // no value (a format alone is empty)
    void ClearCell(int sheet, int row, int col);

    // Recalculates every formula of the book.
    void Recalc();
    // Recalculates the formulas in the ranges of a sheet and every formula they read,
    // directly or through others, and nothing else: those cells get the values a whole
    // recalculation gives them. For values read ahead of a whole recalculation to come.
    void RecalcReadBy(int sheet, const std::vector<CellRange>& ranges);
    // Keeps the order of this book's formulas for the process, for the books whose formula
    // cells are some of its own with its formulas (a site's data, its lines out of use
    // emptied, against its template with every line filled): they take this order rather
    // than make their own. False, and nothing kept, when the book has no formula or a cycle.
    bool KeepOrderAsWhole();
    // Turns the immediate recalculation on writes off and on (bulk loads); turning it on
    // again recalculates what changed meanwhile.
    void SetAutoRecalc(bool on);
    bool AutoRecalc() const;

    // Binds an external workbook name used in formulas ("madata.vts") to a loaded book;
    // nullptr unbinds. Names compare case-insensitively. Call Recalc after binding.
    void BindExternal(const std::string& name, const Book* book);

    // ---- Sheets -----------------------------------------------------------------------
    int ActiveSheet() const;
    void SetActiveSheet(int sheet);
    int SheetCount() const;
    void SetSheetCount(int count);       // grows with empty sheets or drops the last ones
    std::string SheetName(int sheet) const;
    void SetSheetName(int sheet, std::string_view name);
    void DeleteSheets(int first, int count);
    void InsertSheets(int before, int count);
    int FindSheet(std::string_view name) const;  // 0 when none

    // ---- Selection (active sheet) -----------------------------------------------------
    void SetSelection(int row1, int col1, int row2, int col2);
    void SetSelection(std::string_view a1Range);   // "A1:C5"
    CellRange Selection() const;
    std::string SelectionRef() const;              // "A1:C5" ("A1" for one cell)
    void SetActiveCell(int row, int col);
    void GetActiveCell(int& row, int& col) const;

    // ---- Ranges (active sheet unless a sheet is named) --------------------------------
    void CopySelection();
    // Copies the selection and empties its cells at once; a Paste then puts them back at the
    // selection, and formulas that read them follow them there.
    void CutSelection();
    void Paste();                       // everything, formulas adjusted, at the selection
    void PasteValues();                 // values only (formulas as their values)
    void PasteWithFormats();            // values and formats
    void ClearSelection(ClearKind kind = ClearKind::All);
    void ClearRange(int row1, int col1, int row2, int col2, ClearKind kind);
    // Copies src (this book) onto dst; formulas move their relative references; a source
    // smaller than the target repeats over it (a one-row source fills a taller target).
    void CopyRange(int dstRow1, int dstCol1, int dstRow2, int dstCol2,
                   int srcRow1, int srcCol1, int srcRow2, int srcCol2);
    // Copy from a sheet of another book (or of this one) onto a sheet of this book.
    void CopyRangeFrom(int dstSheet, int dstRow1, int dstCol1, int dstRow2, int dstCol2,
                       const Book& src, int srcSheet, int srcRow1, int srcCol1, int srcRow2,
                       int srcCol2);
    const Book* BookHandle() const { return this; }
    // Stored values, nothing re-evaluated: the block of src lands on dstSheet at (dstRow,
    // dstCol) as the values its cells hold now (a formula as its last result, an empty cell
    // empties its target); formulas there are replaced, formats stay. Formulas of this book
    // that read the target are recalculated only when recalcReaders is set. A formula that
    // reads an unbound external name is never evaluated here, so it cannot turn to #REF!.
    void CopyValuesFrom(int dstSheet, int dstRow, int dstCol, const Book& src, int srcSheet,
                        int srcRow1, int srcCol1, int srcRow2, int srcCol2,
                        bool recalcReaders = false);
    // Formulas of a block of a sheet replaced by the values they hold; nothing is
    // recalculated (no value changes). FreezeSheet: every cell of the sheet.
    void FreezeValues(int sheet, int row1, int col1, int row2, int col2);
    void FreezeSheet(int sheet);
    void FillDown(int row1, int col1, int row2, int col2);   // first row over the rest
    void FillRight(int row1, int col1, int row2, int col2);  // first column over the rest
    void FillDown();                                          // on the selection
    // The cells FillDown(row1..row2) followed by pasting rows row1+1..row2 as values over
    // themselves would leave, computed row by row without a formula per cell: row1 keeps
    // its formulas, the rows below get their values and row1's formats. False, with nothing
    // written, when that order cannot give the same values (a formula reads a later row of
    // the band, its own row in a cycle, or a formula cell that reads the band): fill then.
    bool FillDownValues(int sheet, int row1, int col1, int row2, int col2);
    void FillRight();
    // Deletes cells, shifting the rest up or left, or whole rows/columns of the range.
    // Every reference in the book follows; references into deleted cells become #REF!.
    void DeleteRange(int row1, int col1, int row2, int col2, ShiftDirection dir);
    void InsertRange(int row1, int col1, int row2, int col2, ShiftDirection dir);
    // Moves a block by (dRow, dCol) over the cells it lands on; references to it follow.
    void MoveRange(int row1, int col1, int row2, int col2, int dRow, int dCol);
    // Sorts the rows (byRows) or columns of a range. Keys are columns (rows) counted from
    // 1 within the range; ascending per key. Numbers before text, text case-insensitive,
    // blanks last. Formulas keep pointing at their own row.
    struct SortKey { int index; bool ascending = true; };
    void SortRange(int row1, int col1, int row2, int col2, bool byRows,
                   const std::vector<SortKey>& keys);
    // Counts the cells of the range whose text equals `text` exactly (numbers by their
    // text), calling the find-hit handler for each hit in row order before returning.
    int FindInRange(std::string_view text, int sheet, int row1, int col1, int row2, int col2);
    std::function<void(int row, int col)> OnFindHit;
    // Replaces `what` with `with` in the formulas (and texts) of a range; returns the count.
    int ReplaceInRange(std::string_view what, std::string_view with, int row1, int col1,
                       int row2, int col2);

    // ---- Layout and format (active sheet) ---------------------------------------------
    int ColWidth(int col) const;                 // 1/256 character
    void SetColWidth(int col1, int col2, int width);
    int RowHeight(int row) const;                // twips
    void SetRowHeight(int row1, int row2, int height);
    void FitColWidths(int col1, int col2);                     // over every row
    void FitColWidths(int row1, int col1, int row2, int col2); // over those rows
    void SetRowsHidden(int row1, int row2, bool hidden);
    bool RowHidden(int row) const;
    void SetColsHidden(int col1, int col2, bool hidden);
    bool ColHidden(int col) const;
    CellFormat Format(int sheet, int row, int col) const;
    void SetFormat(int sheet, int row1, int col1, int row2, int col2, const CellFormat& f);
    // On the selection:
    void SetAlignment(HAlign h, bool wrap = false, VAlign v = VAlign::Bottom);
    BorderStyle GetBorder(int row, int col, BorderSide side) const;
    void SetBorder(BorderSide side, BorderStyle style);   // outline side of the selection
    void SetBorderAll(BorderStyle style);                 // every cell's every side
    std::string NumberFormat() const;                     // of the active cell
    void FormatNumbers(std::string_view format);          // on the selection
    std::string FontName() const;                         // of the active cell
    void SetFontName(std::string_view name);
    double FontSize() const;
    void SetFontSize(double size);
    bool FontBold() const;
    void SetFontBold(bool bold);

    // ---- Printing settings (active sheet) ---------------------------------------------
    PrintSettings& Print();                  // of the active sheet
    const PrintSettings& Print() const;
    PrintSettings& PrintOf(int sheet);
    const PrintSettings& PrintOf(int sheet) const;
    std::string PrintHeader() const { return Print().header; }
    void SetPrintHeader(std::string_view s) { Print().header = std::string(s); }
    std::string PrintFooter() const { return Print().footer; }
    void SetPrintFooter(std::string_view s) { Print().footer = std::string(s); }
    std::string PrintAreaRef() const { return Print().printArea; }
    void SetPrintAreaRef(std::string_view s) { Print().printArea = std::string(s); }
    void SetPrintAreaFromSelection();
    void SetPrintTitles(std::string_view s) { Print().printTitles = std::string(s); }
    void SetPrintScale(int percent, bool fitToPage = false, int pagesWide = 0, int pagesTall = 0);
    void AddPageBreak();                     // above and left of the active cell
    void AddRowPageBreak(int row);
    void ClearPageBreaks();

    // ---- View -------------------------------------------------------------------------
    int ViewScale() const;
    void SetViewScale(int percent);
    int MaxRow() const;                      // bounds shown by a grid (of the active sheet)
    void SetMaxRow(int row);
    int MaxCol() const;
    void SetMaxCol(int col);
    bool ShowZeroCells() const;
    void SetShowZeroCells(bool on);
    bool ShowTabs() const;
    void SetShowTabs(bool on);
    bool ShowGridLines() const;
    void SetShowGridLines(bool on);
    bool LockView() const;                   // read-only grid that still selects and scrolls
    void SetLockView(bool on);
    void ScrollToTopLeft();
    int TopRow() const;
    int LeftCol() const;
    std::function<void(int row, int col)> OnGridDblClick;

    // ---- Extent -----------------------------------------------------------------------
    // Last row / column holding a value or formula on a sheet (0 when the sheet is empty).
    int LastRow(int sheet) const;
    int LastCol(int sheet) const;

    // Raw access for the file formats and the grid views.
    BookData& Data();
    const BookData& Data() const;
    // Takes contents read from a file as they stand (no recalculation: stored values are
    // what readers see) and rebuilds the dependency graph.
    void ReplaceData(BookData&& data);

private:
    std::unique_ptr<BookImpl> impl_;
};

}  // namespace corvanel
