#pragma once
// What an import checks of the file the user chose before it writes anything: the sheet its
// figures are read from exists, the figure block holds figures, and the file is not one of
// the program's own exports of another kind. A file that fails is refused by name.
#include <stdexcept>
#include <string>

namespace corvanel {
class Book;
}

namespace corvanel::exports {

// A refusal of the chosen file; what() is the whole message for the user.
struct ImportRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The layout an import reads: figures in rows row1-row2, columns col1-col2 of `sheet`.
struct ImportLayout {
    const char* kind;  // "history", "budget", "schedule history": words of the refusal
    int sheet;
    int row1, col1, row2, col2;
    bool scheduleRows = false;  // rows are SH rows: the schedule history export is its own layout
};

// The program's own export that `file` is, in words ("a history export", "the group text
// file"); empty when it is none that the program can tell.
std::string ProgramExportOf(const Book& file);

// Throws ImportRefused, naming path and what is wrong, unless `file` (read from path) fits
// the layout.
void CheckImportFile(const Book& file, const std::string& path, const ImportLayout& layout);

}  // namespace corvanel::exports
