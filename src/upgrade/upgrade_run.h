#pragma once
// The upgrade run without a window: every active company's parameters and every active
// site's headings, nominal database, history, data and report workbooks are brought to the
// new revision, whose department heading blocks begin every 95 rows instead of every 90.
//
// Each site's workbooks are prepared in memory and replace the old ones together, the
// headings last: they carry the record that the site is upgraded (mahead::UpgradedRevision),
// so a run after a failure or a kill passes over exactly the sites whose every file is in
// place, and redoes the others from their headings. A company's parameters go with its last
// active site. Headings that already have 95-row blocks (the "Tolverin" group's) are kept
// as they are and the rest of the site is upgraded from them. Every template is read before
// anything is written, and the headings template must have the new layout.
#include <functional>
#include <string>

#include "platform/book.h"

namespace corvanel::upgrade {

struct UpgradeState;
class UpgradeLog;

// Panel 1 (what is being upgraded) or 2 (the step) and its text.
using UpgradeStatus = std::function<void(int panel, const std::string& text)>;

class UpgradeRun {
public:
    // log may be null.
    UpgradeRun(UpgradeState& s, UpgradeStatus status, const UpgradeLog* log = nullptr);

    // Reads macomp.vts and the templates, then upgrades every active company and site.
    // Throws std::exception naming what failed.
    void UpgradeAll();
    // Marks the data set as upgraded: the new revision and its date into macomp.vts, read
    // afresh under its lock, and the pending action of mafiles.vts emptied, both files or
    // neither.
    void MarkUpgraded();
    // What the run was doing ("Alpha Motors - North: Updating madbase..."), for a failure.
    const std::string& Where() const { return where_; }

private:
    struct Site {
        std::string name, folder;
    };
    void ReadTemplates();
    void UpgradeCompany();
    // Returns false for a site upgraded before. companyParam, when given, is written with
    // the site's files.
    bool UpgradeSite(const Site& site, Book* companyParam);
    void Say(int panel, const std::string& text);
    void Log(const std::string& text) const;

    UpgradeState& s_;
    UpgradeStatus status_;
    const UpgradeLog* log_;
    std::string what_, where_;
    std::string reportTemplate_;  // of the company being upgraded
    Book maComp_, paramTemplate_, dbaseTemplate_;
};

}  // namespace corvanel::upgrade
