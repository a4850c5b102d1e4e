/*
 * Prepares and drives whole runs on real workbook files: templates are copied into a site's
 * folder, the period, trial balance, code length and matrix are put in place, the run is answered
 * through scripted dialogs, and its results are read back from disk. Each step leaves its result
 * in files for the next, so a test sets everything up before RunToSuccess and calls ReadMonth
 * after it. FreshSite overwrites madbase.vts, so a site's records go in after it.
 */
#include "generate/e2e_fixture.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "generate/generate_run.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

namespace fs = std::filesystem;

namespace {
constexpr char kTitle[] = "Generate Management Accounts";
constexpr int kReportMaCol = mareport::StandardColumns.maCode;
}  // namespace

std::vector<MatrixCell> StandardMatrix() {
    return {{"1000", "00", kBank},
            {"2100", "00", kCreditors},
            {"4000", "10", kRetailSales},
            {"5000", "10", kCostOfRetail}};
}

// The first matching row within rows 1 to 400 wins, so a code shown twice gives its upper line.
double ReportFigure(const Book& report, int sheet, int ma, int col) {
    for (int row = 1; row <= 400; ++row)
        if (!report.CellText(sheet, row, kReportMaCol).empty() &&
            report.CellNumber(sheet, row, kReportMaCol) == ma)
            return report.CellNumber(sheet, row, col);
    ADD_FAILURE() << "report sheet " << sheet << " shows no line " << ma;
    // ADD_FAILURE does not stop the test, and NaN makes a caller's EXPECT_NEAR or EXPECT_EQ fail
    // as well.
    return std::numeric_limits<double>::quiet_NaN();
}

EndToEndTest::EndToEndTest() { SetPeriod(kPeriod); }

void EndToEndTest::SetPeriod(int period) const {
    WithBook(companyFolder + "madate.vts", [&](Book& b) { SetCellNumber(b, madate::CurrentPeriod, period); });
}

void EndToEndTest::FreshSite(int site) const {
    const std::string folder = SiteFile(site, "");
    // Without overwrite_existing the copy would fail on a site that already has its workbooks, as
    // when a test loops over several cases.
    for (const char* name : {"madata.vts", "madbase.vts", "mahist.vts"})
        fs::copy_file(root.File(name), folder + name, fs::copy_options::overwrite_existing);
    fs::copy_file(root.File("mareport1.vts"), folder + "mareport.vts",
                  fs::copy_options::overwrite_existing);
}

void EndToEndTest::UseSample(const std::string& file) const {
    fs::copy_file(CORVANEL_FIXTURES_DIR "/tb/" + file, tbPath,
                  fs::copy_options::overwrite_existing);
}

void EndToEndTest::SetCodeLength(const std::string& system, const std::string& length) const {
    const int sheet = maimport::ParserSheet(system);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_GT(sheet, 0) << system;
    WithBook(root.File("maimport.vts"), [&](Book& b) { SetCellEntry(b, maimport::CodeLength(sheet), length); });
}

// Departments run across row 2 from column 3 and accounts down column 1 from row 3, both in order
// of first appearance. In StandardMatrix, 4000 is the third account and 10 the second department,
// so its MA code lands in row 5, column 4.
void EndToEndTest::RegisterMatrix(const std::vector<MatrixCell>& cells) const {
    Book m;
    m.NewBook();
    std::vector<std::string> departments, accounts;
    auto place = [](std::vector<std::string>& list, const std::string& key) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == key) return static_cast<int>(i);
        list.push_back(key);
        return static_cast<int>(list.size()) - 1;
    };
    for (const MatrixCell& c : cells) {
        const int col = 3 + place(departments, c.department);
        const int row = 3 + place(accounts, c.account);
        m.SetCellText(1, 2, col, c.department);
        m.SetCellText(1, row, 1, c.account);
        m.SetCellNumber(1, row, col, c.ma);
    }
    // Descriptions of the samples' accounts.
    const char* const names[][2] = {{"1000", "Cash at bank"},
                                    {"2100", "Trade creditors"},
                                    {"4000", "New car sales"},
                                    {"5000", "New car cost of sales"}};
    // The row must follow the same 3 + index rule as above; an account without a name here keeps
    // an empty description.
    for (std::size_t i = 0; i < accounts.size(); ++i)
        for (const auto& n : names)
            if (accounts[i] == n[0]) m.SetCellText(1, 3 + static_cast<int>(i), 2, n[1]);
    m.WriteFile(root.File("irmap.vts"), FileType::Workbook);
    SetParam(maparam::RegisteredMapFile, "irmap.vts");
}

std::vector<std::string> EndToEndTest::RunToSuccess(const std::vector<MessageInfo>& onTheWay) {
    // The caption is part of the expected question, so the period must be set before this call.
    const std::string caption = CellTextOf(companyFolder + "madate.vts", madate::PeriodCaption);
    dialogs.ExpectMessage({"Generate accounts for month ending - " + caption + " ?", kTitle,
                           Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
    for (const MessageInfo& m : onTheWay) dialogs.ExpectMessage(m, AnswerOK);
    dialogs.ExpectMessage({"Accounts Successfully Generated", kTitle, Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
    // A context of its own for every run, as the menu command makes one.
    GenerateContext run{books.MaParam, books.MaDate,  books.Temp,    books.MaImport, books.MaDbase,
                        books.MaMap,   books.MaData,  books.MaReport, books.MaHist,  {}, {}};
    GenerateAccounts(run);
    dialogs.Verify();
    return run.SitesWritten;
}

// The result is a snapshot: after another run it has to be read again.
StoredMonth EndToEndTest::ReadMonth(int site) const {
    StoredMonth m;
    m.data.ReadFile(SiteFile(site, "madata.vts"));
    m.hist.ReadFile(SiteFile(site, "mahist.vts"));
    m.report.ReadFile(SiteFile(site, "mareport.vts"));
    return m;
}

}  // namespace corvanel::test
