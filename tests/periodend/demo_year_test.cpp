// The installed demo taken through its months in each layout group: a month generated once
// or twice, the nominal database's month movements from one month end to the next, and the
// year end's backup beside the archives of the months before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "platform/book.h"
#include "periodend/backup.h"
#include "round_fixture.h"
#include "session/demo_dealer.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
namespace rec = madbase::rec;

class DemoYearTest : public RoundTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The generated demo of the layout group, its archives going into a folder of their own.
    void UseDemo(const std::string& layout) {
        co = CopyGeneratedDemo(root, layout);
        siteCount = 2;
        archives = root.File("archives/");
        fs::create_directories(archives);
        WithBook(co + "maparam.vts", [&](Book& p) {
            SetCellText(p, maparam::BackupFolder, archives);
            SetCellEntry(p, maparam::NoBackupAtMonthEnd, "N");
        });
        Session().NoMonthEndBackup = false;
        Session().CompanyNumber = 1;
        SetPeriod(static_cast<int>(CellNumberOf(co + "madate.vts", madate::CurrentPeriod)));
    }

    // The demo dealer's trial balance at period, as its ledger would export it then.
    void WriteTrialBalance(int period) {
        Book headings;
        headings.ReadFile(SiteFile(1, "mahead.vts"));
        const DemoDealer dealer = MakeDemoDealer(period, HeadingLines(headings));
        std::ofstream(co + "sage-trial-balance.csv", std::ios::binary)
            << SageReportExport("Demo Motors Ltd", Session().PeriodText, dealer.accounts);
    }

    // Site -> nominal code -> balance to date, as the site's nominal database holds them.
    std::map<int, std::map<std::string, double>> BalancesToDate() const {
        std::map<int, std::map<std::string, double>> out;
        for (int site = 1; site <= siteCount; ++site) {
            Book db;
            db.ReadFile(SiteFile(site, "madbase.vts"));
            const int records = static_cast<int>(CellNumber(db, madbase::RecordCount));
            for (int r = madbase::kFirstRecordRow; r < madbase::kFirstRecordRow + records; ++r)
                out[site][CellText(db, madbase::Record(r, rec::Code))] =
                    CellNumber(db, madbase::Record(r, rec::BalanceToDate));
        }
        return out;
    }

    static std::map<std::string, std::string> Files(const std::string& folder) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    }

    CellValues DataAndReports() const {
        CellValues all;
        for (int site = 1; site <= siteCount; ++site)
            for (const char* name : {"madata.vts", "mareport.vts"}) {
                const CellValues one =
                    ValuesOf(SiteFile(site, name), "site" + std::to_string(site) + "/" + name);
                all.insert(one.begin(), one.end());
            }
        return all;
    }
};

// A second Generate of the month finds nothing to change: the schedules' month column is
// filled by the first.
TEST_P(DemoYearTest, AMonthGeneratedTwiceIsTheMonthGeneratedOnce) {
    UseDemo(GetParam());
    const CellValues once = DataAndReports();
    Generate();
    int differing = 0;
    EXPECT_EQ(Compare(once, DataAndReports(), &differing), "") << differing << " cells differ";
}

// Each month's movement of a nominal code is its balance now less its balance at the last
// month end, whatever the layout keeps that balance in.
TEST_P(DemoYearTest, MonthMovementIsTheBalanceLessLastMonthsAfterEachMonthEnd) {
    UseDemo(GetParam());
    Book headings;
    headings.ReadFile(SiteFile(1, "mahead.vts"));
    std::map<int, std::map<std::string, double>> before;
    for (const DemoAccount& a : MakeDemoDealer(1, HeadingLines(headings)).accounts)
        before[a.site][a.code] = a.lastMonthEnd;
    for (int period = 1; period <= 3; ++period) {
        SCOPED_TRACE("period " + std::to_string(period));
        if (period > 1) {
            MonthEnd();
            WriteTrialBalance(period);
            Generate();
        }
        int moved = 0;
        for (int site = 1; site <= siteCount; ++site) {
            Book db;
            db.ReadFile(SiteFile(site, "madbase.vts"));
            const int records = static_cast<int>(CellNumber(db, madbase::RecordCount));
            for (int r = madbase::kFirstRecordRow; r < madbase::kFirstRecordRow + records; ++r) {
                const std::string code = CellText(db, madbase::Record(r, rec::Code));
                const auto was = before[site].find(code);
                const double expected = CellNumber(db, madbase::Record(r, rec::BalanceToDate)) -
                                        (was == before[site].end() ? 0 : was->second);
                EXPECT_NEAR(CellNumber(db, madbase::Record(r, rec::MonthMovement)), expected, 0.005)
                    << "site " << site << " code " << code;
                if (expected != 0) ++moved;
            }
        }
        EXPECT_GT(moved, 20);
        before = BalancesToDate();
    }
}

// The year end's backup goes beside the archives of the year's months, never over them, and
// restored after the year end it gives back the closed year's nominal databases and
// histories as they stood.
TEST_P(DemoYearTest, TheYearEndsBackupKeepsJanuarysArchivesAndRestoresTheClosedYear) {
    UseDemo(GetParam());
    MonthEnd();
    const auto january = Files(archives);
    ASSERT_EQ(january.size(), 2u);
    SetPeriod(12);
    WriteTrialBalance(12);
    Generate();
    MonthEnd();
    const auto december = Files(archives);
    ASSERT_EQ(december.size(), 4u);
    const CellValues closed = SiteValues();

    YearEnd();
    const auto after = Files(archives);
    for (const auto& [name, bytes] : january) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(after.count(name));
        EXPECT_TRUE(after.at(name) == bytes) << "January's archive was written again";
    }
    // The year end's own set, restored alone.
    const std::string yearEnd = root.File("yearend/");
    fs::create_directories(yearEnd);
    int sets = 0;
    for (const auto& [name, bytes] : after)
        if (!december.count(name) || december.at(name) != bytes) {
            fs::copy_file(archives + name, yearEnd + name);
            ++sets;
        }
    ASSERT_EQ(sets, 2);
    archives = yearEnd;
    Restore();
    // The nominal databases and the histories, which the set carries whole.
    const auto carried = [](const CellValues& all) {
        CellValues out;
        for (const auto& [key, value] : all)
            if (key.find("/madbase.vts ") != std::string::npos || key.find("/mahist.vts ") != std::string::npos)
                out[key] = value;
        return out;
    };
    int differing = 0;
    EXPECT_EQ(Compare(carried(closed), carried(SiteValues()), &differing), "") << differing << " cells differ";
    EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::YearEndDue), "Y");
}

// Answers No where the backup offers to replace an archive, and every other message as
// AnswerFirst does.
class RefuseReplacing : public AnswerFirst {
public:
    RefuseReplacing() : AnswerFirst(true) {}  // the backup's folder taken as offered
    std::vector<std::string> asked;
    int Message(const MessageInfo& info) override {
        if (info.text.find("do you want to replace it") == std::string::npos) return AnswerFirst::Message(info);
        asked.push_back(info.text);
        return AnswerNo;
    }
};

// An archive of another period standing under the name of this month's (as one copied in
// from elsewhere would) is kept unless the user agrees to replace it.
TEST_F(DemoYearTest, AnArchiveOfAnotherPeriodIsReplacedOnlyWhenTheUserAgrees) {
    UseDemo("Standard");
    MonthEnd();
    const auto january = Files(archives);
    ASSERT_EQ(january.size(), 2u);
    // January's sets renamed to the names February's take.
    for (const auto& [name, bytes] : january) {
        std::string feb = name;
        feb.replace(feb.find("jan"), 3, "feb");
        fs::rename(archives + name, archives + feb);
    }
    const auto planted = Files(archives);
    MaDate.ReadFile(co + "madate.vts");
    Session().PeriodNumber = 2;
    Session().PeriodText = CellText(MaDate, madate::PeriodCaption);

    RefuseReplacing refuse;
    SetDialogs(&refuse);
    BackupData({MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp});
    SetDialogs(&answers);
    ASSERT_EQ(refuse.asked.size(), 1u) << refuse.All();
    EXPECT_NE(refuse.asked[0].find("was written for January 2026"), std::string::npos) << refuse.asked[0];
    EXPECT_NE(refuse.asked[0].find("the backup for February 2026"), std::string::npos) << refuse.asked[0];
    EXPECT_FALSE(refuse.Saw("Backup is complete")) << refuse.All();
    EXPECT_TRUE(Files(archives) == planted);

    // Agreed to, the sets are February's.
    answers.shown.clear();
    BackupData({MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp});
    EXPECT_TRUE(answers.Saw("do you want to replace it")) << answers.All();
    ASSERT_TRUE(answers.Saw("Backup is complete")) << answers.All();
    const auto now = Files(archives);
    ASSERT_EQ(now.size(), 2u);
    for (const auto& [name, bytes] : now) EXPECT_FALSE(bytes == planted.at(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, DemoYearTest, ::testing::Values("Standard", "Dravel", "Tolverin"));

}  // namespace
}  // namespace corvanel::test
