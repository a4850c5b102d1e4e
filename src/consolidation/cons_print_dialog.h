#pragma once
// ConsolidationPrintWindow: the choice between the consolidated reports alone and the
// consolidated reports followed by every active site's. OK hands the choice back in ListChoice
// ("PrintCons" for the consolidated reports only, "" for all); Cancel, Esc and the close box
// leave "ConsQuit" in FormMode, so that nothing prints without a choice.
#include <QDialog>

class QLabel;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace corvanel {

class ConsolidationPrintWindow : public QDialog {
    Q_OBJECT
public:
    explicit ConsolidationPrintWindow(QWidget* parent = nullptr);

    QLabel* titleLabel_ = nullptr;
    QGroupBox* optionsGroup_ = nullptr;
    QRadioButton* consolidatedOnlyOption_ = nullptr;
    QRadioButton* allReportsOption_ = nullptr;
    QLabel* consolidatedOnlyLabel_ = nullptr;
    QLabel* allReportsLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    void reject() override;

private:
    void OnOkClicked();
    void OnCancelClicked();
};

}  // namespace corvanel
