#include "consolidation/cons_file_path.h"

#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/ask.h"
#include "session/find_path.h"
#include "session/session_state.h"
#include "session/export_path.h"
#include "workbooks/maparam.h"

namespace corvanel {

int Tell(const std::string& text, Icon icon) {
    return Ask(text, kFileExportTitle, Buttons::OK, icon);
}

void TellExportFailed() {
    Tell("Export was unsuccessful - the folder that has been set up in utilites settings may not "
         "exist - create folder and retry",
         Icon::Exclamation);
}

bool PickExportPath(const Book& param, Book& date, const std::string& ending,
                    const std::string& mode, std::string& target, std::string& picked) {
    SessionState& s = Session();
    if (!DefaultExportName(param, date, ending)) return false;
    s.FormMode = mode;
    {
        FindPath picker;
        TheDialogs().ShowModal(picker);
    }
    if (s.FormMode == "Abort" || s.FormMode == "Abort Mend") return false;
    picked = s.PickedPath;
    target = ExportTarget(picked);
    // The user's path must not overwrite one of the installation's own workbooks.
    return ExportPathAllowed(target, kFileExportTitle);
}

int ActiveSiteRows(const Book& param) {
    const int rows = static_cast<int>(CellNumber(param, maparam::SiteRows));
    int active = 0;
    for (int n = 1; n <= rows && n <= maparam::LastSiteRow - maparam::SiteTable.headRow; ++n)
        active += CellText(param, maparam::SiteTable.Active(n)) == "Y";
    return active;
}

}  // namespace corvanel
