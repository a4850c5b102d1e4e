// madbase.vts: the nominal mapping database of a site. Four sheets: the lookup lists with
// the per-line totals, the nominal records with their control cells, the switch-code
// pairs and the vehicle schedule records. The lookup lists start as copies of the template
// headings, so a new site can map codes before its headings are first applied.
#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "templates/template_sources.h"
#include "workbooks/madbase.h"

namespace corvanel::templates {

namespace {

using cells::Formula;
using cells::Number;
using cells::Text;

using madbase::kLists;
using madbase::kRecords;
using madbase::kSwitches;
using madbase::kVehicles;
const std::string kLastRecordRow = "16384";

std::string RecordsCol(const char* col) {
    return std::string("NominalRecords!$") + col + "$5:$" + col + "$" + kLastRecordRow;
}

// F5:F3160 total column 12 of the records by MA code (column 7), P5:P6100 by SH code
// (column 8). The code is the row number itself, so the totals need no headings.
void LookupLists(Book& b) {
    const Book& head = TemplateHeadings();
    cells::CopyValues(b, kLists, 1, 1, head, 2, 1, 1, 3160, 4);
    cells::CopyValues(b, kLists, 1, 12, head, 3, 1, 1, 6100, 3);

    Text(b, kLists, "F4", "MA Total");
    const std::string balance = RecordsCol("L");
    for (int r = madbase::kFirstListRow; r <= madbase::kLastMaRow; ++r)
        SetCellFormula(b, madbase::MaTotal(r), "SUMIF(" + RecordsCol("G") + "," + std::to_string(r) + "," + balance + ")");
    Text(b, kLists, "P4", "SH Total");
    for (int r = madbase::kFirstListRow; r <= madbase::kLastShRow; ++r)
        SetCellFormula(b, madbase::ShTotal(r), "SUMIF(" + RecordsCol("H") + "," + std::to_string(r) + "," + balance + ")");

    // Composites: AI1 their number (text), AI2 the balance formula that each new composite
    // row receives in AC by a copy 6 columns left: AG2 becomes AA of the new row.
    Text(b, kLists, "AH1", "Composites");
    SetCellText(b, madbase::CompositeCount, "0");
    SetCellFormula(b, madbase::CompositeFormula, "SUMIF(" + RecordsCol("I") + ",AG2," + balance + ")");
    Text(b, kLists, "AA4", "BM Code");
    Text(b, kLists, "AB4", "Description");
    Text(b, kLists, "AC4", "Balance");
}

void NominalRecords(Book& b) {
    Text(b, kRecords, "R1", "Records");
    SetCellNumber(b, madbase::RecordCount, 0);
    // The last record row less 4: records of the mapping-workbook road leave a row empty for
    // each line they list, so a count of the codes would stop short of the last record. The
    // look-ups find the last number and the last text of a sorted run; the count keeps every
    // record of a list in any order ("A1", "~X", "B2"), whatever its codes sort as.
    SetCellFormula(b, madbase::LastRecord,
            "MAX(IFERROR(MATCH(9.99E+307,E5:E16384),0),IFERROR(MATCH(REPT(\"z\",60),E5:E16384),0),"
            "COUNTA(E5:E16384))");
    // Any formula of the book in error makes U1 read "Error": SUM passes errors on.
    SetCellFormula(b, madbase::ErrorFlag,
            "IF(ISERROR(SUM(LookupLists!$F$5:$F$3160,LookupLists!$P$5:$P$6100,"
            "LookupLists!$AC$5:$AC$16384,$L$5:$M$16384,$S$3:$S$8,$T$1)),\"Error\",\"\")");
    // Templates of record columns 10..13, copied 9 columns left onto a record's row:
    // L = balance + journal, M = 1 when the record has no MA code or one that is no number
    // (a code typed or imported as the text of a number counts as that number).
    Text(b, kRecords, "R2", "New record");
    Number(b, kRecords, "S2", 0);
    Number(b, kRecords, "T2", 0);
    Formula(b, kRecords, "U2", "S2+T2");
    Formula(b, kRecords, "V2", "IF(ISERROR(P2+0),1,IF(P2+0=0,1,0))");

    const char* labels[] = {"Unmapped total", "Balances", "Journals", "Balances to date",
                            "Checks", "Unmapped codes"};
    for (int i = 0; i < 6; ++i) b.SetCellText(kRecords, 3 + i, 18, labels[i]);
    // The unmapped list's total and count leave out the "Total" row that the unmapped-codes
    // report writes two rows below the list.
    SetCellFormula(b, madbase::UnmappedTotal, "SUMIF(A5:A16384,\"<>Total\",B5:B16384)");
    SetCellFormula(b, madbase::BalancesTotal, "SUM(J5:J16384)");
    SetCellFormula(b, madbase::JournalsTotal, "SUM(K5:K16384)");
    SetCellFormula(b, madbase::ToDateTotal, "SUM(L5:L16384)");
    SetCellFormula(b, madbase::ChecksTotal, "SUM(M5:M16384)");
    SetCellFormula(b, madbase::UnmappedCount, "COUNTA(A5:A16384)-COUNTIF(A5:A16384,\"Total\")");

    const char* headers[] = {"Unmapped Code", "Balance", "", "", "Nominal Code", "Description",
                             "MA Code", "SH Code", "BM Code", "Balance", "Journal",
                             "Balance to Date", "Check", "Month Movement", "", "Last Month End"};
    for (int c = 1; c <= 16; ++c)
        if (*headers[c - 1]) b.SetCellText(kRecords, 4, c, headers[c - 1]);
}

// Rows 7..18: pair k in row 6 + k, debit MA code in B, credit MA code in E.
void SwitchCodes(Book& b) {
    Text(b, kSwitches, "A2", "SWITCH CODES");
    Text(b, kSwitches, "A6", "Pair");
    Text(b, kSwitches, "B6", "Debit MA Code");
    Text(b, kSwitches, "E6", "Credit MA Code");
    for (int k = 1; k <= madbase::kSwitchPairs; ++k) b.SetCellNumber(kSwitches, 6 + k, 1, k);
    // Bank account and bank overdraft of the template balance sheet.
    SetCellNumber(b, madbase::SwitchDebit(1), 2300);
    SetCellNumber(b, madbase::SwitchCredit(1), 2350);
}

// B2 the number of vehicle departments, B5:B10 the account prefixes, B15 on the
// department numbers; records from row 5 in E..I.
void VehicleSchedules(Book& b) {
    Text(b, kVehicles, "A2", "Vehicle departments");
    SetCellNumber(b, madbase::VehicleDepartments, 2);
    Text(b, kVehicles, "A5", "Account prefixes");
    const int prefixes[6] = {10, 11, 12, 13, 14, 15};
    for (int i = 1; i <= 6; ++i) SetCellNumber(b, madbase::VehiclePrefix(i), prefixes[i - 1]);
    Text(b, kVehicles, "A15", "Department numbers");
    SetCellText(b, madbase::VehicleDepartment(1), "10");
    SetCellText(b, madbase::VehicleDepartment(2), "70");
    Text(b, kVehicles, "R1", "Records");
    SetCellFormula(b, madbase::VehicleRecordCount, "COUNTA(E5:E16384)");
    SetCellFormula(b, madbase::VehicleLastRow, "S1+4");
    const char* headers[] = {"Nominal Code", "Nominal Description", "SH Code", "SH Description"};
    for (int i = 0; i < 4; ++i) b.SetCellText(kVehicles, 4, 5 + i, headers[i]);
}

}  // namespace

void BuildMadbase(Book& b) {
    b.NewBook();
    b.SetAutoRecalc(false);
    b.SetSheetCount(4);
    b.SetSheetName(kLists, "LookupLists");
    b.SetSheetName(kRecords, "NominalRecords");
    b.SetSheetName(kSwitches, "SwitchCodes");
    b.SetSheetName(kVehicles, "VehicleScheduleRecords");
    LookupLists(b);
    NominalRecords(b);
    SwitchCodes(b);
    VehicleSchedules(b);
    b.SetActiveSheet(kRecords);
    b.SetActiveSheet(kLists);
    b.SetAutoRecalc(true);
    b.Recalc();
}

}  // namespace corvanel::templates
