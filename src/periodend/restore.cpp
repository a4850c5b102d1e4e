#include "periodend/restore.h"

#include <exception>
#include <string>

#include "periodend/restore_options.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel {

RestoreResult RestoreData(Corvanel& w) {
    SessionState& s = Session();
    // The rebuild after the restore belongs to the same run.
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Restore", "Restore Error")) return RestoreResult::Cancelled;
    try {
        w.MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
        // The period as on disk: another command may have left the window's book empty or
        // half changed.
        w.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
    } catch (const std::exception& e) {
        TheDialogs().Msg(ShownPaths(std::string("Restore was unsuccessful!\n\n") + e.what()), "Restore Error",
                         Buttons::OK, Icon::Exclamation);
        return RestoreResult::Cancelled;
    }
    s.SiteRowCount = static_cast<int>(CellNumber(w.MaParam, maparam::SiteRows));
    s.PeriodText = CellText(w.MaDate, madate::PeriodCaption);
    s.PeriodNumber = static_cast<int>(CellNumber(w.MaDate, madate::CurrentPeriod));
    s.LastFolder = CellText(w.MaParam, maparam::BackupFolder);
    if (s.LastFolder == "A:\\" || s.LastFolder == "a:\\")
        TheDialogs().Msg("The default backup folder is A:\\ - please insert the first floppy disk of "
                         "the backup set in the 'A' drive before continuing",
                         "Restore", Buttons::OK, Icon::None);

    // A folder that cannot be listed (no medium, no such folder) is said before the window.
    while (!s.LastFolder.empty() && !RestoreWindow::Archives(s.LastFolder)) {
        const int answer = TheDialogs().Msg(
            ShownPaths("The default path in utilities settings - " + s.LastFolder +
                       " - is not accessible!  There may be no media in the drive - insert media and re-try"),
            "Drive Error", Buttons::RetryCancel, Icon::Exclamation);
        s.Answer = AsAnswer(answer);
        if (answer != AnswerRetry) {
            s.LastFolder = "C:\\";
            return RestoreResult::Cancelled;
        }
    }

    Book temp2, backup;
    RestoreWindow window(
        {w.Temp, temp2, w.MaParam, w.MaDbase, w.MaHead, w.MaData, w.MaHist, backup, w.MaReport},
        &w);
    TheDialogs().ShowModal(window);
    if (window.Result() != RestoreResult::Restored) return window.Result();

    // The restore has rebuilt every site it restored, for the restored period, before it
    // committed: the sites' data and report workbooks on disk already match their history.
    try {
        w.Temp.ReadFile(s.CompanyFolder + "maparam.vts");
        w.MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
        w.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
    } catch (const std::exception& e) {
        TheDialogs().Msg(ShownPaths(e.what()), "Restore Error", Buttons::OK, Icon::Exclamation);
        return RestoreResult::Restored;
    }
    s.PeriodText = CellText(w.MaDate, madate::PeriodCaption);
    s.PeriodNumber = static_cast<int>(CellNumber(w.MaDate, madate::CurrentPeriod));
    s.SiteName = CellText(w.MaParam, maparam::SiteTable.Name(s.SiteNumber));
    w.ShowActiveCompany();
    w.ShowPeriod(CellText(w.Temp, maparam::YearEndDue) == "Y");
    return RestoreResult::Restored;
}

}  // namespace corvanel
