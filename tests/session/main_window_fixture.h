#pragma once
// A company folder written cell by cell, with only what the main window reads, so that each
// test states the settings it depends on.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QEvent>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/register_commands.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "support/harness.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

struct CompanyFiles {
    std::string folder = "co1";
    std::string name = "Alpha Motors";
    std::string site = "Main Site";
    std::string siteFolderText = "site1\\";
    std::string layout = "Standard";
    std::string customer;
    std::string systemCode = "A";
    std::map<int, std::string> flags;  // maparam.vts options (column B) by row
    std::string siteMenuCount = "1";   // maparam ActiveSites as entered
    std::string period = "April 24";
    std::string recordCount = "100";   // madbase RecordCount as entered
    bool param = true, date = true, dbase = true;
};

inline void WriteCompany(const TestRoot& root, const CompanyFiles& c) {
    namespace fs = std::filesystem;
    const std::string company = root.File(c.folder + "/");
    const std::string site = company + "site1/";
    fs::create_directories(site);
    if (c.param) {
        Book p;
        p.NewBook();
        SetCellText(p, maparam::LayoutGroup, c.layout);
        SetCellText(p, maparam::CustomerWord, c.customer);
        SetCellText(p, maparam::CompanyName, c.name);
        SetCellText(p, maparam::ImportFile, "C:\\imports\\tb.txt");
        SetCellText(p, maparam::SystemCode, c.systemCode);
        SetCellText(p, maparam::BalancingCode, "9999");
        SetCellText(p, maparam::CustomerTextFile, "C:\\group\\text.txt");
        for (workbooks::Cell option : {maparam::AccountAnalysis, maparam::YearEndDue, maparam::JournalProcessing,
                                       maparam::HeadingsOnSystemMenu, maparam::NominalOnSystemMenu,
                                       maparam::NoBackupAtMonthEnd, maparam::CompositeReporting})
            SetCellText(p, option, "N");
        const int optionCol = maparam::CompanyName.col;
        for (const auto& [row, flag] : c.flags) p.SetCellText(maparam::kSheet, row, optionCol, flag);
        SetCellEntry(p, maparam::ActiveSites, c.siteMenuCount);
        SetCellText(p, maparam::SiteName.Of(1), c.site);
        SetCellText(p, maparam::SiteFolder.Of(1), c.siteFolderText);
        p.WriteFile(company + "maparam.vts", FileType::Workbook);
    }
    if (c.date) {
        Book d;
        d.NewBook();
        SetCellNumber(d, madate::CurrentPeriod, 1);
        SetCellText(d, madate::PeriodCaption, c.period);
        d.WriteFile(company + "madate.vts", FileType::Workbook);
    }
    if (c.dbase) {
        Book b;
        b.NewBook();
        b.SetSheetCount(4);
        SetCellEntry(b, madbase::RecordCount, c.recordCount);
        SetCellText(b, madbase::Record(5, madbase::rec::Code), "1100");
        SetCellText(b, madbase::Record(7, madbase::rec::Code), "4000");
        b.WriteFile(site + "madbase.vts", FileType::Workbook);
    }
}

// A root with the scripted dialogs, a session as company selection leaves it, and a record
// of the program's end instead of the end itself.
class MainWindowTest : public RootTest {
protected:
    MainWindowTest() {
        SetProgramEndHandler([this](int code) { endCodes.push_back(code); });
        SessionState& s = Session();
        s.CompanyFolder = "co1\\";
        s.CompanyCount = 2;
        s.CompanyAccess = AccessLevel::Full;
        s.SystemAccess = true;
    }
    ~MainWindowTest() override {
        CloseMainWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetProgramEndHandler(nullptr);
    }
    // Opens the main window for the company folder in the session.
    Corvanel* Open() {
        if (!OpenMainWindow()) return nullptr;
        return MainWindow();
    }
    void Close() {
        CloseMainWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<int> endCodes;
};

// For one test, the program's command table is replaced by recording handlers: under the
// names the subsystems registered, or under every menu item and toolbar command, so that the
// menu rules can be seen apart from which windows exist. The real table comes back after.
class CommandSpy {
public:
    enum Scope { OnlyRegistered, Everything };
    explicit CommandSpy(Scope scope) : registered_(Commands().Names()) {
        std::set<std::string> names(registered_.begin(), registered_.end());
        if (scope == Everything) {
            Corvanel probe;
            for (const auto& [name, item] : probe.Items())
                if (!item->menu()) names.insert(name);
            for (const auto& [key, button] : probe.Buttons())
                names.insert(Corvanel::ButtonCommand(key));
        }
        Commands().Clear();
        for (const std::string& name : names)
            Commands().Add(name, [this, name](Corvanel&) { ran.push_back(name); });
    }
    ~CommandSpy() { RegisterAllCommands(); }
    const std::vector<std::string>& Registered() const { return registered_; }

    std::vector<std::string> ran;

private:
    std::vector<std::string> registered_;
};

}  // namespace corvanel::test
