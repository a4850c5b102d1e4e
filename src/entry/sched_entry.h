#pragma once
// SchedEnt: the schedule lines of the current site, section by section, with the schedule
// control total. Update applies entries to the window's own madata.vts; Save and Save/Exit
// write madata.vts (with the month's copy of the totals) and the recalculated mareport.vts
// together, under the company lock and only when the files read at opening are unchanged;
// Cancel writes nothing.
#include <QDialog>

#include <vector>

#include "entry/entry_support.h"
#include "entry/sched_sections.h"
#include "platform/book.h"
#include "platform/read_stamps.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace corvanel {

class ScheduleEntryWindow : public QDialog {
    Q_OBJECT
public:
    explicit ScheduleEntryWindow(QWidget* parent = nullptr);
    ~ScheduleEntryWindow() override;

    // The load. False, after a message, when a workbook cannot be read or no section is in
    // use; the window must not be shown then.
    bool Load();
    static void Open(QWidget* parent);

    QLabel *headingLabel_ = nullptr, *sectionLabel_ = nullptr, *noteLabel_ = nullptr,
           *controlTotalLabel_ = nullptr;
    QGroupBox *sectionFrame_ = nullptr, *controlsFrame_ = nullptr;
    QComboBox* sectionCombo_ = nullptr;
    QListWidget *firstRowList_ = nullptr, *sectionNumberList_ = nullptr;  // hidden, by section
    QTableWidget* controlsGrid_ = nullptr;  // the MaData grid of the controls frame
    QPushButton *nextButton_ = nullptr, *previousButton_ = nullptr, *enterButton_ = nullptr,
                *updateButton_ = nullptr;
    QPushButton *saveButton_ = nullptr, *saveExitButton_ = nullptr, *cancelButton_ = nullptr;
    QPushButton *viewSchedulesButton_ = nullptr, *controlsButton_ = nullptr,
                *printControlsButton_ = nullptr, *viewValidationButton_ = nullptr;
    QLineEdit* controlTotalEdit_ = nullptr;
    std::vector<LineSlot> lines_;  // 1..25

    Book MaHead, MaData, MaDate, MaReport;

    // Entries applied by Update and not yet written.
    bool UnsavedEntries() const { return unsavedEntries_; }

    void reject() override;

private:
    void Build();
    void DisplaySection();
    void ShowControlTotal();
    void OnSectionChosen(int index);
    void OnNextClicked();
    void OnPreviousClicked();
    void OnEnterClicked();
    void OnUpdateClicked();
    void SetBrowse(bool browse);
    // sched_save.cpp
    void OnSaveClicked();
    void OnSaveExitClicked();
    void OnCancelClicked();
    void OnControlsClicked();
    void OnPrintControlsClicked();
    void OnViewSchedulesClicked();
    void OnViewValidationClicked();
    void WarnControls();
    bool WriteStep(bool exiting);
    void NormalView(int lastSheet);
    void LockedView();
    void FillGrid();
    bool WriteDataOnly();

    bool SaveAllowed(CompanyLock& lock);

    std::vector<ScheduleListEntry> sections_;
    ReadStamps read_;  // the files the window read, for the saves' check
    bool unsavedEntries_ = false;
};

}  // namespace corvanel
