#pragma once
// ChartDataWindow: the "Process Chart Data" window. The user picks a chart profile and monthly or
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

// Where the window was opened from: the Trends menu (no profile picked) or the chart profile
// editor, which hands over the profile at ListChoice as the one picked.
enum class ChartDataOpening { Menu, ProfileEditor };

class ChartDataWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartDataWindow(ChartDataOpening opening, QWidget* parent = nullptr);
    ~ChartDataWindow() override;

    // Reads madate.vts and maparam.vts of the company and the profiles; lists the chart
    // profiles and, opened from the profile editor, picks the one at ListChoice.
    void Load();

    // Checks the choices, asks for the export path when `forExport`, builds and saves
    // maprochart.vts. False when it stopped: a refused check or a failed build (both told),
    // a cancelled path, or one that may not be written (a file of the installation, or an
    // existing file the user chose to keep).
    bool GetChartData(bool forExport);
    void reject() override;  // the close box cancels

    // maprofile.vts, the built maprochart.vts, the lines' mahist.vts in turn, madate.vts and
    // maparam.vts of the company.
    Book profiles_, chartData_, history_, dates_, params_;
    std::unique_ptr<Chart> printChart_;  // hidden; prints from chartData_
    QComboBox* profileCombo_ = nullptr;
    QRadioButton* monthlyOption_ = nullptr;
    QRadioButton* cumulativeOption_ = nullptr;
    QRadioButton* bar2dOption_ = nullptr;
    QRadioButton* bar3dOption_ = nullptr;
    QRadioButton* lineOption_ = nullptr;
    QRadioButton* line3dOption_ = nullptr;
    QPushButton* viewButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    int ProfileColumn = 0;     // the picked profile's column (its position + 3); 0 = none picked
    std::string ProfileName;

private:
    void OnProfilePicked(int index);
    void OnViewClicked();
    void OnPrintClicked();
    void OnExportClicked();
    void OnCancelClicked();
    void Refuse(const std::string& text);

    const ChartDataOpening opening_;
    std::string exportPath_;  // the file of this machine the typed export path names
};

class CommandTable;
// Trends > Chart Data... (mnuChartData): ChartDataWindow opened from the menu.
void RegisterChartDataCommands(CommandTable& table);

}  // namespace corvanel
