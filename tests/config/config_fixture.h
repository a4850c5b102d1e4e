#pragma once
// A company made from the templates with the session at its first site, and the means to
// open the Settings and Configure windows under a test's hand.
#include <QDialog>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/template_company.h"
#include "workbooks/cell.h"

namespace corvanel::test {

class ConfigTest : public RootTest {
protected:
    ConfigTest();
    // A message the window is expected to show while drive plays the user; partial: the
    // text need only be part of the one shown.
    struct Expected {
        MessageInfo info;
        bool partial = false;
    };
    // Opens the window through its menu procedure; drive plays the user, and the messages
    // shown meanwhile must be those of `messages`, in order.
    void OpenSettings(const std::function<void(QDialog&)>& drive,
                      const std::vector<Expected>& messages = {});
    void OpenConfigure(const std::function<void(QDialog&)>& drive,
                       const std::vector<Expected>& messages = {});
    // Shows tab i (from 0), as a click on its caption would.
    static void ShowTab(QWidget& w, int i);
    // Replaces a file by a folder of the same name, which no reader can open.
    void MakeUnreadable(const std::string& path) const;
    // Every file of the root, path to bytes: a save that fails must leave this unchanged.
    std::map<std::string, std::string> Snapshot() const;
    // The files (relative to the root) added, removed or changed since the snapshot.
    std::vector<std::string> ChangedSince(const std::map<std::string, std::string>& before) const;
    std::string Param(workbooks::Cell c) const { return CellTextOf(companyFolder + "maparam.vts", c); }
    std::string Site(const std::string& file) const { return companyFolder + "site1/" + file; }
    void EditParam(const std::function<void(Book&)>& fn) const { WithBook(companyFolder + "maparam.vts", fn); }
    static bool Checked(QWidget& w, const std::string& name);

    static constexpr int kSite = 1;  // the session's site
    TemplateCompany company;
    std::string companyFolder;
};

}  // namespace corvanel::test
