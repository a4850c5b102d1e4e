// The main window's load: the company's settings into the session, the menu and toolbar
// rules, the status bar and the first site's nominal database.
#include <QAction>

#include <stdexcept>

#include "platform/commit_recovery.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/work_folder.h"
#include "session/about.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
// maparam.vts cells of sheet 1.
bool ParamFlag(const Book& book, workbooks::Cell c) { return CellText(book, c) == "Y"; }

constexpr int kRecordLimit = 14950;
}  // namespace

// Takes the three workbooks in a fixed order, with s.FileName naming the one in hand, so that the
// single catch can tell which step failed. A new step that reads another file must set FileName
// first, or the message names the wrong one.
bool Corvanel::Load() {
    SessionState& s = Session();
    try {
        s.FileName = "maparam.vts";
        const std::string companyFolder = JoinStored(s.RootFolder, s.CompanyFolder);
        // A save that a killed run left half done is finished or undone before anything is read.
        RecoverCompanyAndTell(companyFolder);
        // Temp must keep maparam.vts until the load is over: the backup folder, the menu rules and
        // the year-end flag below are all read from it.
        Temp.ReadFile(companyFolder + s.FileName);
        // Comes before the menu rules and the later reads, which take their codes, counts and
        // folders from the session.
        TakeCompanySettings(Temp, companyFolder);
        // The backup folder may lie outside the installation: a killed backup's files there too.
        if (const std::string backups = CellText(Temp, maparam::BackupFolder); !backups.empty() && !IsFloppyDrive(backups))
            RecoverBackupFolderAndTell(companyFolder, NativePath(backups));
        ApplyMenuRules();

        s.FileName = "madate.vts";
        MaDate.ReadFile(s.CompanyFolder + s.FileName);
        s.PeriodText = CellText(MaDate, madate::PeriodCaption);
        ShowActiveCompany();
        ShowPeriod(ParamFlag(Temp, maparam::YearEndDue));

        s.FileName = "madbase.vts";
        MaDbase.ReadFile(s.SiteFolder + s.FileName);
        CheckRecordCount();
        s.FileName = "";
        return true;
    } catch (const std::exception&) {
        // Has to run before FileName is cleared, because the message takes the file's name from
        // it.
        ShowFileError();
        // A failure in the madbase.vts step, CheckRecordCount included, is tolerated: the user
        // sees the message and the window still opens. With "maparam.vts" or "madate.vts" the
        // false makes OpenMainWindow delete the window and end the program with code 1.
        if (s.FileName != "madbase.vts") return false;
        s.FileName = "";
        return true;
    }
}

void Corvanel::ShowFileError() {
    SessionState& s = Session();
    const int answer = TheDialogs().Msg(
        "Unable to open " + s.FileName + " file - Please contact support on " + SupportTelephone(),
        "File Error", Buttons::OK, Icon::Critical);
    s.Answer = AsAnswer(answer);
}

void Corvanel::CheckRecordCount() {
    SessionState& s = Session();
    // Only a count above the limit warns: 14950 records pass in silence, 14951 bring the message.
    // The load goes on either way.
    if (CellNumber(MaDbase, madbase::RecordCount) <= kRecordLimit) return;
    const int answer = TheDialogs().Msg(
        "The number of records in the " + s.SiteName +
            " database is approaching or has exceeded it's limit - the accuracy of the accounts "
            "cannot be guaranteed - please contact support for advice",
        "Database Warning", Buttons::OK, Icon::Critical);
    s.Answer = AsAnswer(answer);
}

// at() throws std::out_of_range for a name that items_ does not hold. From the menu rules that
// reaches Load's catch while FileName is still "maparam.vts", so one wrong name makes the whole
// load fail with a file error.
void Corvanel::SetShown(const char* name, bool shown) { items_.at(name)->setVisible(shown); }
void Corvanel::SetEnabled(const char* name, bool enabled) { items_.at(name)->setEnabled(enabled); }
void Corvanel::SetButtonShown(const char* key, bool shown) { buttons_.at(key)->setVisible(shown); }
void Corvanel::SetButtonEnabled(const char* key, bool enabled) {
    buttons_.at(key)->setEnabled(enabled);
}

// In order; a later rule that touches the same item wins. The window is new at each load, so
// nothing of an earlier company's rules is left.
void Corvanel::ApplyMenuRules() {
    const SessionState& s = Session();
    const Book& p = Temp;
    const std::string& code = s.SystemCode;
    const bool manySites = s.SiteMenuCount > 1;
    const bool analysis = ParamFlag(p, maparam::AccountAnalysis);
    const bool headingsOnSystem = ParamFlag(p, maparam::HeadingsOnSystemMenu);
    // The customer word is read from the workbook at each test.
    auto customer = [&p] { return CellText(p, maparam::CustomerWord); };

    // 1
    if (dealer::DirectTrialBalance(code)) SetShown("mnuNominal", false);
    // 2
    SetShown("mnuSystem", s.SystemAccess);
    // 3
    SetShown("mnuChangeCo", s.CompanyCount > 1);
    SetButtonShown("Company", s.CompanyCount > 1);
    // 4
    for (const char* name : {"mnuConsolidation", "mnuChangeSite", "mnuSysConsHeads"})
        SetShown(name, manySites);
    SetButtonShown("Site", manySites);
    // 5, 5a
    if (!analysis) {
        for (const char* name :
             {"mnuAccountAnal", "mnuPrintAnal", "mnuPrintAnalMap", "mnuAnalSet", "mnuSysAnalSet"})
            SetShown(name, false);
    } else {
        for (const char* name : {"mnuAccountAnal", "mnuPrintAnal", "mnuPrintAnalMap"})
            SetShown(name, true);
        // With analysis on, one of the two settings items is shown and the other hidden: a "Y" in
        // HeadingsOnSystemMenu picks mnuSysAnalSet, anything else mnuAnalSet.
        SetShown("mnuSysAnalSet", headingsOnSystem);
        SetShown("mnuAnalSet", !headingsOnSystem);
    }
    // 6, 6a
    SetShown("mnuSysHeads", headingsOnSystem);
    SetShown("mnuUtilHeads", !headingsOnSystem);
    // Has to stay below rule 4, which has just shown mnuSysConsHeads for a company with several
    // sites. Without the headings flag this hides it again and shows mnuUtilConsHeads in its
    // place.
    if (manySites) {
        SetShown("mnuSysConsHeads", headingsOnSystem);
        SetShown("mnuUtilConsHeads", !headingsOnSystem);
    }
    // 7
    const bool recordsOnSystem = ParamFlag(p, maparam::NominalOnSystemMenu);
    SetShown("mnuNomRecords", recordsOnSystem);
    SetShown("mnuRecords", !recordsOnSystem);
    // The toolbar button goes with mnuRecords, so it disappears when the records move to the
    // system menu.
    SetButtonShown("NominalRecords", !recordsOnSystem);
    // 8
    SetShown("mnuJournals", ParamFlag(p, maparam::JournalProcessing));
    // 9
    SetShown("mnuComposites", ParamFlag(p, maparam::CompositeReporting));
    // 10
    SetShown("mnuCompExtract", customer() == "Vesk" || s.LayoutGroup == Layout::Dravel);
    // 11: the mapping items by system code
    struct Mapping {
        bool singleMap, version, regMap, schedMap, vehSched, newDept;
    };
    // These values stand for a code that none of the tests below matches: the five map items are
    // hidden and mnuMapNewDept stays enabled.
    Mapping m{false, false, false, false, false, true};
    // The first test that matches wins, so their order decides for a code that would pass more
    // than one. A code that passes only SingleMapOnly gets mnuImportSingleMap and mnuMapVersion,
    // and has mnuMapNewDept disabled.
    if (dealer::DepartmentSheetMapping(code)) m = {true, true, false, false, false, true};
    else if (dealer::RegisteredMapping(code)) m = {false, true, true, true, true, true};
    else if (dealer::SingleMapOnly(code, s.LayoutGroup)) m = {true, true, false, false, false, false};
    SetShown("mnuImportSingleMap", m.singleMap);
    SetShown("mnuMapVersion", m.version);
    SetShown("mnuRegMap", m.regMap);
    SetShown("mnuSchedMap", m.schedMap);
    SetShown("mnuVehSchedDatabase", m.vehSched);
    SetEnabled("mnuMapNewDept", m.newDept);
    // 12
    SetEnabled("mnuYearEnd", ParamFlag(p, maparam::YearEndDue));
    // 13
    if (s.CompanyAccess == AccessLevel::ReadOnly) {
        // Must come after the rules it overrides: mnuSystem may have been shown by rule 2 and
        // mnuYearEnd enabled by rule 12, and both are taken back here for a read-only user.
        for (const char* name : {"mnuNominal", "mnuUtilities", "mnuSystem"}) SetShown(name, false);
        for (const char* name :
             {"mnuGenerate", "mnuStatistics", "mnuSchedules", "mnuAccountAnal", "mnuMonthEnd",
              "mnuYearEnd", "mnuImportFiles", "mnuExportFiles", "mnuConsSet", "mnuUtilConsHeads",
              "mnuCustomReps", "mnuCompRecords"})
            SetEnabled(name, false);
        // Toolbar buttons are switched through their own map, so each needs disabling here besides
        // the menu items above.
        for (const char* key : {"Generate", "Statistics", "Schedules", "NominalRecords", "MonthEnd"})
            SetButtonEnabled(key, false);
    }
    // 14, 14a
    if (s.LayoutGroup == Layout::Dravel) {
        SetShown("mnuWeekControls", customer() == "Berundelli");
        SetShown("mnuChangeSchedHist", true);
    } else {
        SetShown("mnuChangeSchedHist", false);
    }
    // Nothing the rules enabled may be without its handler.
    DisableUnhandled();
}

}  // namespace corvanel
