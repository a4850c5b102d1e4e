#pragma once
// The two department chart windows that View Charts opens after the build: ChartSelect
// ("Chart Selection") shows a chosen department's chart in the Chart window; ChartPrint
// ("Print Charts") prints one department's chart, or every used department's, in a chosen
// type.
#include <QDialog>

#include <memory>

#include "platform/book.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace corvanel {

class Chart;

class ChartSelect : public QDialog {
    Q_OBJECT
public:
    explicit ChartSelect(QWidget* parent = nullptr);
    // Reads maparam.vts, lists the site's departments and picks the first.
    void Load();

    Book Param;
    QLabel* Label1 = nullptr;
    QListWidget* Depts = nullptr;
    QRadioButton* Option1 = nullptr;  // "Department Profit v Budget"
    QRadioButton* Option2 = nullptr;  // "Units Sold v Budget"
    QRadioButton* Option4 = nullptr;  // "Working Capital v Budget"
    QRadioButton* Option5 = nullptr;  // "Cumulative Data"
    QRadioButton* Option6 = nullptr;  // "Monthly Data"
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

private:
    void Depts_Click();
    void OK_Click();
};

class ChartPrint : public QDialog {
    Q_OBJECT
public:
    explicit ChartPrint(QWidget* parent = nullptr);
    ~ChartPrint() override;
    // Reads maparam.vts, madate.vts, mahist.vts and machart.vts, lists the site's departments
    // and picks the first.
    void Load();

    Book Param, MaDate, MaHist, MaChart;
    std::unique_ptr<Chart> VtChart1;  // hidden; its data book is MaChart
    QLabel* Label1 = nullptr;
    QListWidget* Depts = nullptr;
    QCheckBox* Check1 = nullptr;      // "Print all departments"
    QRadioButton* Option1 = nullptr;  // "Cumulative Data"
    QRadioButton* Option2 = nullptr;  // "Monthly Data"
    QRadioButton* Option3 = nullptr;  // "Values (£)"
    QRadioButton* Option4 = nullptr;  // "Units/Hours"
    QRadioButton* Option6 = nullptr;  // "2D-Bar Chart"
    QRadioButton* Option7 = nullptr;  // "3D-Bar Chart"
    QRadioButton* Option5 = nullptr;  // "Line Chart"
    QRadioButton* Option8 = nullptr;  // "3D-Line Chart"
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

private:
    void Check1_Click();
    void Depts_Click();
    void OK_Click();
    // Prints department d under the name; the PDF file written, or "" for a real printer.
    std::string PrintDepartment(int d, const std::string& name);
};

}  // namespace corvanel
