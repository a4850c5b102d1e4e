#pragma once
// The file formats of a Book: type 5 (.vts, our own), 4 (Excel: .xlsx written; .xlsx, .ods
// and .xls read) and 3 (text). They work on BookData; Book::ReadFile and Book::WriteFile
// call them and rebuild the book's dependency graph after a read.
#include <functional>
#include <string>
#include <string_view>

#include "platform/book.h"

namespace corvanel {
struct BookData;

namespace fileio {

// Recognises the kind of a file from its content. Throws std::runtime_error (naming the
// file) when it cannot be read, or when it is binary but none of the kinds we read.
FileType DetectKind(const std::string& path);

// Each reader fills a fresh BookData or throws std::runtime_error with a clear message that
// names the file; it never leaves a half-filled result to the caller.
void ReadVts(const std::string& path, BookData& out);
// ReadVts keeping only the cells of the columns keep(sheet, col) names (counted from 1): the
// other columns are left empty, and a formula met only in them is never decoded.
void ReadVtsColumns(const std::string& path, BookData& out,
                    const std::function<bool(int sheet, int col)>& keep);
// .xlsx, .ods, .xls by content. Formulas keep the results the file stored; when a formula
// comes without one, *needsRecalc is set (the caller recalculates after taking the data).
void ReadExcel(const std::string& path, BookData& out, bool* needsRecalc = nullptr);

// How a text file's lines split into columns. Tab: only tabs separate (the text type of
// the workbook component: commas and quotes inside a line stay in its text). Detect: tabs
// or commas, whichever the first lines use (comma-separated files from other programs).
enum class TextSeparator { Tab, Detect };
// One line per row, one field per column. A field wholly enclosed in double quotes loses
// them ("" inside stands for one quote) and may hold separators and line breaks. A field
// that spells a number becomes a number, except one that starts with 0 followed by a digit
// ("0123"), which stays text so that codes keep their zeros. Fields starting with "=" stay
// text: outside input is never evaluated. A UTF-8 byte-order mark is skipped; bytes that
// are not UTF-8 are read as Windows-1252 (Latin-1); UTF-16 is read by its byte-order mark.
// One sheet, "Sheet1".
void ReadText(const std::string& path, BookData& out,
              TextSeparator separator = TextSeparator::Tab);

// The bytes of a text file as UTF-8, decoded as ReadText decodes them (byte-order marks,
// UTF-16, Windows-1252). Throws std::runtime_error naming `path` when they hold binary data.
std::string DecodeText(std::string_view bytes, const std::string& path);

// Writers throw std::runtime_error on failure; the target is replaced atomically, so a
// failed write leaves an earlier file whole.
void WriteVts(const BookData& data, const std::string& path);
void WriteXlsx(const BookData& data, const std::string& path);
// Writes a .vts straight into path (made or emptied): no temporary file, no rename, no sync.
// For a file staged beside its target, which its writer syncs before it counts, or a
// scratch file. A failed write may leave part of the file for the caller to remove.
void WriteVtsInPlace(const BookData& data, const std::string& path);
// One line per row from row 1 to the last used row, tab between the columns up to the last
// used column, each cell's plain value text, UTF-8, lines ended by LF. A field that holds a
// tab or a line break (or would read back as a quoted field) is enclosed in double quotes.
void WriteText(const BookData& data, int sheet, const std::string& path);
// What WriteText writes, for a caller that writes it later or elsewhere.
std::string TextFileBytes(const BookData& data, int sheet, const std::string& path);

// Writes bytes to path through a temporary file in the same folder, flushed and renamed.
void AtomicWriteFile(const std::string& path, const std::string& bytes);

}  // namespace fileio
}  // namespace corvanel
