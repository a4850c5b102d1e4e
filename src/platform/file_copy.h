#pragma once
// Copies that check what they wrote. A full disk can end a copy short while the library call
// reports no error, so every write, the flush and the size on disk are checked, and a copy
// that is not whole fails loudly and is never put in place of a good file.
#include <string>
#include <vector>

namespace corvanel {

// Copies source to target (made or emptied first), syncs it to disk and checks that target
// has exactly the source's size. Throws std::runtime_error naming the file; a short copy is
// removed.
void CopyFileChecked(const std::string& source, const std::string& target);

// Copies source over target through a temporary file beside it, renamed into place only when
// the copy is whole (target keeps its permissions). Throws as CopyFileChecked; target then
// stays as it was.
void ReplaceWithCopy(const std::string& source, const std::string& target);

// Makes target, which must not exist, a second name of source (a hard link): a copy of a
// file that is only ever replaced whole by a rename, never written in place, costs no data
// written or synced then, and keeps the old contents once the source is replaced. False
// where the file system cannot (another file system, or one without such links): copy then.
bool LinkAsCopy(const std::string& source, const std::string& target);
// Whether both names are of one file (a copy made by LinkAsCopy that nothing has replaced
// since): renaming one over the other would change nothing and leave both names.
bool SameFile(const std::string& a, const std::string& b);

struct CopyOrder {
    std::string source, target;
    // The source is only ever replaced whole (see LinkAsCopy): a second name serves.
    bool replacedWhole = false;
};

// Several ReplaceWithCopy at once, their disk writes waited for together: every source is
// copied beside its target (target + ".part"), the copies are synced, then each is renamed
// over its target and each folder synced once. A copy that fails leaves its target as it
// was and gives its message in the result; the others are made. A source replaced whole
// is linked rather than copied where it can be.
std::vector<std::string> ReplaceWithCopies(const std::vector<CopyOrder>& copies);

}  // namespace corvanel
