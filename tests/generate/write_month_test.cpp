/*
 * Checks that writing a site's month reaches all four of its workbooks or none of them. The
 * fixture builds a company on disk, changes its madata and mareport books there, and keeps the
 * nominal records in an in-memory book that WriteSiteMonth receives through the shared run
 * context. Each test makes the company, adds records, recalculates and then writes; results are
 * read back from the files, not from the books in memory. The failure tests put a folder where a
 * workbook belongs and compare the other files with their state before. The last test drives
 * WriteSiteFiles directly with small books of its own.
 */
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
#include "support/named_cells.h"
#include "support/template_company.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel {
namespace {

using test::CellNumberOf;
using test::CellTextOf;

namespace fs = std::filesystem;

using madata::MaCell;
using madata::ShCell;
namespace macol = madata::ma;
namespace shcol = madata::sh;

constexpr int kMaLine = 100;   // an MA line in use
// The balance on this line stays out of the one-site balance test: the first test files 9 here,
// its other records sum to zero, and no mapping message is set up.
constexpr int kStatLine = 2410;
constexpr int kShLine = 10;    // an SH line in use
// Make puts these two codes into the parameter book and the tests expect them back in madata.vts.
// The mapping message below spells out 2380 as text, so a change to kInterSiteCode must be made
// there too.
constexpr double kRoundingCode = 2390;
constexpr double kInterSiteCode = 2380;
// A formula of the test's own in the site's report, reading the data workbook.
constexpr workbooks::Cell kReportProbe{1, 500, 100};

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string, so two missing files would compare as equal.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One company made from the templates, its site's nominal database in memory as the
// lookup leaves it, and the run's books.
class WriteMonthTest : public test::RootTest {
protected:
    // Can be called again within one test: it makes the company anew and reads param and dbase
    // again, so records from an earlier pass do not carry over. The run context is not reset here.
    // A siteRowCount of 1 is what lets the one-site balance test speak.
    void Make(const std::string& layout = "Standard", int siteRowCount = 1, int period = 3) {
        company.layoutGroup = layout;
        company.sites = {{"Main Site"}};
        test::MakeTemplateCompany(root, company);
        test::EnterTemplateSite(root, company, 1);
        SessionState& s = Session();
        s.PeriodNumber = period;
        s.PeriodText = "Period caption";
        s.SiteRowCount = siteRowCount;
        // Taken after EnterTemplateSite, since the session's site folder belongs to the site
        // entered there. The path is used as a prefix with file names added directly, so it must
        // end in a separator.
        site = s.SiteFolder;

        param.ReadFile(s.CompanyFolder + "maparam.vts");
        // Set in memory and not written back to maparam.vts, so the codes found later in
        // madata.vts must have come through the run's param book.
        SetCellNumber(param, maparam::RoundingCode, kRoundingCode);
        SetCellNumber(param, maparam::InterSiteCode, kInterSiteCode);

        // Lines in use whatever the template's headings hold there, and a schedule total
        // formula left from before, so that freezing it rather than the refilled one shows.
        test::WithBook(site + "madata.vts", [](Book& b) {
            // Clearing the Use cell is what puts a line in use; a line taken out of use carries a
            // marker text there.
            SetCellNumber(b, MaCell(kMaLine, macol::Code), kMaLine);
            ClearCell(b, MaCell(kMaLine, macol::Use));
            SetCellNumber(b, MaCell(kStatLine, macol::Code), kStatLine);
            ClearCell(b, MaCell(kStatLine, macol::Use));
            SetCellNumber(b, MaCell(kMaLine, macol::Direct), 7);  // a direct ledger value from before
            SetCellText(b, madata::PeriodCaption, "Caption before");
            SetCellNumber(b, ShCell(kShLine, shcol::Code), kShLine);
            ClearCell(b, ShCell(kShLine, shcol::Use));
            SetCellNumber(b, ShCell(kShLine, shcol::Entry), 3);
            SetCellFormula(b, ShCell(kShLine, shcol::Total), "AD10*2");
            // Each month column gets its own figure, 1000 plus its column number, so that a write
            // to a wrong column shows and can be told from its neighbours.
            for (int c = madata::kFirstMonthTotalCol; c <= madata::kLastMonthTotalCol; ++c)
                SetCellNumber(b, ShCell(kShLine, c), 1000 + c);
        });
        // The report reads the data workbook through the cross-book reference.
        test::WithBook(site + "mareport.vts", [](Book& b) {
            // The row in N100 is kMaLine written out, as the row in AD10 above is kShLine.
            // Changing either constant means changing its formula as well.
            SetCellFormula(b, kReportProbe, "'[madata.vts]AccountsData'!N100");
        });
        dbase.ReadFile(site + "madbase.vts");
    }

    // A nominal record as the lookup leaves it: code, MA code, SH code, this month's balance.
    void Record(int row, const std::string& code, int ma, int sh, double balance) {
        namespace rec = madbase::rec;
        // These writes stay in memory until WriteSiteMonth saves the book. An sh of 0 means no
        // schedule: the cell is left alone, not set to zero. The balance to date is a formula, so
        // the tests call dbase.Recalc() after their last record.
        SetCellText(dbase, madbase::Record(row, rec::Code), code);
        SetCellNumber(dbase, madbase::Record(row, rec::MaCode), ma);
        if (sh) SetCellNumber(dbase, madbase::Record(row, rec::ShCode), sh);
        SetCellNumber(dbase, madbase::Record(row, rec::Balance), balance);
        SetCellFormula(dbase, madbase::Record(row, rec::BalanceToDate),
                       "J" + std::to_string(row) + "+K" + std::to_string(row));
    }

    // The order of the members matters: run is built from the books and must come after them. It
    // is built before Make fills them, so it has to refer to these same books for later records to
    // reach WriteSiteMonth.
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
    // Periods 1 and 12 are the two ends of the month columns and 6 lies between. The Dravel case
    // has monthCol 0, which matches no column in the loop below, so every month column is expected
    // to keep its 1000 + column figure.
    const std::vector<Case> cases = {
        {"Standard", 1, madata::MonthTotalCol(1), mahist::MonthCol(1)},
        {"Standard", 12, madata::MonthTotalCol(12), mahist::MonthCol(12)},
        {"Standard", 6, madata::MonthTotalCol(6), mahist::MonthCol(6)},
        {"Dravel", 4, 0, mahist::MonthCol(4)},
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
        // The run context outlives each pass of the loop, so the site names of the pass before
        // must go or the last check would find two.
        run.SitesWritten.clear();
        WriteSiteMonth(run);

        // A path, which hides the fixture's book of the same name in this loop.
        const std::string data = site + "madata.vts";
        EXPECT_EQ(CellNumberOf(data, MaCell(kMaLine, macol::Ledger)), 40);
        EXPECT_EQ(CellNumberOf(data, MaCell(kStatLine, macol::Ledger)), 9);
        EXPECT_EQ(CellNumberOf(data, MaCell(2382, macol::Ledger)), -40);
        // The direct value 7 from before must be gone. Had it stayed, the total in the next check
        // would be 47 and not 40.
        EXPECT_EQ(CellTextOf(data, MaCell(kMaLine, macol::Direct)), "");
        EXPECT_EQ(CellNumberOf(data, MaCell(kMaLine, macol::Total)), 40);
        EXPECT_EQ(CellNumberOf(data, ShCell(kShLine, shcol::Ledger)), 52.5);
        EXPECT_EQ(CellNumberOf(data, madata::RoundingCode), kRoundingCode);
        EXPECT_EQ(CellNumberOf(data, madata::InterSiteCode), kInterSiteCode);
        EXPECT_EQ(CellNumberOf(data, madata::Period), c.period);
        EXPECT_EQ(CellTextOf(data, madata::PeriodCaption),
                  c.layout == "Dravel" ? "Caption before" : "Period caption");
        // The schedule month freezes the total of the refilled line (ledger 52.5 and entry
        // 3), not the formula left from before; the Dravel layout keeps every month column.
        EXPECT_EQ(CellNumberOf(data, ShCell(kShLine, shcol::Total)), 55.5);
        for (int col = madata::kFirstMonthTotalCol; col <= madata::kLastMonthTotalCol; ++col)
            EXPECT_EQ(CellNumberOf(data, ShCell(kShLine, col)), col == c.monthCol ? 55.5 : 1000 + col)
                << "column " << col;
        const std::string hist = site + "mahist.vts";
        EXPECT_EQ(CellNumberOf(hist, {mahist::kCurrentYear, kMaLine, c.histCol}), 40);
        EXPECT_EQ(CellNumberOf(hist, {mahist::kCurrentYear, 2382, c.histCol}), -40);
        // The probe's formula reads madata.vts, so 40 here shows that the report was recalculated
        // against the newly written data and then saved.
        EXPECT_EQ(CellNumberOf(site + "mareport.vts", kReportProbe), 40);
        EXPECT_EQ(CellNumberOf(site + "madbase.vts", madbase::Record(7, madbase::rec::Balance)), 40);
        EXPECT_EQ(run.SitesWritten, std::vector<std::string>{"Main Site"});
    }
}

// Each case files a single record on a financial line, so the ledger total equals that record's
// balance: 12.5 is shown as 12.50, while 0.004 rounds to 0.00 and raises nothing.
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
        // The message has to be expected before WriteSiteMonth runs, as the call raises it and
        // needs the answer at once.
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
        // Read from disk, because the formula may stand in the book in memory while the check runs
        // but must not reach the saved file.
        saved.ReadFile(site + "madata.vts");
        EXPECT_EQ(CellFormula(saved, madata::LedgerTotal), "");
    }
}

// Names of the hidden files in a folder (staged or kept copies left behind).
std::vector<std::string> HiddenFiles(const std::string& folder) {
    std::vector<std::string> names;
    // The directory iterator leaves out the . and .. entries and a file name is not empty, so
    // front() is valid. The order of the names is unspecified, which does not matter while callers
    // compare with an empty list.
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
    // Taken after Make and Record, so that the fixture's own changes to the files belong to the
    // state that must survive.
    for (const std::string& n : names) before.push_back(Bytes(site + n));
    // The file must go first, since a directory cannot be created under a name that a file holds.
    fs::remove(site + "mahist.vts");
    fs::create_directory(site + "mahist.vts");

    EXPECT_THROW(WriteSiteMonth(run), std::runtime_error);
    // EXPECT_TRUE on the comparison keeps a failure from printing two whole binary workbooks.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(Bytes(site + names[i]) == before[i]) << names[i] << " was written";
    // A site may be listed as written after its files are in place, not before; here nothing was
    // placed.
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
        // Sized up front because files keeps pointers to these elements, and growing the vector
        // would leave them dangling. The name pointers likewise rely on names staying unchanged.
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
            // The inner folder keeps the obstacle from being empty, so it cannot simply be
            // replaced by a file or removed with a plain remove.
            fs::create_directories(folder + names.back() + "/inside");
        }

        if (c.lastIsFolder)
            EXPECT_THROW(WriteSiteFiles(folder, files), std::runtime_error);
        else
            WriteSiteFiles(folder, files);

        // Stops before d.vts, which is a folder in the failing case. There a.vts and c.vts must
        // still read "old", while b.vts, absent before, must be absent again.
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
