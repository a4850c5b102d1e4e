// The run reads a site's nominal database ahead and titles it without recalculating it, and
// settles it (its recalculation and month movements) on a worker after the lines it does
// not map have been handed on. On the demo company, from its own trial balance, that must
// leave the database, the hand-on and the lookup's place in the lines exactly as reading
// it, titling it in automatic calculation and settling it before the hand-on does.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "generate/dbase_read_ahead.h"
#include "generate/generate_books.h"
#include "generate/generate_phases.h"
#include "platform/book.h"
#include "platform/paths.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using Line = std::pair<std::string, double>;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettleOrderTest : public RootTest {
protected:
    SettleOrderTest() { company = CopyGeneratedDemo(root); }

    // The run's phases up to the site loop, in a book set of its own.
    void Parse(GenerateBooks& books, const std::vector<Line>& extra) const {
        SessionState& s = Session();
        books.MaParam.ReadFile(company + "maparam.vts");
        s.ImportFilePath = CellEntry(books.MaParam, maparam::ImportFile);
        s.SiteRowCount = static_cast<int>(CellNumber(books.MaParam, maparam::SiteRows));
        books.MaDate.ReadFile(company + "madate.vts");
        s.PeriodNumber = static_cast<int>(CellNumber(books.MaDate, madate::CurrentPeriod));
        ImportTrialBalance(books.run);
        CleanUpTrialBalance(books.run);
        ASSERT_EQ(ParseTrialBalance(books.run), PhaseEnd::Continue);
        for (const Line& l : extra) {
            ++s.LastRow;
            SetCellText(books.MaImport, maimport::Line(s.SheetNumber, s.LastRow, maimport::col::Code), l.first);
            SetCellNumber(books.MaImport, maimport::Line(s.SheetNumber, s.LastRow, maimport::col::Balance),
                          l.second);
        }
    }

    struct After {
        std::string dbase;          // the database as saved
        std::vector<Line> handOn;   // the parsed sheet's lines
        int lastRow = 0, unmappedRow = 0;
        bool unmappedEnding = false;
    };

    // One site's lookup and tail: the database read and titled in automatic calculation and
    // settled before the tail, or taken as the run takes it and settled after the tail.
    After Site(GenerateBooks& books, int site, bool settleFirst, const std::string& saveAs) const {
        SessionState& s = Session();
        s.SiteIndex = site;
        s.SiteFolder = JoinStored(s.CompanyFolder, CellEntry(books.MaParam, maparam::SiteTable.Folder(site)));
        s.SiteName = CellEntry(books.MaParam, maparam::SiteTable.Name(site));
        if (settleFirst) {
            books.MaDbase.ReadFile(s.SiteFolder + "madbase.vts");
            EXPECT_TRUE(books.MaDbase.AutoRecalc());
            SetCellText(books.MaDbase, madbase::RecordsTitle, Upper(s.CompanyName) + " - " + Upper(s.SiteName));
        } else {
            DbaseReadAhead reads(books.run, 1);
            reads.TakeInto(books.MaDbase);
        }
        books.MaDbase.SetActiveSheet(madbase::kRecords);
        After a;
        EXPECT_EQ(LookUpSiteCodes(books.run, site == 1), PhaseEnd::Continue);
        if (settleFirst) SettleLookup(books.MaDbase, false);
        a.unmappedEnding = SiteTail(books.run);
        SettleLookup(books.MaDbase, false);
        EXPECT_TRUE(books.MaDbase.AutoRecalc());
        books.MaDbase.WriteFile(saveAs, FileType::Workbook);
        a.dbase = Bytes(saveAs);
        for (int r = 1; !CellIsEmpty(books.MaImport, maimport::Line(s.SheetNumber, r, maimport::col::Code)); ++r)
            a.handOn.emplace_back(
                CellText(books.MaImport, maimport::Line(s.SheetNumber, r, maimport::col::Code)),
                CellNumber(books.MaImport, maimport::Line(s.SheetNumber, r, maimport::col::Balance)));
        a.lastRow = s.LastRow;
        a.unmappedRow = s.UnmappedRow;
        return a;
    }

    std::string company;
};

TEST_F(SettleOrderTest, SettlingAfterTheHandOnLeavesWhatSettlingBeforeItLeft) {
    struct Case {
        std::string name;
        std::vector<Line> extra;  // lines added to the parsed trial balance
        bool unmappedEnding;      // codes left after the last site
    };
    const std::vector<Case> cases = {
        {"the demo's trial balance", {}, false},
        {"a code no site maps", {{"0999", 12.5}}, true},
        {"codes no site maps, one without a balance", {{"0998", -3.25}, {"0997", 0}, {"A1", 4}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenerateBooks before, after;
        Parse(before, c.extra);
        const int lastRow = Session().LastRow;
        Parse(after, c.extra);
        ASSERT_EQ(Session().LastRow, lastRow);
        const int sites = Session().SiteRowCount;
        ASSERT_EQ(sites, 2);
        bool ended = false;
        for (int site = 1; site <= sites && !ended; ++site) {
            SCOPED_TRACE("site " + std::to_string(site));
            SessionState& s = Session();
            const int startLast = s.LastRow, startUnmapped = s.UnmappedRow;
            const After a = Site(before, site, true, root.File("before.vts"));
            s.LastRow = startLast;
            s.UnmappedRow = startUnmapped;
            const After b = Site(after, site, false, root.File("after.vts"));
            EXPECT_TRUE(a.dbase == b.dbase) << "the saved databases differ";
            EXPECT_EQ(a.handOn, b.handOn);
            EXPECT_EQ(a.lastRow, b.lastRow);
            EXPECT_EQ(a.unmappedRow, b.unmappedRow);
            EXPECT_EQ(a.unmappedEnding, b.unmappedEnding);
            if (site == sites) {
                EXPECT_EQ(b.unmappedEnding, c.unmappedEnding);
            }
            ended = b.unmappedEnding;
        }
    }
}

}  // namespace
}  // namespace corvanel::test
