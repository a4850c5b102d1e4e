#pragma once
// CompSet: the composite extract's options for the current site - the dealer composite code
// of the extract's header and trailer, and the number of leading characters to drop from
// each nominal code. OK saves both into the company's maparam.vts at once; Cancel tells the
// extract to stop; the close box does neither.
#include <QDialog>

#include "platform/book.h"
#include "platform/read_stamps.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class CompositeExtractOptionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit CompositeExtractOptionsWindow(QWidget* parent = nullptr);

    // False, after its message, when maparam.vts could not be read.
    bool Loaded() const { return loaded_; }
    // True when the window was closed with its Cancel button.
    bool Cancelled() const { return cancelled_; }

    QLabel* dealerCodeLabel_ = nullptr;
    QLineEdit* dealerCodeEdit_ = nullptr;
    QLabel* leadingDigitsLabel_ = nullptr;
    QLineEdit* leadingDigitsEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    Book MaParam;

private:
    void Load();
    void OnOkClicked();
    void OnCancelClicked();

    bool loaded_ = false;
    bool cancelled_ = false;
    ReadStamps read_;  // maparam.vts as read, for the save's check
};

}  // namespace corvanel
