// bench_view [--keep DIR] [--company ROOT COMPANY_FOLDER]
// With --keep the installation stays in DIR, with a picture of the viewer (view-accounts.png).
// Times View Accounts on a generated site: the demo company made from the real templates and
// generated once (or an existing company's first site), then the viewer opened until its
// first sheet is shown, and a full scroll through every sheet, page by page, painting each.
// Memory: what the open viewer adds to the process, against what the report workbook itself
// takes loaded into a book.
#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/grid_view.h"
#include "platform/memory.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "templates/install.h"
#include "viewing/view_file.h"

namespace {

using namespace corvanel;
using Clock = std::chrono::steady_clock;

class AnswerFirst : public Dialogs {
public:
    int Message(const MessageInfo& info) override {
        std::printf("  shown: %s: %s\n", info.title.c_str(), info.text.c_str());
        return info.buttons == Buttons::YesNo ? AnswerYes : AnswerOK;
    }
    std::optional<std::string> Input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    int ShowModal(QDialog&) override { return 0; }
};

// Resident memory of the process in bytes.
long Resident() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Bytes the allocator has handed out and not had back, over every arena.
long HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

std::string Slashed(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::string keep, root, company;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep" && i + 1 < argc) keep = argv[++i];
        else if (arg == "--company" && i + 2 < argc) {
            root = Slashed(argv[++i]);
            company = Slashed(argv[++i]);
        } else {
            std::fputs("Usage: bench_view [--keep DIR] [--company ROOT COMPANY_FOLDER]\n", stderr);
            return 2;
        }
    }
    AnswerFirst dialogs;
    SetDialogs(&dialogs);
    bool made = false;
    try {
        if (root.empty()) {
            if (!keep.empty()) {
                root = Slashed(std::filesystem::absolute(keep).string());
            } else {
                char pattern[] = "/tmp/bench_view.XXXXXX";
                if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
                root = std::string(pattern) + "/";
                made = true;
            }
            InstallOptions options;
            options.overwrite = true;
            CreateInstallation(root, options);
            company = WriteSampleCompany(root, DemoCompany());
            if (chdir(root.c_str()) != 0) throw std::runtime_error("cannot enter " + root);
            Book param;
            param.ReadFile(company + "maparam.vts");
            Session().RootFolder = root;
            TakeCompanySettings(param, company);
            Session().SiteRowCount = static_cast<int>(DemoCompany().sites.size());
            GenerateBooks books;
            GenerateAccounts(books.run);
            std::printf("Demo company generated in %s\n", root.c_str());
        } else {
            if (chdir(root.c_str()) != 0) throw std::runtime_error("cannot enter " + root);
            Book param;
            param.ReadFile(company + "maparam.vts");
            Session().RootFolder = root;
            TakeCompanySettings(param, company);
        }
        const std::string report = Session().SiteFolder + "mareport.vts";
        std::printf("Report workbook %s: %.1f KB on disk\n", report.c_str(),
                    std::filesystem::file_size(report) / 1024.0);

        // What the workbook itself takes in memory, loaded into a book: the allocator's bytes
        // in use, since the resident size does not grow while Generate's freed memory is reused.
        long workbookBytes = 0;
        double readMs = 0;
        {
            const long before = HeapInUse();
            const auto t0 = Clock::now();
            auto book = std::make_unique<Book>();
            book->ReadFile(report);
            readMs = Ms(t0, Clock::now());
            workbookBytes = HeapInUse() - before;
        }
        std::printf("Reading the report workbook alone: %.0f ms\n", readMs);

        const long before = Resident();
        const auto start = Clock::now();
        auto window = std::make_unique<WorkbookViewWindow>(WorkbookView::Accounts);
        if (!window->Load()) throw std::runtime_error("the viewer could not load");
        window->resize(1200, 800);
        window->show();
        window->grid_->Table()->viewport()->repaint();
        app.processEvents();
        const auto shown = Clock::now();
        const long viewerBytes = Resident() - before;
        if (!keep.empty()) window->grab().save(QString::fromStdString(root + "view-accounts.png"));

        // Every sheet, page by page down and then across, each position painted.
        int pages = 0;
        double worstPage = 0;
        const auto scrollStart = Clock::now();
        QTableView* table = window->grid_->Table();
        for (int sheet = 1; sheet <= window->shownBook_.SheetCount(); ++sheet) {
            window->grid_->ShowSheet(sheet);
            QScrollBar* v = table->verticalScrollBar();
            QScrollBar* h = table->horizontalScrollBar();
            for (int pos = v->minimum();; pos += std::max(1, v->pageStep())) {
                const auto t0 = Clock::now();
                v->setValue(std::min(pos, v->maximum()));
                table->viewport()->repaint();
                worstPage = std::max(worstPage, Ms(t0, Clock::now()));
                ++pages;
                if (pos >= v->maximum()) break;
            }
            for (int pos = h->minimum();; pos += std::max(1, h->pageStep())) {
                h->setValue(std::min(pos, h->maximum()));
                table->viewport()->repaint();
                ++pages;
                if (pos >= h->maximum()) break;
            }
        }
        const auto scrollEnd = Clock::now();

        std::printf("Sheets in the view: %d\n", window->shownBook_.SheetCount());
        std::printf("Workbook loaded alone: %.1f MB; open viewer adds: %.1f MB\n",
                    workbookBytes / 1048576.0, viewerBytes / 1048576.0);
        std::printf("Full scroll: %d pages painted in %.0f ms (%.2f ms a page, worst %.1f ms)\n",
                    pages, Ms(scrollStart, scrollEnd), Ms(scrollStart, scrollEnd) / pages, worstPage);
        std::printf("Open View Accounts until the first sheet is shown: %.0f ms\n", Ms(start, shown));
        window.reset();
        SetDialogs(nullptr);
        if (made) std::filesystem::remove_all(root);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_view: %s\n", e.what());
        SetDialogs(nullptr);
        if (made) std::filesystem::remove_all(root);
        return 1;
    }
}
