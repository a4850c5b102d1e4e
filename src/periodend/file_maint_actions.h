#pragma once
// The maintenance options of the file maintenance window, without the window: each takes
// the category and file it acts on, asks and tells through the Dialogs service, and stops
// with a message naming the file when a file operation cannot be done, touching nothing.
#include <string>
#include "workbooks/layout_group.h"

#include "viewing/view_file.h"

namespace corvanel {

class Book;

// A category of the file catalogue: the system files (root folder, catalogue column 1), the
// company's (2) or the site's (3), with the folder it lives in (ending '/'), and the whole
// context it was listed in: every option acts on that company and site, whichever the main
// window has opened since.
struct FileCategory {
    FileLevel level = FileLevel::System;
    std::string folder;
    int column = 0;
    std::string rootFolder, companyFolder, companyName, siteFolder, siteName;
    Layout layoutGroup = Layout::Other;
};
FileCategory CategoryOf(FileLevel level);

// "These Files were last backed-up on " and the company or site backup date.
void ShowLastBackup(const FileCategory& category, Book& temp);
// False when the OK handler ends there (a refusal, Cancel, a failure).
bool RecoverFromBackup(const FileCategory& category, const std::string& name, Book& temp);
bool CopyFromRoot(const FileCategory& category, const std::string& name, Book& temp);
bool CheckForCorruptFiles(const FileCategory& category, const Book& catalogue, Book& temp);
bool RecoverImportFile(const FileCategory& category, Book& temp);
bool RebuildMadbase(const FileCategory& category, Book& damaged, Book& temp);

}  // namespace corvanel
