#pragma once
// SelReport: the choice of report style 1 or 2 for a new company of the "Standard"
// layout group. OK hands the style back in Session().ReportStyle; Cancel (and Esc or the
// close box) leaves "Abort" in Session().FormMode.
#include <QDialog>

class QPushButton;
class QRadioButton;

namespace corvanel {

class SelReport : public QDialog {
    Q_OBJECT
public:
    explicit SelReport(QWidget* parent = nullptr);

private:
    void OKClick();
    void CancelClick();
    void reject() override;

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* Sample1 = nullptr;
    QPushButton* Sample2 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
};

}  // namespace corvanel
