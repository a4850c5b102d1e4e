/*
 * Prepares a three-site company on disk for the backup tests and runs backups with their dialogs
 * answered. The constructor creates the company, enters site 1, points the company's parameters at
 * an existing backup folder, writes figures into sites 1 and 3, and then sets the session's period
 * from the date workbook. A test calls BackUp for a complete run, or registers the dialogs itself
 * with ExpectFolder and ExpectComplete before starting one. ArchiveOf and Entries then give the
 * expected archive name and the names inside an archive.
 */
#include "tests/periodend/backup_fixture.h"

#include <algorithm>

#include "support/named_cells.h"
#include "support/widgets.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

using madbase::Record;
namespace rec = madbase::rec;

BackupFixture::BackupFixture() {
    company.sites = {{"North"}, {"West", false}, {"East"}};
    co = MakeTemplateCompany(root, company);
    EnterTemplateSite(root, company, 1);
    SessionState& s = Session();
    s.CompanyNumber = 1;
    s.RevisionNumber = CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber);
    backups = root.File("backups/");
    std::filesystem::create_directories(backups);
    WithBook(co + "maparam.vts", [&](Book& p) {
        SetCellText(p, maparam::BackupFolder, backups);
        SetCellText(p, maparam::BackupToHardDisk, "Y");
    });
    // The installation's trend and chart profiles.
    Book profile;
    profile.NewBook();
    profile.SetCellText(1, 5, 3, "Profile of the installation");
    profile.WriteFile(root.File("maprofile.vts"), FileType::Workbook);
    // The bases keep the sites apart: the offsets run from 1 to 10, so site 1 gets figures of 101
    // to 110 in size and site 3 gets 301 to 310. A figure copied to the wrong site therefore
    // shows. Site 2 gets none.
    FillSite(1, 100);
    FillSite(3, 300);
    // Must be read before the two lines below, which take the session's period from this book.
    MaDate.ReadFile(co + "madate.vts");
    s.PeriodNumber = static_cast<int>(CellNumber(MaDate, madate::CurrentPeriod));
    s.PeriodText = CellText(MaDate, madate::PeriodCaption);
}

// Reads the month and period from disk at each call, so the name follows a madate.vts that a test
// has changed since setup.
std::string BackupFixture::ArchiveOf(int i) const {
    const std::string date = co + "madate.vts";
    return ArchiveName("co1", i, CellTextOf(date, madate::MonthWord),
                       CellTextOf(date, madate::PeriodCaption));
}

void BackupFixture::FillSite(int i, double base) {
    const std::string f = Site(i);
    WithBook(f + "mahist.vts", [&](Book& h) {
        SetCellNumber(h, mahist::Month(mahist::kCurrentYear, 10, 1), base + 1);
        // A stored zero, not an empty cell: the backup workbook leaves out zeros in the history.
        SetCellNumber(h, mahist::Month(mahist::kCurrentYear, 11, 2), 0);
        SetCellNumber(h, mahist::Month(mahist::kLastYear, 10, 12), base + 2);
        SetCellNumber(h, mahist::Month(mahist::kBudget, 12, 3), base + 3);
        SetCellNumber(h, mahist::At(mahist::kLastYear, 6, mahist::ScheduleMonthCol(1)), base + 4);  // SH line 6 is in use
    });
    WithBook(f + "madbase.vts", [&](Book& d) {
        SetCellText(d, Record(5, rec::Code), "1000");
        SetCellText(d, Record(5, rec::Description), "Sales new cars");
        SetCellNumber(d, Record(5, rec::MaCode), 10);
        SetCellNumber(d, Record(5, rec::ShCode), 20);
        SetCellText(d, Record(5, rec::BmCode), "BM1");
        // Balances the second record: with base 100 the two hold -105 and 105, which sum to zero.
        SetCellNumber(d, Record(5, rec::Balance), -(base + 5));
        SetCellNumber(d, Record(5, rec::Journal), 5);
        SetCellNumber(d, Record(5, rec::LastMonthEnd), base + 6);
        SetCellText(d, Record(6, rec::Code), "2000");
        SetCellNumber(d, Record(6, rec::MaCode), 11);
        SetCellNumber(d, Record(6, rec::Balance), base + 5);
        SetCellNumber(d, madbase::RecordCount, 2);
        SetCellNumber(d, madbase::SwitchDebit(2), base + 7);
    });
    WithBook(f + "mahead.vts", [&](Book& h) { SetCellText(h, mahead::HeadingCell(40, mahead::line_col::Listed), "Heading " + std::to_string(i)); });
    WithBook(f + "madata.vts", [&](Book& d) {
        SetCellNumber(d, madata::MaCell(10, madata::ma::BackedUpFirst), base + 8);
        SetCellNumber(d, madata::ShCell(6, madata::sh::Ledger), base + 9);
        SetCellNumber(d, madata::ShCell(6, madata::MonthTotalCol(2)), base + 10);
    });
}

void BackupFixture::ExpectFolder(bool ok) {
    // ok is captured by value because the handler runs after this function has returned.
    dialogs.ExpectModal("FindPath", [ok](QDialog& w) {
        Click(w, ok ? "OK" : "Cancel");
        return w.result();
    });
}

void BackupFixture::ExpectComplete() {
    dialogs.ExpectMessage({"Backup is complete - your backup files have been copied to - " + backups +
                               " - you should now make arrangements to copy these files to some "
                               "form of external media if necessary",
                           "Backup", Buttons::OK, Icon::Information, 1},
                          AnswerOK);
}

void BackupFixture::BackUp() {
    // Both expectations must stand before BackupData, which shows the windows while it runs.
    ExpectFolder();
    ExpectComplete();
    EXPECT_EQ(BackupData(Books()), BackupOutcome::Completed);
    dialogs.Verify();
}

std::vector<std::string> BackupFixture::Entries(const std::string& archive) {
    std::vector<std::string> names = zip::ListArchive(archive);
    // Sorted so that a test can compare against a fixed list, whatever order the archive stores
    // its entries in.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace corvanel::test
