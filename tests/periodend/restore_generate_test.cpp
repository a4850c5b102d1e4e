// The demo-style company through a whole round: Generate, back up, Generate and change the
// data again, restore, rebuild; the history, nominal database, headings and cumulatives are
// those of the backup.
#include <gtest/gtest.h>

#include <filesystem>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "generate/rebuild.h"
#include "periodend/backup.h"
#include "periodend/backup_set.h"
#include "periodend/restore_options.h"
#include "platform/book.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "support/answer_first.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using madbase::Record;
namespace rec = madbase::rec;

namespace fs = std::filesystem;

// Gives each test a newly written two-site company in the root folder, with the session already
// pointing at it. Generate, Rebuild and Snapshot then work on that company's files, so a test can
// put the steps of a round in the order it needs.
class RestoreGenerateTest : public RootTest {
protected:
    AnswerFirst answers{true};  // windows accepted as offered
    std::string co;
    // Working books handed to the rebuild, the backup and the restore window. Generate and
    // Snapshot use local books instead, so nothing left in these members reaches a snapshot.
    Book MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp, Temp2, MaReport;

    RestoreGenerateTest() {
        SetDialogs(&answers);
        root.Enter();
        SampleCompany sample;
        sample.sites = {"Town", "Country"};
        co = WriteSampleCompany(root.Folder(), sample);
        // The backup folder goes into the stored maparam.vts as well as the book in memory: later
        // steps read the file again, while TakeCompanySettings below is given this same book.
        Book param;
        param.ReadFile(co + "maparam.vts");
        SetCellText(param, maparam::BackupFolder, root.File("archives/"));
        param.WriteFile(co + "maparam.vts", FileType::Workbook);
        fs::create_directories(root.File("archives"));
        Session().RootFolder = root.Folder();
        TakeCompanySettings(param, co);
        Session().CompanyNumber = 1;
        Session().RevisionNumber = CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber);
    }
    // The dialogs are set back here because answers is a member and is destroyed right after this
    // body; otherwise the global setting would point at a dead object.
    ~RestoreGenerateTest() override { SetDialogs(&dialogs); }

    // The earlier messages are cleared first, so a success message from a previous run cannot
    // satisfy the check. A failed ASSERT leaves only this helper, and the calling test goes on.
    void Generate() {
        answers.shown.clear();
        GenerateBooks books;
        GenerateAccounts(books.run);
        ASSERT_TRUE(answers.Saw("Accounts Successfully Generated"));
    }
    void Rebuild() { RebuildSystem({MaDate, MaParam, MaData, MaHist, MaReport}); }
    // Reads the site's four workbooks from disk and gathers them in one backup book, so two states
    // of a site can be compared as a single sheet.
    void Snapshot(int site, Book& out) {
        const std::string f = co + "site" + std::to_string(site) + "/";
        Book hist, dbase, head, data;
        hist.ReadFile(f + "mahist.vts");
        dbase.ReadFile(f + "madbase.vts");
        head.ReadFile(f + "mahead.vts");
        data.ReadFile(f + "madata.vts");
        BuildBackupBook(out, hist, dbase, head, data, false);
    }
    // Counts the differing entries of sheet 1 in columns 1 to 142, going down each column in turn.
    // The longer book sets the last row, so rows that only one book has count too. The text in
    // first is written at the first difference only and is left alone when there is none.
    static int Differences(const Book& a, const Book& b, std::string& first) {
        int count = 0;
        const int last = std::max(a.LastRow(1), b.LastRow(1));
        for (int col = 1; col <= 142; ++col)
            for (int row = 1; row <= last; ++row)
                if (a.CellEntry(1, row, col) != b.CellEntry(1, row, col) && count++ == 0)
                    first = "(" + std::to_string(row) + "," + std::to_string(col) + ") " +
                            a.CellEntry(1, row, col) + " != " + b.CellEntry(1, row, col);
        return count;
    }
};

TEST_F(RestoreGenerateTest, BackupGenerateRestoreRebuildGivesTheBackupBack) {
    Generate();
    Rebuild();
    Book before1, before2;
    Snapshot(1, before1);
    Snapshot(2, before2);
    // Without nominal records the comparisons at the end could pass on nearly empty snapshots.
    ASSERT_FALSE(before1.CellText(mabackup::kSheet, madbase::kFirstRecordRow, mabackup::kRecordsCol).empty()) << "the site has nominal records";

    MaDate.ReadFile(co + "madate.vts");
    Session().PeriodNumber = static_cast<int>(CellNumber(MaDate, madate::CurrentPeriod));
    Session().PeriodText = CellText(MaDate, madate::PeriodCaption);
    answers.shown.clear();
    BackupData({MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp});
    ASSERT_TRUE(answers.Saw("Backup is complete")) << answers.shown.size();

    // Another Generate and changes by hand.
    Generate();
    // One change by hand in each of the four workbooks that Snapshot reads, spread over both
    // sites, so the restore has more to undo than the second Generate's figures.
    WithBook(co + "site1/madbase.vts", [](Book& d) {
        SetCellText(d, Record(5, rec::Description), "Renamed account");
        SetCellNumber(d, Record(5, rec::Journal), 1234);
    });
    WithBook(co + "site2/mahist.vts", [](Book& h) { SetCellNumber(h, mahist::Month(mahist::kLastYear, 20, 4), 99); });
    WithBook(co + "site2/mahead.vts", [](Book& h) { SetCellText(h, mahead::HeadingCell(30, mahead::line_col::Hide), "Changed heading"); });
    WithBook(co + "site1/madata.vts", [](Book& d) { SetCellNumber(d, madata::MaCell(20, madata::ma::Manual), 77); });

    answers.shown.clear();
    // The session's folder is set before the window is built, because the window is accepted as
    // offered and nobody picks a folder in it.
    Session().LastFolder = root.File("archives/");
    RestoreWindow window(
        {Temp, Temp2, MaParam, MaDbase, MaHead, MaData, MaHist, MaBackup, MaReport});
    answers.ShowModal(window);
    ASSERT_EQ(window.Result(), RestoreResult::Restored) << (answers.shown.empty() ? "" : answers.shown.back());

    // The snapshots are read from the files again, so they show what the restore wrote to disk and
    // not what its books hold in memory.
    Book after1, after2;
    Snapshot(1, after1);
    Snapshot(2, after2);
    std::string first;
    EXPECT_EQ(Differences(before1, after1, first), 0) << first;
    EXPECT_EQ(Differences(before2, after2, first), 0) << first;
}

}  // namespace
}  // namespace corvanel::test
