// The generated demo against its own trial balance: every nominal record holds its line of
// the file, every MA line the sum of its codes, every report line with an MA code that sum;
// and a trial balance that does not balance is balanced to the company's code and still
// generates every site.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "platform/book.h"
#include "platform/fileio.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"
#include "workbooks/schedule_lines.h"

namespace corvanel::test {
namespace {

namespace rec = madbase::rec;
constexpr char kTitle[] = "Generate Management Accounts";
constexpr char kTrialBalance[] = "sage-trial-balance.csv";

// Each test works on a fresh copy of the demo company, so a run may overwrite its workbooks.
class DemoBooks : public RootTest {
protected:
    DemoBooks() { company = CopyGeneratedDemo(root); }

    std::string SiteFile(int site, const std::string& name) const {
        return company + "site" + std::to_string(site) + "/" + name;
    }
    // Code -> (MA code, balance) of a site's nominal records as stored.
    std::map<std::string, std::pair<int, double>> Records(int site) const {
        Book dbase;
        dbase.ReadFile(SiteFile(site, "madbase.vts"));
        std::map<std::string, std::pair<int, double>> records;
        // The stored count decides how many rows are read, one after another from the first record
        // row. If a code occurred twice, the later row would replace the earlier one in the map.
        const int count = static_cast<int>(CellNumber(dbase, madbase::RecordCount));
        for (int r = madbase::kFirstRecordRow; r < madbase::kFirstRecordRow + count; ++r)
            records[CellText(dbase, madbase::Record(r, rec::Code))] = {
                static_cast<int>(CellNumber(dbase, madbase::Record(r, rec::MaCode))),
                CellNumber(dbase, madbase::Record(r, rec::Balance))};
        return records;
    }
    // A whole run that the user confirms, answering OK to these messages on the way.
    std::vector<std::string> Generate(const std::vector<MessageInfo>& onTheWay = {}) {
        // The messages are queued in the order the run shows them: confirmation, those on the way,
        // success. The period caption is read from madate.vts before the run starts.
        dialogs.ExpectMessage({"Generate accounts for month ending - " +
                                   CellTextOf(company + "madate.vts", madate::PeriodCaption) + " ?",
                               kTitle, Buttons::OKCancel, Icon::Exclamation, 2},
                              AnswerOK);
        // Matched by containing, so a caller can give just the part of the text that matters, such
        // as the total that is out of balance.
        for (const MessageInfo& m : onTheWay) dialogs.ExpectMessageContaining(m, AnswerOK);
        dialogs.ExpectMessage({"Accounts Successfully Generated", kTitle, Buttons::OK, Icon::Information, 1},
                              AnswerOK);
        GenerateBooks books;
        GenerateAccounts(books.run);
        dialogs.Verify();
        return books.run.SitesWritten;
    }

    std::string company;
};

// The figures are followed link by link: the file's balances against the nominal records, the
// records summed by MA code against madata.vts, and the same sums against the report. A break
// shows up at the first link where it occurs.
TEST_F(DemoBooks, StoredFiguresAreTheTrialBalanceCodeByCodeAndLineByLine) {
    const auto tb = ReadDemoTrialBalance(company + kTrialBalance);
    std::map<std::string, int> siteOf;
    for (int site : {1, 2}) {
        SCOPED_TRACE("site " + std::to_string(site));
        std::map<int, double> byLine;
        for (const auto& [code, record] : Records(site)) {
            siteOf[code] = site;
            const auto it = tb.find(code);
            // A record whose code is not in the file must hold zero, so a balance left from an
            // earlier run is caught. The tolerance of half a penny absorbs floating-point noise
            // but not a difference of one penny.
            EXPECT_NEAR(record.second, it == tb.end() ? 0 : it->second, 0.005) << code;
            byLine[record.first] += record.second;
        }
        Book data;
        data.ReadFile(SiteFile(site, "madata.vts"));
        // Every row in the range is visited, including those no record maps to, which must total
        // zero.
        for (int ma = madata::kFirstMaRow; ma <= madata::kLastBalanceSheetRow; ++ma) {
            const auto it = byLine.find(ma);
            EXPECT_NEAR(CellNumber(data, madata::MaCell(ma, madata::ma::Total)), it == byLine.end() ? 0 : it->second,
                        0.005)
                << "MA " << ma;
        }

        Book report;
        report.ReadFile(SiteFile(site, "mareport.vts"));
        const mareport::Columns& c = mareport::StandardColumns;
        std::map<int, int> shown;
        for (int d = 1; d <= mareport::kDepartments; ++d)
            for (int r = mareport::kFirstLineRow; r <= 250; ++r) {
                const int ma = static_cast<int>(report.CellNumber(d, r, c.maCode));
                // Rows whose code has no record at this site are passed over, and so is the
                // current year's profit line, which is not held to the sum of its codes.
                if (!byLine.count(ma) || ma == madata::kCurrentYearProfitRow) continue;
                ++shown[ma];
                // The last department's sheet shows balances as stored and the others show them
                // reversed: a line summing to -500 is expected as 500 on those and as -500 on the
                // last.
                const double sign = d == mareport::kDepartments ? 1 : -1;
                EXPECT_NEAR(report.CellNumber(d, r, c.ytdActual), sign * byLine[ma], 0.005)
                    << report.SheetName(d) << " row " << r << " MA " << ma;
            }
        for (const auto& [ma, total] : byLine) {
            // A line with a balance must print at least once, since shown gives 0 for a line never
            // met. The profit line was skipped above, so a balance on it would fail here.
            if (total != 0) {
                EXPECT_GT(shown[ma], 0) << "MA " << ma << " holds " << total << " and prints nowhere";
            }
        }
    }
    // siteOf gathers codes from both sites, so a count of 0 means that a balance in the file
    // reached no site at all.
    for (const auto& [code, balance] : tb) EXPECT_EQ(siteOf.count(code), 1u) << code;
}

TEST_F(DemoBooks, AnUnbalancedTrialBalanceGeneratesEverySiteAndValidates) {
    // The main dealership's petty cash off by 100.25, as a mistyped export would have it: the
    // difference goes to the balancing code, which site 1 maps, and that site balances again.
    const std::string path = company + kTrialBalance;
    // Read in binary so that line ends and other bytes go back unchanged; only the one amount may
    // differ. The stream is closed before the file is replaced.
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const auto tb = ReadDemoTrialBalance(path);
    const double pettyCash = tb.at("1230");
    ASSERT_GT(pettyCash, 0);
    // Builds the whole line instead of the amount alone, so the search cannot hit the same amount
    // under another code.
    auto line = [](double amount) {
        char text[64];
        std::snprintf(text, sizeof text, "\"1230\",\"Petty Cash\",\"%.2f\"", amount);
        return std::string(text);
    };
    const std::size_t at = bytes.find(line(pettyCash));
    // Stops the test here, because replace with npos as its position would throw.
    ASSERT_NE(at, std::string::npos) << line(pettyCash);
    bytes.replace(at, line(pettyCash).size(), line(pettyCash + 100.25));
    fileio::AtomicWriteFile(path, bytes);

    const std::string code = CellTextOf(company + "maparam.vts", maparam::BalancingCode);
    // Raising one balance by 100.25 makes the file total 100.25. Answering OK lets the run go on,
    // and the balancing code then has to take -100.25 to bring the sum back to zero.
    const std::vector<std::string> written =
        Generate({{"Trial balance totals to £  100.25", "Trial Balance Error", Buttons::OKCancel, Icon::Exclamation, 2}});
    EXPECT_EQ(written, (std::vector<std::string>{"Main Dealership", "Used Car Centre"}));
    // Indexing the returned map with a missing code gives a balance of 0, which fails the
    // comparison instead of ending the test.
    EXPECT_NEAR(Records(1)[code].second, -100.25, 0.005);
    EXPECT_NEAR(Records(1)["1230"].second, pettyCash + 100.25, 0.005);
    for (int site : {1, 2}) {
        SCOPED_TRACE("site " + std::to_string(site));
        Book data;
        data.ReadFile(SiteFile(site, "madata.vts"));
        std::string failing;
        // The number of checks is the last check row less the heading row, so a last row three
        // below the heading means three checks. The loop only collects the texts of failing checks
        // for the message; the count stored in the workbook decides the result.
        for (int n = 1; n <= CellNumber(data, madata::LastCheckRow) - madata::CheckTable.headRow; ++n)
            if (CellNumber(data, madata::CheckTable.Disagrees(n)) != 0)
                failing += "\n  " + CellText(data, madata::CheckTable.PrintText(n));
        EXPECT_EQ(CellNumber(data, madata::ChecksFailing), 0) << failing;
        double total = 0;
        for (int ma = madata::kFirstMaRow; ma <= madata::kLastBalanceSheetRow; ++ma)
            total += CellNumber(data, madata::MaCell(ma, madata::ma::Total));
        EXPECT_NEAR(total, 0, 0.005);
    }
}

// Each schedule of the demo, in every layout group, reconciles its balance brought forward,
// through the month's movements, to the balance carried forward, which agrees with the
// ledger; the lines listed below it, each described as the site's headings have it, share
// that balance out exactly.
class DemoSchedules : public RootTest, public ::testing::WithParamInterface<std::string> {
protected:
    // GetParam can be used in the constructor because GoogleTest sets the parameter before it
    // creates the fixture.
    DemoSchedules() { company = CopyGeneratedDemo(root, GetParam()); }
    std::string company;
};

TEST_P(DemoSchedules, EverySchedulesMovementsReconcileAndItsListedLinesMakeUpItsBalance) {
    namespace sc = mareport::schedule;
    // A section starts with the movement lines, from index 0 to kClosing, and goes on with the
    // listed lines up to kScheduleLines. All of them are addressed from the section's first row.
    const auto& lines = mahead::kScheduleMovementLines;
    constexpr int kClosing = mahead::kClosingScheduleLine;
    for (int site : {1, 2}) {
        SCOPED_TRACE("site " + std::to_string(site));
        const std::string folder = company + "site" + std::to_string(site) + "/";
        Book report, data, head, param;
        report.ReadFile(folder + "mareport.vts");
        data.ReadFile(folder + "madata.vts");
        head.ReadFile(folder + "mahead.vts");
        param.ReadFile(company + "maparam.vts");
        int schedules = 0, listed = 0;
        for (int k = 1; k < mareport::kSchedules; ++k) {
            if (CellText(param, maparam::ScheduleTable.Site(k, site)) != "Y") continue;  // not printed here
            const int sheet = mareport::ScheduleSheet(k);
            for (int r = sc::kFirstSectionRow; r <= sc::kMarkerRows; ++r) {
                // A section is found by the text of its first movement line, so the scan tries
                // every row and does not rely on fixed positions.
                if (report.CellText(sheet, r, sc::kText) != lines[0]) continue;
                SCOPED_TRACE(report.SheetName(sheet) + " row " + std::to_string(r));
                double figures[kClosing + 1];
                for (int i = 0; i <= kClosing; ++i) {
                    // Fatal on a mismatch, since the figures are used by index further down and
                    // would mean something else if a line were out of place.
                    ASSERT_EQ(report.CellText(sheet, r + i, sc::kText), lines[i]);
                    figures[i] = report.CellNumber(sheet, r + i, sc::kTotal);
                }
                // The lines below the carried-forward line: a description each, the one the
                // headings give the line, and together the balance carried forward.
                double total = 0;
                for (int i = kClosing + 1; i < mahead::kScheduleLines; ++i) {
                    // The SH code in the row is the key to the other two workbooks: mahead.vts
                    // must give the same description and madata.vts must mark that line as used.
                    const int sh = static_cast<int>(report.CellNumber(sheet, r + i, sc::kCode));
                    const std::string text = report.CellText(sheet, r + i, sc::kText);
                    EXPECT_NE(text, "") << "SH " << sh;
                    EXPECT_EQ(text, CellText(head, mahead::ShLines.At(sh, mahead::sh_col::Text))) << "SH " << sh;
                    EXPECT_EQ(CellText(data, madata::ShCell(sh, madata::sh::Use)), "Used") << "SH " << sh;
                    total += report.CellNumber(sheet, r + i, sc::kTotal);
                    ++listed;
                }
                const double closing = figures[kClosing];
                EXPECT_NEAR(total, closing, 0.005);
                // The listed lines have been checked against the balance by now, even when it is
                // zero. The movement checks need a real balance, so a section that closes at zero
                // is neither checked further nor counted.
                if (closing == 0) continue;
                ++schedules;
                EXPECT_NE(figures[0], 0) << "no balance brought forward to " << closing;
                EXPECT_NE(figures[1], 0) << "no additions";
                EXPECT_NE(figures[2], 0) << "no deductions";
                // The movements are simply added, so deductions must carry their own minus sign:
                // 1000 brought forward, 300 added, -200 deducted and 0 on the fourth line close at
                // 1100.
                EXPECT_NEAR(figures[0] + figures[1] + figures[2] + figures[3], closing, 0.005);
            }
        }
        // Without these two counts the test would pass on a report in which no section was found.
        EXPECT_GT(schedules, 1);
        EXPECT_GT(listed, 0);
        EXPECT_EQ(CellNumber(data, madata::ControlTotal), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, DemoSchedules, ::testing::Values("Standard", "Dravel", "Tolverin"));

}  // namespace
}  // namespace corvanel::test
