#pragma once
// The composites' exports as the main window runs them: the composite balances to an Excel
// workbook, and the composite extract to the customer's text file.
class QWidget;

namespace corvanel {

class Book;

// Export Balances: the path dialog offering "Composite Data.xlsx" in the site's export
// folder, then the records as values into temp, saved as an Excel workbook where the user
// said. The database is not written.
void ExportCompositeBalances(Book& maParam, Book& maDbase, Book& temp, QWidget* parent = nullptr);

// The books the extract reads (the main window's hidden ones) and temp, where it builds
// the file.
struct ExtractBooks {
    Book& maDate;
    Book& maData;
    Book& maDbase;
    Book& maParam;
    Book& temp;
};

// The composite extract: for the group Dravel first the options window, then the site's
// balances, statistics and schedule values of the current period as a text file, in the
// comma-separated layout for the customer Vesk and in the fixed layout otherwise. Only the
// extract file is written (and maparam.vts by the options window's OK).
void CompositeExtract(const ExtractBooks& books, QWidget* parent = nullptr);

}  // namespace corvanel
