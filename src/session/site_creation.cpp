// New Site of the site selection window: the next site of the company, made from the root
// folder's templates and recorded in the site table of maparam.vts.
#include <QCoreApplication>
#include <QMetaObject>

#include <string>

#include "platform/book.h"
#include "session/coselect_support.h"
#include "session/session_state.h"
#include "session/site_sel.h"
#include "session/windows.h"

namespace corvanel {

namespace {
// Site s owns settings column 7 + s; the installation-specific export folders that a
// restore keeps are those of columns H to CV, so sites 1 to 93.
constexpr int kMaxSites = 93;
constexpr int kDepartments = 25;
const char* const kTitle = "Create New Site";

int ReportStyleOf(double cell) {
    if (cell == 1) return 1;
    if (cell == 2) return 2;
    return 0;
}
}  // namespace

bool SiteSel::CreateNextSite() {
    SessionState& s = Session();
    if (Ask("Are you sure you want to create a new site?", kTitle, Buttons::YesNo,
            Icon::Critical, 2) != AnswerYes) {
        s.FormMode = "";
        return false;
    }

    Temp->ReadFile(s.CompanyFolder + "maparam.vts");
    Temp->SetActiveSheet(1);
    const int site = static_cast<int>(Temp->CellNumber(1, 91, 2)) + 1;
    if (site > kMaxSites) {
        Ask("A company can have no more than " + std::to_string(kMaxSites) + " sites.", kTitle,
            Buttons::OK, Icon::Critical);
        return false;
    }
    const bool standard = s.LayoutGroup == "Standard";
    const std::string report =
        ReportTemplateFor(standard, ReportStyleOf(Temp->CellNumber(1, 7, 2)));
    if (report.empty()) {
        Ask("The report style of this company is neither 1 nor 2 - the new site cannot be "
            "created until the system configuration sets it.",
            kTitle, Buttons::OK, Icon::Critical);
        return false;
    }
    CheckTemplates(s.RootFolder,
                   {"madata.vts", "madbase.vts", "mahead.vts", "mahist.vts", report});

    const std::string number = std::to_string(site);
    const std::string folder = s.CompanyFolder + "site" + number + "/";
    const bool madeFolder = MakeFolder(folder);
    try {
        for (const char* name : {"madata.vts", "madbase.vts", "mahead.vts", "mahist.vts"})
            CopyTemplate(s.RootFolder, {name, name}, folder);
        CopyTemplate(s.RootFolder, {report, "mareport.vts"}, folder);

        const int row = 95 + site;
        const int col = 7 + site;
        Temp->SetCellNumber(1, 91, 2, site);
        Temp->SetCellEntry(1, row, 1, "Site " + number);
        Temp->SetCellEntry(1, row, 2, "New Site " + number);
        Temp->SetCellEntry(1, row, 3, "site" + number + "\\");
        Temp->SetCellEntry(1, row, 4, "Y");
        Temp->SetCellNumber(1, row, 5, site);
        Temp->SetCellEntry(1, 41, col, "New Site " + number);
        Temp->SetCellEntry(1, 42, col, "site" + number + "\\");
        Temp->SetCellEntry(1, 44, col, "c:\\site" + number + "\\");
        for (int d = 1; d <= kDepartments; ++d)
            if (Temp->CellText(1, 44 + d, 7) == "ENABLED")
                Temp->CopyRange(94 + d, col, 94 + d, col, 44 + d, 1, 44 + d, 1);
        Temp->Recalc();
        Temp->WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
    } catch (...) {
        if (madeFolder) RemoveFolderQuietly(folder);
        throw;
    }
    s.SiteRowCount = site;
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
    s.FormMode = "";
    return true;
}

}  // namespace corvanel
