#include "exports/export_cons.h"

#include <stdexcept>

#include "consolidation/cons_file.h"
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

void NeedSheets(const Book& book, int count, const char* file) {
    if (book.SheetCount() < count)
        throw std::runtime_error(std::string("The workbook ") + file + " has " + std::to_string(book.SheetCount()) +
                                 " sheets; the export needs " + std::to_string(count));
}

// Failures before the write: the busy state ends and the user learns what failed.
template <class Fn>
bool Prepare(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        EndBusy();
        Session().Answer = std::to_string(TheDialogs().Msg(std::string("The accounts could not be exported: ") + e.what(),
                                                           kExportTitle, Buttons::OK, Icon::Exclamation));
        return false;
    }
}

}  // namespace

void FreezeRange(Book& book, int row1, int col1, int row2, int col2) {
    Clipboard::Instance().Clear();
    Clipboard::Wait(100);
    book.SetSelection(row1, col1, row2, col2);
    book.CopySelection();
    Clipboard::Wait(100);
    book.SetSelection(row1, col1, row2, col2);
    book.PasteValues();
}

void BuildExcelConsolidation(Book& report, Book& out) {
    NeedSheets(report, mareport::kSheets, "mareport.vts");
    out.NewBook();
    out.SetActiveSheet(1);
    auto place = [&](int sheet, int block, int col) {
        report.SetActiveSheet(sheet);
        Clipboard::Instance().Clear();
        Clipboard::Wait(100);
        report.SetSelection(1, 1, kBlockRows, kBlockCols);
        report.CopySelection();
        Clipboard::Wait(100);
        out.SetSelection(kBlockRows * block - kBlockRows + 1, col, kBlockRows * block, col + kBlockCols - 1);
        out.PasteValues();
    };
    for (int k = 1; k <= mareport::kReportSheets; ++k) place(k, k, 1);
    for (int s = 1; s <= mareport::kSchedules; ++s) place(mareport::ScheduleSheet(s), s, kBlockCols + 1);
    out.FitColWidths(2, 1, 6000, 2 * kBlockCols);
    out.SetSelection(1, 1, 1, 1);
}

void BuildConsolidationFile(Book& data, Book& report, bool dravel) {
    NeedSheets(report, mareport::kReportSheets, "mareport.vts");
    LayConsolidationFile(data, report, dravel);
}

void ExportExcelCons(Corvanel& w) {
    SessionState& s = Session();
    if (!NameExport(w.MaParam, w.MaDate, {"ExCons.xlsx", "ExCons.xlsx"})) return;
    const auto file = PickExportPath("ExportExcelFile", &w);
    if (!file) return;
    BeginExportBusy(" Exporting accounts as Excel consolidation file - please wait...   ");
    if (!Prepare([&] {
            w.MaReport.ReadFile(s.SiteFolder + "mareport.vts");
            SetBusyProgress(40);
            BuildExcelConsolidation(w.MaReport, w.Temp);
        }))
        return;
    SetBusyProgress(90);
    FinishExport(*file, [&](const std::string& path) { w.Temp.WriteFile(path, FileType::Excel); },
                 "The Excel file has been saved as - ", true, 90);
}

void ExportCorvanelFile(Corvanel& w) {
    SessionState& s = Session();
    if (!NameExport(w.MaParam, w.MaDate, {".vts", ".vts"})) return;
    const auto file = PickExportPath("ExportCorvFile", &w);
    if (!file) return;
    BeginExportBusy(" Exporting accounts as Corvanel file - please wait...   ");
    if (!Prepare([&] {
            w.MaData.ReadFile(s.SiteFolder + "madata.vts");
            SetBusyProgress(40);
            w.MaReport.ReadFile(s.SiteFolder + "mareport.vts");
            BuildConsolidationFile(w.MaData, w.MaReport, s.LayoutGroup == "Dravel");
        }))
        return;
    SetBusyProgress(90);
    FinishExport(*file, [&](const std::string& path) { w.MaData.WriteFile(path, FileType::Workbook); },
                 "The Corvanel consolidation file has been saved as - ", true, 90);
}

}  // namespace corvanel::exports
