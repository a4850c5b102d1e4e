/*
 * Lists the nominal records mapped to the session's DrillLine and, for a sales line, those of its
 * cost line with the gross profit of the two. ShowDrillDown builds the window and calls Load,
 * which reads madbase.vts, has FillList copy the matching records into one book per list and hands
 * those books to the grids. Each list keeps its totals in row 1, columns 10 and 11, where the
 * window and the print block both read them. Printing writes its block into the upper list's own
 * book, so it needs Load to have run first.
 */
#include "viewing/drill_down.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "generate/last_month_balances.h"
#include "platform/dialogs.h"
#include "platform/grid_view.h"
#include "platform/named.h"
#include "platform/numformat.h"
#include "platform/print_sheet.h"
#include "platform/window_size.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"

namespace corvanel {

namespace {

constexpr const char* kCaption = "Accounts Drill-Down Enquiry";
constexpr const char* kAmount = "#,##0.00";
using madbase::kRecords;
namespace rec = madbase::rec;

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string Amount(double n) { return FormatNumber(n, kAmount); }

QLineEdit* Box(QWidget* parent, const char* name, bool amount) {
    auto* box = Named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    QFont f("MS Sans Serif");
    f.setPointSizeF(8.25);
    f.setBold(true);
    box->setFont(f);
    if (amount) box->setAlignment(Qt::AlignRight);
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, bool bold = false) {
    auto* l = Named(new QLabel(text, parent), name);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Column captions above a list: placed over the grid's columns by PlaceHeadings.
QWidget* Headings(QWidget* parent, const char* names[4]) {
    // The labels get no layout. They are created in column order, and PlaceHeadings relies on that
    // when it takes label c for column c.
    auto* w = new QWidget(parent);
    const char* texts[] = {"Nominal Code", "Nominal Description", "Month Balance", "YTD Balance"};
    for (int i = 0; i < 4; ++i) {
        auto* l = Label(w, names[i], texts[i]);
        if (i >= 2) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Without a layout the row has no height of its own, so it takes the height its captions
        // ask for.
        w->setFixedHeight(l->sizeHint().height());
    }
    return w;
}

// Each caption over its column of the grid, as the grid is now sized and scrolled.
void PlaceHeadings(QWidget& row, const GridView& grid) {
    const QTableView* table = grid.Table();
    const QList<QLabel*> labels = row.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (int c = 0; c < labels.size(); ++c) {
        // Row and grid are different widgets, so the column's left edge is carried over through
        // global coordinates. A column that starts left of the row gives a negative x and its
        // caption is hidden, even while part of the column still shows.
        const QPoint at = row.mapFromGlobal(table->viewport()->mapToGlobal(QPoint(table->columnViewportPosition(c), 0)));
        // The caption is cut at the row's right edge: a column 200 wide starting at x 300 in a row
        // 400 wide gets 100. A column starting at or past that edge gives zero or less, which
        // hides the caption.
        const int width = std::min(table->columnWidth(c), row.width() - at.x());
        labels[c]->setVisible(width > 0 && at.x() >= 0);
        labels[c]->setGeometry(at.x(), 0, std::max(width, 0), row.height());
    }
}

// The box shows its whole amount: at least as wide as its text.
void ShowAmount(QLineEdit* box, double n) {
    box->setText(Q(Amount(n)));
    box->setMinimumWidth(LineEditWidth(*box, box->text()));
}

}  // namespace

namespace drill {

// Rebuilds the list from nothing: matching records are copied row by row and sorted, then totals
// and formats are added. With no match it returns 0, but the total cells are still written, so
// callers read J1 and K1 without asking for the count.
int FillList(Book& list, const Book& dbase, int ma) {
    list.NewBook();
    const int records = static_cast<int>(CellNumber(dbase, madbase::RecordCount));
    // The Tolverin month end empties the movements: a record's month is its balance to date
    // less last month's, as Generate works it out.
    const bool tolverin = Session().LayoutGroup == Layout::Tolverin;
    // Built once, ahead of the loop, and asked for each matching record: a balance to date of
    // 1,200 against 900 last month gives a month of 300.
    const LastMonthBalances lastMonth(dbase, tolverin);
    int row = 1;
    for (int k = 1; k <= records; ++k) {
        const int r = madbase::kFirstRecordRow + k - 1;
        if (dbase.CellNumber(kRecords, r, rec::MaCode) != ma) continue;
        const std::string code = dbase.CellText(kRecords, r, rec::Code);
        list.SetCellText(1, row, 1, code);
        list.SetCellText(1, row, 2, dbase.CellText(kRecords, r, rec::Description));
        double month = dbase.CellNumber(kRecords, r, rec::MonthMovement);
        if (tolverin)
            month = dbase.CellNumber(kRecords, r, rec::BalanceToDate) - lastMonth.Of(dbase, r);
        list.SetCellNumber(1, row, 3, month);
        list.SetCellNumber(1, row, 4, dbase.CellNumber(kRecords, r, rec::BalanceToDate));
        // Moves on only after a match, so the list has no gaps and count is row less one.
        ++row;
    }
    const int count = row - 1;
    // Skipped for an empty list, where the range would end at row 0, before its own start.
    if (count) list.SortRange(1, 1, count, 4, true, {{1}});
    // The sums run to row 16384 and so need no record count. They stand in row 1, at an address
    // that does not depend on the length of the list, and outside the columns they add up; the
    // print block from column 50 does not disturb them either.
    list.SetCellFormula(1, 1, 10, "sum(c1:c16384)");
    list.SetCellFormula(1, 1, 11, "sum(d1:d16384)");
    list.SetSelection(1, 10, 1, 11);
    list.FormatNumbers(kAmount);
    list.SetAlignment(HAlign::Right, false, VAlign::Bottom);

    list.SetLockView(true);
    list.SetShowTabs(false);
    list.SetViewScale(80);
    list.SetColWidth(1, 1, 3840);
    list.SetColWidth(2, 2, 8960);
    list.SetColWidth(3, 4, 5120);
    // Formats on the rows that hold records: an empty cell shows nothing whatever its format.
    const int last = std::max(count, 1);
    list.SetSelection(1, 3, last, 4);
    list.FormatNumbers(kAmount);
    list.SetAlignment(HAlign::Right, false, VAlign::Bottom);
    list.SetSelection(1, 1, last, 11);
    list.SetFontName("MS Sans Serif");
    list.SetFontSize(10);
    list.SetSelection(1, 1, 1, 1);
    // Keeps the totals in columns 10 and 11 and the print block from column 50 out of the grid.
    list.SetMaxCol(4);
    return count;
}

// Looks a fixed number of lines after the sales line. A line without text, or one that is itself
// marked SALES, is not taken as its cost line.
int CostLineOf(const Book& dbase, int salesLine) {
    const int cost = salesLine + mahead::kCostOfSalesOffset;
    // Tested before the texts are read, so no cell past the last MA line is looked up.
    if (cost > madbase::kLastMaRow) return 0;
    const bool isCost = !CellText(dbase, madbase::MaText(cost)).empty() &&
                        CellText(dbase, madbase::MaSecondText(cost)) != "SALES";
    return isCost ? cost : 0;
}

std::string Caption(const Book& dbase, int ma) {
    const std::string text = CellText(dbase, madbase::MaText(ma));
    const std::string type = CellText(dbase, madbase::MaSecondText(ma));
    // "RETAIL SALES" already says its type; the word is not said twice.
    const size_t at = text.size() >= type.size() ? text.size() - type.size() : std::string::npos;
    // The type must end the text as a whole word. "RETAIL SALES" with "SALES" matches at position
    // 7, after a space, and stays as it is; "WHOLESALES" matches at 5, after an E, and becomes
    // "WHOLESALES SALES". A type longer than the text cannot match, which npos stands for.
    const bool said = type.empty() || (at != std::string::npos && text.compare(at, std::string::npos, type) == 0 &&
                                       (at == 0 || text[at - 1] == ' '));
    return std::to_string(ma) + " - " + text + (said ? "" : " " + type);
}

namespace {

// One section of the print block from row `top`: title, headings, the list and its total.
// Gives the row of the total.
int Section(Book& drill, int top, const std::string& caption, const Book& list, int count) {
    drill.SetCellText(1, top, 50, "NOMINAL BALANCES FOR MA CODE " + caption);
    const char* headings[] = {"Nominal Code", "Nominal Description", "Month Balance", "YTD Balance"};
    for (int i = 0; i < 4; ++i) drill.SetCellText(1, top + 2, 50 + i, headings[i]);
    // Takes one row more than there are records, so an empty list still copies a valid range of
    // one row. For the first section list and drill are the same book; columns 1 to 4 and 50 to 53
    // do not overlap.
    drill.CopyRangeFrom(1, top + 3, 50, top + 3 + count, 53, list, 1, 1, 1, count + 1, 4);
    // With top 1 and three records the title is in row 1, the headings in row 3, the records in
    // rows 4 to 6 and the total in row 9.
    const int total = top + count + 5;
    drill.SetCellText(1, total, 50, "Total for MA Code " + caption);
    drill.SetCellNumber(1, total, 52, list.CellNumber(1, 1, 10));
    drill.SetCellNumber(1, total, 53, list.CellNumber(1, 1, 11));
    drill.SetSelection(top, 50, top + 2, 53);
    drill.SetFontBold(true);
    drill.SetSelection(top + 2, 52, top + 2, 53);
    drill.SetAlignment(HAlign::Right, false, VAlign::Bottom);
    return total;
}

}  // namespace

// Only reads the list columns, so printing again writes the same block over the same cells.
void WritePrintBlock(Book& drill, int n, const std::string& caption, const Book* drill2, int m,
                     const std::string& caption2) {
    // The width and selection calls below name no sheet; they need sheet 1 to be the active one.
    drill.SetActiveSheet(1);
    drill.SetColWidth(50, 50, 3840);
    drill.SetColWidth(51, 51, 8960);
    drill.SetColWidth(52, 53, 3840);
    int last = Section(drill, 1, caption, drill, n) + 1;
    // The first total stands in row n + 6, so a start at n + 9 leaves two blank rows: with three
    // records, total in row 9 and second title in row 12.
    if (drill2) last = Section(drill, n + 9, caption2, *drill2, m);
    // Section leaves its own headings selected, so the whole block is selected afresh. The formats
    // and the print area that follow work on this selection, and nothing between may change it.
    drill.SetSelection(1, 50, last, 53);
    drill.FormatNumbers(kAmount);
    drill.SetFontName("Arial");
    drill.SetFontSize(9);
    drill.Print().gridLines = false;
    drill.SetPrintHeader("");
    drill.SetPrintFooter("");
    drill.SetPrintAreaFromSelection();
}

}  // namespace drill

// Builds both halves for every line, as the kind of line is not known until Load has read the
// database; the grids have no book until then.
DrillDownWindow::DrillDownWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName("DrillDown");
    setWindowTitle(kCaption);
    upperCaptionEdit_ = Box(this, "Text1", false);
    upperMonthTotalEdit_ = Box(this, "Text2", true);
    upperYtdTotalEdit_ = Box(this, "Text3", true);
    upperGrid_ = Named(new GridView(this), "MaDrill");
    upperTotalLabel_ = Label(this, "Label6", "Total", true);
    printButton_ = Named(new QPushButton("Print", this), "PrintDrill");
    closeButton_ = Named(new QPushButton("Close", this), "Cancel");
    for (QPushButton* b : {printButton_, closeButton_}) b->setFixedSize(1095 / 15, 375 / 15);

    // Parent of all the cost of sales and gross profit widgets, so that hiding it takes the lower
    // half away in one step.
    lowerHalf_ = new QWidget(this);
    lowerCaptionEdit_ = Box(lowerHalf_, "Text4", false);
    lowerMonthTotalEdit_ = Box(lowerHalf_, "Text5", true);
    lowerYtdTotalEdit_ = Box(lowerHalf_, "Text6", true);
    grossProfitMonthEdit_ = Box(lowerHalf_, "Text7", true);
    grossProfitYtdEdit_ = Box(lowerHalf_, "Text8", true);
    lowerGrid_ = Named(new GridView(lowerHalf_), "MaDrill2");

    const char* upperNames[] = {"Label2", "Label3", "Label5", "Label4"};
    const char* lowerNames[] = {"Label11", "Label10", "Label8", "Label9"};
    auto totals = [](QWidget* parent, QLabel* label, QLineEdit* a, QLineEdit* b) {
        auto* row = new QHBoxLayout;
        // The stretch of 50, 20 and 20 follows the column widths set in FillList: 3840 + 8960 =
        // 12800 for code and description against 5120 for each balance, so the totals stand
        // roughly under their columns.
        row->addWidget(label, 50);
        row->addWidget(a, 20);
        row->addWidget(b, 20);
        (void)parent;
        return row;
    };
    auto* caption = new QHBoxLayout;
    caption->addWidget(Label(this, "Label1", "MA Code", true));
    caption->addWidget(upperCaptionEdit_, 1);

    auto* lower = new QVBoxLayout(lowerHalf_);
    lower->setContentsMargins(0, 0, 0, 0);
    auto* caption2 = new QHBoxLayout;
    caption2->addWidget(Label(lowerHalf_, "Label12", "MA Code", true));
    caption2->addWidget(lowerCaptionEdit_, 1);
    lower->addLayout(caption2);
    lowerHeadings_ = Headings(lowerHalf_, lowerNames);
    lower->addWidget(lowerHeadings_);
    lower->addWidget(lowerGrid_, 1);
    lower->addLayout(totals(lowerHalf_, Label(lowerHalf_, "Label7", "Total Cost of Sales", true), lowerMonthTotalEdit_,
                            lowerYtdTotalEdit_));
    lower->addLayout(totals(lowerHalf_, Label(lowerHalf_, "Label13", "Gross Profit (+) / Loss (-)", true),
                            grossProfitMonthEdit_, grossProfitYtdEdit_));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(caption);
    upperHeadings_ = Headings(this, upperNames);
    layout->addWidget(upperHeadings_);
    layout->addWidget(upperGrid_, 1);
    layout->addLayout(totals(this, upperTotalLabel_, upperMonthTotalEdit_, upperYtdTotalEdit_));
    layout->addWidget(lowerHalf_, 1);
    layout->addLayout(buttons);
    OpenLarge(*this, 0.75);
    // The captions follow their grid's columns as the grid is resized or scrolled.
    upperHeadings_->installEventFilter(this);
    lowerHeadings_->installEventFilter(this);
    for (GridView* grid : {upperGrid_, lowerGrid_}) {
        grid->Table()->viewport()->installEventFilter(this);
        connect(grid->Table()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceAllHeadings(); });
        connect(grid->Table()->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceAllHeadings(); });
    }

    connect(printButton_, &QPushButton::clicked, this, &DrillDownWindow::OnPrintClicked);
    connect(closeButton_, &QPushButton::clicked, this, &DrillDownWindow::OnCloseClicked);
}

// As wide as the list's four columns, so that the balances show without scrolling.
void DrillDownWindow::OpenWideEnough() {
    // Only ever widens the window. Load calls it after giving the upper grid its book, so the
    // column widths added up are those of the list.
    const QTableView* t = upperGrid_->Table();
    // The vertical scroll bar is counted whether or not it is showing, so a long list does not
    // lose part of its last column to it.
    int need = 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width() + 8;
    if (!t->verticalHeader()->isHidden()) need += t->verticalHeader()->sizeHint().width();
    for (int c = 0; c < 4; ++c) need += t->columnWidth(c);
    const QMargins m = layout()->contentsMargins();
    need += m.left() + m.right();
    if (width() < need) resize(need, height());
}

void DrillDownWindow::PlaceAllHeadings() {
    PlaceHeadings(*upperHeadings_, *upperGrid_);
    PlaceHeadings(*lowerHeadings_, *lowerGrid_);
}

// Watches the heading rows and the grid viewports. Placing the captions resizes only the labels,
// which are not watched, so it does not set itself off again. The event always goes on to QDialog.
bool DrillDownWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) PlaceAllHeadings();
    return QDialog::eventFilter(watched, event);
}

// The books are members and are destroyed before the QWidget base deletes the child grids, so the
// grids must let go of them here.
DrillDownWindow::~DrillDownWindow() {
    upperGrid_->SetBook(nullptr);
    lowerGrid_->SetBook(nullptr);
}

bool DrillDownWindow::Load() {
    const int line = Session().DrillLine;
    try {
        database_.ReadFile(Session().SiteFolder + "madbase.vts");
        // Thrown inside the try so that a file with too few sheets ends in the same message and
        // the same false as an unreadable one.
        if (database_.SheetCount() < kRecords) throw std::runtime_error("the nominal database has no record sheet");
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The nominal database could not be read: ") + e.what(),
                         kCaption, Buttons::OK, Icon::Exclamation);
        return false;
    }
    sales_ = CellText(database_, madbase::MaSecondText(line)) == "SALES";
    upperCount_ = drill::FillList(upperRecords_, database_, line);
    upperCaptionEdit_->setText(Q(drill::Caption(database_, line)));
    ShowAmount(upperMonthTotalEdit_, upperRecords_.CellNumber(1, 1, 10));
    ShowAmount(upperYtdTotalEdit_, upperRecords_.CellNumber(1, 1, 11));
    upperGrid_->SetBook(&upperRecords_);
    OpenWideEnough();
    if (!sales_) {
        // The upper half alone, in a window that can still be enlarged.
        lowerHalf_->hide();
        // Half the height, but no less than the remaining widgets need.
        resize(width(), std::max(minimumSizeHint().height(), height() / 2));
        return true;
    }
    upperTotalLabel_->setText("Total Sales");
    // The sales line's own cost of sales, where the headings place it; none for a sales
    // line that has no cost line.
    const int cost = drill::CostLineOf(database_, line);
    // With no cost line, -1 is passed as a code no MA line has. FillList still runs, so the total
    // boxes have figures to show and printing has a list to copy.
    lowerCount_ = drill::FillList(lowerRecords_, database_, cost ? cost : -1);
    lowerCaptionEdit_->setText(cost ? Q(drill::Caption(database_, cost)) : QString());
    ShowAmount(lowerMonthTotalEdit_, lowerRecords_.CellNumber(1, 1, 10));
    ShowAmount(lowerYtdTotalEdit_, lowerRecords_.CellNumber(1, 1, 11));
    // Sales are held as credits, with a minus sign, so the sum is turned round: sales of -1,000
    // and costs of 700 add to -300 and show as a profit of 300; costs of 1,200 would show -200, a
    // loss.
    ShowAmount(grossProfitMonthEdit_, -(upperRecords_.CellNumber(1, 1, 10) + lowerRecords_.CellNumber(1, 1, 10)));
    ShowAmount(grossProfitYtdEdit_, -(upperRecords_.CellNumber(1, 1, 11) + lowerRecords_.CellNumber(1, 1, 11)));
    lowerGrid_->SetBook(&lowerRecords_);
    return true;
}

void DrillDownWindow::OnPrintClicked() {
    // The captions are taken from the boxes as shown. A null second book leaves out the second
    // section, so lowerCount_ and the lower caption then go unused.
    drill::WritePrintBlock(upperRecords_, upperCount_, upperCaptionEdit_->text().toStdString(),
                           sales_ ? &lowerRecords_ : nullptr, lowerCount_, lowerCaptionEdit_->text().toStdString());
    PrintSheetAndTell(upperRecords_, "Drill-Down " + std::to_string(Session().DrillLine), kCaption);
    // The block was left selected for the print area; the selection goes back to the first cell
    // before the grid is drawn again.
    upperRecords_.SetSelection(1, 1, 1, 1);
    upperGrid_->Refresh();
}

void DrillDownWindow::OnCloseClicked() { accept(); }

void ShowDrillDown(QWidget* parent) {
    // The window and its books last only for this call. When Load fails it has already told the
    // user, so nothing more is shown.
    DrillDownWindow window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
