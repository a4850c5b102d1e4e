// Book: cells, recalculation, sheets and the selection. Ranges, structure edits, finding,
// layout and the clipboard live in the other book_*.cpp files.
#include "platform/book.h"

#include <cmath>
#include <stdexcept>

#include "platform/book_impl.h"
#include "platform/numformat.h"

namespace corvanel {

Book::Book() : impl_(std::make_unique<BookImpl>()) {}
// Defined here, where book_impl.h makes BookImpl a complete type; book.h only declares it, and
// unique_ptr needs the full type to delete it.
Book::~Book() = default;
// A moved-from book is left with a null impl_, which the methods in this file dereference without
// a test, so it may only be destroyed or assigned to.
Book::Book(Book&&) noexcept = default;
Book& Book::operator=(Book&&) noexcept = default;

// The new state is built before the old one is dropped, so a failed allocation leaves the book as
// it was. Writes still waiting in pending go away with the old contents, and a reference obtained
// from Data() dangles afterwards.
void Book::NewBook() {
    auto fresh = std::make_unique<BookImpl>();
    fresh->externals = std::move(impl_->externals);  // bindings belong to the program
    fresh->autoRecalc = impl_->autoRecalc;
    impl_ = std::move(fresh);
}

// ---- Cells ----------------------------------------------------------------------------

namespace {
// TRUE and FALSE typed into a cell, in any case, are the booleans.
bool TypedBool(std::string_view entry, bool& out) {
    // Only lengths 4 and 5 can match, so longer texts are turned away before the copy is made.
    if (entry.size() != 4 && entry.size() != 5) return false;
    std::string upper(entry);
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    if (upper != "TRUE" && upper != "FALSE") return false;
    out = upper == "TRUE";
    return true;
}
}  // namespace

// A formula's text is generated from its parsed form for this position, not kept as typed. Text
// does not always survive a round trip: "12" stored by SetCellText comes back as "12", and
// SetCellEntry would then make it a number.
std::string Book::CellEntry(int sheet, int row, int col) const {
    impl_->CheckCell(sheet, row, col);
    const Cell* c = impl_->Find(sheet, row, col);
    if (!c) return {};
    if (c->formula) return "=" + formula::ToText(*c->formula, {sheet, row, col}, impl_->names);
    return ValueToText(c->value);
}

void Book::SetCellEntry(int sheet, int row, int col, std::string_view entry) {
    impl_->CheckCell(sheet, row, col);
    // A lone "=" has size 1, so it is not sent to the parser and goes on to the tests for typed
    // values below.
    if (entry.size() > 1 && entry[0] == '=') {
        SetCellFormula(sheet, row, col, entry);
        return;
    }
    double n = 0;
    bool b = false;
    Value v;
    // The order decides the kind: nothing typed gives an empty value, then a number, then a
    // boolean, and text takes whatever is left.
    if (entry.empty())
        v = Value{};
    else if (TextToNumber(entry, n))
        v = Value::Number(n);
    else if (TypedBool(entry, b))
        v = Value::Bool(b);
    else
        v = Value::Text(std::string(entry));
    // The null formula replaces one the cell held before. Changed has to follow the write, because
    // the dependent cells it recalculates must read the new value.
    impl_->SetContent(sheet, row, col, std::move(v), nullptr);
    impl_->Changed(sheet, row, col);
}

std::string Book::CellText(int sheet, int row, int col) const {
    impl_->CheckCell(sheet, row, col);
    const Cell* c = impl_->Find(sheet, row, col);
    return c ? ValueToText(c->value) : std::string();
}

// No interpretation takes place, so "007" and "TRUE" stay text, where SetCellEntry would look for
// a number or a boolean. An empty string stores an empty value rather than a text of length zero.
void Book::SetCellText(int sheet, int row, int col, std::string_view text) {
    impl_->CheckCell(sheet, row, col);
    impl_->SetContent(sheet, row, col, text.empty() ? Value{} : Value::Text(std::string(text)),
                      nullptr);
    impl_->Changed(sheet, row, col);
}

// Empty cells, error values and text that is no number all give 0, so a caller that must tell them
// from a real zero needs CellValue.
double Book::CellNumber(int sheet, int row, int col) const {
    impl_->CheckCell(sheet, row, col);
    const Cell* c = impl_->Find(sheet, row, col);
    if (!c) return 0;
    const Value& v = c->value;
    double n = 0;
    switch (v.kind) {
    case ValueKind::Number: return v.number;
    case ValueKind::Bool: return v.boolean ? 1 : 0;
    case ValueKind::Text: return TextToNumber(v.text, n) ? n : 0;
    default: return 0;
    }
}

// A value that is not finite is stored as the Num error, which CellNumber then reads as 0.
void Book::SetCellNumber(int sheet, int row, int col, double n) {
    impl_->CheckCell(sheet, row, col);
    // A NaN or infinity would spread through every total that reads it.
    impl_->SetContent(sheet, row, col,
                      std::isfinite(n) ? Value::Number(n) : Value::Error(ErrorCode::Num), nullptr);
    impl_->Changed(sheet, row, col);
}

std::string Book::CellFormula(int sheet, int row, int col) const {
    impl_->CheckCell(sheet, row, col);
    const Cell* c = impl_->Find(sheet, row, col);
    if (!c || !c->formula) return {};
    return formula::ToText(*c->formula, {sheet, row, col}, impl_->names);
}

// Parsing comes before the write, so a syntax error throws with the cell's old content still in
// place.
void Book::SetCellFormula(int sheet, int row, int col, std::string_view text) {
    impl_->CheckCell(sheet, row, col);
    formula::ParseOutcome out = formula::Parse(text, {sheet, row, col}, impl_->names);
    // Sheets count from 1 but the vector from 0, hence sheet - 1. For row 3, column 2 of Sheet1
    // the message starts "Formula error in Sheet1!B3: ".
    if (!out.formula)
        throw std::invalid_argument("Formula error in " + impl_->data.sheets[sheet - 1].name + "!" +
                                    formula::A1(row, col) + ": " + out.error);
    // The value starts empty and is filled in by recalculation; with automatic recalculation off,
    // the cell holds a formula with an empty value until then.
    impl_->SetContent(sheet, row, col, Value{}, std::move(out.formula));
    impl_->Changed(sheet, row, col);
}

std::string Book::CellFormattedText(int sheet, int row, int col) const {
    impl_->CheckCell(sheet, row, col);
    const Cell* c = impl_->Find(sheet, row, col);
    if (!c) return {};
    return FormatValue(c->value, impl_->FormatAt(c->format).numberFormat);
}

// A range is accepted as well as a single cell; only its first corner is read and the second is
// ignored.
double Book::CellNumberAt(int sheet, std::string_view a1) const {
    int row1, col1, row2, col2;
    if (!formula::ParseA1Range(a1, row1, col1, row2, col2))
        throw std::invalid_argument("Not a cell reference: \"" + std::string(a1) + "\"");
    return CellNumber(sheet, row1, col1);
}

Value Book::CellValue(int sheet, int row, int col) const {
    impl_->CheckCell(sheet, row, col);
    const Cell* c = impl_->Find(sheet, row, col);
    return c ? c->value : Value{};
}

bool Book::CellIsFormula(int sheet, int row, int col) const {
    impl_->CheckCell(sheet, row, col);
    const Cell* c = impl_->Find(sheet, row, col);
    return c && c->formula;
}

bool Book::CellIsEmpty(int sheet, int row, int col) const {
    impl_->CheckCell(sheet, row, col);
    const Cell* c = impl_->Find(sheet, row, col);
    // The formula is tested too, because a formula not yet calculated has an empty value and still
    // counts as content.
    return !c || (c->value.IsEmpty() && !c->formula);
}

// Replaces the whole cell with a default one, so its reference to a format goes as well as its
// value and formula.
void Book::ClearCell(int sheet, int row, int col) {
    impl_->CheckCell(sheet, row, col);
    impl_->SetWholeCell(sheet, row, col, Cell{});
    impl_->Changed(sheet, row, col);
}

// ---- Recalculation and other books ----------------------------------------------------

void Book::Recalc() { impl_->RecalcAll(); }

bool Book::KeepOrderAsWhole() { return impl_->KeepOrderAsWhole(); }

// Each range is checked and turned into a rectangle before any recalculation starts, so a range
// that fails its check leaves the values untouched.
void Book::RecalcReadBy(int sheet, const std::vector<CellRange>& ranges) {
    impl_->CheckSheet(sheet);
    std::vector<SheetRect> targets;
    targets.reserve(ranges.size());
    for (const CellRange& r : ranges) {
        impl_->CheckRange(r.row1, r.col1, r.row2, r.col2);
        targets.push_back({sheet, r.row1, r.col1, r.row2, r.col2});
    }
    impl_->RecalcReadBy(targets);
}

void Book::SetAutoRecalc(bool on) {
    if (on == impl_->autoRecalc) return;
    // The flag is set before the catch-up below, so Changed runs with automatic recalculation
    // already on.
    impl_->autoRecalc = on;
    if (!on) return;
    // When everything is due, a full recalculation covers the single cells in pending too.
    if (impl_->pendingAll) {
        impl_->RecalcAll();
        return;
    }
    std::vector<CellKey> seeds;
    // Swapping empties pending before Changed runs, so the seeds are not handed over a second time
    // and Changed works on a list separate from the member.
    seeds.swap(impl_->pending);
    impl_->Changed(seeds);
}

bool Book::AutoRecalc() const { return impl_->autoRecalc; }

// The book is held as a plain pointer and not owned: the caller must unbind the name before
// destroying that book. Bindings survive NewBook and ReplaceData, which carry them over.
void Book::BindExternal(const std::string& name, const Book* book) {
    const std::string key = LowerAscii(name);
    if (book)
        impl_->externals[key] = book;
    else
        impl_->externals.erase(key);
}

// ---- Sheets ---------------------------------------------------------------------------

int Book::ActiveSheet() const { return impl_->data.activeSheet; }

// Each sheet keeps its own view, so switching sheets also switches to that sheet's selection and
// active cell.
void Book::SetActiveSheet(int sheet) {
    impl_->CheckSheet(sheet);
    impl_->data.activeSheet = sheet;
}

int Book::SheetCount() const { return int(impl_->data.sheets.size()); }

// Growth and shrinkage both happen at the end. From 3 to 5 inserts 2 sheets before sheet 4; from 5
// to 3 deletes 2 sheets starting at sheet 4. An equal count does nothing.
void Book::SetSheetCount(int count) {
    if (count < 1) throw std::invalid_argument("A workbook keeps at least one sheet");
    const int now = SheetCount();
    if (count > now) InsertSheets(now + 1, count - now);
    if (count < now) DeleteSheets(count + 1, now - count);
}

std::string Book::SheetName(int sheet) const { return impl_->SheetAt(sheet).name; }

void Book::SetSheetName(int sheet, std::string_view name) {
    impl_->CheckSheet(sheet);
    if (name.empty() || name.size() > 31 || name.find_first_of("[]:*?/\\") != std::string_view::npos)
        throw std::invalid_argument("Invalid sheet name \"" + std::string(name) +
                                    "\": 1 to 31 characters, none of [ ] : * ? / \\");
    const int other = impl_->names.FindSheet(name);
    // Finding the sheet itself is no clash, so giving a sheet the name it already has passes.
    if (other != 0 && other != sheet)
        throw std::invalid_argument("A sheet named \"" + std::string(name) + "\" already exists");
    impl_->data.sheets[sheet - 1].name = std::string(name);
}

int Book::FindSheet(std::string_view name) const { return impl_->names.FindSheet(name); }

namespace {
// Every formula of the book after sheets were inserted or deleted; returns the cells whose
// formula changed, at their new places.
std::vector<CellKey> RenumberAll(BookImpl& b, const std::vector<int>& newIndex) {
    // newIndex is indexed by the old sheet number and gives the new one, 0 for a deleted sheet;
    // its entry 0 is unused. This must run before the sheets vector changes, since it walks the
    // sheets at their old places while the keys it returns name the new ones.
    std::vector<CellKey> changed;
    ShareResults share;
    for (int s = 1; s <= int(b.data.sheets.size()); ++s) {
        const int to = newIndex[s];
        // Cells of a deleted sheet are about to disappear, so their formulas need no rewriting.
        if (to == 0) continue;
        ColumnTable& columns = b.data.sheets[s - 1].columns;
        for (int c = 1; c <= int(columns.Width()); ++c)
            for (auto&& [row, cell] : columns.Edit(c - 1)) {
                if (!cell.formula) continue;
                formula::FormulaPtr f = share(cell.formula, formula::RenumberSheets(cell.formula, s, newIndex));
                // Comparing the pointers is enough to see whether the formula was replaced;
                // untouched cells are not reported as changed.
                if (f != cell.formula) {
                    cell.formula = std::move(f);
                    changed.push_back(MakeKey(to, row, c));
                }
            }
    }
    return changed;
}

std::string UnusedSheetName(const BookNames& names, int from) {
    for (int k = from;; ++k) {
        std::string name = "Sheet" + std::to_string(k);
        if (names.FindSheet(name) == 0) return name;
    }
}
}  // namespace

void Book::InsertSheets(int before, int count) {
    const int now = SheetCount();
    if (before < 1 || before > now + 1 || count < 1)
        throw std::out_of_range("Cannot insert " + std::to_string(count) + " sheet(s) before sheet " +
                                std::to_string(before));
    std::vector<int> newIndex(now + 1, 0);
    // With 3 sheets, inserting 2 before sheet 2 maps 1 to 1, 2 to 4 and 3 to 5. A before of now +
    // 1 moves nothing and appends.
    for (int s = 1; s <= now; ++s) newIndex[s] = s < before ? s : s + count;
    std::vector<CellKey> changed = RenumberAll(*impl_, newIndex);
    auto& sheets = impl_->data.sheets;
    std::vector<Sheet> fresh(count);
    for (int i = 0; i < count; ++i) {
        // Each sheet goes in before the next one is named, so new names cannot clash with each
        // other. With Sheet1 to Sheet3 and 2 inserted before sheet 2, the search from 2 gives
        // Sheet4 and the search from 3 gives Sheet5.
        fresh[i].name = UnusedSheetName(impl_->names, before + i);
        sheets.insert(sheets.begin() + (before - 1 + i), std::move(fresh[i]));
    }
    // The same sheet stays active under its new number.
    if (impl_->data.activeSheet >= before) impl_->data.activeSheet += count;
    impl_->findIndex.clear();
    impl_->Restructured({}, std::move(changed));
}

void Book::DeleteSheets(int first, int count) {
    const int now = SheetCount();
    if (first < 1 || count < 1 || first + count - 1 > now)
        throw std::out_of_range("Cannot delete sheets " + std::to_string(first) + " to " +
                                std::to_string(first + count - 1) + " of " + std::to_string(now));
    if (count == now) throw std::invalid_argument("A workbook keeps at least one sheet");
    std::vector<int> newIndex(now + 1, 0);
    for (int s = 1; s <= now; ++s)
        newIndex[s] = s < first ? s : (s < first + count ? 0 : s - count);
    std::vector<CellKey> changed = RenumberAll(*impl_, newIndex);
    auto& sheets = impl_->data.sheets;
    sheets.erase(sheets.begin() + (first - 1), sheets.begin() + (first - 1 + count));
    int& active = impl_->data.activeSheet;
    // A sheet after the gap stays active under its lower number. If the active sheet was deleted,
    // the one that moved into first takes over, or the last sheet when none followed: deleting 4
    // and 5 of 5 with 5 active gives min(4, 3) = 3.
    if (active >= first + count)
        active -= count;
    else if (active >= first)
        active = std::min(first, int(sheets.size()));
    impl_->findIndex.clear();
    impl_->Restructured({}, std::move(changed));
}

// ---- Selection ------------------------------------------------------------------------

void Book::SetSelection(int row1, int col1, int row2, int col2) {
    // Corners may come in any order and are sorted before the check. (5, 3, 2, 1) selects A2:C5
    // and makes A2 the active cell, which is always the top left one here.
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    impl_->CheckRange(row1, col1, row2, col2);
    SheetView& v = impl_->Active().view;
    v.selection = {row1, col1, row2, col2};
    v.activeRow = row1;
    v.activeCol = col1;
}

void Book::SetSelection(std::string_view a1Range) {
    int row1, col1, row2, col2;
    if (!formula::ParseA1Range(a1Range, row1, col1, row2, col2))
        throw std::invalid_argument("Not a range: \"" + std::string(a1Range) + "\"");
    SetSelection(row1, col1, row2, col2);
}

CellRange Book::Selection() const { return impl_->Active().view.selection; }

std::string Book::SelectionRef() const {
    const CellRange& r = impl_->Active().view.selection;
    std::string ref = formula::A1(r.row1, r.col1);
    if (r.row1 != r.row2 || r.col1 != r.col2) ref += ":" + formula::A1(r.row2, r.col2);
    return ref;
}

// Also shrinks the selection to that one cell.
void Book::SetActiveCell(int row, int col) { SetSelection(row, col, row, col); }

void Book::GetActiveCell(int& row, int& col) const {
    const SheetView& v = impl_->Active().view;
    row = v.activeRow;
    col = v.activeCol;
}

// ---- Raw data -------------------------------------------------------------------------

BookData& Book::Data() {
    // Whoever writes through this bypasses the index and the cached order.
    impl_->findIndex.clear();
    // The caches are dropped at the call, not at each write, so code that keeps the reference and
    // writes after further use of the book must call Data() again.
    impl_->DropCaches();
    impl_->ForgetFullPlan();
    return impl_->data;
}

// Drops nothing, so readers should go through a const Book: on a non-const one the other overload
// is chosen even for reading.
const BookData& Book::Data() const { return impl_->data; }

// Everything is repaired in a fresh BookImpl and swapped in at the end, so the book keeps its old
// contents if a step throws on the way.
void Book::ReplaceData(BookData&& data) {
    auto fresh = std::make_unique<BookImpl>();
    fresh->data = std::move(data);
    BookData& d = fresh->data;
    // Keep the engine's own invariants whatever the reader produced.
    if (d.sheets.empty()) {
        d.sheets.resize(1);
        d.sheets[0].name = "Sheet1";
    }
    // Cells refer to formats by index, so the table needs at least one entry.
    if (d.formats.empty()) d.formats.emplace_back();
    for (Sheet& s : d.sheets) {
        for (std::size_t c = 0; c < s.columns.Width(); ++c) {
            Column& column = s.columns.Edit(c);
            while (!column.empty() && column.begin()->first < 1) column.erase(column.begin());
            // Cells are ordered by row, so those out of range sit at the two ends and trimming
            // stops at the first valid row. erase takes a forward iterator, hence
            // std::prev(column.end()).
            while (!column.empty() && column.rbegin()->first > formula::kMaxRows)
                column.erase(std::prev(column.end()));
        }
        // Comes after the erasures, which may have left columns empty.
        s.columns.Trim();
    }
    if (d.activeSheet < 1 || d.activeSheet > int(d.sheets.size())) d.activeSheet = 1;
    fresh->externals = std::move(impl_->externals);
    fresh->autoRecalc = impl_->autoRecalc;
    // Only marks the dependency graph as out of date; the stored values stay as they were read.
    fresh->graphStale = true;
    impl_ = std::move(fresh);
}

}  // namespace corvanel
