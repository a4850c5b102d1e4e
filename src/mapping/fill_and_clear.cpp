#include "mapping/fill_and_clear.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/formula/formula.h"
#include "session/company_create.h"
#include "workbooks/madata.h"

namespace corvanel {

namespace {

using madata::kData;
namespace ma = madata::ma;
namespace sh = madata::sh;
// Value columns that keep a line's formulas while any of them is not zero.
constexpr int kValueCols[] = {ma::Manual,       ma::Ledger, ma::Direct,   ma::LastMonth,
                              ma::BudgetBefore, ma::Budget, ma::LastYear, ma::LastYearBefore,
                              ma::LastYearWhole};

class Bar {
public:
    explicit Bar(const std::function<void(int)>& progress) : progress_(progress) {}
    void Set(double value) {
        const int v = static_cast<int>(static_cast<float>(value));
        if (progress_ && v != last_) progress_(v);
        last_ = v;
    }

private:
    const std::function<void(int)>& progress_;
    int last_ = -1;
};

// What a cell of the data sheet shows, told without making its text: only a text value
// shows a word, and only an empty cell or an empty text shows nothing.
const Value* ValueAt(const Sheet& sheet, int r, int c) {
    const Cell* cell = sheet.Find(r, c);
    return cell ? &cell->value : nullptr;
}
bool ShowsNothing(const Value* v) {
    return !v || v->IsEmpty() || (v->IsText() && std::string_view(v->text).empty());
}
bool Shows(const Value* v, std::string_view text) {
    return v && v->IsText() && std::string_view(v->text) == text;
}

bool MaLineOutOfUse(const Sheet& sheet, int r) {
    const Value* code = ValueAt(sheet, r, ma::Code);
    return ShowsNothing(code) || Shows(code, "MA CODE") || Shows(ValueAt(sheet, r, ma::Use), "Not Used");
}

bool ValuesAllZero(const Book& b, int r) {
    for (int c : kValueCols)
        if (b.CellNumber(kData, r, c) != 0) return false;
    return true;
}

// A kind of line: the template row whose formula columns (runs of columns, in the order
// they are copied) fill it, and the columns emptied when it is out of use (they take in
// the formula columns).
struct LineKind {
    int templateRow, clearFrom, clearTo;
    std::vector<std::pair<int, int>> formulaCols;
};

bool SameFormats(const Sheet& sheet, int row, const LineKind& kind) {
    for (auto [from, to] : kind.formulaCols)
        for (int c = from; c <= to; ++c) {
            const Cell* cell = sheet.Find(row, c);
            const Cell* model = sheet.Find(kind.templateRow, c);
            if ((cell ? cell->format : 0) != (model ? model->format : 0)) return false;
        }
    return true;
}

bool NothingToEmpty(const Sheet& sheet, int row, const LineKind& kind) {
    for (int c = kind.clearFrom; c <= kind.clearTo; ++c) {
        const Cell* cell = sheet.Find(row, c);
        if (cell && (cell->formula || !cell->value.IsEmpty())) return false;
    }
    return true;
}

// Whether a line holds its template row's formulas with their formats already: filling it
// would change nothing but the values, which a whole recalculation puts back.
bool HoldsTemplate(const Sheet& sheet, int row, const LineKind& kind) {
    for (auto [from, to] : kind.formulaCols)
        for (int c = from; c <= to; ++c) {
            const Cell* cell = sheet.Find(row, c);
            const Cell* model = sheet.Find(kind.templateRow, c);
            if (!model || !model->formula || !cell || !cell->formula || cell->format != model->format)
                return false;
            if (cell->formula != model->formula &&
                (*cell->formula != *model->formula || !formula::FitsAt(*model->formula, {kData, row, c})))
                return false;
        }
    return true;
}

// Fills the lines first..last from the template row, then empties those that toEmpty(row)
// picks and moves the bar. Filling a line and emptying it leaves it empty with the
// template's formats: a line to be emptied that has those formats is only emptied, or left
// alone when it is empty already (most lines of a site are out of use, and month after
// month nothing changes there). After a whole recalculation a line that holds the template
// already is left alone too; a partial one needs the fill's writes to recalculate what
// reads the line. The rest are filled in runs. The automatic recalculation is off (see
// the header), so the filling changes nothing the decisions read.
void FillThenEmpty(Book& b, const LineKind& kind, int first, int last, AfterFill after, Bar& bar,
                   const std::function<double(int)>& barAt, const std::function<bool(int)>& toEmpty) {
    const Sheet& sheet = b.Data().sheets[kData - 1];
    const bool whole = after == AfterFill::WholeRecalc;
    auto copy = [&](int from, int to) {
        for (auto [c1, c2] : kind.formulaCols)
            b.CopyRange(from, c1, to, c2, kind.templateRow, c1, kind.templateRow, c2);
    };
    std::vector<char> clear(std::size_t(last - first + 1), 0);
    int run = 0;
    for (int r = first; r <= last; ++r) {
        bool fill = true;
        char& empty = clear[std::size_t(r - first)];
        if (toEmpty(r)) {
            empty = 1;
            if (SameFormats(sheet, r, kind)) {
                fill = false;
                if (NothingToEmpty(sheet, r, kind)) empty = 0;
                // Emptying contents keeps the formats the fill would have left.
                else if (!whole) fill = true;
            }
        } else if (whole && HoldsTemplate(sheet, r, kind)) {
            fill = false;
        }
        if (fill && !run) run = r;
        if (!fill && run) {
            copy(run, r - 1);
            run = 0;
        }
    }
    if (run) copy(run, last);
    // Neighbouring lines to empty are emptied together: most of a site's lines are out of use.
    int from = 0;
    for (int r = first; r <= last; ++r) {
        const bool empty = clear[std::size_t(r - first)] != 0;
        if (empty && !from) from = r;
        if (from && (!empty || r == last)) {
            b.ClearRange(from, kind.clearFrom, empty ? r : r - 1, kind.clearTo, ClearKind::Contents);
            from = 0;
        }
        bar.Set(barAt(r));
    }
}

LineKind MaLine(int templateRow) {
    return {templateRow, ma::MonthVariance, ma::YtdVariance,
            {{ma::MonthVariance, ma::Total}, {ma::Month, ma::BudgetToDate}, {ma::YtdVariance, ma::YtdVariance}}};
}

LineKind ShLine() { return {madata::kShTemplateRow, sh::Ledger, sh::Total, {{sh::Total, sh::Total}}}; }

}  // namespace

std::vector<CellRange> FillAndClearReads(unsigned stages) {
    using namespace madata;
    std::vector<CellRange> reads;
    auto maLines = [&](int first, int last) {
        for (int col : {ma::Code, ma::Use}) reads.push_back({first, col, last, col});
        for (int col : kValueCols) reads.push_back({first, col, last, col});
    };
    if (stages & kFillTrialBalanceLines) maLines(kFirstMaRow, kMaTotalsRow);
    if (stages & kFillStatisticsLines) maLines(kFirstStatisticsRow, kLastStatisticsRow);
    if (stages & kFillShLines) reads.push_back({kFirstShRow, sh::Use, kLastShRow, sh::Code});
    return reads;
}

void FillAndClearLines(Book& b, unsigned stages, const std::array<double, 3>& barStarts,
                       const std::function<void(int)>& progress, AfterFill after) {
    using namespace madata;
    b.SetActiveSheet(kData);
    Bar bar(progress);
    const Sheet& sheet = b.Data().sheets[kData - 1];
    auto maOutOfUse = [&](int r) { return MaLineOutOfUse(sheet, r) && ValuesAllZero(b, r); };
    // The trial-balance lines run on to the totals row.
    if (stages & kFillTrialBalanceLines)
        FillThenEmpty(b, MaLine(kMaTemplateRow), kFirstMaRow, kMaTotalsRow, after, bar,
                      [&](int r) { return barStarts[0] + r * 20.0 / (kMaTotalsRow - kFirstMaRow); },
                      maOutOfUse);
    if (stages & kFillStatisticsLines)
        FillThenEmpty(b, MaLine(kStatisticsTemplateRow), kFirstStatisticsRow, kLastStatisticsRow,
                      after, bar,
                      [&](int r) {
                          return barStarts[1] + (r - kFirstStatisticsRow) * 10.0 /
                                                    (kLastStatisticsRow - kFirstStatisticsRow);
                      },
                      maOutOfUse);
    if (stages & kFillShLines)
        FillThenEmpty(b, ShLine(), kFirstShRow, kLastShRow, after, bar,
                      [&](int r) { return barStarts[2] + r * 20.0 / (kLastShRow - kFirstShRow); },
                      [&](int r) {
                          // An SH line out of use loses its entries as well as its total.
                          const Value* code = ValueAt(sheet, r, sh::Code);
                          return Shows(ValueAt(sheet, r, sh::Use), "Not Used") || Shows(code, "SH CODE") ||
                                 ShowsNothing(code);
                      });
}

bool KeepDataOrder(const std::string& templatePath) {
    using namespace madata;
    try {
        Book b;
        b.ReadFile(templatePath);
        b.SetAutoRecalc(false);
        b.SetActiveSheet(kData);
        const std::function<void(int)> noProgress;
        Bar bar(noProgress);
        const std::function<double(int)> noBar = [](int) { return 0.0; };
        const std::function<bool(int)> keep = [](int) { return false; };
        FillThenEmpty(b, MaLine(kMaTemplateRow), kFirstMaRow, kMaTotalsRow, AfterFill::WholeRecalc, bar, noBar, keep);
        FillThenEmpty(b, MaLine(kStatisticsTemplateRow), kFirstStatisticsRow, kLastStatisticsRow,
                      AfterFill::WholeRecalc, bar, noBar, keep);
        FillThenEmpty(b, ShLine(), kFirstShRow, kLastShRow, AfterFill::WholeRecalc, bar, noBar, keep);
        return b.KeepOrderAsWhole();
    } catch (const std::exception&) {
        return false;  // each site's data makes its own order
    }
}

void KeepTemplates(const std::string& rootFolder) {
    KeepTemplateFormulas(rootFolder, [rootFolder] { KeepDataOrder(rootFolder + "madata.vts"); });
}

}  // namespace corvanel
