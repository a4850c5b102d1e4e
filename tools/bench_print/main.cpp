// bench_print [--keep DIR]
// Times the print of the demo company's full accounts of one site to a PDF file: every
// department and summary the site prints, then every schedule, as Print Accounts and Print
// Schedules with "print all" build and print them (report workbook read and prepared once).
// The demo company is made from the real templates and generated first (not timed).
#include <QApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/memory.h"
#include "platform/print_sheet.h"
#include "platform/printers.h"
#include "printing/print_dialog.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "templates/install.h"

namespace {

using namespace corvanel;
namespace fs = std::filesystem;

// Builds a demo installation in a temporary folder, generates its accounts, then times how long
// printing them to one PDF takes. The dialogs class stands in for a user, so a message or dialog
// raised through it returns at once and the run needs nobody at the screen. Session state ties the
// steps together: the company settings are taken into it before generating, and the print setup
// reads it afterwards. Both print passes share one set of books and one print job, and the
// temporary folder is removed at the end whether the run worked or not.
class AnswerFirst : public Dialogs {
public:
    int Message(const MessageInfo& info) override {
        // A question offering Yes gets Yes, and anything else gets OK.
        return info.buttons == Buttons::YesNo || info.buttons == Buttons::YesNoCancel ? AnswerYes : AnswerOK;
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    // 0 is QDialog::Rejected. The dialog is never run, so no event loop waits for a click.
    int ShowModal(QDialog&) override { return 0; }
};

// On Linux ru_maxrss is in kilobytes, so 204800 gives 200.0. It is a high-water mark that never
// falls: the figure printed after the print also covers the generation before it.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --keep with no folder after it fails this test and ends in the usage message.
        if (arg == "--keep" && i + 1 < argc) keep = argv[++i];
        else {
            std::fputs("Usage: bench_print [--keep DIR]\n", stderr);
            return 2;
        }
    }
    // A writable array, because mkdtemp puts the real name over the X's in place.
    char pattern[] = "/tmp/bench_print.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fputs("bench_print: cannot make a temporary folder\n", stderr);
        return 1;
    }
    // The closing slash lets file names be appended directly, as in root + "accounts.pdf".
    const std::string root = std::string(pattern) + "/";
    int status = 0;
    try {
        CreateInstallation(root, InstallOptions{});
        const std::string company = WriteSampleCompany(root, DemoCompany());
        if (chdir(root.c_str()) != 0) throw std::runtime_error("cannot enter " + root);
        AnswerFirst answers;
        SetDialogs(&answers);
        Book param;
        param.ReadFile(company + "maparam.vts");
        Session().RootFolder = root;
        TakeCompanySettings(param, company);
        {
            // The block ends the life of the generating books before the clock starts.
            GenerateBooks generate;
            GenerateAccounts(generate.run);
        }
        const double before = PeakMegabytes();
        std::printf("Demo company generated in %s (site %s); peak memory so far %.1f MB\n", root.c_str(),
                    Session().SiteName.c_str(), before);

        const std::string pdf = root + "accounts.pdf";
        SetPdfPrinterDefault(true);
        SessionState& s = Session();
        // Reading the parameters and options counts towards the time, generating does not.
        const auto start = std::chrono::steady_clock::now();
        printing::PrintBooks books;
        books.Param.ReadFile(company + "maparam.vts");
        printing::LoadReportOptions(books.Param);
        s.BooksLoaded = false;
        printing::PrintRequest all;
        all.all = true;
        PrintJob job("Accounts - " + s.SiteName, pdf);
        printing::PrintSelection({.kind = printing::PrintKind::Accounts}, books, all, job);
        // The job counts pages across both passes, so this is noted between them. With 40 here and
        // 52 at the end, 12 were schedules.
        const int accountsPages = job.Pages();
        // the same prepared report workbook
        printing::PrintSelection({.kind = printing::PrintKind::Schedules}, books, all, job);
        // Finishing the job is inside the timed part, while the size check and the copy below are
        // not.
        const std::string written = job.Finish();
        const auto end = std::chrono::steady_clock::now();
        SetDialogs(nullptr);

        const double seconds = std::chrono::duration<double>(end - start).count();
        std::printf("Pages: %d of accounts, %d of schedules, %d sheets, in %s (%ju bytes)\n", accountsPages,
                    job.Pages() - accountsPages, job.Sheets(), written.c_str(),
                    static_cast<std::uintmax_t>(fs::file_size(written)));
        std::printf("Peak memory: %.1f MB\n", PeakMegabytes());
        if (!keep.empty()) {
            fs::create_directories(keep);
            fs::copy_file(written, fs::path(keep) / "accounts.pdf", fs::copy_options::overwrite_existing);
            std::printf("Kept %s/accounts.pdf\n", keep.c_str());
        }
        std::printf("Print full accounts of one site to PDF: %.3f s\n", seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_print: %s\n", e.what());
        status = 1;
    }
    // With an error_code, remove_all reports failure without throwing, so a failed cleanup leaves
    // the exit status as it was.
    std::error_code ec;
    fs::remove_all(root, ec);
    return status;
}
