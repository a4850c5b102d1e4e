/*
 * Checks that a root is in the one state the release can be laid into, then replaces its templates
 * and catalogue as one set. LayDownRelease reads the register and catalogue first and throws
 * ReleaseError on a state that does not fit. After that it builds or changes the books in memory
 * and stages them in a FileSet, so nothing reaches the root before Commit.
 */
#include "templates/release.h"

#include <exception>
#include <filesystem>

#include "platform/book.h"
#include "platform/file_set.h"
#include "templates/session_templates.h"
#include "workbooks/macomp.h"
#include "workbooks/mafiles.h"

namespace corvanel {

namespace {

// The templates of revision 3.29 that the upgrade program and company creation read.
struct Built {
    const char* fileName;
    void (*build)(Book&);
};
constexpr Built kReleaseTemplates[] = {
    {"mahead.vts", templates::BuildMahead95},   // every group's blocks are 95 rows apart
    {"mahead95.vts", templates::BuildMahead95},
    {"madbase.vts", templates::BuildMadbase},
    {"mareport.vts", templates::BuildMareport},
    {"mareport1.vts", templates::BuildMareport1},
    {"mareport2.vts", templates::BuildMareport2},
};

// Turns a missing file and a failed read alike into ReleaseError, with the caller's description of
// the file in the message. A directory of that name counts as missing.
Book Read(const std::string& path, const char* what) {
    if (!std::filesystem::is_regular_file(path))
        throw ReleaseError(path + " does not exist: the folder does not hold a Corvanel "
                                  "installation (" + what + ")");
    Book b;
    try {
        b.ReadFile(path);
    } catch (const std::exception& e) {
        throw ReleaseError(std::string("The ") + what + " cannot be read: " + e.what());
    }
    return b;
}

}  // namespace

std::vector<std::string> LayDownRelease(const std::string& given) {
    if (given.empty()) throw ReleaseError("No installation folder given");
    const std::string root = given.back() == '/' ? given : given + "/";
    const std::string from = mafiles::kUpgradeFromRevision, to = mafiles::kUpgradeRevision;

    Book reg = Read(root + "macomp.vts", "company register macomp.vts");
    Book catalogue = Read(root + "mafiles.vts", "file catalogue mafiles.vts");
    const std::string installed = CellEntry(catalogue, mafiles::Revision);
    const std::string pending = CellEntry(catalogue, mafiles::PendingAction);
    const std::string installedDate = CellEntry(catalogue, mafiles::RevisionDate);
    std::string data = CellEntry(reg, macomp::RevisionNumber);
    // A register that company selection never opened has no revision yet: it takes the
    // catalogue's, as company selection would give it.
    const bool unopened = data.empty() && installed == from && pending.empty();
    // Changes only the local value, so that the check below passes; the register itself is filled
    // in when it is staged.
    if (unopened) data = from;
    // Tested before the catalogue, so an upgraded root gets the message that says so. A root with
    // the release laid down but not yet upgraded still has its register at the old revision and
    // goes on to the next check.
    if (data != from)
        throw ReleaseError("The data of " + root + " are at revision \"" + data +
                           "\": the " + to + " release is laid only into a " + from +
                           " installation" + (data == to ? " (this one is upgraded already)" : ""));
    if (installed == to && pending == mafiles::kUpgradeAction)
        throw ReleaseError("The " + to + " release is laid down in " + root +
                           " already: run corvanel-upgrade there");
    if (installed != from)
        throw ReleaseError("The program files of " + root + " are at revision \"" + installed +
                           "\": the " + to + " release is laid only into a " + from + " installation");
    if (!pending.empty())
        throw ReleaseError("The installation " + root + " waits for the action \"" + pending +
                           "\" (mafiles.vts D2): let the program finish it first");

    // The company settings template is the installation's own (its layout group, its
    // customer word): only its print areas are those of 3.29.
    Book param = Read(root + "maparam.vts", "company settings template maparam.vts");
    templates::ReportPrintAreas(param);
    param.Recalc();

    // From here the catalogue book holds the new values; the installed revision and its date were
    // read above, while it still held the old ones.
    SetCellText(catalogue, mafiles::Revision, to);
    SetCellText(catalogue, mafiles::RevisionDate, mafiles::kUpgradeRevisionDate);
    SetCellText(catalogue, mafiles::PendingAction, mafiles::kUpgradeAction);

    FileSet files;
    for (const Built& t : kReleaseTemplates) {
        Book b;
        t.build(b);
        files.StageBook(b, root + t.fileName);
    }
    files.StageBook(param, root + "maparam.vts");
    // Without this a second run would find an empty register revision beside a catalogue already
    // at the new one, and would report unknown data instead of asking for corvanel-upgrade.
    if (unopened) {
        SetCellText(reg, macomp::RevisionNumber, from);
        SetCellText(reg, macomp::RevisionDate, installedDate);
        files.StageBook(reg, root + "macomp.vts");
    }
    // Last: the catalogue's request for the upgrade stands only over the whole release.
    files.StageBook(catalogue, root + "mafiles.vts");
    std::vector<std::string> written = files.Targets();
    files.Commit();
    return written;
}

}  // namespace corvanel
