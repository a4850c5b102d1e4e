#pragma once
// BackupData: backs up every active site of the open company in one run (the .bak copies
// when allowed, each site's backup zip in its backup folder and its archive in the chosen
// folder, or on one removable medium per site when the folder is "A:"), then writes the two
// last-backup dates. Run from the Backup menu, the month end (SubMode "MonthEnd") and the
// year end; callers test FormMode ("Abort", "Abort Mend") and BackupFailed.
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

void BackupData(const BackupBooks& books);

}  // namespace corvanel
