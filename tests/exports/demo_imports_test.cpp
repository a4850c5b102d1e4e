// The imports on the demo as installed and generated: each refuses an empty workbook, a
// plain-text letter and the program's own exports of another kind, by name and with nothing
// written; the schedule history export comes back exactly.
#include <QDialog>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "consolidation/commands.h"
#include "exports/commands.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "support/file_bytes.h"
#include "support/generated_demo.h"
#include "support/hand_xlsx.h"
#include "support/harness.h"
#include "exports/window_exports.h"
#include "workbooks/madata.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// Runs the import commands on a copy of the generated demo company and compares the site's
// workbooks before and after. The files to import are mostly the demo's own exports, made at the
// start of a test, with a few written by hand. The answers to the dialogs and messages are queued
// first, then the command is run from the table, and Verify closes the step. A refusal is judged
// by its wording and by unchanged workbook bytes, an accepted import by reading the cells back.
std::function<int(QDialog&)> PickFile(const std::string& name) {
    return [name](QDialog& w) {
        auto* files = Find<QListWidget>(w, "File1");
        if (!files) return int(QDialog::Rejected);
        const auto found = files->findItems(QString::fromStdString(name), Qt::MatchExactly);
        // A missing name is recorded as a failure and the dialog is rejected, so the import ends
        // there. An ASSERT macro cannot stand here, because it returns void and this function
        // returns an int.
        if (found.isEmpty()) {
            ADD_FAILURE() << name << " is not offered";
            return int(QDialog::Rejected);
        }
        files->setCurrentItem(found.front());
        Click(w, "OK");
        return w.result();
    };
}

// The path is captured by value, because the answer runs later, when the dialog opens, and the
// caller's string may be a temporary that is gone by then.
std::function<int(QDialog&)> TypePath(const std::string& path) {
    return [path](QDialog& w) {
        SetText(w, "Text1", path);
        Click(w, "OK");
        return w.result();
    };
}

// Fixture holding a fresh copy of the demo, so what one test imports does not reach the next. The
// derived Dravel fixture passes its own layout group to the constructor.
class DemoImports : public RootTest {
protected:
    explicit DemoImports(const std::string& layoutGroup = "Standard") {
        company = CopyGeneratedDemo(root, layoutGroup);
        site = company + "site1/";
        RegisterExportsCommands(table);
        RegisterConsolidationCommands(table);
        // The site's export folder is set to the root, the same folder in which the tests look for
        // their files by bare name.
        WithBook(company + "maparam.vts", [&](Book& p) {
            SetCellText(p, maparam::SiteExportFormat.Of(1), "N");
            SetCellText(p, maparam::SiteExportName.Of(1), "Demo");
            SetCellText(p, maparam::SiteExportFolder.Of(1), root.Folder());
        });
        // An empty workbook and a letter saved under a spreadsheet's name.
        Book empty;
        empty.NewBook();
        empty.WriteFile(root.File("empty.xlsx"), FileType::Excel);
        // The letter is plain text despite its .xls name. Its four tabs would put 1,250,000 in
        // column E, but on the fourth line, so as cells it would stand in E4, one row above the E5
        // where the imports start to look. It is therefore refused in the same words as the empty
        // workbook.
        std::ofstream(root.File("letter.xls")) << "Dear Sir,\r\n\r\nPlease find our budget for 2020 enclosed.\r\n"
                                                  "Total\t\t\t\t1,250,000\r\nYours faithfully\r\n";
    }

    // The name must be one that the constructor registered, as the result of Find is called
    // directly. Dialogs and messages have to be queued before this call, because the command meets
    // them while it runs.
    void Run(const std::string& item) { (*table.Find(item))(window); }

    // Writes an export of the demo into the root under `file`.
    void Export(const std::string& item, const std::string& file) {
        // The text export asks whether to continue when the site's data has failing checks, so the
        // question is queued according to the count stored in madata.vts rather than assumed.
        if (item == "mnuExportText" && CellNumberOf(site + "madata.vts", madata::ChecksFailing.sheet,
                                                   madata::ChecksFailing.row, madata::ChecksFailing.col) != 0)
            dialogs.ExpectMessageContaining({"continue with export?", "Data Validation", Buttons::YesNo,
                                             Icon::Exclamation, 1},
                                            AnswerYes);
        dialogs.ExpectModal("FindPath", TypePath(root.File(file)));
        // The composite export closes with its own wording and an empty title; the other exports
        // share one message.
        if (item == "mnuCompExport")
            dialogs.ExpectMessageContaining({"successfully exported as " + root.File(file), "", Buttons::OK,
                                             Icon::Information},
                                            AnswerOK);
        else
            dialogs.ExpectMessageContaining({"has been saved as - " + root.File(file), "File Export", Buttons::OK,
                                             Icon::Information},
                                            AnswerOK);
        Run(item);
        dialogs.Verify();
    }

    // Runs an import on `file` of the root, refused with `words`; nothing may be written.
    void ExpectRefused(const std::string& import, const std::string& file, const std::string& words) {
        // Taken after the caller has made its exports and settings, so that a difference can come
        // from the import alone.
        const auto before = Snapshot();
        const std::string path = root.File(file);
        // The imports open differently. Last year's history asks for confirmation and then offers
        // a file list, the budget goes straight to a typed path, and the remaining branch serves
        // both schedule history imports, which confirm with a question of their own.
        if (import == "mnuImportLyr") {
            dialogs.ExpectMessageContaining({"This will overwrite your last year data", "Import Last Year History",
                                             Buttons::YesNo, Icon::Critical, 2},
                                            AnswerYes);
            dialogs.ExpectModal("FindFile", PickFile(file));
        } else if (import == "mnuImportBudgets") {
            dialogs.ExpectModal("FindPath", TypePath(path));
        } else {
            dialogs.ExpectMessageContaining({"Are you sure you want to import the schedule history",
                                             "Import Schedule History", Buttons::YesNo, Icon::Critical, 2},
                                            AnswerYes);
            dialogs.ExpectModal("FindFile", PickFile(file));
        }
        // The last year import titles its refusal "Import History", while the budget and schedule
        // imports use "Import Error".
        const std::string title = import == "mnuImportLyr" ? "Import History" : "Import Error";
        // The words may be just the start of the refusal, since the message is matched by what it
        // contains. Callers use this to cover refusals that end differently.
        dialogs.ExpectMessageContaining({"The file " + path + " " + words, title, Buttons::OK, Icon::Exclamation, 1},
                                        AnswerOK);
        Run(import);
        dialogs.Verify();
        EXPECT_EQ(Snapshot(), before);
    }

    // The workbooks an import may write, byte for byte.
    std::vector<std::string> Snapshot() const {
        // Whole files are compared rather than cells, so a change outside the figures would show
        // as well.
        std::vector<std::string> bytes;
        for (const std::string& f : {site + "mahist.vts", site + "madata.vts", site + "mareport.vts",
                                     company + "madate.vts"})
            bytes.push_back(FileBytes(f));
        return bytes;
    }

    // Both folder names end in a slash, so file names are appended to them directly.
    std::string company, site;
    CommandTable table;
    Corvanel window;
};

struct Refusal {
    std::string file;   // in the root
    std::string words;  // in the refusal
};

TEST_F(DemoImports, HistoryImportRefusesWhatIsNotAHistoryFile) {
    // The exports are made before the loop because they are themselves among the files to be
    // refused.
    Export("mnuExportLyr", "LastYearExport.xlsx");
    Export("mnuExportSchedLastYear", "SchedExport.xlsx");
    // Columns E to P are the twelve months. The first two files fail for want of figures in that
    // range, while the program's own exports are recognised and refused by kind, even the export
    // of last year's history itself.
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
    // The schedule import looks further down than the history import, to row 6000 instead of 3160.
    // The schedule history export is not listed here because this import accepts it.
    const std::vector<Refusal> cases = {
        {"empty.xlsx", "holds no figures in E5:P6000 of sheet 1"},
        {"letter.xls", "holds no figures in E5:P6000 of sheet 1"},
        {"LastYearExport.xlsx", "is a history export of this program"},
    };
    // The same files are tried against both menu items, which share their question, their picker
    // and their refusals.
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
    // The current year's schedule lines live in the data sheet of madata.vts and last year's in
    // mahist.vts, so each case names the workbook and sheet to compare along with its pair of
    // commands.
    const Case cases[] = {
        {false, "mnuExportSchedCurYear", "mnuSchedHistCur", site + "madata.vts", madata::kData},
        {true, "mnuExportSchedLastYear", "mnuSchedHistLyr", site + "mahist.vts", mahist::kLastYear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.importItem);
        const std::string file = std::string(c.exportItem) + ".xlsx";
        Export(c.exportItem, file);
        // Read after the export and before the import, so it holds the figures from which the file
        // was made.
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
        // Columns 34 to 45 are AH to AS, twelve months, over rows 5 to 6000: 5,996 rows and 71,952
        // cells. The comparison is exact, with no tolerance, so the figures must pass through the
        // Excel file without rounding.
        for (int r = 5; r <= 6000; ++r)
            for (int col = 34; col <= 45; ++col) {
                // Stops at the first cell that differs, as a shifted layout could otherwise report
                // thousands of them.
                ASSERT_EQ(after.CellNumber(c.sheet, r, col), before.CellNumber(c.sheet, r, col))
                    << "row " << r << " col " << col;
            }
    }
}

TEST_F(DemoImports, BudgetImportRefusesWhatIsNotABudget) {
    Export("mnuExportBudgets", "BudgetExport.xlsx");
    Export("mnuExportSchedCurYear", "SchedExport.xlsx");
    struct Case {
        bool standAlone;
        Refusal refusal;
    };
    // The setting decides which check comes first. A stand-alone company's import examines sheet 1
    // and names what it finds there, while the other looks for sheet 22 and refuses these four
    // files for lacking it, whatever they hold.
    const std::vector<Case> cases = {
        {true, {"empty.xlsx", "holds no figures in E5:P3160 of sheet 1"}},
        {true, {"letter.xls", "holds no figures in E5:P3160 of sheet 1"}},
        {true, {"BudgetExport.xlsx", "is a budget export of this program"}},
        {true, {"SchedExport.xlsx", "is a schedule history export of this program"}},
        {false, {"empty.xlsx", "has no sheet 22"}},
        {false, {"letter.xls", "has no sheet 22"}},
        {false, {"BudgetExport.xlsx", "has no sheet 22"}},
        {false, {"SchedExport.xlsx", "has no sheet 22"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.file + (c.standAlone ? " stand-alone" : " Pelgrave"));
        // The setting goes to disk before the snapshot and the run, because it selects the layout
        // the import expects.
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

// Every import against every export the program writes: each is refused by name, with
// nothing written, unless it is the import's own layout (the schedule history export, which
// comes back exactly: above). The pickers of the history and schedule imports list
// spreadsheets only; the budget's path is typed, so it meets the other files as well.
TEST_F(DemoImports, EveryImportRefusesTheProgramsOtherExportsByName) {
    const std::string accounts = "is an export of the accounts report";
    const std::string headings = "is a headings file";
    // An empty pelgrave means that the import for a company that is not stand-alone refuses in the
    // same words as the others. The spreadsheet flag is false for the .vts, .txt and .csv files,
    // which are tried with the typed budget path alone.
    struct Made {
        const char* item;
        std::string file;
        std::string words;      // of every refusal
        std::string pelgrave;   // of the Pelgrave budget import's refusal, when other
        bool spreadsheet = true;
    };
    fs::create_directories(root.File("Out"));
    // "holds no figures in E5:P" is cut short on purpose of matching: it fits both the history
    // range ending at P3160 and the schedule range ending at P6000. The list is not const because
    // the loop below completes the pelgrave wording of some entries.
    std::vector<Made> made = {
        {"mnuExportExcelFormatted", "Accounts.xlsx", accounts, ""},
        {"mnuExportExcelCons", "ExCons.xlsx", accounts, "has no sheet 22"},
        {"mnuExcelExportCons", "Consolidated.xlsx", accounts, ""},
        {"mnuExportCur", "Current.xlsx", "is a history export", "has no sheet 22"},
        {"mnuExportBudgets", "Budget.xlsx", "is a budget export", "has no sheet 22"},
        {"mnuExportDatabase", "Mapping.xlsx", "holds no figures in E5:P", "has no sheet 22"},
        {"mnuCompExport", "Composite.xlsx", "holds no figures in E5:P", "has no sheet 22"},
        {"mnuExportCorvanel", "Out/Demo.vts", "is a Corvanel consolidation file", "has no sheet 22", false},
        {"mnuExportHeadings", "Out/Headings.vts", headings, "has no sheet 22", false},
        {"mnuExportConsHeads", "Out/ConsHeads.vts", headings, "has no sheet 22", false},
        {"mnuExportText", "Out/Group.txt", "is the group text file", "has no sheet 22", false},
        {"mnuCompExtract", "Out/Extract.csv", "holds no figures in E5:P", "has no sheet 22", false},
    };
    for (const Made& m : made) Export(m.item, m.file);
    {
        // The Pelgrave import first looks for its sheet 22: a site printing fewer sheets, or
        // a consolidation of fewer, has none.
        for (Made& m : made) {
            // This leaves Accounts.xlsx and Consolidated.xlsx, whose number of sheets depends on
            // the company. With 21 sheets the expected refusal becomes "has no sheet 22"; with 22
            // or more the wording stays empty and the accounts refusal is expected.
            if (m.words != accounts || !m.pelgrave.empty()) continue;
            Book report;
            report.ReadFile(root.File(m.file));
            if (report.SheetCount() < 22) m.pelgrave = "has no sheet 22";
        }
    }
    for (const Made& m : made) {
        SCOPED_TRACE(m.file);
        if (m.spreadsheet) {
            ExpectRefused("mnuImportLyr", m.file, m.words);
            ExpectRefused("mnuSchedHistCur", m.file, m.words);
            ExpectRefused("mnuSchedHistLyr", m.file, m.words);
        }
        for (const bool standAlone : {true, false}) {
            SCOPED_TRACE(standAlone ? "stand-alone budget" : "Pelgrave budget");
            WithBook(company + "maparam.vts",
                     [&](Book& p) { SetCellText(p, maparam::StandAlone, standAlone ? "Y" : "N"); });
            // The condition groups as (standAlone or no separate wording). Headings.vts, for
            // example, is expected to be "is a headings file" when stand-alone and "has no sheet
            // 22" otherwise.
            ExpectRefused("mnuImportBudgets", m.file, standAlone || m.pelgrave.empty() ? m.words : m.pelgrave);
        }
    }
}

// The exports run from windows likewise: none of them is any import's layout.
TEST_F(DemoImports, EveryImportRefusesTheWindowExportsByName) {
    struct Case {
        const char* file;
        std::string words;
    };
    // Keyed by the name of the window export. The lookup below uses at(), which throws for an
    // unknown name, so a newly added window export needs its refusal words entered here.
    const std::map<std::string, std::string> words = {
        {"nominal balances", "is a nominal balances export"},
        {"weekly controls", "is a weekly controls export"},
        {"chart data", "is a chart data export"},
    };
    int count = 0;
    const WindowExport* exports = WindowExports(count);
    for (int i = 0; i < count; ++i) {
        const WindowExport& e = exports[i];
        SCOPED_TRACE(e.name);
        const std::string path = root.File(e.file);
        // The callback queues the message that confirms the save, once the path has been dealt
        // with.
        e.run(dialogs, path, [&] { e.expectSaved(dialogs, path); });
        dialogs.Verify();
        // Without the file, the imports below would be tested on a missing file instead of on its
        // layout.
        ASSERT_TRUE(fs::exists(path));
        const std::string& said = words.at(e.name);
        ExpectRefused("mnuImportLyr", e.file, said);
        ExpectRefused("mnuSchedHistCur", e.file, said);
        ExpectRefused("mnuSchedHistLyr", e.file, said);
        for (const bool standAlone : {true, false}) {
            SCOPED_TRACE(standAlone ? "stand-alone budget" : "Pelgrave budget");
            WithBook(company + "maparam.vts",
                     [&](Book& p) { SetCellText(p, maparam::StandAlone, standAlone ? "Y" : "N"); });
            ExpectRefused("mnuImportBudgets", e.file, standAlone ? said : "has no sheet 22");
        }
    }
}

// A history file from a writer that names its package parts from the root (openpyxl):
// every figure arrives, as from the same file with relative names.
TEST_F(DemoImports, AHistoryFileWithAbsolutePartNamesImportsExactly) {
    std::map<std::pair<int, int>, double> figures;
    std::string rows;
    // Rows 5 and 3160 are the two ends of the import's range, with others between them. They run
    // in ascending order, as the rows of a sheet's XML should.
    for (int r : {5, 6, 133, 1500, 3160}) {
        rows += "<row r=\"" + std::to_string(r) + "\">";
        for (int c = mahist::kFirstMonthCol; c <= mahist::kLastMonthCol; ++c) {
            // Gives each cell a value of its own, with negatives among them: row 5, column 5
            // becomes 500 + 5 + 0.25 - 1000 = -494.75, and row 6, column 5 becomes 605.25. A
            // quarter is exact in binary, so the figures can be compared for equality below.
            const double v = r * 100 + c + 0.25 - (r % 2 ? 1000 : 0);
            figures[{r, c}] = v;
            // The column letter is counted from A, so 5 gives E and 16 gives P. This works for
            // single letters, which is enough for the month columns.
            rows += "<c r=\"" + std::string(1, char('A' + c - 1)) + std::to_string(r) + "\"><v>" + NumberToText(v) +
                    "</v></c>";
        }
        rows += "</row>";
    }
    WriteMinimalXlsx(root.File("openpyxl.xlsx"), rows, true);
    dialogs.ExpectMessageContaining({"This will overwrite your last year data", "Import Last Year History",
                                     Buttons::YesNo, Icon::Critical, 2},
                                    AnswerYes);
    dialogs.ExpectModal("FindFile", PickFile("openpyxl.xlsx"));
    dialogs.ExpectMessageContaining({"Last Year History has been successfully imported", "Import History",
                                     Buttons::OK, Icon::Information, 1},
                                    AnswerOK);
    Run("mnuImportLyr");
    dialogs.Verify();
    Book hist;
    hist.ReadFile(site + "mahist.vts");
    // Covers the whole range and not just the five rows written. Row 7, say, is absent from the
    // file and must read 0, so figures already in last year's sheet may not linger.
    for (int r = mahist::kFirstRow; r <= mahist::kLastMaRow; ++r)
        for (int c = mahist::kFirstMonthCol; c <= mahist::kLastMonthCol; ++c) {
            const auto it = figures.find({r, c});
            ASSERT_EQ(hist.CellNumber(mahist::kLastYear, r, c), it == figures.end() ? 0 : it->second)
                << "row " << r << " col " << c;
        }
}

// A Dravel company made in a Dravel installation, set up stand-alone, imports the budget
// of an ordinary one-sheet spreadsheet (a title, figures by MA row, some typed as text with
// thousands separators); the user is told that the period values such a file lacks stay
// as they were.
class DravelDemoImports : public DemoImports {
protected:
    DravelDemoImports() : DemoImports("Dravel") {}
};

TEST_F(DravelDemoImports, AnOrdinaryExcelBudgetIsImported) {
    // Makes sure that the session took the Dravel layout from the installation, since the message
    // about period values below belongs to that layout.
    ASSERT_EQ(Session().LayoutGroup, Layout::Dravel);
    WithBook(company + "maparam.vts", [](Book& p) { SetCellText(p, maparam::StandAlone, "Y"); });
    Book budget;
    budget.SetCellText(1, 1, 1, "Budget for the year");
    for (int m = 1; m <= 12; ++m) {
        budget.SetCellNumber(1, 5, 4 + m, 1000 + m);
        // Month 3 is typed as "1,250.53" and month 10 as "1,250.50", so the import has to read
        // text with a thousands separator and two decimals.
        budget.SetCellText(1, 2290, 4 + m, "1,250.5" + std::to_string(m % 10));
    }
    const std::string path = root.File("Our budget.xlsx");
    budget.WriteFile(path, FileType::Excel);
    const std::string date = FileBytes(company + "madate.vts");

    dialogs.ExpectModal("FindPath", TypePath(path));
    // Two messages follow a successful import here: first the note that the file has no period
    // values, matched in full, then the reminder to rebuild the system.
    dialogs.ExpectMessage({"The file " + path +
                               " holds no Dravel budget period values (sheet 22, J2950:U2950): the period values "
                               "in madate.vts are unchanged",
                           "Import Budgets", Buttons::OK, Icon::Information, 1},
                          AnswerOK);
    dialogs.ExpectMessageContaining({"You must take the [Rebuild System] option", "Import Budgets", Buttons::OK,
                                     Icon::Information, 1},
                                    AnswerOK);
    Run("mnuImportBudgets");
    dialogs.Verify();
    Book hist;
    hist.ReadFile(site + "mahist.vts");
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(CellNumber(hist, mahist::Month(mahist::kBudget, 5, m)), 1000 + m) << m;
        // The expected sum, such as 1250.5 + 0.03, may differ from the parsed decimal in its last
        // bits, hence the comparison with a small tolerance. The whole numbers of row 5 need none.
        EXPECT_DOUBLE_EQ(CellNumber(hist, mahist::Month(mahist::kBudget, 2290, m)), 1250.5 + (m % 10) / 100.0) << m;
    }
    // Holds the import to its own message, which says that the period values in madate.vts are
    // unchanged.
    EXPECT_EQ(FileBytes(company + "madate.vts"), date);
}

}  // namespace
}  // namespace corvanel::test
