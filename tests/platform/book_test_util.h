#pragma once
// Cell access by "A1" address for the workbook tests.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/formula/formula.h"

namespace corvanel::test {

struct At {
    int row, col;
};

inline At Addr(std::string_view a1) {
    int r1, c1, r2, c2;
    if (!formula::ParseA1Range(a1, r1, c1, r2, c2)) throw std::invalid_argument(std::string(a1));
    return {r1, c1};
}

// Writes as typed: "=..." a formula, else a number or a text.
inline void Put(Book& b, std::string_view a1, std::string_view entry, int sheet = 1) {
    const At a = Addr(a1);
    b.SetCellEntry(sheet, a.row, a.col, entry);
}
inline std::string Text(const Book& b, std::string_view a1, int sheet = 1) {
    const At a = Addr(a1);
    return b.CellText(sheet, a.row, a.col);
}
inline std::string Formula(const Book& b, std::string_view a1, int sheet = 1) {
    const At a = Addr(a1);
    return b.CellFormula(sheet, a.row, a.col);
}
inline double Number(const Book& b, std::string_view a1, int sheet = 1) {
    const At a = Addr(a1);
    return b.CellNumber(sheet, a.row, a.col);
}

// Every cell of the book with its sheet, row, column and value.
inline std::vector<std::string> CellValues(const Book& b) {
    std::vector<std::string> out;
    const BookData& d = b.Data();
    for (int s = 1; s <= int(d.sheets.size()); ++s)
        for (int c = 1; c <= formula::kMaxCols; ++c)
            for (const auto& [row, cell] : d.sheets[s - 1].columns[c - 1])
                out.push_back(std::to_string(s) + "!" + std::to_string(row) + "," + std::to_string(c) + "=" +
                              b.CellText(s, row, c));
    return out;
}

}  // namespace corvanel::test
