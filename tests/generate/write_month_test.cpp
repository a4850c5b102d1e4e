#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "generate/generate_phases.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/maparam.h"

namespace corvanel {
namespace {

using test::CellNumberOf;
using test::CellTextOf;

namespace fs = std::filesystem;

constexpr int kMaLine = 100;   // an MA line in use
constexpr int kStatLine = 2410;
constexpr int kShLine = 10;    // an SH line in use
constexpr double kRoundingCode = 2390;
constexpr double kInterSiteCode = 2380;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One company made from the templates, its site's nominal database in memory as the
// lookup leaves it, and the run's books.
class WriteMonthTest : public test::RootTest {
protected:
    void Make(const std::string& layout = "Standard", int siteRowCount = 1, int period = 3) {
        company.layoutGroup = layout;
        company.sites = {{"Main Site"}};
        test::MakeTemplateCompany(root, company);
        test::EnterTemplateSite(root, company, 1);
        SessionState& s = Session();
        s.PeriodNumber = period;
        s.PeriodText = "Period caption";
        s.SiteRowCount = siteRowCount;
        site = s.SiteFolder;

        param.ReadFile(s.CompanyFolder + "maparam.vts");
        SetCellNumber(param, maparam::RoundingCode, kRoundingCode);
        SetCellNumber(param, maparam::InterSiteCode, kInterSiteCode);

        // Lines in use whatever the template's headings hold there, and a schedule total
        // formula left from before, so that freezing before the refill shows.
        test::WithBook(site + "madata.vts", [](Book& b) {
            b.SetCellNumber(1, kMaLine, 3, kMaLine);
            b.ClearCell(1, kMaLine, 5);
            b.SetCellNumber(1, kStatLine, 3, kStatLine);
            b.ClearCell(1, kStatLine, 5);
            b.SetCellNumber(1, kMaLine, 12, 7);            // a direct ledger value from before
            b.SetCellText(1, 5, 25, "Caption before");
            b.SetCellNumber(1, kShLine, 29, kShLine);
            b.ClearCell(1, kShLine, 28);
            b.SetCellNumber(1, kShLine, 31, 3);
            b.SetCellFormula(1, kShLine, 32, "AD10*2");
            for (int c = 34; c <= 45; ++c) b.SetCellNumber(1, kShLine, c, 1000 + c);
        });
        // The report reads the data workbook through the cross-book reference.
        test::WithBook(site + "mareport.vts", [](Book& b) {
            b.SetCellFormula(1, 500, 100, "'[madata.vts]AccountsData'!N100");
        });
        dbase.ReadFile(site + "madbase.vts");
    }

    // A nominal record as the lookup leaves it: code, MA code, SH code, this month's balance.
    void Record(int row, const std::string& code, int ma, int sh, double balance) {
        dbase.SetCellText(2, row, 5, code);
        dbase.SetCellNumber(2, row, 7, ma);
        if (sh) dbase.SetCellNumber(2, row, 8, sh);
        dbase.SetCellNumber(2, row, 10, balance);
        dbase.SetCellFormula(2, row, 12, "J" + std::to_string(row) + "+K" + std::to_string(row));
    }

    test::TemplateCompany company;
    std::string site;
    Book param, date, temp, import, dbase, map, data, report, hist;
    GenerateContext run{param, date, temp, import, dbase, map, data, report, hist, {}, {}};
};

TEST_F(WriteMonthTest, FilesTheMonthIntoAllFourWorkbooks) {
    struct Case {
        std::string layout;
        int period;
        int monthCol;  // madata column of the frozen schedule month
        int histCol;   // mahist column of the month
    };
    const std::vector<Case> cases = {
        {"Standard", 1, 34, 5},
        {"Standard", 12, 45, 16},
        {"Standard", 6, 39, 10},
        {"Dravel", 4, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout + " period " + std::to_string(c.period));
        Make(c.layout, 1, c.period);
        Record(5, "1000", kMaLine, kShLine, 12.5);
        Record(6, "1001", kMaLine, 0, -12.5);
        Record(7, "1002", kMaLine, kShLine, 40);
        Record(8, "1003", kStatLine, 0, 9);
        Record(9, "1004", 2382, 0, -40);
        dbase.Recalc();
        run.SitesWritten.clear();
        WriteSiteMonth(run);

        const std::string madata = site + "madata.vts";
        EXPECT_EQ(CellNumberOf(madata, 1, kMaLine, 11), 40);
        EXPECT_EQ(CellNumberOf(madata, 1, kStatLine, 11), 9);
        EXPECT_EQ(CellNumberOf(madata, 1, 2382, 11), -40);
        EXPECT_EQ(CellTextOf(madata, 1, kMaLine, 12), "");
        EXPECT_EQ(CellNumberOf(madata, 1, kMaLine, 14), 40);
        EXPECT_EQ(CellNumberOf(madata, 1, kShLine, 30), 52.5);
        EXPECT_EQ(CellNumberOf(madata, "Y2"), kRoundingCode);
        EXPECT_EQ(CellNumberOf(madata, "Y3"), kInterSiteCode);
        EXPECT_EQ(CellNumberOf(madata, "Y4"), c.period);
        EXPECT_EQ(CellTextOf(madata, "Y5"),
                  c.layout == "Dravel" ? "Caption before" : "Period caption");
        // The schedule month freezes the total as it stood before the refill; the Dravel
        // layout keeps every month column.
        for (int col = 34; col <= 45; ++col)
            EXPECT_EQ(CellNumberOf(madata, 1, kShLine, col), col == c.monthCol ? 105 : 1000 + col)
                << "column " << col;
        EXPECT_NE(CellTextOf(site + "madata.vts", 1, kShLine, 32), "105");  // refilled
        EXPECT_EQ(CellNumberOf(site + "mahist.vts", 1, kMaLine, c.histCol), 40);
        EXPECT_EQ(CellNumberOf(site + "mahist.vts", 1, 2382, c.histCol), -40);
        EXPECT_EQ(CellNumberOf(site + "mareport.vts", 1, 500, 100), 40);
        EXPECT_EQ(CellNumberOf(site + "madbase.vts", 2, 7, 10), 40);
        EXPECT_EQ(run.SitesWritten, std::vector<std::string>{"Main Site"});
    }
}

TEST_F(WriteMonthTest, OneSiteBalanceTestNamesTheDifference) {
    struct Case {
        int siteRowCount;
        double balance;
        std::string shown;  // "" when no message is due
    };
    const std::vector<Case> cases = {
        {1, 12.5, "12.50"},
        {1, -3, "-3.00"},
        {1, 0.004, ""},   // zero to two decimals
        {1, 0, ""},
        {2, 12.5, ""},    // never for a company with more sites in its loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        Make("Standard", c.siteRowCount);
        Record(5, "1000", kMaLine, 0, c.balance);
        dbase.Recalc();
        if (!c.shown.empty())
            dialogs.ExpectMessage(
                {"The financial nominal codes of the trial balance total to £ " + c.shown +
                     " - this means that you may have financial nominal codes mapped to "
                     "statistical MA codes or statistical nominal codes mapped to financial MA "
                     "codes - you need to investigate the mapping for statistics to identify "
                     "and correct this situation - this balance has been mapped to MA code 2380 "
                     "to force the management accounts to balance",
                 "Mapping Error", Buttons::OK, Icon::Information},
                AnswerOK);
        WriteSiteMonth(run);
        dialogs.Verify();
        // The check's total lives in memory only.
        Book saved;
        saved.ReadFile(site + "madata.vts");
        EXPECT_EQ(saved.CellFormula(1, 2400, 11), "");
    }
}

// Names of the hidden files in a folder (staged or kept copies left behind).
std::vector<std::string> HiddenFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().front() == '.') names.push_back(e.path().filename());
    return names;
}

TEST_F(WriteMonthTest, AFolderInTheWayOfTheHistoryLeavesTheSiteAsItWas) {
    Make();
    Record(5, "1000", kMaLine, kShLine, 25);
    dbase.Recalc();
    const std::vector<std::string> names = {"madbase.vts", "madata.vts", "mareport.vts"};
    std::vector<std::string> before;
    for (const std::string& n : names) before.push_back(Bytes(site + n));
    fs::remove(site + "mahist.vts");
    fs::create_directory(site + "mahist.vts");

    EXPECT_THROW(WriteSiteMonth(run), std::runtime_error);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(Bytes(site + names[i]) == before[i]) << names[i] << " was written";
    EXPECT_TRUE(run.SitesWritten.empty());
    EXPECT_EQ(HiddenFiles(site), std::vector<std::string>{});
}

// Books whose A1 tells them apart, written into a folder where some targets exist already.
TEST(WriteSiteFiles, AllOrNone) {
    struct Case {
        const char* what;
        std::vector<bool> exists;  // per target: a file there before
        bool lastIsFolder;
    };
    const std::vector<Case> cases = {
        {"all replaced", {true, true, true, true}, false},
        {"new files made", {false, true, false, false}, false},
        {"a folder in the way of the last", {true, false, true, true}, true},
    };
    const std::vector<std::string> names = {"a.vts", "b.vts", "c.vts", "d.vts"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestRoot root;
        const std::string folder = root.File("site/");
        fs::create_directories(folder);
        std::vector<Book> books(names.size());
        std::vector<SiteFile> files;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (c.exists[i]) {
                Book old;
                old.SetCellText(1, 1, 1, "old");
                old.WriteFile(folder + names[i], FileType::Workbook);
            }
            books[i].SetCellText(1, 1, 1, "new");
            files.push_back({&books[i], names[i].c_str()});
        }
        if (c.lastIsFolder) {
            fs::remove(folder + names.back());
            fs::create_directories(folder + names.back() + "/inside");
        }

        if (c.lastIsFolder)
            EXPECT_THROW(WriteSiteFiles(folder, files), std::runtime_error);
        else
            WriteSiteFiles(folder, files);

        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            const std::string path = folder + names[i];
            if (!c.lastIsFolder)
                EXPECT_EQ(CellTextOf(path, 1, 1, 1), "new");
            else if (c.exists[i])
                EXPECT_EQ(CellTextOf(path, 1, 1, 1), "old");
            else
                EXPECT_FALSE(fs::exists(path));
        }
        EXPECT_EQ(HiddenFiles(folder), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace corvanel
