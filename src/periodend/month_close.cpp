// CloseMonth: the frame of the month close roll over the company's active sites.
#include <algorithm>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "periodend/backup_parallel.h"
#include "periodend/month_close.h"
#include "periodend/month_close_ahead.h"
#include "periodend/month_end_context.h"
#include "periodend/month_end_sites.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/thread_pool.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

// One site's roll on a worker, with books of its own that go when it ends.
struct SiteRoll {
    PeriodEndSite site;
    FileSet files;
    std::exception_ptr error;
    Task<void> done;
};

// Rolls every site, a few side by side, and takes their staged files into `files`. Throws
// the first failure in site order, naming its site in `where`; no site is started after a
// failure is known, and the staged files of every site are then discarded.
void RollSites(const MonthCloseInput& in, const std::vector<PeriodEndSite>& sites,
               RollAhead* ahead, FileSet& files, std::string& where) {
    // Each site in flight holds its four workbooks: as many as there are cores and memory
    // for, whatever the number of sites.
    const std::size_t width = static_cast<std::size_t>(SiteWorkers());
    std::deque<std::unique_ptr<SiteRoll>> running;
    std::vector<std::unique_ptr<SiteRoll>> finished;
    bool failed = false;
    auto finishOldest = [&] {
        std::unique_ptr<SiteRoll> job = std::move(running.front());
        running.pop_front();
        job->done.wait();
        failed = failed || job->error;
        SetBusyText(" Processing month end for " + job->site.name + " - please wait...  ");
        SetBusyProgress(static_cast<int>(100 * (finished.size() + 1) / sites.size()));
        finished.push_back(std::move(job));
    };
    for (const PeriodEndSite& site : sites) {
        while (running.size() >= width) finishOldest();
        if (failed) break;
        auto job = std::make_unique<SiteRoll>();
        job->site = site;
        SiteRoll* raw = job.get();
        // A site rolled during the backup is ready at once, its failure included.
        bool taken = false;
        try {
            taken = ahead && ahead->Take(site.folder, job->files);
        } catch (...) {
            job->error = std::current_exception();
            taken = true;
        }
        if (taken) {
            std::promise<void> ready;
            ready.set_value();
            job->done = Task<void>(ready.get_future());
            running.push_back(std::move(job));
            continue;
        }
        job->done = OnWorker([raw, &in] {
            try {
                Book data, hist, report, dbase;
                CloseSiteMonth(in, raw->site.folder, data, hist, report, dbase, raw->files, {});
            } catch (...) {
                raw->error = std::current_exception();
            }
        });
        running.push_back(std::move(job));
    }
    while (!running.empty()) finishOldest();
    for (auto& job : finished)
        if (job->error) {
            where = job->site.name;
            std::rethrow_exception(job->error);  // the jobs' staged files go with them
        }
    for (auto& job : finished) files.Adopt(std::move(job->files));
}

}  // namespace

MonthCloseInput ReadMonthCloseInput(Book& date, int period, Layout layoutGroup) {
    MonthCloseInput in;
    in.period = period;
    in.layoutGroup = layoutGroup;
    // The next period's captions; the book is put back to the closed period afterwards
    // and advanced only once every site is ready.
    SetCellNumber(date, madate::CurrentPeriod, period + 1);
    date.Recalc();
    in.nextCaption = CellText(date, madate::PeriodCaption);
    for (int i = 0; i <= 12; ++i) in.rollingCaptions.push_back(CellValue(date, madate::RollingLabel(i)));
    in.daysInMonth = CellNumber(date, madate::DaysInMonth);
    in.daysToDate = CellNumber(date, madate::DaysToMonthEnd);
    SetCellNumber(date, madate::CurrentPeriod, period);
    date.Recalc();
    return in;
}

bool operator==(const MonthCloseInput& a, const MonthCloseInput& b) {
    return a.period == b.period && a.layoutGroup == b.layoutGroup &&
           a.nextCaption == b.nextCaption && a.rollingCaptions == b.rollingCaptions &&
           a.daysInMonth == b.daysInMonth && a.daysToDate == b.daysToDate;
}

bool CloseMonth(const PeriodEndBooks& books, const PeriodEndServices& services,
                const std::string& secured, RollAhead* ahead) {
    SessionState& s = Session();
    const std::string savedFolder = s.SiteFolder, savedName = s.SiteName;
    const std::string savedText = s.PeriodText;
    const int savedNumber = s.PeriodNumber;
    const std::string savedDue = CellEntry(books.MaParam, maparam::YearEndDue);
    s.PeriodText = CellText(books.MaDate, madate::PeriodCaption);
    const int period = static_cast<int>(CellNumber(books.MaDate, madate::CurrentPeriod));
    s.PeriodNumber = period;

    BeginBusy();
    FileSet files;
    std::string where;  // the site in hand, for the message
    bool closed = false;
    std::string failure;
    try {
        if (period < 1 || period > 12)
            throw std::runtime_error("madate.vts: the current period " + std::to_string(period) +
                                     " is not a month from 1 to 12");
        const MonthCloseInput in = ReadMonthCloseInput(books.MaDate, period, s.LayoutGroup);
        if (ahead) ahead->Settle();
        if (ahead && !(ahead->Input() == in)) ahead = nullptr;
        RollSites(in, ActiveSites(books.MaParam, s.CompanyFolder, s.SiteRowCount), ahead, files,
                  where);
        if (period == 12) {
            SetCellEntry(books.MaParam, maparam::YearEndDue, "Y");
            files.StageBook(books.MaParam, s.CompanyFolder + "maparam.vts");
        }
        SetCellNumber(books.MaDate, madate::CurrentPeriod, period == 12 ? 1 : period + 1);
        books.MaDate.Recalc();
        files.StageBook(books.MaDate, s.CompanyFolder + "madate.vts");
        files.Commit();
        closed = true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    EndBusy();
    s.SiteFolder = savedFolder;
    s.SiteName = savedName;

    if (!closed) {
        files.Discard();
        // The books and the session go back to what is on disk.
        SetCellNumber(books.MaDate, madate::CurrentPeriod, period);
        books.MaDate.Recalc();
        SetCellEntry(books.MaParam, maparam::YearEndDue, savedDue);
        s.PeriodText = savedText;
        s.PeriodNumber = savedNumber;
        const std::string site = where.empty() ? "" : " (site " + where + ")";
        s.Answer = AsAnswer(TheDialogs().Msg(
            "Month end was stopped" + site + ": " + failure +
                (secured.empty() ? " - no file of the company has been changed."
                                 : " - no figure of the company has been rolled; " + secured + "."),
            "Month-End", Buttons::OK, Icon::Critical));
        if (services.ShowPeriod) services.ShowPeriod(savedDue == "Y");
        return false;
    }

    if (period == 12) {
        if (services.EnableYearEnd) services.EnableYearEnd(true);
        s.PeriodNumber = 0;
    }
    s.PeriodText = CellText(books.MaDate, madate::PeriodCaption);
    if (services.ShowPeriod)
        services.ShowPeriod(CellEntry(books.MaParam, maparam::YearEndDue) == "Y");
    return true;
}

}  // namespace corvanel
