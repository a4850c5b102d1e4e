/*
 * Lets the user pick a saved chart profile, has its chart workbook built, and then shows, prints
 * or exports the result. After construction Load must run before the window is shown, as it reads
 * the workbooks and fills the profile list. View, Print and Export all pass through GetChartData,
 * which checks the choices and has BuildChartData fill chartData_; they go on only when it returns
 * true. The pick travels as ProfileColumn and ProfileName, set by the combo's index signal, while
 * ListChoice, ChartDataKind and PickedPath are exchanged with other windows through Session().
 */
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
#include "platform/wait_pointer.h"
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

// The button has no parent yet; Frame gives it one, and with it an owner.
QRadioButton* Option(const char* name, const char* caption) {
    auto* o = new QRadioButton(caption);
    o->setObjectName(name);
    return o;
}

// Qt makes radio buttons exclusive among siblings, so giving each group its own frame as parent
// lets the data kind and the chart type be chosen independently.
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

}  // namespace

ChartDataWindow::ChartDataWindow(ChartDataOpening opening, QWidget* parent) : QDialog(parent), opening_(opening) {
    setObjectName("GetData");
    setWindowTitle(kCaption);
    auto* label = new QLabel("Select Profile to Use", this);
    profileCombo_ = new QComboBox(this);
    profileCombo_->setObjectName("Combo3");
    profileCombo_->setEditable(true);
    monthlyOption_ = Option("Option1", "Monthly");
    cumulativeOption_ = Option("Option2", "Cumulative");
    bar2dOption_ = Option("Option3", "2D-Bar Chart");
    bar3dOption_ = Option("Option4", "3D-Bar Chart");
    lineOption_ = Option("Option5", "Line Chart");
    line3dOption_ = Option("Option6", "3D-Line chart");
    QGroupBox* kind = Frame(this, "Type of Data:", {monthlyOption_, cumulativeOption_});
    QGroupBox* type =
        Frame(this, "Select Chart Type for Printing", {bar2dOption_, bar3dOption_, lineOption_, line3dOption_});
    viewButton_ = Button(this, "ViewChart", "View");
    exportButton_ = Button(this, "Export", "Export");
    printButton_ = Button(this, "PrintChart", "Print");
    cancelButton_ = Button(this, "Cancel", "Cancel");
    printChart_ = std::make_unique<Chart>(this, "VtChart2", "machart");
    // The chart is handed the address of chartData_, not its contents at this moment. chartData_
    // is declared before printChart_ in the class, so it is destroyed after the chart.
    printChart_->AddDataBook("data", &chartData_);
    printChart_->SetWidth(13095);
    printChart_->SetHeight(7095);
    printChart_->SetVisible(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 4);
    grid->addWidget(profileCombo_, 1, 0, 1, 4);
    grid->addWidget(kind, 2, 0, 1, 2);
    grid->addWidget(type, 2, 2, 1, 2);
    grid->addWidget(viewButton_, 3, 0);
    grid->addWidget(exportButton_, 3, 1);
    grid->addWidget(printButton_, 3, 2);
    grid->addWidget(cancelButton_, 3, 3);

    connect(profileCombo_, &QComboBox::currentIndexChanged, this, &ChartDataWindow::OnProfilePicked);
    connect(viewButton_, &QPushButton::clicked, this, &ChartDataWindow::OnViewClicked);
    connect(exportButton_, &QPushButton::clicked, this, &ChartDataWindow::OnExportClicked);
    connect(printButton_, &QPushButton::clicked, this, &ChartDataWindow::OnPrintClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ChartDataWindow::OnCancelClicked);
    SetPickerFrame(*this, 6200, 3800);
}

// Defined here because the header only forward-declares Chart, and unique_ptr needs the complete
// type to delete it.
ChartDataWindow::~ChartDataWindow() = default;

// A failed read is not caught here but passes to the caller; the chart profile editor catches it
// and tells the user.
void ChartDataWindow::Load() {
    const SessionState& s = Session();
    dates_.ReadFile(s.CompanyFolder + "madate.vts");
    params_.ReadFile(s.CompanyFolder + "maparam.vts");
    profiles_.ReadFile(s.RootFolder + "maprofile.vts");
    const int count = static_cast<int>(CellNumber(profiles_, maprofile::ProfileCount(maprofile::kChartSheet)));
    {
        const QSignalBlocker filling(profileCombo_);  // filling the list picks nothing
        // An empty name still gets its item, so that list position p - 1 keeps standing for
        // profile p, which OnProfilePicked relies on.
        for (int p = 1; p <= count && p <= maprofile::kMaxProfiles; ++p)
            profileCombo_->addItem(QString::fromStdString(
                CellText(profiles_, maprofile::ProfileName(maprofile::kChartSheet, maprofile::ProfileColumn(p)))));
        // Qt makes the first item added to an empty combo the current one; -1 undoes that. The
        // signal is still blocked, so ProfileColumn stays 0, meaning none picked.
        profileCombo_->setCurrentIndex(-1);
    }
    // Runs after the blocker is gone, so setting the index fires OnProfilePicked: a ListChoice of
    // 2 gives ProfileColumn 5. The editor passes -1 when nothing is selected, which leaves the
    // list unpicked.
    if (opening_ == ChartDataOpening::ProfileEditor) {
        const int choice = s.ListChoice;
        if (choice >= 0 && choice < profileCombo_->count()) profileCombo_->setCurrentIndex(choice);
    }
}

// Index 0 gives column 3. An index of -1 is ignored, so the earlier column and name stay.
void ChartDataWindow::OnProfilePicked(int index) {
    if (index < 0) return;
    ProfileColumn = index + 3;
    ProfileName = profileCombo_->itemText(index).toStdString();
}

void ChartDataWindow::Refuse(const std::string& text) { Ask(text, "Selection Error", Buttons::OK, Icon::None); }

// The checks and the path question come before the build, so a refused choice or a cancelled path
// leaves the chart workbook on disk untouched.
bool ChartDataWindow::GetChartData(bool forExport) {
    SessionState& s = Session();
    // A name typed without a pick names no profile of the list.
    if (profileCombo_->currentText().isEmpty() || ProfileColumn == 0) {
        Refuse("You must select a profile");
        return false;
    }
    if (!monthlyOption_->isChecked() && !cumulativeOption_->isChecked()) {
        Refuse("You must select the type of data required");
        return false;
    }
    if (forExport) {
        DefaultExportFolder(params_);
        // A profile named Sales is offered as "Sales Chart Data.xlsx".
        OfferExportName(ProfileName + " Chart Data.xlsx");
        // Takes down the caller's wait cursor while the user answers. The cancelled path and the
        // normal one both set it again, so that the caller's WaitPointer finds a cursor to take
        // down.
        QApplication::restoreOverrideCursor();
        PathPickerWindow picker(this, PathPickerMode::ExportChartData);
        TheDialogs().ShowModal(picker);
        if (!picker.Picked()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return false;
        }
        // The one guard of every export: never a workbook of the installation, and an
        // existing file only when the user says so.
        exportPath_ = ExportTarget(s.PickedPath);
        // The answer is held until the wait cursor is back, because this call may ask about an
        // existing file and a refusal must not return with the cursor missing.
        const bool allowed = ExportPathAllowed(exportPath_, "Data Export");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!allowed) return false;
    }
    try {
        // BuildChartData reads maprofile.vts into profiles_ again, so the chart follows the
        // profile as saved now, not as it was when Load ran.
        BuildChartData({ProfileColumn, ProfileName, cumulativeOption_->isChecked()}, dates_, profiles_, chartData_,
                       history_);
    } catch (const std::exception& e) {
        TheDialogs().Message({std::string("The chart data could not be built - ") + e.what(), kCaption,
                              Buttons::OK, Icon::Exclamation, 1});
        return false;
    }
    return true;
}

void ChartDataWindow::OnViewClicked() {
    SessionState& s = Session();
    bool built = false;
    {
        // The inner block ends the wait pointer before the chart window opens.
        WaitPointer wait;
        built = GetChartData(false);
    }
    if (!built) return;
    // GetChartData has made sure that one of the two options is checked, so not monthly means
    // cumulative.
    s.ChartDataKind = monthlyOption_->isChecked() ? ChartData::Monthly : ChartData::Cumulative;
    ShowChartWindow(ChartSource::Profile);
    s.ListChoice = 0;
}

// The first two checks are repeated in GetChartData; they stand here so that the user is asked for
// profile, data kind and chart type in that order. Only printing needs a chart type.
void ChartDataWindow::OnPrintClicked() {
    SessionState& s = Session();
    if (profileCombo_->currentText().isEmpty()) {
        Refuse("You must select a profile");
        return;
    }
    if (!monthlyOption_->isChecked() && !cumulativeOption_->isChecked()) {
        Refuse("You must select the type of data required");
        return;
    }
    if (!bar2dOption_->isChecked() && !bar3dOption_->isChecked() && !lineOption_->isChecked() &&
        !line3dOption_->isChecked()) {
        Refuse("You must select a chart type for printing");
        return;
    }
    bool built = false;
    {
        WaitPointer wait;
        built = GetChartData(false);
    }
    if (!built) return;
    s.ChartDataKind = monthlyOption_->isChecked() ? ChartData::Monthly : ChartData::Cumulative;
    // Read only after the build, which reloads chartData_ from the template and writes the
    // caption.
    const std::string range = CellText(chartData_, maprochart::ChartRange);
    const std::string caption = CellText(chartData_, maprochart::ChartCaption);
    printChart_->SetChartTitle(caption + " - " + ChartDataName(s.ChartDataKind));
    printChart_->SetChartDataBook("data");
    // The prefix is the name under which the constructor registered chartData_.
    printChart_->SetChartDataRange("data!" + range);
    // The last arm needs no test of its own: the check above lets nothing through without one of
    // the four types.
    printChart_->SetChartType(bar2dOption_->isChecked()   ? kChartBar2D
                              : bar3dOption_->isChecked() ? kChartBar3D
                              : lineOption_->isChecked()  ? kChartLine2D
                                                          : kChartLine3D);
    ChartPrintSettings& p = printChart_->PrintSettings();
    p.fillPage = true;
    p.leftMargin = p.topMargin = p.rightMargin = p.bottomMargin = kPrintSetting;
    PrintChartAndTell(*printChart_, kCaption);
}

// Cuts down chartData_ in memory only, after the build has already saved the full chart workbook
// to the run's folder. A later build starts from the template again.
void ChartDataWindow::OnExportClicked() {
    SessionState& s = Session();
    bool built = false;
    {
        WaitPointer wait;
        built = GetChartData(true);
    }
    if (!built) return;
    // The figures become plain numbers; the codes and the line sheets go.
    chartData_.SetActiveSheet(maprochart::kChartSheet);
    Clipboard::Instance().Clear();
    Clipboard::Wait(100);
    // The block is copied and pasted as values onto the same selection. This has to precede the
    // clearing and deleting below, or cells computed from the codes or line sheets would lose
    // their source.
    chartData_.SetSelection(1, 1, kExportRows, kExportCols);
    chartData_.CopySelection();
    Clipboard::Wait(100);
    chartData_.PasteValues();
    const workbooks::Cell code = maprochart::LineDataCode(1), reverse = maprochart::LineReverse(1);
    chartData_.ClearRange(1, code.col, 20, reverse.col, ClearKind::All);
    chartData_.DeleteSheets(2, maprochart::kSheetCount - 1);
    bool saved = true;
    try {
        chartData_.WriteFile(exportPath_, FileType::Excel);
    } catch (const std::exception&) {
        // Only noted here, so that the message comes once the window has closed.
        saved = false;
    }
    done(QDialog::Accepted);
    // Names the path as the user picked it; the file itself was written to exportPath_, the form
    // ExportTarget made of it.
    if (saved)
        Ask("Chart data has been exported to - " + s.PickedPath, "Data Export", Buttons::OK, Icon::Information);
    else
        TellExportFailed();
}

void ChartDataWindow::OnCancelClicked() { done(QDialog::Rejected); }

// QDialog sends the Escape key here too. done() does not call reject(), so this cannot recurse.
void ChartDataWindow::reject() { OnCancelClicked(); }

void RegisterChartDataCommands(CommandTable& table) {
    table.Add("mnuChartData", [](Corvanel&) {
        // A local object is enough, since the modal call returns only when the window is finished
        // with. Opened as Menu, it ignores any ListChoice left in the session.
        ChartDataWindow window(ChartDataOpening::Menu);
        window.Load();
        TheDialogs().ShowModal(window);
    });
}

}  // namespace corvanel
