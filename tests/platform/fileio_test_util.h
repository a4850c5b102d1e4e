#pragma once
// Helpers of the file-format tests: a scratch folder, raw file access, a book that holds one
// of everything, and a field-by-field comparison of two books.
#include <string>

#include "platform/book_data.h"
#include "support/temp_dir.h"

namespace corvanel::test {

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// A formula compiled at (sheet, row, col) of `data`; fails the test on a syntax error.
formula::FormulaPtr MakeFormula(BookData& data, std::string_view text, int sheet, int row, int col);
void PutValue(BookData& data, int sheet, int row, int col, Value v, std::uint32_t format = 0);
void PutFormula(BookData& data, int sheet, int row, int col, std::string_view text, Value last);

// Two sheets and every field of the book, its formats, layout, print and view settings set
// away from their defaults; every kind of value and formula; cells at the far corners.
BookData FullBook();

// Reports every difference through EXPECT_*; formulas compare by their encoded form.
void ExpectSameBook(const BookData& expected, const BookData& actual);

}  // namespace corvanel::test
