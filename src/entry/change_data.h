#pragma once
// ChgeData: the twelve monthly values of one line of the current year, last year or the
// budget (mahist.vts), or of the schedule history (madata.vts columns 34-45, edited through
// a work copy on mahist.vts sheet 7). FormMode, set by the caller, picks which: "Current",
// "LastYear", "Budget" or "Schedules". Save writes the one workbook changed, whole, under the
// company lock and only when the files read at opening are unchanged; Cancel writes nothing.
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

class ChgeData : public QDialog {
    Q_OBJECT
public:
    explicit ChgeData(QWidget* parent = nullptr);
    ~ChgeData() override;

    // The opening. False, after a message, when a workbook cannot be read or FormMode is
    // none of the four; the window must not be shown then.
    bool Load();
    static void Open(QWidget* parent);

    // Shows the current line.
    void DisplayRecord();

    QLabel *Label12 = nullptr, *Label15 = nullptr, *Label1 = nullptr, *Label5 = nullptr;
    std::array<QLineEdit*, 13> Text1{}, Text2{};
    std::array<QLabel*, 13> Label2{};
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QComboBox* Record = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton *NextRec = nullptr, *Previous = nullptr, *Monthly = nullptr, *Equally = nullptr,
                *Annually = nullptr, *Update = nullptr, *Statistics = nullptr,
                *TBValues = nullptr, *Save = nullptr, *Quit = nullptr, *Cancel = nullptr;

    Book MaHist, MaHead, MaDate, MaData;

    void reject() override;

private:
    void Build();
    bool ScheduleMode() const { return mode_ == "Schedules"; }
    void FillList(int sheet, int sectionCol);
    void Record_Click(int index);
    void NextRec_Click();
    void Previous_Click();
    void Monthly_Click();
    void Update_Click();
    void Equally_Click();
    void Annually_Click();
    void Statistics_Click();
    void TBValues_Click();
    void SwitchView(bool statistics);
    void Save_Click();
    void Quit_Click();
    void Cancel_Click();
    void SetEntry(bool entry);
    void AfterChange();
    bool Balanced();
    bool WriteChanges(bool exiting);
    std::optional<double> AskAmount(const std::string& prompt, const std::string& title);

    std::string mode_;
    std::vector<LineEntry> lines_;
    std::array<std::string, 12> shown_;  // the month texts as last displayed
    ReadStamps read_;                    // the files the window read, for the save's check
};

}  // namespace corvanel
