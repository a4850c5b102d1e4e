#include "exports/export_cons.h"

#include <stdexcept>

#include "exports/export_dest.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/mareport.h"

namespace corvanel::exports {

namespace {

constexpr int kBlockRows = 200, kBlockCols = 50;     // Excel consolidation file
constexpr int kDataRows = 6100, kDataCols = 50;      // frozen part of madata sheets 1-3
constexpr int kPageRows = 499, kPageCols = 100;      // one report page on sheet 4
constexpr int kPageStep = 500;
constexpr int kExportRows = 13684;
constexpr int kDravelZeroRow = 2950, kDravelFirstCol = 10, kDravelLastCol = 57;

void NeedSheets(const Book& book, int count, const char* file) {
    if (book.SheetCount() < count)
        throw std::runtime_error(std::string("The workbook ") + file + " has " + std::to_string(book.SheetCount()) +
                                 " sheets; the export needs " + std::to_string(count));
}

}  // namespace

void BuildExcelConsolidation(Book& report, Book& out) {
    NeedSheets(report, mareport::kSheets, "mareport.vts");
    out.NewBook();
    out.SetActiveSheet(1);
    // The report's formulas read the site's data workbook by name, unbound here: the values
    // they hold are what the printed report shows.
    auto place = [&](int sheet, int block, int col) {
        out.CopyValuesFrom(1, kBlockRows * block - kBlockRows + 1, col, report, sheet, 1, 1, kBlockRows, kBlockCols);
    };
    for (int k = 1; k <= mareport::kReportSheets; ++k) place(k, k, 1);
    for (int s = 1; s <= mareport::kSchedules; ++s) place(mareport::ScheduleSheet(s), s, kBlockCols + 1);
    out.FitColWidths(2, 1, 6000, 2 * kBlockCols);
    out.SetSelection(1, 1, 1, 1);
}

void BuildConsolidationFile(Book& data, Book& report, bool dravel) {
    NeedSheets(report, mareport::kReportSheets, "mareport.vts");
    if (data.SheetCount() < madata::kExport) data.SetSheetCount(madata::kExport);
    for (int sheet : {madata::kData, madata::kControls, madata::kChecks}) {
        data.FreezeValues(sheet, 1, 1, kDataRows, kDataCols);
        data.SetActiveSheet(sheet);
        data.SetSelection(1, 1, 1, 1);
    }
    const int widthSheet = report.ActiveSheet();  // the sheet the report was saved on
    data.SetActiveSheet(madata::kExport);
    for (int i = 1; i <= mareport::kReportSheets; ++i) {
        // The report's formulas read the site's data workbook by name; their stored values
        // are what the page shows, so the page is taken as values (formats with them).
        report.FreezeValues(i, 1, 1, kPageRows, kPageCols);
        const int top = kPageStep * i - kPageStep + 1;
        data.CopyRangeFrom(madata::kExport, top, 1, top + kPageRows - 1, kPageCols, report, i, 1, 1, kPageRows, kPageCols);
    }
    report.SetActiveSheet(widthSheet);
    for (int c = 1; c <= kPageCols; ++c) data.SetColWidth(c, c, report.ColWidth(c));
    data.FreezeValues(madata::kExport, 1, 1, kExportRows, kPageCols);
    data.SetSelection(1, 1, 1, 1);
    data.SetActiveSheet(madata::kData);
    if (dravel)
        for (int c = kDravelFirstCol; c <= kDravelLastCol; ++c)
            if (data.CellNumber(madata::kData, kDravelZeroRow, c) == 0) data.SetCellText(madata::kData, kDravelZeroRow, c, "");
    data.SetSelection(1, 1, 1, 1);
}

void ExportExcelCons(Corvanel& w) {
    // Scratch books of this export alone: the main window's stay as they are.
    Book MaDate, MaParam, MaReport, Temp;
    SessionState& s = Session();
    if (!NameExport(MaParam, MaDate, {"ExCons.xlsx", "ExCons.xlsx"})) return;
    const auto file = PickExportPath("ExportExcelFile", &w);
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
    const auto file = PickExportPath("ExportCorvFile", &w);
    if (!file) return;
    BeginExportBusy(" Exporting accounts as Corvanel file - please wait...   ");
    if (!BuildExport([&] {
            MaData.ReadFile(s.SiteFolder + "madata.vts");
            SetBusyProgress(40);
            MaReport.ReadFile(s.SiteFolder + "mareport.vts");
            BuildConsolidationFile(MaData, MaReport, s.LayoutGroup == "Dravel");
        }))
        return;
    SetBusyProgress(90);
    FinishExport(*file, [&](const std::string& path) { MaData.WriteFile(path, FileType::Workbook); },
                 "The Corvanel consolidation file has been saved as - ", true, 90);
}

}  // namespace corvanel::exports
