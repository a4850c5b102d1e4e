#pragma once
// Journals: journal values posted against the nominal records of the current site for the
// month. Each value is added to a record's journal amount (madbase.vts sheet 2 column 11)
// in the window's copy; Save writes the book only while the values entered since the
// window opened add up to exactly zero.
#include "mapping/decimal.h"
#include "mapping/record_window.h"

class QLineEdit;

namespace corvanel {

class JournalsWindow : public RecordWindow {
    Q_OBJECT
public:
    explicit JournalsWindow(QWidget* parent = nullptr);

    // Loads madbase.vts and shows the window modally; an unreadable book is reported instead.
    static void Open(QWidget* parent = nullptr);

    // The window's load. False, after its message, when the book cannot be read.
    bool Load();
    void DisplayRecord() override;

    // 1 code, 2 description, 3 balance, 4 journal, 5 total balance; they only show.
    QLineEdit* fieldEdits_[6] = {};
    QLineEdit* totalEdit_ = nullptr;  // the journal total
    QPushButton* enterButton_ = nullptr;
    QLabel* regenerateNoteLabel_ = nullptr;

private:
    void OnEnterClicked();
    void OnSaveClicked();

    // The exact sum of the values entered since the window was loaded.
    Decimal JournalTotal;
};

}  // namespace corvanel
