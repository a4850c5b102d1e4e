#include "exports/sched_hist_export.h"

#include <exception>
#include <string>

#include "exports/export_dest.h"
#include "exports/hist_transfer.h"
#include "platform/book.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"

namespace corvanel::exports {

namespace {

constexpr int kLastRow = 6000;  // SH rows exported; 6001-6100 stay behind
constexpr int kFirstMonthCol = 5, kLastMonthCol = 16;  // E:P of the export
constexpr int kTextColWidth = 10240;                   // 40 characters

}  // namespace

void BuildScheduleHistoryWorkbook(const SchedExportBooks& b, bool lastYear) {
    SessionState& s = Session();
    if (lastYear) b.MaHist.ReadFile(s.SiteFolder + "mahist.vts");
    b.MaData.ReadFile(s.SiteFolder + "madata.vts");
    SetBusyProgress(40);
    Book& out = b.Temp;
    out.NewBook();
    out.SetActiveSheet(1);
    out.CopyRangeFrom(1, 1, 1, kLastRow, 3, *b.MaData.BookHandle(), madata::kData, 1, madata::sh::Text,
                      kLastRow, madata::sh::Code);
    if (lastYear)
        out.CopyRangeFrom(1, 1, kFirstMonthCol, kLastRow, kLastMonthCol, *b.MaHist.BookHandle(),
                          mahist::kLastYear, 1, mahist::kFirstScheduleMonthCol, kLastRow,
                          mahist::kLastScheduleMonthCol);
    else
        out.CopyRangeFrom(1, 1, kFirstMonthCol, kLastRow, kLastMonthCol, *b.MaData.BookHandle(),
                          madata::kData, 1, madata::kFirstMonthTotalCol, kLastRow,
                          madata::kLastMonthTotalCol);
    // The month captions always come from the data workbook, as values.
    b.MaData.SetActiveSheet(madata::kData);
    const workbooks::Cell caption = madata::MonthCaption(1);
    b.MaData.SetSelection(caption.row, madata::kFirstMonthTotalCol, caption.row, madata::kLastMonthTotalCol);
    b.MaData.CopySelection();
    out.SetSelection(caption.row, kFirstMonthCol, caption.row, kLastMonthCol);
    out.PasteValues();
    out.SetSelection(1, 1, 1, 1);
    out.SetColWidth(1, 1, kTextColWidth);
}

void ExportScheduleHistory(const SchedExportBooks& b, bool lastYear, QWidget* parent) {
    SessionState& s = Session();
    const std::string part = lastYear ? "Last Year Schedule Data.xlsx" : "Current Year Schedule Data.xlsx";
    bool named = false;
    try {
        named = NameExport(b.MaParam, b.MaDate,
                           {part, "", kSiteNoRefusal, [&](const std::string& siteNo) { return siteNo + part; }});
    } catch (const std::exception& e) {
        Tell(std::string("The schedule history could not be exported: ") + e.what(), kExportTitle, true);
        return;
    }
    if (!named) return;
    const auto file = PickExportPath(lastYear ? "ExportSchedLyr" : "ExportSchedCur", parent);
    if (!file) return;
    BeginExportBusy(lastYear
                        ? " Exporting schedule history for last year as Excel file - please wait...   "
                        : " Exporting schedule history for current year as Excel file - please wait...   ");
    try {
        BuildScheduleHistoryWorkbook(b, lastYear);
    } catch (const std::exception& e) {
        EndBusy();
        s.FormMode.clear();
        Tell(std::string("The schedule history could not be exported: ") + e.what(), kExportTitle, true);
        return;
    }
    SetBusyProgress(90);
    FinishExport(*file, [&](const std::string& path) { b.Temp.WriteFile(path, FileType::Excel); },
                 "The Excel file has been saved as - ", true, 90);
    s.FormMode.clear();
}

}  // namespace corvanel::exports
