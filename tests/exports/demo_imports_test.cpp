// The imports on the demo as installed and generated: each refuses an empty workbook, a
// plain-text letter and the program's own exports of another kind, by name and with nothing
// written; the schedule history export comes back exactly.
#include <QDialog>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "exports/commands.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "support/demo_root.h"
#include "support/harness.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::function<int(QDialog&)> PickFile(const std::string& name) {
    return [name](QDialog& w) {
        auto* files = Find<QListWidget>(w, "File1");
        if (!files) return int(QDialog::Rejected);
        const auto found = files->findItems(QString::fromStdString(name), Qt::MatchExactly);
        if (found.isEmpty()) {
            ADD_FAILURE() << name << " is not offered";
            return int(QDialog::Rejected);
        }
        files->setCurrentItem(found.front());
        Click(w, "OK");
        return w.result();
    };
}

std::function<int(QDialog&)> TypePath(const std::string& path) {
    return [path](QDialog& w) {
        SetText(w, "Text1", path);
        Click(w, "OK");
        return w.result();
    };
}

class DemoImports : public RootTest {
protected:
    DemoImports() {
        company = EnterGeneratedDemo(root);
        site = company + "site1/";
        RegisterExportsCommands(table);
        WithBook(company + "maparam.vts", [&](Book& p) {
            SetCellText(p, maparam::SiteExportFormat.Of(1), "N");
            SetCellText(p, maparam::SiteExportName.Of(1), "Demo");
            SetCellText(p, maparam::SiteExportFolder.Of(1), root.Folder());
        });
        // An empty workbook and a letter saved under a spreadsheet's name.
        Book empty;
        empty.NewBook();
        empty.WriteFile(root.File("empty.xlsx"), FileType::Excel);
        std::ofstream(root.File("letter.xls")) << "Dear Sir,\r\n\r\nPlease find our budget for 2020 enclosed.\r\n"
                                                  "Total\t\t\t\t1,250,000\r\nYours faithfully\r\n";
    }

    void Run(const std::string& item) { (*table.Find(item))(window); }

    // Writes an export of the demo into the root under `file`.
    void Export(const std::string& item, const std::string& file) {
        dialogs.ExpectModal("FindPath", TypePath(root.File(file)));
        dialogs.ExpectMessageContaining({"has been saved as - ", "File Export", Buttons::OK, Icon::Information},
                                        AnswerOK);
        Run(item);
        dialogs.Verify();
    }

    // The workbooks an import may write, byte for byte.
    std::vector<std::string> Snapshot() const {
        std::vector<std::string> bytes;
        for (const std::string& f : {site + "mahist.vts", site + "madata.vts", site + "mareport.vts",
                                     company + "madate.vts"})
            bytes.push_back(Bytes(f));
        return bytes;
    }

    std::string company, site;
    CommandTable table;
    Corvanel window;
};

struct Refusal {
    std::string file;   // in the root
    std::string words;  // in the refusal
};

TEST_F(DemoImports, HistoryImportRefusesWhatIsNotAHistoryFile) {
    Export("mnuExportLyr", "LastYearExport.xlsx");
    Export("mnuExportSchedLastYear", "SchedExport.xlsx");
    const std::vector<Refusal> cases = {
        {"empty.xlsx", "holds no figures in E5:P3160 of sheet 1"},
        {"letter.xls", "holds no figures in E5:P3160 of sheet 1"},
        {"LastYearExport.xlsx", "is a history export of this program"},
        {"SchedExport.xlsx", "is a schedule history export of this program"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.file);
        const auto before = Snapshot();
        dialogs.ExpectMessageContaining({"This will overwrite your last year data", "Import Last Year History",
                                         Buttons::YesNo, Icon::Critical, 2},
                                        AnswerYes);
        dialogs.ExpectModal("FindFile", PickFile(c.file));
        dialogs.ExpectMessageContaining({"The file " + root.File(c.file) + " " + c.words, "Import History",
                                         Buttons::OK, Icon::Exclamation, 1},
                                        AnswerOK);
        Run("mnuImportLyr");
        dialogs.Verify();
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(DemoImports, ScheduleHistoryImportRefusesWhatIsNotItsLayout) {
    Export("mnuExportLyr", "LastYearExport.xlsx");
    const std::vector<Refusal> cases = {
        {"empty.xlsx", "holds no figures in E5:P6000 of sheet 1"},
        {"letter.xls", "holds no figures in E5:P6000 of sheet 1"},
        {"LastYearExport.xlsx", "is a history export of this program"},
    };
    for (const bool lastYear : {false, true})
        for (const Refusal& c : cases) {
            SCOPED_TRACE(c.file + (lastYear ? " last year" : " current year"));
            const auto before = Snapshot();
            dialogs.ExpectMessageContaining({"Are you sure you want to import the schedule history",
                                             "Import Schedule History", Buttons::YesNo, Icon::Critical, 2},
                                            AnswerYes);
            dialogs.ExpectModal("FindFile", PickFile(c.file));
            dialogs.ExpectMessageContaining({"The file " + root.File(c.file) + " " + c.words, "Import Error",
                                             Buttons::OK, Icon::Exclamation, 1},
                                            AnswerOK);
            Run(lastYear ? "mnuSchedHistLyr" : "mnuSchedHistCur");
            dialogs.Verify();
            EXPECT_EQ(Snapshot(), before);
        }
}

// The schedule history export is the import's own layout: imported back, every month of
// every SH line is what it was.
TEST_F(DemoImports, ScheduleHistoryExportComesBackExactly) {
    struct Case {
        bool lastYear;
        const char* exportItem;
        const char* importItem;
        std::string book;
        int sheet;
    };
    const Case cases[] = {
        {false, "mnuExportSchedCurYear", "mnuSchedHistCur", site + "madata.vts", madata::kData},
        {true, "mnuExportSchedLastYear", "mnuSchedHistLyr", site + "mahist.vts", mahist::kLastYear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.importItem);
        const std::string file = std::string(c.exportItem) + ".xlsx";
        Export(c.exportItem, file);
        Book before;
        before.ReadFile(c.book);
        dialogs.ExpectMessageContaining({"Are you sure you want to import the schedule history",
                                         "Import Schedule History", Buttons::YesNo, Icon::Critical, 2},
                                        AnswerYes);
        dialogs.ExpectModal("FindFile", PickFile(file));
        Run(c.importItem);
        dialogs.Verify();
        Book after;
        after.ReadFile(c.book);
        for (int r = 5; r <= 6000; ++r)
            for (int col = 34; col <= 45; ++col) {
                ASSERT_EQ(after.CellNumber(c.sheet, r, col), before.CellNumber(c.sheet, r, col))
                    << "row " << r << " col " << col;
            }
    }
}

TEST_F(DemoImports, BudgetImportRefusesWhatIsNotABudget) {
    Export("mnuExportBudgets", "BudgetExport.xlsx");
    struct Case {
        bool standAlone;
        Refusal refusal;
    };
    const std::vector<Case> cases = {
        {true, {"empty.xlsx", "holds no figures in E5:P3160 of sheet 1"}},
        {true, {"letter.xls", "holds no figures in E5:P3160 of sheet 1"}},
        {true, {"BudgetExport.xlsx", "is a budget export of this program"}},
        {false, {"empty.xlsx", "has no sheet 22"}},
        {false, {"BudgetExport.xlsx", "has no sheet 22"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.file + (c.standAlone ? " stand-alone" : " Pelgrave"));
        WithBook(company + "maparam.vts",
                 [&](Book& p) { SetCellText(p, maparam::StandAlone, c.standAlone ? "Y" : "N"); });
        const auto before = Snapshot();
        dialogs.ExpectModal("FindPath", TypePath(root.File(c.refusal.file)));
        dialogs.ExpectMessageContaining({"The file " + root.File(c.refusal.file) + " " + c.refusal.words,
                                         "Import Error", Buttons::OK, Icon::Exclamation, 1},
                                        AnswerOK);
        Run("mnuImportBudgets");
        dialogs.Verify();
        EXPECT_EQ(Snapshot(), before);
    }
}

}  // namespace
}  // namespace corvanel::test
