#pragma once
// NomData: the nominal records of the current site (madbase.vts sheet 2), browsed, added,
// edited, deleted, searched and sorted in the window's own copy, with their MA, SH and BM
// codes checked against the site's lists and picked through CodePickerWindow. Save writes the whole
// book; Cancel writes nothing.
#include "mapping/record_window.h"

class QLineEdit;

namespace corvanel {

class NomData : public RecordWindow {
    Q_OBJECT
public:
    explicit NomData(QWidget* parent = nullptr);

    // Loads the books and shows the window modally; an unreadable book is reported instead.
    static void Open(QWidget* parent = nullptr);

    // The window's load. False, after its message, when a book cannot be read.
    bool Load();
    void DisplayRecord() override;

    QLabel* Label9 = nullptr;
    QLineEdit* Text1[6] = {};  // 1 code, 2 description, 3 MA, 4 SH, 5 BM code (columns 5 to 9)
    QLineEdit* Text2 = nullptr;  // MA description
    QLineEdit* Text3 = nullptr;  // SH description
    QLineEdit* Text4 = nullptr;  // BM description
    QPushButton* SelectMA = nullptr;
    QPushButton* SelectSH = nullptr;
    QPushButton* SelectBM = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* Edit = nullptr;
    QPushButton* Sort = nullptr;
    QPushButton* UpDate = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* NewRec = nullptr;
    QPushButton* Delete = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;

    Book MaParam;

private:
    void BuildControls();
    void ApplyLoadRestrictions();
    void ShowCompositeControls();
    void SetEditing();                 // the buttons and pickers of New and Edit
    void ShowDescriptions();
    void EndDuplicate(int existingRow, const std::string& code);
    void PickCode(const char* mode, QLineEdit* code, QLineEdit* description);
    void RefillRecordList();

    // Descriptions of the lists of madbase.vts sheet 1.
    std::string MaDescription(const std::string& code, bool* found, bool forEntry) const;
    std::string ShDescription(const std::string& code, bool* found, bool forEntry) const;
    std::string BmDescription(const std::string& code, bool* found, bool forEntry) const;
    int CompositeLastRow() const;

    // Handlers (nom_data_edit.cpp, but for the pickers).
    void Sort_Click();
    void NewRec_Click();
    void Edit_Click();
    void UpDate_Click();
    void Delete_Click();
    void Save_Click();
    void SelectMA_Click();
    void SelectSH_Click();
    void SelectBM_Click();
    void OnBoxLostFocus(int index) override;

    bool restrictMa_ = false;        // Edit keeps the MA code closed
    bool compositeReporting_ = true;
};

}  // namespace corvanel
