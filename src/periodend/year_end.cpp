// The year end's frame: the questions, the backup, the site loop and the company's new year.
#include "periodend/year_end.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "periodend/backup_set.h"
#include "periodend/month_end_context.h"
#include "periodend/month_end_sites.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

// Carries one year end for the whole company from the first question to a single commit. YearEnd
// holds the company lock and calls Run, which checks that the year end is due, has SecureData make
// the copies, and passes the new year's captions from ReadInput to YearEndSite for each active
// site. The sites' books and the two company books gather in one FileSet, so an exception before
// Commit leaves the live files alone. Run reports its progress through `where` and `secured`, from
// which YearEnd words the stop message.
constexpr char kTitle[] = "Year End";

// The converted answer is also left in the session, but the callers here decide on the raw value
// returned.
int Ask(const std::string& text, const char* title, Buttons buttons, Icon icon, int defaultButton) {
    const int answer = TheDialogs().Msg(text, title, buttons, icon, defaultButton);
    Session().Answer = AsAnswer(answer);
    return answer;
}

// False when the run must end: the backup was cancelled or did not complete. `secured`
// tells what it wrote, for a run that fails later.
bool SecureData(const PeriodEndBooks& books, const PeriodEndServices& services,
                std::string& secured) {
    SessionState& s = Session();
    if (s.NoMonthEndBackup) {
        Ask("PLEASE NOTE - You have chosen not to back-up files to floppy disk!  You must take "
            "alternative steps to back-up Corvanel - if you do not then Ostrevy Computer Services "
            "can accept no responsibility for any future loss of data due to back-ups being "
            "unavailable. If you want to re-instate back-up to floppy disk please call Ostrevy "
            "Computer Services",
            "Year-End", Buttons::OK, Icon::Exclamation, 1);
        // Every active site gets its copies: the year end rewrites them all.
        if (CellEntry(books.MaParam, maparam::BackupToHardDisk) != "Y") return true;
        // Completes YearEnd's stop message. It is set before the copying begins, so an exception
        // in the middle of the copies already finds it filled.
        secured = "the safety copies made before it have been kept";
        std::vector<std::string> failed;
        // A failed copy does not stop the loop: the failures of all the sites are collected and
        // reported together, and a single one ends the run.
        for (const PeriodEndSite& site : ActiveSites(books.MaParam, s.CompanyFolder, s.SiteRowCount)) {
            const std::vector<std::string> more = MakeBakCopies(s.CompanyFolder, site.folder);
            failed.insert(failed.end(), more.begin(), more.end());
        }
        if (failed.empty()) return true;
        ReportFailedCopies(failed, kTitle, "year end");
        return false;
    }
    // With no backup service supplied there is nothing to secure the data with, so the run ends
    // here.
    if (!services.BackupData) return false;
    const BackupOutcome outcome = services.BackupData(BackupOccasion::Ordinary);
    // Set whatever the outcome, and after the call, so that LastFolder is read as the backup left
    // it.
    secured = "the backup made before it (into " + s.LastFolder + ") has been kept";
    return outcome == BackupOutcome::Completed && !s.BackupFailed;
}

// Expects `date` already moved to period 1 of the new year and recalculated, since the captions
// and day counts are taken as they stand.
YearEndInput ReadInput(const Book& date, Layout layoutGroup, bool change) {
    const SessionState& s = Session();
    YearEndInput in;
    in.layoutGroup = layoutGroup;
    in.newCaption = CellText(date, madate::PeriodCaption);
    for (int i = 0; i <= 12; ++i) in.rollingCaptions.push_back(CellValue(date, madate::RollingLabel(i)));
    in.daysInMonth = CellNumber(date, madate::DaysInMonth);
    in.daysToDate = CellNumber(date, madate::DaysToMonthEnd);
    in.change = change;
    if (change) {
        // Only a change of year end uses these two. Throwing here stops the run before a site is
        // processed, rather than realigning history by a meaningless shift.
        if (s.PeriodShift < 0 || s.PeriodShift > 11 || s.ColumnNumber < 1 || s.ColumnNumber > 12)
            throw std::runtime_error("the new first period of the financial year is not known");
        in.shift = s.PeriodShift;
        for (int p = 1; p <= 12; ++p) in.monthNames.push_back(CellText(date, madate::PeriodWord(p)));
    }
    return in;
}

// The run from its questions to the commit. False when it ended before anything changed.
bool Run(const PeriodEndBooks& books, const PeriodEndServices& services, bool change,
         std::string& where, std::string& secured) {
    SessionState& s = Session();
    // A change of year end starts from the prepared newmadate.vts, yet the result is staged below
    // as madate.vts, so the new calendar replaces the live one only at the commit.
    const std::string dateFile = s.CompanyFolder + (change ? "newmadate.vts" : "madate.vts");
    ReadWorkbook(books.MaDate, dateFile);
    const std::string yearLabel = CellText(books.MaDate, madate::FinancialYear);
    const double year = CellNumber(books.MaDate, madate::FirstYear);
    ReadWorkbook(books.MaParam, s.CompanyFolder + "maparam.vts");
    // ActiveSites takes this count, both in SecureData and in the site loop, so it must be set
    // before either.
    s.SiteRowCount = static_cast<int>(CellNumber(books.MaParam, maparam::SiteRows));
    // Another window may still offer the item: a year end that is not due would roll the
    // empty current year over last year's.
    if (!change && CellEntry(books.MaParam, maparam::YearEndDue) != "Y") {
        if (services.EnableYearEnd) services.EnableYearEnd(false);
        Ask("The year end is not due - it follows the month end of the last period of the "
            "financial year.",
            kTitle, Buttons::OK, Icon::Exclamation, 1);
        return false;
    }

    if (Ask("Before processing the Year End for " + yearLabel +
                " you should Import Budgets for each site, although you can still import the "
                "budgets after the Year End has been completed - click [OK] to continue with Year "
                "End or [Cancel] so that you can Import Budgets",
            kTitle, Buttons::OKCancel, Icon::Exclamation, 2) != AnswerOK)
        return false;
    // The data is secured before the final confirmation, so a Cancel at the next question leaves
    // the copies made but the company's figures untouched.
    if (!SecureData(books, services, secured)) return false;
    if (Ask("Close Year End for " + yearLabel + "? - Cancel will abort year end process", kTitle,
            Buttons::OKCancel, Icon::Exclamation, 2) != AnswerOK)
        return false;

    // The backup reloads both books; the run works on the files as they stand.
    ReadWorkbook(books.MaDate, dateFile);
    ReadWorkbook(books.MaParam, s.CompanyFolder + "maparam.vts");
    // `year` was read before the backup, so a first year of 2023 becomes 2024 here. The
    // recalculation must follow both cells and precede ReadInput, which would otherwise pick up
    // formula results of the old year.
    SetCellNumber(books.MaDate, madate::CurrentPeriod, 1);
    SetCellNumber(books.MaDate, madate::FirstYear, year + 1);
    books.MaDate.Recalc();

    BeginBusy();
    const YearEndInput in = ReadInput(books.MaDate, s.LayoutGroup, change);
    // Holds the staged books of all the sites until Commit; leaving the loop by an exception means
    // none of them is put in place.
    FileSet files;
    for (const PeriodEndSite& site : ActiveSites(books.MaParam, s.CompanyFolder, s.SiteRowCount)) {
        // The session follows the site being processed; YearEnd puts the user's own site back
        // afterwards.
        s.SiteFolder = site.folder;
        s.SiteName = site.name;
        where = site.name;
        SetBusyText("  Processing year end for " + site.name + " - please wait...  ");
        YearEndSite(in, site.folder, site.name, books.MaDbase, books.MaData, books.MaHist,
                    books.MaReport, files, SetBusyProgress);
    }
    where.clear();
    // Goes in after ReadInput has taken its captions and month names, so the sites are processed
    // with the values the file held before this cell changed.
    if (change) SetCellNumber(books.MaDate, madate::FirstMonth, s.ColumnNumber);
    books.MaDate.Recalc();
    files.StageBook(books.MaDate, s.CompanyFolder + "madate.vts");
    // This flag is what refuses a second ordinary year end, so it is staged with the figures and
    // changes in the same commit.
    SetCellEntry(books.MaParam, maparam::YearEndDue, "N");
    files.StageBook(books.MaParam, s.CompanyFolder + "maparam.vts");
    files.Commit();
    s.PeriodText = CellText(books.MaDate, madate::PeriodCaption);
    return true;
}

}  // namespace

void YearEnd(const PeriodEndBooks& books, const PeriodEndServices& services) {
    SessionState& s = Session();
    const std::string savedFolder = s.SiteFolder, savedName = s.SiteName;
    const bool change = s.ChangingYearEnd;
    std::string where, failure, secured;
    bool done = false;
    // Declared outside the try block, so the lock is still held while the books are read back
    // after a failure.
    CompanyLock lock;
    // A refused lock leaves `done` false and `failure` empty, which then takes the same path as a
    // Cancel.
    if (TakeCompanyLock(lock, s.CompanyFolder, change ? "Change Year End" : "Year End", kTitle)) {
        try {
            done = Run(books, services, change, where, secured);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (done) {
        if (services.EnableYearEnd) services.EnableYearEnd(false);
        s.ChangingYearEnd = false;
    }
    // Still set only when a change of year end was refused, cancelled or failed: its prepared file
    // is dropped. The error code keeps a file that cannot be removed from throwing.
    if (s.ChangingYearEnd) {
        std::error_code ec;
        std::filesystem::remove(s.CompanyFolder + "newmadate.vts", ec);
    }
    // Runs however the run ended, even before BeginBusy was reached, and ahead of the stop
    // message.
    EndBusy();
    s.SiteFolder = savedFolder;
    s.SiteName = savedName;
    if (!failure.empty()) {
        // Back to what is on disk, which nothing of this run has changed.
        try {
            // The books in memory may already hold period 1 of the new year. An error in reading
            // them back is swallowed so that the original failure is still reported.
            ReadWorkbook(books.MaDate, s.CompanyFolder + "madate.vts");
            ReadWorkbook(books.MaParam, s.CompanyFolder + "maparam.vts");
        } catch (...) {
        }
        // `where` is empty when the failure came outside the site loop, and then no site is named.
        const std::string site = where.empty() ? "" : " (site " + where + ")";
        Ask("Year end was stopped" + site + ": " + failure +
                (secured.empty() ? " - no file of the company has been changed."
                                 : " - no figure of the company has been rolled; " + secured + "."),
            kTitle, Buttons::OK, Icon::Critical, 1);
    }
    // Reached on every path. After a completed run the cell holds N, so false is passed.
    if (services.ShowPeriod) services.ShowPeriod(CellEntry(books.MaParam, maparam::YearEndDue) == "Y");
}

}  // namespace corvanel
