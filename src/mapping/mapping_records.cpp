#include "mapping/mapping_records.h"

#include <algorithm>

#include "platform/book.h"
#include "platform/value.h"
#include "session/session_state.h"

namespace corvanel::mapping {

namespace {
constexpr int kCountRow = 1, kCountCol = 19;              // S1
constexpr int kTemplateRow = 2, kTemplateCol1 = 21;       // U2:V2
constexpr int kFormulaCol1 = 12, kFormulaCol2 = 13;       // L:M

bool HasCode(const Book& src, int sheet, int row, int col) {
    const Value v = src.CellValue(sheet, row, col);
    return !v.IsEmpty() && !ValueToText(v).empty();
}
}  // namespace

int DeptTableFirstRow(std::string_view systemCode) { return systemCode == "IR" ? 300 : 200; }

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
    case ValueKind::Empty: dst.ClearCell(dstSheet, dstRow, dstCol); break;
    case ValueKind::Number: dst.SetCellNumber(dstSheet, dstRow, dstCol, v.number); break;
    case ValueKind::Text: dst.SetCellText(dstSheet, dstRow, dstCol, v.text); break;
    default: dst.SetCellText(dstSheet, dstRow, dstCol, ValueToText(v)); break;
    }
}

int AppendSourceRows(Book& db, int nextRow, const Book& src, int srcSheet, int firstRow,
                     int lastRow) {
    lastRow = std::min(lastRow, src.LastRow(srcSheet));
    int rows = 0;
    for (int r = firstRow; r <= lastRow; ++r)
        if (HasCode(src, srcSheet, r, 1)) ++rows;
    if (nextRow + rows - 1 > kLastRow) throw TooManyRecords();
    for (int r = firstRow; r <= lastRow; ++r) {
        if (!HasCode(src, srcSheet, r, 1)) continue;
        for (int c = 0; c < 5; ++c)
            PutValue(db, kRecordsSheet, nextRow, kCodeCol + c, src, srcSheet, r, 1 + c);
        ++nextRow;
    }
    return nextRow;
}

int CountRecords(const Book& db) {
    int count = 0;
    const int last = std::min(db.LastRow(kRecordsSheet), kLastRow);
    for (int r = kFirstRecordRow; r <= last; ++r)
        if (!db.CellIsEmpty(kRecordsSheet, r, kCodeCol)) ++count;
    return count;
}

void FinishRecords(Book& db, int count) {
    db.SetCellNumber(kRecordsSheet, kCountRow, kCountCol, count);
    // Only record rows carry the formulas: below the last record the columns stay empty.
    if (count > 0)
        db.CopyRangeFrom(kRecordsSheet, kFirstRecordRow, kFormulaCol1, kFirstRecordRow + count - 1,
                         kFormulaCol2, db, kRecordsSheet, kTemplateRow, kTemplateCol1,
                         kTemplateRow, kTemplateCol1 + 1);
}

void PrefixSiteNumber(Book& db, int first, int last, int siteNumber) {
    const std::string digits = std::to_string(siteNumber);
    for (int r = first; r <= last; ++r)
        db.SetCellText(kRecordsSheet, r, kCodeCol, digits + db.CellText(kRecordsSheet, r, kCodeCol));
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
        book.NewBook();
    }
    book.SetAutoRecalc(true);
}

std::string FirstChars(std::string_view text, int n) {
    std::size_t end = 0;
    for (int i = 0; i < n && end < text.size(); ++i) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

void LastMonthEndByCode::Take(Book& db) {
    byCode_.clear();
    const int last = std::min(db.LastRow(kRecordsSheet), kLastRow);
    for (int r = kFirstRecordRow; r <= last; ++r) {
        const Value v = db.CellValue(kRecordsSheet, r, kLastMonthEndCol);
        if (!v.IsNumber()) continue;
        const std::string code = db.CellText(kRecordsSheet, r, kCodeCol);
        if (!code.empty()) byCode_.try_emplace(code, v.number);  // the first of duplicates
    }
    db.SetActiveSheet(kRecordsSheet);
    db.ClearRange(kFirstRecordRow, kLastMonthEndCol, kLastRow, kLastMonthEndCol,
                  ClearKind::Contents);
}

void LastMonthEndByCode::Restore(Book& db, int count) const {
    if (byCode_.empty()) return;
    for (int r = kFirstRecordRow; r < kFirstRecordRow + count; ++r) {
        auto it = byCode_.find(db.CellText(kRecordsSheet, r, kCodeCol));
        if (it != byCode_.end()) db.SetCellNumber(kRecordsSheet, r, kLastMonthEndCol, it->second);
    }
}

void SaveRegisteredFile(Book& maParam, const std::string& fileName) {
    const SessionState& s = Session();
    maParam.SetCellText(1, kRegisteredFileRow, SiteColumn(s.SiteNumber), fileName);
    maParam.Recalc();
    maParam.WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
}

}  // namespace corvanel::mapping
