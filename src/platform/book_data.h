#pragma once
// The raw contents of a Book, for the file formats and the grid views.
// Writing into it directly bypasses recalculation and the dependency graph: whoever fills
// it (a file reader) hands it to the book, which rebuilds its graph (see Book::ReadFile).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/block_column.h"
#include "platform/book.h"
#include "platform/formula/formula.h"

namespace corvanel {

struct Cell {
    Value value;                    // the content, or a formula's last computed value
    formula::FormulaPtr formula;    // set for a formula cell
    std::uint32_t format = 0;       // index into BookData::formats; 0 is the default format
    bool IsFormula() const { return formula != nullptr; }
};

// One column's cells by row. Sparse: only rows that hold a value or a format are present.
using Column = BlockColumn<Cell, formula::kMaxRows>;

struct SheetView {
    int viewScale = 100;
    bool showZeroCells = true;
    bool showGridLines = true;
    int maxRow = formula::kMaxRows;
    int maxCol = formula::kMaxCols;
    int topRow = 1, leftCol = 1;
    CellRange selection;            // A1
    int activeRow = 1, activeCol = 1;
    bool operator==(const SheetView&) const = default;
};

struct Sheet {
    std::string name;
    std::vector<Column> columns = std::vector<Column>(formula::kMaxCols);  // [col - 1]
    std::map<int, int> colWidths;   // col -> width in 1/256 character (absent: default)
    std::map<int, int> rowHeights;  // row -> height in twips (absent: default)
    std::set<int> hiddenRows;
    std::set<int> hiddenCols;
    PrintSettings print;
    SheetView view;

    const Cell* Find(int row, int col) const {
        const Column& c = columns[col - 1];
        auto it = c.find(row);
        return it == c.end() ? nullptr : &it->second;
    }
};

struct BookData {
    std::vector<Sheet> sheets;               // [sheet - 1]
    std::vector<CellFormat> formats{CellFormat{}};  // [0] is the default format
    std::vector<std::string> externalNames;  // [book - 1] for references to other books
    int activeSheet = 1;
    bool showTabs = true;
    bool lockView = false;
    int defaultColWidth = 2340;              // 1/256 character (about 9.14 characters)
    int defaultRowHeight = 255;              // twips

    // The index of a format in the table, adding it when new.
    std::uint32_t FormatIndex(const CellFormat& f);
};

// Sheet and external book names of a BookData, for parsing and printing its formulas.
class BookNames : public formula::SheetNames {
public:
    explicit BookNames(BookData& d) : data_(d) {}
    int FindSheet(std::string_view name) const override;
    std::string SheetNameOf(int sheet) const override;
    int ExternalIndex(std::string_view bookName) override;
    std::string ExternalName(int book) const override;
private:
    BookData& data_;
};

}  // namespace corvanel
