// A new accountant's first month on the demo, through the menus and with every default as
// installed: back up, restore, export to Excel and close the month, each into real folders
// of this machine, and every PDF says where it went.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/register_commands.h"
#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "periodend/restore_options.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/printers.h"
#include "session/main_window.h"
#include "session/program_end.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "support/answer_first.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/screen_check.h"
#include "workbooks/macomp.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// A user who accepts what each window offers: Yes and OK to every question, the offered
// folder and file names, every archive of a restore; notes each window shown among the
// messages.
class AcceptDefaults : public AnswerFirst {
public:
    AcceptDefaults() : AnswerFirst(true) {}
    std::vector<std::string> cut;  // what the message boxes shown did not show whole
    int Message(const MessageInfo& info) override {
        for (const std::string& f : MessageBoxFaults(info)) cut.push_back(f);
        return AnswerFirst::Message(info);
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string& text) override {
        return text;
    }
    int ShowModal(QDialog& w) override {
        shown.push_back("window " + w.objectName().toStdString());
        const int result = AnswerFirst::ShowModal(w);
        if (auto* restore = dynamic_cast<RestoreWindow*>(&w))
            shown.push_back(restore->Result() == RestoreResult::Restored ? "restore committed" : "restore stopped");
        return result;
    }
};

class FirstMonthTest : public RootTest {
protected:
    FirstMonthTest() {
        SetProgramEndHandler([](int) {});
        company_ = WriteSampleCompany(root.Folder(), DemoCompany());
        root.Enter();
        Book param;
        param.ReadFile(company_ + "maparam.vts");
        TakeCompanySettings(param, company_);
        SessionState& s = Session();
        s.RootFolder = root.Folder();
        s.CompanyFolder = "co1\\";  // as company selection leaves it: the register's folder text
        s.CompanyNumber = 1;
        s.CompanyAccess = AccessLevel::Full;
        s.SystemAccess = true;
        s.RevisionNumber = CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber);
        SetPdfPrinterDefault(true);
        SetPdfPrinterFolder(root.Folder());
        SetDialogs(&user);
    }
    ~FirstMonthTest() override {
        SetDialogs(&dialogs);
        CloseMainWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetPdfPrinterFolder("");
        SetPdfPrinterDefault(false);
        SetProgramEndHandler(nullptr);
    }
    void Run(Corvanel& main, const char* item) {
        user.shown.clear();
        QAction* action = main.Item(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QApplication::processEvents();
    }
    static std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        return names;
    }
    static std::vector<std::string> PdfsIn(const std::string& folder) {
        std::vector<std::string> pdfs;
        for (const std::string& name : FilesIn(folder))
            if (fs::path(name).extension() == ".pdf") pdfs.push_back(name);
        return pdfs;
    }
    AcceptDefaults user;
    std::string company_;
};

TEST_F(FirstMonthTest, DefaultsAreRealFoldersOfThisMachine) {
    // Stored relative to the root, with '/', and made with the company.
    EXPECT_EQ(CellTextOf(company_ + "maparam.vts", maparam::BackupFolder), "backups/");
    EXPECT_EQ(CellTextOf(company_ + "maparam.vts", maparam::SiteExportFolder.Of(1)), "co1/exports/site1/");
    EXPECT_EQ(CellTextOf(company_ + "maparam.vts", maparam::SiteExportFolder.Of(2)), "co1/exports/site2/");
    EXPECT_EQ(CellTextOf(company_ + "maparam.vts", maparam::ImportFile), "co1/sage-trial-balance.csv");
    for (const char* folder : {"backups", "co1/exports/site1", "co1/exports/site2"})
        EXPECT_TRUE(fs::is_directory(root.File(folder))) << folder;
}

TEST_F(FirstMonthTest, GenerateBackupRestoreExportAndMonthEndWorkWithTheDefaults) {
    ASSERT_TRUE(OpenMainWindow());
    Corvanel* main = MainWindow();
    ASSERT_NE(main, nullptr);

    Run(*main, "mnuGenerate");
    ASSERT_TRUE(user.Saw("Accounts Successfully Generated")) << user.All();

    Run(*main, "mnuBackup");
    ASSERT_TRUE(user.Saw("Backup is complete")) << user.All();
    const std::vector<std::string> archives = FilesIn(root.File("backups"));
    EXPECT_EQ(archives.size(), 2u) << user.All();

    Run(*main, "mnuRestore");
    EXPECT_FALSE(user.Saw("Drive Error")) << user.All();
    EXPECT_TRUE(user.Saw("window RestoreOptions")) << user.All();
    EXPECT_TRUE(user.Saw("restore committed")) << user.All();
    // The restore with its default ticks keeps this machine's folders.
    EXPECT_EQ(CellTextOf(company_ + "maparam.vts", maparam::BackupFolder), "backups/");

    Run(*main, "mnuExportExcelFormatted");
    const std::vector<std::string> exported = FilesIn(root.File("co1/exports/site1"));
    ASSERT_EQ(exported.size(), 1u) << user.All();
    EXPECT_EQ(exported[0], "site1.xlsx") << user.All();

    const std::vector<std::string> pdfsBefore = PdfsIn(root.Folder());
    const double period = CellNumberOf(company_ + "madate.vts", madate::CurrentPeriod);
    Run(*main, "mnuMonthEnd");
    EXPECT_EQ(CellNumberOf(company_ + "madate.vts", madate::CurrentPeriod), period + 1) << user.All();
    // Its compulsory backup went to the default folder too.
    EXPECT_TRUE(user.Saw("Backup is complete - your backup files have been copied to - backups/")) << user.All();
    // Every message of the month showed its whole text, the backup's long one too.
    EXPECT_TRUE(user.cut.empty()) << Lines(user.cut);
    // The status bar names every PDF the month end wrote, over nothing else.
    const std::vector<std::string> pdfs = PdfsIn(root.Folder());
    EXPECT_GE(pdfs.size(), pdfsBefore.size() + 2) << user.All();
    const std::string notice = main->PdfNotice->text().toStdString();
    for (const std::string& pdf : pdfs) {
        if (std::find(pdfsBefore.begin(), pdfsBefore.end(), pdf) == pdfsBefore.end()) {
            EXPECT_NE(notice.find(root.File(pdf)), std::string::npos) << pdf << " is not in \"" << notice << "\"";
        }
    }
    EXPECT_TRUE(main->PdfNotice->isVisible());
    const std::vector<std::string> faults = ScreenFaults(*main);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST_F(FirstMonthTest, APrintToThePdfPrinterSaysWhereTheFileWent) {
    ASSERT_TRUE(OpenMainWindow());
    Corvanel* main = MainWindow();
    ASSERT_NE(main, nullptr);
    Run(*main, "mnuGenerate");
    Run(*main, "mnuPrintValControls");
    const std::vector<std::string> pdfs = PdfsIn(root.Folder());
    ASSERT_EQ(pdfs.size(), 1u) << user.All();
    const std::string notice = main->PdfNotice->text().toStdString();
    EXPECT_NE(notice.find(root.File(pdfs[0])), std::string::npos) << notice;
    // In a place of its own: the company and period come back when it has been read.
    const std::vector<std::string> faults = ScreenFaults(*main);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

}  // namespace
}  // namespace corvanel::test
