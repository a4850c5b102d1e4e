#pragma once
// One user's sitting on the generated demo: the company opened in the main window, commands
// run through its menu items with every default, and what the viewer windows draw read from
// their widgets (the table's shown cells, the tabs, the chart's figures) and from the PDFs.
#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "support/harness.h"

namespace corvanel {
class Corvanel;
class GridView;
}

namespace corvanel::test {

// A user who accepts what each window offers: Yes and OK to every question, the offered
// folder and file names, every archive of a restore. Each viewer window is shown, every one
// of its sheet tabs clicked in turn, and what it draws is written down before it is closed.
class SittingUser : public Dialogs {
public:
    int Message(const MessageInfo& info) override;
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& text) override;
    int ShowModal(QDialog& w) override;

    // Messages and windows shown, and what the viewers drew, since the last Clear.
    std::vector<std::string> shown;
    std::string drawn;
    void Clear();
    bool Saw(const std::string& text) const;
    std::string All() const;
    // Called with each viewer's grid once it is shown, before its tabs are clicked through
    // (a test's own checks).
    std::function<void(QDialog&, GridView&)> onViewer;
    // The path typed into the next file or folder box (PathPickerWindow) instead of the offered
    // one.
    std::optional<std::string> typePath;
    // The file picked from the next file list (FilePickerWindow) instead of the first offered.
    std::optional<std::string> pickFile;
    // How the next window of this name is driven, instead of accepting what it offers.
    std::map<std::string, std::function<void(QDialog&)>> drive;
};

// The cells the table shows in its viewport, row by row, with the tab's name; hidden rows
// and columns are not drawn and are left out.
std::string DrawnCells(GridView& grid);

// A test on a fresh copy of the generated demo, logged on as the demo supervisor (system
// access) with every print going to the PDF printer in a folder of the test.
class SittingTest : public RootTest {
protected:
    SittingTest();
    ~SittingTest() override;

    // Opens the company in a new main window (closing any other), as the company selection
    // does; nullptr (and a failure) when it does not open.
    Corvanel* Open();
    void Close();
    // Runs a menu item as a user picks it; fails when it is missing or disabled.
    void Run(const char* item);
    // Runs a menu item that only reads, and gives what it showed: its messages, what its
    // windows drew, and the text of the PDFs it printed (times left out).
    std::string Read(const char* item);
    // Each reading command in this window (Generate last), then the same in a freshly opened
    // window on the company as it was before them: each succeeds and shows the same.
    void ReadersMatchAFreshWindow();

    SittingUser user;
    std::string company;     // the company folder, ending '/'
    std::string printFolder;
    Corvanel* main = nullptr;
};

}  // namespace corvanel::test
