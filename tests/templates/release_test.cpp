// The 3.29 release laid into an installation made by the installer: what it writes, what it
// keeps, and the installations it refuses without writing anything.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/book.h"
#include "support/file_bytes.h"
#include "support/other_program.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "templates/release.h"
#include "templates/session_templates.h"
#include "workbooks/macomp.h"
#include "workbooks/mafiles.h"
#include "workbooks/mahead_layout.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

class ReleaseTest : public RootTest {
protected:
    // Maps each file's path to its contents. The keys are the same paths that root.File gives, so
    // a test can look a file up by name.
    std::map<std::string, std::string> Snapshot() const { return FilesUnder(root.Folder()); }
};

// The catalogue and the register each record a revision, the first for the program files, the
// second for the company data. The tests below start from both standing at 3.28, so a failure here
// explains failures there.
TEST_F(ReleaseTest, InstallerMadeRootIsAt328) {
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber), "3.28");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::Revision), "3.28");
}

TEST_F(ReleaseTest, LaysDownTheTemplatesAndAsksForTheUpgrade) {
    // A Dravel installation: its company settings template is its own.
    WithBook(root.File("maparam.vts"), [](Book& b) {
        SetCellText(b, maparam::LayoutGroup, "Dravel");
        SetCellText(b, maparam::CustomerWord, "Vesk");
        templates::ReportPrintAreas(b);
        // Overwrites one of the areas written just above, so the comparison further down passes
        // only if the release computes the areas anew rather than keeping those it finds.
        SetCellText(b, maparam::DepartmentTable.PrintArea(2), "A1:C3");  // an area of an older build
    });
    // Taken after the settings are changed, so these edits do not count as changes made by the
    // release.
    const auto before = Snapshot();
    const std::vector<std::string> written = LayDownRelease(root.Folder());
    // Stops the test here on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), root.File("mafiles.vts")) << "the catalogue goes last";

    Book head, head95;
    head.ReadFile(root.File("mahead.vts"));
    head95.ReadFile(root.File("mahead95.vts"));
    EXPECT_EQ(static_cast<int>(mahead::FindBlockLayout(head)), static_cast<int>(mahead::BlockLayout::Wide));
    EXPECT_EQ(static_cast<int>(mahead::FindBlockLayout(head95)), static_cast<int>(mahead::BlockLayout::Wide));
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::Revision), "3.29");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::RevisionDate), "January 2019");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::PendingAction), "Upgrade");
    // The catalogue's file lists stay.
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::ListName(mafiles::kSiteCol, 0)), "madata");

    Book param, expected;
    param.ReadFile(root.File("maparam.vts"));
    EXPECT_EQ(CellText(param, maparam::LayoutGroup), "Dravel");
    EXPECT_EQ(CellText(param, maparam::CustomerWord), "Vesk");
    // The expected areas come from a freshly built template given the same layout group, so no
    // area is spelled out here. The customer word is left out of it, as only the print areas are
    // compared.
    templates::BuildMaparam(expected);
    SetCellText(expected, maparam::LayoutGroup, "Dravel");
    templates::ReportPrintAreas(expected);
    for (int d = 1; d <= maparam::kDepartments; ++d)
        EXPECT_EQ(CellText(param, maparam::DepartmentTable.PrintArea(d)),
                  CellText(expected, maparam::DepartmentTable.PrintArea(d))) << "area " << d;

    // The register, the users' profiles and every other template are untouched.
    const auto after = Snapshot();
    // at() throws when a file has gone, so a deleted file fails the test just as a changed one
    // does.
    for (const char* kept : {"macomp.vts", "maprofile.vts", "madata.vts", "mahist.vts", "matrend.vts"})
        EXPECT_EQ(after.at(root.File(kept)), before.at(root.File(kept))) << kept;
    EXPECT_EQ(after.size(), before.size()) << "no file added or left behind";
}

// Anything but a 3.28 installation with nothing pending is refused, and nothing changes.
TEST_F(ReleaseTest, RefusesAnythingButA328Installation) {
    // Each case alters a fresh installation through make and names a piece of text that the error
    // message must contain.
    struct Case {
        const char* what;
        std::function<void(const TestRoot&)> make;
        const char* reason;
    } cases[] = {
        {"data at 3.29", [](const TestRoot& r) {
             WithBook(r.File("macomp.vts"), [](Book& b) { SetCellText(b, macomp::RevisionNumber, "3.29"); });
         }, "upgraded already"},
        {"data at 3.27", [](const TestRoot& r) {
             WithBook(r.File("macomp.vts"), [](Book& b) { SetCellText(b, macomp::RevisionNumber, "3.27"); });
         }, "revision \"3.27\""},
        {"release laid down already", [](const TestRoot& r) { LayDownRelease(r.Folder()); },
         "already: run corvanel-upgrade"},
        {"program files at 3.27", [](const TestRoot& r) {
             WithBook(r.File("mafiles.vts"), [](Book& b) { SetCellText(b, mafiles::Revision, "3.27"); });
         }, "program files"},
        {"data update pending", [](const TestRoot& r) {
             WithBook(r.File("mafiles.vts"), [](Book& b) { SetCellText(b, mafiles::PendingAction, "Update"); });
         }, "\"Update\""},
        {"no installation", [](const TestRoot& r) { fs::remove(r.File("macomp.vts")); },
         "does not hold a Corvanel installation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRoot fresh;
        c.make(fresh);
        // Taken after make has run, so only what the refused release itself writes would show as a
        // difference.
        const auto before = FilesUnder(fresh.Folder());
        try {
            LayDownRelease(fresh.Folder());
            // Reached only when nothing was thrown. ADD_FAILURE does not end the test, so the
            // files are still compared and later cases still run.
            ADD_FAILURE() << "laid down";
        } catch (const ReleaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // Compared inside EXPECT_TRUE, so a failure prints the short message rather than the
        // contents of all the files.
        EXPECT_TRUE(FilesUnder(fresh.Folder()) == before) << "files changed";
    }
}

// An installation whose company selection never opened has no data revision yet: it is a
// 3.28 one, and gets the revision the catalogue gives it.
TEST_F(ReleaseTest, UnopenedRegisterTakesTheCataloguesRevision) {
    WithBook(root.File("macomp.vts"), [](Book& b) {
        SetCellText(b, macomp::RevisionNumber, "");
        SetCellText(b, macomp::RevisionDate, "");
    });
    LayDownRelease(root.Folder());
    // The register gets 3.28 although the same run sets the catalogue to 3.29: the data itself is
    // not upgraded yet, so the value has to be the one the catalogue held before it was replaced.
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber), "3.28");
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), macomp::RevisionDate), "1 December 2026");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), mafiles::PendingAction), "Upgrade");
}

}  // namespace
}  // namespace corvanel::test
