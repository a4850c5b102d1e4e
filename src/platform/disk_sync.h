#pragma once
// Flushing to disk, one way for every writer. A file is synced before it is renamed into
// place, so that a power loss never leaves a renamed but empty file; its folder is synced
// after the rename, so that the new name itself lasts.
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace corvanel::disk {

// Syncs an open file: 0, or the errno of the failure.
int SyncFd(int fd);
// Opens and syncs the file at path: 0, or the errno of what failed.
int SyncFile(const std::string& path);

// A file being synced on another thread.
class LaterSync;
// Starts syncing the file at path on another thread (a few at most, in the order asked), so
// that the caller goes on with its work while the disk writes. Wait before relying on the
// file being on disk; nothing may rename or remove it meanwhile.
std::shared_ptr<LaterSync> SyncFileLater(const std::string& path);
// Waits for the sync to end: 0, or the errno of what failed.
int Wait(LaterSync& sync);
const std::string& PathOf(const LaterSync& sync);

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
// Tests: SyncFile of a path with this ending fails with err (EIO: a failing disk; ENOSPC: a
// full one); empty for none.
void FailSyncsOfFilesEndingForTest(const std::string& ending, int err = EIO);

}  // namespace corvanel::disk
