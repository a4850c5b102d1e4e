#include "periodend/restore_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "generate/rebuild.h"
#include "periodend/backup_parallel.h"
#include "periodend/backup_set.h"
#include "periodend/restore_extract.h"
#include "periodend/restore_jobs.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/paths.h"
#include "platform/register_file.h"
#include "platform/thread_pool.h"
#include "platform/work_folder.h"
#include "platform/zip_archive.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

constexpr const char* kTitle = "Restore";
constexpr const char* kError = "Restore Error";
using maparam::SiteTable;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Files of the installation are named from its folder down (ShownPaths).
int Ask(const std::string& text, const std::string& title, Buttons b, Icon i, int def = 1) {
    const int answer = TheDialogs().Msg(ShownPaths(text), title, b, i, def);
    Session().Answer = AsAnswer(answer);
    return answer;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder or file text taken from an archive: no step up, and the path must stay inside the
// company folder, whether it is written relative or absolute; the text this installation
// holds already (`current`) is no change. The program reads a relative text from the
// installation's root, so that is where it is judged.
void CheckStoredText(const std::string& what, const std::string& text, const std::string& root,
                     const std::string& company, const std::string& current) {
    if (text.empty() || text == current) return;
    const std::string shown = what + " \"" + text + "\" of the backup is refused";
    if (text.find('\0') != std::string::npos) throw Failure(shown);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\\/", start);
        if (end == std::string::npos) end = text.size();
        if (text.compare(start, end - start, "..") == 0 && end - start == 2) throw Failure(shown);
        start = end + 1;
    }
    const bool absolute = text[0] == '\\' || text[0] == '/' || (text.size() >= 2 && text[1] == ':');
    if (!absolute) {
        try {
            JoinStored(company, text);
        } catch (const PathError&) {
            throw Failure(shown);
        }
    }
    const fs::path path =
        fs::absolute(absolute ? fs::path(NativePath(text)) : fs::path(root) / NativePath(text)).lexically_normal();
    const fs::path inside = fs::absolute(fs::path(company)).lexically_normal();
    const auto [end, ignored] = std::mismatch(inside.begin(), inside.end(), path.begin(), path.end());
    // The company folder ends '/', which leaves an empty last element.
    if (end != inside.end() && !(std::next(end) == inside.end() && end->empty())) throw Failure(shown);
}

struct SitePlan {
    int index = 0;
    std::string folder, name, work;
    std::shared_ptr<const zip::HeldArchive> archive;
    bool skip = false;
    std::string restoredName;  // the site's name in the restored settings
};

// One worker's books.
struct SiteBooks {
    Book &MaHead, &MaHist, &MaDbase, &MaData, &MaReport, &MaBackup, &MaDate;
};

// What every site's restore and rebuild share, none of it from the session.
struct SiteShared {
    Layout layoutGroup = Layout::Other;
    std::string customer, companyName, periodTextBefore, restoredPeriodText;
    int periodBefore = 1, restoredPeriod = 1;
    std::string datePath;  // the madate.vts the rebuild runs for
};

class Attempt {
public:
    Attempt(const RestoreBooks& b, const RestoreChoice& c) : b_(b), c_(c), s_(Session()) {}
    RestoreResult Go(const std::function<void(int)>& checkCount, const ArchiveSource& source);

private:
    bool Check(const ArchiveSource& source);
    void CheckArchivedParam(const Book& param);
    void ReadCompany();
    void StageCompany(FileSet& files, std::vector<Task<void>>& staging);
    std::vector<SitePlan> PlanSites(SiteShared& shared) const;
    void StageSites(FileSet& files, const std::vector<SitePlan>& sites, const SiteShared& shared,
                    std::vector<Task<void>>& freeing);
    static void StageSite(FileSet& files, SiteJobs& jobs, const SiteBooks& b, const SitePlan& p,
                          const SiteShared& shared);

    const RestoreBooks& b_;
    const RestoreChoice& c_;
    SessionState& s_;
    std::optional<WorkFolder> work_;
    std::vector<SitePlan> plan_;
    Book register_;  // the installation's macomp.vts with the restored company's name
    bool companyFiles_ = false;
    std::string archivedName_;
};

RestoreResult Attempt::Go(const std::function<void(int)>& checkCount, const ArchiveSource& source) {
    ReadWorkbook(b_.Temp2, s_.CompanyFolder + "maparam.vts");
    s_.SiteRowCount = static_cast<int>(CellNumber(b_.Temp2, maparam::SiteRows));
    for (int i = 1; i <= s_.SiteRowCount; ++i) {
        if (CellText(b_.Temp2, SiteTable.Active(i)) != "Y") continue;
        SitePlan p;
        p.index = i;
        p.folder = JoinStored(s_.CompanyFolder, CellText(b_.Temp2, SiteTable.Folder(i)));
        p.name = CellText(b_.Temp2, SiteTable.Name(i));
        plan_.push_back(p);
    }
    if (checkCount) checkCount(static_cast<int>(plan_.size()));
    work_.emplace("corvanel-restore");
    if (!Check(source)) return RestoreResult::Refused;

    FileSet files;
    // The company's files are staged on other threads while the sites are restored. Every one
    // has ended before the set goes, whatever is thrown: a task waits for itself as it goes.
    std::vector<Task<void>> company;
    // The books of the last sites, freed on other threads meanwhile (waited for as they go).
    std::vector<Task<void>> freeing;
    if (companyFiles_) ReadCompany();
    else ReadWorkbook(b_.MaParam, s_.CompanyFolder + "maparam.vts");
    SiteShared shared;
    const std::vector<SitePlan> sites = PlanSites(shared);
    if (companyFiles_) StageCompany(files, company);
    StageSites(files, sites, shared, freeing);
    // In order, so that the first failure is the one told.
    for (Task<void>& f : company) f.get();
    SetBusyText("  Restoring the company's files - please wait...  ");
    // The register takes the company's name only: users, passwords and access stay. It is
    // read afresh under its lock just before the commit, which the lock outlasts, so that
    // what another program wrote to it meanwhile is kept.
    CompanyLock registerLock;
    if (companyFiles_) {
        ReadRegisterUnderLock(registerLock, register_, s_.RootFolder);
        // As text: a name from an archive never becomes a number or a formula of the register.
        SetCellText(register_, macomp::CompanyTable.Name(s_.CompanyNumber), archivedName_);
        register_.Recalc();
        files.StageBook(register_, RegisterFile(s_.RootFolder));
    }
    files.Commit();
    if (companyFiles_) s_.CompanyName = archivedName_;
    EndBusy();
    return RestoreResult::Restored;
}

// Every archive extracted and matched with its site before anything is staged.
bool Attempt::Check(const ArchiveSource& source) {
    for (std::size_t k = 0; k < plan_.size(); ++k) {
        SitePlan& p = plan_[k];
        s_.SiteIndex = p.index;
        s_.SiteFolder = p.folder;
        s_.SiteName = p.name;
        const std::string archive = source(static_cast<int>(k), p.name);
        BeginBusy();
        SetBusyText("  Extracting " + p.name + " files - please wait...  ");
        SetBusyProgress(5);
        p.work = work_->Sub("site" + std::to_string(p.index));
        // Every entry is checked here; the site's backup workbook is extracted by the worker
        // that restores the site, so that the sites start sooner and extract side by side.
        // The archive is held in memory meanwhile (a disk may be swapped for the next one);
        // one too large to hold is extracted whole here.
        const auto notASite = [&] {
            return Failure(archive + " is not the backup of a site (siteid.vts or mabackup.vts is missing)");
        };
        std::error_code ec;
        if (const auto bytes = fs::file_size(archive, ec); !ec && bytes <= RestoreLimits().maxHeldSize) {
            p.archive = std::make_shared<const zip::HeldArchive>(archive);
            std::set<std::string> now = zip::CheckArchive(*p.archive, ArchiveEntryNames(), RestoreLimits());
            if (!now.count("siteid.vts") || !now.erase("mabackup.vts")) throw notASite();
            // Only the first active site's archive brings the company files.
            if (k != 0) now = {"siteid.vts"};
            zip::ExtractArchive(*p.archive, p.work, now, RestoreLimits());
        } else {
            zip::ExtractArchive(archive, p.work, ArchiveEntryNames(), RestoreLimits());
            if (!Exists(p.work + "siteid.vts") || !Exists(p.work + "mabackup.vts")) throw notASite();
        }
        ReadWorkbook(b_.Temp, p.work + "siteid.vts");
        const std::string company = CellText(b_.Temp, siteid::CompanyName),
                          site = CellText(b_.Temp, siteid::SiteName);
        const std::string expected = companyFiles_ ? archivedName_ : s_.CompanyName;
        if (company != expected || site != p.name) {
            EndBusy();
            if (Ask("You are about to restore data from " + company + " - " + site + " into " +
                        CellText(b_.Temp2, maparam::CompanyName) + " - " + p.name + "!  Do you want to continue?",
                    kTitle, Buttons::YesNo, Icon::Critical, 2) != AnswerYes)
                return false;
        }
        if (k != 0) continue;
        // The company files travel with the first active site's archive.
        if (!Exists(p.work + "maparam.vts")) {
            if (p.index == 1) throw Failure(archive + " holds no company files (maparam.vts)");
            continue;
        }
        for (const char* name : {"madate.vts", "macomp.vts"})
            if (!Exists(p.work + name))
                throw Failure(archive + " holds maparam.vts without " + name);
        ReadWorkbook(b_.Temp, p.work + "macomp.vts");
        const std::string revision = CellText(b_.Temp, macomp::RevisionNumber);
        if (revision != s_.RevisionNumber) {
            EndBusy();
            if (Ask("You are trying to restore a backup created on version " + revision +
                        " - into this version which is " + s_.RevisionNumber +
                        " do you want to continue?",
                    kTitle, Buttons::YesNo, Icon::Critical, 2) != AnswerYes) {
                p.skip = true;
                continue;
            }
        }
        ReadWorkbook(b_.Temp, p.work + "maparam.vts");
        CheckArchivedParam(b_.Temp);
        archivedName_ = CellText(b_.Temp, maparam::CompanyName);
        companyFiles_ = true;
    }
    return true;
}

void Attempt::CheckArchivedParam(const Book& param) {
    const int rows = static_cast<int>(CellNumber(param, maparam::SiteRows));
    for (int i = 1; i <= rows; ++i) {
        if (CellText(param, SiteTable.Active(i)) != "Y") continue;
        const std::string text = CellText(param, SiteTable.Folder(i));
        try {
            JoinStored(s_.CompanyFolder, text);
        } catch (const PathError&) {
            throw Failure("the site folder \"" + text + "\" of the backup is refused");
        }
    }
    const Book& live = b_.Temp2;  // this installation's maparam.vts
    if (c_.importPath)
        CheckStoredText("the import file", CellText(param, maparam::ImportFile), s_.RootFolder, s_.CompanyFolder,
                        CellText(live, maparam::ImportFile));
    if (c_.backupFolder)
        CheckStoredText("the backup folder", CellText(param, maparam::BackupFolder), s_.RootFolder, s_.CompanyFolder,
                        CellText(live, maparam::BackupFolder));
    if (c_.exportFolders)
        for (int site = 1; maparam::SiteColumn(site) <= maparam::kLastExportFolderCol; ++site)
            CheckStoredText("the export folder", CellText(param, maparam::SiteExportFolder.Of(site)),
                            s_.RootFolder, s_.CompanyFolder, CellText(live, maparam::SiteExportFolder.Of(site)));
}

void Attempt::ReadCompany() {
    Book& param = b_.MaParam;
    param.ReadFile(plan_.front().work + "maparam.vts");
    // This PC's folders where the user asked to keep them.
    if (!c_.importPath)
        SetCellText(param, maparam::ImportFile, CellText(b_.Temp2, maparam::ImportFile));
    if (!c_.backupFolder)
        SetCellText(param, maparam::BackupFolder, CellText(b_.Temp2, maparam::BackupFolder));
    if (!c_.exportFolders) {
        const workbooks::Cell first = maparam::SiteExportFolder.Of(1);
        param.CopyRangeFrom(first.sheet, first.row, first.col, first.row, maparam::kLastExportFolderCol,
                            b_.Temp2, first.sheet, first.row, first.col, first.row,
                            maparam::kLastExportFolderCol);
    }
    archivedName_ = CellText(param, maparam::CompanyName);
}

// Starts staging the company's files, each on another thread (each waits for the disk);
// the caller waits for them. Nothing reads the restored settings meanwhile.
void Attempt::StageCompany(FileSet& files, std::vector<Task<void>>& staging) {
    const std::string dir = plan_.front().work, folder = s_.CompanyFolder, root = s_.RootFolder;
    FileSet* set = &files;
    auto beside = [&](auto work) { staging.push_back(OnWorker(std::move(work))); };
    beside([set, &param = b_.MaParam, folder] { set->StageBook(param, folder + "maparam.vts"); });
    beside([set, dir, folder] { set->StageCopy(dir + "madate.vts", folder + "madate.vts"); });
    if (Exists(dir + "import.txt"))
        beside([set, dir, folder] { set->StageCopy(dir + "import.txt", folder + "import.txt"); });

    // The profiles belong to every company of the installation: replaced only when asked.
    const std::string profile = dir + "maprofile.vts";
    const std::string live = root + "maprofile.vts";
    if (Exists(profile) && (!Exists(live) || Bytes(profile) != Bytes(live))) {
        EndBusy();
        if (Ask("The backup holds the trend and chart profiles of every company of the "
                "installation it was made on. Replace this installation's profiles (maprofile.vts) "
                "with those of the backup?",
                kTitle, Buttons::YesNo, Icon::Question, 2) == AnswerYes)
            beside([set, profile, live] { set->StageCopy(profile, live); });
    }
}

// The sites to restore, and what their restores share, from the restored settings.
std::vector<SitePlan> Attempt::PlanSites(SiteShared& shared) const {
    std::vector<SitePlan> sites;
    for (SitePlan p : plan_) {
        if (p.skip) continue;
        p.restoredName = CellText(b_.MaParam, maparam::SiteName.Of(p.index));
        if (p.restoredName.empty()) p.restoredName = p.name;
        sites.push_back(p);
    }
    if (sites.empty()) return sites;
    shared.layoutGroup = s_.LayoutGroup;
    shared.customer = CellText(b_.MaParam, maparam::CustomerWord);
    shared.companyName = companyFiles_ ? archivedName_ : s_.CompanyName;
    shared.periodBefore = s_.PeriodNumber;
    shared.periodTextBefore = s_.PeriodText;
    shared.datePath = companyFiles_ ? plan_.front().work + "madate.vts" : s_.CompanyFolder + "madate.vts";
    Book date;
    ReadWorkbook(date, shared.datePath);
    shared.restoredPeriod = static_cast<int>(CellNumber(date, madate::CurrentPeriod));
    shared.restoredPeriodText = CellText(date, madate::PeriodCaption);
    if (shared.restoredPeriod < 1 || shared.restoredPeriod > 12)
        throw Failure("the period in the restored madate.vts is " + CellText(date, madate::CurrentPeriod) +
                      "; it must be a number from 1 to 12");
    return sites;
}

// Every site restored and rebuilt in memory and staged, a few side by side.
void Attempt::StageSites(FileSet& files, const std::vector<SitePlan>& sites, const SiteShared& shared,
                         std::vector<Task<void>>& freeing) {
    if (sites.empty()) return;
    const int count = static_cast<int>(sites.size());
    const int width = std::min<int>(SiteWorkers(), count);
    std::vector<std::unique_ptr<Book[]>> own;
    std::vector<SiteBooks> books;
    books.push_back({b_.MaHead, b_.MaHist, b_.MaDbase, b_.MaData, b_.MaReport, b_.MaBackup, b_.Temp});
    for (int w = 1; w < width; ++w) {
        own.push_back(std::make_unique<Book[]>(7));
        Book* o = own.back().get();
        books.push_back({o[0], o[1], o[2], o[3], o[4], o[5], o[6]});
    }
    BeginBusy();
    SetBusyText("  Updating " + sites.front().restoredName + " files - please wait...  ");
    SetBusyProgress(10);
    SiteJobs jobs;
    std::atomic<int> started{0};
    std::mutex freeingMutex;
    ForEachSite(
        count, width,
        [&](int w, int k) {
            ++started;
            const SiteBooks& b = books[static_cast<std::size_t>(w)];
            StageSite(files, jobs, b, sites[static_cast<std::size_t>(k)], shared);
            if (w == 0) return;
            // A worker's own books let their site go here, side by side, rather than all on
            // the calling thread once the last site is done; after the last site to start,
            // on another thread, while the other sites end and the commit runs.
            auto held = std::make_shared<std::vector<Book>>();
            for (Book* book : {&b.MaHead, &b.MaHist, &b.MaDbase, &b.MaData, &b.MaReport, &b.MaBackup, &b.MaDate})
                held->push_back(std::exchange(*book, Book()));
            if (started < count) return;
            try {
                Task<void> task = OnWorker([held] { held->clear(); });
                const std::lock_guard<std::mutex> hold(freeingMutex);
                freeing.push_back(std::move(task));
            } catch (const std::system_error&) {
                // No thread to be had: freed here.
            }
        },
        [&](int finished) {
            SetBusyText("  Updating " + sites[static_cast<std::size_t>(std::min(finished, count - 1))].restoredName +
                        " files - please wait...  ");
            SetBusyProgress(10 + 90 * finished / count);
        },
        [&] { return jobs.Help(); });
    s_.SiteName = sites.back().restoredName;
}

// One site: its books refilled from the backup, rebuilt for the restored period (as Rebuild
// System does), the report recalculated, all five staged. Reads nothing of the session.
void Attempt::StageSite(FileSet& files, SiteJobs& jobs, const SiteBooks& b, const SitePlan& p,
                        const SiteShared& shared) {
    const std::string& f = p.folder;
    // The worker's last site goes before this one is read: a worker holds one site at a time.
    for (Book* book : {&b.MaHead, &b.MaHist, &b.MaDbase, &b.MaData, &b.MaReport, &b.MaBackup, &b.MaDate})
        *book = Book();

    // The books are read in the order the restore needs them; a worker without a site may
    // read the later ones meanwhile. Every read taken is waited for before this returns or
    // throws, and so is every book staged (the books are the worker's).
    SiteJobs::Site reads;
    const std::string work = p.work;
    const std::shared_ptr<const zip::HeldArchive> archive = p.archive;
    reads.jobs = {[&b, work, archive] {
                      if (archive) zip::ExtractArchive(*archive, work, {"mabackup.vts"}, RestoreLimits());
                      ReadWorkbook(b.MaBackup, work + "mabackup.vts");
                  },
                  [&b, f] { ReadWorkbook(b.MaHead, f + "mahead.vts"); },
                  [&b, f] { ReadWorkbook(b.MaHist, f + "mahist.vts"); },
                  [&b, f] { ReadWorkbook(b.MaDbase, f + "madbase.vts"); },
                  [&b, f] { ReadWorkbook(b.MaData, f + "madata.vts"); },
                  [&b, &shared] { ReadWorkbook(b.MaDate, shared.datePath); },
                  [&b, f] { ReadWorkbook(b.MaReport, f + "mareport.vts"); }};
    enum : std::size_t { kBackup = 1, kHead, kHist, kDbase, kData, kDate, kReport };
    const SiteJobsClosing readsClosing(jobs, reads);
    jobs.Offer(reads, kReport);

    // Staged in the order nothing more changes them.
    SiteJobs::Site staging;
    for (const auto& [book, name] : {std::pair<Book*, const char*>{&b.MaHead, "mahead.vts"},
                                     {&b.MaDbase, "madbase.vts"},
                                     {&b.MaHist, "mahist.vts"},
                                     {&b.MaData, "madata.vts"},
                                     {&b.MaReport, "mareport.vts"}})
        staging.jobs.push_back([&files, book = book, path = f + name] { files.StageBook(*book, path); });
    const SiteJobsClosing stagingClosing(jobs, staging);

    SiteRestoreContext context;
    context.layoutGroup = shared.layoutGroup;
    context.periodNumber = shared.periodBefore;
    context.periodText = shared.periodTextBefore;
    context.companyName = shared.companyName;
    context.siteName = p.restoredName;
    context.recalcReport = false;
    context.ready = [&](const Book& book) {
        jobs.Need(reads, &book == &b.MaBackup || &book == &b.MaHead ? kHead
                         : &book == &b.MaHist                      ? kHist
                         : &book == &b.MaDbase                     ? kDbase
                         : &book == &b.MaData                      ? kData
                                                                   : kReport);
        // What was extracted for the site is read: it goes here, side by side, rather than
        // with the work folder at the end. The madate.vts every site reads stays.
        if (&book == &b.MaHead && shared.datePath.rfind(work, 0) != 0) {
            std::error_code ec;
            fs::remove_all(work, ec);
        }
    };
    RestoreSiteBooks({b.MaHead, b.MaHist, b.MaDbase, b.MaData, b.MaReport, b.MaBackup}, context);
    // The headings and the nominal database are done: the rebuild and the report read neither.
    jobs.Offer(staging, 2);
    jobs.Need(reads, kDate);
    // The history gives Dravel's rolling months back only as a year of month ends would have
    // left them (every line's month, every column's total); the backup has them as they were.
    // The data is then recalculated whole once they are in, and not also at the rebuild's end.
    const bool rolling = shared.layoutGroup == Layout::Dravel && CarriesRollingMonths(b.MaBackup);
    RebuildSiteData(b.MaData, b.MaHist, b.MaDate, shared.restoredPeriod, shared.restoredPeriodText,
                    shared.layoutGroup == Layout::Dravel, shared.customer, {}, !rolling);
    if (rolling) {
        RestoreRollingMonths(b.MaData, b.MaBackup);
        b.MaData.Recalc();
    }
    // The history is done, and the report only reads the data: both may be written while it
    // recalculates.
    jobs.Offer(staging, 4);
    jobs.Need(reads, kReport);
    b.MaReport.BindExternal("madata.vts", &b.MaData);
    b.MaReport.Recalc();
    b.MaReport.BindExternal("madata.vts", nullptr);
    jobs.Finish(staging);
    b.MaData.SetAutoRecalc(true);  // the main window's books are left as they are found
}

}  // namespace

zip::ExtractLimits& RestoreLimits() {
    static zip::ExtractLimits limits;
    return limits;
}

RestoreResult RunRestore(const RestoreBooks& books, const RestoreChoice& choice,
                         const std::function<void(int)>& checkCount, const ArchiveSource& source) {
    SessionState& s = Session();
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Restore", kError)) return RestoreResult::Cancelled;
    const std::string savedFolder = s.SiteFolder, savedName = s.SiteName;
    struct PutBack {
        SessionState& s;
        const std::string &folder, &name;
        ~PutBack() {
            EndBusy();
            s.SiteFolder = folder;
            s.SiteName = name;
        }
    } putBack{s, savedFolder, savedName};
    for (;;) {
        try {
            return Attempt(books, choice).Go(checkCount, source);
        } catch (const RestoreCancelled&) {
            return RestoreResult::Cancelled;
        } catch (const std::exception& e) {
            EndBusy();
            if (Ask(std::string("Restore was unsuccessful!\n\n") + e.what() +
                        "\n\nNothing has been changed.",
                    kError, Buttons::RetryCancel, Icon::Exclamation) == AnswerRetry)
                continue;
            return RestoreResult::Cancelled;
        }
    }
}

}  // namespace corvanel
