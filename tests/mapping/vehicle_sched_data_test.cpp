// The vehicle schedule window: load, display, navigation, search, sort, SH codes typed and
// picked, the record that lost its code, save and cancel.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mapping/vehicle_sched_data.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "site_fixture.h"
#include "support/named_cells.h"
#include "vehicle_sched_fixture.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"

namespace corvanel::test {
namespace {

namespace veh = madbase::veh;

// Runs the vehicle schedule window on a site's madbase.vts and checks both what it shows and what
// it stores. Records are put into the file first, then the window loads them into its own copy,
// MaDbase; UpDate and Sort change that copy, and only Save carries it to disk. Tests therefore
// read the file again, or compare its bytes, to tell a change in the window from a saved one.
// Records occupy sheet rows from 5 on, so record 2 of the window is row 6.
const std::vector<VehRecord> kThree = {
    {"110001000", "NEW CAR SALES", "1895", "DEMONSTRATORS"},
    {"0110001100", "USED CAR SALES", "", ""},
    {"110001200", "TRADE SALES", "1896", "TRADE"},
};

// The buttons whose state is checked. One that is not listed here escapes every comparison made
// through UsableButtons.
const char* const kButtons[] = {"NextRec", "Previous", "Search", "Sort",   "Edit",
                                "Save",    "Cancel",   "UpDate", "SelectSH"};

// Returns the whole set of usable buttons, so a comparison fails for a button wrongly enabled as
// well as for one wrongly disabled.
std::set<std::string> UsableButtons(QWidget& w) {
    std::set<std::string> out;
    for (const char* name : kButtons)
        if (Usable(w, name)) out.insert(name);
    return out;
}

// The state on the first of several records: Previous has nowhere to go, and UpDate and SelectSH
// belong to editing.
const std::set<std::string> kBrowsing = {"NextRec", "Search", "Sort", "Edit", "Save", "Cancel"};

class SchedDataTest : public SiteTest {
protected:
    // Call this before OpenWindow; a window that is already open works on the copy it loaded.
    void PutSchedule(const std::vector<VehRecord>& records) {
        WithBook(Madbase(), [&](Book& b) { PutVehicleRecords(b, records); });
    }
    std::unique_ptr<VehicleScheduleRecordsWindow> OpenWindow() {
        auto w = std::make_unique<VehicleScheduleRecordsWindow>();
        EXPECT_TRUE(w->Load());
        // Shown without a modal loop, so the test keeps control. It also gives meaning to the
        // later checks that Save and Cancel make the window invisible.
        w->show();
        return w;
    }
    // Reads the file afresh, so the result shows what was saved and not the window's copy.
    Book Stored() const {
        Book b;
        b.ReadFile(Madbase());
        return b;
    }
    // One vehicle schedule line in the site's headings: SH code 1895 of section row 1894.
    void OneVehicleLine() {
        WithBook(folder + "co1/site1/mahead.vts", [](Book& b) {
            namespace sh_col = mahead::sh_col;
            using mahead::ShLines;
            // The new-vehicle sections 64 to 84 emptied but for one line.
            b.SetActiveSheet(mahead::kSchedules);
            // Clears every line from the first row of section 64 to the last line of section 84.
            // Without this the picker could offer template lines too, and the test that expects
            // exactly one entry would fail.
            b.ClearRange(mahead::SectionNameRow(64), sh_col::Text,
                         mahead::SectionLineRow(84, mahead::kScheduleLines - 1), sh_col::Section,
                         ClearKind::Contents);
            SetCellText(b, ShLines.At(1894, sh_col::Text), "NEW CAR STOCK");
            SetCellText(b, ShLines.At(1895, sh_col::Text), "DEMONSTRATORS");
            SetCellNumber(b, ShLines.At(1895, sh_col::Code), 1895);
            // The line points to row 1894 as its section, which is how the picked description
            // becomes "NEW CAR STOCK - DEMONSTRATORS ".
            SetCellNumber(b, ShLines.At(1895, sh_col::Section), 1894);
        });
    }
};

TEST_F(SchedDataTest, LoadShowsTheFirstRecord) {
    PutSchedule(kThree);
    auto w = OpenWindow();
    EXPECT_EQ(w->windowTitle().toStdString(), "Vehicle Schedule Mapping");
    // List entries join code and description with a bare hyphen, while the text of the box puts
    // spaces around it. Both forms are expected and are not interchangeable.
    EXPECT_EQ(Entries(*w, "Record"),
              (std::vector<std::string>{"110001000-NEW CAR SALES", "0110001100-USED CAR SALES",
                                        "110001200-TRADE SALES"}));
    EXPECT_EQ(TextOf(*w, "Record"), "110001000 - NEW CAR SALES");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 1 of 3");
    EXPECT_EQ(TextOf(*w, "Label7"), "");
    const char* shown[] = {"110001000", "NEW CAR SALES", "1895", "DEMONSTRATORS"};
    // The edit boxes are counted from 1, hence the shift into the array of expected texts.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(w->fieldEdits_[i]->text().toStdString(), shown[i - 1]) << i;
        EXPECT_FALSE(w->fieldEdits_[i]->isEnabled()) << i;
    }
    EXPECT_EQ(UsableButtons(*w), kBrowsing);
}

TEST_F(SchedDataTest, ButtonsFollowTheNumberOfRecords) {
    struct Case {
        size_t records;
        std::set<std::string> usable;
        const char* position;
    };
    // A single record leaves nothing to move to, search or sort, so only Edit joins Save and
    // Cancel. With no record Edit goes as well.
    const Case cases[] = {
        {0, {"Save", "Cancel"}, "Record 0 of 0"},
        {1, {"Edit", "Save", "Cancel"}, "Record 1 of 1"},
        {3, kBrowsing, "Record 1 of 3"},
    };
    for (const Case& c : cases) {
        // Takes the first records of the shared list, so the count must not exceed its three
        // entries.
        PutSchedule(std::vector<VehRecord>(kThree.begin(), kThree.begin() + c.records));
        auto w = OpenWindow();
        EXPECT_EQ(UsableButtons(*w), c.usable) << c.records << " records";
        EXPECT_EQ(TextOf(*w, "Label6"), c.position);
    }
}

TEST_F(SchedDataTest, NextPreviousListAndSearchMoveTheCursor) {
    PutSchedule(kThree);
    auto w = OpenWindow();
    Click(*w, "NextRec");
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "0110001100");
    EXPECT_EQ(TextOf(*w, "Record"), "0110001100 - USED CAR SALES");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 2 of 3");
    Click(*w, "NextRec");
    EXPECT_FALSE(Usable(*w, "NextRec"));
    Click(*w, "Previous");
    Click(*w, "Previous");
    EXPECT_FALSE(Usable(*w, "Previous"));
    // Entry 2 counts from 0 and is the third record.
    Choose(*w, "Record", 2);
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "TRADE SALES");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 3 of 3");

    // The code's text is compared exactly: the leading zero counts.
    dialogs.ExpectInput({"Enter nominal code", "Record Search", ""}, "110001100");
    dialogs.ExpectMessage(Caution("Nominal code 110001100 not found", "Record Search Error"), AnswerOK);
    Click(*w, "Search");
    // A failed search leaves the cursor on record 3. The next search finds record 2, so a match
    // before the current record is reached too.
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "110001200");
    dialogs.ExpectInput({"Enter nominal code", "Record Search", ""}, "0110001100");
    Click(*w, "Search");
    dialogs.Verify();
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "0110001100");
    EXPECT_EQ(TextOf(*w, "Record"), "0110001100 - USED CAR SALES");
    EXPECT_EQ(FocusName(*w), "Record");
}

TEST_F(SchedDataTest, SortBySHCodeOrNominalCodeMovesWholeRecords) {
    PutSchedule({{"110001200", "TRADE SALES", "1896", "TRADE"},
                 {"110001000", "NEW CAR SALES", "", ""},
                 {"0110001100", "USED CAR SALES", "1895", "USED"}});
    WithBook(Madbase(), [](Book& b) {
        // Tags each row with its original row number in a column the window does not show. After
        // sorting, the tags tell whether the whole record moved or only its visible fields.
        for (int r = 5; r <= 7; ++r) SetCellNumber(b, madbase::Vehicle(r, veh::LastMoved), r);
    });
    const InputInfo question{"Sort by nominal code or MA code (N/S)", "Sort Selection", ""};
    auto w = OpenWindow();
    Click(*w, "NextRec");
    // The answer "N " with a trailing blank is refused and the question is asked again, whereas a
    // lower-case "s" is accepted.
    dialogs.ExpectInput(question, "N ");
    dialogs.ExpectMessage(Caution("Invalid Entry", "Sort Selection Error"), AnswerOK);
    dialogs.ExpectInput(question, "s");
    Click(*w, "Sort");
    dialogs.Verify();
    // Codes 1895 and 1896 come in rising order and the record without an SH code goes last. The SH
    // code also leads each entry in this order.
    EXPECT_EQ(Entries(*w, "Record"),
              (std::vector<std::string>{"1895 - 0110001100 - USED CAR SALES",
                                        "1896 - 110001200 - TRADE SALES",
                                        " - 110001000 - NEW CAR SALES"}));
    EXPECT_EQ(TextOf(*w, "Record"), "1895 - 0110001100 - USED CAR SALES");
    EXPECT_EQ(TextOf(*w, "Label7"), "Records sorted by SH code");
    // The cursor was on record 2 before the sort and is put back on the first.
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 1 of 3");
    EXPECT_EQ(TextOf(*w, "Text1(4)"), "USED");
    Click(*w, "NextRec");
    EXPECT_EQ(TextOf(*w, "Record"), "110001200 - TRADE SALES");

    dialogs.ExpectInput(question, "N");
    Click(*w, "Sort");
    // Nominal codes are ordered as text: "0110001100" comes first because of its leading zero. By
    // value, 110001100 would stand between the other two.
    EXPECT_EQ(Entries(*w, "Record"),
              (std::vector<std::string>{"0110001100 - USED CAR SALES", "110001000 - NEW CAR SALES",
                                        "110001200 - TRADE SALES"}));
    EXPECT_EQ(TextOf(*w, "Label7"), "Records sorted by nominal code");

    // No answer to the question keeps the present order and its label.
    dialogs.ExpectInput(question, std::nullopt);
    Click(*w, "Sort");
    EXPECT_EQ(TextOf(*w, "Label7"), "Records sorted by nominal code");

    Click(*w, "Save");
    const Book b = Stored();
    const std::vector<VehRecord> order = {{"0110001100", "USED CAR SALES", "1895", "USED"},
                                          {"110001000", "NEW CAR SALES", "", ""},
                                          {"110001200", "TRADE SALES", "1896", "TRADE"}};
    // The record now first started in row 7, the second in row 6 and the third in row 5, so the
    // tags must read 7, 6, 5.
    const double p[] = {7, 6, 5};
    EXPECT_EQ(VehicleRows(Madbase(), 7), order);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CellNumber(b, madbase::Vehicle(madbase::kFirstVehicleRow + i, veh::LastMoved)),
                  p[i])
            << i;
}

TEST_F(SchedDataTest, PickedSHCodeReachesTheFileOnlyAtSave) {
    OneVehicleLine();
    PutSchedule(kThree);
    // Taken after all set-up writes, so any later difference comes from the window.
    const std::string before = FileBytes(Madbase());
    auto w = OpenWindow();
    Click(*w, "NextRec");
    Click(*w, "Edit");
    // While editing, the record can be left neither by the buttons nor by Save or Cancel; UpDate
    // has to end the edit first.
    EXPECT_EQ(UsableButtons(*w), (std::set<std::string>{"UpDate", "SelectSH"}));
    EXPECT_FALSE(w->fieldEdits_[1]->isEnabled());
    EXPECT_FALSE(w->fieldEdits_[2]->isEnabled());
    EXPECT_TRUE(w->fieldEdits_[3]->isEnabled());
    EXPECT_TRUE(w->fieldEdits_[4]->isEnabled());

    // Cancelled: the boxes stay as they were.
    dialogs.ExpectModal("SelCode", [](QDialog& picker) {
        // These checks run inside the Click on SelectSH, while the picker is open. Each picker
        // needs its own queued script, one per click.
        EXPECT_EQ(picker.windowTitle().toStdString(), "Select SH Code");
        Click(picker, "Command1");
        return picker.result();
    });
    Click(*w, "SelectSH");
    EXPECT_EQ(TextOf(*w, "Text1(3)"), "");

    dialogs.ExpectModal("SelCode", [](QDialog& picker) {
        auto* list = Find<QListWidget>(picker, "List1");
        EXPECT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        Click(picker, "AddCode");
        return picker.result();
    });
    Click(*w, "SelectSH");
    dialogs.Verify();
    EXPECT_EQ(TextOf(*w, "Text1(3)"), "1895");
    EXPECT_EQ(TextOf(*w, "Text1(4)"), "NEW CAR STOCK - DEMONSTRATORS ");

    Click(*w, "UpDate");
    EXPECT_EQ(UsableButtons(*w), (std::set<std::string>{"NextRec", "Previous", "Search", "Sort",
                                                        "Edit", "Save", "Cancel"}));
    EXPECT_FALSE(w->fieldEdits_[3]->isEnabled());
    EXPECT_EQ(TextOf(*w, "Record"), "0110001100 - USED CAR SALES");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 2 of 3");
    // UpDate has changed only the window's copy, so the file must still be the same byte for byte.
    EXPECT_EQ(FileBytes(Madbase()), before);

    Click(*w, "Save");
    EXPECT_FALSE(w->isVisible());
    const Book b = Stored();
    // The code was text in the box but is stored as a number, while the nominal code with its
    // leading zero stays text.
    EXPECT_EQ(CellValue(b, madbase::Vehicle(6, veh::ShCode)), Value::Number(1895));
    EXPECT_EQ(CellText(b, madbase::Vehicle(6, veh::ShDescription)),
              "NEW CAR STOCK - DEMONSTRATORS ");
    EXPECT_EQ(CellText(b, madbase::Vehicle(6, veh::Code)), "0110001100");
    EXPECT_TRUE(CellValue(b, madbase::Vehicle(6, veh::Code)).IsText());
    // Row 7 holds the last of the three records and is left-aligned; row 8 is the first one after
    // them and keeps the general alignment, so the formatting stops at the last record.
    for (int col = veh::Code; col <= veh::Spare; ++col) {
        EXPECT_EQ(Format(b, madbase::Vehicle(7, col)).hAlign, HAlign::Left) << col;
        EXPECT_EQ(Format(b, madbase::Vehicle(8, col)).hAlign, HAlign::General) << col;
    }
    EXPECT_EQ(b.ActiveSheet(), 1);
}

TEST_F(SchedDataTest, TypedSHCodeMustBeCarriedBySomeRecord) {
    PutSchedule(kThree);
    struct Case {
        const char* typed;
        bool accepted;
        const char* description;  // the SH description box afterwards
    };
    // The codes are tried on record 2, which has none of its own. An accepted code brings the
    // description of the record that carries it, or clears it when the code is empty. A refused
    // code empties the code box but leaves the description as typed.
    const Case cases[] = {
        {"1896", true, "TRADE"},          // another record's code, with its description
        {"1895", true, "DEMONSTRATORS"},
        {"", true, ""},                   // no SH code
        {"1897", false, "OWN TEXT"},      // used by no record
        {" 1895", false, "OWN TEXT"},     // compared exactly
    };
    for (const Case& c : cases) {
        // A new window for each case, since nothing is saved and each edit is lost with its
        // window.
        auto w = OpenWindow();
        Click(*w, "NextRec");
        Click(*w, "Edit");
        // Set beforehand so that the check can tell a replaced description from an untouched one.
        SetText(*w, "Text1(4)", "OWN TEXT");
        SetText(*w, "Text1(3)", c.typed);
        if (!c.accepted)
            dialogs.ExpectMessage(Caution("SH Code is invalid", "Invalid Entry"), AnswerOK);
        // The check runs when the box is left, so the message has to be queued before this call.
        Leave(*w, "Text1(3)");
        dialogs.Verify();
        EXPECT_EQ(TextOf(*w, "Text1(3)"), c.accepted ? c.typed : "") << c.typed;
        EXPECT_EQ(TextOf(*w, "Text1(4)"), c.description) << c.typed;
        if (!c.accepted) {
            EXPECT_EQ(FocusName(*w), "Text1(3)") << c.typed;
        }
    }
}

TEST_F(SchedDataTest, UpDateStoresCodesAsTypedAndNeverAsFormulas) {
    PutSchedule(kThree);
    auto w = OpenWindow();
    Click(*w, "Edit");
    // No record carries 1897, yet it is kept: the box is never left here, and UpDate trims the
    // code without asking whether another record has it.
    SetText(*w, "Text1(3)", " 1897 ");
    SetText(*w, "Text1(4)", "=1+1");
    Click(*w, "UpDate");
    EXPECT_EQ(TextOf(*w, "Text1(3)"), "1897");
    EXPECT_EQ(Entries(*w, "Record").front(), "110001000-NEW CAR SALES");
    EXPECT_EQ(TextOf(*w, "Record"), "110001000 - NEW CAR SALES");
    Click(*w, "NextRec");
    Click(*w, "Edit");
    // Record 2 had no SH data and record 3 had 1896 with "TRADE". Both must end with empty cells,
    // not with cells holding empty text.
    SetText(*w, "Text1(4)", "");
    Click(*w, "UpDate");
    Click(*w, "NextRec");
    Click(*w, "Edit");
    SetText(*w, "Text1(3)", "");
    SetText(*w, "Text1(4)", "");
    Click(*w, "UpDate");
    Click(*w, "Save");

    const Book b = Stored();
    struct Expected {
        int row;
        Value code, sh, shText;
    };
    const Expected expected[] = {
        // A code of digits becomes a number; one with a leading zero stays text.
        {5, Value::Number(110001000), Value::Number(1897), Value::Text("=1+1")},
        {6, Value::Text("0110001100"), Value(), Value()},
        {7, Value::Number(110001200), Value(), Value()},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(CellValue(b, madbase::Vehicle(e.row, veh::Code)), e.code) << e.row;
        EXPECT_EQ(CellValue(b, madbase::Vehicle(e.row, veh::ShCode)), e.sh) << e.row;
        EXPECT_EQ(CellValue(b, madbase::Vehicle(e.row, veh::ShDescription)), e.shText) << e.row;
        // Checked apart from the value, because "=1+1" entered as a formula would calculate to 2
        // instead of keeping the typed text.
        EXPECT_FALSE(CellIsFormula(b, madbase::Vehicle(e.row, veh::ShDescription))) << e.row;
    }
}

TEST_F(SchedDataTest, ChoosingARecordWhileEditingDropsTheEdit) {
    PutSchedule(kThree);
    auto w = OpenWindow();
    Click(*w, "Edit");
    SetText(*w, "Text1(3)", "1896");
    // The drop-down still works during an edit. Moving to the last record ends the edit without
    // UpDate, which is why NextRec is missing from the expected set.
    Choose(*w, "Record", 2);
    EXPECT_EQ(UsableButtons(*w), (std::set<std::string>{"Previous", "Search", "Sort", "Edit", "Save",
                                                        "Cancel"}));
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(w->fieldEdits_[i]->isEnabled()) << i;
    Choose(*w, "Record", 0);
    // Going back shows 1895 again, so the typed 1896 never reached the window's copy, and the save
    // below cannot store it.
    EXPECT_EQ(TextOf(*w, "Text1(3)"), "1895");
    Click(*w, "Save");
    EXPECT_EQ(CellTextOf(Madbase(), madbase::Vehicle(5, veh::ShCode)), "1895");
}

// The nominal code box opens only for a record that has lost its code.
TEST_F(SchedDataTest, ARecordWithoutCodeNeedsOneThatNoOtherRecordHas) {
    struct Case {
        const char* typed;
        bool leave;       // the box is left before UpDate
        bool duplicate;
    };
    // The first two codes belong to row 7. The first is caught on leaving the box, with its
    // trailing blank ignored; the second is caught by UpDate, as the box is not left. The third is
    // free and is accepted.
    const Case cases[] = {
        {"110001200 ", true, true},
        {"110001200", false, true},
        {"110001100", true, false},
    };
    for (const Case& c : cases) {
        PutSchedule({{"110001000", "A", "1895", "X"}, {"", "NO CODE", "1896", "Y"},
                     {"110001200", "C", "", ""}});
        WithBook(Madbase(), [](Book& b) {
            // Gives the codeless row 6 a value in its last column, so the later check for an
            // emptied row covers that column as well. The count of 3 takes in rows 5 to 7,
            // including this one.
            SetCellNumber(b, madbase::Vehicle(6, veh::Spare), 1);
            SetCellNumber(b, madbase::VehicleRecordCount, 3);
        });
        auto w = OpenWindow();
        Click(*w, "NextRec");
        Click(*w, "Edit");
        dialogs.ExpectMessage(Caution("Nominal Code must be entered - if necessary enter a "
                                      "fictitious code then delete it",
                                      "Invalid Entry"),
                              AnswerOK);
        // UpDate with an empty nominal code refuses to store, and in doing so opens the code box
        // and puts the focus there.
        Click(*w, "UpDate");
        dialogs.Verify();
        EXPECT_TRUE(w->fieldEdits_[1]->isEnabled()) << c.typed;
        EXPECT_EQ(FocusName(*w), "Text1(1)") << c.typed;

        SetText(*w, "Text1(1)", c.typed);
        if (c.duplicate)
            dialogs.ExpectMessage(Caution("Nominal code 110001200 already exists", "Duplicate Record"),
                                  AnswerOK);
        if (c.leave) Leave(*w, "Text1(1)");
        // A free code is settled as soon as the box is left, and the box closes again before
        // UpDate.
        if (!c.duplicate) {
            EXPECT_FALSE(w->fieldEdits_[1]->isEnabled()) << c.typed;
        }
        // Skipped when leaving the box has already found the duplicate, because that ended the
        // edit and UpDate has nothing to store.
        if (!(c.leave && c.duplicate)) Click(*w, "UpDate");
        dialogs.Verify();
        if (c.duplicate) {
            // A duplicate drops the codeless record: its row 6 is emptied in every column and the
            // cursor moves to row 7, the record that already has the code.
            EXPECT_EQ(Session().CurrentRow, 7) << c.typed;
            EXPECT_EQ(TextOf(*w, "Record"), "110001200 - C") << c.typed;
            for (int col = veh::Code; col <= veh::Spare; ++col)
                EXPECT_TRUE(CellIsEmpty(w->MaDbase, madbase::Vehicle(6, col)))
                    << c.typed << " " << col;
        } else {
            // The window's copy is examined here, as nothing has been saved. The new code is
            // stored as a number, the SH code 1896 survives, and the list entry is rebuilt with
            // the code.
            EXPECT_EQ(CellValue(w->MaDbase, madbase::Vehicle(6, veh::Code)),
                      Value::Number(110001100));
            EXPECT_EQ(CellText(w->MaDbase, madbase::Vehicle(6, veh::ShCode)), "1896");
            EXPECT_EQ(Entries(*w, "Record")[1], "110001100-NO CODE");
        }
    }
}

TEST_F(SchedDataTest, CancelAfterEditsAndSortsWritesNothing) {
    PutSchedule(kThree);
    const std::string before = FileBytes(Madbase());
    auto w = OpenWindow();
    Click(*w, "Edit");
    SetText(*w, "Text1(3)", "1896");
    Click(*w, "UpDate");
    // An update and a sort both alter the window's copy, so Cancel has two kinds of change to
    // discard.
    dialogs.ExpectInput({"Sort by nominal code or MA code (N/S)", "Sort Selection", ""}, "S");
    Click(*w, "Sort");
    Click(*w, "Cancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(FileBytes(Madbase()), before);
}

TEST_F(SchedDataTest, AnUnreadableBookOpensNothing) {
    std::filesystem::remove(Madbase());
    dialogs.ExpectMessageContaining({"madbase.vts", "File Error", Buttons::OK, Icon::Critical, 1},
                                    AnswerOK);
    // Goes through Open, since that is where a failed load has to stop before a modal window
    // appears. The only dialog scripted is the error naming madbase.vts.
    VehicleScheduleRecordsWindow::Open();  // no modal window is expected
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
