// The mapping subsystem's menu items and toolbar buttons.
#include "mapping/commands.h"

#include <utility>

#include "mapping/comp_data.h"
#include "mapping/headings_editor.h"
#include "mapping/headings_import_window.h"
#include "mapping/journals.h"
#include "mapping/mapping_commands.h"
#include "mapping/mapping_registration.h"
#include "mapping/nom_data.h"
#include "mapping/vehicle_sched.h"
#include "mapping/vehicle_sched_data.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
// A procedure that rewrites the company's or the site's workbooks runs as the company's one
// writer, from its first read to its last write.
CommandTable::Handler Locked(const char* operation, CommandTable::Handler run) {
    // run is moved into the returned handler, but operation is kept as a bare pointer: pass a
    // string literal, or text that outlives the command table.
    return [operation, run = std::move(run)](Corvanel& w) {
        // Declared outside the condition so that it lives until the handler returns, and so spans
        // the whole of run(w), including any modal window opened there.
        CompanyLock lock;
        // The company folder is read when the command is chosen, not at registration, so the lock
        // is for the company then in session. When the lock is not obtained, run is not called.
        if (TakeCompanyLock(lock, Session().CompanyFolder, operation, operation)) run(w);
    };
}

// Returns true for every answer but No. The answer is also left in Session().Answer, whichever way
// it goes.
bool Confirm(const std::string& text, const std::string& title) {
    const int answer = TheDialogs().Msg(text, title, Buttons::YesNo, Icon::Critical, 2);
    Session().Answer = AsAnswer(answer);
    return answer != AnswerNo;
}

// HeadingNumber goes back to 1 before the window is built, so a number left by an earlier opening
// does not carry over. The window is a local object, gone when this function returns, hence the
// modal call; if its loading failed it is not shown at all.
void ShowHeadings(Corvanel& w, HeadingsEditorMode mode) {
    Session().HeadingNumber = 1;
    HeadingsEditorWindow window(&w, mode);
    if (window.Loaded()) TheDialogs().ShowModal(window);
}

void ShowImportHeads(Corvanel& w, HeadingsImportMode mode) {
    HeadingsImportWindow window(&w, mode);
    if (window.Loaded()) TheDialogs().ShowModal(window);
}

// The mnuUtil entries open the editor only when the matching check on the main window passes.
void RegisterHeadingsCommands(CommandTable& table) {
    table.Add("mnuUtilHeadsAccts", [](Corvanel& w) {
        if (w.CheckDepartments()) ShowHeadings(w, HeadingsEditorMode::Accounts);
    });
    table.Add("mnuUtilHeadsSched", [](Corvanel& w) {
        if (w.CheckSchedules()) ShowHeadings(w, HeadingsEditorMode::Schedules);
    });
    table.Add("mnuUtilHeadsAcctAnal", [](Corvanel& w) {
        if (w.CheckAnalysisReports()) ShowHeadings(w, HeadingsEditorMode::Analysis);
    });
    table.Add("mnuUtilConsHeads", [](Corvanel& w) {
        if (w.CheckConsolidationDepartments()) ShowHeadings(w, HeadingsEditorMode::Consolidation);
    });
    // The mnuSys entries open the same editor in the same modes with no check first; Analysis has
    // no entry of this kind.
    table.Add("mnuSysHeadsAccounts", [](Corvanel& w) { ShowHeadings(w, HeadingsEditorMode::Accounts); });
    table.Add("mnuSysHeadsSched", [](Corvanel& w) { ShowHeadings(w, HeadingsEditorMode::Schedules); });
    table.Add("mnuSysConsHeads", [](Corvanel& w) { ShowHeadings(w, HeadingsEditorMode::Consolidation); });
    // The lock is taken before the question is put, so a user who cannot have it is not asked to
    // confirm, and it stays held while the question and the import window are open.
    table.Add("mnuImportHeads", Locked("Import Headings", [](Corvanel& w) {
        if (Confirm("This will overwrite your existing headings file - do you want to continue?",
                    "Import Headings"))
            ShowImportHeads(w, HeadingsImportMode::Site);
    }));
    table.Add("mnuImportConsHeads", Locked("Import Consolidation Headings", [](Corvanel& w) {
        if (!Confirm("This will overwrite your existing consolidation headings file - do you "
                     "want to continue?",
                     "Import Consolidation Headings"))
            return;
        ShowImportHeads(w, HeadingsImportMode::Consolidation);
    }));
}
}  // namespace

// Only fills the table: each handler does its work when its command is chosen.
void RegisterMappingCommands(CommandTable& table) {
    // One handler serves three command ids, so a change here reaches all of them.
    const auto records = [](Corvanel& w) { NominalRecordsWindow::Open(&w); };
    table.Add("mnuRecords", records);
    table.Add("mnuNomRecords", records);
    table.Add("NominalRecords", records);
    table.Add("mnuJournals", [](Corvanel& w) { JournalsWindow::Open(&w); });
    table.Add("mnuCompRecords", [](Corvanel& w) { CompositeRecordsWindow::Open(&w); });
    table.Add("mnuSchedMap", [](Corvanel& w) { VehicleScheduleRecordsWindow::Open(&w); });

    // The books are taken from the main window passed to the handler, at the time of the command;
    // nothing is bound to them at registration.
    table.Add("mnuImportDatabase", Locked("Import Mapping", [](Corvanel& w) {
                  ImportMappingCommand(w.MaParam, w.MaDbase, w.Temp);
              }));
    table.Add("mnuMapAmend", Locked("Import Mapping Amendments", [](Corvanel& w) {
                  MapAmendCommand(w.MaParam, w.MaDbase, w.Temp);
              }));
    table.Add("mnuMapNewDept", Locked("Import Mapping for New Department", [](Corvanel& w) {
                  MapNewDeptCommand(w.MaParam, w.MaDbase, w.Temp);
              }));
    table.Add("mnuMapVersion", [](Corvanel& w) { MapVersionCommand(w.MaParam); });
    table.Add("mnuVehSchedDatabase", Locked("Vehicle Schedule Database", [](Corvanel& w) {
                  CreateVehScheduleDatabase(w.MaParam, w.MaDbase, w.Temp);
              }));
    table.Add("mnuRegMap",
              Locked("Register Mapping", [](Corvanel& w) { RegisterMappingCommand(w.MaParam); }));
    table.Add("mnuPurgeDatabase",
              Locked("Purge Database", [](Corvanel& w) { PurgeDatabaseCommand(w.MaDbase); }));

    // The headings helper is local to this file and is reached only through this call; without it
    // none of the headings commands would be in the table.
    RegisterHeadingsCommands(table);
}

}  // namespace corvanel
