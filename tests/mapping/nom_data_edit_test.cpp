// The nominal records window: adding, editing, the code checks as a box is left, the
// pickers, deleting, and Cancel writing nothing.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include "nom_data_fixture.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using madbase::Record;
namespace rec = madbase::rec;

// Drives the nominal records window through additions, edits, picks and deletions, and compares
// the window's own copy of the book, MaDbase, with the file on disk. Tests fill the site's book
// first, then open the window and work its named controls; an expected message is queued before
// the action that raises it. UpDate and Delete change only the copy, and the file stays as it was
// until Save. This first test adds seven codes to three records, so the new rows run from 8 to 14
// and the count ends at 10.
TEST_F(NomDataTest, NewRecordsKeepTheirCodesExactly) {
    struct Case {
        const char* typed;
        const char* stored;  // the code's text in the file
        bool number;         // stored as a number
    };
    const Case cases[] = {
        {"0789", "0789", false},  // leading zeros stay
        {"0", "0", false},
        {"789", "789", true},
        {" 790 ", "790", true},   // blanks trimmed
        {"1E5", "1E5", false},    // a ledger code, not 100000
        {"12.50", "12.50", false},
        {"=A1+1", "=A1+1", false},  // text, never a formula
    };
    PutRecords(kThreeRecords);
    auto w = OpenWindow();
    // The three stored records fill rows 5 to 7, so the first addition lands in row 8.
    int row = 8;
    for (const Case& c : cases) {
        TypeNew(*w, c.typed, "NEW ONE", "5");
        EXPECT_TRUE(Session().NewRecord) << c.typed;
        Click(*w, "UpDate");
        EXPECT_FALSE(Session().NewRecord) << c.typed;
        EXPECT_EQ(CellText(w->MaDbase, Record(row, rec::Code)), c.stored) << c.typed;
        EXPECT_EQ(CellValue(w->MaDbase, Record(row, rec::Code)).IsNumber(), c.number) << c.typed;
        EXPECT_FALSE(CellIsFormula(w->MaDbase, Record(row, rec::Code))) << c.typed;
        ++row;
    }
    const int count = 3 + int(std::size(cases));
    EXPECT_EQ(CellText(w->MaDbase, madbase::RecordCount), std::to_string(count));
    // The count is kept as text, so its type is checked as well as its digits.
    EXPECT_TRUE(CellValue(w->MaDbase, madbase::RecordCount).IsText());
    EXPECT_EQ(TextOf(*w, "Label6"), "Record " + std::to_string(count) + " of " + std::to_string(count));
    // The list entry joins code and description with a bare dash, while the text shown for the
    // current record has blanks around the dash.
    EXPECT_EQ(Entries(*w, "Record").back(), "=A1+1-NEW ONE");
    EXPECT_EQ(TextOf(*w, "Record"), "=A1+1 - NEW ONE");
    // The last addition is also the last record, so there is nothing to move forward to, and with
    // no addition or edit open there is nothing for UpDate to take.
    EXPECT_FALSE(Usable(*w, "NextRec"));
    EXPECT_TRUE(Usable(*w, "Previous"));
    EXPECT_FALSE(Usable(*w, "UpDate"));
    // A new record receives the record templates: its balance formula adds its own row.
    EXPECT_EQ(CellFormula(w->MaDbase, Record(8, rec::BalanceToDate)), "J8+K8");
    EXPECT_EQ(CellNumber(w->MaDbase, Record(8, rec::MaCode)), 5);
    // Nothing reached the file yet.
    EXPECT_EQ(CellTextOf(Madbase(), madbase::RecordCount), "3");
}

// With no records stored, the first addition takes row 5 and the count becomes 1. Save closes the
// window, so the remaining checks read the file again instead of the window's copy.
TEST_F(NomDataTest, TheFirstRecordOfAnEmptySiteIsSaved) {
    PutRecords({});
    auto w = OpenWindow();
    TypeNew(*w, "4000", "123", "5");
    SetText(*w, "Text1(4)", "5");
    Leave(*w, "Text1(4)");
    Click(*w, "UpDate");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 1 of 1");
    Click(*w, "Save");
    EXPECT_FALSE(w->isVisible());
    const Book b = Stored();
    EXPECT_EQ(CellText(b, madbase::RecordCount), "1");
    EXPECT_EQ(CellNumber(b, Record(5, rec::Code)), 4000);
    EXPECT_EQ(CellNumber(b, Record(5, rec::Description)),
              123);  // a description that is a number stays one
    EXPECT_EQ(CellNumber(b, Record(5, rec::MaCode)), 5);
    EXPECT_EQ(CellNumber(b, Record(5, rec::ShCode)), 5);
    // No BM code was typed, so the cell must stay empty and not hold a zero.
    EXPECT_TRUE(CellIsEmpty(b, Record(5, rec::BmCode)));
    EXPECT_EQ(CellNumber(b, madbase::LastRecord),
              1);  // T1 counts the record after Save's recalculation
}

// The code is typed with a trailing blank and still matches 2000 in row 7. Leaving the box ends
// the addition and shows the stored record, so the Edit and UpDate that follow must rewrite row 7
// and leave row 8 empty.
TEST_F(NomDataTest, ADuplicateCodeShowsTheStoredRecordAndAddsNothing) {
    PutRecords(kThreeRecords);
    auto w = OpenWindow();
    Click(*w, "NewRec");
    SetText(*w, "Text1(1)", "2000 ");
    // Queued before Leave, since leaving the box is what runs the check and raises the message.
    dialogs.ExpectMessage(Warning("Nominal code 2000 already exists", "Duplicate Record"), AnswerOK);
    Leave(*w, "Text1(1)");
    dialogs.Verify();
    EXPECT_FALSE(Session().NewRecord);
    EXPECT_EQ(Session().CurrentRow, 7);
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "RENT");
    EXPECT_TRUE(Usable(*w, "Edit"));
    // Edit and UpDate now rewrite the record shown.
    Click(*w, "Edit");
    SetText(*w, "Text1(2)", "RENT AND RATES");
    Click(*w, "UpDate");
    EXPECT_EQ(Session().LastRow, 7);
    EXPECT_EQ(CellText(w->MaDbase, Record(7, rec::Description)), "RENT AND RATES");
    EXPECT_TRUE(CellIsEmpty(w->MaDbase, Record(8, rec::Code)));
}

// UpDate has to make the duplicate check itself. Leaving the empty code box closes it, the first
// UpDate reopens it with the focus, and 0456 is then typed without the box being left, so the
// check on leaving never sees that code.
TEST_F(NomDataTest, UpDateRefusesADuplicateTypedIntoTheReopenedCodeBox) {
    PutRecords(kThreeRecords);
    auto w = OpenWindow();
    Click(*w, "NewRec");
    Leave(*w, "Text1(1)");  // left empty: the box closes
    EXPECT_FALSE(w->fieldEdits_[1]->isEnabled());
    // A valid MA code is filled in so that the missing nominal code is what UpDate refuses.
    SetText(*w, "Text1(3)", "5");
    dialogs.ExpectMessage(Warning("Nominal Code must be entered - if necessary enter a fictitious "
                                  "code then delete it",
                                  "Invalid Entry"),
                          AnswerOK);
    Click(*w, "UpDate");
    EXPECT_TRUE(w->fieldEdits_[1]->isEnabled());
    EXPECT_EQ(FocusName(*w), "Text1(1)");
    SetText(*w, "Text1(1)", "0456");
    dialogs.ExpectMessage(Warning("Nominal code 0456 already exists", "Duplicate Record"), AnswerOK);
    Click(*w, "UpDate");
    dialogs.Verify();
    // LastRow still at 7 shows that no row was added; the description shown is that of 0456 in row
    // 6.
    EXPECT_EQ(Session().LastRow, 7);
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "CASH");
}

// A refused UpDate must not end the addition. NewRecord stays set, the button stays usable and the
// focus goes to the MA box for correction, while LastRow at 7 shows that no row was taken.
TEST_F(NomDataTest, UpDateWithoutAnMaCodeKeepsTheRecordOpen) {
    PutRecords(kThreeRecords);
    auto w = OpenWindow();
    TypeNew(*w, "5000", "X", "");
    dialogs.ExpectMessage(Warning("A valid MA Code must be entered", "Invalid Entry"), AnswerOK);
    Click(*w, "UpDate");
    dialogs.Verify();
    EXPECT_TRUE(Session().NewRecord);
    EXPECT_EQ(Session().LastRow, 7);
    EXPECT_TRUE(Usable(*w, "UpDate"));
    EXPECT_EQ(FocusName(*w), "Text1(3)");
}

// Runs each code through the check made when its box is left: box 3 for MA, 4 for SH and 5 for BM.
// A refused code empties the box and brings the focus back to it; an accepted one stays as typed
// and fills the description beside it. Composite reporting is switched on because the BM box is
// hidden without it.
TEST_F(NomDataTest, CodesAreCheckedAgainstTheListsAsTheBoxIsLeft) {
    PutComposites({{"71", "FIRST"}, {"72", "SECOND"}, {"ABC", "LETTERS"}});
    PutRecords(kThreeRecords);
    SetParam(maparam::CompositeReporting, "Y");
    struct Case {
        int box;
        const char* typed;
        const char* refusal;      // nullptr: accepted
        const char* description;  // of an accepted code
    };
    const Case cases[] = {
        {3, "5", nullptr, "SALARIES"},
        {3, "27", "MA Code is invalid", ""},       // flagged "Hidden"
        {3, "99999", "MA Code is invalid", ""},
        {3, "5 ", "MA Code is invalid", ""},       // compared exactly
        {3, "SALARIES", "MA Code is invalid", ""},
        {3, "MA CODE", "MA Code is invalid", ""},  // a caption of the list, not a line
        {3, "", nullptr, ""},                      // an empty box matches an empty list cell
        {4, "5", nullptr, "BALANCE BROUGHT FORWARD"},
        {4, "5001", "SH Code is invalid", ""},     // beyond row 5000
        {4, "SH CODE", "SH Code is invalid", ""},
        {4, "", nullptr, ""},
        {5, "", nullptr, ""},
        {5, "72", nullptr, "SECOND"},
        {5, "ABC", nullptr, "LETTERS"},
        {5, "73", "BM Code is invalid", ""},
    };
    auto w = OpenWindow();
    Click(*w, "Edit");
    // Indexed by box number, so the first three places are only padding.
    QLineEdit* descriptions[6] = {nullptr,
                                  nullptr,
                                  nullptr,
                                  w->maDescriptionEdit_,
                                  w->shDescriptionEdit_,
                                  w->bmDescriptionEdit_};
    for (const Case& c : cases) {
        const std::string box = "Text1(" + std::to_string(c.box) + ")";
        // Cleared first, so that a description left by the case before cannot pass for this one's.
        descriptions[c.box]->clear();
        SetText(*w, box, c.typed);
        if (c.refusal) dialogs.ExpectMessage(Warning(c.refusal, "Invalid Entry"), AnswerOK);
        Leave(*w, box);
        dialogs.Verify();
        if (c.refusal) {
            EXPECT_EQ(TextOf(*w, box), "") << c.typed;
            EXPECT_EQ(FocusName(*w), box) << c.typed;
        } else {
            EXPECT_EQ(TextOf(*w, box), c.typed);
            EXPECT_EQ(descriptions[c.box]->text().toStdString(), c.description) << c.typed;
        }
    }
}

// The checks on typing do not apply to codes already in the book. 27 is refused when typed and so
// is 5001, yet both are described when the record is shown. The second record holds 74, which is
// not among the three composites, so its description must be empty and not keep THIRD from the
// record before.
TEST_F(NomDataTest, StoredCodesAreDescribedWhereTypingThemIsRefused) {
    PutComposites({{"71", "FIRST"}, {"72", "SECOND"}, {"73", "THIRD"}});
    PutRecords({{"1000", "A", "27", "5001", "73"}, {"1001", "B", "5", "", "74"}});
    // Puts a line in row 5001 of the SH list, one past the last row accepted from typing, so that
    // the stored code has a text to show.
    WithBook(Madbase(), [](Book& b) {
        b.SetAutoRecalc(false);
        SetCellText(b, madbase::List(5001, madbase::kShListCol), "ANALYSIS LINE");
    });
    SetParam(maparam::CompositeReporting, "Y");
    auto w = OpenWindow();
    EXPECT_EQ(TextOf(*w, "Text2"), "TOTAL ADMINISTRATION");
    EXPECT_EQ(TextOf(*w, "Text3"), "ANALYSIS LINE");
    EXPECT_EQ(TextOf(*w, "Text4"), "THIRD");
    Click(*w, "NextRec");
    EXPECT_EQ(TextOf(*w, "Text4"), "");  // 74 is no composite
}

// Moves the real keyboard focus, where the other tests use Leave to send the box a focus event
// directly. This shows that the check is tied to the box losing focus in ordinary use.
TEST_F(NomDataTest, LeavingTheBoxByTheKeyboardRunsTheCheck) {
    PutRecords(kThreeRecords);
    auto w = OpenWindow();
    w->activateWindow();
    // Activation comes from the window system some time after the request, and focus events depend
    // on it. The loop handles events for at most 100 turns of 20 ms, about two seconds, before the
    // assertion below gives up.
    for (int i = 0; i < 100 && !w->isActiveWindow(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(w->isActiveWindow());
    Click(*w, "Edit");
    SetText(*w, "Text1(3)", "");
    TypeKeys(*w, "Text1(3)", "27");
    dialogs.ExpectMessage(Warning("MA Code is invalid", "Invalid Entry"), AnswerOK);
    // Giving the focus to the SH box makes Qt send the focus-out event to the MA box, which starts
    // the check.
    w->fieldEdits_[4]->setFocus(Qt::TabFocusReason);
    dialogs.Verify();
    EXPECT_EQ(TextOf(*w, "Text1(3)"), "");
}

// The handler notes the code and text at the picked position, and the box and its description must
// then show the same pair. The last case cancels the picker over an MA box that is already filled
// and expects it unchanged.
TEST_F(NomDataTest, PickedCodesFillTheBoxAndItsDescription) {
    PutComposites({{"71", "FIRST"}});
    PutRecords(kThreeRecords);
    SetParam(maparam::CompositeReporting, "Y");
    auto w = OpenWindow();
    Click(*w, "Edit");
    struct Case {
        const char* button;
        const char* title;  // the picker's, naming its list
        int pick;          // entry picked, or -1 to cancel
        const char* box;
        const char* description;
    };
    const Case cases[] = {
        {"SelectMA", "Select MA Code", 0, "Text1(3)", "Text2"},
        {"SelectSH", "Select SH Code", 0, "Text1(4)", "Text3"},
        {"SelectBM", "Select BM Composite Code", 0, "Text1(5)", "Text4"},
        {"SelectMA", "Select MA Code", -1, "Text1(3)", "Text2"},
    };
    for (const Case& c : cases) {
        const std::string before = TextOf(*w, c.box);
        // Filled by the handler through its reference capture while the picker runs inside the
        // Click below, so both must be declared outside the handler.
        std::string code, text;
        dialogs.ExpectModal("SelCode", [&](QDialog& picker) {
            EXPECT_EQ(picker.windowTitle().toStdString(), c.title);
            auto* list = Find<QListWidget>(picker, "List1");
            auto* codes = Find<QListWidget>(picker, "List2");
            auto* texts = Find<QListWidget>(picker, "List3");
            if (c.pick < 0) {
                Click(picker, "Command1");
                return picker.result();
            }
            // The three lists share one index: the choice is made in List1, and the same position
            // in List2 and List3 gives its code and its text.
            list->setCurrentRow(c.pick);
            code = codes->item(c.pick)->text().toStdString();
            text = texts->item(c.pick)->text().toStdString();
            Click(picker, "AddCode");
            return picker.result();
        });
        Click(*w, c.button);
        dialogs.Verify();
        if (c.pick < 0) {
            EXPECT_EQ(TextOf(*w, c.box), before);
            continue;
        }
        EXPECT_FALSE(code.empty());
        EXPECT_EQ(TextOf(*w, c.box), code) << c.button;
        EXPECT_EQ(TextOf(*w, c.description), text) << c.button;
    }
    // 71 is the only composite, so entry 0 of the BM picker must reach the cell as that number.
    Click(*w, "UpDate");
    EXPECT_EQ(CellNumber(w->MaDbase, Record(5, rec::BmCode)), 71);
}

// Each case starts again from the same three records, as the window is never saved. Deleting row
// 5, for example, must bring 0456 up to row 5 with its balance of 200 and its month-end value of
// 60, and 2000 up to row 6 with 300 and 70.
TEST_F(NomDataTest, DeleteMovesTheRecordsBelowUpWithTheirOwnValues) {
    struct Case {
        int deleteRow;
        int shownRow;
        std::vector<std::string> codes;  // left, in order
    };
    const Case cases[] = {
        {6, 6, {"1000", "2000"}},  // the next record moves into its row
        {7, 6, {"1000", "0456"}},  // the last: the one before is shown
        {5, 5, {"0456", "2000"}},
    };
    for (const Case& c : cases) {
        PutRecords(kThreeRecords);
        // Marks rows 5 to 7 with 50, 60 and 70, so that a value left behind or moved to the wrong
        // code can be told apart.
        WithBook(Madbase(), [](Book& b) {
            b.SetAutoRecalc(false);
            for (int row = 5; row <= 7; ++row)
                SetCellNumber(b, Record(row, rec::LastMonthEnd), row * 10);
        });
        auto w = OpenWindow();
        // The list counts from 0 and the records start at row 5, so row 7 is entry 2.
        Choose(*w, "Record", c.deleteRow - 5);
        dialogs.ExpectMessage({"Are you sure you want to delete this record?", "Record Deletion",
                               Buttons::OKCancel, Icon::Exclamation, 2},
                              AnswerOK);
        Click(*w, "Delete");
        dialogs.Verify();
        const Book& b = w->MaDbase;
        EXPECT_EQ(CellText(b, madbase::RecordCount), "2");
        EXPECT_EQ(Session().CurrentRow, c.shownRow);
        EXPECT_EQ(TextOf(*w, "Label6"), "Record " + std::to_string(c.shownRow - 4) + " of 2");
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(CellText(b, Record(madbase::kFirstRecordRow + i, rec::Code)), c.codes[i])
                << "deleting row " << c.deleteRow;
            // Balance, formulas and last month-end value stay beside their code.
            const int from = c.codes[i] == "1000" ? 5 : c.codes[i] == "0456" ? 6 : 7;
            EXPECT_EQ(CellNumber(b, Record(madbase::kFirstRecordRow + i, rec::Balance)),
                      100.0 * (from - 4));
            // The formula must name the row it now stands in. A record moved from row 7 to row 6
            // has J6+K6, not J7+K7.
            EXPECT_EQ(CellFormula(b, Record(madbase::kFirstRecordRow + i, rec::BalanceToDate)),
                      "J" + std::to_string(5 + i) + "+K" + std::to_string(5 + i));
            EXPECT_EQ(CellNumber(b, Record(madbase::kFirstRecordRow + i, rec::LastMonthEnd)),
                      from * 10);
        }
        // The row freed at the end must lose its formula as well as its code.
        EXPECT_TRUE(CellIsEmpty(b, Record(7, rec::Code)));
        EXPECT_TRUE(CellIsEmpty(b, Record(7, rec::BalanceToDate)));
        EXPECT_EQ(Entries(*w, "Record").size(), 2u);
    }
}

// The cursor stays on row 5, the first record row, although nothing is stored there, so Delete and
// Edit have to be shut off to keep them from acting on an empty row.
TEST_F(NomDataTest, DeletingTheOnlyRecordLeavesNone) {
    PutRecords({kThreeRecords[0]});
    auto w = OpenWindow();
    dialogs.ExpectMessage({"Are you sure you want to delete this record?", "Record Deletion",
                           Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
    Click(*w, "Delete");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 0 of 0");
    EXPECT_EQ(CellText(w->MaDbase, madbase::RecordCount), "0");
    EXPECT_EQ(Session().CurrentRow, 5);
    EXPECT_FALSE(Usable(*w, "Delete"));
    EXPECT_FALSE(Usable(*w, "Edit"));
}

// Goes through an addition, an edit, a deletion and a sort before Cancel. The file is compared
// byte for byte, so a change outside the cells of the records would show too.
TEST_F(NomDataTest, CancelWritesNothingWhateverWasChanged) {
    PutRecords(kThreeRecords);
    const std::string before = Bytes(Madbase());
    auto w = OpenWindow();
    TypeNew(*w, "7000", "ADDED", "5");
    Click(*w, "UpDate");
    Click(*w, "Edit");
    SetText(*w, "Text1(2)", "EDITED");
    Click(*w, "UpDate");
    dialogs.ExpectMessage({"Are you sure you want to delete this record?", "Record Deletion",
                           Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
    Click(*w, "Delete");
    dialogs.ExpectInput({"Sort by nominal code or MA code (N/M)", "Sort Selection", ""}, "M");
    Click(*w, "Sort");
    Click(*w, "Cancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(Bytes(Madbase()), before);
}

// The answer given is kept in the session, and the record shown must still be the first one.
TEST_F(NomDataTest, DeleteAnsweredCancelKeepsTheRecord) {
    PutRecords(kThreeRecords);
    auto w = OpenWindow();
    dialogs.ExpectMessage({"Are you sure you want to delete this record?", "Record Deletion",
                           Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerCancel);
    Click(*w, "Delete");
    EXPECT_EQ(CellText(w->MaDbase, madbase::RecordCount), "3");
    EXPECT_EQ(Session().Answer, AnswerCancel);
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "1000");
}

// Only the count is raised; rows 8 onwards stay empty. Record n stands in row n + 4, so record
// 16380 is in row 16384, the last of the sheet, and one more would fall outside it. The window
// still opens with this count, and NewRec must refuse before an addition begins.
TEST_F(NomDataTest, NoRecordIsAddedBeyondTheLastRowOfTheSheet) {
    PutRecords(kThreeRecords);
    WithBook(Madbase(), [](Book& b) {
        b.SetAutoRecalc(false);
        SetCellText(b, madbase::RecordCount, "16380");
    });
    auto w = OpenWindow();
    dialogs.ExpectMessage(Warning("There is no room for another record - the sheet is full",
                                  "Record Limit"),
                          AnswerOK);
    Click(*w, "NewRec");
    dialogs.Verify();
    EXPECT_FALSE(Session().NewRecord);
    EXPECT_FALSE(Usable(*w, "UpDate"));
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 1 of 16380");
}

// An addition can be left by choosing another record or by closing the window, and both must clear
// NewRecord and leave LastRow at 7.
TEST_F(NomDataTest, LeavingAnAdditionDropsIt) {
    PutRecords(kThreeRecords);
    for (bool byList : {true, false}) {
        auto w = OpenWindow();
        TypeNew(*w, "8000", "ABANDONED", "5");
        if (byList) Choose(*w, "Record", 1);
        else w->close();
        EXPECT_FALSE(Session().NewRecord) << (byList ? "list" : "close box");
        EXPECT_EQ(Session().LastRow, 7);
        // The checks below need a window that is still open.
        if (!byList) continue;
        EXPECT_EQ(TextOf(*w, "Text1(1)"), "0456");
        // After the abandoned addition, Edit and UpDate must act on the record chosen from the
        // list. Row 8 staying empty shows that the typed code was dropped.
        Click(*w, "Edit");
        Click(*w, "UpDate");
        EXPECT_TRUE(CellIsEmpty(w->MaDbase, Record(8, rec::Code)));
    }
}

}  // namespace
}  // namespace corvanel::test
