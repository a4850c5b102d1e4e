// matext.vts: one line per MA row and per SH row of the site's data sheet. Account lines
// take the line text and its second text, the MA code, the cumulative total, the month's
// value and budget; schedule lines a blank and the line text, the SH code + 5000 and the
// cumulative total. Rows without a code are marked for dropping; a line of month values
// that carries a value but no code counts as unmapped (N11), which stops the export.
#include "templates/matext.h"

#include <string>

#include "platform/book.h"
#include "workbooks/madata.h"
#include "workbooks/matext.h"

namespace corvanel::templates {

namespace {

using namespace corvanel::matext;

std::string D(const char* col, int row) { return std::string("Data!") + col + std::to_string(row); }
std::string L(const char* col, int row) { return col + std::to_string(row); }

}  // namespace

void BuildMatext(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(2);
    b.SetSheetName(kLayout, "Lines");
    b.SetSheetName(kData, "Data");
    const int s = kLayout;
    const char* heads[] = {"SITE NO", "MONTH", "DEPT", "DESCRIPTION", "CODE", "TOTAL",
                           "MONTH", "UNMAPPED", "BUDGET", "VARIANCE", "TYPE", "ACTION"};
    for (int c = 1; c <= col::Mark; ++c) b.SetCellText(s, 1, c, heads[c - 1]);
    b.SetCellText(s, 1, 13, "First line");
    b.SetCellNumber(s, FirstLineRow.row, FirstLineRow.col, kFirstLine);
    b.SetCellText(s, 4, 13, "Last line");
    b.SetCellNumber(s, LastLineRow.row, LastLineRow.col, kLastLine);
    b.SetCellText(s, 10, 13, "Unmapped codes");
    b.SetCellFormula(s, UnmappedCount.row, UnmappedCount.col,
                     "SUM(" + L("H", kFirstLine) + ":" + L("H", kLastLine) + ")");

    // The data sheet's columns: madata column c in column c + 1 (B text, C second text, E kind
    // "M", O total, P last month's total, T budget; AB SH text, AD SH code, AG SH total), the
    // MA code in A. N() reads a text or an empty cell as 0.
    for (int m = kFirstMaRow; m <= kLastMaRow; ++m) {
        const int r = MaLineRow(m);
        const std::string e = L("E", r), f = L("F", r), g = L("G", r);
        b.SetCellFormula(s, r, col::Text, D("B", m) + "&\" \"&" + D("C", m));
        b.SetCellFormula(s, r, col::Code, "N(" + D("A", m) + ")");
        b.SetCellFormula(s, r, col::Total, "N(" + D("O", m) + ")");
        b.SetCellFormula(s, r, col::Keep, "N(" + D("O", m) + ")-N(" + D("P", m) + ")");
        b.SetCellFormula(s, r, col::Unmapped,
                         "IF(AND(" + D("E", m) + "=\"M\"," + e + "=0,OR(" + f + "<>0," + g + "<>0)),1,0)");
        b.SetCellFormula(s, r, col::Budget, "N(" + D("T", m) + ")");
        b.SetCellFormula(s, r, col::Variance, g + "-" + L("I", r));
        b.SetCellText(s, r, col::Kind, "A");
        b.SetCellFormula(s, r, col::Mark, "IF(" + e + "=0,\"DELETE\",\"\")");
    }
    for (int sh = kFirstShRow; sh <= kLastShRow; ++sh) {
        const int r = ShLineRow(sh);
        const std::string e = L("E", r);
        b.SetCellFormula(s, r, col::Text, "\" \"&" + D("AB", sh));
        b.SetCellFormula(s, r, col::Code, "IF(N(" + D("AD", sh) + ")=0,0,N(" + D("AD", sh) + ")+5000)");
        b.SetCellFormula(s, r, col::Total, "N(" + D("AG", sh) + ")");
        b.SetCellFormula(s, r, col::Keep, "N(" + D("AG", sh) + ")");
        b.SetCellNumber(s, r, col::Unmapped, 0);
        b.SetCellNumber(s, r, col::Budget, 0);
        b.SetCellFormula(s, r, col::Variance, L("G", r) + "-" + L("I", r));
        b.SetCellText(s, r, col::Kind, "S");
        b.SetCellFormula(s, r, col::Mark, "IF(" + e + "=0,\"DELETE\",\"\")");
    }
    b.SetAutoRecalc(true);
    b.Recalc();
    b.SetActiveSheet(kLayout);
    b.SetSelection(1, 1, 1, 1);
}

}  // namespace corvanel::templates
