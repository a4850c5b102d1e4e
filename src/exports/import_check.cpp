#include "exports/import_check.h"

#include "generate/trial_balance_layouts.h"
#include "platform/book.h"
#include "workbooks/madata.h"

namespace corvanel::exports {

namespace {

constexpr int kTitleRows = 8, kTitleCols = 30;  // where a history export's title stands
constexpr int kReportRows = 1500;
constexpr int kCodeRows = 3160;                 // MA rows; SH rows share their numbers

// A report page marks the rows it hides with "H" in a pair of columns (AB:AC, or AI:AJ in
// the Standard layout); the program's report exports carry those marks.
int MarkedRows(const Book& b) {
    const int last = std::min(b.LastRow(1), kReportRows);
    int marked = 0;
    for (int r = 1; r <= last; ++r)
        if ((b.CellText(1, r, 28) == "H" && b.CellText(1, r, 29) == "H") ||
            (b.CellText(1, r, 35) == "H" && b.CellText(1, r, 36) == "H"))
            ++marked;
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
    for (int r = 1; r <= kTitleRows; ++r)
        for (int c = 1; c <= kTitleCols; ++c) {
            const std::string t = b.CellText(1, r, c);
            if (t.rfind("BUDGET - ", 0) == 0 || t.rfind("REPORT FOR BUDGET - ", 0) == 0) return "a budget export";
            for (const char* prefix : {"REPORT FOR ", "CURRENT YEAR - ", "LAST YEAR - ", "PREVIOUS YEAR - "})
                if (t.rfind(prefix, 0) == 0) return "a history export";
        }
    if (MarkedRows(b) >= 3) return "an export of the accounts report (Excel accounts or consolidation file)";
    if (CodesOnTheirRows(b) >= 50) {
        if (b.SheetCount() >= madata::kExport) return "a Corvanel consolidation file";
        if (MonthCaptions(b)) return "a schedule history export";
    }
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

}  // namespace corvanel::exports
