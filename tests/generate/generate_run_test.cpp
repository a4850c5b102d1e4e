// The run's frame: the confirmation, the endings and what each leaves on disk and in the
// session, the site loop with hand-on between sites, and the backup copies.
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generate/generate_fixture.h"
#include "generate/generate_run.h"
#include "workbooks/madate.h"

namespace corvanel::test {
namespace {

constexpr char kTitle[] = "Generate Management Accounts";

class RunTest : public GenerateTest {
protected:
    RunTest() {
        WriteSimpleParserBook();
        Session().SystemCode = "X";  // code and balance, tab-separated: the lines written here
        SessionState& s = Session();
        s.SiteFolder = "where the user was/";
        s.SiteName = "where the user was";
        Book date;
        date.ReadFile(companyFolder + "madate.vts");
        period = CellText(date, madate::PeriodCaption);
    }
    void ExpectConfirmation(int answer) {
        dialogs.ExpectMessage({"Generate accounts for month ending - " + period + " ?", kTitle,
                               Buttons::OKCancel, Icon::Exclamation, 2},
                              answer);
    }
    void ExpectAborted(const std::string& extra = "") {
        dialogs.ExpectMessage({"Accounts Generation Aborted" + extra, kTitle, Buttons::OK,
                               Icon::Exclamation, 1},
                              AnswerOK);
    }
    // The fixed text, then the cause on a second line.
    void ExpectImportError(const std::string& cause) {
        dialogs.ExpectMessageContaining({"Import of file " + tbPath +
                                             " was unsuccessful! Please check path of import file in "
                                             "[utilities] [settings]\n" + cause,
                                         "Import Error", Buttons::OK, Icon::Exclamation, 1},
                                        AnswerOK);
    }
    // The session and the busy state as every ending leaves them.
    void ExpectCommonExit() const {
        const SessionState& s = Session();
        EXPECT_EQ(s.SiteFolder, "where the user was/");
        EXPECT_EQ(s.SiteName, "where the user was");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    std::string ImportTxt() const { return companyFolder + "import.txt"; }
    std::string period;
};

TEST_F(RunTest, CancelAtTheConfirmationWritesNothing) {
    const std::string param = Bytes(companyFolder + "maparam.vts");
    WriteTrialBalance("4000\t5\n");
    ExpectConfirmation(AnswerCancel);
    ExpectAborted();
    GenerateAccounts(books.run);
    dialogs.Verify();
    ExpectCommonExit();
    EXPECT_FALSE(std::filesystem::exists(ImportTxt()));
    EXPECT_EQ(Bytes(companyFolder + "maparam.vts"), param);
    const SessionState& s = Session();
    EXPECT_EQ(s.ImportFilePath, tbPath);
    EXPECT_EQ(s.SiteRowCount, 1);
    EXPECT_EQ(s.Answer, AnswerOK);
}

TEST_F(RunTest, MissingTrialBalanceEndsInTheErrorEnding) {
    std::ofstream(ImportTxt()) << "last month\n";
    ExpectConfirmation(AnswerOK);
    ExpectImportError(tbPath + ": cannot be opened");
    ExpectAborted();
    GenerateAccounts(books.run);
    dialogs.Verify();
    ExpectCommonExit();
    EXPECT_EQ(Bytes(ImportTxt()), "last month\n");
}

TEST_F(RunTest, WithoutErrorTrappingTheFailureIsNotTurnedIntoTheRunsMessages) {
    Session().ErrorTrapping = false;
    ExpectConfirmation(AnswerOK);
    EXPECT_THROW(GenerateAccounts(books.run), std::exception);
    dialogs.Verify();
    ExpectCommonExit();
}

TEST_F(RunTest, CancelAtTheBalanceCheckAbortsAfterImportTxt) {
    const std::string madbase = Bytes(SiteFile(1, "madbase.vts"));
    WriteTrialBalance("4000\t5\n");
    ExpectConfirmation(AnswerOK);
    dialogs.ExpectMessageContaining({"Trial balance totals to £  5 click OK", "Trial Balance Error",
                                     Buttons::OKCancel, Icon::Exclamation, 2},
                                    AnswerCancel);
    ExpectAborted();
    GenerateAccounts(books.run);
    dialogs.Verify();
    ExpectCommonExit();
    EXPECT_EQ(Bytes(ImportTxt()), "4000\t5\n");
    EXPECT_EQ(Bytes(SiteFile(1, "madbase.vts")), madbase);
}

// The copy is written while the parse goes on: its failure still ends the run as an import
// error, before the balance question and before any site is written.
TEST_F(RunTest, ImportTxtThatCannotBeWrittenEndsInTheErrorEnding) {
    const std::string madbase = Bytes(SiteFile(1, "madbase.vts"));
    std::filesystem::create_directory(ImportTxt());  // no file can replace it
    WriteTrialBalance("4000\t5\n");
    ExpectConfirmation(AnswerOK);
    ExpectImportError(ImportTxt() + ": is a folder");
    ExpectAborted();
    GenerateAccounts(books.run);
    dialogs.Verify();
    ExpectCommonExit();
    EXPECT_TRUE(std::filesystem::is_directory(ImportTxt()));
    EXPECT_EQ(Bytes(SiteFile(1, "madbase.vts")), madbase);
}

TEST_F(RunTest, UnreadableSettingsStopTheRunBeforeItAsks) {
    const std::string param = companyFolder + "maparam.vts";
    std::filesystem::remove(param);
    std::filesystem::create_directory(param);  // no reader can open it
    dialogs.ExpectMessageContaining(
        {"The company's settings could not be read", kTitle, Buttons::OK, Icon::Exclamation, 1},
        AnswerOK);
    GenerateAccounts(books.run);
    dialogs.Verify();
    EXPECT_EQ(Session().SiteFolder, "where the user was/");
    // A company folder that has gone: the company lock cannot be taken, and the run stops.
    Session().CompanyFolder = companyFolder + "gone/";
    dialogs.ExpectMessageContaining({"Generate cannot start - The lock file " + companyFolder +
                                         "gone/corvanel.lock cannot be opened",
                                     kTitle, Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    GenerateAccounts(books.run);
    dialogs.Verify();
    EXPECT_EQ(Session().SiteFolder, "where the user was/");
}

}  // namespace
}  // namespace corvanel::test
