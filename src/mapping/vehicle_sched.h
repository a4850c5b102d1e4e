#pragma once
// The vehicle schedule records of a site (madbase.vts sheet 4): one record a row from row 5,
// E the nominal code of a vehicle department's account, F its description, G the SH code
// (empty: no schedule line), H the SH description. They give the "IR" nominal records their
// SH codes, which the mapping matrix does not carry. No widgets here: the build command and
// the code application; the window that edits the SH codes is SchedData.

namespace corvanel {

class Book;

namespace vehsched {
constexpr int kSheet = 4;
constexpr int kFirstRow = 5;
constexpr int kLastRow = 16384;
// Control cells: B2 the number of vehicle departments, B5:B10 the account prefixes,
// B15 on the department numbers; S1 the record count, T1 the last record row (formulas).
constexpr int kParamCol = 2;
constexpr int kDeptCountRow = 2;
constexpr int kFirstPrefixRow = 5, kLastPrefixRow = 10;
constexpr int kFirstDeptRow = 15;
constexpr int kCountRow = 1, kCountCol = 19, kLastRowCol = 20;
// Record columns.
constexpr int kCodeCol = 5, kDescCol = 6, kShCol = 7, kShDescCol = 8, kSpareCol = 9;
// A sort moves E to P of the records together.
constexpr int kLastMovedCol = 16;
}  // namespace vehsched

// System > Create Veh Schedule Database. Regenerates the records' codes and descriptions
// from site 1's registered mapping matrix into the main window's books (maParam the
// company's maparam.vts, maDbase the site's madbase.vts, temp the matrix) and writes
// madbase.vts once. Each record keeps the SH code and description it had under its code
// before the build; records no longer generated lose theirs. Any failure is shown, and
// then nothing has been written. No exception leaves it.
void CreateVehScheduleDatabase(Book& maParam, Book& maDbase, Book& temp);

// For accounts generation, after the "IR" nominal records are built: every nominal record
// (sheet 2, rows 5 to lastRecordRow) whose code equals, as a number, the code of a vehicle
// schedule record (rows 5 to T1 of sheet 4; the first such record counts) gets that
// record's SH code as a number in column 8, or an empty cell when the record's SH code is
// empty or 0. A nominal record without such a record keeps its SH code; codes that do not
// read as numbers (an empty cell included) match nothing. Sheet 4 is only read.
void ApplyVehicleScheduleCodes(Book& madbase, int lastRecordRow);

}  // namespace corvanel
