// The composite extract options window: the site's dealer composite code and digits, saved
// by OK only.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>
#include <string>

#include "exports/comp_fixture.h"
#include "exports/comp_set.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// Drives the composite extract options window against the second site's column of maparam.vts,
// where row 34 holds the code and row 35 the digits. The tests put the settings on disk, open the
// window, type and click, then read the workbook again, so they judge what was saved rather than
// what the window holds. The window reads its settings while it is constructed, so the workbook
// has to be prepared first.
constexpr int kCodeRow = 34, kDigitsRow = 35;

class CompSetTest : public CompTest {
protected:
    std::string Param() const { return CompanyFile("maparam.vts"); }
    std::string Stored(int row) const { return CellTextOf(Param(), 1, row, maparam::SiteColumn(2)); }
};

TEST_F(CompSetTest, ShowsTheSitesSettings) {
    struct Case {
        const char* code;
        const char* digits;  // as stored; "" = empty cell
        const char* shownDigits;
    };
    // The leading zeros of 000417 must survive, an empty digits cell is shown as 0, and a stored
    // 2.5 is shown unrounded.
    const Case cases[] = {{"000417", "3", "3"}, {"", "", "0"}, {"D9", "2.5", "2.5"}};
    for (const Case& c : cases) {
        SetSiteSetting(kCodeRow, c.code);
        WithBook(Param(), [&](Book& b) {
            if (*c.digits) b.SetCellEntry(1, kDigitsRow, maparam::SiteColumn(2), c.digits);
            else b.ClearCell(1, kDigitsRow, maparam::SiteColumn(2));
        });
        CompositeExtractOptionsWindow w;
        ASSERT_TRUE(w.Loaded());
        EXPECT_EQ(w.windowTitle().toStdString(), "Composite Extract Options");
        EXPECT_EQ(TextOf(w, "Text1"), c.code);
        EXPECT_EQ(TextOf(w, "Text2"), c.shownDigits) << c.digits;
        EXPECT_EQ(TextOf(w, "Label2"), "No of leading digits to remove from nominal code");
    }
}

TEST_F(CompSetTest, OkSavesTheCodeAsTextAndTheDigitsAsANumber) {
    struct Case {
        const char* code;
        const char* digits;
        double stored;
    };
    // Spaces around the digits are dropped, so " 4 " is stored as 4, and empty digits are stored
    // as 0. The space inside "D 9" belongs to the code and stays.
    const Case cases[] = {{"000417", "3", 3}, {"", "0", 0}, {"D 9", " 4 ", 4}, {"7", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CompositeExtractOptionsWindow w;
        SetText(w, "Text1", c.code);
        SetText(w, "Text2", c.digits);
        Click(w, "OK");
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(w.Cancelled());
        EXPECT_EQ(Stored(kCodeRow), c.code);
        Book param;
        param.ReadFile(Param());
        // Read as a typed value, because as cell text a stored number and a stored "3" would look
        // alike.
        const Value digits = param.CellValue(1, kDigitsRow, maparam::SiteColumn(2));
        EXPECT_TRUE(digits.IsNumber());
        EXPECT_EQ(digits.number, c.stored);
        // Only the site's own column changes.
        EXPECT_EQ(param.CellText(1, kCodeRow, maparam::SiteColumn(1)), "");
    }
}

TEST_F(CompSetTest, DigitsThatAreNoNumberOfZeroOrMoreAreRefused) {
    SetSiteSetting(kCodeRow, "111");
    // "3x" begins with a valid number, so reading just its leading part would let it through. The
    // code 222 typed beside it is acceptable by itself, yet must not be saved either.
    for (const char* typed : {"two", "-1", "3x"}) {
        SCOPED_TRACE(typed);
        CompositeExtractOptionsWindow w;
        SetText(w, "Text1", "222");
        SetText(w, "Text2", typed);
        dialogs.ExpectMessage({"The number of leading digits to remove must be a number of 0 or more",
                               "Composite Extract Options", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        Click(w, "OK");
        dialogs.Verify();
        EXPECT_EQ(w.result(), 0) << "the window stays open";
        EXPECT_EQ(Stored(kCodeRow), "111");
    }
}

TEST_F(CompSetTest, CancelAndTheCloseBoxSaveNothing) {
    SetSiteSetting(kCodeRow, "111");
    {
        CompositeExtractOptionsWindow w;
        SetText(w, "Text1", "999");
        Click(w, "Cancel");
        EXPECT_TRUE(w.Cancelled());
    }
    {
        CompositeExtractOptionsWindow w;
        SetText(w, "Text1", "999");
        w.reject();  // the close box
        // Cancelled() tells the Cancel button from the close box: both leave the workbook alone,
        // but the close box does not set it.
        EXPECT_FALSE(w.Cancelled());
    }
    EXPECT_EQ(Stored(kCodeRow), "111");
}

TEST_F(CompSetTest, AnUnreadableParameterWorkbookIsReported) {
    std::filesystem::remove(Param());
    // Queued before the window is made, since the message comes up during construction.
    dialogs.ExpectMessageContaining({"The composite extract options could not be read: ",
                                     "Composite Extract Options", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    CompositeExtractOptionsWindow w;
    EXPECT_FALSE(w.Loaded());
}

}  // namespace
}  // namespace corvanel::test
