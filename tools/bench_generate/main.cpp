// bench_generate [--sites N] [--codes-per-site N] [--keep] [--cold]
// Times one whole Generate Accounts run: a company of N active sites (20) made from the real
// templates, system "SA", each site mapping its share (250 each) of a Sage trial balance.
// bench_generate --company ROOT COMPANY_FOLDER runs it instead on an existing company (the
// demo's: ROOT/co1/), which it changes as the program would. --cold leaves out what the
// application does at start: the allocator's warming (see WarmAllocator) and the templates'
// formulas read ahead (see KeepFormulasOf).
#include <QApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generate/generate_books.h"
#include "generate/generate_phases.h"
#include "generate/generate_run.h"
#include "generate/site_month_pipeline.h"
#include "mapping/fill_and_clear.h"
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

namespace {

using namespace corvanel;

// Answers every message with its first button (OK, Yes) and shuts every window; keeps what
// was shown so that the bench can tell a successful run from any other ending.
class AnswerFirst : public Dialogs {
public:
    std::vector<std::string> shown;
    int Message(const MessageInfo& info) override {
        shown.push_back(info.title + ": " + info.text);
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
    int ShowModal(QDialog&) override {
        shown.push_back("a window");
        return 0;
    }
};

int Usage() {
    std::fputs("Usage: bench_generate [--sites N] [--codes-per-site N] [--keep] [--cold]\n"
               "       bench_generate --company ROOT COMPANY_FOLDER [--cold]\n",
               stderr);
    return 2;
}

// CPU time of the whole process (every thread), in seconds: on a busy machine it tells
// more about a change than the wall time does.
double ProcessCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// The process's anonymous memory now (its heaps and stacks), in kB. What a run adds to it
// the system hands over as fresh pages, each zeroed on its first touch; on a virtual
// machine that touch can cost more than the run's own work on the page, and the floor,
// which reuses the pages the run left, never pays it.
long AnonymousKb() {
    std::ifstream in("/proc/self/smaps_rollup");
    long kb = 0;
    for (std::string line; std::getline(in, line);)
        if (std::sscanf(line.c_str(), "Anonymous: %ld kB", &kb) == 1) break;
    return kb;
}

std::string Slashed(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();  // as the application does
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    int sites = 20, perSite = 250;
    bool keep = false, cold = false;
    std::string root, company;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sites" && i + 1 < argc) sites = std::atoi(argv[++i]);
        else if (arg == "--codes-per-site" && i + 1 < argc) perSite = std::atoi(argv[++i]);
        else if (arg == "--keep") keep = true;
        else if (arg == "--cold") cold = true;
        else if (arg == "--company" && i + 2 < argc) {
            root = Slashed(argv[++i]);
            company = Slashed(argv[++i]);
        } else return Usage();
    }
    if (sites < 1 || perSite < 1) return Usage();
    if (!cold) WarmAllocator();  // as the application does

    bool made = false;
    try {
        if (root.empty()) {
            char pattern[] = "/tmp/bench_generate.XXXXXX";
            if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
            root = std::string(pattern) + "/";
            made = true;
            company = bench::MakeBenchCompany(root, sites, perSite);
            std::printf("Company of %d sites, %d trial-balance lines, in %s\n", sites,
                        sites * perSite, root.c_str());
        }
        if (!cold) KeepTemplates(root);  // as the application does at start
        Book param;
        bench::EnterBenchCompany(root, company, param);

        GenerateBooks books;
        GenerateContext& run = books.run;
        AnswerFirst dialogs;
        SetDialogs(&dialogs);
        // The setup's old files may still be being freed: none of that in the timed run.
        disk::SettleFreeing();
        // The application warms while its logon window waits for the user: done by now.
        WaitAllocatorWarm();
        WaitFormulasKept();
        std::printf("Allocator warmed and templates read at start: %s\n", cold ? "no (--cold)" : "yes");
        const bench::Stamps before = bench::StampWorkbooks(company);
        bench::ResetPeak();
        const long anonymousBefore = AnonymousKb();
        const double cpuBefore = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        GenerateAccounts(run);
        const auto end = std::chrono::steady_clock::now();
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        const long anonymousAdded = AnonymousKb() - anonymousBefore;
        SetDialogs(nullptr);
        const std::vector<std::string> written = bench::Written(before, bench::StampWorkbooks(company));

        const double seconds = std::chrono::duration<double>(end - start).count();
        bool success = false;
        for (const std::string& m : dialogs.shown) {
            std::printf("  shown: %s\n", m.c_str());
            if (m.find("Accounts Successfully Generated") != std::string::npos) success = true;
        }
        std::printf("Generate Accounts: %.3f s wall time, %zu site(s) written, %s\n", seconds,
                    run.SitesWritten.size(), success ? "success" : "NOT successful");
        std::printf("CPU time of the run, all threads: %.3f s\n", cpu);
        std::printf("Peak memory during the run: %.0f MB\n", bench::PeakMegabytes());
        std::printf("Memory taken fresh from the system during the run: %.0f MB\n", anonymousAdded / 1024.0);
        const int threads = GenerateWorkers();
        // Nor in the floor: the run's own old files may still be being freed.
        disk::SettleFreeing();
        const double floorCpuBefore = ProcessCpuSeconds();
        const double floor = bench::FloorSeconds(written, threads);
        // FloorSeconds takes the median of three runs: a third of their processor time.
        const double floorCpu = (ProcessCpuSeconds() - floorCpuBefore) / 3;
        // Processor time tells the work done apart from the other programs the machine runs.
        std::printf("Generate's processor time: %.3f s, its floor's: %.3f s, ratio %.2f\n", cpu, floorCpu,
                    floorCpu > 0 ? cpu / floorCpu : 0.0);
        bench::PrintAgainstFloor("Generate Accounts", seconds, written, threads, floor);
        if (made && !keep) std::filesystem::remove_all(root);
        return success ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_generate: %s\n", e.what());
        if (made && !keep) std::filesystem::remove_all(root);
        return 1;
    }
}
