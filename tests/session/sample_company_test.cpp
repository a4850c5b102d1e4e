// The ready-made company of the demo installation and the benchmark: made through company
// and site creation, its trial balance fully mapped, and the demo generating at once.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "generate/generate_books.h"
#include "generate/generate_phases.h"
#include "generate/generate_run.h"
#include "generate/trial_balance_layouts.h"
#include "generate/trial_balance_read.h"
#include "platform/book.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "workbooks/maparam.h"
#include "workbooks/madbase.h"
#include "workbooks/madate.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// Code -> balance of a Sage trial balance as written (debit positive, credit negative).
std::map<std::string, double> ReadSage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::map<std::string, double> lines;
    std::string line;
    std::getline(in, line);  // heading
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::string field;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) fields.push_back(field), field.clear();
            else field += c;
        }
        fields.push_back(field);
        EXPECT_EQ(fields.size(), 4u) << line;
        if (fields.size() != 4) continue;
        const double debit = fields[2].empty() ? 0 : std::stod(fields[2]);
        const double credit = fields[3].empty() ? 0 : std::stod(fields[3]);
        EXPECT_TRUE(lines.emplace(fields[0], debit - credit).second) << "twice: " << fields[0];
    }
    return lines;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SampleCompanyTest : public RootTest {};

TEST_F(SampleCompanyTest, EveryCodeOfTheTrialBalanceIsMappedByExactlyOneSite) {
    struct Case {
        std::vector<std::string> sites;
        int perSite;
    };
    const std::vector<Case> cases = {{{"North", "South"}, 12}, {{"Only"}, 5}, {{"A", "B", "C"}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sites.size()) + " sites");
        TestRoot fresh;
        SampleCompany company;
        company.name = "Demo Motors";
        company.sites = c.sites;
        company.codesPerSite = c.perSite;
        const std::string co = WriteSampleCompany(fresh.Folder(), company);
        EXPECT_EQ(co, fresh.File("co1/"));

        const auto tb = ReadSage(co + company.trialBalanceFile);
        EXPECT_EQ(tb.size(), c.sites.size() * c.perSite);
        double total = 0;
        for (const auto& [code, balance] : tb) total += balance;
        EXPECT_NEAR(total, 0, 0.001);

        const std::string param = co + "maparam.vts";
        std::map<std::string, int> mappedBy;
        for (int s = 1; s <= static_cast<int>(c.sites.size()); ++s) {
            SCOPED_TRACE(s);
            const std::string n = std::to_string(s);
            const std::string dbase = co + "site" + n + "/madbase.vts";
            const int records = std::stoi(CellTextOf(dbase, madbase::RecordCount));
            EXPECT_EQ(records, c.perSite);
            for (int r = 5; r < 5 + records; ++r) {
                const std::string code = CellTextOf(dbase, madbase::Record(r, madbase::rec::Code));
                EXPECT_EQ(mappedBy.count(code), 0u) << code;
                mappedBy[code] = s;
                EXPECT_GT(CellNumberOf(dbase, madbase::Record(r, madbase::rec::MaCode)), 0) << code;
            }
            // The site as site creation records it, under its own name.
            EXPECT_EQ(CellTextOf(param, maparam::SiteTable.Label(s)), "Site " + n);
            EXPECT_EQ(CellTextOf(param, maparam::SiteTable.Name(s)), c.sites[s - 1]);
            EXPECT_EQ(CellTextOf(param, maparam::SiteTable.Folder(s)), "site" + n + "\\");
            EXPECT_EQ(CellTextOf(param, maparam::SiteTable.Active(s)), "Y");
            EXPECT_EQ(CellNumberOf(param, maparam::SiteTable.Number(s)), s);
            EXPECT_EQ(CellTextOf(param, maparam::SiteName.Of(s)), c.sites[s - 1]);
            EXPECT_EQ(CellTextOf(param, maparam::SiteFolder.Of(s)), "site" + n + "\\");
            EXPECT_TRUE(fs::is_regular_file(co + "site" + n + "/mareport.vts"));
        }
        for (const auto& [code, balance] : tb) EXPECT_EQ(mappedBy.count(code), 1u) << code;

        EXPECT_EQ(CellNumberOf(param, maparam::SiteRows), c.sites.size());
        EXPECT_EQ(CellTextOf(param, maparam::CompanyName), "Demo Motors");
        EXPECT_EQ(CellTextOf(param, maparam::SystemCode), "SA");
        EXPECT_EQ(CellTextOf(param, maparam::ImportFile), "co1/" + company.trialBalanceFile);
        const std::string reg = fresh.File("macomp.vts");
        EXPECT_EQ(CellTextOf(reg, macomp::CompanyTable.Name(1)), "Demo Motors");
        EXPECT_EQ(CellTextOf(reg, macomp::CompanyTable.Folder(1)), "co1\\");
        EXPECT_EQ(CellTextOf(reg, macomp::CompanyTable.Active(1)), "Y");
        EXPECT_EQ(CellNumberOf(reg, macomp::CompanyRows), 1);
    }
}

// The demo is there to be generated straight away: every site is written and every record
// receives its trial-balance line.
TEST_F(SampleCompanyTest, DemoCompanyGeneratesAtOnce) {
    const SampleCompany demo = DemoCompany();
    const std::string co = WriteSampleCompany(root.Folder(), demo);
    root.Enter();  // the trial balance's stored path is relative to the root

    Book param;
    param.ReadFile(co + "maparam.vts");
    TakeCompanySettings(param, co);
    SessionState& s = Session();
    s.SiteRowCount = static_cast<int>(demo.sites.size());

    GenerateBooks books;
    GenerateContext& run = books.run;
    const char* const title = "Generate Management Accounts";
    dialogs.ExpectMessage({"Generate accounts for month ending - " +
                               CellTextOf(co + "madate.vts", madate::PeriodCaption) + " ?",
                           title, Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
    dialogs.ExpectMessage(
        {"Accounts Successfully Generated", title, Buttons::OK, Icon::Information, 1}, AnswerOK);
    GenerateAccounts(run);
    dialogs.Verify();

    EXPECT_EQ(run.SitesWritten, demo.sites);
    const auto tb = ReadDemoTrialBalance(co + demo.trialBalanceFile);
    for (int site = 1; site <= static_cast<int>(demo.sites.size()); ++site) {
        const std::string dbase = co + "site" + std::to_string(site) + "/madbase.vts";
        const int records = static_cast<int>(CellNumberOf(dbase, madbase::RecordCount));
        EXPECT_GT(records, 20);
        const int first = madbase::kFirstRecordRow;
        for (int r = first; r < first + records; ++r) {
            const std::string code = CellTextOf(dbase, madbase::Record(r, madbase::rec::Code));
            if (site == 1 && code == CellText(param, maparam::BalancingCode)) {
                // The record that takes a trial balance's difference: none in the demo's.
                EXPECT_EQ(CellNumberOf(dbase, madbase::Record(r, madbase::rec::Balance)), 0);
                continue;
            }
            ASSERT_EQ(tb.count(code), 1u) << code;
            EXPECT_NEAR(CellNumberOf(dbase, madbase::Record(r, madbase::rec::Balance)), tb.at(code), 0.001) << code;
        }
    }
}

// The demo's month reads as a dealer's accounts: every line of each site totals zero, each
// department's sales, gross margin and net profit are those of a franchised dealer, and the
// month has a budget and last year's figure beside it.
TEST_F(SampleCompanyTest, DemoMonthIsBelievable) {
    const SampleCompany demo = DemoCompany();
    const std::string co = WriteSampleCompany(root.Folder(), demo);
    root.Enter();
    Book param;
    param.ReadFile(co + "maparam.vts");
    TakeCompanySettings(param, co);
    Session().SiteRowCount = static_cast<int>(demo.sites.size());
    GenerateBooks books;
    dialogs.ExpectMessage({"Generate accounts for month ending - " +
                               CellTextOf(co + "madate.vts", madate::PeriodCaption) + " ?",
                           "Generate Management Accounts", Buttons::OKCancel, Icon::Exclamation, 2},
                          AnswerOK);
    dialogs.ExpectMessage({"Accounts Successfully Generated", "Generate Management Accounts",
                           Buttons::OK, Icon::Information, 1},
                          AnswerOK);
    GenerateAccounts(books.run);
    dialogs.Verify();

    const auto tb = ReadDemoTrialBalance(co + demo.trialBalanceFile);
    EXPECT_GE(tb.size(), 110u);
    EXPECT_LE(tb.size(), 160u);

    // A department's lines by their place in its block: sales 1-7, costs 12-17, expenses
    // 24-51 after its title row.
    struct Department {
        int site, department;
        const char* name;
        double minSales, minMargin, maxMargin;  // gross margin on sales
    };
    const Department departments[] = {
        {1, 3, "new cars", 300000, 0.05, 0.15},     {2, 6, "used cars", 200000, 0.06, 0.16},
        {1, 12, "service", 80000, 0.55, 0.80},      {1, 16, "parts retail", 60000, 0.20, 0.35},
        {1, 17, "parts trade", 60000, 0.12, 0.25},  {1, 13, "bodyshop", 50000, 0.30, 0.50},
    };
    using madata::MaCell;
    namespace ma = madata::ma;
    std::map<int, Book> data;
    for (int site : {1, 2}) {
        data[site].ReadFile(co + "site" + std::to_string(site) + "/madata.vts");
        // Every line of the site, profit and loss and balance sheet, totals zero.
        EXPECT_NEAR(CellNumber(data[site], madata::LedgerDifference), 0, 0.005) << site;
    }
    double netProfit = 0;
    for (const Department& d : departments) {
        const Book& b = data[d.site];
        const int base = mahead::DepartmentBlock(d.department).TitleRow();
        auto sum = [&](int from, int to, int col) {
            double t = 0;
            for (int r = base + from; r <= base + to; ++r) t += CellNumber(b, MaCell(r, col));
            return t;
        };
        const double sales = -sum(1, 7, ma::Total), cost = sum(12, 17, ma::Total);
        const double expenses = sum(24, 51, ma::Total);
        const double margin = (sales - cost) / sales;
        EXPECT_GT(sales, d.minSales) << d.name;
        EXPECT_GT(margin, d.minMargin) << d.name;
        EXPECT_LT(margin, d.maxMargin) << d.name;
        EXPECT_LT(expenses, sales - cost + 20000) << d.name;  // no department far in the red
        netProfit += sales - cost - expenses;
        // The budget and last year sit within a quarter of the month's sales.
        const double budget = -sum(1, 7, ma::Budget), lastYear = -sum(1, 7, ma::LastYear);
        EXPECT_NEAR(budget / sales, 1, 0.25) << d.name;
        EXPECT_NEAR(lastYear / sales, 1, 0.25) << d.name;
    }
    // Administration and overheads, and what is left for the month.
    double central = 0;
    const int admin = mahead::DepartmentFirstRow(1), overheads = mahead::DepartmentFirstRow(2);
    for (int r = admin; r <= admin + 19; ++r) central += CellNumber(data[1], MaCell(r, ma::Total));
    for (int r = overheads; r <= overheads + 27; ++r) central += CellNumber(data[1], MaCell(r, ma::Total));
    EXPECT_GT(central, 50000);
    EXPECT_GT(netProfit - central, 0);
    EXPECT_LT(netProfit - central, 0.1 * 1500000);
    // Last year's twelve months and the budget are in the history for the later reports.
    const std::string hist = co + "site1/mahist.vts";
    const int retail = mahead::DepartmentFirstRow(3);  // new car retail sales
    using mahist::Month;
    for (int m = 1; m <= 12; ++m) {
        EXPECT_LT(CellNumberOf(hist, Month(mahist::kLastYear, retail, m)), -100000) << m;  // cumulative
        EXPECT_LT(CellNumberOf(hist, Month(mahist::kBudget, retail, m)), -100000) << m;    // the month's budget
    }
    EXPECT_LT(CellNumberOf(hist, Month(mahist::kLastYear, retail, 12)),
              CellNumberOf(hist, Month(mahist::kLastYear, retail, 1)) * 10);
}

// A company that cannot be finished leaves the installation as it was: the register whole
// and no folder of it.
TEST_F(SampleCompanyTest, FailureAfterCreationRestoresTheRegister) {
    // A template that claims two sites already makes the sample's sites fall out of step.
    WithBook(root.File("maparam.vts"), [](Book& b) { SetCellNumber(b, maparam::SiteRows, 2); });
    const std::string before = Bytes(root.File("macomp.vts"));
    SampleCompany company;
    company.sites = {"North", "South"};
    EXPECT_THROW(WriteSampleCompany(root.Folder(), company), std::exception);
    EXPECT_EQ(Bytes(root.File("macomp.vts")), before);
    EXPECT_FALSE(fs::exists(root.File("co1")));
}

}  // namespace
}  // namespace corvanel::test
