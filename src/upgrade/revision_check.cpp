/*
 * Fills the start-up state and decides whether the upgrade may run on this data set. PrepareState
 * must come first, because CheckRevision builds the register's path from the RootFolder it sets.
 * Both read macomp.vts afresh into a local book, so no workbook is kept between them; a refusal
 * leaves its message box answer in the state.
 */
#include "upgrade/revision_check.h"

#include <exception>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "upgrade/upgrade_state.h"
#include "workbooks/macomp.h"

namespace corvanel::upgrade {

void PrepareState(UpgradeState& s, const std::string& currentFolder) {
    s.UpgradeRevision = kToRevision;
    s.UpgradeRevisionDate = kToRevisionDate;
    s.RootFolder = currentFolder;
    // File names are appended directly to the root, so "/data" becomes "/data/"; an empty folder
    // stays empty, and the test for it keeps back() from being called on an empty string.
    if (!s.RootFolder.empty() && s.RootFolder.back() != '/') s.RootFolder += '/';
    s.SupportTelephone = ReadSupportTelephone(s.RootFolder);
}

std::string ReadSupportTelephone(const std::string& rootFolder) {
    try {
        Book register_;
        register_.ReadFile(rootFolder + "macomp.vts");
        return CellText(register_, macomp::SupportPhone);
    } catch (const std::exception&) {
        return {};
    }
}

bool CheckRevision(UpgradeState& s) {
    std::string revision;
    try {
        Book macompBook;
        macompBook.ReadFile(s.RootFolder + "macomp.vts");
        revision = CellEntry(macompBook, macomp::RevisionNumber);
    } catch (const std::exception& e) {
        s.Answer = TheDialogs().Msg("The company register " + s.RootFolder +
                                        "macomp.vts cannot be read - " + e.what(),
                                    "Upgrade Check", Buttons::OK, Icon::Critical);
        return false;
    }
    // Tested before the mismatch below, which "3.29" would also meet and so be told to upgrade to
    // 3.28. Either button ends in false.
    if (revision == kToRevision) {
        s.Answer = TheDialogs().Msg("Your current Corvanel revision is already " + revision +
                                        " - you cannot run it again - Please call support for advice",
                                    "Upgrade Check", Buttons::OKCancel, Icon::Exclamation);
        return false;
    }
    if (revision != kFromRevision) {
        s.Answer = TheDialogs().Msg("Your current Corvanel revision is " + revision +
                                        " - you should upgrade to " + kFromRevision +
                                        " before running this upgrade",
                                    "Upgrade Check", Buttons::OK, Icon::Exclamation);
        return false;
    }
    return true;
}

}  // namespace corvanel::upgrade
