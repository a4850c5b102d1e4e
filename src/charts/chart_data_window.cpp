#include "charts/chart_data_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <stdexcept>

#include "charts/chart_data.h"
#include "charts/chart_window.h"
#include "platform/chart.h"
#include "platform/dialogs.h"
#include "session/ask.h"
#include "session/command_table.h"
#include "session/find_path.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "session/export_path.h"
#include "workbooks/maparam.h"
#include "workbooks/maprochart.h"
#include "workbooks/maprofile.h"

namespace corvanel {

namespace {

constexpr const char* kCaption = "Process Chart Data";
constexpr double kPrintSetting = 1000.0;
// The chart sheet's block that the export freezes as values: A1:GR5000.
constexpr int kExportRows = 5000, kExportCols = 200;

QRadioButton* Option(const char* name, const char* caption) {
    auto* o = new QRadioButton(caption);
    o->setObjectName(name);
    return o;
}

QGroupBox* Frame(QWidget* parent, const char* caption, std::initializer_list<QRadioButton*> options) {
    auto* frame = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(frame);
    for (QRadioButton* o : options) {
        o->setParent(frame);
        layout->addWidget(o);
    }
    return frame;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

struct WaitPointer {
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

GetData::GetData(QWidget* parent) : QDialog(parent) {
    setObjectName("GetData");
    setWindowTitle(kCaption);
    auto* label = new QLabel("Select Profile to Use", this);
    Combo3 = new QComboBox(this);
    Combo3->setObjectName("Combo3");
    Combo3->setEditable(true);
    Option1 = Option("Option1", "Monthly");
    Option2 = Option("Option2", "Cumulative");
    Option3 = Option("Option3", "2D-Bar Chart");
    Option4 = Option("Option4", "3D-Bar Chart");
    Option5 = Option("Option5", "Line Chart");
    Option6 = Option("Option6", "3D-Line chart");
    QGroupBox* kind = Frame(this, "Type of Data:", {Option1, Option2});
    QGroupBox* type = Frame(this, "Select Chart Type for Printing", {Option3, Option4, Option5, Option6});
    ViewChart = Button(this, "ViewChart", "View");
    Export = Button(this, "Export", "Export");
    PrintChart = Button(this, "PrintChart", "Print");
    Cancel = Button(this, "Cancel", "Cancel");
    VtChart2 = std::make_unique<Chart>(this, "VtChart2", "machart");
    VtChart2->AddDataBook("data", &Data);
    VtChart2->SetWidth(13095);
    VtChart2->SetHeight(7095);
    VtChart2->SetVisible(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 4);
    grid->addWidget(Combo3, 1, 0, 1, 4);
    grid->addWidget(kind, 2, 0, 1, 2);
    grid->addWidget(type, 2, 2, 1, 2);
    grid->addWidget(ViewChart, 3, 0);
    grid->addWidget(Export, 3, 1);
    grid->addWidget(PrintChart, 3, 2);
    grid->addWidget(Cancel, 3, 3);

    connect(Combo3, &QComboBox::currentIndexChanged, this, &GetData::Combo3_Click);
    connect(ViewChart, &QPushButton::clicked, this, &GetData::ViewChart_Click);
    connect(Export, &QPushButton::clicked, this, &GetData::Export_Click);
    connect(PrintChart, &QPushButton::clicked, this, &GetData::PrintChart_Click);
    connect(Cancel, &QPushButton::clicked, this, &GetData::Cancel_Click);
    SetPickerFrame(*this, 6200, 3800);
}

GetData::~GetData() = default;

void GetData::Load() {
    const SessionState& s = Session();
    Temp.ReadFile(s.CompanyFolder + "madate.vts");
    Param.ReadFile(s.CompanyFolder + "maparam.vts");
    Profile.ReadFile(s.RootFolder + "maprofile.vts");
    const int count = static_cast<int>(CellNumber(Profile, maprofile::ProfileCount(maprofile::kChartSheet)));
    {
        const QSignalBlocker filling(Combo3);  // filling the list picks nothing
        for (int p = 1; p <= count && p <= maprofile::kMaxProfiles; ++p)
            Combo3->addItem(QString::fromStdString(
                CellText(Profile, maprofile::ProfileName(maprofile::kChartSheet, maprofile::ProfileColumn(p)))));
        Combo3->setCurrentIndex(-1);
    }
    if (s.FormMode == "Profiles") {
        int choice = -1;
        try {
            choice = std::stoi(s.ListChoice);
        } catch (const std::exception&) {
        }
        if (choice >= 0 && choice < Combo3->count()) Combo3->setCurrentIndex(choice);
    }
}

void GetData::Combo3_Click(int index) {
    if (index < 0) return;
    ProfileColumn = index + 3;
    ProfileName = Combo3->itemText(index).toStdString();
}

bool GetData::Refused(const std::string& text) {
    Ask(text, "Selection Error", Buttons::OK, Icon::None);
    Session().SubMode = "Abort";
    return true;
}

void GetData::GetChartData() {
    SessionState& s = Session();
    // A name typed without a pick names no profile of the list.
    if (Combo3->currentText().isEmpty() || ProfileColumn == 0) {
        Refused("You must select a profile");
        return;
    }
    if (!Option1->isChecked() && !Option2->isChecked()) {
        Refused("You must select the type of data required");
        return;
    }
    if (s.FormMode == "ExportChart") {
        DefaultExportFolder(Param);
        OfferExportName(ProfileName + " Chart Data.xlsx");
        QApplication::restoreOverrideCursor();
        FindPath picker(this);
        TheDialogs().ShowModal(picker);
        if (s.FormMode == "Abort") {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        // The one guard of every export: never a workbook of the installation, and an
        // existing file only when the user says so.
        exportPath_ = ExportTarget(s.PickedPath);
        const bool allowed = ExportPathAllowed(exportPath_, "Data Export");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!allowed) {
            s.FormMode = "Abort";
            return;
        }
    }
    try {
        BuildChartData({ProfileColumn, ProfileName, Option2->isChecked()}, Temp, Profile, Data, Hist);
    } catch (const std::exception& e) {
        TheDialogs().Message({std::string("The chart data could not be built - ") + e.what(), kCaption,
                              Buttons::OK, Icon::Exclamation, 1});
        s.SubMode = "Abort";
    }
}

void GetData::ViewChart_Click() {
    SessionState& s = Session();
    {
        WaitPointer wait;
        GetChartData();
    }
    if (s.SubMode == "Abort") {
        s.SubMode = "";
        return;
    }
    s.ChartDataKind = Option1->isChecked() ? "Monthly" : "Cumulative";
    s.FormMode = "ChartProfiles";
    ShowChartWindow();
    s.ListChoice = "0";
}

void GetData::PrintChart_Click() {
    SessionState& s = Session();
    if (Combo3->currentText().isEmpty()) {
        Refused("You must select a profile");
    } else if (!Option1->isChecked() && !Option2->isChecked()) {
        Refused("You must select the type of data required");
    } else if (!Option3->isChecked() && !Option4->isChecked() && !Option5->isChecked() &&
               !Option6->isChecked()) {
        Refused("You must select a chart type for printing");
    }
    if (s.SubMode == "Abort") {
        s.SubMode = "";
        return;
    }
    {
        WaitPointer wait;
        GetChartData();
    }
    if (s.SubMode == "Abort") {
        s.SubMode = "";
        return;
    }
    s.ChartDataKind = Option1->isChecked() ? "Monthly" : "Cumulative";
    const std::string range = CellText(Data, maprochart::ChartRange);
    const std::string caption = CellText(Data, maprochart::ChartCaption);
    VtChart2->SetChartTitle(caption + " - " + s.ChartDataKind);
    VtChart2->SetChartDataBook("data");
    VtChart2->SetChartDataRange("data!" + range);
    VtChart2->SetChartType(Option3->isChecked()   ? kChartBar2D
                           : Option4->isChecked() ? kChartBar3D
                           : Option5->isChecked() ? kChartLine2D
                                                  : kChartLine3D);
    ChartPrintSettings& p = VtChart2->PrintSettings();
    p.fillPage = true;
    p.leftMargin = p.topMargin = p.rightMargin = p.bottomMargin = kPrintSetting;
    PrintChartAndTell(*VtChart2, kCaption);
}

void GetData::Export_Click() {
    SessionState& s = Session();
    // A stopped export leaves the window in the mode it was opened in, so that the next
    // "View" does not ask for a path.
    const std::string handedIn = s.FormMode;
    s.FormMode = "ExportChart";
    {
        WaitPointer wait;
        GetChartData();
    }
    if (s.FormMode == "Abort" || s.SubMode == "Abort") {
        s.SubMode = "";
        s.FormMode = handedIn;
        return;
    }
    // The figures become plain numbers; the codes and the line sheets go.
    Data.SetActiveSheet(maprochart::kChartSheet);
    Clipboard::Instance().Clear();
    Clipboard::Wait(100);
    Data.SetSelection(1, 1, kExportRows, kExportCols);
    Data.CopySelection();
    Clipboard::Wait(100);
    Data.PasteValues();
    const workbooks::Cell code = maprochart::LineDataCode(1), reverse = maprochart::LineReverse(1);
    Data.ClearRange(1, code.col, 20, reverse.col, ClearKind::All);
    Data.DeleteSheets(2, maprochart::kSheetCount - 1);
    bool saved = true;
    try {
        Data.WriteFile(exportPath_, FileType::Excel);
    } catch (const std::exception&) {
        saved = false;
    }
    done(QDialog::Accepted);
    if (saved)
        Ask("Chart data has been exported to - " + s.PickedPath, "Data Export", Buttons::OK, Icon::Information);
    else
        TellExportFailed();
    s.FormMode = "";
}

void GetData::Cancel_Click() {
    Session().FormMode = "";
    done(QDialog::Rejected);
}

void GetData::reject() { Cancel_Click(); }

void RegisterChartDataCommands(CommandTable& table) {
    table.Add("mnuChartData", [](Corvanel&) {
        Session().FormMode = "ChartProfiles";
        GetData window;
        window.Load();
        TheDialogs().ShowModal(window);
    });
}

}  // namespace corvanel
