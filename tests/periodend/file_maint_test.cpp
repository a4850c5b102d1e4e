// File maintenance: the categories and each maintenance option.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "periodend/file_maint.h"
#include "support/named_cells.h"
#include "support/widgets.h"
#include "tests/periodend/backup_fixture.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using madbase::Record;
namespace rec = madbase::rec;

namespace fs = std::filesystem;

// Binary mode keeps the comparison exact to the byte. A file that cannot be opened reads as an
// empty string and raises no failure here.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test starts with the window already open under a system-level logon. A test queues the
// dialogs it expects, then presses the buttons that raise them, then compares the files on disk.
class FileMaintTest : public BackupFixture {
protected:
    FileMaintTest() {
        Session().SystemAccess = true;
        window = new FileMaintenanceWindow;
        window->show();
    }
    // The QPointer turns null if the window has already been destroyed, so this delete then does
    // nothing. The window goes before the base fixture is torn down.
    ~FileMaintTest() override { delete window.data(); }
    QPointer<FileMaintenanceWindow> window;

    // The list button comes first because it fills the list that the file is looked up in, by its
    // name without extension. An empty file name leaves the row the button selected. Choosing
    // Option3 raises the last-backup message at once, so that message must be queued before this
    // call.
    void Choose(const char* listButton, const std::string& file, const char* option) {
        Click(*window, listButton);
        auto items = window->fileList_->findItems(QString::fromStdString(file), Qt::MatchExactly);
        if (!file.empty()) {
            // ASSERT leaves only this helper: the option is then not clicked, but the calling test
            // carries on.
            ASSERT_EQ(items.size(), 1) << file;
            window->fileList_->setCurrentItem(items.front());
        }
        Click(*window, option);
    }
    // This only queues the expected message and its answer, so it must come before the click that
    // shows it. Several queued messages are given in the order they appear.
    void Notice(const std::string& text, const std::string& title) {
        dialogs.ExpectMessage({text, title, Buttons::OK, Icon::Exclamation, 1}, AnswerOK);
    }
    void Question(const std::string& text, const std::string& title, int answer = AnswerOK) {
        dialogs.ExpectMessage({text, title, Buttons::OKCancel, Icon::Exclamation, 2}, answer);
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (int i = 0; i < window->fileList_->count(); ++i)
            names.push_back(window->fileList_->item(i)->text().toStdString());
        return names;
    }
};

TEST_F(FileMaintTest, ListButtonsFillTheListAndEnableTheirOptions) {
    struct Case {
        const char* button;
        // These are the names the list must begin with, not the whole list: the check compares
        // just as many entries as are given here.
        std::vector<std::string> first;
        bool recover, copy, import, rebuild;
    };
    const Case cases[] = {
        {"SysFiles", {"macomp", "mafiles"}, false, false, false, false},
        {"CoFiles", {"maparam", "madate", "macons"}, true, true, true, false},
        {"SiteFiles", {"madata", "madbase", "mahead", "mahist", "mareport"}, true, true, false, true},
    };
    // Until a list button has been pressed there is nothing to act on, so OK stays disabled.
    EXPECT_FALSE(window->okButton_->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(*window, c.button);
        const auto listed = Listed();
        // This has to stop the test when the list is short, because the range built below would
        // otherwise run past its end.
        ASSERT_GE(listed.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + c.first.size()), c.first);
        EXPECT_EQ(window->fileList_->currentRow(), 0);
        EXPECT_TRUE(window->openFileOption_->isEnabled());
        // "Open File", never a recovery, after each list
        EXPECT_TRUE(window->openFileOption_->isChecked());
        EXPECT_EQ(window->recoverFromBackupOption_->isEnabled(), c.recover);
        EXPECT_EQ(window->copyFromRootOption_->isEnabled(), c.copy);
        EXPECT_TRUE(window->checkCorruptOption_->isEnabled());
        EXPECT_EQ(window->recoverImportOption_->isEnabled(), c.import);
        EXPECT_EQ(window->rebuildMadbaseOption_->isEnabled(), c.rebuild);
        EXPECT_TRUE(window->okButton_->isEnabled());
    }
    // The loop ended on SiteFiles, so the window must still describe site level and the folder of
    // site 1.
    EXPECT_EQ(window->Category().level, FileLevel::Site);
    EXPECT_EQ(window->Category().folder, Site(1));
}

TEST_F(FileMaintTest, RecoverFromTheBackupFolder) {
    // The copies are made before madate.vts is altered, so the backup holds the bytes in saved.
    // Period 7 then makes the live file differ, and the recovery has something to undo.
    MakeBakCopies(co, Site(1));
    const std::string saved = Bytes(co + "madate.vts");
    WithBook(co + "madate.vts", [](Book& d) { SetCellNumber(d, madate::CurrentPeriod, 7); });

    auto lastBackup = [&](const std::string& date) {
        dialogs.ExpectMessage({"These Files were last backed-up on " + date, "File Maintenance",
                               Buttons::OK, Icon::Information, 1},
                              AnswerOK);
    };
    lastBackup("");
    Choose("SiteFiles", "mareport", "Option3");
    // The date is written after the option was first chosen. Clicking the option again must show
    // it, so the message is made from maparam.vts at each click.
    WithBook(co + "maparam.vts",
             [](Book& p) { SetCellText(p, maparam::LastBackupDate, "1 May 2026"); });
    lastBackup("1 May 2026");
    Click(*window, "Option3");
    // The option is enabled for the whole site list, so mareport is turned away only when OK is
    // pressed, with no question asked first.
    Notice("File mareport.vts cannot be recovered from backup folder", "File Recovery");
    Click(*window, "OK");

    lastBackup("");
    Choose("CoFiles", "madate", "Option3");
    // A company file's copy lies in the backup folder of a site, which is why the question names
    // both the company and the site.
    Question("Are you sure that you want to recover madate.vts of company Alpha Motors from the "
             "backup folder of site North?",
             "File Recovery");
    Notice("File madate.vts has been recovered", "File Recovery");
    Click(*window, "OK");
    EXPECT_EQ(Bytes(co + "madate.vts"), saved);

    // No copy to recover from: told, and the file stays.
    const std::string macons = Bytes(co + "macons.vts");
    // With only the .bak removed, the question still comes first; the missing copy is reported
    // after the user has agreed, and macons.vts must keep its bytes.
    fs::remove(Site(1) + "backup/macons.bak");
    lastBackup("");
    Choose("CoFiles", "macons", "Option3");
    Question("Are you sure that you want to recover macons.vts of company Alpha Motors from the "
             "backup folder of site North?",
             "File Recovery");
    dialogs.ExpectMessageContaining({"macons.bak cannot be found - nothing has been changed",
                                     "File Recovery", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    Click(*window, "OK");
    EXPECT_EQ(Bytes(co + "macons.vts"), macons);
}

// The window acts on the site it listed, whichever site the main window has opened since:
// the copy comes from that site's backup folder and replaces that site's file.
TEST_F(FileMaintTest, RecoverKeepsTheSiteOfTheListedFiles) {
    MakeBakCopies(co, Site(1));
    MakeBakCopies(co, Site(3));
    const std::string site1 = Bytes(Site(1) + "madata.vts");
    const std::string saved3 = Bytes(Site(3) + "backup/madata.bak");
    // The two sites' copies must differ, or the checks below could not tell a recovery from the
    // wrong site's folder from a right one.
    ASSERT_NE(Bytes(Site(1) + "backup/madata.bak"), saved3);
    // Site 3's live file is changed after its copy was taken, so it matches saved3 again only if
    // the recovery really wrote it.
    WithBook(Site(3) + "madata.vts", [](Book& d) { SetCellNumber(d, madata::MaCell(10, madata::ma::Manual), 999); });

    // The files are listed while site 3 is open, and site 1 is opened before OK. Every message and
    // path must still follow site 3, named East.
    EnterTemplateSite(root, company, 3);
    dialogs.ExpectMessage({"These Files were last backed-up on ", "File Maintenance", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
    Choose("SiteFiles", "madata", "Option3");
    EnterTemplateSite(root, company, 1);  // another site opened while the window is open
    Question("Are you sure that you want to recover madata.vts of site East from the backup "
             "folder of site East?",
             "File Recovery");
    Notice("File madata.vts has been recovered", "File Recovery");
    Click(*window, "OK");
    dialogs.Verify();
    EXPECT_EQ(Bytes(Site(3) + "madata.vts"), saved3);
    EXPECT_EQ(Bytes(Site(1) + "madata.vts"), site1);

    // The import file comes from the listed site's copy, and the question shows its path.
    const std::string tb = root.File("tb.csv");
    // The import file has one path for the company but a copy in each site's backup folder. The
    // differing contents show which copy was used: "site 3" must arrive although site 1 is open.
    WithBook(co + "maparam.vts", [&](Book& p) { SetCellText(p, maparam::ImportFile, tb); });
    std::ofstream(Site(1) + "backup/import.bak") << "site 1\n";
    std::ofstream(Site(3) + "backup/import.bak") << "site 3\n";
    EnterTemplateSite(root, company, 3);
    Choose("CoFiles", "", "Option6");
    EnterTemplateSite(root, company, 1);
    Question("Are you sure that you want to recover the import file " + tb +
                 " of company Alpha Motors from the backup folder of site East?",
             "File Recovery");
    Notice("Import file has been recovered", "File Recovery");
    Click(*window, "OK");
    EXPECT_EQ(Bytes(tb), "site 3\n");

    // Open File cannot load another site's file: it says so instead of showing site 1's.
    EnterTemplateSite(root, company, 3);
    // Recovery works on the listed site's own paths, but opening a file is refused once another
    // site is open, and the user is told to press the list button again.
    Choose("SiteFiles", "madata", "Option2");
    EnterTemplateSite(root, company, 1);
    Notice("The list shows the files of site East, which is no longer the one open - press the "
           "list button again",
           "File Maintenance");
    Click(*window, "OK");
}

TEST_F(FileMaintTest, CopyFromTheRootTakesTheReportStyleTemplate) {
    // The report style picks the template: with style 2 the root's mareport2.vts is copied, yet it
    // lands in the site folder as mareport.vts.
    WithBook(co + "maparam.vts", [](Book& p) { SetCellNumber(p, maparam::ReportStyle, 2); });
    Choose("SiteFiles", "mareport", "Option4");
    Question("Are you sure that you want to copy mareport.vts", "File copy");
    Notice("File mareport.vts has been copied", "File Copy");
    Click(*window, "OK");
    EXPECT_EQ(Bytes(Site(1) + "mareport.vts"), Bytes(root.File("mareport2.vts")));

    Choose("CoFiles", "maparam", "Option4");
    // After Cancel no "has been copied" message may follow. The inequality below also proves that
    // the company's maparam.vts differs from the template, so the equality after the second OK
    // means a real copy.
    Question("Are you sure that you want to copy maparam.vts", "File copy", AnswerCancel);
    Click(*window, "OK");
    EXPECT_NE(Bytes(co + "maparam.vts"), Bytes(root.File("maparam.vts")));
    Question("Are you sure that you want to copy maparam.vts", "File copy");
    Notice("File maparam.vts has been copied", "File Copy");
    Click(*window, "OK");
    EXPECT_EQ(Bytes(co + "maparam.vts"), Bytes(root.File("maparam.vts")));
}

TEST_F(FileMaintTest, CopyFromTheRootTakesTheHeadingsOfTheLayoutGroup) {
    // For this layout group the headings come from mahead95.vts in the root and are stored under
    // the plain name mahead.vts.
    Session().LayoutGroup = Layout::Tolverin;
    Choose("SiteFiles", "mahead", "Option4");
    Question("Are you sure that you want to copy mahead.vts", "File copy");
    Notice("File mahead.vts has been copied", "File Copy");
    Click(*window, "OK");
    EXPECT_EQ(Bytes(Site(1) + "mahead.vts"), Bytes(root.File("mahead95.vts")));
}

TEST_F(FileMaintTest, CheckForCorruptFiles) {
    Choose("CoFiles", "", "Option5");
    Notice("All files are readable", "File Corruption");
    Click(*window, "OK");

    // Opening the stream for output empties the file first, so the workbook is replaced whole by
    // text that cannot be read as one.
    std::ofstream(Site(1) + "madbase.vts") << "damaged";
    Choose("SiteFiles", "", "Option5");
    window->errorTrappingOffCheck_->setChecked(true);
    Notice("File madbase.vts is corrupt!", "File Corruption");
    Click(*window, "OK");
    EXPECT_TRUE(Session().ErrorTrapping) << "a corrupt file ends the handler before the box";

    // overwrite_existing is needed because the damaged file is still there; without it copy_file
    // would throw. The file is then readable but holds a division by zero, which is reported in a
    // message of its own after the readable one.
    fs::copy_file(root.File("madbase.vts"), Site(1) + "madbase.vts", fs::copy_options::overwrite_existing);
    WithBook(Site(1) + "madbase.vts",
             [](Book& d) { SetCellFormula(d, Record(5, rec::BalanceToDate), "1/0"); });
    Notice("All files are readable", "File Corruption");
    dialogs.ExpectMessage({"Madbase has a formula error", "Formula Error", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    Click(*window, "OK");
    // The box has stayed ticked since the first OK. This time the check runs to its end, so the
    // setting takes effect.
    EXPECT_FALSE(Session().ErrorTrapping);
}

TEST_F(FileMaintTest, RecoverTheImportFile) {
    const std::string tb = root.File("tb.csv");
    WithBook(co + "maparam.vts", [&](Book& p) { SetCellText(p, maparam::ImportFile, tb); });
    // This test makes no .bak copies, so it creates the backup folder itself; writing import.bak
    // would not create it.
    fs::create_directories(Site(1) + "backup");
    std::ofstream(Site(1) + "backup/import.bak") << "1000,5\n";
    std::ofstream(tb) << "broken";
    Choose("CoFiles", "", "Option6");
    Question("Are you sure that you want to recover the import file " + tb +
                 " of company Alpha Motors from the backup folder of site North?",
             "File Recovery");
    Notice("Import file has been recovered", "File Recovery");
    Click(*window, "OK");
    EXPECT_EQ(Bytes(tb), "1000,5\n");
}

TEST_F(FileMaintTest, RebuildMadbaseCarriesWholeRecordsUpToTheLastCode) {
    WithBook(Site(1) + "madbase.vts", [](Book& d) {
        // Rows 5 and 7 are records; row 6 lost its code; the count cell is wrong.
        const char* codes[] = {"1000", "", "3000"};
        // Each value is a base plus its row number, so a result shows which row it came from:
        // ShCode is 25 for row 5 and 27 for row 7.
        for (int i = 0; i < 3; ++i) {
            const int r = madbase::kFirstRecordRow + i;
            if (*codes[i]) SetCellText(d, Record(r, rec::Code), codes[i]);
            SetCellText(d, Record(r, rec::Description), "Account " + std::to_string(r));
            SetCellNumber(d, Record(r, rec::MaCode), 10 + r);
            SetCellNumber(d, Record(r, rec::ShCode), 20 + r);
            SetCellText(d, Record(r, rec::BmCode), "BM" + std::to_string(r));
            SetCellNumber(d, Record(r, rec::Balance), 100 + r);
            SetCellNumber(d, Record(r, rec::Journal), 1 + r);
            SetCellNumber(d, Record(r, rec::MonthMovement), 3 + r);
            SetCellNumber(d, Record(r, rec::LastMonthEnd), 4 + r);
            SetCellNumber(d, Record(r, rec::LastMonthCode), 5 + r);
        }
        ClearCell(d, Record(6, rec::Code));
        // The count says 1 while codes stand in rows 5 and 7. A rebuild that trusted it would lose
        // account 3000, so the records must be found by looking for the last code.
        SetCellNumber(d, madbase::RecordCount, 1);
        // An error value cannot be carried over. The rebuild must name the cell, AB7 on sheet 2,
        // and leave its place in the new file empty.
        SetCellFormula(d, Record(7, rec::LastMonthToDate), "1/0");
        // This cell lies outside the records, and its value must come through the rebuild as well.
        SetCellNumber(d, madbase::SwitchCredit(3), 2355);
    });
    Choose("SiteFiles", "", "Option7");
    Question("Are you sure that you want to rebuild madbase file of site North?", "File Rebuild");
    dialogs.ExpectMessageContaining({"1 cell(s) of the damaged file held an error and could not be "
                                     "carried: sheet 2 AB7",
                                     "File Rebuild", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    Notice("Madbase file has been successfully rebuilt", "File Rebuild");
    Click(*window, "OK");

    const std::string db = Site(1) + "madbase.vts";
    EXPECT_EQ(CellNumberOf(db, madbase::RecordCount), 2);
    struct Expect {
        int row, col;
        std::string text;
    };
    using namespace madbase::rec;
    // Row 6 had no code and is dropped, so the record of row 7 moves up to row 6 with all its
    // fields together: ShCode 27 is 20 + 7 and Journal 8 is 1 + 7. BalanceToDate is then 107 + 8 =
    // 115, and row 7 is left empty.
    const Expect cells[] = {
        {5, Code, "1000"},      {5, ShCode, "25"},         {5, BmCode, "BM5"},
        {5, Journal, "6"},      {5, MonthMovement, "8"},   {5, LastMonthEnd, "9"},
        {5, LastMonthCode, "10"}, {6, Code, "3000"},         {6, Description, "Account 7"},
        {6, ShCode, "27"},      {6, BmCode, "BM7"},        {6, Balance, "107"},
        {6, Journal, "8"},      {6, MonthMovement, "10"},  {6, LastMonthEnd, "11"},
        {6, LastMonthCode, "12"}, {6, LastMonthToDate, ""},          {7, Code, ""},
        {7, Description, ""},   {6, BalanceToDate, "115"},  // balance and journal, by the
                                                            // template's formula
    };
    for (const Expect& e : cells)
        EXPECT_EQ(CellTextOf(db, Record(e.row, e.col)), e.text) << e.row << "," << e.col;
    EXPECT_EQ(CellTextOf(db, madbase::SwitchCredit(3)), "2355");
}

TEST_F(FileMaintTest, OpenFileShowsTheChosenWorkbookInTheViewer) {
    Click(*window, "SiteFiles");
    const auto listed = Listed();
    const auto it = std::find(listed.begin(), listed.end(), "madata");
    ASSERT_NE(it, listed.end());
    // The row is taken from the name's position in the list, so the test does not depend on where
    // madata stands.
    window->fileList_->setCurrentRow(int(it - listed.begin()));
    window->openFileOption_->setChecked(true);
    Click(*window, "OK");
    // The viewer is a top-level window of its own, not a child of the maintenance window, so it is
    // found by object name among the visible ones. The cast below relies on that name alone.
    QWidget* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ViewFile" && w->isVisible()) viewer = w;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(static_cast<WorkbookViewWindow*>(viewer)->SavePath(), Site(1) + "madata.vts");
    EXPECT_EQ(Session().FileName, "madata.vts");
    // Closed here so that a later search for a visible ViewFile window does not find this one.
    viewer->close();
}

TEST_F(FileMaintTest, TurnOffErrorTrappingAppliesOnClose) {
    // Ticking the box changes nothing by itself; the setting is applied when the window closes,
    // and Cancel counts as closing.
    window->errorTrappingOffCheck_->setChecked(true);
    Click(*window, "Cancel");
    EXPECT_FALSE(Session().ErrorTrapping);
}

TEST(FileMaintAccess, OnlySystemLevelLogonsOpenIt) {
    // This test has no fixture, so it supplies its own scripted dialogs. The refusal comes from
    // ShowFileMaintenance, whereas the tests above construct the window directly.
    ScriptedDialogs dialogs;
    Session().SystemAccess = false;
    dialogs.ExpectMessage({"File Maintenance is only available to a system-level logon",
                           "File Maintenance", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    ShowFileMaintenance(nullptr);
}

}  // namespace
}  // namespace corvanel::test
