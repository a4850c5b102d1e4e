/*
 * Builds a template company on disk, opens the Settings and Configure dialogs with a scripted
 * user, and compares the files under the root before and after. The constructor fills the company,
 * folder and session state on which the tests rely. Both open methods queue the dialog and its
 * messages first, then call the show procedure, then verify that what was queued took place.
 */
#include "config/config_fixture.h"

#include <QCheckBox>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/configure_window.h"
#include "config/settings_window.h"

namespace corvanel::test {

namespace fs = std::filesystem;

// Number and name are filled in before the company is handed to MakeTemplateCompany, and the
// folder has to exist before the site is entered.
ConfigTest::ConfigTest() {
    company.number = 1;
    company.name = "Alpha Motors";
    companyFolder = MakeTemplateCompany(root, company);
    EnterTemplateSite(root, company, kSite);
    SessionState& s = Session();
    s.CompanyNumber = 1;
    s.SystemCode = "K";
}

void ConfigTest::OpenSettings(const std::function<void(QDialog&)>& drive,
                              const std::vector<Expected>& messages) {
    dialogs.ExpectModal("Settings", [drive](QDialog& w) {
        drive(w);
        return w.result();
    });
    // Queued before the window is shown, since the show call returns after drive has finished.
    for (const Expected& m : messages) {
        if (m.partial) dialogs.ExpectMessageContaining(m.info, AnswerOK);
        else dialogs.ExpectMessage(m.info, AnswerOK);
    }
    ShowSettings(nullptr);
    dialogs.Verify();
}

void ConfigTest::OpenConfigure(const std::function<void(QDialog&)>& drive,
                               const std::vector<Expected>& messages) {
    dialogs.ExpectModal("Configure", [drive](QDialog& w) {
        drive(w);
        return w.result();
    });
    for (const Expected& m : messages) {
        if (m.partial) dialogs.ExpectMessageContaining(m.info, AnswerOK);
        else dialogs.ExpectMessage(m.info, AnswerOK);
    }
    ShowConfigure(nullptr);
    dialogs.Verify();
}

void ConfigTest::ShowTab(QWidget& w, int i) {
    if (auto* tabs = Find<QTabWidget>(w, "SSTab1")) tabs->setCurrentIndex(i);
}

void ConfigTest::MakeUnreadable(const std::string& path) const {
    // The file goes first, because a folder cannot be created under a name a file still holds.
    // Snapshot skips folders, so the path is missing from later snapshots.
    fs::remove(path);
    fs::create_directory(path);
}

std::map<std::string, std::string> ConfigTest::Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root.Folder())) {
        // The company lock file is no workbook: a save takes the lock before it can fail.
        if (!entry.is_regular_file() || entry.path().filename() == "corvanel.lock") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}

std::vector<std::string> ConfigTest::ChangedSince(
    const std::map<std::string, std::string>& before) const {
    const auto after = Snapshot();
    std::vector<std::string> changed;
    for (const auto& [path, bytes] : after) {
        auto it = before.find(path);
        if (it == before.end() || it->second != bytes) changed.push_back(path.substr(root.Folder().size()));
    }
    // The first pass finds added and changed files; this one finds removed files, so no path is
    // listed twice.
    for (const auto& [path, bytes] : before)
        if (!after.count(path)) changed.push_back(path.substr(root.Folder().size()));
    return changed;
}

bool ConfigTest::Checked(QWidget& w, const std::string& name) {
    auto* box = Find<QCheckBox>(w, name);
    return box && box->isChecked();
}

}  // namespace corvanel::test
