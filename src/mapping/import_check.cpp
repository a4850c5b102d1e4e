#include "mapping/import_check.h"

#include <algorithm>
#include <cmath>

#include "session/amounts.h"
#include "platform/book.h"
#include "platform/value.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead_layout.h"
#include "workbooks/mareport.h"
#include "workbooks/maprochart.h"
#include "workbooks/maweek.h"

namespace corvanel {

namespace {

constexpr int kTitleRows = 8, kTitleCols = 30;  // where a history export's title stands
constexpr int kReportRows = 1500;
constexpr int kCodeRows = 3160;                 // MA rows; SH rows share their numbers
constexpr int kMarkedRows = 3;                  // marked lines that make a file a report export
constexpr int kCodedRows = 50;                  // lines coded on their own rows: a data workbook's

// A report page marks the lines it may hide with "H" in its first marker column (AB, or AI
// in the Standard layout); the program's report exports carry those marks on the report
// sheets, whichever of them comes first.
int MarkedRows(const Book& b) {
    const int sheets = std::min(b.SheetCount(), mareport::kSheets);
    int marked = 0;
    for (int s = 1; s <= sheets; ++s) {
        const int last = std::min(b.LastRow(s), kReportRows);
        for (int r = 1; r <= last; ++r)
            if (b.CellText(s, r, mareport::OtherColumns.marker1) == "H" ||
                b.CellText(s, r, mareport::StandardColumns.marker1) == "H")
                ++marked;
    }
    return marked;
}

// The data workbook's layouts keep each line's code in column C on the line's own row.
int CodesOnTheirRows(const Book& b) {
    const int last = std::min(b.LastRow(1), kCodeRows);
    int codes = 0;
    for (int r = 5; r <= last; ++r) {
        const Value v = b.CellValue(1, r, 3);
        if (v.IsNumber() && v.number == r) ++codes;
    }
    return codes;
}

bool MonthCaptions(const Book& b) {
    const workbooks::Cell first = madata::MonthCaption(1);
    int captions = 0;
    for (int c = 5; c <= 16; ++c)
        if (b.CellValue(1, first.row, c).IsText()) ++captions;
    return captions == 12;
}

std::string A1(int row, int col) {
    std::string letters;
    for (int c = col; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

bool Figure(const Value& v) {
    double n = 0;
    if (v.IsNumber()) return v.number != 0;
    return v.IsText() && AmountFromText(v.text, n) && n != 0;
}

}  // namespace

std::string ProgramExportOf(const Book& b) {
    if (b.SheetCount() < 1) return {};
    if (b.CellText(1, 1, 1) == "SITE NO" && b.CellText(1, 1, 2) == "MONTH" && b.CellText(1, 1, 3) == "DEPT")
        return "the group text file";
    // The windows' exports: figures in the columns of a history or budget, but none of them.
    if (b.SheetName(1) == maweek::kExportSheetName) return "a weekly controls export";
    if (b.SheetName(1) == maprochart::kChartSheetName) return "a chart data export";
    for (int r = 1; r <= kTitleRows; ++r)
        if (b.CellText(1, r, 1) == "Nominal Code" && b.CellText(1, r, 3) == "MA Code")
            return "a nominal balances export";
    for (int r = 1; r <= kTitleRows; ++r)
        for (int c = 1; c <= kTitleCols; ++c) {
            const std::string t = b.CellText(1, r, c);
            if (t.rfind("BUDGET - ", 0) == 0 || t.rfind("REPORT FOR BUDGET - ", 0) == 0) return "a budget export";
            for (const char* prefix : {"REPORT FOR ", "CURRENT YEAR - ", "LAST YEAR - ", "PREVIOUS YEAR - "})
                if (t.rfind(prefix, 0) == 0) return "a history export";
        }
    if (mahead::IsHeadingsSheet(b)) return "a headings file (site or consolidation headings)";
    // The data workbook's sheets come before the report pages a consolidation file stacks.
    const bool codes = CodesOnTheirRows(b) >= kCodedRows;
    if (codes && b.SheetCount() >= madata::kExport) return "a Corvanel consolidation file";
    if (MarkedRows(b) >= kMarkedRows) return "an export of the accounts report (Excel accounts or consolidation file)";
    if (codes && MonthCaptions(b)) return "a schedule history export";
    return {};
}

void CheckImportFile(const Book& file, const std::string& path, const ImportLayout& l) {
    const std::string ending = " - nothing has been imported";
    const std::string what = std::string("a ") + l.kind + " file";
    if (file.SheetCount() < l.sheet)
        throw ImportRefused("The file " + path + " has no sheet " + std::to_string(l.sheet) + ", so it is not " +
                            what + ending);
    const std::string program = ProgramExportOf(file);
    // The schedule history export is that import's own layout, empty months and all.
    if (l.scheduleRows && program == "a schedule history export") return;
    if (!program.empty())
        throw ImportRefused("The file " + path + " is " + program + " of this program, not " + what + ending);
    const int last = std::min(l.row2, file.LastRow(l.sheet));
    for (int r = l.row1; r <= last; ++r)
        for (int c = l.col1; c <= l.col2; ++c)
            if (Figure(file.CellValue(l.sheet, r, c))) return;
    throw ImportRefused("The file " + path + " holds no figures in " + A1(l.row1, l.col1) + ":" + A1(l.row2, l.col2) +
                        " of sheet " + std::to_string(l.sheet) + ", so it is not " + what + ending);
}

namespace {

constexpr const char* kNothing = " - nothing has been imported";

// The program's own export of another kind than `what` is refused by its name.
void RefuseProgramExport(const Book& file, const std::string& path, const std::string& what) {
    const std::string program = ProgramExportOf(file);
    if (!program.empty())
        throw ImportRefused("The file " + path + " is " + program + " of this program, not " + what + kNothing);
}

}  // namespace

void CheckHeadingsFile(const Book& file, const std::string& path) {
    const std::string what = "a headings file";
    if (!mahead::IsHeadingsSheet(file)) {
        RefuseProgramExport(file, path, what);
        throw ImportRefused("The file " + path +
                            " holds no headings lists on its sheet 1 (departments flagged Y or N in H5:H25, "
                            "schedules numbered in L5:L34), so it is not " + what + kNothing);
    }
    if (mahead::FindBlockLayout(file) == mahead::BlockLayout::Unknown)
        throw ImportRefused("The file " + path +
                            " holds no department heading blocks where a headings file keeps them (no MA code "
                            "on the first line of department 3), so it is not " + what + kNothing);
}

bool IsMaLine(double code) {
    return code == std::floor(code) && code >= madbase::kFirstListRow && code <= madbase::kLastMaRow;
}

int CheckMappingRows(const Book& file, const std::string& path, int sheet, int firstRow, int lastRow) {
    if (file.SheetCount() < sheet)
        throw ImportRefused("The file " + path + " has no sheet " + std::to_string(sheet) +
                            ", so it is not a mapping file" + kNothing);
    const int last = std::min(lastRow, file.LastRow(sheet));
    int mapped = 0;
    for (int r = firstRow; r <= last; ++r) {
        if (file.CellIsEmpty(sheet, r, 1)) continue;
        // Text in C (a column title) and 0 (not mapped) are no MA code; any other number must be one.
        const Value ma = file.CellValue(sheet, r, 3);
        double code = 0;
        if (ma.IsNumber()) code = ma.number;
        else if (!ma.IsText() || !TextToNumber(ma.text, code)) continue;
        if (code == 0) continue;
        if (!IsMaLine(code)) RefuseNoMaLine(path, code, sheet, r, 3);
        ++mapped;
    }
    return mapped;
}

void RefuseNoMaLine(const std::string& path, double code, int sheet, int row, int col) {
    throw ImportRefused("The file " + path + " has " + NumberToText(code) + " at " + A1(row, col) + " of sheet " +
                        std::to_string(sheet) + ", which is no MA line (" + std::to_string(madbase::kFirstListRow) +
                        " to " + std::to_string(madbase::kLastMaRow) + "), so it is not a mapping file" + kNothing);
}

void RefuseUnmapped(const std::string& path, const std::string& where) {
    throw ImportRefused("The file " + path + " maps no nominal code to an MA line (" + where +
                        "), so it is not a mapping file" + kNothing);
}

void CheckMappingFile(const Book& file, const std::string& path) {
    if (file.SheetCount() < 1)
        throw ImportRefused("The file " + path + " has no sheet 1, so it is not a mapping file" + std::string(kNothing));
    RefuseProgramExport(file, path, "a mapping file");
}

}  // namespace corvanel
