// Benchmarks of the workbook engine: full recalculation of a large book, a write that
// ripples down a chain of dependents, FindInRange look-ups as Generate makes them, and the
// mapping database (madbase.vts) with its 9,250 SUMIF totals.
//   build/tools/bench_book/bench_book   (targets: recalc < 100 ms, a look-up < 20 us,
//   madbase: built < 1 s, load + recalc + save < 300 ms; with 16,000 records a full
//   recalc < 100 ms and a balance write < 1 ms)
#include <QApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "../bench_common/bench_company.h"
#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/dialogs.h"
#include "platform/formula/formula.h"
#include "templates/matext.h"
#include "templates/session_templates.h"
#include "workbooks/madbase.h"

using corvanel::Book;
using corvanel::formula::A1;

namespace {

constexpr int kRows = 10000;
constexpr int kNumberCols = 20;  // 200,000 numbers
constexpr int kFormulaCols = 10; // 100,000 formulas

// 10,000 rows of 20 numbers and 10 formulas of the kinds the templates use: arithmetic,
// SUM over a row, ROUND, IF, text, a running balance down column AD (a chain of 10,000).
std::unique_ptr<Book> BuildBigBook() {
    auto b = std::make_unique<Book>();
    b->SetAutoRecalc(false);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kNumberCols; ++c) b->SetCellNumber(1, r, c, (r * 31 + c * 7) % 1000 / 10.0);
        const std::string row = std::to_string(r);
        const std::string prev = std::to_string(r - 1);
        b->SetCellFormula(1, r, 21, "A" + row + "+B" + row + "*2");
        b->SetCellFormula(1, r, 22, "U" + row + "-C" + row);
        b->SetCellFormula(1, r, 23, "SUM(A" + row + ":T" + row + ")");
        b->SetCellFormula(1, r, 24, "ROUND(W" + row + "/3,2)");
        b->SetCellFormula(1, r, 25, "IF(X" + row + ">300,X" + row + ",0)");
        b->SetCellFormula(1, r, 26, "D" + row + "*E" + row + "-F" + row);
        b->SetCellFormula(1, r, 27, "MAX(G" + row + ",H" + row + ",I" + row + ")");
        b->SetCellFormula(1, r, 28, "J" + row + "&\"-\"&K" + row);
        b->SetCellFormula(1, r, 29, "LEN(AB" + row + ")+L" + row);
        b->SetCellFormula(1, r, 30, r == 1 ? std::string("M1") : "AD" + prev + "+M" + row);
    }
    b->SetAutoRecalc(true);
    b->Recalc();
    return b;
}

Book& BigBook() {
    static std::unique_ptr<Book> book = BuildBigBook();
    return *book;
}

void BM_FullRecalc(benchmark::State& state) {
    Book& b = BigBook();
    for (auto _ : state) b.Recalc();
    state.counters["formulas"] = kRows * kFormulaCols;
}
BENCHMARK(BM_FullRecalc)->Unit(benchmark::kMillisecond);

// The first Recalc after formulas were added or removed also orders the whole book.
void BM_FullRecalcAfterFormulaEdit(benchmark::State& state) {
    Book& b = BigBook();
    for (auto _ : state) {
        b.SetCellFormula(1, 1, 31, "A1*2");
        b.Recalc();
    }
}
BENCHMARK(BM_FullRecalcAfterFormulaEdit)->Unit(benchmark::kMillisecond);

// A write at the top of column M: row 1's formulas and the 10,000-long balance chain.
void BM_WriteChain10000(benchmark::State& state) {
    Book& b = BigBook();
    double n = 0;
    for (auto _ : state) b.SetCellNumber(1, 1, 13, ++n);
    benchmark::DoNotOptimize(b.CellNumber(1, kRows, 30));
}
BENCHMARK(BM_WriteChain10000)->Unit(benchmark::kMillisecond);

// A write near the end of the chain: a handful of dependents.
void BM_WriteFewDependents(benchmark::State& state) {
    Book& b = BigBook();
    double n = 0;
    for (auto _ : state) b.SetCellNumber(1, kRows, 1, ++n);
}
BENCHMARK(BM_WriteFewDependents)->Unit(benchmark::kMicrosecond);

// 16,000 nominal codes in column E of sheet 2, rows 5 on; 5,000 look-ups per iteration.
void BM_FindInRange5000(benchmark::State& state) {
    Book b;
    b.SetSheetCount(2);
    constexpr int kCodes = 16000;
    for (int i = 0; i < kCodes; ++i) {
        if (i % 3 == 0)
            b.SetCellText(2, i + 5, 5, "0" + std::to_string(100000 + i));
        else
            b.SetCellNumber(2, i + 5, 5, 100000 + i);
    }
    std::vector<std::string> codes;
    for (int k = 0; k < 5000; ++k) {
        const int i = (k * 7919) % kCodes;
        codes.push_back(i % 3 == 0 ? "0" + std::to_string(100000 + i) : std::to_string(100000 + i));
    }
    int foundRow = 0;
    b.OnFindHit = [&](int row, int) { foundRow = row; };
    for (auto _ : state) {
        int total = 0;
        for (const std::string& code : codes) total += b.FindInRange(code, 2, 5, 5, kCodes + 4, 5);
        if (total != 5000) state.SkipWithError("a code was not found exactly once");
        // Generate writes between look-ups; the index must keep up.
        b.SetCellNumber(2, 1, 1, foundRow);
    }
    state.SetItemsProcessed(state.iterations() * 5000);  // look-ups per second
}
BENCHMARK(BM_FindInRange5000)->Unit(benchmark::kMillisecond);

// Save and load of the large book as .vts through the book (targets: each under 100 ms).
std::string BenchPath() {
    return (std::filesystem::temp_directory_path() / "corvanel-bench-book.vts").string();
}

void BM_SaveVts(benchmark::State& state) {
    Book& b = BigBook();
    for (auto _ : state) b.WriteFile(BenchPath(), corvanel::FileType::Workbook);
}
BENCHMARK(BM_SaveVts)->Unit(benchmark::kMillisecond);

void BM_LoadVts(benchmark::State& state) {
    BigBook().WriteFile(BenchPath(), corvanel::FileType::Workbook);
    for (auto _ : state) {
        Book b;
        b.ReadFile(BenchPath());
        benchmark::DoNotOptimize(b.CellNumber(1, kRows, 30));
    }
}
BENCHMARK(BM_LoadVts)->Unit(benchmark::kMillisecond);

// A load followed by one write: the dependency graph is built on that first write.
void BM_LoadVtsAndWrite(benchmark::State& state) {
    // Its own input: the library calls each benchmark more than once, and this one removes
    // the file when it ends.
    BigBook().WriteFile(BenchPath(), corvanel::FileType::Workbook);
    for (auto _ : state) {
        Book b;
        b.ReadFile(BenchPath());
        b.SetCellNumber(1, kRows, 1, 1);
    }
    std::remove(BenchPath().c_str());
}
BENCHMARK(BM_LoadVtsAndWrite)->Unit(benchmark::kMillisecond);

// A whole row deleted and put back in the large book: every formula is adjusted and the
// graph rebuilt. Runs last: it breaks the balance chain at that row.
void BM_DeleteInsertRow(benchmark::State& state) {
    Book& b = BigBook();
    for (auto _ : state) {
        b.DeleteRange(5000, 1, 5000, 1, corvanel::ShiftDirection::Rows);
        b.InsertRange(5000, 1, 5000, 1, corvanel::ShiftDirection::Rows);
    }
}
BENCHMARK(BM_DeleteInsertRow)->Unit(benchmark::kMillisecond);

// ---- madbase.vts --------------------------------------------------------------------

namespace madbase = corvanel::madbase;
namespace rec = madbase::rec;
constexpr int kRecordsSheet = madbase::kRecords, kRecords = 16000, kFirstRecord = madbase::kFirstRecordRow;

void BM_MadbaseBuild(benchmark::State& state) {
    for (auto _ : state) {
        Book b;
        corvanel::templates::BuildMadbase(b);
    }
}
BENCHMARK(BM_MadbaseBuild)->Unit(benchmark::kMillisecond);

std::string MadbasePath() {
    return (std::filesystem::temp_directory_path() / "corvanel-bench-madbase.vts").string();
}

// What `vts recalc` does with the template as installed.
void BM_MadbaseLoadRecalcSave(benchmark::State& state) {
    {
        Book b;
        corvanel::templates::BuildMadbase(b);
        b.WriteFile(MadbasePath(), corvanel::FileType::Workbook);
    }
    for (auto _ : state) {
        Book b;
        b.ReadFile(MadbasePath());
        b.Recalc();
        b.WriteFile(MadbasePath(), corvanel::FileType::Workbook);
    }
    std::remove(MadbasePath().c_str());
}
BENCHMARK(BM_MadbaseLoadRecalcSave)->Unit(benchmark::kMillisecond);

// A site's records as the application keeps them: nominal code (E), description (F), MA
// code (G), SH code (H), balance (J), journal (K), and the record formulas L = J + K and
// M = 1 when the record has no MA code. Every 50th record is unmapped.
int MaCode(int i) { return i % 50 == 49 ? 0 : 5 + (i * 7) % 3156; }
int ShCode(int i) { return 5 + (i * 13) % 6096; }

std::unique_ptr<Book> BuildMadbaseWithRecords() {
    auto b = std::make_unique<Book>();
    corvanel::templates::BuildMadbase(*b);
    b->SetAutoRecalc(false);
    for (int i = 0; i < kRecords; ++i) {
        const int r = kFirstRecord + i;
        const std::string row = std::to_string(r);
        b->SetCellNumber(kRecordsSheet, r, rec::Code, 100000 + i);
        b->SetCellText(kRecordsSheet, r, rec::Description, "Account " + std::to_string(i));
        if (MaCode(i)) b->SetCellNumber(kRecordsSheet, r, rec::MaCode, MaCode(i));
        b->SetCellNumber(kRecordsSheet, r, rec::ShCode, ShCode(i));
        b->SetCellNumber(kRecordsSheet, r, rec::Balance, (i * 37) % 2000 - 1000 + 0.25 * (i % 4));
        b->SetCellNumber(kRecordsSheet, r, rec::Journal, 0);
        b->SetCellFormula(kRecordsSheet, r, rec::BalanceToDate, "J" + row + "+K" + row);
        b->SetCellFormula(kRecordsSheet, r, rec::Check, "IF(G" + row + "=0,1,0)");
    }
    SetCellNumber(*b, madbase::RecordCount, kRecords);
    b->SetAutoRecalc(true);
    b->Recalc();
    return b;
}

Book& MadbaseWithRecords() {
    static std::unique_ptr<Book> book = BuildMadbaseWithRecords();
    return *book;
}

void BM_Madbase16000Recalc(benchmark::State& state) {
    Book& b = MadbaseWithRecords();
    for (auto _ : state) b.Recalc();
}
BENCHMARK(BM_Madbase16000Recalc)->Unit(benchmark::kMillisecond);

// One balance written: its record's L, the two totals of its codes, the checks.
void BM_Madbase16000BalanceWrite(benchmark::State& state) {
    Book& b = MadbaseWithRecords();
    int i = 0;
    for (auto _ : state) {
        b.SetCellNumber(kRecordsSheet, kFirstRecord + i, rec::Balance, i % 1000);
        i = (i + 7919) % kRecords;
    }
    const int code = MaCode(0) ? MaCode(0) : madbase::kFirstListRow;
    benchmark::DoNotOptimize(CellNumber(b, madbase::MaTotal(code)));
}
BENCHMARK(BM_Madbase16000BalanceWrite)->Unit(benchmark::kMicrosecond);

// One MA code changed: every MA total reads the code column again.
void BM_Madbase16000MaCodeWrite(benchmark::State& state) {
    Book& b = MadbaseWithRecords();
    int i = 0;
    for (auto _ : state) {
        b.SetCellNumber(kRecordsSheet, kFirstRecord + i, rec::MaCode,
                        MaCode(i + 1) ? MaCode(i + 1) : madbase::kFirstListRow);
        i = (i + 7919) % kRecords;
    }
}
BENCHMARK(BM_Madbase16000MaCodeWrite)->Unit(benchmark::kMicrosecond);

// ---- whole recalculation of shipped templates ---------------------------------------
// matext.vts (61,825 formulas) and matrend.vts (26,910), neither reading another book: the
// same books converted with `vts convert` time LibreOffice's calculateAll through
// tools/bench_book/libreoffice_recalc.py.
template <void (*Build)(Book&)>
void BM_TemplateFullRecalc(benchmark::State& state) {
    Book b;
    Build(b);
    b.Recalc();
    for (auto _ : state) b.Recalc();
}
BENCHMARK(BM_TemplateFullRecalc<corvanel::templates::BuildMatext>)
    ->Name("BM_FullRecalc/matext")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateFullRecalc<corvanel::templates::BuildMatrend>)
    ->Name("BM_FullRecalc/matrend")
    ->Unit(benchmark::kMillisecond);

// ---- a generated site's report over its data -----------------------------------------
// What Generate and the month close recalculate for every site: the report (about 39,500
// formulas, most reading the data book) bound to the site's data, after a real Generate of
// one site of a company made from the real templates.

// Answers every message with its first button.
class AnswerFirst : public corvanel::Dialogs {
public:
    int Message(const corvanel::MessageInfo& info) override {
        using corvanel::Buttons;
        return info.buttons == Buttons::YesNo || info.buttons == Buttons::YesNoCancel ? corvanel::AnswerYes
                                                                                      : corvanel::AnswerOK;
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    int ShowModal(QDialog&) override { return 0; }
};

struct GeneratedSite {
    std::string root, site;  // the installation; the site's folder
    GeneratedSite() {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench_book";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        char pattern[] = "/tmp/bench_book.XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
        root = std::string(pattern) + "/";
        const std::string company = corvanel::bench::MakeBenchCompany(root, 1, 250);
        corvanel::Book param;
        corvanel::bench::EnterBenchCompany(root, company, param);
        AnswerFirst answers;
        corvanel::SetDialogs(&answers);
        corvanel::GenerateBooks books;
        corvanel::GenerateAccounts(books.run);
        corvanel::SetDialogs(nullptr);
        if (books.run.SitesWritten.empty()) throw std::runtime_error("the site was not generated");
        site = company + "site1/";
    }
    ~GeneratedSite() { std::filesystem::remove_all(root); }
};

const GeneratedSite& Generated() {
    static const GeneratedSite site;
    return site;
}

// A loaded report recalculated whole, as the month close does: with no graph built, each
// Recalc orders the formulas afresh in one pass and evaluates them.
void BM_SiteReportRecalc(benchmark::State& state) {
    const GeneratedSite& g = Generated();
    Book data, report;
    data.ReadFile(g.site + "madata.vts");
    report.ReadFile(g.site + "mareport.vts");
    report.BindExternal("madata.vts", &data);
    for (auto _ : state) report.Recalc();
    std::size_t formulas = 0;
    for (const corvanel::Sheet& s : report.Data().sheets)
        for (const corvanel::Column& c : s.columns)
            for (const auto& entry : c) formulas += entry.second.formula ? 1 : 0;
    state.counters["formulas"] = double(formulas);
}
BENCHMARK(BM_SiteReportRecalc)->Unit(benchmark::kMillisecond);

// bench_book --memory FILE...: the heap each workbook takes loaded, against its file size.
int MeasureMemory(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        const std::size_t before = mallinfo2().uordblks;
        auto b = std::make_unique<Book>();
        b->ReadFile(argv[i]);
        const std::size_t used = mallinfo2().uordblks - before;
        const auto size = std::filesystem::file_size(argv[i]);
        std::printf("%s: %.1f MB loaded, file %.2f MB, %.1fx\n", argv[i], used / 1e6, size / 1e6,
                    double(used) / double(size));
    }
    return 0;
}

// bench_book --memory-detail FILE...: what a loaded workbook is made of, to see where its
// memory goes (cells, formula trees, texts, sheets).
void CountNodes(const corvanel::formula::Node& n, std::size_t& nodes, std::size_t& lists, std::size_t& refs) {
    ++nodes;
    if (!n.args.empty()) ++lists;
    if (n.kind == corvanel::formula::NodeKind::Ref) ++refs;
    for (const auto& a : n.args) CountNodes(a, nodes, lists, refs);
}

int MeasureDetail(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        Book b;
        b.ReadFile(argv[i]);
        const corvanel::BookData& d = b.Data();
        std::size_t cells = 0, formulaCells = 0, texts = 0, longTextBytes = 0, usedCols = 0, blocks = 0;
        std::set<const corvanel::formula::Formula*> trees;
        std::set<const void*> textReps;
        std::size_t nodes = 0, lists = 0, refs = 0;
        for (const corvanel::Sheet& s : d.sheets) {
            for (const corvanel::Column& c : s.columns) {
                if (c.empty()) continue;
                ++usedCols;
                int lastBlock = -1;
                for (const auto& [row, cell] : c) {
                    ++cells;
                    if (row / 64 != lastBlock) ++blocks, lastBlock = row / 64;
                    if (cell.formula && trees.insert(cell.formula.get()).second)
                        CountNodes(cell.formula->root, nodes, lists, refs);
                    if (cell.formula) ++formulaCells;
                    if (cell.value.IsText()) {
                        if (textReps.insert(cell.value.text.c_str()).second) {
                            ++texts;
                            if (cell.value.text.size() > 15) longTextBytes += cell.value.text.size() + 1;
                        }
                    }
                }
            }
        }
        std::printf("%s: sheets %zu, formats %zu, used columns %zu, blocks %zu, cells %zu, formula cells %zu, "
                    "trees %zu, nodes %zu, arg lists %zu, ref nodes %zu, texts %zu (long bytes %zu)\n",
                    argv[i], d.sheets.size(), d.formats.size(), usedCols, blocks, cells, formulaCells,
                    trees.size(), nodes, lists, refs, texts, longTextBytes);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--memory") return MeasureMemory(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--memory-detail") return MeasureDetail(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
