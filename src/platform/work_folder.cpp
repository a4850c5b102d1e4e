/*
 * Makes and removes private temporary folders and looks for writable removable media. A WorkFolder
 * first clears away what ended processes of the same user left, then makes its own folder, named
 * with the process id that later clearings test. RunFolder keeps one such folder for the whole
 * run. WritableRemovableMedia searches the folders listed in RemovableMediaFolders, or the user's
 * usual mount folders while that list is empty.
 */
#include "platform/work_folder.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace corvanel {

namespace {
namespace fs = std::filesystem;

std::string TempRoot() {
    const char* env = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, so root has a last character to look at.
    std::string root = env && *env ? env : "/tmp";
    if (root.back() != '/') root += '/';
    return root;
}

std::string UserName() {
    // The password database is asked first, by effective user; USER serves only where it gives no
    // name.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return pw->pw_name;
    const char* env = std::getenv("USER");
    return env ? env : "";
}

}  // namespace

WorkFolder::WorkFolder(const std::string& prefix) {
    RemoveStaleWorkFolders();
    // mkdtemp overwrites the six X in place, so pattern then holds the real name, such as
    // "/tmp/corvanel.4711-a1B2c3".
    std::string pattern = TempRoot() + prefix + "." + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))  // mkdtemp makes the folder 0700
        throw std::runtime_error("A private work folder cannot be made in " + TempRoot());
    path_ = pattern + "/";
}

WorkFolder::~WorkFolder() {
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string WorkFolder::Sub(const std::string& name) const {
    const std::string sub = path_ + name + "/";
    // A folder that exists already is accepted, so Sub can be called again with the same name.
    if (::mkdir(sub.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("The work folder " + sub + " cannot be made");
    return sub;
}

void WorkFolder::Clear() const { DeleteTopLevelFiles(path_); }

const std::string& RunFolder() {
    // If the constructor throws, the static stays unmade and the next call tries again.
    static const WorkFolder folder("corvanel-run");
    return folder.Path();
}

void RemoveStaleWorkFolders() {
    const std::string root = TempRoot();
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // "<prefix>.<pid>-XXXXXX"
        const std::string name = it->path().filename().string();
        if (name.rfind("corvanel", 0) != 0) continue;  // only ours
        const std::size_t dash = name.rfind('-');
        if (dash == std::string::npos || name.size() - dash != 7) continue;
        // In "corvanel-run.4711-a1B2c3" the last dash is at 17 and the dot before it at 12, so the
        // digits between them give 4711.
        const std::size_t dot = name.rfind('.', dash);
        if (dot == std::string::npos || dot == 0 || dot + 1 == dash) continue;
        long pid = 0;
        bool digits = true;
        for (std::size_t i = dot + 1; i < dash && digits; ++i) {
            digits = name[i] >= '0' && name[i] <= '9' && pid < (1L << 30);
            if (digits) pid = pid * 10 + (name[i] - '0');
        }
        if (!digits || pid <= 0 || pid == long(::getpid())) continue;
        // Signal 0 sends nothing and only tests whether the process exists. Other errors than
        // ESRCH, such as EPERM for another user's process, count as alive.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // its run goes on
        struct stat st {};
        const std::string path = it->path().string();
        // lstat looks at a link itself, so a link to a folder is passed over.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        std::error_code e2;
        fs::remove_all(path, e2);
    }
}

bool IsFloppyDrive(std::string_view folder) {
    if (folder.size() < 2 || folder.size() > 3) return false;
    if ((folder[0] != 'A' && folder[0] != 'a') || folder[1] != ':') return false;
    return folder.size() == 2 || folder[2] == '\\' || folder[2] == '/';
}

std::vector<std::string>& RemovableMediaFolders() {
    static std::vector<std::string> folders;
    return folders;
}

std::vector<RemovableMedium> WritableRemovableMedia() {
    // A copy, so the defaults filled in below do not end up in the shared list.
    std::vector<std::string> bases = RemovableMediaFolders();
    if (bases.empty()) {
        const std::string user = UserName();
        if (user.empty()) return {};
        bases = {"/media/" + user, "/run/media/" + user};
    }
    std::vector<RemovableMedium> media;
    for (const std::string& base : bases) {
        std::error_code ec;
        std::vector<fs::path> mounted;
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec)) mounted.push_back(it->path());
        // Directory order is unspecified. Sorting is done within each base, and the bases keep
        // their own order.
        std::sort(mounted.begin(), mounted.end());
        // Making a file in a folder takes search permission as well as write permission.
        for (const fs::path& m : mounted)
            if (::access(m.c_str(), W_OK | X_OK) == 0)
                media.push_back({m.string() + "/", m.filename().string()});
    }
    return media;
}

std::optional<std::string> WritableRemovableMedium() {
    const std::vector<RemovableMedium> media = WritableRemovableMedia();
    if (media.empty()) return std::nullopt;
    return media.front().path;
}

bool DeleteTopLevelFiles(const std::string& folder) {
    bool all = true;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (it->symlink_status(e2).type() != fs::file_type::regular) continue;
        if (!fs::remove(it->path(), e2)) all = false;
    }
    // A folder that cannot be listed to its end counts as a failure too.
    return all && !ec;
}

}  // namespace corvanel
