/*
 * Builds on disk the companies, the open site and the session that the profile tests start from,
 * then gives those tests short ways to write and read maprofile.vts. The constructor makes the
 * companies before it enters Alpha Motors' site 1 and sets the period in co1.
 */
#include "profile_fixture.h"

#include "session/session_state.h"
#include "workbooks/madate.h"

namespace corvanel::test {

namespace mp = corvanel::maprofile;

ProfileTest::ProfileTest() {
    alpha.number = 1;
    alpha.name = "Alpha Motors";
    alpha.sites = {{"Main Site"}, {"North"}, {"Shut", false}};
    beta.number = 2;
    beta.name = "Beta Cars";
    // The order sets the site numbers: West is site 1 of co2 and East is site 2.
    beta.sites = {{"West"}, {"East"}};
    gone.number = 3;
    gone.name = "Gone Ltd";
    gone.active = false;
    for (const TemplateCompany* c : {&alpha, &beta, &gone}) MakeTemplateCompany(root, *c);
    EnterTemplateSite(root, alpha, 1);
    WithBook(root.File("co1/madate.vts"), [](Book& b) { SetCellNumber(b, madate::CurrentPeriod, 5); });
    SessionState& s = Session();
    s.UserId = "kvx";
    s.CompanyAccess = AccessLevel::Full;
}

void ProfileTest::WriteProfiles(int sheet, const std::vector<std::string>& names) {
    WithBook(Profiles(), [&](Book& b) {
        SetCellNumber(b, mp::ProfileCount(sheet), static_cast<double>(names.size()));
        // Profiles count from 1 and the vector from 0, so names[0] goes to the column of profile
        // 1.
        for (int p = 1; p <= static_cast<int>(names.size()); ++p)
            SetCellText(b, mp::ProfileName(sheet, mp::ProfileColumn(p)), names[p - 1]);
    });
}

void ProfileTest::WriteField(int sheet, int col, int line, int field, const std::string& entry) {
    WithBook(Profiles(), [&](Book& b) { SetCellEntry(b, mp::LineCell(sheet, col, line, field), entry); });
}

std::string ProfileTest::FieldOf(int sheet, int col, int line, int field) const {
    return CellTextOf(Profiles(), mp::LineCell(sheet, col, line, field));
}

}  // namespace corvanel::test
