/*
 * Turns folder and file texts as they are stored, with backslashes or drive letters, into native
 * paths, and finds the folders they start from. JoinStored is the strict way: it checks each
 * component and throws PathError, so no step in the text can climb out of the base. NativePath
 * accepts absolute texts and picks a root from the drive letter, through HomeFolder or
 * RemovableMediaFolder. WithSlash gives folders their closing '/', so that a name can be appended
 * directly. ShownPaths works the other way and strips the working folder from texts meant for the
 * user.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace corvanel {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(std::string_view s) {
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

std::string HomeFolder() {
    // HOME wins when it is set and not empty; otherwise the account database is asked, and "/" is
    // the last resort.
    const char* home = std::getenv("HOME");
    if (home && *home) return WithSlash(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return WithSlash(pw->pw_dir);
    return "/";
}

std::string UserName() {
    const char* user = std::getenv("USER");
    if (user && *user) return user;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
    return {};
}

std::string Slashed(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

}  // namespace

std::string JoinStored(const std::string& base, std::string_view stored) {
    const std::string shown = "\"" + std::string(stored) + "\"";
    if (stored.empty()) throw PathError("Empty folder or file name " + shown);
    if (IsSeparator(stored.front())) throw PathError("Absolute path not allowed here: " + shown);
    if (HasDrive(stored)) throw PathError("Drive letter not allowed here: " + shown);
    // A NUL would end the path early in system calls that take C strings, so the name checked here
    // would not be the one opened.
    if (stored.find('\0') != std::string_view::npos)
        throw PathError("Invalid character in folder or file name " + shown);

    // A stored folder text ends with its separator; any other empty component ("co3\\x",
    // "\x") is a damaged entry that could mean the base folder itself.
    const bool isFolder = IsSeparator(stored.back());
    // Just one separator is dropped: "co3\" leaves the part "co3", while a doubled one at the end
    // leaves an empty part, which throws below.
    const std::string_view body = isFolder ? stored.substr(0, stored.size() - 1) : stored;
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = start;
        while (end < body.size() && !IsSeparator(body[end])) ++end;
        const std::string_view part = body.substr(start, end - start);
        if (part.empty()) throw PathError("Empty component in " + shown);
        if (part == "." || part == "..") throw PathError("Relative step not allowed in " + shown);
        parts.push_back(part);
        if (end >= body.size()) break;
        start = end + 1;
    }

    std::string out = base.empty() ? std::string() : WithSlash(base);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    if (isFolder) out += '/';
    return out;
}

std::string NativePath(std::string_view stored) {
    if (HasDrive(stored)) {
        // "C:\co1\x.vts" becomes the home folder plus "co1/x.vts"; the letter is compared in upper
        // case, so "a:" and "A:" are the same drive.
        const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(stored[0])));
        std::string_view rest = stored.substr(2);
        while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
        const std::string folder = drive == 'A' ? RemovableMediaFolder() : HomeFolder();
        return folder + Slashed(rest);
    }
    return Slashed(stored);
}

// The floppy drive of the backups is a removable-media folder: the first medium mounted
// under /media/<user> (in name order) when there is one, else the folder corvanel-floppy in
// the user's home folder. The caller creates the latter when it first writes there.
std::string RemovableMediaFolder() {
    namespace fs = std::filesystem;
    const std::string user = UserName();
    if (!user.empty()) {
        std::error_code ec;
        const fs::path media = fs::path("/media") / user;
        std::vector<std::string> mounted;
        for (fs::directory_iterator it(media, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec)) mounted.push_back(it->path().string());
        if (!mounted.empty()) {
            // Directory iteration has no fixed order, so sorting keeps the chosen medium the same
            // from call to call.
            std::sort(mounted.begin(), mounted.end());
            return WithSlash(mounted.front());
        }
    }
    return HomeFolder() + "corvanel-floppy/";
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string CurrentFolder() { return WithSlash(std::filesystem::current_path().string()); }

std::string ShownPaths(std::string text) {
    std::error_code ec;
    const std::string root = WithSlash(std::filesystem::current_path(ec).string());
    // With "/" as the working folder the loop would remove every slash in the text, so the text is
    // returned as it is.
    if (ec || root.size() <= 1) return text;
    // The search resumes at the same position because the erase has moved the following text
    // there.
    for (std::size_t at = text.find(root); at != std::string::npos; at = text.find(root, at))
        text.erase(at, root.size());
    return text;
}

}  // namespace corvanel
