/*
 * Runs the frame shared by windows that browse and change records kept as rows of one sheet in an
 * in-memory copy of a workbook. LoadRecords fills the copy and sets the session's LastRow and
 * CurrentRow, on which display, navigation, adding, deleting and sorting then work. A derived
 * window builds its extra controls before the first display and supplies DisplayRecord. Button and
 * list handlers run through Guarded, which reports exceptions and holds back the checks made when
 * a box is left. Changes stay in the copy until SaveRecords writes it under the company lock and,
 * if that succeeds, closes the window.
 */
#include "mapping/record_window.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <exception>
#include <new>
#include <utility>

#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/value.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The count cell as a whole number of records that fit on the sheet; false otherwise.
bool ReadCount(const Book& book, const RecordBlock& block, int& count) {
    // Text is accepted as well as a number because WriteCount stores the count through
    // SetCellText; an empty cell counts as no records.
    double n = 0;
    const Value v = CellValue(book, block.count);
    if (v.IsEmpty()) n = 0;
    else if (v.IsNumber()) n = v.number;
    else if (!v.IsText() || !TextToNumber(v.text, n)) return false;
    const int most = RecordWindow::kLastSheetRow - RecordWindow::kFirstRecordRow + 1;
    // The range is tested before the cast, which is undefined for a double too large for int. A
    // count such as 2.5 fails the last test, as 2.5 != 2.
    if (n < 0 || n > most || n != static_cast<int>(n)) return false;
    count = static_cast<int>(n);
    return true;
}

}  // namespace

QPushButton* RecordButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a QDialog push buttons are auto-default, so without this Enter in an edit box could press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

QLabel* RecordLabel(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// ---- Typed input ---------------------------------------------------------------------------

void WriteTyped(Book& book, int sheet, int row, int col, const std::string& text) {
    // A number is stored only if it reads back as the very text typed: "12" becomes 12, while
    // "007" would come back as "7" and so stays text. FindRecord compares entry text exactly, so a
    // code whose spelling changed would no longer be found.
    double n = 0;
    if (text.empty()) book.ClearCell(sheet, row, col);
    else if (TextToNumber(text, n) && NumberToText(n) == text) book.SetCellNumber(sheet, row, col, n);
    else book.SetCellText(sheet, row, col, text);
}

void WriteCode(Book& book, int sheet, int row, int col, const std::string& code) {
    if (!code.empty() && code[0] == '0') book.SetCellText(sheet, row, col, code);
    else WriteTyped(book, sheet, row, col, code);
}

// Strips spaces only, not tabs. For "  12 " first is 2 and the last non-space is 3, so 3 - 2 + 1 =
// 2 characters are kept; text of spaces alone gives an empty string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Held as a local, it ends the busy state on each way out of the block, a caught exception
// included.
BusyScope::BusyScope() { BeginBusy(); }
BusyScope::~BusyScope() { EndBusy(); }

// ---- The window ----------------------------------------------------------------------------

RecordWindow::RecordWindow(RecordBlock block, QWidget* parent)
    : QDialog(parent), block_(std::move(block)) {
    recordSelectionFrame_ = new QGroupBox("Record Selection", this);
    recordSelectionFrame_->setObjectName("Frame1");
    recordCombo_ = new QComboBox(recordSelectionFrame_);
    recordCombo_->setObjectName("Record");
    // The text names the record shown ("code - description") and need not be an entry.
    recordCombo_->setEditable(true);
    recordCombo_->lineEdit()->setReadOnly(true);
    recordCombo_->setInsertPolicy(QComboBox::NoInsert);
    recordCombo_->setMinimumContentsLength(40);
    positionLabel_ = new QLabel("Current Record", recordSelectionFrame_);
    positionLabel_->setObjectName("Label6");
    positionLabel_->setAlignment(Qt::AlignCenter);
    auto* frameLayout = new QVBoxLayout(recordSelectionFrame_);
    frameLayout->addWidget(recordCombo_);
    frameLayout->addWidget(positionLabel_);

    nextButton_ = RecordButton(this, "NextRec", "Next");
    previousButton_ = RecordButton(this, "Previous", "Previous");
    searchButton_ = RecordButton(this, "Search", "Search");
    saveButton_ = RecordButton(this, "Save", "Save");
    cancelButton_ = RecordButton(this, "Cancel", "Cancel");

    ConnectGuarded(nextButton_, [this] { OnNextClicked(); });
    ConnectGuarded(previousButton_, [this] { OnPreviousClicked(); });
    ConnectGuarded(searchButton_, [this] { OnSearchClicked(); });
    ConnectGuarded(cancelButton_, [this] { OnCancelClicked(); });
    // The activated signal comes only from the user's choice, so FillRecordList can clear and
    // refill the list without moving CurrentRow.
    connect(recordCombo_, &QComboBox::activated, this,
            [this](int index) { Guarded([this, index] { OnRecordChosen(index); }); });
}

void RecordWindow::BuildDetailsLabel() {
    detailsLabel_ = RecordLabel(this, "Label9", "Enter Details:");
    QFont bold = detailsLabel_->font();
    bold.setBold(true);
    detailsLabel_->setFont(bold);
}

// Needed before the first display, as ShowBrowsing uses the Update button without a null test.
// SortRecords writes to the label, so a window that sorts through it must pass true.
void RecordWindow::BuildMaintenance(bool withSortLabel) {
    maintenanceFrame_ = new QGroupBox("Record Maintenance", this);
    maintenanceFrame_->setObjectName("Frame2");
    editButton_ = RecordButton(maintenanceFrame_, "Edit", "Edit");
    sortButton_ = RecordButton(maintenanceFrame_, "Sort", "Sort");
    updateButton_ = RecordButton(maintenanceFrame_, "UpDate", "UpDate");
    if (!withSortLabel) {
        auto* row = new QHBoxLayout(maintenanceFrame_);
        for (QPushButton* b : {editButton_, sortButton_, updateButton_}) row->addWidget(b);
        return;
    }
    sortedByLabel_ = RecordLabel(maintenanceFrame_, "Label7", "Records sorted by");
    sortedByLabel_->setAlignment(Qt::AlignCenter);
    auto* grid = new QGridLayout(maintenanceFrame_);
    grid->addWidget(editButton_, 0, 0);
    grid->addWidget(sortButton_, 0, 1);
    grid->addWidget(updateButton_, 0, 2);
    grid->addWidget(sortedByLabel_, 1, 0, 1, 3);
}

void RecordWindow::BuildNewDelete() {
    newButton_ = RecordButton(this, "NewRec", "New");
    deleteButton_ = RecordButton(this, "Delete", "Delete");
}

// Call it once the layout is in place. adjustSize settles the size before the move, because half
// of that size is the offset taken from the screen's centre.
void RecordWindow::FinishFrame() {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool RecordWindow::LoadRecords(const std::string& path) {
    SessionState& s = Session();
    try {
        read_.Note(path);
        s.FileType = static_cast<int>(MaDbase.ReadFile(path));
        // The windows read no computed value before Save, which recalculates the whole book:
        // recalculating the per-line totals after every typed cell would only cost time.
        MaDbase.SetAutoRecalc(false);
    } catch (const std::exception& e) {
        Tell(std::string("The records could not be read - ") + e.what(), "File Error",
             Buttons::OK, Icon::Critical);
        return false;
    }
    int count = 0;
    if (!ReadCount(MaDbase, block_, count)) {
        Tell("The records of " + path + " could not be read - their count (" +
                 CellEntry(MaDbase, block_.count) +
                 ") is not a number of records",
             "File Error", Buttons::OK, Icon::Critical);
        return false;
    }
    // With a count of 3 the last row is kFirstRecordRow + 2. With 0 it is kFirstRecordRow - 1, so
    // loops over the records run zero times while CurrentRow stays on the first record row.
    s.LastRow = count + kFirstRecordRow - 1;
    s.CurrentRow = kFirstRecordRow;
    return true;
}

bool RecordWindow::LoadAndShowFirst() {
    if (!LoadRecords(Session().SiteFolder + "madbase.vts")) return false;
    FillRecordList();
    ShowRecordText(kFirstRecordRow);
    DisplayRecord();
    if (sortedByLabel_) sortedByLabel_->clear();
    return true;
}

// Under the company lock, and only over the file as the window read it.
bool RecordWindow::WriteRecords(const std::string& path) {
    // The lock is a local of the whole function, so it covers the check, the recalculation and the
    // write together.
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, Session().CompanyFolder, windowTitle().toStdString(),
                         windowTitle().toStdString()))
        return false;
    try {
        // LoadRecords turned automatic recalculation off, so the formulas must be brought up to
        // date before the file is written.
        MaDbase.Recalc();
        SetBusyProgress(100);
        MaDbase.WriteFile(path, FileType::Workbook);
        read_.Note(path);
        return true;
    } catch (const std::exception& e) {
        Tell(std::string("The records were not saved - ") + e.what() +
                 "\nThe file is as it was before Save.",
             "File Error", Buttons::OK, Icon::Critical);
        return false;
    }
}

void RecordWindow::SaveRecords(int codeCol2, int lastCol, HAlign align) {
    const SessionState& s = Session();
    BusyScope busy;
    SetBusyText("  Saving files - please wait...   ");
    SetBusyProgress(10);
    MaDbase.SetActiveSheet(block_.sheet);
    if (s.LastRow >= kFirstRecordRow) {
        MaDbase.SetSelection(kFirstRecordRow, block_.codeCol, s.LastRow, block_.descCol);
        MaDbase.SetAlignment(HAlign::Left, false, VAlign::Bottom);
        SetBusyProgress(20);
        MaDbase.SetSelection(kFirstRecordRow, codeCol2, s.LastRow, lastCol);
        MaDbase.SetAlignment(align, false, VAlign::Bottom);
    }
    MaDbase.SetSelection(1, 1, 1, 1);
    MaDbase.SetActiveSheet(madbase::kLists);
    MaDbase.SetSelection(1, 1, 1, 1);
    SetBusyProgress(40);
    // The window closes only after a successful write; otherwise it stays open with the changes
    // still in MaDbase.
    if (WriteRecords(s.SiteFolder + "madbase.vts")) accept();
}

std::string RecordWindow::Entry(int row, int col) const {
    return MaDbase.CellEntry(block_.sheet, row, col);
}

std::string RecordWindow::Text(int row, int col) const {
    return MaDbase.CellText(block_.sheet, row, col);
}

std::string RecordWindow::Joined(int row, const char* separator) const {
    return Text(row, block_.codeCol) + separator + Text(row, block_.descCol);
}

// Entries go in by row, so entry i stands for row kFirstRecordRow + i, and OnRecordChosen relies
// on that. Clearing, adding and resetting the index all disturb the shown text, so it is saved
// first and put back last.
void RecordWindow::FillRecordList(const std::function<std::string(int row)>& entry) {
    const QString text = recordCombo_->currentText();
    QStringList entries;
    for (int row = kFirstRecordRow; row <= Session().LastRow; ++row) entries << Q(entry(row));
    recordCombo_->clear();
    recordCombo_->addItems(entries);
    recordCombo_->setCurrentIndex(-1);
    recordCombo_->setEditText(text);
}

void RecordWindow::SetRecordText(const std::string& text) { recordCombo_->setEditText(Q(text)); }

void RecordWindow::RefillRecordList() {
    FillRecordList();
    ShowRecordText(Session().CurrentRow);
}

void RecordWindow::ShowPosition() {
    const SessionState& s = Session();
    const int count = s.LastRow - kFirstRecordRow + 1;
    positionLabel_->setText(
        count <= 0 ? QString("Record 0 of 0")
                   : QString("Record %1 of %2").arg(s.CurrentRow - kFirstRecordRow + 1).arg(count));
}

// Returns the first row whose code matches exactly, case and spaces included, or 0 for none. A
// record being added lies at LastRow + 1 and is not scanned, so it cannot be found as its own
// duplicate.
int RecordWindow::FindRecord(const std::string& code) const {
    for (int row = kFirstRecordRow; row <= Session().LastRow; ++row)
        if (Entry(row, block_.codeCol) == code) return row;
    return 0;
}

// Has to follow each change of LastRow, because the next load takes the number of records from
// this cell.
void RecordWindow::WriteCount() {
    SetCellText(MaDbase, block_.count, std::to_string(Session().LastRow - kFirstRecordRow + 1));
}

bool RecordWindow::RoomForRecord() {
    if (Session().LastRow < kLastSheetRow) return true;
    Tell("There is no room for another record - the sheet is full", "Record Limit");
    return false;
}

int RecordWindow::Tell(const std::string& text, const std::string& title, Buttons buttons,
                       Icon icon, int defaultButton) {
    const int answer = TheDialogs().Msg(text, title, buttons, icon, defaultButton);
    Session().Answer = AsAnswer(answer);
    return answer;
}

// ---- Browsing, editing, adding and deleting -------------------------------------------------

void RecordWindow::ShowBrowsing(std::span<QLineEdit* const> boxes,
                                std::initializer_list<QPushButton*> closed) {
    // Opens the buttons first and then closes what does not apply, so the order of the steps
    // matters. With one record there is nothing to move to, search or sort, but Edit and Delete
    // stay open; with none those two close as well.
    const SessionState& s = Session();
    const auto set = [](std::initializer_list<QPushButton*> buttons, bool on) {
        for (QPushButton* b : buttons)
            if (b) b->setEnabled(on);
    };
    set({nextButton_, previousButton_, searchButton_, deleteButton_, sortButton_, editButton_,
         newButton_, saveButton_, cancelButton_},
        true);
    updateButton_->setEnabled(false);
    set(closed, false);
    if (s.LastRow == kFirstRecordRow)
        set({nextButton_, previousButton_, searchButton_, sortButton_}, false);
    else if (s.LastRow < kFirstRecordRow)
        set({nextButton_, previousButton_, searchButton_, deleteButton_, sortButton_, editButton_},
            false);
    for (QLineEdit* box : boxes) box->setEnabled(false);
    if (s.CurrentRow == kFirstRecordRow)
        previousButton_->setEnabled(false);
    else if (s.CurrentRow == s.LastRow)
        nextButton_->setEnabled(false);
}

// Leaves Update as the button that stores the record; Save and Cancel are closed meanwhile. The
// record list and the title bar are not, so either can still end the entry.
void RecordWindow::ShowEditing(std::initializer_list<QPushButton*> opened) {
    for (QPushButton* b : {nextButton_, previousButton_, searchButton_, newButton_, deleteButton_,
                           editButton_, sortButton_, saveButton_, cancelButton_})
        if (b) b->setEnabled(false);
    updateButton_->setEnabled(true);
    for (QPushButton* b : opened) b->setEnabled(true);
}

void RecordWindow::EndEditing(std::initializer_list<QPushButton*> closed) {
    const SessionState& s = Session();
    // For a new record CurrentRow is still LastRow + 1 here, so Next is opened; AppendNewRecord,
    // called afterwards, closes it.
    nextButton_->setEnabled(s.CurrentRow != s.LastRow);
    previousButton_->setEnabled(s.CurrentRow != kFirstRecordRow);
    for (QPushButton* b : {searchButton_, newButton_, deleteButton_, editButton_, sortButton_,
                           saveButton_, cancelButton_})
        if (b) b->setEnabled(true);
    updateButton_->setEnabled(false);
    for (QPushButton* b : closed) b->setEnabled(false);
}

bool RecordWindow::StartNewRecord(std::span<QLineEdit* const> boxes,
                                  std::initializer_list<QPushButton*> opened) {
    SessionState& s = Session();
    if (!RoomForRecord()) return false;
    ShowEditing(opened);
    for (QLineEdit* box : boxes) {
        box->setEnabled(true);
        box->clear();
    }
    boxes.front()->setFocus();
    s.CurrentRow = s.LastRow + 1;  // the first free row
    // Nothing of the record is in the book yet, so dropping an addition takes no more than
    // clearing this flag and choosing another row.
    s.NewRecord = true;
    return true;
}

void RecordWindow::AppendNewRecord(const std::function<void(int row)>& fillRow) {
    SessionState& s = Session();
    // LastRow now equals the CurrentRow that StartNewRecord set, so the caller can go on to write
    // the fields at CurrentRow.
    ++s.LastRow;
    WriteCount();
    fillRow(s.LastRow);
    nextButton_->setEnabled(false);
    ShowPosition();
    s.NewRecord = false;
}

void RecordWindow::EndDuplicate(int existingRow, const std::string& code, int lastCol) {
    SessionState& s = Session();
    Tell("Nominal code " + code + " already exists", "Duplicate Record");
    // Only a new record's row is cleared; otherwise CurrentRow is a stored record. This must come
    // before CurrentRow moves to the existing row, which would be wiped instead.
    if (s.NewRecord) {
        MaDbase.SetActiveSheet(block_.sheet);
        MaDbase.ClearRange(s.CurrentRow, block_.codeCol, s.CurrentRow, lastCol, ClearKind::All);
    }
    s.NewRecord = false;
    s.CurrentRow = existingRow;
    ShowRecordText(existingRow);
    DisplayRecord();
}

bool RecordWindow::ConfirmDelete() {
    // The second button, Cancel, is the default, so Enter alone does not delete.
    return Tell("Are you sure you want to delete this record?", "Record Deletion",
                Buttons::OKCancel, Icon::Exclamation, 2) == AnswerOK;
}

// The caller has already removed the row and moved those below up, so CurrentRow now holds the
// next record. Only after deleting the last one must it step back, which is tested before LastRow
// shrinks. Deleting the sole record ends in the same state as loading a count of 0.
void RecordWindow::RecordDeleted() {
    SessionState& s = Session();
    if (s.CurrentRow == s.LastRow) --s.CurrentRow;
    --s.LastRow;
    WriteCount();
    if (s.CurrentRow < kFirstRecordRow) s.CurrentRow = kFirstRecordRow;
    RefillRecordList();
}

// ---- Navigation ----------------------------------------------------------------------------

QLayout* RecordWindow::ButtonRow(std::initializer_list<QPushButton*> right) {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {nextButton_, previousButton_, searchButton_}) row->addWidget(b);
    row->addStretch();
    for (QPushButton* b : right) row->addWidget(b);
    return row;
}

void RecordWindow::OnNextClicked() {
    SessionState& s = Session();
    if (s.CurrentRow < s.LastRow) ++s.CurrentRow;
    ShowRecordText(s.CurrentRow);
    DisplayRecord();
    recordCombo_->setFocus();
}

void RecordWindow::OnPreviousClicked() {
    SessionState& s = Session();
    if (s.CurrentRow > kFirstRecordRow) --s.CurrentRow;
    ShowRecordText(s.CurrentRow);
    DisplayRecord();
    recordCombo_->setFocus();
}

void RecordWindow::OnSearchClicked() {
    SessionState& s = Session();
    // Cancel and an empty entry both come out as "" and leave the current record. The code is not
    // trimmed, so " 123" does not find "123".
    const std::string answer =
        TheDialogs().Input(block_.searchPrompt, "Record Search", "").value_or("");
    if (!answer.empty()) {
        if (const int row = FindRecord(answer)) {
            s.CurrentRow = row;
            ShowRecordText(row);
        } else {
            Tell(block_.notFoundWord + answer + " not found", "Record Search Error");
        }
    }
    DisplayRecord();
    recordCombo_->setFocus();
}

void RecordWindow::OnRecordChosen(int index) {
    SessionState& s = Session();
    if (index < 0 || kFirstRecordRow + index > s.LastRow) return;
    // A choice in the list drops an addition or an edit in progress.
    if (s.NewRecord) s.NewRecord = false;
    s.CurrentRow = kFirstRecordRow + index;
    DisplayRecord();
}

void RecordWindow::OnCancelClicked() { reject(); }

// Cancel, Escape and closing by the title bar all end here. NewRecord lives in the session and
// would outlast the window if it were not cleared.
void RecordWindow::reject() {
    if (Session().NewRecord) Session().NewRecord = false;
    QDialog::reject();
}

// ---- Handlers and focus --------------------------------------------------------------------

void RecordWindow::ConnectGuarded(QPushButton* button, std::function<void()> handler) {
    connect(button, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { Guarded(handler); });
}

void RecordWindow::Guarded(const std::function<void()>& handler) {
    // A counter, so that nested handlers keep the focus checks held back until the outermost is
    // done. Without it, a handler that opens a message box or moves the focus could set off
    // OnBoxLostFocus for the box being left.
    ++handling_;
    // Exceptions are caught here because they must not pass through Qt's event loop. bad_alloc
    // comes first, as the std::exception clause would catch it too.
    try {
        handler();
    } catch (const std::bad_alloc&) {
        Tell("There is not enough memory to complete the operation", windowTitle().toStdString(),
             Buttons::OK, Icon::Critical);
    } catch (const std::exception& e) {
        Tell(e.what(), windowTitle().toStdString(), Buttons::OK, Icon::Critical);
    }
    --handling_;
}

void RecordWindow::WatchLostFocus(QWidget* box, int index) {
    watched_[box] = index;
    box->installEventFilter(this);
}

void RecordWindow::OnBoxLostFocus(int) {}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && handling_ == 0) {
        // Opening a drop-down or switching to another window is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const auto it = watched_.find(watched);
        if (it != watched_.end() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason && isVisible()) {
            const int index = it->second;
            Guarded([this, index] { OnBoxLostFocus(index); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Sort ----------------------------------------------------------------------------------

void RecordWindow::SortRecords(const std::string& prompt, char otherLetter, int otherCol,
                               int lastMovedCol, const std::string& otherCaption) {
    SessionState& s = Session();
    MaDbase.SetActiveSheet(block_.sheet);
    const char lowerOther = static_cast<char>(otherLetter - 'A' + 'a');
    // Asks again after an invalid letter; an empty answer or Cancel leaves the loop without
    // sorting.
    for (;;) {
        const std::string answer =
            TheDialogs().Input(prompt, "Sort Selection", "").value_or("");
        if (answer.empty()) break;
        const bool byCode = answer == "N" || answer == "n";
        const bool byOther = answer == std::string(1, otherLetter) ||
                             answer == std::string(1, lowerOther);
        if (!byCode && !byOther) {
            Tell("Invalid Entry", "Sort Selection Error");
            continue;
        }
        // The sort key counts from 1 within the sorted columns: with the code in column 5, a key
        // in column 7 gives 7 - 5 + 1 = 3. Columns past lastMovedCol do not move, so whatever
        // belongs to a record must lie at or before it.
        if (s.LastRow > kFirstRecordRow)
            MaDbase.SortRange(kFirstRecordRow, block_.codeCol, s.LastRow, lastMovedCol, true,
                              {{byCode ? 1 : otherCol - block_.codeCol + 1}});
        // Sorting by the other column puts its text first in each line. The rows themselves have
        // moved, so list order and row order still agree for OnRecordChosen.
        const auto entry = [this, byCode, otherCol](int row) {
            const std::string plain = Joined(row, " - ");
            return byCode ? plain : Text(row, otherCol) + " - " + plain;
        };
        FillRecordList(entry);
        SetRecordText(entry(kFirstRecordRow));
        s.CurrentRow = kFirstRecordRow;
        sortedByLabel_->setText(Q(byCode ? "Records sorted by nominal code" : otherCaption));
        break;
    }
    DisplayRecord();
}

}  // namespace corvanel
