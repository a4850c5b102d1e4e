#pragma once
// Folders and files. Folder variables of the session end with '/'. Folder texts stored in
// workbooks keep their stored form ("co3\", "site2\"); JoinStored turns them into native
// paths and refuses any that would lead outside the folder they are meant to stay in.
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvanel {

struct PathError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// base (ending '/') + a stored relative folder or file text ("co3\", "site1\madata.vts").
// Backslashes become '/'; a folder text keeps a trailing '/'. Throws PathError for an empty
// text, an absolute path, a drive letter, "." or "..", or an empty component ("co3\\x").
std::string JoinStored(const std::string& base, std::string_view stored);

// A stored Windows path (absolute, maybe with a drive) as a native path: "C:\" maps to the
// user's home folder, "A:\" to RemovableMediaFolder(); other drives to home as well.
std::string NativePath(std::string_view stored);
// Ends with '/': the first folder under /media/<user>, else ~/corvanel-floppy/ (not created).
std::string RemovableMediaFolder();

// The folder with a trailing '/' ("" stays "").
std::string WithSlash(std::string folder);
// The current directory, ending '/'.
std::string CurrentFolder();
// A text for the user with every path below the installation's folder (the program's
// working folder) shown as it is stored, from that folder down ("co1/site1/madata.vts"):
// the machine's own part of the path tells the user nothing.
std::string ShownPaths(std::string text);

}  // namespace corvanel
