// Generate, month end, year end and restore of a three-site company killed between two
// renames of their commit (after the first, a middle and the last): reopening the company
// leaves every file of a commit all old or all new (compared cell by cell with a clean run),
// nothing of the killed run is left over, and running again gives the clean run's result.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "periodend/backup.h"
#include "periodend/month_end.h"
#include "periodend/month_end_context.h"
#include "periodend/restore_run.h"
#include "periodend/year_end.h"
#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/file_set.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "support/answer_first.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/other_program.h"
#include "workbooks/macomp.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// Every cell value of every sheet of a workbook, in one text.
std::string Cells(const std::string& path) {
    Book book;
    book.ReadFile(path);
    std::string out;
    const BookData& data = book.Data();
    char number[64];
    for (std::size_t s = 0; s < data.sheets.size(); ++s)
        for (std::size_t c = 0; c < data.sheets[s].columns.size(); ++c)
            for (const auto& [row, cell] : data.sheets[s].columns[c]) {
                if (cell.value.IsEmpty()) continue;
                std::snprintf(number, sizeof number, "%a", cell.value.number);
                out += std::to_string(s + 1) + "," + std::to_string(row) + "," + std::to_string(c + 1) + ":" +
                       std::to_string(int(cell.value.kind)) + ":" +
                       (cell.value.IsNumber() ? std::string(number) : ValueToText(cell.value)) + "\n";
            }
    return out;
}

// The company's workbooks and the root's registers, by path in the root, with their cells.
using Snapshot = std::map<std::string, std::string>;

// The files whose cells differ, with the first differing line of each.
std::string Differing(const Snapshot& a, const Snapshot& b) {
    std::string out;
    for (const auto& [path, cells] : b) {
        const auto it = a.find(path);
        if (it == a.end()) {
            out += path + " missing; ";
            continue;
        }
        if (it->second == cells) continue;
        std::size_t i = 0;
        while (i < cells.size() && i < it->second.size() && cells[i] == it->second[i]) ++i;
        const std::size_t start = cells.rfind('\n', i) == std::string::npos ? 0 : cells.rfind('\n', i) + 1;
        out += path + " at " + cells.substr(start, cells.find('\n', start) - start) + " / " +
               it->second.substr(start, it->second.find('\n', start) - start) + "; ";
    }
    for (const auto& [path, cells] : a)
        if (!b.count(path)) out += path + " extra; ";
    return out;
}

bool IsLeftover(const std::string& name) {
    auto ends = [&](const std::string& tail) {
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return name.starts_with(".corvanel-journal") || name.find(".tmp-") != std::string::npos ||
           (name.starts_with(".") && (ends(".new") || ends(".old"))) || ends(".restore-new") ||
           ends(".restore-old") || ends(".part");
}

class KillTest : public RootTest {
protected:
    KillTest() {
        SetDialogs(&answers);
        root.Enter();
        SampleCompany sample;
        sample.sites = {"Town", "Country", "Coast"};
        co = WriteSampleCompany(root.Folder(), sample);
        fs::create_directories(root.File("archives"));
        WithBook(co + "maparam.vts", [&](Book& p) {
            SetCellText(p, maparam::BackupFolder, root.File("archives/"));
            SetCellText(p, maparam::BackupToHardDisk, "N");
            SetCellText(p, maparam::NoBackupAtMonthEnd, "Y");
        });
        base = fs::temp_directory_path() / ("corvanel-kill-base-" + std::to_string(::getpid()));
        outside = (fs::temp_directory_path() / ("corvanel-kill-backups-" + std::to_string(::getpid()))).string() + "/";
        fs::create_directories(outside);
    }
    ~KillTest() override {
        std::error_code ec;
        fs::remove_all(base, ec);
        fs::remove_all(base.string() + "-outside", ec);
        fs::remove_all(outside, ec);
        SetDialogs(&dialogs);
    }

    // The session as the main window leaves it for the open company.
    void Enter() {
        SessionState& s = Session();
        Book param, date;
        param.ReadFile(co + "maparam.vts");
        date.ReadFile(co + "madate.vts");
        s.RootFolder = root.Folder();
        TakeCompanySettings(param, co);
        s.CompanyNumber = 1;
        s.CompanyAccess = AccessLevel::Full;
        s.SystemAccess = true;
        s.SiteRowCount = static_cast<int>(CellNumber(param, maparam::SiteRows));
        s.RevisionNumber = CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber);
        s.PeriodNumber = static_cast<int>(CellNumber(date, madate::CurrentPeriod));
        s.PeriodText = CellText(date, madate::PeriodCaption);
        s.BackupFailed = false;
    }

    void Generate() {
        GenerateBooks books;
        GenerateAccounts(books.run);
    }
    PeriodEndServices Services() {
        PeriodEndServices services;
        services.BackupData = [](BackupOccasion) { return BackupOutcome::Completed; };
        services.PrintNominalBalances = [] {};
        services.ShowPeriod = [](bool) {};
        services.EnableYearEnd = [](bool) {};
        return services;
    }
    void MonthEndRun() {
        Book date, param, data, hist, report, dbase;
        MonthEnd({date, param, data, hist, report, dbase}, Services());
    }
    void YearEndRun() {
        Book date, param, data, hist, report, dbase;
        YearEnd({date, param, data, hist, report, dbase}, Services());
    }
    void BackUp(const std::string& folder = "") {
        Book param, date, dbase, head, hist, data, backup, temp;
        BackupData({param, date, dbase, head, hist, data, backup, temp});
        ASSERT_TRUE(answers.Saw("Backup is complete")) << (answers.shown.empty() ? "" : answers.shown.back());
        archives.clear();
        for (const auto& e : fs::directory_iterator(folder.empty() ? root.File("archives") : folder))
            archives.push_back(e.path().string());
        std::sort(archives.begin(), archives.end());
        ASSERT_EQ(archives.size(), 3u);
    }
    void RestoreRun() {
        Book temp, temp2, param, dbase, head, data, hist, backup, report;
        RunRestore({temp, temp2, param, dbase, head, data, hist, backup, report}, RestoreChoice{}, nullptr,
                   [&](int k, const std::string&) { return archives.at(static_cast<std::size_t>(k)); });
    }

    Snapshot Take() const {
        Snapshot out;
        for (const char* f : {"macomp.vts", "mafiles.vts", "maprofile.vts"})
            if (fs::exists(root.File(f))) out[f] = Cells(root.File(f));
        for (auto it = fs::recursive_directory_iterator(co); it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_directory() && it->path().filename() == "backup") it.disable_recursion_pending();
            if (it->is_regular_file() && it->path().extension() == ".vts")
                out[fs::relative(it->path(), root.Folder()).string()] = Cells(it->path().string());
        }
        return out;
    }
    // The installation (and the backup folder outside it) as they stand become the state
    // each run starts from.
    void Keep() {
        fs::remove_all(base);
        fs::copy(root.Folder(), base, fs::copy_options::recursive);
        fs::remove_all(base.string() + "-outside");
        if (fs::exists(outside)) fs::copy(outside, base.string() + "-outside", fs::copy_options::recursive);
    }
    void PutBack() {
        for (const auto& e : fs::directory_iterator(root.Folder())) fs::remove_all(e.path());
        fs::copy(base, root.Folder(), fs::copy_options::recursive);
    }
    // Files left by a killed run anywhere in the installation and in `also`, and work
    // folders of `pid`.
    std::vector<std::string> Leftovers(pid_t pid, const std::string& also = "") const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root.Folder()))
            if (IsLeftover(e.path().filename().string())) out.push_back(e.path().string());
        if (!also.empty() && !also.starts_with(root.Folder()))
            for (const auto& e : fs::recursive_directory_iterator(also))
                if (IsLeftover(e.path().filename().string())) out.push_back(e.path().string());
        const char* t = std::getenv("TMPDIR");
        for (const auto& e : fs::directory_iterator(t && *t ? t : "/tmp")) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("corvanel") && name.find("." + std::to_string(pid) + "-") != std::string::npos)
                out.push_back(e.path().string());
        }
        return out;
    }

    // Runs `run` in a child process over the session Enter() sets and waits for it; pid is the
    // child's. k >= 0: the child's commit kills it after its k-th rename, and it must have died
    // so. k < 0: it is killed from here as soon as killNow says so.
    void RunKilled(long k, const std::function<void()>& run, pid_t& pid,
                   const std::function<bool()>& killNow = {}) {
        Enter();
        std::fflush(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::alarm(300);
            if (k >= 0) FileSet::KillAfterRenameForTest(static_cast<int>(k));
            run();
            ::_exit(0);
        }
        int status = 0;
        if (k < 0) {
            while (::waitpid(pid, &status, WNOHANG) == 0) {
                if (killNow()) {
                    ::kill(pid, SIGKILL);
                    break;
                }
                ::usleep(200);
            }
        }
        ::waitpid(pid, &status, 0);
        if (k >= 0) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FileSet::kKilledExitCode) << status;
        }
    }

    // The company opened again in one main window and closed, as a user would; answers holds
    // only what this opening showed.
    void Reopen() {
        answers.shown.clear();
        Enter();
        Session().CompanyFolder = "co1\\";
        ASSERT_TRUE(OpenMainWindow());
        CloseMainWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The commit's files fall in groups that are each written as one (Generate's months, then
    // its backup copies with its settings): the group a file belongs to.
    using GroupOf = std::function<std::string(const std::string& path)>;

    // A run that a group's files went through already gives, run again, what one clean run
    // gives: a Generate that files its month a second time changes nothing.
    // every: a kill at each rename of the run (and once its first journal is written, before
    // any), not only after the first, a middle and the last.
    void KillAndReopen(const std::function<void()>& run, const GroupOf& groupOf, bool every = false) {
        Keep();
        const Snapshot before = Take();
        Enter();
        const long first = FileSet::RenameCount();
        run();
        const long renames = FileSet::RenameCount() - first;
        ASSERT_GE(renames, 3) << (answers.shown.empty() ? "" : answers.shown.back());
        const Snapshot after = Take();
        ASSERT_NE(before, after);

        std::vector<long> kills = {1L, renames / 2, renames};
        if (every) {
            kills.clear();
            for (long k = 0; k <= renames; ++k) kills.push_back(k);
        }
        for (const long k : kills) {
            SCOPED_TRACE("killed after rename " + std::to_string(k) + " of " + std::to_string(renames));
            PutBack();
            pid_t pid = 0;
            ASSERT_NO_FATAL_FAILURE(RunKilled(k, run, pid));
            ASSERT_NO_FATAL_FAILURE(Reopen());
            EXPECT_TRUE(answers.Saw("File Recovery: A save of this company's files was interrupted"))
                << answers.shown.size();

            const Snapshot now = Take();
            std::map<std::string, std::string> state;  // group -> "old" / "new"
            bool anyOld = false;
            for (const auto& [path, cells] : after) {
                const auto was = before.find(path);
                const bool changed = was == before.end() || was->second != cells;
                if (!changed) continue;
                const auto is = now.find(path);
                std::string which = "neither";
                if (is != now.end() && is->second == cells) which = "new";
                else if (was != before.end() && is != now.end() && is->second == was->second) which = "old";
                else if (was == before.end() && is == now.end()) which = "old";
                EXPECT_NE(which, "neither") << path;
                const std::string group = groupOf(path);
                if (!state.count(group)) state[group] = which;
                EXPECT_EQ(state[group], which) << path << " is not of the same state as the rest of " << group;
                anyOld = anyOld || which == "old";
            }
            EXPECT_EQ(Leftovers(pid), std::vector<std::string>{});
            // The message says which way the files went.
            if (every && state.size() == 1) {
                EXPECT_TRUE(answers.Saw(anyOld ? "It has now been undone" : "It has now been completed"))
                    << (answers.shown.empty() ? "" : answers.shown.back());
            }

            if (!anyOld) {
                EXPECT_EQ(Differing(now, after), "") << "the company differs from a clean run's";
                continue;
            }
            answers.shown.clear();
            Enter();
            run();
            EXPECT_EQ(Differing(Take(), after), "") << "the company differs from a clean run's";
        }
    }

    static std::string WholeCompany(const std::string&) { return "the company"; }

    void KillBackupAnywhere(const std::string& folder);
    static void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    AnswerFirst answers{true};  // windows take what they offer, as the backup's folder
    std::string co;
    std::string outside;  // a backup folder outside the installation
    fs::path base;
    std::vector<std::string> archives;
};

// Every site's month and the run's settings go in with one commit: killed at any rename,
// the company reopens with every site in the old month or every site in the new one.
TEST_F(KillTest, Generate) {
    KillAndReopen([this] { Generate(); }, WholeCompany, true);
}

// With backup copies on, the copies and the settings go in by a second commit after the
// months: a kill among its renames leaves the months whole and nothing of the copies over.
TEST_F(KillTest, GenerateWithBackupCopies) {
    WithBook(co + "maparam.vts", [&](Book& p) { SetCellText(p, maparam::BackupToHardDisk, "Y"); });
    KillAndReopen(
        [this] { Generate(); },
        [](const std::string& path) { return path.ends_with("/maparam.vts") ? "the settings" : "the months"; },
        true);
}

TEST_F(KillTest, MonthEnd) {
    Enter();
    Generate();
    KillAndReopen([this] { MonthEndRun(); }, WholeCompany);
}

TEST_F(KillTest, YearEnd) {
    WithBook(co + "madate.vts", [](Book& d) { SetCellNumber(d, madate::CurrentPeriod, 12); });
    Enter();
    Generate();
    MonthEndRun();
    ASSERT_EQ(CellTextOf(co + "maparam.vts", maparam::YearEndDue), "Y");
    KillAndReopen([this] { YearEndRun(); }, WholeCompany);
}

// A backup killed at any rename of its commit, or from outside as soon as the first archive
// of the run shows in the folder, never leaves the folder holding archives of two runs:
// reopened, the company's set is the earlier backup's whole or the new one's whole, and
// nothing of the killed run is left, in the folder as in the installation. The folder is
// the settings' backup folder, in the installation or anywhere else.
void KillTest::KillBackupAnywhere(const std::string& folder) {
    WithBook(co + "maparam.vts", [&](Book& p) { SetCellText(p, maparam::BackupFolder, folder); });
    const auto archivesNow = [&] {
        std::map<std::string, std::uint64_t> out;  // name -> inode: a new archive is a new file
        for (const auto& e : fs::directory_iterator(folder)) {
            struct stat st {};
            if (::stat(e.path().c_str(), &st) == 0 && !e.path().filename().string().starts_with("."))
                out[e.path().filename().string()] = st.st_ino;
        }
        return out;
    };
    const auto runBackup = [] {
        Book param, date, dbase, head, hist, data, backup, temp;
        BackupData({param, date, dbase, head, hist, data, backup, temp});
    };
    Enter();
    BackUp(folder);
    Enter();
    Generate();  // the company changes: the next backup's archives differ
    Keep();
    Enter();
    const long first = FileSet::RenameCount();
    runBackup();
    ASSERT_TRUE(answers.Saw("Backup is complete"));
    const long renames = FileSet::RenameCount() - first;
    ASSERT_GE(renames, 3);

    for (long k = -1; k <= renames; ++k) {
        SCOPED_TRACE(k < 0 ? std::string("killed once an archive showed") : "killed after rename " + std::to_string(k));
        PutBack();
        if (!folder.starts_with(root.Folder())) {
            fs::remove_all(outside);
            fs::copy(base.string() + "-outside", outside, fs::copy_options::recursive);
        }
        const auto before = archivesNow();
        ASSERT_EQ(before.size(), 3u);
        // An earlier version's half archive, named without its writer.
        WriteFile(folder + ".corv-earlier.zip.part", "half");
        pid_t pid = 0;
        ASSERT_NO_FATAL_FAILURE(RunKilled(k, runBackup, pid, [&] { return archivesNow() != before; }));
        ASSERT_NO_FATAL_FAILURE(Reopen());

        const auto now = archivesNow();
        ASSERT_EQ(now.size(), 3u);
        int old = 0;
        for (const auto& [name, inode] : now) old += before.count(name) && before.at(name) == inode;
        EXPECT_TRUE(old == 0 || old == 3) << old << " of the 3 archives are the earlier backup's";
        EXPECT_EQ(Leftovers(pid, folder), std::vector<std::string>{});
    }
}

TEST_F(KillTest, ABackupKilledAnywhereLeavesTheArchivesOfOneRun) { KillBackupAnywhere(root.File("archives/")); }

TEST_F(KillTest, ABackupKilledAnywhereInAFolderOutsideTheInstallationLeavesNothingThere) {
    KillBackupAnywhere(outside);
}

// An earlier version's staged and kept register (".macomp.vts.new", no writer named in it)
// goes at the next open unless a writer holds the register's lock, which proves nobody
// writes it; a writer that does keeps its files.
TEST_F(KillTest, AnEarlierVersionsStagedRegisterGoesAtTheNextOpenWhenNoWriterHoldsTheRegister) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "free");
        for (const char* name : {".macomp.vts.new", ".macomp.vts.old"}) WriteFile(root.File(name), "earlier");
        {
            std::optional<OtherProgram> writer;
            if (held) writer.emplace(root.Folder(), "Register");
            ASSERT_NO_FATAL_FAILURE(Reopen());
        }
        for (const char* name : {".macomp.vts.new", ".macomp.vts.old"})
            EXPECT_EQ(fs::exists(root.File(name)), held) << name;
    }
}

TEST_F(KillTest, Restore) {
    Enter();
    Generate();
    BackUp();
    Enter();
    MonthEndRun();
    KillAndReopen([this] { RestoreRun(); }, WholeCompany);
}

}  // namespace
}  // namespace corvanel::test
