/*
 * Shows a table of codes and amounts from a workbook in the company folder, and prints it or
 * exports its values to Excel. The constructor builds the widgets and loads straight away, so the
 * session's count, total and company folder must be set before the window is created. One book in
 * memory feeds the table, the print and the export; printing changes its view and print settings,
 * but nothing here writes it back to its file. Activation events drive a reminder, with two flags
 * to tell the user's return from the reminder's own closing.
 */
#include "mapping/unmapped_list.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <exception>
#include <string>

#include "mapping/mapping_records.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/named.h"
#include "platform/paths.h"
#include "platform/print_sheet.h"
#include "session/busy.h"
#include "session/export_path.h"
#include "session/find_path.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

// unmapped.vts is a copy of the records sheet of madbase.vts: the codes and balances in its
// unmapped list, under the title rows.
constexpr int kSheet = madbase::kRecords;
constexpr int kColumns = 3;     // A to C
constexpr int kTitleRows = madbase::kFirstRecordRow - 1;  // printed as titles, never shown
constexpr int kMaxRow = madbase::kLastRecordRow;
constexpr const char* kCaption = "Unmapped Nominal Codes";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Shows the box modally and leaves the reply in the session's Answer, replacing whatever an
// earlier box put there.
void Say(const MessageInfo& info) {
    Session().Answer = AsAnswer(TheDialogs().Message(info));
}

}  // namespace

UnmappedListWindow::UnmappedListWindow(QWidget* parent)
    : QDialog(parent),
      grid_(std::make_unique<Book>()),
      maParam_(std::make_unique<Book>()),
      temp_(std::make_unique<Book>()) {
    setObjectName("UnMapped");
    setWindowTitle("Unmapped Nominal Codes");
    summaryLabel_ = Named(new QLabel(this), "Label1");
    QFont bold = summaryLabel_->font();
    bold.setBold(true);
    summaryLabel_->setFont(bold);
    codeHeadingLabel_ = Named(new QLabel("Nominal Code", this), "Label2");
    amountHeadingLabel_ = Named(new QLabel("Amount", this), "Label3");
    unmappedGrid_ = Named(new QTableWidget(this), "MaDbase");
    printButton_ = Named(new QPushButton("Print", this), "PrintUnmapped");
    exportButton_ = Named(new QPushButton("Export", this), "ExportUnmapped");
    cancelButton_ = Named(new QPushButton("Close", this), "Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(summaryLabel_, 0, 0, 1, 3);
    grid->addWidget(codeHeadingLabel_, 1, 0);
    grid->addWidget(amountHeadingLabel_, 1, 1);
    grid->addWidget(unmappedGrid_, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printButton_);
    buttons->addWidget(exportButton_);
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 3, 0, 1, 3);
    SetPickerFrame(*this, 6255, 4320);

    connect(printButton_, &QPushButton::clicked, this, &UnmappedListWindow::OnPrintClicked);
    connect(exportButton_, &QPushButton::clicked, this, &UnmappedListWindow::OnExportClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &UnmappedListWindow::OnCancelClicked);
    // Comes last because it fills the label and the table created above. A read failure is
    // therefore reported before the window itself is on screen.
    Load();
}

// Defined here, where Book is a complete type: the header only declares it, and the unique_ptr
// members need the full type to delete their books.
UnmappedListWindow::~UnmappedListWindow() = default;

void UnmappedListWindow::Load() {
    const SessionState& s = Session();
    // Generation left the wait pointer on.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    QApplication::beep();
    summaryLabel_->setText(Q("There are " + std::to_string(s.UnmappedCount) +
                             " unmapped records totalling £  " + s.UnmappedTotal));
    try {
        grid_->ReadFile(s.CompanyFolder + "unmapped.vts");
    } catch (const std::exception& e) {
        // Starts a new book in place of the failed read, so that FillGrid and the buttons still
        // have a book to work on.
        grid_->NewBook();
        Say({std::string("The unmapped codes could not be read - ") + e.what(),
             "Unmapped Nominal Codes", Buttons::OK, Icon::Exclamation, 1});
    }
    FillGrid();
}

// Sheet 2, columns A to C, read-only, rows 1 to 4 hidden, at 85 % and 17 characters a column.
void UnmappedListWindow::FillGrid() {
    const Book& b = *grid_;
    // A book without the second sheet counts as zero rows and leaves an empty table.
    const int rows = b.SheetCount() >= kSheet ? b.LastRow(kSheet) : 0;
    unmappedGrid_->setColumnCount(kColumns);
    unmappedGrid_->setRowCount(rows);
    unmappedGrid_->setHorizontalHeaderLabels({"A", "B", "C"});
    unmappedGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont font = unmappedGrid_->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    unmappedGrid_->setFont(font);
    // Measured from the reduced font, so it has to follow the scaling above.
    const int width = QFontMetrics(font).averageCharWidth() * 17;
    for (int c = 0; c < kColumns; ++c) unmappedGrid_->setColumnWidth(c, width);
    // Book cells count from 1 and table items from 0: cell row 5, column 2 becomes item (4, 1).
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const std::string text = b.CellFormattedText(kSheet, r, c);
            if (text.empty()) continue;
            auto* item = new QTableWidgetItem(Q(text));
            // Goes by the stored value, not the shown text, so a code held as text stays
            // left-aligned even when it is all digits.
            if (b.CellValue(kSheet, r, c).IsNumber())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            unmappedGrid_->setItem(r - 1, c - 1, item);
        }
        // Hidden rather than left out, so table rows keep step with sheet rows and the first
        // visible row is still numbered 5.
        if (r <= kTitleRows) unmappedGrid_->setRowHidden(r - 1, true);
    }
    // Index 4 is sheet row 5, the first record; with title rows alone there is nothing to select.
    if (rows > kTitleRows) unmappedGrid_->setCurrentCell(kTitleRows, 0);
    unmappedGrid_->scrollToTop();
}

// The reminder shows each time the window becomes active again, but not on the return
// from its own message box (which would ask again for ever).
bool UnmappedListWindow::event(QEvent* e) {
    // The activation that follows the box can arrive after inReminder_ is cleared again, so this
    // second flag carries the fact over. That activation uses it up, and the next one reminds
    // again.
    if (e->type() == QEvent::WindowDeactivate && inReminder_) backFromReminder_ = true;
    if (e->type() == QEvent::WindowActivate) {
        if (backFromReminder_) backFromReminder_ = false;
        else
            OnActivated();
    }
    return QDialog::event(e);
}

void UnmappedListWindow::OnActivated() {
    if (!dealer::RegisteredMapping(Session().SystemCode)) return;
    inReminder_ = true;
    Say({"Check that you have registered the latest mapping file before calling support over "
         "this issue",
         "Unmapped Codes", Buttons::OK, Icon::Exclamation, 1});
    inReminder_ = false;
}

// The codes, their balances and the Total row two rows below them, under the title rows.
void UnmappedListWindow::OnPrintClicked() {
    Book& b = *grid_;
    if (b.SheetCount() < kSheet) {
        Say({"Nothing was printed - the unmapped codes could not be read", kCaption, Buttons::OK,
             Icon::Exclamation, 1});
        return;
    }
    // UnmappedRow 20 gives 22, which takes in the total. UnmappedRow 0 would give 2, inside the
    // titles, and is raised to 5; the upper bound is the last record row of the sheet.
    const int lastRow = std::clamp(Session().UnmappedRow + 2, kTitleRows + 1, kMaxRow);
    b.SetActiveSheet(kSheet);
    // The titles must be visible while printing; they are hidden again afterwards.
    b.SetRowsHidden(1, kTitleRows, false);
    // Columns A and B only, so column C is shown and exported but not printed. The print area is
    // taken from this selection, which must therefore be set first.
    b.SetSelection(kTitleRows + 1, 1, lastRow, 2);
    b.SetPrintAreaFromSelection();
    // Rows 1 to 4 are written out here, so this text must change along with kTitleRows.
    b.SetPrintTitles("$A$1:$IV$4");
    PrintSheetAndTell(b, kCaption, kCaption);
    b.SetRowsHidden(1, kTitleRows, true);
}

void UnmappedListWindow::OnExportClicked() {
    SessionState& s = Session();
    try {
        maParam_->ReadFile(s.CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Say({std::string("The company settings could not be read - ") + e.what(), "Entry Error",
             Buttons::OK, Icon::Exclamation, 1});
        return;
    }
    DefaultExportFolder(*maParam_);
    OfferExportName(s.CompanyName + " Unmapped Codes.xlsx");
    {
        // The inner block destroys the picker before the export starts; its choice lives on in the
        // session's PickedPath.
        PathPickerWindow picker(this, PathPickerMode::ExportUnmappedCodes);
        TheDialogs().ShowModal(picker);
        if (!picker.Picked()) return;
    }
    const std::string picked = s.PickedPath, path = ExportTarget(picked);
    if (!ExportPathAllowed(path, "File Export")) return;

    // Every early return lies above this point; from here on, both the success and the failure
    // path must call EndBusy.
    BeginBusy();
    SetBusyText(" Exporting unmapped nominal codes as Excel file - please wait...   ");
    SetBusyProgress(10);
    try {
        // Values only, columns A to C with the title rows above the codes.
        temp_->NewBook();
        // Recalculation stays off while cells are copied one by one, and comes back on before the
        // file is written.
        temp_->SetAutoRecalc(false);
        const int rows = grid_->SheetCount() >= kSheet ? grid_->LastRow(kSheet) : 0;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (!grid_->CellIsEmpty(kSheet, r, c))
                    mapping::PutValue(*temp_, 1, r, c, *grid_, kSheet, r, c);
        temp_->SetAutoRecalc(true);
        temp_->WriteFile(path, FileType::Excel);
    } catch (...) {
        // Any failure, in filling the book as well as in writing it, ends here with this one
        // message.
        Say({"The Excel file " + path + " may be open -  if so please close it and try  again",
             "Entry Error", Buttons::OK, Icon::Exclamation, 1});
        EndBusy();
        return;
    }
    SetBusyProgress(100);
    EndBusy();
    Say({"The Excel file has been saved as - " + picked, "File Export",
         Buttons::OK, Icon::Information, 1});
}

void UnmappedListWindow::OnCancelClicked() { done(QDialog::Rejected); }

}  // namespace corvanel
