#pragma once
// What a killed run leaves behind, put right when a company is opened and before an
// operation takes the company's lock: a commit interrupted between two renames is finished
// (every new file is still whole on disk) or undone from the kept originals (one is
// missing), so the company's files are all of one state again; staged and kept files of
// killed runs, restore's old .restore-new/.restore-old files and the private work folders of
// killed backups and restores (they hold company data) are removed.
#include <string>
#include <vector>

namespace corvanel {

struct RecoveryReport {
    int completed = 0;  // interrupted saves finished
    int undone = 0;     // interrupted saves put back
    std::vector<std::string> problems;  // files that could not be put right
    // What to tell the user; "" when nothing was finished or undone. `files` names whose
    // files they were.
    std::string Message(const std::string& files = "this company's files") const;
};

// Looks in companyFolder, its sub-folders and the folders above it up to the installation
// root (the first holding macomp.vts). Journals of live commits are left alone; leftovers
// are removed only when no other program holds the company's lock. In the root's other
// folders (the archives', other companies') only what programs that have ended left,
// named as theirs, goes; the register's files of earlier versions go when no program holds
// the register's lock. Never throws.
RecoveryReport RecoverCompany(const std::string& companyFolder);

// RecoverCompany, then the report's message (if any) through the Dialogs service.
void RecoverCompanyAndTell(const std::string& companyFolder);

// The company's backup folder as its settings name it, which may lie anywhere (outside the
// installation as well): a killed backup's commit there is finished or undone, and its
// staged files and half archives are removed while no other program holds the company's
// lock. A folder that holds the company's or lies inside it is RecoverCompany's. Never throws.
RecoveryReport RecoverBackupFolder(const std::string& companyFolder, const std::string& backupFolder);
void RecoverBackupFolderAndTell(const std::string& companyFolder, const std::string& backupFolder);

// The interrupted commits of the installation root's own files (the register and the file
// catalogue, as the upgrade writes them), for a program that reads them before it opens any
// company: the journals in rootFolder alone are finished or undone, with their staged and
// kept files, and the register's files of earlier versions when no program holds the
// register's lock; then the message (if any) through the Dialogs service. Never throws.
void RecoverRootAndTell(const std::string& rootFolder);

}  // namespace corvanel
