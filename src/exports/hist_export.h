#pragma once
// The history year export: one year of the current site's history (or its budget) laid out
// by the report template matrend.vts and written as an Excel workbook of formatted report
// sheets, values only. The template is filled in memory and never saved.
#include <string>

class QWidget;

namespace corvanel {
class Book;
}

namespace corvanel::exports {

struct HistoryYear;
enum class HistoryYearName;

struct HistoryExportBooks {
    Book& MaDate;
    Book& MaParam;
    Book& MaReport;  // the filled template
    Book& MaHist;
    Book& MaHead;
    Book& Temp;      // the exported workbook
};

// Reads madate.vts and sets PeriodNumber, YearText (the financial year moved by the year's
// offset), HistoryYearWord, HistoryLabel and HistorySheet for the year; gives its table row.
const HistoryYear& TakeHistoryYear(Book& date, HistoryYearName name);

// Fills the template (read from the root folder into MaReport) with the year's lines and
// months and builds the exported workbook in Temp; MaParam holds maparam.vts. Reads the
// site's mahist.vts and mahead.vts. Moves the busy progress to 40 and 70. Throws on a
// workbook that cannot be read or a template without the layout's sheets.
void BuildHistoryWorkbook(const HistoryExportBooks& b, const HistoryYear& year, bool dravel);

// The menu command: names the file by the year (standard "North" + "Last.xlsx"; site-number
// form "012" + "Last-18.xlsx"), asks for the path, builds and writes the workbook.
void ExportHistory(const HistoryExportBooks& b, HistoryYearName name, QWidget* parent = nullptr);

// The footer of every exported sheet.
std::string HistoryFooter(const std::string& revision);

}  // namespace corvanel::exports
