// New Site of the site selection window: the next site of the company, made from the root
// folder's templates and recorded in the site table of maparam.vts.
#include <QCoreApplication>
#include <QMetaObject>

#include <string>

#include "session/company_create.h"
#include "session/coselect_support.h"
#include "session/session_state.h"
#include "session/site_sel.h"
#include "session/windows.h"

namespace corvanel {

namespace {
const char* const kTitle = "Create New Site";
}  // namespace

bool SiteSelectionWindow::CreateNextSite() {
    SessionState& s = Session();
    if (Ask("Are you sure you want to create a new site?", kTitle, Buttons::YesNo,
            Icon::Critical, 2) != AnswerYes) {
        return false;
    }

    const CreatedSite made = CreateSite(s.RootFolder, s.CompanyFolder, s.LayoutGroup == Layout::Standard);
    if (made.result == SiteCreation::TooManySites) {
        Ask("A company can have no more than " + std::to_string(kMaxSites) + " sites.", kTitle,
            Buttons::OK, Icon::Critical);
        return false;
    }
    if (made.result == SiteCreation::NoReportStyle) {
        Ask("The report style of this company is neither 1 nor 2 - the new site cannot be "
            "created until the system configuration sets it.",
            kTitle, Buttons::OK, Icon::Critical);
        return false;
    }
    s.SiteRowCount = made.number;
    accept();

    // Creation mode lasts for the whole visit, also after a "No" to an earlier New Site.
    if (creationMode_) {
        Ask("New site has been created - you will now be returned to company selection", kTitle,
            Buttons::OK, Icon::Critical);
        // Queued: the main window's handler that showed this window is still running.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                CloseMainWindow();
                OpenCompanySelection();
            },
            Qt::QueuedConnection);
    }
    return true;
}

}  // namespace corvanel
