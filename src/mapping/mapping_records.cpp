/*
 * Supplies the steps from which the imports and amendments build the records block, working on
 * whichever Book the caller passes. Order matters in a full replacement: Take runs while the old
 * codes are still there, AppendSourceRows is called with the row where the previous call stopped,
 * FinishRecords then sets the count and formulas, PrefixSiteNumber completes the codes where
 * needed, and Restore looks up the completed codes. LastMonthEndByCode is the one type that
 * carries data from one step to a later one. The block's size is checked before rows are appended,
 * so an oversized source sheet adds nothing.
 */
#include "mapping/mapping_records.h"

#include <algorithm>

#include "platform/book.h"
#include "platform/value.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"

namespace corvanel::mapping {

namespace {
using madbase::kFirstRecordRow, madbase::kLastRecordRow, madbase::kRecords;
namespace rec = madbase::rec;
// The record columns copied from the template row: L:M from U2:V2.
constexpr int kFormulaCol1 = rec::BalanceToDate, kFormulaCol2 = rec::Check;
// The template block begins with the column for Balance, so a record column's template lies as far
// from the block's start as the column lies from Balance.
constexpr int kTemplateCol1 = madbase::kRecordTemplateCol + (kFormulaCol1 - rec::Balance);

// A cell can hold a value whose text is empty, such as a formula giving an empty text; that counts
// as no code too.
bool HasCode(const Book& src, int sheet, int row, int col) {
    const Value v = src.CellValue(sheet, row, col);
    return !v.IsEmpty() && !ValueToText(v).empty();
}
}  // namespace

int DeptTableFirstRow(std::string_view systemCode) {
    return dealer::RegisteredMapping(systemCode) ? maparam::kFirstMatrixDepartmentRow
                                                 : maparam::kFirstImportDepartmentRow;
}

// Both tables have the same number of rows: 200 + 100 - 1 = 299 and 300 + 100 - 1 = 399.
int DeptTableLastRow(std::string_view systemCode) {
    return DeptTableFirstRow(systemCode) + maparam::kImportDepartmentRows - 1;
}

TooManyRecords::TooManyRecords() : std::runtime_error(TooManyRecordsText()) {}

std::string TooManyRecordsText() {
    return "The mapping would need more than " + std::to_string(kMaxRecords) +
           " nominal records, which is more than the database can hold - nothing has been "
           "changed";
}

void PutValue(Book& dst, int dstSheet, int dstRow, int dstCol, const Book& src, int srcSheet,
              int srcRow, int srcCol) {
    const Value v = src.CellValue(srcSheet, srcRow, srcCol);
    switch (v.kind) {
    // The target is cleared, not skipped, so an older value there cannot survive beside the new
    // record's data.
    case ValueKind::Empty: dst.ClearCell(dstSheet, dstRow, dstCol); break;
    case ValueKind::Number: dst.SetCellNumber(dstSheet, dstRow, dstCol, v.number); break;
    case ValueKind::Text: dst.SetCellText(dstSheet, dstRow, dstCol, v.text); break;
    default: dst.SetCellText(dstSheet, dstRow, dstCol, ValueToText(v)); break;
    }
}

int AppendSourceRows(Book& db, int nextRow, const Book& src, int srcSheet, int firstRow,
                     int lastRow) {
    // Limits the loops to rows the sheet has. If that leaves no rows, both loops are skipped and
    // nextRow comes back unchanged.
    lastRow = std::min(lastRow, src.LastRow(srcSheet));
    int rows = 0;
    for (int r = firstRow; r <= lastRow; ++r)
        if (HasCode(src, srcSheet, r, 1)) ++rows;
    // The last row is 16384. With nextRow 16380, five rows end exactly there and fit; six would
    // end at 16385 and throw. The counting pass and the copying pass must use the same HasCode
    // test, or this check would not cover what is written.
    if (nextRow + rows - 1 > kLastRecordRow) throw TooManyRecords();
    for (int r = firstRow; r <= lastRow; ++r) {
        if (!HasCode(src, srcSheet, r, 1)) continue;
        for (int c = 0; c < 5; ++c)
            PutValue(db, kRecords, nextRow, rec::Code + c, src, srcSheet, r, 1 + c);
        ++nextRow;
    }
    return nextRow;
}

int CountRecords(const Book& db) {
    int count = 0;
    // Gaps do not end the count, so count + 4 is the last record's row only while the records have
    // no blank rows between them.
    const int last = std::min(db.LastRow(kRecords), kLastRecordRow);
    for (int r = kFirstRecordRow; r <= last; ++r)
        if (!db.CellIsEmpty(kRecords, r, rec::Code)) ++count;
    return count;
}

// With count 0 the target range would end at row 4, above the first record row, hence the test
// before the copy.
void FinishRecords(Book& db, int count) {
    SetCellNumber(db, madbase::RecordCount, count);
    // Only record rows carry the formulas: below the last record the columns stay empty.
    if (count > 0)
        db.CopyRangeFrom(kRecords, kFirstRecordRow, kFormulaCol1, kFirstRecordRow + count - 1,
                         kFormulaCol2, db, kRecords, madbase::kRecordTemplateRow, kTemplateCol1,
                         madbase::kRecordTemplateRow, kTemplateCol1 + 1);
}

// Not repeatable: site 2 turns "0100" into "20100", and a second run over the same row would give
// "220100". Callers must pass only rows still without the prefix.
void PrefixSiteNumber(Book& db, int first, int last, int siteNumber) {
    const std::string digits = std::to_string(siteNumber);
    for (int r = first; r <= last; ++r)
        db.SetCellText(kRecords, r, rec::Code, digits + db.CellText(kRecords, r, rec::Code));
}

int SheetNamed(const Book& book, std::string_view name) {
    for (int s = 1; s <= book.SheetCount(); ++s)
        if (book.SheetName(s) == name) return s;
    return 0;
}

void Reload(Book& book, const std::string& path) {
    try {
        book.ReadFile(path);
    } catch (...) {
        // Catches everything because it runs while a failure or cancel is being handled. An empty
        // book replaces the half-changed one, which could otherwise be taken for the file's
        // content.
        book.NewBook();
    }
    book.SetAutoRecalc(true);
}

std::string FirstChars(std::string_view text, int n) {
    std::size_t end = 0;
    for (int i = 0; i < n && end < text.size(); ++i) {
        // Takes the lead byte, then the continuation bytes (top bits 10) that belong to it, so no
        // character is cut in half. For "5é7" and n = 2 the result is three bytes, "5é".
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

void LastMonthEndByCode::Take(Book& db) {
    byCode_.clear();
    const int last = std::min(db.LastRow(kRecords), kLastRecordRow);
    for (int r = kFirstRecordRow; r <= last; ++r) {
        const Value v = db.CellValue(kRecords, r, rec::LastMonthEnd);
        if (!v.IsNumber()) continue;
        const std::string code = db.CellText(kRecords, r, rec::Code);
        if (!code.empty()) byCode_.try_emplace(code, v.number);  // the first of duplicates
    }
    // ClearRange has no sheet argument and works on the active sheet, so the records sheet must be
    // made active first.
    db.SetActiveSheet(kRecords);
    db.ClearRange(kFirstRecordRow, rec::LastMonthEnd, kLastRecordRow, rec::LastMonthEnd,
                  ClearKind::Contents);
}

void LastMonthEndByCode::Restore(Book& db, int count) const {
    if (byCode_.empty()) return;
    // A code without a remembered value keeps the empty column P that Take left. If the new
    // records repeat a code, each of them receives the same value.
    for (int r = kFirstRecordRow; r < kFirstRecordRow + count; ++r) {
        auto it = byCode_.find(db.CellText(kRecords, r, rec::Code));
        if (it != byCode_.end()) db.SetCellNumber(kRecords, r, rec::LastMonthEnd, it->second);
    }
}

void SaveRegisteredFile(Book& maParam, const std::string& fileName) {
    const SessionState& s = Session();
    SetCellText(maParam, maparam::SiteMapFile.Of(s.SiteNumber), fileName);
    // The whole book is written, so other changes held in maParam, such as department names
    // refreshed by a matrix import, reach the disk here too. Recalculating first keeps the stored
    // formula results in step with them.
    maParam.Recalc();
    maParam.WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
}

}  // namespace corvanel::mapping
