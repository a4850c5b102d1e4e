// The code picker: what each mode offers (and leaves out), what a pick hands back, and the
// cancel word.
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "platform/book.h"
#include "session/code_picker.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"

namespace corvanel {
namespace {

using test::Click;
using test::TextOf;

// Checks the code picker against small workbooks written for the purpose. A test writes the
// headings or the composites into a temporary site folder, constructs the window in one of its
// modes, compares the lists it filled and then clicks a button. The pick comes back through the
// shared session, which also tells the window where the site's books are, so the books and the
// session must be ready before the window is constructed. The entry, code and description lists
// run in parallel, one row of each for a code.
std::vector<std::string> Items(const QListWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i)->text().toStdString());
    return out;
}

// A site folder whose headings hold our own lines only (the template's would drown them),
// and whose madbase.vts holds only composites.
class CodePickerTest : public ::testing::Test {
protected:
    CodePickerTest() {
        ResetSession();
        // File names are appended to this directly, so it has to end in a slash.
        site = folder.path().toStdString() + "/";
        Session().SiteFolder = site;
        Book b;
        b.NewBook();
        b.WriteFile(site + "madbase.vts", FileType::Workbook);
    }

    // One heading line to write. Its row and its code are given separately, so a line can stand
    // without a code. An empty string or a zero means that the cell is left blank. The section is
    // the row of the line whose text serves as the title: section 4 on row 5 puts the text of row
    // 4 in front of the entry.
    struct Line {
        int row;
        const char* text;
        const char* second;
        double code;
        const char* flag;    // the flag column (D)
        const char* used;    // the use column (E)
        int section;         // the section column, H (MA) or F (SH)
    };

    void WriteHeadings(const std::vector<Line>& maLines, const std::vector<Line>& shLines) {
        Book b;
        b.NewBook();
        // The sheet's own number serves as the count, which makes the book just long enough to
        // hold the schedules sheet.
        b.SetSheetCount(mahead::kSchedules);
        for (const Line& l : maLines) Put(b, mahead::kLines, l, mahead::ma_col::Section);
        for (const Line& l : shLines) Put(b, mahead::kSchedules, l, mahead::sh_col::Section);
        b.WriteFile(site + "mahead.vts", FileType::Workbook);
    }

    // The count goes into its own cell and need not match the number of rows written, so a test
    // can put rows past the count.
    void WriteComposites(const std::string& count, const std::vector<std::pair<std::string, std::string>>& c) {
        test::WithBook(site + "madbase.vts", [&](Book& b) {
            SetCellText(b, madbase::CompositeCount, count);
            int row = madbase::kFirstListRow;
            for (const auto& [code, text] : c) {
                b.SetCellText(madbase::kLists, row, madbase::kBmCodeCol, code);
                // The row moves on only here, after the code has gone into the same row.
                b.SetCellText(madbase::kLists, row++, madbase::kBmDescCol, text);
            }
        });
    }

    // The MA and SH line columns agree but for the section's.
    static void Put(Book& b, int sheet, const Line& l, int sectionCol) {
        namespace col = mahead::ma_col;
        // Blank fields are skipped so that their cells stay empty, as in a line nobody filled in,
        // and do not hold an empty text or a zero.
        if (*l.text) b.SetCellText(sheet, l.row, col::Text, l.text);
        if (*l.second) b.SetCellText(sheet, l.row, col::Second, l.second);
        if (l.code) b.SetCellNumber(sheet, l.row, col::Code, l.code);
        if (*l.flag) b.SetCellText(sheet, l.row, col::Flag, l.flag);
        if (*l.used) b.SetCellText(sheet, l.row, col::Used, l.used);
        if (l.section) b.SetCellNumber(sheet, l.row, sectionCol, l.section);
    }

    QTemporaryDir folder;
    test::ScriptedDialogs dialogs;
    std::string site;
};

TEST_F(CodePickerTest, MaModeOffersUsableLinesWithSectionAndDescription) {
    WriteHeadings(
        {
            {4, "ADMINISTRATION", "", 0, "", "", 4},
            {5, "SALARIES", "", 5, "", "", 4},
            {6, "TOTAL", "", 6, "Hidden", "", 4},          // hidden
            {7, "UNUSED", "", 7, "", "Not Used", 4},       // not used
            {8, "NO CODE", "", 0, "", "", 4},              // code 0
            {9, "RENT", "SALES", 9, "hidden", "not used", 4},  // other case: offered
            {10, "", "CONTINUED", 10, "Space", "", 4},     // text from the row above
            {3160, "LAST", "", 3160, "", "", 0},           // no section row
            {3161, "BEYOND", "", 3161, "", "", 4},
        },
        {});
    CodePickerWindow w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Select MA Code");
    // Row 9 shows how an entry is built: its code 9, the text of its section row 4, then its own
    // two texts joined by a space. With no second text that joining space stays at the end, as in
    // "SALARIES ". Row 10 has no first text and takes RENT from row 9. Row 3160 has no section, so
    // its title is empty and two spaces meet between the dashes. Row 3161 lies past the last row
    // scanned.
    EXPECT_EQ(Items(*w.entryList_), (std::vector<std::string>{
                                        "5 - ADMINISTRATION - SALARIES ",
                                        "9 - ADMINISTRATION - RENT SALES",
                                        "10 - ADMINISTRATION - RENT CONTINUED",
                                        "3160 -  - LAST ",
                                    }));
    EXPECT_EQ(Items(*w.codeList_), (std::vector<std::string>{"5", "9", "10", "3160"}));
    EXPECT_EQ(Items(*w.descriptionList_),
              (std::vector<std::string>{"SALARIES ", "RENT SALES", "RENT CONTINUED", "LAST "}));
}

TEST_F(CodePickerTest, ShModeSkipsNotUsedButNotHidden) {
    const std::vector<Line> sh = {
        {3, "NEW STOCK", "", 0, "", "Used", 3},
        {5, "BROUGHT FORWARD", "", 5, "Hidden", "Used", 3},
        {6, "ADDITIONS", "", 6, "", "Not Used", 3},
        {3600, "LAST", "", 3600, "", "", 3},
        {3601, "ANALYSIS", "", 3601, "", "", 3},
    };
    WriteHeadings({}, sh);
    CodePickerWindow w(nullptr, CodeList::ShCodes);
    EXPECT_EQ(w.windowTitle().toStdString(), "Select SH Code");
    // Row 5 is marked Hidden and still offered, while row 6 is left out as Not Used. Row 3600 is
    // the last one scanned, so 3601 is missing.
    EXPECT_EQ(Items(*w.entryList_), (std::vector<std::string>{"5 - NEW STOCK - BROUGHT FORWARD ",
                                                              "3600 - NEW STOCK - LAST "}));
}

TEST_F(CodePickerTest, VehicleScheduleModeScansOnlyItsSectionsAndHandsBackTheTitle) {
    WriteHeadings({}, {
                          {5, "ELSEWHERE", "", 5, "", "", 0},
                          {1894, "NEW CAR STOCK", "", 0, "", "Used", 1894},
                          {1895, "DEMONSTRATORS", "", 1895, "", "Used", 1894},
                          {2519, "LAST VEHICLE LINE", "", 2519, "", "Used", 1894},
                          {2520, "OUTSIDE", "", 2520, "", "Used", 1894},
                      });
    const SessionState& s = Session();
    CodePickerWindow w(nullptr, CodeList::VehicleSchedules);
    // Rows 5 and 2520 fall outside the scanned range although both have a code. Row 1894 is inside
    // it but has code 0, so it serves as the title and not as an entry.
    ASSERT_EQ(Items(*w.codeList_), (std::vector<std::string>{"1895", "2519"}));
    w.entryList_->setCurrentRow(0);
    Click(w, "AddCode");
    EXPECT_EQ(s.PickedCode, "1895");
    // This mode puts the section title in front of the description; the MA mode hands back the
    // description alone.
    EXPECT_EQ(s.PickedCodeText, "NEW CAR STOCK - DEMONSTRATORS ");
    EXPECT_TRUE(w.Picked());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(CodePickerTest, VehicleScheduleTextIsCutAtOneHundredCharacters) {
    const std::string longText(150, 'X');
    WriteHeadings({}, {{1894, "T", "", 0, "", "", 1894},
                       {1895, longText.c_str(), "", 1895, "", "", 1894}});
    CodePickerWindow w(nullptr, CodeList::VehicleSchedules);
    w.entryList_->setCurrentRow(0);
    Click(w, "AddCode");
    // The title and its dash, "T - ", take 4 of the 100 characters, which leaves room for 96 of
    // the 150.
    EXPECT_EQ(Session().PickedCodeText, "T - " + std::string(96, 'X'));
}

TEST_F(CodePickerTest, BmModeListsTheCountedCompositesWithTheirTextAsStored) {
    struct Case {
        const char* count;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"0", {}},
        {"2", {"007", "ABC"}},
        {"3", {"007", "ABC", "12"}},
    };
    WriteHeadings({}, {});
    for (const Case& c : cases) {
        // The same four rows are written for each case, so the count alone decides what is listed:
        // with 2 it is 007 and ABC. The codes are stored as text, which keeps the zeros of 007.
        WriteComposites(c.count, {{"007", "SEVEN"}, {"ABC", "LETTERS"}, {"12", "TWELVE"}, {"99", "PAST THE COUNT"}});
        CodePickerWindow w(nullptr, CodeList::BmCodes);
        EXPECT_EQ(w.windowTitle().toStdString(), "Select BM Composite Code");
        EXPECT_EQ(Items(*w.codeList_), c.codes) << "AI1 " << c.count;
    }
    // The book still holds the last case here, a count of 3, so there is a first entry to pick.
    CodePickerWindow w(nullptr, CodeList::BmCodes);
    EXPECT_EQ(Items(*w.entryList_).front(), "007 - SEVEN");
    w.entryList_->setCurrentRow(0);
    Click(w, "AddCode");
    EXPECT_EQ(Session().PickedCode, "007");
    EXPECT_EQ(Session().PickedCodeText, "SEVEN");
}

TEST_F(CodePickerTest, DoubleClickPicksAsAddDoes) {
    WriteHeadings({{4, "ADMIN", "", 0, "", "", 4}, {5, "SALARIES", "", 5, "", "", 4},
                   {6, "PENSIONS", "", 6, "", "", 4}},
                  {});
    CodePickerWindow w;
    // Emitting the signal by hand does not move the current row as a real double click would, so
    // the row is set first.
    w.entryList_->setCurrentRow(1);
    emit w.entryList_->itemDoubleClicked(w.entryList_->item(1));
    EXPECT_EQ(Session().PickedCode, "6");
    EXPECT_EQ(Session().PickedCodeText, "PENSIONS ");
    // The other two lists have followed the entry list's row, which keeps the three in step.
    EXPECT_EQ(w.codeList_->currentRow(), 1);
    EXPECT_EQ(w.descriptionList_->currentRow(), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(CodePickerTest, AddWithNothingSelectedHandsBackEmptyCode) {
    WriteHeadings({{5, "SALARIES", "", 5, "", "", 0}}, {});
    // Old values are put in first, so the empty strings below must come from the Add click and not
    // from a fresh session.
    Session().PickedCode = "old";
    Session().PickedCodeText = "old text";
    CodePickerWindow w;
    Click(w, "AddCode");
    EXPECT_EQ(Session().PickedCode, "");
    EXPECT_EQ(Session().PickedCodeText, "");
}

TEST_F(CodePickerTest, CancelAndCloseBoxAbortAndKeepThePreviousPick) {
    WriteHeadings({{5, "SALARIES", "", 5, "", "", 0}}, {});
    for (bool closeBox : {false, true}) {
        SessionState& s = Session();
        s.PickedCode = "42";
        s.PickedCodeText = "EARLIER";
        CodePickerWindow w;
        // A row is selected so that the earlier pick survives because of the cancel and not for
        // want of a selection.
        w.entryList_->setCurrentRow(0);
        // QDialog ends in reject() when its close box is used, so calling it stands for that
        // click.
        if (closeBox) w.reject();
        else Click(w, "Command1");
        EXPECT_FALSE(w.Picked()) << (closeBox ? "close box" : "Cancel");
        EXPECT_EQ(s.PickedCode, "42");
        EXPECT_EQ(s.PickedCodeText, "EARLIER");
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
}

TEST_F(CodePickerTest, UnreadableHeadingsSayWhyAndOfferNothing) {
    std::filesystem::remove(site + "mahead.vts");
    // The books are read while the window is being constructed, so the answer to the message has
    // to be scripted before that.
    dialogs.ExpectMessageContaining({"mahead.vts", "File Error", Buttons::OK, Icon::Critical, 1},
                                    AnswerOK);
    CodePickerWindow w;
    EXPECT_EQ(w.entryList_->count(), 0);
}

TEST_F(CodePickerTest, ControlsAndCaptions) {
    WriteHeadings({}, {});
    CodePickerWindow w;
    EXPECT_EQ(TextOf(w, "Label1"), "Select Code:");
    EXPECT_EQ(TextOf(w, "AddCode"), "<< Add");
    EXPECT_EQ(TextOf(w, "Command1"), "Cancel");
    // The window is never shown here, so isVisible() would be false for any control. isVisibleTo()
    // tells whether the list would appear once the window does.
    EXPECT_FALSE(w.codeList_->isVisibleTo(&w));
    EXPECT_FALSE(w.descriptionList_->isVisibleTo(&w));
}

}  // namespace
}  // namespace corvanel
