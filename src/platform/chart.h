#pragma once
// Chart: a chart control placed on a window, drawn from a range of cells of a book that the
// window holds, and printed on the program's current printer (printers.h) without a dialog.
// The windows set its type, title, data book and data range, and the print settings before
// each print; the look the user picks in its own dialog (EditChart) holds while it lives.
//
// The figures of a range: its first row names the series (its first cell is not used), its
// first column holds the categories, and each further column is one series (a column with
// neither a name nor a figure is left out). An empty or text cell is a missing figure: no
// bar, no point. Drawn with Qt Charts, which has no true
// perspective: the 3D types are drawn as shaded bars with depth and as ribbons of lines.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace corvanel {

class Book;

// ChartType numbers as the windows set them.
enum ChartTypeCode : int { kChartBar3D = 0, kChartBar2D = 1, kChartLine3D = 2, kChartLine2D = 3 };

// What a print takes from ChartPrintSettings: whether the chart fills the room inside the
// margins (true) or keeps the shape it has on the screen (false), and the four margins of
// the page in twips (1440 to the inch).
struct ChartPrintSettings {
    bool fillPage = true;
    double leftMargin = 1000, topMargin = 1000, rightMargin = 1000, bottomMargin = 1000;
};

// The look the chart dialog changes.
struct ChartLook {
    bool legend = true;
    bool labels = false;    // each figure written at its bar or point
    int theme = 0;          // Qt Charts theme number (0 light)
    bool operator==(const ChartLook&) const = default;
};

struct ChartFigures {
    std::vector<std::string> categories;
    std::vector<std::string> series;
    std::vector<std::vector<std::optional<double>>> values;  // [series][category]
};

// Reads the figures of "Sheet!A5:C17" from a book. The sheet part names a sheet of the book
// (quotes allowed); a sheet part equal to `bookName` (the data book's own name) stands for
// the book's active sheet. False, with the reason in `error`, when the text names no cells.
bool ReadChartFigures(const Book& book, std::string_view rangeText, std::string_view bookName,
                      ChartFigures& figures, std::string& error);

class Chart {
public:
    // The control on `parent`, named `name` (its objectName); `designBook` is the name of
    // the data book in force until SetChartDataBook names another.
    Chart(QWidget* parent, const std::string& name, const std::string& designBook);
    ~Chart();
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    QWidget* Widget() const;

    // The window's workbook components, by name ("machart", "data"), as the chart may take
    // its figures from them.
    void AddDataBook(const std::string& name, const Book* book);

    // ChartType: 0 3D bar, 1 2D bar, 2 3D line, 3 2D line; redrawn at once. Another number
    // keeps the type in force.
    void SetChartType(int type);
    void SetChartTitle(const std::string& title);
    // ChartDataBook: the name of one of the data books; an unknown name leaves no figures.
    void SetChartDataBook(const std::string& name);
    // ChartDataRange: "Sheet5!A5:C17"; the chart is redrawn from those cells. A range that
    // names no cells leaves the chart without figures (DataError says why).
    void SetChartDataRange(const std::string& range);
    ChartPrintSettings& PrintSettings();
    // PrintOutChart: one print of the chart as it stands. Returns the PDF file written when
    // the PDF printer printed it, "" for a real printer. Throws PrintError.
    std::string PrintOutChart();
    // EditChart: the chart's own modal dialog (through TheDialogs().ShowModal, window name
    // "EditChart"); OK applies its choices to the chart.
    void EditChart();

    // Position and size in twips, and shown or hidden.
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void SetVisible(bool visible);

    // What is in force, for the chart's own drawing and for tests.
    int ChartType() const;
    const std::string& ChartTitle() const;
    const std::string& ChartDataBook() const;
    const std::string& ChartDataRange() const;
    const ChartFigures& Figures() const;
    const std::string& DataError() const;
    const ChartLook& Look() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// PrintOutChart for a window's button: tells the user (message title `title`) where the PDF
// printer put the file, or why nothing was printed. True when printed.
bool PrintChartAndTell(Chart& chart, const std::string& title);

}  // namespace corvanel
