// The consolidation file's content: the data book frozen, the report template's 25 report
// sheets stacked on sheet 4 as the values they show, and the Dravel statistics row's zeros
// emptied.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "consolidation/cons_file.h"
#include "platform/book.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/madata.h"
#include "workbooks/mareport.h"

namespace corvanel {
namespace {

namespace cf = madata::cons_file;
using test::RootTest;

class ConsolidationFileTest : public RootTest {
protected:
    ConsolidationFileTest() {
        company.sites = {{"North"}, {"South"}};
        company.layoutGroup = "Tolverin";
        test::MakeTemplateCompany(root, company);
        test::EnterTemplateSite(root, company, 1);
        data.ReadFile(root.File("co1/site2/madata.vts"));
        // Figures the reports show: a month's value and a budget on a few lines.
        for (int row : {10, 20, 2300}) {
            data.SetCellNumber(madata::kData, row, madata::ma::Month, row * 12.125);
            data.SetCellNumber(madata::kData, row, madata::ma::Budget, row);
        }
    }
    // What the template's report sheet shows over the same data, worked out apart.
    void Reference(Book& reference) {
        reference.ReadFile(root.File("mareport.vts"));
        reference.BindExternal("madata.vts", &data);
        reference.Recalc();
    }
    test::TemplateCompany company;
    Book data, report;
};

TEST_F(ConsolidationFileTest, StacksEachReportSheetAsItsValuesAtItsBlock) {
    data.SetCellText(madata::kExport, 500, 1, "site's own row");
    data.SetCellText(madata::kExport, 12500, 2, "also kept");
    Book reference;
    Reference(reference);
    MakeConsolidationFile(data, report, root.File("mareport.vts"), false);
    reference.BindExternal("madata.vts", nullptr);

    int compared = 0;
    for (int i = 1; i <= cf::kReports; ++i) {
        const int top = cf::StackRow(i);
        for (int r = 1; r <= cf::kReportRows; ++r)
            for (int c = 1; c <= cf::kReportCols; ++c) {
                const std::string want = reference.CellText(i, r, c);
                const std::string got = data.CellText(madata::kExport, top + r - 1, c);
                if (want != got) {
                    ADD_FAILURE() << "report sheet " << i << " row " << r << " col " << c << ": want \""
                                  << want << "\", got \"" << got << "\"";
                    return;
                }
                EXPECT_FALSE(data.CellIsFormula(madata::kExport, top + r - 1, c));
                compared += !want.empty();
            }
    }
    EXPECT_GT(compared, 1000) << "the template's reports show next to nothing";
    // Blocks: sheet 2 from row 501, sheet 25 ends at 12499; the gaps keep the site's rows.
    EXPECT_EQ(cf::StackRow(2), 501);
    EXPECT_EQ(cf::StackRow(25) + cf::kReportRows - 1, 12499);
    EXPECT_EQ(data.CellText(madata::kExport, 500, 1), "site's own row");
    EXPECT_EQ(data.CellText(madata::kExport, 12500, 2), "also kept");
    // A figure of the data reaches the stacked reports.
    bool figureShown = false;
    for (int r = 1; r <= cf::kStackLastRow && !figureShown; ++r)
        for (int c = 1; c <= cf::kReportCols && !figureShown; ++c)
            figureShown = std::fabs(data.CellNumber(madata::kExport, r, c)) == 20 * 12.125;
    EXPECT_TRUE(figureShown);

    Book widths;
    widths.ReadFile(root.File("mareport.vts"));
    data.SetActiveSheet(madata::kExport);
    for (int c = 1; c <= cf::kReportCols; ++c) EXPECT_EQ(data.ColWidth(c), widths.ColWidth(c)) << "column " << c;
    data.SetActiveSheet(madata::kData);
}

TEST_F(ConsolidationFileTest, FreezesSheetsOneToThreeAsTheyShowAndLeavesSheetOneAtA1) {
    // Sheet 2 works its controls out from sheet 1: its values must stay those it showed.
    std::vector<std::pair<std::pair<int, int>, std::string>> shown;
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 12; ++c)
            if (data.CellIsFormula(madata::kControls, r, c)) shown.push_back({{r, c}, data.CellText(madata::kControls, r, c)});
    ASSERT_FALSE(shown.empty()) << "the data template's control sheet has no formulas to freeze";
    data.SetCellFormula(madata::kData, 6000, 50, "=A10");  // inside A1:AX6100
    data.SetCellFormula(madata::kData, 6000, 51, "=A10");  // outside: column AY
    data.SetActiveSheet(3);
    MakeConsolidationFile(data, report, root.File("mareport.vts"), false);

    for (const auto& [cell, text] : shown) {
        EXPECT_FALSE(data.CellIsFormula(madata::kControls, cell.first, cell.second));
        EXPECT_EQ(data.CellText(madata::kControls, cell.first, cell.second), text);
    }
    EXPECT_FALSE(data.CellIsFormula(madata::kData, 6000, 50));
    EXPECT_EQ(data.CellText(madata::kData, 6000, 50), data.CellText(madata::kData, 10, 1));
    EXPECT_TRUE(data.CellIsFormula(madata::kData, 6000, 51));
    EXPECT_EQ(data.ActiveSheet(), madata::kData);
    EXPECT_EQ(data.SelectionRef(), "A1");
}

TEST_F(ConsolidationFileTest, DravelEmptiesOnlyTheZerosOfItsStatisticsColumns) {
    const int row = madata::YearDaysLine.row;
    struct Case { int col; const char* entry; const char* dravel; const char* other; };
    const Case cases[] = {
        {10, "0", "", "0"},           // J: first column of the row
        {57, "0", "", "0"},           // BE: last
        {30, "12", "12", "12"},       // a figure stays
        {31, "days", "days", "days"}, // a text stays
        {9, "0", "0", "0"},           // outside the columns
        {58, "0", "0", "0"},
    };
    for (bool dravel : {true, false}) {
        Book book;
        book.ReadFile(root.File("co1/site2/madata.vts"));
        for (const Case& c : cases) book.SetCellEntry(madata::kData, row, c.col, c.entry);
        Book r;
        MakeConsolidationFile(book, r, root.File("mareport.vts"), dravel);
        for (const Case& c : cases)
            EXPECT_EQ(book.CellText(madata::kData, row, c.col), dravel ? c.dravel : c.other)
                << "column " << c.col << (dravel ? " Dravel" : " other group");
    }
}

TEST_F(ConsolidationFileTest, AnUnreadableTemplateThrowsAndNamesIt) {
    try {
        MakeConsolidationFile(data, report, root.File("missing-report.vts"), false);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("missing-report.vts"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace corvanel
