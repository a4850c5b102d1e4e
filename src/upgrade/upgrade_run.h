#pragma once
// The upgrade run without a window: every active company's parameters and every active
// site's headings, nominal database, history, data and report workbooks are brought to the
// new revision, whose department heading blocks begin every 95 rows instead of every 90.
//
// Each site's five workbooks are prepared in memory and replace the old ones together, so a
// failure never leaves a site half upgraded; a site whose headings already have the new
// layout (upgraded by an earlier run that failed later on) is passed over. Every template
// is read before anything is written, and the headings template must have the new layout.
#include <functional>
#include <string>

#include "platform/book.h"

namespace corvanel::upgrade {

struct UpgradeState;

// Panel 1 (what is being upgraded) or 2 (the step) and its text.
using UpgradeStatus = std::function<void(int panel, const std::string& text)>;

class UpgradeRun {
public:
    UpgradeRun(UpgradeState& s, UpgradeStatus status);

    // Reads macomp.vts and the templates, then upgrades every active company and site.
    // Throws std::exception naming what failed.
    void UpgradeAll();
    // Marks the data set as upgraded: the new revision and its date into macomp.vts as it
    // was read, and the pending action of mafiles.vts emptied, both files or neither.
    void MarkUpgraded();

private:
    void ReadTemplates();
    void UpgradeCompany();
    void UpgradeSite();
    void Say(int panel, const std::string& text) const;

    UpgradeState& s_;
    UpgradeStatus status_;
    Book maComp_, paramTemplate_, dbaseTemplate_;
};

// True when the headings book has the new layout: its line definitions (sheet 2) read the
// department blocks 95 rows apart. Writes a probe into a heading row that the migration
// never moves (the first line of department 17), so only a book that is not saved
// afterwards may be given.
bool HeadingsInNewLayout(Book& head);

}  // namespace corvanel::upgrade
