#pragma once
// A three-site company (the second site inactive) made from the templates, with a few
// figures in each active site, a backup folder, and the books a backup or restore runs in.
#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

#include "periodend/backup.h"
#include "periodend/backup_set.h"
#include "platform/book.h"
#include "platform/work_folder.h"
#include "platform/zip_archive.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"

namespace corvanel::test {

class BackupFixture : public RootTest {
protected:
    BackupFixture();

    TemplateCompany company;
    std::string co;        // company folder
    std::string backups;   // the default backup folder
    Book MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp;
    BackupBooks Books() { return {MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp}; }

    std::string Site(int i) const { return co + "site" + std::to_string(i) + "/"; }
    // The archive name of site i for the company's current period.
    std::string ArchiveOf(int i) const;
    // Writes distinct figures into site i's workbooks (history, records, headings, data).
    void FillSite(int i, double base);
    // The backup dialog answered with OK (or Cancel).
    void ExpectFolder(bool ok = true);
    void ExpectComplete();
    // Runs a backup from the Backup menu that must complete.
    void BackUp();
    // The entries of an archive, sorted.
    static std::vector<std::string> Entries(const std::string& archive);
};

}  // namespace corvanel::test
