// The nominal records window: load, display, navigation, search, sort, restrictions by data
// source, save and the refusals to open.
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "nom_data_fixture.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using madbase::Record;
namespace rec = madbase::rec;

// Checks what the nominal records window shows after loading, how it moves, searches and sorts,
// what it lets the user do for each data source, and what Save writes. Tests prepare the site's
// book, and the session where needed, before opening the window, and then read its controls by
// name. Session's CurrentRow and LastRow are sheet rows, with the first record in row 5, while the
// position label counts from 1. This list names the buttons whose state is compared as one set, so
// a button missing from it goes unchecked.
const char* const kButtons[] = {"NextRec", "Previous", "Search", "Delete", "Sort", "Edit",
                                "NewRec",  "Save",     "Cancel", "UpDate"};

// Comparing the whole set catches a button that is wrongly usable as well as one that is wrongly
// shut.
std::set<std::string> UsableButtons(QWidget& w) {
    std::set<std::string> out;
    for (const char* name : kButtons)
        if (Usable(w, name)) out.insert(name);
    return out;
}

TEST_F(NomDataTest, LoadShowsTheFirstRecordWithItsDescriptions) {
    PutRecords(kThreeRecords);
    auto w = OpenWindow();
    EXPECT_EQ(w->windowTitle().toStdString(), "Nominal Database");
    // At loading, the list entries have a bare dash between code and description; the text of the
    // current record, checked next, has blanks around it.
    EXPECT_EQ(Entries(*w, "Record"),
              (std::vector<std::string>{"1000-SALES NEW", "0456-CASH", "2000-RENT"}));
    EXPECT_EQ(TextOf(*w, "Record"), "1000 - SALES NEW");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 1 of 3");
    EXPECT_EQ(TextOf(*w, "Label7"), "");
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "1000");
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "SALES NEW");
    EXPECT_EQ(TextOf(*w, "Text1(3)"), "5");
    EXPECT_EQ(TextOf(*w, "Text2"), "SALARIES");
    EXPECT_EQ(TextOf(*w, "Text1(4)"), "5");
    EXPECT_EQ(TextOf(*w, "Text3"), "BALANCE BROUGHT FORWARD");
    // The five boxes stay closed until an edit or an addition is begun.
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(w->fieldEdits_[i]->isEnabled()) << i;
    EXPECT_EQ(Session().CurrentRow, 5);
    EXPECT_EQ(Session().LastRow, 7);
}

// With one record there is nothing to move to, search or sort, so those buttons join only at
// three. Previous is missing even then because the window opens on the first record, and UpDate
// because no edit or addition is open.
TEST_F(NomDataTest, ButtonsFollowTheNumberOfRecords) {
    struct Case {
        size_t records;
        std::set<std::string> usable;
        const char* position;
    };
    const Case cases[] = {
        {0, {"NewRec", "Save", "Cancel"}, "Record 0 of 0"},
        {1, {"Delete", "Edit", "NewRec", "Save", "Cancel"}, "Record 1 of 1"},
        {3, {"NextRec", "Search", "Delete", "Sort", "Edit", "NewRec", "Save", "Cancel"}, "Record 1 of 3"},
    };
    for (const Case& c : cases) {
        PutRecords(std::vector<NominalRecord>(kThreeRecords.begin(), kThreeRecords.begin() + c.records));
        auto w = OpenWindow();
        EXPECT_EQ(UsableButtons(*w), c.usable) << c.records << " records";
        EXPECT_EQ(TextOf(*w, "Label6"), c.position);
        EXPECT_TRUE(Usable(*w, "Record"));
        if (c.records == 0) {
            // With no record, code and description are both empty and only the dash with its
            // blanks is left.
            EXPECT_EQ(TextOf(*w, "Record"), " - ");
        }
    }
}

TEST_F(NomDataTest, NextPreviousAndTheListMoveTheCursor) {
    PutRecords(kThreeRecords);
    auto w = OpenWindow();
    Click(*w, "NextRec");
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "0456");
    EXPECT_EQ(TextOf(*w, "Record"), "0456 - CASH");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 2 of 3");
    EXPECT_TRUE(Usable(*w, "Previous"));
    Click(*w, "NextRec");
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "RENT");
    EXPECT_FALSE(Usable(*w, "NextRec"));
    Click(*w, "Previous");
    Click(*w, "Previous");
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "1000");
    EXPECT_FALSE(Usable(*w, "Previous"));
    // Entry 2 of the list is the third record, which stands in row 5 + 2 = 7.
    Choose(*w, "Record", 2);
    EXPECT_EQ(Session().CurrentRow, 7);
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "2000");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 3 of 3");
}

// The code 0456 is stored twice, and the search must stop at the first. An answer is compared
// exactly as typed, and one that finds nothing leaves the first record on show.
TEST_F(NomDataTest, SearchTakesTheFirstExactCode) {
    PutRecords({{"1000", "A", "5", "", ""},
                {"0456", "B", "5", "", ""},
                {"abc", "C", "5", "", ""},
                {"0456", "D", "5", "", ""}});
    struct Case {
        std::optional<std::string> answer;
        const char* shown;       // code field afterwards
        const char* notFound;    // the code named by the message, or nullptr
    };
    const Case cases[] = {
        {"0456", "B", nullptr},
        {"456", "A", "456"},         // a text code is not its number
        {"ABC", "A", "ABC"},         // letter case counts
        {" abc", "A", " abc"},       // no trimming
        {"abc", "C", nullptr},
        {"", "A", nullptr},
        {std::nullopt, "A", nullptr},  // Cancel
    };
    for (const Case& c : cases) {
        // A new window for each case starts at record A again, so an A afterwards means that the
        // cursor did not move.
        auto w = OpenWindow();
        dialogs.ExpectInput({"Enter nominal code", "Record Search", ""}, c.answer);
        // An empty answer and Cancel end the search quietly; only a code that was looked for and
        // not found has a message.
        if (c.notFound)
            dialogs.ExpectMessage(
                Warning(std::string("Nominal code ") + c.notFound + " not found", "Record Search Error"),
                AnswerOK);
        Click(*w, "Search");
        dialogs.Verify();
        // The description is compared because the two 0456 records differ only there: B is the
        // first and D the second.
        EXPECT_EQ(TextOf(*w, "Text1(2)"), c.shown) << c.answer.value_or("(cancel)");
        EXPECT_EQ(FocusName(*w), "Record");
    }
}

// An answer outside N and M brings a message and the question again, and a small letter is
// accepted. Both questions and the message between them are queued in that order before the one
// click that uses them up.
TEST_F(NomDataTest, SortByCodeOrMaCodeReordersTheCopyAndTheList) {
    PutRecords({{"300", "C", "42", "", "", 3}, {"100", "A", "19", "", "", 1}, {"200", "B", "5", "", "", 2}});
    auto w = OpenWindow();
    // Moves off the first record, so that the position checked after sorting shows the cursor
    // going back to the start.
    Click(*w, "NextRec");
    dialogs.ExpectInput({"Sort by nominal code or MA code (N/M)", "Sort Selection", ""}, "x");
    dialogs.ExpectMessage(Warning("Invalid Entry", "Sort Selection Error"), AnswerOK);
    dialogs.ExpectInput({"Sort by nominal code or MA code (N/M)", "Sort Selection", ""}, "n");
    Click(*w, "Sort");
    EXPECT_EQ(Entries(*w, "Record"), (std::vector<std::string>{"100 - A", "200 - B", "300 - C"}));
    EXPECT_EQ(TextOf(*w, "Record"), "100 - A");
    EXPECT_EQ(TextOf(*w, "Label7"), "Records sorted by nominal code");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 1 of 3");

    dialogs.ExpectInput({"Sort by nominal code or MA code (N/M)", "Sort Selection", ""}, "M");
    Click(*w, "Sort");
    // MA codes are ordered as numbers. As text, 19 and 42 would come before 5.
    EXPECT_EQ(Entries(*w, "Record"),
              (std::vector<std::string>{"5 - 200 - B", "19 - 100 - A", "42 - 300 - C"}));
    EXPECT_EQ(TextOf(*w, "Record"), "5 - 200 - B");
    EXPECT_EQ(TextOf(*w, "Label7"), "Records sorted by MA code");
    Click(*w, "NextRec");
    // The MA code leads the shown text straight after the sort, but not once the cursor has moved.
    EXPECT_EQ(TextOf(*w, "Record"), "100 - A");

    // An empty answer sorts nothing.
    dialogs.ExpectInput({"Sort by nominal code or MA code (N/M)", "Sort Selection", ""}, std::nullopt);
    Click(*w, "Sort");
    EXPECT_EQ(TextOf(*w, "Label7"), "Records sorted by MA code");

    // The file must receive the order of the last sort that took place, by MA code: 200, 100, 300.
    Click(*w, "Save");
    const Book b = Stored();
    const char* codes[] = {"200", "100", "300"};
    const double balances[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CellText(b, Record(madbase::kFirstRecordRow + i, rec::Code)), codes[i]);
        // The balance, its formula and the value columns travel with the record.
        EXPECT_EQ(CellNumber(b, Record(madbase::kFirstRecordRow + i, rec::Balance)), balances[i]);
        EXPECT_EQ(CellNumber(b, Record(madbase::kFirstRecordRow + i, rec::BalanceToDate)),
                  balances[i]);
    }
}

TEST_F(NomDataTest, DataSourcesRestrictNewDeleteAndTheMaCode) {
    struct Case {
        const char* system;
        const char* group;
        bool master;
        bool newAndDelete, edit, maOnEdit;
    };
    const Case cases[] = {
        {"A", "Standard", false, true, true, true},
        {"I", "Standard", false, false, true, false},
        {"IR", "Standard", false, false, false, false},
        {"D", "Tolverin", false, false, true, false},
        {"SP", "Tolverin", false, false, true, false},
        {"D", "Standard", false, true, true, true},
        {"IR", "Standard", true, true, true, true},
        {"I", "Standard", true, true, true, true},
    };
    PutRecords(kThreeRecords);
    for (const Case& c : cases) {
        // The session is set before the window opens, because the buttons are read straight after
        // loading.
        SessionState& s = Session();
        s.SystemCode = c.system;
        s.LayoutGroup = LayoutOf(c.group);
        s.MasterPasswordUsed = c.master;
        auto w = OpenWindow();
        const std::string what = std::string(c.system) + "/" + c.group + (c.master ? "/master" : "");
        EXPECT_EQ(Usable(*w, "NewRec"), c.newAndDelete) << what;
        EXPECT_EQ(Usable(*w, "Delete"), c.newAndDelete) << what;
        EXPECT_EQ(Usable(*w, "Edit"), c.edit) << what;
        // Where Edit itself is shut, there are no boxes to open and check.
        if (!c.edit) continue;
        Click(*w, "Edit");
        EXPECT_EQ(w->fieldEdits_[3]->isEnabled(), c.maOnEdit) << what;
        EXPECT_EQ(Usable(*w, "SelectMA"), c.maOnEdit) << what;
        EXPECT_TRUE(w->fieldEdits_[4]->isEnabled()) << what;
        // Edit never opens the nominal code box in these cases, whatever the source.
        EXPECT_FALSE(w->fieldEdits_[1]->isEnabled()) << what;
        // The focus goes to the description when the MA code may be changed, and otherwise to the
        // SH code.
        EXPECT_EQ(FocusName(*w), c.maOnEdit ? "Text1(2)" : "Text1(4)") << what;
    }
}

// Both settings run on the same book. The pass with N edits and saves while the BM code is hidden,
// and the stored 77 must come through that save unchanged.
TEST_F(NomDataTest, WithoutCompositeReportingTheBmCodeIsHiddenAndKept) {
    PutComposites({{"77", "GROUP"}});
    PutRecords({{"1000", "A", "5", "", "77"}});
    for (const char* setting : {"Y", "N"}) {
        SetParam(maparam::CompositeReporting, setting);
        auto w = OpenWindow();
        const bool shown = std::string(setting) == "Y";
        for (const char* name : {"Label10", "Label11", "Text1(5)", "Text4", "SelectBM"})
            EXPECT_EQ(FindWidget(*w, name)->isVisibleTo(w.get()), shown) << name << " " << setting;
        // The description is filled in under both settings; only its visibility differs.
        EXPECT_EQ(TextOf(*w, "Text4"), "GROUP");
        if (shown) continue;
        Click(*w, "Edit");
        SetText(*w, "Text1(2)", "CHANGED");
        Click(*w, "UpDate");
        Click(*w, "Save");
    }
    EXPECT_EQ(CellNumberOf(Madbase(), Record(5, rec::BmCode)), 77);
    EXPECT_EQ(CellTextOf(Madbase(), Record(5, rec::Description)), "CHANGED");
}

// Goes through Open, which shows the window modally, so the handler does the saving and the file
// is read once Open has returned.
TEST_F(NomDataTest, OpenedFromTheMenuSavesAlignedRecordsAndCloses) {
    PutRecords(kThreeRecords);
    dialogs.ExpectModal("NomData", [](QDialog& w) {
        Click(w, "Save");
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    NominalRecordsWindow::Open();
    dialogs.Verify();
    const Book b = Stored();
    EXPECT_EQ(Format(b, Record(7, rec::Code)).hAlign, HAlign::Left);
    EXPECT_EQ(Format(b, Record(7, rec::Description)).hAlign, HAlign::Left);
    EXPECT_EQ(Format(b, Record(5, rec::BmCode)).hAlign, HAlign::Centre);
    // Row 8 lies past the last record and must keep its general alignment.
    EXPECT_EQ(Format(b, Record(8, rec::Code)).hAlign, HAlign::General);
    EXPECT_EQ(b.ActiveSheet(), 1);
    EXPECT_EQ(CellText(b, Record(6, rec::Code)), "0456");
}

TEST_F(NomDataTest, AFailedSaveSaysSoAndKeepsTheWindowAndItsChanges) {
    PutRecords(kThreeRecords);
    auto w = OpenWindow();
    Click(*w, "Edit");
    SetText(*w, "Text1(2)", "CHANGED");
    Click(*w, "UpDate");
    // The file's place is taken by a folder: a change since the window read it, so the save
    // stops before writing anything.
    std::filesystem::remove(Madbase());
    std::filesystem::create_directory(Madbase());
    dialogs.ExpectMessageContaining({"madbase.vts has been changed since this window opened it - "
                                     "nothing has been saved",
                                     "Nominal Database", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    Click(*w, "Save");
    dialogs.Verify();
    EXPECT_TRUE(w->isVisible());
    // The edit must still be in the window's copy, so a failed save costs the user nothing typed
    // so far.
    EXPECT_EQ(CellText(w->MaDbase, Record(5, rec::Description)), "CHANGED");
}

// A record count that is no whole number from 0 to 16380 must stop the window from opening, as
// must a missing book. 16381 is the first count too large: its last record would need row 16385 of
// a sheet that ends at 16384.
TEST_F(NomDataTest, ABookThatCannotBeReadOpensNothing) {
    struct Case {
        const char* count;  // nullptr: no madbase.vts at all
        const char* named;
    };
    const Case cases[] = {
        {"abc", "abc"}, {"-1", "-1"}, {"2.5", "2.5"}, {"16381", "16381"}, {nullptr, "madbase.vts"}};
    for (const Case& c : cases) {
        // The case without a file has to stay last, because the book is copied from the template
        // only when the fixture is constructed.
        if (c.count) PutRecords(kThreeRecords);
        if (c.count) WithBook(Madbase(), [&](Book& b) {
            b.SetAutoRecalc(false);
            SetCellText(b, madbase::RecordCount, c.count);
        });
        else std::filesystem::remove(Madbase());
        dialogs.ExpectMessageContaining({c.named, "File Error", Buttons::OK, Icon::Critical, 1},
                                        AnswerOK);
        NominalRecordsWindow::Open();  // no modal window is expected
        dialogs.Verify();
    }
}

}  // namespace
}  // namespace corvanel::test
