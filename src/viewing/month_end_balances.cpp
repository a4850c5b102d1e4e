#include "viewing/month_end_balances.h"

#include <QString>

#include <string>

#include "platform/book.h"
#include "platform/paths.h"
#include "platform/print_sheet.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "viewing/nominal_report.h"

namespace corvanel {

namespace {

std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

void PrintSite(const Book& param, Book& db) {
    SessionState& s = Session();
    using namespace nomreport;
    db.ReadFile(s.SiteFolder + "madbase.vts");
    const int lastRow = Prepare(db, s.LayoutGroup == "Standard");
    BeginBusy();
    SetBusyText("  Sorting " + s.SiteName + " nominal records - please wait...   ");
    SetBusyProgress(5);
    SortByMaCode(db, lastRow, false, 25);
    DrawLines(db, kFirstRecord, lastRow, 0, 0);
    SetBusyProgress(50);
    db.SetSelection(kFirstRecord, kFirstCol, lastRow, kFirstCol);
    db.SetAlignment(HAlign::Left, false, VAlign::Bottom);
    HideZeroRows(db, kFirstRecord, lastRow);
    SetBusyProgress(80);

    const int totals = lastRow + 2;
    db.SetCellEntry(kSheet, totals, 6, "Totals");
    for (int i = 0; i < 4; ++i)
        db.SetCellNumber(kSheet, totals, 10 + i, db.CellNumber(kSheet, 4 + i, 19));
    db.SetCellEntry(kSheet, totals, 14, "=SUM(N5:N" + std::to_string(lastRow) + ")");
    const bool monthBalances = param.CellText(1, 39, 2) == "Y";
    if (monthBalances) MonthColumns(db, 16384);
    db.SetSelection(kFirstRecord, kFirstCol, totals, monthBalances ? 14 : 13);

    SetBusyText("  Printing " + s.SiteName + " nominal balances - please wait...   ");
    db.SetCellEntry(kSheet, 1, 5, Upper(s.CompanyName) + " - " + s.SiteName);
    db.SetCellEntry(kSheet, 2, 5, "Nominal Database Balances for " + s.PeriodText);
    PageSetup(db, param.CellNumber(1, 10, 2), param.CellText(1, 40, 2) == "Y",
              param.CellText(1, 37, 2) != "N");
    PrintSheet(db, "Nominal Balances " + s.SiteName);
    SetBusyProgress(100);
    EndBusy();
}

}  // namespace

void PrintNominalBalances(Book& maParam, Book& maDbase) {
    SessionState& s = Session();
    s.SavedSiteFolder = s.SiteFolder;
    s.SavedSiteName = s.SiteName;
    try {
        maParam.ReadFile(s.CompanyFolder + "maparam.vts");
        s.SiteRowCount = static_cast<int>(maParam.CellNumber(1, 91, 2));
        s.ImportFilePath = maParam.CellText(1, 11, 2);
        for (s.SiteIndex = 1; s.SiteIndex <= s.SiteRowCount; ++s.SiteIndex) {
            const int row = 95 + s.SiteIndex;
            if (maParam.CellEntry(1, row, 4) != "Y") continue;
            s.SiteFolder = JoinStored(s.CompanyFolder, maParam.CellEntry(1, row, 3));
            s.SiteName = maParam.CellEntry(1, row, 2);
            PrintSite(maParam, maDbase);
        }
    } catch (...) {
        s.SiteFolder = s.SavedSiteFolder;
        s.SiteName = s.SavedSiteName;
        EndBusy();
        throw;
    }
    s.SiteFolder = s.SavedSiteFolder;
    s.SiteName = s.SavedSiteName;
}

}  // namespace corvanel
