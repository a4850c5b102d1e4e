// Rebuild System over companies made from the installed templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QAction>
#include <QDialog>

#include "generate/rebuild.h"
#include "platform/book.h"
#include "session/main_window_fixture.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPlLine = 100;      // a profit-and-loss line
constexpr int kMonthLine = 200;   // an "M" line: month values as stored
constexpr int kBsLine = 2300;     // a balance-sheet line
constexpr int kShLine = 40;       // an SH line below row 3000
constexpr int kLateShLine = 3010; // an SH line beyond the rebuilt SH rows
// The report's cell that reads the data workbook.
constexpr int kReportRow = 16000, kReportCol = 200;

class RebuildTest : public RootTest {
public:  // the cases' damage steps use the helpers
    void Make(const TemplateCompany& c) {
        company_ = c;
        folder_ = MakeTemplateCompany(root, c);
        EnterTemplateSite(root, c, 1);
        for (int s = 1; s <= static_cast<int>(c.sites.size()); ++s) {
            WithBook(File(s, "madata.vts"), [](Book& b) {
                for (int row : {kPlLine, kMonthLine, kBsLine}) {
                    b.SetCellNumber(1, row, 3, row);
                    b.ClearCell(1, row, 4);
                    b.ClearCell(1, row, 5);
                }
                b.SetCellText(1, kMonthLine, 4, "M");
                for (int row : {kShLine, kLateShLine}) {
                    b.SetCellNumber(1, row, 29, row);
                    b.ClearCell(1, row, 28);
                }
            });
            WithBook(File(s, "mareport.vts"), [](Book& b) {
                b.SetCellFormula(1, kReportRow, kReportCol, "'[madata.vts]AccountsData'!S100");
            });
        }
    }
    std::string File(int site, const std::string& name) const {
        return folder_ + "site" + std::to_string(site) + "/" + name;
    }
    std::string Company(const std::string& name) const { return folder_ + name; }

    void SetPeriod(int period, const std::string& caption) {
        WithBook(Company("madate.vts"), [&](Book& b) {
            b.SetCellNumber(1, 3, 3, period);
            b.SetCellText(1, 5, 3, caption);
        });
    }
    // History of a line: sheet, row, month values from column 5 on.
    void SetHistory(int site, int sheet, int row, int firstCol, const std::vector<double>& values) {
        WithBook(File(site, "mahist.vts"), [&](Book& b) {
            for (size_t i = 0; i < values.size(); ++i)
                b.SetCellNumber(sheet, row, firstCol + static_cast<int>(i), values[i]);
        });
    }
    std::vector<std::string> Run() {
        Book date, param, data, hist, report;
        return RebuildSystem({date, param, data, hist, report});
    }
    double Data(int site, int row, int col) {
        return CellNumberOf(File(site, "madata.vts"), 1, row, col);
    }
    bool DataEmpty(int site, int row, int col) {
        Book b;
        b.ReadFile(File(site, "madata.vts"));
        return b.CellIsEmpty(1, row, col);
    }

    // The file's size and a digest of its bytes: a workbook left alone is the same file
    // afterwards.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
    }
    std::vector<std::string> SiteFiles(int site) const {
        std::vector<std::string> out;
        for (const char* name : {"madata.vts", "mareport.vts"}) out.push_back(Bytes(File(site, name)));
        return out;
    }

    TemplateCompany company_;
    std::string folder_;
};

std::vector<double> Months(double base) {
    std::vector<double> v;
    for (int m = 1; m <= 12; ++m) v.push_back(base + m);
    return v;
}

TEST_F(RebuildTest, StandardLayoutTakesTheComparisonsOfThePeriod) {
    struct Case {
        int period;
        double previousMonth, budgetToDate, lastYearPrevious;  // -1: empty
    };
    const Case cases[] = {
        {1, -1, -1, -1},
        {3, 1002, 10 + 20, 2002},
        {12, 1011, 10 * 66, 2011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        Make({});
        SetPeriod(c.period, "Period caption");
        SetHistory(1, 1, kPlLine, 5, Months(1000));
        SetHistory(1, 2, kPlLine, 5, Months(2000));
        std::vector<double> budget;
        for (int m = 1; m <= 12; ++m) budget.push_back(10 * m);
        SetHistory(1, 5, kPlLine, 5, budget);
        SetHistory(1, 2, kShLine, 33, {-1});  // column 33: read as month 0 by period 1
        SetHistory(1, 2, kShLine, 34, Months(3000));
        // What an earlier period left, which period 1 must not keep.
        WithBook(File(1, "madata.vts"), [](Book& b) {
            for (int col : {15, 18, 21}) b.SetCellNumber(1, kPlLine, col, 77);
            for (int col : {47, 48}) b.SetCellNumber(1, kLateShLine, col, 7);
        });

        EXPECT_EQ(Run(), std::vector<std::string>{"Main Site"});

        const int p = c.period;
        EXPECT_EQ(Data(1, 4, 25), p);
        EXPECT_EQ(CellTextOf(File(1, "madata.vts"), 1, 5, 25), "Period caption");
        const std::pair<int, double> expected[] = {
            {15, c.previousMonth}, {18, c.budgetToDate}, {19, 10.0 * p},
            {20, 2000.0 + p},      {21, c.lastYearPrevious}, {23, 2012},
        };
        for (const auto& [col, value] : expected) {
            SCOPED_TRACE(col);
            if (value < 0) EXPECT_TRUE(DataEmpty(1, kPlLine, col));
            else EXPECT_EQ(Data(1, kPlLine, col), value);
        }
        EXPECT_EQ(Data(1, kShLine, 48), 3000 + p);
        EXPECT_EQ(Data(1, kShLine, 47), p == 1 ? -1 : 3000 + p - 1);
        EXPECT_EQ(Data(1, kLateShLine, 47), 7);
        EXPECT_EQ(Data(1, kLateShLine, 48), 7);
        // The template formulas are spread, and the report was recalculated against the
        // rebuilt data.
        Book data;
        data.ReadFile(File(1, "madata.vts"));
        for (int col : {13, 14, 16, 17, 22})
            EXPECT_FALSE(data.CellFormula(1, kPlLine, col).empty()) << "column " << col;
        EXPECT_EQ(CellNumberOf(File(1, "mareport.vts"), 1, kReportRow, kReportCol), 10.0 * p);
    }
}

TEST_F(RebuildTest, CustomerQuenmorTakesLastYearsScheduleMonths) {
    Make({});
    SetPeriod(5, "May");
    WithBook(Company("maparam.vts"), [](Book& b) { SetCellText(b, maparam::CustomerWord, "Quenmor"); });
    SetHistory(1, 2, kShLine, 34, Months(3000));
    SetHistory(1, 2, kLateShLine, 34, Months(4000));
    WithBook(File(1, "madata.vts"), [](Book& b) {
        for (int col : {47, 48}) b.SetCellNumber(1, kShLine, col, 5);
    });
    Run();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(Data(1, kShLine, 53 + m), 3000 + m) << "month " << m;
        EXPECT_TRUE(DataEmpty(1, kLateShLine, 53 + m)) << "month " << m;
    }
    EXPECT_EQ(Data(1, kShLine, 47), 5);
    EXPECT_EQ(Data(1, kShLine, 48), 5);
}

TEST_F(RebuildTest, DravelLayoutRollsTwelveMonthsAndBalancesThem) {
    struct Case {
        int period;
        std::vector<double> plLine;  // columns 46-57 of the profit-and-loss line
    };
    // Last year cumulative 10, 30, 60, ... (movements 10, 20, ..., 120); this year 100, 250,
    // 400 for months 1 to 3.
    const Case cases[] = {
        {1, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}},
        {4, {40, 50, 60, 70, 80, 90, 100, 110, 120, 100, 150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        TemplateCompany company;
        company.layoutGroup = "Dravel";
        Make(company);
        SetPeriod(c.period, "unused");
        WithBook(Company("madate.vts"), [](Book& b) {
            for (int r = 24; r <= 36; ++r) b.SetCellNumber(1, r, 6, 100 + r);
            b.SetCellNumber(1, 6, 3, 31);
            b.SetCellNumber(1, 6, 4, 59);
        });
        std::vector<double> lastYear;
        double sum = 0;
        for (int m = 1; m <= 12; ++m) lastYear.push_back(sum += 10 * m);
        SetHistory(1, 2, kPlLine, 5, lastYear);
        SetHistory(1, 1, kPlLine, 5, {100, 250, 400});
        SetHistory(1, 2, kBsLine, 5, Months(500));
        SetHistory(1, 1, kBsLine, 5, {901, 902, 903});
        SetHistory(1, 2, kMonthLine, 5, Months(600));
        SetHistory(1, 1, kMonthLine, 5, {701, 702, 703});

        Run();

        Book data;
        data.ReadFile(File(1, "madata.vts"));
        for (int col = 46; col <= 57; ++col) {
            SCOPED_TRACE(col);
            const int month = (c.period - 1 + col - 45 - 1) % 12 + 1;  // month shown
            const bool thisYear = col - 45 > 13 - c.period;
            EXPECT_EQ(data.CellNumber(1, kPlLine, col), c.plLine[col - 46]);
            EXPECT_EQ(data.CellNumber(1, kBsLine, col), thisYear ? 900 + month : 500 + month);
            EXPECT_EQ(data.CellNumber(1, kMonthLine, col), thisYear ? 700 + month : 600 + month);
            double total = 0;
            for (int r = 5; r <= 2396; ++r) total += data.CellNumber(1, r, col);
            EXPECT_NEAR(total, 0, 1e-9);
        }
        EXPECT_EQ(data.CellFormula(1, 2400, 46), "SUM(AT5:AT2396)");
        EXPECT_EQ(data.CellFormula(1, 2400, 57), "SUM(BE5:BE2396)");
        // Captions of the layout, and no schedule columns of last year.
        for (int r = 5; r <= 17; ++r) EXPECT_EQ(data.CellNumber(1, r, 25), 119 + r);
        EXPECT_EQ(data.CellNumber(1, 20, 25), 31);
        EXPECT_EQ(data.CellNumber(1, 21, 25), 59);
        EXPECT_EQ(data.CellNumber(1, 2950, 10), 59);
        EXPECT_TRUE(data.CellIsEmpty(1, kShLine, 48));
    }
}

TEST_F(RebuildTest, OnlySitesMarkedExactlyYAreRebuilt) {
    TemplateCompany c;
    c.sites = {{"North"}, {"South"}, {"East"}, {"West"}};
    Make(c);
    SetPeriod(2, "February");
    WithBook(Company("maparam.vts"), [](Book& b) {
        b.SetCellText(1, 97, 4, "N");
        b.ClearCell(1, 98, 4);
        b.SetCellText(1, 99, 4, "y");
    });
    Session().SiteFolder = "somewhere/";
    Session().SiteName = "Current";
    std::vector<std::vector<std::string>> before;
    for (int s = 2; s <= 4; ++s) before.push_back(SiteFiles(s));

    EXPECT_EQ(Run(), std::vector<std::string>{"North"});

    EXPECT_EQ(Data(1, 4, 25), 2);
    for (int s = 2; s <= 4; ++s) EXPECT_EQ(SiteFiles(s), before[s - 2]) << "site " << s;
    EXPECT_EQ(Session().SiteFolder, "somewhere/");
    EXPECT_EQ(Session().SiteName, "Current");
    EXPECT_EQ(Session().PeriodNumber, 2);
    EXPECT_EQ(Session().SiteRowCount, 4);
}

TEST_F(RebuildTest, AFailingSiteStopsThePassAndIsLeftAsItWas) {
    TemplateCompany c;
    c.sites = {{"North"}, {"South"}, {"East"}};
    struct Case {
        const char* what;
        std::function<void(RebuildTest&)> damage;
    };
    const Case cases[] = {
        {"history missing", [](RebuildTest& t) { fs::remove(t.File(2, "mahist.vts")); }},
        {"report missing", [](RebuildTest& t) { fs::remove(t.File(2, "mareport.vts")); }},
        {"folder leads outside",
         [](RebuildTest& t) {
             WithBook(t.Company("maparam.vts"), [](Book& b) { b.SetCellText(1, 97, 3, "..\\"); });
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Make(c);
        SetPeriod(2, "February");
        k.damage(*this);
        const auto south = SiteFiles(2), east = SiteFiles(3);
        Session().SiteFolder = "somewhere/";
        Session().SiteName = "Current";
        dialogs.ExpectMessageContaining(
            {"The files of South could not be rebuilt: ", "Rebuild System", Buttons::OK,
             Icon::Critical, 1},
            AnswerOK);

        EXPECT_EQ(Run(), std::vector<std::string>{"North"});

        dialogs.Verify();
        const std::string shown = dialogs.Messages().back().text;
        EXPECT_NE(shown.find("Nothing of South has been changed"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Rebuilt: North."), std::string::npos) << shown;
        EXPECT_EQ(Data(1, 4, 25), 2);
        EXPECT_EQ(SiteFiles(2), south);
        EXPECT_EQ(SiteFiles(3), east);
        EXPECT_EQ(Session().SiteFolder, "somewhere/");
        EXPECT_EQ(Session().SiteName, "Current");
    }
}

TEST_F(RebuildTest, CompanyFilesThatCannotServeChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(RebuildTest&)> damage;
    };
    const Case cases[] = {
        {"period file missing", [](RebuildTest& t) { fs::remove(t.Company("madate.vts")); }},
        {"settings missing", [](RebuildTest& t) { fs::remove(t.Company("maparam.vts")); }},
        {"period 0", [](RebuildTest& t) { t.SetPeriod(0, "x"); }},
        {"period 13", [](RebuildTest& t) { t.SetPeriod(13, "x"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Make({});
        k.damage(*this);
        const auto site = SiteFiles(1);
        dialogs.ExpectMessageContaining({"The system could not be rebuilt: ", "Rebuild System",
                                         Buttons::OK, Icon::Critical, 1},
                                        AnswerOK);
        EXPECT_TRUE(Run().empty());
        dialogs.Verify();
        EXPECT_EQ(SiteFiles(1), site);
    }
}

// The main window's menu items: Rebuild System at once, without a question; Data
// Validation over the window's current site.
TEST_F(MainWindowTest, RebuildAndValidationRunFromTheirMenuItems) {
    TemplateCompany c;
    c.sites = {{"North"}, {"South"}};
    const std::string folder = MakeTemplateCompany(root, c);
    WithBook(folder + "madate.vts", [](Book& b) { b.SetCellNumber(1, 3, 3, 4); });
    WithBook(folder + "site1/madata.vts", [](Book& b) { b.SetCellNumber(3, 2, 9, 2); });
    Corvanel* w = Open();
    ASSERT_NE(w, nullptr);

    w->Item("mnuRebuild")->trigger();
    for (const char* site : {"site1", "site2"})
        EXPECT_EQ(CellNumberOf(folder + site + "/madata.vts", 1, 4, 25), 4) << site;
    EXPECT_TRUE(dialogs.Messages().empty());

    dialogs.ExpectModal("Validation", [](QDialog& window) {
        Click(window, "Close");
        return window.result();
    });
    w->Item("mnuValidation")->trigger();
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
