/*
 * Supports the consolidation exports with a message under the common export title, the proposal
 * and choice of the target path, and the count of active sites that tells whether there is
 * anything to consolidate.
 */
#include "consolidation/cons_file_path.h"

#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/ask.h"
#include "session/session_state.h"
#include "session/export_path.h"
#include "workbooks/maparam.h"

namespace corvanel {

int Tell(const std::string& text, Icon icon) {
    return Ask(text, kExportTitle, Buttons::OK, icon);
}

std::optional<ExportFile> PickConsolidationPath(const Book& param, Book& date, const std::string& ending,
                                                PathPickerMode mode) {
    if (!DefaultExportName(param, date, ending)) return std::nullopt;
    return PickExportPath(mode);
}

int ActiveSiteRows(const Book& param) {
    const int rows = static_cast<int>(CellNumber(param, maparam::SiteRows));
    int active = 0;
    // A stored row count larger than the site table is cut off at the table's last row.
    for (int n = 1; n <= rows && n <= maparam::LastSiteRow - maparam::SiteTable.headRow; ++n)
        active += CellText(param, maparam::SiteTable.Active(n)) == "Y";
    return active;
}

}  // namespace corvanel
