#include "viewing/accounts_view.h"

#include <QString>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/sheet_name.h"
#include "platform/book_data.h"
#include "platform/fileio.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {

namespace {

using maparam::kDepartments;
using maparam::kSchedules;
using mareport::kSheets;
constexpr const mareport::Columns& kStd = mareport::StandardColumns;
constexpr const mareport::Columns& kOther = mareport::OtherColumns;
constexpr int kRows = 1500, kCols = 50;
constexpr int kScheduleRows = 350;

enum class Group { Standard, Dravel, Other };

struct ColumnRule {
    workbooks::Cell option;  // "N" hides the columns
    int cols[3][2];          // by group: first and last column
};
// Last year's columns reach one column past the change. The Dravel layout's code columns
// are the template's second pair.
const ColumnRule kColumnRules[] = {
    {maparam::ShowVarianceMonth,
     {{kStd.monthVar, kStd.monthVarPct}, {kOther.monthVar, kOther.monthVarPct}, {kOther.monthVar, kOther.monthVarPct}}},
    {maparam::ShowVarianceYtd,
     {{kStd.ytdVar, kStd.ytdVarPct}, {kOther.ytdVar, kOther.ytdVarPct}, {kOther.ytdVar, kOther.ytdVarPct}}},
    {maparam::ShowMonthPreviousYtd,
     {{kStd.monthLy, kStd.monthLyDiff + 1}, {kOther.monthLy, kOther.monthLyDiff + 1}, {kOther.monthLy, kOther.monthLyDiff + 1}}},
    {maparam::ShowYtdPreviousYear,
     {{kStd.ytdLy, kStd.ytdLyDiff + 1}, {kOther.ytdLy, kOther.ytdLyDiff + 1}, {kOther.ytdLy, kOther.ytdLyDiff + 1}}},
    {maparam::ShowMaCode, {{kStd.maCode, kStd.maCode}, {kOther.maCode2, kOther.maCode2}, {kOther.maCode, kOther.maCode}}},
    {maparam::ShowLineNo, {{kStd.lineNo, kStd.lineNo}, {kOther.lineNo2, kOther.lineNo2}, {kOther.lineNo, kOther.lineNo}}},
};

bool IsMarkedSchedule(const std::string& name, Group group) {
    return name == "New Retail Schedule" || name == "New Fleet Schedule" ||
           name == "Used Retail Schedule" ||
           (name == "Personnel Schedule" && group == Group::Standard);
}

// Print position of department d, 0 when the cell holds no position 1 to 25.
int PositionOf(const Book& param, int d) {
    const double p = CellNumber(param, maparam::DepartmentTable.PrintOrder(d));
    return p >= 1 && p <= kDepartments && p == static_cast<int>(p) ? static_cast<int>(p) : 0;
}

// Values only, with the cells' formats: what the clipboard's copy and paste of values
// leaves in the report copy, taken straight into the view's sheet.
void CopyValues(BookData& to, int toSheet, const BookData& from, int fromSheet) {
    Sheet& dst = to.sheets[toSheet - 1];
    const Sheet& src = from.sheets[fromSheet - 1];
    std::vector<std::uint32_t> formatMap(from.formats.size(), UINT32_MAX);
    for (int c = 1; c <= kCols; ++c) {
        Column& out = dst.columns[c - 1];
        out.clear();
        for (auto it = src.columns[c - 1].begin(); it != src.columns[c - 1].end() && it->first <= kRows; ++it) {
            Cell cell;
            cell.value = it->second.value;
            std::uint32_t& f = formatMap[it->second.format];
            if (f == UINT32_MAX) f = to.FormatIndex(from.formats[it->second.format]);
            cell.format = f;
            out.emplace_hint(out.end(), it->first, std::move(cell));
        }
    }
}

void ApplyRowRules(Book& v, int p, Group group, bool berundelli25, bool hideZero) {
    const mareport::Columns& c = group == Group::Standard || berundelli25 ? kStd : kOther;
    const int m1 = c.marker1, m2 = c.marker2;
    for (int r = 1; r <= kRows; ++r) {
        const bool first = v.CellText(p, r, m1) == "H";
        if (hideZero ? first : first && v.CellText(p, r, m2) == "H") v.SetRowsHidden(r, r, true);
    }
}

}  // namespace

void HidePartsLinesByPosition(Book& book, const Book& param) {
    const int style = static_cast<int>(CellNumber(param, maparam::ReportStyle));
    if (style != 1 && style != 2) return;
    const int firstShown = mareport::BlockEnd(style) + 1;
    const int headingSheet = PositionOf(param, 1);
    std::vector<int> departments;
    if (CellText(param, maparam::HidePartsSplLines) == "Y")
        departments = {mareport::kFirstPartsSheet, mareport::kLastPartsSheet};
    if (CellText(param, maparam::HideFastFitSphLines) == "Y") departments.push_back(mareport::kFastFitSheet);
    for (int d : departments) {
        const int sheet = PositionOf(param, d);
        if (!sheet || !headingSheet || sheet > book.SheetCount() || headingSheet > book.SheetCount())
            continue;
        book.SetActiveSheet(sheet);
        // The department's column headings take the place of the first line shown.
        const int first = kStd.text, last = kStd.lineNo, heading = mareport::kHeadingRow;
        book.CopyRangeFrom(sheet, firstShown, first, firstShown, last, book, headingSheet, heading,
                           first, heading, last);
        book.SetRowsHidden(mareport::kFirstBlockRow, firstShown - 1, true);
        book.SetSelection(firstShown, 1, firstShown, 50);
        book.SetBorder(BorderSide::Top, 0);
        book.SetSelection(1, 1, 1, 1);
    }
}

void BuildAccountsView(Book& view, Book& temp, Book& param) {
    SessionState& s = Session();
    param.ReadFile(s.CompanyFolder + "maparam.vts");
    s.ShowVarianceMonth = CellEntry(param, maparam::ShowVarianceMonth);
    s.ShowVarianceYtd = CellEntry(param, maparam::ShowVarianceYtd);
    s.ShowMonthPreviousYtd = CellEntry(param, maparam::ShowMonthPreviousYtd);
    s.ShowYtdPreviousYear = CellEntry(param, maparam::ShowYtdPreviousYear);
    s.ShowZeroValue = CellEntry(param, maparam::ShowZeroValue);
    // The view takes stored values only: the report's formulas are read but never worked
    // into a dependency graph, which is most of what loading a workbook costs.
    const std::string path = s.SiteFolder + "mareport.vts";
    BookData report;
    try {
        fileio::ReadVts(path, report);
    } catch (const std::exception&) {
        temp.ReadFile(path);  // another kind of workbook, or a clear error about this one
        report = temp.Data();
    }
    if (report.sheets.size() < kSheets)
        throw std::runtime_error("The report workbook " + s.SiteFolder +
                                 "mareport.vts does not hold its 37 sheets.");

    const int site = s.SiteNumber;
    const Group group = s.LayoutGroup == "Standard" ? Group::Standard
                        : s.LayoutGroup == "Dravel" ? Group::Dravel : Group::Other;
    for (int d = 1; d <= kDepartments; ++d) {
        const std::string name = CellText(param, maparam::SiteDepartmentName(d, site));
        if (!name.empty() && SheetNameFree(report, name, d)) report.sheets[d - 1].name = name;
    }
    SetBusyProgress(50);

    // The view's cells are filled in a fresh book's contents and handed over whole.
    BookData to;
    const BookData& from = report;
    to.sheets.resize(kSheets);
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
        const Sheet& src = from.sheets[sheet - 1];
        Sheet& dst = to.sheets[sheet - 1];
        dst.name = "Sheet" + std::to_string(sheet);
        for (const auto& [col, w] : src.colWidths)
            if (col <= kCols) dst.colWidths[col] = w;
        for (const auto& [row, h] : src.rowHeights)
            if (row <= kRows) dst.rowHeights[row] = h;
    }
    to.defaultColWidth = from.defaultColWidth;
    to.defaultRowHeight = from.defaultRowHeight;
    std::vector<int> shownAt(kDepartments + 1, 0);
    std::set<std::string> names;
    auto take = [&](int position, int sheet) {
        CopyValues(to, position, from, sheet);
        // A name another sheet already bears stays the new book's own.
        const std::string name = from.sheets[sheet - 1].name;
        if (names.insert(name).second) to.sheets[position - 1].name = name;
    };
    for (int p = 1; p <= kDepartments; ++p)
        for (int d = 1; d <= kDepartments; ++d)
            if (PositionOf(param, d) == p) {
                take(p, d);
                shownAt[p] = d;
            }
    for (int p = mareport::kReportSheets + 1; p <= kSheets; ++p) take(p, p);
    view.ReplaceData(std::move(to));
    SetBusyProgress(80);

    const int styleOne = group == Group::Standard && CellNumber(param, maparam::ReportStyle) == 1;
    const bool berundelli = CellText(param, maparam::CustomerWord) == "Berundelli";
    const bool hideZero = CellText(param, maparam::HideZeroRows) == "Y";
    const bool twoPage = CellText(param, maparam::TwoPagePrinting) == "Y";
    const int g = static_cast<int>(group);
    for (int p = 1; p <= kSheets; ++p) {
        view.SetActiveSheet(p);
        if (p <= kDepartments) {
            for (const ColumnRule& rule : kColumnRules)
                if (CellText(param, rule.option) == "N")
                    view.SetColsHidden(rule.cols[g][0], rule.cols[g][1], true);
            if (styleOne)
                for (int col : mareport::kStandardSpacers) view.SetColsHidden(col, col, true);
            ApplyRowRules(view, p, group,
                          berundelli && p == mareport::kCompanySummarySheet && group != Group::Standard,
                          hideZero);
            if (twoPage) {
                if (group == Group::Standard) {
                    const int split = mareport::kStandardSplitRow;
                    view.SetRowsHidden(split, split + mareport::SecondHeadingRows(true) - 1, true);
                } else if (shownAt[p]) {
                    // A split row that is no row number forms no rows to hide.
                    const double split = CellNumber(param, maparam::DepartmentTable.SplitRow(shownAt[p]));
                    s.SplitRow = static_cast<int>(split);
                    const int rows = mareport::SecondHeadingRows(false);
                    if (split >= 1 && split + rows - 1 <= kRows && split == s.SplitRow)
                        view.SetRowsHidden(s.SplitRow, s.SplitRow + rows - 1, true);
                }
            }
        }
        view.SetShowZeroCells(s.ShowZeroValue == "Y");
        const mareport::Columns& c =
            group == Group::Standard || (berundelli && p == mareport::kCompanySummarySheet) ? kStd : kOther;
        view.SetColsHidden(c.marker1, c.tall, true);
        if (IsMarkedSchedule(view.SheetName(p), group))
            for (int r = 1; r <= kScheduleRows; ++r)
                if (view.CellText(p, r, mareport::schedule::kMarker1) == "H" &&
                    view.CellText(p, r, mareport::schedule::kMarker2) == "H")
                    view.SetRowsHidden(r, r, true);
        view.SetSelection(1, 1, 1, 1);
        view.ScrollToTopLeft();
        view.SetViewScale(70);
        view.SetMaxRow(kRows);
        view.SetMaxCol(kCols);
    }
    view.SetLockView(true);
    if (group == Group::Dravel) {
        // The Dravel layout hides G:I of its seventh schedule sheet.
        const int first = mareport::schedule::kFirstMonth;
        view.SetActiveSheet(mareport::ScheduleSheet(7));
        view.SetColsHidden(first, first + 2, true);
    }
    HidePartsLinesByPosition(view, param);

    // Sheets of schedules and departments the site does not use, from the last position
    // down so that the positions still to be examined keep their numbers.
    auto remove = [&](int position) {
        if (view.SheetCount() > 1) {
            view.DeleteSheets(position, 1);
            return;
        }
        // The last sheet: a book keeps one, so an empty sheet takes its place.
        view.InsertSheets(1, 1);
        view.DeleteSheets(2, 1);
        view.SetSheetName(1, "No Reports");
    };
    for (int k = kSchedules; k >= 1; --k)
        if (CellText(param, maparam::ScheduleTable.Site(k, site)) != "Y") remove(mareport::ScheduleSheet(k));
    SetBusyProgress(85);
    // Each position is examined once, by the department it shows: two departments given
    // one position must not delete two sheets.
    for (int p = kDepartments; p >= 1; --p)
        if (shownAt[p] && CellText(param, maparam::DepartmentTable.Site(shownAt[p], site)) != "Y") remove(p);
    view.SetActiveSheet(1);
}

}  // namespace corvanel
