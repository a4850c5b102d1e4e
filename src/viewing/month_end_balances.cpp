/*
 * Prints the nominal balances of each active site in the company's site table.
 * PrintNominalBalances puts each site's folder and name into the session in turn, because
 * PrintSite reads them from there, and puts the saved ones back at the end or on an exception.
 * PrintSite arranges the sheet in the loaded copy of madbase.vts and does not save it.
 */
#include "viewing/month_end_balances.h"

#include <QString>

#include <string>

#include "platform/book.h"
#include "platform/paths.h"
#include "platform/print_sheet.h"
#include "session/data_title.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "viewing/nominal_report.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

// If a step throws after BeginBusy, the EndBusy here is not reached; the caller's catch makes that
// call.
void PrintSite(const Book& param, Book& db) {
    SessionState& s = Session();
    using namespace nomreport;
    namespace rec = madbase::rec;
    using madbase::kFirstRecordRow;
    using madbase::kRecords;
    db.ReadFile(s.SiteFolder + "madbase.vts");
    const int lastRow = Prepare(db, s.LayoutGroup == Layout::Standard);
    BeginBusy();
    SetBusyText("  Sorting " + s.SiteName + " nominal records - please wait...   ");
    SetBusyProgress(5);
    // Sorting comes first, since the lines and hidden rows that follow go by row position.
    SortByMaCode(db, lastRow, false, 25);
    DrawLines(db, kFirstRecordRow, lastRow, 0, 0);
    SetBusyProgress(50);
    db.SetSelection(kFirstRecordRow, kFirstCol, lastRow, kFirstCol);
    db.SetAlignment(HAlign::Left, false, VAlign::Bottom);
    HideZeroRows(db, kFirstRecordRow, lastRow);
    SetBusyProgress(80);

    // Leaves one blank row: records ending in row 40 put the totals in row 42.
    const int totals = lastRow + 2;
    db.SetCellEntry(kRecords, totals, rec::Description, "Totals");
    const struct {
        int col;
        workbooks::Cell total;
    } kTotals[] = {{rec::Balance, madbase::BalancesTotal},
                   {rec::Journal, madbase::JournalsTotal},
                   {rec::BalanceToDate, madbase::ToDateTotal},
                   {rec::Check, madbase::ChecksTotal}};
    for (const auto& t : kTotals) db.SetCellNumber(kRecords, totals, t.col, CellNumber(db, t.total));
    // Column N and row 5 are written out here and must stay in step with rec::MonthMovement and
    // kFirstRecordRow.
    db.SetCellEntry(kRecords, totals, rec::MonthMovement, "=SUM(N5:N" + std::to_string(lastRow) + ")");
    const bool monthBalances = CellText(param, maparam::ShowMonthBalances) == "Y";
    if (monthBalances) MonthColumns(db, madbase::kLastRecordRow);
    db.SetSelection(kFirstRecordRow, kFirstCol, totals, LastCol(monthBalances));

    SetBusyText("  Printing " + s.SiteName + " nominal balances - please wait...   ");
    SetCellText(db, madbase::RecordsTitle, DataTitle(s.CompanyName, s.SiteName));
    SetCellText(db, madbase::RecordsSubtitle, "Nominal Database Balances for " + s.PeriodText);
    // Landscape needs an explicit "Y", while composite reporting is on unless the setting is "N",
    // so an empty cell counts as on.
    PageSetup(db, CellNumber(param, maparam::NominalFontSize),
              CellText(param, maparam::PrintLandscape) == "Y",
              CellText(param, maparam::CompositeReporting) != "N");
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
        s.SiteRowCount = static_cast<int>(CellNumber(maParam, maparam::SiteRows));
        s.ImportFilePath = CellText(maParam, maparam::ImportFile);
        // The counter is the session's own; after three rows it is left at 4.
        for (s.SiteIndex = 1; s.SiteIndex <= s.SiteRowCount; ++s.SiteIndex) {
            const int n = s.SiteIndex;
            // Anything but "Y", an empty cell included, skips the site.
            if (CellEntry(maParam, maparam::SiteTable.Active(n)) != "Y") continue;
            s.SiteFolder = JoinStored(s.CompanyFolder, CellEntry(maParam, maparam::SiteTable.Folder(n)));
            s.SiteName = CellEntry(maParam, maparam::SiteTable.Name(n));
            PrintSite(maParam, maDbase);
        }
    } catch (...) {
        // Restored before rethrowing, so the session does not stay on the site that failed.
        s.SiteFolder = s.SavedSiteFolder;
        s.SiteName = s.SavedSiteName;
        EndBusy();
        throw;
    }
    s.SiteFolder = s.SavedSiteFolder;
    s.SiteName = s.SavedSiteName;
}

}  // namespace corvanel
