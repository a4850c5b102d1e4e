#pragma once
// The vehicle schedule records of a site (madbase.vts sheet 4): one record a row from row 5,
// E the nominal code of a vehicle department's account, F its description, G the SH code
// (empty: no schedule line), H the SH description. They give the "IR" nominal records their
// SH codes, which the mapping matrix does not carry. No widgets here: the build command and
// the code application; the window that edits the SH codes is VehicleScheduleRecordsWindow.

namespace corvanel {

class Book;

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
void ApplyVehicleScheduleCodes(Book& dbase, int lastRecordRow);

}  // namespace corvanel
