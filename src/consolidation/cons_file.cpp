// The consolidation file export. The build leaves the consolidated figures in the main
// window's data book; this export freezes it, stacks the report template's department and
// summary sheets under one another on its sheet 4 and writes it where the user said.
#include "consolidation/cons_file.h"

#include <optional>
#include <stdexcept>

#include "consolidation/cons_build.h"
#include "consolidation/cons_file_path.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace cf = madata::cons_file;

void LayConsolidationFile(Book& data, Book& report, bool dravel) {
    if (report.SheetCount() < cf::kReports)
        throw std::runtime_error("The report workbook has " + std::to_string(report.SheetCount()) +
                                 " sheets; a consolidation file needs " + std::to_string(cf::kReports));
    if (data.SheetCount() < madata::kExport) data.SetSheetCount(madata::kExport);
    // Stored values throughout, nothing re-evaluated: the formulas of the data and report
    // books read workbooks the file does not carry.
    for (int sheet : {madata::kData, madata::kControls, madata::kChecks}) {
        data.FreezeValues(sheet, 1, 1, cf::kFrozenRows, cf::kFrozenCols);
        data.SetActiveSheet(sheet);
        data.SetSelection(1, 1, 1, 1);
    }

    // Each report sheet's block goes over as the values (and formats) it shows.
    const int widthSheet = report.ActiveSheet();  // the sheet the report was loaded on
    data.SetActiveSheet(madata::kExport);
    for (int i = 1; i <= cf::kReports; ++i) {
        report.FreezeValues(i, 1, 1, cf::kReportRows, cf::kReportCols);
        const int top = cf::StackRow(i);
        data.CopyRangeFrom(madata::kExport, top, 1, top + cf::kReportRows - 1, cf::kReportCols, report, i, 1, 1,
                           cf::kReportRows, cf::kReportCols);
    }
    report.SetActiveSheet(widthSheet);
    for (int c = 1; c <= cf::kReportCols; ++c) data.SetColWidth(c, c, report.ColWidth(c));
    data.FreezeValues(madata::kExport, 1, 1, cf::kStackLastRow, cf::kReportCols);
    data.SetSelection(1, 1, 1, 1);
    data.SetActiveSheet(madata::kData);

    if (dravel) {
        // Zero statistics of the rolling months print as blanks; text is left alone.
        const int row = madata::YearDaysLine.row;
        for (int c = madata::ma::Manual; c <= madata::kNewestRollingCol; ++c) {
            const Value v = data.CellValue(madata::kData, row, c);
            if (v.IsNumber() && v.number == 0) data.SetCellText(madata::kData, row, c, "");
        }
    }
    data.SetSelection(1, 1, 1, 1);
}

void MakeConsolidationFile(Book& data, Book& report, const std::string& templatePath, bool dravel) {
    SetBusyText(" Exporting consolidation as Corvanel Consolidation file - please wait...   ");
    SetBusyProgress(30);
    report.ReadFile(templatePath);
    // The template's figures read the consolidated data book, saved or not.
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    SetBusyProgress(40);
    LayConsolidationFile(data, report, dravel);
    report.BindExternal("madata.vts", nullptr);
    SetBusyProgress(90);
}

void ExportConsolidationFile(Corvanel&) {
    SessionState& s = Session();
    SavedSite saved;
    // Books of this export alone: the main window's stay as they are.
    Book MaParam, MaDate, MaCons, MaData, MaReport;
    std::optional<ExportFile> file;
    bool sites = true;
    if (!BuildExport(
            [&] {
                MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
                s.SiteRowCount = static_cast<int>(CellNumber(MaParam, maparam::SiteRows));
                // Without an active site there is no consolidation to lay out.
                sites = ActiveSiteRows(MaParam) != 0;
                if (sites)
                    file = PickConsolidationPath(MaParam, MaDate, ".vts", PathPickerMode::ExportConsolidatedFile);
            },
            false, "consolidation"))
        return;
    if (!sites) {
        Tell("There is no active site to consolidate - there is nothing to export", Icon::Exclamation);
        return;
    }
    if (!file) return;

    BeginBusy();
    if (!BuildExport([&] {
            BuildSteps steps;
            steps.consLoadedProgress = -1;
            steps.siteTextEnd = " files - please wait...   ";
            steps.buildingText = "  Building consolidation - please wait...   ";
            steps.buildingProgress = 10;
            steps.copiedProgress = 20;
            steps.readDates = false;
            steps.loadTemplate = false;
            steps.finalProgress = -1;
            BuildConsolidation(ConsolidationBooks{MaParam, MaCons, MaData, MaReport}, steps);
            MakeConsolidationFile(MaData, MaReport, s.RootFolder + "mareport.vts", s.LayoutGroup == Layout::Dravel);
        }, true, "consolidation"))
        return;
    FinishExport(*file, [&](const std::string& path) { MaData.WriteFile(path, FileType::Workbook); },
                 "The Corvanel consolidation file has been saved as - ", true, 90);
}

}  // namespace corvanel
