#pragma once
// BackupData: backs up every active site of the open company in one run (the .bak copies
// when allowed, each site's backup zip in its backup folder and its archive in the chosen
// folder, or on one removable medium per site when the folder is "A:"), then writes the two
// last-backup dates. Run from the Backup menu, the month end and the year end.
//
// It takes the company lock for its run (a month end or year end that holds it already
// shares it). Every failure is reported; a run that fails writes no dates.
namespace corvanel {

class Book;

// The main window's books the run works in (a tool or test passes its own).
struct BackupBooks {
    Book& MaParam;
    Book& MaDate;
    Book& MaDbase;
    Book& MaHead;
    Book& MaHist;
    Book& MaData;
    Book& MaBackup;
    Book& Temp;
};

// A month end's backup names each site's zip mendbackup.zip (mabackup.zip otherwise) and
// takes the sites' workbooks from the month end's own read.
enum class BackupOccasion { Ordinary, MonthEnd };

// How a backup ended. Cancelled: the user cancelled the choice of folder; nothing was done.
// Failed: the backup stopped at a prompt or could not be completed (it has said why).
enum class BackupOutcome { Completed, Cancelled, Failed };

// BackupFailed is set when the run stopped or failed, but for a site workbook that cannot be
// read (said as such, and Failed here).
BackupOutcome BackupData(const BackupBooks& books, BackupOccasion occasion = BackupOccasion::Ordinary);

}  // namespace corvanel
