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

namespace corvanel::test {

struct CompanyFiles {
    std::string folder = "co1";
    std::string name = "Alpha Motors";
    std::string site = "Main Site";
    std::string siteFolderText = "site1\\";
    std::string layout = "Standard";
    std::string customer;
    std::string systemCode = "A";
    std::map<int, std::string> flags;  // maparam.vts column B by row: 13, 20, 23, 31, 32, 33, 37
    std::string siteMenuCount = "1";   // B93 as entered
    std::string period = "April 24";
    std::string recordCount = "100";   // madbase.vts sheet 2 S1 as entered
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
        p.SetCellText(1, 4, 2, c.layout);
        p.SetCellText(1, 4, 3, c.customer);
        p.SetCellText(1, 8, 2, c.name);
        p.SetCellText(1, 11, 2, "C:\\imports\\tb.txt");
        p.SetCellText(1, 14, 2, c.systemCode);
        p.SetCellText(1, 16, 2, "9999");
        p.SetCellText(1, 18, 2, "C:\\group\\text.txt");
        for (int row : {13, 20, 23, 31, 32, 33, 37}) p.SetCellText(1, row, 2, "N");
        for (const auto& [row, flag] : c.flags) p.SetCellText(1, row, 2, flag);
        p.SetCellEntry(1, 93, 2, c.siteMenuCount);
        p.SetCellText(1, 41, 8, c.site);
        p.SetCellText(1, 42, 8, c.siteFolderText);
        p.WriteFile(company + "maparam.vts", FileType::Workbook);
    }
    if (c.date) {
        Book d;
        d.NewBook();
        d.SetCellNumber(1, 3, 3, 1);
        d.SetCellText(1, 5, 3, c.period);
        d.WriteFile(company + "madate.vts", FileType::Workbook);
    }
    if (c.dbase) {
        Book b;
        b.NewBook();
        b.SetSheetCount(4);
        b.SetCellEntry(2, 1, 19, c.recordCount);
        b.SetCellText(2, 5, 5, "1100");
        b.SetCellText(2, 7, 5, "4000");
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
        s.CompanyAccess = "F";
        s.SystemAccess = "Y";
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
