// vts: a developer's tool to look into workbooks and convert them.
//   vts dump FILE [--sheet N] [--formulas]   cells as A1<TAB>entry<TAB>value
//   vts convert IN OUT                       OUT's ending picks the kind: .vts, .xlsx, .txt
// Text input may be tab- or comma-separated (the tool looks at its first lines).
//   vts recalc FILE                          recalculates a .vts workbook and saves it
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/fileio.h"

namespace {

using corvanel::Book;
using corvanel::FileType;

// Like Book::ReadFile, but text may also be comma-separated.
FileType Load(Book& book, const std::string& path) {
    // Workbooks and Excel files take the normal route. Only text is read here, so that its
    // separator can be detected.
    if (corvanel::fileio::DetectKind(path) != FileType::Text) return book.ReadFile(path);
    corvanel::BookData data;
    corvanel::fileio::ReadText(path, data, corvanel::fileio::TextSeparator::Detect);
    book.ReplaceData(std::move(data));
    return FileType::Text;
}

// Returns the exit status for wrong usage, so callers can write return Usage().
int Usage() {
    std::cerr << "usage: vts dump FILE [--sheet N] [--formulas]\n"
                 "       vts convert IN OUT   (OUT ending .vts, .xlsx or .txt)\n"
                 "       vts recalc FILE\n";
    return 2;
}

// Only s is folded to lower case, so tail must be given in lower case: "OUT.XLSX" matches ".xlsx",
// but nothing containing capitals in tail could match.
bool EndsWith(std::string_view s, std::string_view tail) {
    // Without this test the unsigned subtraction below would wrap round for a short name.
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char a = s[s.size() - tail.size() + i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != tail[i]) return false;
    }
    return true;
}

// Entries and values hold no tabs or line breaks in the dump: they would split its lines.
std::string OneLine(std::string s) {
    // Each character becomes one space, so a "\r\n" pair leaves two.
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

void DumpSheet(const Book& book, int sheet, bool formulasOnly, bool heading) {
    // Sheet numbers count from 1, the vector from 0.
    const corvanel::Sheet& s = book.Data().sheets[sheet - 1];
    if (heading) std::cout << "# sheet " << sheet << ": " << s.name << "\n";
    const int lastRow = book.LastRow(sheet), lastCol = book.LastCol(sheet);
    for (int row = 1; row <= lastRow; ++row) {
        for (int col = 1; col <= lastCol; ++col) {
            const corvanel::Cell* cell = s.Find(row, col);
            // A formula is listed even when its result is empty; a plain cell without a value is
            // not.
            if (!cell || (!cell->IsFormula() && cell->value.IsEmpty())) continue;
            if (formulasOnly && !cell->IsFormula()) continue;
            std::cout << corvanel::formula::A1(row, col) << '\t'
                      << OneLine(book.CellEntry(sheet, row, col)) << '\t'
                      << OneLine(book.CellText(sheet, row, col)) << '\n';
        }
    }
}

int Dump(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    // 0 stands for every sheet, which is why a typed 0 has to be refused separately below.
    int onlySheet = 0;  // all
    bool formulasOnly = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--formulas") formulasOnly = true;
        else if (args[i] == "--sheet" && i + 1 < args.size()) onlySheet = std::atoi(args[++i].c_str());
        else return Usage();
    }
    // atoi turns "abc" into 0, the same as the default. Looking for the option again tells a bad
    // number from no --sheet at all, which would otherwise dump everything.
    for (std::size_t i = 1; i + 1 < args.size(); ++i)
        if (args[i] == "--sheet" && onlySheet < 1) {
            std::cerr << "vts: --sheet wants a sheet number from 1\n";
            return 2;
        }
    Book book;
    Load(book, args[0]);
    if (onlySheet != 0) {
        // Can only be checked once the book is loaded, and ends in main's handler with status 1.
        if (onlySheet > book.SheetCount())
            throw std::runtime_error(args[0] + " has no sheet " + std::to_string(onlySheet));
        // A single sheet is printed without the heading line that separates sheets in a full dump.
        DumpSheet(book, onlySheet, formulasOnly, false);
        return 0;
    }
    for (int sheet = 1; sheet <= book.SheetCount(); ++sheet) DumpSheet(book, sheet, formulasOnly, true);
    return 0;
}

int Convert(const std::vector<std::string>& args) {
    if (args.size() != 2) return Usage();
    FileType type;
    // The kind is settled before the input is read, so a wrong ending fails without loading or
    // writing anything.
    if (EndsWith(args[1], ".vts")) type = FileType::Workbook;
    else if (EndsWith(args[1], ".xlsx")) type = FileType::Excel;
    else if (EndsWith(args[1], ".txt")) type = FileType::Text;
    else throw std::runtime_error(args[1] + ": the name must end .vts, .xlsx or .txt");
    Book book;
    Load(book, args[0]);
    book.WriteFile(args[1], type);
    return 0;
}

int Recalc(const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage();
    Book book;
    // Uses ReadFile directly, not Load, and insists on a workbook because the result goes back
    // under the same name: a text file would otherwise be replaced by a workbook.
    if (book.ReadFile(args[0]) != FileType::Workbook)
        throw std::runtime_error(args[0] + " is not a .vts workbook; convert it first");
    book.Recalc();
    book.WriteFile(args[0], FileType::Workbook);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // The test above guarantees a command, so argv + 2 is at most the end of the arguments. Each
    // command gets only what follows its name.
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "dump") return Dump(args);
        if (command == "convert") return Convert(args);
        if (command == "recalc") return Recalc(args);
    } catch (const std::exception& e) {
        // Commands throw for files they cannot handle, and those failures end here with status 1.
        std::cerr << "vts: " << e.what() << "\n";
        return 1;
    }
    // Reached when the command is none of the three.
    return Usage();
}
