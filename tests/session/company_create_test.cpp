// Company creation without its window: what the caller is told about the new company, and
// a "Standard" creation without a usable style that must leave no trace.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/formula/formula.h"
#include "platform/kept_formulas.h"
#include "session/company_create.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "workbooks/macomp.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CompanyCreateTest : public RootTest {
protected:
    void SetLayoutGroup(const std::string& group) {
        WithBook(root.File("maparam.vts"), [&](Book& b) { SetCellText(b, maparam::LayoutGroup, group); });
    }
};

TEST_F(CompanyCreateTest, TellsNumberNameFolderAndWhetherTheFolderIsNew) {
    SetLayoutGroup("Dravel");
    WithBook(root.File("macomp.vts"), [](Book& b) { SetCellNumber(b, macomp::CompanyRows, 2); });
    fs::create_directories(root.File("co4"));
    const struct {
        int number;
        bool newFolder;
    } cases[] = {{3, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const auto made = CreateCompany(root.Folder(), 0);
        ASSERT_TRUE(made.has_value());
        const std::string n = std::to_string(c.number);
        EXPECT_EQ(made->number, c.number);
        EXPECT_EQ(made->name, "New Company " + n);
        EXPECT_EQ(made->folder, root.File("co" + n + "/"));
        EXPECT_EQ(made->newFolder, c.newFolder);
        EXPECT_EQ(CellTextOf(root.File("macomp.vts"), macomp::CompanyTable.Name(c.number)), made->name);
    }
}

// A site's headings come in its layout group's block layout: the 95-row blocks for
// "Tolverin" (department 3's title in row 126), the 90-row ones for any other group (121).
TEST_F(CompanyCreateTest, HeadingsTemplateFollowsTheLayoutGroup) {
    for (const std::string group : {"Tolverin", "Dravel"}) {
        SCOPED_TRACE(group);
        SetLayoutGroup(group);
        const auto made = CreateCompany(root.Folder(), 0);
        ASSERT_TRUE(made.has_value());
        WithBook(made->folder + "maparam.vts", [&](Book& b) { SetCellText(b, maparam::LayoutGroup, group); });
        ASSERT_EQ(CreateSite(root.Folder(), made->folder, false).result, SiteCreation::Created);
        const bool tolverin = group == "Tolverin";
        for (const char* site : {"site1/", "site2/"}) {
            const std::string head = made->folder + site + "mahead.vts";
            const mahead::Block cars = mahead::DepartmentBlock(3, tolverin);
            const mahead::Block balance = mahead::DepartmentBlock(mahead::kDepartments, tolverin);
            using mahead::HeadingCell;
            EXPECT_EQ(CellTextOf(head, HeadingCell(cars.TitleRow(), mahead::line_col::Text)), "NEW CARS") << site;
            EXPECT_EQ(CellTextOf(head, HeadingCell(balance.TitleRow(), mahead::line_col::Text)), "BALANCE SHEET")
                << site;
        }
    }
}

TEST_F(CompanyCreateTest, StandardGroupWithoutAStyleIsRefusedBeforeAnythingIsWritten) {
    SetLayoutGroup("Standard");
    const std::string before = Bytes(root.File("macomp.vts"));
    for (int style : {0, 3}) {
        SCOPED_TRACE(style);
        EXPECT_THROW(CreateCompany(root.Folder(), style), std::runtime_error);
        EXPECT_FALSE(fs::exists(root.File("co1")));
        EXPECT_EQ(Bytes(root.File("macomp.vts")), before);
    }
}

// The program reads the site templates ahead at start, so that the first run over the sites'
// books finds their formulas decoded. A site of any layout group and report style must
// then read nothing new; a template left out of the list would show here as new trees.
TEST_F(CompanyCreateTest, TemplatesReadAheadHoldEverySiteBooksFormulas) {
    const struct {
        const char* group;
        int style;
    } kinds[] = {{"Standard", 1}, {"Standard", 2}, {"Tolverin", 0}, {"Dravel", 0}};
    std::vector<std::string> folders;
    for (const auto& k : kinds) {
        SetLayoutGroup(k.group);
        const auto made = CreateCompany(root.Folder(), k.style);
        ASSERT_TRUE(made.has_value()) << k.group;
        folders.push_back(made->folder + "site1/");
    }
    // A file that cannot be read is passed over.
    std::vector<std::string> paths = SiteTemplatePaths(root.Folder());
    paths.insert(paths.begin(), root.File("missing.vts"));
    const std::size_t before = formula::TreesKeptSoFar();
    KeepFormulasOf(paths);
    WaitFormulasKept();
    const std::size_t kept = formula::TreesKeptSoFar();
    EXPECT_GT(kept, before + 1000);
    for (const std::string& folder : folders)
        for (const char* name : {"madata.vts", "madbase.vts", "mahist.vts", "mahead.vts", "mareport.vts"}) {
            Book b;
            b.ReadFile(folder + name);
            EXPECT_EQ(formula::TreesKeptSoFar(), kept) << folder << name;
        }
}

}  // namespace
}  // namespace corvanel::test
