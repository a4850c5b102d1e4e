// A company of each layout group, made by the installer with a generated month, upgraded
// with the release laid down by corvanel-install --release's own code; afterwards the
// headings editor, the headings import, Generate and Print Accounts work on it.
#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "mapping/headings_editor.h"
#include "mapping/headings_import_window.h"
#include "printing/print_run.h"
#include "session/session_state.h"
#include "support/answer_first.h"
#include "support/generated_demo.h"
#include "support/named_cells.h"
#include "support/pdf_prints.h"
#include "templates/release.h"
#include "upgrade/main_window.h"
#include "upgrade/upgrade_fixture.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead_layout.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
using mahead::DepartmentFirstRow;
using mahead::HeadingCell;
namespace line_col = mahead::line_col;

// Takes one generated company per layout group from 3.28 to 3.29 through the upgrade's main window
// and then works on the result in a fixed order. The steps depend on each other: the heading
// edited first is looked for again after the import and in the printed PDF, and the figures read
// before the upgrade are compared with those generated after it. The steps hand their results on
// through the workbooks on disk, while the shared Session tells the windows which company is open.
constexpr int kNewCars = 3;

// Generate Accounts on the company's first site, as the menu command runs it.
void Generate(const std::string& root, const std::string& company) {
    // Generation may ask questions the test has not scripted, so another responder stands in for
    // the fixture's dialogs. It is a local object, so the previous one must be put back before
    // returning.
    Dialogs& previous = TheDialogs();
    AnswerFirst answers;
    SetDialogs(&answers);
    Book param;
    param.ReadFile(company + "maparam.vts");
    Session().RootFolder = root;
    TakeCompanySettings(param, company);
    GenerateBooks books;
    GenerateAccounts(books.run);
    SetDialogs(&previous);
}

// The generated figures of a site: column K (ledger) of every MA line.
std::vector<double> Figures(const std::string& site) {
    Book data;
    data.ReadFile(site + "madata.vts");
    std::vector<double> out;
    // The totals row is included. Entry i belongs to row kFirstMaRow + i, so a figure that moved
    // to another line shows up even if the total is unchanged.
    for (int r = madata::kFirstMaRow; r <= madata::kMaTotalsRow; ++r)
        out.push_back(data.CellNumber(madata::kData, r, madata::ma::Ledger));
    return out;
}

class UpgradedCompany : public UpgradeTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The parameter is the layout group's name and chooses the demo company to copy.
    UpgradedCompany() {
        company = CopyGeneratedDemo(root, GetParam());
    }
    // File names are appended directly to this path and to company, so both must end with a slash.
    std::string Site(int s) const { return company + "site" + std::to_string(s) + "/"; }
    // Reads maparam.vts from disk at each call, so a call after the upgrade works with the
    // parameters as the run left them.
    void Enter() {
        Book param;
        param.ReadFile(company + "maparam.vts");
        Session().RootFolder = root.Folder();
        TakeCompanySettings(param, company);
        Session().SystemAccess = true;
    }
    std::string company;
};

TEST_P(UpgradedCompany, EditImportGenerateAndPrintAfterTheUpgrade) {
    const std::string group = GetParam();
    ASSERT_EQ(CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber), "3.28");
    ASSERT_EQ(CellTextOf(company + "maparam.vts", maparam::LayoutGroup), group);
    const std::vector<double> before = Figures(Site(1));
    // Without one figure other than zero, the comparison after Generate could pass on two empty
    // columns.
    ASSERT_NE(std::count_if(before.begin(), before.end(), [](double v) { return v != 0; }), 0);
    {
        Book head;
        head.ReadFile(Site(1) + "mahead.vts");
        // Only Tolverin starts with wide blocks. The check after the upgrade therefore shows a
        // conversion for the other two groups and an unchanged width for this one.
        ASSERT_EQ(mahead::HasWideBlocks(head), group == "Tolverin");
    }

    // The release, then the upgrade through its window.
    LayDownRelease(root.Folder());
    Start();
    {
        upgrade::UpgradeMainWindow w;
        w.Load();
        w.show();
        // Both messages are scripted before the action is triggered, because the whole run happens
        // inside trigger().
        dialogs.ExpectMessage({"Are you sure you want to upgrade your system at this time?",
                               "Corvanel Upgrade", Buttons::OKCancel, Icon::Question, 2},
                              AnswerOK);
        dialogs.ExpectMessageContaining({"The upgrade of all companies and sites has been successfully completed",
                                         "Upgrade Complete", Buttons::OK, Icon::Information, 1},
                                        AnswerOK);
        w.upgradeAction_->trigger();
        dialogs.Verify();
    }
    ASSERT_EQ(upgradeEnded, std::vector<int>{0});
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), macomp::RevisionNumber), "3.29");
    // Site 2 matters later as well: the headings import reads its upgraded file.
    for (int s : {1, 2}) {
        Book head;
        head.ReadFile(Site(s) + "mahead.vts");
        EXPECT_TRUE(mahead::HasWideBlocks(head)) << "site " << s;
        EXPECT_EQ(CellText(head, mahead::UpgradedRevision), "3.29") << "site " << s;
    }
    // Nothing of the commits is left behind.
    for (const auto& e : fs::recursive_directory_iterator(company)) {
        const std::string name = e.path().filename().string();
        EXPECT_FALSE(name.ends_with(".new") || name.ends_with(".old")) << e.path();
    }

    Enter();
    // Two numberings are in use from here: first is a row of the upgraded mahead.vts, ma the
    // matching line in madata.vts and madbase.vts. The wider blocks move only the former, so the
    // two must not be exchanged.
    const int first = DepartmentFirstRow(kNewCars, true), ma = DepartmentFirstRow(kNewCars);

    // Headings editor: New Cars' block begins at row 127 now, and its first line still
    // feeds MA line 122.
    {
        // Starts on another department, so that the later check on HeadingNumber proves the
        // selection changed it to 3.
        Session().HeadingNumber = 1;
        HeadingsEditorWindow w(nullptr, HeadingsEditorMode::Accounts);
        ASSERT_TRUE(w.Loaded());
        w.show();
        int entry = -1;
        // The position found in the list of entry numbers is used as the index in the department
        // combo, so the two must run in the same order.
        for (int i = 0; i < w.entryNumberList_->count(); ++i)
            if (w.entryNumberList_->item(i)->text() == QString::number(kNewCars)) entry = i;
        ASSERT_GE(entry, 0);
        w.departmentCombo_->setCurrentIndex(entry);
        ASSERT_EQ(Session().HeadingNumber, kNewCars);
        // The department's name stands in the row just above its first line.
        EXPECT_EQ(TextOf(w, "Department"), CellText(w.MaHead, HeadingCell(first - 1, line_col::Text)));
        ASSERT_GT(w.headingList_->count(), 0);
        // The label joins both numberings: the number comes from ma, the text from row first.
        EXPECT_EQ(
            w.headingList_->item(0)->text().toStdString(),
            std::to_string(ma) + " - " + CellText(w.MaHead, HeadingCell(first, line_col::Text)));
        w.headingList_->setCurrentRow(0);
        SetText(w, "Text1", "Upgraded Retail Sales");
        Click(w, "Update");
        Click(w, "Save");
    }
    // The text was typed in mixed case and is stored in capitals, and Save carries it to
    // madata.vts as well as mahead.vts.
    EXPECT_EQ(CellTextOf(Site(1) + "mahead.vts", HeadingCell(first, line_col::Text)), "UPGRADED RETAIL SALES");
    EXPECT_EQ(CellTextOf(Site(1) + "madata.vts", madata::MaCell(ma, madata::ma::Text)), "UPGRADED RETAIL SALES");

    // Headings import, expense headings only, from the company's other (upgraded) site.
    const int expense = first + mahead::kFirstExpenseLine;
    WithBook(Site(2) + "mahead.vts", [&](Book& b) {
        SetCellText(b, HeadingCell(expense, line_col::Text), "IMPORTED EXPENSE");
    });
    {
        HeadingsImportWindow w(nullptr, HeadingsImportMode::Site);
        ASSERT_TRUE(w.Loaded());
        w.show();
        SetText(w, "Text1", Site(2) + "mahead.vts");
        Click(w, "Option2");
        Click(w, "OK");
    }
    EXPECT_EQ(CellTextOf(Site(1) + "madbase.vts", madbase::MaText(ma + mahead::kFirstExpenseLine)),
              "IMPORTED EXPENSE");
    // Site 2 never received the edit, so an import that also took the other headings would have
    // overwritten this line.
    EXPECT_EQ(CellTextOf(Site(1) + "mahead.vts", HeadingCell(first, line_col::Text)), "UPGRADED RETAIL SALES");

    // Generate: the same trial balance gives the same figures on the same lines.
    Generate(root.Folder(), company);
    // The doubles are compared exactly, with no tolerance.
    EXPECT_EQ(Figures(Site(1)), before);

    // Print Accounts of New Cars shows the edited line with its figures.
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    Enter();
    fs::create_directories(root.File("prints"));
    PdfPrints prints(root.File("prints"));
    Book report;
    report.ReadFile(Site(1) + "mareport.vts");
    // The report's sheets follow the department numbers, so sheet 3 gives the name to pick in the
    // dialog's list.
    const std::string sheet = report.SheetName(kNewCars);
    const std::string pdf = prints.Folder() + "/new-cars.pdf";
    dialogs.ExpectModal("Printcopies", [&](QDialog& w) {
        auto* list = w.findChild<QListWidget*>("Depts");
        if (list) {
            const auto items = list->findItems(QString::fromStdString(sheet), Qt::MatchExactly);
            // EXPECT is used because the handler returns a value, and an ASSERT would need a plain
            // return. The buttons are clicked even after a failure, so the dialog still closes.
            EXPECT_FALSE(items.isEmpty()) << sheet;
            if (!items.isEmpty()) list->setCurrentItem(items.front());
        }
        Click(w, "OK");
        Click(w, "Cancel");
        return w.result();
    });
    // The proposed name is checked, then answered with another path, which is the file read below.
    dialogs.ExpectInput({"Save the print as the PDF file:", "Print Accounts",
                         prints.Folder() + "/Accounts - " + Session().SiteName + ".pdf"},
                        pdf);
    printing::ShowPrintcopies({.kind = printing::PrintKind::Accounts});
    dialogs.Verify();
    std::string text;
    // The pages are joined because the line may stand on any of them.
    for (const std::string& page : PdfPageTexts(pdf)) text += page;
    EXPECT_NE(text.find("UPGRADED RETAIL SALES"), std::string::npos) << text.substr(0, 2000);
}

// The group's name becomes the end of each test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Groups, UpgradedCompany, ::testing::Values("Standard", "Dravel", "Tolverin"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace corvanel::test
