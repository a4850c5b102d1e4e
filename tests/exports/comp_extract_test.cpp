// The composite extract as the main window runs it: the options window for the group
// Dravel, the default name, the path dialog, the file in the customer's layout.
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

#include "exports/comp_export.h"
#include "exports/comp_fixture.h"
#include "exports/export_dest.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

const std::string kPrnNote = " Note - the file must have a .prn extension";
const std::string kCsvNote = " Note - the file must have a .csv extension";
const std::string kCaption = "Export Composite Extract";
const std::string kSaved = "The composite extract file has been saved as - ";

// The default group, Dravel, is the one that gets the options window, so tests on this class queue
// an answer for it before each run. One set of workbook data serves both layouts, and each layout
// picks out its own lines.
class CompExtractTest : public CompTest {
protected:
    explicit CompExtractTest(std::string group = "Dravel") : CompTest(std::move(group)) {
        SetPeriod("JAN", "January 2026");
        // With N in row 39 the offered name is the text of row 40, giving DLR.prn or DLR.csv. With
        // Y it is built from the site number in row 43 and the period.
        SetSiteSetting(39, "N");
        SetSiteSetting(40, "DLR");
        // This is the cell the options window saves its code to, so 0042 remains there until a
        // test answers with OK.
        SetSiteSetting(34, "0042");
        // The three records cover a code stored as a number, a zero balance that gives no line,
        // and a negative balance.
        WriteNominals({{"10012345", 1234.5, true}, {"200ABC", 0}, {"300XYZ", -20}});
        WithBook(SiteFile("madata.vts"), [](Book& b) {
            using namespace madata;
            b.SetCellNumber(kData, 2405, ma::Code, 2405);
            b.SetCellNumber(kData, 2405, ma::Manual, 12.5);
            b.SetCellNumber(kData, 5, ma::Ledger, 100);
            b.SetCellNumber(kData, 33, sh::Code, 33);
            b.SetCellNumber(kData, 33, sh::Total, 250);
            b.SetCellNumber(kData, 122, ma::Code, 122);
            b.SetCellText(kData, 122, ma::Text, "New car sales");
            b.SetCellText(kData, 122, ma::Text + 1, "SALES");
            b.SetCellNumber(kData, 122, ma::Month, -1500);
            b.SetCellNumber(kData, 122, ma::Total, -4000);
        });
    }
    // The options window answered: OK with these settings, or Cancel.
    void ExpectOptions(const std::string& code, const std::string& digits) {
        // The answer runs later, when the window opens, so it captures copies of the strings: the
        // references passed in may be gone by then.
        dialogs.ExpectModal("CompSet", [=](QDialog& w) {
            SetText(w, "Text1", code);
            SetText(w, "Text2", digits);
            Click(w, "OK");
            return w.result();
        });
    }
    // An empty name stands for the close box. The pointer itself is captured, so pass a string
    // literal or other text that outlives the run.
    void ExpectOptionsClosed(const char* button) {
        dialogs.ExpectModal("CompSet", [=](QDialog& w) {
            if (*button) Click(w, button);
            else w.reject();  // the close box
            return w.result();
        });
    }
    // All five are of type Book, so two of them swapped here would still compile. Keep the order
    // date, data, dbase, param, temp.
    void Run() { CompositeExtract({date, data, dbase, param, temp}); }
    std::string Offered(const std::string& name) const { return OutFolder() + "/" + name; }

    Book date, data, dbase, param, temp;
};

TEST_F(CompExtractTest, DravelGetsTheFixedLayoutWithItsOptions) {
    const std::string path = OutFolder() + "/Extract.PRN";
    ExpectOptions("000417", "3");
    ExpectPath(kCaption, kPrnNote, Offered("DLR.prn"), path);
    dialogs.ExpectMessage({kSaved + path, "File Export", Buttons::OK, Icon::Information}, AnswerOK);
    Run();
    dialogs.Verify();

    // With three digits removed, 10012345 becomes 12345 and 300XYZ becomes XYZ, each filled to 17
    // characters before its amount. The trailer has 2 + 6 + 5 = 13 characters, so four blanks
    // follow it.
    const std::vector<std::string> expected = {
        "AA000417F0126 .17",
        "12345            1234.5",
        "XYZ              -20",
        "2405             12.5",
        "2385             -100",
        "5033             250",
        "XX000417F0126    ",
    };
    EXPECT_EQ(FileLines(path), expected);
    // The options were saved before the extract read them; nothing else was written.
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::SiteCompositeCode.Of(2)), "000417");
    // The extract puts a total formula and codes raised by 5000 into its loaded copy of the data.
    // An empty total and a code still at 33 on disk show that this copy was not saved.
    EXPECT_EQ(CellTextOf(SiteFile("madata.vts"), madata::LedgerTotal), "");
    EXPECT_EQ(CellNumberOf(SiteFile("madata.vts"), madata::ShCell(33, madata::sh::Code)), 33);
    const SessionState& s = Session();
    EXPECT_EQ(s.DealerCompositeCode, "000417");
    EXPECT_EQ(s.DigitsToRemove, 3);
    EXPECT_EQ(s.ExtractPeriod, "0126");
    // The lines also pass through the work book, one to a row from A1.
    EXPECT_EQ(temp.CellText(1, 1, 1), expected.front());
}

class CompExtractGroupTest : public CompExtractTest, public ::testing::WithParamInterface<const char*> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can already
    // choose the group that the base class builds.
    CompExtractGroupTest() : CompExtractTest(GetParam()) {}
};

// The customer Vesk reads the comma-separated layout whatever the group; the options window
// and the dialog's note follow the group.
TEST_P(CompExtractGroupTest, VeskGetsTheCommaSeparatedLayout) {
    const bool dravel = std::string(GetParam()) == "Dravel";
    SetCustomer("Vesk");
    const std::string path = OutFolder() + "/extract.csv";
    // Only Dravel has an options window to answer. For the other group the path dialog is the
    // first window.
    if (dravel) ExpectOptions("0042", "0");
    ExpectPath(kCaption, dravel ? kPrnNote : kCsvNote, Offered("DLR.csv"), path);
    dialogs.ExpectMessage({kSaved + path, "File Export", Buttons::OK, Icon::Information}, AnswerOK);
    Run();
    dialogs.Verify();
    EXPECT_EQ(FileLines(path), std::vector<std::string>{"122,New car sales SALES,-1500,-4000"});
}

INSTANTIATE_TEST_SUITE_P(Groups, CompExtractGroupTest, ::testing::Values("Dravel", "Tolverin"));

TEST_F(CompExtractTest, TheSiteNumberFormNamesByPeriod) {
    struct Case {
        const char* customer;
        const char* name;
    };
    // The name joins the site number 123, the month word JAN, the last two digits of 2026 and a
    // fixed ending. The customer decides only the extension.
    const Case cases[] = {{"", "123JAN26CompositeExtract.prn"}, {"Vesk", "123JAN26CompositeExtract.csv"}};
    SetSiteSetting(39, "Y");
    SetSiteSetting(43, "123");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCustomer(c.customer);
        ExpectOptions("0042", "0");
        // Cancelling is enough here, because the default name is already in the session when the
        // dialog opens.
        ExpectPathCancelled();
        Run();
        dialogs.Verify();
        EXPECT_EQ(Session().DefaultFileName, c.name);
    }
    EXPECT_TRUE(fs::is_empty(OutFolder()));
}

TEST_F(CompExtractTest, NoSiteNumberIsRefusedBeforeTheDialog) {
    SetSiteSetting(39, "Y");
    SetSiteSetting(43, "");
    // The options window comes before the check of the site number. No path dialog is queued,
    // since the refusal must end the run.
    ExpectOptions("555", "1");
    dialogs.ExpectMessage({"You must enter a Site No in [utilities] [settings] before you can export the "
                           "composite extract",
                           "", Buttons::OK, Icon::Information},
                          AnswerOK);
    Run();
    dialogs.Verify();
    // The options window saved all the same.
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::SiteCompositeCode.Of(2)), "555");
    EXPECT_TRUE(fs::is_empty(OutFolder()));
}

TEST_F(CompExtractTest, OnlyTheOptionsCancelStopsTheExtract) {
    // No path dialog is queued for this first run, because Cancel has to end it at once.
    ExpectOptionsClosed("Cancel");
    Run();
    dialogs.Verify();

    ExpectOptionsClosed("");  // the close box: the extract goes on
    ExpectPathCancelled();
    Run();
    dialogs.Verify();
    // Neither way out of the window saved anything, so the code set by the constructor is still
    // there.
    EXPECT_EQ(CellTextOf(CompanyFile("maparam.vts"), maparam::SiteCompositeCode.Of(2)), "0042");
}

TEST_F(CompExtractTest, AFailedSaveIsReported) {
    ExpectOptions("0042", "0");
    // The missing folder makes the save fail after both windows were answered normally, and the
    // saved message must give way to the failure message.
    ExpectPath(kCaption, kPrnNote, Offered("DLR.prn"), OutFolder() + "/missing/x.prn");
    dialogs.ExpectMessage({exports::kExportFailed, exports::kExportTitle, Buttons::OK, Icon::Exclamation},
                          AnswerOK);
    Run();
    dialogs.Verify();
    EXPECT_TRUE(fs::is_empty(OutFolder()));
}

}  // namespace
}  // namespace corvanel::test
