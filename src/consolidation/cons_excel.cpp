// The consolidated Excel export: after the build, the report book's sheets take the
// consolidated titles and are frozen to values, then copied into a new workbook in print
// order, hidden and set up for printing there, and the reports not consolidated deleted.
#include "consolidation/cons_excel.h"

#include <QString>

#include <optional>
#include <stdexcept>

#include "consolidation/cons_build.h"
#include "consolidation/cons_file_path.h"
#include "session/report_prepare.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {

namespace {

namespace mp = maparam;
namespace mr = mareport;

constexpr int kRows = 1500;                  // the rows of a report sheet that go over
constexpr int kCols = mr::kLastKeptCol;      // A:AX
constexpr int kReports = mr::kReportSheets;  // departments and summaries
constexpr int kSheets = mr::kSheets;

std::string Upper(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

// The number is truncated and not range-checked; a value outside 1 to kReports matches no position
// in the loops below, so that department is never placed.
int PrintOrder(const Book& param, int d) {
    return static_cast<int>(CellNumber(param, mp::DepartmentTable.PrintOrder(d)));
}

bool Consolidated(const Book& param, workbooks::Cell flag) { return CellText(param, flag) == "Y"; }

// Pastes the sheet's block over itself as values, through the clipboard, so that the formulas
// reading the data book are gone before the sheet goes to another workbook. The sheet stays
// active, and what the clipboard held before is lost.
void Freeze(Book& book, int sheet) {
    book.SetActiveSheet(sheet);
    Clipboard::Instance().Clear();
    Clipboard::Wait(100);
    book.SetSelection(1, 1, kRows, kCols);
    book.CopySelection();
    Clipboard::Wait(100);
    book.PasteValues();
    book.SetSelection("A1");
}

}  // namespace

// The order matters: forbidden characters, the fallback for an empty name, the length, and the
// clash test last, on the name as it would really be set. If sheet 12 wants a 31-letter ASCII name
// that is taken, the name loses its last 5 letters to make room for " (12)".
void NameSheet(Book& book, int sheet, const std::string& name) {
    std::string n = name;
    for (char& ch : n)
        if (std::string_view("[]:*?/\\").find(ch) != std::string_view::npos) ch = '-';
    if (n.empty()) n = "Sheet" + std::to_string(sheet);
    // left(31) counts UTF-16 units, while the loop after it counts UTF-8 bytes, so accented
    // letters use up the limit faster: 31 times "é" is 62 bytes and is cut to 15 letters, 30
    // bytes. Cutting the QString rather than the bytes keeps the UTF-8 sequence whole.
    QString q = QString::fromStdString(n).left(31);
    n = q.toStdString();
    while (n.size() > 31) n = (q = q.left(q.size() - 1)).toStdString();
    // FindSheet gives 0 when no sheet has the name; a sheet that already carries it keeps it
    // without a suffix.
    const int other = book.FindSheet(n);
    if (other != 0 && other != sheet) {
        const std::string suffix = " (" + std::to_string(sheet) + ")";
        QString cut = QString::fromStdString(n);
        while (cut.toStdString().size() + suffix.size() > 31) cut.chop(1);
        n = cut.toStdString() + suffix;
    }
    book.SetSheetName(sheet, n);
}

// From the copy onwards a department sheet of temp is known by its print position p, while param
// is indexed by department d, so the later steps translate between the two.
void AssembleConsolidatedExcel(Book& report, Book& temp, const Book& param) {
    SessionState& s = Session();
    if (report.SheetCount() < kSheets)
        throw std::runtime_error("The report template holds " + std::to_string(report.SheetCount()) +
                                 " sheets, not " + std::to_string(kSheets));
    const bool standard = s.LayoutGroup == Layout::Standard;

    // Titles, then every report frozen to the values it shows.
    for (int n = 1; n <= kSheets; ++n) {
        WriteConsolidatedTitle(report, n);
        if (n <= kReports)
            report.SetCellText(n, mr::kCaptionRow, 13, Upper(CellText(param, mp::DepartmentTable.Caption(n))));
        Freeze(report, n);
    }
    // The names are set in the report book before the copy because place() reads them there. A
    // department without a caption keeps the name its sheet already has.
    for (int d = 1; d <= kReports; ++d) {
        const std::string caption = CellText(param, mp::DepartmentTable.Caption(d));
        if (!caption.empty()) NameSheet(report, d, caption);
    }
    SetBusyProgress(75);

    temp.NewBook();
    temp.SetSheetCount(kSheets);
    for (int n = 1; n <= kSheets; ++n) {
        temp.SetActiveSheet(n);
        report.SetActiveSheet(n);
        for (int c = 1; c <= kCols; ++c) temp.SetColWidth(c, c, report.ColWidth(c));
        for (int r = 1; r <= kRows; ++r) temp.SetRowHeight(r, r, report.RowHeight(r));
    }
    auto place = [&](int p, int sheet) {
        temp.CopyRangeFrom(p, 1, 1, kRows, kCols, report, sheet, 1, 1, kRows, kCols);
        NameSheet(temp, p, report.SheetName(sheet));
    };
    // Schedule sheets keep their number. A department with print order 3 lands on sheet 3 whatever
    // its own number; if two share a position, the higher-numbered one is copied last and stays.
    for (int p = 1; p <= kSheets; ++p) {
        if (p > kReports) {
            place(p, p);
            continue;
        }
        for (int d = 1; d <= kReports; ++d)
            if (PrintOrder(param, d) == p) place(p, d);
    }
    SetBusyProgress(80);

    for (int p = 1; p <= kReports; ++p) {
        PrepareDepartmentSheet(temp, p, param);
        if (CellText(param, mp::TwoPagePrinting) != "Y") continue;
        temp.SetActiveSheet(p);
        if (standard) {
            temp.SetRowsHidden(mr::kStandardSplitRow,
                               mr::kStandardSplitRow + mr::SecondHeadingRows(true) - 1, true);
            continue;
        }
        // Split rows are stored by department, so the department at this position is looked up
        // again. With a split row of 60 and 4 heading rows, rows 60 to 63 are hidden.
        for (int d = 1; d <= kReports; ++d) {
            if (PrintOrder(param, d) != p) continue;
            s.SplitRow = static_cast<int>(CellNumber(param, mp::DepartmentTable.SplitRow(d)));
            // No split row set: there is no second page to take out.
            if (s.SplitRow >= 1)
                temp.SetRowsHidden(s.SplitRow, s.SplitRow + mr::SecondHeadingRows(false) - 1, true);
        }
    }

    const mr::Columns& c = standard ? mr::StandardColumns : mr::OtherColumns;
    const int neverShownFirst = c.marker1, neverShownLast = c.marker1 + 4;
    const std::string footer = "&L&09          Printed - &D @ &T&CRevision - " + s.RevisionNumber;
    for (int n = 1; n <= kSheets; ++n) {
        temp.SetActiveSheet(n);
        temp.SetColsHidden(neverShownFirst, neverShownLast, true);
        temp.SetSelection("A1");
        temp.ScrollToTopLeft();
        temp.SetShowZeroCells(true);
        PrintSettings& p = temp.Print();
        p.gridLines = false;
        p.topMargin = 0.25;
        p.bottomMargin = 0.5;
        p.leftMargin = 0.25;
        p.rightMargin = 0.25;
        p.footerMargin = 0.25;
        if (n <= kReports) temp.SetPrintScale(100, true, 1, 1);
        else temp.SetPrintScale(50, false, 1, 1);
        // The sheet is recognised by its exact name, which place() carried over from the report
        // book.
        if (temp.SheetName(n) == "Road Map" && s.LayoutGroup == Layout::Dravel) temp.AddRowPageBreak(68);
        p.landscape = true;
        p.hCentre = p.vCentre = false;
        p.header.clear();
        p.footer = footer;
        temp.SetViewScale(75);
    }
    // The function given here tells where department d now stands in temp; printing passes d
    // itself, as its sheets are not reordered. This has to run before the deletions, which shift
    // the positions.
    AdjustPartsHeadings(temp, param, [&](int d) { return PrintPosition(param, d); });

    // From the end, so that the positions still to be tested stay where they are.
    for (int k = mr::kSchedules; k >= 1; --k)
        if (!Consolidated(param, mp::ScheduleTable.Consolidate(k))) temp.DeleteSheets(mr::ScheduleSheet(k), 1);
    // Departments go after the schedules: the schedule sheets lie behind them, so removing a
    // department first would shift the numbers that ScheduleSheet gives.
    SetBusyProgress(85);
    for (int p = kReports; p >= 1; --p)
        for (int d = kReports; d >= 1; --d)
            if (PrintOrder(param, d) == p && !Consolidated(param, mp::DepartmentTable.Consolidate(d))) {
                temp.DeleteSheets(p, 1);
                break;  // one position, one sheet: a second department there must not take another
            }
    temp.SetActiveSheet(1);
    SetBusyProgress(90);
}

namespace {

// Whether any report would be left in the workbook: without one there is nothing to export.
bool AnyReportConsolidated(const Book& param) {
    // A department counts only if it also has a print position, since one without a position never
    // reaches the workbook. Schedules have a fixed sheet, so their flag alone decides.
    for (int d = 1; d <= kReports; ++d)
        if (PrintPosition(param, d) != 0 && Consolidated(param, mp::DepartmentTable.Consolidate(d))) return true;
    for (int k = 1; k <= mr::kSchedules; ++k)
        if (Consolidated(param, mp::ScheduleTable.Consolidate(k))) return true;
    return false;
}

}  // namespace

// Runs in two stages: the first reads the parameters and settles the path, the second builds and
// assembles in memory. A failed stage, nothing to export or no path ends it before FinishExport,
// the one step that writes the file. The saved site is put back on each of these ways out.
void ExportConsolidatedExcel(Corvanel&) {
    SessionState& s = Session();
    SavedSite saved;
    // Books of this export alone: the main window's stay as they are.
    Book MaParam, MaDate, MaCons, MaData, MaReport, Temp;
    std::optional<ExportFile> file;
    bool any = true;
    if (!BuildExport(
            [&] {
                MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
                s.SiteRowCount = static_cast<int>(CellNumber(MaParam, mp::SiteRows));
                ReadReportOptions(MaParam);
                any = AnyReportConsolidated(MaParam);
                if (any)
                    file = PickConsolidationPath(MaParam, MaDate, " consolidated.xlsx",
                                                 PathPickerMode::ExportExcelFile);
            },
            false, "consolidation"))
        return;
    if (!any) {
        Tell("No department or schedule is set to consolidate - there is nothing to export", Icon::Exclamation);
        return;
    }
    if (!file) return;

    BeginBusy();
    if (!BuildExport([&] {
            BuildSteps steps;
            steps.consLoadedProgress = -1;
            steps.siteTextEnd = " files - please wait...   ";
            steps.buildingText = "  Building consolidated view - please wait...   ";
            steps.buildingProgress = 10;
            steps.copiedProgress = 20;
            // With the dates off, the build needs no MaDate, which is why the books passed below
            // leave that pointer null.
            steps.readDates = false;
            steps.templateText = " Exporting consolidation as formatted Excel file - please wait...   ";
            steps.templateProgress = 30;
            steps.finalProgress = 40;
            BuildConsolidation(ConsolidationBooks{MaParam, MaCons, MaData, MaReport}, steps);
            AssembleConsolidatedExcel(MaReport, Temp, MaParam);
        }, true, "consolidation"))
        return;
    // Temp is written only once it is fully assembled; the 90 matches the progress that the
    // assembly ends on.
    FinishExport(*file, [&](const std::string& path) { Temp.WriteFile(path, FileType::Excel); },
                 "The Excel file has been saved as - ", true, 90);
}

}  // namespace corvanel
