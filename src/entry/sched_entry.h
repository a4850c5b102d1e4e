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

class SchedEnt : public QDialog {
    Q_OBJECT
public:
    explicit SchedEnt(QWidget* parent = nullptr);
    ~SchedEnt() override;

    // The load. False, after a message, when a workbook cannot be read or no section is in
    // use; the window must not be shown then.
    bool Load();
    static void Open(QWidget* parent);

    QLabel *Heading = nullptr, *Section = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QListWidget *List1 = nullptr, *List2 = nullptr;
    QTableWidget* Grid = nullptr;  // the MaData grid of the controls frame
    QPushButton *NextButton = nullptr, *Previous = nullptr, *Enter = nullptr, *Save = nullptr,
                *Update = nullptr, *SchedOK = nullptr, *ViewSched = nullptr,
                *SchedCancel = nullptr, *View = nullptr, *PrintControl = nullptr,
                *ViewVal = nullptr;
    QLineEdit* Text4 = nullptr;
    std::vector<LineSlot> Lines;  // 1..25

    Book MaHead, MaData, MaDate, MaReport;

    void reject() override;

private:
    void Build();
    void DisplaySection();
    void ShowControlTotal();
    void Combo1_Click(int index);
    void NextButton_Click();
    void Previous_Click();
    void Enter_Click();
    void Update_Click();
    void SetBrowse(bool browse);
    // sched_save.cpp
    void Save_Click();
    void SchedOK_Click();
    void SchedCancel_Click();
    void View_Click();
    void PrintControl_Click();
    void ViewSched_Click();
    void ViewVal_Click();
    void WarnControls();
    bool WriteStep(bool exiting);
    void NormalView(int lastSheet);
    void LockedView();
    void FillGrid();
    bool WriteDataOnly();

    bool SaveAllowed(CompanyLock& lock);

    std::vector<SchedListEntry> sections_;
    ReadStamps read_;  // the files the window read, for the saves' check
};

}  // namespace corvanel
