#pragma once
// The schedule history export: the twelve months of every SH line of the current site, for
// the current year (from madata.vts) or last year (from mahist.vts sheet 2), beside the line
// texts and SH codes, as a one-sheet Excel workbook that the schedule history import reads.
class QWidget;

namespace corvanel {
class Book;
}

namespace corvanel::exports {

struct ScheduleHistoryExportBooks {
    Book& MaParam;
    Book& MaDate;
    Book& MaData;
    Book& MaHist;
    Book& Temp;
};

// Builds the workbook in Temp from the site's files; throws when one cannot be read.
void BuildScheduleHistoryWorkbook(const ScheduleHistoryExportBooks& b, bool lastYear);

// The menu command: names the file, asks for the path, builds and writes the workbook.
void ExportScheduleHistory(const ScheduleHistoryExportBooks& b, bool lastYear,
                           QWidget* parent = nullptr);

}  // namespace corvanel::exports
