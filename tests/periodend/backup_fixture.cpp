#include "tests/periodend/backup_fixture.h"

#include <algorithm>

#include "support/widgets.h"

namespace corvanel::test {

BackupFixture::BackupFixture() {
    company.sites = {{"North"}, {"West", false}, {"East"}};
    co = MakeTemplateCompany(root, company);
    EnterTemplateSite(root, company, 1);
    SessionState& s = Session();
    s.CompanyNumber = 1;
    s.RevisionNumber = CellTextOf(root.File("macomp.vts"), 1, 3, 2);
    backups = root.File("backups/");
    std::filesystem::create_directories(backups);
    WithBook(co + "maparam.vts", [&](Book& p) {
        p.SetCellText(1, 41, 2, backups);
        p.SetCellText(1, 22, 2, "Y");
    });
    // The installation's trend and chart profiles.
    Book profile;
    profile.NewBook();
    profile.SetCellText(1, 5, 3, "Profile of the installation");
    profile.WriteFile(root.File("maprofile.vts"), FileType::Workbook);
    FillSite(1, 100);
    FillSite(3, 300);
    MaDate.ReadFile(co + "madate.vts");
    s.PeriodNumber = static_cast<int>(MaDate.CellNumber(1, 3, 3));
    s.PeriodText = MaDate.CellText(1, 5, 3);
}

std::string BackupFixture::ArchiveOf(int i) const {
    const std::string date = co + "madate.vts";
    return ArchiveName("co1", i, CellTextOf(date, 1, 4, 3), CellTextOf(date, 1, 5, 3));
}

void BackupFixture::FillSite(int i, double base) {
    const std::string f = Site(i);
    WithBook(f + "mahist.vts", [&](Book& h) {
        h.SetCellNumber(1, 10, 5, base + 1);
        h.SetCellNumber(1, 11, 6, 0);
        h.SetCellNumber(2, 10, 16, base + 2);
        h.SetCellNumber(5, 12, 7, base + 3);
        h.SetCellNumber(2, 6, 34, base + 4);  // SH line 6 is in use
    });
    WithBook(f + "madbase.vts", [&](Book& d) {
        d.SetCellText(2, 5, 5, "1000");
        d.SetCellText(2, 5, 6, "Sales new cars");
        d.SetCellNumber(2, 5, 7, 10);
        d.SetCellNumber(2, 5, 8, 20);
        d.SetCellText(2, 5, 9, "BM1");
        d.SetCellNumber(2, 5, 10, -(base + 5));
        d.SetCellNumber(2, 5, 11, 5);
        d.SetCellNumber(2, 5, 16, base + 6);
        d.SetCellText(2, 6, 5, "2000");
        d.SetCellNumber(2, 6, 7, 11);
        d.SetCellNumber(2, 6, 10, base + 5);
        d.SetCellNumber(2, 1, 19, 2);
        d.SetCellNumber(3, 8, 2, base + 7);
    });
    WithBook(f + "mahead.vts", [&](Book& h) { h.SetCellText(1, 40, 3, "Heading " + std::to_string(i)); });
    WithBook(f + "madata.vts", [&](Book& d) {
        d.SetCellNumber(1, 10, 9, base + 8);
        d.SetCellNumber(1, 6, 30, base + 9);
        d.SetCellNumber(1, 6, 35, base + 10);
    });
}

void BackupFixture::ExpectFolder(bool ok) {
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
    ExpectFolder();
    ExpectComplete();
    BackupData(Books());
    dialogs.Verify();
}

std::vector<std::string> BackupFixture::Entries(const std::string& archive) {
    std::vector<std::string> names = zip::ListArchive(archive);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace corvanel::test
