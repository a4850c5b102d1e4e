/*
 * Turns the site's report workbook into a new one whose department sheets stand in print order
 * instead of department order, with the schedules behind them. The build freezes and names the
 * report's sheets, copies them to their positions, lets Formatter hide rows and columns and set up
 * the pages, and finally deletes the sheets the site does not print. Deleting comes last because
 * the earlier steps address sheets by fixed position, which a deletion would shift.
 */
#include "exports/export_excel.h"

#include <cmath>
#include <stdexcept>

#include "exports/export_dest.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/main_window.h"
#include "session/report_prepare.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::exports {

namespace {

using namespace maparam;

constexpr int kRows = 1500, kCols = 50;   // the part of each report sheet that is exported
constexpr int kPositions = mareport::kSheets;
constexpr int kDepartmentPositions = mareport::kReportSheets;

int PrintOrder(const Book& param, int d) {
    return static_cast<int>(std::lround(CellNumber(param, DepartmentTable.PrintOrder(d))));
}

// The match is exact, so "y" does not count as "Y".
bool Is(const Book& param, workbooks::Cell c, const char* word) { return CellText(param, c) == word; }

// Report columns that each option hides when it reads "N", by layout.
struct OptionColumns {
    Cell option;
    // Each pair is the first and last column of one range, both included: {9, 10} hides two
    // columns and {17, 17} just one.
    int standard[2], dravel[2], other[2];
};
constexpr OptionColumns kOptionColumns[] = {
    {ShowVarianceMonth, {9, 10}, {7, 8}, {7, 8}},
    {ShowVarianceYtd, {28, 29}, {22, 23}, {22, 23}},
    {ShowMonthPreviousYtd, {12, 14}, {9, 11}, {9, 11}},
    {ShowYtdPreviousYear, {31, 33}, {24, 26}, {24, 26}},
    {ShowMaCode, {17, 17}, {3, 3}, {14, 14}},
    {ShowLineNo, {18, 18}, {4, 4}, {15, 15}},
};
// Style 1 of the Standard layout leaves these columns out of its report.
constexpr int kStyle1Hidden[] = {4, 8, 11, 19, 23, 27, 30};

// Works on the output book after its sheets are copied and named. It keeps references to both
// books and the options, so it must not outlive them; layout and report style are taken once, at
// construction.
class Formatter {
public:
    Formatter(const Book& param, Book& out, const FormattedOptions& o)
        : param_(param), out_(out), o_(o), standard_(o.layoutGroup == Layout::Standard),
          dravel_(o.layoutGroup == Layout::Dravel), style_(static_cast<int>(CellNumber(param, ReportStyle))) {}

    // Makes sheet p active first, because the hiding and page set-up calls without a sheet number
    // depend on it.
    void Position(int p) {
        out_.SetActiveSheet(p);
        if (p <= kDepartmentPositions) {
            HideOptionColumns();
            corvanel::HideMarkedRows(out_, p, param_);  // the lines the printed report leaves out
            SecondHeadingRows(p);
        } else if (mareport::schedule::Marked(out_.SheetName(p), standard_)) {
            for (int r = 1; r <= mareport::schedule::kMarkerRows; ++r)
                if (mareport::schedule::LineHidden(out_, p, r)) out_.SetRowsHidden(r, r, true);
        }
        out_.SetShowZeroCells(true);
        if (standard_) out_.SetColsHidden(35, 39, true);
        else out_.SetColsHidden(28, 32, true);
        out_.SetSelection(1, 1, 1, 1);
        out_.ScrollToTopLeft();
        PageSetup(p);
    }

    // For the departments picked by the two options, moves the start of the visible lines down. In
    // style 1, columns 16 to 18 of row 3 on department 1's sheet are copied to row 20 and rows 3
    // to 19 are hidden; in style 2 the row is 23 and rows 3 to 22 are hidden. Other styles are
    // left alone.
    void PartsLines() {
        if (style_ != 1 && style_ != 2) return;
        std::vector<int> departments;
        if (Is(param_, HidePartsSplLines, "Y")) departments.insert(departments.end(), {16, 17});
        if (Is(param_, HideFastFitSphLines, "Y")) departments.push_back(15);
        const int row = style_ == 1 ? 20 : 23;
        const int first = PrintOrder(param_, 1);
        for (int d : departments) {
            const int p = PrintOrder(param_, d);
            // A print order outside the department positions has no department sheet to change, be
            // it the target's or department 1's.
            if (p < 1 || p > kDepartmentPositions || first < 1 || first > kDepartmentPositions) continue;
            out_.SetActiveSheet(p);
            out_.CopyRangeFrom(p, row, 16, row, 18, out_, first, 3, 16, 3, 18);
            out_.SetRowsHidden(3, row - 1, true);
            // The border call takes no range and works on the selection, hence the select before
            // it and the return to the first cell after it.
            out_.SetSelection(row, 1, row, kCols);
            out_.SetBorder(BorderSide::Top, 0);
            out_.SetSelection(1, 1, 1, 1);
        }
    }

private:
    void HideOptionColumns() {
        for (const OptionColumns& c : kOptionColumns) {
            // Only an exact "N" hides the columns; an empty option leaves them showing.
            if (CellText(param_, c.option) != "N") continue;
            const int* cols = standard_ ? c.standard : dravel_ ? c.dravel : c.other;
            out_.SetColsHidden(cols[0], cols[1], true);
        }
        if (standard_ && style_ == 1)
            for (int col : kStyle1Hidden) out_.SetColsHidden(col, col, true);
    }

    // The department whose report sits at position p (the last of a repeated print order).
    int DepartmentAt(int p) const {
        // Counting upwards lets the highest department number win, as in the copying loop of
        // BuildFormattedAccounts, where a later copy overwrites an earlier one. 0 means no
        // department has this position.
        int at = 0;
        for (int d = 1; d <= kDepartments; ++d)
            if (PrintOrder(param_, d) == p) at = d;
        return at;
    }

    // A department printed on two pages: 2-Page Printing on and the site's flag.
    bool TwoPages(int d) const { return Is(param_, TwoPagePrinting, "Y") && Is(param_, TwoPageTable.Site(d, o_.site), "Y"); }

    // The second page's title and headings (from the split row): hidden, as on paper, unless
    // the department prints on two pages, where the page breaks there instead.
    int SplitRow(int d) const {
        if (standard_) return mareport::kStandardSplitRow;
        return static_cast<int>(CellNumber(param_, DepartmentTable.SplitRow(d)));
    }
    void SecondHeadingRows(int p) {
        const int d = DepartmentAt(p);
        if (!d || TwoPages(d)) return;
        // The range includes the split row itself, hence the - 1: a split at row 60 with three
        // heading rows would hide 60 to 62.
        const int split = SplitRow(d), last = split + mareport::SecondHeadingRows(standard_) - 1;
        // Without a split row there is no second heading to hide.
        if (split >= 1 && last <= kRows) out_.SetRowsHidden(split, last, true);
    }

    void PageSetup(int p) {
        PrintSettings& ps = out_.Print();
        ps.gridLines = false;
        ps.topMargin = 0.25;
        ps.bottomMargin = 0.5;
        ps.leftMargin = 0.25;
        ps.rightMargin = 0.25;
        ps.footerMargin = 0.25;
        ps.landscape = true;
        // These are starting values; the cases below that set a scale again replace them.
        if (p <= kDepartmentPositions) out_.SetPrintScale(100, true, 1, 1);
        else out_.SetPrintScale(50, false, 1, 1);

        const std::string name = out_.SheetName(p);
        if (name == "Road Map" && dravel_) {
            out_.AddRowPageBreak(68);
        } else if (name == "Debtor Ageing" && dravel_) {
            out_.SetPrintScale(42, false, 1, 1);
        } else if (name == "New Vehicle Schedule" && standard_) {
            out_.SetPrintScale(50, false, 1, 1);
            out_.AddRowPageBreak(71);
            out_.AddRowPageBreak(141);
        }

        const int d = p <= kDepartmentPositions ? DepartmentAt(p) : 0;
        if (d && TwoPages(d)) {
            const int split = SplitRow(d);
            // A break at row 1 would have nothing above it to separate.
            if (split > 1) out_.AddRowPageBreak(split);
            out_.SetPrintScale(50, false, 1, 1);
        }

        PrintSettings& ps2 = out_.Print();
        ps2.hCentre = ps2.vCentre = false;
        ps2.header.clear();
        // In Excel footer codes &L and &C open the left and centre sections, &09 sets the font
        // size, and &D and &T print the date and time.
        ps2.footer = "&L&09          Printed - &D @ &T&CRevision - " + o_.revision;
        out_.SetViewScale(75);
    }

    const Book& param_;
    Book& out_;
    const FormattedOptions& o_;
    const bool standard_, dravel_;
    const int style_;
};

}  // namespace

// Changes report as well as out: its cells become values and its department sheets are renamed.
// The sheet count is checked before either book is touched.
void BuildFormattedAccounts(Book& report, const Book& param, Book& out, const FormattedOptions& o) {
    if (report.SheetCount() < kPositions)
        throw std::runtime_error("The report workbook mareport.vts has " + std::to_string(report.SheetCount()) +
                                 " sheets; the accounts need " + std::to_string(kPositions));
    // The report's formulas read madata.vts by name, unbound here: their stored values are
    // the printed report's, and re-evaluating them would give #REF!.
    for (int s = 1; s <= kPositions; ++s) report.FreezeValues(s, 1, 1, kRows, kCols);
    for (int d = 1; d <= kDepartments; ++d) {
        const std::string name = CellText(param, SiteDepartmentName(d, o.site));
        // In the report, sheet d belongs to department d. Naming happens before the copy, which
        // carries the names across; a department without a site name keeps the sheet's own.
        if (!name.empty()) report.SetSheetName(d, name);
    }
    SetBusyProgress(75);

    out.NewBook();
    out.SetSheetCount(kPositions);
    for (int p = 1; p <= kPositions; ++p) {
        // The width and height calls take no sheet number, so sheet p has to be active in both
        // books.
        report.SetActiveSheet(p);
        out.SetActiveSheet(p);
        for (int c = 1; c <= kCols; ++c) out.SetColWidth(c, c, report.ColWidth(c));
        for (int r = 1; r <= kRows; ++r) out.SetRowHeight(r, r, report.RowHeight(r));
    }
    for (int p = 1; p <= kDepartmentPositions; ++p)
        for (int j = 1; j <= kDepartments; ++j)
            if (PrintOrder(param, j) == p) {
                // Department 3 with print order 1, for example, goes from report sheet 3 to output
                // sheet 1.
                out.CopyRangeFrom(p, 1, 1, kRows, kCols, report, j, 1, 1, kRows, kCols);
                out.SetSheetName(p, report.SheetName(j));
            }
    for (int p = kDepartmentPositions + 1; p <= kPositions; ++p) {
        out.CopyRangeFrom(p, 1, 1, kRows, kCols, report, p, 1, 1, kRows, kCols);
        out.SetSheetName(p, report.SheetName(p));
    }

    SetBusyProgress(80);
    Formatter format(param, out, o);
    for (int p = 1; p <= kPositions; ++p) format.Position(p);
    if (o.layoutGroup == Layout::Dravel) {
        // Dravel's schedule 7 is still at its fixed position here, as no sheet has been deleted
        // yet.
        out.SetActiveSheet(mareport::ScheduleSheet(7));
        out.SetColsHidden(7, 9, true);
    }
    format.PartsLines();

    // Going from the last schedule down keeps the positions still to be tested valid: removing
    // schedule 5 moves schedule 6 but not 4. Schedules go before departments, since they stand
    // behind them and would otherwise shift.
    for (int s = kSchedules; s >= 1; --s)
        if (!Is(param, ScheduleTable.Site(s, o.site), "Y")) out.DeleteSheets(mareport::ScheduleSheet(s), 1);
    SetBusyProgress(85);
    for (int p = kDepartmentPositions; p >= 1; --p)
        for (int j = kDepartments; j >= 1; --j)
            if (PrintOrder(param, j) == p && !Is(param, DepartmentTable.Site(j, o.site), "Y")) {
                out.DeleteSheets(p, 1);
                break;  // a repeated print order must not delete the next sheet as well
            }
    out.SetActiveSheet(1);
}

void ExportExcelFormatted(Corvanel& w) {
    // Scratch books of this export alone: the main window's stay as they are.
    Book MaDate, MaParam, MaReport2, Temp;
    SessionState& s = Session();
    if (!NameExport(MaParam, MaDate, {".xlsx", ".xlsx"})) return;
    const auto file = PickExportPath(PathPickerMode::ExportExcelFile, &w);
    if (!file) return;
    BeginExportBusy(" Exporting accounts as formatted Excel file - please wait...   ");
    if (!BuildExport([&] {
            MaReport2.ReadFile(s.SiteFolder + "mareport.vts");
            SetBusyProgress(40);
            // MaParam was already filled by NameExport. The options object is a temporary that
            // lives until this call returns, which covers the reference Formatter keeps to it.
            BuildFormattedAccounts(MaReport2, MaParam, Temp, {s.SiteNumber, s.LayoutGroup, s.RevisionNumber});
        }))
        return;
    SetBusyProgress(90);
    FinishExport(*file, [&](const std::string& path) { Temp.WriteFile(path, FileType::Excel); },
                 "The Excel file has been saved as - ", true, 90);
}

}  // namespace corvanel::exports
