#pragma once
// The command table: a control name (a menu item "mnuGenerate" or a toolbar key
// "NominalRecords") to the handler that runs it. Each subsystem fills it from its own folder
// (RegisterXxxCommands in src/<subsystem>/commands.cpp), and src/app calls every registration
// once at start. The main window looks handlers up by name and knows no subsystem; an item
// without a handler is disabled.
#include <functional>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace corvanel {

class Corvanel;  // the main window, whose hidden books and status bar the handlers use

class CommandTable {
public:
    using Handler = std::function<void(Corvanel&)>;

    // A second registration of one name is a programming error: it throws, so that two
    // subsystems cannot silently fight over a menu item.
    void Add(const std::string& name, Handler handler);
    // nullptr when the name has no handler.
    const Handler* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    void Clear() { handlers_.clear(); }

private:
    std::map<std::string, Handler> handlers_;
};

// The program's one table.
CommandTable& Commands();

// Windows of the session that a later subsystem provides: company selection opens the data
// update window (configuration) when an update is pending. Unset hooks do nothing.
struct SessionHooks {
    std::function<void()> OpenDataUpdate;
    // The report-style choice's "Sample..." buttons: the sample of style 1 or 2 (viewing).
    std::function<void(int style, QWidget* parent)> ShowReportSample;
};
SessionHooks& Hooks();

// The session's own commands (file, user, site, help).
void RegisterSessionCommands(CommandTable& table);

}  // namespace corvanel
