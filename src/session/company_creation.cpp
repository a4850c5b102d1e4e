// NewCompany: the next company of the register, made from the root folder's templates.

#include <optional>
#include <string>

#include "platform/book.h"
#include "platform/wait_pointer.h"
#include "session/company_create.h"
#include "session/coselect.h"
#include "session/coselect_support.h"
#include "session/sel_report.h"
#include "session/session_state.h"
#include "session/users.h"
#include "session/windows.h"
#include "workbooks/maparam.h"

namespace corvanel {

void CompanySelectionWindow::NewCompany() {
    SessionState& s = Session();
    if (Ask("Are you sure you want to create a new company?", "Create New Company",
            Buttons::YesNo, Icon::Critical, 2) != AnswerYes)
        return;

    std::string createdName;
    {
        WaitPointer wait;
        const std::string root = s.RootFolder;
        Temp->ReadFile(root + "maparam.vts");
        const bool standard = CellText(*Temp, maparam::LayoutGroup) == "Standard";
        int style = 0;  // only a "Standard" company is given one
        if (standard) {
            ReportStyleWindow styleWindow(this);
            TheDialogs().ShowModal(styleWindow);
            if (!styleWindow.Style()) return;
            style = *styleWindow.Style();
        }

        // The register is read afresh: the users window may have saved it since the load.
        const std::optional<CreatedCompany> made = CreateCompany(root, style);
        if (!made) {
            Ask("The company register is full - no more than " + std::to_string(kMaxCompanies) +
                    " companies can be created.",
                "Create New Company", Buttons::OK, Icon::Critical);
            return;
        }
        s.CompanyRowCount = made->number;
        createdName = made->name;
    }

    OpenCompanySelection();
    if (Ask(createdName +
                " has been created. Do you want to go to user security to allow access to "
                "this company?",
            "Allow User Access", Buttons::YesNo, Icon::Information, 1) == AnswerYes)
        OpenUsersWindow();
}

}  // namespace corvanel
