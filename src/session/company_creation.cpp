// NewCompany: the next company of the register, made from the root folder's templates.
#include <QApplication>

#include <stdexcept>
#include <string>

#include "platform/book.h"
#include "session/coselect.h"
#include "session/coselect_support.h"
#include "session/sel_report.h"
#include "session/session_state.h"
#include "session/users.h"
#include "session/windows.h"

namespace corvanel {

namespace {

// Access letters exist for companies 1 to 92 only (rows 9 to 100 of the user block, which
// moves as a whole when a user is deleted); a 93rd company would lose them.
constexpr int kMaxCompanies = 92;
// Supervisors among the first ten users (columns H to Q) get full access.
constexpr int kFirstUserCol = 8, kLastUserCol = 17;

struct WaitPointer {
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

}  // namespace

void CoSelect::NewCompany() {
    SessionState& s = Session();
    if (Ask("Are you sure you want to create a new company?", "Create New Company",
            Buttons::YesNo, Icon::Critical, 2) != AnswerYes)
        return;

    std::string createdName;
    {
        WaitPointer wait;
        const std::string root = s.RootFolder;
        Temp->ReadFile(root + "maparam.vts");
        const bool standard = Temp->CellText(1, 4, 2) == "Standard";
        if (standard) {
            s.FormMode = "";
            SelReport styleWindow(this);
            TheDialogs().ShowModal(styleWindow);
            if (s.FormMode == "Abort") {
                s.FormMode = "";
                return;
            }
        }

        // Read afresh: the users window may have saved the register since the load.
        CoControl->ReadFile(root + "macomp.vts");
        const int n = static_cast<int>(CoControl->CellNumber(1, 4, 2)) + 1;
        if (n > kMaxCompanies) {
            s.FormMode = "";
            Ask("The company register is full - no more than " + std::to_string(kMaxCompanies) +
                    " companies can be created.",
                "Create New Company", Buttons::OK, Icon::Critical);
            return;
        }
        const std::string report = ReportTemplateFor(standard, s.ReportStyle);
        if (report.empty())
            throw std::runtime_error("no report style has been chosen");
        CheckTemplates(root, {"maparam.vts", "madate.vts", "macons.vts", "madata.vts",
                              "madbase.vts", "mahead.vts", "mahist.vts", report});

        const std::string number = std::to_string(n);
        const std::string companyFolder = root + "co" + number + "/";
        const std::string siteFolder = companyFolder + "site1/";
        const bool madeCompanyFolder = MakeFolder(companyFolder);
        try {
            MakeFolder(siteFolder);
            for (const char* name : {"maparam.vts", "madate.vts", "macons.vts"})
                CopyTemplate(root, {name, name}, companyFolder);
            for (const char* name : {"madata.vts", "madbase.vts", "mahead.vts", "mahist.vts"})
                CopyTemplate(root, {name, name}, siteFolder);
            CopyTemplate(root, {report, "mareport.vts"}, siteFolder);

            if (standard) {
                Temp->ReadFile(companyFolder + "maparam.vts");
                Temp->SetCellNumber(1, 7, 2, s.ReportStyle);
                Temp->Recalc();
                Temp->WriteFile(companyFolder + "maparam.vts", FileType::Workbook);
            }

            // The register is written last, so a failure above leaves it untouched.
            const int row = 8 + n;
            CoControl->SetCellNumber(1, 4, 2, n);
            CoControl->SetCellEntry(1, row, 1, "Company " + number);
            CoControl->SetCellEntry(1, row, 2, "New Company " + number);
            CoControl->SetCellEntry(1, row, 3, "co" + number + "\\");
            CoControl->SetCellEntry(1, row, 4, "Y");
            CoControl->SetCellNumber(1, row, 5, n);
            for (int col = kFirstUserCol; col <= kLastUserCol; ++col)
                if (CoControl->CellText(1, 8, col) == "S") CoControl->SetCellText(1, row, col, "F");
            CoControl->WriteFile(root + "macomp.vts", FileType::Workbook);
        } catch (...) {
            if (madeCompanyFolder) RemoveFolderQuietly(companyFolder);
            throw;
        }
        s.CompanyRowCount = n;
        createdName = CoControl->CellText(1, 8 + n, 2);
        s.FormMode = "";
    }

    OpenCompanySelection();
    if (Ask(createdName +
                " has been created. Do you want to go to user security to allow access to "
                "this company?",
            "Allow User Access", Buttons::YesNo, Icon::Information, 1) == AnswerYes)
        OpenUserSec();
}

}  // namespace corvanel
