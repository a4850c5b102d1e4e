#pragma once
// CompositeRecordsWindow: the BM composite records of the current site (madbase.vts sheet 1, AA
// code, AB description, AC balance formula; AI1 their number), browsed, added, described, deleted
// and sorted in the window's own copy. Save writes the whole book in code order; Cancel
// writes nothing.
#include "mapping/record_window.h"

class QLineEdit;

namespace corvanel {

class CompositeRecordsWindow : public RecordWindow {
    Q_OBJECT
public:
    explicit CompositeRecordsWindow(QWidget* parent = nullptr);

    // Loads madbase.vts and shows the window modally; an unreadable book is reported instead.
    static void Open(QWidget* parent = nullptr);

    // The window's load. False, after its message, when the book cannot be read.
    bool Load();
    void DisplayRecord() override;

    QLabel* codeLabel_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    QLineEdit* fieldEdits_[3] = {};  // 1 code (AA), 2 description (AB)

private:
    void BuildControls();
    std::span<QLineEdit* const> Boxes() const { return std::span(fieldEdits_).subspan(1); }
    void EndDuplicate(int existingRow, const std::string& code);
    void SortCodes();

    void OnNewClicked();
    void OnEditClicked();
    void OnUpdateClicked();
    void OnDeleteClicked();
    void OnSortClicked();
    void OnSaveClicked();
    void OnBoxLostFocus(int index) override;
};

}  // namespace corvanel
