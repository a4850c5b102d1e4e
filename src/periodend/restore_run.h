#pragma once
// The restore run behind the restore window: every active site of the open company from its
// archive (the k-th active site from the k-th archive), with the company files from the
// archive of the first active site. It is all or nothing: every archive is checked against
// its site first (what is extracted goes to a private work folder), every restored book is staged
// under a temporary name, and only then are they all renamed into place together. Each
// site is rebuilt for the restored period in memory (generation's RebuildSiteData, as
// Rebuild System does) before it is staged, so the restore and its rebuild are one step. A refusal,
// a Cancel or a failure leaves every live file as it was.
//
// The installation's users, passwords and access rights are never taken from an archive:
// of the archived macomp.vts only the data revision is read.
#include <functional>
#include <string>

#include "platform/zip_archive.h"

namespace corvanel {

class Book;

struct RestoreBooks {
    Book& Temp;
    Book& Temp2;
    Book& MaParam;
    Book& MaDbase;
    Book& MaHead;
    Book& MaData;
    Book& MaHist;
    Book& MaBackup;
    Book& MaReport;
};

// The window's folder options: false keeps this PC's setting in the restored maparam.vts.
struct RestoreChoice {
    bool importPath = true;      // B11
    bool backupFolder = true;    // B41
    bool exportFolders = true;   // row 44, columns 8-100
};

// Where the archive of the k-th active site (from 0) comes from: a path to read. Throws
// RestoreCancelled when the user cancels (a disk prompt), std::exception on failure.
using ArchiveSource = std::function<std::string(int k, const std::string& siteName)>;
struct RestoreCancelled {};

enum class RestoreResult {
    Restored,   // every file committed
    Refused,    // an archive of another company or site refused; nothing changed
    Cancelled,  // the lock refused, a cancelled disk prompt, or Cancel after a failure
};

// activeCount receives the number of active sites before the first archive is asked for
// (folder mode checks its list against it). Retry after "Restore was unsuccessful!" runs
// the whole restore again.
RestoreResult RunRestore(const RestoreBooks& books, const RestoreChoice& choice,
                         const std::function<void(int activeCount)>& checkCount,
                         const ArchiveSource& source);

// The size and count limits an archive's extraction is held to (tests lower them).
zip::ExtractLimits& RestoreLimits();

}  // namespace corvanel
