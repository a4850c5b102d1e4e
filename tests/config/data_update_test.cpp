#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/book.h"
#include "session/session_state.h"
#include "config/data_update.h"
#include "session/windows.h"
#include "support/harness.h"
#include "support/template_company.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

const MessageInfo kStart{"The Corvanel Application will now update your system as required",
                         "Corvanel Update", Buttons::OK, Icon::Critical, 1};
const MessageInfo kDone{"The update of all companies and sites has been successfully completed - "
                        "the revision number will not have been changed by this update",
                        "Update Complete", Buttons::OK, Icon::Information, 1};
const MessageInfo kFailed{"The update program has encountered a problem - please contact Support "
                          "on 01632 960123",
                          "Upgrade Error", Buttons::OK, Icon::Critical, 1};

// Two companies: the first deleted, the second active with an active and an inactive site.
// Every site holds nominal records; the active site's headings have texts of their own.
class DataUpdateTest : public RootTest {
protected:
    DataUpdateTest() {
        deleted.number = 1;
        deleted.name = "Beta Motors";
        deleted.active = false;
        active.number = 2;
        active.sites = {{"Main Site"}, {"Closed Site", false}};
        MakeTemplateCompany(root, deleted);
        MakeTemplateCompany(root, active);
        for (const std::string site : {"co1/site1/", "co2/site1/", "co2/site2/"})
            WithBook(root.File(site + "madbase.vts"), [](Book& b) {
                b.SetAutoRecalc(false);  // its totals do not matter here
                b.SetCellNumber(2, 1, 19, 2);
                b.SetCellText(2, 5, 5, "1100");
                b.SetCellText(2, 6, 5, "4000");
            });
        WithBook(root.File("co2/site1/mahead.vts"), [](Book& b) {
            b.SetCellText(1, 122, 1, "OWN RETAIL SALES");
            b.SetCellText(1, 2005, 1, "OWN STOCK");
        });
        WithBook(root.File("macomp.vts"), [](Book& b) { b.SetCellText(1, 2, 52, "01632 960123"); });
        WithBook(root.File("mafiles.vts"), [](Book& b) { b.SetCellText(1, 2, 4, "Update"); });
        revision = CellTextOf(root.File("macomp.vts"), "B3");
        SessionState& s = Session();
        s.CompanyFolder = "before/";
        s.SiteFolder = "before/site/";
        s.SiteName = "Before";
    }
    std::string Text(const std::string& file, int sheet, int row, int col) {
        return CellTextOf(root.File(file), sheet, row, col);
    }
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

    EXPECT_EQ(Text("co2/maparam.vts", 1, 14, 2), "IR");
    EXPECT_EQ(CellNumberOf(root.File("co2/maparam.vts"), 1, 15, 2), 11);
    // The template's empty records with the site's own line lists.
    EXPECT_EQ(CellNumberOf(root.File("co2/site1/madbase.vts"), 2, 1, 19), 0);
    EXPECT_EQ(Text("co2/site1/madbase.vts", 2, 5, 5), "");
    EXPECT_EQ(Text("co2/site1/madbase.vts", 1, 122, 1), "OWN RETAIL SALES");
    EXPECT_EQ(Text("co2/site1/madbase.vts", 1, 1, 1), "LINE DEFINITIONS");
    EXPECT_EQ(Text("co2/site1/madbase.vts", 1, 5, 12), "OWN STOCK");
    EXPECT_EQ(Text("co2/site1/madbase.vts", 1, 5, 14), "5");
    // Untouched: the inactive site, the deleted company, the site's other workbooks.
    EXPECT_EQ(Text("co2/site2/madbase.vts", 2, 5, 5), "1100");
    EXPECT_EQ(Text("co1/maparam.vts", 1, 14, 2), "A");
    EXPECT_EQ(Text("co1/site1/madbase.vts", 2, 5, 5), "1100");
    EXPECT_EQ(Text("co2/site1/madata.vts", 1, 122, 1), "RETAIL SALES");

    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), "D2"), "");
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), "B3"), revision);
    ExpectPlaceKept();
}

TEST_F(DataUpdateTest, WithNoActiveCompanyOnlyTheRequestIsCleared) {
    WithBook(root.File("macomp.vts"), [](Book& b) { b.SetCellText(1, 10, 4, "N"); });
    dialogs.ExpectMessage(kStart, AnswerOK);
    dialogs.ExpectMessage(kDone, AnswerOK);
    OpenDataUpdate();
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(Text("co2/maparam.vts", 1, 14, 2), "A");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), "D2"), "");
}

// A failure ends the program with the support number; the request stays for the next start
// and the site being updated keeps its database.
class DataUpdateFailureTest : public DataUpdateTest {
protected:
    void ExpectFailure() {
        dialogs.ExpectMessage(kStart, AnswerOK);
        dialogs.ExpectMessage(kFailed, AnswerOK);
        OpenDataUpdate();
        dialogs.Verify();
        EXPECT_EQ(endedWith, 1);
        EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), "D2"), "Update");
        EXPECT_EQ(Text("co2/site1/madbase.vts", 2, 5, 5), "1100");
        ExpectPlaceKept();
    }
};

TEST_F(DataUpdateFailureTest, SiteHeadingsMissing) {
    fs::remove(root.File("co2/site1/mahead.vts"));
    ExpectFailure();
}

TEST_F(DataUpdateFailureTest, SiteFolderLeadingOutsideTheCompanyIsRefused) {
    fs::create_directories(root.File("outside"));
    fs::copy_file(root.File("co2/site1/mahead.vts"), root.File("outside/mahead.vts"));
    WithBook(root.File("co2/maparam.vts"), [](Book& b) { b.SetCellText(1, 96, 3, "..\\outside\\"); });
    ExpectFailure();
    EXPECT_FALSE(fs::exists(root.File("outside/madbase.vts")));
}

TEST_F(DataUpdateFailureTest, CompanyFolderLeadingOutsideTheRootIsRefused) {
    WithBook(root.File("macomp.vts"), [](Book& b) { b.SetCellText(1, 10, 3, "co2\\..\\..\\"); });
    ExpectFailure();
    EXPECT_EQ(Text("co2/maparam.vts", 1, 14, 2), "A");
}

}  // namespace
}  // namespace corvanel::test
