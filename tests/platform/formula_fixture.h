/*
 * Stands in for a workbook so formulas can be parsed, printed and evaluated in memory. One object
 * plays both roles the formula code needs: it resolves sheet and book names while text is parsed,
 * and supplies cell values while the tree is evaluated. Book and sheet numbers handed out in the
 * first role are the keys the cells are looked up by in the second, so both must come from the
 * same object.
 */
#pragma once
// A small book for formula tests: cells in a map, sheet names in a list, external books
// bound by index. Counts cell reads so tests can see what evaluation touches.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "platform/formula/formula.h"

namespace corvanel::formula::testing {

class TestBook : public SheetNames, public EvalContext {
public:
    std::vector<std::string> sheets{"Sheet1", "Sheet2", "My Sheet"};
    std::vector<std::string> externals;
    std::map<int, std::vector<std::string>> externalSheets;  // book -> sheet names
    std::set<int> bound;
    // The key order matters: it sorts a sheet's cells row by row, which ForEachCell relies on.
    std::map<std::tuple<int, int, int, int>, Value> cells;  // (book, sheet, row, col)
    double today = 45000;  // 2023-03-15
    long reads = 0;        // CellValue calls plus cells visited by ForEachCell

    // Only the first corner of the address is filled, and an address that fails to parse stores
    // nothing.
    void Set(int sheet, std::string_view a1, Value v, int book = 0) {
        int r1, c1, r2, c2;
        ASSERT_TRUE(ParseA1Range(a1, r1, c1, r2, c2)) << a1;
        cells[{book, sheet, r1, c1}] = std::move(v);
    }
    void Set(std::string_view a1, Value v) { Set(1, a1, std::move(v)); }

    // SheetNames
    int FindSheet(std::string_view name) const override {
        // Sizes are compared first because std::equal reads as many characters from the sheet name
        // as the sought name has.
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].size() == name.size() &&
                std::equal(name.begin(), name.end(), sheets[i].begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return int(i) + 1;
        return 0;
    }
    std::string SheetNameOf(int sheet) const override {
        return sheet >= 1 && sheet <= int(sheets.size()) ? sheets[std::size_t(sheet) - 1] : "";
    }
    // An unknown name is given the next number, from 1, and keeps it; being numbered does not make
    // the book bound.
    int ExternalIndex(std::string_view bookName) override {
        for (std::size_t i = 0; i < externals.size(); ++i)
            if (externals[i] == bookName) return int(i) + 1;
        externals.emplace_back(bookName);
        return int(externals.size());
    }
    std::string ExternalName(int book) const override {
        return book >= 1 && book <= int(externals.size()) ? externals[std::size_t(book) - 1] : "";
    }

    // EvalContext
    Value CellValue(int book, int sheet, int row, int col) override {
        // Counted even when the cell is absent.
        ++reads;
        auto it = cells.find({book, sheet, row, col});
        return it == cells.end() ? Value() : it->second;
    }
    void ForEachCell(int book, int sheet, int row1, int col1, int row2, int col2,
                     const std::function<bool(int, int, const Value&)>& fn) override {
        // The bounds span whole rows, so columns are filtered in the loop: for A2:B3 the walk also
        // meets D2, which is skipped uncounted.
        auto it = cells.lower_bound({book, sheet, row1, 0});
        auto end = cells.upper_bound({book, sheet, row2, kMaxCols + 1});
        for (; it != end; ++it) {
            int c = std::get<3>(it->first);
            if (c < col1 || c > col2 || it->second.IsEmpty()) continue;
            ++reads;
            if (!fn(std::get<2>(it->first), c, it->second)) return;
        }
    }
    bool BookBound(int book) override { return book == 0 || bound.count(book) > 0; }
    double Today() override { return today; }
    // Matches case exactly, unlike FindSheet.
    int ExternalSheet(int book, std::string_view name) override {
        auto it = externalSheets.find(book);
        if (it == externalSheets.end()) return 0;
        for (std::size_t i = 0; i < it->second.size(); ++i)
            if (it->second[i] == name) return int(i) + 1;
        return 0;
    }

    FormulaPtr Compile(std::string_view text, CellPos at = {}) {
        ParseOutcome p = Parse(text, at, *this);
        EXPECT_TRUE(p.formula) << text << ": " << p.error;
        return p.formula;
    }
    // A formula that does not parse has already failed the test in Compile; the error value only
    // avoids dereferencing null.
    Value Eval(std::string_view text, CellPos at = {1, 20, 20}) {
        FormulaPtr f = Compile(text, at);
        return f ? Evaluate(*f, at, *this) : Value::Error(ErrorCode::None);
    }
};

// Quotes keep the text "5" apart from the number 5 when results are compared as strings.
inline std::string Show(const Value& v) {
    switch (v.kind) {
    case ValueKind::Empty: return "<empty>";
    case ValueKind::Text: return "\"" + v.text + "\"";
    default: return ValueToText(v);
    }
}

inline Value N(double x) { return Value::Number(x); }
inline Value S(std::string s) { return Value::Text(std::move(s)); }
inline Value B(bool b) { return Value::Bool(b); }
inline Value E(ErrorCode e) { return Value::Error(e); }

}  // namespace corvanel::formula::testing
