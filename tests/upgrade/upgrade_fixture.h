#pragma once
// An installation of data revision 3.28 built from the templates, with the files that the
// 3.29 release installs beside it (the headings template with 95-row department blocks and
// a file catalogue that asks for the upgrade), and helpers to read what the run changed.
#include <QCoreApplication>
#include <QEvent>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/book.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "templates/release.h"
#include "upgrade/revision_check.h"
#include "upgrade/upgrade_state.h"
#include "workbooks/macomp.h"
#include "workbooks/mafiles.h"
#include "workbooks/mahead.h"

namespace corvanel::test {

inline constexpr const char* kPhone = "0100 555 0199";

class UpgradeTest : public RootTest {
protected:
    UpgradeTest() {
        upgrade::ResetState();
        upgrade::SetUpgradeEndHandler([this](int code) { upgradeEnded.push_back(code); });
        WithBook(root.File("macomp.vts"), [](Book& b) {
            SetCellText(b, macomp::RevisionNumber, "3.28");
            SetCellText(b, macomp::RevisionDate, "1 December 2026");
            SetCellText(b, macomp::SupportPhone, kPhone);
        });
    }
    ~UpgradeTest() override {
        upgrade::SetUpgradeEndHandler({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The release laid down as corvanel-install --release does: the 95-row headings
    // template as mahead.vts, and the catalogue of revision 3.29 with the upgrade pending.
    // Companies made before keep the old layout. Without newHeadings, an installer's slip:
    // the catalogue asks for the upgrade over the old headings template.
    void InstallRelease(bool newHeadings = true) {
        if (newHeadings) {
            LayDownRelease(root.Folder());
            return;
        }
        WithBook(root.File("mafiles.vts"), [](Book& b) {
            SetCellText(b, mafiles::Revision, "3.29");
            SetCellText(b, mafiles::RevisionDate, "January 2019");
            SetCellText(b, mafiles::PendingAction, "Upgrade");
        });
    }
    // The program's start in the root folder.
    void Start() { upgrade::PrepareState(upgrade::State(), root.Folder()); }

    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every file below a folder of the root ("" the whole root) with its content; not the
    // company lock files, which the run takes company by company.
    std::map<std::string, std::string> Snapshot(const std::string& folder = "") const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root.File(folder)))
            if (e.is_regular_file() && e.path().filename() != "corvanel.lock")
                files[e.path().string()] = Bytes(e.path().string());
        return files;
    }

    // The files added, removed or changed between two snapshots (names only: a failure
    // must not print whole workbooks).
    static std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                            const std::map<std::string, std::string>& after) {
        std::vector<std::string> changed;
        for (const auto& [path, bytes] : before)
            if (!after.count(path) || after.at(path) != bytes) changed.push_back(path);
        for (const auto& [path, bytes] : after)
            if (!before.count(path)) changed.push_back(path);
        return changed;
    }
    using Files = std::vector<std::string>;

    std::vector<int> upgradeEnded;
};

// A heading row's marker text, unique per department, line and column.
inline std::string Marker(int department, int line, char column) {
    return std::string(1, column) + std::to_string(department) + "-" + std::to_string(line);
}

}  // namespace corvanel::test
