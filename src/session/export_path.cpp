/*
 * Takes an export from its suggested name to the closing message, and keeps it off the program's
 * own files. DefaultExportName puts a folder and file name into the session, PickExportPath shows
 * the picker and checks the choice, and BuildExport and FinishExport run the caller's work and
 * turn its exceptions into messages. The check gathers the installation's folders afresh from the
 * session and the company register on each call. The session also receives the answers to the
 * messages.
 */
#include "session/export_path.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "session/busy.h"
#include "session/find_path.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxRows = 200;  // beyond any company register or site table

// Brings a path to one comparable form. weakly_canonical resolves links and dots in the part that
// exists and keeps the rest, so a file still to be created can be compared too; on an error the
// path is only tidied as text.
fs::path Normal(const std::string& p) {
    std::error_code ec;
    fs::path n = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::path(p).lexically_normal() : n;
}

// A folder as a path without the trailing separator, so that parent_path() compares.
fs::path NormalFolder(const std::string& folder) {
    fs::path p = Normal(folder);
    // "/data/site/" has an empty last part, and its parent is "/data/site".
    return p.has_filename() ? p : p.parent_path();
}

// The lists guard differently: a folder refuses files that are not of an export kind, a backup
// folder refuses whatever lies directly in it, and an import entry refuses that one file.
struct Installation {
    std::vector<fs::path> folders;  // root, companies, sites
    std::vector<fs::path> backups;  // each site's backup folder
    std::vector<fs::path> imports;  // each company's trial-balance file
};

void AddSite(Installation& in, const std::string& folder) {
    in.folders.push_back(NormalFolder(folder));
    in.backups.push_back(NormalFolder(WithSlash(folder) + "backup/"));
}

// The company folder must end with a separator, as the file name is simply appended to it.
void AddCompany(Installation& in, const std::string& root, const std::string& company) {
    in.folders.push_back(NormalFolder(company));
    Book param;
    try {
        param.ReadFile(company + "maparam.vts");
    } catch (const std::exception&) {
        return;  // a company without its settings still has its folder guarded
    }
    const int rows = std::clamp(static_cast<int>(CellNumber(param, maparam::SiteRows)), 0, kMaxRows);
    for (int i = 1; i <= rows && maparam::SiteTable.Row(i) <= maparam::LastSiteRow; ++i) {
        const std::string stored = CellText(param, maparam::SiteTable.Folder(i));
        if (stored.empty()) continue;
        // A stored folder that cannot be resolved drops only this site; the remaining rows are
        // still read.
        try {
            AddSite(in, JoinStored(company, stored));
        } catch (const PathError&) {
        }
    }
    const std::string import = CellText(param, maparam::ImportFile);
    if (!import.empty()) {
        // A relative file is found from the root, the program's working folder.
        const std::string native = NativePath(import);
        in.imports.push_back(Normal(fs::path(native).is_absolute() ? native : root + native));
    }
}

// Every company of the register and every site of each; the session's own folders count
// even when the register cannot be read.
Installation TheInstallation() {
    // The session's folders go in first and may come up again from the register. Duplicates do no
    // harm, since the lists are only searched.
    const SessionState& s = Session();
    Installation in;
    const std::string root = WithSlash(s.RootFolder);
    if (!root.empty()) in.folders.push_back(NormalFolder(root));
    if (!s.CompanyFolder.empty()) AddCompany(in, root, s.CompanyFolder);
    if (!s.SiteFolder.empty()) AddSite(in, s.SiteFolder);
    if (root.empty()) return in;
    Book register_;
    try {
        register_.ReadFile(root + "macomp.vts");
    } catch (const std::exception&) {
        return in;
    }
    const int rows = std::clamp(static_cast<int>(CellNumber(register_, macomp::CompanyRows)), 0, kMaxRows);
    for (int n = 1; n <= rows; ++n) {
        const std::string stored = CellText(register_, macomp::CompanyTable.Folder(n));
        if (stored.empty()) continue;
        try {
            AddCompany(in, root, JoinStored(root, stored));
        } catch (const PathError&) {
        }
    }
    return in;
}

bool Contains(const std::vector<fs::path>& list, const fs::path& p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// The kinds of file the exports write; anything else in an installation folder is the
// program's own (workbooks, copies, archives, journals, locks).
bool ExportKind(const std::string& name) {
    const QString n = QString::fromStdString(name).toLower();
    // Refused by name although .txt is an export kind; the name is in lower case by now, so
    // IMPORT.TXT is caught as well.
    if (n == "import.txt") return false;
    for (const char* ext : {".xlsx", ".xls", ".csv", ".prn", ".txt", ".pdf"})
        if (n.endsWith(QString::fromLatin1(ext))) return true;
    return false;
}

}  // namespace

void DefaultExportFolder(const Book& param) {
    SessionState& s = Session();
    // The stored folder is a Windows path ("c:\exports\"); the dialog adds its own separator.
    // An empty one offers the root, as the stored "\" would.
    std::string folder = NativePath(CellEntry(param, maparam::SiteExportFolder.Of(s.SiteNumber)));
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    s.DefaultFolder = folder.empty() ? "/" : folder;
}

// Returns false when the "Y" format finds no site number, after showing the refusal; the name is
// offered even so. In that format site "01", month "MARCH" and a caption ending in 2026 give
// "01MARCH26" plus the suffix, unless nnnName builds the name.
bool DefaultExportName(const Book& param, Book& date, const ExportNaming& naming) {
    SessionState& s = Session();
    const int site = s.SiteNumber;
    DefaultExportFolder(param);
    std::string name;
    bool named = true;
    if (CellEntry(param, maparam::SiteExportFormat.Of(site)) != "Y") {
        name = CellEntry(param, maparam::SiteExportName.Of(site)) + naming.standardSuffix;
    } else {
        // Read for this format only. An exception passes to the caller with the default folder
        // already set and no new file name offered.
        date.ReadFile(s.CompanyFolder + "madate.vts");
        s.MonthName = CellText(date, madate::MonthWord);
        const std::string caption = CellText(date, madate::PeriodCaption);
        s.YearText = caption.size() >= 2 ? caption.substr(caption.size() - 2) : caption;
        const std::string siteNo = CellEntry(param, maparam::SiteId.Of(site));
        name = naming.nnnName ? naming.nnnName(siteNo) : siteNo + s.MonthName + s.YearText + naming.nnnSuffix;
        named = !siteNo.empty();
    }
    OfferExportName(std::move(name));
    if (!named)
        s.Answer = AsAnswer(TheDialogs().Msg(naming.refusal, "", Buttons::OK, Icon::Information));
    return named;
}

void OfferExportName(std::string name) {
    // A separator in a stored setting would send the file into another folder.
    for (char& ch : name)
        if (ch == '/' || ch == '\\') ch = '-';
    Session().DefaultFileName = std::move(name);
}

bool DefaultExportName(const Book& param, Book& date, const std::string& suffix) {
    return DefaultExportName(param, date, ExportNaming{suffix, suffix});
}

std::string ExportTarget(const std::string& picked) { return NativePath(picked); }

bool IsInstallationFile(const std::string& path) {
    const fs::path target = Normal(path);
    const fs::path folder = target.parent_path();
    const Installation in = TheInstallation();
    if (Contains(in.imports, target) || Contains(in.backups, folder)) return true;
    // Only files directly in a listed folder count: in a site folder madata.vts is refused, while
    // report.xlsx is let through.
    return Contains(in.folders, folder) && !ExportKind(target.filename().string());
}

// The refusals come before the question, so the user is not asked to replace a file that would be
// refused anyway. A new file passes without a message and leaves the session's Answer as it was.
bool ExportPathAllowed(const std::string& path, const std::string& title) {
    std::error_code ec;
    const fs::path target = Normal(path);
    if (path.empty() || !target.has_filename() || fs::is_directory(target, ec)) {
        Session().Answer = AsAnswer(TheDialogs().Msg(
            "The path " + path + " is a folder - add a file name for the export", title, Buttons::OK,
            Icon::Exclamation));
        return false;
    }
    if (IsInstallationFile(path)) {
        Session().Answer = AsAnswer(TheDialogs().Msg(
            "The file " + path + " is one of the program's own workbooks - choose another name for the export",
            title, Buttons::OK, Icon::Exclamation));
        return false;
    }
    if (fs::exists(target, ec)) {
        const int answer = TheDialogs().Msg("The file " + path + " already exists - do you want to replace it?",
                                            title, Buttons::YesNo, Icon::Question, 2);
        Session().Answer = AsAnswer(answer);
        if (answer != AnswerYes) return false;
    }
    return true;
}

std::optional<ExportFile> PickExportPath(PathPickerMode mode, QWidget* parent) {
    const SessionState& s = Session();
    {
        // The enclosing block destroys the picker before ExportPathAllowed can open a message.
        PathPickerWindow picker(parent, mode);
        TheDialogs().ShowModal(picker);
        if (!picker.Picked()) return std::nullopt;
    }
    // Keeps both forms: picked is shown in the closing message, path is where the file is written.
    // As s is a reference, PickedPath is read as it stands after the dialog.
    ExportFile target{s.PickedPath, ExportTarget(s.PickedPath)};
    if (!ExportPathAllowed(target.path, kExportTitle)) return std::nullopt;
    return target;
}

void TellExported(const std::string& closing, const std::string& picked) {
    // As typed: file names are case-sensitive here, a lower-cased path names another file.
    Session().Answer = AsAnswer(
        TheDialogs().Msg(closing + picked, kExportTitle, Buttons::OK, Icon::Information));
}

void TellExportFailed() {
    Session().Answer =
        AsAnswer(TheDialogs().Msg(kExportFailed, kExportTitle, Buttons::OK, Icon::Exclamation));
}

void TellNotExported(const std::string& what, const std::string& reason, bool busy) {
    // The busy state ends first, so it is over while the message waits for an answer.
    if (busy) EndBusy();
    Session().Answer = AsAnswer(TheDialogs().Msg("The " + what + " could not be exported: " + reason,
                                                       kExportTitle, Buttons::OK, Icon::Exclamation));
}

// On success a busy state stays on for FinishExport to end. On failure it has already been ended
// and the user told, so the caller has only to stop.
bool BuildExport(const std::function<void()>& build, bool busy, const std::string& what) {
    try {
        build();
        return true;
    } catch (const std::exception& e) {
        TellNotExported(what, e.what(), busy);
        return false;
    }
}

// A failed write shows the fixed text kExportFailed, not the exception's reason as BuildExport
// does. With busy set, the busy state ends on both paths before the message appears.
bool FinishExport(const ExportFile& target, const std::function<void(const std::string&)>& write,
                  const std::string& closing, bool busy, int finalProgress) {
    try {
        write(target.path);
    } catch (const std::exception&) {
        if (busy) EndBusy();
        TellExportFailed();
        return false;
    }
    if (busy) {
        SetBusyProgress(finalProgress);
        EndBusy();
    }
    TellExported(closing, target.picked);
    return true;
}

}  // namespace corvanel
