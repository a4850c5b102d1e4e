// The shared steps of every export: the offered name in either form, the refusal without a
// site number, the offered folder, Cancel, and the trapped final write with its messages.
#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "exports/export_dest.h"
#include "exports/export_fixture.h"
#include "platform/book.h"
#include "session/session_state.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
using exports::ExportNaming;

// No test here fills these books itself; what decides the name comes from SetExportSettings and
// SetPeriod, called before the naming step.
class ExportDest : public ExportTest {
protected:
    Book param, date;
};

TEST_F(ExportDest, NamesInEitherForm) {
    struct Case {
        const char* format;
        const char* name;
        const char* siteId;
        ExportNaming naming;
        const char* expected;
    };
    const ExportNaming text{".txt", ".txt"};
    const ExportNaming cons{"ExCons.xlsx", "ExCons.xlsx"};
    const ExportNaming corv{".vts", ".vts"};
    // The function takes over the ending: it receives "007" and its result is the whole name, so
    // no JAN19 is put in.
    const ExportNaming history{"Current.xlsx", "",
                               exports::kSiteNoRefusal,
                               [](const std::string& n) { return n + "Current-19.xlsx"; }};
    // Format "Y" joins site number, month, two-digit year and suffix: 123 + JAN + 19 +
    // ExCons.xlsx. Other formats join the stored name and the suffix. The site number is text, so
    // 007 keeps its zeros.
    const Case cases[] = {
        {"Y", "DEALER", "123", text, "123JAN19.txt"},
        {"Y", "DEALER", "123", corv, "123JAN19.vts"},
        {"Y", "DEALER", "123", cons, "123JAN19ExCons.xlsx"},
        {"Y", "DEALER", "007", history, "007Current-19.xlsx"},
        {"y", "DEALER", "", text, "DEALER.txt"},   // only "Y" selects the site-number form
        {"", "DEALER", "123", cons, "DEALERExCons.xlsx"},
        {"N", "", "", corv, ".vts"},               // no name: the bare suffix
        {"N", "a\\b/c", "", text, "a-b-c.txt"},    // a stored separator cannot change folder
    };
    SetPeriod("JAN", "January 2019");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + "|" + c.name + "|" + c.expected);
        SetExportSettings({c.format, c.name, c.siteId, "c:\\exports"});
        // Cleared so that a name left by the case before cannot satisfy the check.
        Session().DefaultFileName.clear();
        EXPECT_TRUE(exports::NameExport(param, date, c.naming));
        EXPECT_EQ(Session().DefaultFileName, c.expected);
        if (std::string(c.format) == "Y") {
            EXPECT_EQ(Session().MonthName, "JAN");
            EXPECT_EQ(Session().YearText, "19");
        }
    }
}

// The period is set and only the site number is empty, so the refusal can have no other cause. Its
// text is the one handed over in the naming, and the false result tells the caller to stop.
TEST_F(ExportDest, SiteNumberFormWithoutNumberIsRefused) {
    const std::string refusal = "You must enter a Site No in [utilities] [settings] before you can export the text file";
    SetPeriod("FEB", "February 2020");
    SetExportSettings({"Y", "DEALER", "", OutFolder()});
    dialogs.ExpectMessage({refusal, "", Buttons::OK, Icon::Information}, AnswerOK);
    EXPECT_FALSE(exports::NameExport(param, date, {".txt", ".txt", refusal}));
    dialogs.Verify();
}

TEST_F(ExportDest, OffersTheSiteFolderInTheDialog) {
    struct Case {
        std::string stored, offered;
    };
    const std::string out = OutFolder();
    const Case cases[] = {
        {out, out + "/DEALER.txt"},
        {out + "/", out + "/DEALER.txt"},   // a stored trailing separator gives no second one
        {"", "/DEALER.txt"},                // no folder: the root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetExportSettings({"N", "DEALER", "", c.stored});
        // PickExportPath offers the folder and name prepared by this call, so the order matters
        // and a failure here ends the test.
        ASSERT_TRUE(exports::NameExport(param, date, {".txt", ".txt"}));
        // The answer differs from every offered name, which shows that the result is the path
        // picked and not the one offered.
        ExpectPath(out + "/x.txt", "Export Text File", c.offered);
        const auto file = exports::PickExportPath(PathPickerMode::ExportTextFile);
        dialogs.Verify();
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->picked, out + "/x.txt");
    }
}

// A path is typed before the dialog is left, so both ways out must discard real input: no path is
// returned, the session does not take it, and no file appears.
TEST_F(ExportDest, CancelAndTheCloseBoxStop) {
    const std::string typed = OutFolder() + "/typed.vts";
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        exports::NameFixedExport(param, "conshead.vts");
        dialogs.ExpectModal("FindPath", [=](QDialog& p) {
            SetText(p, "Text1", typed);
            if (closeBox) p.reject();
            else Click(p, "Cancel");
            return p.result();
        });
        EXPECT_FALSE(exports::PickExportPath(PathPickerMode::ExportHeadings).has_value());
        dialogs.Verify();
        EXPECT_NE(Session().PickedPath, typed);
        EXPECT_FALSE(fs::exists(typed));
    }
}

// The user picks mahead.vts in the site's own folder. The choice must be turned down with a
// message and no path returned, so that no writer gets to run; the unchanged size shows the
// workbook was not emptied.
TEST_F(ExportDest, RefusesToWriteOverTheSitesOwnWorkbook) {
    const std::string own = SitePath("mahead.vts");
    const std::uintmax_t size = fs::file_size(own);
    exports::NameFixedExport(param, "mahead.vts");
    ExpectPath(own);
    dialogs.ExpectMessageContaining({"is one of the program's own workbooks", exports::kExportTitle,
                                     Buttons::OK, Icon::Exclamation},
                                    AnswerOK);
    EXPECT_FALSE(exports::PickExportPath(PathPickerMode::ExportHeadings).has_value());
    dialogs.Verify();
    EXPECT_EQ(fs::file_size(own), size);
}

TEST_F(ExportDest, FinalWriteReportsSuccessInLowerCaseOrTheFailure) {
    const std::string good = OutFolder() + "/Dealer.TXT";
    const std::string missing = OutFolder() + "/NoSuchFolder/Dealer.txt";
    // An ofstream that fails to open does not throw by default, so the writer throws itself.
    // FinishExport has to catch that, show the failure message and return false.
    auto write = [](const std::string& path) {
        std::ofstream out(path);
        if (!out) throw std::runtime_error("cannot open " + path);
        out << "x\n";
    };
    ExpectSaved("The Group text file has been saved as - ", good);
    EXPECT_TRUE(exports::FinishExport({good, good}, write, "The Group text file has been saved as - ", false));
    dialogs.Verify();
    EXPECT_TRUE(fs::exists(good));  // the file keeps the name as typed

    // Opening a file for output does not create its folder, so the write fails; the success text
    // is then not shown, and the folder must still be absent afterwards.
    ExpectFailed();
    EXPECT_FALSE(exports::FinishExport({missing, missing}, write, "unused", false));
    dialogs.Verify();
    EXPECT_FALSE(fs::exists(OutFolder() + "/NoSuchFolder"));
}

}  // namespace
}  // namespace corvanel::test
