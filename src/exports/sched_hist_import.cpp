/*
 * Replaces a site's SH month figures with those of a picked workbook and recalculates the books
 * that depend on them. After the confirmation and the file picker the command takes the company
 * lock; Build then changes the books in memory and stages them in a FileSet, which one Commit puts
 * in place. An exception from Build skips Commit, and the handlers end the busy display before
 * they show a message. The picked path and the folders reach Build through the session.
 */
#include "exports/sched_hist_import.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "exports/hist_transfer.h"
#include "mapping/import_check.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/file_set.h"
#include "session/busy.h"
#include "session/find_file.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"

namespace corvanel::exports {

namespace {

constexpr int kFirstRow = 5, kLastRow = 6000;  // SH rows taken from the file
constexpr int kFirstMonthCol = 5, kLastMonthCol = 16;  // E:P of the file
// The closing true lets CheckImportFile accept the program's own schedule history export, even
// when its months are all empty.
constexpr ImportLayout kLayout{"schedule history", 1, kFirstRow, kFirstMonthCol, kLastRow, kLastMonthCol, true};

// Builds the site's new workbooks in memory and stages them; nothing is renamed into place
// until every one of them is ready.
void Build(const ScheduleHistoryImportBooks& b, bool lastYear, FileSet& files) {
    SessionState& s = Session();
    const std::string picked = LocalPath(s.PickedPath);
    if (!lastYear) {
        b.Temp.ReadFile(picked);
        // Checked before any figure is pasted: a refused file throws here, with nothing staged
        // yet.
        CheckImportFile(b.Temp, picked, kLayout);
        b.MaData.ReadFile(s.SiteFolder + "madata.vts");
        PasteFigures(b.Temp, 1, kFirstRow, kFirstMonthCol, kLastRow, kLastMonthCol, b.MaData,
                     madata::kData, kFirstRow, madata::kFirstMonthTotalCol);
        SetBusyProgress(30);
    } else {
        b.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        const double period = CellNumber(b.MaDate, madate::CurrentPeriod);
        // The range test is negated so that NaN fails it too; 0 and 13 fail the range, 6.5 fails
        // the floor comparison.
        if (!(period >= 1 && period <= 12) || period != std::floor(period))
            throw std::runtime_error("the current period in madate.vts is not a month from 1 to 12");
        s.PeriodNumber = static_cast<int>(period);
        b.Temp.ReadFile(picked);
        CheckImportFile(b.Temp, picked, kLayout);
        b.MaHist.ReadFile(s.SiteFolder + "mahist.vts");
        PasteFigures(b.Temp, 1, kFirstRow, kFirstMonthCol, kLastRow, kLastMonthCol, b.MaHist,
                     mahist::kLastYear, kFirstRow, mahist::kFirstScheduleMonthCol);
        SetBusyProgress(30);
        // Recalculated before it is staged and before its columns are copied below, so both take
        // in the pasted figures.
        b.MaHist.Recalc();
        files.StageBook(b.MaHist, s.SiteFolder + "mahist.vts");
        SetBusyProgress(60);
        b.MaData.ReadFile(s.SiteFolder + "madata.vts");
        // Last year's same month and the month before it (column 33 for the month before
        // period 1, which holds nothing).
        const int same = mahist::ScheduleMonthCol(s.PeriodNumber);
        // These copies come before the MaData.Recalc() below, so that it works with the new
        // comparison figures.
        b.MaData.CopyRangeFrom(madata::kData, kFirstRow, madata::sh::LastYear, kLastRow,
                               madata::sh::LastYear, b.MaHist, mahist::kLastYear, kFirstRow,
                               same, kLastRow, same);
        b.MaData.CopyRangeFrom(madata::kData, kFirstRow, madata::sh::LastYearBefore, kLastRow,
                               madata::sh::LastYearBefore, b.MaHist, mahist::kLastYear,
                               kFirstRow, same - 1, kLastRow, same - 1);
    }
    b.MaData.Recalc();
    files.StageBook(b.MaData, s.SiteFolder + "madata.vts");
    SetBusyProgress(60);
    b.MaReport.ReadFile(s.SiteFolder + "mareport.vts");
    // The report must calculate from the MaData in memory: madata.vts on disk keeps the old
    // figures until Commit.
    b.MaReport.BindExternal("madata.vts", &b.MaData);
    try {
        b.MaReport.Recalc();
    } catch (...) {
        // MaReport belongs to the caller and outlives this call, so the binding is undone on
        // failure as well, and the exception then goes on to the command's handlers.
        b.MaReport.BindExternal("madata.vts", nullptr);
        throw;
    }
    b.MaReport.BindExternal("madata.vts", nullptr);
    files.StageBook(b.MaReport, s.SiteFolder + "mareport.vts");
}

}  // namespace

void ImportScheduleHistory(const ScheduleHistoryImportBooks& books, bool lastYear,
                           QWidget* parent) {
    SessionState& s = Session();
    const std::string which = lastYear ? "last year" : "the current year";
    if (!Confirmed("Are you sure you want to import the schedule history for " + which +
                       "? - This will overwrite any existing history",
                   "Import Schedule History"))
        return;
    s.BusyText = "  Importing schedule history - please wait...   ";
    if (!FilePicked(parent, FilePickerMode::ImportScheduleHistory)) return;

    // Declared at function level, outside the try block, so the lock object outlives both Build
    // and Commit.
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Import Schedule History", "Import Schedule History"))
        return;
    BeginBusy();
    SetBusyText(s.BusyText);
    SetBusyProgress(5);
    try {
        FileSet files;
        Build(books, lastYear, files);
        files.Commit();
    } catch (const ImportRefused& e) {
        EndBusy();
        // A refusal carries its own text, naming the file and the reason, so it is shown as it
        // stands.
        Tell(e.what(), "Import Error", true);
        return;
    } catch (const std::exception&) {
        EndBusy();
        Tell("Import was unsuccessful! Please check path of import file", "Import Error", true);
        return;
    }
    SetBusyProgress(100);
    EndBusy();
}

}  // namespace corvanel::exports
