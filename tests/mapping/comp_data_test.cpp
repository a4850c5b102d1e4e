// The composite records window: load, display, navigation, search, additions with their
// balance formulas, the code checks, edit, delete, sort, save, cancel and the refusals to
// open.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mapping/comp_data.h"
#include "session/main_window_fixture.h"
#include "session/session_state.h"
#include "site_fixture.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

using Composites = std::vector<std::pair<std::string, std::string>>;

using madbase::kBmBalanceCol;
using madbase::kBmCodeCol;
using madbase::kBmDescCol;
using madbase::List;

// UsableButtons looks at these names alone. The Record list is not among them, so tests check it
// separately.
const char* const kButtons[] = {"NextRec", "Previous", "Search", "Delete", "Sort", "Edit",
                                "NewRec",  "Save",     "Cancel", "UpDate"};

std::set<std::string> UsableButtons(QWidget& w) {
    std::set<std::string> out;
    for (const char* name : kButtons)
        if (Usable(w, name)) out.insert(name);
    return out;
}

// While a record is added or edited, even Cancel is unusable. Besides UpDate, the tests below
// leave this state by a choice in the Record list or by the close box.
const std::set<std::string> kEditing = {"UpDate"};

MessageInfo Exclaim(const std::string& text, const std::string& title) {
    return {text, title, Buttons::OK, Icon::Exclamation, 1};
}
MessageInfo Duplicate(const std::string& code) {
    return Exclaim("Nominal code " + code + " already exists", "Duplicate Record");
}
const MessageInfo kNoCode = Exclaim(
    "BM Code must be entered - if necessary enter a fictitious code then delete it", "Invalid Entry");
const MessageInfo kSureToDelete{"Are you sure you want to delete this record?", "Record Deletion",
                                Buttons::OKCancel, Icon::Exclamation, 2};

// Two copies of the database matter in these tests: w->MaDbase, which the window changes as the
// user works, and the file that Stored reads from disk. A change reaches the file through Save.
class CompDataTest : public SiteTest {
protected:
    // Composites as earlier Saves left them: each row with its balance formula from AI2.
    void PutWithBalances(const Composites& composites) {
        PutComposites(composites);
        WithBook(Madbase(), [&](Book& b) {
            b.SetAutoRecalc(false);
            const workbooks::Cell from = madbase::CompositeFormula;
            const int first = madbase::kFirstListRow;
            // Copying shifts the formula's relative references. From AI2 to AC5 is six columns
            // left and three rows down, so its AG2 becomes AA5, the code cell of the row it lands
            // in.
            for (int row = first; row < first + static_cast<int>(composites.size()); ++row)
                b.CopyRangeFrom(madbase::kLists, row, kBmBalanceCol, row, kBmBalanceCol, b,
                                from.sheet, from.row, from.col, from.row, from.col);
        });
    }
    std::unique_ptr<CompositeRecordsWindow> OpenWindow() {
        auto w = std::make_unique<CompositeRecordsWindow>();
        // Load has to succeed before the window is shown. EXPECT is used because the ASSERT macros
        // return without a value and cannot stand in a function that returns one.
        EXPECT_TRUE(w->Load());
        w->show();
        return w;
    }
    void TypeNew(CompositeRecordsWindow& w, const std::string& code,
                 const std::string& description) {
        // Stops short of UpDate, so the caller can look at the unfinished addition or abandon it.
        // Leaving the code box runs the duplicate check, so a code already stored would raise a
        // message here that the caller must expect.
        Click(w, "NewRec");
        SetText(w, "Text1(1)", code);
        Leave(w, "Text1(1)");
        SetText(w, "Text1(2)", description);
        Leave(w, "Text1(2)");
    }
    Book Stored() const {
        // Reads the file afresh on each call, so it shows what was saved and not what the window
        // holds.
        Book b;
        b.ReadFile(Madbase());
        return b;
    }
    // The balance formula that a composite in `row` must hold: AI2 moved to AC row.
    static std::string BalanceFormula(const Book& b, int row) {
        // Starts from the book's own AI2, so the expected text follows the template. Just the
        // first AG2 is replaced, and the rest of the formula must come through the copy unchanged;
        // for row 6 it becomes AA6.
        std::string formula = CellEntry(b, madbase::CompositeFormula);
        const auto at = formula.find("AG2");
        EXPECT_NE(at, std::string::npos) << formula;
        // The test for npos is needed even after the expectation above, which does not stop the
        // function: replace would throw on that position.
        if (at != std::string::npos) formula.replace(at, 3, "AA" + std::to_string(row));
        return formula;
    }
    // Code, description and balance of the stored composites, rows 5 to AI1 + 4.
    static std::vector<std::string> Rows(const Book& b) {
        std::vector<std::string> out;
        // The count is kept as text, and stoi throws if the cell holds no number. With a count of
        // 2 the loop reads rows 5 and 6.
        const int count = std::stoi(CellText(b, madbase::CompositeCount));
        for (int row = madbase::kFirstListRow; row < madbase::kFirstListRow + count; ++row)
            out.push_back(CellText(b, List(row, kBmCodeCol)) + "|" +
                          CellText(b, List(row, kBmDescCol)) + "|" +
                          CellText(b, List(row, kBmBalanceCol)));
        return out;
    }
};

TEST_F(CompDataTest, LoadShowsTheFirstRecordAndOneEntryPerRecord) {
    PutComposites({{"100", "PARTS"}, {"ABC", "SERVICE"}, {"20", "CARS"}});
    auto w = OpenWindow();
    EXPECT_EQ(w->windowTitle().toStdString(), "Composite Database");
    // The list entries loaded from the book have no spaces round the dash, while the text shown
    // for the current record has them. Both forms are checked on purpose throughout these tests.
    EXPECT_EQ(Entries(*w, "Record"), (std::vector<std::string>{"100-PARTS", "ABC-SERVICE", "20-CARS"}));
    EXPECT_EQ(TextOf(*w, "Record"), "100 - PARTS");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 1 of 3");
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "100");
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "PARTS");
    EXPECT_FALSE(w->fieldEdits_[1]->isEnabled());
    EXPECT_FALSE(w->fieldEdits_[2]->isEnabled());
    // The session holds sheet rows, not record numbers: three records fill rows 5 to 7.
    EXPECT_EQ(Session().CurrentRow, 5);
    EXPECT_EQ(Session().LastRow, 7);
}

TEST_F(CompDataTest, ButtonsFollowTheNumberOfRecords) {
    struct Case {
        size_t records;
        std::set<std::string> usable;
        const char* position;
        const char* comboText;
    };
    const Composites all = {{"1", "A"}, {"2", "B"}, {"3", "C"}};
    // On loading, Search and Sort need more than one record, and NextRec needs a record after the
    // first. With no records the text shown is the bare separator between an empty code and an
    // empty description.
    const Case cases[] = {
        {0, {"NewRec", "Save", "Cancel"}, "Record 0 of 0", " - "},
        {1, {"Delete", "Edit", "NewRec", "Save", "Cancel"}, "Record 1 of 1", "1 - A"},
        {3, {"NextRec", "Search", "Delete", "Sort", "Edit", "NewRec", "Save", "Cancel"},
         "Record 1 of 3", "1 - A"},
    };
    for (const Case& c : cases) {
        PutComposites(Composites(all.begin(), all.begin() + c.records));
        auto w = OpenWindow();
        EXPECT_EQ(UsableButtons(*w), c.usable) << c.records << " records";
        EXPECT_EQ(TextOf(*w, "Label6"), c.position);
        EXPECT_EQ(TextOf(*w, "Record"), c.comboText);
        // The list itself stays usable even when it is empty.
        EXPECT_TRUE(Usable(*w, "Record"));
    }
}

TEST_F(CompDataTest, NextPreviousAndTheListMoveTheCursor) {
    PutComposites({{"100", "PARTS"}, {"ABC", "SERVICE"}, {"20", "CARS"}});
    auto w = OpenWindow();
    Click(*w, "NextRec");
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "ABC");
    EXPECT_EQ(TextOf(*w, "Record"), "ABC - SERVICE");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 2 of 3");
    // Moving with the buttons hands the focus to the list.
    EXPECT_EQ(FocusName(*w), "Record");
    Click(*w, "NextRec");
    EXPECT_EQ(TextOf(*w, "Text1(2)"), "CARS");
    EXPECT_FALSE(Usable(*w, "NextRec"));
    EXPECT_TRUE(Usable(*w, "Previous"));
    Click(*w, "Previous");
    Click(*w, "Previous");
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "100");
    EXPECT_FALSE(Usable(*w, "Previous"));
    // List entry i stands for row i + 5, so index 2 is row 7, the third record.
    Choose(*w, "Record", 2);
    EXPECT_EQ(Session().CurrentRow, 7);
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "20");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 3 of 3");
}

TEST_F(CompDataTest, SearchComparesTheStoredEntryExactly) {
    // ZZ comes first so that a search which finds nothing, or is cancelled, can be seen to leave
    // the first record on show.
    PutComposites({{"ZZ", "FIRST"}, {"100", "NUMBER"}, {"ABC", "UPPER"}, {"abc", "LOWER"}});
    struct Case {
        std::optional<std::string> answer;
        const char* shown;     // description afterwards
        bool notFound;
    };
    // Search is stricter than entry: 0100 typed as a new code is taken as 100, but searched for it
    // is not found. An empty answer and Cancel both end quietly, without a message.
    const Case cases[] = {
        {"100", "NUMBER", false},   // a number is found by its digits
        {"0100", "FIRST", true},    // not by digits with leading zeros
        {"abc", "LOWER", false},
        {"Abc", "FIRST", true},     // letter case counts
        {" ABC", "FIRST", true},    // no trimming
        {"", "FIRST", false},
        {std::nullopt, "FIRST", false},  // Cancel
    };
    for (const Case& c : cases) {
        auto w = OpenWindow();
        dialogs.ExpectInput({"Enter BM code", "Record Search", ""}, c.answer);
        // The cases with notFound set all have an answer, which the dereference in the message
        // depends on.
        if (c.notFound)
            dialogs.ExpectMessage(Exclaim("BM code " + *c.answer + " not found", "Record Search Error"),
                                  AnswerOK);
        Click(*w, "Search");
        dialogs.Verify();
        const std::string what = c.answer.value_or("(cancel)");
        EXPECT_EQ(TextOf(*w, "Text1(2)"), c.shown) << what;
        EXPECT_EQ(TextOf(*w, "Record"), std::string(TextOf(*w, "Text1(1)")) + " - " + c.shown) << what;
        EXPECT_EQ(FocusName(*w), "Record") << what;
    }
}

TEST_F(CompDataTest, NewRecordsTakeTheNextRowTheCountAndTheBalanceFormula) {
    auto w = OpenWindow();
    TypeNew(*w, "0123", "GROUP");
    // The window takes the next free row as soon as NewRec is used. With no records yet that is
    // row 5, but the count in the book does not change before UpDate.
    EXPECT_TRUE(Session().NewRecord);
    EXPECT_EQ(Session().CurrentRow, 5);
    EXPECT_EQ(UsableButtons(*w), kEditing);
    Click(*w, "UpDate");
    // A reference to the window's own book, so the checks after the second addition see that one
    // too.
    const Book& b = w->MaDbase;
    EXPECT_TRUE(CellValue(b, madbase::CompositeCount).IsText());
    EXPECT_EQ(CellText(b, madbase::CompositeCount), "1");
    // The box held 0123, but the cell holds the number 123. The list below is built from the
    // stored code, while the box goes on showing the typed one.
    EXPECT_EQ(CellEntry(b, List(5, kBmCodeCol)), "123");
    EXPECT_EQ(CellEntry(b, List(5, kBmBalanceCol)), BalanceFormula(b, 5));
    EXPECT_FALSE(Session().NewRecord);
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 1 of 1");
    // The boxes keep what was typed, now read-only.
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "0123");
    EXPECT_FALSE(w->fieldEdits_[1]->isEnabled());
    EXPECT_FALSE(w->fieldEdits_[2]->isEnabled());
    // After UpDate, Search and Sort are usable even with a single record, unlike on loading a book
    // with one.
    EXPECT_EQ(UsableButtons(*w),
              (std::set<std::string>{"Search", "NewRec", "Delete", "Edit", "Sort", "Save", "Cancel"}));
    EXPECT_EQ(Entries(*w, "Record"), std::vector<std::string>{"123-GROUP"});
    EXPECT_EQ(TextOf(*w, "Record"), "123 - GROUP");

    TypeNew(*w, "ABC", "SECOND");
    Click(*w, "UpDate");
    EXPECT_EQ(CellText(b, madbase::CompositeCount), "2");
    // The second record's formula must point at row 6. Copying the text of row 5's formula
    // unchanged would give both records the same balance.
    EXPECT_EQ(CellEntry(b, List(6, kBmBalanceCol)), BalanceFormula(b, 6));
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 2 of 2");
    EXPECT_FALSE(Usable(*w, "NextRec"));
    EXPECT_TRUE(Usable(*w, "Previous"));
    EXPECT_EQ(Entries(*w, "Record"), (std::vector<std::string>{"123-GROUP", "ABC-SECOND"}));
}

TEST_F(CompDataTest, TypedCodesAndDescriptionsAreStoredAsEntries) {
    struct Case {
        const char* typed;
        const char* entry;
        bool number;
    };
    const Case cases[] = {
        {"ABC", "ABC", false},
        {"0123", "123", true},   // typed input: the zeros go
        {"  77 ", "77", true},   // trimmed first
        {"=1+1", "=1+1", false}, // a box never enters a formula
    };
    for (const Case& c : cases) {
        // Nothing is saved, so each case starts again from a book without composites and its
        // record lands in row 5.
        auto w = OpenWindow();
        // The same text goes into both boxes, so that the formula case tests the description as
        // well as the code.
        TypeNew(*w, c.typed, c.typed);
        Click(*w, "UpDate");
        const Book& b = w->MaDbase;
        EXPECT_EQ(CellEntry(b, List(5, kBmCodeCol)), c.entry) << c.typed;
        EXPECT_EQ(CellValue(b, List(5, kBmCodeCol)).IsNumber(), c.number) << c.typed;
        EXPECT_FALSE(CellIsFormula(b, List(5, kBmCodeCol))) << c.typed;
        EXPECT_FALSE(CellIsFormula(b, List(5, kBmDescCol))) << c.typed;
    }
}

TEST_F(CompDataTest, ADuplicateCodeAbandonsTheNewRecordAndShowsTheStoredOne) {
    struct Case {
        const char* typed;
        int existingRow;  // 0: no duplicate
    };
    const Case cases[] = {
        {"ABC", 6},
        {"0100", 5},  // would be stored as 100
        {"100 ", 5},  // would be stored trimmed
        {"abc", 0},   // letter case counts
    };
    for (const Case& c : cases) {
        PutComposites({{"100", "PARTS"}, {"ABC", "SERVICE"}});
        auto w = OpenWindow();
        Click(*w, "NewRec");
        SetText(*w, "Text1(1)", c.typed);
        // Without a duplicate, leaving the box locks the code and the addition stays open. The
        // case ends there, with nothing stored.
        if (!c.existingRow) {
            Leave(*w, "Text1(1)");
            EXPECT_FALSE(w->fieldEdits_[1]->isEnabled()) << c.typed;
            EXPECT_TRUE(Session().NewRecord) << c.typed;
            continue;
        }
        // The message names the code as typed, without its outer spaces, and not the stored form
        // that it clashes with.
        dialogs.ExpectMessage(Duplicate(Trimmed(c.typed)), AnswerOK);
        Leave(*w, "Text1(1)");
        dialogs.Verify();
        EXPECT_EQ(Session().Answer, AnswerOK);
        EXPECT_FALSE(Session().NewRecord) << c.typed;
        // The cursor moves from the row meant for the new record to the row that already holds the
        // code.
        EXPECT_EQ(Session().CurrentRow, c.existingRow) << c.typed;
        EXPECT_EQ(TextOf(*w, "Text1(1)"), c.existingRow == 5 ? "100" : "ABC") << c.typed;
        EXPECT_EQ(TextOf(*w, "Record"), c.existingRow == 5 ? "100 - PARTS" : "ABC - SERVICE");
        EXPECT_TRUE(Usable(*w, "NewRec")) << c.typed;
        EXPECT_FALSE(Usable(*w, "UpDate")) << c.typed;

        // The shown record is edited in place: nothing is added at the end.
        Click(*w, "Edit");
        SetText(*w, "Text1(2)", "CHANGED");
        Click(*w, "UpDate");
        EXPECT_EQ(CellText(w->MaDbase, madbase::CompositeCount), "2") << c.typed;
        EXPECT_EQ(CellText(w->MaDbase, List(c.existingRow, kBmDescCol)), "CHANGED") << c.typed;
        EXPECT_TRUE(CellIsEmpty(w->MaDbase, List(7, kBmCodeCol))) << c.typed;
        EXPECT_TRUE(CellIsEmpty(w->MaDbase, List(7, kBmBalanceCol))) << c.typed;
    }
}

TEST_F(CompDataTest, AnEmptyCodeIsAskedForAgain) {
    PutComposites({{"100", "PARTS"}});
    auto w = OpenWindow();
    Click(*w, "NewRec");
    // Leaving the box empty raises no message and even locks it. The missing code comes to light
    // at UpDate, which must then reopen the box and keep the addition going.
    Leave(*w, "Text1(1)");
    EXPECT_FALSE(w->fieldEdits_[1]->isEnabled());
    SetText(*w, "Text1(2)", "NO CODE");
    dialogs.ExpectMessage(kNoCode, AnswerOK);
    Click(*w, "UpDate");
    dialogs.Verify();
    EXPECT_TRUE(w->fieldEdits_[1]->isEnabled());
    EXPECT_EQ(FocusName(*w), "Text1(1)");
    EXPECT_EQ(UsableButtons(*w), kEditing);
    EXPECT_TRUE(Session().NewRecord);
    EXPECT_EQ(CellText(w->MaDbase, madbase::CompositeCount), "1");

    // A stored code typed into the reopened box is refused even before the box is left.
    SetText(*w, "Text1(1)", "100");
    dialogs.ExpectMessage(Duplicate("100"), AnswerOK);
    Click(*w, "UpDate");
    dialogs.Verify();
    EXPECT_EQ(CellText(w->MaDbase, madbase::CompositeCount), "1");
    EXPECT_FALSE(Session().NewRecord);

    Click(*w, "NewRec");
    SetText(*w, "Text1(1)", "NEW");
    Click(*w, "UpDate");
    // The two refused attempts left nothing behind, so the new code takes row 6, directly after
    // the one stored record.
    EXPECT_EQ(CellText(w->MaDbase, madbase::CompositeCount), "2");
    EXPECT_EQ(CellText(w->MaDbase, List(6, kBmCodeCol)), "NEW");
}

TEST_F(CompDataTest, EditChangesTheDescriptionOnly) {
    PutComposites({{"100", "PARTS"}, {"ABC", "SERVICE"}});
    auto w = OpenWindow();
    Click(*w, "NextRec");
    Click(*w, "Edit");
    // The code box stays locked during an edit, so an edit cannot bring in a duplicate code.
    EXPECT_FALSE(w->fieldEdits_[1]->isEnabled());
    EXPECT_TRUE(w->fieldEdits_[2]->isEnabled());
    EXPECT_EQ(FocusName(*w), "Text1(2)");
    EXPECT_EQ(UsableButtons(*w), kEditing);
    SetText(*w, "Text1(2)", "WORKSHOP");
    Click(*w, "UpDate");
    EXPECT_EQ(CellText(w->MaDbase, List(6, kBmCodeCol)), "ABC");
    EXPECT_EQ(CellText(w->MaDbase, List(6, kBmDescCol)), "WORKSHOP");
    EXPECT_EQ(CellText(w->MaDbase, madbase::CompositeCount), "2");
    // The list entry must be rewritten along with the cell, or it would go on showing SERVICE.
    EXPECT_EQ(Entries(*w, "Record"), (std::vector<std::string>{"100-PARTS", "ABC-WORKSHOP"}));
    EXPECT_EQ(TextOf(*w, "Record"), "ABC - WORKSHOP");
    // NextRec is missing because the edited record is the last one; UpDate brings back the buttons
    // that fit the current position.
    EXPECT_EQ(UsableButtons(*w),
              (std::set<std::string>{"Previous", "Search", "NewRec", "Delete", "Edit", "Sort", "Save",
                                     "Cancel"}));
}

TEST_F(CompDataTest, AChoiceInTheListDropsAnAdditionInProgress) {
    PutComposites({{"100", "PARTS"}, {"ABC", "SERVICE"}});
    auto w = OpenWindow();
    // Complete but not confirmed: without UpDate the typed record belongs to no row of the book.
    TypeNew(*w, "NEW", "DROPPED");
    Choose(*w, "Record", 1);
    EXPECT_FALSE(Session().NewRecord);
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "ABC");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 2 of 2");
    Click(*w, "Edit");
    SetText(*w, "Text1(2)", "CHANGED");
    Click(*w, "UpDate");
    // Two records end at row 6. A last row still at 7 would mean that the abandoned addition was
    // being counted.
    EXPECT_EQ(Session().LastRow, 6);
    EXPECT_EQ(CellText(w->MaDbase, madbase::CompositeCount), "2");
    EXPECT_EQ(CellText(w->MaDbase, List(6, kBmDescCol)), "CHANGED");
    EXPECT_TRUE(CellIsEmpty(w->MaDbase, List(7, kBmCodeCol)));
}

TEST_F(CompDataTest, DeleteMovesCodesDescriptionsAndFormulasUpTogether) {
    struct Case {
        int choose;      // list entry shown before Delete
        int answer;
        std::vector<std::string> left;
        const char* shown;  // code shown afterwards
        const char* position;
    };
    // Deleting 20 from the middle shows 30, which moves up into its row. Deleting 30 at the end
    // shows the record before it. After Cancel the list, the position and the record shown stay as
    // they were.
    const Case cases[] = {
        {1, AnswerOK, {"10|TEN|5", "30|THIRTY|7"}, "30", "Record 2 of 2"},
        {2, AnswerOK, {"10|TEN|5", "20|TWENTY|0"}, "20", "Record 2 of 2"},
        {1, AnswerCancel, {"10|TEN|5", "20|TWENTY|0", "30|THIRTY|7"}, "20", "Record 2 of 3"},
    };
    for (const Case& c : cases) {
        // The nominal records feed codes 10 and 30 with 5 and 7. Code 20 has none and so gives 0,
        // which makes a balance left beside the wrong code visible.
        PutRecords({{"1000", "A", "5", "", "10", 5}, {"2000", "B", "5", "", "30", 7}});
        PutWithBalances({{"10", "TEN"}, {"20", "TWENTY"}, {"30", "THIRTY"}});
        auto w = OpenWindow();
        Choose(*w, "Record", c.choose);
        dialogs.ExpectMessage(kSureToDelete, c.answer);
        Click(*w, "Delete");
        dialogs.Verify();
        EXPECT_EQ(TextOf(*w, "Text1(1)"), c.shown) << c.choose;
        EXPECT_EQ(TextOf(*w, "Label6"), c.position) << c.choose;
        EXPECT_EQ(Entries(*w, "Record").size(), c.left.size()) << c.choose;
        const int first = madbase::kFirstListRow;
        // When row 7 moves up to row 6, its formula must read the code in row 6. One still reading
        // row 7 would point at the emptied row.
        for (int row = first; row < first + static_cast<int>(c.left.size()); ++row)
            EXPECT_EQ(CellEntry(w->MaDbase, List(row, kBmBalanceCol)),
                      BalanceFormula(w->MaDbase, row))
                << row;
        // The balances are compared after Save, from the file, whose formulas carry the results
        // for the rows as they now stand.
        Click(*w, "Save");
        // Each balance still belongs to the code beside it.
        EXPECT_EQ(Rows(Stored()), c.left) << c.choose;
    }
}

TEST_F(CompDataTest, DeletingTheOnlyRecordLeavesNone) {
    PutWithBalances({{"10", "TEN"}});
    auto w = OpenWindow();
    dialogs.ExpectMessage(kSureToDelete, AnswerOK);
    Click(*w, "Delete");
    dialogs.Verify();
    EXPECT_EQ(CellText(w->MaDbase, madbase::CompositeCount), "0");
    // The row is cleared in all three columns. A leftover balance formula would stay behind with
    // no code to read.
    for (int col : {kBmCodeCol, kBmDescCol, kBmBalanceCol})
        EXPECT_TRUE(CellIsEmpty(w->MaDbase, List(5, col))) << col;
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 0 of 0");
    // The cursor rests on the first list row even when no record is there, and that is the row the
    // next addition takes.
    EXPECT_EQ(Session().CurrentRow, 5);
    EXPECT_EQ(UsableButtons(*w), (std::set<std::string>{"NewRec", "Save", "Cancel"}));
    EXPECT_TRUE(Entries(*w, "Record").empty());
}

TEST_F(CompDataTest, SortMovesCodesAndDescriptionsAndLeavesTheFormulas) {
    // Codes 100, 200 and ABC have nominal balances 1, 2 and 4, and 300 has none. After the sort
    // each figure must stand beside its own code again.
    PutRecords({{"1000", "A", "5", "", "100", 1}, {"2000", "B", "5", "", "200", 2},
                {"3000", "C", "5", "", "ABC", 4}});
    PutWithBalances({{"ABC", "LETTERS"}, {"300", "C"}, {"100", "A"}, {"200", "B"}});
    auto w = OpenWindow();
    // Moves off the first record, so the checks show that Sort returns the cursor to row 5 and
    // does not follow the record.
    Click(*w, "NextRec");
    Click(*w, "Sort");
    // Numbers come before text. Sort refills the list with spaces round the dash, unlike the
    // entries made on loading.
    EXPECT_EQ(Entries(*w, "Record"),
              (std::vector<std::string>{"100 - A", "200 - B", "300 - C", "ABC - LETTERS"}));
    EXPECT_EQ(TextOf(*w, "Record"), "100 - A");
    EXPECT_EQ(TextOf(*w, "Label6"), "Record 1 of 4");
    EXPECT_EQ(Session().CurrentRow, 5);
    // The formulas can stay where they are because each reads the code in its own row: once 100
    // stands in row 5, the formula there gives the balance of 100.
    for (int row = madbase::kFirstListRow; row < madbase::kFirstListRow + 4; ++row)
        EXPECT_EQ(CellEntry(w->MaDbase, List(row, kBmBalanceCol)), BalanceFormula(w->MaDbase, row))
            << row;
    Click(*w, "NextRec");
    EXPECT_EQ(TextOf(*w, "Record"), "200 - B");
    Click(*w, "Save");
    EXPECT_EQ(Rows(Stored()),
              (std::vector<std::string>{"100|A|1", "200|B|2", "300|C|0", "ABC|LETTERS|4"}));
}

TEST_F(CompDataTest, SaveFromTheMenuWritesTheBookInCodeOrderAndCloses) {
    PutRecords({{"1000", "A", "5", "", "5", 12.5}});
    PutWithBalances({{"9", "NINE"}});
    // Open runs the window modally, so the steps are handed over beforehand and carried out while
    // the window is up. The cast holds because the expected dialog is the composite records
    // window.
    dialogs.ExpectModal("CompData", [this](QDialog& d) {
        auto& w = static_cast<CompositeRecordsWindow&>(d);
        TypeNew(w, "5", "FIVE");
        Click(w, "UpDate");
        Click(w, "Save");
        // Save must hide the window and remove the busy cursor itself. A leftover override cursor
        // would stay for the whole application.
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        return w.result();
    });
    CompositeRecordsWindow::Open();
    dialogs.Verify();
    const Book b = Stored();
    // Code 5 was added after 9 but is stored before it, so Save sorts without the Sort button. Its
    // 12.5 comes from the nominal record mapped to 5; nothing is mapped to 9.
    EXPECT_EQ(Rows(b), (std::vector<std::string>{"5|FIVE|12.5", "9|NINE|0"}));
    EXPECT_TRUE(CellValue(b, madbase::CompositeCount).IsText());
    // Rows 5 and 6 hold the two records and are left-aligned; row 7, just past the end, must keep
    // the general alignment.
    EXPECT_EQ(Format(b, List(5, kBmCodeCol)).hAlign, HAlign::Left);
    EXPECT_EQ(Format(b, List(6, kBmDescCol)).hAlign, HAlign::Left);
    EXPECT_EQ(Format(b, List(7, kBmCodeCol)).hAlign, HAlign::General);
    EXPECT_EQ(b.ActiveSheet(), 1);
}

TEST_F(CompDataTest, CancelAndTheCloseBoxWriteNothing) {
    // Deliberately out of order, since Save sorts: a save that slipped through would change the
    // bytes even without any edits.
    PutWithBalances({{"30", "C"}, {"10", "A"}, {"20", "B"}});
    const std::string before = Bytes(Madbase());
    {
        auto w = OpenWindow();
        TypeNew(*w, "40", "D");
        Click(*w, "UpDate");
        Click(*w, "Edit");
        SetText(*w, "Text1(2)", "CHANGED");
        Click(*w, "UpDate");
        // An addition, an edit, a deletion and a sort all go into the window's copy first, so that
        // Cancel has each kind of change to discard.
        dialogs.ExpectMessage(kSureToDelete, AnswerOK);
        Click(*w, "Delete");
        Click(*w, "Sort");
        Click(*w, "Cancel");
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(Bytes(Madbase()), before);
    {
        auto w = OpenWindow();
        TypeNew(*w, "50", "E");
        // Cancel is unusable at this point, so the close box is the way out. It must also clear
        // the session's NewRecord flag, which outlives the window.
        w->close();  // the title bar's close box, while the record is being added
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(Session().NewRecord);
    }
    EXPECT_EQ(Bytes(Madbase()), before);
}

TEST_F(CompDataTest, AFailedSaveSaysSoAndKeepsTheListInStepWithTheCopy) {
    PutWithBalances({{"30", "C"}, {"10", "A"}, {"20", "B"}});
    auto w = OpenWindow();
    // Puts the cursor on the last row, so that its move to the first record after the failed Save
    // can be seen.
    Choose(*w, "Record", 2);
    // The file's place is taken by a folder: a change since the window read it, so the save
    // stops before writing anything.
    std::filesystem::remove(Madbase());
    std::filesystem::create_directory(Madbase());
    dialogs.ExpectMessageContaining({"madbase.vts has been changed since this window opened it - "
                                     "nothing has been saved",
                                     "Composite Database", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    // The save is refused, but the window must stay open with the user's work in it and with the
    // normal cursor back.
    Click(*w, "Save");
    dialogs.Verify();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Save sorted the copy: entry i is still row i + 5, and the record shown is row 5.
    EXPECT_EQ(Entries(*w, "Record"), (std::vector<std::string>{"10 - A", "20 - B", "30 - C"}));
    EXPECT_EQ(TextOf(*w, "Text1(1)"), "10");
    // Deleting now proves the match between list and rows: the record shown is 10 in row 5, so 20
    // and 30 must be what remains.
    dialogs.ExpectMessage(kSureToDelete, AnswerOK);
    Click(*w, "Delete");
    EXPECT_EQ(Entries(*w, "Record"), (std::vector<std::string>{"20-B", "30-C"}));
}

TEST_F(CompDataTest, ABookThatCannotBeReadOpensNothing) {
    struct Case {
        const char* count;  // AI1; nullptr: no madbase.vts at all
        const char* named;
    };
    // The count must be a whole number, not negative. The case without a file comes last because
    // the others need madbase.vts in place to change its count.
    const Case cases[] = {{"abc", "abc"}, {"-1", "-1"}, {"1.5", "1.5"}, {nullptr, "madbase.vts"}};
    for (const Case& c : cases) {
        if (c.count)
            WithBook(Madbase(), [&](Book& b) { SetCellText(b, madbase::CompositeCount, c.count); });
        else std::filesystem::remove(Madbase());
        // Only part of the message is given: the count that was refused, or the name of the file
        // that could not be read.
        dialogs.ExpectMessageContaining({c.named, "File Error", Buttons::OK, Icon::Critical, 1},
                                        AnswerOK);
        CompositeRecordsWindow::Open();  // no modal window is expected
        dialogs.Verify();
    }
}

TEST_F(MainWindowTest, CompositeRecordsOpenFromTheCompositesMenu) {
    CompanyFiles files;
    files.flags[37] = "Y";
    WriteCompany(root, files);
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);
    // Set up before the menu item is triggered, since the trigger does not return until the window
    // closes. Clicking Cancel in the steps is what ends it.
    dialogs.ExpectModal("CompData", [](QDialog& window) {
        EXPECT_EQ(TextOf(window, "Label6"), "Record 0 of 0");
        Click(window, "Cancel");
        return window.result();
    });
    w->Item("mnuCompRecords")->trigger();
    dialogs.Verify();
    EXPECT_EQ(dialogs.Modals(), std::vector<std::string>{"CompData"});
}

}  // namespace
}  // namespace corvanel::test
