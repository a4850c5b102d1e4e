#include "periodend/month_end.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "periodend/backup_parallel.h"
#include "periodend/backup_set.h"
#include "periodend/month_close.h"
#include "periodend/month_close_ahead.h"
#include "periodend/month_end_context.h"
#include "periodend/month_end_sites.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/long_date.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr char kTitle[] = "Month-End";

int Ask(const std::string& text, Buttons buttons, int defaultButton) {
    const int answer = TheDialogs().Msg(text, kTitle, buttons, Icon::Exclamation, defaultButton);
    Session().Answer = AsAnswer(answer);
    return answer;
}

// The .bak copies of every active site, with the two backup dates, in place of a backup.
// False when a copy could not be made: that is told, no date is written and the month end
// stops before anything is rolled.
bool CopiesInsteadOfBackup(const PeriodEndBooks& books) {
    SessionState& s = Session();
    Ask("PLEASE NOTE - You have chosen not to back-up files to floppy disk!  You must take "
        "alternative steps to back-up Corvanel - if you do not then Ostrevy Computer Services "
        "can accept no responsibility for any future loss of data due to back-ups being "
        "unavailable. If you want to re-instate back-up to floppy disk please call Ostrevy "
        "Computer Services",
        Buttons::OK, 1);
    if (CellEntry(books.MaParam, maparam::BackupToHardDisk) != "Y") return true;
    std::vector<std::string> failed;
    for (const PeriodEndSite& site : ActiveSites(books.MaParam, s.CompanyFolder, s.SiteRowCount)) {
        const std::vector<std::string> more = MakeBakCopies(s.CompanyFolder, site.folder);
        failed.insert(failed.end(), more.begin(), more.end());
    }
    if (!failed.empty()) {
        ReportFailedCopies(failed, kTitle, "month end");
        return false;
    }
    const std::string today = LongDateToday();
    SetCellEntry(books.MaParam, maparam::LastBackupDate, today);
    SetCellEntry(books.MaParam, maparam::LastHardDiskBackupDate, today);
    books.MaParam.WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
    return true;
}

// False when the month end must stop: the backup was cancelled or failed. `secured` tells
// what it wrote, for a roll that fails later.
bool SecureData(const PeriodEndBooks& books, const PeriodEndServices& services,
                std::string& secured) {
    SessionState& s = Session();
    if (s.NoMonthEndBackup) {
        if (CellEntry(books.MaParam, maparam::BackupToHardDisk) == "Y")
            secured = "the safety copies made before it and the backup dates have been kept";
        return CopiesInsteadOfBackup(books);
    }
    if (!services.BackupData) return false;
    const BackupOutcome outcome = services.BackupData(BackupOccasion::MonthEnd);
    secured = "the backup made before it (into " + s.LastFolder + ") has been kept";
    // A backup that did not complete stops the month end before anything is rolled.
    return outcome == BackupOutcome::Completed && !s.BackupFailed;
}

// False when the user cancels the month end at the balances question.
bool OfferBalancesPrint(const PeriodEndServices& services) {
    const SessionState& s = Session();
    if (dealer::DirectTrialBalance(s.SystemCode)) return true;
    const int answer =
        Ask("Print Database Balances? - Cancel will abort month-end process", Buttons::YesNoCancel, 3);
    if (answer == AnswerCancel) return false;
    if (answer == AnswerYes && services.PrintNominalBalances) {
        try {
            services.PrintNominalBalances();
        } catch (const std::exception& e) {
            // The data has been secured by now: the chain goes on to the close question.
            Session().Answer = AsAnswer(TheDialogs().Msg(
                std::string("The database balances could not be printed: ") + e.what(), kTitle,
                Buttons::OK, Icon::Exclamation));
        }
    }
    return true;
}

bool ConfirmClose(const std::string& periodText) {
    for (;;) {
        if (Ask("Close Month End for " + periodText + "? - Cancel will abort month-end process",
                Buttons::OKCancel, 2) == AnswerOK)
            return true;
        if (Ask("Are you sure you want to cancel the month-end?", Buttons::YesNo, 2) != AnswerNo)
            return false;
    }
}

// The folders of the sites the backup takes, in its order: the month end reads and rolls
// them while the backup asks for its folder, and the backup takes its columns from that read.
// None when no backup runs, or when the site table is not as it should be (the backup then
// reads and says so).
std::vector<std::string> SitesOfTheBackup(const PeriodEndBooks& books,
                                          const PeriodEndServices& services) {
    const SessionState& s = Session();
    std::vector<std::string> folders;
    if (s.NoMonthEndBackup || !services.BackupData) return folders;
    try {
        for (const PeriodEndSite& site : ActiveSites(books.MaParam, s.CompanyFolder, s.SiteRowCount))
            folders.push_back(site.folder);
    } catch (const std::exception&) {
        folders.clear();
    }
    return folders;
}

void Chain(const PeriodEndBooks& books, const PeriodEndServices& services) {
    SessionState& s = Session();
    ReadWorkbook(books.MaDate, s.CompanyFolder + "madate.vts");
    s.PeriodText = CellText(books.MaDate, madate::PeriodCaption);
    s.PeriodNumber = static_cast<int>(CellNumber(books.MaDate, madate::CurrentPeriod));
    ReadWorkbook(books.MaParam, s.CompanyFolder + "maparam.vts");
    // A month closed while the year end is due would file period 1 over last year's.
    if (CellEntry(books.MaParam, maparam::YearEndDue) == "Y") {
        Ask("The year end is due - run Year End before the month end of the new year.",
            Buttons::OK, 1);
        return;
    }
    if (Ask("Process Month End for " + s.PeriodText + "?", Buttons::OKCancel, 2) != AnswerOK) return;
    s.SiteRowCount = static_cast<int>(CellNumber(books.MaParam, maparam::SiteRows));
    // The sites roll while the backup runs; the close takes what they staged once confirmed,
    // and the staged files go if the month end stops first.
    std::unique_ptr<RollAhead> ahead;
    if (s.PeriodNumber >= 1 && s.PeriodNumber <= 12)
        ahead = std::make_unique<RollAhead>(SitesOfTheBackup(books, services), RollWorkers(), [&] {
            return ReadMonthCloseInput(books.MaDate, s.PeriodNumber, s.LayoutGroup);
        });
    std::string secured;
    {
        OfferRollAhead offer(ahead.get());
        if (!SecureData(books, services, secured)) return;
    }
    if (!OfferBalancesPrint(services)) return;
    if (!ConfirmClose(s.PeriodText)) return;
    // The backup and the print may have loaded other contents into the books.
    ReadWorkbook(books.MaDate, s.CompanyFolder + "madate.vts");
    ReadWorkbook(books.MaParam, s.CompanyFolder + "maparam.vts");
    CloseMonth(books, services, secured, ahead.get());
}

}  // namespace

void MonthEnd(const PeriodEndBooks& books, const PeriodEndServices& services) {
    // One month end, year end, backup or restore of the company at a time; the backup the
    // month end runs shares the lock.
    CompanyLock lock;
    if (!TakeCompanyLock(lock, Session().CompanyFolder, "Month End", kTitle)) {
        Session().BackupFailed = false;
        return;
    }
    try {
        Chain(books, services);
    } catch (...) {
        Session().BackupFailed = false;
        throw;
    }
    Session().BackupFailed = false;
}

}  // namespace corvanel
