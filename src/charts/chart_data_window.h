#pragma once
// GetData: the "Process Chart Data" window. The user picks a chart profile and monthly or
// cumulative data; "View" builds maprochart.vts and shows the chart in the Chart window,
// "Print" builds it and prints the chart in the chosen type, "Export" builds it and saves
// the chart data as an Excel workbook under a picked path.
#include <QDialog>

#include <memory>
#include <string>

#include "platform/book.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace corvanel {

class Chart;

class GetData : public QDialog {
    Q_OBJECT
public:
    explicit GetData(QWidget* parent = nullptr);
    ~GetData() override;

    // Reads madate.vts and maparam.vts of the company and the profiles; lists the chart
    // profiles and, with FormMode "Profiles", picks the one at ListChoice.
    void Load();

    // Checks the choices, asks for the export path in export mode (FormMode "ExportChart"),
    // builds and saves maprochart.vts. A refused check sets SubMode "Abort"; a cancelled path,
    // or one that may not be written (a file of the installation, or an existing file the
    // user chose to keep), leaves FormMode "Abort"; a build that fails is reported and sets
    // SubMode "Abort".
    void GetChartData();
    void reject() override;  // the close box cancels

    Book Profile, Data, Hist, Temp, Param;
    std::unique_ptr<Chart> VtChart2;  // hidden; prints from Data
    QComboBox* Combo3 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Monthly"
    QRadioButton* Option2 = nullptr;  // "Cumulative"
    QRadioButton* Option3 = nullptr;  // "2D-Bar Chart"
    QRadioButton* Option4 = nullptr;  // "3D-Bar Chart"
    QRadioButton* Option5 = nullptr;  // "Line Chart"
    QRadioButton* Option6 = nullptr;  // "3D-Line chart"
    QPushButton* ViewChart = nullptr;
    QPushButton* Export = nullptr;
    QPushButton* PrintChart = nullptr;
    QPushButton* Cancel = nullptr;

    int ProfileColumn = 0;     // the picked profile's column (its position + 3); 0 = none picked
    std::string ProfileName;

private:
    void Combo3_Click(int index);
    void ViewChart_Click();
    void PrintChart_Click();
    void Export_Click();
    void Cancel_Click();
    bool Refused(const std::string& text);

    std::string exportPath_;  // the file of this machine the typed export path names
};

class CommandTable;
// Trends > Chart Data... (mnuChartData): GetData with FormMode "ChartProfiles".
void RegisterChartDataCommands(CommandTable& table);

}  // namespace corvanel
