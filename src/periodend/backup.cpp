#include "periodend/backup.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "periodend/backup_parallel.h"
#include "periodend/backup_set.h"
#include "periodend/month_close_ahead.h"
#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/fileio.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/file_copy.h"
#include "platform/file_set.h"
#include "platform/paths.h"
#include "platform/thread_pool.h"
#include "platform/work_folder.h"
#include "platform/zip_archive.h"
#include "session/busy.h"
#include "session/find_path.h"
#include "session/long_date.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

constexpr const char* kError = "Backup Error";
using maparam::SiteTable;

// How a run ends early.
struct SiteUnreadable {};            // a site workbook cannot be read: no stop word
struct Stopped {};                   // cancelled at a prompt: stop word, no further message
struct Failed : std::runtime_error {  // anything else: reported, stop word
    using std::runtime_error::runtime_error;
};
struct DeviceError : std::runtime_error {  // the removable medium failed: Retry or Cancel
    using std::runtime_error::runtime_error;
};

// Files of the installation are named from its folder down (ShownPaths).
int Ask(const std::string& text, const std::string& title, Buttons b, Icon i, int def = 1) {
    const int answer = TheDialogs().Msg(ShownPaths(text), title, b, i, def);
    Session().Answer = AsAnswer(answer);
    return answer;
}

// SiteFolder and SiteName as they were, however the run ends; the busy state off.
struct SiteGuard {
    SessionState& s = Session();
    std::string folder = s.SiteFolder, name = s.SiteName;
    ~SiteGuard() {
        EndBusy();
        s.SiteFolder = folder;
        s.SiteName = name;
    }
};

// Reads only the columns the backup workbook takes: the rest of a site workbook, its lookup
// formulas above all, would only be parsed and wired up to be dropped.
void ReadColumns(Book& book, const std::string& path, BackupSource source) {
    BookData data;
    ReadBackupColumns(source, path, data);
    book.ReplaceData(std::move(data));
}

void CopyInto(const std::string& source, const std::string& folder, bool optional) {
    std::error_code ec;
    if (optional && !fs::exists(source, ec)) return;
    try {
        CopyFileChecked(source, folder + fs::path(source).filename().string());
    } catch (const std::exception& e) {
        throw Failed(source + " cannot be copied for the backup (" + e.what() + ")");
    }
}

// The installation's register carries its users and their password hashes: an archive that
// leaves the machine takes only the data revision that restore compares.
void WriteRevisionOnly(const std::string& root, const std::string& folder) {
    Book live, out;
    try {
        ReadWorkbook(live, root + "macomp.vts");
    } catch (const std::exception& e) {
        throw Failed(e.what());
    }
    out.NewBook();
    for (workbooks::Cell c : {macomp::RevisionCaption, macomp::RevisionNumber, macomp::RevisionDate})
        SetCellText(out, c, CellText(live, c));
    out.WriteFile(folder + "macomp.vts", FileType::Workbook);
}

// What one site's backup needs, none of it from the session: the workers run side by side.
struct SiteJob {
    int index = 0;
    bool companyFiles = false;
    std::string folder, name, code;
};

struct SiteBooks {
    Book &MaDbase, &MaHead, &MaHist, &MaData, &MaBackup, &Temp;
};

void ReadSiteForBackup(const SiteBooks& b, const std::string& folder, RollAhead* ahead);

class BackupRun {
public:
    BackupRun(const BackupBooks& b, BackupOccasion occasion) : b_(b), s_(Session()), occasion_(occasion) {}
    // False when the user cancelled the choice of folder.
    bool Run();

private:
    void ChooseFolder();
    void PrepareMedium(const SiteJob& job);
    void FloppySite(const SiteJob& job);
    void FloppyPrompt(const SiteJob& job);
    void SiteFiles(const SiteBooks& books, const SiteJob& job, const std::string& work);
    void Finish();

    const BackupBooks& b_;
    SessionState& s_;
    const BackupOccasion occasion_;
    void AskBeforeReplacing(const std::vector<SiteJob>& jobs);

    std::string month_, caption_, companyFolder_, rootFolder_, companyName_;
    std::string period_;  // what the sets are written for, as their site identity says
    bool yearEnd_ = false;
    bool hardDiskCopies_ = false, tolverin_ = false, dravel_ = false;
    bool floppy_ = false;
    std::string target_;  // the archive folder, ending '/'
    std::optional<WorkFolder> work_;
    // The run's archives, staged beside their names and put in place together at its end: a
    // run that stops or is killed on the way leaves the earlier set whole.
    FileSet archives_;
    std::mutex copiesMutex_;
    std::vector<std::string> failedCopies_;  // .bak copies that could not be made
    RollAhead* ahead_ = nullptr;  // the month end's, which reads each site for its roll
};

bool BackupRun::Run() {
    ReadWorkbook(b_.MaParam, s_.CompanyFolder + "maparam.vts");
    s_.SiteRowCount = static_cast<int>(CellNumber(b_.MaParam, maparam::SiteRows));
    s_.LastFolder = CellText(b_.MaParam, maparam::BackupFolder);
    ReadWorkbook(b_.MaDate, s_.CompanyFolder + "madate.vts");
    month_ = CellText(b_.MaDate, madate::MonthWord);
    caption_ = CellText(b_.MaDate, madate::PeriodCaption);
    period_ = caption_;
    // Once the last month is closed the period reads the closed year's first month, whose
    // archives its month end wrote: the set is named by the month it closes, apart from
    // that month's own.
    yearEnd_ = CellEntry(b_.MaParam, maparam::YearEndDue) == "Y";
    if (yearEnd_) {
        month_ = CellText(b_.MaDate, madate::PeriodWord(12));
        caption_ = CellText(b_.MaDate, madate::PeriodName(12));
        period_ = "the year end of " + caption_;
    }
    s_.BackupFailed = false;

    {
        PathPickerWindow dialog(nullptr, PathPickerMode::Backup);
        TheDialogs().ShowModal(dialog);
        if (!dialog.Picked()) return false;
    }
    ChooseFolder();
    work_.emplace("corvanel-backup");

    // The company files travel with the first active site, whichever index it has.
    std::vector<SiteJob> jobs;
    for (int i = 1; i <= s_.SiteRowCount; ++i) {
        if (CellText(b_.MaParam, SiteTable.Active(i)) != "Y") continue;
        SiteJob job;
        job.index = i;
        job.companyFiles = jobs.empty();
        job.folder = JoinStored(s_.CompanyFolder, CellText(b_.MaParam, SiteTable.Folder(i)));
        job.name = CellText(b_.MaParam, SiteTable.Name(i));
        job.code = SiteBackupCode(b_.MaParam, i, s_.CompanyNumber);
        jobs.push_back(job);
    }
    if (!floppy_) AskBeforeReplacing(jobs);
    companyFolder_ = s_.CompanyFolder;
    rootFolder_ = s_.RootFolder;
    companyName_ = s_.CompanyName;
    if (occasion_ == BackupOccasion::MonthEnd) ahead_ = OfferedRollAhead();
    hardDiskCopies_ = CellText(b_.MaParam, maparam::BackupToHardDisk) == "Y";
    tolverin_ = s_.LayoutGroup == Layout::Tolverin;
    dravel_ = s_.LayoutGroup == Layout::Dravel;

    if (floppy_) {
        for (const SiteJob& job : jobs) FloppySite(job);
    } else if (!jobs.empty()) {
        // Each worker has its own books; the first uses the main window's.
        const int width = std::min<int>(SiteWorkers(), static_cast<int>(jobs.size()));
        std::vector<std::unique_ptr<Book[]>> own;
        std::vector<SiteBooks> books;
        books.push_back({b_.MaDbase, b_.MaHead, b_.MaHist, b_.MaData, b_.MaBackup, b_.Temp});
        for (int w = 1; w < width; ++w) {
            own.push_back(std::make_unique<Book[]>(6));
            Book* o = own.back().get();
            books.push_back({o[0], o[1], o[2], o[3], o[4], o[5]});
        }
        BeginBusy();
        SetBusyText("   Preparing " + jobs.front().name + " data files for backup - please wait...   ");
        SetBusyProgress(5);
        ForEachSite(
            static_cast<int>(jobs.size()), width,
            [&](int w, int k) {
                const SiteJob& job = jobs[static_cast<std::size_t>(k)];
                const SiteBooks& b = books[static_cast<std::size_t>(w)];
                SiteFiles(b, job, work_->Sub("site" + std::to_string(job.index)));
                // A worker's own books let their site go here, side by side, rather than all
                // on the calling thread once the last site is done.
                if (w != 0)
                    for (Book* book : {&b.MaDbase, &b.MaHead, &b.MaHist, &b.MaData, &b.MaBackup, &b.Temp})
                        *book = Book();
            },
            [&](int finished) {
                const int n = static_cast<int>(jobs.size());
                SetBusyText("   Preparing " + jobs[static_cast<std::size_t>(std::min(finished, n - 1))].name +
                            " data files for backup - please wait...   ");
                SetBusyProgress(5 + 95 * finished / n);
            });
        EndBusy();
    }
    Finish();
    return true;
}

// The period an archive's set was written for, empty when it does not say (one written
// before sets said it) or cannot be read.
std::string ArchivePeriod(const std::string& archive, const std::string& scratch) {
    try {
        zip::ExtractArchive(archive, scratch, {"siteid.vts"});
        Book id;
        id.ReadFile(scratch + "siteid.vts");
        return CellText(id, siteid::Period);
    } catch (const std::exception&) {
        return "";
    }
}

// An archive is named by its month, but one of another period can stand under the name (a
// year end's set written before it had a name of its own, or another company's with the same
// backup code): it is replaced only when the user agrees, and a refusal stops the backup.
void BackupRun::AskBeforeReplacing(const std::vector<SiteJob>& jobs) {
    for (const SiteJob& job : jobs) {
        const std::string name = ArchiveName(job.code, job.index, month_, caption_, yearEnd_);
        std::error_code ec;
        if (!fs::is_regular_file(target_ + name, ec)) continue;
        const std::string was = ArchivePeriod(target_ + name, work_->Sub("existing"));
        if (was.empty() || was == period_) continue;
        if (Ask("The backup file " + name + " was written for " + was +
                    " - do you want to replace it with the backup for " + period_ +
                    "? (No stops the backup)",
                "Backup", Buttons::YesNo, Icon::Question, 2) != AnswerYes)
            throw Stopped{};
    }
}

void BackupRun::ChooseFolder() {
    const std::string chosen = s_.LastFolder;
    if (IsFloppyDrive(chosen)) {
        floppy_ = true;
        // Only the site's earlier backups are deleted from a medium, which is named per site.
        if (Ask("You must use a separate floppy disk for each site - files are copied to disk and "
                "will fit onto a single disk - NOTE: THE EARLIER BACKUPS OF THE SITE ON EACH DISK "
                "WILL BE DELETED",
                "Backup to Floppy Disk", Buttons::OKCancel, Icon::Exclamation, 2) != AnswerOK)
            throw Stopped{};
        return;
    }
    if (chosen.empty()) throw Failed("no backup folder was given");
    target_ = WithSlash(NativePath(chosen));
    std::error_code ec;
    if (!fs::is_directory(target_, ec)) {
        if (Ask("The backup folder " + target_ + " does not exist - do you want to create it?", "Backup",
                Buttons::YesNo, Icon::Question, 1) != AnswerYes)
            throw Failed("the folder " + chosen + " does not exist");
        if (!fs::create_directories(target_, ec) && !fs::is_directory(target_))
            throw Failed("the folder " + target_ + " cannot be created: " + ec.message());
    }
    // A folder we cannot write into fails now, before any site is touched. The probe is gone
    // at once, so it is written without the syncs a kept file needs: they would hold up the
    // first site.
    const std::string probe = target_ + ".corvanel-write-test";
    Book test;
    test.NewBook();
    bool written = true;
    try {
        fileio::WriteVtsInPlace(test.Data(), probe);
    } catch (const std::exception&) {
        written = false;
    }
    fs::remove(probe, ec);
    if (!written) throw Failed("the folder " + chosen + " cannot be written to");
}

// One medium per site: the one mounted, named in the question; with several mounted the
// user picks one as the backup folder instead. Once the user agrees, the site's earlier
// archives on it go, and nothing else of the medium.
void BackupRun::PrepareMedium(const SiteJob& job) {
    for (;;) {
        const std::vector<RemovableMedium> media = WritableRemovableMedia();
        if (media.size() > 1) {
            std::string list;
            for (const RemovableMedium& m : media) list += (list.empty() ? "" : ", ") + m.label + " at " + m.path;
            throw Failed("more than one removable medium is mounted (" + list +
                         ") - choose the one to use as the backup folder in place of A:");
        }
        bool written = false;
        if (media.size() == 1) {
            const std::string probe = media.front().path + ".corvanel-write-test";
            try {
                b_.MaParam.WriteFile(probe, FileType::Workbook);
                written = true;
            } catch (const std::exception&) {
            }
            std::error_code ec;
            fs::remove(probe, ec);
        }
        if (written) {
            const RemovableMedium& m = media.front();
            if (Ask("The backup of " + job.name + " will be written to the removable medium " +
                        m.label + " (" + m.path + ") - the earlier backups of " + job.name +
                        " on it will be deleted, nothing else",
                    "Backup to Floppy Disk", Buttons::OKCancel, Icon::Exclamation, 2) != AnswerOK)
                throw Stopped{};
            // The archives of this site under its backup code, of any month.
            const std::string prefix = ArchiveName(job.code, job.index, "", "");
            const std::string stem = prefix.substr(0, prefix.size() - 4);  // without ".zip"
            std::error_code ec;
            for (fs::directory_iterator it(m.path, ec), end; !ec && it != end; it.increment(ec)) {
                std::error_code e2;
                const std::string name = it->path().filename().string();
                if (it->symlink_status(e2).type() == fs::file_type::regular &&
                    name.rfind(stem, 0) == 0 && name.size() > 4 &&
                    name.compare(name.size() - 4, 4, ".zip") == 0)
                    fs::remove(it->path(), e2);
            }
            target_ = m.path;
            return;
        }
        if (Ask("There may not be a disk in the drive selected do you wish to try again? - If so "
                "please insert disk for " + s_.SiteName + " backup - then click OK ",
                kError, Buttons::OKCancel, Icon::Information, 2) != AnswerOK)
            throw Stopped{};
    }
}

// Drive A: one medium per site, each asked for in turn.
void BackupRun::FloppySite(const SiteJob& job) {
    s_.SiteIndex = job.index;
    s_.SiteFolder = job.folder;
    s_.SiteName = job.name;
    for (;;) {
        try {
            FloppyPrompt(job);
            BeginBusy();
            SetBusyText("   Preparing " + job.name + " data files for backup - please wait...   ");
            SetBusyProgress(5);
            SiteFiles({b_.MaDbase, b_.MaHead, b_.MaHist, b_.MaData, b_.MaBackup, b_.Temp}, job,
                      work_->Sub("site" + std::to_string(job.index)));
            SetBusyProgress(100);
            EndBusy();
            return;
        } catch (const DeviceError&) {
            EndBusy();
            if (Ask("There is no disk in drive A or the disk cannot be read!", kError,
                    Buttons::RetryCancel, Icon::Exclamation) != AnswerRetry)
                throw Stopped{};
        }
    }
}

void BackupRun::FloppyPrompt(const SiteJob& job) {
    if (Ask("Insert disk for " + job.name + " backup - then click OK", "Backup",
            Buttons::OKCancel, Icon::Information, 2) != AnswerOK)
        throw Stopped{};
    PrepareMedium(job);
}

// One site: the .bak copies, the backup and identity workbooks, the site zip and the
// archive. Reads nothing of the session and shows nothing.
void BackupRun::SiteFiles(const SiteBooks& b, const SiteJob& job, const std::string& work) {
    DeleteTopLevelFiles(work);
    if (job.companyFiles) {
        WriteRevisionOnly(rootFolder_, work);
        CopyInto(rootFolder_ + "maprofile.vts", work, true);
        CopyInto(companyFolder_ + "maparam.vts", work, false);
        CopyInto(companyFolder_ + "madate.vts", work, false);
        CopyInto(companyFolder_ + "import.txt", work, true);
    }
    try {
        ReadSiteForBackup(b, job.folder, ahead_);
    } catch (const std::exception&) {
        throw SiteUnreadable{};
    }
    // The copies read the same files as they stand on disk, while the month end rolls them in
    // memory: nothing is written over a site file before the month end's commit. They are
    // made once the files have been read whole, so that a damaged file never replaces a good
    // copy, and mostly wait for the disk: the rest of the site goes on beside them.
    Task<std::vector<std::string>> copies;
    if (hardDiskCopies_)
        copies = OnWorker([this, &job] { return MakeBakCopies(companyFolder_, job.folder); });
    BuildBackupBook(b.MaBackup, b.MaHist, b.MaDbase, b.MaHead, b.MaData, tolverin_, dravel_);
    BuildSiteIdBook(b.Temp, companyName_, job.name, period_);
    // Scratch files, gone once zipped: nothing waits for them to reach the disk.
    const Book& id = b.Temp;
    const Book& backup = b.MaBackup;
    fileio::WriteVtsInPlace(id.Data(), work + "siteid.vts");
    fileio::WriteVtsInPlace(backup.Data(), work + "mabackup.vts");

    // The site zip: the backup folder is made whenever it is written to.
    const std::string siteBackup = SiteBackupFolder(job.folder);
    std::error_code ec;
    fs::create_directories(siteBackup, ec);
    if (ec) throw Failed(siteBackup + " cannot be made (" + ec.message() + ")");
    const std::string siteZip = siteBackup + (occasion_ == BackupOccasion::MonthEnd ? "mendbackup.zip" : "mabackup.zip");
    zip::WriteArchive(siteZip, {work + "mabackup.vts", work + "siteid.vts"});

    // The archive takes the two from the site zip as they are compressed there.
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(work)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name != "mabackup.vts" && name != "siteid.vts")
            files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    const std::string archive = target_ + ArchiveName(job.code, job.index, month_, caption_, yearEnd_);
    if (floppy_) {
        // One medium per site: each archive is in place once written.
        try {
            zip::WriteArchiveWith(archive, siteZip, files);
        } catch (const zip::ZipError& e) {
            throw DeviceError(e.what());
        }
    } else {
        archives_.StageWith(archive, [&](const std::string& staged) { zip::WriteArchiveWith(staged, siteZip, files); });
    }
    // The site's scratch folder goes here, side by side, rather than with the work folder.
    std::error_code gone;
    fs::remove_all(work, gone);
    if (copies.valid()) {
        // The archives are still written; the run ends as failed once they are.
        const std::vector<std::string> failed = copies.get();
        const std::lock_guard<std::mutex> hold(copiesMutex_);
        failedCopies_.insert(failedCopies_.end(), failed.begin(), failed.end());
    }
}

void BackupRun::Finish() {
    work_.reset();
    const bool whole = failedCopies_.empty();
    const std::string today = LongDateToday();
    if (whole) {
        SetCellText(b_.MaParam, maparam::LastBackupDate, today);
        SetCellText(b_.MaParam, maparam::LastHardDiskBackupDate, today);
    }
    // The archives go in by one commit, with the settings (and their dates when the run is
    // whole): its journal then lies in the installation's folder holding both, where the next
    // open of the company finds it. A folder outside the installation takes the archives alone.
    bool datesIn = false;
    if (!archives_.Empty()) {
        const auto full = [](const std::string& folder) {
            return WithSlash(fs::absolute(folder).lexically_normal().string());
        };
        if (full(target_).starts_with(full(rootFolder_))) {
            archives_.StageBook(b_.MaParam, companyFolder_ + "maparam.vts");
            datesIn = true;
        }
        archives_.Commit();
    }
    if (!whole) {
        std::string list;
        for (const std::string& f : failedCopies_) list += "\n" + f;
        throw Failed("the safety copies below could not be made, so no backup date has been "
                     "written (the archives have been written to " +
                     (floppy_ ? std::string("the removable medium") : s_.LastFolder) + "):" + list);
    }
    if (!datesIn) b_.MaParam.WriteFile(s_.CompanyFolder + "maparam.vts", FileType::Workbook);
    EndBusy();
    if (floppy_)
        Ask("Backup is complete - your backup files have been copied to - floppy disk(s) - please "
            "keep in a safe place",
            "Backup", Buttons::OK, Icon::Information);
    else
        Ask("Backup is complete - your backup files have been copied to - " + s_.LastFolder +
                " - you should now make arrangements to copy these files to some form of external "
                "media if necessary",
            "Backup", Buttons::OK, Icon::Information);
}

// The site's madbase, mahist, mahead and madata, in the columns the backup takes. A month
// end reads the site's workbooks whole, once, for its roll: the backup takes its columns from
// that read.
void ReadSiteForBackup(const SiteBooks& b, const std::string& folder, RollAhead* ahead) {
    // The worker's last site goes before this one is read: its books hold one site at a time.
    for (Book* book : {&b.MaDbase, &b.MaHead, &b.MaHist, &b.MaData}) *book = Book();
    BookData dbase, head, hist, data;
    if (ahead && ahead->TakeRead(folder, dbase, head, hist, data)) {
        b.MaDbase.ReplaceData(std::move(dbase));
        b.MaHead.ReplaceData(std::move(head));
        b.MaHist.ReplaceData(std::move(hist));
        b.MaData.ReplaceData(std::move(data));
        return;
    }
    ReadColumns(b.MaDbase, folder + "madbase.vts", BackupSource::Dbase);
    ReadColumns(b.MaHead, folder + "mahead.vts", BackupSource::Head);
    ReadColumns(b.MaHist, folder + "mahist.vts", BackupSource::Hist);
    ReadColumns(b.MaData, folder + "madata.vts", BackupSource::Data);
}

}  // namespace

BackupOutcome BackupData(const BackupBooks& books, BackupOccasion occasion) {
    SessionState& s = Session();
    s.BackupFailed = false;
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Backup", kError)) {
        s.BackupFailed = true;
        return BackupOutcome::Failed;
    }
    SiteGuard guard;
    try {
        if (!BackupRun(books, occasion).Run()) return BackupOutcome::Cancelled;
        return BackupOutcome::Completed;
    } catch (const SiteUnreadable&) {
        EndBusy();
        Ask("Backup was unsuccessful - one of the site files cannot be read!", kError, Buttons::OK,
            Icon::Critical);
    } catch (const Stopped&) {
        s.BackupFailed = true;
    } catch (const std::exception& e) {
        EndBusy();
        s.BackupFailed = true;
        Ask(std::string("Backup was unsuccessful - ") + e.what(), kError, Buttons::OK,
            Icon::Critical);
    }
    return BackupOutcome::Failed;
}

}  // namespace corvanel
