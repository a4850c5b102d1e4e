#pragma once
// Private folders of one run, and the removable medium that stands in for drive "A:".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanel {

// A folder of its own for one run (mode 0700, in the system's temporary folder), never a
// folder shared by every user. Removed with everything in it when the object goes; the
// folder's name carries the process id ("<prefix>.<pid>-XXXXXX"), so that what a killed run
// left is found and removed (RemoveStaleWorkFolders) by the next one.
class WorkFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    explicit WorkFolder(const std::string& prefix = "corvanel");
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Ends with '/'.
    const std::string& Path() const { return path_; }
    // A sub-folder (made 0700 when missing), ending '/'.
    std::string Sub(const std::string& name) const;
    // Deletes the files of the folder itself (not of its sub-folders).
    void Clear() const;

private:
    std::string path_;
};

// The run's own folder (0700, made on first use, removed when the program ends). Workbooks
// a command builds for one user to view or print (the charts, the trend report) live here,
// never in the root folder that every user of the installation shares. Throws
// std::runtime_error when no folder can be made.
const std::string& RunFolder();

// Removes the work folders of this user (prefix "corvanel...") whose process has ended:
// those of killed runs.
// Best effort; a folder that cannot be judged is left alone.
void RemoveStaleWorkFolders();

// "A:", "a:", "A:\" or "a:\" (also with '/'): the floppy drive of the backups.
bool IsFloppyDrive(std::string_view folder);

// A removable medium: the folder it is mounted at (ending '/') and its label (the name of
// that folder).
struct RemovableMedium {
    std::string path, label;
};
// Every writable medium mounted in the media folders, in name order.
std::vector<RemovableMedium> WritableRemovableMedia();
// The folders media are mounted in: /media/<user> and /run/media/<user> unless set.
std::vector<std::string>& RemovableMediaFolders();

// The removable medium standing in for the floppy drive: the first writable folder (in name
// order) mounted under /media/<user> or /run/media/<user>; nullopt when there is none.
std::optional<std::string> WritableRemovableMedium();

// Deletes the regular files directly in folder (never sub-folders, links or what they point
// at). Returns false when one could not be deleted.
bool DeleteTopLevelFiles(const std::string& folder);

}  // namespace corvanel
