// Site selection: the list of active sites, Open with its record-count warning, Delete,
// and New Site with its template copies and maparam.vts rows and column.
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

#include <filesystem>

#include "coselect_fixture.h"
#include "session/site_sel.h"
#include "support/named_cells.h"
#include "workbooks/maparam.h"
#include "workbooks/madbase.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// Drives the site selection window through its widgets and then checks the session, the company's
// maparam.vts and the site folders. A test writes the site table with WriteSites and makes a
// folder for a site it is going to open before it builds the window, because the list is already
// filled when the window has been constructed. Messages are scripted on dialogs ahead of the click
// that brings them up. Where an action must write nothing, the bytes of maparam.vts are taken
// before the window exists and compared afterwards.
struct SiteRow {
    int number;
    std::string name;
    std::string active;
};

const MessageInfo kCreateQuestion{"Are you sure you want to create a new site?", "Create New Site",
                                  Buttons::YesNo, Icon::Critical, 2};
// Follows a creation in creation mode only; in choose mode the new site is made after the question
// alone.
const MessageInfo kBackToCompanies{
    "New site has been created - you will now be returned to company selection",
    "Create New Site", Buttons::OK, Icon::Critical, 1};

MessageInfo DeleteQuestion(const std::string& name) {
    return {"Are you sure you want to delete " + name + "?", "Delete Site", Buttons::YesNo,
            Icon::Critical, 2};
}

// Expected when a site with more than 14950 records is opened. It only warns: the site is opened
// all the same.
MessageInfo DatabaseWarning(const std::string& site) {
    return {"The number of records in the " + site +
                " database is approaching or has exceeded it's limit - the accuracy of the "
                "accounts cannot be guaranteed - please contact support for advice",
            "Database Warning", Buttons::OK, Icon::Critical, 1};
}

// Company 1 "Acme" open on its site 1 "Main".
class SiteSelTest : public CoSelectTest {
protected:
    // Leaves company and session as if site 1 had been opened with full access, so a test only has
    // to change what it is about.
    SiteSelTest() {
        WriteCompanies({{1, "Acme", "Y"}});
        MakeCompanyFiles(1, "Acme");
        // Each report template carries its own file name in the kOriginMark cell. The mark travels
        // with the copy, which is how ReportOrigin can tell which template a new site was given.
        for (const char* name : {"mareport.vts", "mareport1.vts", "mareport2.vts"})
            WithBook(root.File(name), [&](Book& b) { SetCellText(b, kOriginMark, name); });
        SessionState& s = Session();
        s.CompanyName = "Acme";
        s.CompanyNumber = 1;
        s.CompanyAccess = AccessLevel::Full;
        s.CompanyFolder = root.File("co1/");
        s.SiteFolder = root.File("co1/site1/");
        s.SiteName = "Main";
        s.SiteNumber = 1;
        s.LayoutGroup = Layout::Standard;
    }
    std::string Maparam() const { return root.File("co1/maparam.vts"); }

    // Places each site in the table by its number, not by its position in the list. Rows of an
    // earlier call that the new list does not name stay in the workbook, as do all cells outside
    // the table and its count.
    void WriteSites(const std::vector<SiteRow>& sites) {
        WithBook(Maparam(), [&](Book& b) {
            int count = 0;
            using maparam::SiteTable;
            for (const SiteRow& r : sites) {
                const std::string n = std::to_string(r.number);
                SetCellEntry(b, SiteTable.Label(r.number), "Site " + n);
                SetCellEntry(b, SiteTable.Name(r.number), r.name);
                SetCellEntry(b, SiteTable.Folder(r.number), "site" + n + "\\");
                SetCellEntry(b, SiteTable.Active(r.number), r.active);
                SetCellNumber(b, SiteTable.Number(r.number), r.number);
                // The count is the highest number, not the number of entries, so inactive sites
                // and gaps are included. An empty list gives 0.
                count = std::max(count, r.number);
            }
            SetCellNumber(b, maparam::SiteRows, count);
        });
    }
    // A site folder with the template's nominal database, its record count set.
    void MakeSiteFolder(int number, const std::string& recordCount = "") {
        // An earlier folder is kept but its database is replaced by the template's, so a count set
        // by the last case does not carry over. With no recordCount the template's own count
        // stays. SetCellEntry stores the count as a number, unlike the text case in the warning
        // test.
        const std::string folder = root.File("co1/site" + std::to_string(number) + "/");
        fs::create_directories(folder);
        fs::copy_file(root.File("madbase.vts"), folder + "madbase.vts",
                      fs::copy_options::overwrite_existing);
        if (!recordCount.empty())
            WithBook(folder + "madbase.vts",
                     [&](Book& b) { SetCellEntry(b, madbase::RecordCount, recordCount); });
    }
    // Returns an empty list when the widget is missing, so the comparison in the test fails
    // instead of the test crashing on a null pointer.
    static std::vector<std::string> ListedSites(SiteSelectionWindow& w) {
        std::vector<std::string> out;
        auto* list = Find<QListWidget>(w, "Site");
        for (int i = 0; list && i < list->count(); ++i)
            out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    // The name is matched exactly, so N* finds the site of that name and not each name that begins
    // with N. A failed ASSERT leaves only this helper, and the calling test goes on with the old
    // selection.
    static void SelectSite(SiteSelectionWindow& w, const std::string& name) {
        auto* list = Find<QListWidget>(w, "Site");
        ASSERT_NE(list, nullptr);
        const auto items = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        list->setCurrentItem(items.front());
    }
    std::string ReportOrigin(int site) {
        return CellTextOf(root.File("co1/site" + std::to_string(site) + "/mareport.vts"), kOriginMark);
    }
};

// Only a capital Y makes a site active: N, a small y and an empty cell all keep it out of the
// list. Alpha comes after Main because it is number 3, ahead of Beta, number 6. SiteRowCount takes
// in the inactive rows too, hence 6 and not 3.
TEST_F(SiteSelTest, ListsTheActiveSitesInNumberOrder) {
    WriteSites({{1, "Main", "Y"},
                {2, "Zed", "N"},
                {3, "Alpha", "Y"},
                {4, "Lower", "y"},
                {5, "Blank", ""},
                {6, "Beta", "Y"}});
    SiteSelectionWindow w;
    w.show();
    EXPECT_EQ(ListedSites(w), (std::vector<std::string>{"Main", "Alpha", "Beta"}));
    EXPECT_EQ(Find<QListWidget>(w, "Site")->currentRow(), 0);
    EXPECT_EQ(TextOf(w, "Label2"), "Company - Acme");
    EXPECT_EQ(Session().SiteRowCount, 6);
}

// Creating needs full access in either mode. Deleting needs full access and choose mode, while
// opening needs only choose mode, so a read-only user can still open a site. Cancel stays enabled
// in all four cases.
TEST_F(SiteSelTest, ButtonsFollowModeAndAccess) {
    WriteSites({{1, "Main", "Y"}, {2, "North", "Y"}});
    struct Case {
        SiteSelectionMode mode;
        AccessLevel access;
        bool create, remove, open;
    };
    const Case cases[] = {
        {SiteSelectionMode::Choose, AccessLevel::Full, true, true, true},
        {SiteSelectionMode::Create, AccessLevel::Full, true, false, false},
        {SiteSelectionMode::Choose, AccessLevel::ReadOnly, false, false, true},
        {SiteSelectionMode::Create, AccessLevel::ReadOnly, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == SiteSelectionMode::Create ? "create" : "choose") +
                     (c.access == AccessLevel::ReadOnly ? "/read only" : "/full"));
        Session().CompanyAccess = c.access;
        SiteSelectionWindow w(nullptr, c.mode);
        w.show();
        EXPECT_EQ(FindWidget(w, "CreateSite")->isEnabled(), c.create);
        EXPECT_EQ(FindWidget(w, "DeleteSite")->isEnabled(), c.remove);
        EXPECT_EQ(FindWidget(w, "OpenSite")->isEnabled(), c.open);
        EXPECT_TRUE(FindWidget(w, "Cancel")->isEnabled());

        // A double click opens only where Open is enabled.
        auto* list = Find<QListWidget>(w, "Site");
        // value(0) gives a null pointer for an empty result, so a missing entry ends the test at
        // the check below.
        QListWidgetItem* north = list->findItems("North", Qt::MatchExactly).value(0);
        ASSERT_NE(north, nullptr);
        // Opening reads the site's nominal database, so North needs its folder in the cases where
        // the double click works.
        MakeSiteFolder(2);
        list->setCurrentItem(north);
        // The signal is sent by hand, as selecting an entry does not open it.
        emit list->itemDoubleClicked(north);
        EXPECT_EQ(Session().SiteName, c.open ? "North" : "Main");
        // The first case has opened North. Without going back to Main, the later cases would start
        // from the wrong site.
        Session().SiteName = "Main";
        Session().SiteNumber = 1;
        Session().SiteFolder = root.File("co1/site1/");
    }
}

// Alpha is stored with the folder text site3 and a backslash; the session has to receive the full
// path below the company folder with forward slashes.
TEST_F(SiteSelTest, OpenPointsTheSessionAtTheSiteAndSavesNothing) {
    WriteSites({{1, "Main", "Y"}, {2, "Zed", "Y"}, {3, "Alpha", "Y"}});
    MakeSiteFolder(3);
    const std::string before = Bytes(Maparam());
    SiteSelectionWindow w;
    w.show();
    SelectSite(w, "Alpha");
    Click(w, "OpenSite");
    EXPECT_EQ(Session().SiteName, "Alpha");
    EXPECT_EQ(Session().SiteNumber, 3);
    EXPECT_EQ(Session().SiteFolder, root.File("co1/site3/"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(SameBytes(Maparam(), before));
}

// The limit itself is still accepted: 14950 opens without a word, 14951 brings up the warning.
TEST_F(SiteSelTest, RecordCountWarningAboveTheLimit) {
    WriteSites({{1, "Main", "Y"}, {2, "North", "Y"}});
    const struct {
        const char* count;
        bool warned;
    } cases[] = {{"14950", false}, {"14951", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        MakeSiteFolder(2, c.count);
        if (c.warned) dialogs.ExpectMessage(DatabaseWarning("North"), AnswerOK);
        SiteSelectionWindow w;
        w.show();
        SelectSite(w, "North");
        Click(w, "OpenSite");
        EXPECT_EQ(Session().SiteNumber, 2);   // opened in every case
        dialogs.Verify();
    }
    // The count may be stored as text.
    MakeSiteFolder(2);
    // SetCellText keeps 20000 as text, so the window has to turn it into a number before it
    // compares.
    WithBook(root.File("co1/site2/madbase.vts"), [](Book& b) { SetCellText(b, madbase::RecordCount, "20000"); });
    dialogs.ExpectMessage(DatabaseWarning("North"), AnswerOK);
    SiteSelectionWindow w;
    w.show();
    SelectSite(w, "North");
    Click(w, "OpenSite");
}

// The two steps up in the folder text lead from co1 past the root folder. The site is refused, the
// session keeps Main and the window stays open for another choice.
TEST_F(SiteSelTest, FolderTextLeadingOutsideTheCompanyIsRefused) {
    WriteSites({{1, "Main", "Y"}, {2, "North", "Y"}});
    // Has to come after WriteSites, which puts the ordinary folder text into the same cell.
    WithBook(Maparam(), [](Book& b) { SetCellText(b, maparam::SiteTable.Folder(2), "..\\..\\"); });
    SiteSelectionWindow w;
    w.show();
    SelectSite(w, "North");
    dialogs.ExpectMessage({"The folder \"..\\..\\\" of the site North leads outside the company "
                           "folder - the site cannot be opened.",
                           "Site Selection", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    Click(w, "OpenSite");
    EXPECT_EQ(Session().SiteName, "Main");
    EXPECT_EQ(Session().SiteFolder, root.File("co1/site1/"));
    EXPECT_TRUE(w.isVisible());
}

// The question comes first and the refusal only after a Yes, so both messages are scripted in that
// order. Unlike a delete answered No, this leaves the window open.
TEST_F(SiteSelTest, DeletingTheActiveSiteIsRefused) {
    WriteSites({{1, "Main", "Y"}, {2, "North", "Y"}});
    const std::string before = Bytes(Maparam());
    SiteSelectionWindow w;
    w.show();
    SelectSite(w, "Main");
    dialogs.ExpectMessage(DeleteQuestion("Main"), AnswerYes);
    dialogs.ExpectMessage({"You cannot delete the active site - change to another site and try "
                           "again",
                           "Delete Site", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    Click(w, "DeleteSite");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Session().SiteName, "Main");
    EXPECT_EQ(Session().SiteNumber, 1);
    EXPECT_EQ(Session().SiteFolder, root.File("co1/site1/"));
    EXPECT_TRUE(SameBytes(Maparam(), before));
}

// Deleting only turns the Active cell to N. The row keeps its name, folder and number, and the
// site's files stay on disk.
TEST_F(SiteSelTest, DeleteMarksTheSiteAndKeepsNumberOrderOnDisk) {
    // Zed stands before Alpha so that a table written back in name order would show up in the loop
    // below.
    WriteSites({{1, "Main", "Y"}, {2, "Zed", "Y"}, {3, "Alpha", "Y"}});
    MakeSiteFolder(2);
    SiteSelectionWindow w;
    w.show();
    SelectSite(w, "Zed");
    dialogs.ExpectMessage(DeleteQuestion("Zed"), AnswerYes);
    Click(w, "DeleteSite");

    EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteTable.Active(2)), "N");
    const char* names[] = {"Main", "Zed", "Alpha"};
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteTable.Name(s)), names[s - 1]);
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteTable.Folder(s)), "site" + std::to_string(s) + "\\");
        EXPECT_EQ(CellNumberOf(Maparam(), maparam::SiteTable.Number(s)), s);
    }
    EXPECT_TRUE(fs::exists(root.File("co1/site2/madbase.vts")));
    EXPECT_EQ(Session().SiteName, "Main");
    EXPECT_EQ(Session().SiteNumber, 1);
    EXPECT_EQ(Session().SiteFolder, root.File("co1/site1/"));
    EXPECT_FALSE(w.isVisible());

    // A second window reads the table afresh, so the deleted site has to be missing from the file
    // and not just from the first window's list. It is never shown, as the list is filled without
    // that.
    SiteSelectionWindow again;
    EXPECT_EQ(ListedSites(again), (std::vector<std::string>{"Main", "Alpha"}));
}

// Answering No closes the window as well, but the table and the session stay as they were.
TEST_F(SiteSelTest, DeleteAnsweredNoWritesNothing) {
    WriteSites({{1, "Main", "Y"}, {2, "North", "Y"}});
    const std::string before = Bytes(Maparam());
    SiteSelectionWindow w;
    w.show();
    SelectSite(w, "North");
    dialogs.ExpectMessage(DeleteQuestion("North"), AnswerNo);
    Click(w, "DeleteSite");
    EXPECT_TRUE(SameBytes(Maparam(), before));
    EXPECT_EQ(Session().SiteName, "Main");
    EXPECT_FALSE(w.isVisible());
}

// The new site takes the number after the highest row, so the inactive North still counts and the
// result is site 3. Standard picks the report template by style, mareport1.vts or mareport2.vts,
// while Dravel with style 2 takes mareport.vts.
TEST_F(SiteSelTest, NewSiteGetsItsRowColumnFolderAndReportByStyle) {
    const struct {
        const char* group;
        double style;
        const char* report;
    } cases[] = {{"Standard", 1, "mareport1.vts"},
                 {"Standard", 2, "mareport2.vts"},
                 {"Dravel", 2, "mareport.vts"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.style));
        // Folder and table both go back to their state before a creation. Otherwise site 3 would
        // still be in the table from the last case and the next one would become site 4.
        fs::remove_all(root.File("co1/site3"));
        fs::copy_file(root.File("maparam.vts"), Maparam(), fs::copy_options::overwrite_existing);
        WriteSites({{1, "Main", "Y"}, {2, "North", "N"}});
        WithBook(Maparam(), [&](Book& b) {
            using maparam::DepartmentTable;
            SetCellNumber(b, maparam::ReportStyle, c.style);
            // Two departments that differ in their marker: New Cars is enabled and its caption
            // must reach the new site's column, Used Cars has a caption but no marker and must
            // leave its cell empty.
            SetCellText(b, DepartmentTable.Caption(1), "New Cars");
            SetCellText(b, DepartmentTable.Marker(1), "ENABLED");
            SetCellText(b, DepartmentTable.Caption(2), "Used Cars");
            SetCellText(b, DepartmentTable.Marker(2), "");
        });
        // The layout comes from the session while the style comes from maparam.vts, and both must
        // be set before the click.
        Session().LayoutGroup = LayoutOf(c.group);

        SiteSelectionWindow w;
        w.show();
        dialogs.ExpectMessage(kCreateQuestion, AnswerYes);
        Click(w, "CreateSite");

        const std::string folder = root.File("co1/site3/");
        // These four are plain copies whatever the style, so they must equal their templates byte
        // for byte. The report is chosen by style and is checked through its mark.
        for (const char* f : {"madata.vts", "madbase.vts", "mahead.vts", "mahist.vts"})
            EXPECT_TRUE(SameBytes(folder + f, Bytes(root.File(f)))) << f;
        EXPECT_EQ(ReportOrigin(3), c.report);

        EXPECT_EQ(CellNumberOf(Maparam(), maparam::SiteRows), 3);
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteTable.Label(3)), "Site 3");
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteTable.Name(3)), "New Site 3");
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteTable.Folder(3)), "site3\\");
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteTable.Active(3)), "Y");
        EXPECT_EQ(CellNumberOf(Maparam(), maparam::SiteTable.Number(3)), 3);
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteName.Of(3)), "New Site 3");
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteFolder.Of(3)), "site3\\");
        // A real folder of this machine, made with the site and stored relative to the root.
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteExportFolder.Of(3)), "co1/exports/site3/");
        EXPECT_TRUE(std::filesystem::is_directory(root.File("co1/exports/site3"))) << root.File("co1/exports/site3");
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteDepartmentName(1, 3)), "New Cars");
        EXPECT_EQ(CellTextOf(Maparam(), maparam::SiteDepartmentName(2, 3)), "");
        Book param;
        param.ReadFile(Maparam());
        // Goes through all 25 departments against the table itself, so one that the template
        // enables is covered as well as the two set above.
        for (int d = 1; d <= 25; ++d) {
            SCOPED_TRACE(d);
            const bool enabled = CellText(param, maparam::DepartmentTable.Marker(d)) == "ENABLED";
            EXPECT_EQ(CellText(param, maparam::SiteDepartmentName(d, 3)),
                      enabled ? CellText(param, maparam::DepartmentTable.Caption(d)) : std::string());
        }
        // The session stays on its site; the window is gone.
        EXPECT_EQ(Session().SiteNumber, 1);
        // The row count follows the new site although the session stays on site 1.
        EXPECT_EQ(Session().SiteRowCount, 3);
        EXPECT_FALSE(w.isVisible());
        // Delivers posted events first, so that a company selection opened by a queued call would
        // be seen by the check below.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(CompanySelection(), nullptr);
    }
}

// The folder of the next number may already exist, here with a database that is no workbook at
// all. Creation has to write over it and not keep or refuse it.
TEST_F(SiteSelTest, NewSiteReplacesFilesOfAnExistingFolder) {
    WriteSites({{1, "Main", "Y"}});
    fs::create_directories(root.File("co1/site2"));
    { std::ofstream(root.File("co1/site2/madbase.vts")) << "stale"; }
    SiteSelectionWindow w;
    w.show();
    dialogs.ExpectMessage(kCreateQuestion, AnswerYes);
    Click(w, "CreateSite");
    EXPECT_TRUE(SameBytes(root.File("co1/site2/madbase.vts"), Bytes(root.File("madbase.vts"))));
}

// In creation mode a No keeps the window open and still in that mode, so the same button can be
// pressed again. A Yes makes the site and then closes the main window in favour of company
// selection.
TEST_F(SiteSelTest, CreationModeReturnsToCompanySelectionAndOutlastsANo) {
    WriteSites({{1, "Main", "Y"}});
    // The folder in the form the company register uses, relative and with a backslash, not the
    // full path set by the fixture.
    Session().CompanyFolder = "co1\\";
    ASSERT_TRUE(OpenMainWindow());
    SiteSelectionWindow w(nullptr, SiteSelectionMode::Create);
    w.show();
    dialogs.ExpectMessage(kCreateQuestion, AnswerNo);
    Click(w, "CreateSite");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.CreationMode());

    dialogs.ExpectMessage(kCreateQuestion, AnswerYes);
    dialogs.ExpectMessage(kBackToCompanies, AnswerOK);
    Click(w, "CreateSite");
    EXPECT_EQ(CellNumberOf(Maparam(), maparam::SiteRows), 2);
    // The change of windows is looked at only after posted events have been delivered, so a change
    // queued by the click has taken place by then.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_NE(CompanySelection(), nullptr);
}

// The fixture's Standard layout has a report template for styles 1 and 2 only. With style 3 the
// creation is refused after the Yes but before the first folder is made, so nothing is left
// behind.
TEST_F(SiteSelTest, NewSiteRefusedWithoutAFittingReportStyle) {
    WriteSites({{1, "Main", "Y"}});
    WithBook(Maparam(), [](Book& b) { SetCellNumber(b, maparam::ReportStyle, 3); });
    const std::string before = Bytes(Maparam());
    SiteSelectionWindow w;
    w.show();
    dialogs.ExpectMessage(kCreateQuestion, AnswerYes);
    dialogs.ExpectMessage({"The report style of this company is neither 1 nor 2 - the new site "
                           "cannot be created until the system configuration sets it.",
                           "Create New Site", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    Click(w, "CreateSite");
    EXPECT_FALSE(fs::exists(root.File("co1/site2")));
    EXPECT_TRUE(SameBytes(Maparam(), before));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(SiteSelTest, NewSiteRefusedBeyondTheLastSiteColumn) {
    // Only the count is set, without any site rows: it alone decides, and the next number would be
    // 94.
    WithBook(Maparam(), [](Book& b) { SetCellNumber(b, maparam::SiteRows, 93); });
    const std::string before = Bytes(Maparam());
    SiteSelectionWindow w;
    w.show();
    dialogs.ExpectMessage(kCreateQuestion, AnswerYes);
    dialogs.ExpectMessage({"A company can have no more than 93 sites.", "Create New Site",
                           Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    Click(w, "CreateSite");
    EXPECT_FALSE(fs::exists(root.File("co1/site94")));
    EXPECT_TRUE(SameBytes(Maparam(), before));
}

// The table may name a site only when its files are in place, so a failed copy must leave
// maparam.vts as it was and the window open for another try.
TEST_F(SiteSelTest, FailedCopyLeavesTheSiteTableUntouched) {
    WriteSites({{1, "Main", "Y"}});
    // A folder in the way of one copy makes it fail halfway through the creation.
    fs::create_directories(root.File("co1/site2/mahead.vts/inner"));
    const std::string before = Bytes(Maparam());
    SiteSelectionWindow w;
    w.show();
    dialogs.ExpectMessage(kCreateQuestion, AnswerYes);
    // The last words of the message are the system's own text for the error.
    dialogs.ExpectMessage({"The new site could not be created: The template mahead.vts cannot "
                           "be copied to " + root.File("co1/site2/mahead.vts") +
                           ": Is a directory",
                           "Create New Site", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    Click(w, "CreateSite");
    EXPECT_TRUE(SameBytes(Maparam(), before));
    EXPECT_TRUE(w.isVisible());
    // No unfinished copy may stay behind under the .part name.
    EXPECT_FALSE(fs::exists(root.File("co1/site2/mahead.vts.part")));
}

}  // namespace
}  // namespace corvanel::test

namespace corvanel::test {
namespace {

// Names holding MATCH's wildcards open their own site; a workbook whose lookup still treats
// them as wildcards finds another site, which is refused rather than opened.
TEST_F(SiteSelTest, WildcardCharactersInSiteNamesOpenOnlyThatSite) {
    struct Case {
        const char* what;
        bool oldLookup;
        const char* chosen;
        int number;  // 0: refused
    };
    // In MATCH a tilde makes the next character literal, so Nort~h searched without escaping finds
    // North, which is site 2 and not 3. N* would find North in the same way, as the first name
    // beginning with N. The case with the old formulas stands last because WriteSites does not put
    // the lookup cells back.
    const Case cases[] = {
        {"tilde", false, "Nort~h", 3},
        {"star", false, "N*", 4},
        {"plain name beside them", false, "North", 2},
        {"tilde, unescaped lookup", true, "Nort~h", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSites({{1, "Main", "Y"}, {2, "North", "Y"}, {3, "Nort~h", "Y"}, {4, "N*", "Y"}});
        // Each site that a wrong match could reach has its folder, so a wrong opening would not be
        // stopped by missing files.
        for (int site : {2, 3, 4}) MakeSiteFolder(site);
        if (c.oldLookup)
            WithBook(Maparam(), [](Book& b) {
                // Both formulas look up the name in E90 among the names in column B, one returning
                // the folder from column C and the other the number from column E. When nothing
                // matches they give an empty text and 0.
                SetCellEntry(b, maparam::SiteLookupFolder,
                               "=IF(E90=\"\",\"\",IFERROR(INDEX($C$96:$C$200,MATCH(E90,"
                               "$B$96:$B$200,0))&\"\",\"\"))");
                SetCellEntry(b, maparam::SiteLookupNumber,
                               "=IF(E90=\"\",0,IFERROR(INDEX($E$96:$E$200,MATCH(E90,"
                               "$B$96:$B$200,0)),0))");
            });
        // The case before may have opened another site, and a refusal is recognised by the session
        // still standing on Main, number 1.
        Session().SiteName = "Main";
        Session().SiteNumber = 1;
        SiteSelectionWindow w;
        w.show();
        SelectSite(w, c.chosen);
        if (c.number == 0)
            dialogs.ExpectMessage({std::string("The site ") + c.chosen +
                                       " cannot be found in the site table of maparam.vts.",
                                   "Site Selection", Buttons::OK, Icon::Critical, 1},
                                  AnswerOK);
        Click(w, "OpenSite");
        dialogs.Verify();
        EXPECT_EQ(Session().SiteNumber, c.number == 0 ? 1 : c.number);
        EXPECT_EQ(Session().SiteName, c.number == 0 ? "Main" : c.chosen);
    }
}

}  // namespace
}  // namespace corvanel::test
