#pragma once
// CompData: the BM composite records of the current site (madbase.vts sheet 1, AA code, AB
// description, AC balance formula; AI1 their number), browsed, added, described, deleted
// and sorted in the window's own copy. Save writes the whole book in code order; Cancel
// writes nothing.
#include "mapping/record_window.h"

class QLineEdit;

namespace corvanel {

class CompData : public RecordWindow {
    Q_OBJECT
public:
    explicit CompData(QWidget* parent = nullptr);

    // Loads madbase.vts and shows the window modally; an unreadable book is reported instead.
    static void Open(QWidget* parent = nullptr);

    // The window's load. False, after its message, when the book cannot be read.
    bool Load();
    void DisplayRecord() override;

    QLabel* Label9 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text1[3] = {};  // 1 code (AA), 2 description (AB)
    QGroupBox* Frame2 = nullptr;
    QPushButton* Edit = nullptr;
    QPushButton* Sort = nullptr;
    QPushButton* UpDate = nullptr;
    QPushButton* NewRec = nullptr;
    QPushButton* Delete = nullptr;

private:
    void BuildControls();
    void SetEditing();  // the buttons of New and Edit
    void EndDuplicate(int existingRow, const std::string& code);
    void SortCodes();

    void NewRec_Click();
    void Edit_Click();
    void UpDate_Click();
    void Delete_Click();
    void Sort_Click();
    void Save_Click();
    void OnBoxLostFocus(int index) override;
};

}  // namespace corvanel
