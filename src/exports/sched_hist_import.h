#pragma once
// The schedule history import: the twelve months of the SH lines (sheet 1 E5:P6000 of a
// workbook in the layout of the schedule history export) into the current site's working
// data (current year) or into last year's schedule months of its history (last year, which
// also refreshes the two last-year comparison columns of the working data); the report
// workbook is recalculated. The site's workbooks are written all or none.
class QWidget;

namespace corvanel {
class Book;
}

namespace corvanel::exports {

struct ScheduleHistoryImportBooks {
    Book& Temp;
    Book& MaData;
    Book& MaHist;
    Book& MaDate;
    Book& MaReport;
};

void ImportScheduleHistory(const ScheduleHistoryImportBooks& books, bool lastYear,
                           QWidget* parent = nullptr);

}  // namespace corvanel::exports
