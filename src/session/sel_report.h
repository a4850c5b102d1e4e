#pragma once
// ReportStyleWindow: the choice of report style 1 or 2 for a new company of the "Standard"
// layout group. OK hands the style back in Session().ReportStyle; Cancel (and Esc or the
// close box) leaves "Abort" in Session().FormMode.
#include <QDialog>

class QPushButton;
class QRadioButton;

namespace corvanel {

class ReportStyleWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportStyleWindow(QWidget* parent = nullptr);

private:
    void OnOkClicked();
    void OnCancelClicked();
    void reject() override;

    QRadioButton* style1Option_ = nullptr;
    QRadioButton* style2Option_ = nullptr;
    QPushButton* style1SampleButton_ = nullptr;
    QPushButton* style2SampleButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace corvanel
