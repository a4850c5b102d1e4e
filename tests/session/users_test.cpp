// The users window: what it shows of each user, its edits of IDs, passwords, levels and
// access letters, new and deleted users, Save and Cancel, and a Save that keeps what others
// wrote to the register meanwhile.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/passwords.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"
#include "session/users.h"
#include "session/register_fixture.h"
#include "support/named_cells.h"
#include "support/test_root.h"
#include "support/widgets.h"

namespace corvanel {
namespace {

using test::Click;
using test::Find;
using test::ReadUser;
using test::SetText;
using test::TextOf;
using test::UserOnDisk;

// Expected as the title of the boxes for a refused Save and for an unreadable register. The
// duplicate, delete and no-company boxes have titles of their own.
const char* const kTitle = "Corvanel User Security";
// The register column of user u.
constexpr int Col(int u) { return macomp::UserColumn(u); }
const MessageInfo kDeleteQuestion{"Delete this user?", "User Deletion", Buttons::OKCancel,
                                  Icon::Exclamation, 2};
// The space after "selected" is part of the expected text, so keep it when editing.
const MessageInfo kNoCompany{"No Company selected ", "Error", Buttons::OK, Icon::Exclamation, 1};
const test::InputInfo kNewUserName{"Enter the new user name", "New User Name", ""};

// Gamma Trucks is deleted. Ann's "F" for it does not list it, Cat's "R" does.
const std::vector<test::RegisterCompany> kCompanies = {
    {"Alpha Motors", "Y"}, {"Beta Cars", "Y"}, {"Gamma Trucks", "N"}};
// The index here starts at 0 but register columns start at Col(1), so kUsers[1], Bob, is in
// Col(2). The letters are keyed by company number. The passwords are plain text, so a password
// that Save left alone reads back as the same text.
const std::vector<test::RegisterUser> kUsers = {
    {"Ann Smith", "ann", "annpw", "S", {{1, "F"}, {2, "F"}, {3, "F"}}},
    {"Bob Brown", "bob", "bobpw", "O", {{1, "R"}, {3, "F"}}},
    {"Cat Green", "cat", "catpw", "O", {{2, "F"}, {3, "R"}}},
};

// A missing list gives the same empty result as a list without entries.
std::vector<std::string> Entries(QWidget& w, const std::string& list) {
    std::vector<std::string> out;
    if (auto* l = Find<QListWidget>(w, list))
        for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
    return out;
}

// A click on the entry of a list, as the mouse gives it.
void Pick(QWidget& w, const std::string& list, const std::string& entry) {
    auto* l = Find<QListWidget>(w, list);
    if (!l) return;
    const auto found = l->findItems(QString::fromStdString(entry), Qt::MatchExactly);
    // ASSERT_EQ leaves only Pick, not the calling test, which goes on with its next line after the
    // failure is recorded.
    ASSERT_EQ(found.size(), 1) << entry << " in " << list;
    l->setCurrentItem(found.front());
    // Qt does not emit itemClicked when the current item is set from code, so the signal is sent
    // by hand. It goes last, so that a slot reading the current item finds the new one.
    emit l->itemClicked(found.front());
}

// Only changes the selection. The tests that expect the choice to be stored call LoseFocus on the
// box afterwards.
void Choose(QWidget& w, const std::string& combo, const std::string& text) {
    auto* c = Find<QComboBox>(w, combo);
    if (!c) return;
    const int i = c->findText(QString::fromStdString(text));
    // findText gives -1 for an unknown text, and setCurrentIndex(-1) would silently clear the box
    // instead of choosing.
    ASSERT_GE(i, 0) << text;
    c->setCurrentIndex(i);
}

// The event goes straight to the control, whether or not it has the focus. sendEvent returns after
// the handler has run, so any message box the handler raises must be expected before this call.
void LoseFocus(QWidget& w, const std::string& name) {
    QWidget* control = test::FindWidget(w, name);
    if (!control) return;
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control, &out);
}

// If the file can't be opened, the failure is recorded and the result is an empty array.
QByteArray Bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    return f.readAll();
}

// GoogleTest builds a new fixture object for each test, so every test starts from a register
// written afresh from kCompanies and kUsers.
class UsersTest : public test::RegisterRootTest {
protected:
    UsersTest() { test::WriteRegister(Register(), kCompanies, kUsers); }

    // A failed Load is recorded but the window is still returned. A test that expects Load to fail
    // builds its UsersWindow directly instead.
    std::unique_ptr<UsersWindow> Open() {
        auto w = std::make_unique<UsersWindow>();
        EXPECT_TRUE(w->Load());
        return w;
    }

    // Gives what ReadUser should return for a user nobody touched, with u as the index in kUsers.
    // Companies without a letter become empty strings: Bob's {1: R, 3: F} turns into "R", "", "F",
    // "".
    UserOnDisk Original(int u) const {
        const test::RegisterUser& r = kUsers[u];
        UserOnDisk d{r.name, r.id, r.password, r.level, {}};
        for (int n = 1; n <= 4; ++n) d.letters.push_back(r.letters.count(n) ? r.letters.at(n) : "");
        return d;
    }
};

TEST_F(UsersTest, ShowsEachUserWithTheCompaniesItMayOpen) {
    auto w = Open();
    EXPECT_EQ(Entries(*w, "Record"), (std::vector<std::string>{"Ann Smith", "Bob Brown", "Cat Green"}));
    struct Case {
        int index;
        std::string id, level;
        std::vector<std::string> allowed;
    };
    const Case cases[] = {
        {0, "ann", "Supervisor", {"Alpha Motors", "Beta Cars"}},
        {1, "bob", "Operator", {"Alpha Motors"}},
        {2, "cat", "Operator", {"Beta Cars", "Gamma Trucks"}},
    };
    // The first user shows at load, before any click.
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Only the current row changes here, with no click signal, so the selection change by
        // itself has to refill the boxes.
        Find<QListWidget>(*w, "Record")->setCurrentRow(c.index);
        EXPECT_EQ(TextOf(*w, "Text1(1)"), c.id);
        EXPECT_EQ(TextOf(*w, "Text1(2)"), "");  // a stored password is never shown
        EXPECT_EQ(TextOf(*w, "Combo1"), c.level);
        EXPECT_EQ(Entries(*w, "UserCompany"), c.allowed);
        // The company list is the same for each user and leaves out the deleted Gamma Trucks, even
        // for Cat, whose own list shows it.
        EXPECT_EQ(Entries(*w, "Company"), (std::vector<std::string>{"Alpha Motors", "Beta Cars"}));
        // No company has been picked yet for this user, so there is no letter to show.
        EXPECT_EQ(TextOf(*w, "Combo2"), "");
    }
}

TEST_F(UsersTest, UserIdIsStoredInLowerCaseAndDuplicatesAreRefused) {
    auto w = Open();
    Find<QListWidget>(*w, "Record")->setCurrentRow(1);
    // Without this the typed keys would meet the "bob" already in the box.
    SetText(*w, "Text1(1)", "");
    test::TypeKeys(*w, "Text1(1)", "Rob2");
    // Typed letters are lowered at once, before the box loses focus.
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "rob2");
    LoseFocus(*w, "Text1(1)");

    // Pasted capitals are lowered too, and then match Ann's ID.
    Find<QListWidget>(*w, "Record")->setCurrentRow(2);
    SetText(*w, "Text1(1)", "ANN");
    // The message quotes "ann", not "ANN", so the ID must be lowered before it is compared and
    // reported.
    dialogs.ExpectMessage({"User ID ann already exists", "Duplicate Record", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    LoseFocus(*w, "Text1(1)");
    // A refused ID is replaced by the stored one, so the Save below leaves Cat's ID as it was.
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "cat");

    Click(*w, "Save");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ReadUser(Register(), Col(2)).id, "rob2");
    EXPECT_EQ(ReadUser(Register(), Col(3)).id, "cat");
    // This is the cell the workbook's user lookup reads its ID from. It must be empty after a
    // Save, even though a duplicate was looked for.
    EXPECT_EQ(test::CellTextOf(Register(), macomp::FindUserId), "");
}

TEST_F(UsersTest, TypedPasswordIsStoredHashedAndAnEmptyBoxKeepsTheStoredOne) {
    auto w = Open();
    SetText(*w, "Text1(2)", "n3w Secret");
    LoseFocus(*w, "Text1(2)");
    // The box is emptied once the password is taken, so the empty box met later means "no change".
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "");
    Find<QListWidget>(*w, "Record")->setCurrentRow(1);
    LoseFocus(*w, "Text1(2)");  // left empty
    Click(*w, "Save");

    const std::string stored = ReadUser(Register(), Col(1)).password;
    EXPECT_TRUE(IsPasswordHash(stored)) << stored;
    EXPECT_TRUE(PasswordMatches(stored, "n3w Secret"));
    EXPECT_FALSE(PasswordMatches(stored, "annpw"));
    EXPECT_EQ(Bytes(Register()).indexOf("n3w Secret"), -1);
    // Bob's password is still the plain text from kUsers: Save does not hash passwords that were
    // not typed anew.
    EXPECT_EQ(ReadUser(Register(), Col(2)).password, "bobpw");
}

// Ann goes from S to O and Bob from O to S, so neither result could come from a level left
// unwritten.
TEST_F(UsersTest, LevelIsWrittenWhenItsBoxLosesFocus) {
    auto w = Open();
    Choose(*w, "Combo1", "Operator");
    LoseFocus(*w, "Combo1");
    Find<QListWidget>(*w, "Record")->setCurrentRow(1);
    Choose(*w, "Combo1", "Supervisor");
    LoseFocus(*w, "Combo1");
    Click(*w, "Save");
    EXPECT_EQ(ReadUser(Register(), Col(1)).level, "O");
    EXPECT_EQ(ReadUser(Register(), Col(2)).level, "S");
}

TEST_F(UsersTest, NewUserWithReadOnlyAccessToOneCompany) {
    auto w = Open();
    // The input box opens inside the click, so its answer has to be queued first.
    dialogs.ExpectInput(kNewUserName, "Dan Jones");
    Click(*w, "NewRec");
    EXPECT_EQ(Entries(*w, "Record").size(), 4u);
    // The new user is appended after the three existing ones and becomes the current row, ready
    // for the ID.
    EXPECT_EQ(Find<QListWidget>(*w, "Record")->currentRow(), 3);
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "");
    EXPECT_EQ(Entries(*w, "UserCompany"), std::vector<std::string>{});
    EXPECT_EQ(test::FocusName(*w), "Text1(1)");
    EXPECT_TRUE(Find<QPushButton>(*w, "Save")->isEnabled());
    // Adding is over as soon as the name is accepted. The ID, password and access are then
    // ordinary edits of the current user.
    EXPECT_FALSE(w->AddingUser());

    SetText(*w, "Text1(1)", "dan");
    LoseFocus(*w, "Text1(1)");
    SetText(*w, "Text1(2)", "danpw");
    LoseFocus(*w, "Text1(2)");
    // Add is not clicked: picking the company and leaving the level box is enough to write the
    // letter.
    Pick(*w, "Company", "Beta Cars");
    Choose(*w, "Combo2", "Read Only");
    LoseFocus(*w, "Combo2");
    Click(*w, "Save");

    const UserOnDisk dan = ReadUser(Register(), Col(4));
    EXPECT_EQ(dan.name, "Dan Jones");
    EXPECT_EQ(dan.id, "dan");
    EXPECT_TRUE(PasswordMatches(dan.password, "danpw"));
    EXPECT_TRUE(IsPasswordHash(dan.password));
    EXPECT_EQ(dan.level, "");  // the level box never lost focus
    EXPECT_EQ(dan.letters, (std::vector<std::string>{"", "R", "", ""}));
    for (int u = 0; u < 3; ++u) EXPECT_EQ(ReadUser(Register(), Col(u + 1)), Original(u));
    // The workbook counts the new user and finds it by its ID.
    test::WithBook(Register(), [](Book& b) {
        SetCellText(b, macomp::FindUserId, "dan");
        // The count and the found column are calculated from the cells, so they are only current
        // after a Recalc that follows the new search ID.
        b.Recalc();
        EXPECT_EQ(CellNumber(b, macomp::UserCount), 4);
        EXPECT_EQ(CellNumber(b, macomp::FoundUserColumn), Col(4));
    });
}

TEST_F(UsersTest, NewUserWithoutANameAddsNothing) {
    // The two rounds are an empty name and no answer at all. The second round opens the register
    // that the first one saved, so a user added by the first would show up there too.
    for (const std::optional<std::string>& answer : {std::optional<std::string>(""),
                                                     std::optional<std::string>()}) {
        auto w = Open();
        dialogs.ExpectInput(kNewUserName, answer);
        Click(*w, "NewRec");
        EXPECT_EQ(Entries(*w, "Record").size(), 3u);
        EXPECT_TRUE(Find<QPushButton>(*w, "Delete")->isEnabled());
        Click(*w, "Save");
        EXPECT_EQ(ReadUser(Register(), Col(4)), (UserOnDisk{"", "", "", "", {"", "", "", ""}}));
    }
}

TEST_F(UsersTest, UserSavedWithoutAnIdIsStillListedAndKeepsItsColumn) {
    {
        // This window is destroyed at the end of the block, so the next one can know Dan only from
        // the register.
        auto w = Open();
        dialogs.ExpectInput(kNewUserName, "Dan Jones");
        Click(*w, "NewRec");
        Pick(*w, "Company", "Alpha Motors");
        Click(*w, "Add");
        Click(*w, "Save");
    }
    auto w = Open();
    EXPECT_EQ(Entries(*w, "Record"),
              (std::vector<std::string>{"Ann Smith", "Bob Brown", "Cat Green", "Dan Jones"}));
    dialogs.ExpectInput(kNewUserName, "Eve White");
    Click(*w, "NewRec");
    // Two users without an ID: the empty ID counts as a duplicate.
    dialogs.ExpectMessage({"User ID  already exists", "Duplicate Record", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    LoseFocus(*w, "Text1(1)");
    SetText(*w, "Text1(1)", "eve");
    LoseFocus(*w, "Text1(1)");
    Click(*w, "Save");
    // Dan has a name but no ID. His column must still count as taken, otherwise Eve would be
    // written over him in Col(4) instead of going to Col(5).
    EXPECT_EQ(ReadUser(Register(), Col(4)),
              (UserOnDisk{"Dan Jones", "", "", "", {"F", "", "", ""}}));
    EXPECT_EQ(ReadUser(Register(), Col(5)), (UserOnDisk{"Eve White", "eve", "", "", {"", "", "", ""}}));
}

TEST_F(UsersTest, AddAndRemoveChangeTheListAtOnce) {
    auto w = Open();
    Find<QListWidget>(*w, "Record")->setCurrentRow(1);
    // Changing the user leaves no company selected, so both Add and Remove complain. Each click
    // needs its own expected message.
    dialogs.ExpectMessage(kNoCompany, AnswerOK);
    Click(*w, "Add");
    dialogs.ExpectMessage(kNoCompany, AnswerOK);
    Click(*w, "Remove");

    Pick(*w, "Company", "Beta Cars");
    Click(*w, "Add");
    EXPECT_EQ(Entries(*w, "UserCompany"), (std::vector<std::string>{"Alpha Motors", "Beta Cars"}));
    Pick(*w, "UserCompany", "Alpha Motors");
    Click(*w, "Remove");
    EXPECT_EQ(Entries(*w, "UserCompany"), std::vector<std::string>{"Beta Cars"});
    Click(*w, "Save");
    // Remove writes "N" rather than clearing the letter, and Add writes "F". Bob's "F" for company
    // 3 stays although the deleted company is not in his list.
    EXPECT_EQ(ReadUser(Register(), Col(2)).letters, (std::vector<std::string>{"N", "F", "F", ""}));
}

TEST_F(UsersTest, AccessLevelBoxShowsAndWritesTheSelectedCompanysLetter) {
    auto w = Open();
    Find<QListWidget>(*w, "Record")->setCurrentRow(2);
    Pick(*w, "UserCompany", "Beta Cars");
    EXPECT_EQ(TextOf(*w, "Combo2"), "Full Access");
    Pick(*w, "UserCompany", "Gamma Trucks");
    EXPECT_EQ(TextOf(*w, "Combo2"), "Read Only");
    Pick(*w, "UserCompany", "Beta Cars");
    Choose(*w, "Combo2", "Read Only");
    LoseFocus(*w, "Combo2");

    // A company the user has no letter for shows no level; leaving the box grants nothing.
    Find<QListWidget>(*w, "Record")->setCurrentRow(1);
    Pick(*w, "Company", "Beta Cars");
    EXPECT_EQ(TextOf(*w, "Combo2"), "");
    LoseFocus(*w, "Combo2");
    Click(*w, "Save");
    // Only Beta Cars, company 2, changes from "F" to "R". The "R" for Gamma Trucks was merely
    // shown.
    EXPECT_EQ(ReadUser(Register(), Col(3)).letters, (std::vector<std::string>{"", "R", "R", ""}));
    EXPECT_EQ(ReadUser(Register(), Col(2)), Original(1));
}

TEST_F(UsersTest, DeletingAUserMovesTheUsersToItsRightOneColumnLeft) {
    // Company 92, the last with an access letter, is at the block's last row.
    constexpr int kLast = macomp::kUserBlockLastRow - macomp::CompanyTable.headRow;
    // Cat gets a letter at the far end of the block. ReadUser returns only the first four
    // companies, so this cell is checked separately after the move.
    test::WithBook(Register(), [](Book& b) { SetCellText(b, macomp::CompanyTable.At(kLast, Col(3)), "R"); });
    auto w = Open();
    Find<QListWidget>(*w, "Record")->setCurrentRow(1);
    dialogs.ExpectMessage(kDeleteQuestion, AnswerOK);
    Click(*w, "Delete");
    EXPECT_EQ(Entries(*w, "Record"), (std::vector<std::string>{"Ann Smith", "Cat Green"}));
    // After a deletion the first user is shown, not the neighbour of the deleted one.
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "ann");
    Click(*w, "Save");

    EXPECT_EQ(ReadUser(Register(), Col(1)), Original(0));
    EXPECT_EQ(ReadUser(Register(), Col(2)), Original(2));
    // The column Cat moved out of must be emptied, or she would be in the register twice.
    EXPECT_EQ(ReadUser(Register(), Col(3)), (UserOnDisk{"", "", "", "", {"", "", "", ""}}));
    EXPECT_EQ(test::CellTextOf(Register(), macomp::CompanyTable.At(kLast, Col(2))), "R");
    EXPECT_EQ(test::CellTextOf(Register(), macomp::CompanyTable.At(kLast, Col(3))), "");
    // Rows 2 to 5 stay: the user lookup still counts and finds the users.
    test::WithBook(Register(), [](Book& b) {
        SetCellText(b, macomp::FindUserId, "cat");
        b.Recalc();
        EXPECT_EQ(CellText(b, macomp::FoundUserId), "cat");
        EXPECT_EQ(CellNumber(b, macomp::FoundUserColumn), Col(2));
        EXPECT_EQ(CellNumber(b, macomp::UserCount), 2);
    });
}

TEST_F(UsersTest, DeleteAnsweredCancelChangesNothing) {
    auto w = Open();
    dialogs.ExpectMessage(kDeleteQuestion, AnswerCancel);
    Click(*w, "Delete");
    EXPECT_EQ(Entries(*w, "Record").size(), 3u);
    Click(*w, "Save");
    for (int u = 0; u < 3; ++u) EXPECT_EQ(ReadUser(Register(), Col(u + 1)), Original(u));
}

TEST_F(UsersTest, CancelWritesNothing) {
    // The whole file is compared, so even a rewrite with equal values but different bytes would
    // fail.
    const QByteArray before = Bytes(Register());
    auto w = Open();
    dialogs.ExpectInput(kNewUserName, "Dan Jones");
    Click(*w, "NewRec");
    // The new user is current after NewRec. Going back to row 0 makes the deletion hit Ann, who is
    // in the register, and not just the unsaved Dan.
    Find<QListWidget>(*w, "Record")->setCurrentRow(0);
    dialogs.ExpectMessage(kDeleteQuestion, AnswerOK);
    Click(*w, "Delete");
    Click(*w, "Cancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Bytes(Register()), before);
}

TEST_F(UsersTest, SaveKeepsWhatOthersWroteMeanwhile) {
    auto w = Open();
    // Company creation adds company 4 with full access for the supervisors (Ann, and Cat
    // here).
    test::WithBook(Register(), [](Book& b) {
        using macomp::CompanyTable;
        SetCellNumber(b, macomp::CompanyRows, 4);
        SetCellText(b, CompanyTable.Label(4), "Company 4");
        SetCellText(b, CompanyTable.Name(4), "Delta Autos");
        SetCellText(b, CompanyTable.Folder(4), "co4\\");
        SetCellText(b, CompanyTable.Active(4), "Y");
        SetCellNumber(b, CompanyTable.Number(4), 4);
        // These letters are placed by the columns on disk, where Bob is still in Col(2) and Cat in
        // Col(3).
        SetCellText(b, CompanyTable.At(4, Col(1)), "F");
        SetCellText(b, CompanyTable.At(4, Col(3)), "F");
    });
    // Cat's letter is added while she is still in Col(3), and Bob's deletion then moves her to
    // Col(2). Save has to apply both edits to the register as it is now, not as it was loaded.
    Find<QListWidget>(*w, "Record")->setCurrentRow(2);
    Pick(*w, "Company", "Alpha Motors");
    Click(*w, "Add");
    Find<QListWidget>(*w, "Record")->setCurrentRow(1);
    dialogs.ExpectMessage(kDeleteQuestion, AnswerOK);
    Click(*w, "Delete");
    Click(*w, "Save");
    EXPECT_FALSE(w->isVisible());

    EXPECT_EQ(test::CellNumberOf(Register(), macomp::CompanyRows), 4);
    EXPECT_EQ(test::CellTextOf(Register(), macomp::CompanyTable.Name(4)), "Delta Autos");
    EXPECT_EQ(ReadUser(Register(), Col(1)).letters, (std::vector<std::string>{"F", "F", "F", "F"}));
    const UserOnDisk cat = ReadUser(Register(), Col(2));
    EXPECT_EQ(cat.id, "cat");
    // The first "F" is from Add, the next two letters are Cat's own, and the last was written to
    // Col(3) while the window was open. It has to move to Col(2) with her.
    EXPECT_EQ(cat.letters, (std::vector<std::string>{"F", "F", "R", "F"}));
    EXPECT_EQ(ReadUser(Register(), Col(3)).id, "");
}

TEST_F(UsersTest, PasswordChangedElsewhereSurvivesSave) {
    auto w = Open();
    // The change on disk is to Bob and the edit in the window is to Ann. Save must write Ann's
    // level without putting back the password loaded for Bob.
    test::WithBook(Register(), [](Book& b) { SetCellText(b, macomp::UserPassword(Col(2)), "bobnew"); });
    Choose(*w, "Combo1", "Operator");
    LoseFocus(*w, "Combo1");
    Click(*w, "Save");
    EXPECT_EQ(ReadUser(Register(), Col(2)).password, "bobnew");
    EXPECT_EQ(ReadUser(Register(), Col(1)).level, "O");
}

TEST_F(UsersTest, SaveIsRefusedWhenTheUsersChangedElsewhere) {
    auto w = Open();
    test::WithBook(Register(), [](Book& b) {
        // A user added elsewhere, unlike a password changed elsewhere, makes Save refuse: the
        // window's list no longer matches the columns on disk.
        SetCellText(b, macomp::UserName(Col(4)), "Eve White");
        SetCellText(b, macomp::UserId(Col(4)), "eve");
    });
    const QByteArray before = Bytes(Register());
    Choose(*w, "Combo1", "Operator");
    LoseFocus(*w, "Combo1");
    dialogs.ExpectMessageContaining({"The users have been changed elsewhere", kTitle,
                                     Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    Click(*w, "Save");
    EXPECT_TRUE(w->isVisible());
    // The refusal covers the whole Save, so Ann's new level is not written either.
    EXPECT_EQ(Bytes(Register()), before);
}

TEST_F(UsersTest, UnreadableRegister) {
    // At load: the window does not open.
    const QByteArray good = Bytes(Register());
    QFile::remove(QString::fromStdString(Register()));
    {
        UsersWindow w;
        dialogs.ExpectMessageContaining({"Unable to open " + Register(), kTitle, Buttons::OK,
                                         Icon::Critical, 1},
                                        AnswerOK);
        EXPECT_FALSE(w.Load());
        EXPECT_FALSE(w.isVisible());
    }
    // At Save: nothing is written over the damaged file and the window stays open.
    QFile file(QString::fromStdString(Register()));
    // Puts the good register back so that the second window can load. The file must be closed
    // before Open, or the data might not have reached the disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(good);
    file.close();
    auto w = Open();
    // Damages the register only after the window has loaded, so the error arises in Save and not
    // in Load.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a workbook");
    file.close();
    dialogs.ExpectMessageContaining({"Unable to open " + Register(), kTitle, Buttons::OK,
                                     Icon::Critical, 1},
                                    AnswerOK);
    Click(*w, "Save");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Bytes(Register()), QByteArray("not a workbook"));
}

TEST_F(UsersTest, OpenUsersWindowOpensOneWindow) {
    OpenUsersWindow();
    // The second call must not make another window while the first is still open.
    OpenUsersWindow();
    std::vector<QWidget*> open;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "UserSec" && top->isVisible()) open.push_back(top);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(Entries(*open.front(), "Record").size(), 3u);
    Click(*open.front(), "Cancel");
    // No event loop runs here, so deletions that closing the window put off are carried out now.
    // The pointers in open must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace corvanel
