// Benchmarks of the .vts workbook file: save and load of a book of 300,000 cells of which
// 100,000 formulas (targets: each under 100 ms).
//   build/tools/bench_fileio/bench_fileio
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/fileio.h"

using corvanel::Book;
using corvanel::FileType;

namespace {

constexpr int kRows = 10000;

// 10,000 rows of 20 numbers and 10 formulas of the kinds the templates use.
std::unique_ptr<Book> BuildBigBook() {
    auto b = std::make_unique<Book>();
    b->SetAutoRecalc(false);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= 20; ++c) b->SetCellNumber(1, r, c, (r * 31 + c * 7) % 1000 / 10.0);
        const std::string row = std::to_string(r);
        b->SetCellFormula(1, r, 21, "A" + row + "+B" + row + "*2");
        b->SetCellFormula(1, r, 22, "U" + row + "-C" + row);
        b->SetCellFormula(1, r, 23, "SUM(A" + row + ":T" + row + ")");
        b->SetCellFormula(1, r, 24, "ROUND(W" + row + "/3,2)");
        b->SetCellFormula(1, r, 25, "IF(X" + row + ">300,X" + row + ",0)");
        b->SetCellFormula(1, r, 26, "D" + row + "*E" + row + "-F" + row);
        b->SetCellFormula(1, r, 27, "MAX(G" + row + ",H" + row + ",I" + row + ")");
        b->SetCellFormula(1, r, 28, "J" + row + "&\"-\"&K" + row);
        b->SetCellFormula(1, r, 29, "LEN(AB" + row + ")+L" + row);
        b->SetCellFormula(1, r, 30, r == 1 ? std::string("M1") : "AD" + std::to_string(r - 1) + "+M" + row);
    }
    b->SetAutoRecalc(true);
    b->Recalc();
    return b;
}

struct Fixture {
    std::unique_ptr<Book> book = BuildBigBook();
    std::string path = (std::filesystem::temp_directory_path() / "corvanel-bench.vts").string();
    Fixture() { book->WriteFile(path, FileType::Workbook); }
    ~Fixture() { std::remove(path.c_str()); }
};

Fixture& Big() {
    static Fixture f;
    return f;
}

void BM_SaveVts(benchmark::State& state) {
    Fixture& f = Big();
    for (auto _ : state) f.book->WriteFile(f.path, FileType::Workbook);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(f.path));
}
BENCHMARK(BM_SaveVts)->Unit(benchmark::kMillisecond);

// The file format alone: read and check the file, build the cells.
void BM_ReadVts(benchmark::State& state) {
    Fixture& f = Big();
    for (auto _ : state) {
        corvanel::BookData data;
        corvanel::fileio::ReadVts(f.path, data);
        benchmark::DoNotOptimize(data.sheets.data());
    }
}
BENCHMARK(BM_ReadVts)->Unit(benchmark::kMillisecond);

// What a caller sees: Book::ReadFile, with the dependency graph rebuilt.
void BM_LoadBook(benchmark::State& state) {
    Fixture& f = Big();
    Book book;
    for (auto _ : state) book.ReadFile(f.path);
}
BENCHMARK(BM_LoadBook)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
