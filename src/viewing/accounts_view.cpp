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
#include "session/report_prepare.h"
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

enum class Group { Standard, Dravel, Other };

// Values only, with the cells' formats: what the clipboard's copy and paste of values
// leaves in the report copy, taken straight into the view's sheet.
void CopyValues(BookData& to, int toSheet, const BookData& from, int fromSheet) {
    Sheet& dst = to.sheets[toSheet - 1];
    const Sheet& src = from.sheets[fromSheet - 1];
    std::vector<std::uint32_t> formatMap(from.formats.size(), UINT32_MAX);
    for (int c = 1; c <= kCols; ++c) {
        Column& out = dst.columns.Edit(c - 1);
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

}  // namespace

void BuildAccountsView(Book& view, Book& temp, Book& param) {
    SessionState& s = Session();
    param.ReadFile(s.CompanyFolder + "maparam.vts");
    ReadReportOptions(param);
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
    const Group group = s.LayoutGroup == Layout::Standard ? Group::Standard
                        : s.LayoutGroup == Layout::Dravel ? Group::Dravel : Group::Other;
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
            if (PrintPosition(param, d) == p) {
                take(p, d);
                shownAt[p] = d;
            }
    for (int p = mareport::kReportSheets + 1; p <= kSheets; ++p) take(p, p);
    view.ReplaceData(std::move(to));
    SetBusyProgress(80);

    const bool berundelli = CellText(param, maparam::CustomerWord) == "Berundelli";
    const bool twoPage = CellText(param, maparam::TwoPagePrinting) == "Y";
    for (int p = 1; p <= kSheets; ++p) {
        view.SetActiveSheet(p);
        if (p <= kDepartments) {
            HideOptionColumns(view, p, param);
            HideMarkedRows(view, p, param);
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
        view.SetShowZeroCells(s.ShowZeroValue);
        const mareport::Columns& c =
            group == Group::Standard || (berundelli && p == mareport::kCompanySummarySheet) ? kStd : kOther;
        view.SetColsHidden(c.marker1, c.tall, true);
        // The same schedules and lines the print leaves out.
        if (mareport::schedule::Marked(view.SheetName(p), group == Group::Standard))
            for (int r = 1; r <= mareport::schedule::kMarkerRows; ++r)
                if (mareport::schedule::LineHidden(view, p, r)) view.SetRowsHidden(r, r, true);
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
    AdjustPartsHeadings(view, param, [&](int d) { return PrintPosition(param, d); });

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
