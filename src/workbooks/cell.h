#pragma once
// Fixed cells and tables of the shared workbooks, and Book access by name. Each workbook's
// header (maparam.h, madbase.h, ...) names its cells with these types.
#include <string>
#include <string_view>

#include "platform/book.h"

namespace corvanel::workbooks {

struct Cell {
    int sheet, row, col;
};

// A table of numbered lines: line n sits at row headRow + n; columns are named by the
// workbook's header.
struct Table {
    int sheet, headRow;
    constexpr int Row(int n) const { return headRow + n; }
    constexpr Cell At(int n, int col) const { return {sheet, headRow + n, col}; }
};

// Found by argument-dependent lookup: CellText(book, maparam::ImportFile).
inline std::string CellText(const Book& b, Cell c) { return b.CellText(c.sheet, c.row, c.col); }
inline std::string CellEntry(const Book& b, Cell c) { return b.CellEntry(c.sheet, c.row, c.col); }
inline double CellNumber(const Book& b, Cell c) { return b.CellNumber(c.sheet, c.row, c.col); }
inline std::string CellFormula(const Book& b, Cell c) { return b.CellFormula(c.sheet, c.row, c.col); }
inline Value CellValue(const Book& b, Cell c) { return b.CellValue(c.sheet, c.row, c.col); }
inline bool CellIsEmpty(const Book& b, Cell c) { return b.CellIsEmpty(c.sheet, c.row, c.col); }
inline bool CellIsFormula(const Book& b, Cell c) { return b.CellIsFormula(c.sheet, c.row, c.col); }
inline CellFormat Format(const Book& b, Cell c) { return b.Format(c.sheet, c.row, c.col); }
inline void SetCellText(Book& b, Cell c, std::string_view text) { b.SetCellText(c.sheet, c.row, c.col, text); }
inline void SetCellEntry(Book& b, Cell c, std::string_view entry) { b.SetCellEntry(c.sheet, c.row, c.col, entry); }
inline void SetCellNumber(Book& b, Cell c, double n) { b.SetCellNumber(c.sheet, c.row, c.col, n); }
inline void SetCellFormula(Book& b, Cell c, std::string_view f) { b.SetCellFormula(c.sheet, c.row, c.col, f); }
inline void ClearCell(Book& b, Cell c) { b.ClearCell(c.sheet, c.row, c.col); }

}  // namespace corvanel::workbooks
