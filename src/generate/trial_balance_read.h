#pragma once
// Reading a trial-balance file into a book for the parser sheets: one line (record) of the
// file per row, its fields in columns A, B, C ... in the order of the system's layout.
#include <string>
#include <string_view>

namespace corvanel {

class Book;

// A workbook (.xlsx, .xls, .ods, .vts) is read as it is: its columns are the fields. A text
// file is decoded (UTF-8 with or without a byte-order mark, UTF-16 with one, else
// Windows-1252) and split by the layout of `systemCode`; systems "S" and "E" read text as
// the workbook component does. Throws std::runtime_error naming the file.
void ReadTrialBalanceFile(const std::string& path, const std::string& systemCode, Book& book);

// The text (UTF-8) split as ReadTrialBalanceFile splits a text file, into a new book.
// Line ends LF, CRLF and CR. A field that spells a plain number (no leading zero) becomes
// a number, any other field text; surrounding spaces go. `path` names the file in errors.
void SplitTrialBalanceText(std::string_view text, const std::string& systemCode, Book& book,
                           const std::string& path = "the trial balance");

}  // namespace corvanel
