#pragma once
// The raw contents of a Book, for the file formats and the grid views.
// Writing into it directly bypasses recalculation and the dependency graph: whoever fills
// it (a file reader) hands it to the book, which rebuilds its graph (see Book::ReadFile).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/block_column.h"
#include "platform/book.h"
#include "platform/flat_map.h"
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

// The columns of a sheet by index from 0: all kMaxCols of them to a reader, but only those
// up to the last one written take room (most sheets use a few, and a full table costs
// 2 KB a sheet). Reading gives an empty column beyond them; writing goes through Edit,
// which makes the table wide enough, or through the columns already there (Width).
class ColumnTable {
public:
    static constexpr std::size_t kCount = formula::kMaxCols;

    std::size_t size() const { return kCount; }
    const Column& operator[](std::size_t i) const { return i < cols_.size() ? cols_[i] : Empty(); }
    // The column to write into, made room for when beyond the table.
    Column& Edit(std::size_t i) {
        if (i >= cols_.size()) Widen(i + 1);
        return cols_[i];
    }
    // The columns that may hold cells are those below Width(); Edit needs no widening there.
    std::size_t Width() const { return cols_.size(); }
    // Drops the empty columns at the end and the spare room (after a load, say).
    void Trim() {
        while (!cols_.empty() && cols_.back().empty()) cols_.pop_back();
        cols_.shrink_to_fit();
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Column;
        using difference_type = std::ptrdiff_t;
        using pointer = const Column*;
        using reference = const Column&;
        const_iterator() = default;
        const_iterator(const ColumnTable* t, std::size_t i) : t_(t), i_(i) {}
        const Column& operator*() const { return (*t_)[i_]; }
        const Column* operator->() const { return &(*t_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator o = *this;
            ++i_;
            return o;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    private:
        const ColumnTable* t_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, kCount}; }

private:
    static const Column& Empty() {
        static const Column empty;
        return empty;
    }
    void Widen(std::size_t n) {
        if (n > kCount) throw std::out_of_range("column " + std::to_string(n) + " is outside the sheet");
        if (n > cols_.capacity()) cols_.reserve(std::min(kCount, std::max(n, cols_.capacity() * 2)));
        cols_.resize(n);
    }
    std::vector<Column> cols_;
};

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
    ColumnTable columns;            // [col - 1]
    IntMap colWidths;               // col -> width in 1/256 character (absent: default)
    IntMap rowHeights;              // row -> height in twips (absent: default)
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
