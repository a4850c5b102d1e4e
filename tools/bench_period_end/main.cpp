// bench_period_end [--sites N] [--keep DIR] [--cold]
// Times one month end (its backup included, the balances print declined) of a company of N
// active sites (20) made from the real templates, each with a generated month. The company
// is made and its month generated in a child process, so that the peak memory reported is
// that of the month end alone. The time is printed beside its floor (loading and saving the
// workbooks the month end wrote, with as many threads), and the last line is their ratio.
#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "generate/generate_books.h"
#include "generate/generate_phases.h"
#include "generate/generate_run.h"
#include "mapping/fill_and_clear.h"
#include "periodend/backup.h"
#include "periodend/backup_parallel.h"
#include "periodend/month_end.h"
#include "periodend/month_end_backup.h"
#include "periodend/month_end_context.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/disk_sync.h"
#include "platform/kept_formulas.h"
#include "platform/memory.h"
#include "session/company_create.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "templates/install.h"
#include "../bench_common/bench_company.h"
#include "../bench_common/bench_floor.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace {

using namespace corvanel;
namespace fs = std::filesystem;

// OK, and Yes to every question but the balances print; records what was shown.
class Answers : public Dialogs {
public:
    std::vector<std::string> shown;
    int Message(const MessageInfo& info) override {
        shown.push_back(info.title + ": " + info.text);
        if (info.text.rfind("Print Database Balances?", 0) == 0) return AnswerNo;
        switch (info.buttons) {
            case Buttons::YesNo:
            case Buttons::YesNoCancel: return AnswerYes;
            case Buttons::AbortRetryIgnore: return AnswerAbort;
            case Buttons::RetryCancel: return AnswerCancel;
            default: return AnswerOK;
        }
    }
    std::optional<std::string> Input(const std::string& prompt, const std::string&,
                                     const std::string&) override {
        shown.push_back("input: " + prompt);
        return std::nullopt;
    }
    // The backup's folder dialog: OK on the default backup folder.
    int ShowModal(QDialog& w) override {
        shown.push_back("window " + w.objectName().toStdString());
        if (auto* ok = w.findChild<QPushButton*>("OK")) ok->click();
        return w.result();
    }
};

int Usage() {
    std::fputs("Usage: bench_period_end [--sites N] [--keep DIR] [--cold]\n", stderr);
    return 2;
}

// The company with a generated month; gives its folder. Runs in the child.
std::string MakeCompany(const std::string& root, int sites) {
    const std::string company = bench::MakeBenchCompany(root, sites, 250);
    Book param;
    bench::EnterBenchCompany(root, company, param);
    GenerateBooks books;
    Answers dialogs;
    SetDialogs(&dialogs);
    GenerateAccounts(books.run);
    SetDialogs(nullptr);
    if (static_cast<int>(books.run.SitesWritten.size()) != sites)
        throw std::runtime_error("Generate Accounts did not write every site");
    // The archives go to a folder of the run.
    fs::create_directories(root + "backups");
    param.ReadFile(company + "maparam.vts");
    SetCellText(param, maparam::BackupFolder, root + "backups/");
    param.WriteFile(company + "maparam.vts", FileType::Workbook);
    return company;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();  // as the application does
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int sites = 20;
    std::string keep;
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sites" && i + 1 < argc) sites = std::atoi(argv[++i]);
        else if (arg == "--keep" && i + 1 < argc) keep = argv[++i];
        else if (arg == "--cold") cold = true;
        else return Usage();
    }
    if (sites < 1) return Usage();

    char pattern[] = "/tmp/bench_period_end.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("bench_period_end: mkdtemp");
        return 1;
    }
    const std::string root = std::string(pattern) + "/";
    const std::string companyFile = root + "company-folder.txt";

    const pid_t child = fork();
    if (child == 0) {
        try {
            QApplication app(argc, argv);
            const std::string company = MakeCompany(root, sites);
            FILE* f = std::fopen(companyFile.c_str(), "w");
            if (!f) _exit(1);
            std::fputs(company.c_str(), f);
            std::fclose(f);
            _exit(0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_period_end: %s\n", e.what());
            _exit(1);
        }
    }
    // The month end runs in a process of its own that starts as the application does
    // (--cold: without the allocator's warming and the templates read ahead), while the child makes the company.
    if (child > 0 && !cold) WarmAllocator();
    int status = 0;
    waitpid(child, &status, 0);
    int code = 1;
    if (child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        try {
            QApplication app(argc, argv);
            std::string company;
            if (FILE* f = std::fopen(companyFile.c_str(), "r")) {
                char buf[4096] = {};
                if (std::fgets(buf, sizeof buf, f)) company = buf;
                std::fclose(f);
            }
            if (chdir(root.c_str()) != 0) throw std::runtime_error("cannot enter " + root);
            if (!cold) KeepTemplates(root);  // as the application does at start
            Book param;
            param.ReadFile(company + "maparam.vts");
            Session().RootFolder = root;
            TakeCompanySettings(param, company);
            Book date;
            date.ReadFile(company + "madate.vts");
            const int period = static_cast<int>(CellNumber(date, madate::CurrentPeriod));
            std::printf("Company of %d sites with a generated month (period %d), in %s\n", sites,
                        period, root.c_str());
            const double before = PeakMegabytes();

            Book data, hist, report, dbase, head, backup, temp;
            PeriodEndBooks books{date, param, data, hist, report, dbase};
            PeriodEndServices services;
            double backupSeconds = 0;
            services.BackupData = [&](BackupOccasion occasion) {
                const auto from = std::chrono::steady_clock::now();
                const BackupOutcome outcome =
                    RunPeriodEndBackup({param, date, dbase, head, hist, data, backup, temp}, occasion);
                backupSeconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
                return outcome;
            };
            Answers dialogs;
            SetDialogs(&dialogs);
            WaitAllocatorWarm();
            WaitFormulasKept();
            std::printf("Allocator warmed and templates read at start: %s\n", cold ? "no (--cold)" : "yes");
            const bench::Stamps stamps = bench::StampWorkbooks(company);
            const double cpuBefore = CpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            MonthEnd(books, services);
            const auto end = std::chrono::steady_clock::now();
            const double cpu = CpuSeconds() - cpuBefore;
            SetDialogs(nullptr);

            for (const std::string& m : dialogs.shown) std::printf("  shown: %s\n", m.c_str());
            const bool closed = CellNumber(date, madate::CurrentPeriod) == (period == 12 ? 1 : period + 1);
            std::printf("Peak memory: %.1f MB before the month end, %.1f MB after it\n", before,
                        PeakMegabytes());
            std::printf("Processor time of the month end: %.3f s\n", cpu);
            std::printf("Backup: %.3f s; the rest of the month end: %.3f s\n", backupSeconds,
                        std::chrono::duration<double>(end - start).count() - backupSeconds);
            const double seconds = std::chrono::duration<double>(end - start).count();
            std::printf("Month end of %d sites, its backup included: %.3f s, %s\n", sites, seconds,
                        closed ? "closed" : "NOT closed");
            // The old files' blocks may still be being freed: the floor is measured without that.
            disk::SettleFreeing();
            const std::vector<std::string> written = bench::Written(stamps, bench::StampWorkbooks(company));
            const int threads = SiteWorkers();
            bench::PrintAgainstFloor("Month end with its backup", seconds, written, threads,
                                     bench::FloorSeconds(written, threads));
            code = closed ? 0 : 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_period_end: %s\n", e.what());
        }
    }
    if (!keep.empty()) {
        std::error_code ec;
        fs::create_directories(keep, ec);
        fs::copy(root, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return code;
}
