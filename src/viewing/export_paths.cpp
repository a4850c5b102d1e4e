/*
 * Decides where an export may go and what name it is offered. ExportPathAllowed compares the
 * chosen path with the folders OwnFolders gathers from the session and the site table, both sides
 * passed through Normal so that different spellings of a folder agree. DefaultExportName works
 * from the settings of the session's current site and leaves its results in the session.
 */
#include "viewing/export_paths.h"

#include <QString>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

namespace fs = std::filesystem;

// Resolves links and ".." for as much of the path as exists, so a target not yet written can be
// compared too. When that fails, the path is tidied as text only.
fs::path Normal(const std::string& p) {
    std::error_code ec;
    fs::path n = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::path(p).lexically_normal() : n;
}

bool EndsWithVts(const std::string& name) {
    return QString::fromStdString(name).endsWith(".vts", Qt::CaseInsensitive);
}

// The folders whose workbooks are the installation's own: the root, the company and each
// site of its site table.
std::vector<fs::path> OwnFolders() {
    const SessionState& s = Session();
    std::vector<fs::path> folders;
    for (const std::string& f : {s.RootFolder, s.CompanyFolder, s.SiteFolder})
        if (!f.empty()) folders.push_back(Normal(f));
    if (s.CompanyFolder.empty()) return folders;
    try {
        Book param;
        param.ReadFile(s.CompanyFolder + "maparam.vts");
        const int rows = static_cast<int>(CellNumber(param, maparam::SiteRows));
        // Reads at most 199 rows, whatever count the workbook gives.
        for (int i = 1; i <= rows && i < 200; ++i) {
            const std::string stored = CellText(param, maparam::SiteTable.Folder(i));
            if (stored.empty()) continue;
            try {
                // A stored folder that cannot be joined is passed over, and the rest of the table
                // still counts.
                folders.push_back(Normal(JoinStored(s.CompanyFolder, stored)));
            } catch (const PathError&) {
            }
        }
    } catch (const std::exception&) {
        // Without the site table the current site's folder still counts.
    }
    return folders;
}

}  // namespace

std::string ExportTarget(const std::string& picked) { return NativePath(picked); }

bool ExportPathAllowed(const std::string& path, const std::string& title) {
    const fs::path target = Normal(path);
    const std::string name = target.filename().string();
    const fs::path folder = target.parent_path();
    // Folder and name must both match: a .vts file in some other folder is allowed, while
    // import.txt is refused in an own folder. A path that leaves no file name is refused too.
    bool own = false;
    for (const fs::path& f : OwnFolders())
        if (folder == f && (EndsWithVts(name) || name == "import.txt")) own = true;
    if (own || name.empty()) {
        TheDialogs().Msg("The file " + path +
                             " is one of the program's own workbooks - choose another name "
                             "for the export",
                         title, Buttons::OK, Icon::Exclamation);
        return false;
    }
    std::error_code ec;
    if (fs::exists(target, ec)) {
        const int answer = TheDialogs().Msg("The file " + path +
                                                " already exists - do you want to replace it?",
                                            title, Buttons::YesNo, Icon::Question, 2);
        Session().Answer = std::to_string(answer);
        if (answer != AnswerYes) return false;
    }
    return true;
}

bool DefaultExportName(const Book& param, Book& date, const std::string& suffix) {
    SessionState& s = Session();
    const int site = s.SiteNumber;
    // Trailing slashes are dropped, but a lone "/" is kept: "/exports/" becomes "/exports".
    std::string folder = NativePath(CellEntry(param, maparam::SiteExportFolder.Of(site)));
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    s.DefaultFolder = folder;
    if (CellEntry(param, maparam::SiteExportFormat.Of(site)) == "Y") {
        date.ReadFile(s.CompanyFolder + "madate.vts");
        s.MonthName = CellText(date, madate::MonthWord);
        const std::string caption = CellText(date, madate::PeriodCaption);
        // The last two characters of the caption, or all of it when it is shorter.
        s.YearText = caption.size() >= 2 ? caption.substr(caption.size() - 2) : caption;
        const std::string siteNo = CellEntry(param, maparam::SiteId.Of(site));
        if (siteNo.empty()) {
            s.Answer = std::to_string(TheDialogs().Msg(
                "You must enter a Site No in [utilities] [settings] before you can export this "
                "file in this name format - (nnnmmmyy)",
                "", Buttons::OK, Icon::Information));
            // By now the folder, month name and year text are set, while DefaultFileName keeps its
            // earlier value, so callers must heed the false.
            return false;
        }
        // Site number "012", month "Mar", year "07" and suffix "NomBal.xlsx" give
        // "012Mar07NomBal.xlsx".
        s.DefaultFileName = siteNo + s.MonthName + s.YearText + suffix;
    } else {
        s.DefaultFileName = CellEntry(param, maparam::SiteExportName.Of(site)) + suffix;
    }
    // A separator in a stored prefix would send the file into another folder.
    for (char& ch : s.DefaultFileName)
        if (ch == '/' || ch == '\\') ch = '-';
    return true;
}

}  // namespace corvanel
