// Utilities > Settings and System > Configuration from the main window.
#include <QAction>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include "session/main_window_fixture.h"
#include "support/template_company.h"

namespace corvanel::test {
namespace {

TEST_F(MainWindowTest, SettingsAndConfigurationOpenFromTheirMenuItems) {
    TemplateCompany company;
    MakeTemplateCompany(root, company);
    Session().CompanyNumber = 1;
    Session().SystemCode = "A";
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    const std::string site = Session().SiteName;

    // After Settings closes, panel 1 shows the names the save left in the session.
    dialogs.ExpectModal("Settings", [](QDialog& window) {
        SetText(window, "Text1(2)", "Gamma Motors");
        Click(window, "OK");
        return window.result();
    });
    w->Item("mnuSettings")->trigger();
    dialogs.Verify();
    EXPECT_EQ(w->Panel(1)->text().toStdString(), "   Active Company : Gamma Motors - " + site + "   ");

    dialogs.ExpectModal("Configure", [](QDialog& window) {
        Click(window, "Cancel");
        return window.result();
    });
    w->Item("mnuConfigure")->trigger();
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
