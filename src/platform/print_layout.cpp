/*
 * Works out the pages of a sheet without drawing anything. ParseAreas and ParseTitles turn the
 * texts of the print settings into number ranges, both by way of SplitParts. PlanPages then drops
 * hidden rows and columns, settles one scale for all areas, cuts each area into row bands and
 * column bands, and makes a page of each pairing. FitScale tries its scales with the same Bands
 * function that cuts the final pages, so the count it tests follows the same rules.
 */
#include "platform/print_layout.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/formula/formula.h"

namespace corvanel::printlayout {

namespace {

// Limits of the sheet: rows run from 1 to 16384 and columns from 1 to 256 (IV). A range is held to
// be whole rows or whole columns when it reaches these limits.
constexpr int kMaxRow = 16384;
constexpr int kMaxCol = 256;
constexpr double kMinScale = 0.10, kMaxScale = 4.0;
constexpr double kSlack = 1e-6;  // rounding room when a row exactly fills the page

// Cuts at each comma, then drops a sheet name up to the last '!' and the spaces around the part.
// An empty text gives one empty part, not an empty list.
std::vector<std::string_view> SplitParts(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        const std::size_t bang = part.rfind('!');
        if (bang != std::string_view::npos) part.remove_prefix(bang + 1);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        parts.push_back(part);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

// "$1" or "12" (rows) or "$A" / "IV" (columns) at the front of `s`; 0 when neither.
int TakeNumber(std::string_view& s) {
    if (!s.empty() && s.front() == '$') s.remove_prefix(1);
    int n = 0;
    std::size_t i = 0;
    // Stopping once n passes kMaxRow keeps the int from overflowing. "99999" is read whole and
    // refused by the caller's range check; "999999" stops with a digit left over and gives 0.
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n <= kMaxRow)
        n = n * 10 + (s[i++] - '0');
    if (i == 0 || i < s.size()) return 0;
    return n;
}

int TakeLetters(std::string_view s) {
    if (!s.empty() && s.front() == '$') s.remove_prefix(1);
    // At most three letters are taken, so that a longer word never reaches ColumnNumber.
    if (s.empty() || s.size() > 3) return 0;
    for (char ch : s)
        if (!std::isalpha(static_cast<unsigned char>(ch))) return 0;
    return formula::ColumnNumber(s);
}

// "1:4" or "A:B" (with or without '$'): whole rows or whole columns.
bool ParseWhole(std::string_view part, bool& rows, int& first, int& last) {
    const std::size_t colon = part.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view a = part.substr(0, colon), b = part.substr(colon + 1);
    if (int r1 = TakeNumber(a), r2 = TakeNumber(b); r1 > 0 && r2 > 0) {
        if (r1 > kMaxRow || r2 > kMaxRow) return false;
        rows = true;
        // The ends may come in either order: "4:1" gives rows 1 to 4.
        first = std::min(r1, r2);
        last = std::max(r1, r2);
        return true;
    }
    if (int c1 = TakeLetters(a), c2 = TakeLetters(b); c1 > 0 && c2 > 0) {
        if (c1 > kMaxCol || c2 > kMaxCol) return false;
        rows = false;
        first = std::min(c1, c2);
        last = std::max(c1, c2);
        return true;
    }
    return false;
}

// Splits the visible items into bands that each fit `room`; a band that does not start within
// the titles carries them too. A break item starts a new band when `breaks` is given.
std::vector<std::vector<int>> Bands(const std::vector<int>& items,
                                    const std::function<double(int)>& size, double room,
                                    double titleSize, int titleLast,
                                    const std::vector<int>* breaks) {
    std::vector<std::vector<int>> bands;
    std::size_t i = 0;
    while (i < items.size()) {
        std::vector<int> band;
        // A band that starts past the titles gives up room for them first. With rows of 30, row 1
        // as title and room for 100, rows 1 to 6 split into 1-3 (90), 4-5 (30 + 60) and 6 (30 +
        // 30).
        double used = items[i] > titleLast ? titleSize : 0;
        while (i < items.size()) {
            const int item = items[i];
            // A break on a hidden row starts the page at the next row shown.
            const bool breakHere =
                breaks && !band.empty() &&
                std::any_of(breaks->begin(), breaks->end(), [&](int b) { return b > band.back() && b <= item; });
            // With rows 5 and 8 shown and a break at 7, row 8 opens a new band. A break at the
            // first item of a band has no effect, so no empty page arises.
            if (breakHere) break;
            const double s = size(item);
            // The first item is taken even when it is larger than the room. Without that, an
            // oversized row would never be placed and the outer loop would not end.
            if (!band.empty() && used + s > room + kSlack) break;
            used += s;
            band.push_back(item);
            ++i;
        }
        bands.push_back(std::move(band));
    }
    return bands;
}

// A size of 0 marks a hidden item. When first is greater than last, as in default Titles, the
// result is empty.
std::vector<int> Visible(int first, int last, const std::function<double(int)>& size) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        if (size(i) > 0) out.push_back(i);
    return out;
}

double Total(const std::vector<int>& items, const std::function<double(int)>& size) {
    double t = 0;
    for (int i : items) t += size(i);
    return t;
}

struct AreaItems {
    std::vector<int> rows, cols;
};

// The largest scale (down from `start`, at most 100 %) at which every area takes no more than
// `pages` bands of its items; `pages` 0 leaves the scale alone.
double FitScale(const std::vector<std::vector<int>>& itemLists,
                const std::function<double(int)>& size, double room,
                const std::vector<int>& titleItems, int titleLast, int pages) {
    // No page limit in this direction: 1.0 leaves the choice to the other direction, since
    // PlanPages takes the smaller of the two.
    if (pages <= 0) return 1.0;
    const double titleSize = Total(titleItems, size);
    double longest = 0;
    for (const auto& items : itemLists) longest = std::max(longest, Total(items, size));
    // First estimate, as if bands could be filled to the brim: 1800 points on 2 pages of 700
    // without titles gives 1400 / 1800, about 0.78. kSlack keeps the divisor above zero when there
    // are no items.
    double s = std::min(1.0, pages * room / std::max(longest + pages * titleSize, kSlack));
    s = std::clamp(s, kMinScale, 1.0);
    // Whole rows leave unused room at the end of a band, so the estimate may still need too many.
    // Each try is 3 % smaller; at the lowest scale the result is returned even if the pages do not
    // fit.
    for (; s > kMinScale; s *= 0.97) {
        bool fits = true;
        for (const auto& items : itemLists)
            if (static_cast<int>(Bands(items, size, room / s, titleSize, titleLast, nullptr).size()) > pages)
                fits = false;
        if (fits) return s;
    }
    return kMinScale;
}

}  // namespace

bool ParseAreas(std::string_view text, std::vector<CellRange>& areas) {
    // On failure the list keeps the parts read before the bad one, so callers must go by the
    // returned value.
    areas.clear();
    for (std::string_view part : SplitParts(text)) {
        CellRange r;
        if (!formula::ParseA1Range(part, r.row1, r.col1, r.row2, r.col2)) return false;
        if (r.row1 < 1 || r.col1 < 1 || r.row2 > kMaxRow || r.col2 > kMaxCol) return false;
        areas.push_back(r);
    }
    return true;
}

bool ParseTitles(std::string_view text, Titles& titles) {
    titles = Titles{};
    for (std::string_view part : SplitParts(text)) {
        bool rows = false;
        int first = 0, last = 0;
        // "$1:$4" is read here; "$A$1:$IV$4" is not, and falls through to the cell range, which
        // counts as rows 1 to 4 because it spans columns 1 to 256. When two parts name rows, the
        // later one replaces the earlier.
        if (!ParseWhole(part, rows, first, last)) {
            CellRange r;
            if (!formula::ParseA1Range(part, r.row1, r.col1, r.row2, r.col2)) return false;
            if (r.col1 == 1 && r.col2 >= kMaxCol) rows = true;
            else if (r.row1 == 1 && r.row2 >= kMaxRow) rows = false;
            else return false;
            first = rows ? r.row1 : r.col1;
            last = rows ? r.row2 : r.col2;
        }
        (rows ? titles.row1 : titles.col1) = first;
        (rows ? titles.row2 : titles.col2) = last;
    }
    return true;
}

Plan PlanPages(const std::vector<CellRange>& areas, const Titles& titles,
               const PrintSettings& settings, const SheetSizes& sizes, double width,
               double height) {
    std::vector<AreaItems> items;
    std::vector<std::vector<int>> rowLists, colLists;
    for (const CellRange& a : areas) {
        AreaItems it{Visible(a.row1, a.row2, sizes.rowHeight), Visible(a.col1, a.col2, sizes.colWidth)};
        rowLists.push_back(it.rows);
        colLists.push_back(it.cols);
        items.push_back(std::move(it));
    }
    const std::vector<int> titleRows = Visible(titles.row1, titles.row2, sizes.rowHeight);
    const std::vector<int> titleCols = Visible(titles.col1, titles.col2, sizes.colWidth);
    // 0 stands for no titles. Rows count from 1, so each band then lies past the titles, but the
    // title size it reserves is 0 too.
    const int titleRowLast = titleRows.empty() ? 0 : titleRows.back();
    const int titleColLast = titleCols.empty() ? 0 : titleCols.back();
    const double titleHeight = Total(titleRows, sizes.rowHeight);
    const double titleWidth = Total(titleCols, sizes.colWidth);

    Plan plan;
    const bool fit = settings.fitPagesWide > 0 || settings.fitPagesTall > 0;
    if (fit) {
        plan.scale = std::min(
            FitScale(colLists, sizes.colWidth, width, titleCols, titleColLast, settings.fitPagesWide),
            FitScale(rowLists, sizes.rowHeight, height, titleRows, titleRowLast, settings.fitPagesTall));
    } else {
        // The setting is a percentage: 85 becomes 0.85, held between 0.10 and 4.0.
        plan.scale = std::clamp(settings.scale / 100.0, kMinScale, kMaxScale);
    }
    // Pages fitted to a count ignore the breaks set by hand.
    const std::vector<int>* rowBreaks = fit ? nullptr : &settings.rowBreaks;
    const std::vector<int>* colBreaks = fit ? nullptr : &settings.colBreaks;

    for (const AreaItems& area : items) {
        // Item sizes are at 100 %, so the room is converted instead: 700 points at scale 0.5 hold
        // 1400 points of rows.
        const auto rowBands = Bands(area.rows, sizes.rowHeight, height / plan.scale, titleHeight,
                                    titleRowLast, rowBreaks);
        const auto colBands = Bands(area.cols, sizes.colWidth, width / plan.scale, titleWidth,
                                    titleColLast, colBreaks);
        for (const auto& cols : colBands) {
            for (const auto& rows : rowBands) {
                Page p;
                p.rows = rows;
                p.cols = cols;
                // A page whose rows begin inside the titles already shows them as ordinary rows;
                // adding them would print them twice. Bands are never empty, so front() is valid.
                if (rows.front() > titleRowLast) p.titleRows = titleRows;
                if (cols.front() > titleColLast) p.titleCols = titleCols;
                plan.pages.push_back(std::move(p));
            }
        }
    }
    return plan;
}

}  // namespace corvanel::printlayout
