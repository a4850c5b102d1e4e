/*
 * Lets the user post amounts to one nominal record at a time and saves them only as a balanced
 * set. Enter adds the typed amount both to the current record in the loaded book and to a running
 * total, and DisplayRecord redraws the fields from those two. The total is an exact decimal that
 * is reset by Load and decides whether Save may write. Until then the amounts exist only in the
 * loaded copy.
 */
#include "mapping/journals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <exception>

#include "platform/value.h"
#include "session/amounts.h"
#include "session/busy.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"
#include "session/windows.h"

namespace corvanel {

namespace {

using madbase::kRecords;
namespace rec = madbase::rec;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Text that is no amount keeps the window's own words; an amount beyond what a cell keeps
// is told why.
void RefuseValue(const std::string& typed, bool tooPrecise) {
    Session().Answer = AsAnswer(TheDialogs().Msg(
        tooPrecise ? NotAnAmount(typed) : "The journal value must be a number - precede credits with a minus (-)",
        "Journal Value Entry", Buttons::OK, Icon::Exclamation));
}

}  // namespace

JournalsWindow::JournalsWindow(QWidget* parent) : RecordWindow(RecordBlock{}, parent) {
    setObjectName("Journals");
    setWindowTitle("Nominal Journal Entry");

    // Index 0 is unused, so that caption and field numbers agree.
    const char* captions[6] = {"", "Nominal Code", "Nominal Description", "Nominal Balance",
                               "Journal", "Total Balance"};
    auto* grid = new QGridLayout(this);
    for (int i = 1; i <= 5; ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(QString("Label%1").arg(i == 5 ? 7 : i));
        fieldEdits_[i] = new QLineEdit(this);
        fieldEdits_[i]->setObjectName(QString("Text1(%1)").arg(i));
        fieldEdits_[i]->setEnabled(false);
        fieldEdits_[i]->setMinimumWidth(i == 2 ? 300 : 160);
        grid->addWidget(label, i - 1, 0);
        grid->addWidget(fieldEdits_[i], i - 1, 1, 1, i == 2 ? 3 : 1);
    }
    // Shares grid row 4 with the fifth field, which takes only columns 0 and 1.
    auto* totalLabel = new QLabel("Journal Total", this);
    totalLabel->setObjectName("Label8");
    totalEdit_ = new QLineEdit(this);
    totalEdit_->setObjectName("Text2");
    totalEdit_->setEnabled(false);
    grid->addWidget(totalLabel, 4, 2);
    grid->addWidget(totalEdit_, 4, 3);

    grid->addWidget(recordSelectionFrame_, 5, 0, 1, 4);
    enterButton_ = RecordButton(this, "Enter", "Enter");
    grid->addLayout(ButtonRow({enterButton_, saveButton_, cancelButton_}), 6, 0, 1, 4);
    regenerateNoteLabel_ = new QLabel(
        "Note - You must re-generate the management accounts for these journals to be effective",
        this);
    regenerateNoteLabel_->setObjectName("Label5");
    grid->addWidget(regenerateNoteLabel_, 7, 0, 1, 4);

    ConnectGuarded(enterButton_, [this] { OnEnterClicked(); });
    ConnectGuarded(saveButton_, [this] { OnSaveClicked(); });
    FinishFrame();
}

void JournalsWindow::Open(QWidget* parent) { OpenLoaded<JournalsWindow>(parent); }

bool JournalsWindow::Load() {
    if (!LoadRecords(Session().SiteFolder + "madbase.vts")) return false;
    // Journal amounts already in the book do not count towards the total; only values entered from
    // now on must balance.
    JournalTotal = Decimal();
    ShowRecordText(kFirstRecordRow);
    FillRecordList();
    DisplayRecord();
    return true;
}

void JournalsWindow::DisplayRecord() {
    const SessionState& s = Session();
    const bool several = s.LastRow > kFirstRecordRow;
    for (QPushButton* b : {nextButton_, previousButton_, searchButton_}) b->setEnabled(several);
    enterButton_->setEnabled(s.LastRow >= kFirstRecordRow);
    for (int i = 1; i <= 5; ++i) fieldEdits_[i]->setEnabled(false);
    // With a single record this branch is taken and Next is not tested, but the loop above has
    // already disabled it.
    if (s.CurrentRow == kFirstRecordRow)
        previousButton_->setEnabled(false);
    else if (s.CurrentRow == s.LastRow)
        nextButton_->setEnabled(false);

    const int row = s.CurrentRow;
    const double balance = MaDbase.CellNumber(kRecords, row, rec::Balance);
    const double journal = MaDbase.CellNumber(kRecords, row, rec::Journal);
    fieldEdits_[1]->setText(Q(Entry(row, rec::Code)));
    fieldEdits_[2]->setText(Q(Entry(row, rec::Description)));
    fieldEdits_[3]->setText(Q(AmountText(balance)));
    fieldEdits_[4]->setText(Q(AmountText(journal)));
    // A balance of 500 with a journal of -200 shows 300.
    fieldEdits_[5]->setText(Q(AmountText(journal + balance)));
    totalEdit_->setText(Q(ShownAmount(JournalTotal.ToText())));
    ShowPosition();
}

// A value that is not a number changes nothing. The record's amount is summed exactly, so
// that 100 and then -100 leave it as it was.
void JournalsWindow::OnEnterClicked() {
    SessionState& s = Session();
    const std::string answer =
        TheDialogs()
            .Input("Enter the value for the journal - precede credits with a minus (-)",
                   "Journal Value Entry", "0")
            .value_or("");
    // Cancel and an empty answer both arrive as empty text and are dropped without a message, as
    // is an answer given when no record is current.
    if (answer.empty() || s.CurrentRow < kFirstRecordRow || s.CurrentRow > s.LastRow) {
        DisplayRecord();
        return;
    }
    // The amount reader of every entry window, then summed exactly as typed.
    const std::optional<std::string> digits = AmountDigits(answer, s.NonUkNumbers);
    const bool tooPrecise = digits && TooPrecise(*digits);
    const std::optional<Decimal> value = digits && !tooPrecise ? Decimal::Parse(*digits) : std::nullopt;
    // The new total is worked out before anything is written, so a refused value leaves both the
    // record and JournalTotal untouched.
    const std::optional<Decimal> total = value ? JournalTotal.Plus(*value) : std::nullopt;
    if (!total) {
        RefuseValue(answer, tooPrecise);
        DisplayRecord();
        return;
    }
    if (!value->IsZero()) {
        // The held double goes through its text form to be added as a decimal: 0.1 plus 0.2 gives
        // 0.3, where adding doubles gives 0.30000000000000004. If the decimal route fails, the
        // doubles are added directly.
        const double old = MaDbase.CellNumber(kRecords, s.CurrentRow, rec::Journal);
        const std::optional<Decimal> held = Decimal::Parse(NumberToText(old));
        const std::optional<Decimal> sum = held ? held->Plus(*value) : std::nullopt;
        MaDbase.SetCellNumber(kRecords, s.CurrentRow, rec::Journal,
                              sum ? sum->ToDouble() : old + value->ToDouble());
    }
    // Must move together with the record, since Save checks this total alone and does not add up
    // the column.
    JournalTotal = *total;
    DisplayRecord();
}

void JournalsWindow::OnSaveClicked() {
    // Entries of 250 and -250 pass, even on different records. Entries of 250 and -249.99 leave
    // 0.01 and are refused, with the window still open for a correcting entry.
    if (!JournalTotal.IsZero()) {
        Tell("Journal does not balance to zero", "Journal Balance");
        DisplayRecord();
        return;
    }
    BusyScope busy;
    if (Corvanel* main = MainWindow()) main->progressBar_->hide();
    SetBusyText("   Saving journals - please wait...  ");
    // The window closes only when WriteRecords reports success; otherwise the amounts stay in it.
    if (WriteRecords(Session().SiteFolder + "madbase.vts")) accept();
}

}  // namespace corvanel
