#pragma once
// CodePickerWindow: the modal code picker of the current site's MA, SH or composite codes. "<< Add"
// hands the chosen code back in PickedCode and its description in PickedCodeText, and
// Picked() turns true; Cancel and the close box leave it false. The list is built once, when
// the window is made.
#include <QDialog>

#include "platform/book.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace corvanel {

// VehicleSchedules: the SH codes of the vehicle schedule sections only.
enum class CodeList { MaCodes, ShCodes, VehicleSchedules, BmCodes };

class CodePickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit CodePickerWindow(QWidget* parent = nullptr, CodeList list = CodeList::MaCodes);

    bool Picked() const { return picked_; }

    // Where the caller places the window, in twips from the screen's top left.
    void Place(int leftTwips, int topTwips);

    QLabel* promptLabel_ = nullptr;
    QListWidget* entryList_ = nullptr;        // what the user reads
    QListWidget* codeList_ = nullptr;         // hidden: the code of each entry
    QListWidget* descriptionList_ = nullptr;  // hidden: the description of each entry
    QPushButton* addButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    Book MaHead;
    Book MaDbase;

    void reject() override;  // the close box and Escape count as Cancel

private:
    void Load();
    void LoadMaCodes();
    void LoadShCodes(bool vehicleSchedules);
    void LoadBmCodes();
    void AddEntry(const std::string& shown, const std::string& code, const std::string& text);

    void OnEntryChosen();
    void OnEntryDoubleClicked();
    void OnAddClicked();
    void OnCancelClicked();

    CodeList list_;
    bool picked_ = false;
};

}  // namespace corvanel
