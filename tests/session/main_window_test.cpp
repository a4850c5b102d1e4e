// The main window: its load, the menu and toolbar rules, the read-only user, the database
// warning, the load's failures and the commands it runs itself.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "session/about.h"
#include "session/coselect.h"
#include "session/help_window.h"
#include "session/site_sel.h"
#include "main_window_fixture.h"
#include "workbooks/maparam.h"
#include "workbooks/madbase.h"
#include "workbooks/madate.h"
#include "workbooks/macomp.h"
#include "workbooks/mahead.h"

namespace corvanel::test {
namespace {

// Opens the main window on company folders written for each test and checks what it shows, which
// commands it runs and how it behaves when a workbook is bad. A test writes the files with
// WriteCompany, sets the session, then calls Open, whose load reads both and turns the relative
// company folder in the session into a full path; that is why tests that open again put "co1\\"
// back. CommandSpy swaps the command handlers for recorders, so menu rules can be checked without
// opening other windows. Messages and modal dialogs are scripted before the action that raises
// them, and exit codes are collected in endCodes instead of ending the process.
std::string PanelText(const Corvanel& w, int i) { return w.Panel(i)->text().toStdString(); }

// Takes the phone number from SupportTelephone(), so tests built on it do not depend on its value.
// FileErrorGivesTheInstallationsSupportNumber spells a number out to check where it comes from.
MessageInfo FileError(const std::string& file) {
    return {"Unable to open " + file + " file - Please contact support on " + SupportTelephone(),
            "File Error", Buttons::OK, Icon::Critical, 1};
}

// Takes the site's display name, such as "Main Site", not its folder or the workbook's file name.
MessageInfo DatabaseWarning(const std::string& site) {
    return {"The number of records in the " + site +
                " database is approaching or has exceeded it's limit - the accuracy of the "
                "accounts cannot be guaranteed - please contact support for advice",
            "Database Warning", Buttons::OK, Icon::Critical, 1};
}

// ---- Load --------------------------------------------------------------------------------

TEST_F(MainWindowTest, LoadCopiesTheSettingsAndFillsTheStatusBar) {
    // The defaults of CompanyFiles are the expected values below: options at "N", one site, system
    // code "A" and the Standard layout.
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    const SessionState& s = Session();
    // The session held "co1\\" before the load. The backslash form becomes a full path with
    // forward slashes, and the site folder is built from it with "site1\\" from maparam.vts.
    EXPECT_EQ(s.CompanyFolder, root.File("co1/"));
    EXPECT_EQ(s.SiteFolder, root.File("co1/site1/"));
    EXPECT_EQ(s.CompanyName, "Alpha Motors");
    EXPECT_EQ(s.SiteName, "Main Site");
    EXPECT_EQ(s.SiteNumber, 1);
    EXPECT_EQ(s.SiteMenuCount, 1);
    EXPECT_EQ(s.SystemCode, "A");
    EXPECT_EQ(s.LayoutGroup, Layout::Standard);
    // Unlike the company and site folders, this path is kept as entered, backslashes included.
    EXPECT_EQ(s.ImportFilePath, "C:\\imports\\tb.txt");
    EXPECT_EQ(s.BalancingCode, "9999");
    EXPECT_EQ(s.DefaultFileName, "C:\\group\\text.txt");
    EXPECT_FALSE(s.NoMonthEndBackup);
    EXPECT_EQ(s.PeriodText, "April 24");
    EXPECT_EQ(s.FileName, "");

    EXPECT_EQ(w->windowTitle().toStdString(), "Corvanel Application - Main-Menu");
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    // The three spaces on either side belong to the caption, so a test comparing a panel's text
    // has to include them.
    EXPECT_EQ(PanelText(*w, 1), "   Active Company : Alpha Motors - Main Site   ");
    EXPECT_EQ(PanelText(*w, 2), "   Current Processing Period : April 24   ");
    EXPECT_TRUE(w->Panel(1)->isVisible());
    EXPECT_TRUE(w->Panel(2)->isVisible());
    // The third panel and the progress bar exist but stay hidden once the load is done.
    EXPECT_FALSE(w->Panel(3)->isVisible());
    EXPECT_FALSE(w->progressBar_->isVisible());

    // The hidden books hold what the procedures of the window expect after the load.
    EXPECT_EQ(CellText(w->Temp, maparam::CompanyName), "Alpha Motors");
    EXPECT_EQ(CellText(w->MaDate, madate::PeriodCaption), "April 24");
    EXPECT_EQ(CellNumber(w->MaDbase, madbase::RecordCount), 100);
    EXPECT_TRUE(endCodes.empty());
}

// One flag drives both effects: "Y" replaces the period in panel two and enables mnuYearEnd, while
// "N" and an empty entry leave the period showing and the item disabled.
TEST_F(MainWindowTest, YearEndDueShowsInPanelTwoAndEnablesYearEnd) {
    // An item without a handler is disabled whatever the settings say, so each command gets a
    // recorder here and the enabled state shows the rule alone.
    CommandSpy spy(CommandSpy::Everything);
    struct Case {
        std::string flag, panel2;
        bool yearEnd;
    };
    for (const Case& c : std::vector<Case>{
             {"Y", "   Current Processing Period : RUN YEAR END   ", true},
             {"N", "   Current Processing Period : April 24   ", false},
             {"", "   Current Processing Period : April 24   ", false}}) {
        SCOPED_TRACE("B20 " + c.flag);
        CompanyFiles files;
        // flags is keyed by row; WriteCompany puts the text in the option column of maparam.vts
        // after its default "N", so it replaces the default.
        files.flags[maparam::YearEndDue.row] = c.flag;
        WriteCompany(root, files);
        // The previous pass left a full path here; the load expects the relative text that company
        // selection leaves.
        Session().CompanyFolder = "co1\\";
        Corvanel* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(PanelText(*w, 2), c.panel2);
        EXPECT_EQ(w->Item("mnuYearEnd")->isEnabled(), c.yearEnd);
        Close();
    }
}

// A menu item as the user finds it: by the captions on the way to it, without their
// access-key marks ("Process", "Print", "Accounts...").
QAction* MenuItem(const Corvanel& w, const std::vector<std::string>& path) {
    QList<QAction*> level = w.menuBar()->actions();
    QAction* found = nullptr;
    for (const std::string& caption : path) {
        // Cleared at each step, so a caption missing at one level gives null and not the item
        // found on the level above.
        found = nullptr;
        // text() returns a copy, so removing the access-key marks for the comparison leaves the
        // menu's caption as it is.
        for (QAction* a : level)
            if (a->text().remove('&').toStdString() == caption) found = a;
        if (!found) return nullptr;
        // Goes down a level: after "Process" the search runs over that menu's actions, then
        // "Print" opens the next one, where "Accounts..." is found.
        if (found->menu()) level = found->menu()->actions();
    }
    return found;
}

// A toolbar button as the user finds it: by its tooltip.
QAction* ButtonTipped(const Corvanel& w, const std::string& tooltip) {
    // Separators are actions of the toolbar too and are passed over.
    for (QAction* a : w.toolBar_->actions())
        if (!a->isSeparator() && a->toolTip().toStdString() == tooltip) return a;
    return nullptr;
}

// A toolbar button does what its menu twin does. Enter Statistics, Enter Schedules, View
// Accounts and Nominal Records run commands of their own, tested with their windows.
TEST_F(MainWindowTest, ToolbarButtonsRunTheirMenuTwins) {
    CommandSpy spy(CommandSpy::Everything);
    CompanyFiles files;
    files.siteMenuCount = "2";  // Select Site shown
    WriteCompany(root, files);
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    // Tooltips and captions are written out as the user reads them, so a changed caption makes the
    // lookup fail instead of being missed.
    const std::vector<std::pair<std::string, std::vector<std::string>>> twins = {
        {"Exit Corvanel", {"File", "Exit"}},
        {"Select Company", {"File", "Company Selection..."}},
        {"Select Site", {"File", "Site Selection..."}},
        {"Generate Accounts", {"Process", "Generate Accounts"}},
        {"Print Accounts", {"Process", "Print", "Accounts..."}},
        {"Print Schedules", {"Process", "Print", "Schedules..."}},
        {"Close Month End", {"Process", "Month End"}},
        {"Export Text File", {"File", "Export Accounts", "As Text File..."}},
        {"Export Excel File", {"File", "Export Accounts", "As Excel File..."}},
        {"Export Corvanel Consolidation File", {"File", "Export Accounts", "As Corvanel Consolidation File..."}},
    };
    for (const auto& [tooltip, path] : twins) {
        SCOPED_TRACE(tooltip);
        QAction* item = MenuItem(*w, path);
        QAction* button = ButtonTipped(*w, tooltip);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        // Starts the record afresh for each pair, so that what follows holds just the item's
        // command and then the button's.
        spy.ran.clear();
        item->trigger();
        // front() below needs an entry, so the test stops here if the menu item ran nothing.
        ASSERT_EQ(spy.ran.size(), 1u);
        button->trigger();
        // The item and then the button must have recorded the same name. For Print Accounts the
        // record is mnuPrintAccounts twice; a button with a command of its own would put a
        // different second entry there.
        EXPECT_EQ(spy.ran, std::vector<std::string>(2, spy.ran.front()));
    }
    EXPECT_EQ(w->Panel(1)->toolTip().toStdString(), "Currently selected site");
    EXPECT_EQ(w->Panel(2)->toolTip().toStdString(), "Current processing period");
}

// ---- Menu and toolbar rules --------------------------------------------------------------

using Flags = std::vector<std::pair<std::string, bool>>;

// setup changes the defaults for one case, and the four lists name what to look at afterwards. An
// item left out of them is not checked, so an empty list checks nothing.
struct RuleCase {
    std::string what;
    // Gets both the files still to be written and the live session, since some rules follow
    // maparam.vts and others the user's access or the number of companies.
    std::function<void(CompanyFiles&, SessionState&)> setup;
    Flags shown;           // menu items
    Flags enabled;         // menu items
    Flags buttonsShown;    // toolbar keys
    Flags buttonsEnabled;  // toolbar keys
};

TEST_F(MainWindowTest, MenusAndToolbarFollowSettingsAndAccess) {
    const std::vector<RuleCase> cases = {
        {"defaults", [](CompanyFiles&, SessionState&) {},
         {{"mnuNominal", true}, {"mnuSystem", true}, {"mnuChangeCo", true},
          {"mnuConsolidation", false}, {"mnuChangeSite", false}, {"mnuSysConsHeads", false},
          {"mnuAccountAnal", false}, {"mnuPrintAnal", false}, {"mnuPrintAnalMap", false},
          {"mnuAnalSet", false}, {"mnuSysAnalSet", false}, {"mnuSysHeads", false},
          {"mnuUtilHeads", true}, {"mnuNomRecords", false}, {"mnuRecords", true},
          {"mnuJournals", false}, {"mnuComposites", false}, {"mnuCompExtract", false},
          {"mnuImportForecast", false}, {"mnuWeekControls", true}, {"mnuChangeSchedHist", false}},
         {{"mnuImportForecast", false}, {"mnuGenerate", true}, {"mnuImportFiles", true}},
         {{"Company", true}, {"Site", false}, {"NominalRecords", true}},
         {{"Generate", true}, {"MonthEnd", true}}},
        {"system code S hides Nominal, its toolbar button stays",
         [](CompanyFiles& c, SessionState&) { c.systemCode = "S"; },
         {{"mnuNominal", false}}, {}, {{"NominalRecords", true}}, {{"NominalRecords", true}}},
        {"system code E hides Nominal", [](CompanyFiles& c, SessionState&) { c.systemCode = "E"; },
         {{"mnuNominal", false}}, {}, {}, {}},
        {"no system access", [](CompanyFiles&, SessionState& s) { s.SystemAccess = false; },
         {{"mnuSystem", false}}, {}, {}, {}},
        {"one company", [](CompanyFiles&, SessionState& s) { s.CompanyCount = 1; },
         {{"mnuChangeCo", false}}, {}, {{"Company", false}}, {}},
        {"several sites, headings on Utilities",
         [](CompanyFiles& c, SessionState&) { c.siteMenuCount = "2"; },
         {{"mnuConsolidation", true}, {"mnuChangeSite", true}, {"mnuSysConsHeads", false},
          {"mnuUtilConsHeads", true}},
         {}, {{"Site", true}}, {}},
        {"several sites, headings on System",
         [](CompanyFiles& c, SessionState&) {
             // With two sites the consolidation headings are offered, and the second flag decides
             // where: on System and not on Utilities. In the defaults case, with one site, the
             // System entry is hidden.
             c.siteMenuCount = "2";
             c.flags[maparam::HeadingsOnSystemMenu.row] = "Y";
         },
         {{"mnuConsolidation", true}, {"mnuSysConsHeads", true}, {"mnuUtilConsHeads", false},
          {"mnuSysHeads", true}, {"mnuUtilHeads", false}},
         {}, {}, {}},
        {"account analysis, settings on Utilities",
         [](CompanyFiles& c, SessionState&) { c.flags[maparam::AccountAnalysis.row] = "Y"; },
         {{"mnuAccountAnal", true}, {"mnuPrintAnal", true}, {"mnuPrintAnalMap", true},
          {"mnuAnalSet", true}, {"mnuSysAnalSet", false}},
         {}, {}, {}},
        {"account analysis, settings on System",
         [](CompanyFiles& c, SessionState&) {
             // The same placement flag moves the analysis settings from mnuAnalSet to
             // mnuSysAnalSet; it takes the analysis flag to offer either.
             c.flags[maparam::AccountAnalysis.row] = "Y";
             c.flags[maparam::HeadingsOnSystemMenu.row] = "Y";
         },
         {{"mnuAccountAnal", true}, {"mnuAnalSet", false}, {"mnuSysAnalSet", true}}, {}, {}, {}},
        {"nominal records on System",
         [](CompanyFiles& c, SessionState&) { c.flags[maparam::NominalOnSystemMenu.row] = "Y"; },
         {{"mnuNomRecords", true}, {"mnuRecords", false}}, {}, {{"NominalRecords", false}}, {}},
        {"journals and composites",
         [](CompanyFiles& c, SessionState&) {
             c.flags[maparam::JournalProcessing.row] = "Y";
             c.flags[maparam::CompositeReporting.row] = "Y";
         },
         {{"mnuJournals", true}, {"mnuComposites", true}}, {}, {}, {}},
        {"customer Vesk offers the composite extract",
         [](CompanyFiles& c, SessionState&) { c.customer = "Vesk"; },
         {{"mnuCompExtract", true}}, {}, {}, {}},
        {"Dravel offers the composite extract and schedule history, Berundelli the weekly "
         "controls",
         [](CompanyFiles& c, SessionState&) {
             // The defaults case shows mnuWeekControls under the Standard layout without a
             // customer. This layout hides it, as the next row shows, unless the customer word is
             // the one set here.
             c.layout = "Dravel";
             c.customer = "Berundelli";
         },
         {{"mnuCompExtract", true}, {"mnuChangeSchedHist", true}, {"mnuWeekControls", true}},
         {}, {}, {}},
        {"Dravel without Berundelli hides the weekly controls",
         [](CompanyFiles& c, SessionState&) { c.layout = "Dravel"; },
         {{"mnuWeekControls", false}, {"mnuChangeSchedHist", true}}, {}, {}, {}},
        {"read-only access, even with system access",
         [](CompanyFiles&, SessionState& s) { s.CompanyAccess = AccessLevel::ReadOnly; },
         {{"mnuNominal", false}, {"mnuUtilities", false}, {"mnuSystem", false},
          {"mnuProcess", true}, {"mnuFile", true}},
         {{"mnuGenerate", false}, {"mnuStatistics", false}, {"mnuSchedules", false},
          {"mnuAccountAnal", false}, {"mnuMonthEnd", false}, {"mnuYearEnd", false},
          {"mnuImportFiles", false}, {"mnuExportFiles", false}, {"mnuConsSet", false},
          {"mnuUtilConsHeads", false}, {"mnuCustomReps", false}, {"mnuCompRecords", false},
          {"mnuViewAccounts", true}, {"mnuPrintAccounts", true}, {"mnuExportAccounts", true},
          {"mnuTrendReps", true}, {"mnuCompPrint", true}, {"mnuViewCons", true}},
         {},
         {{"Generate", false}, {"Statistics", false}, {"Schedules", false},
          {"NominalRecords", false}, {"MonthEnd", false}, {"ViewAccounts", true},
          {"PrintAccts", true}, {"ExportText", true}, {"Exit", true}}},
    };
    CommandSpy spy(CommandSpy::Everything);
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        CompanyFiles files;
        SessionState& s = Session();
        // Puts back the fixture's session, because an earlier case may have taken away access or
        // changed the company count. setup has to run after this, and before the files are written
        // and the window opened.
        s.CompanyFolder = "co1\\";
        s.CompanyCount = 2;
        s.CompanyAccess = AccessLevel::Full;
        s.SystemAccess = true;
        c.setup(files, s);
        WriteCompany(root, files);
        Corvanel* w = Open();
        ASSERT_NE(w, nullptr);
        for (const auto& [name, on] : c.shown) {
            // Stops with the name when the window has no such item, so a misspelt entry in the
            // table does not end in a null pointer.
            ASSERT_NE(w->Item(name), nullptr) << name;
            // For a QAction this is the item's own setting and not whether it is on screen; an
            // item inside a hidden menu can still report true.
            EXPECT_EQ(w->Item(name)->isVisible(), on) << name;
        }
        for (const auto& [name, on] : c.enabled) {
            ASSERT_NE(w->Item(name), nullptr) << name;
            EXPECT_EQ(w->Item(name)->isEnabled(), on) << name;
        }
        for (const auto& [key, on] : c.buttonsShown) {
            ASSERT_NE(w->Button(key), nullptr) << key;
            EXPECT_EQ(w->Button(key)->isVisible(), on) << key;
        }
        for (const auto& [key, on] : c.buttonsEnabled) {
            ASSERT_NE(w->Button(key), nullptr) << key;
            EXPECT_EQ(w->Button(key)->isEnabled(), on) << key;
        }
        Close();
    }
}

// Visibility depends on system code and layout together: code "D" offers the single map and the
// map version under Tolverin and neither under Standard. Code "IR" trades the single map for the
// register, schedule and vehicle schedule items, where "I" alone keeps the single map.
TEST_F(MainWindowTest, MappingItemsFollowTheSystemCode) {
    struct Case {
        std::string code, layout;
        // The first five say whether an item is visible. The last says whether mnuMapNewDept is
        // enabled, and the test does not check whether that item is shown.
        bool singleMap, version, regMap, schedMap, vehSched, newDeptEnabled;
    };
    const std::vector<Case> cases = {
        {"I", "Standard", true, true, false, false, false, true},
        {"IR", "Standard", false, true, true, true, true, true},
        {"D", "Tolverin", true, true, false, false, false, false},
        {"C", "Tolverin", true, true, false, false, false, false},
        {"D", "Standard", false, false, false, false, false, true},
        {"P", "Dravel", true, true, false, false, false, false},
        {"P", "Standard", false, false, false, false, false, true},
        {"A", "Standard", false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " " + c.layout);
        CompanyFiles files;
        files.systemCode = c.code;
        files.layout = c.layout;
        WriteCompany(root, files);
        Session().CompanyFolder = "co1\\";
        Corvanel* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Item("mnuImportSingleMap")->isVisible(), c.singleMap);
        EXPECT_EQ(w->Item("mnuMapVersion")->isVisible(), c.version);
        EXPECT_EQ(w->Item("mnuRegMap")->isVisible(), c.regMap);
        EXPECT_EQ(w->Item("mnuSchedMap")->isVisible(), c.schedMap);
        EXPECT_EQ(w->Item("mnuVehSchedDatabase")->isVisible(), c.vehSched);
        EXPECT_EQ(w->Item("mnuMapNewDept")->isEnabled(), c.newDeptEnabled);
        Close();
    }
}

// Guards against settings surviving a change of company. The first company turns nearly everything
// on, the second leaves its options at "N" and has one site, so an item left showing from the
// first would be caught in the second.
TEST_F(MainWindowTest, EachCompanyGetsItsOwnMenus) {
    CommandSpy spy(CommandSpy::Everything);
    CompanyFiles alpha;
    alpha.systemCode = "IR";
    alpha.siteMenuCount = "3";
    // Together with code "IR" and three sites these switch on the items listed below; the second
    // company's code "S" also hides the Nominal menu.
    alpha.flags = {{maparam::AccountAnalysis.row, "Y"}, {maparam::JournalProcessing.row, "Y"},
                   {maparam::CompositeReporting.row, "Y"}, {maparam::YearEndDue.row, "Y"}};
    WriteCompany(root, alpha);
    CompanyFiles beta;
    beta.folder = "co2";
    beta.name = "Beta Cars";
    beta.site = "Beta Site";
    beta.systemCode = "S";
    WriteCompany(root, beta);

    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"mnuNominal", "mnuJournals", "mnuComposites", "mnuConsolidation",
                             "mnuAccountAnal", "mnuRegMap", "mnuSchedMap"})
        EXPECT_TRUE(w->Item(name)->isVisible()) << name;
    EXPECT_TRUE(w->Item("mnuYearEnd")->isEnabled());
    EXPECT_TRUE(w->Button("Site")->isVisible());

    // Back to company selection, which leaves the relative folder text of the next company.
    Close();
    Session().CompanyFolder = "co2\\";
    w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Session().CompanyFolder, root.File("co2/"));
    EXPECT_EQ(Session().SiteFolder, root.File("co2/site1/"));
    // Checked again because the site number lives in the session, which outlasts the window.
    EXPECT_EQ(Session().SiteNumber, 1);
    EXPECT_EQ(PanelText(*w, 1), "   Active Company : Beta Cars - Beta Site   ");
    for (const char* name : {"mnuNominal", "mnuJournals", "mnuComposites", "mnuConsolidation",
                             "mnuAccountAnal", "mnuRegMap", "mnuSchedMap"})
        EXPECT_FALSE(w->Item(name)->isVisible()) << name;
    EXPECT_FALSE(w->Item("mnuYearEnd")->isEnabled());
    EXPECT_FALSE(w->Button("Site")->isVisible());
}

// ---- Read-only access --------------------------------------------------------------------

TEST_F(MainWindowTest, ReadOnlyUserIsRefusedCommandsThatChangeDataByAnyRoute) {
    CommandSpy spy(CommandSpy::Everything);
    WriteCompany(root, {});
    Session().CompanyAccess = AccessLevel::ReadOnly;
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    // Nominal > Print keeps its shortcut while its menu is hidden; Import Consolidation
    // Headings stays offered but overwrites the company's headings.
    for (const char* name : {"mnuNomPrint", "mnuBackup", "mnuImportConsHeads", "mnuNewSite"}) {
        SCOPED_TRACE(name);
        // trigger() does nothing on a disabled action, so a disabled item would produce no message
        // and the refusal would go untested.
        ASSERT_TRUE(w->Item(name)->isEnabled());
        dialogs.ExpectMessage({"You have read-only access to Alpha Motors - this option is not "
                               "available to you.",
                               "Read-Only Access", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        w->Item(name)->trigger();
        dialogs.Verify();
    }
    // Four refusals, and no handler ran before or after its message.
    EXPECT_EQ(spy.ran, std::vector<std::string>{});
    // What a read-only user may do still runs.
    w->Item("mnuSiteID")->trigger();
    // The toolbar button records the menu item's name, since both run the same command.
    w->Button("PrintAccts")->trigger();
    EXPECT_EQ(spy.ran, (std::vector<std::string>{"mnuSiteID", "mnuPrintAccounts"}));
}

// The counterpart to the refusal test: with full access the same kind of commands run and raise no
// message.
TEST_F(MainWindowTest, FullAccessUserRunsWhatReadOnlyIsRefused) {
    CommandSpy spy(CommandSpy::Everything);
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"mnuNominal", "mnuUtilities", "mnuSystem"})
        EXPECT_TRUE(w->Item(name)->isVisible()) << name;
    for (const char* name : {"mnuNomPrint", "mnuBackup", "mnuGenerate", "mnuImportConsHeads"}) {
        EXPECT_TRUE(w->Item(name)->isEnabled()) << name;
        w->Item(name)->trigger();
    }
    // Statistics has a command of its own and is recorded as "Statistics", whereas the Generate
    // button shares mnuGenerate with its menu item. That is why mnuGenerate appears twice in the
    // expected list.
    w->Button("Statistics")->trigger();
    w->Button("Generate")->trigger();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(spy.ran, (std::vector<std::string>{"mnuNomPrint", "mnuBackup", "mnuGenerate",
                                                 "mnuImportConsHeads", "Statistics",
                                                 "mnuGenerate"}));
}

// Every connected item runs the handler registered under its own name; an item or button
// without one is disabled; nothing is registered under a name the window does not have.
TEST_F(MainWindowTest, EveryMenuItemRunsItsRegisteredHandlerOrIsDisabled) {
    // Keeps the names that the subsystems registered and replaces just the handlers, so a missing
    // registration still shows as a disabled item.
    CommandSpy spy(CommandSpy::OnlyRegistered);
    const std::set<std::string> registered(spy.Registered().begin(), spy.Registered().end());
    // With an empty table the loops below would find nothing to run, and the test would prove
    // little.
    ASSERT_FALSE(registered.empty());
    CompanyFiles files;
    // Turns on the options, two sites and code "IR", so that as many commands as possible are
    // offered by this company.
    for (workbooks::Cell option : {maparam::AccountAnalysis, maparam::YearEndDue, maparam::JournalProcessing,
                                   maparam::CompositeReporting})
        files.flags[option.row] = "Y";
    files.siteMenuCount = "2";
    files.systemCode = "IR";
    WriteCompany(root, files);
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);

    std::set<std::string> known;
    for (const auto& [name, item] : w->Items()) {
        SCOPED_TRACE(name);
        // An item that opens a submenu has no command to run.
        if (item->menu()) continue;
        // Collects the names the window can run, from items and buttons alike, for the reverse
        // check at the end.
        known.insert(name);
        if (!registered.count(name)) {
            EXPECT_FALSE(item->isEnabled());
            continue;
        }
        spy.ran.clear();
        item->setEnabled(true);  // some are disabled by this company's rules, not for want
        item->trigger();
        EXPECT_EQ(spy.ran, std::vector<std::string>{name});
    }
    for (const auto& [key, button] : w->Buttons()) {
        SCOPED_TRACE(key);
        // Translates a toolbar key into the command it runs: "Generate" becomes mnuGenerate, while
        // "Statistics" stays as it is.
        const std::string command = Corvanel::ButtonCommand(key);
        known.insert(command);
        if (!registered.count(command)) {
            EXPECT_FALSE(button->isEnabled());
            continue;
        }
        spy.ran.clear();
        button->setEnabled(true);
        button->trigger();
        EXPECT_EQ(spy.ran, std::vector<std::string>{command});
    }
    // The other direction: a handler registered under a misspelt name could not be reached from a
    // menu or button, and its name is reported here.
    for (const std::string& name : registered) EXPECT_TRUE(known.count(name)) << name;
    EXPECT_TRUE(dialogs.Messages().empty());
}

// ---- Database warning and failures -------------------------------------------------------

TEST_F(MainWindowTest, DatabaseWarningAbove14950Records) {
    struct Case {
        std::string records;
        bool warns;
    };
    for (const Case& c : std::vector<Case>{{"14950", false}, {"14951", true}, {"0", false},
                                           {"20000", true}}) {
        SCOPED_TRACE(c.records);
        CompanyFiles files;
        files.recordCount = c.records;
        WriteCompany(root, files);
        Session().CompanyFolder = "co1\\";
        // Queued before Open, because the message comes up during the load.
        if (c.warns) dialogs.ExpectMessage(DatabaseWarning("Main Site"), AnswerOK);
        Corvanel* w = Open();
        ASSERT_NE(w, nullptr);
        dialogs.Verify();
        EXPECT_TRUE(w->isVisible());
        Close();
    }
}

TEST_F(MainWindowTest, RecordCountStoredAsTextStillWarns) {
    WriteCompany(root, {});
    // WriteCompany enters the count as a number; this puts the same digits in as text, one above
    // the limit, and the comparison must still see 14951.
    WithBook(root.File("co1/site1/madbase.vts"),
             [](Book& b) { SetCellText(b, madbase::RecordCount, "14951"); });
    dialogs.ExpectMessage(DatabaseWarning("Main Site"), AnswerOK);
    EXPECT_NE(Open(), nullptr);
}

// Covers files that are missing and entries that cannot be used: a site count in words, and a site
// folder that climbs out of the company or is absolute. The user sees the same message naming the
// workbook, the program ends with code 1 and no main window remains.
TEST_F(MainWindowTest, UnreadableCompanyWorkbookEndsTheProgram) {
    struct Case {
        std::string what, file;
        std::function<void(CompanyFiles&)> setup;
    };
    const std::vector<Case> cases = {
        {"missing maparam.vts", "maparam.vts", [](CompanyFiles& c) { c.param = false; }},
        {"site count that is no number", "maparam.vts",
         [](CompanyFiles& c) { c.siteMenuCount = "two"; }},
        {"site folder leading outside the company", "maparam.vts",
         [](CompanyFiles& c) { c.siteFolderText = "..\\..\\elsewhere\\"; }},
        {"absolute site folder", "maparam.vts",
         [](CompanyFiles& c) { c.siteFolderText = "C:\\elsewhere\\"; }},
        {"missing madate.vts", "madate.vts", [](CompanyFiles& c) { c.date = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // WriteCompany skips a file whose switch is off but does not delete one from an earlier
        // case. Without this, a maparam.vts written before would hide that the file is meant to be
        // missing.
        std::filesystem::remove_all(root.File("co1"));
        CompanyFiles files;
        c.setup(files);
        WriteCompany(root, files);
        Session().CompanyFolder = "co1\\";
        // Emptied so that the single code expected below belongs to this case.
        endCodes.clear();
        dialogs.ExpectMessage(FileError(c.file), AnswerOK);
        // Called directly, because the refusal itself is the result under test.
        EXPECT_FALSE(OpenMainWindow());
        dialogs.Verify();
        EXPECT_EQ(MainWindow(), nullptr);
        EXPECT_EQ(endCodes, std::vector<int>{1});
    }
}

TEST_F(MainWindowTest, FileErrorGivesTheInstallationsSupportNumber) {
    // Written to macomp.vts before the window opens, so the number in the message can be traced to
    // the register.
    WithBook(root.File("macomp.vts"), [](Book& b) { SetCellText(b, macomp::SupportPhone, "0161 496 0123"); });
    CompanyFiles files;
    files.param = false;
    WriteCompany(root, files);
    dialogs.ExpectMessage({"Unable to open maparam.vts file - Please contact support on 0161 496 0123",
                           "File Error", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    EXPECT_FALSE(OpenMainWindow());
}

// The nominal database is the one company file the load can do without. The message reads like the
// fatal ones, yet the window opens, no exit code is recorded and the panels are filled from the
// other two workbooks.
TEST_F(MainWindowTest, MissingNominalDatabaseOnlyWarns) {
    CompanyFiles files;
    files.dbase = false;
    WriteCompany(root, files);
    dialogs.ExpectMessage(FileError("madbase.vts"), AnswerOK);
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    dialogs.Verify();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(endCodes.empty());
    EXPECT_EQ(Session().FileName, "");
    EXPECT_EQ(PanelText(*w, 1), "   Active Company : Alpha Motors - Main Site   ");
    EXPECT_EQ(PanelText(*w, 2), "   Current Processing Period : April 24   ");
    EXPECT_FALSE(w->Item("mnuYearEnd")->isEnabled());
}

// ---- Commands of the window itself -------------------------------------------------------

TEST_F(MainWindowTest, SiteIdAndCurrentUserMessages) {
    WriteCompany(root, {});
    Session().UserDisplayName = "Pat Quinn";
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    dialogs.ExpectMessage({"Site ID - " + root.File("co1/site1/"), "Site ID", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
    dialogs.ExpectMessage(
        {"Current User - Pat Quinn", "User Name", Buttons::OK, Icon::Information, 1}, AnswerOK);
    w->Item("mnuSiteID")->trigger();
    w->Item("mnuUserName")->trigger();
    dialogs.Verify();
    EXPECT_EQ(Session().Answer, AnswerOK);
}

// Panel one is rewritten from the session when the dialog returns, even though it was left by
// Cancel. The same main window serves both passes, so the second pass also shows that an earlier
// rewrite is itself replaced.
TEST_F(MainWindowTest, SiteSelectionRewritesPanelOneFromMenuAndToolbar) {
    CompanyFiles files;
    files.siteMenuCount = "2";
    WriteCompany(root, files);
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        std::string route, site;
    };
    for (const Case& c : std::vector<Case>{{"menu", "North Site"}, {"toolbar", "South Site"}}) {
        SCOPED_TRACE(c.route);
        // The lambda plays the user while the dialog is open; it has to close the dialog and hand
        // back its result for the command to go on.
        dialogs.ExpectModal("SiteSel", [&](QDialog& sites) {
            Session().SiteName = c.site;  // as opening another site leaves it
            Click(sites, "Cancel");
            return sites.result();
        });
        if (c.route == "menu") w->Item("mnuChangeSite")->trigger();
        else w->Button("Site")->trigger();
        dialogs.Verify();
        EXPECT_EQ(PanelText(*w, 1), "   Active Company : Alpha Motors - " + c.site + "   ");
    }
}

TEST_F(MainWindowTest, NewSiteOpensSiteSelectionInCreationMode) {
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    bool creation = false;
    dialogs.ExpectModal("SiteSel", [&](QDialog& sites) {
        // Read inside the lambda, while the dialog is open. The cast relies on the dialog expected
        // as "SiteSel" being a SiteSelectionWindow.
        creation = static_cast<SiteSelectionWindow&>(sites).CreationMode();
        Click(sites, "Cancel");
        return sites.result();
    });
    w->Item("mnuNewSite")->trigger();
    dialogs.Verify();
    EXPECT_TRUE(creation);
    // The main window stays the same one after the dialog closes.
    EXPECT_EQ(MainWindow(), w);
}

// Choosing a company replaces the main window with the company selection window, from the menu and
// from the toolbar.
TEST_F(MainWindowTest, CompanySelectionClosesTheWindowFromMenuAndToolbar) {
    WriteCompany(root, {});
    Session().UserId = "kvx";
    for (const std::string route : {"menu", "toolbar"}) {
        SCOPED_TRACE(route);
        Session().CompanyFolder = "co1\\";
        Corvanel* w = Open();
        ASSERT_NE(w, nullptr);
        if (route == "menu") w->Item("mnuChangeCo")->trigger();
        else w->Button("Company")->trigger();
        EXPECT_EQ(MainWindow(), nullptr);
        // The pointer can still be used here although MainWindow() is already null: closing
        // schedules the deletion, which happens when the deferred events are delivered below.
        EXPECT_FALSE(w->isVisible());
        ASSERT_NE(CompanySelection(), nullptr);
        EXPECT_TRUE(CompanySelection()->isVisible());
        // Closes the selection window as well, and the next line carries out the pending
        // deletions, since no event loop runs here to do it. The second pass then starts without
        // windows left from the first.
        CompanySelection()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The fixture's handler records the code and returns, so the window is still there after the
// menu's Exit and the button can be tried too.
TEST_F(MainWindowTest, ExitEndsTheProgramFromMenuAndToolbar) {
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    w->Item("mnuExit")->trigger();
    w->Button("Exit")->trigger();
    EXPECT_EQ(endCodes, (std::vector<int>{0, 0}));
}

TEST_F(MainWindowTest, AboutShowsTheRevision) {
    WriteCompany(root, {});
    // Set before the dialog opens; the label joins both values as "Revision 3.28 - 01/03/2024".
    Session().RevisionNumber = "3.28";
    Session().RevisionDate = "01/03/2024";
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    std::string revision;
    dialogs.ExpectModal("AboutApp", [&](QDialog& about) {
        EXPECT_EQ(about.windowTitle().toStdString(), "About Corvanel");
        revision = TextOf(about, "Revision");
        Click(about, "OK");
        return about.result();
    });
    w->Item("mnuAbout")->trigger();
    dialogs.Verify();
    EXPECT_EQ(revision, "Revision 3.28 - 01/03/2024");
}

// Stands in for the desktop's browser: records the files Help asks it to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Kept in the order received, so a test can check both how many files were opened and which
    // ones.
    std::vector<QUrl> urls;
public slots:
    // setUrlHandler finds this slot by its name as a string, so a rename has to be made there too.
    // The slot also needs the Q_OBJECT macro and the moc include at the end.
    void Open(const QUrl& url) { urls.push_back(url); }
};

// Help needs no desktop launcher: the guide shows in a window of the program, its links move
// within it, and the desktop's browser is only offered.
TEST_F(MainWindowTest, HelpShowsTheInstalledGuideInAWindowOfItsOwn) {
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    const std::string guide = root.File("help/corvanel.html");
    OpenedUrls opened;
    // From here on Qt passes file links to the recorder instead of the desktop, until the handler
    // is unset further down.
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    w->Item("mnuVavuVovo")->trigger();
    // Lets pending show and layout events run, so that the positions measured below are those of a
    // laid-out page.
    QApplication::processEvents();
    // The help window is a child of the main window, which is how the test finds it and later
    // counts it.
    auto* help = w->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle().toStdString(), "Corvanel Help");
    EXPECT_TRUE(opened.urls.empty()) << "Help is not left to a launcher";
    QTextBrowser& browser = *help->guideBrowser_;
    const std::string text = browser.document()->toPlainText().toStdString();
    // The installed guide covers the month's work, not a placeholder.
    for (const char* topic : {"Generate Accounts", "Month End", "Year End", "Backup", "Restore",
                              "Consolidation", "Trend Profiles", "Enter Statistics", "Export Accounts"}) {
        SCOPED_TRACE(topic);
        EXPECT_NE(text.find(topic), std::string::npos);
    }

    // A click on the contents' "Backup and restore" brings its section to the top.
    const QTextCursor link = browser.document()->find("Backup and restore");
    ASSERT_FALSE(link.isNull());
    ASSERT_TRUE(link.charFormat().isAnchor());
    const QTextCursor section = browser.document()->find("13. Backup and restore");
    ASSERT_FALSE(section.isNull());
    // Without this the check after the click could pass on a page that had not scrolled at all.
    EXPECT_GT(browser.cursorRect(section).top(), browser.viewport()->height()) << "the section starts out of sight";
    // find() leaves the cursor at the end of the matched text, so stepping 4 pixels left puts the
    // click on the link's last letters and not just past them.
    const QPointF at = browser.cursorRect(link).center() - QPointF(4, 0);
    // Following a link takes a press and a release at the same spot; the release reports no button
    // as still held down.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, browser.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // Sent to the viewport, the part of the browser that receives mouse events and to which
        // the cursor rectangles refer.
        QApplication::sendEvent(browser.viewport(), &click);
    }
    QApplication::processEvents();
    const int top = browser.cursorRect(section).top();
    EXPECT_GE(top, 0);
    // Measured from the viewport's top edge after scrolling: in a view 600 pixels high, the
    // heading must stand within the first 150.
    EXPECT_LT(top, browser.viewport()->height() / 4) << "the section is not at the top";

    // The browser is there for who wants it.
    Click(*help, "OpenBrowser");
    QDesktopServices::unsetUrlHandler("file");
    // Makes sure there is an entry before it is read, and that one press opened one file.
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls[0].toLocalFile().toStdString(), guide);
    // Help again brings the same window forward.
    w->Item("mnuVavuVovo")->trigger();
    // The second request must reuse the open window and not create another.
    EXPECT_EQ(w->findChildren<HelpWindow*>().size(), 1);
    Click(*help, "Close");
}

TEST_F(MainWindowTest, HelpWithoutItsFileSaysWhereItLooked) {
    WriteCompany(root, {});
    // Removed before the menu item is used. The message gives the full path, so the user can see
    // where the guide was expected.
    std::filesystem::remove(root.File("help/corvanel.html"));
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    dialogs.ExpectMessage({"The help file " + root.File("help/corvanel.html") +
                               " could not be found.",
                           "Corvanel Help", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    w->Item("mnuVavuVovo")->trigger();
}

// ---- Set-up checks -----------------------------------------------------------------------

TEST_F(MainWindowTest, SetUpChecksCountTheirYesEntries) {
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        std::string what, file;
        workbooks::Cell first, last;  // the block, one column
        // The checks that take no argument can be stored as member pointers. CheckDepartments
        // takes an optional count, and a member pointer would lose its default, hence the lambdas.
        std::function<bool(Corvanel&)> check;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"departments", "co1/site1/mahead.vts", mahead::ListTable.DepartmentUsed(1),
         mahead::ListTable.DepartmentUsed(mahead::kDepartments), [](Corvanel& c) { return c.CheckDepartments(); },
         "There are no departments setup in [utilities] [settings]"},
        {"departments for the accounts print", "co1/site1/mahead.vts", mahead::ListTable.DepartmentUsed(1),
         mahead::ListTable.DepartmentUsed(mahead::kAccountsPrintFlags),
         [](Corvanel& c) { return c.CheckDepartments(mahead::kAccountsPrintFlags); },
         "There are no departments setup in [utilities] [settings]"},
        {"schedules of site 1", "co1/maparam.vts", maparam::ScheduleTable.Site(1, 1),
         maparam::ScheduleTable.Site(maparam::kSchedules, 1), &Corvanel::CheckSchedules,
         "There are no schedules setup in [utilities] [settings]"},
        {"analysis reports", "co1/site1/mahead.vts", mahead::ListTable.AnalysisUsed(1),
         mahead::ListTable.AnalysisUsed(mahead::kAnalysisReports), &Corvanel::CheckAnalysisReports,
         "There are no reports setup in [utilities] [account analysis settings]"},
        // The 21 departments, not the summaries.
        {"consolidation departments", "co1/maparam.vts", maparam::DepartmentTable.Consolidate(1),
         maparam::DepartmentTable.Consolidate(maparam::kDepartments - maparam::kSummaries),
         &Corvanel::CheckConsolidationDepartments,
         "There are no departments setup in [consolidation] [consolidation settings]"},
    };
    // WriteCompany does not create mahead.vts, and the cases need a workbook in which to set their
    // cells.
    if (!std::filesystem::exists(root.File("co1/site1/mahead.vts"))) {
        Book head;
        head.NewBook();
        head.WriteFile(root.File("co1/site1/mahead.vts"), FileType::Workbook);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = root.File(c.file);
        // Nothing marked "Y" (a "y" and an "N" do not count, nor a "Y" just outside).
        const int sheet = c.first.sheet, col = c.first.col;
        WithBook(path, [&](Book& b) {
            // Fills the block before the entries that follow, since the lower-case "y" goes over
            // the "N" in its first row. For a block of rows 10 to 30, the capital "Y" goes into
            // rows 9 and 31, where a check reading one row too far would pick it up.
            for (int r = c.first.row; r <= c.last.row; ++r) b.SetCellText(sheet, r, col, "N");
            b.SetCellText(sheet, c.first.row, col, "y");
            b.SetCellText(sheet, c.last.row + 1, col, "Y");
            b.SetCellText(sheet, c.first.row - 1, col, "Y");
        });
        dialogs.ExpectMessage({c.message, "Setup Error", Buttons::OK, Icon::Critical, 1},
                              AnswerOK);
        EXPECT_FALSE(c.check(*w));
        dialogs.Verify();

        // One "Y" at the last row of the block, written after the window opened: each check
        // reads its workbook afresh.
        WithBook(path, [&](Book& b) { SetCellText(b, c.last, "Y"); });
        EXPECT_TRUE(c.check(*w));
    }
}

// The one "Y" stands for schedule 6 in the column of site 2, so the answer depends on the
// session's site number alone.
TEST_F(MainWindowTest, ScheduleCheckReadsTheCurrentSitesColumn) {
    WriteCompany(root, {});
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    WithBook(root.File("co1/maparam.vts"), [](Book& b) { SetCellText(b, maparam::ScheduleTable.Site(6, 2), "Y"); });
    dialogs.ExpectMessage({"There are no schedules setup in [utilities] [settings]", "Setup Error",
                           Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    EXPECT_FALSE(w->CheckSchedules());  // site 1: column H
    dialogs.Verify();
    // The site is changed in the session and the window is not reopened, so the check has to read
    // the number at the time of the call.
    Session().SiteNumber = 2;
    EXPECT_TRUE(w->CheckSchedules());   // site 2: column I
}

}  // namespace
}  // namespace corvanel::test

#include "main_window_test.moc"
