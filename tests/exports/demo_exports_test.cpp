// Every export on the demo as installed and generated: the group text file's lines carry
// the site, month and department; no exported workbook holds an error cell.
#include <QDialog>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <vector>

#include "consolidation/commands.h"
#include "exports/commands.h"
#include "periodend/backup_set.h"
#include "platform/book.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "exports/window_exports.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::string>> TextLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        lines.push_back(cells);
    }
    return lines;
}

class DemoExports : public RootTest {
protected:
    explicit DemoExports(const std::string& layoutGroup = "Standard") {
        company = CopyGeneratedDemo(root, layoutGroup);
        out = root.File("Out");
        fs::create_directories(out);
        WithBook(company + "maparam.vts", [&](Book& p) {
            SetCellText(p, maparam::SiteExportFormat.Of(1), "N");
            SetCellText(p, maparam::SiteExportName.Of(1), "Demo");
            SetCellText(p, maparam::SiteId.Of(1), "123");
            SetCellText(p, maparam::SiteExportFolder.Of(1), out);
        });
        RegisterExportsCommands(table);
        RegisterConsolidationCommands(table);
    }
    std::string Site(const std::string& file) const { return company + "site1/" + file; }

    // Runs a menu command whose path dialog is answered with `path`; `after` queues what the
    // dialogs are to see once the path is confirmed.
    void RunToPath(const std::string& item, const std::string& path, const std::function<void()>& after) {
        if (item == "mnuExportText" && CellNumberOf(Site("madata.vts"), madata::ChecksFailing.sheet,
                                                   madata::ChecksFailing.row, madata::ChecksFailing.col) != 0)
            dialogs.ExpectMessageContaining({"continue with export?", "Data Validation", Buttons::YesNo,
                                             Icon::Exclamation, 1},
                                            AnswerYes);
        dialogs.ExpectModal("FindPath", [path](QDialog& p) {
            SetText(p, "Text1", path);
            Click(p, "OK");
            return p.result();
        });
        after();
        (*table.Find(item))(window);
        dialogs.Verify();
    }

    // Runs a menu command whose path dialog is answered with `file` in the output folder;
    // the closing message must say it was saved. Returns the path.
    std::string Export(const std::string& item, const std::string& file) {
        const std::string path = out + "/" + file;
        RunToPath(item, path, [&] {
            if (item == "mnuCompExport")
                dialogs.ExpectMessageContaining({"successfully exported as " + path, "", Buttons::OK,
                                                 Icon::Information},
                                                AnswerOK);
            else
                dialogs.ExpectMessageContaining({"has been saved as - " + path, "File Export", Buttons::OK,
                                                 Icon::Information},
                                                AnswerOK);
        });
        return path;
    }

    std::string company, out;
    CommandTable table;
    Corvanel window;
};

// The texts a spreadsheet shows for an error value.
const char* const kErrorTexts[] = {"#REF!", "#VALUE!", "#DIV/0!", "#NAME?", "#N/A", "#NUM!", "#NULL!", "Err:"};

// Every cell of every sheet of a written workbook holds no error and no error text; a text
// file holds no error text anywhere. A workbook holds at least minCells cells.
void ExpectNoErrorCell(const std::string& path, int minCells = 20) {
    SCOPED_TRACE(path);
    const std::string ext = fs::path(path).extension().string();
    if (ext == ".txt" || ext == ".csv") {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        const std::string text = all.str();
        ASSERT_GT(text.size(), 100u);
        for (const char* e : kErrorTexts) {
            const std::size_t at = text.find(e);
            EXPECT_EQ(at, std::string::npos) << e << " in \"" << text.substr(at == std::string::npos ? 0 : at, 60)
                                             << "\"";
        }
        return;
    }
    Book b;
    b.ReadFile(path);
    int errors = 0, cells = 0;
    std::string first;
    for (int s = 1; s <= b.SheetCount(); ++s)
        for (int r = 1; r <= b.LastRow(s); ++r)
            for (int c = 1; c <= b.LastCol(s); ++c) {
                const Value v = b.CellValue(s, r, c);
                cells += !v.IsEmpty();
                bool bad = v.IsError();
                if (v.IsText())
                    for (const char* e : kErrorTexts) bad = bad || v.text.rfind(e, 0) == 0;
                if (!bad) continue;
                if (!errors++) first = b.SheetName(s) + " row " + std::to_string(r) + " col " + std::to_string(c);
            }
    EXPECT_EQ(errors, 0) << "first at " << first;
    EXPECT_GE(cells, minCells);
}

// The group text file of the demo made in each layout group's installation.
class GroupTextDemo : public DemoExports, public ::testing::WithParamInterface<std::string> {
protected:
    GroupTextDemo() : DemoExports(GetParam()) {}
};

TEST_P(GroupTextDemo, EveryLineOfTheGroupTextFileNamesSiteMonthAndDepartment) {
    const std::string month = CellTextOf(company + "madate.vts", madate::MonthWord.sheet, madate::MonthWord.row,
                                         madate::MonthWord.col);
    const std::string caption = CellTextOf(company + "madate.vts", madate::PeriodCaption.sheet,
                                           madate::PeriodCaption.row, madate::PeriodCaption.col);
    const std::string monthText = month + " " + caption.substr(caption.size() - 2);
    const std::string path = Export("mnuExportText", "Demo.txt");
    ExpectNoErrorCell(path);
    const auto lines = TextLines(path);
    ASSERT_GT(lines.size(), 1000u);
    ASSERT_GE(lines[0].size(), 3u);
    EXPECT_EQ(lines[0][0], "SITE NO");
    int departments = 0, personnelLines = 0;
    std::string last, personnel;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const auto& l = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        ASSERT_GE(l.size(), 6u);
        EXPECT_EQ(l[0], "123");
        EXPECT_EQ(l[1], monthText);
        EXPECT_FALSE(l[2].empty()) << l[3] << " code " << l[4];
        if (l[2] != last) ++departments;
        last = l[2];
        // The personnel lines, those past the account rows the schedules overlay in the
        // standard file's working layout included, stand under one department.
        const int code = std::atoi(l[4].c_str());
        if (code >= mahead::kPersonnelRow && code <= madata::kLastMaRow) {
            if (personnel.empty()) personnel = l[2];
            EXPECT_EQ(l[2], personnel) << l[3] << " code " << l[4];
            ++personnelLines;
        }
        // Amounts in plain form with at most two decimals.
        for (std::size_t c = 5; c < l.size(); ++c) {
            const std::size_t dot = l[c].find('.');
            if (dot != std::string::npos && l[c].find_first_not_of("-0123456789.") == std::string::npos) {
                EXPECT_LE(l[c].size() - dot - 1, 2u) << l[c];
            }
        }
    }
    EXPECT_GT(departments, 5);
    EXPECT_GT(personnelLines, 0);
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupTextDemo, ::testing::Values("Standard", "Dravel", "Tolverin"));

// Every export of the menus, with a name of its kind.
const struct MenuExport {
    const char* item;
    const char* file;
    int minCells = 20;  // cells the workbook holds at least
} kMenuExports[] = {
    {"mnuExportExcelFormatted", "Accounts.xlsx"},
    {"mnuExportText", "Group.txt"},
    {"mnuExportExcelCons", "ExCons.xlsx"},
    {"mnuExportCorvanel", "Demo.vts"},
    {"mnuExportHeadings", "Headings.vts"},
    {"mnuExportConsHeads", "ConsHeads.vts"},
    {"mnuExportCur", "Current.xlsx"},
    {"mnuExportLyr", "Last.xlsx"},
    {"mnuExportPrev1", "Prev1.xlsx"},
    {"mnuExportPrev2", "Prev2.xlsx"},
    {"mnuExportBudgets", "Budget.xlsx"},
    {"mnuExportSchedCurYear", "SchedCur.xlsx"},
    {"mnuExportSchedLastYear", "SchedLyr.xlsx"},
    {"mnuExportDatabase", "Mapping.xlsx"},
    {"mnuCompExport", "Composite.xlsx", 0},  // the demo maps no composite (BM) codes
    {"mnuCompExtract", "Extract.csv"},
    {"mnuExcelExportCons", "Consolidated.xlsx"},
    {"mnuCorvanelExportCons", "Consolidated.vts"},
};

TEST_F(DemoExports, NoExportHoldsAnErrorCell) {
    for (const MenuExport& e : kMenuExports) {
        SCOPED_TRACE(e.item);
        ExpectNoErrorCell(Export(e.item, e.file), e.minCells);
    }
    int count = 0;
    const WindowExport* windows = WindowExports(count);
    for (int i = 0; i < count; ++i) {
        const WindowExport& e = windows[i];
        SCOPED_TRACE(e.name);
        const std::string path = out + "/" + e.file;
        e.run(dialogs, path, [&] { e.expectSaved(dialogs, path); });
        dialogs.Verify();
        ExpectNoErrorCell(path);
    }
}

// A file's bytes, as a hash to compare.
std::size_t Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return std::hash<std::string>{}(all.str());
}

// No export, of a menu or of a window, writes over a workbook of the installation: the
// root's, the company's, another site's, a month end's backup copy or the company's trial
// balance file. Each is refused by name and stays as it was.
TEST_F(DemoExports, NoExportWritesOverAnInstallationFile) {
    ASSERT_TRUE(MakeBakCopies(company, company + "site1/").empty());
    const std::vector<std::string> targets = {
        root.File("macomp.vts"),          company + "maparam.vts",
        company + "site2/madata.vts",     company + "site1/backup/madata.bak",
        company + "sage-trial-balance.csv",
    };
    std::vector<std::size_t> before;
    for (const std::string& t : targets) {
        ASSERT_TRUE(fs::exists(t)) << t;
        before.push_back(Bytes(t));
    }
    auto refused = [&](const std::string& path, const char* title) {
        return [this, path, title] {
            dialogs.ExpectMessage({"The file " + path +
                                       " is one of the program's own workbooks - choose another name for the export",
                                   title, Buttons::OK, Icon::Exclamation},
                                  AnswerOK);
        };
    };
    for (const std::string& t : targets) {
        SCOPED_TRACE(t);
        for (const MenuExport& e : kMenuExports) {
            SCOPED_TRACE(e.item);
            RunToPath(e.item, t, refused(t, "File Export"));
        }
        int count = 0;
        const WindowExport* windows = WindowExports(count);
        for (int i = 0; i < count; ++i) {
            const WindowExport& e = windows[i];
            SCOPED_TRACE(e.name);
            e.run(dialogs, t, refused(t, std::string(e.name) == "chart data" ? "Data Export" : "File Export"));
            dialogs.Verify();
        }
    }
    for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(Bytes(targets[i]), before[i]) << targets[i];
}

// The rows of the formatted Excel file's department and summary sheets are those the printed
// accounts show: the lines the report marks, the second page's headings of a one-page
// department, with and without 2-page printing; the marked schedules' lines likewise.
TEST_F(DemoExports, TheExcelFileHidesWhatThePrintedReportHides) {
    // The main dealership keeps no used stock: its headings leave that schedule's listed
    // lines out of use, which the New Retail and Used Retail Schedules hide.
    WithBook(Site("madata.vts"), [&](Book& d) {
        for (int r = madata::ScheduleFirstRow(4) + 5; r <= madata::ScheduleLastRow(4); ++r) {
            SetCellText(d, madata::ShCell(r, madata::sh::Text), "");
            SetCellText(d, madata::ShCell(r, madata::sh::Use), "Not Used");
        }
    });
    {  // the stored report, as every save of the data leaves it
        Book data, report;
        data.ReadFile(Site("madata.vts"));
        report.ReadFile(Site("mareport.vts"));
        report.BindExternal("madata.vts", &data);
        report.Recalc();
        report.BindExternal("madata.vts", nullptr);
        report.WriteFile(Site("mareport.vts"), FileType::Workbook);
    }
    for (const char* twoPages : {"Y", "N"}) {
        SCOPED_TRACE(std::string("2-page printing ") + twoPages);
        WithBook(company + "maparam.vts", [&](Book& p) {
            SetCellText(p, maparam::TwoPagePrinting, twoPages);
            SetCellText(p, maparam::TwoPageTable.Site(3, 1), "Y");  // New Cars on two pages
        });
        Book file;
        file.ReadFile(Export("mnuExportExcelFormatted", std::string("Accounts") + twoPages + ".xlsx"));

        printing::PrintBooks print;
        print.Param.ReadFile(company + "maparam.vts");
        printing::LoadReportOptions(print.Param);
        printing::PrepareReportBook(print);
        Book& paper = print.Report;
        int compared = 0, hidden = 0;
        for (int p = 1; p <= file.SheetCount(); ++p) {
            const std::string name = file.SheetName(p);
            const int sheet = paper.FindSheet(name);
            if (sheet < 1 || sheet > mareport::kReportSheets) continue;
            ++compared;
            file.SetActiveSheet(p);
            paper.SetActiveSheet(sheet);
            std::string differ;
            for (int r = 1; r <= 1500; ++r) {
                hidden += file.RowHidden(r);
                if (file.RowHidden(r) != paper.RowHidden(r))
                    differ += " " + std::to_string(r) + (paper.RowHidden(r) ? " hidden on paper" : " shown on paper");
            }
            EXPECT_EQ(differ, "") << name;
        }
        EXPECT_GT(compared, 8);
        EXPECT_GT(hidden, 100);
        // A one-page department leaves out its second heading; New Cars breaks there.
        file.SetActiveSheet(file.FindSheet("Administration"));
        EXPECT_TRUE(file.RowHidden(mareport::kStandardSplitRow + 2));
        const int cars = file.FindSheet("New Cars");
        ASSERT_GT(cars, 0);
        file.SetActiveSheet(cars);
        EXPECT_EQ(file.RowHidden(mareport::kStandardSplitRow + 2), std::string(twoPages) == "N");

        // The marked schedule lines, read from the site's report as the print reads them.
        Book report;
        report.ReadFile(Site("mareport.vts"));
        const int retail = file.FindSheet("Used Retail Schedule");
        ASSERT_GT(retail, 0);
        file.SetActiveSheet(retail);
        const int source = report.FindSheet("Used Retail Schedule");
        int marked = 0;
        for (int r = 1; r <= mareport::schedule::kMarkerRows; ++r) {
            const bool both = report.CellText(source, r, mareport::schedule::kMarker1) == "H" &&
                              report.CellText(source, r, mareport::schedule::kMarker2) == "H";
            marked += both;
            EXPECT_EQ(file.RowHidden(r), both) << "Used Retail Schedule row " << r;
        }
        EXPECT_GT(marked, 5);
    }
}

// The demo made in an installation of the Dravel group: its history exports read the
// installed Dravel trend template (26 report sheets), titled by the label alone in K1.
class DravelDemoExports : public DemoExports {
protected:
    DravelDemoExports() : DemoExports("Dravel") {}
};

TEST_F(DravelDemoExports, HistoryExportsUseTheInstalledDravelTrendTemplate) {
    ASSERT_EQ(Session().LayoutGroup, Layout::Dravel);
    const int year = static_cast<int>(CellNumberOf(company + "madate.vts", madate::FirstYear.sheet,
                                                   madate::FirstYear.row, madate::FirstYear.col));
    const struct {
        const char* item;
        const char* file;
        std::string label;
    } cases[] = {
        {"mnuExportLyr", "Last.xlsx", "LAST YEAR - " + std::to_string(year - 1)},
        {"mnuExportBudgets", "Budget.xlsx", "BUDGET - " + std::to_string(year)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const std::string path = Export(c.item, c.file);
        ExpectNoErrorCell(path);
        Book file;
        file.ReadFile(path);
        ASSERT_EQ(file.SheetCount(), matrend::kReportSheetsDravel);
        double figures = 0;
        for (int sheet = 1; sheet <= file.SheetCount(); ++sheet) {
            EXPECT_EQ(file.CellText(sheet, matrend::kTitleRow, matrend::kTitleColDravel), c.label) << sheet;
            for (int r = 1; r <= file.LastRow(sheet); ++r)
                for (int col = 1; col <= file.LastCol(sheet); ++col)
                    if (file.CellValue(sheet, r, col).IsNumber()) figures += std::abs(file.CellNumber(sheet, r, col));
            // Columns from S on are left out of the Dravel layout's sheets.
            EXPECT_LE(file.LastCol(sheet), 18) << sheet;
        }
        EXPECT_GT(figures, 1000) << "the demo's history reaches the report sheets";
    }
}

}  // namespace
}  // namespace corvanel::test
