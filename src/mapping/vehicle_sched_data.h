#pragma once
// VehicleScheduleRecordsWindow: the vehicle schedule records of the current site (madbase.vts sheet
// 4), browsed, searched and sorted in the window's own copy, each given an SH code and SH
// description, typed or picked through CodePickerWindow in vehicle schedule mode. Records come and
// go only with the build. Save writes the whole book; Cancel writes nothing.
#include "mapping/record_window.h"

class QLineEdit;

namespace corvanel {

class VehicleScheduleRecordsWindow : public RecordWindow {
    Q_OBJECT
public:
    explicit VehicleScheduleRecordsWindow(QWidget* parent = nullptr);

    // Loads madbase.vts and shows the window modally; an unreadable book is reported instead.
    static void Open(QWidget* parent = nullptr);

    // The window's load. False, after its message, when the book cannot be read.
    bool Load();
    void DisplayRecord() override;

    // 1 nominal code, 2 nominal description, 3 SH code, 4 SH description (columns E to H).
    QLineEdit* fieldEdits_[5] = {};
    QPushButton* pickShButton_ = nullptr;

private:
    void BuildControls();
    std::span<QLineEdit* const> Boxes() const { return std::span(fieldEdits_).subspan(1); }

    void OnEditClicked();
    void OnSortClicked();
    void OnPickShClicked();
    void OnUpdateClicked();
    void OnSaveClicked();
    void OnBoxLostFocus(int index) override;

    // The first row from 5 on whose SH code entry equals code exactly; 0 when none.
    int FindShCode(const std::string& code) const;
    // A typed nominal code that another record already has: that record is shown instead.
    void EndDuplicate(int existingRow, const std::string& code);
};

}  // namespace corvanel
