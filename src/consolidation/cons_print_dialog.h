#pragma once
// ConsolidationPrintWindow: the choice between the consolidated reports alone and the
// consolidated reports followed by every active site's, handed back by Choice(). Cancel, Esc
// and the close box give Quit, so that nothing prints without a choice.
#include <QDialog>

class QLabel;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace corvanel {

enum class ConsolidationPrintChoice { Quit, ConsolidatedOnly, EverySite };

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
    ConsolidationPrintChoice Choice() const { return choice_; }

private:
    void OnOkClicked();
    void OnCancelClicked();

    ConsolidationPrintChoice choice_ = ConsolidationPrintChoice::Quit;
};

}  // namespace corvanel
