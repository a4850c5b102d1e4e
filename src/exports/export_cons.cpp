/*
 * Runs two exports along the same path: settle a default name, ask for the destination, build the
 * content in scratch books, then write it. The books are locals of each export function and the
 * lambdas capture them by reference, so building and writing work on the same objects. Site
 * workbooks are read only after a path has been chosen, so cancelling the picker costs no reading
 * of them.
 */
#include "exports/export_cons.h"

#include <stdexcept>

#include "consolidation/cons_file.h"
#include "exports/export_dest.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/mareport.h"

namespace corvanel::exports {

namespace {

constexpr int kBlockRows = 200, kBlockCols = 50;     // Excel consolidation file

// Extra sheets are accepted; too few throw.
void NeedSheets(const Book& book, int count, const char* file) {
    if (book.SheetCount() < count)
        throw std::runtime_error(std::string("The workbook ") + file + " has " + std::to_string(book.SheetCount()) +
                                 " sheets; the export needs " + std::to_string(count));
}

}  // namespace

// Checks the sheet count before emptying out, so a short report leaves out as it was.
void BuildExcelConsolidation(Book& report, Book& out) {
    NeedSheets(report, mareport::kSheets, "mareport.vts");
    out.NewBook();
    out.SetActiveSheet(1);
    // The report's formulas read the site's data workbook by name, unbound here: the values
    // they hold are what the printed report shows.
    auto place = [&](int sheet, int block, int col) {
        // Blocks count from 1 and lie end to end: block 1 fills rows 1 to 200, and block 2 starts
        // at 200 * 2 - 200 + 1 = 201 and ends at 400.
        out.CopyValuesFrom(1, kBlockRows * block - kBlockRows + 1, col, report, sheet, 1, 1, kBlockRows, kBlockCols);
    };
    for (int k = 1; k <= mareport::kReportSheets; ++k) place(k, k, 1);
    // Schedules start at block 1 again, to the right of the department blocks, so schedule 1
    // shares rows 1 to 200 with report sheet 1.
    for (int s = 1; s <= mareport::kSchedules; ++s) place(mareport::ScheduleSheet(s), s, kBlockCols + 1);
    out.FitColWidths(2, 1, 6000, 2 * kBlockCols);
    out.SetSelection(1, 1, 1, 1);
}

void ExportExcelCons(Corvanel& w) {
    // Scratch books of this export alone: the main window's stay as they are.
    Book MaDate, MaParam, MaReport, Temp;
    SessionState& s = Session();
    if (!NameExport(MaParam, MaDate, {"ExCons.xlsx", "ExCons.xlsx"})) return;
    const auto file = PickExportPath(PathPickerMode::ExportExcelFile, &w);
    if (!file) return;
    BeginExportBusy(" Exporting accounts as Excel consolidation file - please wait...   ");
    if (!BuildExport([&] {
            MaReport.ReadFile(s.SiteFolder + "mareport.vts");
            SetBusyProgress(40);
            BuildExcelConsolidation(MaReport, Temp);
        }))
        return;
    SetBusyProgress(90);
    FinishExport(*file, [&](const std::string& path) { Temp.WriteFile(path, FileType::Excel); },
                 "The Excel file has been saved as - ", true, 90);
}

void ExportCorvanelFile(Corvanel& w) {
    // Scratch books of this export alone: the main window's stay as they are.
    Book MaData, MaDate, MaParam, MaReport;
    SessionState& s = Session();
    if (!NameExport(MaParam, MaDate, {".vts", ".vts"})) return;
    const auto file = PickExportPath(PathPickerMode::ExportConsolidationFile, &w);
    if (!file) return;
    BeginExportBusy(" Exporting accounts as Corvanel file - please wait...   ");
    if (!BuildExport([&] {
            MaData.ReadFile(s.SiteFolder + "madata.vts");
            SetBusyProgress(40);
            MaReport.ReadFile(s.SiteFolder + "mareport.vts");
            // MaData is both source and result: it is laid out in memory and then written to the
            // chosen path, while MaReport is only handed to the layout step. The last argument is
            // true for the Dravel layout alone.
            LayConsolidationFile(MaData, MaReport, s.LayoutGroup == Layout::Dravel);
        }))
        return;
    SetBusyProgress(90);
    FinishExport(*file, [&](const std::string& path) { MaData.WriteFile(path, FileType::Workbook); },
                 "The Corvanel consolidation file has been saved as - ", true, 90);
}

}  // namespace corvanel::exports
