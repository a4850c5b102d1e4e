#pragma once
// The nominal records block of madbase.vts (sheet 2, one record a row from row 5) as the
// mapping imports and amendments write it, and what they share: reading source cells as
// data, the record count, the formula columns, the site-number prefix and the import
// department table of maparam.vts.
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {
class Book;
}

namespace corvanel::mapping {

// Records from madbase::kFirstRecordRow to madbase::kLastRecordRow of the records sheet.
constexpr int kMaxRecords = madbase::kLastRecordRow - madbase::kFirstRecordRow + 1;  // 16380

// The site's registered mapping file := fileName in maparam (in memory), recalculated and
// written over the company's maparam.vts.
void SaveRegisteredFile(Book& maParam, const std::string& fileName);
// Rows of the import department table for a system code: "I" 200-299, "IR" 300-399.
int DeptTableFirstRow(std::string_view systemCode);
int DeptTableLastRow(std::string_view systemCode);

// More records than sheet 2 can hold: the command stops before writing anything.
struct TooManyRecords : std::runtime_error {
    TooManyRecords();
};
// The message that says so, for the command's title.
std::string TooManyRecordsText();

// Copies the value of one source cell onto a target cell as data: a number stays a number,
// a text stays a text, a formula gives its stored value and is never carried over (a
// mapping file comes from outside), a boolean or error value becomes its text.
void PutValue(Book& dst, int dstSheet, int dstRow, int dstCol, const Book& src, int srcSheet,
              int srcRow, int srcCol);

// Appends the rows of a source sheet (rows firstRow..lastRow, columns A-E: code,
// description, MA, SH, BM) as records from row `nextRow` on. Rows without a code are
// left out, so the records stay without a gap whatever blank rows the source has.
// Returns the row after the last record written. Throws TooManyRecords before writing
// when they would not fit.
int AppendSourceRows(Book& db, int nextRow, const Book& src, int srcSheet, int firstRow,
                     int lastRow);

// The number of codes in column E from row 5 down: what T1 computes, without a recalc.
int CountRecords(const Book& db);

// S1 := count, and the formula columns L:M of rows 5 to count + 4 from U2:V2 (references
// adjusted row by row).
void FinishRecords(Book& db, int count);

// Rewrites column E of rows first..last as text: the site number's digits and the code.
void PrefixSiteNumber(Book& db, int first, int last, int siteNumber);

// The first sheet (in sheet order) whose name equals name exactly, case included; 0 when
// none.
int SheetNamed(const Book& book, std::string_view name);

// After an abandoned change: the book as the file has it (empty when the file cannot be
// read), recalculating on writes again.
void Reload(Book& book, const std::string& path);

// The first n characters of a UTF-8 text.
std::string FirstChars(std::string_view text, int n);

// Keeps each record's last month-end balance (column P) with its code while the records are
// replaced, so that the month movement of the next generation stays right for every code
// that is still mapped.
class LastMonthEndByCode {
public:
    // Remembers column P of the rows that hold a code, then empties column P from row 5 on
    // (sheet 2 becomes the active sheet).
    void Take(Book& db);
    // Gives each of the records in rows 5 to count + 4 the value remembered for its code.
    void Restore(Book& db, int count) const;

private:
    std::unordered_map<std::string, double> byCode_;
};

}  // namespace corvanel::mapping
