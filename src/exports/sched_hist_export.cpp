/*
 * Writes the SH lines' texts, codes and monthly figures to a new Excel file. The command settles
 * the file name and then the path, and either step can end it before the build starts. The build
 * fills Temp from the site's workbooks, and Temp is saved to the chosen path only once that has
 * succeeded. The site folder comes from the session, so the session must already stand on the site
 * to be exported.
 */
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

void BuildScheduleHistoryWorkbook(const ScheduleHistoryExportBooks& b, bool lastYear) {
    SessionState& s = Session();
    // Only last year's figures need mahist.vts; madata.vts is read either way, since texts, codes
    // and captions come from it.
    if (lastYear) b.MaHist.ReadFile(s.SiteFolder + "mahist.vts");
    b.MaData.ReadFile(s.SiteFolder + "madata.vts");
    SetBusyProgress(40);
    Book& out = b.Temp;
    out.NewBook();
    out.SetActiveSheet(1);
    // Formats with the cells, then the values the site's workbooks hold: their formulas read
    // sheets and workbooks the export does not carry.
    auto place = [&](int col, const Book& src, int sheet, int c1, int c2) {
        // The target's last column follows from the source width: twelve months placed at column 5
        // end at 5 + 11 = 16, column P.
        out.CopyRangeFrom(1, 1, col, kLastRow, col + c2 - c1, src, sheet, 1, c1, kLastRow, c2);
        out.CopyValuesFrom(1, 1, col, src, sheet, 1, c1, kLastRow, c2);
    };
    place(1, b.MaData, madata::kData, madata::sh::Text, madata::sh::Code);
    if (lastYear)
        place(kFirstMonthCol, b.MaHist, mahist::kLastYear, mahist::kFirstScheduleMonthCol,
              mahist::kLastScheduleMonthCol);
    else
        place(kFirstMonthCol, b.MaData, madata::kData, madata::kFirstMonthTotalCol, madata::kLastMonthTotalCol);
    // The month captions always come from the data workbook.
    const workbooks::Cell caption = madata::MonthCaption(1);
    // For last year this replaces what the caption row brought from mahist.vts, so it must come
    // after the months are placed.
    out.CopyValuesFrom(1, caption.row, kFirstMonthCol, b.MaData, madata::kData, caption.row,
                       madata::kFirstMonthTotalCol, caption.row, madata::kLastMonthTotalCol);
    out.SetSelection(1, 1, 1, 1);
    out.SetColWidth(1, 1, kTextColWidth);
}

void ExportScheduleHistory(const ScheduleHistoryExportBooks& b, bool lastYear, QWidget* parent) {
    const std::string part = lastYear ? "Last Year Schedule Data.xlsx" : "Current Year Schedule Data.xlsx";
    bool named = false;
    if (!BuildExport(
            [&] {
                // The site number goes directly before the fixed part: "12" gives "12Last Year
                // Schedule Data.xlsx".
                named = NameExport(b.MaParam, b.MaDate,
                                   {part, "", kSiteNoRefusal, [&](const std::string& siteNo) { return siteNo + part; }});
            },
            false, "schedule history"))
        return;
    if (!named) return;
    const auto file = PickExportPath(lastYear ? PathPickerMode::ExportScheduleHistoryLastYear
                                                : PathPickerMode::ExportScheduleHistoryCurrentYear,
                                       parent);
    // Without a path the command ends here, before the busy display starts and Temp is rebuilt.
    if (!file) return;
    BeginExportBusy(lastYear
                        ? " Exporting schedule history for last year as Excel file - please wait...   "
                        : " Exporting schedule history for current year as Excel file - please wait...   ");
    if (!BuildExport([&] { BuildScheduleHistoryWorkbook(b, lastYear); }, true, "schedule history")) return;
    SetBusyProgress(90);
    FinishExport(*file, [&](const std::string& path) { b.Temp.WriteFile(path, FileType::Excel); },
                 "The Excel file has been saved as - ", true, 90);
}

}  // namespace corvanel::exports
