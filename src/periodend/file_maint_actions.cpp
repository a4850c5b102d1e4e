/*
 * Overwrites live workbooks with backup copies or root-folder templates, tests whether a
 * category's files can be read, and reports the last backup date. CategoryOf gathers folders and
 * names from the session, and the actions work from that struct. Those that overwrite a file ask
 * first, settle which file to copy, and hand the copy to ReplaceFile, so a refusal or failure
 * before that leaves the target alone. The temp book is scratch space: a caller must not count on
 * what it held before. Answers to the message boxes land in Session().Answer.
 */
#include "periodend/file_maint_actions.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "periodend/backup_set.h"
#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/dialogs.h"
#include "platform/file_copy.h"
#include "platform/paths.h"
#include "session/company_create.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"
#include "workbooks/mafiles.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

// True for OK alone, so any other answer counts as a refusal. The answer is kept in the session as
// well as returned.
bool Question(const std::string& text, const std::string& title) {
    const int a = TheDialogs().Msg(text, title, Buttons::OKCancel, Icon::Exclamation, 2);
    Session().Answer = AsAnswer(a);
    return a == AnswerOK;
}

// Its answer replaces the one a preceding Question left in the session.
void Notice(const std::string& text, const std::string& title) {
    const int a = TheDialogs().Msg(text, title, Buttons::OK, Icon::Exclamation);
    Session().Answer = AsAnswer(a);
}

// Copies source over target through a temporary file renamed into place once checked whole.
// A missing source or a failed copy is told, and the target stays as it was.
bool ReplaceFile(const std::string& source, const std::string& target, const std::string& title) {
    // With an error code the test does not throw: a path that cannot be examined gives false and
    // is told like a missing file.
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        Notice("The file " + source + " cannot be found - nothing has been changed", title);
        return false;
    }
    try {
        ReplaceWithCopy(source, target);
    } catch (const std::exception& e) {
        Notice(std::string(e.what()) + " - nothing has been changed", title);
        return false;
    }
    return true;
}

// A workbook copy that does not read as a workbook is not put in place of a live one.
bool Readable(const std::string& path, Book& temp, const std::string& title) {
    // The read itself is the test. What it leaves in temp is not used: RecoverFromBackup then
    // copies the file on disk, not this book.
    try {
        ReadWorkbook(temp, path);
        return true;
    } catch (const std::exception& e) {
        Notice(std::string(e.what()) + " - nothing has been changed", title);
        return false;
    }
}

}  // namespace

FileCategory CategoryOf(FileLevel level) {
    const SessionState& s = Session();
    FileCategory c;
    c.level = level;
    // Whatever is neither System nor Company is treated as a site, for the folder and the
    // catalogue column alike.
    const bool system = level == FileLevel::System, company = level == FileLevel::Company;
    c.folder = system ? s.RootFolder : company ? s.CompanyFolder : s.SiteFolder;
    c.column = system ? mafiles::kRootCol : company ? mafiles::kCompanyCol : mafiles::kSiteCol;
    c.rootFolder = s.RootFolder;
    c.companyFolder = s.CompanyFolder;
    c.companyName = s.CompanyName;
    c.siteFolder = s.SiteFolder;
    c.siteName = s.SiteName;
    c.layoutGroup = s.LayoutGroup;
    return c;
}

void ShowLastBackup(const FileCategory& category, Book& temp) {
    std::string date;
    try {
        // The dates are kept in the company's maparam.vts, so that file is read even for the
        // system or site category.
        temp.ReadFile(category.companyFolder + "maparam.vts");
        // Company has a date cell of its own; System and Site share the other one.
        date = CellText(temp, category.level == FileLevel::Company ? maparam::LastHardDiskBackupDate
                                                         : maparam::LastBackupDate);
    } catch (const std::exception& e) {
        Notice(e.what(), "File Maintenance");
        return;
    }
    const int a = TheDialogs().Msg("These Files were last backed-up on " + date, "File Maintenance",
                                   Buttons::OK, Icon::Information);
    Session().Answer = AsAnswer(a);
}

bool RecoverFromBackup(const FileCategory& category, const std::string& name, Book& temp) {
    const std::string title = "File Recovery";
    // Refused by name before anything is asked, at whichever level it is listed.
    if (name == "mareport") {
        Notice("File " + name + ".vts cannot be recovered from backup folder", title);
        return false;
    }
    // System files end here without a message.
    if (category.level == FileLevel::System) return false;
    // The copies of the company's files too lie in the listed site's backup folder.
    const std::string of = category.level == FileLevel::Company ? " of company " + category.companyName
                                                                : " of site " + category.siteName;
    if (!Question("Are you sure that you want to recover " + name + ".vts" + of +
                      " from the backup folder of site " + category.siteName + "?",
                  title))
        return false;
    // For a site, "madata" means madata.bak in the backup folder copied over madata.vts in the
    // site folder.
    const std::string copy = SiteBackupFolder(category.siteFolder) + name + ".bak";
    // A missing copy skips the reading test, so that ReplaceFile tells of it as a file not found.
    // The test has to come before the replacement, because afterwards the live file is already
    // gone.
    if (fs::exists(copy) && !Readable(copy, temp, title)) return false;
    if (!ReplaceFile(copy, category.folder + name + ".vts", title)) return false;
    Notice("File " + name + ".vts has been recovered", title);
    return true;
}

bool CopyFromRoot(const FileCategory& category, const std::string& name, Book& temp) {
    if (category.level == FileLevel::System) return false;
    if (!Question("Are you sure that you want to copy " + name + ".vts", "File copy")) return false;
    const std::string fileName = name + ".vts";
    // Set once the user agrees, and left set even if the copy then fails.
    Session().FileName = fileName;
    std::string source = category.rootFolder + fileName;
    // A "Standard" company's report workbook comes from the template of its report style.
    if (name == "mareport" && category.layoutGroup == Layout::Standard) {
        int style = 1;
        // An unreadable maparam.vts stops the copy instead of falling back to style 1.
        try {
            temp.ReadFile(category.companyFolder + "maparam.vts");
            // A cell of 2 selects mareport2.vts; 0, 1 or 3 all select mareport1.vts. The target is
            // still named mareport.vts.
            style = static_cast<int>(CellNumber(temp, maparam::ReportStyle)) == 2 ? 2 : 1;
        } catch (const std::exception& e) {
            Notice(std::string(e.what()) + " - nothing has been changed", "File Copy");
            return false;
        }
        source = category.rootFolder + "mareport" + std::to_string(style) + ".vts";
    }
    // A site's headings come in its layout group's block layout (95-row for "Tolverin").
    if (name == "mahead") source = category.rootFolder + HeadingsTemplateFor(category.layoutGroup);
    if (!ReplaceFile(source, category.folder + fileName, "File Copy")) return false;
    Notice("File " + fileName + " has been copied", "File Copy");
    return true;
}

bool CheckForCorruptFiles(const FileCategory& category, const Book& catalogue, Book& temp) {
    // The catalogue column's own count cell sets how many names are tried, counted from index 0. A
    // count of 0 goes straight to the message that the files are readable.
    const int count = static_cast<int>(CellNumber(catalogue, mafiles::ListCount(category.column)));
    for (int i = 0; i < count; ++i) {
        const std::string name = CellText(catalogue, mafiles::ListName(category.column, i));
        try {
            // The first file that fails ends the check, so one name is told and those after it are
            // not tried.
            ReadWorkbook(temp, category.folder + name + ".vts");
        } catch (const std::exception&) {
            Notice("File " + name + ".vts is corrupt!", "File Corruption");
            return false;
        }
    }
    Notice("All files are readable", "File Corruption");
    // The nominal database is looked at for the system and site categories, each in its own
    // folder.
    if (category.level == FileLevel::Company) return true;
    try {
        ReadWorkbook(temp, category.folder + "madbase.vts");
    } catch (const std::exception&) {
        Notice("File madbase.vts is corrupt!", "File Corruption");
        return false;
    }
    // Relies on temp still holding the madbase.vts just read. A formula error is told but the
    // result stays true, since the file itself could be read.
    if (CellText(temp, madbase::ErrorFlag) == "Error") Notice("Madbase has a formula error", "Formula Error");
    return true;
}

bool RecoverImportFile(const FileCategory& category, Book& temp) {
    const std::string title = "File Recovery";
    // The path is read before the question, so that the question can say what it replaces.
    std::string target;
    try {
        temp.ReadFile(category.companyFolder + "maparam.vts");
        const std::string stored = CellText(temp, maparam::ImportFile);
        // Thrown to reach the handler below, so an unset path is told like an unreadable settings
        // file and no empty target gets to ReplaceFile.
        if (stored.empty()) throw std::runtime_error("No import file is set up in the settings");
        target = NativePath(stored);
    } catch (const std::exception& e) {
        Notice(std::string(e.what()) + " - nothing has been changed", title);
        return false;
    }
    if (!Question("Are you sure that you want to recover the import file " + target +
                      " of company " + category.companyName + " from the backup folder of site " +
                      category.siteName + "?",
                  title))
        return false;
    // The backup always has the name import.bak, while the target's folder and name come from the
    // company's settings.
    if (!ReplaceFile(SiteBackupFolder(category.siteFolder) + "import.bak", target, title)) return false;
    Notice("Import file has been recovered", title);
    return true;
}

}  // namespace corvanel
