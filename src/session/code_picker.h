#pragma once
// CodePickerWindow: the modal code picker. FormMode "SHCode" offers SH codes (SubMode "VehSched":
// the vehicle schedule sections only), "BMCode" the composite codes, anything else the MA
// codes of the current site. "<< Add" hands the chosen code back in PickedCode and its
// description in PickedCodeText; Cancel (and the close box) sets FormMode to "Abort". The
// list is built once, when the window is made; the caller clears FormMode and SubMode.
#include <QDialog>

#include "platform/book.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace corvanel {

class CodePickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit CodePickerWindow(QWidget* parent = nullptr);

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
};

}  // namespace corvanel
