/*
 * Shows a site's validation sheet in a modal window and prints it. ValidationCommand reads
 * madata.vts into the caller's book and goes on to ShowValidation only when the count of failing
 * checks is not zero. The window then reads the file again into a book of its own, which Load
 * trims and FillGrid copies into the table. Printing works from that same book, so Load has to
 * succeed before the window is shown.
 */
#include "generate/validation_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <string>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/print_sheet.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/madata.h"

namespace corvanel {

namespace {

using madata::kChecks;
constexpr const madata::Checks& kTable = madata::CheckTable;
constexpr int kLastCol = kTable.MustEqual(0).col;  // D: the columns viewed
constexpr int kHideScanRows = 150;   // rows whose column F may hide them
constexpr int kPrintTextRows = 500;  // column A: the print text of the controls print
constexpr const char* kTitle = "Data Validation";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Hands back the pointer with its own type, so a widget can be created, named and assigned in one
// statement.
template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

void Say(const MessageInfo& info) { Session().Answer = AsAnswer(TheDialogs().Message(info)); }

void SayUnreadable(const std::exception& e) {
    Say({std::string("The data validation sheet could not be read: ") + e.what(), kTitle,
         Buttons::OK, Icon::Exclamation, 1});
}

}  // namespace

// Builds an empty window; the rows come with Load. The widgets are children of the dialog, so Qt
// deletes them with it.
Validation::Validation(QWidget* parent) : QDialog(parent), book_(std::make_unique<Book>()) {
    setObjectName("Validation");
    setWindowTitle(kTitle);
    MaData = Named(new QTableWidget(this), "MaData");
    Close = Named(new QPushButton("Close", this), "Close");
    PrintVal = Named(new QPushButton("Print", this), "PrintVal");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MaData, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Close);
    buttons->addWidget(PrintVal);
    layout->addLayout(buttons);
    SetPickerFrame(*this, 12000, 8000);

    connect(Close, &QPushButton::clicked, this, &Validation::Close_Click);
    connect(PrintVal, &QPushButton::clicked, this, &Validation::PrintVal_Click);
}

// Defined here because the header only forward-declares Book, and unique_ptr needs the complete
// type to delete it.
Validation::~Validation() = default;

bool Validation::Load() {
    Book& b = *book_;
    // A failed read and the missing-sheet throw below end in the same message and a false return.
    try {
        b.ReadFile(Session().SiteFolder + "madata.vts");
        if (b.SheetCount() < kChecks)
            throw std::runtime_error("the workbook has no validation sheet.");
        b.SetActiveSheet(kChecks);
        b.SetLockView(true);
        b.SetShowTabs(false);
        b.SetViewScale(90);
        const double lastInUse = CellNumber(b, madata::LastCheckRow);
        // Ten spare rows follow the last one in use: 60 gives 70, capped at kLastRow. Clamping
        // comes before the cast, so a wild cell value cannot overflow the int.
        b.SetMaxRow(static_cast<int>(std::clamp(lastInUse + 10, 1.0, double(madata::kLastRow))));
        b.SetMaxCol(kLastCol);
        const int printText = kTable.PrintText(0).col, text = kTable.Text(0).col;
        b.ClearRange(1, printText, kPrintTextRows, printText, ClearKind::Contents);
        // Widths are in 1/256 of a character, so this leaves the emptied column two characters
        // wide.
        b.SetColWidth(printText, printText, 2 * 256);
        b.SetColWidth(text, text, 100 * 256);
        b.SetColWidth(kTable.Amount(0).col, kTable.Difference(0).col, 11 * 256);
        // The marker column lies right of the last viewed column, so it is read from the book and
        // never reaches the grid.
        for (int r = 1; r <= kHideScanRows; ++r)
            if (CellText(b, workbooks::Cell{kChecks, r, kTable.Hide(0).col}) == "H")
                b.SetRowsHidden(r, r, true);
    } catch (const std::exception& e) {
        SayUnreadable(e);
        return false;
    }
    FillGrid();
    return true;
}

// The book's view as a grid: rows up to MaxRow, columns up to MaxCol, its widths, hidden
// rows and zoom; nothing can be edited.
void Validation::FillGrid() {
    const Book& b = *book_;
    const int rows = b.MaxRow(), cols = b.MaxCol();
    MaData->clear();
    MaData->setRowCount(rows);
    MaData->setColumnCount(cols);
    MaData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont font = MaData->font();
    // At the 90 percent set by Load, a 10 point font becomes 9 point.
    font.setPointSizeF(font.pointSizeF() * b.ViewScale() / 100.0);
    MaData->setFont(font);
    const int charWidth = QFontMetrics(font).averageCharWidth();
    QStringList labels;
    for (int c = 1; c <= cols; ++c) {
        labels << QString(QChar('A' + c - 1));
        // Multiplying before dividing keeps fractions of a character: 100 * 256 with 6 pixel
        // characters gives 600, plus 4 pixels of margin.
        MaData->setColumnWidth(c - 1, b.ColWidth(c) * charWidth / 256 + 4);
    }
    MaData->setHorizontalHeaderLabels(labels);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const std::string text = b.CellFormattedText(kChecks, r, c);
            // A cell without an item shows as blank, so empty ones need none.
            if (text.empty()) continue;
            auto* item = new QTableWidgetItem(Q(text));
            if (b.CellValue(kChecks, r, c).IsNumber())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item. Book rows and columns count from 1, the
            // table's from 0.
            MaData->setItem(r - 1, c - 1, item);
        }
        MaData->setRowHidden(r - 1, b.RowHidden(r));
    }
    MaData->scrollToTop();
}

void Validation::Close_Click() { accept(); }

// Prints the window's copy as loaded: its marked rows hidden and column A empty.
void Validation::PrintVal_Click() {
    Book& b = *book_;
    b.SetActiveSheet(kChecks);
    // The sheet itself names its print area in a cell.
    b.SetPrintAreaRef(CellText(b, madata::ChecksPrintArea));
    b.Print().gridLines = false;
    b.SetPrintHeader("");
    b.SetPrintFooter("&L&09          Printed - &D @ &T");
    b.SetPrintScale(100, true, 1, 1);
    PrintSheetAndTell(b, kTitle, kTitle);
}

void ShowValidation(QWidget* parent) {
    Validation window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

// The caller's book keeps the workbook just read, whether or not the window opens.
void ValidationCommand(Book& data, QWidget* parent) {
    try {
        data.ReadFile(Session().SiteFolder + "madata.vts");
    } catch (const std::exception& e) {
        SayUnreadable(e);
        return;
    }
    const bool disagree = data.SheetCount() >= kChecks && CellNumber(data, madata::ChecksFailing) != 0;
    if (!disagree) {
        Say({"There are no validation entries that do not agree", kTitle, Buttons::OK,
             Icon::Information, 1});
        return;
    }
    ShowValidation(parent);
}

}  // namespace corvanel
