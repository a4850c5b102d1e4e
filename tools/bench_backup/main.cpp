// bench_backup [--sites N] [--codes-per-site N] [--keep DIR] [--cold]
// Times a backup and a restore (with its rebuild) of a company of N active sites (20) made
// from the real templates, each site's month generated first so that its history, nominal
// database and data hold figures. Prints the wall times and the peak memory of each step,
// each beside its floor (loading and saving the workbooks it read and archived, or
// restored, with as many threads); the last line gives the ratios. --keep DIR leaves the archives in DIR and
// the installation as the restore left it in DIR/root.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generate/generate_books.h"
#include "generate/generate_phases.h"
#include "generate/generate_run.h"
#include "mapping/fill_and_clear.h"
#include "periodend/backup.h"
#include "periodend/backup_parallel.h"
#include "periodend/restore_options.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/disk_sync.h"
#include "platform/kept_formulas.h"
#include "platform/memory.h"
#include "platform/zip_archive.h"
#include "session/company_create.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "templates/install.h"
#include "../bench_common/bench_company.h"
#include "../bench_common/bench_floor.h"
#include "workbooks/macomp.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace {

using namespace corvanel;
namespace fs = std::filesystem;

// Answers every message with its first button, takes the offered backup folder and restores
// every archive listed, in name order.
class Driver : public Dialogs {
public:
    std::vector<std::string> shown;
    int Message(const MessageInfo& info) override {
        shown.push_back(info.title + ": " + info.text);
        switch (info.buttons) {
            case Buttons::YesNo:
            case Buttons::YesNoCancel: return AnswerYes;
            case Buttons::RetryCancel: return AnswerCancel;
            default: return AnswerOK;
        }
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    int ShowModal(QDialog& w) override {
        if (w.objectName() == "RestoreOptions") {
            w.findChild<QListWidget*>("File1")->selectAll();
            w.findChild<QPushButton*>("Add")->click();
        }
        if (auto* ok = w.findChild<QPushButton*>("OK")) ok->click();
        return w.result();
    }
};

// Resident memory (kB): VmHWM the peak since the last reset, VmRSS the present.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return 0;
}
long PeakKb() { return StatusKb("VmHWM:"); }
long NowKb() { return StatusKb("VmRSS:"); }
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Processor time of every thread of the process so far (user and system), in seconds.
double CpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_utime.tv_sec + use.ru_stime.tv_sec + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool Shown(const Driver& d, const std::string& text) {
    for (const std::string& m : d.shown)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();  // as the application does
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    int sites = 20, perSite = 250;
    std::string keep;
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sites" && i + 1 < argc) sites = std::atoi(argv[++i]);
        else if (arg == "--codes-per-site" && i + 1 < argc) perSite = std::atoi(argv[++i]);
        else if (arg == "--keep" && i + 1 < argc) keep = argv[++i];
        else if (arg == "--cold") cold = true;
        else {
            std::fputs("Usage: bench_backup [--sites N] [--codes-per-site N] [--keep DIR] [--cold]\n", stderr);
            return 2;
        }
    }
    if (!cold) WarmAllocator();  // as the application does, unless --cold
    char pattern[] = "/tmp/bench_backup.XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string root = std::string(pattern) + "/";
    int status = 1;
    try {
        const std::string company = bench::MakeBenchCompany(root, sites, perSite);
        if (!cold) KeepTemplates(root);  // as the application does at start
        Book param, comp;
        bench::EnterBenchCompany(root, company, param);
        // A relative --keep folder is taken from the root.
        const std::string archives = keep.empty() ? root + "archives/" : fs::absolute(keep).string() + "/";
        fs::create_directories(archives);

        SessionState& s = Session();
        s.CompanyNumber = 1;
        comp.ReadFile(root + "macomp.vts");
        s.RevisionNumber = CellText(comp, macomp::RevisionNumber);
        SetCellText(param, maparam::BackupFolder, archives);
        SetCellText(param, maparam::BackupToHardDisk, "Y");
        param.WriteFile(company + "maparam.vts", FileType::Workbook);

        Driver dialogs;
        SetDialogs(&dialogs);
        {
            GenerateBooks gen;
            GenerateAccounts(gen.run);
        }
        if (!Shown(dialogs, "Accounts Successfully Generated"))
            throw std::runtime_error("the month could not be generated");
        std::printf("Company of %d sites, %d codes each, generated, in %s\n", sites, perSite, root.c_str());

        Book MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp, Temp2, MaReport;
        MaDate.ReadFile(company + "madate.vts");
        s.PeriodNumber = static_cast<int>(CellNumber(MaDate, madate::CurrentPeriod));
        s.PeriodText = CellText(MaDate, madate::PeriodCaption);
        const long before = PeakKb();
        // Generate's old files freed first: the backup is timed on its own.
        disk::SettleFreeing();
        WaitAllocatorWarm();
        WaitFormulasKept();
        std::printf("Allocator warmed and templates read at start: %s\n", cold ? "no (--cold)" : "yes");

        dialogs.shown.clear();
        ResetPeak();
        const long backupBase = NowKb();
        auto start = std::chrono::steady_clock::now();
        BackupData({MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp});
        const double backup = Seconds(start);
        const long backupPeak = PeakKb();
        if (!Shown(dialogs, "Backup is complete")) throw std::runtime_error("the backup failed");
        std::uintmax_t bytes = 0;
        int count = 0;
        for (const auto& e : fs::directory_iterator(archives)) bytes += e.file_size(), ++count;

        // The backup's floor: the site workbooks it reads and the workbooks it archives (the
        // archives unpacked, each in a folder of its own).
        std::vector<std::string> archived;
        for (const auto& e : fs::directory_iterator(company)) {
            if (!e.is_directory() || e.path().filename().string().rfind("site", 0) != 0) continue;
            for (const char* name : {"madbase.vts", "mahead.vts", "mahist.vts", "madata.vts"})
                if (fs::exists(e.path() / name)) archived.push_back((e.path() / name).string());
        }
        int unpacked = 0;
        for (const auto& e : fs::directory_iterator(archives)) {
            if (e.path().extension() != ".zip") continue;
            const std::string folder = root + "unpacked/" + std::to_string(++unpacked) + "/";
            fs::create_directories(folder);
            const std::vector<std::string> names = zip::ListArchive(e.path().string());
            for (const std::string& name : zip::ExtractArchive(e.path().string(), folder,
                                                               {names.begin(), names.end()}))
                if (fs::path(name).extension() == ".vts") archived.push_back(folder + name);
        }

        dialogs.shown.clear();
        const bench::Stamps beforeRestore = bench::StampWorkbooks(company);
        ResetPeak();
        const long restoreBase = NowKb();
        const double restoreCpuStart = CpuSeconds();
        start = std::chrono::steady_clock::now();
        s.LastFolder = archives;
        RestoreResult outcome = RestoreResult::Cancelled;
        {
            RestoreWindow window({Temp, Temp2, MaParam, MaDbase, MaHead, MaData, MaHist, MaBackup, MaReport});
            dialogs.ShowModal(window);
            outcome = window.Result();
        }
        const double restore = Seconds(start);
        const double restoreCpu = CpuSeconds() - restoreCpuStart;
        if (outcome != RestoreResult::Restored) {
            for (const auto& m : dialogs.shown) std::printf("  shown: %s\n", m.c_str());
            throw std::runtime_error("the restore failed");
        }
        const long restorePeak = PeakKb();
        // The old files' blocks may still be being freed: the floors are measured without that.
        disk::SettleFreeing();
        SetDialogs(nullptr);
        const std::vector<std::string> restored = bench::Written(beforeRestore, bench::StampWorkbooks(company));
        const int threads = SiteWorkers();
        const double backupFloor = bench::FloorSeconds(archived, threads);
        const double floorCpuStart = CpuSeconds();
        const double restoreFloor = bench::FloorSeconds(restored, threads);
        // FloorSeconds takes the median of three runs: a third of their processor time.
        const double restoreFloorCpu = (CpuSeconds() - floorCpuStart) / 3;

        std::printf("Peak memory before the backup (setup and Generate): %ld MB\n", before / 1024);
        std::printf("Backup: %.3f s, %d archives, %.1f MB, peak memory %ld MB (+%ld MB during the run)\n",
                    backup, count, bytes / 1048576.0, backupPeak / 1024, (backupPeak - backupBase) / 1024);
        std::printf("Restore with its rebuild: %.3f s, peak memory %ld MB (+%ld MB during the run)\n",
                    restore, restorePeak / 1024, (restorePeak - restoreBase) / 1024);
        // Processor time tells the work done apart from the other programs the machine runs.
        std::printf("Restore's processor time: %.3f s, its floor's: %.3f s, ratio %.2f\n", restoreCpu,
                    restoreFloorCpu, restoreFloorCpu > 0 ? restoreCpu / restoreFloorCpu : 0.0);
        bench::PrintAgainstFloor("Backup", backup, archived, threads, backupFloor);
        bench::PrintAgainstFloor("Restore with its rebuild", restore, restored, threads, restoreFloor);
        std::printf("Backup %.3f s, restore with rebuild %.3f s (%d sites); ratios to the floor: "
                    "backup %.2f, restore %.2f\n",
                    backup, restore, sites, backup / backupFloor, restore / restoreFloor);
        if (!keep.empty()) {
            fs::remove_all(root + "unpacked");
            fs::copy(root, fs::absolute(keep) / "root", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        status = 0;
    } catch (const std::exception& e) {
        SetDialogs(nullptr);
        std::fprintf(stderr, "bench_backup: %s\n", e.what());
    }
    fs::remove_all(root);
    return status;
}
