/*
 * Fills the weekly controls template from the site's accounts report and prints it or saves it as
 * an Excel file. Load reads the workbooks, pastes the summary's values into the template and shows
 * the saved day counts; the window may open only after it succeeds. Print and Export both go
 * through PrepareReport, which saves the typed day counts and brings the template up to date in
 * weeklyReport_. Export then cuts that same book down to one sheet of values, so it no longer
 * serves as a template, and the window closes after either button has done its work.
 */
#include "viewing/week_control.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/named.h"
#include "platform/print_sheet.h"
#include "platform/value.h"
#include "platform/wait_pointer.h"
#include "printing/print_dialog.h"
#include "session/ask.h"
#include "session/busy.h"
#include "session/find_path.h"
#include "session/session_state.h"
#include "session/export_path.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"
#include "workbooks/maweek.h"

namespace corvanel {

namespace {

constexpr const char* kCaption = "Print Weekly Management Controls";
constexpr int kSummarySheet = mareport::kCompanySummarySheet;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

WeeklyControlsWindow::WeeklyControlsWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName("WeekControl");
    setWindowTitle(kCaption);
    auto* label1 = Named(new QLabel("Enter days to divide monthly budget by:", this), "Label1");
    auto* frame = Named(new QGroupBox(this), "Frame1");
    totalDaysEdit_ = Named(new QLineEdit(frame), "Text1");
    cumulativeDaysEdit_ = Named(new QLineEdit(frame), "Text2");
    auto* days = new QGridLayout(frame);
    days->addWidget(Named(new QLabel("Total Days in Month", frame), "Label2"), 0, 0);
    days->addWidget(totalDaysEdit_, 0, 1);
    days->addWidget(Named(new QLabel("Cumulative Days in Month", frame), "Label3"), 1, 0);
    days->addWidget(cumulativeDaysEdit_, 1, 1);
    monthEndingLabel_ = Named(new QLabel("Month Ending", this), "Label4");
    monthEndingLabel_->setWordWrap(true);
    copiesEdit_ = Named(new QLineEdit("1", this), "Text3");
    QFont bold("Arial");
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    copiesEdit_->setFont(bold);
    printButton_ = Named(new QPushButton("Print", this), "PrintWeek");
    exportButton_ = Named(new QPushButton("Export", this), "ExportWeek");
    cancelButton_ = Named(new QPushButton("Cancel", this), "Cancel");

    auto* layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0, 1, 2);
    layout->addWidget(frame, 1, 0, 3, 1);
    layout->addWidget(Named(new QLabel("Number of copies", this), "Label5"), 1, 1);
    layout->addWidget(copiesEdit_, 1, 2);
    layout->addWidget(printButton_, 2, 2);
    layout->addWidget(exportButton_, 3, 2);
    layout->addWidget(monthEndingLabel_, 4, 0, 1, 2);
    layout->addWidget(cancelButton_, 4, 2);
    setFixedSize(6345 / 15, 2835 / 15);

    connect(printButton_, &QPushButton::clicked, this, &WeeklyControlsWindow::OnPrintClicked);
    connect(exportButton_, &QPushButton::clicked, this, &WeeklyControlsWindow::OnExportClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &WeeklyControlsWindow::OnCancelClicked);
}

bool WeeklyControlsWindow::Load() {
    const SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Loading files - please wait...  ");
    try {
        // Of the books read here only maparam.vts goes through read_, because it alone is written
        // back, and the check before that save needs the stamps.
        read_.Read(params_, s.CompanyFolder + "maparam.vts");
        siteData_.ReadFile(s.SiteFolder + "madata.vts");
        report_.ReadFile(s.SiteFolder + "mareport.vts");
        report_.BindExternal("madata.vts", &siteData_);
        report_.Recalc();
        weeklyReport_.ReadFile(s.RootFolder + "maweek.vts");
        // Thrown inside the try so that a missing sheet ends in the same message as an unreadable
        // file, before any sheet is selected by number.
        if (report_.SheetCount() < kSummarySheet || weeklyReport_.SheetCount() < maweek::WorkSheet)
            throw std::runtime_error("the report or the weekly controls template lacks sheets");
    } catch (const std::exception& e) {
        EndBusy();
        Ask(std::string("The weekly controls could not be prepared: ") + e.what(), kCaption,
            Buttons::OK, Icon::Exclamation);
        return false;
    }
    // Any stored number but 2 counts as style 1, so CellsOf is asked for 1 or 2 only.
    style_ = CellNumber(params_, maparam::ReportStyle) == 2 ? 2 : 1;
    Clipboard::Instance().Clear();
    Clipboard::Wait(100);
    report_.SetActiveSheet(kSummarySheet);
    report_.SetSelection(1, 1, maweek::SourceRows, maweek::SourceCols);
    report_.CopySelection();
    Clipboard::Wait(100);
    weeklyReport_.SetActiveSheet(maweek::SourceSheet);
    weeklyReport_.SetSelection(1, 1, maweek::SourceRows, maweek::SourceCols);
    // Values only, so the template does not depend on the report's formulas. The source and target
    // blocks start at the same cell and have the same size, so each figure keeps its row and
    // column.
    weeklyReport_.PasteValues();
    // The month-ending note below is read from the template, which must first work on the pasted
    // figures.
    weeklyReport_.Recalc();

    totalDaysEdit_->setText(Q(NumberToText(CellNumber(params_, maparam::DaysInMonth))));
    cumulativeDaysEdit_->setText(Q(NumberToText(CellNumber(params_, maparam::CumulativeDays))));
    const maweek::StyleCells& cells = maweek::CellsOf(style_);
    monthEndingLabel_->setText(Q("NB - You must generate the accounts for month ending " +
                                 CellText(weeklyReport_, cells.Note()) +
                                 " using the latest download file before printing the weekly report"));
    EndBusy();
    return true;
}

bool WeeklyControlsWindow::PrepareReport() {
    double total = 0, cumulative = 0;
    if (!TextToNumber(totalDaysEdit_->text().toStdString(), total) ||
        !TextToNumber(cumulativeDaysEdit_->text().toStdString(), cumulative)) {
        Ask("The days in the month must be numbers", kCaption, Buttons::OK, Icon::Exclamation);
        return false;
    }
    CompanyLock lock;
    // Comes before the cells of params_ are set, so a refused save leaves the book and the file as
    // they were.
    if (!BeginWindowSave(lock, read_, Session().CompanyFolder, "Weekly Controls", kCaption))
        return false;
    SetCellNumber(params_, maparam::DaysInMonth, total);
    SetCellNumber(params_, maparam::CumulativeDays, cumulative);
    params_.Recalc();
    try {
        params_.WriteFile(Session().CompanyFolder + "maparam.vts", FileType::Workbook);
        // The file now differs from the one Load read, by this window's own doing; the new stamps
        // keep that from looking like somebody else's change.
        read_.Note(Session().CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Ask(std::string("The day counts could not be saved: ") + e.what(), kCaption, Buttons::OK,
            Icon::Exclamation);
        return false;
    }
    const maweek::StyleCells& cells = maweek::CellsOf(style_);
    const workbooks::Cell to = cells.TotalDays(), toLast = cells.CumulativeDays();
    const workbooks::Cell from = maparam::DaysInMonth, fromLast = maparam::CumulativeDays;
    // The counts are copied as one block, given by its first and last cell on each side, from
    // params_ as just updated. CellsOf gives the target, which depends on the style.
    weeklyReport_.CopyRangeFrom(to.sheet, to.row, to.col, toLast.row, toLast.col, params_, from.sheet, from.row,
                                from.col, fromLast.row, fromLast.col);
    weeklyReport_.Recalc();
    // SetRowsHidden takes no sheet number, so the report sheet has to be the active one.
    weeklyReport_.SetActiveSheet(maweek::ReportSheet);
    for (int r = 1; r <= maweek::MarkerRows; ++r)
        if (weeklyReport_.CellText(maweek::ReportSheet, r, cells.marker1) == "H" &&
            weeklyReport_.CellText(maweek::ReportSheet, r, cells.marker2) == "H")
            weeklyReport_.SetRowsHidden(r, r, true);
    return true;
}

void WeeklyControlsWindow::OnPrintClicked() {
    // Copies as the print dialog takes them: a whole number 0 to 99.
    const int copies = printing::ParseCopies(copiesEdit_->text().toStdString());
    // A negative result is the sign of an unusable entry. 0 is accepted: the day counts are then
    // saved, nothing is printed and the window closes.
    if (copies < 0) {
        Ask("The number of copies must be a whole number from 0 to 99.", kCaption, Buttons::OK,
            Icon::Exclamation);
        return;
    }
    std::string saved;
    {
        // The inner block ends the wait pointer before the closing message is shown.
        WaitPointer wait;
        if (!PrepareReport()) return;
        Session().Copies = copies;
        weeklyReport_.SetPrintAreaRef(maweek::CellsOf(style_).printArea);
        weeklyReport_.SetPrintScale(100, true, 1, 1);
        try {
            // Each copy is a print of its own and saved keeps the last result. If copy 2 of 3
            // fails, copy 3 is not tried, and a file name from copy 1 is still reported below.
            for (int n = 1; n <= Session().Copies; ++n) saved = PrintSheet(weeklyReport_, "Weekly Controls");
        } catch (const std::exception& e) {
            Ask(std::string("Nothing more was printed - ") + e.what(), kCaption, Buttons::OK,
                Icon::Exclamation);
        }
    }
    if (!saved.empty())
        Ask("The print has been saved as - " + saved, kCaption, Buttons::OK, Icon::Information);
    accept();
}

void WeeklyControlsWindow::OnExportClicked() {
    SessionState& s = Session();
    try {
        if (!DefaultExportName(params_, dates_, "WeekControls.xlsx")) return;
    } catch (const std::exception& e) {
        Ask(std::string("The export could not be prepared: ") + e.what(), kCaption, Buttons::OK,
            Icon::Exclamation);
        return;
    }
    {
        PathPickerWindow picker(this, PathPickerMode::ExportWeeklyControls);
        TheDialogs().ShowModal(picker);
        if (!picker.Picked()) return;
    }
    const std::string picked = s.PickedPath;
    const std::string path = ExportTarget(picked);
    // The file is written to path, while the messages name what the user picked. A refused path
    // stops here, before the counts are saved.
    if (!ExportPathAllowed(path, "File Export")) return;

    BeginBusy();
    SetBusyText(" Exporting weekly controls as Excel file - please wait...   ");
    SetBusyProgress(10);
    WaitPointer wait;
    if (!PrepareReport()) {
        EndBusy();
        return;
    }
    const maweek::StyleCells& cells = maweek::CellsOf(style_);
    try {
        // Values first: the working columns and sheets the formulas read go next. The used
        // block is the whole sheet as far as its cells go.
        weeklyReport_.SetSelection(1, 1, std::max(1, weeklyReport_.LastRow(1)), std::max(1, weeklyReport_.LastCol(1)));
        weeklyReport_.CopySelection();
        weeklyReport_.PasteValues();
        weeklyReport_.DeleteRange(1, cells.workFirst, 16384, cells.workLast, ShiftDirection::Columns);
        weeklyReport_.DeleteSheets(2, 2);
        weeklyReport_.SetSheetName(1, maweek::kExportSheetName);
        weeklyReport_.SetSelection(1, 1, 1, 1);
        weeklyReport_.WriteFile(path, FileType::Excel);
    } catch (const std::exception&) {
        EndBusy();
        Ask("The Excel file " + picked + " may be open -  if so please close it and try  again",
            "Entry Error", Buttons::OK, Icon::Exclamation);
        // The book may already have lost its formulas and its second sheet, so the window closes
        // instead of allowing another try on it.
        accept();
        return;
    }
    SetBusyProgress(100);
    EndBusy();
    Ask("The Excel file has been saved as - " + picked, "File Export",
        Buttons::OK, Icon::Information);
    accept();
}

void WeeklyControlsWindow::OnCancelClicked() { reject(); }

void ShowWeekControls(QWidget* parent) {
    WeeklyControlsWindow window(parent);
    // A failed Load has shown its message, and the window is never opened half filled.
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
