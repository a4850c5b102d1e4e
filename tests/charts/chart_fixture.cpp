/*
 * Puts a template company's first site in a known state for the chart tests by writing straight
 * into its workbooks. Construction enters the site in the session, and the path helpers and
 * setters then take their folders and site number from that session.
 */
#include "charts/chart_fixture.h"

#include "platform/book.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

ChartsTest::ChartsTest() {
    // The company must exist before its site can be entered; the window is created last.
    MakeTemplateCompany(root, company);
    EnterTemplateSite(root, company, 1);
    main = new Corvanel;
}

ChartsTest::~ChartsTest() { delete main; }

std::string ChartsTest::Path(const std::string& file) const { return root.File(file); }
std::string ChartsTest::SitePath(const std::string& file) const { return Session().SiteFolder + file; }
std::string ChartsTest::CompanyPath(const std::string& file) const {
    return Session().CompanyFolder + file;
}

void ChartsTest::UseDepartments(const std::map<int, std::string>& names) {
    const int site = Session().SiteNumber;
    WithBook(CompanyPath("maparam.vts"), [&](Book& b) {
        // With only 5 named "Parts", department 7 gets "N" and the name "Dept 7", so settings left
        // by an earlier call are overwritten.
        for (int d = 1; d <= 21; ++d) {
            const auto it = names.find(d);
            SetCellText(b, maparam::DepartmentTable.Site(d, site), it == names.end() ? "N" : "Y");
            SetCellText(b, maparam::SiteDepartmentName(d, site),
                        it == names.end() ? "Dept " + std::to_string(d) : it->second);
        }
    });
    WithBook(SitePath("mahead.vts"), [&](Book& b) {
        for (int d = 1; d <= mahead::kDepartments; ++d)
            SetCellText(b, mahead::ListTable.DepartmentUsed(d), names.count(d) ? "Y" : "N");
    });
}

void ChartsTest::SetPeriod(int period) {
    WithBook(CompanyPath("madate.vts"), [&](Book& b) {
        SetCellNumber(b, madate::CurrentPeriod, period);
        b.Recalc();
    });
}

void ChartsTest::SetHistory(int sheet, int row, const std::map<int, double>& months) {
    WithBook(SitePath("mahist.vts"), [&](Book& b) {
        // Month 1 lands in column 5 and month 12 in column 16; months missing from the map keep
        // their cells.
        for (const auto& [m, value] : months) b.SetCellNumber(sheet, row, 4 + m, value);
    });
}

}  // namespace corvanel::test
