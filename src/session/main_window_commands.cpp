// The commands of the main window's menu items and toolbar buttons, and the set-up checks
// that several of them make before opening their window.
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "generate/generate_phases.h"
#include "generate/generate_run.h"
#include "generate/rebuild.h"
#include "generate/validation_view.h"
#include "mapping/comp_data.h"
#include "mapping/journals.h"
#include "mapping/mapping_commands.h"
#include "mapping/mapping_registration.h"
#include "mapping/nom_data.h"
#include "mapping/vehicle_sched.h"
#include "mapping/vehicle_sched_data.h"
#include "platform/dialogs.h"
#include "session/about.h"
#include "session/main_window.h"
#include "session/password_change.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "session/site_sel.h"
#include "session/windows.h"

namespace corvanel {

namespace {
void Tell(const std::string& text, const std::string& title, Icon icon) {
    Session().Answer = std::to_string(TheDialogs().Msg(text, title, Buttons::OK, icon));
}

// Counts the "Y" entries of a column block; 0 shows the check's message.
bool CountSetUp(const Book& book, int col, int firstRow, int lastRow, const std::string& message) {
    SessionState& s = Session();
    s.LoopIndex3 = 0;
    for (s.LoopIndex = firstRow; s.LoopIndex <= lastRow; ++s.LoopIndex)
        if (book.CellText(1, s.LoopIndex, col) == "Y") ++s.LoopIndex3;
    if (s.LoopIndex3 > 0) return true;
    Tell(message, "Setup Error", Icon::Critical);
    return false;
}
}  // namespace

void Corvanel::ConnectCommands() {
    itemHandlers_ = {
        {"mnuChangeCo", &Corvanel::mnuChangeCo_Click},
        {"mnuChangeSite", &Corvanel::mnuChangeSite_Click},
        {"mnuSiteID", &Corvanel::mnuSiteID_Click},
        {"mnuUserName", &Corvanel::mnuUserName_Click},
        {"mnuUtilPass", &Corvanel::mnuUtilPass_Click},
        {"mnuRecords", &Corvanel::mnuRecords_Click},
        {"mnuNomRecords", &Corvanel::mnuNomRecords_Click},
        {"mnuJournals", &Corvanel::mnuJournals_Click},
        {"mnuExit", &Corvanel::mnuExit_Click},
        {"mnuNewSite", &Corvanel::mnuNewSite_Click},
        {"mnuVavuVovo", &Corvanel::mnuVavuVovo_Click},
        {"mnuAbout", &Corvanel::mnuAbout_Click},
        {"mnuImportDatabase", &Corvanel::mnuImportDatabase_Click},
        {"mnuMapAmend", &Corvanel::mnuMapAmend_Click},
        {"mnuMapNewDept", &Corvanel::mnuMapNewDept_Click},
        {"mnuMapVersion", &Corvanel::mnuMapVersion_Click},
        {"mnuGenerate", &Corvanel::mnuGenerate_Click},
        {"mnuSchedMap", &Corvanel::mnuSchedMap_Click},
        {"mnuVehSchedDatabase", &Corvanel::mnuVehSchedDatabase_Click},
        {"mnuCompRecords", &Corvanel::mnuCompRecords_Click},
        {"mnuRegMap", &Corvanel::mnuRegMap_Click},
        {"mnuPurgeDatabase", &Corvanel::mnuPurgeDatabase_Click},
        {"mnuUtilHeadsAccts", &Corvanel::mnuUtilHeadsAccts_Click},
        {"mnuUtilHeadsSched", &Corvanel::mnuUtilHeadsSched_Click},
        {"mnuUtilHeadsAcctAnal", &Corvanel::mnuUtilHeadsAcctAnal_Click},
        {"mnuUtilConsHeads", &Corvanel::mnuUtilConsHeads_Click},
        {"mnuSysHeadsAccounts", &Corvanel::mnuSysHeadsAccounts_Click},
        {"mnuSysHeadsSched", &Corvanel::mnuSysHeadsSched_Click},
        {"mnuSysConsHeads", &Corvanel::mnuSysConsHeads_Click},
        {"mnuImportHeads", &Corvanel::mnuImportHeads_Click},
        {"mnuImportConsHeads", &Corvanel::mnuImportConsHeads_Click},
        {"mnuRebuild", &Corvanel::mnuRebuild_Click},
        {"mnuValidation", &Corvanel::mnuValidation_Click},
    };
    buttonHandlers_ = {
        {"NominalRecords", &Corvanel::NominalRecords_Click},
    };
}

// ---- Set-up checks -----------------------------------------------------------------------

bool Corvanel::CheckDepartments() {
    MaHead.ReadFile(Session().SiteFolder + "mahead.vts");
    return CountSetUp(MaHead, 8, 5, 25, "There are no departments setup in [utilities] [settings]");
}

bool Corvanel::CheckSchedules() {
    MaParam.ReadFile(Session().CompanyFolder + "maparam.vts");
    return CountSetUp(MaParam, 7 + Session().SiteNumber, 75, 86,
                      "There are no schedules setup in [utilities] [settings]");
}

bool Corvanel::CheckAnalysisReports() {
    MaHead.ReadFile(Session().SiteFolder + "mahead.vts");
    return CountSetUp(MaHead, 18, 5, 34,
                      "There are no reports setup in [utilities] [account analysis settings]");
}

bool Corvanel::CheckConsolidationDepartments() {
    MaParam.ReadFile(Session().CompanyFolder + "maparam.vts");
    return CountSetUp(MaParam, 3, 45, 65,
                      "There are no departments setup in [consolidation] [consolidation settings]");
}

// ---- File --------------------------------------------------------------------------------

void Corvanel::mnuChangeCo_Click() {
    CloseMainWindow();
    OpenCompanySelection();
}

// Panel 1 is rewritten whether or not the site changed.
void Corvanel::mnuChangeSite_Click() {
    SiteSel window(this);
    TheDialogs().ShowModal(window);
    ShowActiveCompany();
}

void Corvanel::mnuSiteID_Click() {
    Tell("Site ID - " + Session().SiteFolder, "Site ID", Icon::Information);
}

void Corvanel::mnuUserName_Click() {
    Tell("Current User - " + Session().UserDisplayName, "User Name", Icon::Information);
}

void Corvanel::mnuExit_Click() { EndProgram(0); }

void Corvanel::mnuUtilPass_Click() { ShowNewPass(this); }
void Corvanel::mnuRecords_Click() { NomData::Open(this); }
void Corvanel::mnuNomRecords_Click() { NomData::Open(this); }
void Corvanel::mnuJournals_Click() { Journals::Open(this); }
void Corvanel::NominalRecords_Click() { NomData::Open(this); }

// ---- System ------------------------------------------------------------------------------

// A site created here closes this window and returns to company selection.
void Corvanel::mnuNewSite_Click() {
    Session().FormMode = "SystemNew";
    SiteSel window(this);
    TheDialogs().ShowModal(window);
}

// ---- Mapping (the commands live with the mapping subsystem) ------------------------------

void Corvanel::mnuImportDatabase_Click() { ImportMappingCommand(MaParam, MaDbase, Temp); }
void Corvanel::mnuMapAmend_Click() { MapAmendCommand(MaParam, MaDbase, Temp); }
void Corvanel::mnuMapNewDept_Click() { MapNewDeptCommand(MaParam, MaDbase, Temp); }
void Corvanel::mnuMapVersion_Click() { MapVersionCommand(MaParam); }
void Corvanel::mnuSchedMap_Click() { SchedData::Open(this); }
void Corvanel::mnuVehSchedDatabase_Click() { CreateVehScheduleDatabase(MaParam, MaDbase, Temp); }
void Corvanel::mnuRegMap_Click() { RegisterMappingCommand(MaParam); }
void Corvanel::mnuPurgeDatabase_Click() { PurgeDatabaseCommand(MaDbase); }
void Corvanel::mnuCompRecords_Click() { CompData::Open(this); }

// ---- Generation ------------------------------------------------------------------------

// The toolbar button "Generate" runs this handler too.
void Corvanel::mnuGenerate_Click() {
    GenerateContext run{MaParam, MaDate, Temp, MaImport, MaDbase, MaMap, MaData, MaReport, MaHist, {}, {}};
    GenerateAccounts(run);
}

void Corvanel::Rebuild() { RebuildSystem({MaDate, MaParam, MaData, MaHist, MaReport}); }
void Corvanel::mnuRebuild_Click() { Rebuild(); }
void Corvanel::mnuValidation_Click() { ValidationCommand(MaData, this); }

// ---- Help --------------------------------------------------------------------------------

void Corvanel::mnuVavuVovo_Click() { ShowHelp(); }

void Corvanel::mnuAbout_Click() {
    AboutApp about(this);
    TheDialogs().ShowModal(about);
}

void Corvanel::ShowHelp() {
    const std::string path = Session().RootFolder + "help/corvanel.html";
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        Tell("The help file " + path + " could not be found.", "Corvanel Help", Icon::Exclamation);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        Tell("The help file " + path + " could not be opened.", "Corvanel Help",
             Icon::Exclamation);
}

}  // namespace corvanel
