/*
 * Builds a sample company on disk and takes whole period-end operations through it, carrying state
 * between steps in the fixture's Book members, in Session() and in the company's own files.
 * MakeCompany has to run first, because it sets co, archives and siteCount, from which the other
 * methods build their paths and loops. Backup empties the archives folder before it runs, and
 * Restore points the session at that same folder. SiteValues and Compare flatten the site
 * workbooks into text maps, so a state taken before a round can be set against the one after it.
 */
#include "round_fixture.h"

#include <filesystem>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "periodend/backup.h"
#include "periodend/month_end.h"
#include "periodend/month_end_backup.h"
#include "periodend/restore_options.h"
#include "periodend/year_end.h"
#include "platform/book_data.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

namespace fs = std::filesystem;

RoundTest::RoundTest() { SetDialogs(&answers); }
// answers is a member and is destroyed after this body, so the global pointer is moved off it
// first.
RoundTest::~RoundTest() { SetDialogs(&dialogs); }

void RoundTest::MakeCompany(const std::string& layoutGroup, int sites, int period) {
    root.Enter();
    SampleCompany sample;
    sample.sites.clear();
    // Sites are numbered from 1 and lettered from A: i = 3 gives "Site C".
    for (int i = 1; i <= sites; ++i) sample.sites.push_back(std::string("Site ") + char('A' + i - 1));
    co = WriteSampleCompany(root.Folder(), sample);
    siteCount = sites;
    archives = root.File("archives/");
    fs::create_directories(archives);
    Book param;
    param.ReadFile(co + "maparam.vts");
    SetCellText(param, maparam::BackupFolder, archives);
    SetCellText(param, maparam::LayoutGroup, layoutGroup);
    SetCellEntry(param, maparam::NoBackupAtMonthEnd, "N");
    param.WriteFile(co + "maparam.vts", FileType::Workbook);
    // The data workbooks' titles, as the company's settings write them.
    for (int i = 1; i <= sites; ++i)
        WithBook(SiteFile(i, "madata.vts"), [&](Book& d) {
            SetCellText(d, madata::Title, "DEMO MOTORS - SITE " + std::string(1, char('A' + i - 1)));
        });
    // The settings come from the same Book that was just written, so the session and maparam.vts
    // agree.
    SessionState& s = Session();
    s.RootFolder = root.Folder();
    TakeCompanySettings(param, co);
    s.CompanyNumber = 1;
    s.RevisionNumber = CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber);
    SetPeriod(period);
}

void RoundTest::SetPeriod(int period) {
    WithBook(co + "madate.vts", [&](Book& b) { SetCellNumber(b, madate::CurrentPeriod, period); });
    Session().PeriodNumber = period;
    // The caption is read back after the number is stored, so the session takes the text the
    // workbook itself holds for the period.
    Session().PeriodText = CellTextOf(co + "madate.vts", madate::PeriodCaption);
}

// Only the file changes; settings already taken into Session() by MakeCompany stay as they were.
void RoundTest::SetParamEntry(workbooks::Cell cell, const std::string& entry) {
    WithBook(co + "maparam.vts", [&](Book& b) { SetCellEntry(b, cell, entry); });
}

void RoundTest::SetParamText(workbooks::Cell cell, const std::string& text) {
    WithBook(co + "maparam.vts", [&](Book& b) { SetCellText(b, cell, text); });
}

// Sites count from 1 and co ends in a separator: site 2 with "madata.vts" gives co +
// "site2/madata.vts".
std::string RoundTest::SiteFile(int site, const std::string& name) const {
    return co + "site" + std::to_string(site) + "/" + name;
}

void RoundTest::Generate() {
    answers.shown.clear();
    GenerateBooks books;
    GenerateAccounts(books.run);
    // A failed ASSERT leaves only this method; the calling test runs on unless it checks for the
    // failure itself.
    ASSERT_TRUE(answers.Saw("Accounts Successfully Generated")) << answers.All();
}

PeriodEndServices RoundTest::PeriodServices() {
    PeriodEndServices services;
    // The lambda holds this, so the services must not outlive the fixture. Each call gets a fresh
    // Book for the backup, which leaves MaBackup to Backup and Restore.
    services.BackupData = [this](BackupOccasion occasion) {
        Book backup;
        return RunPeriodEndBackup({MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, backup, Temp}, occasion);
    };
    services.PrintNominalBalances = [] {};
    return services;
}

void RoundTest::MonthEnd() {
    answers.shown.clear();
    const int before = static_cast<int>(CellNumberOf(co + "madate.vts", madate::CurrentPeriod));
    corvanel::MonthEnd(PeriodBooks(), PeriodServices());
    // The period wraps at the year's end: 6 must become 7, and 12 must become 1.
    ASSERT_EQ(CellNumberOf(co + "madate.vts", madate::CurrentPeriod), before == 12 ? 1 : before + 1)
        << answers.All();
}

void RoundTest::YearEnd() {
    answers.shown.clear();
    corvanel::YearEnd(PeriodBooks(), PeriodServices());
    // Call this after the month end of period 12, which sets the flag to "Y"; finding "N" then
    // shows that the year was closed.
    ASSERT_EQ(CellTextOf(co + "maparam.vts", maparam::YearEndDue), "N") << answers.All();
}

void RoundTest::Backup() {
    // Archives of an earlier backup go first, so that Restore finds only those of this run.
    for (const auto& e : fs::directory_iterator(archives)) fs::remove_all(e.path());
    MaDate.ReadFile(co + "madate.vts");
    // A month end or year end may have moved the period on disk since the session was filled, so
    // both period fields are taken afresh.
    Session().PeriodNumber = static_cast<int>(CellNumber(MaDate, madate::CurrentPeriod));
    Session().PeriodText = CellText(MaDate, madate::PeriodCaption);
    answers.shown.clear();
    BackupData({MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp});
    ASSERT_TRUE(answers.Saw("Backup is complete")) << answers.All();
}

void RoundTest::Restore() {
    answers.shown.clear();
    Session().LastFolder = archives;
    RestoreWindow window(
        {Temp, Temp2, MaParam, MaDbase, MaHead, MaData, MaHist, MaBackup, MaReport});
    answers.ShowModal(window);
    ASSERT_EQ(window.Result(), RestoreResult::Restored) << answers.All();
}

// Keys count sheets and columns from 1, while the vectors count from 0: sheets[1], row 5,
// columns[13] becomes "2!R5C14" after the label. The "n:" and "t:" prefixes keep the number 5
// apart from the text "5".
CellValues RoundTest::ValuesOf(const std::string& path, const std::string& label) {
    CellValues out;
    Book b;
    b.ReadFile(path);
    const BookData& d = b.Data();
    for (std::size_t s = 0; s < d.sheets.size(); ++s)
        for (std::size_t c = 0; c < d.sheets[s].columns.size(); ++c)
            for (const auto& [row, cell] : d.sheets[s].columns[c]) {
                // A formula whose result is 0 is still recorded; only a zero entered as a plain
                // value is dropped below.
                if (cell.value.IsEmpty()) continue;
                // A stored zero is the figure of an empty cell: the backup leaves zeros out.
                if (!cell.IsFormula() && cell.value.IsNumber() && cell.value.number == 0) continue;
                const std::string text = ValueToText(cell.value);
                if (cell.value.IsText() && text.empty()) continue;
                out[label + " " + std::to_string(s + 1) + "!R" + std::to_string(row) + "C" +
                    std::to_string(c + 1)] = (cell.value.IsNumber() ? "n:" : "t:") + text;
            }
    return out;
}

CellValues RoundTest::SiteValues() const { return SiteValuesExcept(""); }

CellValues RoundTest::SiteValuesExcept(const std::string& except) const {
    CellValues all;
    for (int site = 1; site <= siteCount; ++site)
        for (const char* name : {"madbase.vts", "madata.vts", "mahist.vts", "mareport.vts"}) {
            const std::string label = "site" + std::to_string(site) + "/" + name;
            // The label must match in full, as in "site2/mareport.vts"; any other text leaves
            // nothing out.
            if (label == except) continue;
            CellValues one = ValuesOf(SiteFile(site, name), label);
            all.insert(one.begin(), one.end());
        }
    return all;
}

// An empty result means the maps are equal. The first pass finds missing and changed cells, the
// second those only in got, so no cell is counted twice.
std::string RoundTest::Compare(const CellValues& want, const CellValues& got, int* count) {
    std::string out;
    int n = 0;
    auto note = [&](const std::string& key, const std::string& a, const std::string& b) {
        // n counts every difference but only the first 12 are spelled out: 15 differences give 12
        // lines and then "... 15 cells in all".
        if (n++ < 12) out += key + ": want " + a + ", got " + b + "\n";
    };
    for (const auto& [key, value] : want) {
        auto it = got.find(key);
        if (it == got.end()) note(key, value, "(empty)");
        else if (it->second != value) note(key, value, it->second);
    }
    for (const auto& [key, value] : got)
        if (!want.count(key)) note(key, "(empty)", value);
    if (count) *count = n;
    if (n > 12) out += "... " + std::to_string(n) + " cells in all\n";
    return out;
}

}  // namespace corvanel::test
