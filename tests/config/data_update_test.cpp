/*
 * Builds two companies in the test root, starts the data update on them and reads the workbooks
 * back from disk to see what it rewrote and what it left alone. The base fixture stores the
 * request in mafiles.vts and puts marker values into the session and the databases, so a test can
 * tell an untouched cell from a renewed one. Each test queues the messages it expects before it
 * calls OpenDataUpdate, then checks the end code and the stored request. The failure fixture
 * inherits this setup: its tests spoil one input and leave the common checks to ExpectFailure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/book.h"
#include "session/session_state.h"
#include "config/data_update.h"
#include "session/windows.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/template_company.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mafiles.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
using workbooks::Cell;

// Department 3's first heading line feeds MA line 122; schedule 1's first feeds SH line 5.
constexpr int kRetailSales = 122, kStock = 5;
constexpr int kFirstRecord = madbase::kFirstRecordRow;

const MessageInfo kStart{"The Corvanel Application will now update your system as required",
                         "Corvanel Update", Buttons::OK, Icon::Critical, 1};
const MessageInfo kDone{"The update of all companies and sites has been successfully completed - "
                        "the revision number will not have been changed by this update",
                        "Update Complete", Buttons::OK, Icon::Information, 1};

// Two companies: the first deleted, the second active with an active and an inactive site.
// Every site holds nominal records; the active site's headings have texts of their own.
class DataUpdateTest : public RootTest {
protected:
    // The company numbers decide the folders co1 and co2 used below. The active company is given
    // no name here, so it keeps the default, Alpha Motors, which ExpectFailure looks for.
    DataUpdateTest() {
        deleted.number = 1;
        deleted.name = "Beta Motors";
        deleted.active = false;
        active.number = 2;
        active.sites = {{"Main Site"}, {"Closed Site", false}};
        MakeTemplateCompany(root, deleted);
        MakeTemplateCompany(root, active);
        // The same two records go into all three sites, so a site that still has them was left
        // alone, and one without them was renewed.
        for (const std::string site : {"co1/site1/", "co2/site1/", "co2/site2/"})
            WithBook(root.File(site + "madbase.vts"), [](Book& b) {
                b.SetAutoRecalc(false);  // its totals do not matter here
                SetCellNumber(b, madbase::RecordCount, 2);
                SetCellText(b, madbase::Record(kFirstRecord, madbase::rec::Code), "1100");
                SetCellText(b, madbase::Record(kFirstRecord + 1, madbase::rec::Code), "4000");
            });
        // These texts differ from the template's. Finding them later in madbase.vts shows that the
        // line lists came from this site's own headings and not from the template.
        WithBook(root.File("co2/site1/mahead.vts"), [](Book& b) {
            using mahead::HeadingCell, mahead::line_col::Text;
            SetCellText(b, HeadingCell(mahead::DepartmentFirstRow(3), Text), "OWN RETAIL SALES");
            SetCellText(b, HeadingCell(mahead::ScheduleFirstRow(1), Text), "OWN STOCK");
        });
        WithBook(root.File("macomp.vts"),
                 [](Book& b) { SetCellText(b, macomp::SupportPhone, "01632 960123"); });
        WithBook(root.File("mafiles.vts"),
                 [](Book& b) { SetCellText(b, mafiles::PendingAction, "Update"); });
        // Read before the update runs, so that the test can compare it with the stored number
        // afterwards.
        revision = CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber);
        SessionState& s = Session();
        // These values belong to neither company, so a session left standing at a site of the
        // update would show at once.
        s.CompanyFolder = "before/";
        s.SiteFolder = "before/site/";
        s.SiteName = "Before";
    }
    std::string Text(const std::string& file, Cell cell) { return CellTextOf(root.File(file), cell); }
    // The first nominal record's code.
    std::string FirstCode(const std::string& site) {
        return Text(site + "madbase.vts", madbase::Record(kFirstRecord, madbase::rec::Code));
    }
    // Called after a successful update and after a failed one, because both must give the session
    // back its former place.
    void ExpectPlaceKept() {
        EXPECT_EQ(Session().CompanyFolder, "before/");
        EXPECT_EQ(Session().SiteFolder, "before/site/");
        EXPECT_EQ(Session().SiteName, "Before");
    }

    TemplateCompany deleted, active;
    std::string revision;
};

TEST_F(DataUpdateTest, ActiveSitesOfActiveCompaniesGetAFreshDatabase) {
    dialogs.ExpectMessage(kStart, AnswerOK);
    dialogs.ExpectMessage(kDone, AnswerOK);
    OpenDataUpdate();
    dialogs.Verify();
    EXPECT_EQ(endedWith, 0);

    // The other company still has the code A further down, so IR here can come only from the
    // update.
    EXPECT_EQ(Text("co2/maparam.vts", maparam::SystemCode), "IR");
    EXPECT_EQ(CellNumberOf(root.File("co2/maparam.vts"), maparam::NominalCodeLength), 11);
    // The template's empty records with the site's own line lists.
    EXPECT_EQ(CellNumberOf(root.File("co2/site1/madbase.vts"), madbase::RecordCount), 0);
    EXPECT_EQ(FirstCode("co2/site1/"), "");
    EXPECT_EQ(Text("co2/site1/madbase.vts", madbase::MaText(kRetailSales)), "OWN RETAIL SALES");
    EXPECT_EQ(Text("co2/site1/madbase.vts", madbase::ListsTitle), "LINE DEFINITIONS");
    EXPECT_EQ(Text("co2/site1/madbase.vts", madbase::List(kStock, madbase::kShListCol)), "OWN STOCK");
    EXPECT_EQ(Text("co2/site1/madbase.vts", madbase::List(kStock, madbase::kShCodeCol)), "5");
    // Untouched: the inactive site, the deleted company, the site's other workbooks.
    EXPECT_EQ(FirstCode("co2/site2/"), "1100");
    EXPECT_EQ(Text("co1/maparam.vts", maparam::SystemCode), "A");
    EXPECT_EQ(FirstCode("co1/site1/"), "1100");
    EXPECT_EQ(Text("co2/site1/madata.vts", madata::MaCell(kRetailSales, madata::ma::Text)), "RETAIL SALES");

    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::PendingAction), "");
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber), revision);
    ExpectPlaceKept();
}

TEST_F(DataUpdateTest, WithNoActiveCompanyOnlyTheRequestIsCleared) {
    // Company 1 is deleted already, so this leaves the update nothing to work on. Both messages
    // still appear and the program still ends with 0.
    WithBook(root.File("macomp.vts"), [](Book& b) { SetCellText(b, macomp::CompanyTable.Active(2), "N"); });
    dialogs.ExpectMessage(kStart, AnswerOK);
    dialogs.ExpectMessage(kDone, AnswerOK);
    OpenDataUpdate();
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(Text("co2/maparam.vts", maparam::SystemCode), "A");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::PendingAction), "");
}

// A failure ends the program with where it failed, its cause and the support number; the
// request stays for the next start and the company keeps its settings and databases.
class DataUpdateFailureTest : public DataUpdateTest {
protected:
    // `where` is the text straight after the company's name: ", site Main Site: " when a site
    // failed, or just ": " when the failure came before any site.
    void ExpectFailure(const std::string& where) {
        dialogs.ExpectMessage(kStart, AnswerOK);
        dialogs.ExpectMessageContaining({"The update program has encountered a problem in the company Alpha Motors" +
                                             where,
                                         "Upgrade Error", Buttons::OK, Icon::Critical, 1},
                                        AnswerOK);
        OpenDataUpdate();
        dialogs.Verify();
        // back() on an empty list is undefined, so the test has to stop here if no message was
        // recorded.
        ASSERT_FALSE(dialogs.Messages().empty());
        const std::string shown = dialogs.Messages().back().text;
        EXPECT_TRUE(shown.ends_with(". Alpha Motors has been left as it was - please contact Support on 01632 960123"))
            << shown;
        EXPECT_EQ(Text("co2/maparam.vts", maparam::SystemCode), "A");
        EXPECT_EQ(endedWith, 1);
        EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::PendingAction), "Update");
        EXPECT_EQ(FirstCode("co2/site1/"), "1100");
        ExpectPlaceKept();
    }
};

TEST_F(DataUpdateFailureTest, SiteHeadingsMissing) {
    fs::remove(root.File("co2/site1/mahead.vts"));
    ExpectFailure(", site Main Site: " + root.File("co2/site1/mahead.vts"));
}

TEST_F(DataUpdateFailureTest, SiteFolderLeadingOutsideTheCompanyIsRefused) {
    fs::create_directories(root.File("outside"));
    // The outside folder gets headings of its own, so a missing file cannot be what makes the
    // update fail; the folder's place must be the reason.
    fs::copy_file(root.File("co2/site1/mahead.vts"), root.File("outside/mahead.vts"));
    WithBook(root.File("co2/maparam.vts"),
             [](Book& b) { SetCellText(b, maparam::SiteTable.Folder(1), "..\\outside\\"); });
    ExpectFailure(", site Main Site: ");
    EXPECT_FALSE(fs::exists(root.File("outside/madbase.vts")));
}

TEST_F(DataUpdateFailureTest, CompanyFolderLeadingOutsideTheRootIsRefused) {
    // From the root this path goes into co2 and up twice, so it ends one level above the root. No
    // site has been reached by then, hence the bare ": " below.
    WithBook(root.File("macomp.vts"),
             [](Book& b) { SetCellText(b, macomp::CompanyTable.Folder(2), "co2\\..\\..\\"); });
    ExpectFailure(": ");
}

}  // namespace
}  // namespace corvanel::test
