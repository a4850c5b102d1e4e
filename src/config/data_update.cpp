/*
 * Walks the company list and, for each company in use, stages its settings book and a rebuilt
 * nominal database per active site in one FileSet, committed once per company. The walk keeps its
 * position in the shared session state: the callbacks write company and site there, UpdateCompany
 * and UpdateSite take their paths from it, and the catch in RunDataUpdate reads the names back to
 * say where a failure happened. The first failure ends the walk, so companies committed before it
 * stay updated while the request stays pending. The window supplies the status callback, shows the
 * outcome and ends the program with code 0 or 1.
 */
#include "config/data_update.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <stdexcept>

#include "mapping/apply_headings.h"
#include "platform/book.h"
#include "platform/commit_recovery.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/paths.h"
#include "platform/wait_pointer.h"
#include "session/about.h"
#include "session/program_end.h"
#include "session/session_state.h"
#include "session/picker_lists.h"
#include "session/windows.h"
#include "workbooks/company_runs.h"
#include "workbooks/macomp.h"
#include "workbooks/madbase.h"
#include "workbooks/mafiles.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

// The session's company and site as they were, put back however the update ends.
class KeepPlace {
public:
    // Must be constructed before the walk writes any name into the session, since it copies the
    // four values as it finds them.
    explicit KeepPlace(SessionState& s)
        : s_(s), companyName_(s.CompanyName), companyFolder_(s.CompanyFolder),
          siteName_(s.SiteName), siteFolder_(s.SiteFolder) {}
    // Also runs while an exception unwinds. The error thrown in RunDataUpdate has copied the
    // failing company and site by then, so the restore does not disturb the message.
    ~KeepPlace() {
        s_.CompanyName = companyName_;
        s_.CompanyFolder = companyFolder_;
        s_.SiteName = siteName_;
        s_.SiteFolder = siteFolder_;
    }
    KeepPlace(const KeepPlace&) = delete;
    KeepPlace& operator=(const KeepPlace&) = delete;

private:
    SessionState& s_;
    std::string companyName_, companyFolder_, siteName_, siteFolder_;
};

// The site's new nominal database, staged: the template's, with the site's MA and SH line
// lists.
void UpdateSite(const SessionState& s, FileSet& files,
                const std::function<void(int, const std::string&)>& say) {
    say(1, "Upgrading " + s.CompanyName + " - " + s.SiteName);
    say(2, "Copying files...");
    Book dbase;
    // The new database starts from the template in the root folder. The site's present madbase.vts
    // is not read, so only the line lists from mahead.vts carry over.
    dbase.ReadFile(s.RootFolder + "madbase.vts");
    Book head;
    head.ReadFile(s.SiteFolder + "mahead.vts");
    say(2, "Updating madbase...");
    // Off while both lists are pasted, so that the book recalculates once afterwards and not
    // during the pastes.
    dbase.SetAutoRecalc(false);
    PasteLineList(dbase, head, mahead::LinesTitle.row, mahead::ma_col::Flag);
    PasteShLineList(dbase, head);
    dbase.SetActiveSheet(madbase::kLists);
    dbase.SetSelection(1, 1, 1, 1);
    // Recalculates what the lists changed; the record totals of the template stand.
    dbase.SetAutoRecalc(true);
    // Only staged here: the site's file is replaced when UpdateCompany commits, after every other
    // active site has been prepared too.
    files.StageBook(dbase, s.SiteFolder + "madbase.vts");
}

// A company's settings and every active site's database are replaced together, all or none:
// a company that fails keeps its files as they were, and the next start updates it again.
void UpdateCompany(SessionState& s, const std::function<void(int, const std::string&)>& say) {
    say(1, "Upgrading " + s.CompanyName);
    say(2, "Copying files...");
    say(2, "Updating maparam file...");
    // One writer per company; a company in use stops the update, which runs again at next start.
    CompanyLock lock;
    // The lock is declared before the FileSet and so outlives it, covering the commit. A refusal
    // is thrown like any other failure and reaches the user with the company's name.
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Update", "Corvanel Update"))
        throw std::runtime_error("the company is in use by another program");
    const std::string paramPath = s.CompanyFolder + "maparam.vts";
    Book param;
    param.ReadFile(paramPath);
    s.UpdateSiteRowCount = static_cast<int>(CellNumber(param, maparam::SiteRows));
    // Both values are set outright, whatever stood there, so a company that was already updated
    // comes out the same when the update runs again.
    SetCellText(param, maparam::SystemCode, "IR");
    SetCellNumber(param, maparam::NominalCodeLength, 11);
    param.Recalc();

    FileSet files;
    // Site rows count from 1 and only an exact "Y" is taken. With three rows flagged Y, N, Y, the
    // databases of sites 1 and 3 are staged and, with maparam.vts, three files are committed.
    for (int n = 1; n <= s.UpdateSiteRowCount; ++n) {
        if (CellText(param, maparam::SiteTable.Active(n)) != "Y") continue;
        // Set before the folder is resolved, so that a refused folder is reported with the site it
        // belongs to.
        s.SiteName = CellText(param, maparam::SiteTable.Name(n));
        // A stored folder that would lead outside the company's folder is refused.
        s.SiteFolder = JoinStored(s.CompanyFolder, CellText(param, maparam::SiteTable.Folder(n)));
        UpdateSite(s, files, say);
    }
    // From here a failure concerns the company as a whole. Without the clearing, a failed commit
    // would be blamed on the last site.
    s.SiteName.clear();
    files.StageBook(param, paramPath);
    // Until this call the company's own files are untouched; an exception anywhere above leaves
    // the function without replacing one.
    files.Commit();
}

}  // namespace

// For company "One", site "Two" and cause "x" the text reads "... a problem in the company One,
// site Two: x. One has been left as it was". With no company named, the promise that it was left
// alone is dropped as well.
std::string DataUpdateFailureText(const DataUpdateError& error, const std::string& supportPhone) {
    std::string text = "The update program has encountered a problem";
    if (!error.company.empty()) text += " in the company " + error.company;
    if (!error.site.empty()) text += ", site " + error.site;
    text += std::string(": ") + error.what();
    if (!error.company.empty()) text += ". " + error.company + " has been left as it was";
    if (!supportPhone.empty()) text += " - please contact Support on " + supportPhone;
    return text;
}

void RunDataUpdate(SessionState& s, const std::function<void(int, const std::string&)>& status) {
    // Calling an empty std::function would throw, so the check is made here once for all callers.
    const auto say = [&status](int panel, const std::string& text) {
        if (status) status(panel, text);
    };
    KeepPlace keep(s);
    Book companies;
    companies.ReadFile(s.RootFolder + "macomp.vts");
    s.CompanyRowCount = static_cast<int>(CellNumber(companies, macomp::CompanyRows));
    try {
        // The first callback has to run before the second for each company: UpdateCompany uses the
        // name for its status texts and the catch below uses it for the error.
        macomp::ForEachCompanyInUse(
            companies, s.RootFolder,
            [&s](int, const std::string& name) {
                s.CompanyName = name;
                // Keeps a site left in the session, such as the one open at the start, out of the
                // report when a company fails before its first site.
                s.SiteName.clear();
            },
            [&](const std::string& folder) {
                s.CompanyFolder = folder;
                UpdateCompany(s, say);
            });
    } catch (const std::exception& e) {
        // Turns every standard exception of the walk into one that carries its place. The names
        // are copied here, before KeepPlace puts the old ones back.
        throw DataUpdateError(s.CompanyName, s.SiteName, e.what());
    }
    // The request is cleared last, so that an update that failed runs again at next start.
    Book files;
    files.ReadFile(s.RootFolder + "mafiles.vts");
    SetCellText(files, mafiles::PendingAction, "");
    files.WriteFile(s.RootFolder + "mafiles.vts", FileType::Workbook);
}

DataUpdateWindow::DataUpdateWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("UpDate");
    setWindowTitle("Corvanel Update");
    // The window frees itself when closed, so it has to be created with new and nobody else may
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar1");
    statusBar_->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("Panel%1").arg(i + 1));
        statusBar_->addWidget(panels_[i], 1);
        panels_[i]->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(statusBar_);
    SetPickerFrame(*this, 13395, 4080);
}

DataUpdateWindow::~DataUpdateWindow() = default;

void DataUpdateWindow::Load() {
    show();
    Session().Answer = AsAnswer(
        TheDialogs().Msg("The Corvanel Application will now update your system as required",
                         "Corvanel Update", Buttons::OK, Icon::Critical));
    SystemUpdate();
}

void DataUpdateWindow::SystemUpdate() {
    SessionState& s = Session();
    // Kept beyond the inner block so that the message box opens only after the wait pointer is
    // gone.
    std::optional<DataUpdateError> failure;
    {
        WaitPointer wait;
        for (QLabel* panel : panels_) panel->show();
        try {
            RunDataUpdate(s, [this](int panel, const std::string& text) {
                Panel(panel)->setText(QString::fromStdString(text));
                // The update runs inside this call without returning to the event loop, where
                // setText alone would only schedule a paint; repaint draws the step at once.
                Panel(panel)->repaint();
            });
        } catch (const DataUpdateError& e) {
            failure = e;
        } catch (const std::exception& e) {
            // Failures outside the company walk, such as an unreadable macomp.vts or mafiles.vts,
            // arrive here and are reported without a company or site.
            failure.emplace("", "", e.what());
        }
    }
    for (QLabel* panel : panels_) panel->hide();
    if (!failure)
        s.Answer = AsAnswer(TheDialogs().Msg(
            "The update of all companies and sites has been successfully completed - the "
            "revision number will not have been changed by this update",
            "Update Complete", Buttons::OK, Icon::Information));
    else
        s.Answer = AsAnswer(TheDialogs().Msg(
            DataUpdateFailureText(*failure, SupportTelephone()), "Upgrade Error", Buttons::OK,
            Icon::Critical));
    // With delete on close Qt defers the deletion to the event loop, so the object still exists
    // while the remaining line runs.
    close();
    EndProgram(failure ? 1 : 0);
}

void OpenDataUpdate() {
    auto* window = new DataUpdateWindow;
    window->Load();
}

}  // namespace corvanel
