/*
 * Runs the composite balance export: it proposes a name, asks for the target, lets
 * BuildCompositeExport fill temp from the database and writes temp as an Excel workbook. The
 * dialog comes before the busy display and before the database is read, so cancelling has neither
 * to undo.
 */
#include "exports/comp_export.h"

#include <QProgressBar>

#include "exports/comp_balances.h"
#include "exports/export_dest.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "session/windows.h"

namespace corvanel {

void ExportCompositeBalances(Book& maParam, Book& maDbase, Book& temp, QWidget* parent) {
    SessionState& s = Session();
    // Ours is an .xlsx workbook, whatever the dialog's note says of the extension.
    exports::NameFixedExport(maParam, "Composite Data.xlsx");
    const std::optional<exports::ExportFile> target =
        exports::PickExportPath(PathPickerMode::ExportComposite, parent);
    if (!target) return;
    BeginBusy();
    SetBusyText(" Exporting composite data as formatted Excel file - please wait...   ");
    if (Corvanel* w = MainWindow()) w->progressBar_->hide();  // no progress to show
    BuildCompositeExport(maDbase, temp);
    try {
        temp.WriteFile(target->path, FileType::Excel);
    } catch (const std::exception&) {
        // The busy display is ended before the message here, as on the successful path, so that it
        // does not stay up behind a dialog.
        EndBusy();
        exports::TellExportFailed();
        return;
    }
    EndBusy();
    s.Answer = AsAnswer(TheDialogs().Msg(
        "The composite data has been successfully exported as " + target->picked, "", Buttons::OK,
        Icon::Information));
}

}  // namespace corvanel
