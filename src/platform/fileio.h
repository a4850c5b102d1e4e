#pragma once
// The file formats of a Book: type 5 (.vts, our own), 4 (Excel: .xlsx written; .xlsx, .ods
// and .xls read) and 3 (text). They work on BookData; Book::ReadFile and Book::WriteFile
// call them and rebuild the book's dependency graph after a read.
#include <string>

#include "platform/book.h"

namespace corvanel {
struct BookData;

namespace fileio {

// Recognises the kind of a file from its content. Throws std::runtime_error (naming the
// file) when it cannot be read.
FileType DetectKind(const std::string& path);

// Each reader fills a fresh BookData or throws std::runtime_error with a clear message that
// names the file; it never leaves a half-filled result to the caller.
void ReadVts(const std::string& path, BookData& out);
void ReadExcel(const std::string& path, BookData& out);   // .xlsx, .ods, .xls by content
void ReadText(const std::string& path, BookData& out);    // tab- or comma-separated

// Writers throw std::runtime_error on failure; the target is replaced atomically, so a
// failed write leaves an earlier file whole.
void WriteVts(const BookData& data, const std::string& path);
void WriteXlsx(const BookData& data, const std::string& path);
void WriteText(const BookData& data, int sheet, const std::string& path);  // tab-separated

// Writes bytes to path through a temporary file in the same folder, flushed and renamed.
void AtomicWriteFile(const std::string& path, const std::string& bytes);

}  // namespace fileio
}  // namespace corvanel
