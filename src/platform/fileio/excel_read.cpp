// Type 4, read: .xlsx and .ods through liborcus, legacy .xls through freexl. Values, texts,
// sheet names, formulas with the results the file stored, column widths, row heights and
// hidden rows and columns. A workbook from outside is input: odd content is refused with a
// clear message or left out, never trusted.
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "platform/book_data.h"
#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio {
namespace {

namespace iface = orcus::spreadsheet::iface;
using orcus::spreadsheet::col_t;
using orcus::spreadsheet::row_t;

constexpr double kInchesPerChar = 0.889 / 8.43;  // a default column: 8.43 characters, 0.889"

// Brings any length unit down to inches, so column widths and row heights need one conversion each
// afterwards. A unit without a case of its own is taken as points.
double ToInches(double v, orcus::length_unit_t unit) {
    switch (unit) {
        case orcus::length_unit_t::centimeter: return v / 2.54;
        case orcus::length_unit_t::millimeter: return v / 25.4;
        case orcus::length_unit_t::inch: return v;
        case orcus::length_unit_t::point: return v / 72.0;
        case orcus::length_unit_t::twip: return v / 1440.0;
        case orcus::length_unit_t::pixel: return v / 96.0;
        case orcus::length_unit_t::xlsx_column_digit: return v * kInchesPerChar;
        default: return v / 72.0;
    }
}

// An .xlsx column width (characters plus Excel's 5-pixel padding, for a 7-pixel digit) back
// to the characters that were asked for, through the whole pixels Excel shows.
double XlsxWidthToChars(double width) {
    // A stored width of 9.140625 gives floor((2340 + 18) / 256 * 7) = 64 pixels, and (64 - 5) / 7
    // = 8.43 characters, the default column.
    const double pixels = std::floor((256.0 * width + std::floor(128.0 / 7)) / 256.0 * 7);
    // Below 12 pixels the fixed padding would distort the result, so the width scales straight
    // from zero. The two formulas meet at 12 pixels, where both give 1 character.
    return pixels < 12 ? pixels / 12.0 : (pixels - 5) / 7.0;
}

// What the import collects besides BookData.
struct Import {
    // Sheets are filled in while orcus parses. The flags beside them collect problems, which
    // ReadWithOrcus turns into one refusal at the end instead of stopping in the middle of a
    // callback.
    BookData data;
    std::vector<std::string> strings;
    bool outside = false;       // a value lay beyond the 16384 x 256 grid
    bool needsRecalc = false;
    bool missingString = false;  // a cell named a shared string the file does not hold
    orcus::spreadsheet::formula_grammar_t grammar = orcus::spreadsheet::formula_grammar_t::xlsx;

    // A formula held back until every sheet exists. The sheet counts from 1, row and col from 0.
    // An absent result means the file stored none, which differs from a stored empty value.
    struct PendingFormula {
        int sheet, row, col;
        std::string text;
        std::optional<std::size_t> shared;
        std::optional<Value> result;
    };
    std::vector<PendingFormula> formulas;

    // The cell at 0-based (row, col), or nullptr outside our grid.
    Cell* At(int sheet, row_t row, col_t col, bool holdsValue) {
        if (row < 0 || col < 0 || row >= formula::kMaxRows || col >= formula::kMaxCols) {
            // Records the loss so that the whole file can be refused later; the caller just gets
            // nullptr and moves on.
            outside |= holdsValue;
            return nullptr;
        }
        // Sheet numbers count from 1 and the sheet list from 0; columns are indexed from 0, but
        // rows are keyed from 1, hence row + 1 below.
        Column& c = data.sheets[sheet - 1].columns.Edit(col);
        // The end hint suits rows that arrive in ascending order. If the row already has a cell,
        // that cell is returned, so a later value replaces an earlier one.
        auto it = c.try_emplace(c.end(), row + 1);
        return &it->second;
    }
    void Put(int sheet, row_t row, col_t col, Value v) {
        if (Cell* cell = At(sheet, row, col, true)) {
            cell->value = std::move(v);
            // A plain value replaces the whole cell. Pending formulas are applied after all
            // values, so where a cell gets both, the formula wins.
            cell->formula = nullptr;
        }
    }
};

// Fills the string table that cells refer to by number. An id is the position in Import::strings,
// so entries must not be removed or reordered while cells are still being read.
class SharedStrings : public iface::import_shared_strings {
public:
    explicit SharedStrings(Import& im) : im_(im) {}
    // Duplicates are kept on purpose: merging them would shift the ids of all later strings away
    // from the positions the file's cells use.
    size_t append(std::string_view s) override {
        im_.strings.emplace_back(s);
        return im_.strings.size() - 1;
    }
    size_t add(std::string_view s) override {
        // Finds strings that came in through add; those from append are not indexed, so the same
        // text may also exist under another id.
        auto it = index_.find(std::string(s));
        if (it != index_.end()) return it->second;
        size_t id = append(s);
        index_.emplace(std::string(s), id);
        return id;
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override {}
    // Formatted text arrives in pieces. Their fonts and colours are dropped and the characters
    // joined, so "Net " and "total" become one string, "Net total".
    void append_segment(std::string_view s) override { segments_ += s; }
    size_t commit_segments() override {
        size_t id = append(segments_);
        // Without this the next formatted string would begin with the text of this one.
        segments_.clear();
        return id;
    }
private:
    Import& im_;
    std::unordered_map<std::string, size_t> index_;
    std::string segments_;
};

class SheetProperties : public iface::import_sheet_properties {
public:
    SheetProperties(Import& im, int sheet) : im_(im), sheet_(sheet) {}
    void set_column_width(col_t col, double width, orcus::length_unit_t unit) override {
        // Written as !(width >= 0) so that NaN is refused along with negative widths; it would
        // otherwise reach the cast to int.
        if (col < 0 || col >= formula::kMaxCols || !(width >= 0)) return;
        double chars = unit == orcus::length_unit_t::xlsx_column_digit ? XlsxWidthToChars(width)
                                                                       : ToInches(width, unit) / kInchesPerChar;
        // Stored in 1/256 of a character, rounded and capped at 255 characters. The default column
        // comes out as 2158 either way: from 9.140625 in an .xlsx file, or from 0.889 inch in
        // another unit.
        Sheet().colWidths[col + 1] = static_cast<int>(std::min(chars, 255.0) * 256 + 0.5);
    }
    void set_column_hidden(col_t col, bool hidden) override {
        if (col < 0 || col >= formula::kMaxCols) return;
        // Erasing on false lets a later call undo an earlier one; the set lists the hidden
        // columns, counted from 1.
        if (hidden) Sheet().hiddenCols.insert(col + 1);
        else Sheet().hiddenCols.erase(col + 1);
    }
    void set_row_height(row_t row, double height, orcus::length_unit_t unit) override {
        if (row < 0 || row >= formula::kMaxRows || !(height >= 0)) return;
        // Row heights are kept in twips, 1440 to the inch: 15 points become 300. The cap of 8192
        // twips is 409.6 points.
        double twips = ToInches(height, unit) * 1440.0;
        Sheet().rowHeights[row + 1] = static_cast<int>(std::min(twips, 8192.0) + 0.5);
    }
    void set_row_hidden(row_t row, bool hidden) override {
        if (row < 0 || row >= formula::kMaxRows) return;
        if (hidden) Sheet().hiddenRows.insert(row + 1);
        else Sheet().hiddenRows.erase(row + 1);
    }
    void set_merge_cell_range(const orcus::spreadsheet::range_t&) override {}
private:
    // Looks the sheet up by number on each call, so no reference is held while append_sheet makes
    // the list grow.
    corvanel::Sheet& Sheet() { return im_.data.sheets[sheet_ - 1]; }
    Import& im_;
    int sheet_;
};

// One object serves all formulas of a sheet in turn: set_position starts one, the setters fill it
// in and commit queues it. Nothing is parsed here, since a formula may name a sheet that has not
// been read yet.
class FormulaImport : public iface::import_formula {
public:
    FormulaImport(Import& im, int sheet) : im_(im), sheet_(sheet) {}
    void set_position(row_t row, col_t col) override {
        // Starts from a blank entry, so text, shared index or result left by a formula that was
        // not queued cannot leak into this one.
        pending_ = Import::PendingFormula{sheet_, row, col, {}, {}, {}};
    }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view f) override {
        pending_.text.assign(f);
    }
    void set_shared_formula_index(size_t index) override { pending_.shared = index; }
    void set_result_string(std::string_view v) override { pending_.result = Value::Text(std::string(v)); }
    // orcus reports a formula stored without a result as NaN.
    void set_result_value(double v) override {
        // Leaving the result unset is what later makes CompileFormulas ask for a recalculation.
        if (!std::isnan(v)) pending_.result = Value::Number(v);
    }
    void set_result_bool(bool v) override { pending_.result = Value::Bool(v); }
    // An empty Value still counts as a stored result, so it does not ask for a recalculation.
    void set_result_empty() override { pending_.result = Value{}; }
    void commit() override {
        // Checked before queueing, so the queue holds positions inside the grid, and a formula
        // beyond it refuses the file just as a value would.
        if (pending_.row < 0 || pending_.col < 0 || pending_.row >= formula::kMaxRows ||
            pending_.col >= formula::kMaxCols) {
            im_.outside = true;
            return;
        }
        im_.formulas.push_back(std::move(pending_));
        pending_ = {};
    }
private:
    Import& im_;
    int sheet_;
    Import::PendingFormula pending_{};
};

// Array formulas have no counterpart in our engine: their results are kept as values.
class ArrayFormulaImport : public iface::import_array_formula {
public:
    ArrayFormulaImport(Import& im, int sheet) : im_(im), sheet_(sheet) {}
    void set_range(const orcus::spreadsheet::range_t&) override {}
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_result_string(row_t r, col_t c, std::string_view v) override {
        // Results go straight to the cells through Put, which also checks the bounds, because
        // there is no formula to compile later.
        im_.Put(sheet_, r, c, Value::Text(std::string(v)));
    }
    void set_result_value(row_t r, col_t c, double v) override { im_.Put(sheet_, r, c, Value::Number(v)); }
    void set_result_bool(row_t r, col_t c, bool v) override { im_.Put(sheet_, r, c, Value::Bool(v)); }
    void set_result_empty(row_t, col_t) override {}
    void commit() override {}
private:
    Import& im_;
    int sheet_;
};

// Receives the content of one sheet. Values are written at once through Import::Put, which checks
// the grid, while formulas wait in the shared queue. The three helpers live inside this object, so
// the pointers handed to orcus last as long as it does.
class SheetImport : public iface::import_sheet {
public:
    SheetImport(Import& im, int sheet)
        : im_(im), sheet_(sheet), props_(im, sheet), formula_(im, sheet), array_(im, sheet) {}
    iface::import_sheet_properties* get_sheet_properties() override { return &props_; }
    iface::import_formula* get_formula() override { return &formula_; }
    iface::import_array_formula* get_array_formula() override { return &array_; }
    void set_auto(row_t row, col_t col, std::string_view s) override {
        double n;
        // Text that TextToNumber accepts is stored as a number and other text as it stands; empty
        // text creates no cell.
        if (TextToNumber(s, n)) im_.Put(sheet_, row, col, Value::Number(n));
        else if (!s.empty()) im_.Put(sheet_, row, col, Value::Text(std::string(s)));
    }
    void set_string(row_t row, col_t col, orcus::spreadsheet::string_id_t id) override {
        // The text is copied now, so the string table must be filled before the cells that use it.
        // An unknown id is noted here, and the file is refused once parsing ends.
        if (id < im_.strings.size()) im_.Put(sheet_, row, col, Value::Text(im_.strings[id]));
        else im_.missingString = true;
    }
    void set_value(row_t row, col_t col, double v) override { im_.Put(sheet_, row, col, Value::Number(v)); }
    void set_bool(row_t row, col_t col, bool v) override { im_.Put(sheet_, row, col, Value::Bool(v)); }
    void set_date_time(row_t row, col_t col, int y, int m, int d, int h, int mi, double s) override {
        if (m < 1 || m > 12 || d < 1 || d > 31) return;
        // Whole days plus the fraction of the day: 2000-01-01 18:00 is 36526 + 64800 / 86400 =
        // 36526.75.
        double serial = detail::SerialDate(y, m, d) + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
        im_.Put(sheet_, row, col, Value::Number(serial));
    }
    void set_format(row_t, col_t, size_t) override {}
    void set_format(row_t, col_t, row_t, col_t, size_t) override {}
    void fill_down_cells(row_t srcRow, col_t srcCol, row_t size) override {
        if (srcRow < 0 || srcCol < 0 || srcRow >= formula::kMaxRows || srcCol >= formula::kMaxCols) return;
        const Column& col = im_.data.sheets[sheet_ - 1].columns[srcCol];
        auto it = col.find(srcRow + 1);
        // A source cell that does not exist yet has nothing to repeat, so the source must be
        // written before this call.
        if (it == col.end()) return;
        // Copied out first, because Put edits this same column while the loop runs.
        Value v = it->second.value;
        // The size counts the cells below the source: source row 4 with size 3 fills rows 5 to 7,
        // counted from 0. The value is repeated, not a formula.
        for (row_t r = 1; r <= size; ++r) im_.Put(sheet_, srcRow + r, srcCol, v);
    }
    // Excel's full grid, wider and longer than ours. A cell past our edge is thus caught by
    // Import::At and reported, rather than hidden behind a smaller size given here.
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
private:
    Import& im_;
    int sheet_;
    SheetProperties props_;
    FormulaImport formula_;
    ArrayFormulaImport array_;
};

// Cell addresses in the file's own A1 notation ("B7", "$A$1:$C$9", "Sheet1!A1"), as orcus
// asks for dimensions, merges and selections. Excel's full grid is accepted here; cells
// beyond ours are caught where values land.
class ReferenceResolver : public iface::import_reference_resolver {
public:
    orcus::spreadsheet::src_address_t resolve_address(std::string_view text) override {
        orcus::spreadsheet::src_address_t a{0, 0, 0};
        // A single address needs both its column and its row; "B" or "7" alone is refused.
        if (!Parse(StripSheet(text), a.row, a.column, true, true))
            throw std::invalid_argument("not a cell address: " + std::string(text));
        return a;
    }
    orcus::spreadsheet::src_range_t resolve_range(std::string_view text) override {
        text = StripSheet(text);
        std::size_t colon = text.find(':');
        std::string_view first = text.substr(0, colon);
        // Without a colon the one address serves as both ends, so "B7" is a range of one cell.
        std::string_view last = colon == std::string_view::npos ? first : text.substr(colon + 1);
        orcus::spreadsheet::src_range_t r{{0, 0, 0}, {0, 0, 0}};
        // Missing parts stretch the range: "B:D" gives columns 1 to 3 and rows 0 to 1048575, "3:3"
        // gives row 2 and columns 0 to 16383.
        if (!Parse(first, r.first.row, r.first.column, false, false) ||
            !Parse(StripSheet(last), r.last.row, r.last.column, false, true))
            throw std::invalid_argument("not a cell range: " + std::string(text));
        return r;
    }
private:
    static std::string_view StripSheet(std::string_view t) {
        std::size_t bang = t.rfind('!');
        return bang == std::string_view::npos ? t : t.substr(bang + 1);
    }
    // [$]letters[$]digits; in a range one part may be missing (whole rows or columns).
    static bool Parse(std::string_view t, row_t& row, col_t& col, bool needBoth, bool isEnd) {
        std::size_t i = 0;
        if (i < t.size() && t[i] == '$') ++i;
        long c = 0, r = 0;
        std::size_t letters = 0, digits = 0;
        // The limits of 4 letters and 8 digits keep the sums far from overflow. Whatever they
        // leave unread fails the length check below.
        while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i])) && letters < 4) {
            // Base 26 with A as 1 and no zero digit: "AB" is 1 * 26 + 2 = 28, index 27, and "XFD"
            // is 16384, the last column accepted.
            c = c * 26 + (std::toupper(static_cast<unsigned char>(t[i])) - 'A' + 1);
            ++i, ++letters;
        }
        if (i < t.size() && t[i] == '$') ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && digits < 8) {
            r = r * 10 + (t[i] - '0');
            ++i, ++digits;
        }
        if (i != t.size() || (letters == 0 && digits == 0)) return false;
        if (needBoth && (letters == 0 || digits == 0)) return false;
        if (letters > 0 && (c < 1 || c > 16384)) return false;
        if (digits > 0 && (r < 1 || r > 1048576)) return false;
        // A missing part becomes the first column or row at the start of a range and the last one
        // at its end.
        col = letters ? static_cast<col_t>(c - 1) : (isEnd ? 16383 : 0);
        row = digits ? static_cast<row_t>(r - 1) : (isEnd ? 1048575 : 0);
        return true;
    }
};

// What orcus calls to build the workbook. It keeps one SheetImport for each sheet in the data, in
// the same order, and must outlive the filter that holds its address.
class Factory : public iface::import_factory {
public:
    explicit Factory(Import& im) : im_(im), strings_(im) {}
    iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    iface::import_reference_resolver* get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override {
        return &resolver_;
    }
    iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t, std::string_view name) override {
        // Bounds what a file can make us allocate; the exception ends the import and becomes the
        // message for the user.
        if (im_.data.sheets.size() >= 1024) throw std::runtime_error("too many sheets");
        im_.data.sheets.emplace_back();
        im_.data.sheets.back().name.assign(name);
        // Held by pointer so that a SheetImport already handed to orcus stays where it is when the
        // list grows. The size after adding is the sheet's number, counted from 1.
        sheets_.push_back(std::make_unique<SheetImport>(im_, static_cast<int>(im_.data.sheets.size())));
        return sheets_.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override {
        // One index serves both lists because append_sheet adds to both. Names are compared
        // exactly, and the first match is returned.
        for (std::size_t i = 0; i < im_.data.sheets.size(); ++i)
            if (im_.data.sheets[i].name == name) return sheets_[i].get();
        return nullptr;
    }
    iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        return index >= 0 && static_cast<std::size_t>(index) < sheets_.size() ? sheets_[index].get() : nullptr;
    }
    void finalize() override {}
private:
    Import& im_;
    SharedStrings strings_;
    ReferenceResolver resolver_;
    std::vector<std::unique_ptr<SheetImport>> sheets_;
};

// Formulas are compiled once every sheet is known, so that references to later sheets
// resolve. A formula our engine cannot read keeps the result the file stored, as a value.
void CompileFormulas(Import& im, bool ods) {
    BookNames names(im.data);
    struct Master { formula::FormulaPtr f; int row, col; };
    std::unordered_map<std::size_t, Master> shared;
    std::string a1;
    for (Import::PendingFormula& p : im.formulas) {
        formula::FormulaPtr f;
        // The queue counts rows and columns from 0, the formula engine from 1.
        const formula::CellPos at{p.sheet, p.row + 1, p.col + 1};
        if (!p.text.empty()) {
            std::string_view text = p.text;
            // A formula that A1 form cannot express yields an empty text, is not parsed, and falls
            // through to its stored result. The buffer a1 is declared outside the loop, so the
            // view into it stays valid.
            if (ods) text = detail::OdsFormulaToA1(p.text, a1) ? std::string_view(a1) : std::string_view();
            if (!text.empty()) f = formula::Parse(text, at, names).formula;
            // An entry with both text and a shared index is a master. Followers carry the index
            // alone and must come after it in the queue; a later master with the same index
            // replaces the earlier one.
            if (p.shared && f) shared[*p.shared] = Master{f, p.row, p.col};
        } else if (p.shared) {
            auto it = shared.find(*p.shared);
            // Rebuilds the follower's formula from the master's, given both positions. A master in
            // row 0 and a follower in row 2 are passed as rows 1 and 3.
            if (it != shared.end())
                f = formula::Offset(it->second.f, {p.sheet, it->second.row + 1, it->second.col + 1}, at);
        }
        Cell* cell = im.At(p.sheet, p.row, p.col, true);
        if (!cell) continue;
        if (f) {
            cell->formula = f;
            cell->value = p.result.value_or(Value{});
            // A formula without a stored result shows as empty until it is calculated, so the
            // caller is told that a recalculation is needed.
            im.needsRecalc |= !p.result.has_value();
        } else {
            cell->formula = nullptr;
            // With neither a readable formula nor a stored result, the cell shows a name error, so
            // that the loss is visible instead of looking like an empty cell.
            cell->value = p.result.value_or(Value::Error(ErrorCode::Name));
        }
    }
}

bool HoldsCells(const corvanel::Sheet& sheet) {
    for (std::size_t c = 0; c < sheet.columns.Width(); ++c)
        if (!sheet.columns[c].empty()) return true;
    return false;
}

// A sheet whose part is missing, or whose cells orcus did not take, would read as empty:
// refused by name rather than imported as nothing.
void CheckSheetsRead(const std::string& path, const std::vector<detail::XlsxSheetPart>& parts, const BookData& data) {
    // Parts and sheets are matched by position. For .ods the list of parts is empty, so nothing is
    // checked.
    for (std::size_t i = 0; i < parts.size() && i < data.sheets.size(); ++i) {
        const detail::XlsxSheetPart& p = parts[i];
        const std::string sheet = "sheet " + std::to_string(i + 1) + " (\"" + p.name + "\")";
        if (p.part.empty() || !p.present)
            detail::Fail(path, "cannot be read: its " + sheet + " names " +
                                   (p.part.empty() ? std::string("no part") : "the part " + p.part) +
                                   ", which the file does not hold");
        // A sheet that is empty in the file too passes; it is refused when its part holds values
        // and none arrived.
        if (p.holdsCells && !HoldsCells(data.sheets[i]))
            detail::Fail(path, "cannot be read: the cells of its " + sheet + " in " + p.part + " could not be read");
    }
}

template <typename Filter>
void ReadWithOrcus(const std::string& path, BookData& out, bool* needsRecalc, bool ods) {
    // orcus trusts the package: sizes, CRCs and caps are checked before it inflates anything.
    detail::CheckZipPackage(path);
    // Everything is gathered here and moved to the caller at the very end, so a refused file
    // leaves the caller's data as it was.
    Import im;
    std::vector<detail::XlsxSheetPart> parts;
    try {
        Factory factory(im);
        Filter filter(&factory);
        const std::optional<std::string> rebuilt = ods ? std::nullopt : detail::XlsxWithRelativeTargets(path);
        if (rebuilt) filter.read_stream(*rebuilt);
        else filter.read_file(path);
        if (!ods) {
            // A second pass over the package adds the inline strings. It has to follow the orcus
            // pass, since the sheets must already exist.
            parts = detail::ReadXlsxInlineStrings(path, [&](int sheet, long row, long col, std::string text) {
                if (sheet < 1 || sheet > static_cast<int>(im.data.sheets.size())) return;
                // Compared as long, before the casts below could squeeze a huge row or column into
                // a smaller type.
                if (row > formula::kMaxRows || col > formula::kMaxCols) { im.outside = true; return; }
                im.Put(sheet, static_cast<row_t>(row - 1), static_cast<col_t>(col - 1), Value::Text(std::move(text)));
            });
        }
        // Runs after both passes, when all sheets and values are in place, and inside the try so
        // that its errors also name the file.
        CompileFormulas(im, ods);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it and give a
        // less useful message.
        detail::Fail(path, "is too large to read");
    } catch (const std::exception& e) {
        detail::Fail(path, std::string("cannot be read as an ") + (ods ? "OpenDocument" : "Excel") +
                               " workbook (" + e.what() + ")");
    }
    // These checks stand outside the try: Fail throws too, and its message would otherwise be
    // caught and wrapped in a second one.
    if (im.outside)
        detail::Fail(path, "has cells beyond row " + std::to_string(formula::kMaxRows) + " or column " +
                               formula::ColumnLetters(formula::kMaxCols) + ", which a workbook here cannot hold");
    if (im.data.sheets.empty()) detail::Fail(path, "holds no worksheet");
    if (im.missingString) detail::Fail(path, "is damaged: cells refer to texts the file does not hold");
    CheckSheetsRead(path, parts, im.data);
    if (needsRecalc) *needsRecalc = im.needsRecalc;
    out = std::move(im.data);
}

}  // namespace

void ReadExcel(const std::string& path, BookData& out, bool* needsRecalc) {
    // Set before any reading, so the .xls path, which is not given the flag, reports false. The
    // pointer may be null.
    if (needsRecalc) *needsRecalc = false;
    // The content decides, not the file extension. Each known kind returns from its case, so
    // reaching the end means none matched.
    switch (detail::DetectExcelFlavour(path)) {
        case detail::ExcelFlavour::Xlsx: return ReadWithOrcus<orcus::orcus_xlsx>(path, out, needsRecalc, false);
        case detail::ExcelFlavour::Ods: return ReadWithOrcus<orcus::orcus_ods>(path, out, needsRecalc, true);
        case detail::ExcelFlavour::Xls: return detail::ReadXls(path, out);
        case detail::ExcelFlavour::None: break;
    }
    detail::Fail(path, "is not an Excel or OpenDocument workbook");
}

}  // namespace corvanel::fileio
