// Book::ReadFile and Book::WriteFile: the kind of a file comes from its content; a read
// fills a fresh BookData and only a complete one replaces the book's contents.
#include <stdexcept>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/fileio.h"

namespace corvanel {
namespace {

// Every failure leaves as a std::runtime_error that names the file.
[[noreturn]] void Rethrow(const std::string& path, const char* doing) {
    try {
        throw;
    } catch (const std::runtime_error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(path + ": not enough memory " + doing);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace

FileType Book::ReadFile(const std::string& path) {
    try {
        const FileType kind = fileio::DetectKind(path);
        BookData data;
        bool recalc = false;
        switch (kind) {
            case FileType::Workbook: fileio::ReadVts(path, data); break;
            case FileType::Excel: fileio::ReadExcel(path, data, &recalc); break;
            case FileType::Text: fileio::ReadText(path, data); break;
        }
        ReplaceData(std::move(data));
        // Formulas that came without a stored result get one now; stored results stay as
        // they were read otherwise.
        if (recalc) Recalc();
        return kind;
    } catch (...) {
        Rethrow(path, "to read it");
    }
}

void Book::WriteFile(const std::string& path, FileType type) {
    // Writing reads the book only: through the const access the find index and the
    // look-up caches survive the save.
    const Book& self = *this;
    try {
        switch (type) {
            case FileType::Workbook: fileio::WriteVts(self.Data(), path); return;
            case FileType::Excel: fileio::WriteXlsx(self.Data(), path); return;
            case FileType::Text: fileio::WriteText(self.Data(), ActiveSheet(), path); return;
        }
        throw std::runtime_error(path + ": unknown file type " + std::to_string(static_cast<int>(type)));
    } catch (...) {
        Rethrow(path, "to write it");
    }
}

}  // namespace corvanel
