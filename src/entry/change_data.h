#pragma once
// ChgeData: the twelve monthly values of one line of the current year, last year or the
// budget (mahist.vts), or of the schedule history (madata.vts columns 34-45, edited through
// a work copy on mahist.vts sheet 7); the caller's ChangedData picks which. Save writes the
// one workbook changed, whole, under the company lock and only when the files read at
// opening are unchanged; Cancel writes nothing.
#include <QDialog>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "entry/change_data_lines.h"
#include "platform/book.h"
#include "platform/read_stamps.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvanel {

enum class ChangedData { CurrentYear, LastYear, Budget, ScheduleHistory };

class ChangeDataWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChangeDataWindow(ChangedData data, QWidget* parent = nullptr);
    ~ChangeDataWindow() override;

    // The opening. False, after a message, when a workbook cannot be read; the window must
    // not be shown then.
    bool Load();
    static void Open(ChangedData data, QWidget* parent);

    // Shows the current line.
    void DisplayRecord();

    QLabel* instructionLabel_ = nullptr;
    QLabel* recordEntryHeading_ = nullptr;
    QLabel* balanceTotalHeading_ = nullptr;
    QLabel* balanceNoteLabel_ = nullptr;
    // The months 1-12 and the year's total; the balance boxes show the trial balance's total
    // of each month.
    std::array<QLineEdit*, 13> monthEdits_{}, balanceTotalEdits_{};
    std::array<QLabel*, 13> monthLabels_{};
    QGroupBox *recordFrame_ = nullptr, *entryModeFrame_ = nullptr;
    QComboBox* recordCombo_ = nullptr;
    QListWidget* recordCodeList_ = nullptr;
    QPushButton *nextButton_ = nullptr, *previousButton_ = nullptr;
    QPushButton *monthlyButton_ = nullptr, *equallyButton_ = nullptr, *annuallyButton_ = nullptr,
                *updateButton_ = nullptr;
    QPushButton *statisticsButton_ = nullptr, *trialBalanceButton_ = nullptr;
    QPushButton *saveButton_ = nullptr, *saveExitButton_ = nullptr, *cancelButton_ = nullptr;

    Book MaHist, MaHead, MaDate, MaData;

    void reject() override;

private:
    void Build();
    bool ScheduleMode() const { return data_ == ChangedData::ScheduleHistory; }
    void FillList(int sheet, int sectionCol);
    void OnRecordChosen(int index);
    void OnNextClicked();
    void OnPreviousClicked();
    void OnMonthlyClicked();
    void OnUpdateClicked();
    void OnEquallyClicked();
    void OnAnnuallyClicked();
    void OnStatisticsClicked();
    void OnTrialBalanceClicked();
    void SwitchView(bool statistics);
    void OnSaveClicked();
    void OnSaveExitClicked();
    void OnCancelClicked();
    void SetEntry(bool entry);
    void AfterChange();
    bool Balanced();
    bool WriteChanges(bool exiting);
    std::optional<double> AskAmount(const std::string& prompt, const std::string& title);

    ChangedData data_;
    std::vector<LineEntry> lines_;
    std::array<std::string, 12> shown_;  // the month texts as last displayed
    ReadStamps read_;                    // the files the window read, for the save's check
};

}  // namespace corvanel
