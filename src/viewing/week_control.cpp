#include "viewing/week_control.h"

#include <QApplication>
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

struct CursorWait {
    CursorWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorWait() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

WeekControl::WeekControl(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName("WeekControl");
    setWindowTitle(kCaption);
    auto* label1 = Named(new QLabel("Enter days to divide monthly budget by:", this), "Label1");
    auto* frame = Named(new QGroupBox(this), "Frame1");
    Text1 = Named(new QLineEdit(frame), "Text1");
    Text2 = Named(new QLineEdit(frame), "Text2");
    auto* days = new QGridLayout(frame);
    days->addWidget(Named(new QLabel("Total Days in Month", frame), "Label2"), 0, 0);
    days->addWidget(Text1, 0, 1);
    days->addWidget(Named(new QLabel("Cumulative Days in Month", frame), "Label3"), 1, 0);
    days->addWidget(Text2, 1, 1);
    Label4 = Named(new QLabel("Month Ending", this), "Label4");
    Label4->setWordWrap(true);
    Text3 = Named(new QLineEdit("1", this), "Text3");
    QFont bold("Arial");
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    Text3->setFont(bold);
    PrintWeek = Named(new QPushButton("Print", this), "PrintWeek");
    ExportWeek = Named(new QPushButton("Export", this), "ExportWeek");
    Cancel = Named(new QPushButton("Cancel", this), "Cancel");

    auto* layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0, 1, 2);
    layout->addWidget(frame, 1, 0, 3, 1);
    layout->addWidget(Named(new QLabel("Number of copies", this), "Label5"), 1, 1);
    layout->addWidget(Text3, 1, 2);
    layout->addWidget(PrintWeek, 2, 2);
    layout->addWidget(ExportWeek, 3, 2);
    layout->addWidget(Label4, 4, 0, 1, 2);
    layout->addWidget(Cancel, 4, 2);
    setFixedSize(6345 / 15, 2835 / 15);

    connect(PrintWeek, &QPushButton::clicked, this, &WeekControl::PrintWeek_Click);
    connect(ExportWeek, &QPushButton::clicked, this, &WeekControl::ExportWeek_Click);
    connect(Cancel, &QPushButton::clicked, this, &WeekControl::Cancel_Click);
}

bool WeekControl::Load() {
    const SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Loading files - please wait...  ");
    try {
        read_.Read(MaParam, s.CompanyFolder + "maparam.vts");
        MaData.ReadFile(s.SiteFolder + "madata.vts");
        MaReport.ReadFile(s.SiteFolder + "mareport.vts");
        MaReport.BindExternal("madata.vts", &MaData);
        MaReport.Recalc();
        MaWeek.ReadFile(s.RootFolder + "maweek.vts");
        if (MaReport.SheetCount() < kSummarySheet || MaWeek.SheetCount() < maweek::WorkSheet)
            throw std::runtime_error("the report or the weekly controls template lacks sheets");
    } catch (const std::exception& e) {
        EndBusy();
        Ask(std::string("The weekly controls could not be prepared: ") + e.what(), kCaption,
            Buttons::OK, Icon::Exclamation);
        return false;
    }
    style_ = CellNumber(MaParam, maparam::ReportStyle) == 2 ? 2 : 1;
    Clipboard::Instance().Clear();
    Clipboard::Wait(100);
    MaReport.SetActiveSheet(kSummarySheet);
    MaReport.SetSelection(1, 1, maweek::SourceRows, maweek::SourceCols);
    MaReport.CopySelection();
    Clipboard::Wait(100);
    MaWeek.SetActiveSheet(maweek::SourceSheet);
    MaWeek.SetSelection(1, 1, maweek::SourceRows, maweek::SourceCols);
    MaWeek.PasteValues();
    MaWeek.Recalc();

    Text1->setText(Q(NumberToText(CellNumber(MaParam, maparam::DaysInMonth))));
    Text2->setText(Q(NumberToText(CellNumber(MaParam, maparam::CumulativeDays))));
    const maweek::StyleCells& cells = maweek::CellsOf(style_);
    Label4->setText(Q("NB - You must generate the accounts for month ending " +
                      CellText(MaWeek, cells.Note()) +
                      " using the latest download file before printing the weekly report"));
    EndBusy();
    return true;
}

bool WeekControl::PrepareReport() {
    double total = 0, cumulative = 0;
    if (!TextToNumber(Text1->text().toStdString(), total) ||
        !TextToNumber(Text2->text().toStdString(), cumulative)) {
        Ask("The days in the month must be numbers", kCaption, Buttons::OK, Icon::Exclamation);
        return false;
    }
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, Session().CompanyFolder, "Weekly Controls", kCaption))
        return false;
    SetCellNumber(MaParam, maparam::DaysInMonth, total);
    SetCellNumber(MaParam, maparam::CumulativeDays, cumulative);
    MaParam.Recalc();
    try {
        MaParam.WriteFile(Session().CompanyFolder + "maparam.vts", FileType::Workbook);
        read_.Note(Session().CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Ask(std::string("The day counts could not be saved: ") + e.what(), kCaption, Buttons::OK,
            Icon::Exclamation);
        return false;
    }
    const maweek::StyleCells& cells = maweek::CellsOf(style_);
    const workbooks::Cell to = cells.TotalDays(), toLast = cells.CumulativeDays();
    const workbooks::Cell from = maparam::DaysInMonth, fromLast = maparam::CumulativeDays;
    MaWeek.CopyRangeFrom(to.sheet, to.row, to.col, toLast.row, toLast.col, MaParam, from.sheet,
                         from.row, from.col, fromLast.row, fromLast.col);
    MaWeek.Recalc();
    MaWeek.SetActiveSheet(maweek::ReportSheet);
    for (int r = 1; r <= maweek::MarkerRows; ++r)
        if (MaWeek.CellText(maweek::ReportSheet, r, cells.marker1) == "H" &&
            MaWeek.CellText(maweek::ReportSheet, r, cells.marker2) == "H")
            MaWeek.SetRowsHidden(r, r, true);
    return true;
}

void WeekControl::PrintWeek_Click() {
    // Copies as the print dialog takes them: a whole number 0 to 99.
    const int copies = printing::ParseCopies(Text3->text().toStdString());
    if (copies < 0) {
        Ask("The number of copies must be a whole number from 0 to 99.", kCaption, Buttons::OK,
            Icon::Exclamation);
        return;
    }
    std::string saved;
    {
        CursorWait wait;
        if (!PrepareReport()) return;
        Session().Copies = copies;
        MaWeek.SetPrintAreaRef(maweek::CellsOf(style_).printArea);
        MaWeek.SetPrintScale(100, true, 1, 1);
        try {
            for (int n = 1; n <= Session().Copies; ++n)
                saved = PrintSheet(MaWeek, "Weekly Controls");
        } catch (const std::exception& e) {
            Ask(std::string("Nothing more was printed - ") + e.what(), kCaption, Buttons::OK,
                Icon::Exclamation);
        }
    }
    if (!saved.empty())
        Ask("The print has been saved as - " + saved, kCaption, Buttons::OK, Icon::Information);
    accept();
}

void WeekControl::ExportWeek_Click() {
    SessionState& s = Session();
    try {
        if (!DefaultExportName(MaParam, MaDate, "WeekControls.xlsx")) return;
    } catch (const std::exception& e) {
        Ask(std::string("The export could not be prepared: ") + e.what(), kCaption, Buttons::OK,
            Icon::Exclamation);
        return;
    }
    s.FormMode = "ExportWeek";
    {
        FindPath picker(this);
        TheDialogs().ShowModal(picker);
    }
    if (s.FormMode == "Abort" || s.FormMode == "Abort Mend") return;
    s.FormMode.clear();
    const std::string picked = s.PickedPath;
    const std::string path = ExportTarget(picked);
    if (!ExportPathAllowed(path, "File Export")) return;

    BeginBusy();
    SetBusyText(" Exporting weekly controls as Excel file - please wait...   ");
    SetBusyProgress(10);
    CursorWait wait;
    if (!PrepareReport()) {
        EndBusy();
        return;
    }
    const maweek::StyleCells& cells = maweek::CellsOf(style_);
    try {
        // Values first: the working columns and sheets the formulas read go next. The used
        // block is the whole sheet as far as its cells go.
        MaWeek.SetSelection(1, 1, std::max(1, MaWeek.LastRow(1)), std::max(1, MaWeek.LastCol(1)));
        MaWeek.CopySelection();
        MaWeek.PasteValues();
        MaWeek.DeleteRange(1, cells.workFirst, 16384, cells.workLast, ShiftDirection::Columns);
        MaWeek.DeleteSheets(2, 2);
        MaWeek.SetSheetName(1, maweek::kExportSheetName);
        MaWeek.SetSelection(1, 1, 1, 1);
        MaWeek.WriteFile(path, FileType::Excel);
    } catch (const std::exception&) {
        EndBusy();
        Ask("The Excel file " + picked + " may be open -  if so please close it and try  again",
            "Entry Error", Buttons::OK, Icon::Exclamation);
        accept();
        return;
    }
    SetBusyProgress(100);
    EndBusy();
    Ask("The Excel file has been saved as - " + picked, "File Export",
        Buttons::OK, Icon::Information);
    accept();
}

void WeekControl::Cancel_Click() { reject(); }

void ShowWeekControls(QWidget* parent) {
    WeekControl window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
