#pragma once
// NominalRecordsWindow: the nominal records of the current site (madbase.vts sheet 2), browsed,
// added, edited, deleted, searched and sorted in the window's own copy, with their MA, SH and BM
// codes checked against the site's lists and picked through CodePickerWindow. Save writes the whole
// book; Cancel writes nothing.
#include "mapping/record_window.h"

class QLineEdit;

namespace corvanel {

enum class CodeList;

class NominalRecordsWindow : public RecordWindow {
    Q_OBJECT
public:
    explicit NominalRecordsWindow(QWidget* parent = nullptr);

    // Loads the books and shows the window modally; an unreadable book is reported instead.
    static void Open(QWidget* parent = nullptr);

    // The window's load. False, after its message, when a book cannot be read.
    bool Load();
    void DisplayRecord() override;

    // 1 code, 2 description, 3 MA, 4 SH, 5 BM code (columns 5 to 9)
    QLineEdit* fieldEdits_[6] = {};
    QLineEdit* maDescriptionEdit_ = nullptr;  // MA description
    QLineEdit* shDescriptionEdit_ = nullptr;  // SH description
    QLineEdit* bmDescriptionEdit_ = nullptr;  // BM description
    QPushButton* pickMaButton_ = nullptr;
    QPushButton* pickShButton_ = nullptr;
    QPushButton* pickBmButton_ = nullptr;
    QLabel* bmCodeLabel_ = nullptr;
    QLabel* bmDescriptionLabel_ = nullptr;

    Book MaParam;

private:
    void BuildControls();
    void ApplyLoadRestrictions();
    void ShowCompositeControls();
    std::span<QLineEdit* const> Boxes() const { return std::span(fieldEdits_).subspan(1); }
    void ShowDescriptions();
    void EndDuplicate(int existingRow, const std::string& code);
    void PickCode(CodeList list, QLineEdit* code, QLineEdit* description);

    // Descriptions of the lists of madbase.vts sheet 1.
    std::string MaDescription(const std::string& code, bool* found, bool forEntry) const;
    std::string ShDescription(const std::string& code, bool* found, bool forEntry) const;
    std::string BmDescription(const std::string& code, bool* found, bool forEntry) const;
    int CompositeLastRow() const;

    // Handlers (nom_data_edit.cpp, but for the pickers).
    void OnSortClicked();
    void OnNewClicked();
    void OnEditClicked();
    void OnUpdateClicked();
    void OnDeleteClicked();
    void OnSaveClicked();
    void OnPickMaClicked();
    void OnPickShClicked();
    void OnPickBmClicked();
    void OnBoxLostFocus(int index) override;

    bool restrictMa_ = false;        // Edit keeps the MA code closed
    bool compositeReporting_ = true;
};

}  // namespace corvanel
