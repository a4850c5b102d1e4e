#pragma once
// SchedData: the vehicle schedule records of the current site (madbase.vts sheet 4),
// browsed, searched and sorted in the window's own copy, each given an SH code and SH
// description, typed or picked through CodePickerWindow in vehicle schedule mode. Records come and
// go only with the build. Save writes the whole book; Cancel writes nothing.
#include "mapping/record_window.h"

class QLineEdit;

namespace corvanel {

class SchedData : public RecordWindow {
    Q_OBJECT
public:
    explicit SchedData(QWidget* parent = nullptr);

    // Loads madbase.vts and shows the window modally; an unreadable book is reported instead.
    static void Open(QWidget* parent = nullptr);

    // The window's load. False, after its message, when the book cannot be read.
    bool Load();
    void DisplayRecord() override;

    QLabel* Label9 = nullptr;
    // 1 nominal code, 2 nominal description, 3 SH code, 4 SH description (columns E to H).
    QLineEdit* Text1[5] = {};
    QPushButton* SelectSH = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* Edit = nullptr;
    QPushButton* Sort = nullptr;
    QPushButton* UpDate = nullptr;

private:
    void BuildControls();

    void Edit_Click();
    void Sort_Click();
    void SelectSH_Click();
    void UpDate_Click();
    void Save_Click();
    void OnBoxLostFocus(int index) override;

    // The first row from 5 on whose SH code entry equals code exactly; 0 when none.
    int FindShCode(const std::string& code) const;
    // A typed nominal code that another record already has: that record is shown instead.
    void EndDuplicate(int existingRow, const std::string& code);
};

}  // namespace corvanel
