// The print areas stored in the company settings template fit the report templates they
// point at, in every layout group and report style.
#include <gtest/gtest.h>

#include <string>

#include "platform/book.h"
#include "platform/print_layout.h"
#include "templates/session_templates.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

struct Layout {
    const char* group;
    int style;
    void (*build)(Book&);
    // The last printed column (AG or Z); the hiding columns start at the first marker and
    // never print.
    const mareport::Columns& cols;
};

const Layout kLayouts[] = {
    {"Standard", 1, templates::BuildMareport1, mareport::StandardColumns},
    {"Standard", 2, templates::BuildMareport2, mareport::StandardColumns},
    {"Tolverin", 0, templates::BuildMareport, mareport::OtherColumns},
    {"Dravel", 0, templates::BuildMareport, mareport::OtherColumns},
};

CellRange Area(const std::string& text) {
    std::vector<CellRange> areas;
    EXPECT_TRUE(printlayout::ParseAreas(text, areas)) << text;
    EXPECT_EQ(areas.size(), 1u) << text;
    return areas.empty() ? CellRange{} : areas[0];
}

Book ParamFor(const Layout& l) {
    Book param;
    templates::BuildMaparam(param);
    // The installed template is of the Standard group; a company of another group takes
    // its group's areas.
    if (std::string(l.group) != "Standard") {
        SetCellText(param, maparam::LayoutGroup, l.group);
        templates::ReportPrintAreas(param);
    } else {
        SetCellNumber(param, maparam::ReportStyle, l.style);
    }
    return param;
}

TEST(PrintAreas, EveryReportAndScheduleAreaCoversItsSheet) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(std::string(l.group) + " " + std::to_string(l.style));
        Book report;
        l.build(report);
        const Book param = ParamFor(l);
        for (int sheet = 1; sheet <= mareport::kSheets; ++sheet) {
            SCOPED_TRACE("sheet " + std::to_string(sheet));
            const bool reportSheet = sheet <= mareport::kReportSheets;
            const workbooks::Cell stored = reportSheet ? maparam::DepartmentTable.PrintArea(sheet)
                                                  : maparam::ScheduleTable.PrintArea(sheet - mareport::kReportSheets);
            const std::string text = CellText(param, stored);
            const CellRange area = Area(text);
            EXPECT_EQ(area.row1, 1);
            EXPECT_EQ(area.col1, 1);
            if (reportSheet) {
                EXPECT_EQ(area.col2, l.cols.lastPrinted) << text;
            }
            // Every cell holding something left of the hiding columns lies in the area.
            // Schedule sheets: their markers start at the tall-row column AF.
            const int lastCol = reportSheet ? l.cols.marker1 - 1 : mareport::OtherColumns.tall - 1;
            int lastRow = 0, lastUsedCol = 0;
            for (int r = 1; r <= report.LastRow(sheet); ++r)
                for (int c = 1; c <= lastCol; ++c)
                    if (!report.CellIsEmpty(sheet, r, c) && !report.CellText(sheet, r, c).empty()) {
                        lastRow = std::max(lastRow, r);
                        lastUsedCol = std::max(lastUsedCol, c);
                    }
            EXPECT_GE(area.row2, lastRow) << text;
            EXPECT_GE(area.col2, lastUsedCol) << text;
            // ... and few empty rows follow (the road map keeps its one fixed page).
            EXPECT_LE(area.row2, lastRow + (sheet == mareport::roadmap::kSheet ? 20 : 5)) << text;
        }
    }
}

// After the summary-code print has hidden (and on the Standard styles removed) columns,
// its area holds the code caption and every code, in columns left visible.
TEST(PrintAreas, SummaryCodeAreasHoldTheCodes) {
    for (const Layout& l : kLayouts) {
        if (std::string(l.group) == "Dravel") continue;  // its print hides the code columns
        SCOPED_TRACE(std::string(l.group) + " " + std::to_string(l.style));
        Book report;
        l.build(report);
        const Book param = ParamFor(l);
        for (int i = 1; i <= 3; ++i) {
            const int sheet = mareport::SummarySheet(i);
            report.SetActiveSheet(sheet);
            if (l.style) {
                const mareport::Columns& c = l.cols;
                report.SetColsHidden(1, c.text - 1, true);
                report.DeleteRange(1, c.tall, mareport::kLastRow, c.tall, ShiftDirection::Columns);
                report.DeleteRange(1, c.ytdActual, mareport::kLastRow, c.marker2, ShiftDirection::Columns);
            } else {
                for (const mareport::ColumnRange& range : mareport::kOtherCodeHidden)
                    report.SetColsHidden(range.first, range.last, true);
            }
            const CellRange area = Area(CellText(param, maparam::DepartmentTable.SummaryArea(sheet)));
            int codes = 0;
            bool caption = false;
            for (int r = 1; r <= report.LastRow(sheet); ++r)
                for (int c = 1; c <= report.LastCol(sheet); ++c) {
                    const std::string t = report.CellText(sheet, r, c);
                    const bool code = t.size() >= 2 && t.size() <= 3 && (t[0] == 'S' || t[0] == 'C' || t[0] == 'E') &&
                                      std::isdigit(static_cast<unsigned char>(t[1]));
                    if (!code && t != "Summary Code") continue;
                    caption = caption || t == "Summary Code";
                    codes += code;
                    EXPECT_FALSE(report.ColHidden(c)) << t;
                    EXPECT_TRUE(r >= area.row1 && r <= area.row2 && c >= area.col1 && c <= area.col2)
                        << t << " at " << r << "," << c;
                }
            EXPECT_TRUE(caption);
            EXPECT_EQ(codes, 41);
        }
    }
}

}  // namespace
}  // namespace corvanel::test
