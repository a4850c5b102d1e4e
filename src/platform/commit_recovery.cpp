#include "platform/commit_recovery.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/commit_journal.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/work_folder.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Staged and kept files of FileSet (".name.<pid>.new", ".name.<pid>.old", and of earlier
// versions ".name.new", ".name.old"), restore's own from earlier
// versions ("name.restore-new", "name.restore-old") and half copies ("name.vts.part").
bool IsLeftoverName(const std::string& name) {
    if (name.size() > 5 && name[0] == '.' && (EndsWith(name, ".new") || EndsWith(name, ".old")))
        return true;
    if (EndsWith(name, ".restore-new") || EndsWith(name, ".restore-old")) return true;
    return EndsWith(name, ".vts.part") || EndsWith(name, ".bak.part") || EndsWith(name, ".txt.part") ||
           EndsWith(name, ".zip.part");
}

// The company folder's own transient files, made only under the company's lock: the new
// periods of a change of year end.
bool IsCompanyTransient(const std::string& name) { return name == "newmadate.vts"; }

bool Dead(long pid) { return pid > 0 && pid != long(::getpid()) && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// The writer named by a file set's staged or kept file (".name.<pid>.new", ".name.<pid>.old");
// 0 for any other name.
long SetFileWriter(const std::string& name) {
    if (name.size() < 8 || name[0] != '.' || !(EndsWith(name, ".new") || EndsWith(name, ".old"))) return 0;
    std::size_t i = name.size() - 4, digits = 0;
    long pid = 0, scale = 1;
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9' && digits < 9) {
        pid += (name[--i] - '0') * scale;
        scale *= 10;
        ++digits;
    }
    return digits > 0 && i > 1 && name[i - 1] == '.' ? pid : 0;
}

// The writer named by an atomic save's temporary (".name.tmp-<pid>-..."); 0 for any other name.
long TemporaryWriter(const std::string& name) {
    const std::size_t at = name.find(".tmp-");
    if (name.empty() || name[0] != '.' || at == std::string::npos) return 0;
    std::size_t i = at + 5;
    long pid = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < (1L << 30)) pid = pid * 10 + (name[i++] - '0');
    return pid > 0 && i < name.size() && name[i] == '-' ? pid : 0;
}

// A file set's staged or kept file whose program is gone.
bool IsDeadSetFile(const std::string& name) { return Dead(SetFileWriter(name)); }

// An atomic save's temporary whose writer is gone.
bool IsDeadTemporary(const std::string& name) { return Dead(TemporaryWriter(name)); }

// A folder's entries, read once: its journals are recovered and its leftovers removed from
// the same list (a recovery only renames files to their targets or removes its own files).
struct Listing {
    std::string folder;  // no trailing '/'
    std::vector<std::pair<std::string, fs::file_type>> entries;
};

fs::file_type TypeOf(const std::string& path, unsigned char type) {
    switch (type) {
        case DT_REG: return fs::file_type::regular;
        case DT_DIR: return fs::file_type::directory;
        case DT_UNKNOWN: break;
        default: return fs::file_type::unknown;  // links, devices: left alone
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return fs::file_type::not_found;
    return S_ISREG(st.st_mode) ? fs::file_type::regular
                               : S_ISDIR(st.st_mode) ? fs::file_type::directory : fs::file_type::unknown;
}

Listing List(const fs::path& folder) {
    Listing out;
    out.folder = folder.string();
    if (DIR* dir = ::opendir(out.folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            out.entries.emplace_back(name, TypeOf(out.folder + "/" + name, e->d_type));
        }
        ::closedir(dir);
    }
    return out;
}

// The company folder and its sub-folders (not through links), a few levels deep.
void CompanyTree(const fs::path& folder, int depth, std::vector<Listing>& out) {
    out.push_back(List(folder));
    if (depth == 0) return;
    // By index: the recursion grows out.
    const std::size_t at = out.size() - 1;
    for (std::size_t i = 0; i < out[at].entries.size(); ++i)
        if (out[at].entries[i].second == fs::file_type::directory)
            CompanyTree(folder / out[at].entries[i].first, depth - 1, out);
}

// The folders above the company up to the installation root (the first holding macomp.vts).
std::vector<fs::path> FoldersAbove(const fs::path& company) {
    std::vector<fs::path> above;
    std::error_code ec;
    for (fs::path p = company.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        above.push_back(p);
        if (fs::is_regular_file(p / "macomp.vts", ec)) return above;
    }
    return {};  // no installation root above: nothing of the company lives higher
}

void RecoverJournals(const Listing& listing, RecoveryReport& report, bool& busy) {
    for (const auto& [name, type] : listing.entries) {
        if (!journal::IsJournalName(name)) continue;
        journal::Result r = journal::Recover(listing.folder + "/" + name);
        if (r.outcome == journal::Outcome::Busy) busy = true;
        if (r.outcome == journal::Outcome::Completed) ++report.completed;
        if (r.outcome == journal::Outcome::Undone) ++report.undone;
        for (std::string& p : r.problems) report.problems.push_back(std::move(p));
    }
}

// In a folder shared by every company only what no save could still be working on goes.
// deadOnly: only the temporaries of programs that have ended (a folder of another company,
// or one shared by every company, such as the archives').
void RemoveLeftovers(const Listing& listing, bool shared, bool companyTop = false, bool deadOnly = false) {
    // A journal not recovered here (another company's) still needs the files it names.
    if (deadOnly)
        for (const auto& [name, type] : listing.entries)
            if (journal::IsJournalName(name)) return;
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    for (const auto& [name, type] : listing.entries) {
        if (type != fs::file_type::regular) continue;
        const std::string path = listing.folder + "/" + name;
        if (IsDeadTemporary(name) || IsDeadSetFile(name)) {
            ::unlink(path.c_str());
            continue;
        }
        if (deadOnly) continue;
        if (companyTop && IsCompanyTransient(name)) {
            ::unlink(path.c_str());
            continue;
        }
        if (!IsLeftoverName(name)) continue;
        struct stat st {};
        if (shared && (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_mtime > dayAgo))
            continue;
        ::unlink(path.c_str());
    }
}

// The register's staged and kept files of earlier versions (".macomp.vts.new", no pid in
// the name). Every writer of the register holds its lock while such a file can be in use, so
// with the lock free nobody is: they go at once rather than a day later.
void RemoveRegisterLeftovers(const Listing& root) {
    const auto isOld = [](const std::string& name) { return name == ".macomp.vts.new" || name == ".macomp.vts.old"; };
    bool any = false;
    for (const auto& [name, type] : root.entries) any = any || (type == fs::file_type::regular && isOld(name));
    if (!any) return;
    CompanyLock lock;
    try {
        if (!lock.Take(root.folder + "/", "Recovery")) return;
    } catch (const std::exception&) {
        return;
    }
    for (const auto& [name, type] : root.entries)
        if (type == fs::file_type::regular && isOld(name)) ::unlink((root.folder + "/" + name).c_str());
}

// a inside b, or b itself (both absolute and normal, without a trailing '/').
bool Within(const fs::path& a, const fs::path& b) {
    const auto [end, at] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

fs::path FolderPath(const std::string& folder) {
    fs::path p = fs::absolute(fs::path(folder)).lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    return p;
}

}  // namespace

std::string RecoveryReport::Message(const std::string& files) const {
    if (completed == 0 && undone == 0 && problems.empty()) return {};
    std::string text = "A save of " + files +
                       " was interrupted before it finished (the program was stopped or the "
                       "computer went off). ";
    if (undone == 0)
        text += "It has now been completed: the files hold what that save wrote.";
    else if (completed == 0)
        text += "It has now been undone: the files are as they were before that save.";
    else
        text += "Each such save has now been completed or undone, so that its files belong together.";
    if (!problems.empty()) {
        text += "\n\nThese files could not be put right - please contact support:";
        for (const std::string& p : problems) text += "\n" + p;
    }
    return text;
}

RecoveryReport RecoverCompany(const std::string& companyFolder) {
    RecoveryReport report;
    try {
        std::error_code ec;
        const fs::path folder = FolderPath(companyFolder);
        if (!fs::is_directory(folder, ec)) return report;

        // Leftovers only while no other program is at work on the company.
        CompanyLock lock;
        bool alone = false;
        try {
            // No lock file: no program has locked the company, and none is made for us.
            alone = !fs::exists(CompanyLockFile(folder.string() + "/"), ec) ||
                    lock.Take(folder.string() + "/", "Recovery");
        } catch (const std::exception&) {
            alone = false;  // a folder we cannot lock is one we do not tidy either
        }
        std::vector<Listing> tree, above;
        CompanyTree(folder, 3, tree);
        for (const fs::path& f : FoldersAbove(folder)) above.push_back(List(f));
        bool busy = false;
        for (const Listing& f : above) RecoverJournals(f, report, busy);
        for (const Listing& f : tree) RecoverJournals(f, report, busy);
        // A journal left in place (a file that could not be put back) still needs its kept files.
        if (alone && !busy && report.problems.empty()) {
            for (std::size_t i = 0; i < tree.size(); ++i) RemoveLeftovers(tree[i], false, i == 0);
            for (const Listing& f : above) RemoveLeftovers(f, true);
            if (!above.empty()) RemoveRegisterLeftovers(above.back());
            // The root's other folders (the archives' among them): what ended programs were
            // writing there.
            if (!above.empty())
                for (const auto& [name, type] : above.back().entries)
                    if (type == fs::file_type::directory && fs::path(above.back().folder) / name != folder)
                        RemoveLeftovers(List(fs::path(above.back().folder) / name), true, false, true);
        }
        RemoveStaleWorkFolders();
    } catch (const std::exception& e) {
        report.problems.push_back(companyFolder + " (" + e.what() + ")");
    }
    return report;
}

void RecoverCompanyAndTell(const std::string& companyFolder) {
    const std::string text = RecoverCompany(companyFolder).Message();
    if (!text.empty()) TheDialogs().Msg(text, "File Recovery", Buttons::OK, Icon::Exclamation);
}

RecoveryReport RecoverBackupFolder(const std::string& companyFolder, const std::string& backupFolder) {
    RecoveryReport report;
    try {
        std::error_code ec;
        const fs::path company = FolderPath(companyFolder), folder = FolderPath(backupFolder);
        // A folder holding the company (the root) is not the backups' alone, and one inside
        // the company is RecoverCompany's.
        if (backupFolder.empty() || !fs::is_directory(folder, ec) || Within(company, folder) || Within(folder, company))
            return report;
        CompanyLock lock;
        bool alone = false;
        try {
            alone = !fs::exists(CompanyLockFile(company.string() + "/"), ec) || lock.Take(company.string() + "/", "Recovery");
        } catch (const std::exception&) {
            alone = false;
        }
        const Listing listing = List(folder);
        bool busy = false;
        RecoverJournals(listing, report, busy);
        // A journal left in place still needs the files it names.
        if (busy || !report.problems.empty()) return report;
        // Other companies may share the folder: the files of a program still at work there
        // stay. Those named without a writer (an earlier version's half archives) are the
        // company's only while its lock is ours.
        for (const auto& [name, type] : listing.entries) {
            if (type != fs::file_type::regular) continue;
            const long writer = std::max(SetFileWriter(name), TemporaryWriter(name));
            if (writer ? Dead(writer) : alone && IsLeftoverName(name))
                ::unlink((listing.folder + "/" + name).c_str());
        }
    } catch (const std::exception& e) {
        report.problems.push_back(backupFolder + " (" + e.what() + ")");
    }
    return report;
}

void RecoverBackupFolderAndTell(const std::string& companyFolder, const std::string& backupFolder) {
    const std::string text = RecoverBackupFolder(companyFolder, backupFolder).Message("this company's backup files");
    if (!text.empty()) TheDialogs().Msg(text, "File Recovery", Buttons::OK, Icon::Exclamation);
}

void RecoverRootAndTell(const std::string& rootFolder) {
    RecoveryReport report;
    try {
        fs::path folder = fs::absolute(fs::path(rootFolder)).lexically_normal();
        if (folder.filename().empty()) folder = folder.parent_path();
        std::error_code ec;
        bool busy = false;
        if (fs::is_directory(folder, ec)) {
            const Listing root = List(folder);
            RecoverJournals(root, report, busy);
            if (!busy && report.problems.empty()) RemoveRegisterLeftovers(root);
        }
    } catch (const std::exception& e) {
        report.problems.push_back(rootFolder + " (" + e.what() + ")");
    }
    // The register and the file catalogue belong to every company, not to one.
    const std::string text = report.Message("the installation's own files");
    if (!text.empty()) TheDialogs().Msg(text, "File Recovery", Buttons::OK, Icon::Exclamation);
}

}  // namespace corvanel
