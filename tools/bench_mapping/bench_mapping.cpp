// Benchmarks of the mapping import: a 16,000-record mapping list (.xlsx) imported into a
// site's madbase.vts made from the real template, the whole procedure from reading the list
// to the written database, and the steps that weigh most in it.
//   build/tools/bench_mapping/bench_mapping   (target: the whole import well under 1 s)
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "mapping/mapping_import.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/session_state.h"
#include "templates/session_templates.h"
#include "workbooks/madbase.h"

using namespace corvanel;

namespace {

constexpr int kRecords = 16000;

// Answers every message with its first button; no window is ever shown.
class SilentDialogs : public Dialogs {
public:
    int Message(const MessageInfo&) override { return AnswerOK; }
    std::optional<std::string> Input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    int ShowModal(QDialog&) override { return 0; }
};

// A company folder with one site (template madbase.vts and maparam.vts) and the list.
struct Fixture {
    std::string folder, site, list;

    Fixture() {
        namespace fs = std::filesystem;
        folder = (fs::temp_directory_path() / "corvanel-bench-mapping").string() + "/";
        site = folder + "site1/";
        fs::remove_all(folder);
        fs::create_directories(site);
        Book db;
        templates::BuildMadbase(db);
        db.WriteFile(site + "madbase.vts", FileType::Workbook);
        Book param;
        templates::BuildMaparam(param);
        param.WriteFile(folder + "maparam.vts", FileType::Workbook);

        // Codes, descriptions and MA codes; every tenth record with an SH code, every
        // hundredth with a BM code.
        Book src;
        src.NewBook();
        src.SetAutoRecalc(false);
        for (int r = 1; r <= kRecords; ++r) {
            src.SetCellNumber(1, r, 1, 100000 + r * 7);
            src.SetCellText(1, r, 2, "Nominal account " + std::to_string(r));
            src.SetCellNumber(1, r, 3, 5 + r % 2390);
            if (r % 10 == 0) src.SetCellNumber(1, r, 4, 5 + r % 5000);
            if (r % 100 == 0) src.SetCellNumber(1, r, 5, 1 + r % 50);
        }
        list = folder + "mapping list.xlsx";
        src.WriteFile(list, FileType::Excel);

        SessionState& s = Session();
        s.CompanyFolder = folder;
        s.SiteFolder = site;
        s.SiteNumber = 1;
        s.SystemCode = "A";
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& TheFixture() {
    static Fixture f;
    return f;
}

// The whole import as the command runs it after its questions.
void BM_ImportList16000(benchmark::State& state) {
    Fixture& f = TheFixture();
    Book maParam, maDbase, temp;
    for (auto _ : state) {
        if (MappingImport(maParam, maDbase, temp).ImportFile(f.list, "mapping list.xlsx") !=
            MappingOutcome::Done)
            state.SkipWithError("import failed");
    }
    state.counters["records"] = CellNumber(maDbase, madbase::RecordCount);
}
BENCHMARK(BM_ImportList16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Its parts: reading the list, and the database's one recalculation after a load (the
// 9,252 line totals of the template over 16,000 records).
void BM_ReadList16000(benchmark::State& state) {
    Fixture& f = TheFixture();
    Book temp;
    for (auto _ : state) temp.ReadFile(f.list);
}
BENCHMARK(BM_ReadList16000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecalcDatabase16000(benchmark::State& state) {
    Fixture& f = TheFixture();
    {
        Book maParam, maDbase, temp;
        MappingImport(maParam, maDbase, temp).ImportFile(f.list, "mapping list.xlsx");
    }
    Book db;
    for (auto _ : state) {
        state.PauseTiming();
        db.ReadFile(f.site + "madbase.vts");
        state.ResumeTiming();
        db.Recalc();
    }
}
BENCHMARK(BM_RecalcDatabase16000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // The busy state needs an application; nothing is shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SilentDialogs dialogs;
    SetDialogs(&dialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetDialogs(nullptr);
    return 0;
}
