/*
 * Builds a generated demo installation for a layout group when it is first asked for and hands out
 * copies of it. CopyGeneratedDemo gets the group's folder from a function-static Pristine, copies
 * that tree into the test's root and points the session at the copy. The current folder, Session()
 * and the dialogs service are shared by the whole process: Generate changes all three and puts
 * back the folder and the dialogs, while the session is set again after each copy. The remaining
 * functions write a chart profile and read a trial balance.
 */
#include "support/answer_first.h"
#include "support/generated_demo.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "generate/trial_balance_layouts.h"
#include "generate/trial_balance_read.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "support/temp_dir.h"
#include "support/test_root.h"
#include "templates/install.h"
#include "templates/session_templates.h"
#include "workbooks/cell.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"
#include "workbooks/maprofile.h"

namespace corvanel::test {

namespace {

namespace fs = std::filesystem;

// Generates the demo installation of the group into `folder`.
std::string Generate(const std::string& group, const TempDir& folder) {
    const std::string root = folder.Path() + "/";
    CreateInstallation(root, InstallOptions{});
    // The group has to be in the root's template before WriteSampleCompany runs, or the company
    // would be made with the group the installer left there.
    if (group != "Standard") {
        Book param;
        param.ReadFile(root + "maparam.vts");
        SetCellText(param, maparam::LayoutGroup, group);
        templates::ReportPrintAreas(param);
        param.Recalc();
        param.WriteFile(root + "maparam.vts", FileType::Workbook);
    }
    const std::string company = WriteSampleCompany(root, DemoCompany());
    const fs::path before = fs::current_path();
    fs::current_path(root);
    Dialogs& previous = TheDialogs();
    AnswerFirst answers;
    // answers lives on this stack frame, so the previous service must be back in place before the
    // function returns.
    SetDialogs(&answers);
    Book param;
    param.ReadFile(company + "maparam.vts");
    Session().RootFolder = root;
    TakeCompanySettings(param, company);
    GenerateBooks books;
    GenerateAccounts(books.run);
    SetDialogs(&previous);
    fs::current_path(before);
    return root;
}

// One generated installation per layout group, made when first asked for.
struct Pristine {
    // Keeping each TempDir here keeps it alive until the program ends, since later copies still
    // read from it.
    std::map<std::string, TempDir> folders;
    std::map<std::string, std::string> roots;
    const std::string& Of(const std::string& group) {
        auto it = roots.find(group);
        if (it == roots.end()) {
            const TempDir& folder = folders.try_emplace(group, "demo").first->second;
            it = roots.emplace(group, Generate(group, folder)).first;
        }
        return it->second;
    }
};

}  // namespace

std::string CopyGeneratedDemo(TestRoot& root, const std::string& layoutGroup) {
    static Pristine pristine;
    // Files of the same name already in the test's root are overwritten; its other files stay.
    fs::copy(pristine.Of(layoutGroup), root.Folder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    root.Enter();
    const std::string company = root.File("co1/");
    Book param;
    param.ReadFile(company + "maparam.vts");
    Session().RootFolder = root.Folder();
    TakeCompanySettings(param, company);
    return company;
}

void WriteServiceChartProfile(Book& b) {
    const int s = maprofile::kChartSheet, p = maprofile::ProfileColumn(1);
    const int first = mahead::DepartmentFirstRow(12);  // Service
    SetCellNumber(b, maprofile::ProfileCount(s), 1);
    SetCellText(b, maprofile::ProfileName(s, p), "Service");
    const char* years[] = {"Current Year", "Last Year", "Budget"};
    for (int i = 1; i <= 3; ++i) {
        auto at = [&](int f) { return maprofile::LineCell(s, p, i, f); };
        SetCellText(b, at(maprofile::field::SourcePath), "co1\\site1\\");
        SetCellText(b, at(maprofile::field::Year), years[i - 1]);
        SetCellNumber(b, at(maprofile::field::Range1From), first);
        // Both ends count, so first to first + 21 is 22 rows.
        SetCellNumber(b, at(maprofile::field::Range1To), first + 21);
        SetCellText(b, at(maprofile::field::AxisLabel), years[i - 1]);
        SetCellNumber(b, at(maprofile::field::ReverseSign), 0);
    }
}

std::map<std::string, double> ReadDemoTrialBalance(const std::string& path) {
    Book b;
    ReadTrialBalanceFile(path, "SA", b);
    std::map<std::string, double> lines;
    for (int r = 1; r <= b.LastRow(1); ++r) {
        const std::string code = b.CellText(1, r, 1);
        double debit = 0, credit = 0;
        // The credit column is read only when the debit column gives no amount. A debit of 120 is
        // stored as 120 - 0 = 120.
        const bool amounts = AmountFromText(b.CellText(1, r, 3), debit) ||
                             AmountFromText(b.CellText(1, r, 4), credit);
        if (code.empty() || !amounts) continue;
        // emplace keeps the first entry of a code, so a repeated one would be lost unnoticed
        // without this throw.
        if (!lines.emplace(code, debit - credit).second) throw std::runtime_error("the code " + code + " twice");
    }
    return lines;
}

}  // namespace corvanel::test
