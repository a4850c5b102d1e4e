#pragma once
// What an import checks of the file the user chose before it writes anything: the sheet its
// figures are read from exists, the figure block holds figures, and the file is not one of
// the program's own exports of another kind. A file that fails is refused by name.
#include <stdexcept>
#include <string>

namespace corvanel {

class Book;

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

// Throws ImportRefused, naming path, unless sheet 1 of `file` is a headings sheet whose
// department blocks lie where a headings file keeps them.
void CheckHeadingsFile(const Book& file, const std::string& path);

// Throws ImportRefused unless `file` may be a mapping file: it has a sheet 1 and is none of
// the program's own exports.
void CheckMappingFile(const Book& file, const std::string& path);

// The codes of rows firstRow-lastRow of `sheet` mapped to an MA line (a code in A, its MA
// line in C). Throws ImportRefused when a number in C is no MA line (0 is "not mapped";
// text, a column title, is passed over) or the sheet is missing.
int CheckMappingRows(const Book& file, const std::string& path, int sheet, int firstRow, int lastRow);

// The refusals of a mapping file: a number that is no MA line at (sheet, row, col); no code
// mapped at all, `where` saying where they were looked for.
[[noreturn]] void RefuseNoMaLine(const std::string& path, double code, int sheet, int row, int col);
[[noreturn]] void RefuseUnmapped(const std::string& path, const std::string& where);

// A whole number of the MA lines' rows.
bool IsMaLine(double code);

}  // namespace corvanel
