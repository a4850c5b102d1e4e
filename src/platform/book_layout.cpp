// Layout, cell formats, print settings and view settings: plain data of the book.
#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/book_impl.h"
#include "platform/numformat.h"

namespace corvanel {

namespace {
using formula::kMaxCols;
using formula::kMaxRows;

// Columns count from 1, so 0 and negative numbers throw here. Callers run this before they index
// or store by column.
void CheckCol(int col) {
    if (col < 1 || col > kMaxCols) throw std::out_of_range("No column " + std::to_string(col));
}
void CheckRow(int row) {
    if (row < 1 || row > kMaxRows) throw std::out_of_range("No row " + std::to_string(row));
}
// One routine serves rows and columns by taking the check as a function pointer. Both ends are
// checked before their order: 0 to 3 reports the bad coordinate, 5 to 3 reports a reversed range,
// and 4 to 4 is a valid span of one.
void CheckSpan(int from, int to, void (*check)(int)) {
    check(from);
    check(to);
    if (from > to) throw std::out_of_range("Range " + std::to_string(from) + " to " + std::to_string(to) + " is reversed");
}

// Changes one property of the format of every cell of a rectangle of the active sheet.
template <class Fn>
void EditFormats(BookImpl& b, int row1, int col1, int row2, int col2, Fn&& edit) {
    const int sheet = b.data.activeSheet;
    // Old format index to new one. The edit and the table lookup run once per distinct format, not
    // once per cell: a thousand cells using formats 0 and 3 cost two edits.
    std::unordered_map<std::uint32_t, std::uint32_t> done;
    for (int c = col1; c <= col2; ++c)
        for (int r = row1; r <= row2; ++r) {
            const Cell* cell = b.Find(sheet, r, c);
            // A cell that isn't stored counts as having format 0, the default, so empty cells take
            // the edit as well.
            const std::uint32_t from = cell ? cell->format : 0;
            auto it = done.find(from);
            if (it == done.end()) {
                // Edits a copy, because the table entry is shared by every cell that carries this
                // index, including cells outside the rectangle.
                CellFormat f = b.FormatAt(from);
                edit(f);
                it = done.emplace(from, b.data.FormatIndex(f)).first;
            }
            b.SetFormatIndex(sheet, r, c, it->second);
        }
}

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. An "é" stored
// as C3 A9 counts once. A combining mark still counts as a character of its own.
std::size_t CharCount(const std::string& s) {
    return std::size_t(std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

// Keeps the list ascending and free of duplicates, which the binary search relies on. Adding 10 to
// {5, 20} gives {5, 10, 20}; adding 20 again changes nothing.
void AddBreak(std::vector<int>& breaks, int at) {
    auto pos = std::lower_bound(breaks.begin(), breaks.end(), at);
    if (pos == breaks.end() || *pos != at) breaks.insert(pos, at);
}

// Shared by the print scale and the view scale; 10 and 400 themselves are accepted.
void CheckPercent(int percent) {
    if (percent < 10 || percent > 400)
        throw std::out_of_range("Scale " + std::to_string(percent) + "% is outside 10% to 400%");
}
}  // namespace

// ---- Widths, heights, hidden rows and columns -----------------------------------------

int Book::ColWidth(int col) const {
    CheckCol(col);
    const auto& widths = impl_->Active().colWidths;
    auto it = widths.find(col);
    // Only columns with a width of their own are in the map; the others follow the book's default.
    // A stored width of 0 is returned as 0, not replaced by the default.
    return it == widths.end() ? impl_->data.defaultColWidth : it->second;
}

void Book::SetColWidth(int col1, int col2, int width) {
    CheckSpan(col1, col2, CheckCol);
    if (width < 0 || width > 255 * 256)
        throw std::out_of_range("Column width " + std::to_string(width) + " is outside 0 to 65280");
    auto& widths = impl_->Active().colWidths;
    // Each column gets an entry even when the width equals the default, so it no longer follows
    // the default afterwards.
    for (int c = col1; c <= col2; ++c) widths[c] = width;
}

int Book::RowHeight(int row) const {
    CheckRow(row);
    const auto& heights = impl_->Active().rowHeights;
    auto it = heights.find(row);
    return it == heights.end() ? impl_->data.defaultRowHeight : it->second;
}

void Book::SetRowHeight(int row1, int row2, int height) {
    CheckSpan(row1, row2, CheckRow);
    if (height < 0 || height > 8192)
        throw std::out_of_range("Row height " + std::to_string(height) + " is outside 0 to 8192 twips");
    auto& heights = impl_->Active().rowHeights;
    // One entry per row: a span over the whole sheet stores kMaxRows heights.
    for (int r = row1; r <= row2; ++r) heights[r] = height;
}

void Book::FitColWidths(int col1, int col2) { FitColWidths(1, col1, kMaxRows, col2); }

// Sizes each column from the longest displayed text within the given rows. Hidden rows count too,
// since nothing here looks at them.
void Book::FitColWidths(int row1, int col1, int row2, int col2) {
    impl_->CheckRange(row1, col1, row2, col2);
    const int sheet = impl_->data.activeSheet;
    Sheet& s = impl_->Active();
    for (int c = col1; c <= col2; ++c) {
        std::size_t longest = 0;
        const Column& column = s.columns[c - 1];
        // The column is ordered by row, so the walk starts at the first stored cell in range and
        // never visits absent ones.
        for (auto it = column.lower_bound(row1); it != column.end() && it->first <= row2; ++it) {
            if (it->second.value.IsEmpty()) continue;
            // Measures the text as formatted, because a number format can make it longer or
            // shorter than the raw value.
            longest = std::max(longest, CharCount(CellFormattedText(sheet, it->first, c)));
        }
        // About one character of margin, as a spreadsheet leaves.
        if (longest == 0)
            s.colWidths.erase(c);
        else
            s.colWidths[c] = int(std::min<std::size_t>((longest + 1) * 256, 255 * 256));
    }
}

// Hiding is kept apart from the height, so a row shown again has the height it had before.
// Repeating a call changes nothing.
void Book::SetRowsHidden(int row1, int row2, bool hidden) {
    CheckSpan(row1, row2, CheckRow);
    auto& rows = impl_->Active().hiddenRows;
    for (int r = row1; r <= row2; ++r)
        if (hidden)
            rows.insert(r);
        else
            rows.erase(r);
}

bool Book::RowHidden(int row) const {
    CheckRow(row);
    return impl_->Active().hiddenRows.count(row) != 0;
}

void Book::SetColsHidden(int col1, int col2, bool hidden) {
    CheckSpan(col1, col2, CheckCol);
    auto& cols = impl_->Active().hiddenCols;
    for (int c = col1; c <= col2; ++c)
        if (hidden)
            cols.insert(c);
        else
            cols.erase(c);
}

bool Book::ColHidden(int col) const {
    CheckCol(col);
    return impl_->Active().hiddenCols.count(col) != 0;
}

// ---- Cell formats ---------------------------------------------------------------------

CellFormat Book::Format(int sheet, int row, int col) const {
    impl_->CheckCell(sheet, row, col);
    const Cell* c = impl_->Find(sheet, row, col);
    // An absent cell reads as format 0. The result is a copy, so changing it does not affect the
    // book.
    return impl_->FormatAt(c ? c->format : 0);
}

void Book::SetFormat(int sheet, int row1, int col1, int row2, int col2, const CellFormat& f) {
    impl_->CheckSheet(sheet);
    impl_->CheckRange(row1, col1, row2, col2);
    // Unlike EditFormats, this replaces the whole format, so one index serves the entire
    // rectangle. The checks above come first so that a bad range throws before anything is
    // changed.
    const std::uint32_t index = impl_->data.FormatIndex(f);
    for (int c = col1; c <= col2; ++c)
        for (int r = row1; r <= row2; ++r) impl_->SetFormatIndex(sheet, r, c, index);
}

void Book::SetAlignment(HAlign h, bool wrap, VAlign v) {
    const CellRange r = Selection();
    EditFormats(*impl_, r.row1, r.col1, r.row2, r.col2, [&](CellFormat& f) {
        f.hAlign = h;
        f.wrap = wrap;
        f.vAlign = v;
    });
}

BorderStyle Book::GetBorder(int row, int col, BorderSide side) const {
    return Format(impl_->data.activeSheet, row, col).borders[int(side)];
}

// Changes only the selection's cells along the named edge. With B2:D5 selected, Right touches
// D2:D5 and leaves B and C as they are. Cells just outside the selection are not updated.
void Book::SetBorder(BorderSide side, BorderStyle style) {
    const CellRange r = Selection();
    // The enum value doubles as the index into the borders array, so the two must stay in step.
    auto set = [&](CellFormat& f) { f.borders[int(side)] = style; };
    switch (side) {
    case BorderSide::Left: EditFormats(*impl_, r.row1, r.col1, r.row2, r.col1, set); break;
    case BorderSide::Right: EditFormats(*impl_, r.row1, r.col2, r.row2, r.col2, set); break;
    case BorderSide::Top: EditFormats(*impl_, r.row1, r.col1, r.row1, r.col2, set); break;
    case BorderSide::Bottom: EditFormats(*impl_, r.row2, r.col1, r.row2, r.col2, set); break;
    }
}

// Sets every border entry of every selected cell, so inner edges are drawn as well, not just the
// outline.
void Book::SetBorderAll(BorderStyle style) {
    const CellRange r = Selection();
    EditFormats(*impl_, r.row1, r.col1, r.row2, r.col2, [&](CellFormat& f) {
        for (BorderStyle& b : f.borders) b = style;
    });
}

// Reads the active cell alone, whereas FormatNumbers writes to the whole selection; the other
// cells may differ from what this returns.
std::string Book::NumberFormat() const {
    int row, col;
    GetActiveCell(row, col);
    return Format(impl_->data.activeSheet, row, col).numberFormat;
}

void Book::FormatNumbers(std::string_view format) {
    const CellRange r = Selection();
    EditFormats(*impl_, r.row1, r.col1, r.row2, r.col2,
                [&](CellFormat& f) { f.numberFormat = std::string(format); });
}

std::string Book::FontName() const {
    int row, col;
    GetActiveCell(row, col);
    std::string name = Format(impl_->data.activeSheet, row, col).fontName;
    // An empty name means none was set. The fallback applies to this answer only and is not
    // written into the format.
    return name.empty() ? "Arial" : name;
}

void Book::SetFontName(std::string_view name) {
    const CellRange r = Selection();
    EditFormats(*impl_, r.row1, r.col1, r.row2, r.col2,
                [&](CellFormat& f) { f.fontName = std::string(name); });
}

double Book::FontSize() const {
    int row, col;
    GetActiveCell(row, col);
    const double size = Format(impl_->data.activeSheet, row, col).fontSize;
    // A size of 0 stands for unset and reads as 10 points.
    return size > 0 ? size : 10;
}

void Book::SetFontSize(double size) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(size >= 1 && size <= 409)) throw std::out_of_range("Font size outside 1 to 409 points");
    const CellRange r = Selection();
    EditFormats(*impl_, r.row1, r.col1, r.row2, r.col2, [&](CellFormat& f) { f.fontSize = size; });
}

bool Book::FontBold() const {
    int row, col;
    GetActiveCell(row, col);
    return Format(impl_->data.activeSheet, row, col).bold;
}

void Book::SetFontBold(bool bold) {
    const CellRange r = Selection();
    EditFormats(*impl_, r.row1, r.col1, r.row2, r.col2, [&](CellFormat& f) { f.bold = bold; });
}

// ---- Print settings -------------------------------------------------------------------

PrintSettings& Book::Print() { return impl_->Active().print; }
const PrintSettings& Book::Print() const { return impl_->Active().print; }
PrintSettings& Book::PrintOf(int sheet) { return impl_->SheetAt(sheet).print; }
const PrintSettings& Book::PrintOf(int sheet) const { return impl_->SheetAt(sheet).print; }

void Book::SetPrintAreaFromSelection() { Print().printArea = SelectionRef(); }

void Book::SetPrintScale(int percent, bool fitToPage, int pagesWide, int pagesTall) {
    CheckPercent(percent);
    // Page counts are checked even when fitToPage is off and they would be ignored. All checks
    // precede the first write, so a throw leaves the settings untouched.
    if (pagesWide < 0 || pagesTall < 0) throw std::out_of_range("Negative page count");
    PrintSettings& p = Print();
    p.scale = percent;
    // Zero in both counts is how "not fitting" is stored; the scale is kept either way.
    p.fitPagesWide = fitToPage ? pagesWide : 0;
    p.fitPagesTall = fitToPage ? pagesTall : 0;
}

void Book::AddPageBreak() {
    int row, col;
    GetActiveCell(row, col);
    // Row 1 and column 1 take no break. With C1 active only a column break at 3 is added, and with
    // A1 active nothing is.
    if (row > 1) AddBreak(Print().rowBreaks, row);
    if (col > 1) AddBreak(Print().colBreaks, col);
}

void Book::AddRowPageBreak(int row) {
    CheckRow(row);
    // Row 1 passes the check but is ignored without an error.
    if (row > 1) AddBreak(Print().rowBreaks, row);
}

void Book::ClearPageBreaks() {
    Print().rowBreaks.clear();
    Print().colBreaks.clear();
}

// ---- View -----------------------------------------------------------------------------

int Book::ViewScale() const { return impl_->Active().view.viewScale; }
void Book::SetViewScale(int percent) {
    CheckPercent(percent);
    impl_->Active().view.viewScale = percent;
}
int Book::MaxRow() const { return impl_->Active().view.maxRow; }
void Book::SetMaxRow(int row) {
    CheckRow(row);
    impl_->Active().view.maxRow = row;
}
int Book::MaxCol() const { return impl_->Active().view.maxCol; }
void Book::SetMaxCol(int col) {
    CheckCol(col);
    impl_->Active().view.maxCol = col;
}
bool Book::ShowZeroCells() const { return impl_->Active().view.showZeroCells; }
void Book::SetShowZeroCells(bool on) { impl_->Active().view.showZeroCells = on; }
// Tabs and the view lock belong to the book; the other view settings here belong to the active
// sheet and change with it.
bool Book::ShowTabs() const { return impl_->data.showTabs; }
void Book::SetShowTabs(bool on) { impl_->data.showTabs = on; }
bool Book::ShowGridLines() const { return impl_->Active().view.showGridLines; }
void Book::SetShowGridLines(bool on) { impl_->Active().view.showGridLines = on; }
bool Book::LockView() const { return impl_->data.lockView; }
void Book::SetLockView(bool on) { impl_->data.lockView = on; }
void Book::ScrollToTopLeft() {
    impl_->Active().view.topRow = 1;
    impl_->Active().view.leftCol = 1;
}
int Book::TopRow() const { return impl_->Active().view.topRow; }
int Book::LeftCol() const { return impl_->Active().view.leftCol; }

// ---- Extent ---------------------------------------------------------------------------

int Book::LastRow(int sheet) const {
    const Sheet& s = impl_->SheetAt(sheet);
    int last = 0;
    // Each column is walked from its bottom and given up once it can't beat the best row so far:
    // after a column ending at row 50, one whose lowest cell is in row 40 is dropped at once.
    // Cells with only a format don't count; a formula with an empty result does. A sheet without
    // content gives 0.
    for (const Column& column : s.columns)
        for (auto it = column.rbegin(); it != column.rend() && it->first > last; ++it)
            if (!it->second.value.IsEmpty() || it->second.formula) {
                last = it->first;
                break;
            }
    return last;
}

int Book::LastCol(int sheet) const {
    const Sheet& s = impl_->SheetAt(sheet);
    // Searches from the right, so the first column with content is the answer. It indexes every
    // column up to kMaxCols, so the sheet must hold that many, even if empty.
    for (int c = kMaxCols; c >= 1; --c)
        for (const auto& entry : s.columns[c - 1])
            if (!entry.second.value.IsEmpty() || entry.second.formula) return c;
    return 0;
}

}  // namespace corvanel
