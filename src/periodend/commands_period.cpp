/*
 * Connects three menu items to MonthEnd, YearEnd and ChangeYearEnd, which receive the main
 * window's parts in two bundles. BooksOf gathers its workbooks, and ServicesOf wraps its backup,
 * printing and display actions as callbacks. Both bundles are built afresh for each command.
 */
#include "periodend/commands_period.h"

#include <QAction>

#include "platform/book.h"

#include "periodend/backup.h"
#include "periodend/change_year_end.h"
#include "periodend/month_end.h"
#include "periodend/month_end_backup.h"
#include "periodend/month_end_context.h"
#include "periodend/year_end.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "viewing/month_end_balances.h"

namespace corvanel {

namespace {

// Filled by position, so the order must follow the members of PeriodEndBooks.
PeriodEndBooks BooksOf(Corvanel& w) {
    return {w.MaDate, w.MaParam, w.MaData, w.MaHist, w.MaReport, w.MaDbase};
}

// The callbacks hold the window by reference, so the returned services must not outlive it.
PeriodEndServices ServicesOf(Corvanel& w) {
    PeriodEndServices services;
    services.BackupData = [&w](BackupOccasion occasion) {
        Book backup;  // the backup workbook, built afresh for each site
        return RunPeriodEndBackup(
            {w.MaParam, w.MaDate, w.MaDbase, w.MaHead, w.MaHist, w.MaData, backup, w.Temp}, occasion);
    };
    services.PrintNominalBalances = [&w] { PrintNominalBalances(w.MaParam, w.MaDbase); };
    services.ShowPeriod = [&w](bool due) { w.ShowPeriod(due); };
    services.EnableYearEnd = [&w](bool on) {
        // When Item finds no such action, the request is dropped.
        if (QAction* item = w.Item("mnuYearEnd")) item->setEnabled(on);
    };
    return services;
}

}  // namespace

void RegisterPeriodEndCommands(CommandTable& table) {
    table.Add("mnuMonthEnd", [](Corvanel& w) { MonthEnd(BooksOf(w), ServicesOf(w)); });
    table.Add("mnuYearEnd", [](Corvanel& w) { YearEnd(BooksOf(w), ServicesOf(w)); });
    table.Add("mnuChangeYearEnd", [](Corvanel& w) { ChangeYearEnd(BooksOf(w), ServicesOf(w)); });
}

}  // namespace corvanel
