// What the users window grants, seen from the other side: a supervisor adds a user with
// read-only access to one company, and that user then sees only that company and cannot
// change its data.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QListWidget>

#include "coselect_fixture.h"
#include "session/main_window.h"

namespace corvanel::test {
namespace {

void LoseFocus(QWidget& w, const std::string& name) {
    QWidget* control = FindWidget(w, name);
    if (!control) return;
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control, &out);
}

TEST_F(CoSelectTest, UserGivenReadOnlyAccessSeesOnlyThatCompanyAndCannotChangeIt) {
    WriteCompanies({{1, "Alpha Motors", "Y"}, {2, "Beta Cars", "Y"}});
    MakeCompanyFiles(2, "Beta Cars");

    // The supervisor's visit to the users window.
    LogOnAs("kvx", 4, true, false);
    CompanySelectionWindow* selection = OpenWindow();
    ASSERT_NE(selection, nullptr);
    Click(*selection, "Security");
    QWidget* users = TopLevel("UserSec");
    ASSERT_NE(users, nullptr);
    dialogs.ExpectInput({"Enter the new user name", "New User Name", ""}, "Dan Jones");
    Click(*users, "NewRec");
    SetText(*users, "Text1(1)", "dan");
    LoseFocus(*users, "Text1(1)");
    auto* companies = Find<QListWidget>(*users, "Company");
    ASSERT_NE(companies, nullptr);
    QListWidgetItem* beta = companies->findItems("Beta Cars", Qt::MatchExactly).value(0);
    ASSERT_NE(beta, nullptr);
    companies->setCurrentItem(beta);
    auto* level = Find<QComboBox>(*users, "Combo2");
    ASSERT_NE(level, nullptr);
    level->setCurrentIndex(level->findText("Read Only"));
    LoseFocus(*users, "Combo2");
    Click(*users, "Save");
    EXPECT_EQ(TopLevel("UserSec"), nullptr);
    selection->Unload();

    // Dan's run.
    LogOnAs("dan", 8, false, false);
    selection = OpenWindow();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(Listed(*selection), std::vector<std::string>{"Beta Cars"});
    Select(*selection, "Beta Cars");
    Click(*selection, "OpenCompany");
    EXPECT_EQ(Session().CompanyAccess, AccessLevel::ReadOnly);
    Corvanel* main = MainWindow();
    ASSERT_NE(main, nullptr);
    dialogs.ExpectMessage({"You have read-only access to Beta Cars - this option is not "
                           "available to you.",
                           "Read-Only Access", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    main->Item("mnuImportConsHeads")->trigger();
}

}  // namespace
}  // namespace corvanel::test
