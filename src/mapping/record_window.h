#pragma once
// RecordWindow: what the record windows (nominal records, journals, composites, vehicle
// schedule records) share. Each works on its own hidden copy of madbase.vts; the cursor is
// the session's CurrentRow and LastRow (records from row 5, LastRow = count + 4); the
// Record drop-down holds one entry per record, entry i being row i + 5; Next, Previous
// and Search move the cursor. Nothing reaches the file before Save, which writes the whole
// book once; Cancel and the close box write nothing.
#include <QDialog>

#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/read_stamps.h"
#include "workbooks/madbase.h"

class QComboBox;
class QGroupBox;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace corvanel {

// Where a window's records live in its book.
struct RecordBlock {
    int sheet = madbase::kRecords;
    workbooks::Cell count = madbase::RecordCount;  // the cell holding the number of records
    int codeCol = madbase::rec::Code, descCol = madbase::rec::Description;
    std::string searchPrompt = "Enter nominal code";
    std::string notFoundWord = "Nominal code ";  // "<word><answer> not found"
};

// Writes what the user typed: a number only when the number reads back as the very same
// text ("123", not "1e3" or "12.50"), otherwise text, and never a formula. So a code or a
// description keeps its exact text, and a pasted "=..." cannot run as a formula.
void WriteTyped(Book& book, int sheet, int row, int col, const std::string& text);
// A code: always text when it begins with "0", so that its zeros stay; else as typed.
void WriteCode(Book& book, int sheet, int row, int col, const std::string& code);
// Blanks off both ends.
std::string Trimmed(const std::string& text);

// A button of a record window (never a default button by itself) and a label, named.
QPushButton* RecordButton(QWidget* parent, const char* name, const char* caption);
QLabel* RecordLabel(QWidget* parent, const char* name, const char* caption);

// BeginBusy for the scope's life; EndBusy also when a failure leaves it.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

class RecordWindow : public QDialog {
    Q_OBJECT
public:
    // Every block's records (nominal, composite, vehicle schedule) run over these rows.
    static constexpr int kFirstRecordRow = madbase::kFirstRecordRow;
    static constexpr int kLastSheetRow = madbase::kLastRecordRow;

    // Shows the record in CurrentRow and sets the buttons for browsing.
    virtual void DisplayRecord() = 0;

    Book MaDbase;  // the window's own copy of madbase.vts

    QGroupBox* recordSelectionFrame_ = nullptr;
    QComboBox* recordCombo_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    // What the maintaining windows add (BuildMaintenance, BuildNewDelete); null in a window
    // without them.
    QLabel* detailsLabel_ = nullptr;
    QGroupBox* maintenanceFrame_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* sortButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QLabel* sortedByLabel_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;

    // Cancel and the close box: the window closes without writing; an addition ends.
    void reject() override;

protected:
    RecordWindow(RecordBlock block, QWidget* parent);

    // Reads the file into MaDbase, LastRow := count + 4, CurrentRow := 5. False, after a
    // message naming the file, when it cannot be read or its count is no number of records.
    bool LoadRecords(const std::string& path);
    // LoadRecords of the site's madbase.vts, then the Record list filled and the first
    // record shown, with no sort named.
    bool LoadAndShowFirst();
    // Recalculates and writes MaDbase over path in one atomic write, under the company lock
    // and only when the file is as LoadRecords read it. False, after a message naming the
    // file, when another program holds the company, the file changed or the write failed;
    // the file is then as it was.
    bool WriteRecords(const std::string& path);
    // Save of the nominal-code windows: codes and descriptions left, columns codeCol2 to
    // lastCol aligned as align, the cursor home on both sheets, then WriteRecords into the
    // site's madbase.vts; the window closes when it is written.
    void SaveRecords(int codeCol2, int lastCol, HAlign align);

    // Cells of the block's sheet.
    std::string Entry(int row, int col) const;
    std::string Text(int row, int col) const;
    // code & separator & description of a row.
    std::string Joined(int row, const char* separator) const;

    // The Record list, one entry per row 5 to LastRow.
    void FillRecordList(const std::function<std::string(int row)>& entry);
    void FillRecordList() { FillRecordList([this](int row) { return Joined(row, "-"); }); }
    void SetRecordText(const std::string& text);
    void ShowRecordText(int row) { SetRecordText(Joined(row, " - ")); }
    // The list filled again and the current record's text shown, after a change.
    void RefillRecordList();
    // positionLabel_: "Record n of m", "Record 0 of 0" without records.
    void ShowPosition();
    // The first row from 5 to LastRow whose code entry equals code exactly; 0 when none.
    int FindRecord(const std::string& code) const;
    // The count cell := LastRow - 4, as text.
    void WriteCount();
    // Whether one more record fits on the sheet; says so when it does not.
    bool RoomForRecord();

    // Sort of the nominal-code windows: asks for "N" (nominal code) or otherLetter until it
    // gets one or an empty answer, then sorts rows 5 to LastRow, columns codeCol to
    // lastMovedCol, on the chosen key, refills the Record list and names the key in the sort
    // label. The record is shown again, sorted or not.
    void SortRecords(const std::string& prompt, char otherLetter, int otherCol, int lastMovedCol,
                     const std::string& otherCaption);

    // "Enter Details:" in bold, over the boxes.
    void BuildDetailsLabel();
    // The Record Maintenance frame: Edit, Sort and UpDate, with the sort label under them
    // when withSortLabel.
    void BuildMaintenance(bool withSortLabel);
    // New and Delete.
    void BuildNewDelete();

    // The buttons for browsing: all on but UpDate and `closed`; those that need a record, or
    // a second one, off without; Previous off on the first record and Next on the last. The
    // boxes close.
    void ShowBrowsing(std::span<QLineEdit* const> boxes, std::initializer_list<QPushButton*> closed = {});
    // New and Edit: every button off but UpDate and `opened`.
    void ShowEditing(std::initializer_list<QPushButton*> opened = {});
    // The end of an Update: the browsing buttons back, UpDate and `closed` off.
    void EndEditing(std::initializer_list<QPushButton*> closed = {});
    // New: a record after the last one, its boxes open and empty and the first of them
    // focused. False, after saying so, when the sheet is full.
    bool StartNewRecord(std::span<QLineEdit* const> boxes, std::initializer_list<QPushButton*> opened = {});
    // Update of a new record: it becomes the last one, counted, with fillRow(row) giving it its
    // computed cells; the addition ends.
    void AppendNewRecord(const std::function<void(int row)>& fillRow);
    // A code typed into a new or edited record that the record at existingRow already has:
    // says so, clears a new record's cells codeCol to lastCol, ends the addition and shows the
    // record at existingRow instead.
    void EndDuplicate(int existingRow, const std::string& code, int lastCol);
    // Delete's question; true for OK.
    bool ConfirmDelete();
    // After the current record's cells went: the cursor on the record that took its place
    // (the new last one when it was last), the count and the list follow.
    void RecordDeleted();

    // The row of buttons under a record window: Next, Previous and Search at the left, the
    // window's own buttons (ending with Save and Cancel) at the right.
    QLayout* ButtonRow(std::initializer_list<QPushButton*> right);

    // A message box whose answer goes to Answer.
    int Tell(const std::string& text, const std::string& title, Buttons buttons = Buttons::OK,
             Icon icon = Icon::Exclamation, int defaultButton = 1);

    // Handlers shared by the windows.
    void OnNextClicked();
    void OnPreviousClicked();
    void OnSearchClicked();
    void OnRecordChosen(int index);
    void OnCancelClicked();

    // Runs a handler so that no exception leaves it (it is shown instead) and the focus
    // changes it makes are not taken for the user leaving a box.
    void Guarded(const std::function<void()>& handler);
    // A button whose click runs handler through Guarded.
    void ConnectGuarded(QPushButton* button, std::function<void()> handler);

    // LostFocus of a text box: a watched box reports OnBoxLostFocus(index) when the user
    // leaves it.
    void WatchLostFocus(QWidget* box, int index);
    virtual void OnBoxLostFocus(int index);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Fixed dialog border, no minimise or maximise box, sized to its contents, centred.
    void FinishFrame();

    const RecordBlock& Block() const { return block_; }

    // Loads the window and, when that succeeded, shows it modally.
    template <class Window>
    static void OpenLoaded(QWidget* parent) {
        Window window(parent);
        if (window.Load()) TheDialogs().ShowModal(window);
    }

private:
    RecordBlock block_;
    ReadStamps read_;  // madbase.vts as read, for the save's check
    std::map<QObject*, int> watched_;
    int handling_ = 0;
};

}  // namespace corvanel
