#pragma once
// Flushing to disk, one way for every writer. A file is synced before it is renamed into
// place, so that a power loss never leaves a renamed but empty file; its folder is synced
// after the rename, so that the new name itself lasts.
#include <string>
#include <vector>

namespace corvanel::disk {

// Syncs an open file: 0, or the errno of the failure.
int SyncFd(int fd);
// Opens and syncs the file at path: 0, or the errno of what failed.
int SyncFile(const std::string& path);

// Best effort: what it makes last (renames, removals) has happened already, and a folder
// that cannot be opened or synced is no reason to undo it.
void SyncFolder(const std::string& folder);
// SyncFolder of the folder that holds path ("." for a bare name).
void SyncFolderOf(const std::string& path);

// Several at once, side by side. Each sync or removal may wait for the file system to commit
// its journal; waiting together they wait about once, where one after another each waits.
void SyncFolders(const std::vector<std::string>& folders);
// Removes the files (best effort: one that cannot be removed stays).
void RemoveFiles(const std::vector<std::string>& paths);
// The same, but the blocks of a file whose last name goes here are freed later, on a thread
// of its own: the names are gone when this returns (nothing is left for anyone to see or to
// take), while the freeing, which waits for the disk to discard them, no longer holds up the
// caller. Each file is held open across its removal and closed by that thread.
void RemoveFilesFreeingLater(const std::vector<std::string>& paths);
// Waits until every freeing handed on by RemoveFilesFreeingLater has ended.
void SettleFreeing();

// Tests: while on, every file sync fails with EIO, as on a failing disk.
void FailFileSyncsForTest(bool on);

}  // namespace corvanel::disk
