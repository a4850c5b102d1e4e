#pragma once
// The exports run from windows rather than the File menu, driven on the demo as a user
// drives them: the nominal balances, the weekly controls and a chart profile's data.
#include <functional>
#include <string>

namespace corvanel::test {

class ScriptedDialogs;

struct WindowExport {
    const char* name;  // for traces
    const char* file;  // a name of the export's kind
    // Runs the export with `path` typed into its path dialog; `after` queues what the
    // dialogs are to see once the path is confirmed.
    void (*run)(ScriptedDialogs& dialogs, const std::string& path, const std::function<void()>& after);
    // The closing message of a written file at `path`.
    void (*expectSaved)(ScriptedDialogs& dialogs, const std::string& path);
};

// Every window export. The chart data export first gives the installation's profiles one,
// "Service" (this year's, last year's and the budget's service lines of the first site), as
// a user would set it up, when none is there.
const WindowExport* WindowExports(int& count);

}  // namespace corvanel::test
