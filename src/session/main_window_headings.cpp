// The main window's headings commands: the headings editor in its four modes and the
// headings import for the site and for the consolidation.
#include "mapping/headings_editor.h"
#include "mapping/headings_import_window.h"
#include "platform/dialogs.h"
#include "session/main_window.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
// Only AnswerNo stops the caller; the answer is also left in the session as text.
bool Confirm(const std::string& text, const std::string& title) {
    const int answer = TheDialogs().Msg(text, title, Buttons::YesNo, Icon::Critical, 2);
    Session().Answer = std::to_string(answer);
    return answer != AnswerNo;
}
}  // namespace

// The mode and heading number go into the session before Headings is constructed, as the window
// gets neither as an argument; each opening starts at heading 1. When Loaded() is false the
// command ends without showing the editor.
void Corvanel::ShowHeadings(const char* mode) {
    Session().FormMode = mode;
    Session().HeadingNumber = 1;
    Headings window(this);
    if (window.Loaded()) TheDialogs().ShowModal(window);
}

void Corvanel::ShowImportHeads() {
    ImportHeads window(this);
    if (window.Loaded()) TheDialogs().ShowModal(window);
}

// The four utilities commands open the editor only when their check finds something set up. The
// system menu's commands further down use the same modes without a check, so they open the editor
// even when no flag is set.
void Corvanel::mnuUtilHeadsAccts_Click() {
    if (CheckDepartments()) ShowHeadings("AccountsHeads");
}

void Corvanel::mnuUtilHeadsSched_Click() {
    if (CheckSchedules()) ShowHeadings("SchedHeads");
}

void Corvanel::mnuUtilHeadsAcctAnal_Click() {
    if (CheckAnalysisReports()) ShowHeadings("AcctAnalHeads");
}

void Corvanel::mnuUtilConsHeads_Click() {
    if (CheckConsolidationDepartments()) ShowHeadings("ConsHeads");
}

void Corvanel::mnuSysHeadsAccounts_Click() { ShowHeadings("AccountsHeads"); }

void Corvanel::mnuSysHeadsSched_Click() { ShowHeadings("SchedHeads"); }

void Corvanel::mnuSysConsHeads_Click() { ShowHeadings("ConsHeads"); }

void Corvanel::mnuImportHeads_Click() {
    if (Confirm("This will overwrite your existing headings file - do you want to continue?",
                "Import Headings"))
        ShowImportHeads();
}

void Corvanel::mnuImportConsHeads_Click() {
    if (!Confirm("This will overwrite your existing consolidation headings file - do you want "
                 "to continue?",
                 "Import Consolidation Headings"))
        return;
    // Set only after the question is passed, so a No leaves SubMode as it was, and before
    // ShowImportHeads constructs the window.
    Session().SubMode = "ConsHeads";
    ShowImportHeads();
}

}  // namespace corvanel
